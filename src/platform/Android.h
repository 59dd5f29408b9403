#pragma once
// The bridge to Android classes, as far as the game needs it: intents and the
// current activity. Off Android the calls are recorded (and the desktop offers
// its own fallbacks).
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace hv::Android {

class JavaObject;
using JavaValue = std::variant<std::monostate, std::string, std::vector<std::string>, std::shared_ptr<JavaObject>>;

class JavaObject {
public:
    // An object of the class, made with its constructor without arguments.
    explicit JavaObject(std::string className);
    virtual ~JavaObject() = default;
    const std::string& className() const { return className_; }
    virtual JavaValue call(const std::string& method, const std::vector<JavaValue>& args);
    std::vector<std::pair<std::string, std::vector<JavaValue>>> calls;  // what was called, in order

private:
    std::string className_;
};

class JavaClass {
public:
    explicit JavaClass(std::string name) : name_(std::move(name)) {}
    // Static fields: "ACTION_SEND", "EXTRA_SUBJECT", "EXTRA_TEXT", "EXTRA_EMAIL",
    // and "currentActivity" of the player class.
    JavaValue getStatic(const std::string& field) const;

private:
    std::string name_;
};

}  // namespace hv::Android
