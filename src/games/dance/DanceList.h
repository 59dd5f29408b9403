#pragma once
// The dance picker of the dance show: which dances are playable (read from
// the progress store at scene start), switching Santa's dance, and the
// play-more-games panel for locked ones.
#include <array>
#include <vector>

#include "games/dance/DanceTable.h"
#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class AudioSource;

class DanceList : public Component {
public:
    // One flag per dance, in table order (kDances).
    struct Statics {
        std::array<bool, kDances.size()> playable{};
    };
    static Statics& S() { return statics<Statics>(); }
    static bool isPlayable(std::string_view dance);

    Ref<GameObject> santa;
    Ref<GameObject> ScrollViewBGPanel;
    Ref<GameObject> playMoreGamePanel;
    std::vector<AudioSource*> ASource;

    void start() override;

    void danceListButtonsFunction();
    void OKAY();
    void closePlayMoreGamePanel();

    static void describe(ClassBuilder<DanceList>& c);

private:
    void showPlayMorGamePanel();
    void sound(size_t i);
};

}  // namespace hv
