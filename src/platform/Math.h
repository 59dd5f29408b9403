#pragma once
// Vector and rotation helpers. Left-handed, Y up, +Z forward; Euler angles in
// degrees applied Z, then X, then Y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hv {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

constexpr float kPi = 3.1415927f;

Quat quatFromEuler(Vec3 degrees);
// Each angle brought into [0, 360).
Vec3 eulerFromQuat(Quat q);
Quat quatAngleAxis(float degrees, Vec3 axis);
// Rotation whose +Z points along forward and +Y as close to up as possible.
Quat lookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
float wrapDegrees(float a);

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
};

}  // namespace hv
