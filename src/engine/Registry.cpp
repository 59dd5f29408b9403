/*
 * Builds the one shared registry at its first use, whoever asks first.
 */
#include "platform/Registry.h"

namespace hv {

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace hv
