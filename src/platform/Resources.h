#pragma once
// Resource templates (assets/resources/NAME.json) and copies of them.
#include <string>

#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace hv {
namespace Resources {
// The template by name; an empty reference when none exists.
TemplateRef load(const std::string& name);
}  // namespace Resources
namespace Objects {
// A copy of the template at a world position and rotation, named after the
// template ("Carrot(Clone)"); with a parent it becomes that object's child.
GameObject* instantiate(const TemplateRef& t, Vec3 position, Quat rotation, Transform* parent = nullptr);
GameObject* instantiate(const TemplateRef& t);
}  // namespace Objects
}  // namespace hv
