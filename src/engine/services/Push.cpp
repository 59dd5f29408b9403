/*
 * Issues a made-up registration token and calls token and message handlers on the main loop. The
 * first token subscription creates the token and schedules its delivery, which PushState::frame()
 * carries out a few frames later. The injection functions take the other route, posting a task to
 * the game's queue that calls the same deliver methods.
 */
#include "platform/Push.h"

#include <random>

#include "engine/Game.h"
#include "engine/MainThreadQueue.h"
#include "engine/services/PushState.h"
#include "engine/services/Services.h"
#include "platform/Log.h"

namespace hv {

namespace {
constexpr long kDeliveryDelayFrames = 2;

// The prefix is followed by 40 characters. A seeded game gets the same token on each run;
// otherwise two random draws fill the 64-bit state.
std::string issueToken(const Game& g) {
    uint64_t s = g.options().seeded ? g.options().seed ^ 0x70757368746f6b6eull
                                    : (static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    std::string t = "hv1:";
    static const char* alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_";
    for (int i = 0; i < 40; ++i) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        // The top 6 bits give an index from 0 to 63, matching the 64-character alphabet; the low
        // bits of such a generator are much less random.
        t += alphabet[(s >> 58) & 63];
    }
    return t;
}

// Drops expired entries, then returns strong references in a separate vector, so a handler that
// subscribes during delivery can grow the list without upsetting the caller's loop.
template <class H>
std::vector<std::shared_ptr<H>> live(std::vector<std::weak_ptr<H>>& list) {
    std::erase_if(list, [](const std::weak_ptr<H>& w) { return w.expired(); });
    std::vector<std::shared_ptr<H>> out;
    for (auto& w : list)
        if (auto h = w.lock()) out.push_back(h);
    return out;
}
}  // namespace

void PushState::frame(EngineServices& s) {
    if (deliverAtFrame >= 0 && s.game.frameCount() >= deliverAtFrame) {
        // Cleared before the handlers run, so the delivery happens once.
        deliverAtFrame = -1;
        autoDelivered = true;
        deliverToken(token);
    }
}

void PushState::deliverToken(const std::string& t) {
    Log::info("push: registration token received");
    // Handlers are called only while their subscription exists, checked
    // again just before each call.
    for (auto& h : live(tokenHandlers))
        if (h->f) h->f(Push::TokenReceivedEventArgs{t});
}

void PushState::deliverMessage(const std::string& from) {
    Log::info("push: message received from " + from);
    for (auto& h : live(messageHandlers))
        if (h->f) h->f(Push::MessageReceivedEventArgs{from});
}

namespace PushTesting {
// The task holds only a weak reference: if the push state is gone when the queue is drained, it
// does nothing.
void injectToken(const std::shared_ptr<MainThreadQueue>& queue, std::weak_ptr<PushState> push, std::string token) {
    queue->post([push, token] {
        if (auto p = push.lock()) p->deliverToken(token);
    });
}
void injectMessage(const std::shared_ptr<MainThreadQueue>& queue, std::weak_ptr<PushState> push, std::string from) {
    queue->post([push, from] {
        if (auto p = push.lock()) p->deliverMessage(from);
    });
}
}  // namespace PushTesting

namespace Push {

Subscription onTokenReceived(std::function<void(const TokenReceivedEventArgs&)> handler) {
    auto& s = services();
    auto& p = *s.push;
    auto h = std::make_shared<PushState::TokenHandler>(PushState::TokenHandler{std::move(handler)});
    p.tokenHandlers.push_back(h);
    // An empty token marks the first subscription. Made in frame 10, it is delivered once the
    // count reaches 12, also to handlers added meanwhile; later ones trigger no new delivery.
    if (p.token.empty()) {
        p.token = issueToken(s.game);
        p.deliverAtFrame = s.game.frameCount() + kDeliveryDelayFrames;
    }
    return Subscription(h);
}

// Subscribing to messages issues no token.
Subscription onMessageReceived(std::function<void(const MessageReceivedEventArgs&)> handler) {
    auto h = std::make_shared<PushState::MessageHandler>(PushState::MessageHandler{std::move(handler)});
    services().push->messageHandlers.push_back(h);
    return Subscription(h);
}

}  // namespace Push
}  // namespace hv
