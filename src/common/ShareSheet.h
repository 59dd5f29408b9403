#pragma once
// Android's send intent with a subject and a plain text, the way every share
// control of the game opens the share sheet.
#include <memory>
#include <string>

#include "platform/Android.h"

namespace hv::ShareSheet {
// Builds and launches the send intent; nothing is awaited.
void share(const std::string& subject, const std::string& text);
// The Android activity hosting the game, or null.
std::shared_ptr<Android::JavaObject> currentActivity();
// The recommendation the map screens share, ending in the store link.
std::string mapScreensText();
// The map screens' share control: the share sheet on Android, nothing elsewhere.
void shareMapScreens();
}  // namespace hv::ShareSheet
