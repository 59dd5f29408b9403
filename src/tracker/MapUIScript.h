#pragma once
// The live map's controls panel: back, share, North Pole games, track again.
#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class MapUIScript : public Component {
public:
    void goBack();
    void goShare();
    void northPole();
    void trackAgain();

    static void describe(ClassBuilder<MapUIScript>& c);

private:
    void share();
};

}  // namespace hv
