/*
 * Starts the ads library and logs a line once the initialisation calls back.
 */
#include "services/AdsInitializer.h"

#include "platform/Ads.h"
#include "platform/Log.h"

namespace hv {

void AdsInitializer::start() {
    Ads::initialize([] { Log::info("Ads initialised"); });
}

}  // namespace hv
