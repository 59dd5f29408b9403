#pragma once
// The desktop push client: issues one registration token per process (per
// Game), delivered on the main loop shortly after the first subscription, and
// never a message unless a test injects one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Push.h"

namespace hv {

struct EngineServices;
class MainThreadQueue;

struct PushState {
    struct TokenHandler {
        std::function<void(const Push::TokenReceivedEventArgs&)> f;
    };
    struct MessageHandler {
        std::function<void(const Push::MessageReceivedEventArgs&)> f;
    };
    // Weak: a subscription that goes takes its handler with it.
    std::vector<std::weak_ptr<TokenHandler>> tokenHandlers;
    std::vector<std::weak_ptr<MessageHandler>> messageHandlers;
    std::string token;         // issued on first subscription
    long deliverAtFrame = -1;  // frame of the pending automatic delivery
    bool autoDelivered = false;

    void frame(EngineServices& s);
    void deliverToken(const std::string& token);
    void deliverMessage(const std::string& from);
};

namespace PushTesting {
// Any thread: hands a token or message to the main loop of the game whose
// queue this is (take it on the main thread with services().queue).
void injectToken(const std::shared_ptr<MainThreadQueue>& queue, std::weak_ptr<PushState> push, std::string token);
void injectMessage(const std::shared_ptr<MainThreadQueue>& queue, std::weak_ptr<PushState> push, std::string from);
}  // namespace PushTesting

}  // namespace hv
