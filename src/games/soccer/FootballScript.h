#pragma once
// The penalty shoot-out on the ball: aim at one of six places, stop the
// accuracy gauge, the kicker shoots, Santa dives; goals in a row win more
// gifts, and gifts won unlock two more kickers.
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class Animator;
class AudioSource;
class BoyControls;
class Rigidbody;
class SantaControls;
class TrailRenderer;

class FootballScript : public Component {
public:
    struct Statics {
        Ref<FootballScript> instance;
    };
    static Statics& shared() { return statics<Statics>(); }

    std::vector<Ref<GameObject>> cameras;
    std::vector<Vec3> forces;
    std::vector<Ref<GameObject>> buttons;
    Ref<GameObject> goalsText;
    Ref<GameObject> bestStreakText;
    Ref<GameObject> scoredText;
    Ref<GameObject> giftsWonText;
    Ref<GameObject> santa;
    Ref<GameObject> boy;
    Ref<GameObject> quitPanel;
    Ref<GameObject> accuracySlider;
    Ref<GameObject> shootAccuracy;
    Rigidbody* rb = nullptr;
    Vec3 originalPos{0};
    TrailRenderer* tr = nullptr;
    Animator* sliderAnim = nullptr;
    std::vector<Animator*> buttonsAnim;
    std::vector<AudioSource*> aud;
    Ref<BoyControls> boyControls;
    Ref<SantaControls> santaControls;
    Ref<GameObject> scoredInfo;
    float resetTime = 3;
    bool detectGoal = true;
    bool scored = false;
    int32_t score = 0;
    int32_t bestScore = 0;
    int32_t shootDir = 0;
    float sliderSpeed = 1;
    int32_t giftsWon = 0;
    int32_t _character1UnlockGifts = 300;
    int32_t _character2UnlockGifts = 1000;
    std::vector<int32_t> unlockedCharacters{1, 0, 0};
    int32_t currentCamera = 0;
    bool aiming = false;  // the gauge runs; one stop per shot

    void awake() override;
    void start() override;
    void onCollisionEnter(GameObject& other) override;

    void _ShootDirection(int dir);
    void _ShootAccuracy();
    void _CameraSwitch();
    void _MainMenu();
    void _Quit();

    void Shoot();
    void ShootAfterBoyKicks();
    void ResetBall();
    void EnableTrailRenderer();
    void DetectMissHit();
    void UnlockCharacter();
    void DisableInfo();

    // Multipliers of the place's force for a gauge value v (bounds count as
    // accurate; kicker 2 has the wider window).
    static Vec3 forceMultipliers(float v, int place, int kicker);

    static void describe(ClassBuilder<FootballScript>& c);

private:
    void EnableDisableButtons(bool value);
    void goal();
    void showMessage(const std::string& text);
    void play(size_t sound);
    float gaugeValue() const;
    void showCamera();
};

}  // namespace hv
