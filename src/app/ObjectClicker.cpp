/*
 * Lets the player pick a building and remembers the choice for the menu's play control. On a
 * press, update() casts a ray from the main camera, and the name of the object hit decides which
 * card showCard() fills and which id it stores; a miss or an unknown name goes to hideCard(). The
 * two canvases trade places: canvas shows with a card, canvas2 without one. Separately,
 * fixedUpdate() runs a short light pulse.
 */
#include "app/ObjectClicker.h"

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/UI.h"

namespace hv {

namespace {
// Objects are looked up by these names, and update() compares the picked object's name with the
// same spellings, so a rename must be made in both places.
const char* const kClickableNames[6] = {"House1", "House2", "House3", "Reindeers", "Football", "Igloos"};
}

void ObjectClicker::start() {
    for (size_t i = 0; i < clickables.size(); ++i) clickables[i] = Objects::find(kClickableNames[i]);
    // The lights are numbered from 1: index 0 is "GlowLight1" and index 5 is "GlowLight6".
    for (size_t i = 0; i < glowlights.size(); ++i) glowlights[i] = Objects::find("GlowLight" + std::to_string(i + 1));
    if (canvas) canvas->setActive(false);
    if (canvas2) canvas2->setActive(true);
    // -1 means no game is picked; playGame() ignores it.
    destinationSceneID = -1;
}

void ObjectClicker::fixedUpdate() {
    if (glowing) {
        if (glowingup) {
            // The level climbs for 30 steps and falls for 30, so a pulse takes 60 and three take
            // 180. The last one ends at level 0, which leaves the lights at intensity 0.
            if (++glowlevel == 30) glowingup = false;
        } else if (--glowlevel == 0) {
            glowingup = true;
            if (++glowcount == 3) glowing = false;
        }
    }
    // Integer division comes before the cast, so the brightness moves in whole steps from 0 to 8:
    // level 15 gives 4, level 29 gives 7 and level 30 gives 8.
    float intensity = static_cast<float>((8 * glowlevel) / 30);
    for (auto& g : glowlights)
        if (g && g->light()) g->light()->intensity = intensity;
}

void ObjectClicker::update() {
    if (Input::getKeyDown(Key::S)) Application::captureScreenshot("featured1.jpg", 5);
    if (!Input::getMouseButtonDown(0)) return;
    Log::info("Yo");
    // A press on a control belongs to the control: the card and the pick stay
    // as they are, so the card's own play control can still be used.
    if (isPointerOverUIObject()) return;
    RaycastHit hit;
    GameObject* picked = getClickedObject(hit);
    // Null covers both a missing main camera and a ray that hits nothing; either one closes the
    // card.
    if (!picked) {
        hideCard();
        return;
    }
    const std::string& n = picked->name();
    if (n == "House1")
        showCard(*picked, "Pack Gifts", gift, 0);
    else if (n == "House2")
        showCard(*picked, "Load Sledge", sledge, 1);
    else if (n == "House3")
        showCard(*picked, "Fill Gifts in Sacks", sack, 2);
    else if (n == "Reindeers")
        showCard(*picked, "Feed Reindeer", reindeer, 3);
    else if (n == "Igloos")
        showCard(*picked, "Play Santa Igloo", igloo, 4);
    else if (n == "Football")
        showCard(*picked, "Santa Soccer", goalkeeper, 5);
    else
        hideCard();
}

GameObject* ObjectClicker::getClickedObject(RaycastHit& hit) {
    // Repeats the check made in update(), so a direct caller also gets null while the pointer is
    // over the UI.
    if (isPointerOverUIObject()) return nullptr;
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    if (!Physics::raycast(cam->screenPointToRay(Input::mousePosition()), hit)) return nullptr;
    return hit.object;
}

bool ObjectClicker::isPointerOverUIObject() { return !UI::raycastAll(Input::mousePosition()).empty(); }

// Empty slots and objects without a "Spot Light" child are skipped.
void ObjectClicker::allSpotlightsOff() {
    for (auto& c : clickables)
        if (c)
            if (GameObject* spot = c->find("Spot Light")) spot->setActive(false);
}

void ObjectClicker::showCard(GameObject& picked, const std::string& gameTitle, const PictureRef& picture, int32_t id) {
    // Must come before the picked light is turned on, or it would go dark again with the rest.
    allSpotlightsOff();
    if (GameObject* spot = picked.find("Spot Light")) spot->setActive(true);
    if (title && title->ui()) title->ui()->setText(gameTitle);
    if (imagebutton && imagebutton->ui()) imagebutton->ui()->setPicture(picture);
    if (canvas) canvas->setActive(true);
    if (canvas2) canvas2->setActive(false);
    // This is the value playGame() switches on, so an id added here needs a case there.
    destinationSceneID = id;
}

// Undoes showCard() except for the title and picture, which stay set until the next card replaces
// them.
void ObjectClicker::hideCard() {
    allSpotlightsOff();
    if (canvas) canvas->setActive(false);
    if (canvas2) canvas2->setActive(true);
    destinationSceneID = -1;
}

void ObjectClicker::describe(ClassBuilder<ObjectClicker>& c) {
    // The entries given to state() are the members this class changes itself; those given to
    // field() are only read here.
    c.state("clickables", &ObjectClicker::clickables)
        .state("glowlights", &ObjectClicker::glowlights)
        .field("canvas", &ObjectClicker::canvas)
        .field("canvas2", &ObjectClicker::canvas2)
        .field("title", &ObjectClicker::title)
        .field("imagebutton", &ObjectClicker::imagebutton)
        .field("gift", &ObjectClicker::gift)
        .field("sack", &ObjectClicker::sack)
        .field("sledge", &ObjectClicker::sledge)
        .field("reindeer", &ObjectClicker::reindeer)
        .field("igloo", &ObjectClicker::igloo)
        .field("goalkeeper", &ObjectClicker::goalkeeper)
        .state("glowing", &ObjectClicker::glowing)
        .state("glowingup", &ObjectClicker::glowingup)
        .state("glowlevel", &ObjectClicker::glowlevel)
        .state("glowcount", &ObjectClicker::glowcount)
        .state("destinationSceneID", &ObjectClicker::destinationSceneID);
}

}  // namespace hv
