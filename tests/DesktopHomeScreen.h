#pragma once
// Where the home screen's parts are on a screen, from the same layout code
// the window draws with, and loose checks that a picture shows them.
#include <gtest/gtest.h>

#include "DesktopTestSupport.h"
#include "TestGame.h"
#include "app/TouchGoMainMenuCS.h"
#include "platform/UI.h"

namespace hv::desktoptest {

struct HomeLayout {
    Rect title, track, tree, countdown, sky;  // top-left origin, y down
    TouchGoMainMenuCS::Layout prompt;
    // Its mean colour shows the box's own fill, free of button colours.
    Rect promptMargin;  // inside the prompt box, beside its buttons
};

// The game lives only inside this call; the result holds plain rects and outlives it.
inline HomeLayout homeLayout(int w, int h) {
    test::TestGame tg;
    tg.opts.screen = {w, h, 160};
    Game& g = tg.start();
    auto rect = [&](const char* path) {
        Rect r = g.findAnyByPath(path)->ui()->screenRect();
        // screenRect measures y from the bottom, so the top edge is h - y - height: with h 960, y
        // 100 and height 50 it is 810.
        return Rect{r.x, static_cast<float>(h) - r.y - r.height, r.width, r.height};
    };
    HomeLayout L;
    L.title = rect("Canvas/HomePanel/Title");
    L.track = rect("Canvas/HomePanel/TrackSantaButton");
    L.tree = rect("Canvas/HomePanel/TreeButton");
    L.countdown = rect("Canvas/HomePanel/CountdownButton");
    L.sky = {0, 0, static_cast<float>(w), static_cast<float>(h) * 0.04f};
    L.prompt = TouchGoMainMenuCS::layout(w, h);
    const Rect& box = L.prompt.box;
    // Keeps 4 pixels clear of both the box's edge and the yes button, hence the 8 off the width.
    L.promptMargin = {box.x + 4, L.prompt.yes.y, L.prompt.yes.x - box.x - 8, L.prompt.no.y + L.prompt.no.height - L.prompt.yes.y};
    return L;
}

// Trims the fraction k from each side, so 0.1 keeps the middle 80%; k must stay below 0.5.
inline Rect inset(const Rect& r, float k) { return {r.x + r.width * k, r.y + r.height * k, r.width * (1 - 2 * k), r.height * (1 - 2 * k)}; }
inline float luminance(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// Title in warm gold letters, red track control, green tree control, dark night sky.
inline ::testing::AssertionResult showsHome(const Image& img, const HomeLayout& L) {
    int gold = 0;
    for (int y = static_cast<int>(L.title.y); y < static_cast<int>(L.title.y + L.title.height); ++y)
        for (int x = static_cast<int>(L.title.x); x < static_cast<int>(L.title.x + L.title.width); ++x) {
            // The pixel index below is unchecked, so parts of the title outside the picture are
            // skipped.
            if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
            const unsigned char* p = &img.rgb[(static_cast<size_t>(y) * img.width + x) * 3];
            gold += p[0] > 200 && p[1] > 160 && p[2] < 150;
        }
    Color track = img.mean(inset(L.track, 0.1f)), tree = img.mean(inset(L.tree, 0.1f)), sky = img.mean(L.sky);
    if (gold < 300) return ::testing::AssertionFailure() << "title: only " << gold << " gold pixels";
    if (!(track.r > track.g + 0.25f && track.r > track.b + 0.25f))
        return ::testing::AssertionFailure() << "track control not red: " << track.r << "," << track.g << "," << track.b;
    if (!(tree.g > tree.r + 0.1f && tree.g > tree.b + 0.05f))
        return ::testing::AssertionFailure() << "tree control not green: " << tree.r << "," << tree.g << "," << tree.b;
    if (luminance(sky) > 0.25f) return ::testing::AssertionFailure() << "sky not dark: " << luminance(sky);
    return ::testing::AssertionSuccess();
}

// The quit prompt: the cream card of every prompt (beside its buttons),
// Yes a green button and No the pale cancel button, never alike.
inline bool showsPrompt(const Image& img, const HomeLayout& L) {
    Color margin = img.mean(L.promptMargin), yes = img.mean(inset(L.prompt.yes, 0.15f)), no = img.mean(inset(L.prompt.no, 0.15f));
    bool cream = luminance(margin) > 0.6f && margin.r > margin.b + 0.03f;
    bool greenYes = yes.g > yes.r + 0.15f && yes.g > yes.b + 0.1f;
    bool paleNo = luminance(no) > luminance(yes) + 0.2f && no.r >= no.b;
    return cream && greenYes && paleNo;
}

}  // namespace hv::desktoptest
