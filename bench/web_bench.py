#!/usr/bin/python3
"""The browser build's figures: the site's size (raw and gzip), navigation to
the first frame and to an interactive home screen in headless Chromium, and
frame times of the home screen and of a moving 3D scene (the dance show);
beside them the desktop window's start on the same machine.

  bench/web_bench.py [--site build-web/site] [--build build] [--runs 5] [--scenes] [--only tree,danceScene]

--scenes adds every scene in turn: each is asked for as a button asks (it
loads in the next frame), then the slowest of its first frames (the switch,
its pictures drawn) and its steady frames are shown. Pin the whole run to
quiet cores (taskset -c 4-7 bench/web_bench.py): Chromium's GPU process
(SwiftShader) runs on them too.
"""
import argparse
import gzip
import os
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools", "web"))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import cdp  # noqa: E402
from browser_test import Site  # noqa: E402


def sizes(site):
    raw = gz = 0
    for name in sorted(os.listdir(site)):
        data = open(os.path.join(site, name), "rb").read()
        g = len(gzip.compress(data, 9))
        print(f"  {name:14} {len(data) / 1e6:7.2f} MB raw {g / 1e6:7.2f} MB gzip")
        raw += len(data)
        gz += g
    print(f"  {'site':14} {raw / 1e6:7.2f} MB raw {gz / 1e6:7.2f} MB gzip   (goal: 8 MB raw, 3 MB gzip)")


def frames(b, seconds):
    if not b.eval("typeof hvPage.frameTimes === 'function'"):
        return "not measured (a site built before the page kept frame times)"
    b.eval("hvPage.frameTimes()")
    b.pump(seconds)
    f = sorted(b.eval("hvPage.frameTimes()")[1:])
    return f"median {statistics.median(f):.2f} ms, 95th {f[int(len(f) * 0.95)]:.2f} ms, max {f[-1]:.2f} ms, {len(f) / seconds:.0f} frames/s"


def stats(f, seconds):
    f = sorted(f)
    if not f:
        return "no frames"
    return (f"median {statistics.median(f):.2f} ms, 95th {f[int(len(f) * 0.95)]:.2f} ms, max {f[-1]:.2f} ms, "
            f"{len(f) / seconds:.0f} frames/s")


SCENES = ["main", "menuScene", "northpolemenu", "one", "northpole", "countdown", "tree", "popigloo", "packingGiftsScene",
          "wrappingGiftsScene", "craneScene", "santaSackScene", "runningReindeerScene", "danceScene",
          "SoccerCharacterSelect", "SoccerGamePlay"]


def play(b, site, name, script):
    """Opens the page on a script that then goes on playing in real time, once the script is done."""
    site.add(name, script)
    b.navigate(f"{site.url}index.html?seed=1&script={name}&play")
    b.wait_for("document.getElementById('hv-dumps').textContent.indexOf('done') >= 0", 120)
    b.pump(1)


def scene_frames(site, names=SCENES, settle=2.0, seconds=3.0, backdrop=False):
    """Each scene asked for in a page played in real time: the switch's frames, then steady frames."""
    b = cdp.Browser()
    try:
        play(b, site, "start.txt", "frames 1\n")
        if backdrop:
            b.eval("Module._hv_layers(1, 1)")  # the window's backdrop layer, off in the page, for comparison
        for name in names:
            b.eval("hvPage.frameTimes()")
            if not b.eval(f"Module.ccall('hv_load', 'number', ['string'], ['{name}'])"):
                print(f"  {name:22} no such scene")
                continue
            b.pump(settle)
            switch = b.eval("hvPage.frameTimes()")
            b.pump(seconds)
            steady = b.eval("hvPage.frameTimes()")
            scene = b.eval("Module.hvScene()")
            print(f"  {name:22} switch: slowest {max(switch or [0]):6.1f} ms of {len(switch)}; steady: {stats(steady, seconds)}"
                  + ("" if scene == name else f" (on {scene})"))
    finally:
        b.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--site", default=os.path.join(ROOT, "build-web", "site"))
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--scenes", action="store_true")
    ap.add_argument("--only", help="these scenes only, comma-separated (and no start-up runs)")
    ap.add_argument("--backdrop", action="store_true", help="with --only: the 3D backdrop layer on, as in the window")
    a = ap.parse_args()
    if a.only:
        site = Site(a.site)
        try:
            scene_frames(site, a.only.split(","), backdrop=a.backdrop)
        finally:
            site.close()
        return
    print("download size:")
    sizes(a.site)
    site = Site(a.site)
    first, interactive = [], []
    try:
        for _ in range(a.runs):
            b = cdp.Browser()
            try:
                b.navigate(f"{site.url}index.html?seed=1")
                first.append(b.wait_for("window.hvFirstFrame", 60))
                # Interactive: the home screen's first frame that answers input (the frame after the first).
                interactive.append(b.wait_for("Module._hv_frames && Module._hv_frames() >= 2 && performance.now()", 60))
                if len(first) == a.runs:
                    print("home screen frames:", frames(b, 5))
            finally:
                b.close()
        b = cdp.Browser()
        try:
            play(b, site, "dance.txt", "load danceScene\nframes 30\n")
            print("dance show frames:", frames(b, 5))
        finally:
            b.close()
        if a.scenes:
            print("scenes (real time, each asked for in turn):")
            scene_frames(site)
    finally:
        site.close()
    print(f"navigation to first frame: median {statistics.median(first):.0f} ms (goal 1500), runs {[round(x) for x in first]}")
    print(f"navigation to interactive home: median {statistics.median(interactive):.0f} ms (goal 2000)")
    # The window's start, as bench/desktop_bench measures it, for comparison.
    t = []
    for _ in range(a.runs):
        t0 = time.time()
        subprocess.run([os.path.join(a.build, "hollyvane"), "--data-dir", "/tmp/hv-web-bench-desk", "--seed", "1", "--script", "-"],
                       input="frames 1\n", text=True, capture_output=True, env=dict(os.environ, SDL_VIDEODRIVER="offscreen"))
        t.append((time.time() - t0) * 1000)
    print(f"desktop window (offscreen driver), start to first frame and exit: median {statistics.median(t):.0f} ms")


if __name__ == "__main__":
    main()
