/*
 * Resets the run's shared counters, then on each tick refreshes the score, checks for the pass and
 * refills the track. Carrots come one a tick until a wave is full, while obstacles come four at
 * once when none are left. The counts live in S(), where ReindeerSceneHurdles lowers hurdleCount
 * as obstacles leave the track. start() has to come before update(), because it loads the
 * templates and draws the first carrot position and obstacle index that the spawns use.
 */
#include "workshop/reindeer/ReindeerSceneManager.h"

#include "platform/Random.h"
#include "platform/Resources.h"
#include "workshop/reindeer/RunningSanta.h"

namespace hv {

namespace {
constexpr int32_t kWaveOfCarrots = 10;
constexpr int32_t kWaveOfHurdles = 4;
constexpr float kCarrotHeight = 12;
}  // namespace

void ReindeerSceneManager::start() {
    frameStart();
    auto& s = S();
    s.unlockCheck = true;
    s.points = 0;
    s.carrotCount = 0;
    s.hurdleCount = 0;
    // The upper bound is exclusive, so this gives 0 to 3, one index for each entry of Hurdles.
    randomIndex = Random::range(0, 4);
    carrot = Resources::load("Carrot");
    s.carrotCheck = true;
    float x = static_cast<float>(Random::range(-30, 30));
    // The first carrot alone uses this wide z range; spawnCarrot() draws the later ones from -150
    // to 299.
    carrotPosition = Vec3(x, kCarrotHeight, static_cast<float>(Random::range(-400, 1200)));
    Hurdles = {Resources::load("boxes"), Resources::load("Snowman"), Resources::load("Barrel"), Resources::load("Stone")};
}

void ReindeerSceneManager::update() {
    auto& s = S();
    refreshScore();
    // A crash in the tick of the last carrot wins: one panel, never both.
    if (s.points >= game->target && s.unlockCheck && !RunningSanta::S().isDead) {
        // Lowered first so that endPass() runs once for each start(), although points stays at or
        // above the target on later ticks.
        s.unlockCheck = false;
        endPass();
    }
    // The flag remembers whether a wave is filling or being used up. Ten ticks take the count from
    // 0 to 10, then the flag drops and counts of 9 down to 1 leave it down; at 0 it rises and the
    // next wave begins.
    if (s.carrotCount >= kWaveOfCarrots)
        s.carrotCheck = false;
    else if (s.carrotCount <= 0)
        s.carrotCheck = true;
    if (s.carrotCheck && s.carrotCount < kWaveOfCarrots) spawnCarrot();
    if (s.hurdleCount <= 0) spawnHurdles();
}

void ReindeerSceneManager::spawnCarrot() {
    newCarrot = Objects::instantiate(carrot, transform().position(), transform().rotation());
    // Needed for the first carrot, as the manager does not yet stand at carrotPosition; after
    // that, the move at the end of this method has already put it there.
    if (newCarrot) newCarrot->transform().setPosition(carrotPosition);
    // Drawn now for the next carrot, not for the one just placed.
    carrotPosition.x = static_cast<float>(Random::range(-30, 30));
    carrotPosition.z = static_cast<float>(Random::range(-150, 300));
    transform().setPosition(carrotPosition);
    ++S().carrotCount;
}

void ReindeerSceneManager::spawnHurdles() {
    for (int i = 0; i < kWaveOfHurdles; ++i) {
        const TemplateRef& t = Hurdles[randomIndex];
        int x = Random::range(-30, 30);
        int a = Random::range(10, 20);
        int b = Random::range(10, 20);
        // The offsets shift both ends of the range towards -z. With a = 15 and b = 12, z falls
        // between -165 and 287; over all draws it stays between -169 and 289.
        int z = Random::range(-150 - a, 300 - b);
        // The obstacle templates stand unturned at their root, so this is their own rotation.
        newHurdle = Objects::instantiate(t, Vec3(static_cast<float>(x), 0, static_cast<float>(z)), Quat(1, 0, 0, 0));
        ++S().hurdleCount;
        // Picks the template for the next obstacle, so the first one of a wave uses the index left
        // by the wave before, or by start().
        randomIndex = Random::range(0, 4);
    }
}

void ReindeerSceneManager::describe(ClassBuilder<ReindeerSceneManager>& c) {
    using M = ReindeerSceneManager;
    c.state("time", as<M>(&WorkshopFrame::time))
        .computed("ASource", [](const M& m) { return m.clipNames(); })
        .field("LevelUnlockedPanel", as<M>(&WorkshopFrame::LevelUnlockedPanel))
        .field("letsText", as<M>(&WorkshopFrame::letsText))
        .field("letsBackground", as<M>(&WorkshopFrame::letsBackground))
        .field("pauseButton", as<M>(&WorkshopFrame::pauseButton))
        .field("score", as<M>(&WorkshopFrame::score))
        .field("progressBar", as<M>(&WorkshopFrame::progressBar))
        .state("carrot", &M::carrot)
        .state("newCarrot", &M::newCarrot)
        .state("carrotPosition", &M::carrotPosition)
        .state("Hurdles", &M::Hurdles)
        .state("randomIndex", &M::randomIndex)
        .state("newHurdle", &M::newHurdle)
        .classField("points", &Statics::points)
        .classField("unlockCheck", &Statics::unlockCheck)
        .classField("carrotCount", &Statics::carrotCount)
        .classField("carrotCheck", &Statics::carrotCheck)
        .classField("hurdleCount", &Statics::hurdleCount)
        .op("continueFunction", &WorkshopFrame::continueFunction)
        .op("nextLevel", &WorkshopFrame::nextLevel)
        .op("restartFunction", &WorkshopFrame::restartFunction)
        .op("goToMainMenuFunction", &WorkshopFrame::goToMainMenuFunction)
        .op("danceButtonFunction", &WorkshopFrame::danceButtonFunction)
        .op("turnOffStartupMessage", &WorkshopFrame::turnOffStartupMessage);
}

}  // namespace hv
