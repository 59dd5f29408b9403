#!/usr/bin/env bash
# Takes the AppStream screenshots with the game's own capture (the script
# command "screenshot") from a built binary, in an offscreen window:
#   dist/screenshots/take.sh [BINARY]   (default build/hollyvane)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$(realpath "${1:-$here/../../build/hollyvane}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for shot in home:main countdown:countdown village:northpolemenu; do
  name="${shot%%:*}" scene="${shot#*:}"
  printf 'load %s\nframes 90\nscreenshot %s/%s.png\n' "$scene" "$here" "$name" > "$work/$name.txt"
  (cd "$work" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --screen 720x1280@280 --seed 1 \
    --clock 2026-12-20T18:00:00 --data-dir "$work/data" --script "$name.txt" > /dev/null)
done
