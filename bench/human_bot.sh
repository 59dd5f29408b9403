#!/usr/bin/env bash
# The human-paced bot's win counts (docs/bots.md) at the four screen shapes:
# each workshop game over 20 seeds from its scene start. Writes the figures to
# bench/human_bot.txt. Needs a build (scripts/build); takes a few minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
tests="${BUILD_DIR:-build}/tests/hv_tests"
out=bench/human_bot.txt
{
    echo "# Human-paced bot: targets reached out of 20 seeds (goals: 15, reindeer run 10)."
    echo "# Written by bench/human_bot.sh from $(git rev-parse --short HEAD 2>/dev/null || echo '?')."
    for screen in 1080x1920 1080x2340 1080x1440 1920x1080; do
        for game in packing wrapping sacks crane reindeerrun; do
            HV_HUMAN_BOT_SCREEN=$screen "$tests" --gtest_filter="Workshop/HumanBot.*/$game" 2>/dev/null | grep '^\[human bot\]' &
        done
        wait
    done
} > "$out"
cat "$out"
