#!/usr/bin/env python3
"""Writes the dance show "danceScene" (warm-up corner buttons, the jointed
dancing Santa, the dance list, zoom and pause) and the games hub
"menuScene", and their animation controllers in assets/animations:
santaDance (the twenty dances, made from the poses below), danceList,
danceCamera and hubPanels."""
import math
import os

from common import (CARD_INK, GO_BLUE, GO_GREEN, LEAVE_RED, cancel_button, card, card_button, BLACK, BUTTON_BLUE, BUTTON_GREEN, BUTTON_RED, GOLD, NIGHT, RED, SKIN, SNOW, WHITE, _out_root,
                    _stamp, _write, bind, button, camera, comp, full_panel, label, landscape, mesh, modal_panel,
                    obj, part, rect, run)

MANAGER = "DanceManager"
HUB = "Hub"
PANEL_BG = [0.06, 0.09, 0.2, 0.93]
LOCK_BG = [0.02, 0.03, 0.08, 0.35]

# ---------------------------------------------------------------- the dances

# The joints of the dancing Santa, by their path below the figure.
PELVIS = "Pelvis"
TORSO = "Pelvis/Torso"
NECK = "Pelvis/Torso/Neck"
SHOULDER_L, SHOULDER_R = "Pelvis/Torso/ShoulderL", "Pelvis/Torso/ShoulderR"
ELBOW_L, ELBOW_R = "Pelvis/Torso/ShoulderL/ElbowL", "Pelvis/Torso/ShoulderR/ElbowR"
HIP_L, HIP_R = "Pelvis/HipL", "Pelvis/HipR"
KNEE_L, KNEE_R = "Pelvis/HipL/KneeL", "Pelvis/HipR/KneeR"
JOINTS = [TORSO, NECK, SHOULDER_L, SHOULDER_R, ELBOW_L, ELBOW_R, HIP_L, HIP_R, KNEE_L, KNEE_R]
PELVIS_HEIGHT = 0.95
# Santa stands in the upper half of the view, above the dance list panel.
CAMERA_FAR = [0, 1.3, -7.2]

# Rotations are local Euler degrees [x, y, z]. A hanging arm or leg points
# down; +x swings it forward (towards the camera), an arm goes out sideways
# with z (-z for the left arm, +z for the right); a knee bends with -x.
# Poses name only the joints that leave the rest pose.
POSES = {
    "rest": {SHOULDER_L: [0, 0, -12], SHOULDER_R: [0, 0, 12]},
    "armsUp": {SHOULDER_L: [0, 0, -165], SHOULDER_R: [0, 0, 165]},
    "armsOut": {SHOULDER_L: [0, 0, -90], SHOULDER_R: [0, 0, 90]},
    "armsForward": {SHOULDER_L: [80, 0, -5], SHOULDER_R: [80, 0, 5]},
    "clap": {SHOULDER_L: [75, 0, 15], SHOULDER_R: [75, 0, -15], ELBOW_L: [40, 0, 0], ELBOW_R: [40, 0, 0]},
    "crouch": {HIP_L: [70, 0, -8], HIP_R: [70, 0, 8], KNEE_L: [-110, 0, 0], KNEE_R: [-110, 0, 0], TORSO: [-20, 0, 0]},
    "pointUpR": {SHOULDER_R: [0, 0, 145], SHOULDER_L: [0, 0, -25], TORSO: [0, 0, 8]},
    "pointDownR": {SHOULDER_R: [40, 0, -30], SHOULDER_L: [0, 0, -25], TORSO: [0, 0, -8]},
    "flapUp": {SHOULDER_L: [0, 0, -70], SHOULDER_R: [0, 0, 70], ELBOW_L: [0, 0, 110], ELBOW_R: [0, 0, -110]},
    "flapDown": {SHOULDER_L: [0, 0, -25], SHOULDER_R: [0, 0, 25], ELBOW_L: [0, 0, 120], ELBOW_R: [0, 0, -120]},
    "roofL": {SHOULDER_L: [0, 0, -150], SHOULDER_R: [0, 0, 150], ELBOW_L: [0, 0, -40], ELBOW_R: [0, 0, 40]},
    "roofR": {SHOULDER_L: [0, 0, -110], SHOULDER_R: [0, 0, 110], ELBOW_L: [0, 0, -80], ELBOW_R: [0, 0, 80]},
    "kickL": {HIP_L: [85, 0, 0], SHOULDER_L: [0, 0, -150], SHOULDER_R: [0, 0, 150]},
    "kickR": {HIP_R: [85, 0, 0], SHOULDER_L: [0, 0, -150], SHOULDER_R: [0, 0, 150]},
    "runL": {HIP_L: [60, 0, 0], KNEE_L: [-60, 0, 0], HIP_R: [-20, 0, 0], KNEE_R: [-30, 0, 0],
             SHOULDER_L: [-40, 0, -10], SHOULDER_R: [50, 0, 10], ELBOW_L: [60, 0, 0], ELBOW_R: [70, 0, 0]},
    "runR": {HIP_R: [60, 0, 0], KNEE_R: [-60, 0, 0], HIP_L: [-20, 0, 0], KNEE_L: [-30, 0, 0],
             SHOULDER_R: [-40, 0, 10], SHOULDER_L: [50, 0, -10], ELBOW_R: [60, 0, 0], ELBOW_L: [70, 0, 0]},
    "salsaL": {HIP_L: [25, 0, 0], KNEE_L: [-20, 0, 0], TORSO: [0, 12, -6], SHOULDER_L: [30, 0, -40],
               SHOULDER_R: [30, 0, 40], ELBOW_L: [80, 0, 0], ELBOW_R: [80, 0, 0]},
    "salsaR": {HIP_R: [25, 0, 0], KNEE_R: [-20, 0, 0], TORSO: [0, -12, 6], SHOULDER_L: [30, 0, -40],
               SHOULDER_R: [30, 0, 40], ELBOW_L: [80, 0, 0], ELBOW_R: [80, 0, 0]},
    "handHigh": {SHOULDER_R: [0, 0, 170], ELBOW_R: [0, 0, 30], SHOULDER_L: [40, 0, -50], ELBOW_L: [70, 0, 0]},
    "swingWideL": {TORSO: [0, 35, 0], SHOULDER_L: [0, 0, -95], SHOULDER_R: [70, 0, -30]},
    "swingWideR": {TORSO: [0, -35, 0], SHOULDER_R: [0, 0, 95], SHOULDER_L: [70, 0, 30]},
    "freezeA": {TORSO: [0, 0, 55], SHOULDER_R: [0, 0, 20], SHOULDER_L: [0, 0, -160], HIP_L: [0, 0, -70],
                KNEE_L: [-40, 0, 0], HIP_R: [20, 0, 10]},
    "freezeB": {TORSO: [-30, 0, -50], SHOULDER_L: [0, 0, -20], SHOULDER_R: [0, 0, 150], HIP_R: [0, 0, 80],
                KNEE_R: [-70, 0, 0], HIP_L: [40, 0, -10], KNEE_L: [-50, 0, 0]},
    "freezeC": {TORSO: [-45, 0, 0], SHOULDER_L: [110, 0, -20], SHOULDER_R: [110, 0, 20], HIP_L: [-60, 0, -25],
                HIP_R: [-60, 0, 25], KNEE_L: [-80, 0, 0], KNEE_R: [-80, 0, 0]},
    "armsCrossed": {SHOULDER_L: [70, 0, 40], SHOULDER_R: [70, 0, -40], ELBOW_L: [0, 0, 90], ELBOW_R: [0, 0, -90]},
    "legsSplit": {HIP_L: [0, 0, -55], HIP_R: [0, 0, 55], SHOULDER_L: [0, 0, -80], SHOULDER_R: [0, 0, 80]},
    "legsV": {HIP_L: [0, 0, -35], HIP_R: [0, 0, 35], SHOULDER_L: [0, 0, -20], SHOULDER_R: [0, 0, 20]},
    "rollA": {TORSO: [-20, 0, 0], NECK: [25, 0, 0], SHOULDER_L: [-20, 0, -20], SHOULDER_R: [-20, 0, 20],
              HIP_L: [20, 0, 0], HIP_R: [20, 0, 0], KNEE_L: [-35, 0, 0], KNEE_R: [-35, 0, 0]},
    "rollB": {TORSO: [18, 0, 0], NECK: [-25, 0, 0], SHOULDER_L: [25, 0, -20], SHOULDER_R: [25, 0, 20]},
    "jazzHands": {SHOULDER_L: [0, 0, -130], SHOULDER_R: [0, 0, 130], ELBOW_L: [0, 0, 40], ELBOW_R: [0, 0, -40],
                  HIP_L: [10, 0, -10], HIP_R: [10, 0, 10]},
    "pirouette": {SHOULDER_L: [0, 0, -100], SHOULDER_R: [0, 0, 100], HIP_R: [50, 0, 25], KNEE_R: [-100, 0, 0]},
    "toprockL": {HIP_L: [35, 0, -10], KNEE_L: [-25, 0, 0], SHOULDER_L: [60, 0, 30], SHOULDER_R: [20, 0, 50],
                 ELBOW_L: [0, 0, 70], ELBOW_R: [0, 0, -40], TORSO: [-10, 15, 0]},
    "toprockR": {HIP_R: [35, 0, 10], KNEE_R: [-25, 0, 0], SHOULDER_R: [60, 0, -30], SHOULDER_L: [20, 0, -50],
                 ELBOW_R: [0, 0, -70], ELBOW_L: [0, 0, 40], TORSO: [-10, -15, 0]},
    "leanWindmill": {TORSO: [-60, 0, 0], SHOULDER_L: [0, 0, -100], SHOULDER_R: [0, 0, 100], HIP_L: [0, 0, -60],
                     HIP_R: [0, 0, 60]},
    "waveA": {SHOULDER_L: [0, 0, -90], ELBOW_L: [0, 0, -45], SHOULDER_R: [0, 0, 80], ELBOW_R: [0, 0, 30]},
    "waveB": {SHOULDER_L: [0, 0, -80], ELBOW_L: [0, 0, 30], TORSO: [0, 0, 6], SHOULDER_R: [0, 0, 90],
              ELBOW_R: [0, 0, 10]},
    "waveC": {SHOULDER_L: [0, 0, -80], ELBOW_L: [0, 0, -20], TORSO: [0, 0, -6], SHOULDER_R: [0, 0, 100],
              ELBOW_R: [0, 0, -45]},
}


def pose(*names):
    """Poses laid over one another (later names win per joint)."""
    out = {}
    for n in names:
        out.update(POSES[n])
    return out


# Each dance: its loop length in seconds and its beats, evenly spread over
# the loop (the first comes back at the end). A beat is a pose and, where the
# body moves, the pelvis offset [x, y, z] and turn [x, y, z]. "spin" turns the
# pelvis about y that many full turns per loop; "step" holds each beat.
def beat(p, move=(0, 0, 0), turn=(0, 0, 0)):
    return {"pose": p, "move": list(move), "turn": list(turn)}


DANCES = [
    ("1-breakdance-1990", 2.0, [beat(pose("toprockL"), (-0.15, -0.05, 0)), beat(pose("crouch", "armsOut"), (0, -0.35, 0)),
                                beat(pose("toprockR"), (0.15, -0.05, 0)), beat(pose("armsCrossed"), (0, 0.05, 0))], {}),
    ("breakdance_1990_1", 2.4, [beat(pose("leanWindmill"), (0, -0.35, 0)), beat(pose("leanWindmill", "legsSplit"), (0, -0.4, 0))],
     {"spin": 1}),
    ("breakdance_ending_2", 2.4, [beat(pose("crouch"), (0, -0.4, 0)), beat(pose("armsUp"), (0, 0.35, 0)),
                                  beat(pose("armsCrossed", "legsV"), (0, -0.1, 0)), beat(pose("armsCrossed", "legsV"), (0, -0.1, 0))], {}),
    ("breakdance_ending_3", 3.0, [beat(pose("crouch", "armsOut"), (0, -0.35, 0)), beat(pose("armsOut", "legsV"), (0, -0.1, 0)),
                                  beat(pose("pointUpR"), (0, 0.05, 0)), beat(pose("pointUpR"), (0, 0.05, 0))], {"spin": 2}),
    ("breakdance_freezes_4", 2.4, [beat(pose("freezeA"), (-0.3, -0.3, 0), (0, 0, 25)), beat(pose("freezeB"), (0.3, -0.35, 0), (0, 0, -25)),
                                   beat(pose("freezeC"), (0, -0.45, 0), (-20, 0, 0))], {"step": True}),
    ("headspin_5", 2.0, [beat(pose("legsV", "armsOut"), (0, 1.05, 0), (180, 0, 0)),
                         beat(pose("legsSplit"), (0, 1.05, 0), (180, 0, 0))], {"spin": 2}),
    ("headspin_start_6", 3.0, [beat(pose("crouch", "armsForward"), (0, -0.4, 0)), beat(pose("legsV", "armsOut"), (0, 0.55, 0), (95, 0, 0)),
                               beat(pose("legsSplit"), (0, 1.05, 0), (180, 0, 0)), beat(pose("crouch"), (0, -0.3, 0), (20, 0, 0))], {}),
    ("anon_dancing_7", 1.6, [beat(pose("pointUpR"), (0.12, 0, 0), (0, 0, 6)), beat(pose("pointDownR"), (-0.12, -0.05, 0), (0, 0, -6))], {}),
    ("anon_dancing_8", 1.2, [beat(pose("flapUp"), (0, 0, 0)), beat(pose("flapDown", "crouch"), (0, -0.2, 0)),
                             beat(pose("flapUp"), (0, 0, 0)), beat(pose("flapDown"), (0, -0.05, 0))], {}),
    ("anon_dancing_9", 2.0, [beat(pose("armsForward", "legsV"), (-0.3, 0, 0)), beat(pose("clap"), (-0.15, -0.1, 0)),
                             beat(pose("armsForward", "legsV"), (0.3, 0, 0)), beat(pose("clap"), (0.15, -0.1, 0))], {}),
    ("hiphop_dancing_10", 1.0, [beat(pose("roofL", "crouch"), (0, -0.25, 0)), beat(pose("roofR"), (0, 0.05, 0))], {}),
    ("hiphop_dancing_11", 1.0, [beat(pose("runL"), (0, -0.1, 0)), beat(pose("rest"), (0, 0, 0)),
                                beat(pose("runR"), (0, -0.1, 0)), beat(pose("rest"), (0, 0, 0))], {}),
    ("hiphop_dancing_12", 1.6, [beat(pose("rollA"), (0, -0.15, 0.05)), beat(pose("rollB"), (0, 0, -0.05))], {}),
    ("jazz_dancing_13", 2.0, [beat(pose("kickL"), (0, 0.05, 0)), beat(pose("jazzHands"), (0, -0.05, 0)),
                              beat(pose("kickR"), (0, 0.05, 0)), beat(pose("jazzHands"), (0, -0.05, 0))], {}),
    ("jazz_dancing_14", 2.4, [beat(pose("pirouette"), (0, 0.1, 0)), beat(pose("jazzHands", "crouch"), (0, -0.35, 0))], {"spin": 1}),
    ("salsa_dancing_15", 1.6, [beat(pose("salsaL"), (0, 0, -0.2), (0, 0, 5)), beat(pose("salsaR"), (0, 0, 0.2), (0, 0, -5))], {}),
    ("salsa_dancing_16", 3.2, [beat(pose("salsaL"), (-0.1, 0, 0)), beat(pose("handHigh"), (0, 0.05, 0)),
                               beat(pose("handHigh"), (0, 0.05, 0)), beat(pose("salsaR"), (0.1, 0, 0))], {"spin": 1}),
    ("salsa_dancing_17", 1.6, [beat(pose("salsaL"), (-0.25, 0, 0), (0, 20, 0)), beat(pose("rest"), (0, -0.08, 0)),
                               beat(pose("salsaR"), (0.25, 0, 0), (0, -20, 0)), beat(pose("rest"), (0, -0.08, 0))], {}),
    ("salsa_dancing_18", 2.0, [beat(pose("swingWideL"), (-0.2, 0, 0)), beat(pose("swingWideR"), (0.2, 0, 0))], {}),
    ("wave_hiphop_19", 1.8, [beat(pose("waveA"), (0.08, 0, 0)), beat(pose("waveB"), (0, -0.05, 0)),
                             beat(pose("waveC"), (-0.08, 0, 0))], {}),
]
DANCE_LIST = [d[0] for d in DANCES[1:]]


def rest_value(joint):
    return POSES["rest"].get(joint, [0, 0, 0])


def dance_clip(length, beats, opts):
    n = len(beats)
    times = [round(length * i / n, 4) for i in range(n + 1)]
    interp = "step" if opts.get("step") else "smooth"
    curves = []
    for j in JOINTS:
        vals = [b["pose"].get(j, rest_value(j)) for b in beats]
        curves.append({"path": j, "property": "rotation", "interpolation": interp,
                       "keys": [[t, v] for t, v in zip(times, vals + vals[:1])]})
    moves = [[b["move"][0], PELVIS_HEIGHT + b["move"][1], b["move"][2]] for b in beats]
    curves.append({"path": PELVIS, "property": "position", "interpolation": interp,
                   "keys": [[t, [round(x, 3) for x in v]] for t, v in zip(times, moves + moves[:1])]})
    turns = [b["turn"] for b in beats]
    spin = opts.get("spin", 0)
    if spin:
        # A steady turn about y on top of the beats' tilts.
        keys = [[t, [turns[i % n][0], round(360.0 * spin * i / n, 2), turns[i % n][2]]] for i, t in enumerate(times)]
        curves.append({"path": PELVIS, "property": "rotation", "keys": keys})
    else:
        curves.append({"path": PELVIS, "property": "rotation", "interpolation": interp,
                       "keys": [[t, v] for t, v in zip(times, turns + turns[:1])]})
    return {"length": length, "curves": curves}


def santa_dance_controller():
    """The twenty dances, each a loop over the figure's joints; a new dance
    blends in from the pose Santa is in."""
    states = {"Idle": {"clip": dance_clip(2.4, [beat(pose("rest")), beat(pose("rest"), (0, -0.04, 0))], {}), "loop": True}}
    for name, length, beats, opts in DANCES:
        states[name] = {"clip": dance_clip(length, beats, opts), "loop": True, "blend": 0.25}
    return {"default": "Idle", "states": states}


# ---------------------------------------------------------------- the figure

def jointed_santa():
    """Santa with joints: pelvis, torso, neck (head and hat), shoulders and
    elbows, hips and knees; feet on the ground at the origin, facing the
    camera (-z)."""
    def p(name, pos, scale, shape, color, rot=None):
        return obj(name, pos, rot, scale, mesh=mesh(shape, color))

    def arm(side, x):
        s = "L" if side < 0 else "R"
        return obj("Shoulder" + s, [x, 0.45, 0], [0, 0, side * 12], children=[
            p("UpperArm" + s, [0, -0.2, 0], [0.26, 0.24, 0.26], "capsule", RED),
            obj("Elbow" + s, [0, -0.42, 0], children=[
                p("Forearm" + s, [0, -0.18, 0], [0.24, 0.2, 0.24], "capsule", RED),
                p("Cuff" + s, [0, -0.36, 0], [0.26, 0.06, 0.26], "cylinder", WHITE),
                p("Mitten" + s, [0, -0.46, 0], [0.2, 0.2, 0.2], "sphere", BLACK),
            ]),
        ])

    def leg(side):
        s = "L" if side < 0 else "R"
        return obj("Hip" + s, [side * 0.25, -0.12, 0], children=[
            p("Thigh" + s, [0, -0.2, 0], [0.3, 0.22, 0.3], "capsule", RED),
            obj("Knee" + s, [0, -0.4, 0], children=[
                p("Shin" + s, [0, -0.18, 0], [0.26, 0.18, 0.26], "capsule", BLACK),
                p("Boot" + s, [0, -0.38, -0.08], [0.3, 0.16, 0.42], "box", BLACK),
            ]),
        ])

    head = obj("Neck", [0, 0.72, 0], children=[
        p("Head", [0, 0.22, 0], [0.62, 0.62, 0.62], "sphere", SKIN),
        p("Beard", [0, 0.02, -0.18], [0.6, 0.55, 0.4], "sphere", WHITE),
        p("Moustache", [0, 0.18, -0.3], [0.34, 0.1, 0.12], "sphere", WHITE),
        p("Nose", [0, 0.27, -0.31], [0.1, 0.1, 0.1], "sphere", [0.95, 0.55, 0.5]),
        p("EyeL", [-0.11, 0.37, -0.27], [0.06, 0.06, 0.06], "sphere", BLACK),
        p("EyeR", [0.11, 0.37, -0.27], [0.06, 0.06, 0.06], "sphere", BLACK),
        p("HatBrim", [0, 0.49, 0], [0.66, 0.05, 0.66], "cylinder", WHITE),
        p("Hat", [0, 0.82, 0.02], [0.56, 0.6, 0.56], "cone", RED, [12, 0, 0]),
        p("HatBobble", [0, 1.15, 0.12], [0.16, 0.16, 0.16], "sphere", WHITE),
    ])
    torso = obj("Torso", children=[
        p("Body", [0, 0.3, 0], [1.1, 0.5, 0.95], "capsule", RED),
        p("Belt", [0, 0.02, 0], [1.04, 0.1, 0.92], "cylinder", BLACK),
        p("Buckle", [0, 0.02, -0.47], [0.22, 0.16, 0.05], "box", GOLD),
        p("FurTrim", [0, 0.3, -0.47], [0.14, 0.6, 0.04], "box", WHITE),
        head, arm(-1, -0.6), arm(1, 0.6),
    ])
    pelvis = obj("Pelvis", [0, PELVIS_HEIGHT, 0], children=[
        torso, p("Hem", [0, -0.12, 0], [0.98, 0.12, 0.86], "cylinder", WHITE), leg(-1), leg(1)])
    return obj("Santa", [0, 0, 0], tag="dancingSanta", animator="santaDance",
               collider={"shape": "box", "size": [1.2, 2.9, 1.0], "center": [0, 1.45, 0]},
               rigidbody={"kinematic": True, "gravity": False},
               components=[comp("SantaDanceSceneSanta")], children=[pelvis])


def dance_floor():
    kids = [part("Floor", "box", [0.16, 0.12, 0.3], [0, -0.05, 0], [9, 0.1, 7]),
            part("Ring", "cylinder", GOLD, [0, 0.01, 0], [5.2, 0.02, 5.2], emission=[0.3, 0.22, 0.05, 1]),
            part("Stage", "cylinder", [0.5, 0.08, 0.12], [0, 0.02, 0], [4.8, 0.03, 4.8])]
    # Tiles of light round the ring.
    colours = [[1, 0.3, 0.3], [0.3, 0.8, 1], [1, 0.85, 0.3], [0.5, 1, 0.5]]
    for i in range(12):
        a = math.radians(i * 30)
        c = colours[i % 4]
        kids.append(part("Spot%d" % (i + 1), "sphere", c, [round(3.1 * math.sin(a), 3), 0.12, round(3.1 * math.cos(a), 3)],
                         [0.25, 0.25, 0.25], unlit=True, emission=c + [1]))
    # The bounds: Santa dancing into one goes back to the middle.
    for name, pos, size in [("BoundLeft", [-4.6, 1.5, 0], [0.2, 3, 7]), ("BoundRight", [4.6, 1.5, 0], [0.2, 3, 7]),
                            ("BoundFront", [0, 1.5, -3.6], [9, 3, 0.2]), ("BoundBack", [0, 1.5, 3.6], [9, 3, 0.2])]:
        kids.append(obj(name, pos, collider={"shape": "box", "size": size}, components=[comp("danceSceneCollider")]))
    backdrop = [part("Curtain", "box", [0.45, 0.04, 0.08], [0, 3.5, 4.2], [14, 8, 0.2])]
    for i in range(9):
        backdrop.append(part("Garland%d" % (i + 1), "sphere", [GOLD, [1, 0.3, 0.3], [0.3, 0.8, 1]][i % 3],
                             [-4 + i, 5.6 - abs(i - 4) * 0.12, 4.05], [0.3, 0.3, 0.3], unlit=True))
    return obj("DanceFloor", children=kids + backdrop)


# ---------------------------------------------------------------- dance show UI

def corner(name, anchor, offset, landscape_offset=None):
    b = button(name, anchor, offset, [240, 240], "TAP!", [0.95, 0.75, 0.1, 1],
               [bind(MANAGER, "SantaDanceSceneManager", "buttonClick")], font=70, textColor=[0.3, 0.05, 0.05, 1])
    if landscape_offset is not None:
        b["ui"]["landscape"] = {"offset": landscape_offset}
    return b


TITLES = ["Windmill", "Break Ending", "Spin Ending", "Freezes", "Headspin", "Spin Start", "Disco Point",
          "Chicken", "Shuffle Clap", "Raise Roof", "Running Man", "Body Roll", "Kick Line", "Jazz Turn",
          "Salsa Basic", "Salsa Turn", "Salsa Side", "Cross Body", "Arm Wave"]

# The dance list: a grid of 4 columns on a portrait screen, 5 on a landscape
# one (where the list must stay below Santa's feet), under a header row. The
# panel itself is an invisible strip along the bottom of the screen that the
# list's animations slide; the grid and its backdrop are placed in it.
CELL_W, CELL_H, CELL_GAP, HEADER_H, LIST_MARGIN = 252, 92, 8, 80, 22
LIST_BOTTOM = 5


def list_grid(cols):
    rows = -(-len(DANCE_LIST) // cols)
    width = cols * CELL_W + (cols - 1) * CELL_GAP + 2 * LIST_MARGIN
    height = rows * CELL_H + (rows - 1) * CELL_GAP + HEADER_H + LIST_MARGIN
    return cols, width, height


PORTRAIT_LIST, LANDSCAPE_LIST = list_grid(4), list_grid(5)
LIST_TOP = PORTRAIT_LIST[2] + LIST_BOTTOM


def cell_offset(i, grid):
    cols, _, height = grid
    r, c = divmod(i, cols)
    x = -((cols - 1) * (CELL_W + CELL_GAP)) / 2 + c * (CELL_W + CELL_GAP)
    y = LIST_BOTTOM + height - HEADER_H - CELL_H / 2 - r * (CELL_H + CELL_GAP)
    return [x, y]


def in_list(o, portrait, landscape, size=None):
    """Places o in the list strip (bottom centre) by its portrait and
    landscape offsets."""
    o["ui"].update(anchor=[0.5, 0], offset=portrait)
    if size is not None:
        o["ui"]["size"] = size
    o["ui"]["landscape"] = {"offset": landscape}
    return o


def dance_label(i):
    """A readable caption for a dance's button."""
    return TITLES[i]


def dance_button(i, name):
    b = obj(name, ui=rect("button", [0.5, 0], [0, 0], [CELL_W, CELL_H], color=[0.7, 0.12, 0.16, 1], text="",
                          onClick=[bind(MANAGER, "DanceList", "danceListButtonsFunction"), bind(MANAGER, "DanceList", "OKAY")]),
            children=[
                label("Caption", [0.5, 0.5], [0, 17], [CELL_W - 8, 44], dance_label(i), font=32),
                obj("Lock", ui=rect("image", [0.5, 0.5], [0, 0], [CELL_W, CELL_H], color=LOCK_BG, raycast=False), children=[
                    label("LockText", [0.5, 0.5], [0, -24], [CELL_W, 36], "LOCKED", font=32, color=GOLD + [1]),
                ]),
            ])
    return in_list(b, cell_offset(i, PORTRAIT_LIST), cell_offset(i, LANDSCAPE_LIST))


def header(grid):
    """Where the header's title, Games and minimise controls sit for a grid."""
    _, width, height = grid
    y = LIST_BOTTOM + height - HEADER_H / 2 - 4
    right = width / 2 - LIST_MARGIN
    return {"title": [-width / 2 + LIST_MARGIN + 300, y], "min": [right - 55, y], "games": [right - 110 - 20 - 125, y]}


def dance_panel():
    p, l = header(PORTRAIT_LIST), header(LANDSCAPE_LIST)
    backdrop = in_list(obj("ListBackdrop", ui=rect("panel", color=PANEL_BG, raycast=True)),
                       [0, LIST_BOTTOM + PORTRAIT_LIST[2] / 2], [0, LIST_BOTTOM + LANDSCAPE_LIST[2] / 2],
                       size=[PORTRAIT_LIST[1], PORTRAIT_LIST[2]])
    backdrop["ui"]["landscape"]["size"] = [LANDSCAPE_LIST[1], LANDSCAPE_LIST[2]]
    title = label("Title", None, None, [600, 70], "Pick a dance", font=44, color=GOLD + [1], align="middle-left")
    minimize = button("MinimizeButton", None, None, [110, 70], "v", BUTTON_BLUE,
                      [bind(MANAGER, "SantaDanceSceneManager", "minimizePanel")], font=44)
    games = button("PlayGamesButton", None, None, [250, 70], "Games", BUTTON_GREEN,
                   [bind(MANAGER, "SantaDanceSceneManager", "playFunction")], font=36)
    buttons = [dance_button(i, n) for i, n in enumerate(DANCE_LIST)]
    strip = rect("panel", None, [0, 0], [0, LIST_TOP], anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0],
                 color=[0, 0, 0, 0], raycast=False)
    return obj("ScrollViewBGPanel", animator="danceList", ui=strip, children=[
        backdrop,
        in_list(title, p["title"], l["title"]),
        in_list(minimize, p["min"], l["min"]),
        in_list(games, p["games"], l["games"]),
    ] + buttons)


def pause_menu():
    m = "SantaDanceSceneManager"
    go = lambda op: [bind(MANAGER, m, op)]
    return obj("PausePanel", active=False, animator="pauseMenu", ui=modal_panel(), children=[
        card([780, 640], "Paused", [
            card_button("ContinueButton", [0.5, 0.5], [0, 110], [560, 126], "Continue", GO_GREEN, go("pauseFunction")),
            card_button("RestartButton", [0.5, 0.5], [0, -35], [560, 126], "Restart", GO_BLUE, go("restartFunction")),
            card_button("MenuButton", [0.5, 0.5], [0, -180], [560, 126], "Menu", LEAVE_RED, go("goToMainMenuFunction")),
        ]),
    ])


def play_more_panel():
    return obj("PlayMoreGamePanel", ui=modal_panel(), children=[
        card([900, 640], "This dance is locked", [
            label("Explain", [0.5, 0.5], [0, 50], [840, 200],
                  "Play more workshop games:\nreaching a game's target\nunlocks new dances.", font=40, color=CARD_INK),
            card_button("PlayMoreButton", [0.5, 0.5], [-200, -200], [340, 126], "Play", GO_GREEN,
                        [bind(MANAGER, "SantaDanceSceneManager", "playFunction")]),
            cancel_button("CloseButton", [0.5, 0.5], [200, -200], [340, 126], "Close",
                          [bind(MANAGER, "DanceList", "closePlayMoreGamePanel")]),
        ], title_font=58),
    ])


def loading_text():
    """The warm-up's line with the bar's frame as its child, so the frame goes
    when the text goes (the bar itself is only no longer drawn)."""
    t = label("LoadingText", [0.5, 0], [0, 340], [1000, 100], "Warm up! Tap the gold buttons", font=52, color=GOLD + [1])
    t["children"] = [obj("LoadingBarBack", ui=rect("image", [0.5, 0.5], [0, -170], [450, 80], color=[0.3, 0.24, 0.4, 0.95],
                                                   raycast=False))]
    return t


def dance_canvas():
    m = "SantaDanceSceneManager"
    return obj("Canvas", ui=full_panel(), children=[
        loading_text(),
        obj("LoadingBar", ui=rect("image", [0.5, 0], [0, 170], [430, 60], color=[0.95, 0.75, 0.1, 1], fill=0)),
        corner("TopLeftButton", [0, 1], [160, -300]),
        corner("TopRightButton", [1, 1], [-160, -300]),
        # A bottom corner button can still show when the list pops up: on a
        # portrait screen they wait above the list, on a landscape one beside it.
        corner("ButtomLeftButton", [0, 0], [160, LIST_TOP + 140], [160, 160]),
        corner("BottomRightButton", [1, 0], [-160, LIST_TOP + 140], [-160, 160]),
        button("PauseButton", [1, 1], [-110, -90], [170, 120], "II", BUTTON_BLUE, [bind(MANAGER, m, "pauseFunction")], font=56),
        button("ZoomButton", [0, 1], [130, -90], [220, 120], "Zoom", BUTTON_GREEN, [bind(MANAGER, m, "zoomButtonFunction")], font=44),
        # "Back" read as leaving the show.
        button("ZoomOutButton", [0, 1], [150, -90], [260, 120], "Zoom out", BUTTON_GREEN,
               [bind(MANAGER, m, "zoomButtonFunction")], font=40),
        dance_panel(),
        button("MaximizeButton", [0.5, 0], [0, 90], [420, 120], "Dances", BUTTON_RED, [bind(MANAGER, m, "maximizePanel")], font=48),
        play_more_panel(),
        pause_menu(),
    ])


def dance_scene():
    return {"name": "danceScene", "objects": [
        dict(camera(CAMERA_FAR, [10, 0, 0], [0.05, 0.04, 0.14], fov=50), animator="danceCamera"),
        obj("Sun", rot=[40, -25, 0], light={"type": "directional", "color": [1, 0.95, 0.9], "intensity": 1.0}),
        obj("StageLight", [0, 5, -2], light={"type": "point", "color": [1, 0.6, 0.7], "intensity": 1.5, "range": 12}),
        dance_floor(),
        jointed_santa(),
        dance_canvas(),
        # The three pieces loop: the show lasts as long as the player watches.
        obj(MANAGER, audio=[{"clip": c, "loop": True} for c in ("danceBoogie", "danceSalsa", "danceDisco")] + ["click", "wrong"],
            components=[
            comp("SantaDanceSceneManager", loadingBar="Canvas/LoadingBar", loadingText="Canvas/LoadingText",
                 ScrollViewBGPanel="Canvas/ScrollViewBGPanel", topLeftButton="Canvas/TopLeftButton",
                 topRightButton="Canvas/TopRightButton", buttomLeftButton="Canvas/ButtomLeftButton",
                 buttomRightButton="Canvas/BottomRightButton", maximizeButton="Canvas/MaximizeButton",
                 pausePanel="Canvas/PausePanel", pauseButton="Canvas/PauseButton", zoomButton="Canvas/ZoomButton",
                 zoomOutButton="Canvas/ZoomOutButton"),
            comp("DanceList", santa="Santa", ScrollViewBGPanel="Canvas/ScrollViewBGPanel",
                 playMoreGamePanel="Canvas/PlayMoreGamePanel"),
            comp("PlayerPrefsManager"),
            comp("ScreenLoggerScript"),
        ]),
    ]}


def dance_list_controller():
    """The dance list panel pops up from below, or goes down out of sight
    (minimised)."""
    return {"states": {
                "Dance List popup Animation": {"clip": {"length": 0.35, "curves": [
                    {"property": "active", "keys": [[0, True]]},
                    {"property": "ui.offset.y", "interpolation": "smooth", "keys": [[0, -LIST_TOP], [0.35, 0]]}]}},
                "Dance List Panel Animation": {"clip": {"length": 0.35, "curves": [
                    {"property": "ui.offset.y", "interpolation": "smooth", "keys": [[0, 0], [0.35, -LIST_TOP]]},
                    {"property": "active", "keys": [[0, True], [0.35, False]]}]}},
            }}


def camera_controller():
    far, near = CAMERA_FAR, [0, 1.75, -5.2]
    """Zooms the camera in on Santa and back out."""
    return {"states": {
                "cameraAnimation": {"clip": {"length": 0.6, "curves": [
                    {"property": "position", "interpolation": "smooth", "keys": [[0, far], [0.6, near]]}]}},
                "cameraZoomOutAnimation": {"clip": {"length": 0.6, "curves": [
                    {"property": "position", "interpolation": "smooth", "keys": [[0, near], [0.6, far]]}]}},
            }}


# ---------------------------------------------------------------- games hub

def lights():
    colours = [[1, 0.25, 0.25, 1], [0.3, 0.85, 0.4, 1], [1, 0.85, 0.25, 1], [0.35, 0.6, 1, 1]]
    kids = [obj("Wire", ui=rect("image", None, [0, -28], [0, 6], anchorMin=[0, 1], anchorMax=[1, 1], color=[0.1, 0.3, 0.12, 1]))]
    for i in range(11):
        kids.append(obj("Bulb%d" % (i + 1), ui=rect("image", [i / 10.0, 1], [0, -52 - (i % 2) * 14], [34, 50],
                                                    color=colours[i % 4])))
    return obj("Lights", ui=full_panel(), children=kids)


def stockings():
    kids = []
    for i, (anchor, x) in enumerate([([0, 0], 110), ([1, 0], -150)]):
        kids.append(obj("Stocking%d" % (i + 1), ui=rect("panel", anchor, [x, 110], [10, 10], color=[0, 0, 0, 0]),
                        children=[
                            obj("Leg", ui=rect("image", [0.5, 0.5], [0, 20], [90, 170], color=[0.8, 0.1, 0.12, 1])),
                            obj("Foot", ui=rect("image", [0.5, 0.5], [35, -70], [150, 70], color=[0.8, 0.1, 0.12, 1])),
                            obj("Cuff", ui=rect("image", [0.5, 0.5], [0, 110], [110, 44], color=[0.95, 0.95, 0.95, 1])),
                        ]))
    return obj("Stockings", ui=full_panel(), children=kids)


def levels_image():
    """The levels picture over the hub. It is modal: the hub behind it is
    dimmed and does not answer until the picture has gone; its Back control
    sits just below it."""
    games = ["Packing gifts", "Wrapping gifts", "Filling sacks", "Crane loading", "Reindeer run"]
    rows = [label("Step%d" % (i + 1), [0.5, 0.5], [0, 190 - i * 100], [700, 80], "%d  %s" % (i + 1, g), font=44)
            for i, g in enumerate(games)]
    back = button("backToMenuButton", [0.5, 0], [0, -90], [420, 130], "Back", BUTTON_RED,
                  [bind(HUB, "MainMenuManager", "closeLevelsImageFunction")])
    return obj("LevelsImage", animator="hubPanels",
               ui=rect("button", [0.5, 0.5], [0, 60], [820, 820], color=[0.1, 0.18, 0.4, 1], text="", modal=True,
                       onClick=[bind(HUB, "MainMenuManager", "turnOffLevelImage")]),
               children=[label("LevelsTitle", [0.5, 1], [0, -70], [760, 90], "The workshop levels", font=52,
                               color=GOLD + [1])] + rows + [
                   label("LevelsHint", [0.5, 0], [0, 60], [760, 70], "Each target opens the next game", font=32), back])


def hub_button(name, x, y, text, color, op, font):
    """One of the hub's four big buttons; on a landscape screen the grid sits
    lower, below the gift total."""
    b = button(name, [0.5, 0.5], [x, y], [440, 150], text, color, [bind(HUB, "MainMenuManager", op)], font=font)
    b["ui"]["landscape"] = {"offset": [x, y - 120]}
    return b


def menu_scene():
    m = "MainMenuManager"
    canvas = obj("Canvas", ui=full_panel([0.06, 0.1, 0.24, 1]), children=[
        lights(),
        stockings(),
        # The title sits below the sound control's row, the gift total below it.
        landscape(label("HubTitle", [0.5, 1], [0, -290], [700, 110], "Workshop Games", font=72, color=GOLD + [1]),
                  offset=[0, -230]),
        landscape(obj("GiftsBox", ui=rect("image", [0.5, 1], [0, -480], [420, 180], color=[0.55, 0.06, 0.1, 1]), children=[
            label("TotalGifts", [0.5, 0.5], [0, 0], [400, 180], "Gifts\n0", font=56),
        ]), offset=[0, -410]),
        hub_button("PlayButton", -240, -20, "Play", BUTTON_GREEN, "playButtonFunction", 60),
        hub_button("DanceButton", 240, -20, "Dance show", BUTTON_RED, "danceButtonFunction", 56),
        hub_button("LevelsButton", -240, -190, "Levels", BUTTON_BLUE, "showLevelsImage", 56),
        hub_button("ShareButton", 240, -190, "Share", [0.5, 0.3, 0.65, 0.95], "shareButtonFunction", 56),
        button("turnSoundOffButton", [1, 1], [-130, -150], [200, 110], "Sound", BUTTON_BLUE,
               [bind(HUB, m, "turnSoundOffButtonFunction")], font=40),
        button("turnSoundOnButton", [1, 1], [-130, -150], [200, 110], "Muted", [0.4, 0.4, 0.45, 0.95],
               [bind(HUB, m, "turnSoundOnButtonFunction")], font=40),
        # A tree fills the tall screens' floor between the stockings; a
        # landscape screen has no room for it.
        landscape(obj("HubTree", ui=rect("image", [0.5, 0], [0, 250], [360, 360], picture="ui-tree", raycast=False)),
                  size=[0, 0]),
        levels_image(),
        obj("LoadingPanel", animator="hubPanels", ui=full_panel([0.03, 0.05, 0.14, 1], raycast=True), children=[
            label("LoadingLabel", [0.5, 0.5], [0, 0], [900, 140], "Loading...", font=80, color=GOLD + [1])]),
    ])
    return {"name": "menuScene", "objects": [
        camera([0, 0, -10], [0, 0, 0], [0.06, 0.1, 0.24]),
        canvas,
        obj(HUB, audio=["jingle2", "click"], components=[
            comp(m, TotalGifts="Canvas/GiftsBox/TotalGifts"), comp("PlayerPrefsManager"), comp("ScreenLoggerScript")]),
    ]}


def hub_controller():
    """The games hub's loading cover and levels picture."""
    return {"states": {
                "Main Panel Animation": {"clip": {"length": 0.25, "curves": [
                    {"property": "active", "keys": [[0, True]]},
                    {"property": "ui.alpha", "keys": [[0, 0], [0.25, 1]]}]}},
                "Levels Image Go Back Animation": {"clip": {"length": 0.3, "curves": [
                    {"property": "ui.offset.y", "interpolation": "smooth", "keys": [[0, 60], [0.3, -1400]]},
                    {"property": "active", "keys": [[0, True], [0.3, False]]}]}},
                "Levels Image Come Animation": {"clip": {"length": 0.3, "curves": [
                    {"property": "active", "keys": [[0, True]]},
                    {"property": "ui.offset.y", "interpolation": "smooth", "keys": [[0, -1400], [0.3, 60]]}]}},
            }}


def write_animations(controllers):
    root = _out_root()
    for name, data in controllers.items():
        _write(os.path.join(root, "animations", name + ".json"), _stamp(data, "dance.py"))


if __name__ == "__main__":
    run("dance.py", scenes=[dance_scene(), menu_scene()])
    write_animations({"santaDance": santa_dance_controller(), "danceList": dance_list_controller(),
                      "danceCamera": camera_controller(), "hubPanels": hub_controller()})
