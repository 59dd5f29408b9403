#pragma once
// Class-wide fields of component classes. Each class keeps them in one struct
// that the running game owns, so a fresh game starts from the initial values
// without a new process.
#include <functional>
#include <memory>
#include <typeindex>

namespace hv {
namespace detail {
void* staticsSlot(std::type_index type, const std::function<std::shared_ptr<void>()>& make);
}

template <class S>
S& statics() {
    return *static_cast<S*>(detail::staticsSlot(typeid(S), [] { return std::static_pointer_cast<void>(std::make_shared<S>()); }));
}

}  // namespace hv
