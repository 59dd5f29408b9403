#pragma once
// Reports a screen view for the scene it starts in.
#include <string>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class ScreenLoggerScript : public Component {
public:
    void start() override;
    static std::string screenName(const std::string& sceneName);
    static void describe(ClassBuilder<ScreenLoggerScript>&) {}
};

}  // namespace hv
