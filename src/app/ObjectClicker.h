#pragma once
// The North Pole village menu: picks a tapped building through the camera
// ray, shows its game card and pulses the village lights.
#include <array>
#include <cstdint>

#include "platform/Component.h"
#include "platform/Gui.h"
#include "platform/Physics.h"
#include "platform/Registry.h"

namespace hv {

class ObjectClicker : public Component {
public:
    std::array<Ref<GameObject>, 6> clickables;
    std::array<Ref<GameObject>, 6> glowlights;
    Ref<GameObject> canvas;
    Ref<GameObject> canvas2;
    Ref<GameObject> title;
    Ref<GameObject> imagebutton;
    PictureRef gift, sack, sledge, reindeer, igloo, goalkeeper;
    bool glowing = true;
    bool glowingup = true;
    int32_t glowlevel = 0;
    int32_t glowcount = 0;
    int32_t destinationSceneID = -1;

    void start() override;
    void fixedUpdate() override;
    void update() override;

    GameObject* getClickedObject(RaycastHit& hit);
    bool isPointerOverUIObject();
    void allSpotlightsOff();

    static void describe(ClassBuilder<ObjectClicker>& c);

private:
    void showCard(GameObject& picked, const std::string& gameTitle, const PictureRef& picture, int32_t id);
    void hideCard();
};

}  // namespace hv
