// The Android bridge off Android: intents are recorded for the dump; on the
// desktop a send intent puts its subject and text on the clipboard instead of
// opening a share sheet.
#include "platform/Android.h"

#include <nlohmann/json.hpp>

#include "engine/Game.h"
#include "engine/services/DesktopRequests.h"
#include "engine/services/Services.h"
#include "platform/Log.h"
#include "platform/Social.h"

namespace hv {

namespace {
constexpr const char* kIntentClass = "android.content.Intent";
constexpr const char* kActionSend = "android.intent.action.SEND";
constexpr const char* kExtraSubject = "android.intent.extra.SUBJECT";
constexpr const char* kExtraText = "android.intent.extra.TEXT";

// Values that are not strings become empty text instead of throwing.
std::string asText(const Android::JavaValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return "";
}

// Objects are reduced to their class name. A null object reference becomes the text "null", while
// a type not handled here becomes a JSON null.
nlohmann::json asJson(const Android::JavaValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* l = std::get_if<std::vector<std::string>>(&v)) return *l;
    if (auto* o = std::get_if<std::shared_ptr<Android::JavaObject>>(&v)) return *o ? (*o)->className() : "null";
    return nullptr;
}

// The activity hosting the game.
class Activity : public Android::JavaObject {
public:
    Activity() : JavaObject("android.app.Activity") {}
    Android::JavaValue call(const std::string& method, const std::vector<Android::JavaValue>& args) override {
        // The base class records the call first, so methods that are not bridged still appear in
        // calls.
        JavaObject::call(method, args);
        if (method != "startActivity") {
            Log::warn("android: activity method " + method + " is not bridged");
            return {};
        }
        // Covers a missing argument, an argument of another type, a null reference and an object
        // of another class before anything is dereferenced.
        auto* intent = args.empty() ? nullptr : std::get_if<std::shared_ptr<JavaObject>>(&args[0]);
        if (!intent || !*intent || (*intent)->className() != kIntentClass) {
            Log::warn("android: startActivity without an intent");
            return {};
        }
        startActivity(**intent);
        return {};
    }

private:
    static void startActivity(const JavaObject& intent) {
        std::string action, type;
        nlohmann::json extras = nlohmann::json::object();
        // The intent is a plain call recorder, so its contents are recovered by replaying the
        // calls in order. A later setAction, setType or putExtra with the same key overrides the
        // earlier one. For example, putExtra with EXTRA_TEXT and "Hi" yields the extra
        // "android.intent.extra.TEXT": "Hi".
        for (auto& [m, a] : intent.calls) {
            if (m == "setAction" && !a.empty()) action = asText(a[0]);
            if (m == "setType" && !a.empty()) type = asText(a[0]);
            if (m == "putExtra" && a.size() >= 2) extras[asText(a[0])] = asJson(a[1]);
        }
        auto& g = Game::current();
        // Recorded for every platform setting and every action, before the desktop handling
        // narrows it down.
        g.recorder().intent({{"action", action}, {"type", type}, {"extras", extras}});
        Log::info("android: startActivity " + action + " (" + type + ")");
        if (g.setting("platform") == "desktop" && action == kActionSend) {
            std::string text;
            // An extra may hold a list or null, and reading those as a string would throw, hence
            // the type checks.
            if (extras.contains(kExtraSubject) && extras[kExtraSubject].is_string()) text = extras[kExtraSubject].get<std::string>();
            if (extras.contains(kExtraText) && extras[kExtraText].is_string())
                text += (text.empty() ? "" : "\n") + extras[kExtraText].get<std::string>();
            // Replaces any text the backend has not taken yet.
            desktopRequests().clipboard = text;
            Log::info("android: share text copied to the clipboard");
            showNotice("Copied to the clipboard");
        }
    }
};
}  // namespace

namespace Android {

JavaObject::JavaObject(std::string className) : className_(std::move(className)) {}

JavaValue JavaObject::call(const std::string& method, const std::vector<JavaValue>& args) {
    // Calls have no effect beyond this record and return an empty value; subclasses add behaviour
    // by overriding and calling this first.
    calls.emplace_back(method, args);
    return {};
}

JavaValue JavaClass::getStatic(const std::string& field) const {
    // Answered for any class name, and with a new Activity each time, so calls recorded on one
    // lookup's object are not seen through the next.
    if (field == "currentActivity") return std::shared_ptr<JavaObject>(std::make_shared<Activity>());
    if (name_ == kIntentClass) {
        if (field == "ACTION_SEND") return std::string(kActionSend);
        if (field == "ACTION_VIEW") return std::string("android.intent.action.VIEW");
        if (field == "EXTRA_SUBJECT") return std::string(kExtraSubject);
        if (field == "EXTRA_TEXT") return std::string(kExtraText);
        if (field == "EXTRA_EMAIL") return std::string("android.intent.extra.EMAIL");
    }
    Log::warn("android: no static field " + name_ + "." + field);
    return {};
}

}  // namespace Android

DesktopRequests& desktopRequests() { return *services().desktop; }

void showNotice(const std::string& text, double seconds) {
    auto& d = desktopRequests();
    // There is a single notice slot, so a new notice replaces the current one and restarts the
    // time. At realtime 10 with the default 3 seconds it lasts until 13.
    d.notice = text;
    d.noticeUntil = services().game.realtime() + seconds;
}

namespace Social {
namespace {
void screen(const std::string& which, const std::string& notice) {
    // The request is recorded on every platform, in order; only the notice is limited to the
    // desktop.
    desktopRequests().socialScreens.push_back(which);
    Log::info("social: show " + which + " screen");
    if (services().game.setting("platform") == "desktop") showNotice(notice);
}
}  // namespace
void showLeaderboardUI() { screen("leaderboard", "Leaderboards need the games service of a phone"); }
void showAchievementsUI() { screen("achievements", "Achievements need the games service of a phone"); }
}  // namespace Social

}  // namespace hv
