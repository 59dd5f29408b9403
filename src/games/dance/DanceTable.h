#pragma once
// The dance show's dances: each name is the dance button's object, its key in
// the progress store and the state of the dancing Santa's animation player.
#include <array>
#include <string_view>

namespace hv {

struct DanceEntry {
    std::string_view name;
    bool playableFromStart;
};

inline constexpr std::string_view kOpeningDance = "1-breakdance-1990";

inline constexpr std::array<DanceEntry, 19> kDances = {{
    {"breakdance_1990_1", false}, {"breakdance_ending_2", false}, {"breakdance_ending_3", false}, {"breakdance_freezes_4", false},
    {"headspin_5", false},        {"headspin_start_6", false},    {"anon_dancing_7", false},      {"anon_dancing_8", false},
    {"anon_dancing_9", false},    {"hiphop_dancing_10", false},   {"hiphop_dancing_11", false},   {"hiphop_dancing_12", false},
    {"jazz_dancing_13", false},   {"jazz_dancing_14", false},     {"salsa_dancing_15", false},    {"salsa_dancing_16", true},
    {"salsa_dancing_17", true},   {"salsa_dancing_18", false},    {"wave_hiphop_19", false},
}};

}  // namespace hv
