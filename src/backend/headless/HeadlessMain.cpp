/*
 * Runs the game without a window and turns the outcome into an exit code: 0 for success, 1 for a
 * failed script line or an exception, 2 for a script file that cannot be opened. The runner works
 * on the Game by reference, so the Game is built first.
 */
#include "backend/headless/HeadlessMain.h"

#include <fstream>
#include <iostream>

#include "backend/headless/ScriptRunner.h"
#include "engine/Dump.h"
#include "engine/Game.h"

namespace hv {

int runHeadless(const CommandLine& cl) {
    try {
        Game game(cl.game);
        ScriptRunner runner(game, std::cout);
        if (!cl.script) {
            // One frame has to run before the dump, so that it shows the game after a frame.
            runner.step();
            std::cout << dumpLine(game) << std::endl;
            return 0;
        }
        std::string err;
        if (*cl.script == "-") {
            err = runner.run(std::cin, "stdin");
        } else {
            std::ifstream in(*cl.script);
            if (!in) {
                std::cerr << "hollyvane: cannot read script " << *cl.script << "\n";
                return 2;
            }
            err = runner.run(in, *cl.script);
        }
        if (!err.empty()) {
            std::cerr << "hollyvane: " << err << "\n";
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "hollyvane: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace hv
