/*
 * Runs the sack game from two shared counters that other components raise: the open sack adds to
 * giftCount, and the floor's DropCounter is handed droppedGifts. Each update() checks for the lost
 * game first, then drops a box if one is due, then sends the sack if it is full. Boxes are paced
 * by a loop of newBoxCheck and a timed call to newBoxAanayDo(). start() sets the lanes, colours
 * and counters that this loop and the boxes depend on.
 */
#include "workshop/sacks/SantaSackSceneManager.h"

#include "app/PlayerPrefsManager.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "workshop/frame/DropCounter.h"

namespace hv {

namespace {
std::string describePosition(Vec3 p) { return std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z); }
}  // namespace

SantaSackSceneManager::SantaSackSceneManager() : WorkshopFrame(WorkshopGames::sack) {}

void SantaSackSceneManager::start() {
    frameStart();
    conveyorBox = Resources::load("conveyorBox");
    leftPosition = {-3.5f, 5, 4};
    midPosition = {0, 5, 4};
    rightPosition = {3.5f, 5, 4};
    // Gives 0, 1 or 2, an index into the left, middle and right lanes in update().
    randomLocation = Random::range(0, 3);
    auto& s = S();
    // Starts the loop, so the first update() drops a box without waiting.
    s.newBoxCheck = true;
    // Grey is listed twice among the eight entries, so a box turns out grey in two draws of eight
    // and has each other colour in one of eight.
    s.COLORS = {{0.5f, 0.5f, 0.5f, 1}, {0, 1, 1, 1},          {1, 0, 0, 1}, {0, 0, 1, 1},
                {0, 1, 0, 1},          {0.5f, 0.5f, 0.5f, 1}, {1, 0, 1, 1}, {1, 0.92156863f, 0.015686275f, 1}};
    s.giftCount = 0;
    s.droppedGifts = 0;
    refreshScore();  // "Sacks Sent: 00" from the start, not a blank until the first sack
}

void SantaSackSceneManager::update() {
    // Comes before the game-over return, so the back key is still handled once the game has ended.
    backKey();
    if (ownGameOver) return;
    auto& s = S();
    if (DropCounter::over(s.droppedGifts)) {
        // The sound in slot 3 is optional; a shorter list passes null. ownGameOver is handed over
        // along with the panel, and once it is set the return above stops the boxes and the sacks.
        gameOverWith(GameOverPanel.get(), pauseButton.get(), ownGameOver, ASource.size() > 3 ? ASource[3] : nullptr);
        // Nothing more this tick: a sack sent now could open the level-unlocked
        // panel over the game-over one.
        return;
    }
    if (s.newBoxCheck) {
        // Lowered until newBoxAanayDo() raises it again, so one box is dropped per timer. The wait
        // is a whole number from 1 to 5 seconds: a draw of 3 brings the next box three seconds
        // after this one.
        s.newBoxCheck = false;
        const Vec3 lanes[] = {leftPosition, midPosition, rightPosition};
        // An index outside 0 to 2 falls back to the middle lane instead of reading past the array.
        makeABox(conveyorBox, lanes[randomLocation >= 0 && randomLocation < 3 ? randomLocation : 1]);
        invoke("newBoxAanayDo", static_cast<float>(Random::range(1, 6)));
    }
    if (s.giftCount >= 10) sendSack();
}

void SantaSackSceneManager::sendSack() {
    // Starts the next sack from empty and keeps no surplus: if two boxes land in one tick and take
    // the count from 9 to 11, it still goes to 0.
    S().giftCount = 0;
    if (openSack) {
        Transform& t = openSack->transform();
        // The closed sack appears where the open one stands at this moment, so it shows up in the
        // lane the player chose. Without an open sack this part is skipped, but the sack still
        // counts.
        newClosedSack = Objects::instantiate(closedSack, t.position(), t.rotation());
        Log::debug("********** open sack at " + describePosition(t.position()));
        if (newClosedSack) Log::debug("********** closed sack at " + describePosition(newClosedSack->transform().position()));
    }
    // Takes the closed sack away two seconds later; newClosedSack has to keep pointing to it until
    // then.
    invoke("DeleteSack", 2);
    // Raised before the two calls below, so the score shows the new total and the target check
    // follows it.
    ++PlayerPrefsManager::S().sackCount;
    refreshScore();
    reachTarget();
}

void SantaSackSceneManager::makeABox(const TemplateRef& box, Vec3 location) {
    newConveyorBox = Objects::instantiate(box, location, transform().rotation());
    // Draws the lane for the next box; the location of this one was already chosen by the caller.
    randomLocation = Random::range(0, 3);
}

// update() names this method by string in invoke(), and describe() does so in op(), so a rename
// has to be made in all three places. The same holds for DeleteSack().
void SantaSackSceneManager::newBoxAanayDo() { S().newBoxCheck = true; }

void SantaSackSceneManager::DeleteSack() {
    if (newClosedSack) Objects::destroy(newClosedSack.get());
}

void SantaSackSceneManager::describe(ClassBuilder<SantaSackSceneManager>& c) {
    using M = SantaSackSceneManager;
    c.state("time", as<M>(&WorkshopFrame::time))
        .computed("ASource", [](const M& m) { return m.clipNames(); })
        .field("LevelUnlockedPanel", as<M>(&WorkshopFrame::LevelUnlockedPanel))
        .state("letsText", as<M>(&WorkshopFrame::letsText))
        .state("letsBackground", as<M>(&WorkshopFrame::letsBackground))
        .state("isPaused", as<M>(&WorkshopFrame::ownPause))
        .field("pausePanel", as<M>(&WorkshopFrame::pausePanel))
        .field("pauseButton", as<M>(&WorkshopFrame::pauseButton))
        .field("score", as<M>(&WorkshopFrame::score))
        .field("scoreBar", as<M>(&WorkshopFrame::progressBar))
        .field("GameOverPanel", &M::GameOverPanel)
        .state("gameOver", as<M>(&WorkshopFrame::ownGameOver))
        .state("conveyorBox", &M::conveyorBox)
        .state("newConveyorBox", &M::newConveyorBox)
        .field("openSack", &M::openSack)
        .field("closedSack", &M::closedSack)
        .state("newClosedSack", &M::newClosedSack)
        .state("leftPosition", &M::leftPosition)
        .state("midPosition", &M::midPosition)
        .state("rightPosition", &M::rightPosition)
        .state("randomLocation", &M::randomLocation)
        .classField("giftCount", &Statics::giftCount)
        .classField("newBoxCheck", &Statics::newBoxCheck)
        .classField("droppedGifts", &Statics::droppedGifts)
        .classField("COLORS", &Statics::COLORS)
        .op("pauseFunction", &WorkshopFrame::pauseFunction)
        .op("continueFunction", &WorkshopFrame::continueFunction)
        .op("nextLevel", &WorkshopFrame::nextLevel)
        .op("restartFunction", &WorkshopFrame::restartFunction)
        .op("goToMainMenuFunction", &WorkshopFrame::goToMainMenuFunction)
        .op("danceButtonFunction", &WorkshopFrame::danceButtonFunction)
        .op("turnOffStartupMessage", &WorkshopFrame::turnOffStartupMessage)
        .op("saveGifts", &WorkshopFrame::saveGifts)
        .op("newBoxAanayDo", &M::newBoxAanayDo)
        .op("DeleteSack", &M::DeleteSack);
}

}  // namespace hv
