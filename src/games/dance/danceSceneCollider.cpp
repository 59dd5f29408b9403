/*
 * Recognises Santa by the dancingSanta tag and leaves other colliding objects alone.
 */
#include "games/dance/danceSceneCollider.h"

#include "platform/GameObject.h"

namespace hv {

void danceSceneCollider::onCollisionEnter(GameObject& other) {
    if (other.tag() == "dancingSanta") other.transform().setPosition(Vec3(0, 0, 0));
}

}  // namespace hv
