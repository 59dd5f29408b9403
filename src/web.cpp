// The browser build's entry (scripts/web): the game's components, then the page.
#include <iostream>
#include <stdexcept>

#include "backend/web/WebMain.h"
#include "GameComponents.h"
#include "platform/Registry.h"

int main(int argc, char** argv) {
    try {
        hv::registerGameComponents(hv::registry());
    } catch (const std::logic_error& e) {
        std::cerr << "hollyvane: " << e.what() << "\n";
        return 1;
    }
    return hv::runWeb(argc, argv);
}
