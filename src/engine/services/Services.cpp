/*
 * Builds the service objects of one game and drives them each frame, with services() as the way to
 * reach the current game's set.
 */
#include "engine/services/Services.h"

#include "engine/Game.h"
#include "engine/MainThreadQueue.h"
#include "engine/http/HttpClient.h"
#include "engine/services/AdsState.h"
#include "engine/services/DesktopRequests.h"
#include "engine/services/Device.h"
#include "engine/services/Location.h"
#include "engine/services/PushState.h"

namespace hv {

EngineServices::EngineServices(Game& g)
    : game(g),
      queue(std::make_shared<MainThreadQueue>()),
      http(std::make_unique<HttpClient>(g)),
      location(std::make_unique<LocationState>()),
      device(std::make_unique<DeviceState>()),
      push(std::make_shared<PushState>()),
      ads(std::make_shared<AdsState>()),
      desktop(std::make_unique<DesktopRequests>()) {}

// Defined here, where the types are complete, because the header only forward-declares what the
// unique_ptrs must delete.
EngineServices::~EngineServices() = default;

// Posted tasks run first, so their effects are visible to the push, HTTP and location steps that
// follow.
void EngineServices::frame() {
    queue->drain();
    if (push) push->frame(*this);
    http->poll();
    location->advance();
}

void EngineServices::sceneEnded() { http->cancelAll("dropped: its scene ended"); }

EngineServices& services() { return Game::current().services(); }

}  // namespace hv
