/*
 * Rotation helpers that take and give degrees and work in radians inside. quatFromEuler and
 * eulerFromQuat rely on the same axis order, so one cannot change without the other.
 */
#include "platform/Math.h"

#include <cmath>

namespace hv {

namespace {
Quat axisAngle(float deg, Vec3 axis) { return glm::angleAxis(glm::radians(deg), axis); }
}  // namespace

Quat quatAngleAxis(float degrees, Vec3 axis) {
    float len = glm::length(axis);
    if (len < 1e-12f) return Quat(1, 0, 0, 0);
    return axisAngle(degrees, axis / len);
}

Quat quatFromEuler(Vec3 e) {
    // Z first, then X, then Y: q = qy * qx * qz.
    return axisAngle(e.y, {0, 1, 0}) * axisAngle(e.x, {1, 0, 0}) * axisAngle(e.z, {0, 0, 1});
}

float wrapDegrees(float a) {
    // fmod keeps the sign, so -90 stays -90 and becomes 270; a tiny negative rounds up to 360 and
    // is brought to 0.
    float r = std::fmod(a, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vec3 eulerFromQuat(Quat q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; M = Ry * Rx * Rz.
    float m12 = m[2][1], m02 = m[2][0], m22 = m[2][2], m10 = m[0][1], m11 = m[1][1], m00 = m[0][0], m20 = m[0][2];
    float sx = -m12;
    // Rounding can push the sine just past 1, where asin gives NaN.
    sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999995f) {
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    } else {
        // With x at 90 or -90 degrees, y and z turn about the same axis, so y takes the whole
        // turn.
        z = 0;
        y = std::atan2(-m20, m00);
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    float fl = glm::length(forward);
    if (fl < 1e-9f) return Quat(1, 0, 0, 0);
    Vec3 f = forward / fl;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight up or down: pick any right axis.
        r = glm::cross(Vec3(0, 0, 1), f);
        if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    // The columns are the turned X, Y and Z axes, so local +Z ends up along forward.
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace hv
