// Physics costs: a frame with a pile of simulated bodies (fixed step, contact
// events, pose write-back), and a camera ray cast into it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GameComponents.h"
#include "engine/Game.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/Registry.h"

namespace {

// The data folder has a fixed name, so runs share it; create_directories accepts one that already
// exists.
hv::GameOptions options() {
    hv::GameOptions o;
    auto d = std::filesystem::temp_directory_path() / "hv-bench-physics";
    std::filesystem::create_directories(d);
    o.dataDir = d.string();
    o.seed = 1;
    o.seeded = true;
    return o;
}

// Bodies in a loose grid above a wide ground, added to the running scene.
void addPile(hv::Game& game, int bodies) {
    auto ground = std::make_unique<hv::GameObject>("Ground");
    ground->transform().setLocalScale({60, 1, 60});
    // The ground gets a collider but no rigidbody; only the bodies added below have one.
    ground->addCollider();
    game.addRoot(std::move(ground));
    for (int i = 0; i < bodies; ++i) {
        auto o = std::make_unique<hv::GameObject>("Body" + std::to_string(i));
        // Each layer is ten by ten bodies, 1.5 apart, and a new layer starts 1.2 higher after
        // every hundred. The divisions of i are on integers: body 123 lands at x = 3 * 1.5 - 7 =
        // -2.5, y = 1 + 1.2 = 2.2, z = 2 * 1.5 - 7 = -4.
        o->transform().setPosition({static_cast<float>(i % 10) * 1.5f - 7, 1.0f + static_cast<float>(i / 100) * 1.2f,
                                    static_cast<float>((i / 10) % 10) * 1.5f - 7});
        o->addCollider().shape = i % 2 ? hv::ColliderShape::Sphere : hv::ColliderShape::Box;
        o->addRigidbody();
        game.addRoot(std::move(o));
    }
}

void PhysicsFrame(benchmark::State& state) {
    hv::registerGameComponents(hv::registry());
    hv::Game game(options());
    game.frame(1.0 / 60);
    addPile(game, static_cast<int>(state.range(0)));
    for (int i = 0; i < 30; ++i) game.frame(1.0 / 60);  // let the pile settle
    for (auto _ : state) game.frame(1.0 / 50);          // exactly one fixed step
}
BENCHMARK(PhysicsFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void CameraRaycast(benchmark::State& state) {
    hv::registerGameComponents(hv::registry());
    hv::Game game(options());
    game.frame(1.0 / 60);
    addPile(game, 200);
    auto cam = std::make_unique<hv::GameObject>("Main Camera");
    cam->setTag("MainCamera");
    cam->addCamera();
    cam->transform().setPosition({0, 10, -20});
    cam->transform().setLocalEulerAngles({30, 0, 0});
    game.addRoot(std::move(cam));
    game.frame(1.0 / 60);
    hv::Camera* main = nullptr;
    // Visits the objects and keeps the camera found last, so a second camera in the scene could
    // replace this one.
    game.forEachObject([&](hv::GameObject& o) {
        if (o.camera()) main = o.camera();
    });
    hv::Ray ray = main->screenPointToRay({540, 700});
    hv::RaycastHit hit;
    // No frame runs inside the loop, so each pass casts the same ray into the same resting pile;
    // DoNotOptimize keeps the compiler from dropping the unused result.
    for (auto _ : state) benchmark::DoNotOptimize(hv::Physics::raycast(ray, hit));
}
BENCHMARK(CameraRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
