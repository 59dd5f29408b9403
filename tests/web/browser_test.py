#!/usr/bin/python3
"""The browser build in a real browser: Debian's headless Chromium (WebGL 2 on
SwiftShader) loads build-web/site from a local server.

  tests/web/browser_test.py [--site DIR] [--build DIR] [-k NAME]

The headless runner and the window of the desktop build (--build, default
build/) give what the page's runs are compared with."""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import traceback

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "web"))
import cdp  # noqa: E402

W, H = 540, 960          # the scripted runs' screen
CLOCK = "2026-12-01T12:00:00"
DUMPS = "document.getElementById('hv-dumps').textContent"


class Site:
    """The site served on 127.0.0.1, with the tests' scripts beside the page."""

    def __init__(self, site):
        self.dir = tempfile.mkdtemp(prefix="hv-site-")
        shutil.copytree(site, self.dir, dirs_exist_ok=True)
        self.proc = subprocess.Popen([sys.executable, os.path.join(ROOT, "tools", "web", "serve.py"), "--dir", self.dir,
                                      "--port", "0", "--quiet"], stdout=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        self.url = line.split(" at ")[1].strip()

    def add(self, name, text):
        with open(os.path.join(self.dir, name), "w") as f:
            f.write(text)

    def close(self):
        self.proc.terminate()
        self.proc.wait(10)
        shutil.rmtree(self.dir, ignore_errors=True)


def page_script(browser, site, name, text, extra="", timeout=120):
    """Runs a script in the page; its dumps as dicts (the last is {"done": true})."""
    site.add(name, text)
    browser.navigate(f"{site.url}index.html?script={name}&seed=1&clock={CLOCK}&screen={W}x{H}{extra}")
    browser.wait_for(f"(function(){{ var t = document.getElementById('hv-dumps'); return t && /\"done\"|\"error\"/.test(t.textContent); }})()",
                     timeout)
    lines = [json.loads(l) for l in browser.eval(DUMPS).strip().split("\n")]
    if "error" in lines[-1]:
        raise AssertionError(f"the page's script failed: {lines[-1]['error']}; console: {browser.console[-10:]}")
    return lines


def headless_script(build, text, data):
    """The same script through the headless runner; its dumps."""
    r = subprocess.run([os.path.join(build, "hollyvane"), "--headless", "--data-dir", data, "--seed", "1", "--clock", CLOCK,
                        "--screen", f"{W}x{H}", "--script", "-"], input=text, capture_output=True, text=True, timeout=300)
    if r.returncode != 0:
        raise AssertionError("headless run failed: " + r.stderr)
    return [json.loads(l) for l in r.stdout.strip().split("\n") if l.startswith("{")]


def summary(d):
    """What a run must agree on: the scene, the UI's shown texts, the store."""
    return {"scene": d["scene"], "frame": d["frame"],
            "ui": sorted((u["path"], u.get("text") or "") for u in d["ui"] if u.get("visible")),
            "store": d["store"]}


def image_difference(a, b):
    """ImageMagick's normalised RMSE of two pictures (0 the same, 1 opposite)."""
    r = subprocess.run(["compare", "-metric", "RMSE", a, b, "null:"], capture_output=True, text=True)
    return float(r.stderr.split("(")[1].split(")")[0])


def image_spread(path):
    """Standard deviation of the picture's grey levels (0 for a blank page)."""
    r = subprocess.run(["convert", path, "-colorspace", "gray", "-format", "%[fx:standard_deviation]", "info:"],
                       capture_output=True, text=True, check=True)
    return float(r.stdout)


# The tests ---------------------------------------------------------------

def test_home_screen_pixels(ctx):
    """The home screen comes up and looks like the window's home screen."""
    script = "frames 30\n"
    b = ctx.browser()
    dumps = page_script(b, ctx.site, "home.txt", script, extra="")
    assert dumps[-1] == {"done": True}
    shot = os.path.join(ctx.tmp, "web-home.png")
    with open(shot, "wb") as f:
        f.write(b.screenshot())
    subprocess.run(["convert", shot, "-crop", f"{W}x{H}+0+0", "+repage", shot], check=True)
    # The window draws the same frame with llvmpipe.
    ref = os.path.join(ctx.tmp, "window-home.png")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", LP_NUM_THREADS="2")
    subprocess.run([os.path.join(ctx.build, "hollyvane"), "--data-dir", os.path.join(ctx.tmp, "win"), "--seed", "1", "--clock", CLOCK,
                    "--screen", f"{W}x{H}", "--script", "-"], input=script + f"screenshot {ref}\n", text=True, env=env, check=True,
                   capture_output=True, timeout=300)
    vh = int(b.eval("window.innerHeight"))
    subprocess.run(["convert", ref, "-crop", f"{W}x{min(H, vh)}+0+0", "+repage", ref], check=True)
    subprocess.run(["convert", shot, "-crop", f"{W}x{min(H, vh)}+0+0", "+repage", shot], check=True)
    spread = image_spread(shot)
    diff = image_difference(shot, ref)
    assert spread > 0.1, f"the page is nearly blank (spread {spread})"
    # Two rasterisers: edges and snowflakes differ a little, a missing layer a lot.
    assert diff < 0.08, f"the page's home screen differs from the window's (RMSE {diff}); see {shot} and {ref}"
    ctx.keep(shot, ref)


SCRIPT = """frames 10
dump
press Canvas/HomePanel/NorthPoleButton
frames 30
dump
load packingGiftsScene
frames 60
dump
load danceScene
frames 60
dump
store set webTest 7
frames 2
dump
"""


def test_script_matches_headless(ctx):
    """North Pole menu, a workshop game and the dance show: the page's dumps say what the headless runner's say."""
    b = ctx.browser()
    page = page_script(b, ctx.site, "tour.txt", SCRIPT)
    assert page[-1] == {"done": True}
    page = page[:-1]
    ref = headless_script(ctx.build, SCRIPT, os.path.join(ctx.tmp, "tour"))
    assert len(page) == len(ref) == 5, (len(page), len(ref))
    assert [d["scene"] for d in page] == ["main", "northpolemenu", "packingGiftsScene", "danceScene", "danceScene"], [d["scene"] for d in page]
    for i, (p, r) in enumerate(zip(page, ref)):
        assert summary(p) == summary(r), f"dump {i}: page {summary(p)} != headless {summary(r)}"
    assert page[-1]["store"].get("webTest") == 7


def test_reload_keeps_progress(ctx, rounds=1):
    """What one page load wrote is there after the browser is closed and opened again on the same profile."""
    profile = os.path.join(ctx.tmp, "profile")
    for n in range(rounds):
        b = cdp.Browser(profile=profile)
        try:
            page_script(b, ctx.site, "write.txt", f"store set reloadTest {100 + n}\nframes 1\n")
            # The copy to IndexedDB is asynchronous: the page says when it is through.
            b.wait_for("hvPage.saved()", 10)
        finally:
            b.close()
        b = cdp.Browser(profile=profile)
        try:
            d = page_script(b, ctx.site, "read.txt", "dump\n")
            assert d[0]["store"].get("reloadTest") == 100 + n, f"round {n}: store after the reload: {d[0]['store']}"
        finally:
            b.close()


def test_click_reaches_a_button(ctx):
    """A real mouse click on the page (the browser's own event path) presses the Countdown button."""
    b = ctx.browser()
    b.navigate(f"{ctx.site.url}index.html?seed=1&clock={CLOCK}")
    b.wait_for("window.hvFirstFrame", 60)
    b.pump(0.5)
    w, h = b.eval("[Module.canvas.clientWidth, Module.canvas.clientHeight]")
    # Where the headless runner puts the button on a screen of the page's size.
    d = headless_script_sized(ctx.build, w, h, os.path.join(ctx.tmp, "click"))
    rect = next(u["rect"] for u in d["ui"] if u["path"].endswith("CountdownButton"))
    x, y = rect[0] + rect[2] / 2, h - (rect[1] + rect[3] / 2)  # UI rects are from the bottom left
    assert b.eval("Module.hvScene()") == "main"
    b.click(x, y)
    b.wait_for("Module.hvScene() === 'countdown'", 30)


def test_turned_scene_keeps_its_shape(ctx):
    """A landscape game in a portrait page is drawn at its own shape between bars, not stretched over the page;
    a click lands where it is drawn; turning the page fills it; home fills the portrait page again."""
    b = ctx.browser()
    b.navigate(f"{ctx.site.url}index.html?seed=1&clock={CLOCK}")
    b.wait_for("window.hvFirstFrame", 60)
    shape = ("(function () { var c = Module.canvas, r = c.getBoundingClientRect();"
             " return [c.width, c.height, r.left, r.top, r.width, r.height, innerWidth, innerHeight]; })()")

    def settled(scene, landscape, fills):
        b.wait_for(f"Module.hvScene() === '{scene}'", 30)
        for _ in range(100):
            cw, ch, left, top, w, h, pw, ph = b.eval(shape)
            if (cw > ch) == landscape and (abs(w - pw) < 1 and abs(h - ph) < 1) == fills:
                break
            b.pump(0.05)
        assert (cw > ch) == landscape, f"{scene}: canvas {cw}x{ch}"
        assert abs(cw / ch - w / h) < 0.01, f"{scene}: {cw}x{ch} drawn stretched to {w}x{h} CSS pixels"
        assert (abs(w - pw) < 1 and abs(h - ph) < 1) == fills, f"{scene}: {w}x{h} at ({left}, {top}) in a {pw}x{ph} page"
        assert abs(left - (pw - w) / 2) <= 1 and abs(top - (ph - h) / 2) <= 1, f"{scene}: not centred: ({left}, {top})"
        return cw, left, top, w, h

    b.eval("Module.ccall('hv_load', 'number', ['string'], ['packingGiftsScene'])")
    cw, left, top, w, h = settled("packingGiftsScene", landscape=True, fills=False)
    rect = next(u["rect"] for u in b.eval("Module.hvDump()")["ui"] if u["path"] == "Canvas/PauseButton")
    k = w / cw  # canvas pixels (UI rects, from the bottom left) to CSS pixels
    x, y = left + (rect[0] + rect[2] / 2) * k, top + h - (rect[1] + rect[3] / 2) * k
    b.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
    b.click(x, y)
    b.wait_for("Module.hvDump().classWide.PackingGiftsSceneManager.isPaused", 10)
    b.emulate(H, W)  # the page turned to landscape
    settled("packingGiftsScene", landscape=True, fills=True)
    b.emulate(W, H)
    b.eval("Module.ccall('hv_load', 'number', ['string'], ['main'])")
    settled("main", landscape=False, fills=True)


def headless_script_sized(build, w, h, data):
    r = subprocess.run([os.path.join(build, "hollyvane"), "--headless", "--data-dir", data, "--seed", "1", "--clock", CLOCK,
                        "--screen", f"{w}x{h}", "--script", "-"], input="frames 2\ndump\n", capture_output=True, text=True, timeout=300)
    return json.loads(r.stdout.strip().split("\n")[-1])


def test_storage_refused_still_plays(ctx):
    """In a frame the browser gives no storage (a sandboxed frame has no origin), the page says so and the game plays."""
    # The frame in the page's own process, so the protocol reaches it from the page.
    b = cdp.Browser(extra_flags=("--disable-site-isolation-trials", "--disable-features=IsolateOrigins,site-per-process"))
    ctx.browsers.append(b)
    ctx.site.add("refused.txt", "frames 5\nstore set refusedTest 3\nframes 2\ndump\n")
    ctx.site.add("sandboxed.html", f'<!doctype html><iframe id="f" sandbox="allow-scripts" width="{W}" height="{H}" '
                 f'src="index.html?script=refused.txt&seed=1&clock={CLOCK}&screen={W}x{H}"></iframe>')
    b.navigate(f"{ctx.site.url}sandboxed.html")
    frame_id = None
    end = time.time() + 60
    while frame_id is None and time.time() < end:
        tree = b.call("Page.getFrameTree")["frameTree"]
        for child in tree.get("childFrames", []):
            if "index.html" in child["frame"].get("url", ""):
                frame_id = child["frame"]["id"]
        b.pump(0.1)
    assert frame_id, "the sandboxed frame did not load"
    ctx_id = b.call("Page.createIsolatedWorld", frameId=frame_id)["executionContextId"]

    def in_frame(expr):
        r = b.call("Runtime.evaluate", expression=expr, contextId=ctx_id, returnByValue=True)
        return r["result"].get("value")
    end = time.time() + 120
    while not (in_frame(f"{DUMPS}") or "").count('"done"') and time.time() < end:
        b.pump(0.2)
    lines = [json.loads(l) for l in in_frame(DUMPS).strip().split("\n")]
    assert lines[-1] == {"done": True}, lines[-1]
    assert lines[0]["scene"] == "main" and lines[0]["store"].get("refusedTest") == 3
    msg = in_frame("document.getElementById('hv-message').style.display + '|' + document.getElementById('hv-message').textContent")
    assert msg.startswith("block|") and "progress" in msg, msg


def map_label(dump):
    return next((g["text"] for g in dump["gui"] if g["kind"] == "label"), "")


def test_settings_file_beside_the_page(ctx):
    """settings.ini beside the page is read like the desktop's settings file; the address wins over it; a file the
    game cannot use is set aside with a message and the game plays on."""
    script = "load one\nseconds 3\ndump\n"
    unknown = "Your location is unknown"
    cases = [  # file, the address's extra, the map's label has `unknown`, the message bar's text
        ("# beside the page\n[map]\naddress =\n\n[]\nlocation = failed\n", "", True, ""),
        ("location = failed\n", "&location=40,-3", False, ""),
        ("location = failed\nnot a setting line\n", "", False, "settings.ini:2: expected KEY = VALUE"),
        ("location = nowhere\n", "", False, "settings.ini:1: location:"),
        (None, "", False, ""),
    ]
    b = ctx.browser()
    path = os.path.join(ctx.site.dir, "settings.ini")
    try:
        for text, extra, want_unknown, want_message in cases:
            if text is None:
                os.remove(path)
            else:
                ctx.site.add("settings.ini", text)
            d = page_script(b, ctx.site, "settings.txt", script, extra=extra)
            label = map_label(d[0])
            assert (unknown in label) == want_unknown, (text, extra, label)
            message = b.eval("document.getElementById('hv-message').textContent")
            if want_message:
                assert want_message in message and "The game plays without it" in message, (text, message)
                assert "/config" not in message, message  # the page's own path means nothing to the player
            else:
                assert message == "", (text, message)
    finally:
        if os.path.exists(path):
            os.remove(path)


def page_dump(b):
    return b.eval("Module.hvDump()")


def game_frames(b, n):
    """Waits until the game has stepped n more frames."""
    f = page_dump(b)["frame"]
    b.wait_for(f"Module.hvDump().frame >= {f + n}", 30, poll=0.01)


def map_camera(b):
    d = page_dump(b)
    cam = next(o for o in d["objects"] if o["name"] == "mapCamera")
    return cam["camera"]["fieldOfView"]


def test_pinch_zooms_the_map(ctx):
    """Two real fingers (the browser's touch events) spreading apart on the map zoom it in; coming together, out."""
    b = ctx.browser()
    b.emulate(W, H, touch=True)
    page_script(b, ctx.site, "map.txt", "load one\nframes 10\n", extra="&play")
    cx, cy = W / 2, H / 2
    fov = [map_camera(b)]
    for spread in (1, -1):  # apart, then together
        far = 40 + 160 * (spread < 0)
        b.touch("touchStart", [(1, cx - far, cy), (2, cx + far, cy)])
        for i in range(1, 21):
            d = far + spread * 8 * i
            b.touch("touchMove", [(1, cx - d, cy), (2, cx + d, cy)])
            game_frames(b, 1)  # each move seen by a frame of its own, however slow the machine
        b.touch("touchEnd", [])
        game_frames(b, 3)
        fov.append(map_camera(b))
    assert fov[1] < fov[0] - 5, f"spreading the fingers did not zoom in: field of view {fov}"
    assert fov[2] > fov[1] + 5, f"bringing them together did not zoom out: field of view {fov}"
    assert page_dump(b)["scene"] == "one"


def test_tap_reaches_a_button(ctx):
    """A one-finger tap on a touch screen presses the Countdown button; the mouse plays no part."""
    b = ctx.browser()
    b.emulate(W, H, touch=True, mobile=True)
    b.navigate(f"{ctx.site.url}index.html?seed=1&clock={CLOCK}")
    b.wait_for("window.hvFirstFrame", 60)
    b.pump(0.5)
    assert b.eval("matchMedia('(pointer: coarse)').matches"), "the emulated screen is no touch screen"
    d = page_dump(b)
    h = b.eval("Module.canvas.clientHeight")
    sw, sh = b.eval("[Module.canvas.width, Module.canvas.height]")
    # UI rects are in the canvas's pixels from the bottom left; touches in CSS pixels from the top left.
    rect = next(u["rect"] for u in d["ui"] if u["path"].endswith("CountdownButton"))
    k = b.eval("Module.canvas.clientWidth") / sw
    x, y = (rect[0] + rect[2] / 2) * k, h - (rect[1] + rect[3] / 2) * (h / sh)
    assert d["scene"] == "main"
    b.touch("touchStart", [(7, x, y)])
    b.pump(0.1)
    b.touch("touchEnd", [])
    b.wait_for("Module.hvScene() === 'countdown'", 30)


TESTS = [test_home_screen_pixels, test_script_matches_headless, test_reload_keeps_progress, test_click_reaches_a_button,
         test_storage_refused_still_plays, test_settings_file_beside_the_page, test_pinch_zooms_the_map, test_tap_reaches_a_button,
         test_turned_scene_keeps_its_shape]


class Context:
    def __init__(self, site, build, tmp):
        self.site, self.build, self.tmp = site, build, tmp
        self.browsers = []
        self.kept = []

    def browser(self):
        b = cdp.Browser()
        self.browsers.append(b)
        return b

    def keep(self, *files):
        self.kept += files

    def end(self):
        for b in self.browsers:
            b.close()
        self.browsers = []


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--site", default=os.path.join(ROOT, "build-web", "site"))
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("-k", default="")
    ap.add_argument("--reload-rounds", type=int, default=1)
    a = ap.parse_args()
    site = Site(a.site)
    tmp = tempfile.mkdtemp(prefix="hv-browser-test-")
    failed = 0
    try:
        for t in TESTS:
            if a.k not in t.__name__:
                continue
            ctx = Context(site, a.build, tmp)
            t0 = time.time()
            try:
                if t is test_reload_keeps_progress:
                    t(ctx, a.reload_rounds)
                else:
                    t(ctx)
                print(f"ok    {t.__name__} ({time.time() - t0:.1f} s)", flush=True)
            except Exception:
                failed += 1
                print(f"FAIL  {t.__name__} ({time.time() - t0:.1f} s)", flush=True)
                traceback.print_exc()
                for b in ctx.browsers:
                    print("  console:", *b.console[-15:], sep="\n    ")
            finally:
                ctx.end()
    finally:
        site.close()
        if not failed and not os.environ.get("HV_KEEP_TEST_DIRS"):
            shutil.rmtree(tmp, ignore_errors=True)
        else:
            print("kept", tmp)
    print(f"browser tests: {failed} failed" if failed else "browser tests: all passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
