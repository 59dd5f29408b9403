#pragma once
// Weak references to scene objects and components: a destroyed object reads
// as null, so a field that outlives its target never dangles.
#include <memory>

namespace hv {

struct LifeBlock {
    void* ptr = nullptr;
};

class Tracked {
public:
    Tracked() : life_(std::make_shared<LifeBlock>(LifeBlock{this})) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { life_->ptr = nullptr; }
    const std::shared_ptr<LifeBlock>& lifeBlock() const { return life_; }
    // Marks the object dead for every reference while its memory stays valid
    // until the end of the frame.
    void kill() { life_->ptr = nullptr; }
    bool alive() const { return life_->ptr != nullptr; }

private:
    std::shared_ptr<LifeBlock> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) block_ = static_cast<const Tracked*>(p)->lifeBlock(), raw_ = p;
    }
    template <class U>
    Ref(const Ref<U>& o) : block_(o.block()), raw_(o.get()) {}
    T* get() const { return block_ && block_->ptr ? raw_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    const std::shared_ptr<LifeBlock>& block() const { return block_; }

private:
    std::shared_ptr<LifeBlock> block_;
    T* raw_ = nullptr;
};

}  // namespace hv
