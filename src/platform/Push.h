#pragma once
// The push-messaging client. Handlers run on the main loop; a Subscription
// withdraws its handler when it goes, so a handler never outlives its component.
#include <functional>
#include <memory>
#include <string>

namespace hv::Push {

struct TokenReceivedEventArgs {
    std::string token;
};
struct MessageReceivedEventArgs {
    std::string from;
};

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<void> h) : h_(std::move(h)) {}

private:
    std::shared_ptr<void> h_;
};

[[nodiscard]] Subscription onTokenReceived(std::function<void(const TokenReceivedEventArgs&)> handler);
[[nodiscard]] Subscription onMessageReceived(std::function<void(const MessageReceivedEventArgs&)> handler);

}  // namespace hv::Push
