/*
 * Opens Android's share sheet by building a send intent through the Java bridge and starting it
 * from the current activity. The map screens' entry point checks for Android first and supplies a
 * fixed subject and a text ending in the configured link.
 */
#include "common/ShareSheet.h"

#include <memory>

#include "platform/Android.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace hv::ShareSheet {

// The bridge class whose static "currentActivity" is the activity hosting the game.
constexpr const char* kPlayerClass = "app.hollyvane.Player";

void share(const std::string& subject, const std::string& text) {
    using namespace Android;
    JavaClass intentClass("android.content.Intent");
    auto intent = std::make_shared<JavaObject>("android.content.Intent");
    // Action and extra names are read from the Intent class, so their Java values are not repeated
    // here.
    intent->call("setAction", {intentClass.getStatic("ACTION_SEND")});
    intent->call("setType", {std::string("text/plain")});
    intent->call("putExtra", {intentClass.getStatic("EXTRA_SUBJECT"), subject});
    intent->call("putExtra", {intentClass.getStatic("EXTRA_TEXT"), text});
    if (auto activity = currentActivity())
        activity->call("startActivity", {intent});
    else
        Log::warn("share: no current activity");
}

std::shared_ptr<Android::JavaObject> currentActivity() {
    Android::JavaValue v = Android::JavaClass(kPlayerClass).getStatic("currentActivity");
    // A value of another kind counts as no activity, which share logs as a warning.
    auto* a = std::get_if<std::shared_ptr<Android::JavaObject>>(&v);
    return a ? *a : nullptr;
}

std::string mapScreensText() {
    return "Find Santa on map, Christmas countdown, Christmas tree and more. Download Hollyvane on your mobile. " +
           Settings::get("link.hollyvane");
}

void shareMapScreens() {
    // The platform check is here, not in share, which goes straight to the Java bridge.
    if (Application::isAndroid()) share("Hollyvane", mapScreensText());
}

}  // namespace hv::ShareSheet
