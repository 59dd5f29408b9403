#!/bin/sh
# Captures every scene and panel at the four screen shapes the layout is
# checked at: tools/captures/capture.sh [OUT] (default /tmp/hv-captures).
# Needs a built game (scripts/build); renders offscreen, no display needed.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-/tmp/hv-captures}
for size in 540x960 444x960 720x960 1280x720; do
    dir="$out/$size"
    mkdir -p "$dir"
    rm -rf "$dir/data"
    sed "s#OUT#$dir#g" "$here/style-tour.txt" > "$dir/tour.txt"
    SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 "$root/build/hollyvane" --screen "$size@320" --data-dir "$dir/data" \
        --seed 1 --clock 2026-12-10T12:00:00 --set location=51.5,-0.12 --script "$dir/tour.txt" &
done
wait
