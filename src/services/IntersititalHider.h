#pragma once
// An interstitial at most once a minute, for a button on the way out.
#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class IntersititalHider : public Component {
public:
    void showIntersitital();
    // The paced showing; also used by the countdown's back button.
    static void pacedShowing();
    static void describe(ClassBuilder<IntersititalHider>& c);
};

}  // namespace hv
