#!/usr/bin/env python3
"""Writes the scenes "one", "northpole" and "countdown" (assets/scenes/*.json):
the globe and its fly-in, the flat map with its camera and controls, the Santa
figures, snow and the countdown screen. Run it again after changing a figure."""
import json
import math
import os

def mesh(shape, color, **kw):
    m = {"shape": shape, "color": color}
    m.update(kw)
    return m

def obj(name, pos=None, rot=None, scale=None, **kw):
    o = {"name": name}
    if pos is not None: o["position"] = pos
    if rot is not None: o["rotation"] = rot
    if scale is not None: o["scale"] = scale
    o.update(kw)
    return o

def comp(cls, **fields):
    c = {"class": cls}
    if fields: c["fields"] = fields
    return c

RED = [0.78, 0.08, 0.1]
WHITE = [0.97, 0.97, 0.97]
SKIN = [0.98, 0.8, 0.68]
BLACK = [0.08, 0.06, 0.05]
GOLD = [1, 0.82, 0.2]

def santa(name, pos, scale, comps):
    s = 1.0
    return obj(name, pos, [0, 180, 0], [scale] * 3, components=comps, children=[
        obj("Body", [0, 0.95, 0], None, [1.2, 0.72, 1.05], mesh=mesh("capsule", RED)),
        obj("Belt", [0, 0.8, 0], None, [1.24, 0.1, 1.09], mesh=mesh("cylinder", BLACK)),
        obj("Buckle", [0, 0.8, 0.56], None, [0.22, 0.16, 0.05], mesh=mesh("box", GOLD)),
        obj("FurHem", [0, 0.32, 0], None, [1.1, 0.1, 0.96], mesh=mesh("cylinder", WHITE)),
        obj("Head", [0, 1.9, 0], None, [0.62, 0.62, 0.62], mesh=mesh("sphere", SKIN)),
        obj("Beard", [0, 1.68, 0.18], None, [0.6, 0.55, 0.4], mesh=mesh("sphere", WHITE)),
        obj("Moustache", [0, 1.86, 0.3], None, [0.34, 0.1, 0.12], mesh=mesh("sphere", WHITE)),
        obj("Nose", [0, 1.95, 0.31], None, [0.1, 0.1, 0.1], mesh=mesh("sphere", [0.95, 0.55, 0.5])),
        obj("EyeL", [-0.11, 2.05, 0.27], None, [0.06, 0.06, 0.06], mesh=mesh("sphere", BLACK)),
        obj("EyeR", [0.11, 2.05, 0.27], None, [0.06, 0.06, 0.06], mesh=mesh("sphere", BLACK)),
        obj("HatBrim", [0, 2.17, 0], None, [0.66, 0.1, 0.66], mesh=mesh("cylinder", WHITE)),
        obj("Hat", [0, 2.5, -0.02], [-12, 0, 0], [0.56, 0.6, 0.56], mesh=mesh("cone", RED)),
        obj("HatBobble", [0, 2.83, -0.12], None, [0.16, 0.16, 0.16], mesh=mesh("sphere", WHITE)),
        obj("ArmL", [-0.66, 1.05, 0], [0, 0, -25], [0.26, 0.5, 0.26], mesh=mesh("capsule", RED)),
        obj("ArmR", [0.66, 1.05, 0], [0, 0, 25], [0.26, 0.5, 0.26], mesh=mesh("capsule", RED)),
        obj("MittenL", [-0.86, 0.62, 0], None, [0.2, 0.2, 0.2], mesh=mesh("sphere", BLACK)),
        obj("MittenR", [0.86, 0.62, 0], None, [0.2, 0.2, 0.2], mesh=mesh("sphere", BLACK)),
        obj("BootL", [-0.25, 0.05, 0.08], None, [0.3, 0.18, 0.42], mesh=mesh("box", BLACK)),
        obj("BootR", [0.25, 0.05, 0.08], None, [0.3, 0.18, 0.42], mesh=mesh("box", BLACK)),
    ])

EARTH_POS = [-45, 0, 53.6]

def earth(extra_children=()):
    land = [0.2, 0.62, 0.28]
    kids = [
        obj("Americas", [-0.3, 0.12, -0.3], [0, 0, 20], [0.28, 0.55, 0.2], mesh=mesh("sphere", land)),
        obj("Eurasia", [0.25, 0.22, -0.3], [0, 30, -10], [0.5, 0.28, 0.25], mesh=mesh("sphere", land)),
        obj("Africa", [0.33, -0.08, -0.28], [0, 40, 0], [0.26, 0.34, 0.2], mesh=mesh("sphere", land)),
        obj("Australia", [0.1, -0.25, 0.38], None, [0.22, 0.14, 0.12], mesh=mesh("sphere", land)),
        obj("NorthIce", [0, 0.47, 0], None, [0.36, 0.1, 0.36], mesh=mesh("sphere", WHITE)),
        obj("SouthIce", [0, -0.47, 0], None, [0.4, 0.1, 0.4], mesh=mesh("sphere", WHITE)),
    ] + list(extra_children)
    return obj("Earth", EARTH_POS, [0, 0, 0], [30, 30, 30], mesh=mesh("sphere", [0.12, 0.32, 0.72]),
               components=[comp("EarthScriptCS")], children=kids)

def snow(n, seed_pos):
    flakes = []
    for i in range(n):
        a = i * 2.399
        x = seed_pos[0] + math.cos(a) * (3 + (i % 5) * 2.5)
        z = seed_pos[2] + math.sin(a) * (3 + (i % 5) * 2.5)
        y = seed_pos[1] - 4 + (i * 7 % 13)
        # Flakes start at staggered heights and sink at slightly different speeds.
        top = seed_pos[1] + 8 + (i % 4) * 2
        flakes.append(obj(f"Snowflake{i:02d}", [round(x, 2), y, round(z, 2)], None, [0.15, 0.15, 0.15],
                          mesh=mesh("sphere", WHITE, unlit=True),
                          rigidbody={"mass": 0.01, "drag": 5 + (i % 3)},
                          components=[comp("Spawner", startPosition=[round(x, 2), top, round(z, 2)], underY=seed_pos[1] - 6)]))
    return obj("Snowfall", children=flakes)

def map_rig():
    return [
        obj("MapBackdrop", [0, -300, 12], None, [40, 40, 1], mesh=mesh("quad", [0.05, 0.08, 0.18], unlit=True)),
        obj("mapCamera", [0, -300, 0], [0, 0, 0], camera={"fov": 60, "depth": 1, "background": [0.05, 0.08, 0.16], "enabled": False},
            components=[comp("MapCameraScriptCS", perspectiveZoomSpeed=0.5, orthoZoomSpeed=0.5)]),
    ]

def button(name, anchor, offset, size, color, text, binds, font=46):
    return obj(name, ui={"kind": "button", "anchor": anchor, "offset": offset, "size": size, "color": color + [0.95],
                         "text": text, "fontSize": font, "textColor": [1, 1, 1, 1], "onClick": binds})

def bind(target, component, op):
    return {"target": target, "component": component, "op": op}

def full_panel(name, children, color=(0, 0, 0, 0)):
    return obj(name, ui={"kind": "panel", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "color": list(color), "raycast": False},
               children=children)

def base_objects(fog_color=None):
    o = [
        obj("Main Camera", [0, 0, 0], [0, 0, 0], tag="MainCamera", camera={"fov": 60, "far": 2000, "background": [0.02, 0.03, 0.1]},
            components=[]),
        obj("Sun", None, [30, -40, 0], light={"type": "directional", "color": [1, 0.97, 0.9], "intensity": 1.1}),
        obj("Moon", [30, 40, 160], None, [10, 10, 10], mesh=mesh("sphere", [1, 0.97, 0.82], unlit=True)),
    ]
    # a few far stars on the sky
    for i in range(14):
        a = -1.6 + i * 0.23
        o.append(obj(f"SkyStar{i:02d}", [round(math.sin(a) * 300, 1), 40 + (i * 37 % 90), round(math.cos(a) * 300, 1)], None, [1.6, 1.6, 1.6],
                     mesh=mesh("sphere", [1, 1, 0.85], unlit=True)))
    return o

def status_style():
    return {"textColor": [1, 1, 1, 1], "align": "upper-center", "wordWrap": True}

# ---------------------------------------------------------------- one
def scene_one():
    objs = base_objects()
    objs[0]["components"] = [comp("CameraScriptEarth")]
    objs.append(earth())
    objs.append(santa("Santa", [-3.5, -2.2, 11.5], 1.3, [comp("SantaScriptCS")]))
    objs.append(obj("FullSack", [2.8, -3.5, 9], None, [0.9, 1.1, 0.9], mesh=mesh("sphere", [0.55, 0.36, 0.2]),
                    components=[comp("FullSackFlyScript")],
                    children=[obj("Tie", [0, 0.5, 0], None, [0.35, 0.2, 0.35], mesh=mesh("cylinder", GOLD))]))
    objs.append(snow(16, [0, 0, 12]))
    objs += map_rig()
    objs.append(obj("map", [0, -300, 9], [0, 0, 0], [5.8, 5.8, 1], mesh=mesh("quad", [1, 1, 1], unlit=True),
                    components=[comp("MapLoader", theCanvas="Canvas/MapPanel", labelStyle=status_style())]))
    row_y = 330
    panel = full_panel("MapPanel", [
        button("BackButton", [0.5, 0], [-390, row_y], [240, 130], [0.75, 0.1, 0.12], "Back",
               [bind("Canvas/MapPanel", "MapUIScript", "goBack"), bind("Services", "IntersititalHider", "showIntersitital")]),
        button("ShareButton", [0.5, 0], [-130, row_y], [240, 130], [0.15, 0.35, 0.7], "Share", [bind("Canvas/MapPanel", "MapUIScript", "goShare")]),
        button("NorthPoleButton", [0.5, 0], [130, row_y], [240, 130], [0.1, 0.5, 0.25], "North Pole", [bind("Canvas/MapPanel", "MapUIScript", "northPole")], 40),
        button("TrackAgainButton", [0.5, 0], [390, row_y], [240, 130], [0.8, 0.55, 0.1], "Track Again", [bind("Canvas/MapPanel", "MapUIScript", "trackAgain")], 38),
    ])
    panel["components"] = [comp("MapUIScript")]
    objs.append(full_panel("Canvas", [panel]))
    objs.append(obj("Services", components=[comp("ScreenLoggerScript"), comp("AdsInitializer"), comp("BannerAdScript"),
                                            comp("IntersititalHider"), comp("PushMessagingScript")]))
    return {"name": "one", "fog": {"enabled": False}, "objects": objs}

# ---------------------------------------------------------------- northpole
def scene_northpole():
    objs = base_objects()
    objs[0]["components"] = [comp("NorthPoleCameraScriptEarth", text="Canvas/StatusLine", back="Canvas/BackButton",
                                  gotonorthpole="Canvas/NorthPoleButton", share="Canvas/ShareButton")]
    pole = [
        obj("PoleStar", [0, 0.62, 0], None, [0.07, 0.07, 0.02], mesh=mesh("box", GOLD, unlit=True),
            components=[comp("RotateObject", axisSpeed=[0, 90, 0])],
            children=[obj("StarSpike", [0, 0, 0], [0, 0, 45], [1, 1, 1], mesh=mesh("box", GOLD, unlit=True))]),
        obj("Pole", [0, 0.53, 0], None, [0.015, 0.08, 0.015], mesh=mesh("cylinder", [0.9, 0.15, 0.15])),
    ]
    objs.append(earth(pole))
    objs.append(santa("Santa", [-3.5, -2.2, 11.5], 1.3, [comp("SantaScriptCS")]))
    objs.append(santa("WavingSanta", [5, -3, 16], 0.9, [comp("SantaSwivel")]))
    objs.append(obj("WelcomeSign", [3.6, -1.2, 9.5], None, [1.6, 0.8, 0.05], mesh=mesh("box", [0.55, 0.35, 0.18]),
                    components=[comp("BillboardLaub")]))
    objs.append(snow(16, [0, 0, 12]))
    objs.append(obj("Fog", components=[comp("Fog", fogColor=[0.75, 0.85, 1.0, 1])]))
    objs += map_rig()
    objs.append(obj("map", [0, -300, 9], [0, 0, 0], [5.8, 5.8, 1], mesh=mesh("quad", [1, 1, 1], unlit=True),
                    components=[comp("NorthPoleMapLoader", labelStyle=status_style())]))
    row_y = 330
    canvas = full_panel("Canvas", [
        obj("StatusLine", ui={"kind": "text", "anchor": [0.5, 1], "offset": [0, -170], "size": [1000, 160], "text": "",
                               "fontSize": 64, "textColor": [1, 0.95, 0.7, 1]}),
        button("BackButton", [0.5, 0], [-340, row_y], [300, 130], [0.75, 0.1, 0.12], "Back", [bind("map", "NorthPoleMapLoader", "btnGoBack")]),
        button("ShareButton", [0.5, 0], [0, row_y], [300, 130], [0.15, 0.35, 0.7], "Share", [bind("map", "NorthPoleMapLoader", "share")]),
        button("NorthPoleButton", [0.5, 0], [340, row_y], [300, 130], [0.1, 0.5, 0.25], "North Pole", [bind("map", "NorthPoleMapLoader", "gotoNorthPole")], 42),
    ])
    objs.append(canvas)
    objs.append(obj("Services", components=[comp("ScreenLoggerScript"), comp("AdsInitializer"), comp("BannerAdScript"),
                                            comp("InterstitialAdScript"), comp("PushMessagingScript")]))
    return {"name": "northpole", "fog": {"enabled": True, "color": [0.6, 0.7, 0.9], "density": 0.002}, "objects": objs}

# ---------------------------------------------------------------- countdown
def scene_countdown():
    objs = [
        obj("Main Camera", [0, 1, -10], [5, 0, 0], tag="MainCamera", camera={"fov": 60, "background": [0.05, 0.07, 0.2]}),
        obj("Moonlight", None, [40, -30, 0], light={"type": "directional", "color": [0.85, 0.9, 1], "intensity": 0.9}),
        obj("Ground", [0, -3, 10], None, [40, 1, 40], mesh=mesh("plane", [0.92, 0.95, 1])),
        obj("Tree", [3.2, -3, 9], None, None, children=[
            obj("Trunk", [0, 0.5, 0], None, [0.5, 1, 0.5], mesh=mesh("cylinder", [0.4, 0.25, 0.1])),
            obj("Crown", [0, 2.6, 0], None, [2.4, 3.4, 2.4], mesh=mesh("cone", [0.1, 0.5, 0.2])),
            obj("TreeStar", [0, 4.5, 0], None, [0.35, 0.35, 0.1], mesh=mesh("box", GOLD, unlit=True),
                components=[comp("RotateObject", axisSpeed=[0, 60, 0])]),
        ]),
        santa("Santa", [-2.8, -3, 8], 1.1, [comp("SantaSwivel")]),
        snow(14, [0, 0, 8]),
        obj("Countdown", components=[
            comp("CountdownScriptCS",
                 labelStyle={"textColor": [1, 0.95, 0.8, 1], "align": "upper-left", "wordWrap": True},
                 backButtonStyle={"background": "countdown-back", "backgroundColor": [0, 0, 0, 0]}),
            comp("ScreenLoggerScript"), comp("AdsInitializer"), comp("BannerAdScript"),
        ]),
    ]
    return {"name": "countdown", "fog": {"enabled": False}, "objects": objs}

for s in (scene_one(), scene_northpole(), scene_countdown()):
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "scenes", s["name"] + ".json"), "w") as f:
        json.dump(s, f, indent=1)
        f.write("\n")
