// The active scene's fog and ambient light, as game code sets them.
#include "engine/Game.h"
#include "platform/Renderer.h"

namespace hv::RenderSettings {

bool fog() { return Game::current().scene().fog; }
void setFog(bool on) { Game::current().scene().fog = on; }
Color fogColor() { return Game::current().scene().fogColor; }
void setFogColor(Color c) { Game::current().scene().fogColor = c; }
float fogDensity() { return Game::current().scene().fogDensity; }
void setFogDensity(float d) { Game::current().scene().fogDensity = d; }
Color ambientLight() { return Game::current().scene().ambient; }
void setAmbientLight(Color c) { Game::current().scene().ambient = c; }

}  // namespace hv::RenderSettings
