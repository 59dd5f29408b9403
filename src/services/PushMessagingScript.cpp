/*
 * Subscribes to the push client's two events and passes the registration token on to the maker's
 * server. A received token is stored in pushtoken, and the upload task builds its request from
 * that field and the device's identifier. The uploadPushNotificationToken operation sends the
 * stored token again without waiting for a new event.
 */
#include "services/PushMessagingScript.h"

#include "common/MakerServer.h"
#include "platform/Device.h"
#include "platform/Log.h"

namespace hv {

void PushMessagingScript::start() {
    tokenSubscription_ = Push::onTokenReceived([this](const Push::TokenReceivedEventArgs& a) { OnTokenReceived(nullptr, a); });
    messageSubscription_ = Push::onMessageReceived([this](const Push::MessageReceivedEventArgs& a) { OnMessageReceived(nullptr, a); });
}

void PushMessagingScript::OnTokenReceived(const void*, const Push::TokenReceivedEventArgs& token) {
    Log::info("Received Registration Token: " + token.token);
    // Stored before the task starts, because uploadPushToken takes the token from this field.
    pushtoken = token.token;
    startTask(uploadPushToken());
}

void PushMessagingScript::OnMessageReceived(const void*, const Push::MessageReceivedEventArgs& e) {
    Log::info("Received a new message from: " + e.from);
}

void PushMessagingScript::uploadPushNotificationToken() { startTask(uploadPushToken()); }

Task PushMessagingScript::uploadPushToken() {
    std::string url = MakerServer::url("updatepushtoken.php", {{"pushtoken", pushtoken}, {"uniqueplayerid", Device::uniqueIdentifier()}});
    co_await MakerServer::call(url);
}

void PushMessagingScript::describe(ClassBuilder<PushMessagingScript>& c) {
    c.state("pushtoken", &PushMessagingScript::pushtoken)
        .op("uploadPushNotificationToken", &PushMessagingScript::uploadPushNotificationToken);
}

}  // namespace hv
