#pragma once
// The device-service layers of one running game (HTTP client, location,
// device values, push, ads, intents), owned by the Game so a test can start a
// fresh "process" without exec. The frame loop calls frame() once per frame
// before the scheduler and sceneEnded() when a scene's objects go.
#include <memory>

namespace hv {

class Game;
class HttpClient;
class MainThreadQueue;
struct LocationState;
struct DeviceState;
struct PushState;
struct AdsState;
struct DesktopRequests;

struct EngineServices {
    explicit EngineServices(Game& game);
    ~EngineServices();

    Game& game;
    std::shared_ptr<MainThreadQueue> queue;  // shared: service threads may outlive a frame
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<LocationState> location;
    std::unique_ptr<DeviceState> device;
    std::shared_ptr<PushState> push;
    std::shared_ptr<AdsState> ads;
    std::unique_ptr<DesktopRequests> desktop;  // clipboard and notices for a window backend

    void frame();
    void sceneEnded();
};

// The services of the running game (Game::current()).
EngineServices& services();

}  // namespace hv
