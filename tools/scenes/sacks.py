#!/usr/bin/env python3
"""The sack game's scene and templates: the conveyor belt with its three
lanes and drop chutes, Santa's open sack at the belt's end with its four lane
moves, the gift box that rides the belt, the closed sack that flies off, two
elves beside the belt, the floor that catches missed boxes, and the frame's
panels from the workshop generator.

Played in portrait (reference canvas 1080 x 1920). Boxes drop at x = -3.5,
0, 3.5 from y = 5 at z = 4, land on the belt (top at y = 0) and ride towards
the camera (-z) off its end at z = BELT_END into the sack, or past it onto
the floor.
"""
from common import (DARK_WOOD, GOLD, PINE, RED, SNOW, WHITE, WOOD, button, camera, comp, full_panel, label, obj, part,
                    rect, run, run_controllers, use)
from workshop import frame_fields, hud, light, progress_bar, sack_parts, startup_card, workshop_wall

LANES = [-3.5, 0, 3.5]
LOCK = 3.4             # the sack's outermost places
BELT_END = -1.5        # the belt's front edge (z)
BELT_BACK = 9.5
FLOOR_Y = -3.0
SACK_Z = -3.3          # where a box that leaves the belt falls
SACK_Y = FLOOR_Y + 1.2
MOVE_TIME = 0.2        # one lane over
SLAT_GAP = 1.0
STEEL = [0.55, 0.58, 0.64]
RUBBER = [0.16, 0.16, 0.2]
WALL_Z = 14


def belt():
    """The belt: its object carries the collider the boxes land on; the slats
    on top run towards the sack."""
    length = BELT_BACK - BELT_END
    mid = (BELT_BACK + BELT_END) / 2
    # A slat's sides are thinner than a pixel: each is drawn as its top face
    # alone, facing up.
    slats = [part("Slat%d" % k, "quad", [0.24, 0.24, 0.3], [0, 0.01, BELT_END + 1.0 + k * SLAT_GAP - mid], [10.6, 0.12, 1], rot=[90, 0, 0])
             for k in range(int(length / SLAT_GAP))]
    kids = [part("Top", "box", RUBBER, [0, 0, 0], [1, 1, 1]),
            obj("Slats", pos=[0, 0.5, 0], animator="beltSlats", scale=[1 / 11.0, 1 / 0.5, 1 / length], children=slats)]
    belt = obj("SackConveyerBelt", pos=[0, -0.25, mid], scale=[11, 0.5, length],
               collider={"shape": "box"}, children=kids)
    # Frames, lane lines, rollers and legs are not children of the belt, so
    # their sizes are in world units.
    deco = []
    for side in (-1, 1):
        deco.append(part("Rail%s" % ("L" if side < 0 else "R"), "box", STEEL, [side * 5.75, 0.0, mid], [0.5, 0.8, length + 0.2]))
        deco.append(part("RailTrim%s" % ("L" if side < 0 else "R"), "box", RED, [side * 5.75, 0.42, mid], [0.52, 0.08, length + 0.22]))
        for k, z in enumerate([BELT_END + 0.6, mid, BELT_BACK - 0.6]):
            deco.append(part("Leg%s%d" % ("L" if side < 0 else "R", k), "box", STEEL, [side * 5.4, (FLOOR_Y - 0.5) / 2, z],
                             [0.35, -FLOOR_Y - 0.5, 0.35]))
    for i, x in enumerate([-1.75, 1.75]):
        deco.append(part("LaneLine%d" % i, "box", [1, 0.85, 0.3], [x, 0.02, mid], [0.12, 0.02, length - 0.4], unlit=True))
    deco.append(part("FrontRoller", "cylinder", STEEL, [0, -0.25, BELT_END], [0.55, 11.2, 0.55], rot=[0, 0, 90]))
    deco.append(part("BackRoller", "cylinder", STEEL, [0, -0.25, BELT_BACK], [0.55, 11.2, 0.55], rot=[0, 0, 90]))
    return [belt, obj("BeltFrame", children=deco)]


def chutes():
    """Where the boxes come from: a pipe over each lane's drop point."""
    colours = [RED, PINE, GOLD]
    kids = [part("Pipe", "cylinder", STEEL, [0, 7.7, 4], [0.5, 9.5, 0.5], rot=[0, 0, 90])]
    for i, x in enumerate(LANES):
        kids.append(part("Chute%d" % i, "cylinder", colours[i], [x, 6.6, 4], [2.1, 1.8, 2.1]))
        # No mouth under the rim: the camera is above the chutes and never
        # sees their undersides.
        kids.append(part("ChuteRim%d" % i, "cylinder", GOLD if i != 2 else RED, [x, 5.7, 4], [2.3, 0.18, 2.3]))
    return obj("Chutes", children=kids)


def open_sack():
    brown, dark = [0.66, 0.45, 0.24], [0.42, 0.26, 0.12]
    peeking = [part("Peek%d" % i, "box", c, [x, 1.3, z], [0.7, 0.5, 0.7], rot=[0, yaw, 8])
               for i, (c, x, z, yaw) in enumerate([(RED, -0.45, 0.2, 20), ([0.15, 0.55, 0.25], 0.5, 0.3, -15),
                                                   ([0.2, 0.35, 0.85], 0.05, -0.45, 40)])]
    kids = [part("Belly", "sphere", brown, [0, -0.3, 0], [2.9, 2.5, 2.7]),
            part("Neck", "cylinder", brown, [0, 0.75, 0], [2.4, 0.9, 2.3]),
            part("Rim", "cylinder", dark, [0, 1.2, 0], [2.8, 0.3, 2.65]),
            part("Mouth", "cylinder", [0.1, 0.06, 0.03], [0, 1.36, 0], [2.3, 0.02, 2.15])] + peeking + [
            part("Tie", "box", RED, [0, 0.85, -1.22], [2.2, 0.16, 0.05]),
            part("Patch", "box", [0.8, 0.12, 0.14], [0.6, -0.35, -1.3], [0.55, 0.55, 0.05], rot=[0, 0, 12]),
            part("Star", "sphere", GOLD, [-0.5, -0.1, -1.32], [0.42, 0.42, 0.06], emission=[0.35, 0.25, 0, 1])]
    return obj("OpenSack", pos=[0, SACK_Y, SACK_Z], animator="santaSack",
               collider={"shape": "box", "size": [2.5, 2.4, 2.4], "center": [0, 0.1, 0]},
               components=[comp("SantaSackSceneOpenSack")], audio=["pop"], children=kids)


def lane_marks():
    """A faint spot on the floor under each lane, so a player sees where the
    sack can stand."""
    return obj("LaneMarks", children=[
        part("LaneMark%d" % i, "cylinder", [0.95, 0.85, 0.55], [x, FLOOR_Y + 0.04, SACK_Z], [3.0, 0.02, 3.0], unlit=True)
        for i, x in enumerate([-LOCK, 0, LOCK])])


def elves():
    out = []
    for i, x in enumerate([-6.2, 6.2]):
        # A quad faces -z, towards the camera; the right-hand elf's is
        # mirrored so both face the belt, and flipX turns either round.
        elf = obj("Elf%d" % (i + 1), pos=[x, 1.8, 8.2], scale=[3 if i == 0 else -3, 4.5, 1],
                  mesh={"shape": "quad", "color": [1, 1, 1, 1], "picture": "elf", "unlit": True},
                  components=[comp("santaSackSceneElfs")])
        stand = part("ElfStand%d" % (i + 1), "box", DARK_WOOD, [x, -0.55, 8.4], [2.4, 0.3, 1.6])
        out += [elf, stand]
    return obj("Elves", children=out)


def floor():
    """The workshop floor is the catcher: a box that misses the sack lands on
    it and is lost. Its collider is wide; the board drawn is only what the
    camera sees, from under the camera to just behind the wall (more would be
    shaded and then painted over by the wall)."""
    near, far = -10.0, WALL_Z + 0.5
    return obj("Catcher", pos=[0, FLOOR_Y - 0.5, 2], collider={"shape": "box", "size": [60, 1, 40]},
               components=[comp("santaSackSceneGiftDestroyer", life1="Canvas/Lives/life1", life2="Canvas/Lives/life2",
                                life3="Canvas/Lives/life3")], audio=["wrong"],
               children=[part("Floor", "box", WOOD, [0, 0, (near + far) / 2 - 2], [60, 1, far - near]),
                         part("Rug", "box", [0.6, 0.08, 0.1], [0, 0.515, -3.3], [11, 0.02, 3.6]),
                         part("RugTrim", "box", GOLD, [0, 0.5, -3.3], [11.4, 0.02, 4.0])])


def lives():
    icons = [label("life%d" % (i + 1), [0, 1], [70 + i * 95, -250], [90, 90], "\u2665", font=80, color=[0.9, 0.1, 0.15, 1])
             for i in range(3)]
    return obj("Lives", ui=full_panel(), children=icons)


def wall():
    """The workshop's back wall, cut off at the floor: below it the wall is
    hidden behind the floor and would only cost depth tests."""
    w = workshop_wall(WALL_Z, 80, 30, y=3)
    quad = w["children"][0]
    bottom, top = FLOOR_Y - 0.2, 3 + 15
    quad["position"][1] = (bottom + top) / 2
    quad["scale"][1] = top - bottom
    return w


def sack_scene():
    fields = frame_fields("scoreBar")
    fields.update(GameOverPanel="Canvas/GameOverPanel", openSack="OpenSack", closedSack="closedSack")
    manager = obj("GameManager", components=[
        comp("PlayerPrefsManager"),
        comp("SantaSackSceneManager", **fields),
        comp("WorkshopButtons"),
        comp("SwipeManager"),
        comp("ScreenLoggerScript"),
    ], audio=[{"clip": "jingle3", "volume": 0.25, "loop": True, "playOnAwake": True}, "click", "levelup", "gameover"])
    # A strip along the bottom, under the sack: the chutes, the belt and the
    # sack's lanes fill the rest of a 3:4 screen.
    bg, txt = startup_card("Swipe left or right to move the sack\nunder the falling boxes!", size=(1000, 150), offset=(0, 82),
                           anchor=(0.5, 0))
    txt["ui"]["fontSize"] = 44
    canvas = hud([bg, txt], [lives()])
    # The bar sits under the score, so both fit the portrait screen.
    bar = progress_bar()
    bar["ui"].update(anchor=[0, 1], offset=[310, -165])
    canvas["children"][1] = bar
    objects = [camera([0, 12, -15.5], [30, 0, 0], [0.1, 0.08, 0.12]), light(), wall(), floor(),
               lane_marks()] + belt() + [chutes(), open_sack(), elves(), manager, canvas]
    return {"name": "santaSackScene", "ambient": [0.5, 0.45, 0.45], "objects": objects}


def conveyor_box():
    """A gift box: the first child's two children (body and lid) take its colour."""
    ribbon = [0.97, 0.97, 0.97]
    body = part("BoxBody", "box", WHITE, [0, -0.1, 0], [1.5, 1.3, 1.5])
    body["children"] = [part("RibbonV", "box", ribbon, [0, 0, 0], [0.16, 1.01, 1.01]),
                        part("RibbonH", "box", ribbon, [0, 0, 0], [1.01, 1.01, 0.16])]
    lid = part("BoxLid", "box", WHITE, [0, 0.62, 0], [1.62, 0.28, 1.62])
    lid["children"] = [part("LidRibbonV", "box", ribbon, [0, 0, 0], [0.15, 1.05, 1.01]),
                       part("LidRibbonH", "box", ribbon, [0, 0, 0], [1.01, 1.05, 0.15]),
                       part("BowL", "sphere", ribbon, [-0.14, 1.2, 0], [0.26, 1.2, 0.18], rot=[0, 0, 30]),
                       part("BowR", "sphere", ribbon, [0.14, 1.2, 0], [0.26, 1.2, 0.18], rot=[0, 0, -30])]
    return obj("conveyorBox", rigidbody={"mass": 1, "freezeRotation": True},
               collider={"shape": "box", "size": [1.5, 1.5, 1.5]}, components=[comp("SantaSackSceneConveyorBox")],
               children=[obj("Box", children=[body, lid])])


def closed_sack():
    """The full sack, tied up, shown where the open sack stands; it rises and
    flies off over the belt. No collider: the open sack would take it for a box."""
    return obj("closedSack", children=[obj("Body", animator="closedSack", scale=[2.2, 2.2, 2.2], children=sack_parts())])


def controllers():
    def move(a, b):
        return {"clip": {"length": MOVE_TIME, "curves": [{"property": "position.x", "keys": [[0, a], [MOVE_TIME, b]]}]}}
    return {
        "santaSack": {
            "comment": "Santa's open sack: it stands in its lane until a swipe carries it one lane over.",
            "default": "sackIdle",
            "states": {
                "sackIdle": {},
                "sackMoveLeftAnimation": move(0, -LOCK),
                "sackMoveRightAnimation": move(0, LOCK),
                "sackMoveLeftToMidAnimation": move(-LOCK, 0),
                "sackMoveRightToMidAnimation": move(LOCK, 0),
            }},
        "closedSack": {
            "comment": "A full sack: it bounces up where the open sack stands, then flies off over the belt and shrinks away.",
            "default": "Sent",
            "states": {"Sent": {"clip": {"length": 2.0, "curves": [
                {"property": "position", "keys": [[0, [0, 0.4, 0]], [0.4, [0, 1.6, 0]], [0.8, [0, 1.4, 0]], [2.0, [0, 9, 10]]]},
                {"property": "scale", "keys": [[0, [2.2, 2.2, 2.2]], [0.8, [2.4, 2.4, 2.4]], [2.0, [0.6, 0.6, 0.6]]]},
                {"property": "rotation", "keys": [[0, [0, 0, 0]], [0.8, [0, 0, 0]], [2.0, [0, 180, 20]]]}]}}}},
        "beltSlats": {
            "comment": "The belt's slats run towards the sack at the boxes' speed, one gap and round again.",
            "default": "Run",
            "states": {"Run": {"loop": True, "clip": {"length": SLAT_GAP / 3.0, "curves": [
                {"property": "position.z", "keys": [[0, 0], [SLAT_GAP / 3.0, -SLAT_GAP / (BELT_BACK - BELT_END)]]}]}}}},
    }


if __name__ == "__main__":
    run("sacks.py", scenes=[sack_scene()], templates=[conveyor_box(), closed_sack()])
    run_controllers("sacks.py", controllers())
