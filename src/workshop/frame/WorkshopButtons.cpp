/*
 * Relays a panel button's press to the first component that offers the named operation, found
 * through the registry's class descriptions. This object is searched first, then those in also, in
 * their order.
 */
#include "workshop/frame/WorkshopButtons.h"

#include "platform/Log.h"

namespace hv {

void WorkshopButtons::forward(const std::string& op) {
    std::vector<GameObject*> objects{&gameObject()};
    for (auto& r : also) objects.push_back(r.get());
    for (GameObject* o : objects) {
        if (!o) continue;
        for (auto& c : o->components()) {
            // This class registers the same operation names, so without skipping itself the relay
            // would call itself without end.
            if (c.get() == this || !GameObject::isAlive(c.get())) continue;
            const ClassDesc* d = registry().find(c->className());
            if (!d || !d->operations.count(op)) continue;
            d->operations.at(op).call(*c, 0);
            // Stops at the first answer, so one press never runs in two components.
            return;
        }
    }
    Log::warn("WorkshopButtons: nothing on " + gameObject().path() + " answers " + op);
}

void WorkshopButtons::describe(ClassBuilder<WorkshopButtons>& c) {
    c.field("also", &WorkshopButtons::also)
        .op("pauseFunction", &WorkshopButtons::pauseFunction)
        .op("continueFunction", &WorkshopButtons::continueFunction)
        .op("nextLevel", &WorkshopButtons::nextLevel)
        .op("restartFunction", &WorkshopButtons::restartFunction)
        .op("goToMainMenuFunction", &WorkshopButtons::goToMainMenuFunction)
        .op("danceButtonFunction", &WorkshopButtons::danceButtonFunction);
}

}  // namespace hv
