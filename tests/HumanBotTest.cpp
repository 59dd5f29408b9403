// A new player can win the workshop games: the human-paced bot plays each
// from its scene start over 20 seeds and must reach the target in enough of
// them. The counts are fixed by the seeds, so this is no timed test.
// HV_HUMAN_BOT_SCREEN=WxH plays on another screen; the figures are kept in
// bench/human_bot.txt (docs/bots.md).
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "HumanBot.h"

using namespace hv;
using namespace hv::test;

namespace {

ScreenSpec botScreen() {
    ScreenSpec s;
    if (const char* e = std::getenv("HV_HUMAN_BOT_SCREEN")) std::sscanf(e, "%dx%d", &s.width, &s.height);
    return s;
}

const char* word(Outcome o) { return o == Outcome::Won ? "won" : o == Outcome::Lost ? "lost" : "timed out"; }

class HumanBot : public ::testing::TestWithParam<HumanGame> {};

TEST_P(HumanBot, ReachesTheTargetInEnoughOfTwentySeeds) {
    const HumanGame& game = GetParam();
    int wins = 0;
    std::ostringstream each;
    const char* only = std::getenv("HV_HUMAN_BOT_SEEDS");  // fewer seeds, to try a change quickly
    const uint32_t seeds = only ? static_cast<uint32_t>(std::atoi(only)) : 20;
    for (uint32_t seed = 1; seed <= seeds; ++seed) {
        Person p(seed, botScreen());
        p.open(game.scene);
        Outcome o = game.play(p, game.seconds);
        if (o == Outcome::Won) ++wins;
        each << " " << seed << ":" << word(o) << "@" << static_cast<int>(p.now()) << "s";
    }
    std::printf("[human bot] %s at %dx%d: %d of %u seeds won (goal %d of 20);%s\n", game.name, botScreen().width, botScreen().height, wins,
                seeds, game.goal, each.str().c_str());
    if (seeds == 20) {
        EXPECT_GE(wins, game.goal) << game.name << ":" << each.str();
    }
}

INSTANTIATE_TEST_SUITE_P(Workshop, HumanBot, ::testing::ValuesIn(humanGames()), [](const auto& info) {
    std::string n = info.param.name;
    std::erase(n, ' ');
    return n;
});

}  // namespace
