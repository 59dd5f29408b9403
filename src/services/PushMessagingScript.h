#pragma once
// Sends the push registration token to the maker's server whenever the push
// client hands one over; incoming messages are only logged.
#include <string>

#include "platform/Component.h"
#include "platform/Push.h"
#include "platform/Registry.h"

namespace hv {

class PushMessagingScript : public Component {
public:
    std::string pushtoken;

    void start() override;
    void OnTokenReceived(const void* sender, const Push::TokenReceivedEventArgs& token);
    void OnMessageReceived(const void* sender, const Push::MessageReceivedEventArgs& e);
    void uploadPushNotificationToken();

    static void describe(ClassBuilder<PushMessagingScript>& c);

private:
    Task uploadPushToken();
    // Withdrawn with the component, so no handler outlives it.
    Push::Subscription tokenSubscription_, messageSubscription_;
};

}  // namespace hv
