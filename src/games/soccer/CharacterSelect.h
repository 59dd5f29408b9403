#pragma once
// The soccer game's front door: steps through the three kickers, tells how a
// locked one is won, and starts the penalty game with the one shown.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class CharacterSelect : public Component {
public:
    struct Statics {
        Ref<CharacterSelect> instance;
        int32_t characterSelected = 0;  // read by the penalty game
    };
    static Statics& shared() { return statics<Statics>(); }

    std::vector<Ref<GameObject>> players;
    Ref<GameObject> info;
    Ref<GameObject> infoText;
    Ref<GameObject> playButton;
    Ref<GameObject> giftsWonText;
    int32_t giftsWon = 0;
    std::vector<int32_t> unlockedCharacters{1, 0, 0};
    std::array<std::string, 3> infoTextStrings{
        "",
        "Abilities:\nGood Dodger\n\nTo unlock:\nWin 300 gifts",
        "Abilities:\nGood Dodger\nAccurate Shooter\n\nTo unlock:\nWin 1,000 gifts",
    };

    void awake() override;
    void start() override;

    void _NextCharacter();
    void _Play();
    void _Home();
    void _Back();
    void _Share();
    void _LikeUs();
    void _Leaderboard();
    void _Achievement();
    void _Quit();
    void LockUnlockCharacter();

    // The store key of a kicker's unlock flag ("unlockedCharacters1").
    static std::string unlockKey(int kicker) { return "unlockedCharacters" + std::to_string(kicker); }

    static void describe(ClassBuilder<CharacterSelect>& c);

private:
    bool unlocked(int kicker) const;
};

}  // namespace hv
