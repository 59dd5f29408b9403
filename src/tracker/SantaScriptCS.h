#pragma once
// The Santa figure: faces the camera, registers the player on a first start,
// reports every start, and rocks from side to side. Owns the class-wide
// interstitial pacing fields.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/InterstitialPacing.h"
#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class SantaScriptCS : public Component {
public:
    using Statics = InterstitialPacing;
    static Statics& S() { return interstitialPacing(); }

    int32_t times = 30;
    int32_t thetime = 0;
    bool fright = false;
    Ref<GameObject> thecamera;
    std::vector<std::string> localnotifications;

    void start() override;
    void fixedUpdate() override;

    void registerUser();
    void reportAppStarted();
    void sendEmail();
    void scheduleNotificationAfter(const std::string& title, const std::string& msg, int32_t startdelay, int32_t repeatdelay);

    static const std::vector<std::string>& notificationTexts();
    static void describe(ClassBuilder<SantaScriptCS>& c);

private:
    Task registerer();
    Task reportAppStartedHit();
};

}  // namespace hv
