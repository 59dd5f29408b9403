/*
 * Plays a script against a running Game: each line's first word is looked up in one table, and the
 * method named there does the work. A command returns an empty string on success or a message, and
 * the first message ends the run, prefixed with the script's name and line number. Commands such
 * as touch, mouse and key only leave input for the next frame, while others, such as tap and
 * press, run frames themselves. Those frames go through frames() and advance() to step, a
 * replaceable function that runs 1/60 s of the game by default.
 */
#include "backend/headless/ScriptRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "backend/headless/CommandLine.h"
#include "engine/Dump.h"
#include "engine/Game.h"
#include "engine/GuiPass.h"
#include "engine/JsonText.h"
#include "engine/NumberText.h"
#include "engine/SqliteStore.h"
#include "engine/http/HttpClient.h"
#include "engine/services/Services.h"
#include "platform/Camera.h"
#include "platform/UI.h"

namespace hv {

namespace {

// The whole text must be a number: "1.5x" is refused because n stops at 3. std::stof accepts "nan"
// and "inf", which isfinite turns away, and it throws on text that is no number or is too large,
// which also ends as false. v may have been written even when the result is false.
bool toFloat(const std::string& s, float& v) {
    try {
        size_t n;
        v = std::stof(s, &n);
        return n == s.size() && std::isfinite(v);
    } catch (...) {
        return false;
    }
}

// Like toFloat, refuses trailing characters, and overflow comes back as false. The load command
// relies on this to tell a position from a name: "2" is a position, "2a" a name.
bool toLong(const std::string& s, long& v) {
    try {
        size_t n;
        v = std::stol(s, &n);
        return n == s.size();
    } catch (...) {
        return false;
    }
}

// Bounds of one script line and of one command's run.
constexpr size_t kMaxLine = 64 * 1024;
constexpr long kMaxFrames = 60L * 60 * 60 * 4;  // four hours of game time

// Cuts every quoted piece of a message to a readable length.
std::string clipQuotes(const std::string& msg) {
    // Quotes are paired from left to right. The text up to and including an opening quote is
    // copied, the piece inside is shortened, and the closing quote is put back. A last quote
    // without a partner leaves the rest of the message as it is.
    std::string out;
    size_t i = 0;
    while (i < msg.size()) {
        size_t open = msg.find('"', i);
        size_t close = open == std::string::npos ? open : msg.find('"', open + 1);
        if (close == std::string::npos) {
            out += msg.substr(i);
            break;
        }
        out += msg.substr(i, open + 1 - i) + clipped(std::string_view(msg).substr(open + 1, close - open - 1)) + "\"";
        i = close + 1;
    }
    return out;
}

// One line, at most kMaxLine characters; false at the end of the input.
bool readLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    // Reads the buffer character by character instead of using std::getline, which would take in a
    // line of any length before it could be measured.
    std::streambuf* buf = in.rdbuf();
    for (;;) {
        int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // Reading the buffer directly leaves the stream's state alone, so the end is recorded
            // by hand. A last line without a newline still counts as a line.
            in.setstate(std::ios::eofbit);
            return !line.empty();
        }
        if (c == '\n') return true;
        // Tested after the newline, so a line of exactly kMaxLine characters passes. The rest of a
        // longer line stays unread, which does no harm because run() stops at that line.
        if (line.size() >= kMaxLine) {
            tooLong = true;
            return true;
        }
        line += static_cast<char>(c);
    }
}

std::vector<std::string> words(const std::string& line) {
    // Extraction splits at any white space, including the '\r' of a script with Windows line ends.
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

// The rest of the line after the first n words, as typed.
std::string restAfter(const std::string& line, int n) {
    size_t pos = 0;
    for (int i = 0; i < n; ++i) {
        // Each round skips the blanks before a word and then the word itself. For "set A b x  y"
        // and n = 3 the result is "x  y", with the inner blanks kept.
        pos = line.find_first_not_of(" \t", pos);
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos) return "";
    }
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) return "";
    std::string r = line.substr(pos);
    while (!r.empty() && (r.back() == ' ' || r.back() == '\t' || r.back() == '\r')) r.pop_back();
    return r;
}

// The caller must have made sure that three words exist from index from onwards. On false, v may
// be partly written.
bool toVec3(const std::vector<std::string>& w, size_t from, Vec3& v) {
    return toFloat(w[from], v.x) && toFloat(w[from + 1], v.y) && toFloat(w[from + 2], v.z);
}

// Script values nest at most this deep, as objects in a scene do: every
// copy of a value recurses once per level.
constexpr int kMaxValueDepth = 64;

// A value typed in a script: JSON when it reads as JSON (numbers, true,
// [1, 2, 3], "quoted text", null), otherwise the text as typed.
Json scriptValue(const std::string& text) {
    // Depth is measured on the text, before parsing, so a value nested too deep is refused before
    // any Json is built from it.
    if (jsonNesting(text, kMaxValueDepth) > kMaxValueDepth)
        throw std::invalid_argument("the value nests lists or objects more than " + std::to_string(kMaxValueDepth) + " deep");
    // With exceptions off, text that is not JSON gives a discarded value, which becomes a plain
    // string. So 5 is a number, "5" in quotes is a text, and Hello there is a text without needing
    // quotes.
    Json j = Json::parse(text, nullptr, false);
    return j.is_discarded() ? Json(text) : j;
}

// A whole number as typed: digits with an optional sign.
bool wholeNumber(const std::string& text) {
    size_t i = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    // Refuses empty text and a lone sign.
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

// Field readers set from a script: object paths resolve against the running
// scene at once.
class ScriptContext : public LoadContext {
public:
    explicit ScriptContext(Game& g) : game_(g) {}
    GameObject* resolve(const std::string& path) override { return game_.findAnyByPath(path); }
    void defer(std::function<void()> step) override { steps_.push_back(std::move(step)); }
    // Runs the steps that a field's reader put off, in the order they came. Whoever uses this
    // context must call it after the read, or those steps are lost.
    void finish() {
        for (auto& s : steps_) s();
    }

private:
    Game& game_;
    std::vector<std::function<void()>> steps_;
};

// Where a finger would touch an object: a UI element at its rect's centre, a
// world object at its screen point through the main camera.
std::string screenPointOf(Game& game, const std::string& cmd, const std::string& name, Vec2& p) {
    GameObject* o = game.find(name);
    if (!o) return cmd + ": no active object \"" + name + "\"";
    // UI elements are handled first, so tapping one works in a scene that has no main camera.
    if (o->ui()) {
        p = o->ui()->screenRect().center();
        return "";
    }
    Camera* cam = Camera::main();
    if (!cam) return cmd + ": the scene has no main camera";
    Vec3 s = cam->worldToScreenPoint(o->transform().position());
    // Depth is tested before x and y are used: for a point that is not in front of the camera they
    // mark no place where the object could be touched.
    if (s.z <= 0) return cmd + ": \"" + name + "\" is behind the main camera";
    p = {s.x, s.y};
    return "";
}

}  // namespace

// The default step captures this, so it holds only while the runner stays at the same address. The
// game is kept by reference and must outlive the runner.
ScriptRunner::ScriptRunner(Game& game, std::ostream& out) : game_(game), out_(out) {
    step = [this] { game_.frame(1.0 / 60.0); };
}

// The script's frames go through here rather than through step directly, so the HTTP client is
// served after each one, whichever step is installed.
void ScriptRunner::advance() {
    step();
    if (auto& http = game_.services().http) http->startWaitingRequests();
}

std::string ScriptRunner::frames(long n) {
    // A game that asks to quit ends the loop early, and that is no error. With n = 0 nothing runs.
    for (long i = 0; i < n && !game_.quitRequested(); ++i) {
        advance();
        auto& g = game_.gui();
        // This is how a gui command learns that its caption matched no button. The flag is cleared
        // before reporting, so that one miss is reported once.
        if (g.captionMissed) {
            g.captionMissed = false;
            return "gui: no button \"" + g.missedCaption + "\" in the GUI pass";
        }
    }
    return "";
}

// The words of one script line and the line as typed (for the commands
// whose last argument may hold spaces).
struct ScriptRunner::Line {
    // Refers to an entry of the static table in commands(), which lives until the program ends.
    const ScriptCommand& command;
    std::vector<std::string> w;
    std::string text;
    // Empty when the line has exactly n words, else the command's usage.
    std::string need(size_t n) const { return w.size() == n ? "" : usage(); }
    std::string usage() const { return std::string("usage: ") + command.usage; }
};

const std::vector<ScriptRunner::ScriptCommand>& ScriptRunner::commands() {
    // Both the dispatch in runLine and the help text read this table, so a new command needs a row
    // here and its method. tap and tap-object share one method, which looks at the first word to
    // tell them apart.
    static const std::vector<ScriptCommand> all{
        {"frames", "frames N", "run N frames of 1/60 s", &ScriptRunner::framesCommand},
        {"seconds", "seconds S", "run the frames covering S seconds", &ScriptRunner::secondsCommand},
        {"touch", "touch began|moved|stationary|ended|canceled X Y [FINGER]", "the touch state for the next frame",
         &ScriptRunner::touchCommand},
        {"tap", "tap X Y", "a touch that begins in one frame and ends in the next", &ScriptRunner::tapCommand},
        {"tap-object", "tap-object NAME", "a tap on the screen point of the named active object", &ScriptRunner::tapCommand},
        {"mouse", "mouse down|up X Y", "the left mouse button for the next frame", &ScriptRunner::mouseCommand},
        {"key", "key down|up NAME", "a key for the next frame (escape, left, right, up, down, s, space)", &ScriptRunner::keyCommand},
        {"press", "press PATH", "a click on a retained-UI button", &ScriptRunner::pressCommand},
        {"gui", "gui CAPTION", "presses the immediate-GUI button with that caption", &ScriptRunner::guiCommand},
        {"call", "call CLASS OPERATION [INT]", "calls an operation on the first component of that class", &ScriptRunner::callCommand},
        {"load", "load NAME|POSITION", "loads a scene by name or position", &ScriptRunner::loadCommand},
        {"clock", "clock YYYY-MM-DDTHH:MM:SS[.fff]", "sets the device clock", &ScriptRunner::clockCommand},
        {"dump", "dump", "prints the state as one line of JSON", &ScriptRunner::dumpCommand},
        {"screenshot", "screenshot FILE", "window only: saves the presented frame as PNG", &ScriptRunner::screenshotCommand},
        {"store", "store set KEY VALUE | store delete KEY", "writes or deletes a progress-store key", &ScriptRunner::storeCommand},
        {"set", "set CLASS FIELD VALUE", "sets a class-wide field, or a field of the first such component", &ScriptRunner::setCommand},
        {"spawn", "spawn TEMPLATE X Y Z", "a copy of a resource template at a world point", &ScriptRunner::spawnCommand},
        {"move", "move PATH X Y Z", "puts an object at a world point", &ScriptRunner::moveCommand},
        {"slider", "slider PATH VALUE", "a finger on a slider's track where VALUE lies", &ScriptRunner::sliderCommand},
        {"hold-object", "hold-object NAME SECONDS", "a finger resting on the named object for SECONDS", &ScriptRunner::holdCommand},
        {"wait-http", "wait-http [SECONDS]", "runs frames until no web request is in flight", &ScriptRunner::waitHttpCommand},
    };
    return all;
}

std::string ScriptRunner::help() {
    size_t width = 0;
    for (auto& c : commands()) width = std::max(width, std::string(c.usage).size());
    std::string out;
    for (auto& c : commands()) {
        std::string usage = c.usage;
        // Pads each usage to the longest one plus two blanks, so that the summaries line up in a
        // column.
        out += "  " + usage + std::string(width - usage.size() + 2, ' ') + c.summary + "\n";
    }
    return out;
}

std::string ScriptRunner::runLine(const std::string& rawLine) {
    std::string text = rawLine;
    // A '#' starts a comment only as the first non-blank character; "gui Door #3" keeps its
    // caption whole.
    if (auto hash = text.find('#'); hash != std::string::npos && text.find_first_not_of(" \t") == hash) text.clear();
    auto w = words(text);
    if (w.empty()) return "";
    // Moving w and text is possible because a match returns at once. When no name matches nothing
    // has been moved, so the message below can still read w[0].
    for (auto& c : commands())
        if (w[0] == c.name) return (this->*c.run)(Line{c, std::move(w), std::move(text)});
    return "unknown command \"" + w[0] + "\"";
}

std::string ScriptRunner::framesCommand(const Line& l) {
    long n;
    if (auto e = l.need(2); !e.empty()) return e;
    if (!toLong(l.w[1], n) || n < 0) return "frames: N must be a whole number of frames";
    // Keeps a mistyped count from running almost without end; longer waits can be written as
    // several lines.
    if (n > kMaxFrames) return "frames: at most " + std::to_string(kMaxFrames) + " frames at a time";
    return frames(n);
}

std::string ScriptRunner::secondsCommand(const Line& l) {
    float s;
    if (auto e = l.need(2); !e.empty()) return e;
    if (!toFloat(l.w[1], s) || s < 0) return "seconds: S must be a number of seconds";
    // kMaxFrames / 60 is 864000 / 60 = 14400 seconds, so this is the same limit as for frames.
    if (s > kMaxFrames / 60) return "seconds: at most " + std::to_string(kMaxFrames / 60) + " seconds at a time";
    // Rounds up to whole frames, after taking off a little for float error. 0.1 as a float is
    // slightly above 0.1, so times 60 it is about 6.00000009, which would round up to 7 frames;
    // less 1e-6 it gives 6. 0.51 seconds is 30.6 and gives 31.
    return frames(static_cast<long>(std::ceil(s * 60.0 - 1e-6)));
}

std::string ScriptRunner::touchCommand(const Line& l) {
    const auto& w = l.w;
    if (w.size() != 4 && w.size() != 5) return l.usage();
    static const std::map<std::string, TouchPhase> phases = {{"began", TouchPhase::Began},
                                                             {"moved", TouchPhase::Moved},
                                                             {"stationary", TouchPhase::Stationary},
                                                             {"ended", TouchPhase::Ended},
                                                             {"canceled", TouchPhase::Canceled}};
    auto ph = phases.find(w[1]);
    float x, y;
    // Finger 0 unless a fifth word names another. tap, slider and hold-object also use finger 0,
    // so a script that needs a second finger beside them should give it a different number.
    long f = 0;
    if (ph == phases.end()) return "touch: unknown phase \"" + w[1] + "\"";
    if (!toFloat(w[2], x) || !toFloat(w[3], y)) return "touch: X and Y must be numbers";
    if (w.size() == 5 && (!toLong(w[4], f) || f < 0)) return "touch: FINGER must be a whole number";
    game_.input().touch(static_cast<int>(f), ph->second, {x, y});
    return "";
}

// tap X Y, and tap-object NAME.
std::string ScriptRunner::tapCommand(const Line& l) {
    Vec2 p;
    if (l.w[0] == "tap") {
        if (auto e = l.need(3); !e.empty()) return e;
        if (!toFloat(l.w[1], p.x) || !toFloat(l.w[2], p.y)) return "tap: X and Y must be numbers";
    } else {
        // Taken from the line as typed rather than from the words, so that a name may hold spaces.
        std::string name = restAfter(l.text, 1);
        if (name.empty()) return l.usage();
        if (auto e = screenPointOf(game_, "tap-object", name, p); !e.empty()) return e;
    }
    auto& in = game_.input();
    // Both phases are handed over before any frame runs; the two frames that follow are one for
    // the press and one for the release.
    in.touch(0, TouchPhase::Began, p);
    in.touch(0, TouchPhase::Ended, p);
    return frames(2);
}

std::string ScriptRunner::mouseCommand(const Line& l) {
    float x, y;
    if (auto e = l.need(4); !e.empty()) return e;
    if (l.w[1] != "down" && l.w[1] != "up") return "mouse: down or up, not \"" + l.w[1] + "\"";
    if (!toFloat(l.w[2], x) || !toFloat(l.w[3], y)) return "mouse: X and Y must be numbers";
    game_.input().mouseButton(0, l.w[1] == "down", {x, y});
    return "";
}

std::string ScriptRunner::keyCommand(const Line& l) {
    Key k;
    if (auto e = l.need(3); !e.empty()) return e;
    if (l.w[1] != "down" && l.w[1] != "up") return "key: down or up, not \"" + l.w[1] + "\"";
    if (!Input::keyFromName(l.w[2], k)) return "key: unknown key \"" + l.w[2] + "\" (escape, left, right, up, down, s, space)";
    game_.input().key(k, l.w[1] == "down");
    return "";
}

std::string ScriptRunner::pressCommand(const Line& l) {
    std::string path = restAfter(l.text, 1);
    if (path.empty()) return l.usage();
    // The text is tried as a path first and then as a name, the same order as in move and slider.
    GameObject* o = game_.findAnyByPath(path);
    if (!o) o = game_.find(path);
    if (!o || !o->ui() || o->ui()->kind != UIKind::Button) return "press: no button \"" + path + "\"";
    if (!o->ui()->visible()) return "press: button \"" + path + "\" is not shown";
    // A button that is not interactable is not an error: no press is queued, but the frame still
    // runs, so the script goes on as if a finger had touched a button that does not respond.
    if (o->ui()->interactable) game_.queuePress(o);
    return frames(1);
}

std::string ScriptRunner::guiCommand(const Line& l) {
    std::string caption = restAfter(l.text, 1);
    if (caption.empty()) return l.usage();
    // Only leaves the caption for the GUI pass; the frame run next looks for it, and frames()
    // reports a miss.
    game_.gui().pendingCaption = caption;
    return frames(1);
}

std::string ScriptRunner::callCommand(const Line& l) {
    const auto& w = l.w;
    if (w.size() != 3 && w.size() != 4) return l.usage();
    const ClassDesc* d = registry().find(w[1]);
    if (!d) return "call: unknown component class \"" + w[1] + "\"";
    auto op = d->operations.find(w[2]);
    if (op == d->operations.end()) return "call: " + w[1] + " has no operation \"" + w[2] + "\"";
    long arg = 0;
    // The argument must be present exactly when the operation takes one, so a forgotten or
    // needless number is reported instead of being ignored.
    if (op->second.takesInt && w.size() != 4) return "call: " + w[1] + "." + w[2] + " takes a whole-number argument";
    if (!op->second.takesInt && w.size() == 4) return "call: " + w[1] + "." + w[2] + " takes no argument";
    if (w.size() == 4 && !toLong(w[3], arg)) return "call: the argument must be a whole number";
    Component* target = nullptr;
    // The walk has no early end, so the test on target is what keeps the first component found.
    game_.forEachObject([&](GameObject& o) {
        if (!target) target = o.getComponent(w[1]);
    });
    if (!target) return "call: no " + w[1] + " in scene \"" + game_.activeSceneName() + "\"";
    // Called right away, between frames. No frame is run here, so whatever needs one happens with
    // the next command that runs frames.
    op->second.call(*target, static_cast<int>(arg));
    return "";
}

std::string ScriptRunner::loadCommand(const Line& l) {
    if (auto e = l.need(2); !e.empty()) return e;
    long pos;
    // A name made only of digits is therefore read as a position. Both kinds are checked against
    // the scene list first, so a bad one fails on this line instead of during the frame.
    if (toLong(l.w[1], pos)) {
        if (pos < 0 || static_cast<size_t>(pos) >= game_.sceneList().size()) return "load: no scene at position " + l.w[1];
        game_.requestLoad(static_cast<int>(pos));
    } else {
        if (!game_.hasScene(l.w[1])) return "load: no scene named \"" + l.w[1] + "\"";
        game_.requestLoad(l.w[1]);
    }
    return frames(1);
}

std::string ScriptRunner::clockCommand(const Line& l) {
    LocalTime t;
    if (auto e = l.need(2); !e.empty()) return e;
    if (!parseClock(l.w[1], t)) return "clock: must look like 2026-12-24T12:00:00";
    game_.setClock(t);
    return "";
}

std::string ScriptRunner::dumpCommand(const Line& l) {
    if (auto e = l.need(1); !e.empty()) return e;
    // std::endl flushes, so a program reading the output gets the state before the next command
    // runs.
    out_ << dumpLine(game_) << std::endl;
    return "";
}

std::string ScriptRunner::screenshotCommand(const Line& l) {
    std::string file = restAfter(l.text, 1);
    if (file.empty()) return l.usage();
    // The constructor leaves screenshot empty; only a runner that has been given one can save a
    // frame.
    if (!screenshot) return "screenshot: only the window has frames to save (run without --headless)";
    return screenshot(file);
}

std::string ScriptRunner::setCommand(const Line& l) {
    if (l.w.size() < 4) return l.usage();
    // The value is the rest of the line, so a list such as [1, 2, 3] or a text with spaces arrives
    // whole.
    return setField(l.w[1], l.w[2], restAfter(l.text, 3));
}

std::string ScriptRunner::spawnCommand(const Line& l) {
    Vec3 pos;
    const auto& w = l.w;
    if (auto e = l.need(5); !e.empty()) return e;
    if (!toVec3(w, 2, pos)) return "spawn: X, Y and Z must be numbers";
    // Asked separately, so that an unknown template and one that fails to build get different
    // messages.
    if (!game_.hasTemplate(w[1])) return "spawn: no template \"" + w[1] + "\"";
    if (!game_.instantiate(w[1], pos, Quat(1, 0, 0, 0), nullptr)) return "spawn: template \"" + w[1] + "\" cannot be built (see the log)";
    return "";
}

// The words between the command and its last n arguments, as one name.
static std::string middleWords(const std::vector<std::string>& w, size_t lastArgs) {
    // Needs at least one word between the command and the last arguments. For "move Big Tree 1 2
    // 3" and lastArgs = 3 it gives "Big Tree"; several blanks in a row become one.
    std::string name = w[1];
    for (size_t i = 2; i + lastArgs < w.size(); ++i) name += " " + w[i];
    return name;
}

std::string ScriptRunner::moveCommand(const Line& l) {
    Vec3 pos;
    if (l.w.size() < 5) return l.usage();
    // The coordinates are counted from the end of the line, because the path before them may be
    // several words.
    if (!toVec3(l.w, l.w.size() - 3, pos)) return "move: X, Y and Z must be numbers";
    std::string path = middleWords(l.w, 3);
    GameObject* o = game_.findAnyByPath(path);
    if (!o) o = game_.find(path);
    if (!o) return "move: no object \"" + path + "\"";
    o->transform().setPosition(pos);
    return "";
}

std::string ScriptRunner::sliderCommand(const Line& l) {
    float v;
    if (l.w.size() < 3) return l.usage();
    if (!toFloat(l.w.back(), v)) return "slider: VALUE must be a number";
    return slider(middleWords(l.w, 1), v);
}

std::string ScriptRunner::holdCommand(const Line& l) {
    float s;
    if (l.w.size() < 3) return l.usage();
    if (!toFloat(l.w.back(), s) || s < 0) return "hold-object: SECONDS must be a number of seconds";
    if (s > kMaxFrames / 60) return "hold-object: at most " + std::to_string(kMaxFrames / 60) + " seconds at a time";
    // The point is worked out once, before the finger goes down; it does not follow an object that
    // moves during the hold.
    Vec2 p;
    if (auto e = screenPointOf(game_, "hold-object", middleWords(l.w, 1), p); !e.empty()) return e;
    // Down in the first frame, resting (stationary) while the time runs,
    // lifted in the frame after.
    auto& in = game_.input();
    in.touch(0, TouchPhase::Began, p);
    // At least one frame runs even for 0 seconds, so that the press has a frame of its own before
    // the lift is handed over.
    if (auto e = frames(std::max(1L, static_cast<long>(std::ceil(s * 60.0 - 1e-6)))); !e.empty()) return e;
    in.touch(0, TouchPhase::Ended, p);
    return frames(1);
}

std::string ScriptRunner::waitHttpCommand(const Line& l) {
    float s = 10;
    if (l.w.size() > 2) return l.usage();
    // These are seconds of real time, unlike those of the seconds command, hence the separate
    // limit.
    if (l.w.size() == 2 && (!toFloat(l.w[1], s) || s < 0 || s > 600)) return "wait-http: SECONDS must be a number of seconds up to 600";
    return waitHttp(s);
}

std::string ScriptRunner::storeCommand(const Line& l) {
    const auto& w = l.w;
    const std::string& line = l.text;
    auto& store = game_.store();
    if (w.size() >= 4 && w[1] == "set") {
        const std::string& key = w[2];
        std::string typed = restAfter(line, 3);
        Json v;
        try {
            // The type follows what was typed: 5 is stored as an integer, while "5" in quotes is
            // stored as a text.
            v = scriptValue(typed);
        } catch (const std::invalid_argument& e) {
            return std::string("store set: ") + e.what();
        }
        // Beyond 64 bits JSON reads a whole number as a float: too big all the same.
        if (v.is_number_float() && wholeNumber(typed)) return "store set: " + typed + " does not fit a 32-bit integer";
        if (v.is_number_integer()) {
            // The parser keeps non-negative whole numbers as unsigned, and one above the signed
            // 64-bit range would turn negative if read as int64_t, so each kind is compared in its
            // own type. 2147483647 and -2147483648 fit; 2147483648 does not.
            bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                                               : v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                                     v.get<int64_t>() <= std::numeric_limits<int32_t>::max();
            if (!fits) return "store set: " + v.dump() + " does not fit a 32-bit integer";
            auto n = v.get<int64_t>();
            store.setInt(key, static_cast<int32_t>(n));
        } else {
            // The store holds whole numbers and texts: 2.5 or true are kept as typed.
            store.setString(key, v.is_string() ? v.get<std::string>() : typed);
        }
        return "";
    }
    if (w.size() == 3 && w[1] == "delete") {
        // Deleting a key that is not there fails the script, so a misspelt key is noticed.
        if (!store.remove(w[2])) return "store delete: no key \"" + w[2] + "\"";
        return "";
    }
    return l.usage();
}

// Tries a settable class-wide field first, which needs no component in the scene. Next it refuses
// class-wide values that can only be read, and last it looks for a field of the first component of
// that class.
std::string ScriptRunner::setField(const std::string& className, const std::string& field, const std::string& text) {
    const ClassDesc* d = registry().find(className);
    if (!d) return "set: unknown component class \"" + className + "\"";
    Json value;
    try {
        value = scriptValue(text);
    } catch (const std::invalid_argument& e) {
        return "set: " + className + "." + field + ": " + e.what();
    }
    ScriptContext ctx(game_);
    ctx.file = "set";
    ctx.object = className;
    ctx.field = field;
    try {
        if (auto r = d->classWideRead.find(field); r != d->classWideRead.end()) {
            r->second(value, ctx);
            // Kept inside the try, so that a scene error raised by a deferred step also becomes
            // this line's message.
            ctx.finish();
            return "";
        }
        // Reached only when the class has no reader under this name, so a match here is a value
        // that can be shown but not set.
        for (auto& [name, get] : d->classWide)
            if (name == field) return "set: " + className + "." + field + " is derived and cannot be set";
        // The loop does not stop at a match, so if two fields share a name, the later one is used.
        const FieldDesc* f = nullptr;
        for (auto& fd : d->fields)
            if (fd.name == field) f = &fd;
        if (!f) return "set: " + className + " has no field \"" + field + "\"";
        if (!f->read) return "set: " + className + "." + field + " is shown but not settable";
        Component* target = nullptr;
        game_.forEachObject([&](GameObject& o) {
            if (!target) target = o.getComponent(className);
        });
        if (!target) return "set: no " + className + " in scene \"" + game_.activeSceneName() + "\"";
        // From here on the context names the actual object by its path, instead of the class.
        ctx.object = target->gameObject().path();
        f->read(*target, value, ctx);
        ctx.finish();
    } catch (const SceneError& e) {
        // A SceneError's text is passed on as it is; the JSON library does not know which field
        // was being read, so the class and field are added to its message below.
        return std::string("set: ") + e.what();
    } catch (const Json::exception& e) {
        return "set: " + className + "." + field + ": " + e.what();
    }
    return "";
}

std::string ScriptRunner::slider(const std::string& path, float value) {
    GameObject* o = game_.findAnyByPath(path);
    if (!o) o = game_.find(path);
    if (!o || !o->ui() || o->ui()->kind != UIKind::Slider) return "slider: no slider \"" + path + "\"";
    UIElement& ui = *o->ui();
    if (!ui.visible()) return "slider: slider \"" + path + "\" is not shown";
    // A slider may run backwards, with minValue above maxValue, so the bounds are sorted before
    // the range check.
    float lo = std::min(ui.minValue, ui.maxValue), hi = std::max(ui.minValue, ui.maxValue);
    if (value < lo || value > hi) {
        std::ostringstream why;
        why << "slider: " << value << " is outside " << lo << ".." << hi;
        return why.str();
    }
    // A finger down on the track where the value lies, lifted in the next
    // frame: the engine's own slider handling moves it.
    Rect r = ui.screenRect();
    float span = ui.maxValue - ui.minValue;
    // The signed span keeps backward sliders right: from 10 to 0, the value 2.5 gives -7.5 / -10 =
    // 0.75. On a track starting at x = 100 and 200 wide that is x = 250. A span of zero would
    // divide by zero, so it uses the left end.
    float t = span != 0 ? (value - ui.minValue) / span : 0;
    Vec2 p{r.x + r.width * t, r.y + r.height / 2};
    auto& in = game_.input();
    in.touch(0, TouchPhase::Began, p);
    // The press gets its own frame before the lift is handed over, so the slider sees the finger
    // down at p first.
    if (auto e = frames(1); !e.empty()) return e;
    in.touch(0, TouchPhase::Ended, p);
    if (auto e = frames(1); !e.empty()) return e;
    if (!ui.interactable) return "";  // an unresponsive slider does nothing, like a button
    // The value may be off by what one pixel of track is worth: for a span of 10 over 200 pixels,
    // 0.05. The floor of 0.001 covers rounding on very fine sliders, and the width is taken as at
    // least 1 to keep the division defined.
    if (std::abs(ui.value - value) > std::max(1e-3f, std::abs(span) / std::max(1.0f, r.width)))
        return "slider: \"" + path + "\" did not take the finger (another element lies above it)";
    return "";
}

std::string ScriptRunner::waitHttp(float seconds) {
    // Headless frames outrun even a loopback server: real time has to pass.
    auto& http = *game_.services().http;
    // A steady clock is used, so changes to the system's time do not move the deadline.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (http.inFlight() > 0 && !game_.quitRequested()) {
        // Looked at before each frame, so "wait-http 0" fails at once if a request is in flight
        // and succeeds if there is none.
        if (std::chrono::steady_clock::now() >= deadline) {
            std::ostringstream why;
            why << "wait-http: " << http.inFlight() << " request(s) still in flight after " << seconds << " s";
            return why.str();
        }
        if (auto e = frames(1); !e.empty()) return e;
        // The pause leaves the requests time to move and keeps the loop from taking a whole
        // processor. It also limits the loop to some 500 frames a second, about 8 seconds of game
        // time with the default step.
        if (http.inFlight() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return "";
}

std::string ScriptRunner::run(std::istream& in, const std::string& name) {
    std::string line;
    int n = 0;
    // Scripts begin on the opened app: the first scene is built.
    if (game_.frameCount() == 0) advance();
    bool tooLong = false;
    while (readLine(in, line, tooLong)) {
        // Counts blank and comment lines too, so that the number in a message is the line's place
        // in the script.
        ++n;
        std::string err;
        if (tooLong) {
            err = "line longer than " + std::to_string(kMaxLine) + " characters";
        } else {
            try {
                err = runLine(line);
            } catch (const std::exception& e) {
                // An exception from a command is reported with its line number like any other
                // failure, instead of losing that place on its way out.
                err = e.what();
            }
        }
        if (!err.empty()) return name + ":" + std::to_string(n) + ": " + clipQuotes(err);
        // A quit ends the script as a success; the lines after it are not read.
        if (game_.quitRequested()) break;
    }
    if (in.bad() || !in.rdbuf()) return name + ": the script could not be read";
    return "";
}

}  // namespace hv
