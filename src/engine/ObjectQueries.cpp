// Finding the active scene's objects and components: by path, by name, and
// every live one in scene order.
#include "engine/Game.h"
#include "platform/Component.h"

namespace hv {

// Visits a parent before its children, depth first. A destroyed object, or an inactive one when
// includeInactive is false, is skipped with its whole subtree.
void Game::forEachObject(const std::function<void(GameObject&)>& f, bool includeInactive) const {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (o.destroyed() || (!includeInactive && !o.activeSelf())) return;
        f(o);
        for (auto* c : o.children()) walk(*c);
    };
    for (size_t i = 0; i < scene_->roots.size(); ++i) walk(*scene_->roots[i]);
}

// Inactive objects are found too. "A/B/C" is split into the root name A and the rest B/C, which
// that root's find() resolves; if one root named A lacks B/C, the next root of that name is tried.
GameObject* Game::findAnyByPath(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& r : scene_->roots) {
        if (r->destroyed() || r->name() != head) continue;
        if (slash == std::string::npos) return r.get();
        if (auto* f = r->find(path.substr(slash + 1))) return f;
    }
    return nullptr;
}

GameObject* Game::find(const std::string& nameOrPath) const {
    if (nameOrPath.find('/') != std::string::npos) {
        auto* o = findAnyByPath(nameOrPath);
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    GameObject* found = nullptr;
    forEachObject(
        [&](GameObject& o) {
            // The walk cannot be stopped early, so this test keeps the first match.
            if (!found && o.name() == nameOrPath) found = &o;
        },
        false);
    return found;
}

// A disabled component is still listed, since only alive() is asked.
std::vector<Ref<Component>> Game::liveComponents() const {
    std::vector<Ref<Component>> out;
    forEachObject(
        [&](GameObject& o) {
            for (auto& c : o.components())
                if (c->alive()) out.emplace_back(c.get());
        },
        false);
    return out;
}

}  // namespace hv
