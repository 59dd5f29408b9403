#pragma once
// Application services.
#include <string>

namespace hv::Application {
void quit();
bool isAndroid();  // the "platform" setting
void openURL(const std::string& url);
// Saves a picture of the screen at superSize times its resolution. The desktop
// window renders it; headless runs record the request.
void captureScreenshot(const std::string& fileName, int superSize);
std::string dataDirectory();
}  // namespace hv::Application
