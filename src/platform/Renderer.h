/*
 * Holds per-object drawing settings as plain data: nothing here draws or checks a range, so a
 * changed field is just a stored value. Fog and ambient light go through free functions instead,
 * because they belong to no single object.
 */
#pragma once
// What is drawn: primitive meshes with materials, lights, trails, fog.
#include <string>

#include "platform/Math.h"
#include "platform/Picture.h"

namespace hv {

enum class Shape { Box, Sphere, Cylinder, Cone, Capsule, Plane, Quad };

struct Material {
    Color color;
    PictureRef picture;
    bool unlit = false;
    Color emission{0, 0, 0, 1};
};

class MeshRenderer {
public:
    Shape shape = Shape::Box;
    bool smooth = true;
    bool enabled = true;
    bool flipX = false;  // picture drawn mirrored
    // Gives out a reference, so a write such as material().color.a = 0.5f changes this mesh in
    // place without storing the material back.
    Material& material() { return material_; }
    const Material& material() const { return material_; }

private:
    Material material_;
};

enum class LightType { Directional, Point, Spot };

class Light {
public:
    LightType type = LightType::Directional;
    Color color;
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;
    bool enabled = true;
};

class TrailRenderer {
public:
    bool enabled = true;
    float time = 0.5f;
    float width = 0.2f;
    Color color;
};

namespace RenderSettings {
bool fog();
void setFog(bool on);
Color fogColor();
void setFogColor(Color c);
float fogDensity();
void setFogDensity(float d);
Color ambientLight();
void setAmbientLight(Color c);
}  // namespace RenderSettings

}  // namespace hv
