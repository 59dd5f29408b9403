// The bot's play of the packing and wrapping games.
#include "WorkshopBot.h"

namespace hv::test {

// Keeps the free box under the lowest gift that is still above it.
bool playPacking(Bot& b) {
    // This call has to come before the first screen(): the focal length starts at 0, and with that
    // every point would project to the middle of the canvas.
    b.lens("packingGiftsScene");
    bool holding = false;
    float grabY = 0;
    std::vector<std::string> gifts;
    // The bound of 3600 looks makes a stuck game return false instead of hanging the test run.
    for (int look = 0; look < 60 * 60; ++look) {
        b.look();
        if (b.visible("Canvas/LevelUnlockedPanel")) return true;
        if (b.visible("Canvas/GameOverPanel")) return false;
        if (gifts.empty())
            for (auto& n : b.d["classWide"]["PackingGiftsSceneManager"]["GIFTS"]) gifts.push_back(n);
        const json* box = nullptr;
        for (auto& o : b.d["objects"]) {
            const json* drag = Bot::startsWith(o["name"], "MyGiftBox") ? Bot::component(o, "DragAndDrop") : nullptr;
            // Boxes whose DragAndDrop is switched off have already caught a gift, so they are
            // passed over.
            if (drag && (*drag)["enabled"].get<bool>()) box = &o;
        }
        std::string cmd = "frames 1";
        if (box) {
            Vec3 p{(*box)["position"][0], (*box)["position"][1], (*box)["position"][2]};
            bool dragging = (*Bot::component(*box, "DragAndDrop"))["fields"]["dragging"];
            const json* target = nullptr;
            for (auto& o : b.d["objects"]) {
                bool isGift = false;
                for (auto& n : gifts) isGift = isGift || Bot::startsWith(o["name"], n);
                // A gift must be more than 0.3 above the box to count. With the box at y = -4 and
                // gifts at -3.8, -1 and 2, the first is too close to chase and the one at -1
                // becomes the target.
                if (isGift && o["position"][1].get<float>() > p.y + 0.3f && (!target || o["position"][1] < (*target)["position"][1]))
                    target = &o;
            }
            Vec2 at = b.screen(p.x, p.y, p.z);
            if (holding && !dragging) {
                cmd = "touch ended " + std::to_string(at.x) + " " + std::to_string(grabY);  // a new box: let go, grab it next
                holding = false;
            } else if (!holding) {
                cmd = "touch began " + std::to_string(at.x) + " " + std::to_string(at.y);
                // The height of the grab is kept for later moves, so the finger slides only
                // sideways and the box keeps its own height.
                grabY = at.y;
                holding = true;
            } else if (target) {
                // The gift's x is projected at the box's y and depth, since the finger drags the
                // box in the box's own plane.
                Vec2 want = b.screen((*target)["position"][0], p.y, p.z);
                cmd = "touch moved " + std::to_string(want.x) + " " + std::to_string(grabY);
            }
        }
        // A player looks again a few frames later; sooner after grabbing or letting go.
        std::string wait = cmd == "frames 1" ? "frames 6" : Bot::startsWith(cmd, "touch moved") ? "frames 3" : "frames 1";
        // Here "frames 1" stands for no touch at all, and then only the wait is run.
        if (b.g.run(cmd == "frames 1" ? wait : cmd + "\n" + wait) != "") return false;
    }
    return false;
}

// Presses the button whose word names the colour of the box that waits.
bool playWrapping(Bot& b) {
    const std::vector<std::pair<std::string, Vec3>> names = {
        {"Grey", {0.5f, 0.5f, 0.5f}}, {"Red", {1, 0, 0}}, {"Blue", {0, 0, 1}}, {"Green", {0, 1, 0}}, {"Yellow", {1, 0.92f, 0.02f}}};
    for (int look = 0; look < 60 * 60; ++look) {
        b.look();
        if (b.visible("Canvas/LevelUnlockedPanel")) return true;
        if (b.visible("Canvas/GameOverPanel")) return false;
        const json* box = nullptr;
        // A box at z <= 0 has arrived. One in the fall animation has been answered already, and
        // pressing for it again would do nothing.
        for (auto& o : b.d["objects"])
            if (Bot::startsWith(o["name"], "MovingGiftBox") && o["position"][2].get<float>() <= 0 &&
                o["animator"]["state"] != "MovingBoxFallAnimation")
                box = &o;
        if (!box) {
            if (b.g.run("frames 8") != "") return false;
            continue;
        }
        auto& c = (*Bot::component(*box, "WrappingGiftsSceneMovingBox"))["fields"]["color"];
        Vec3 colour{c[0], c[1], c[2]};
        std::string word;
        float best = 1e9f;
        // The nearest named colour wins, so no exact match is needed: (1, 0.9, 0) lies about 0.03
        // from Yellow but 0.9 from Red.
        for (auto& [n, v] : names)
            if (float dd = glm::length(v - colour); dd < best) best = dd, word = n;
        std::string path;
        // The button is found by the word it shows, as a player would find it, and its path serves
        // only to tap it.
        for (auto& u : b.d["ui"])
            if (u["kind"] == "button" && u["visible"].get<bool>() && u.value("text", "") == word) path = u["path"];
        if (path.empty()) return false;
        b.tapUi(path);
        if (b.g.run("frames 3") != "") return false;
    }
    return false;
}

}  // namespace hv::test
