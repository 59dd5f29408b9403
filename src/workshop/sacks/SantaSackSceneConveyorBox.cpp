/*
 * Gives a box a random colour and moves it along z once it has touched a belt. speed is the switch
 * between the two phases: zero leaves the box to fall, and the collision sets it to -3. The colour
 * comes from the manager's COLORS, which must be filled before this start() or the box keeps its
 * own look.
 */
#include "workshop/sacks/SantaSackSceneConveyorBox.h"

#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Time.h"
#include "workshop/sacks/SantaSackSceneManager.h"

namespace hv {

namespace {
bool endsWith(const std::string& s, const std::string& tail) {
    // The length test comes first because the unsigned subtraction would wrap round for a name
    // shorter than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

void SantaSackSceneConveyorBox::start() {
    speed = 0;
    auto& colors = SantaSackSceneManager::S().COLORS;
    if (colors.empty()) return;
    color = colors[Random::range(0, static_cast<int>(colors.size()))];
    if (gameObject().childCount() == 0) return;
    GameObject* shell = gameObject().child(0);
    // Tints the first two parts of the shell, or fewer if it has fewer, and passes over a part
    // without a renderer.
    for (size_t i = 0; i < 2 && i < shell->childCount(); ++i)
        if (MeshRenderer* r = shell->child(i)->renderer()) r->material().color = color;
}

void SantaSackSceneConveyorBox::update() {
    // At -3 a frame of 0.02 seconds moves the box 0.06 units towards -z.
    if (speed != 0) transform().translate(Vec3(0, 0, static_cast<float>(speed) * Time::deltaTime()), Space::World);
}

void SantaSackSceneConveyorBox::onCollisionEnter(GameObject& other) {
    if (endsWith(other.name(), "ConveyerBelt")) speed = -3;
}

void SantaSackSceneConveyorBox::describe(ClassBuilder<SantaSackSceneConveyorBox>& c) {
    c.state("speed", &SantaSackSceneConveyorBox::speed).state("color", &SantaSackSceneConveyorBox::color);
}

}  // namespace hv
