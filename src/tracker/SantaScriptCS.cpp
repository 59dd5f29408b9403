/*
 * Turns the figure to the camera, reports to the server and rocks the figure on each physics step.
 * The start does the one-time work in order: camera, pacing clock, rocking state, registration of
 * a new player, then the report of the start. Without a main camera it returns at once, so none of
 * the later steps happen. The server calls run as tasks that nobody waits for, and their answers
 * are not read. The rocking needs only thetime, times and fright.
 */
#include "tracker/SantaScriptCS.h"

#include "common/MakerServer.h"
#include "common/ShareSheet.h"
#include "platform/Android.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Store.h"
#include "platform/Time.h"

namespace hv {

const std::vector<std::string>& SantaScriptCS::notificationTexts() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid; the start copies the list into its own field.
    static const std::vector<std::string> texts = {
        "Santa has come closer to your city. View on Hollyvane.",
        "Ho Ho Ho!  Santa is calling you",
        "Santa is nearby. Play some Santa games on Hollyvane.",
        "Is Santa coming to your town? Check on Hollyvane",
        "Santa will be delivering gift in your street soon. Check his location now!",
        "Santa is coming close. Check on Hollyvane",
        "Santa is riding the sledge, flying closer. Check his location.",
        "Check Santa's location on map. ",
    };
    return texts;
}

void SantaScriptCS::start() {
    thecamera = Objects::find("Main Camera");
    if (!thecamera) {
        Log::error("SantaScriptCS: the scene has no \"Main Camera\"");
        return;
    }
    transform().lookAt(thecamera->transform().position(), Vec3(0, 1, 0));
    // The value -1 means not yet set. The field is class-wide, so a later start of this component
    // keeps the earlier time instead of restarting the interval. Fractions are cut off: 12.9
    // seconds is stored as 12.
    if (S().timeSinceLastInterstitial == -1) S().timeSinceLastInterstitial = static_cast<int64_t>(Time::time());
    fright = false;
    times = 30;
    thetime = 0;
    // Only the presence of the key counts, not its text. It is written as soon as the registration
    // task has been started, without waiting for the outcome.
    if (Store::hasKey("PlayedBefore")) {
        Log::info("Not a new player");
    } else {
        Log::info("New player");
        startTask(registerer());
        Store::setString("PlayedBefore", "ZZZZZZZZZZ");
    }
    localnotifications = notificationTexts();
    startTask(reportAppStartedHit());
}

// A counter runs back and forth between -31 and 31, and fright tells which way. With times at 30
// and a start at 0 it falls to -31, where fright turns true, and climbs again. The direction of
// the turn follows the sign of the counter, not its movement: the first 61 steps, from -1 down to
// -31 and back to -1, turn by -0.3 each, and the sign changes when the counter reaches 0.
void SantaScriptCS::fixedUpdate() {
    if (fright) {
        ++thetime;
        if (thetime > times) fright = false;
    } else {
        --thetime;
        if (thetime < -times) fright = true;
    }
    transform().rotate(Vec3(0, 0, 1), thetime < 0 ? -0.3f : 0.3f, Space::Self);
}

// These two start the private tasks and return at once, so they can be offered as operations in
// describe.
void SantaScriptCS::registerUser() { startTask(registerer()); }
void SantaScriptCS::reportAppStarted() { startTask(reportAppStartedHit()); }

Task SantaScriptCS::registerer() {
    std::string url = MakerServer::url("saveuserinfo.php", {{"pushtoken", ""},
                                                            {"uniqueplayerid", Device::uniqueIdentifier()},
                                                            {"devicemodel", Device::model()},
                                                            {"devicename", Device::name()}});
    co_await MakerServer::call(url);
}

Task SantaScriptCS::reportAppStartedHit() {
    std::string url = MakerServer::url("reportappstarted.php", {{"uniqueplayerid", Device::uniqueIdentifier()}});
    co_await MakerServer::call(url);
}

void SantaScriptCS::sendEmail() {
    using namespace Android;
    // The class object is needed besides the instance, because the action and the extra names are
    // static fields of Intent.
    JavaClass intentClass("android.content.Intent");
    auto intent = std::make_shared<JavaObject>("android.content.Intent");
    intent->call("setAction", {intentClass.getStatic("ACTION_SEND")});
    intent->call("setType", {std::string("text/html")});
    intent->call("putExtra", {intentClass.getStatic("EXTRA_SUBJECT"), std::string("This is the subject")});
    intent->call("putExtra", {intentClass.getStatic("EXTRA_TEXT"), std::string("This is the body")});
    // Android expects an array of addresses for this extra, so the single recipient is wrapped in
    // a list.
    intent->call("putExtra", {intentClass.getStatic("EXTRA_EMAIL"), std::vector<std::string>{Settings::get("email.recipient")}});
    // Without a current activity the prepared intent is dropped and nothing opens.
    if (auto activity = ShareSheet::currentActivity()) activity->call("startActivity", {intent});
}

// Local notifications are not shown by this game.
void SantaScriptCS::scheduleNotificationAfter(const std::string&, const std::string&, int32_t, int32_t) {}

void SantaScriptCS::describe(ClassBuilder<SantaScriptCS>& c) {
    c.state("times", &SantaScriptCS::times)
        .state("thetime", &SantaScriptCS::thetime)
        .state("fright", &SantaScriptCS::fright)
        .state("thecamera", &SantaScriptCS::thecamera)
        .state("localnotifications", &SantaScriptCS::localnotifications)
        .op("registerUser", &SantaScriptCS::registerUser)
        .op("reportAppStarted", &SantaScriptCS::reportAppStarted)
        .op("sendEmail", &SantaScriptCS::sendEmail)
        .classValue("interstitial", [] { return S().interstitial ? Json("loaded") : Json(); })
        .classField("timeSinceLastInterstitial", &Statics::timeSinceLastInterstitial);
}

}  // namespace hv
