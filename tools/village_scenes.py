#!/usr/bin/env python3
"""Writes the North Pole menu, tree and igloo scenes (assets/scenes/
northpolemenu.json, tree.json, popigloo.json) from figures composed of
primitives. Edit the figures here and run it again; the JSON is its output.

Primitives are centred: a box is 1 x 1 x 1, a sphere 1 across, a cone 1 across
and 1 tall (its tip points up), a cylinder 1 across and 2 tall. part() takes a
cylinder's real height and halves the scale for it.
Run with --check to print where the pickable things land on a 1080 x 1920
screen instead of writing files.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "..", "assets", "scenes")

WHITE = [1, 1, 1]
SNOW = [0.93, 0.96, 1.0]
RED = [0.8, 0.08, 0.1]
DARK_RED = [0.55, 0.05, 0.07]
GOLD = [1.0, 0.8, 0.2]
WOOD = [0.45, 0.28, 0.14]
DARK_WOOD = [0.28, 0.16, 0.08]
PINE = [0.08, 0.42, 0.2]
WINDOW = [1.0, 0.85, 0.45]


def obj(name, pos=None, rot=None, scale=None, **parts):
    o = {"name": name}
    if pos is not None:
        o["position"] = pos
    if rot is not None:
        o["rotation"] = rot
    if scale is not None:
        o["scale"] = scale
    o.update(parts)
    return o


def mesh(shape, color, **extra):
    m = {"shape": shape, "color": color}
    m.update(extra)
    return m


def part(name, shape, color, pos, scale, rot=None, **extra):
    if shape == "cylinder":
        scale = [scale[0], scale[1] / 2, scale[2]]
    return obj(name, pos, rot, scale, mesh=mesh(shape, color, **extra))


def rot_x(v, degrees):
    a = math.radians(degrees)
    return [v[0], v[1] * math.cos(a) - v[2] * math.sin(a), v[1] * math.sin(a) + v[2] * math.cos(a)]


def glowing(color):
    return {"unlit": True, "emission": color + [1]}


# ---------------------------------------------------------------- figures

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


def igloo_dome(name, pos, radius, door_yaw=0):
    """An igloo: a snow dome (a sphere half under the snow) with a tunnel."""
    ice, line = [1, 1, 1], [0.62, 0.74, 0.9]
    r = radius
    kids = [
        part("Dome", "sphere", ice, [0, 0, 0], [2 * r, 2 * r, 2 * r]),
        part("BlockRow1", "cylinder", line, [0, r * 0.35, 0], [2 * r * 0.94 + 0.02, 0.04, 2 * r * 0.94 + 0.02]),
        part("BlockRow2", "cylinder", line, [0, r * 0.68, 0], [2 * r * 0.73 + 0.02, 0.04, 2 * r * 0.73 + 0.02]),
        obj("Entrance", [0, 0, 0], [0, door_yaw, 0], children=[
            part("Tunnel", "cylinder", ice, [0, 0, -r * 0.95], [r * 0.9, r * 0.8, r * 0.9], [90, 0, 0]),
            part("Door", "cylinder", [0.16, 0.2, 0.32], [0, 0, -r * 1.36], [r * 0.62, 0.02, r * 0.62], [90, 0, 0]),
        ]),
    ]
    return obj(name, pos, children=kids)


def pine(name, pos, height):
    s = height
    return obj(name, pos, children=[
        part("Trunk", "cylinder", DARK_WOOD, [0, s * 0.08, 0], [s * 0.12, s * 0.16, s * 0.12]),
        part("Low", "cone", PINE, [0, s * 0.38, 0], [s * 0.62, s * 0.5, s * 0.62]),
        part("High", "cone", PINE, [0, s * 0.68, 0], [s * 0.45, s * 0.45, s * 0.45]),
        part("Cap", "cone", SNOW, [0, s * 0.88, 0], [s * 0.2, s * 0.2, s * 0.2]),
    ])


def lamp(index, pos):
    return obj("Lamp%d" % index, pos, children=[
        part("Post", "cylinder", [0.15, 0.15, 0.18], [0, 1.1, 0], [0.12, 2.2, 0.12]),
        part("Bulb", "sphere", WINDOW, [0, 2.35, 0], [0.35, 0.35, 0.35], **glowing(WINDOW)),
        part("Hat", "cone", [0.15, 0.15, 0.18], [0, 2.62, 0], [0.45, 0.25, 0.45]),
        obj("GlowLight%d" % index, [0, 2.4, 0],
            light={"type": "point", "color": [1, 0.8, 0.45], "intensity": 0, "range": 6}),
    ])


def santa(name, pos):
    red, white, skin, black = [0.82, 0.06, 0.08], WHITE, [0.98, 0.8, 0.68], [0.08, 0.08, 0.08]
    return obj(name, pos, children=[
        part("BootLeft", "box", black, [-0.2, 0.12, 0.05], [0.26, 0.24, 0.4]),
        part("BootRight", "box", black, [0.2, 0.12, 0.05], [0.26, 0.24, 0.4]),
        part("LegLeft", "cylinder", red, [-0.2, 0.45, 0], [0.26, 0.5, 0.26]),
        part("LegRight", "cylinder", red, [0.2, 0.45, 0], [0.26, 0.5, 0.26]),
        part("Body", "sphere", red, [0, 1.05, 0], [0.95, 1.0, 0.85]),
        part("CoatTrim", "cylinder", white, [0, 0.7, 0], [0.8, 0.1, 0.72]),
        part("Belt", "cylinder", black, [0, 1.0, 0], [0.92, 0.12, 0.82]),
        part("Buckle", "box", GOLD, [0, 1.0, -0.42], [0.2, 0.16, 0.04]),
        part("ArmLeft", "cylinder", red, [-0.55, 1.25, 0], [0.22, 0.6, 0.22], [0, 0, -40]),
        part("ArmRight", "cylinder", red, [0.55, 1.25, 0], [0.22, 0.6, 0.22], [0, 0, 40]),
        part("MittenLeft", "sphere", black, [-0.78, 1.5, 0], [0.2, 0.2, 0.2]),
        part("MittenRight", "sphere", black, [0.78, 1.5, 0], [0.2, 0.2, 0.2]),
        part("Head", "sphere", skin, [0, 1.78, 0], [0.5, 0.5, 0.5]),
        part("Beard", "sphere", white, [0, 1.62, -0.14], [0.52, 0.5, 0.36]),
        part("Moustache", "sphere", white, [0, 1.74, -0.24], [0.3, 0.1, 0.1]),
        part("Nose", "sphere", [0.95, 0.55, 0.5], [0, 1.8, -0.26], [0.1, 0.1, 0.1]),
        part("EyeLeft", "sphere", black, [-0.1, 1.88, -0.22], [0.06, 0.06, 0.04]),
        part("EyeRight", "sphere", black, [0.1, 1.88, -0.22], [0.06, 0.06, 0.04]),
        part("HatBrim", "cylinder", white, [0, 2.0, 0], [0.56, 0.1, 0.56]),
        part("Hat", "cone", red, [0, 2.3, 0.04], [0.5, 0.55, 0.5], [-12, 0, 0]),
        part("Pompom", "sphere", white, [0, 2.58, 0.1], [0.16, 0.16, 0.16]),
    ], collider={"shape": "box", "center": [0, 1.3, 0], "size": [1.2, 2.6, 1.0]})


def gift(name, pos, size, box, ribbon, yaw=0):
    sx, sy, sz = size
    return obj(name, pos, [0, yaw, 0], children=[
        part("Box", "box", box, [0, sy / 2, 0], [sx, sy, sz]),
        part("RibbonX", "box", ribbon, [0, sy / 2, 0], [sx + 0.02, sy + 0.02, sz * 0.16]),
        part("RibbonZ", "box", ribbon, [0, sy / 2, 0], [sx * 0.16, sy + 0.02, sz + 0.02]),
        part("BowLeft", "sphere", ribbon, [-sx * 0.12, sy + 0.05, 0], [sx * 0.25, sy * 0.14, sz * 0.14], [0, 0, 25]),
        part("BowRight", "sphere", ribbon, [sx * 0.12, sy + 0.05, 0], [sx * 0.25, sy * 0.14, sz * 0.14], [0, 0, -25]),
    ])


# ---------------------------------------------------------------- UI

def rect(kind, anchor=None, offset=None, size=None, **extra):
    u = {"kind": kind}
    if anchor is not None:
        u["anchor"] = anchor
    if offset is not None:
        u["offset"] = offset
    if size is not None:
        u["size"] = size
    u.update(extra)
    return u


def full_panel(color=(0, 0, 0, 0), raycast=False):
    return {"kind": "panel", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0],
            "color": list(color), "raycast": raycast}


def button(name, anchor, offset, size, text, color, target, component, op, font=52):
    return obj(name, ui=rect("button", anchor, offset, size, color=color, text=text, fontSize=font,
                              textColor=[1, 1, 1, 1],
                              onClick=[{"target": target, "component": component, "op": op}]))


def camera(pos, rot, background, fov=60):
    return obj("Main Camera", pos, rot, tag="MainCamera",
               camera={"fov": fov, "background": background})


def ground(size=80, color=SNOW):
    return obj("Ground", [0, -0.5, 0], scale=[size, 1, size], mesh=mesh("box", color),
               collider={"shape": "box"})


def sky_dots(seed, count, spread, z, y0):
    """Stars: small unlit spheres far behind the scene."""
    out, s = [], seed
    for i in range(count):
        s = (s * 1103515245 + 12345) & 0x7FFFFFFF
        x = (s % 1000) / 1000.0 * spread - spread / 2
        s = (s * 1103515245 + 12345) & 0x7FFFFFFF
        y = y0 + (s % 1000) / 1000.0 * spread * 0.5
        out.append(part("Star%d" % (i + 1), "sphere", [1, 1, 0.92], [round(x, 2), round(y, 2), z],
                        [0.35, 0.35, 0.35], unlit=True))
    return obj("Stars", children=out)


# ---------------------------------------------------------------- scenes

NPM_CAMERA = ([0, 9.5, -18], [20, 0, 0])
NPM_PICKABLES = {"House1": [-5.4, 0, 13], "House2": [0, 0, 15.5], "House3": [5.4, 0, 13],
                 "Reindeers": [-3.3, 0, 5], "Football": [3.5, 0, 5.5], "Igloos": [0, 0, -1.0]}


def northpolemenu():
    p = NPM_PICKABLES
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
                button("BackButton", [0, 0.5], [150, 0], [240, 120], "Back", [0.75, 0.1, 0.12, 0.95],
                       "Buttons", "NorthPoleButtonsScript", "goBack"),
                obj("Heading", ui=rect("text", [0.5, 0.5], [40, 0], [420, 150], text="North Pole",
                                        fontSize=64, textColor=[1, 0.9, 0.55, 1])),
                button("WrapGiftsButton", [1, 0.5], [-175, 0], [300, 120], "Wrap Gifts", [0.1, 0.5, 0.25, 0.95],
                       "Buttons", "NorthPoleButtonsScript", "openWrapGifts", font=44),
            ]),
            obj("Hint", ui={"kind": "panel", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                            "offset": [0, 40], "size": [-80, 230], "color": [0.05, 0.07, 0.18, 0.75],
                            "raycast": False}, children=[
                obj("HintText", ui=rect("text", [0.5, 0.5], [0, 0], [960, 200],
                                         text="Tap a workshop, the reindeer,\nthe goal or the igloos to choose a game",
                                         fontSize=46, textColor=[1, 1, 1, 1])),
            ]),
            obj("GameCard", ui={"kind": "panel", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                "offset": [0, 40], "size": [-80, 520], "color": [0.97, 0.95, 0.9, 0.96],
                                "raycast": True}, children=[
                obj("CardTitle", ui=rect("text", [0.5, 1], [0, -70], [900, 110], text="",
                                          fontSize=68, textColor=[0.6, 0.05, 0.08, 1])),
                obj("CardPicture", ui=rect("button", [0, 0.5], [220, -40], [330, 330], color=[1, 1, 1, 1],
                                            picture="gift",
                                            onClick=[{"target": "Buttons", "component": "NorthPoleButtonsScript",
                                                      "op": "playGame"}])),
                button("PlayButton", [1, 0.5], [-250, -40], [380, 170], "Play", [0.1, 0.55, 0.2, 1],
                       "Buttons", "NorthPoleButtonsScript", "playGame", font=72),
            ]),
        ]),
        obj("Buttons", components=[{"class": "NorthPoleButtonsScript"}, {"class": "ScreenLoggerScript"}]),
    ]
    objects[0]["components"] = [{"class": "ObjectClicker", "fields": {
        "canvas": "Canvas/GameCard", "canvas2": "Canvas/Hint", "title": "Canvas/GameCard/CardTitle",
        "imagebutton": "Canvas/GameCard/CardPicture",
        "gift": "gift", "sack": "sack", "sledge": "sledge", "reindeer": "reindeer", "igloo": "igloo",
        "goalkeeper": "goalkeeper"}}]
    return {"name": "northpolemenu", "fog": {"enabled": True, "color": [0.05, 0.08, 0.2], "density": 0.012},
            "ambient": [0.3, 0.33, 0.45], "objects": objects}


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
    return obj("Tree", [0, 0, 0], children=kids, components=[{"class": "RotationNewTreeScript"}])


def tree():
    objects = [
        camera([0, 4.2, -12.5], [8, 0, 0], [0.03, 0.05, 0.16], fov=55),
        obj("Moonlight", rot=[35, -30, 0], light={"type": "directional", "color": [0.85, 0.88, 1.0], "intensity": 0.9}),
        obj("TreeGlow", [0, 4, -3], light={"type": "point", "color": [1, 0.85, 0.6], "intensity": 2, "range": 12}),
        ground(60),
        sky_dots(3, 16, 40, 30, 9),
        decorated_tree(),
        gift("GiftRed", [-1.7, 0, -1.4], [0.9, 0.7, 0.9], RED, GOLD, 20),
        gift("GiftBlue", [1.6, 0, -1.6], [0.8, 0.9, 0.8], [0.15, 0.35, 0.85], WHITE, -15),
        gift("GiftGreen", [0.3, 0, -2.3], [0.7, 0.5, 0.7], [0.1, 0.55, 0.25], RED, 40),
        gift("GiftGold", [-0.9, 0, -2.4], [0.5, 0.45, 0.5], GOLD, [0.7, 0.1, 0.6], -30),
        pine("PineA", [-7, 0, 10], 5), pine("PineB", [7.5, 0, 12], 6), pine("PineC", [-4, 0, 16], 4.5),
        obj("Canvas", ui=full_panel(), children=[
            obj("Heading", ui=rect("text", [0.5, 1], [0, -150], [1000, 150], text="Merry Christmas!",
                                    fontSize=88, textColor=[1, 0.88, 0.5, 1])),
            obj("SwipeHint", ui=rect("text", [0.5, 0], [0, 330], [1000, 100], text="Swipe left or right to spin the tree",
                                      fontSize=46, textColor=[0.12, 0.18, 0.4, 1])),
            button("BackButton", [0.5, 0], [0, 170], [420, 140], "Back", [0.75, 0.1, 0.12, 0.95],
                   "Tree", "RotationNewTreeScript", "goBack", font=60),
        ]),
        obj("Screen", components=[{"class": "ScreenLoggerScript"}]),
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


def popigloo():
    igloos = []
    for i, (x, z, r) in enumerate(IGLOOS):
        o = igloo_dome("Igloo", [x, 0, z], r, [-15, 10, 25, -30, 5, 20, -10, 15, 30][i])
        o["collider"] = {"shape": "sphere", "radius": r}
        igloos.append(o)
    sign = obj("TryAgain", [60, 0.5848703, -18.95571], [0, 270, 0], children=[
        obj("Board", [0, 0.45, 0], [0, 90, 0], [3.2, 1.6, 0.08], mesh=mesh("box", WHITE, picture="tryagain")),
    ], collider={"shape": "box", "center": [0, 0.45, 0], "size": [0.2, 1.6, 3.2]})
    objects = [
        camera(*IGLOO_CAMERA, background=[0.35, 0.55, 0.85], fov=IGLOO_FOV),
        obj("Sun", rot=[40, -35, 0], light={"type": "directional", "color": [1, 0.97, 0.92], "intensity": 1.1}),
        ground(200, [0.74, 0.82, 0.94]),
        part("Mountains", "cone", [0.82, 0.88, 0.97], [-8, 4, 30], [22, 10, 8]),
        part("MountainsB", "cone", [0.75, 0.82, 0.95], [10, 5, 34], [26, 12, 8]),
        pine("PineA", [-9, 0, 8], 5), pine("PineB", [9.5, 0, 10], 5.5), pine("PineC", [-7, 0, -16], 3.5),
        pine("PineD", [7.5, 0, -15], 3.8),
        santa("Santa", [0, -20, 0]),
        sign,
    ] + igloos + [
        obj("ExplodeSoundEmptyObject", audio=["explode"]),
        obj("ChimeSoundEmptyObject", audio=["chime"]),
        obj("Canvas", ui=full_panel(), children=[
            obj("Heading", ui=rect("text", [0.5, 1], [0, -140], [1000, 130], text="Where is Santa?",
                                    fontSize=84, textColor=[0.75, 0.05, 0.1, 1])),
            obj("HintText", ui=rect("text", [0.5, 1], [0, -250], [1000, 90], text="Tap the igloos to find him",
                                     fontSize=48, textColor=[0.1, 0.15, 0.35, 1])),
            button("BackButton", [0.5, 0], [0, 150], [420, 140], "Back", [0.75, 0.1, 0.12, 0.95],
                   "Game", "IglooSceneCS", "goBack", font=60),
        ]),
        obj("Game", components=[{"class": "IglooSceneCS"}, {"class": "ScreenLoggerScript"}]),
    ]
    return {"name": "popigloo", "fog": {"enabled": True, "color": [0.75, 0.85, 0.97], "density": 0.008},
            "ambient": [0.55, 0.6, 0.7], "objects": objects}


# ---------------------------------------------------------------- checks

def project(cam, p, w=1080, h=1920, fov=60):
    (cx, cy, cz), (pitch, yaw, _) = cam
    d = [p[0] - cx, p[1] - cy, p[2] - cz]
    a = math.radians(pitch)
    # Undo the pitch (rotation about x); yaw is 0 in these scenes.
    y = d[1] * math.cos(a) + d[2] * math.sin(a)
    z = -d[1] * math.sin(a) + d[2] * math.cos(a)
    t = math.tan(math.radians(fov) / 2)
    return ((d[0] / (z * t * w / h)) * 0.5 + 0.5) * w, ((y / (z * t)) * 0.5 + 0.5) * h, z


def check():
    for name, p in NPM_PICKABLES.items():
        print("%-10s" % name, ["%.0f" % v for v in project(NPM_CAMERA, [p[0], 1.2, p[2]])])
    for x, z, r in IGLOOS:
        print("Igloo     ", ["%.0f" % v for v in project(IGLOO_CAMERA, [x, r * 0.5, z], fov=IGLOO_FOV)])
    print("TryAgain  ", ["%.0f" % v for v in project(IGLOO_CAMERA, [-2.166311, 0.5848703, -18.95571], fov=IGLOO_FOV)])


def write(scene):
    path = os.path.join(SCENES, scene["name"] + ".json")
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    if "--check" in sys.argv:
        check()
    else:
        for s in (northpolemenu(), tree(), popigloo()):
            write(s)
