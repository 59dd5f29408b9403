#pragma once
// Scene files (assets/scenes/NAME.json) and resource templates
// (assets/resources/NAME.json) to object trees. Any problem is a SceneError
// naming the file, and where it applies the object and the field.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Game.h"
#include "platform/Registry.h"

namespace hv {

class SceneLoader {
public:
    explicit SceneLoader(std::string assetsDir);

    std::vector<std::string> sceneList() const;  // assets/scenes/order.json
    std::unique_ptr<Scene> loadScene(const std::string& name, const std::vector<std::string>& knownScenes);
    // A copy of a template, references inside it resolved against the copy
    // first and then the running scene.
    std::unique_ptr<GameObject> buildTemplate(const std::string& name, Game* game);
    bool hasTemplate(const std::string& name) const;

    // Reads a whole file; throws SceneError naming it.
    static Json readJson(const std::string& path);
    // Bounds no game file comes near (the largest is about 130 KB, the
    // deepest nests a dozen levels, the fullest scene builds about 300
    // objects): past them a file is refused before it takes the memory.
    static constexpr size_t kMaxJsonBytes = size_t{4} << 20;
    static constexpr int kMaxJsonDepth = 256;
    static constexpr int kMaxObjects = 20000;

private:
    struct Ctx;
    std::unique_ptr<GameObject> buildObject(const Json& j, Ctx& ctx, GameObject* parent);
    // The keys an object's JSON sets on an object already made; base is the
    // template JSON it was copied from, whose parts and children j overrides.
    void fill(GameObject& obj, const Json& j, const Json* base, Ctx& ctx);
    void applyParts(GameObject& obj, const Json& j, Ctx& ctx);
    using PartReader = void (SceneLoader::*)(GameObject& obj, const Json& part, Ctx& ctx);
    static const std::vector<std::pair<const char*, PartReader>>& partReaders();
    void readMesh(GameObject& obj, const Json& part, Ctx& ctx);
    void readCamera(GameObject& obj, const Json& part, Ctx& ctx);
    void readLight(GameObject& obj, const Json& part, Ctx& ctx);
    void readCollider(GameObject& obj, const Json& part, Ctx& ctx);
    void readRigidbody(GameObject& obj, const Json& part, Ctx& ctx);
    void readAnimator(GameObject& obj, const Json& part, Ctx& ctx);
    void readAudio(GameObject& obj, const Json& part, Ctx& ctx);
    void readTrail(GameObject& obj, const Json& part, Ctx& ctx);
    void readUI(GameObject& obj, const Json& part, Ctx& ctx);
    std::vector<UIBinding> bindings(const Json& list, Ctx& ctx);
    const Json& templateJson(const std::string& name) const;
    Json basePart(const Json& base, const std::string& key) const;
    Json baseChild(const Json& base, const std::string& name) const;
    bool nestedCopyNamed(const Json& child, const std::string& name) const;

    std::string dir_;
    mutable std::map<std::string, Json> templates_;
};

}  // namespace hv
