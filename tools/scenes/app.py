#!/usr/bin/env python3
"""Writes the app's scenes: "main" (the home screen) and "northpolemenu" (the
North Pole village, where a tap picks a game). Run with --check to print
where the village's pickable things land on a 1080 x 1920 screen instead of
writing files."""
import math
import sys

from common import (cabin, fir, gui_card_styles, snowman, BUTTON_GREEN, DARK_WOOD, GOLD, RED, SNOW, WHITE, WINDOW, back_button, bind, button,
                    camera, comp, full_panel, gift, glowing, ground, igloo_dome, label, mesh, obj, part, pine,
                    project, rect, rot_x, run, sky_dots)

# ================================================================ main

# The home screen's night sky: (x, y, size) at z = 55.
MAIN_STARS = [
    (-14.09, 12.83, 0.237), (-34.21, 25.15, 0.186), (-35.36, 24.24, 0.127), (-5.31, 10.24, 0.136),
    (-6.04, 34.46, 0.142), (-22.14, 28.08, 0.291), (6.17, 20.69, 0.296), (-36.27, 35.47, 0.172),
    (-28.46, 11.77, 0.176), (25.29, 13.78, 0.225), (11.11, 19.92, 0.219), (-34.98, 9.91, 0.157),
    (14.43, 21.68, 0.177), (6.84, 22.5, 0.174), (23.55, 30.37, 0.164), (5.95, 24.81, 0.278),
    (18.36, 17.21, 0.296), (-30.55, 21.38, 0.256), (-27.84, 23.65, 0.127), (13.46, 32.47, 0.223),
    (30.04, 18.04, 0.245), (7.55, 26.56, 0.202), (27.2, 38.23, 0.205), (13.13, 9.94, 0.246),
    (11.77, 39.78, 0.268), (-17.23, 20.35, 0.24), (-38.19, 22.77, 0.15), (-30.63, 9.89, 0.258),
    (-29.65, 15.92, 0.19), (29.71, 10.58, 0.201), (3.96, 36.27, 0.267), (29.12, 16.91, 0.195),
    (-11.3, 36.29, 0.292), (-27.93, 13.64, 0.162), (-21.33, 23.52, 0.226), (-18.98, 8.13, 0.195),
    (-10.46, 26.12, 0.292), (15.24, 24.5, 0.231), (14.1, 9.73, 0.282), (22.4, 35.98, 0.264),
]

# Drifting flakes on the home screen: (anchor, size, opacity).
MAIN_FLAKES = [
    ([0.1, 0.93], 70, 0.7), ([0.88, 0.9], 90, 0.6), ([0.2, 0.72], 50, 0.45), ([0.8, 0.75], 60, 0.5),
    ([0.05, 0.6], 40, 0.35), ([0.95, 0.62], 45, 0.4), ([0.5, 0.97], 40, 0.4), ([0.32, 0.86], 34, 0.35),
    ([0.68, 0.84], 38, 0.4),
]

PRIVACY_TEXT = (
    "Hollyvane keeps your game progress on this device only.\n\n"
    "To show Santa on the map, the game uses an approximate position of your device. The position is sent to "
    "the map service only to draw the map, and it is not stored.\n\n"
    "On first start the game registers a random device identifier, the device name and model with our server, "
    "and reports each start. These are used to count players and to send Christmas notifications. Nothing is "
    "sold or shared with anyone else.\n\n"
    "You can remove all data kept by the game by deleting its data folder.")


def tile(name, x, y, text, color, op, icon, picture):
    """A home-screen tile: its label at the bottom, its icon above."""
    b = button(name, [0.5, 0], [x, y], [505, 185], text, color, [bind("App", "UIScript", op)], font=44,
               align="lower-center")
    # Smaller on a landscape screen, where the tile is lower.
    b["children"] = [landscape(obj(icon, ui=rect("image", [0.5, 1], [0, -62], [96, 96], picture=picture, raycast=False)),
                               offset=[0, -46], size=[76, 76])]
    return b


def landscape(o, **rect_keys):
    """Gives an object's UI rectangle a second placement for screens wider
    than tall (anchor, offset, size, pivot; the rest keeps the portrait one)."""
    o["ui"]["landscape"] = rect_keys
    return o


def image(name, anchor, size, picture, offset=None, **extra):
    return obj(name, ui=rect("image", anchor, offset, [size, size], picture=picture, raycast=False, **extra))


def home_panel():
    flakes = []
    for i, (a, s, alpha) in enumerate(MAIN_FLAKES):
        f = image("Snowflake%d" % (i + 1), a, s, "ui-snowflake", color=[1, 1, 1, alpha])
        # Bigger flakes are nearer, so they fall faster.
        f["components"] = [comp("FallingSnowflake", speed=round(s * 1.4, 1), sway=12 + (i % 3) * 8, phase=i * 0.7)]
        flakes.append(f)
    # Landscape (1920 x 1080 reference): the title on top with its line
    # under its right half (the moon stands under its left half), the
    # controls low on the snow in front of the village, the policy control
    # in the corner.
    return obj("HomePanel", ui=full_panel(), children=[
        obj("Snowflakes", ui=full_panel(), children=flakes),
        landscape(image("TitleStarL", [0.5, 1], 80, "ui-star", [-420, -215]), offset=[-435, -95], size=[80, 80]),
        landscape(image("TitleStarR", [0.5, 1], 80, "ui-star", [420, -215]), offset=[435, -95], size=[80, 80]),
        landscape(label("Title", [0.5, 1], [0, -220], [1000, 200], "Hollyvane", 150, [1, 0.88, 0.45, 1]),
                  offset=[0, -95], size=[700, 150]),
        landscape(label("Subtitle", [0.5, 1], [0, -370], [1000, 100], "Where is Santa tonight?", 54, [0.85, 0.9, 1, 1]),
                  offset=[250, -205], size=[700, 70]),
        landscape(button("TrackSantaButton", [0.5, 0], [0, 665], [1000, 130], "\u2605  Track Santa  \u2605",
                         [0.78, 0.1, 0.13, 0.97], [bind("App", "UIScript", "trackSanta")], font=62),
                  offset=[0, 455], size=[1030, 110]),
        landscape(tile("TreeButton", -262, 470, "Christmas Tree", [0.1, 0.5, 0.24, 0.96], "showTree", "TreeIcon",
                       "ui-tree"), offset=[-262, 300], size=[505, 150]),
        landscape(tile("CountdownButton", 262, 470, "Countdown", [0.16, 0.32, 0.68, 0.96], "showCountdown",
                       "CountdownIcon", "ui-clock"), offset=[262, 300], size=[505, 150]),
        landscape(tile("IglooButton", -262, 272, "Igloo Game", [0.15, 0.55, 0.72, 0.96], "showIglooGame", "IglooIcon",
                       "ui-igloo"), offset=[-262, 130], size=[505, 150]),
        landscape(tile("NorthPoleButton", 262, 272, "North Pole Games", [0.82, 0.5, 0.08, 0.96],
                       "showNorthPoleGamesMenu", "NorthPoleIcon", "ui-gift"), offset=[262, 130], size=[505, 150]),
        landscape(button("PrivacyButton", [0.5, 0], [0, 100], [460, 84], "Privacy Policy", [0.16, 0.18, 0.3, 0.9],
                         [bind("App", "UIScript", "privacyPolicyButtonPressed")], font=36),
                  anchor=[1, 0], offset=[-230, 70], size=[380, 84]),
    ])


def privacy_panel():
    return obj("PrivacyPanel", ui=full_panel([0.04, 0.06, 0.16, 0.97], raycast=True), children=[
        landscape(label("PrivacyTitle", [0.5, 1], [0, -180], [960, 140], "Privacy Policy", 80, [1, 0.88, 0.45, 1]),
                  offset=[0, -100], size=[960, 120]),
        landscape(label("PrivacyText", [0.5, 1], [0, -730], [920, 860], PRIVACY_TEXT, 38, [0.9, 0.93, 1, 1],
                        align="upper-left"), anchor=[0.5, 0.5], offset=[0, 40], size=[1700, 660]),
        landscape(button("ClosePrivacyButton", [0.5, 0], [0, 200], [500, 120], "Close", [0.75, 0.1, 0.12, 0.95],
                         [bind("App", "UIScript", "hidePrivacyPolicy")], font=50), offset=[0, 110]),
    ])


def main():
    hill = [0.82, 0.88, 0.98]
    star = [1, 0.97, 0.85]
    objects = [
        camera([0, 2, -10], [8, 0, 0], [0.03, 0.05, 0.16]),
        obj("Moonlight", rot=[35, -30, 0], light={"type": "directional", "color": [0.75, 0.82, 1.0], "intensity": 0.85}),
        obj("WindowGlow", [3.2, 0.6, 9], light={"type": "point", "color": [1, 0.7, 0.35], "intensity": 1.6, "range": 6}),
        part("Sky", "quad", [1, 1, 1], [0, 12, 60], [150, 110, 1], picture="ui-sky", unlit=True),
        part("MoonGlow", "quad", [0.85, 0.9, 1, 0.55], [-8, 10.8, 45], [14, 14, 1], picture="ui-glow", unlit=True),
        part("Moon", "sphere", [1, 0.97, 0.82], [-8, 10.8, 44], [4.2, 4.2, 4.2], unlit=True),
        part("Snow", "plane", [0.9, 0.94, 1.0], [0, -1, 20], [12, 1, 8]),
        obj("Hills", children=[
            part("Hill1", "sphere", hill, [-14, -1.5, 34], [26, 7, 14]),
            part("Hill2", "sphere", hill, [12, -1.5, 38], [30, 9, 14]),
            part("Hill3", "sphere", hill, [-2, -1.5, 44], [34, 8, 14]),
            part("Hill4", "sphere", hill, [24, -1.5, 30], [16, 6, 14]),
        ]),
        fir("Tree", [4.6, -1, 12], 1.0),
        fir("FarTree1", [-9, -1, 26], 1.6),
        fir("FarTree2", [11, -1, 30], 1.9),
        fir("FarTree3", [-3.5, -1, 34], 1.4),
        snowman([-3.6, -1, 10], 20),
        obj("Gifts", children=[
            gift("GiftBox1", [3.0, -1, 9.2], [0.8] * 3, [0.85, 0.12, 0.15], [1, 0.82, 0.2], -10, bow=False),
            gift("GiftBox2", [3.9, -1, 8.6], [0.55] * 3, [0.15, 0.45, 0.85], WHITE, 5, bow=False),
            gift("GiftBox3", [5.9, -1, 9.6], [0.65] * 3, [0.2, 0.6, 0.3], [0.9, 0.15, 0.15], 20, bow=False),
        ]),
        cabin([7.8, -1, 19], -25),
        obj("Stars", children=[part("Star%d" % (i + 1), "sphere", star, [x, y, 55], [s, s, s], unlit=True)
                               for i, (x, y, s) in enumerate(MAIN_STARS)]),
        obj("Canvas", ui=full_panel(), children=[home_panel(), privacy_panel()]),
        obj("App", components=[
            # The quit prompt reads the back key before the home screen's
            # policy panel closes on it.
            comp("TouchGoMainMenuCS", mainCanvas="Canvas/HomePanel", **gui_card_styles()),
            comp("UIScript", thecanvas="Canvas/HomePanel", privacypolicyCanvas="Canvas/PrivacyPanel"),
            comp("ScreenLoggerScript"), comp("PlayerPrefsManager"), comp("Constants"), comp("DelmeCapScript"),
        ]),
    ]
    return {"name": "main", "fog": {"enabled": True, "color": [0.1, 0.13, 0.28], "density": 0.012},
            "ambient": [0.32, 0.36, 0.5], "objects": objects}


# ================================================================ northpolemenu

def raised(o, lift):
    """Moves an object's origin up to the middle of its figure, keeping the
    figure where it was: a tap aimed at the origin ("tap-object") lands on
    the figure's visible middle rather than its foot."""
    o["position"] = [o["position"][0], o["position"][1] + lift, o["position"][2]]
    for c in o.get("children", []):
        p = c.get("position", [0, 0, 0])
        c["position"] = [p[0], round(p[1] - lift, 4), p[2]]
    if "collider" in o:
        cc = o["collider"].get("center", [0, 0, 0])
        o["collider"]["center"] = [cc[0], round(cc[1] - lift, 4), cc[2]]
    return o


def house(name, pos, walls, roof, sign_picture, spot_color):
    """A workshop with a gable roof, chimney, lit windows and a picture sign."""
    w, h, d = 3.0, 2.2, 2.6
    front = -d / 2 - 0.03
    kids = [
        part("Walls", "box", walls, [0, h / 2, 0], [w, h, d]),
        # The gable: a cube turned 45 degrees, its lower half inside the walls.
        part("Gable", "box", walls, [0, h, 0], [w / math.sqrt(2), w / math.sqrt(2), d - 0.02], [0, 0, 45]),
        part("RoofLeft", "box", roof, [-0.85, h + 0.85 + 0.08, 0], [2.45, 0.16, d + 0.5], [0, 0, 45]),
        part("RoofRight", "box", roof, [0.85, h + 0.85 + 0.08, 0], [2.45, 0.16, d + 0.5], [0, 0, -45]),
        part("Ridge", "box", SNOW, [0, h + 1.62, 0], [0.3, 0.3, d + 0.55], [0, 0, 45]),
        part("Chimney", "box", [0.55, 0.2, 0.15], [0.85, h + 1.3, 0.55], [0.45, 1.3, 0.45]),
        part("ChimneySnow", "box", SNOW, [0.85, h + 1.98, 0.55], [0.55, 0.1, 0.55]),
        part("Door", "box", DARK_WOOD, [0, 0.62, front], [0.8, 1.24, 0.06]),
        part("DoorKnob", "sphere", GOLD, [0.25, 0.62, front - 0.05], [0.1, 0.1, 0.1]),
        part("WindowLeft", "box", WINDOW, [-0.95, 1.3, front], [0.55, 0.55, 0.06], **glowing(WINDOW)),
        part("WindowRight", "box", WINDOW, [0.95, 1.3, front], [0.55, 0.55, 0.06], **glowing(WINDOW)),
        part("Sign", "box", WHITE, [0, 2.75, -d / 2 - 0.12], [1.0, 1.0, 0.06], picture=sign_picture),
        part("Step", "box", SNOW, [0, 0.06, front - 0.35], [1.2, 0.12, 0.6]),
        spot_light(spot_color, 4.2),
    ]
    return raised(obj(name, pos, children=kids,
                      collider={"shape": "box", "center": [0, 1.9, 0], "size": [3.6, 3.8, 3.2]}), 1.9)


def spot_light(color, ring_radius):
    """The pick highlight: a spot light from above and a glowing ring on the snow."""
    tilt = 70
    # The ring lies flat on the snow under the object: undo the light's tilt.
    ring_at = [round(c, 4) for c in rot_x([0, -8.96, 3.3], -tilt)]
    return obj("Spot Light", [0, 9, -3.3], [tilt, 0, 0], active=False,
               light={"type": "spot", "color": color, "intensity": 6, "range": 18, "spotAngle": 45},
               children=[
                   part("Ring", "cylinder", [1, 0.85, 0.3, 0.45], ring_at, [ring_radius * 2, 0.03, ring_radius * 2],
                        [-tilt, 0, 0], unlit=True),
               ])


def reindeer(name, pos, yaw, nose, size=1.0):
    fur, light, antler = [0.5, 0.32, 0.18], [0.78, 0.62, 0.45], [0.85, 0.75, 0.55]
    kids = [
        part("Body", "sphere", fur, [0, 0.95, 0], [0.7, 0.65, 1.4]),
        part("Belly", "sphere", light, [0, 0.85, 0], [0.55, 0.45, 1.1]),
        part("Neck", "cylinder", fur, [0, 1.35, 0.55], [0.3, 0.6, 0.3], [35, 0, 0]),
        part("Head", "sphere", fur, [0, 1.72, 0.82], [0.42, 0.42, 0.55]),
        part("Snout", "sphere", light, [0, 1.66, 1.06], [0.26, 0.24, 0.3]),
        part("Nose", "sphere", nose, [0, 1.68, 1.22], [0.13, 0.13, 0.13], **({"emission": nose + [1]} if nose == RED else {})),
        part("EyeLeft", "sphere", [0.05, 0.05, 0.05], [-0.14, 1.8, 1.0], [0.07, 0.07, 0.07]),
        part("EyeRight", "sphere", [0.05, 0.05, 0.05], [0.14, 1.8, 1.0], [0.07, 0.07, 0.07]),
        part("EarLeft", "sphere", fur, [-0.24, 1.9, 0.72], [0.22, 0.08, 0.12], [0, 0, 25]),
        part("EarRight", "sphere", fur, [0.24, 1.9, 0.72], [0.22, 0.08, 0.12], [0, 0, -25]),
        part("Tail", "sphere", WHITE, [0, 1.05, -0.72], [0.18, 0.18, 0.18]),
        part("Collar", "cylinder", RED, [0, 1.2, 0.42], [0.42, 0.08, 0.42], [35, 0, 0]),
        part("Bell", "sphere", GOLD, [0, 1.08, 0.58], [0.12, 0.12, 0.12]),
    ]
    for side, x in (("Left", -0.18), ("Right", 0.18)):
        kids += [
            part("Antler" + side, "cylinder", antler, [x * 1.3, 2.12, 0.72], [0.06, 0.5, 0.06], [0, 0, -30 if x < 0 else 30]),
            part("AntlerTip" + side, "cylinder", antler, [x * 2.2, 2.4, 0.72], [0.05, 0.3, 0.05], [0, 0, 20 if x < 0 else -20]),
            part("AntlerBranch" + side, "cylinder", antler, [x * 1.7, 2.3, 0.85], [0.05, 0.25, 0.05], [-40, 0, 0]),
        ]
    for leg, (x, z) in {"LegFL": (-0.2, 0.45), "LegFR": (0.2, 0.45), "LegBL": (-0.2, -0.45), "LegBR": (0.2, -0.45)}.items():
        kids.append(part(leg, "cylinder", fur, [x, 0.35, z], [0.13, 0.7, 0.13]))
        kids.append(part(leg + "Hoof", "cylinder", DARK_WOOD, [x, 0.04, z], [0.15, 0.08, 0.15]))
    return obj(name, pos, [0, yaw, 0], [size, size, size], children=kids)


def goal(name, pos):
    post = WHITE
    net = [0.85, 0.88, 0.92, 0.45]
    kids = [
        part("PostLeft", "cylinder", post, [-2.0, 1.0, 0], [0.16, 2.0, 0.16]),
        part("PostRight", "cylinder", post, [2.0, 1.0, 0], [0.16, 2.0, 0.16]),
        part("Crossbar", "cylinder", post, [0, 2.0, 0], [0.16, 4.16, 0.16], [0, 0, 90]),
        part("BackBarLeft", "cylinder", post, [-2.0, 1.0, 1.0], [0.08, 2.0, 0.08]),
        part("BackBarRight", "cylinder", post, [2.0, 1.0, 1.0], [0.08, 2.0, 0.08]),
        part("NetBack", "box", net, [0, 1.0, 1.02], [4.0, 2.0, 0.02]),
        part("NetTop", "box", net, [0, 2.0, 0.5], [4.0, 0.02, 1.0]),
        part("NetLeft", "box", net, [-2.0, 1.0, 0.5], [0.02, 2.0, 1.0]),
        part("NetRight", "box", net, [2.0, 1.0, 0.5], [0.02, 2.0, 1.0]),
        part("Ball", "sphere", WHITE, [0.9, 0.3, -1.4], [0.6, 0.6, 0.6]),
        part("BallPatch", "sphere", [0.1, 0.1, 0.1], [0.9, 0.42, -1.63], [0.22, 0.22, 0.2]),
        part("PenaltySpot", "cylinder", WHITE, [0, 0.01, -2.4], [0.3, 0.02, 0.3]),
        part("GoalLine", "box", WHITE, [0, 0.01, 0], [4.4, 0.02, 0.1]),
        spot_light([1, 1, 0.9], 3.2),
    ]
    return raised(obj(name, pos, children=kids,
                      collider={"shape": "box", "center": [0, 1.1, -0.2], "size": [4.6, 2.4, 3.2]}), 1.1)


def lamp(index, pos):
    return obj("Lamp%d" % index, pos, children=[
        part("Post", "cylinder", [0.15, 0.15, 0.18], [0, 1.1, 0], [0.12, 2.2, 0.12]),
        part("Bulb", "sphere", WINDOW, [0, 2.35, 0], [0.35, 0.35, 0.35], **glowing(WINDOW)),
        part("Hat", "cone", [0.15, 0.15, 0.18], [0, 2.62, 0], [0.45, 0.25, 0.45]),
        obj("GlowLight%d" % index, [0, 2.4, 0],
            # The glow drives the intensity from 0 to 8; a dim colour keeps
            # the top of the pulse a warm glow rather than a white flash.
            light={"type": "point", "color": [0.2, 0.15, 0.08], "intensity": 0, "range": 5}),
    ])


NPM_CAMERA = ([0, 9.5, -18], [20, 0, 0])
NPM_PICKABLES = {"House1": [-5.4, 0, 13], "House2": [0, 0, 15.5], "House3": [5.4, 0, 13],
                 "Reindeers": [-3.3, 0, 5], "Football": [3.5, 0, 5.5], "Igloos": [0, 0, -1.0]}


def northpolemenu():
    p = NPM_PICKABLES
    npb = "Buttons", "NorthPoleButtonsScript"
    objects = [
        camera(*NPM_CAMERA, background=[0.03, 0.05, 0.16]),
        obj("Moonlight", rot=[45, -25, 0], light={"type": "directional", "color": [0.75, 0.8, 1.0], "intensity": 0.8}),
        ground(240),
        part("Moon", "sphere", [1, 0.97, 0.82], [-7, 10.5, 45], [3.5, 3.5, 3.5], unlit=True, emission=[1, 0.97, 0.82, 1]),
        sky_dots(7, 22, 70, 78, 10.5),
        house("House1", p["House1"], [0.75, 0.22, 0.2], [0.35, 0.1, 0.1], "gift", [1, 0.9, 0.6]),
        house("House2", p["House2"], [0.25, 0.5, 0.3], [0.55, 0.1, 0.12], "sledge", [1, 0.9, 0.6]),
        house("House3", p["House3"], [0.3, 0.38, 0.65], [0.15, 0.2, 0.4], "sack", [1, 0.9, 0.6]),
        raised(obj("Reindeers", p["Reindeers"], children=[
            reindeer("Rudolph", [-0.8, 0, 0.3], 150, RED, 1.3),
            reindeer("Dasher", [1.2, 0, -0.5], 205, [0.15, 0.1, 0.08], 1.3),
            part("HayBale", "cylinder", [0.85, 0.72, 0.35], [0.2, 0.45, 1.7], [0.9, 1.1, 0.9], [0, 0, 90]),
            spot_light([1, 0.9, 0.7], 3.0),
        ], collider={"shape": "box", "center": [0.2, 1.5, 0.1], "size": [4.4, 3.2, 3.8]}), 1.5),
        goal("Football", p["Football"]),
        raised(obj("Igloos", p["Igloos"], children=[
            igloo_dome("IglooBig", [-1.2, 0, 0.4], 1.3, 20),
            igloo_dome("IglooSmall", [1.4, 0, 0], 0.9, -25),
            spot_light([0.8, 0.9, 1.0], 3.0),
        ], collider={"shape": "box", "center": [0, 0.7, 0], "size": [5.0, 1.6, 3.4]}), 0.7),
        pine("PineA", [-9, 0, 18], 5.5), pine("PineB", [9.5, 0, 19], 6), pine("PineC", [-10, 0, 7], 4),
        pine("PineD", [10, 0, 8], 4.2), pine("PineE", [-3.2, 0, 22], 5), pine("PineF", [3.4, 0, 23], 4.6),
        pine("PineG", [-14, 0, 26], 6), pine("PineH", [14, 0, 27], 6.5), pine("PineI", [0, 0, 30], 5.5),
        lamp(1, [-2.7, 0, 11]), lamp(2, [2.7, 0, 11]), lamp(3, [-6.6, 0, 7]),
        lamp(4, [6.8, 0, 8]), lamp(5, [-3.4, 0, 1.5]), lamp(6, [3.4, 0, 2]),
        obj("Canvas", ui=full_panel(), children=[
            obj("TopBar", ui={"kind": "panel", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                               "size": [0, 190], "color": [0.05, 0.07, 0.18, 0.8], "raycast": True}, children=[
                back_button([0, 0.5], [150, 0], [240, 120], [bind(*npb, "goBack")]),
                # Between the back control (30-270) and Wrap Gifts (790-1050).
                obj("Heading", ui=rect("text", [0.5, 0.5], [-10, 0], [440, 150], text="North Pole",
                                        fontSize=64, textColor=[1, 0.9, 0.55, 1])),
                button("WrapGiftsButton", [1, 0.5], [-160, 0], [260, 120], "Wrap Gifts", BUTTON_GREEN,
                       [bind(*npb, "openWrapGifts")], font=42),
            ]),
            obj("Hint", ui={"kind": "panel", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                            "offset": [0, 40], "size": [-80, 230], "color": [0.05, 0.07, 0.18, 0.75],
                            "raycast": False, "landscape": {"size": [-80, 170]}}, children=[
                landscape(obj("HintText", ui=rect("text", [0.5, 0.5], [0, 0], [960, 200],
                                         text="Tap a workshop, the reindeer,\nthe goal or the igloos to choose a game",
                                         fontSize=46, textColor=[1, 1, 1, 1])), size=[1600, 150]),
            ]),
            # Low enough to leave the igloos in sight on a 3:4 screen; in
            # landscape a card in the lower right corner, clear of the village.
            obj("GameCard", ui={"kind": "panel", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                "offset": [0, 40], "size": [-80, 420], "color": [0.97, 0.95, 0.9, 0.96],
                                "raycast": True, "landscape": {"anchor": [1, 0], "pivot": [1, 0], "offset": [-40, 40],
                                                               "size": [600, 420]}}, children=[
                landscape(obj("CardTitle", ui=rect("text", [0.5, 1], [0, -60], [900, 100], text="",
                                                    fontSize=64, textColor=[0.6, 0.05, 0.08, 1])),
                          size=[560, 100]),
                landscape(obj("CardPicture", ui=rect("button", [0, 0.5], [200, -45], [270, 270], color=[1, 1, 1, 1],
                                                      picture="gift", onClick=[bind(*npb, "playGame")])),
                          offset=[150, -40], size=[240, 240]),
                landscape(button("PlayButton", [1, 0.5], [-250, -45], [380, 160], "Play", [0.1, 0.55, 0.2, 1],
                                 [bind(*npb, "playGame")], font=72),
                          offset=[-165, -40], size=[270, 150]),
            ]),
        ]),
        obj("Buttons", components=[comp("NorthPoleButtonsScript"), comp("ScreenLoggerScript")]),
    ]
    objects[0]["components"] = [{"class": "ObjectClicker", "fields": {
        "canvas": "Canvas/GameCard", "canvas2": "Canvas/Hint", "title": "Canvas/GameCard/CardTitle",
        "imagebutton": "Canvas/GameCard/CardPicture",
        "gift": "gift", "sack": "sack", "sledge": "sledge", "reindeer": "reindeer", "igloo": "igloo",
        "goalkeeper": "goalkeeper"}}]
    return {"name": "northpolemenu", "fog": {"enabled": True, "color": [0.05, 0.08, 0.2], "density": 0.012},
            "ambient": [0.3, 0.33, 0.45], "objects": objects}


def check():
    for name, p in NPM_PICKABLES.items():
        print("%-10s" % name, ["%.0f" % v for v in project(NPM_CAMERA, [p[0], 1.2, p[2]])])


if __name__ == "__main__":
    if "--check" in sys.argv:
        check()
    else:
        run("app.py", scenes=[main(), northpolemenu()])
