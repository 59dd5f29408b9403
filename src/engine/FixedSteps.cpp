// Fixed physics steps of game time: physics hooks, one world step, then the
// contacts it found, to the components of both objects.
#include "engine/Game.h"
#include "engine/PhysicsWorld.h"
#include "platform/Component.h"

namespace hv {

void Game::fixedSteps() {
    while (fixedTime_ + kFixedStep <= time_ + 1e-9) {
        fixedTime_ += kFixedStep;
        inFixed_ = true;
        auto comps = liveComponents();
        runStarts(comps);
        for (auto& r : comps)
            if (auto* c = r.get(); c && c->started && c->enabled() && c->gameObject().activeInHierarchy()) c->fixedUpdate();
        physics_->sync(*this);
        physics_->step(kFixedStep);
        deliverContacts();
        inFixed_ = false;
    }
}

void Game::deliverContacts() {
    for (auto& e : physics_->takeEvents()) {
        GameObject* a = e.a.get();
        GameObject* b = e.b.get();
        if (!a || !b) continue;
        for (auto [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
            Ref<GameObject> otherRef(other);
            for (auto* c : self->getComponents<Component>()) {
                // A callback may destroy either object or hide this one.
                if (!otherRef || !c->alive() || !self->activeInHierarchy()) break;
                if (e.trigger)
                    c->onTriggerEnter(*other);
                else
                    c->onCollisionEnter(*other);
            }
        }
    }
}

}  // namespace hv
