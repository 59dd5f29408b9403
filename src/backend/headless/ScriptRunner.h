#pragma once
// Runs a script of input and checks against a running game, one command a
// line (docs/scripting.md lists them). A script error stops the run with a one-line
// reason.
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace hv {

class Game;

class ScriptRunner {
public:
    ScriptRunner(Game& game, std::ostream& out);
    // Advances one frame of 1/60 s; the window backend draws it as well.
    std::function<void()> step;
    // Saves the presented frame; only the window has one.
    std::function<std::string(const std::string& file)> screenshot;

    // Empty when the line ran; otherwise the reason it could not.
    std::string runLine(const std::string& line);
    // Runs to the end or the first error; returns the error prefixed with the
    // script name and line number, or empty.
    std::string run(std::istream& in, const std::string& name);
    // Every command with its usage and what it does, one a line.
    static std::string help();

private:
    struct Line;
    struct ScriptCommand {
        const char* name;
        const char* usage;    // also the message for a line that does not fit it
        const char* summary;  // for the help
        std::string (ScriptRunner::*run)(const Line&);
    };
    static const std::vector<ScriptCommand>& commands();
    std::string framesCommand(const Line& l);
    std::string secondsCommand(const Line& l);
    std::string touchCommand(const Line& l);
    std::string tapCommand(const Line& l);
    std::string mouseCommand(const Line& l);
    std::string keyCommand(const Line& l);
    std::string pressCommand(const Line& l);
    std::string guiCommand(const Line& l);
    std::string callCommand(const Line& l);
    std::string loadCommand(const Line& l);
    std::string clockCommand(const Line& l);
    std::string dumpCommand(const Line& l);
    std::string screenshotCommand(const Line& l);
    std::string storeCommand(const Line& l);
    std::string setCommand(const Line& l);
    std::string spawnCommand(const Line& l);
    std::string moveCommand(const Line& l);
    std::string sliderCommand(const Line& l);
    std::string holdCommand(const Line& l);
    std::string waitHttpCommand(const Line& l);

    // One step; requests made in it that wait for libcurl start before the next.
    void advance();
    std::string frames(long n);
    std::string setField(const std::string& className, const std::string& field, const std::string& value);
    std::string slider(const std::string& path, float value);
    std::string waitHttp(float seconds);
    Game& game_;
    std::ostream& out_;
};

}  // namespace hv
