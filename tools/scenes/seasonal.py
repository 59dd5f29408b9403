#!/usr/bin/env python3
"""Writes the seasonal scenes: "tree" (the decorated tree), "popigloo" (the
igloo game) and "countdown". Run with --check to print where the igloos land
on a 1080 x 1920 screen instead of writing files."""
import math
import sys

from common import (cabin, fir, snowman, DARK_WOOD, GOLD, PINE, RED, WHITE, WINDOW, back_button, bind, camera, comp, full_panel,
                    gift, glowing, ground, igloo_dome, mesh, obj, part, pine, project, rect, run, santa,
                    sky_dots, snowfall)


def decorated_tree():
    kids = [
        part("Trunk", "cylinder", DARK_WOOD, [0, 0.5, 0], [0.7, 1.0, 0.7]),
        part("Tier1", "cone", PINE, [0, 1.9, 0], [4.2, 2.4, 4.2]),
        part("Tier2", "cone", [0.1, 0.48, 0.22], [0, 3.3, 0], [3.3, 2.2, 3.3]),
        part("Tier3", "cone", [0.12, 0.52, 0.24], [0, 4.6, 0], [2.4, 2.0, 2.4]),
        part("Tier4", "cone", [0.14, 0.56, 0.26], [0, 5.7, 0], [1.5, 1.6, 1.5]),
        part("Star", "sphere", GOLD, [0, 6.65, 0], [0.55, 0.55, 0.55], **glowing(GOLD)),
        part("StarRayA", "box", GOLD, [0, 6.65, 0], [0.9, 0.16, 0.16], [0, 0, 30], **glowing(GOLD)),
        part("StarRayB", "box", GOLD, [0, 6.65, 0], [0.9, 0.16, 0.16], [0, 0, -30], **glowing(GOLD)),
        part("StarRayC", "box", GOLD, [0, 6.65, 0], [0.16, 0.9, 0.16], **glowing(GOLD)),
    ]
    colours = [RED, GOLD, [0.2, 0.45, 0.95], [0.85, 0.85, 0.9], [0.8, 0.2, 0.7], [1.0, 0.5, 0.1]]
    tiers = [(1.9, 4.2, 2.4), (3.3, 3.3, 2.2), (4.6, 2.4, 2.0), (5.7, 1.5, 1.6)]  # centre, width, height

    def surface(y):
        """Radius of the crown at height y: the widest tier there."""
        r = 0.0
        for cy, w, h in tiers:
            top, bottom = cy + h / 2, cy - h / 2
            if bottom <= y <= top:
                r = max(r, w / 2 * (top - y) / h)
        return r
    # Baubles in a spiral down the tiers: (height, radius of the cone there).
    n = 0
    for tier, (y0, y1, r0, r1, count) in enumerate([(1.0, 2.9, 1.95, 0.95, 9), (2.4, 4.2, 1.55, 0.75, 8),
                                                     (3.8, 5.4, 1.1, 0.45, 6), (5.1, 6.2, 0.68, 0.2, 4)]):
        for i in range(count):
            t = (i + 0.5) / count
            y = y0 + (y1 - y0) * t * 0.55
            r = surface(y) + 0.02
            a = math.radians(i * 360.0 / count + tier * 23)
            c = colours[n % len(colours)]
            n += 1
            kids.append(part("Bauble%d" % n, "sphere", c, [round(r * math.sin(a), 3), round(y, 3), round(r * math.cos(a), 3)],
                             [0.3, 0.3, 0.3], emission=[c[0] * 0.25, c[1] * 0.25, c[2] * 0.25, 1]))
    # A garland of small lights winding round.
    for i in range(28):
        t = i / 27.0
        y = 1.0 + 5.2 * t
        r = surface(y) + 0.02
        a = math.radians(i * 47)
        kids.append(part("Light%d" % (i + 1), "sphere", WINDOW, [round(r * math.sin(a), 3), round(y, 3), round(r * math.cos(a), 3)],
                         [0.13, 0.13, 0.13], **glowing(WINDOW)))
    return obj("Tree", [0, 0, 0], children=kids, components=[comp("RotationNewTreeScript")])


def tree():
    objects = [
        camera([0, 4.2, -12.5], [8, 0, 0], [0.03, 0.05, 0.16], fov=55),
        obj("Moonlight", rot=[35, -30, 0], light={"type": "directional", "color": [0.85, 0.88, 1.0], "intensity": 0.9}),
        obj("TreeGlow", [0, 4, -3], light={"type": "point", "color": [1, 0.85, 0.6], "intensity": 2, "range": 12}),
        ground(60),
        sky_dots(3, 16, 40, 30, 9),
        decorated_tree(),
        gift("GiftBoxRed", [-1.7, 0, -1.4], [0.9, 0.7, 0.9], RED, GOLD, 20),
        gift("GiftBoxBlue", [1.6, 0, -1.6], [0.8, 0.9, 0.8], [0.15, 0.35, 0.85], WHITE, -15),
        gift("GiftBoxGreen", [0.3, 0, -2.3], [0.7, 0.5, 0.7], [0.1, 0.55, 0.25], RED, 40),
        gift("GiftBoxGold", [-0.9, 0, -2.4], [0.5, 0.45, 0.5], GOLD, [0.7, 0.1, 0.6], -30),
        pine("PineA", [-7, 0, 10], 5), pine("PineB", [7.5, 0, 12], 6), pine("PineC", [-4, 0, 16], 4.5),
        obj("Canvas", ui=full_panel(), children=[
            obj("Heading", ui=rect("text", [0.5, 1], [0, -150], [1000, 150], text="Merry Christmas!",
                                    fontSize=88, textColor=[1, 0.88, 0.5, 1])),
            obj("SwipeHint", ui=rect("text", [0.5, 0], [0, 330], [1000, 100], text="Swipe left or right to spin the tree",
                                      fontSize=46, textColor=[0.12, 0.18, 0.4, 1])),
            back_button([0.5, 0], [0, 170], [420, 140], [bind("Tree", "RotationNewTreeScript", "goBack")], font=60),
        ]),
        obj("Screen", components=[comp("ScreenLoggerScript")]),
    ]
    return {"name": "tree", "fog": {"enabled": True, "color": [0.04, 0.06, 0.18], "density": 0.02},
            "ambient": [0.35, 0.38, 0.5], "objects": objects}


IGLOO_CAMERA = ([0, 9, -36], [20, 0, 0])
IGLOO_FOV = 40
# Three rows packed close, so the back rows peek out behind the front ones
# (a finger held on a popped igloo reaches the one behind it).
IGLOOS = [(-2.8, -16.5, 1.5), (0.4, -16.9, 1.4), (3.4, -16.0, 1.3),
          (-3.6, -13.0, 1.6), (-0.9, -12.9, 1.6), (2.2, -13.4, 1.5),
          (-1.8, -9.6, 1.8), (1.4, -9.4, 1.8), (4.4, -10.2, 1.6)]


# The Santa template's arms shortened and raised (x mirrored on the right).
SANTA_CHEERING = [{"name": "Arm" + side, "position": [sx * 0.69, 1.53, 0], "rotation": [0, 0, sx * -40],
                   "scale": [0.26, 0.35, 0.26]} for side, sx in (("L", -1), ("R", 1))] + \
                 [{"name": "Mitten" + side, "position": [sx * 0.92, 1.8, 0]} for side, sx in (("L", -1), ("R", 1))]


def burst(name, chunk_color, flash_color, chunks=10):
    """A burst template: chunks around the middle fly out along where they
    sit, a flash swells and fades (component IglooBurst)."""
    kids = [part("Flash", "sphere", flash_color, [0, 1.0, 0], [2.6, 2.6, 2.6], unlit=True)]
    for i in range(chunks):
        a = i * 2 * math.pi / chunks
        up = 0.5 + (i % 3) * 0.25
        size = 0.32 + (i % 4) * 0.08
        kids.append(part("Chunk%d" % (i + 1), "box", chunk_color,
                         [round(math.cos(a) * 0.6, 3), round(up, 3), round(math.sin(a) * 0.6, 3)],
                         [size, size * 0.8, size], [i * 37 % 90, i * 53 % 180, 0]))
    return obj(name, children=kids, components=[comp("IglooBurst")])


def popigloo():
    igloos = []
    for i, (x, z, r) in enumerate(IGLOOS):
        o = igloo_dome("Igloo", [x, 0, z], r, [-15, 10, 25, -30, 5, 20, -10, 15, 30][i])
        o["collider"] = {"shape": "sphere", "radius": r}
        igloos.append(o)
    # Turned round so that its own -z runs away from the camera: the game
    # sends it off from the front row into the distance, facing the player,
    # its board on a pole high above the igloo roofs, clear of taps
    # aimed at the domes.
    sign = obj("TryAgain", [60, 0.5848703, -18.95571], [0, 180, 0], children=[
        part("Post", "cylinder", DARK_WOOD, [0, 1.3, 0], [0.14, 2.6, 0.14]),
        obj("Board", [0, 3.4, 0], [0, 180, 0], [3.2, 1.6, 0.08], mesh=mesh("box", WHITE, picture="tryagain")),
    ], collider={"shape": "box", "center": [0, 3.4, 0], "size": [3.2, 1.6, 0.3]})
    objects = [
        camera(*IGLOO_CAMERA, background=[0.35, 0.55, 0.85], fov=IGLOO_FOV),
        obj("Sun", rot=[40, -35, 0], light={"type": "directional", "color": [1, 0.97, 0.92], "intensity": 1.1}),
        ground(200, [0.74, 0.82, 0.94]),
        part("Mountains", "cone", [0.82, 0.88, 0.97], [-8, 4, 30], [22, 10, 8]),
        part("MountainsB", "cone", [0.75, 0.82, 0.95], [10, 5, 34], [26, 12, 8]),
        pine("PineA", [-9, 0, 8], 5), pine("PineB", [9.5, 0, 10], 5.5), pine("PineC", [-7, 0, -16], 3.5),
        pine("PineD", [7.5, 0, -15], 3.8),
        # Under the snow until the igloo hiding him pops; then he cheers.
        santa([0, -20, 0], 0.92, collider={"shape": "box", "center": [0, 1.42, 0], "size": [1.3, 2.85, 1.1]},
              children=SANTA_CHEERING),
        sign,
    ] + igloos + [
        obj("ExplodeSoundEmptyObject", audio=["explode"]),
        obj("ChimeSoundEmptyObject", audio=["chime"]),
        obj("Canvas", ui=full_panel(), children=[
            obj("Heading", ui=rect("text", [0.5, 1], [0, -140], [1000, 130], text="Where is Santa?",
                                    fontSize=84, textColor=[0.75, 0.05, 0.1, 1])),
            obj("HintText", ui=rect("text", [0.5, 1], [0, -250], [1000, 90], text="Tap the igloos to find him",
                                     fontSize=48, textColor=[0.1, 0.15, 0.35, 1])),
            # Low on the snow in front of the igloos: the try-again sign flies
            # off above them, towards the horizon, and never crosses it.
            obj("FoundBanner", ui=rect("panel", [0.5, 0], [0, 430], [860, 170], color=[0.75, 0.08, 0.12, 0.92],
                                        raycast=False), children=[
                obj("FoundText", ui=rect("text", [0.5, 0.5], [0, 0], [840, 150], text="You found Santa!",
                                          fontSize=80, textColor=[1, 0.9, 0.5, 1], raycast=False)),
            ]),
            back_button([0.5, 0], [0, 150], [420, 140], [bind("Game", "IglooSceneCS", "goBack")], font=60),
        ]),
        obj("Game", components=[comp("IglooSceneCS", burst="IglooBurst", foundBurst="SantaSparkle",
                                     foundBanner="Canvas/FoundBanner"), comp("ScreenLoggerScript")]),
    ]
    return {"name": "popigloo", "fog": {"enabled": True, "color": [0.75, 0.85, 0.97], "density": 0.008},
            "ambient": [0.55, 0.6, 0.7], "objects": objects}


def countdown():
    """A night garden like the home screen's: the sky picture with the moon,
    hills and far firs, the decorated fir with gifts under it, a cabin with
    a lit window, a snowman and a lantern path in front."""
    hill = [0.82, 0.88, 0.98]
    lanterns = []
    for i, (x, z) in enumerate([(-4.6, 4.5), (4.8, 4.2), (-6.4, 7.5), (6.8, 7.8)]):
        lanterns += [part("LanternPost%d" % i, "cylinder", DARK_WOOD, [x, -2.4, z], [0.08, 1.2, 0.08]),
                     part("Lantern%d" % i, "sphere", WINDOW, [x, -1.75, z], [0.26, 0.26, 0.26], **glowing(WINDOW))]
    stones = [part("PathStone%d" % i, "cylinder", [0.72, 0.78, 0.9], [round(0.6 * math.sin(i), 3), -2.98, 3 + 1.6 * i],
                   [0.9, 0.02, 0.6]) for i in range(6)]
    objs = [
        camera([0, 1, -10], [5, 0, 0], [0.05, 0.07, 0.2]),
        obj("Moonlight", None, [40, -30, 0], light={"type": "directional", "color": [0.85, 0.9, 1], "intensity": 0.9}),
        obj("WindowGlow", [5.5, -1.5, 14], light={"type": "point", "color": [1, 0.7, 0.35], "intensity": 1.4, "range": 6}),
        part("Sky", "quad", [1, 1, 1], [0, 10, 60], [150, 110, 1], picture="ui-sky", unlit=True),
        part("MoonGlow", "quad", [0.85, 0.9, 1, 0.55], [9, 12, 45], [12, 12, 1], picture="ui-glow", unlit=True),
        part("Moon", "sphere", [1, 0.97, 0.82], [9, 12, 44], [3.6, 3.6, 3.6], unlit=True),
        obj("Ground", [0, -3, 10], None, [40, 1, 40], mesh=mesh("plane", [0.92, 0.95, 1])),
        obj("Hills", children=[
            part("Hill1", "sphere", hill, [-14, -3.5, 34], [26, 7, 14]),
            part("Hill2", "sphere", hill, [12, -3.5, 38], [30, 9, 14]),
            part("Hill3", "sphere", hill, [-2, -3.5, 44], [34, 8, 14]),
        ]),
        fir("FarFir1", [-9, -3, 26], 1.5), fir("FarFir2", [11, -3, 30], 1.8), fir("FarFir3", [-3.5, -3, 32], 1.3),
        cabin([6.2, -3, 17], -20),
        obj("Tree", [3.2, -3, 9], None, None, children=[
            fir("Fir", [0, 0, 0], 0.95),
            obj("TreeStar", [0, 4.15, 0], None, [0.5, 0.5, 0.12], mesh=mesh("box", GOLD, unlit=True),
                components=[comp("RotateObject", axisSpeed=[0, 60, 0])]),
        ]),
        obj("Gifts", children=[
            gift("GiftBox1", [2.0, -3, 7.6], [0.7] * 3, [0.85, 0.12, 0.15], [1, 0.82, 0.2], -10, bow=False),
            gift("GiftBox2", [2.8, -3, 7.0], [0.5] * 3, [0.15, 0.45, 0.85], WHITE, 5, bow=False),
            gift("GiftBox3", [4.4, -3, 7.4], [0.6] * 3, [0.2, 0.6, 0.3], [0.9, 0.15, 0.15], 20, bow=False),
        ]),
        snowman([-6.5, -3, 13], 25),
        obj("Path", children=stones + lanterns),
        # A garden fence across the front, so the snow nearest the camera is not bare.
        obj("Fence", children=[part("FencePost%d" % i, "box", [0.5, 0.32, 0.18], [-5.6 + 1.6 * i, -2.45, 1.2], [0.16, 1.1, 0.16])
                               for i in range(8) if i not in (3, 4)] + [
            part("FenceRailL", "box", [0.55, 0.36, 0.2], [-3.9, -2.3, 1.2], [3.6, 0.12, 0.08]),
            part("FenceRailR", "box", [0.55, 0.36, 0.2], [3.9, -2.3, 1.2], [3.6, 0.12, 0.08]),
            part("FenceSnowL", "box", [0.96, 0.97, 1], [-3.9, -2.22, 1.2], [3.6, 0.05, 0.14]),
            part("FenceSnowR", "box", [0.96, 0.97, 1], [3.9, -2.22, 1.2], [3.6, 0.05, 0.14]),
            part("Drift1", "sphere", [0.9, 0.93, 1], [-4.5, -3, 2.8], [3.2, 0.8, 1.6]),
            part("Drift2", "sphere", [0.9, 0.93, 1], [4.8, -3, 3.2], [3.6, 0.9, 1.8]),
        ]),
        santa([-2.8, -3, 8], 1.1, [comp("SantaSwivel")]),
        snowfall(14, [0, 0, 8]),
        obj("Countdown", components=[
            comp("CountdownScriptCS",
                 labelStyle={"textColor": [1, 0.95, 0.8, 1], "align": "upper-left", "wordWrap": True},
                 backButtonStyle={"background": "countdown-back", "backgroundColor": [0, 0, 0, 0]}),
            comp("ScreenLoggerScript"), comp("AdsInitializer"), comp("BannerAdScript"),
        ]),
    ]
    return {"name": "countdown", "fog": {"enabled": True, "color": [0.1, 0.13, 0.28], "density": 0.012},
            "ambient": [0.32, 0.36, 0.5], "objects": objs}


def check():
    for x, z, r in IGLOOS:
        print("Igloo     ", ["%.0f" % v for v in project(IGLOO_CAMERA, [x, r * 0.5, z], fov=IGLOO_FOV)])
    print("TryAgain  ", ["%.0f" % v for v in project(IGLOO_CAMERA, [-2.166311, 0.5848703, -18.95571], fov=IGLOO_FOV)])


if __name__ == "__main__":
    if "--check" in sys.argv:
        check()
    else:
        run("seasonal.py", scenes=[tree(), popigloo(), countdown()],
            templates=[burst("IglooBurst", [0.93, 0.96, 1.0], [1, 1, 1, 0.85]),
                       burst("SantaSparkle", GOLD, [1, 0.9, 0.4, 0.7], chunks=14)])
