#!/usr/bin/env python3
"""Writes the tracker's scenes "one" (the live map) and "northpole" (the North
Pole map): the globe and its fly-in, the flat map with its camera and
controls, Santa and the snow; and the map controls both share (templates
"ShareButton" and "NorthPoleButton")."""
import math

from common import (BUTTON_BLUE, BUTTON_GREEN, GOLD, WHITE, back_button, bind, comp, full_panel, mesh,
                    obj, rect, run, santa, snowfall, use_ui)

EARTH_POS = [-45, 0, 53.6]
ROW_Y = 330  # the control row, above the banner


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


def map_rig(loader, top, status_line=None):
    """The flat map: a backdrop, the map camera (off until the fly-in ends)
    and the map quad carrying its loader, fitted between the status line
    (`top`, a share of the screen height, or below the `status_line` text)
    and the controls (on a wide screen, the ad strip)."""
    return [
        obj("MapBackdrop", [0, -300, 12], None, [40, 40, 1], mesh=mesh("quad", [0.05, 0.08, 0.18], unlit=True)),
        obj("mapCamera", [0, -300, 0], [0, 0, 0],
            camera={"fov": 60, "depth": 1, "background": [0.05, 0.08, 0.16], "enabled": False},
            components=[comp("MapCameraScriptCS", perspectiveZoomSpeed=0.5, orthoZoomSpeed=0.5)]),
        obj("map", [0, -300, 9], [0, 0, 0], [5.8, 5.8, 1], mesh=mesh("quad", [1, 1, 1], unlit=True),
            components=[loader, comp("MapScreenFit", top=top, bottomControls=ROW_Y + 65 + 25, bottomLandscape=0.25,
                                     **({"statusLine": status_line} if status_line else {}))]),
    ]


def sky():
    o = [
        obj("Main Camera", [0, 0, 0], [0, 0, 0], tag="MainCamera",
            camera={"fov": 60, "far": 2000, "background": [0.02, 0.03, 0.1]}),
        obj("Sun", None, [30, -40, 0], light={"type": "directional", "color": [1, 0.97, 0.9], "intensity": 1.1}),
        obj("Moon", [30, 40, 160], None, [10, 10, 10], mesh=mesh("sphere", [1, 0.97, 0.82], unlit=True)),
    ]
    # a few far stars on the sky
    for i in range(14):
        a = -1.6 + i * 0.23
        o.append(obj("SkyStar%02d" % i, [round(math.sin(a) * 300, 1), 40 + (i * 37 % 90), round(math.cos(a) * 300, 1)],
                     None, [1.6, 1.6, 1.6], mesh=mesh("sphere", [1, 1, 0.85], unlit=True)))
    return o


def status_style():
    return {"textColor": [1, 1, 1, 1], "align": "upper-center", "wordWrap": True}


def beside_map(o, x, y):
    """On a screen wider than tall, the control stands in a column beside the
    map (x, y: reference pixels from the bottom centre) instead of the row
    under it."""
    o["ui"]["landscape"] = {"anchor": [0.5, 0], "offset": [x, y]}
    return o


# The two columns beside the map on a wide screen: x, and the rows' y.
SIDE_X, SIDE_Y = 530, (640, 470)
# A row under the map on a wide screen: between the ad strip (at most a
# tenth of the screen's height) and the map's lower quarter.
WIDE_ROW_Y = 190


def map_button(template, x, width, binds, font=None, side=None):
    ui = {"anchor": [0.5, 0], "offset": [x, ROW_Y], "size": [width, 130], "onClick": binds}
    if side is not None:
        ui["landscape"] = {"anchor": [0.5, 0], "offset": list(side)}
    if font is not None:
        ui["fontSize"] = font
    return use_ui(template, **ui)


def scene_one():
    objs = sky()
    objs[0]["components"] = [comp("CameraScriptEarth")]
    objs.append(earth())
    objs.append(santa([-3.5, -2.2, 11.5], 1.3, [comp("SantaScriptCS")]))
    objs.append(obj("FullSack", [2.8, -3.5, 9], None, [0.9, 1.1, 0.9], mesh=mesh("sphere", [0.55, 0.36, 0.2]),
                    components=[comp("FullSackFlyScript")],
                    children=[obj("Tie", [0, 0.5, 0], None, [0.35, 0.2, 0.35], mesh=mesh("cylinder", GOLD))]))
    objs.append(snowfall(16, [0, 0, 12]))
    objs += map_rig(comp("MapLoader", theCanvas="Canvas/MapPanel", labelStyle=status_style()), top=0.14)
    ui = "Canvas/MapPanel", "MapUIScript"
    panel = obj("MapPanel", ui=full_panel(), components=[comp("MapUIScript")], children=[
        beside_map(back_button([0.5, 0], [-390, ROW_Y], [240, 130],
                               [bind(*ui, "goBack"), bind("Services", "IntersititalHider", "showIntersitital")], font=46),
                   -SIDE_X, SIDE_Y[0]),
        map_button("ShareButton", -130, 240, [bind(*ui, "goShare"), bind("Services", "MapShareElsewhere", "share")],
                   side=(-SIDE_X, SIDE_Y[1])),
        map_button("NorthPoleButton", 130, 240, [bind(*ui, "northPole")], font=40, side=(SIDE_X, SIDE_Y[0])),
        beside_map(obj("TrackAgainButton", ui=rect("button", [0.5, 0], [390, ROW_Y], [240, 130], color=[0.8, 0.55, 0.1, 0.95],
                                                   text="Track Again", fontSize=38, textColor=[1, 1, 1, 1],
                                                   onClick=[bind(*ui, "trackAgain")])),
                   SIDE_X, SIDE_Y[1]),
    ])
    objs.append(obj("Canvas", ui=full_panel(), children=[panel]))
    objs.append(obj("Services", components=[comp("ScreenLoggerScript"), comp("AdsInitializer"), comp("BannerAdScript"),
                                            comp("IntersititalHider"), comp("PushMessagingScript"),
                                            comp("MapShareElsewhere")]))
    return {"name": "one", "fog": {"enabled": False}, "objects": objs}


def scene_northpole():
    objs = sky()
    objs[0]["components"] = [comp("NorthPoleCameraScriptEarth", text="Canvas/StatusLine", back="Canvas/BackButton",
                                  gotonorthpole="Canvas/NorthPoleButton", share="Canvas/ShareButton")]
    pole = [
        obj("PoleStar", [0, 0.62, 0], None, [0.07, 0.07, 0.02], mesh=mesh("box", GOLD, unlit=True),
            components=[comp("RotateObject", axisSpeed=[0, 90, 0])],
            children=[obj("StarSpike", [0, 0, 0], [0, 0, 45], [1, 1, 1], mesh=mesh("box", GOLD, unlit=True))]),
        obj("Pole", [0, 0.53, 0], None, [0.015, 0.08, 0.015], mesh=mesh("cylinder", [0.9, 0.15, 0.15])),
    ]
    objs.append(earth(pole))
    objs.append(santa([-3.5, -2.2, 11.5], 1.3, [comp("SantaScriptCS")]))
    objs.append(santa([5, -3, 16], 0.9, [comp("SantaSwivel")], name="SantaWaving"))
    objs.append(obj("WelcomeSign", [3.6, -1.2, 9.5], None, [1.6, 0.8, 0.05], mesh=mesh("box", [0.55, 0.35, 0.18]),
                    components=[comp("BillboardLaub")]))
    objs.append(snowfall(16, [0, 0, 12]))
    objs.append(obj("Fog", components=[comp("Fog", fogColor=[0.75, 0.85, 1.0, 1])]))
    objs += map_rig(comp("NorthPoleMapLoader", labelStyle=status_style()), top=0.1, status_line="Canvas/StatusLine")
    loader = "map", "NorthPoleMapLoader"
    objs.append(obj("Canvas", ui=full_panel(), children=[
        obj("StatusLine", ui=dict(rect("text", [0.5, 1], [0, -170], [1000, 160], text="", fontSize=64,
                                       textColor=[1, 0.95, 0.7, 1]), landscape={"offset": [0, -70], "size": [1000, 120]})),
        # Three controls: on a wide screen too, one row under the map, above the ad strip.
        beside_map(back_button([0.5, 0], [-340, ROW_Y], [300, 130], [bind(*loader, "btnGoBack")], font=46),
                   -340, WIDE_ROW_Y),
        map_button("ShareButton", 0, 300, [bind(*loader, "share"), bind("Services", "MapShareElsewhere", "share")],
                   side=(0, WIDE_ROW_Y)),
        map_button("NorthPoleButton", 340, 300, [bind(*loader, "gotoNorthPole")], font=42, side=(340, WIDE_ROW_Y)),
    ]))
    objs.append(obj("Services", components=[comp("ScreenLoggerScript"), comp("AdsInitializer"), comp("BannerAdScript"),
                                            comp("InterstitialAdScript"), comp("PushMessagingScript"),
                                            comp("MapShareElsewhere")]))
    return {"name": "northpole", "fog": {"enabled": True, "color": [0.6, 0.7, 0.9], "density": 0.002}, "objects": objs}


def map_control(name, text, color, font):
    return obj(name, ui=rect("button", size=[240, 130], color=color, text=text, fontSize=font,
                             textColor=[1, 1, 1, 1]))


if __name__ == "__main__":
    run("tracker.py", scenes=[scene_one(), scene_northpole()],
        templates=[map_control("ShareButton", "Share", BUTTON_BLUE, 46),
                   map_control("NorthPoleButton", "North Pole", BUTTON_GREEN, 40)])
