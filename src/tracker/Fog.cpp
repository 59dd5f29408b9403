/*
 * Passes fogColor to the render settings once, when the component starts.
 */
#include "tracker/Fog.h"

#include "platform/Renderer.h"

namespace hv {

void Fog::start() { RenderSettings::setFogColor(fogColor); }

void Fog::describe(ClassBuilder<Fog>& c) { c.field("fogColor", &Fog::fogColor); }

}  // namespace hv
