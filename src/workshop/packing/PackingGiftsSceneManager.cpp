/*
 * Runs a packing round through flags in the shared statics, which update polls and lowers. One
 * asks for a gift and is raised again by createGift itself; the other two ask for a new box and
 * report a catch, and are raised by the catching part of the box. Nothing falls until the startup
 * message has gone, and game over stops the polling. A catch raises both the round's points, which
 * pay for misses, and the saved count, which the target is measured against.
 */
#include "workshop/packing/PackingGiftsSceneManager.h"

#include <algorithm>

#include "app/PlayerPrefsManager.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Resources.h"

namespace hv {

const char* const PackingGiftsSceneManager::kGiftNames[11] = {
    "Apple Candy",    "Candy-Cane", "Chocolate Bar", "Christmas-Ball", "Gingerbread Man", "Gummy Bear",
    "Heart Lollipop", "Icecream",   "Star",          "Sugar Candy",    "Teddybear"};

// The statics are class-wide and can hold values from an earlier visit, so the round's state is
// set afresh here. The saved count of packed gifts is left as it is.
void PackingGiftsSceneManager::start() {
    frameStart();
    auto& s = S();
    wait = true;
    s.gameOver = false;
    showed = false;
    s.points = 0;
    sharedPauseFlag() = false;
    s.GIFTS.clear();
    for (const char* n : kGiftNames) s.GIFTS.push_back(Resources::load(n));
    box = Resources::load("MyGiftBox");
    // Both requests start raised, so the first active update schedules a gift and puts out a box.
    s.createGiftCheck = true;
    s.newBoxCheck = true;
    s.TIME = 0;
    s.giftCollectedCheck = false;
    // Boxes appear at a fixed spot near the screen's corner, worked out once; without a main
    // camera the corner keeps its earlier value.
    if (Camera* cam = Camera::main()) bottomLeftCorner = cam->screenToWorldPoint(Vec3(150, 50, 10));
    // A pure half turn about y has nothing left once y is dropped; its length is 0, so the
    // identity is used instead of dividing by zero.
    Quat q = transform().rotation();
    q.y = 0;
    // Dropping a component leaves a quaternion that would also scale the box.
    fixedRotation = glm::length(q) > 0 ? glm::normalize(q) : Quat(1, 0, 0, 0);
    // Grey is listed twice, so it has two chances in eight.
    s.COLORS = {{0.5f, 0.5f, 0.5f, 1}, {0, 1, 1, 1},          {1, 0, 0, 1}, {0, 0, 1, 1},
                {0, 1, 0, 1},          {0.5f, 0.5f, 0.5f, 1}, {1, 0, 1, 1}, {1, 0.92156863f, 0.015686275f, 1}};
}

// Clearing wait is what lets update begin the play.
void PackingGiftsSceneManager::turnOffStartupMessage() {
    WorkshopFrame::turnOffStartupMessage();
    wait = false;
}

void PackingGiftsSceneManager::update() {
    // Polled before the early return, so the back key also works during the startup message and
    // after game over.
    backKey();
    auto& s = S();
    if (s.gameOver || wait) return;
    if (s.createGiftCheck) {
        // Lowered before scheduling, so a single createGift is pending at a time. TIME is 0 for
        // the first gift and the delay drawn by the previous one after that.
        s.createGiftCheck = false;
        invoke("createGift", s.TIME);
    }
    if (s.newBoxCheck) {
        s.newBoxCheck = false;
        Objects::instantiate(box, bottomLeftCorner, fixedRotation);
    }
    refreshScore();
    if (s.giftCollectedCheck) {
        s.giftCollectedCheck = false;
        ++s.points;
        ++PlayerPrefsManager::S().packedGiftsCount;
        reachTarget();
    }
}

void PackingGiftsSceneManager::createGift() {
    auto& s = S();
    Camera* cam = Camera::main();
    if (!cam || s.GIFTS.empty()) return;
    // Only x is used: the world position of a point 100 pixels in from the left. Mirroring it
    // gives a range centred on 0, and min and max put the ends in order whatever its sign: -3
    // gives -3 to 3.
    float w = cam->screenToWorldPoint(Vec3(100, static_cast<float>(Screen::height()) + 100, 10)).x;
    float x = Random::range(std::min(-w, w), std::max(-w, w));
    const TemplateRef& t = s.GIFTS[Random::range(0, static_cast<int>(s.GIFTS.size()))];
    Gift = Objects::instantiate(t, Vec3(x, 7, 0), transform().rotation());
    s.createGiftCheck = true;
    // The wait before the next gift is a whole number from 1 to 5, as the upper bound is left out.
    s.TIME = static_cast<float>(Random::range(1, 6));
}

void PackingGiftsSceneManager::describe(ClassBuilder<PackingGiftsSceneManager>& c) {
    describeFrame(c);
    c.state("letsBackground", as<PackingGiftsSceneManager>(&WorkshopFrame::letsBackground))
        .state("arrowImage", as<PackingGiftsSceneManager>(&WorkshopFrame::arrowImage))
        .field("progressBar", as<PackingGiftsSceneManager>(&WorkshopFrame::progressBar))
        .state("showed", as<PackingGiftsSceneManager>(&WorkshopFrame::showed))
        .state("wait", &PackingGiftsSceneManager::wait)
        .state("Gift", &PackingGiftsSceneManager::Gift)
        .state("box", &PackingGiftsSceneManager::box)
        .state("bottomLeftCorner", &PackingGiftsSceneManager::bottomLeftCorner)
        .state("fixedRotation", &PackingGiftsSceneManager::fixedRotation)
        .op("createGift", &PackingGiftsSceneManager::createGift)
        .classField("GIFTS", &Statics::GIFTS)
        .classField("points", &Statics::points)
        .classField("TIME", &Statics::TIME)
        .classField("createGiftCheck", &Statics::createGiftCheck)
        .classField("newBoxCheck", &Statics::newBoxCheck)
        .classField("giftCollectedCheck", &Statics::giftCollectedCheck)
        .classField("gameOver", &Statics::gameOver)
        .classField("isPaused", &SharedPause::isPaused)
        .classField("COLORS", &Statics::COLORS);
}

}  // namespace hv
