/*
 * Steps the sack between three lanes on swipes and takes in the boxes that hit it. Position
 * decides which animation a swipe plays, while the real x comes from the animations and is held
 * within 3.4 units either side of the middle. Catches go into the manager's giftCount, which its
 * update() compares with ten.
 */
#include "workshop/sacks/SantaSackSceneOpenSack.h"

#include "common/input/SwipeManager.h"
#include "platform/Animator.h"
#include "workshop/sacks/SantaSackSceneManager.h"

namespace hv {

void SantaSackSceneOpenSack::start() {
    ASource = gameObject().audioSources();
    Vec3 p = transform().position();
    // y and z are kept from the start, so a correction at the edge changes nothing but the lane
    // axis, provided the sack keeps its height and depth.
    lockPositionRight = {3.4f, p.y, p.z};
    lockPositionLeft = {-3.4f, p.y, p.z};
    Position = 0;
}

void SantaSackSceneOpenSack::update() {
    // An x of 3.6 is brought back to 3.4, and -3.6 to -3.4.
    if (transform().position().x >= 3.4f) transform().setPosition(lockPositionRight);
    if (transform().position().x <= -3.4f) transform().setPosition(lockPositionLeft);
    Animator* a = gameObject().animator();
    auto play = [a](const char* state) {
        if (a) a->play(state);
    };
    // Position changes at once, without waiting for the animation. From the right lane it takes
    // two left swipes to reach -1, passing 0, and in an outer lane a swipe further out is ignored.
    if (SwipeManager::IsSwipingLeft()) {
        if (Position == 1) {
            play("sackMoveRightToMidAnimation");
            Position = 0;
        } else if (Position == 0) {
            play("sackMoveLeftAnimation");
            Position = -1;
        }
    }
    if (SwipeManager::IsSwipingRight()) {
        if (Position == -1) {
            play("sackMoveLeftToMidAnimation");
            Position = 0;
        } else if (Position == 0) {
            play("sackMoveRightAnimation");
            Position = 1;
        }
    }
}

void SantaSackSceneOpenSack::onCollisionEnter(GameObject& other) {
    // There is no check of name or colour here: whatever touches the sack is destroyed and counted
    // as a gift.
    Objects::destroy(&other);
    if (!ASource.empty() && ASource[0]) ASource[0]->play();
    ++SantaSackSceneManager::S().giftCount;
}

void SantaSackSceneOpenSack::describe(ClassBuilder<SantaSackSceneOpenSack>& c) {
    using S = SantaSackSceneOpenSack;
    c.state("Position", &S::Position)
        .state("lockPositionLeft", &S::lockPositionLeft)
        .state("lockPositionRight", &S::lockPositionRight)
        .computed("ASource", [](const S& s) {
            std::vector<std::string> out;
            // A missing source adds an empty name, so the list keeps the same slot numbers as
            // ASource.
            for (auto* a : s.ASource) out.push_back(a ? a->clip : "");
            return out;
        });
}

}  // namespace hv
