"""The soccer scenes: the character select "SoccerCharacterSelect" and the
penalty shoot-out "SoccerGamePlay", the templates they share (the three
kicker figures "SoccerKicker0".."SoccerKicker2", the ball "SoccerBall", the
goalkeeper "SoccerSanta", the goal "SoccerGoal" with its net "GoalPost") and
the animation controllers of the kickers, Santa and the accuracy gauge.

Run it with no arguments to rewrite the files under assets/ (or --out DIR).
--check prints where the six shots and Santa's six dives meet the goal.
"""
import math
import sys

from common import (GO_GREEN, cancel_button, card, card_button, BLACK, GOLD, RED, SKIN, SNOW, WHITE, bind, button, camera, comp, full_panel, label, modal_panel,
                    obj, part, pine, rect, run, run_controllers, use)

SOURCE = "soccer.py"

# ---------------------------------------------------------------- geometry
# The goal line is z = 0, the goal 6 wide and 2.4 high; the ball lies on the
# penalty spot and Santa stands just in front of the line.
GOAL_HALF_WIDTH, GOAL_HEIGHT, NET_DEPTH = 3.0, 2.4, 1.6
BALL_RADIUS, BALL_MASS = 0.2, 0.45
BALL_START = [0, BALL_RADIUS, -11.0]
SANTA_POS = [0, 0, -0.6]
# Santa's body collider, in his own space (feet at the origin).
SANTA_BODY = {"center": [0, 0.95, 0], "size": [1.0, 1.9, 0.6]}
# The six places by index: bottom left, bottom centre, bottom right, top
# right, top centre, top left, as (x, y) where the ball crosses Santa's plane.
PLACES = [(-2.2, 0.45), (0, 0.45), (2.2, 0.45), (2.2, 1.85), (0, 1.85), (-2.2, 1.85)]
DIVES = ["CatchBL", "CatchBC", "CatchBR", "CatchTR", "CatchTC", "CatchTL"]
# Where each dive carries Santa: his feet (x, y) beside his stand and his lean
# (degrees about z; positive leans left). The body then covers the place of
# its own index and keeps clear of the other five.
DIVE_POSES = [(-1.107, 0.225, 70), (0.95, 0.35, 90), (1.107, 0.225, -70),
              (1.355, 0.922, -35), (0, 1.0, 0), (-1.355, 0.922, 35)]
DIVE_TIME = 0.3
FLIGHT_SPEED = 20.0  # forward speed of an accurate kick, m/s
STEP = 0.02


def kick_force(place):
    """The force (one physics step long) that sends the ball to a place."""
    x, y = PLACES[place]
    dz = SANTA_POS[2] - BALL_START[2]
    t = dz / FLIGHT_SPEED
    # One step's worth of the integrator's lag under gravity is added back.
    vy = (y - BALL_START[1] + 0.5 * 9.81 * t * t + 0.5 * 9.81 * STEP * t) / t
    vx = x / t
    k = BALL_MASS / STEP
    return [round(vx * k, 3), round(vy * k, 3), round(FLIGHT_SPEED * k, 3)]


# ---------------------------------------------------------------- colours
GRASS = [0.2, 0.55, 0.25]
GRASS_LIGHT = [0.25, 0.62, 0.3]
SKY = [0.45, 0.68, 0.92]
PANEL = [0.06, 0.09, 0.22, 0.9]
# The gauge's target: yellower and brighter than any lit grass.
TARGET_GREEN = [0.55, 1.0, 0.1, 1]
BUTTON_RED = [0.75, 0.1, 0.12, 0.95]
BUTTON_GREEN = [0.1, 0.55, 0.22, 0.97]
BUTTON_BLUE = [0.12, 0.3, 0.62, 0.95]
BUTTON_GOLD = [0.85, 0.6, 0.1, 0.97]


# ---------------------------------------------------------------- figures

KICKER_LOOKS = [
    # shirt, shorts, hat, trim
    {"shirt": [0.1, 0.5, 0.2], "shorts": [0.75, 0.08, 0.1], "hat": "elf", "trim": [0.95, 0.85, 0.2]},
    {"shirt": [0.12, 0.3, 0.75], "shorts": [0.95, 0.95, 0.98], "hat": "bobble", "trim": [0.9, 0.1, 0.12]},
    {"shirt": [0.95, 0.7, 0.1], "shorts": [0.1, 0.1, 0.12], "hat": "antlers", "trim": [0.55, 0.32, 0.15]},
]


def kicker(index):
    """A young kicker facing +z, its parts under "Rig" so the kick can move
    them while the figure's own place stays put."""
    look = KICKER_LOOKS[index]
    shirt, shorts, trim = look["shirt"], look["shorts"], look["trim"]

    def leg(name, x):
        return obj(name, [x, 0.75, 0], children=[
            part("Thigh", "cylinder", SKIN, [0, -0.35, 0], [0.15, 0.7, 0.15]),
            part("Sock", "cylinder", trim, [0, -0.55, 0], [0.16, 0.26, 0.16]),
            part("Boot", "box", BLACK, [0, -0.71, 0.06], [0.18, 0.1, 0.3]),
        ])

    kids = [
        leg("LegLeft", -0.13), leg("LegRight", 0.13),
        part("Shorts", "box", shorts, [0, 0.8, 0], [0.46, 0.24, 0.28]),
        part("Shirt", "box", shirt, [0, 1.1, 0], [0.5, 0.46, 0.3]),
        part("Collar", "box", trim, [0, 1.32, 0], [0.3, 0.05, 0.31]),
        part("Number", "box", trim, [0, 1.12, -0.16], [0.16, 0.22, 0.02]),
        obj("ArmLeft", [-0.3, 1.3, 0], [0, 0, -12], children=[
            part("Sleeve", "cylinder", shirt, [0, -0.12, 0], [0.14, 0.24, 0.14]),
            part("Hand", "cylinder", SKIN, [0, -0.34, 0], [0.12, 0.24, 0.12])]),
        obj("ArmRight", [0.3, 1.3, 0], [0, 0, 12], children=[
            part("Sleeve", "cylinder", shirt, [0, -0.12, 0], [0.14, 0.24, 0.14]),
            part("Hand", "cylinder", SKIN, [0, -0.34, 0], [0.12, 0.24, 0.12])]),
        part("Neck", "cylinder", SKIN, [0, 1.37, 0], [0.12, 0.08, 0.12]),
        part("Head", "sphere", SKIN, [0, 1.55, 0], [0.34, 0.36, 0.34]),
        part("EyeLeft", "sphere", BLACK, [-0.07, 1.58, 0.155], [0.05, 0.06, 0.03]),
        part("EyeRight", "sphere", BLACK, [0.07, 1.58, 0.155], [0.05, 0.06, 0.03]),
        part("Smile", "box", [0.7, 0.25, 0.25], [0, 1.48, 0.16], [0.09, 0.02, 0.02]),
        part("CheekLeft", "sphere", [0.98, 0.6, 0.55], [-0.11, 1.51, 0.13], [0.06, 0.05, 0.03]),
        part("CheekRight", "sphere", [0.98, 0.6, 0.55], [0.11, 1.51, 0.13], [0.06, 0.05, 0.03]),
    ]
    if look["hat"] == "elf":
        kids += [part("Hat", "cone", shirt, [0, 1.82, -0.04], [0.34, 0.42, 0.34], [-18, 0, 0]),
                 part("HatBand", "cylinder", RED, [0, 1.68, 0], [0.36, 0.06, 0.36]),
                 part("Bell", "sphere", GOLD, [0, 1.98, -0.16], [0.08, 0.08, 0.08]),
                 part("EarLeft", "cone", SKIN, [-0.19, 1.58, 0], [0.07, 0.16, 0.07], [0, 0, 60]),
                 part("EarRight", "cone", SKIN, [0.19, 1.58, 0], [0.07, 0.16, 0.07], [0, 0, -60])]
    elif look["hat"] == "bobble":
        kids += [part("Hat", "sphere", trim, [0, 1.67, 0], [0.36, 0.24, 0.36]),
                 part("HatBand", "cylinder", WHITE, [0, 1.64, 0], [0.37, 0.07, 0.37]),
                 part("Bobble", "sphere", WHITE, [0, 1.81, 0], [0.13, 0.13, 0.13]),
                 part("Scarf", "cylinder", trim, [0, 1.34, 0], [0.3, 0.07, 0.32]),
                 part("ScarfEnd", "box", trim, [0.1, 1.2, 0.15], [0.08, 0.22, 0.03])]
    else:
        kids += [part("Cap", "sphere", RED, [0, 1.66, 0], [0.36, 0.22, 0.36]),
                 part("Peak", "box", RED, [0, 1.64, 0.18], [0.24, 0.03, 0.14]),
                 part("AntlerLeft", "cylinder", trim, [-0.16, 1.82, 0], [0.04, 0.24, 0.04], [0, 0, 25]),
                 part("AntlerRight", "cylinder", trim, [0.16, 1.82, 0], [0.04, 0.24, 0.04], [0, 0, -25]),
                 part("TineLeft", "cylinder", trim, [-0.25, 1.9, 0], [0.035, 0.14, 0.035], [0, 0, 70]),
                 part("TineRight", "cylinder", trim, [0.25, 1.9, 0], [0.035, 0.14, 0.035], [0, 0, -70])]
    return obj("SoccerKicker%d" % index, children=[obj("Rig", children=kids)],
               animator={"controller": "soccerKicker"})


def ball():
    return obj("SoccerBall", BALL_START, children=[
        part("Leather", "sphere", WHITE, [0, 0, 0], [2 * BALL_RADIUS] * 3),
        part("PatchFront", "sphere", BLACK, [0, 0.06, -0.16], [0.14, 0.14, 0.1]),
        part("PatchBack", "sphere", BLACK, [0, -0.06, 0.16], [0.14, 0.14, 0.1]),
        part("PatchLeft", "sphere", BLACK, [-0.16, 0.05, 0.03], [0.1, 0.14, 0.14]),
        part("PatchRight", "sphere", BLACK, [0.16, -0.05, -0.03], [0.1, 0.14, 0.14]),
        part("PatchTop", "sphere", BLACK, [0.03, 0.17, 0.05], [0.14, 0.08, 0.14]),
    ], collider={"shape": "sphere", "radius": BALL_RADIUS},
        rigidbody={"mass": BALL_MASS, "angularDrag": 0.5},
        trail={"time": 0.45, "width": 0.3, "color": [1, 0.85, 0.3, 0.8]},
        audio=["kick", "miss", "goal"])


def soccer_santa():
    """Santa in goal: the figure under "Figure", one body collider on the root
    so his dives (which move the root) carry it."""
    red, white = [0.82, 0.06, 0.08], WHITE
    s = 0.73
    fig = [
        part("BootLeft", "box", BLACK, [-0.2, 0.12, 0.05], [0.26, 0.24, 0.4]),
        part("BootRight", "box", BLACK, [0.2, 0.12, 0.05], [0.26, 0.24, 0.4]),
        part("LegLeft", "cylinder", red, [-0.2, 0.45, 0], [0.26, 0.5, 0.26]),
        part("LegRight", "cylinder", red, [0.2, 0.45, 0], [0.26, 0.5, 0.26]),
        part("Body", "sphere", red, [0, 1.05, 0], [0.95, 1.0, 0.85]),
        part("CoatTrim", "cylinder", white, [0, 0.7, 0], [0.8, 0.1, 0.72]),
        part("Belt", "cylinder", BLACK, [0, 1.0, 0], [0.92, 0.12, 0.82]),
        part("Buckle", "box", GOLD, [0, 1.0, -0.42], [0.2, 0.16, 0.04]),
        # Arms spread high, the way a keeper waits for the kick.
        part("ArmLeft", "cylinder", red, [-0.62, 1.45, 0], [0.22, 0.7, 0.22], [0, 0, -55]),
        part("ArmRight", "cylinder", red, [0.62, 1.45, 0], [0.22, 0.7, 0.22], [0, 0, 55]),
        part("GloveLeft", "sphere", [0.2, 0.7, 0.25], [-0.92, 1.68, 0], [0.26, 0.26, 0.2]),
        part("GloveRight", "sphere", [0.2, 0.7, 0.25], [0.92, 1.68, 0], [0.26, 0.26, 0.2]),
        part("Head", "sphere", SKIN, [0, 1.78, 0], [0.5, 0.5, 0.5]),
        part("Beard", "sphere", white, [0, 1.62, -0.14], [0.52, 0.5, 0.36]),
        part("Moustache", "sphere", white, [0, 1.74, -0.24], [0.3, 0.1, 0.1]),
        part("Nose", "sphere", [0.95, 0.55, 0.5], [0, 1.8, -0.26], [0.1, 0.1, 0.1]),
        part("EyeLeft", "sphere", BLACK, [-0.1, 1.88, -0.22], [0.06, 0.06, 0.04]),
        part("EyeRight", "sphere", BLACK, [0.1, 1.88, -0.22], [0.06, 0.06, 0.04]),
        part("HatBrim", "cylinder", white, [0, 2.0, 0], [0.56, 0.1, 0.56]),
        part("Hat", "cone", red, [0, 2.3, 0.04], [0.5, 0.55, 0.5], [-12, 0, 0]),
        part("Pompom", "sphere", white, [0, 2.58, 0.1], [0.16, 0.16, 0.16]),
    ]
    return obj("SoccerSanta", children=[obj("Figure", scale=[s, s, s], children=fig)],
               collider={"shape": "box", "center": SANTA_BODY["center"], "size": SANTA_BODY["size"]},
               animator={"controller": "soccerSanta"})


def soccer_goal():
    """The goal frame on the line z = 0 with its net; "GoalPost" is the back of
    the net, where every goal ends."""
    w, h, d = GOAL_HALF_WIDTH, GOAL_HEIGHT, NET_DEPTH
    net = [0.92, 0.94, 0.98, 0.45]
    frame = [
        part("PostLeft", "cylinder", WHITE, [-w - 0.08, h / 2, 0], [0.16, h, 0.16]),
        part("PostRight", "cylinder", WHITE, [w + 0.08, h / 2, 0], [0.16, h, 0.16]),
        part("Crossbar", "cylinder", WHITE, [0, h + 0.08, 0], [0.16, 2 * w + 0.32, 0.16], [0, 0, 90]),
    ]
    for f in frame:
        f["collider"] = {"shape": "box", "size": [1, 2, 1]}  # the cylinder's own 1 x 2 x 1
    kids = frame + [
        part("BackBarLeft", "cylinder", WHITE, [-w - 0.05, h / 2, d], [0.08, h, 0.08]),
        part("BackBarRight", "cylinder", WHITE, [w + 0.05, h / 2, d], [0.08, h, 0.08]),
        part("BackBarTop", "cylinder", WHITE, [0, h + 0.05, d], [0.08, 2 * w + 0.2, 0.08], [0, 0, 90]),
        obj("GoalPost", [0, h / 2, d + 0.3], children=[part("Net", "box", net, [0, 0, -0.3], [2 * w, h, 0.02])],
            collider={"shape": "box", "size": [2 * w + 0.4, h + 0.4, 0.6]}),
        obj("NetTop", [0, h + 0.3, d / 2], children=[part("Net", "box", net, [0, -0.3, 0], [2 * w, 0.02, d])],
            collider={"shape": "box", "size": [2 * w + 0.4, 0.6, d]}),
        obj("NetLeft", [-w - 0.3, h / 2, d / 2], children=[part("Net", "box", net, [0.3, 0, 0], [0.02, h, d])],
            collider={"shape": "box", "size": [0.6, h, d]}),
        obj("NetRight", [w + 0.3, h / 2, d / 2], children=[part("Net", "box", net, [-0.3, 0, 0], [0.02, h, d])],
            collider={"shape": "box", "size": [0.6, h, d]}),
    ]
    return obj("SoccerGoal", children=kids)


def pitch():
    """Grass in stripes with snow around it, the lines, and the boards."""
    stripes = [part("Stripe%d" % i, "box", GRASS if i % 2 else GRASS_LIGHT, [0, -0.05, -22 + 4 * i + 2], [30, 0.1, 4])
               for i in range(7)]
    lines = [
        part("GoalLine", "box", WHITE, [0, 0.003, 0], [18, 0.01, 0.12]),
        part("BoxFront", "box", WHITE, [0, 0.003, -5.5], [12, 0.01, 0.12]),
        part("BoxLeft", "box", WHITE, [-6, 0.003, -2.75], [0.12, 0.01, 5.5]),
        part("BoxRight", "box", WHITE, [6, 0.003, -2.75], [0.12, 0.01, 5.5]),
        part("PenaltySpot", "cylinder", WHITE, [0, 0.004, BALL_START[2]], [0.3, 0.01, 0.3]),
        part("ArcLeft", "box", WHITE, [-2.2, 0.003, -16.6], [3.5, 0.01, 0.12], [0, -20, 0]),
        part("ArcRight", "box", WHITE, [2.2, 0.003, -16.6], [3.5, 0.01, 0.12], [0, 20, 0]),
    ]
    # The boards behind the goal: navy hoardings with a gold top rail and a
    # white star on each, all seen through the net.
    boards = []
    for i in range(7):
        x = -12 + 4 * i
        boards += [part("Board%d" % i, "box", [0.08, 0.12, 0.3], [x, 0.55, 5], [3.9, 1.1, 0.2]),
                   part("BoardRail%d" % i, "box", GOLD, [x, 1.13, 5], [3.96, 0.08, 0.24]),
                   part("BoardStar%d" % i, "quad", [1, 1, 1, 1], [x - 1.2, 0.55, 4.88], [0.7, 0.7, 1], picture="ui-star",
                        unlit=True),
                   part("BoardStripe%d" % i, "box", [RED, [0.1, 0.5, 0.2]][i % 2], [x + 0.35, 0.55, 4.89], [2.4, 0.16, 0.02])]
    return [
        obj("Ground", [0, -0.5, 0], collider={"shape": "box", "size": [80, 1, 80]}),
        part("Snow", "box", SNOW, [0, -0.11, 0], [80, 0.1, 80]),
    ] + stripes + lines + [obj("Boards", children=boards, collider={"shape": "box", "center": [0, 1.5, 5], "size": [40, 3, 0.4]})] + [
        pine("PineA", [-13, 0, 9], 6), pine("PineB", [-8, 0, 11], 7.5), pine("PineC", [9, 0, 10], 7),
        pine("PineD", [14, 0, 8], 5.5), pine("PineE", [0, 0, 13], 8),
        part("HillLeft", "sphere", SNOW, [-18, -3, 22], [30, 14, 14]),
        part("HillRight", "sphere", SNOW, [18, -4, 24], [34, 16, 14]),
    ]


def sun():
    return obj("Sun", rot=[45, -30, 0], light={"type": "directional", "color": [1, 0.97, 0.92], "intensity": 1.1})


# ---------------------------------------------------------------- shared UI

def quit_prompt(switch_target, confirm):
    """A hidden full-screen prompt: "Are you sure you want to quit?" with Yes
    (confirm: target, component, op) and No (hides it again)."""
    return obj("QuitPrompt", active=False, ui=modal_panel(), children=[
        card([860, 480], "Are you sure you want to quit?", [
            card_button("YesButton", [0.5, 0], [-200, 110], [320, 130], "Yes", GO_GREEN, [bind(*confirm)], font=56),
            cancel_button("NoButton", [0.5, 0], [200, 110], [320, 130], "No",
                          [bind(switch_target, "PanelSwitch", "hide")], font=56),
        ], title_font=52),
    ])


def top_button(name, anchor, offset, text, color, binds, width=220):
    return button(name, anchor, offset, [width, 110], text, color, binds, font=44)


# ---------------------------------------------------------------- select

SELECT_SPOT = [0, 0, 0]


def character_select():
    kickers = [use("SoccerKicker%d" % i, position=SELECT_SPOT, rotation=[0, 200, 0], active=i == 0)
               for i in range(3)]
    sel = "Select"
    c = lambda op: [bind(sel, "CharacterSelect", op)]
    canvas = obj("Canvas", ui=full_panel(), children=[
        top_button("HomeButton", [0, 1], [130, -90], "Home", BUTTON_RED, c("_Home"), width=200),
        obj("GiftsBadge", ui=rect("panel", [1, 1], [-160, -90], [280, 110], color=PANEL), children=[
            label("GiftsText", [0.5, 0.5], [0, 0], [270, 100], "No gifts yet", font=44, color=[1, 0.85, 0.3, 1])]),
        # Dark letters: white and pale gold were lost against the pale sky.
        label("Title", [0.5, 1], [0, -90], [480, 110], "Santa Soccer", font=58, color=[0.06, 0.1, 0.3, 1]),
        label("SubTitle", [0.5, 1], [0, -215], [900, 80], "Choose your kicker", font=48, color=[0.6, 0.05, 0.1, 1]),
        button("NextButton", [1, 0.62], [-140, 0], [230, 150], "Next \u00bb", BUTTON_GOLD, c("_NextCharacter"), font=50),
        # Narrow and at the right edge, so the kicker on his stand stays in sight on a 3:4 screen.
        # In the Play button's place, centred under the kicker.
        obj("Info", active=False, ui=rect("panel", [0.5, 0], [0, 330], [640, 330], color=PANEL), children=[
            label("LockTitle", [0.5, 1], [0, -42], [600, 64], "\u2744 Locked \u2744", font=46, color=[1, 0.8, 0.3, 1]),
            label("InfoText", [0.5, 0.5], [0, -45], [600, 230], "", font=38)]),
        button("PlayButton", [0.5, 0], [0, 290], [520, 170], "Play", BUTTON_GREEN, c("_Play"), font=76),
    ] + [button(name, [0.5, 0], [-445 + 178 * i, 90], [170, 110], text, color, binds, font=34)
         for i, (name, text, color, binds) in enumerate([
             ("BackButton", "Back", BUTTON_BLUE, c("_Back")),
             ("ShareButton", "Share", BUTTON_BLUE, c("_Share")),
             ("LikeUsButton", "Like Us", BUTTON_BLUE, c("_LikeUs")),
             ("LeaderboardButton", "Scores", BUTTON_BLUE, c("_Leaderboard")),
             ("AchievementButton", "Trophies", BUTTON_BLUE, c("_Achievement")),
             ("QuitButton", "Quit", BUTTON_RED, [bind(sel, "PanelSwitch", "show")])])] + [
        quit_prompt(sel, (sel, "CharacterSelect", "_Quit")),
    ])
    objects = [
        camera([0, 0.68, -7.9], [0, 0, 0], background=SKY, fov=40),
        sun(),
        part("Pedestal", "cylinder", [0.85, 0.9, 1.0], [0, -0.15, 0], [2.2, 0.3, 2.2]),
        part("PedestalRim", "cylinder", GOLD, [0, -0.02, 0], [2.3, 0.06, 2.3]),
        part("Snow", "box", SNOW, [0, -0.31, 0], [80, 0.02, 80]),
        use("SoccerGoal", position=[0, -0.3, 9], rotation=[0, 180, 0]),
        part("Ball", "sphere", WHITE, [0.7, -0.1, -0.4], [0.4, 0.4, 0.4]),
        pine("PineA", [-7, -0.3, 11], 6), pine("PineB", [7, -0.3, 12], 7), pine("PineC", [-3.5, -0.3, 14], 5),
        part("HillLeft", "sphere", SNOW, [-16, -3, 24], [30, 14, 14]),
        part("HillRight", "sphere", SNOW, [16, -4, 26], [34, 16, 14]),
    ] + kickers + [
        canvas,
        obj(sel, components=[
            comp("CharacterSelect", players=["SoccerKicker0", "SoccerKicker1", "SoccerKicker2"], info="Canvas/Info",
                 infoText="Canvas/Info/InfoText", playButton="Canvas/PlayButton",
                 giftsWonText="Canvas/GiftsBadge/GiftsText", unlockedCharacters=[1, 0, 0]),
            comp("PanelSwitch", panel="Canvas/QuitPrompt"),
            comp("ScreenLoggerScript"),
        ]),
    ]
    return {"name": "SoccerCharacterSelect", "ambient": [0.55, 0.6, 0.7], "objects": objects}


# ---------------------------------------------------------------- penalty

KICKER_SPOT = [-0.9, 0, BALL_START[2] - 1.4]
# The run-up: where "Rig" ends when the right boot meets the ball.
RUN_UP = [0.77, 0, 1.05]
CAMERAS = [
    ("Main Camera", [0, 3.0, -21], [8, 0, 0], 40),
    ("SideCamera", [-8, 6, -16], [22, 36, 0], 50),
    ("GoalCamera", [1.5, 6.5, 9.5], [22, 186, 0], 50),
]


def penalty():
    kickers = [use("SoccerKicker%d" % i, position=KICKER_SPOT, rotation=[0, 0, 0],
                   components=[comp("BoyControls", playerNumber=i)]) for i in range(3)]
    game = "SoccerBall"
    f = lambda op, arg=None: [bind(game, "FootballScript", op, arg)]
    # Bottom left, centre, right, then top right, centre, left: the diagonals tell high from low.
    arrows = ["\u2199", "\u2193", "\u2198", "\u2197", "\u2191", "\u2196"]
    # The aiming pad is a little goal: the top row aims high, the bottom row low.
    pad_cells = {0: (-160, -28), 1: (0, -28), 2: (160, -28), 3: (160, 88), 4: (0, 88), 5: (-160, 88)}
    pad = [obj("AimFrame", ui=rect("image", [0.5, 0.5], [0, 30], [500, 240], color=[1, 1, 1, 0.9], raycast=False),
               children=[obj("AimNet", ui=rect("image", [0, 0], [0, 0], [-16, -8], anchorMin=[0, 0], anchorMax=[1, 1],
                                                 color=[0.1, 0.35, 0.18, 0.95], raycast=False))])]
    for i in range(6):
        x, y = pad_cells[i]
        # The chosen arrow lights up in gold while the others wait, dimmed.
        chosen = obj("Chosen", active=False, ui=rect("image", [0.5, 0.5], [0, 0], [12, 12], anchorMin=[0, 0], anchorMax=[1, 1],
                                                      color=[1, 0.85, 0.25, 1], picture="ui-rounded", raycast=False),
                     children=[label("ChosenArrow", [0.5, 0.5], [0, 0], [140, 95], arrows[i], font=64,
                                     color=[0.35, 0.12, 0.02, 1], raycast=False)])
        del chosen["ui"]["anchor"]
        pad.append(obj("Aim%d" % i, ui=rect("button", [0.5, 0.5], [x, y], [140, 95], color=BUTTON_GOLD, text=arrows[i],
                                              fontSize=64, textColor=[1, 1, 1, 1], onClick=f("_ShootDirection", i)),
                       animator={"controller": "soccerAimButton"}, children=[chosen]))
    canvas = obj("Canvas", ui=full_panel(), children=[
        top_button("MenuButton", [0, 1], [130, -80], "Menu", BUTTON_BLUE, f("_MainMenu"), width=200),
        top_button("QuitButton", [1, 1], [-130, -80], "Quit", BUTTON_RED, [bind(game, "PanelSwitch", "show")], width=200),
        top_button("CameraButton", [1, 1], [-130, -210], "Camera", BUTTON_BLUE, f("_CameraSwitch"), width=200),
        obj("Scoreboard", ui=rect("panel", [0.5, 1], [0, -105], [620, 170], color=PANEL), children=[
            label("GoalsCaption", [0.5, 1], [-205, -40], [200, 60], "Streak", font=34, color=[0.8, 0.85, 1, 1]),
            label("GoalsText", [0.5, 0], [-205, 55], [200, 90], "0", font=64),
            label("BestCaption", [0.5, 1], [0, -40], [200, 60], "Best", font=34, color=[0.8, 0.85, 1, 1]),
            label("BestStreakText", [0.5, 0], [0, 55], [200, 90], "0", font=64),
            label("GiftsCaption", [0.5, 1], [205, -40], [200, 60], "Gifts", font=34, color=[0.8, 0.85, 1, 1]),
            label("GiftsWonText", [0.5, 0], [205, 55], [200, 90], "0", font=64, color=[1, 0.85, 0.3, 1]),
        ]),
        obj("MessageBox", active=False, ui=rect("panel", [0.5, 0.62], [0, 0], [800, 250], color=PANEL), children=[
            label("ScoredText", [0.5, 0.5], [0, 0], [770, 230], "", font=46)]),
        # The caption sits under the pad and the pad keeps low, so that on a
        # 3:4 screen, where the kicker stands lowest, both clear his boots.
        obj("AimPad", ui=rect("panel", [0, 0], [290, 160], [540, 300], color=[0, 0, 0, 0]),
            components=[comp("AimHighlight", football=game)], children=[
            label("AimCaption", [0.5, 0], [0, 28], [520, 56], "Pick your shot", font=40, color=[1, 1, 1, 1])] + pad),
        obj("Gauge", ui=rect("slider", [1, 0], [-285, 330], [480, 60], color=[1, 0.6, 0.15, 1], min=0, max=2, value=0,
                             raycast=False),
            animator={"controller": "soccerGauge"},
            # The accurate window, 0.8 to 1.1 of the gauge's 0 to 2, marked above and below the track.
            # Bright green on a white edge, so it never reads as the pitch's green.
            children=[obj("ZoneLowEdge", ui=rect("image", anchorMin=[0.4, 0], anchorMax=[0.55, 0.26], size=[12, 12],
                                                 color=[1, 1, 1, 1], raycast=False)),
                      obj("ZoneLow", ui=rect("image", anchorMin=[0.4, 0], anchorMax=[0.55, 0.26], size=[0, 0],
                                             color=TARGET_GREEN, raycast=False)),
                      obj("ZoneHighEdge", ui=rect("image", anchorMin=[0.4, 0.74], anchorMax=[0.55, 1], size=[12, 12],
                                                  color=[1, 1, 1, 1], raycast=False)),
                      obj("ZoneHigh", ui=rect("image", anchorMin=[0.4, 0.74], anchorMax=[0.55, 1], size=[0, 0],
                                              color=TARGET_GREEN, raycast=False)),
                      label("GaugeHint", [0.5, 1], [0, 45], [460, 60], "Stop in the green", font=36)]),
        button("ShootButton", [1, 0], [-285, 170], [480, 150], "Shoot!", BUTTON_RED, f("_ShootAccuracy"), font=66),
        quit_prompt(game, (game, "FootballScript", "_Quit")),
    ])
    cams = []
    for name, pos, rot, fov in CAMERAS:
        cams.append(camera(pos, rot, background=SKY, fov=fov, name=name))
    the_ball = use("SoccerBall", components=[
        comp("FootballScript",
             cameras=[c[0] for c in CAMERAS],
             forces=[kick_force(i) for i in range(6)],
             buttons=["Canvas/AimPad/Aim%d" % i for i in range(6)],
             goalsText="Canvas/Scoreboard/GoalsText", bestStreakText="Canvas/Scoreboard/BestStreakText",
             scoredText="Canvas/MessageBox/ScoredText", giftsWonText="Canvas/Scoreboard/GiftsWonText",
             santa="SoccerSanta", quitPanel="Canvas/QuitPrompt", accuracySlider="Canvas/Gauge",
             shootAccuracy="Canvas/ShootButton"),
        comp("PanelSwitch", panel="Canvas/QuitPrompt"),
        comp("ScreenLoggerScript"),
    ])
    objects = cams + [sun()] + pitch() + [
        use("SoccerGoal"),
        use("SoccerSanta", position=SANTA_POS, components=[comp("SantaControls")]),
    ] + kickers + [the_ball, canvas]
    return {"name": "SoccerGamePlay", "ambient": [0.55, 0.6, 0.7], "objects": objects}


# ---------------------------------------------------------------- animations

def kicker_controller():
    rest = [0, 0, 0]
    return {
        "comment": "The soccer kickers. Kick: run up, swing the right leg through the ball at 0.7 s, walk back.",
        "default": "Idle",
        "states": {
            "Idle": {"loop": True, "clip": {"length": 1.6, "curves": [
                {"path": "Rig", "property": "position", "keys": [[0, rest], [0.8, [0, 0.03, 0]], [1.6, rest]]},
                {"path": "Rig/LegRight", "property": "rotation.x", "keys": [[0, 0]]},
                {"path": "Rig/ArmLeft", "property": "rotation.z", "keys": [[0, -12], [0.8, -16], [1.6, -12]]},
                {"path": "Rig/ArmRight", "property": "rotation.z", "keys": [[0, 12], [0.8, 16], [1.6, 12]]}]}},
            "Kick": {"next": "Idle", "clip": {"length": 1.9, "curves": [
                {"path": "Rig", "property": "position",
                 "keys": [[0, rest], [0.3, [0.3, 0.06, 0.42]], [0.55, [0.62, 0, 0.85]], [0.72, RUN_UP],
                          [1.1, RUN_UP], [1.9, rest]]},
                {"path": "Rig", "property": "rotation.y", "keys": [[0, 0], [0.55, -18], [0.9, -10], [1.9, 0]]},
                {"path": "Rig/LegRight", "property": "rotation.x",
                 "keys": [[0, 0], [0.15, -20], [0.3, 20], [0.45, -15], [0.58, 55], [0.72, -75], [0.9, -40], [1.2, 0]]},
                {"path": "Rig/LegLeft", "property": "rotation.x",
                 "keys": [[0, 0], [0.15, 20], [0.3, -20], [0.45, 15], [0.58, 0], [1.2, 0], [1.45, 15], [1.7, -10], [1.9, 0]]},
                {"path": "Rig/ArmLeft", "property": "rotation.z", "keys": [[0, -12], [0.6, -60], [1.0, -20], [1.9, -12]]},
                {"path": "Rig/ArmRight", "property": "rotation.z", "keys": [[0, 12], [0.6, 40], [1.0, 20], [1.9, 12]]}]}},
        },
    }


def santa_controller():
    start = list(SANTA_POS)
    states = {"Idle": {}}
    for name, (dx, dy, lean) in zip(DIVES, DIVE_POSES):
        end = [SANTA_POS[0] + dx, SANTA_POS[1] + dy, SANTA_POS[2]]
        mid = [SANTA_POS[0] + dx * 0.55, SANTA_POS[1] + max(dy, 0.35) * 1.1, SANTA_POS[2]]
        states[name] = {"clip": {"length": 1.0, "curves": [
            {"property": "position", "keys": [[0, start], [DIVE_TIME * 0.5, mid], [DIVE_TIME, end]]},
            {"property": "rotation", "keys": [[0, [0, 0, 0]], [DIVE_TIME, [0, 0, lean]]]}]}}
    return {"comment": "Santa's dives: each carries his body to one of the six places of the goal in %g s and "
                       "holds him there until the game stands him up again." % DIVE_TIME,
            "default": "Idle", "states": states}


def gauge_controller():
    return {"comment": "The accuracy gauge swings between 0 and 2; its speed parameter is the game's gauge speed.",
            "default": "Swing", "parameters": {"speed": 1},
            "states": {"Swing": {"loop": True, "speedParameter": "speed", "clip": {"length": 2.0, "curves": [
                {"property": "ui.value", "keys": [[0, 0], [1.0, 2], [2.0, 0]]}]}}}}


def aim_button_controller():
    return {"comment": "The soccer aiming buttons pulse while they can be pressed.",
            "default": "Pulse",
            "states": {"Pulse": {"loop": True, "clip": {"length": 1.2, "curves": [
                {"property": "scale", "keys": [[0, [1, 1, 1]], [0.6, [1.06, 1.06, 1]], [1.2, [1, 1, 1]]]}]}}}}


# ---------------------------------------------------------------- checks

def box_hits(place, dive):
    """Whether the ball at a place overlaps Santa's body after a dive (in the
    goal's plane)."""
    px, py = PLACES[place]
    dx, dy, lean = DIVE_POSES[dive]
    a = math.radians(lean)
    cx = SANTA_POS[0] + dx - SANTA_BODY["center"][1] * math.sin(a)
    cy = SANTA_POS[1] + dy + SANTA_BODY["center"][1] * math.cos(a)
    rx, ry = px - cx, py - cy
    along = -rx * math.sin(a) + ry * math.cos(a)
    across = rx * math.cos(a) + ry * math.sin(a)
    half_w, half_h = SANTA_BODY["size"][0] / 2, SANTA_BODY["size"][1] / 2
    return abs(along) < half_h + BALL_RADIUS and abs(across) < half_w + BALL_RADIUS


def check():
    for p in range(6):
        print(DIVES[p], "force", kick_force(p), "blocked by", [DIVES[d] for d in range(6) if box_hits(p, d)])


if __name__ == "__main__":
    if "--check" in sys.argv:
        check()
    else:
        run(SOURCE, scenes=[character_select(), penalty()],
            templates=[kicker(0), kicker(1), kicker(2), ball(), soccer_santa(), soccer_goal()])
        run_controllers(SOURCE, {"soccerKicker": kicker_controller(), "soccerSanta": santa_controller(),
                                 "soccerGauge": gauge_controller(), "soccerAimButton": aim_button_controller()})
