#!/usr/bin/env python3
"""The reindeer run (runningReindeerScene) and its templates: the carrot and
the four obstacles ("boxes", "Snowman", "Barrel", "Stone"), with the
animation controllers of the runner, its reindeer and the carrot.

Portrait. The track runs along +z; carrots, obstacles and the scenery come
towards the camera at 80 units a second. The three lanes lie at x = -20, 0
and 20 (carrots and obstacles are placed anywhere from x = -30 to 29, so a
lane is 20 wide), the runner stands at z = RUNNER_Z. Scenery pieces run
from their start to z = -718 and jump back, so they repeat every LOOP units.
The shared workshop panels come from workshop.py.
"""
from common import BLACK, DARK_WOOD, GOLD, PINE, RED, SNOW, WHITE, WOOD, camera, comp, label, obj, part, run, run_controllers
from workshop import frame_fields, hud, light, progress_bar, startup_card

RUNNER_Z = -460
LANE = 20
LOOP = 320                # the scenery's jump back: start z (-398) to -718
SCENERY_Z = -718 + LOOP
SPAN = (-140, 1020)       # each scenery piece, from its own origin
SKY = [0.45, 0.57, 0.82]
TRACK = [0.86, 0.9, 0.97]
ORANGE = [1.0, 0.5, 0.08]
LEAF = [0.2, 0.65, 0.15]
FUR = [0.55, 0.36, 0.2]
DARK_FUR = [0.32, 0.2, 0.1]
STONE = [0.52, 0.54, 0.58]


# ---------------------------------------------------------------- templates

def carrot():
    leaves = [part("Leaf%d" % i, "cone", LEAF, [0, 5.6, 0], [1.2, 3.2, 1.2], rot=[0, 0, a]) for i, a in
              enumerate([-28, 0, 28])]
    model = obj("Model", rot=[0, 0, 12], children=[
        part("Root", "cone", ORANGE, [0, 0, 0], [3.6, 9, 3.6], rot=[180, 0, 0]),
    ] + leaves)
    shadow = part("Shadow", "cylinder", [0.55, 0.6, 0.72], [0, -11.9, 0], [4.5, 0.05, 4.5])
    return obj("Carrot", animator="carrot", collider={"shape": "box", "size": [5, 10, 5], "trigger": True},
               components=[comp("ReindeerSceneCarrot")], children=[model, shadow])


def hurdle(name, size, parts):
    """An obstacle standing on the track at its origin: a body that the
    runner's "REINDEER" collider bumps into."""
    return obj(name, rigidbody={"kinematic": True, "gravity": False},
               collider={"shape": "box", "size": size, "center": [0, size[1] / 2, 0]},
               components=[comp("ReindeerSceneHurdles")], children=parts)


def gift_box(name, colour, ribbon, y, size):
    w, h, d = size
    return [part(name, "box", colour, [0, y + h / 2, 0], size),
            part(name + "RibbonX", "box", ribbon, [0, y + h / 2, 0], [w + 0.1, h + 0.1, 0.9]),
            part(name + "RibbonZ", "box", ribbon, [0, y + h / 2, 0], [0.9, h + 0.1, d + 0.1])]


def boxes():
    parts = gift_box("Big", RED, GOLD, 0, [11, 6.5, 8])
    parts += gift_box("Middle", [0.1, 0.5, 0.22], WHITE, 6.5, [7.5, 5, 6])
    parts += gift_box("Small", [0.2, 0.35, 0.85], GOLD, 11.5, [4.5, 3.5, 4])
    parts += [part("BowL", "sphere", GOLD, [-0.9, 15.6, 0], [1.8, 1.0, 0.8]),
              part("BowR", "sphere", GOLD, [0.9, 15.6, 0], [1.8, 1.0, 0.8])]
    return hurdle("boxes", [11, 15, 8], parts)


def snowman():
    coal = BLACK
    return hurdle("Snowman", [10, 21, 10], [
        part("Bottom", "sphere", WHITE, [0, 4.8, 0], [10, 9.6, 10]),
        part("Middle", "sphere", WHITE, [0, 11.6, 0], [7.4, 7, 7.4]),
        part("Head", "sphere", WHITE, [0, 16.8, 0], [5.4, 5.2, 5.4]),
        part("Scarf", "cylinder", RED, [0, 14.5, 0], [5.6, 1.1, 5.6]),
        part("ScarfEnd", "box", RED, [1.6, 12.6, -2.6], [1.1, 3.2, 0.4], rot=[0, 0, 12]),
        part("Nose", "cone", ORANGE, [0, 16.8, -3.4], [0.9, 2.6, 0.9], rot=[-90, 0, 0]),
        part("EyeL", "sphere", coal, [-1.0, 17.8, -2.4], [0.6, 0.6, 0.6]),
        part("EyeR", "sphere", coal, [1.0, 17.8, -2.4], [0.6, 0.6, 0.6]),
        part("Button1", "sphere", coal, [0, 12.4, -3.6], [0.7, 0.7, 0.7]),
        part("Button2", "sphere", coal, [0, 10.6, -3.6], [0.7, 0.7, 0.7]),
        part("HatBrim", "cylinder", coal, [0, 19.2, 0], [5, 0.3, 5]),
        part("Hat", "cylinder", coal, [0, 20.6, 0], [3.4, 2.8, 3.4]),
        part("HatBand", "cylinder", RED, [0, 19.7, 0], [3.5, 0.6, 3.5]),
    ])


def barrel():
    hoop = [0.3, 0.3, 0.33]
    return hurdle("Barrel", [8.5, 11, 8.5], [
        part("Staves", "cylinder", [0.6, 0.36, 0.16], [0, 5.5, 0], [8, 11, 8]),
        part("Belly", "cylinder", [0.64, 0.39, 0.18], [0, 5.5, 0], [8.6, 5, 8.6]),
        part("HoopTop", "cylinder", hoop, [0, 9.6, 0], [8.3, 0.6, 8.3]),
        part("HoopBottom", "cylinder", hoop, [0, 1.4, 0], [8.3, 0.6, 8.3]),
        part("Lid", "cylinder", DARK_WOOD, [0, 11.02, 0], [7.4, 0.1, 7.4]),
        part("Snow", "sphere", SNOW, [0, 11.1, 0], [7, 1.2, 7]),
    ])


def stone():
    return hurdle("Stone", [12, 8, 9], [
        part("Rock", "sphere", STONE, [0, 3.4, 0], [12, 7.6, 9]),
        part("RockL", "sphere", [0.45, 0.47, 0.5], [-4.2, 2.2, -1.5], [6, 4.6, 6]),
        part("RockR", "sphere", [0.6, 0.61, 0.64], [4.0, 2.0, -1.8], [5, 4, 5]),
        part("SnowCap", "sphere", SNOW, [0.3, 6.6, 0.4], [8, 2.2, 6.4]),
    ])


def templates():
    return [carrot(), boxes(), snowman(), barrel(), stone()]


# ---------------------------------------------------------------- the runner

def reindeer_figure():
    """The reindeer seen from behind, facing +z; the runner's second child.
    Its box collider is the mouth that eats the carrots: as wide as a lane."""
    legs = []
    for i, (x, z) in enumerate([(-1.8, 4.5), (1.8, 4.5), (-1.8, -4.5), (1.8, -4.5)]):
        legs.append(obj("Leg%d" % i, pos=[x, 5.5, z], children=[
            part("Thigh", "box", FUR, [0, -2.2, 0], [1.3, 4.6, 1.4]),
            part("Hoof", "box", DARK_FUR, [0, -5.0, 0], [1.4, 1.0, 1.6])]))
    antler = [0.85, 0.72, 0.5]
    rig = obj("Rig", children=[
        part("Body", "capsule", FUR, [0, 7.5, 0], [5.2, 7.2, 5.6], rot=[90, 0, 0]),
        part("Belly", "capsule", [0.85, 0.75, 0.6], [0, 6.6, 0], [4.2, 6, 4.4], rot=[90, 0, 0]),
        part("Blanket", "box", RED, [0, 10.0, -0.5], [5.6, 0.8, 6]),
        part("BlanketTrim", "box", GOLD, [0, 9.7, -0.5], [5.7, 0.5, 6.1]),
        part("Tail", "sphere", WHITE, [0, 9.0, -7.2], [1.6, 1.6, 1.2]),
        part("Neck", "box", FUR, [0, 11.0, 6.6], [2.4, 5, 2.6], rot=[-25, 0, 0]),
        part("Head", "sphere", FUR, [0, 13.4, 8.6], [3.4, 3.2, 4.2]),
        part("EarL", "sphere", FUR, [-2.0, 14.4, 8.0], [1.8, 0.7, 0.9], rot=[0, 0, 20]),
        part("EarR", "sphere", FUR, [2.0, 14.4, 8.0], [1.8, 0.7, 0.9], rot=[0, 0, -20]),
        part("AntlerL", "box", antler, [-1.8, 17.0, 8.2], [0.5, 4.6, 0.5], rot=[0, 0, 25]),
        part("AntlerR", "box", antler, [1.8, 17.0, 8.2], [0.5, 4.6, 0.5], rot=[0, 0, -25]),
        part("TineL", "box", antler, [-3.2, 18.4, 8.2], [0.45, 2.4, 0.45], rot=[0, 0, 70]),
        part("TineR", "box", antler, [3.2, 18.4, 8.2], [0.45, 2.4, 0.45], rot=[0, 0, -70]),
        part("HatBrim", "cylinder", WHITE, [0, 15.4, 8.4], [2.8, 0.7, 2.8]),
        part("Hat", "cone", RED, [0, 17.1, 8.2], [2.5, 3.2, 2.5], rot=[-15, 0, 0]),
        part("HatBobble", "sphere", WHITE, [0, 18.6, 7.8], [1.0, 1.0, 1.0]),
        part("Bells", "box", GOLD, [0, 9.4, 5.4], [3.2, 0.6, 0.6]),
    ] + legs)
    return obj("Reindeer", animator="runningReindeer",
               collider={"shape": "box", "size": [LANE, 10, 14], "center": [0, 12, 4]}, children=[rig])


def runner():
    crash = obj("REINDEER", pos=[0, 6, 0], collider={"shape": "box", "size": [6, 12, 14]})
    shadow = part("Shadow", "cylinder", [0.62, 0.68, 0.8], [0, 0.06, 0], [8, 0.05, 15])
    return obj("Runner", pos=[0, 0, RUNNER_Z], animator="reindeerRunner",
               components=[comp("RunningSanta", gameOverPanel="Canvas/GameOverPanel", pauseButton="Canvas/PauseButton",
                                pausePanel="Canvas/PausePanel")],
               audio=["click", {"clip": "run", "volume": 0.6, "loop": True, "playOnAwake": True}, "crash"],
               children=[crash, reindeer_figure(), shadow])


# ---------------------------------------------------------------- the track

def scenery(name, x, parts):
    """A piece that runs and jumps back; its parts repeat every 40 or 80
    units, so the jump of LOOP units does not show."""
    return obj(name, pos=[x, 0, SCENERY_Z], components=[comp("ReindeerSceneFence")], children=parts)


def fence(name, x):
    lo, hi = SPAN
    parts = [part("RailHigh", "box", WHITE, [0, 6.5, (lo + hi) / 2], [0.8, 0.8, hi - lo]),
             part("RailLow", "box", RED, [0, 3.5, (lo + hi) / 2], [0.8, 0.8, hi - lo])]
    for k, z in enumerate(range(lo, hi + 1, 40)):
        parts.append(part("Post%02d" % k, "box", WOOD, [0, 4, z], [1.6, 8, 1.6]))
        parts.append(part("Cap%02d" % k, "sphere", SNOW, [0, 8.2, z], [2.2, 1.2, 2.2]))
    return scenery(name, x, parts)


def lane_marks(name, x):
    lo, hi = SPAN
    return scenery(name, x, [part("Dash%02d" % k, "box", [0.62, 0.72, 0.9], [0, 0.03, z], [0.9, 0.05, 36])
                             for k, z in enumerate(range(lo, hi + 1, 80))])


def trees(name, x, side):
    lo, hi = SPAN
    parts = []
    for k, z in enumerate(range(lo + 40 * (side > 0), hi + 1, 160)):
        dx = side * (6 if k % 2 else 0)
        h = 26 if k % 2 else 34
        parts += [part("Low%02d" % k, "cone", PINE, [dx, h * 0.3, z], [h * 0.55, h * 0.6, h * 0.55]),
                  part("High%02d" % k, "cone", [0.1, 0.5, 0.25], [dx, h * 0.68, z], [h * 0.38, h * 0.45, h * 0.38]),
                  part("Snow%02d" % k, "cone", SNOW, [dx, h * 0.88, z], [h * 0.16, h * 0.18, h * 0.16])]
    return scenery(name, x, parts)


def track():
    ground = part("Snowfield", "box", SNOW, [0, -0.5, 300], [2400, 1, 2200])
    lanes = part("Track", "box", TRACK, [0, -0.45, 300], [72, 1, 2200])
    hills = [part("Hill%d" % i, "sphere", [0.9, 0.93, 0.99], [x, -10, 420], [w, w * 0.32, 60])
             for i, (x, w) in enumerate([(-230, 260), (-40, 200), (170, 280)])]
    return obj("Track", children=[ground, lanes] + hills)


def hint():
    return label("SwipeHint", [0.5, 0], [0, 90], [900, 90], "\u2190  swipe to change lanes  \u2192", font=44,
                 color=[0.15, 0.2, 0.45, 0.85])


def reindeer_scene():
    fields = frame_fields()
    del fields["pausePanel"]
    fields.update(letsText="Canvas/LetsText", letsBackground="Canvas/LetsBackground")
    manager = obj("GameManager", components=[
        comp("PlayerPrefsManager"),
        comp("ReindeerSceneManager", **fields),
        comp("WorkshopButtons", also=["Runner"]),
        comp("ScreenLoggerScript"),
    ], audio=[{"clip": "jingle3", "volume": 0.25, "loop": True, "playOnAwake": True}, "click", "levelup"])
    destroyer = obj("carrotDestroyer", pos=[0, 12, RUNNER_Z - 32],
                    collider={"shape": "box", "size": [120, 40, 4]}, components=[comp("ReindeerSceneCarrotDestroyer")])
    sound = obj("CarrotSound", components=[comp("ReindeerSceneCarrortSound")], audio=["eat"])
    swipes = obj("SwipeManager", components=[comp("SwipeManager")])
    # Behind the runner, above the swipe hint: what comes down the track
    # passes everywhere above the runner.
    bg, txt = startup_card("Swipe left or right to change lanes.\nEat 30 carrots, dodge the obstacles!",
                           size=(980, 170), offset=(0, 232), anchor=(0.5, 0))
    txt["ui"]["fontSize"] = 46
    canvas = hud([bg, txt], [hint()])
    # The bar sits under the score, so both fit a narrow portrait screen.
    bar = progress_bar()
    bar["ui"].update(anchor=[0, 1], offset=[310, -165])
    canvas["children"][1] = bar
    for c in canvas["children"]:
        if c.get("template") == "GameOverPanel":
            c["children"] = [{"name": "Card", "children": [{"name": "Title", "ui": {"text": "Crash!"}},
                                                           {"name": "Message", "ui": {"text": "The reindeer tripped."}}]}]
        if c.get("template") == "LevelUnlockedPanel":
            c["children"] = [{"name": "Card", "children": [{"name": "Title", "ui": {"text": "Well Done!"}}]}]
    objects = [camera([0, 48, RUNNER_Z - 62], [22, 0, 0], SKY, fov=65), light(),
               track(), fence("FenceLeft", -38), fence("FenceRight", 38),
               lane_marks("LaneDividerLeft", -LANE / 2), lane_marks("LaneDividerRight", LANE / 2),
               trees("TreesLeft", -60, -1), trees("TreesRight", 60, 1),
               runner(), destroyer, sound, swipes, manager, canvas]
    return {"name": "runningReindeerScene", "fog": {"enabled": True, "color": SKY, "density": 0.0024},
            "ambient": [0.62, 0.64, 0.7], "objects": objects}


# ---------------------------------------------------------------- animations

def lane_move(a, b):
    return {"next": "defaultState", "clip": {"length": 0.25, "curves": [
        {"property": "position.x", "interpolation": "smooth", "keys": [[0, a * LANE], [0.25, b * LANE]]}]}}


def controllers():
    stride = 0.36
    legs = []
    for i in range(4):
        swing = 30 if i in (0, 3) else -30
        legs.append({"path": "Rig/Leg%d" % i, "property": "rotation.x", "interpolation": "smooth",
                     "keys": [[0, swing], [stride / 2, -swing], [stride, swing]]})
    still = [{"path": "Rig/Leg%d" % i, "property": "rotation.x", "keys": [[0, 0]]} for i in range(4)]
    return {
        "reindeerRunner": {
            "comment": "The reindeer run's runner: it rests in its lane and glides to the next one on a swipe.",
            "default": "defaultState",
            "states": {
                "defaultState": {},
                "reindeerMoveToLeftFromMid": lane_move(0, -1),
                "reindeerMoveToMidFromLeft": lane_move(-1, 0),
                "reindeerMoveToRightFromMid": lane_move(0, 1),
                "reindeerMoveToMidFromRight": lane_move(1, 0)}},
        "runningReindeer": {
            "comment": "The running reindeer: gallops on the spot; falls on its side when it crashes.",
            "default": "Galloping",
            "states": {
                "Galloping": {"loop": True, "clip": {"length": stride, "curves": legs + [
                    {"path": "Rig", "property": "position", "interpolation": "smooth",
                     "keys": [[0, [0, 0, 0]], [stride / 2, [0, 1.2, 0]], [stride, [0, 0, 0]]]},
                    {"path": "Rig", "property": "rotation", "keys": [[0, [0, 0, 0]]]}]}},
                "Die": {"clip": {"length": 0.6, "curves": still + [
                    {"path": "Rig", "property": "rotation", "interpolation": "smooth",
                     "keys": [[0, [0, 0, 0]], [0.6, [0, 0, 80]]]},
                    {"path": "Rig", "property": "position", "interpolation": "smooth",
                     "keys": [[0, [0, 0, 0]], [0.6, [4, -1.5, 0]]]}]}}}},
        "carrot": {
            "comment": "A carrot turns slowly as it floats; eaten, it swells a moment and is gone.",
            "default": "Spin",
            "states": {
                "Spin": {"loop": True, "clip": {"length": 2.0, "curves": [
                    {"path": "Model", "property": "rotation.y", "keys": [[0, 0], [2.0, 360]]}]}},
                "carrotDisappearAnimation": {"clip": {"length": 0.35, "curves": [
                    {"path": "Model", "property": "scale", "keys": [[0, [1, 1, 1]], [0.1, [1.5, 1.5, 1.5]], [0.35, [0, 0, 0]]]},
                    {"path": "Shadow", "property": "active", "keys": [[0, False]]}]}}}},
    }


if __name__ == "__main__":
    run("reindeer.py", scenes=[reindeer_scene()], templates=templates())
    run_controllers("reindeer.py", controllers())
