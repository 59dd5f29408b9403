/*
 * Runs one penalty shot after another as a chain of delayed calls. Choosing a place locks the
 * buttons and starts the gauge; stopping the gauge leads through Shoot to ShootAfterBoyKicks,
 * which pushes the ball, sends Santa diving and schedules the verdict and the reset. A collision
 * with the goal post object counts as a goal, otherwise DetectMissHit ends the streak. The flags
 * aiming, detectGoal and scored keep each shot to one kick and one result, and EnableTrailRenderer
 * unlocks the buttons for the next shot.
 */
#include "games/soccer/FootballScript.h"

#include <cstdio>

#include "games/soccer/BoyControls.h"
#include "games/soccer/CharacterSelect.h"
#include "games/soccer/SantaControls.h"
#include "platform/Animator.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/SceneManager.h"
#include "platform/Store.h"
#include "platform/UI.h"

namespace hv {

namespace {
void setText(const Ref<GameObject>& o, const std::string& t) {
    if (o && o->ui()) o->ui()->setText(t);
}
void show(const Ref<GameObject>& o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

void FootballScript::awake() {
    if (!shared().instance) shared().instance = this;
    showCamera();
}

// All cameras go off before one comes on, so no two stay active together; an index out of range
// leaves them all off.
void FootballScript::showCamera() {
    for (auto& c : cameras) show(c, false);
    if (currentCamera >= 0 && currentCamera < static_cast<int>(cameras.size())) show(cameras[currentCamera], true);
}

void FootballScript::start() {
    currentCamera = 0;
    // The message panel is the text's parent, so hiding scoredInfo hides the text with it.
    if (scoredText && scoredText->parent()) scoredInfo = scoredText->parent();
    show(accuracySlider, false);
    show(shootAccuracy, false);
    rb = gameObject().rigidbody();
    tr = gameObject().trail();
    aud = gameObject().audioSources();
    sliderAnim = accuracySlider ? accuracySlider->animator() : nullptr;
    if (santa) santaControls = santa->getComponent<SantaControls>();
    buttonsAnim.clear();
    // A button without an object still adds a null entry, because EnableDisableButtons pairs
    // buttons and animators by index.
    for (auto& b : buttons) buttonsAnim.push_back(b ? b->animator() : nullptr);
    originalPos = transform().position();
    if (Store::hasKey("bestScore")) {
        bestScore = Store::getInt("bestScore");
        setText(bestStreakText, std::to_string(bestScore));
    }
    if (Store::hasKey("giftsWon")) {
        giftsWon = Store::getInt("giftsWon");
        setText(giftsWonText, std::to_string(giftsWon));
    }
    for (int i = 0; i < 3; ++i) {
        std::string key = CharacterSelect::unlockKey(i);
        if (!Store::hasKey(key)) continue;
        if (unlockedCharacters.size() <= static_cast<size_t>(i)) unlockedCharacters.resize(i + 1, 0);
        unlockedCharacters[i] = Store::getInt(key);
    }
}

void FootballScript::EnableDisableButtons(bool value) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i] && buttons[i]->ui()) buttons[i]->ui()->interactable = value;
        // The animators belong to the buttons' objects, which live as long as the scene.
        if (buttons[i] && i < buttonsAnim.size() && buttonsAnim[i]) buttonsAnim[i]->enabled = value;
    }
}

// The buttons are locked before the gauge appears, so shootDir can't change until the shot is
// over. The gauge runs at the current sliderSpeed, which goals raise and a miss resets.
void FootballScript::_ShootDirection(int dir) {
    shootDir = dir;
    EnableDisableButtons(false);
    show(shootAccuracy, true);
    show(accuracySlider, true);
    if (sliderAnim && accuracySlider) {
        sliderAnim->enabled = true;
        sliderAnim->setFloat("speed", sliderSpeed);
    }
    aiming = true;
}

void FootballScript::_ShootAccuracy() {
    // A second tap while the kick is on its way would kick the ball twice.
    if (!aiming) return;
    aiming = false;
    if (sliderAnim && accuracySlider) sliderAnim->enabled = false;
    // With resetTime 3, counted from this tap: the kicker moves at 1 s, the ball at 1.7 s, a miss
    // is called at 3.7 s, the ball returns at 4.7 s and the buttons answer again at 5.2 s.
    invoke("Shoot", 1);
}

void FootballScript::Shoot() {
    if (boyControls) boyControls->Shoot();
    // The ball waits 0.7 s so that the kick animation can reach it first.
    invoke("ShootAfterBoyKicks", 0.7f);
}

// Without a slider the gauge reads 0, which lies outside both accurate windows and so counts as a
// weak shot.
float FootballScript::gaugeValue() const { return accuracySlider && accuracySlider->ui() ? accuracySlider->ui()->value : 0.0f; }

Vec3 FootballScript::forceMultipliers(float v, int place, int kicker) {
    // The accurate window is tested first, so kicker 2 never reaches the penalties for values from
    // 0.4 to 1.5. At v = 0.5 and place 1, kicker 2 gets 1, 1, 1 while kicker 0 gets 1.5, 0.5, 0.2.
    bool accurate = (v >= 0.8f && v <= 1.1f) || (kicker == 2 && v >= 0.4f && v <= 1.5f);
    if (accurate) return {1, 1, 1};
    if (v < 0.8f) return place == 1 || place == 4 ? Vec3(1.5f, 0.5f, 0.2f) : Vec3(1.5f, 1, 0.7f);
    // Past the window the error grows with the gauge: v = 1.2 gives 1.2, 1.2, 1, but at place 1
    // the middle factor is 4.8.
    if (v > 1.1f) return place == 1 ? Vec3(v, 4 * v, 1) : Vec3(v, v, 1);
    return {1, 1, 1};  // a gauge that reads no number kicks as aimed
}

void FootballScript::ShootAfterBoyKicks() {
    float v = gaugeValue();
    Vec3 m = forceMultipliers(v, shootDir, CharacterSelect::shared().characterSelected);
    // A direction with no entry in forces gives a zero force, so the ball stays put and the shot
    // runs on to its verdict.
    Vec3 base = shootDir >= 0 && shootDir < static_cast<int>(forces.size()) ? forces[shootDir] : Vec3(0);
    char line[160];
    std::snprintf(line, sizeof line, "***** shot: gauge %g, multipliers %g %g %g", v, m.x, m.y, m.z);
    Log::info(line);
    if (rb) rb->addForce(Vec3(m.x * base.x, m.y * base.y, m.z * base.z), ForceMode::Force);
    show(accuracySlider, false);
    show(shootAccuracy, false);
    invoke("ResetBall", resetTime);
    // The verdict must come before the reset: ResetBall clears scored, and a later DetectMissHit
    // would take a goal for a miss.
    invoke("DetectMissHit", resetTime - 1);
    // Santa gets the streak as it stood before this shot, since goal() raises score only on the
    // collision.
    if (santaControls) santaControls->Catch(shootDir, score);
    play(0);
}

void FootballScript::onCollisionEnter(GameObject& other) {
    // detectGoal drops at the first hit, so further contacts in the same shot pay nothing more.
    if (other.name() == "GoalPost" && detectGoal) goal();
}

void FootballScript::goal() {
    int p = Random::range(1, 10);
    int q = Random::range(1, 10);
    // Uses the streak before this goal: the first goal pays p alone, and with p = 4, q = 7 and
    // score 2 it pays 4 + 14 = 18.
    int gifts = p + q * score;
    giftsWon += gifts;
    showMessage("Scored!!!\n\nYou have won " + std::to_string(gifts) + " more gifts from Santa");
    ++score;
    setText(goalsText, std::to_string(score));
    setText(giftsWonText, std::to_string(giftsWon));
    detectGoal = false;
    scored = true;
    // Each goal makes the next gauge faster, from 1 to 1.2, 1.4 and so on, until it reaches about
    // 5.
    if (sliderSpeed < 5) sliderSpeed += 0.2f;
    if (score > bestScore) {
        bestScore = score;
        setText(bestStreakText, std::to_string(bestScore));
        Store::setInt("bestScore", bestScore);
    }
    Store::setInt("giftsWon", giftsWon);
    // Entry 0 is a filler that keeps the index equal to the kicker's number; the loop starts at 1.
    int32_t thresholds[3] = {0, _character1UnlockGifts, _character2UnlockGifts};
    for (int k = 1; k <= 2; ++k) {
        if (unlockedCharacters.size() <= static_cast<size_t>(k)) unlockedCharacters.resize(k + 1, 0);
        // The flag check makes an unlock happen once. With the default limits, going from 290 to
        // 310 gifts unlocks kicker 1, and later goals pass it by.
        if (unlockedCharacters[k] == 0 && giftsWon >= thresholds[k]) {
            Store::setInt(CharacterSelect::unlockKey(k), 1);
            unlockedCharacters[k] = 1;
            // The wait lets the goal message be seen and cleared first: with resetTime 3,
            // EnableTrailRenderer hides the panel 3.5 s after the kick.
            invoke("UnlockCharacter", 4);
        }
    }
    play(2);
}

void FootballScript::DetectMissHit() {
    if (scored) return;
    // The shot is over: a slow ball that trickles in afterwards is no goal.
    detectGoal = false;
    showMessage("Missed");
    // A miss ends the streak and its gauge speed, while giftsWon and bestScore are kept.
    score = 0;
    setText(goalsText, std::to_string(score));
    sliderSpeed = 1;
    play(1);
}

void FootballScript::ResetBall() {
    // The trail goes off before the ball is moved, so the jump back to the spot isn't drawn as a
    // streak.
    if (tr) tr->enabled = false;
    detectGoal = true;
    scored = false;
    if (rb) {
        // Both velocities are cleared, or the ball would roll on from its spot.
        rb->setVelocity(Vec3(0));
        rb->setAngularVelocity(Vec3(0));
    }
    transform().setPosition(originalPos);
    transform().setRotation(Quat(1, 0, 0, 0));
    invoke("EnableTrailRenderer", 0.5f);
}

void FootballScript::EnableTrailRenderer() {
    // The one place where the buttons are unlocked again; if this call were lost, no further shot
    // could be aimed.
    EnableDisableButtons(true);
    if (tr) tr->enabled = true;
    show(scoredInfo, false);
    setText(scoredText, "");
}

void FootballScript::UnlockCharacter() {
    showMessage("Congratulations!\nYou have unlocked a new character");
    invoke("DisableInfo", 2);
}

void FootballScript::DisableInfo() { show(scoredInfo, false); }

void FootballScript::showMessage(const std::string& text) {
    show(scoredInfo, true);
    setText(scoredText, text);
}

// Sounds go by their order among the object's audio sources: 0 for the kick, 1 for a miss, 2 for a
// goal. An index past the end is silent.
void FootballScript::play(size_t sound) {
    if (sound < aud.size()) aud[sound]->play();
}

void FootballScript::_CameraSwitch() {
    if (cameras.empty()) return;
    currentCamera += 1;
    if (currentCamera >= static_cast<int>(cameras.size())) currentCamera = 0;
    showCamera();
}

void FootballScript::_MainMenu() { SceneManager::loadScene("SoccerCharacterSelect"); }
void FootballScript::_Quit() { Application::quit(); }

// The delayed steps are registered under the same names that are passed to invoke, so a rename has
// to change both.
void FootballScript::describe(ClassBuilder<FootballScript>& c) {
    c.field("cameras", &FootballScript::cameras)
        .field("forces", &FootballScript::forces)
        .field("buttons", &FootballScript::buttons)
        .field("goalsText", &FootballScript::goalsText)
        .field("bestStreakText", &FootballScript::bestStreakText)
        .field("scoredText", &FootballScript::scoredText)
        .field("giftsWonText", &FootballScript::giftsWonText)
        .field("santa", &FootballScript::santa)
        .state("boy", &FootballScript::boy)
        .field("quitPanel", &FootballScript::quitPanel)
        .field("accuracySlider", &FootballScript::accuracySlider)
        .field("shootAccuracy", &FootballScript::shootAccuracy)
        .state("originalPos", &FootballScript::originalPos)
        .state("scoredInfo", &FootballScript::scoredInfo)
        .field("resetTime", &FootballScript::resetTime)
        .state("detectGoal", &FootballScript::detectGoal)
        .state("scored", &FootballScript::scored)
        .state("score", &FootballScript::score)
        .state("bestScore", &FootballScript::bestScore)
        .state("shootDir", &FootballScript::shootDir)
        .state("sliderSpeed", &FootballScript::sliderSpeed)
        .state("giftsWon", &FootballScript::giftsWon)
        .field("_character1UnlockGifts", &FootballScript::_character1UnlockGifts)
        .field("_character2UnlockGifts", &FootballScript::_character2UnlockGifts)
        .field("unlockedCharacters", &FootballScript::unlockedCharacters)
        .state("currentCamera", &FootballScript::currentCamera)
        .state("aiming", &FootballScript::aiming)
        .classField("instance", &Statics::instance)
        .op("_ShootDirection", &FootballScript::_ShootDirection)
        .op("_ShootAccuracy", &FootballScript::_ShootAccuracy)
        .op("_CameraSwitch", &FootballScript::_CameraSwitch)
        .op("_MainMenu", &FootballScript::_MainMenu)
        .op("_Quit", &FootballScript::_Quit)
        .op("Shoot", &FootballScript::Shoot)
        .op("ShootAfterBoyKicks", &FootballScript::ShootAfterBoyKicks)
        .op("ResetBall", &FootballScript::ResetBall)
        .op("EnableTrailRenderer", &FootballScript::EnableTrailRenderer)
        .op("DetectMissHit", &FootballScript::DetectMissHit)
        .op("UnlockCharacter", &FootballScript::UnlockCharacter)
        .op("DisableInfo", &FootballScript::DisableInfo);
}

}  // namespace hv
