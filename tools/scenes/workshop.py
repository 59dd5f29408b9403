#!/usr/bin/env python3
"""The workshop games' scenes and templates: the packing and wrapping scenes,
the panels every workshop game shares (pause menu, level unlocked, game over,
pause button, score text, progress bar), the packing game's box and its eleven
falling gifts, the wrapping game's moving box, and the crane game's yard with
its full sack.

The shared panels' buttons call WorkshopButtons on the scene's "GameManager",
which hands the press to that scene's own manager, so one template serves
every game. Packing and wrapping are landscape: the reference canvas is
1920 x 1080. The crane scene keeps the orientation it is opened in, so its
yard fits a portrait screen and widens for a landscape one.
"""
import math

from common import (cabin, fir, glowing, WINDOW, GO_BLUE, GO_GOLD, GO_GREEN, LEAVE_RED, card, card_button, BLACK, DARK_WOOD, GOLD, PINE, RED, SNOW, WHITE, WOOD, bind, button, camera, comp, full_panel, label,
                    landscape, modal_panel, obj, part, rect, rgba, run, run_controllers, use, use_ui)

DIM = [0.02, 0.03, 0.08, 0.62]
GREEN_BTN = GO_GREEN
RED_BTN = LEAVE_RED
BLUE_BTN = GO_BLUE
GOLD_BTN = GO_GOLD
WALL = [0.55, 0.3, 0.22]
CHOCOLATE = [0.36, 0.2, 0.1]
GINGER = [0.72, 0.42, 0.18]
PINK = [1.0, 0.45, 0.7]
# The game paints the boxes in pure colours; ribbons and the bow stay a warm
# white with a gold bow, which read on every one of them.
RIBBON = [0.97, 0.95, 0.9]
BOW = [1.0, 0.78, 0.2]
# Lit so that no face of a pure-coloured box passes full brightness: the
# faces keep their shading instead of all clipping to one flat colour.
BOX_SUN = 0.62
BOX_AMBIENT = [0.34, 0.32, 0.32]


def relay(op):
    return [bind("GameManager", "WorkshopButtons", op)]


def menu_button(name, y, text, color, op):
    return card_button(name, [0.5, 0.5], [0, y], [560, 116], text, color, relay(op))


def modal(name, children, animated=True, active=False):
    """A modal panel over the whole screen: while it shows, nothing behind it
    answers the pointer and the screen behind it is dimmed."""
    o = obj(name, active=active, ui=modal_panel(), children=children)
    if animated:
        o["animator"] = "pauseMenu"
    return o


def workshop_card(title, message, buttons, height=720):
    return card([780, height], title, buttons, offset=(0, -30), message=message)


def pause_menu():
    return modal("PausePanel", [workshop_card("Paused", None, [
        menu_button("ContinueButton", 90, "Continue", GREEN_BTN, "pauseFunction"),
        menu_button("RestartButton", -50, "Restart", BLUE_BTN, "restartFunction"),
        menu_button("MenuButton", -190, "Menu", RED_BTN, "goToMainMenuFunction"),
    ], height=600)])


def level_unlocked_panel():
    notice = obj("NewDanceNotice", ui=rect("panel", [0.5, 1], [0, -75], [1100, 110], color=[1, 0.85, 0.3, 0.97],
                                           raycast=False),
                 children=[label("NoticeText", [0.5, 0.5], [0, 0], [1080, 100],
                                 "\u2605 New dance unlocked in the Dance Show! \u2605", font=48, color=[0.45, 0.1, 0.05, 1])])
    return modal("LevelUnlockedPanel", [
        workshop_card("Level Unlocked!", "", [
            menu_button("ContinueButton", 20, "Continue", GREEN_BTN, "continueFunction"),
            menu_button("NextLevelButton", -120, "Next Level", GOLD_BTN, "nextLevel"),
            menu_button("DanceButton", -260, "Dance Show", BLUE_BTN, "danceButtonFunction"),
        ]),
        notice,
    ], animated=False)


def game_over_panel():
    return modal("GameOverPanel", [workshop_card("Game Over", "Better luck next time!", [
        menu_button("RestartButton", 20, "Restart", GREEN_BTN, "restartFunction"),
        menu_button("MenuButton", -120, "Menu", RED_BTN, "goToMainMenuFunction"),
        menu_button("DanceButton", -260, "Dance Show", BLUE_BTN, "danceButtonFunction"),
    ])])


def pause_button():
    return button("PauseButton", [1, 1], [-100, -90], [140, 140], "II", [0.12, 0.14, 0.3, 0.9],
                  relay("pauseFunction"), font=64, picture="ui-rounded")


def score_text():
    return label("ScoreText", [0, 1], [330, -85], [600, 110], "", font=62, color=[1, 0.95, 0.8, 1], align="middle-left")


def progress_bar():
    fill = obj("Fill", ui=rect("image", [0.5, 0.5], [0, 0], [0, 0], anchorMin=[0, 0], anchorMax=[1, 1], color=rgba(GOLD),
                               fill=0, fillMethod="horizontal", raycast=False))
    fill["ui"]["size"] = [-12, -12]
    del fill["ui"]["anchor"]
    return obj("ProgressBar", ui=rect("panel", [0.5, 1], [60, -85], [560, 50], color=[0.1, 0.08, 0.15, 0.85], raycast=False),
               children=[fill])


def progress_bar_template():
    """The bar's template: on a landscape screen the bar sits right of the
    score, clear of it on a 4:3 screen too (scenes that place their own copy
    of progress_bar() keep their placement)."""
    return landscape(progress_bar(), anchor=[0, 1], offset=[940, -85])


def shared_templates():
    return [pause_menu(), level_unlocked_panel(), game_over_panel(), pause_button(), score_text(), progress_bar_template()]


def hud(startup, extra=()):
    """The canvas: score, bar, pause button, the startup message, the game's
    own controls, then the panels on top."""
    kids = [use("ScoreText"), use("ProgressBar")]
    kids += startup
    kids += list(extra)
    kids += [use("PauseButton"),
             use("PausePanel"),
             use("LevelUnlockedPanel"),
             use("GameOverPanel")]
    return obj("Canvas", ui=full_panel(), children=kids)


def startup_card(text, size=(1300, 200), offset=(0, 120), anchor=(0.5, 0.5)):
    bg = obj("LetsBackground", ui=rect("panel", list(anchor), list(offset), list(size), color=[0.05, 0.07, 0.18, 0.8],
                                       raycast=False))
    txt = label("LetsText", list(anchor), list(offset), [size[0] - 60, size[1] - 20], text, font=60, color=[1, 0.95, 0.75, 1])
    return bg, txt


def frame_fields(bar="progressBar"):
    return {"LevelUnlockedPanel": "Canvas/LevelUnlockedPanel", "pausePanel": "Canvas/PausePanel",
            "pauseButton": "Canvas/PauseButton", "score": "Canvas/ScoreText", bar: "Canvas/ProgressBar/Fill"}


def light(intensity=1.1):
    return obj("Sun", rot=[35, -30, 0], light={"type": "directional", "color": [1, 0.96, 0.9], "intensity": intensity})


# ---------------------------------------------------------------- gifts

GIFT_DRAG = 1.5  # air drag: a gift falls at about 6.5 units a second, slow enough to get the box under it


def gift(name, parts, radius=0.5):
    return obj(name, rigidbody={"mass": 1, "drag": GIFT_DRAG, "freezeRotation": True},
               collider={"shape": "sphere", "radius": radius}, children=parts)


def apple_candy():
    return gift("Apple Candy", [
        part("Apple", "sphere", [0.85, 0.05, 0.08], [0, -0.1, 0], [0.8, 0.75, 0.8]),
        part("Caramel", "sphere", [0.8, 0.5, 0.15], [0, -0.32, 0], [0.84, 0.35, 0.84]),
        part("Stick", "cylinder", [0.9, 0.8, 0.6], [0, 0.4, 0], [0.08, 0.6, 0.08]),
        part("Leaf", "sphere", [0.2, 0.65, 0.2], [0.15, 0.28, 0], [0.25, 0.08, 0.14], rot=[0, 0, 25]),
    ])


def candy_cane():
    parts = []
    for i in range(5):
        parts.append(part("Stripe%d" % i, "cylinder", RED if i % 2 else WHITE, [0, -0.5 + i * 0.2, 0], [0.2, 0.2, 0.2]))
    parts.append(part("Hook1", "cylinder", WHITE, [0.12, 0.5, 0], [0.2, 0.3, 0.2], rot=[0, 0, -55]))
    parts.append(part("Hook2", "cylinder", RED, [0.3, 0.54, 0], [0.2, 0.22, 0.2], rot=[0, 0, -110]))
    parts.append(part("Hook3", "cylinder", WHITE, [0.42, 0.42, 0], [0.2, 0.22, 0.2], rot=[0, 0, -170]))
    return gift("Candy-Cane", parts, radius=0.45)


def chocolate_bar():
    parts = [part("Bar", "box", CHOCOLATE, [0, 0, 0], [0.7, 1.0, 0.16])]
    for r in range(3):
        for c in range(2):
            parts.append(part("Piece%d%d" % (r, c), "box", [0.45, 0.26, 0.14], [-0.17 + c * 0.34, 0.3 - r * 0.3, -0.09],
                              [0.28, 0.24, 0.05]))
    parts.append(part("Wrapper", "box", [0.8, 0.1, 0.15], [0, -0.32, 0], [0.74, 0.4, 0.2]))
    parts.append(part("Foil", "box", [0.85, 0.85, 0.9], [0, -0.1, 0], [0.74, 0.06, 0.2]))
    return gift("Chocolate Bar", parts)


def christmas_ball():
    return gift("Christmas-Ball", [
        part("Ball", "sphere", [0.1, 0.35, 0.85], [0, -0.08, 0], [0.9, 0.9, 0.9]),
        part("Band", "cylinder", GOLD, [0, -0.08, 0], [0.93, 0.12, 0.93]),
        part("Cap", "cylinder", GOLD, [0, 0.42, 0], [0.22, 0.16, 0.22]),
        part("Loop", "sphere", GOLD, [0, 0.56, 0], [0.14, 0.14, 0.06]),
    ])


def gingerbread_man():
    icing = WHITE
    return gift("Gingerbread Man", [
        part("Head", "sphere", GINGER, [0, 0.36, 0], [0.42, 0.42, 0.16]),
        part("Body", "capsule", GINGER, [0, -0.05, 0], [0.42, 0.24, 0.16]),
        part("ArmL", "capsule", GINGER, [-0.3, 0.05, 0], [0.16, 0.18, 0.14], rot=[0, 0, 70]),
        part("ArmR", "capsule", GINGER, [0.3, 0.05, 0], [0.16, 0.18, 0.14], rot=[0, 0, -70]),
        part("LegL", "capsule", GINGER, [-0.14, -0.38, 0], [0.17, 0.2, 0.14], rot=[0, 0, 20]),
        part("LegR", "capsule", GINGER, [0.14, -0.38, 0], [0.17, 0.2, 0.14], rot=[0, 0, -20]),
        part("EyeL", "sphere", BLACK, [-0.08, 0.4, -0.08], [0.06, 0.06, 0.04]),
        part("EyeR", "sphere", BLACK, [0.08, 0.4, -0.08], [0.06, 0.06, 0.04]),
        part("Smile", "box", icing, [0, 0.28, -0.08], [0.16, 0.03, 0.02]),
        part("Button1", "sphere", RED, [0, 0.05, -0.08], [0.07, 0.07, 0.04]),
        part("Button2", "sphere", [0.2, 0.6, 0.2], [0, -0.1, -0.08], [0.07, 0.07, 0.04]),
    ])


def gummy_bear():
    g = [0.2, 0.85, 0.3]
    return gift("Gummy Bear", [
        part("Body", "sphere", g, [0, -0.15, 0], [0.5, 0.6, 0.4]),
        part("Head", "sphere", g, [0, 0.28, 0], [0.4, 0.36, 0.34]),
        part("EarL", "sphere", g, [-0.15, 0.45, 0], [0.14, 0.14, 0.12]),
        part("EarR", "sphere", g, [0.15, 0.45, 0], [0.14, 0.14, 0.12]),
        part("ArmL", "sphere", g, [-0.26, -0.05, 0], [0.16, 0.26, 0.16], rot=[0, 0, -30]),
        part("ArmR", "sphere", g, [0.26, -0.05, 0], [0.16, 0.26, 0.16], rot=[0, 0, 30]),
        part("FootL", "sphere", g, [-0.16, -0.42, 0], [0.2, 0.16, 0.2]),
        part("FootR", "sphere", g, [0.16, -0.42, 0], [0.2, 0.16, 0.2]),
        part("Snout", "sphere", [0.5, 1, 0.55], [0, 0.24, -0.16], [0.14, 0.1, 0.08]),
    ])


def heart_lollipop():
    return gift("Heart Lollipop", [
        part("LobeL", "sphere", PINK, [-0.14, 0.3, 0], [0.36, 0.36, 0.14]),
        part("LobeR", "sphere", PINK, [0.14, 0.3, 0], [0.36, 0.36, 0.14]),
        part("Point", "box", PINK, [0, 0.17, 0], [0.36, 0.36, 0.13], rot=[0, 0, 45]),
        part("Stick", "cylinder", WHITE, [0, -0.25, 0], [0.06, 0.6, 0.06]),
        part("Bow", "sphere", RED, [0, -0.02, 0], [0.18, 0.08, 0.08]),
    ])


def icecream():
    return gift("Icecream", [
        part("Cone", "cone", [0.85, 0.6, 0.3], [0, -0.22, 0], [0.42, 0.6, 0.42], rot=[180, 0, 0]),
        part("Scoop1", "sphere", [1, 0.75, 0.8], [0, 0.12, 0], [0.46, 0.4, 0.46]),
        part("Scoop2", "sphere", [0.98, 0.95, 0.85], [0, 0.36, 0], [0.38, 0.34, 0.38]),
        part("Cherry", "sphere", [0.85, 0.05, 0.1], [0, 0.56, 0], [0.13, 0.13, 0.13]),
    ])


def star():
    parts = [part("Middle", "sphere", [1, 0.85, 0.1], [0, 0, 0], [0.42, 0.42, 0.2], unlit=False,
                  emission=[0.35, 0.25, 0, 1])]
    for i in range(5):
        a = i * 72
        r = math.radians(a)
        parts.append(part("Point%d" % i, "cone", [1, 0.85, 0.1], [-0.27 * math.sin(r), 0.27 * math.cos(r), 0], [0.28, 0.42, 0.14],
                          rot=[0, 0, a], emission=[0.35, 0.25, 0, 1]))
    return gift("Star", parts)


def sugar_candy():
    c = [0.65, 0.2, 0.85]
    return gift("Sugar Candy", [
        part("Sweet", "sphere", c, [0, 0, 0], [0.5, 0.4, 0.4]),
        part("Stripe", "sphere", WHITE, [0, 0, -0.01], [0.16, 0.41, 0.41]),
        part("TwistL", "cone", c, [-0.38, 0, 0], [0.32, 0.3, 0.32], rot=[0, 0, -90]),
        part("TwistR", "cone", c, [0.38, 0, 0], [0.32, 0.3, 0.32], rot=[0, 0, 90]),
    ], radius=0.45)


def teddybear():
    fur = [0.55, 0.33, 0.16]
    light_fur = [0.85, 0.68, 0.48]
    return gift("Teddybear", [
        part("Body", "sphere", fur, [0, -0.2, 0], [0.52, 0.56, 0.44]),
        part("Belly", "sphere", light_fur, [0, -0.22, -0.14], [0.32, 0.36, 0.2]),
        part("Head", "sphere", fur, [0, 0.27, 0], [0.42, 0.4, 0.38]),
        part("EarL", "sphere", fur, [-0.17, 0.45, 0], [0.16, 0.16, 0.1]),
        part("EarR", "sphere", fur, [0.17, 0.45, 0], [0.16, 0.16, 0.1]),
        part("Muzzle", "sphere", light_fur, [0, 0.22, -0.17], [0.18, 0.13, 0.1]),
        part("Nose", "sphere", BLACK, [0, 0.25, -0.22], [0.07, 0.05, 0.04]),
        part("EyeL", "sphere", BLACK, [-0.08, 0.33, -0.17], [0.05, 0.05, 0.04]),
        part("EyeR", "sphere", BLACK, [0.08, 0.33, -0.17], [0.05, 0.05, 0.04]),
        part("ArmL", "sphere", fur, [-0.28, -0.1, 0], [0.16, 0.3, 0.16], rot=[0, 0, -25]),
        part("ArmR", "sphere", fur, [0.28, -0.1, 0], [0.16, 0.3, 0.16], rot=[0, 0, 25]),
        part("Bow", "box", RED, [0, 0.06, -0.14], [0.22, 0.08, 0.04]),
    ])


GIFTS = [apple_candy, candy_cane, chocolate_bar, christmas_ball, gingerbread_man, gummy_bear, heart_lollipop,
         icecream, star, sugar_candy, teddybear]


# ---------------------------------------------------------------- boxes

def box_shell(width, height, depth):
    """The box's first child: body and lid (the two parts that take the box
    colour), the lid standing open at the back, with white ribbons."""
    ribbon = RIBBON
    body = part("BoxBody", "box", WHITE, [0, 0, 0], [width, height, depth])
    body["children"] = [
        part("RibbonV", "box", ribbon, [0, 0, 0], [0.16, 1.01, 1.01]),
        part("RibbonH", "box", ribbon, [0, 0, 0], [1.01, 1.01, 0.16]),
        part("Inside", "box", [0.16, 0.1, 0.08], [0, 0.5, 0], [0.9, 0.02, 0.9]),
    ]
    lid = part("BoxLid", "box", WHITE, [0, height / 2 + depth / 2, depth / 2 + 0.06], [width + 0.1, 0.14, depth + 0.1],
               rot=[-90, 0, 0])
    # The bow sits on the lid's outer face: on top once the lid shuts. The
    # lid is scaled, so its children are given in its own stretched units.
    lw, lh, ld = width + 0.1, 0.14, depth + 0.1
    loop = [0.36 / lw, 0.12 / lh, 0.22 / ld]
    lid["children"] = [part("LidRibbon", "box", ribbon, [0, 0, 0], [0.16 / lw, 1.05, 1.01]),
                       part("LidRibbonX", "box", ribbon, [0, 0, 0], [1.01, 1.05, 0.16 / ld]),
                       part("BowLeft", "sphere", BOW, [-0.15 / lw, 0.5 + 0.05 / lh, 0], loop, rot=[0, 30, 0]),
                       part("BowRight", "sphere", BOW, [0.15 / lw, 0.5 + 0.05 / lh, 0], loop, rot=[0, -30, 0]),
                       part("BowKnot", "sphere", BOW, [0, 0.5 + 0.07 / lh, 0], [0.14 / lw, 0.14 / lh, 0.14 / ld])]
    return obj("Box", children=[body, lid])


def my_gift_box():
    shell = box_shell(1.6, 1.0, 1.2)
    catcher = obj("Catcher", pos=[0, 0.35, 0], collider={"shape": "box", "size": [1.5, 0.3, 1.1]},
                  components=[comp("PackingGiftsSceneScoreUpdater")], audio=["pop"])
    return obj("MyGiftBox", rigidbody={"kinematic": True, "gravity": False},
               collider={"shape": "box", "size": [1.9, 1.6, 1.4], "center": [0, 0.2, 0], "trigger": True},
               animator="giftBox", components=[comp("DragAndDrop"), comp("CatchingBox")],
               children=[shell, catcher])


def moving_gift_box():
    shell = box_shell(1.5, 1.1, 1.5)
    shell["position"] = [0, 0.55, 0]
    return obj("MovingGiftBox", animator="movingGiftBox", components=[comp("WrappingGiftsSceneMovingBox")], children=[shell])


# ---------------------------------------------------------------- scenes

def workshop_wall(z, width, height, y=0):
    """The back wall with a window, shelves and a garland; the wall quad is
    the background that drags ignore."""
    wall = part("backgrounQuad", "quad", WALL, [0, y, z], [width, height, 1])
    wall["collider"] = {"shape": "box", "size": [1, 1, 0.01]}
    win = [part("Window", "box", [0.55, 0.72, 0.95], [-6, y + 1.2, z - 0.05], [3.2, 2.6, 0.05], emission=[0.2, 0.25, 0.35, 1]),
           part("WindowFrameH", "box", WOOD, [-6, y + 1.2, z - 0.1], [3.4, 0.14, 0.06]),
           part("WindowFrameV", "box", WOOD, [-6, y + 1.2, z - 0.1], [0.14, 2.8, 0.06]),
           part("WindowSill", "box", SNOW, [-6, y - 0.15, z - 0.15], [3.5, 0.15, 0.25])]
    shelves = []
    for i, sy in enumerate([y + 2.2, y - 0.3]):
        shelves.append(part("Shelf%d" % i, "box", DARK_WOOD, [6, sy, z - 0.3], [5, 0.18, 0.6]))
        for k in range(4):
            colours = [RED, PINE, GOLD, [0.2, 0.4, 0.85]]
            shelves.append(part("ShelfGift%d%d" % (i, k), "box", colours[(k + i) % 4], [4.4 + k * 1.05, sy + 0.42, z - 0.35],
                                [0.7, 0.66, 0.5]))
    garland = []
    for k in range(13):
        x = -12 + k * 2
        garland.append(part("Bauble%d" % k, "sphere", [RED, GOLD, PINE][k % 3], [x, y + 4.6 - 0.35 * ((k % 2)), z - 0.3],
                            [0.42, 0.42, 0.42], emission=[0.1, 0.08, 0.02, 1]))
    return obj("Workshop", children=[wall] + win + shelves + garland)


def packing_scene():
    bg, txt = startup_card("Drag the box under the falling gifts to pack them!", size=(1400, 190), offset=(0, 160))
    arrow = label("ArrowImage", [0, 0], [150, 230], [260, 150], "your box\n\u2193", font=52, color=[1, 0.85, 0.3, 1])
    manager = obj("GameManager", components=[
        comp("PlayerPrefsManager"),
        comp("PackingGiftsSceneManager", **frame_fields()),
        comp("WorkshopButtons"),
        comp("ScreenLoggerScript"),
    ], audio=[{"clip": "jingle1", "volume": 0.25, "loop": True, "playOnAwake": True}, "click", "levelup"])
    catch_all = obj("CatchAll", pos=[0, -9.5, 0], collider={"shape": "box", "size": [60, 1, 12]},
                    components=[comp("PackingGiftSceneObjectDestroyer", gameOverPanel="Canvas/GameOverPanel",
                                     pausebutton="Canvas/PauseButton")], audio=["wrong"])
    floor = part("Floor", "box", WOOD, [0, -7.2, 2], [40, 1, 8])
    table = part("Table", "box", DARK_WOOD, [0, -6.9, 3.2], [30, 0.3, 1.5])
    canvas = hud([bg, txt, arrow])
    # The count shows from the start, not only once play begins after the startup message.
    canvas["children"][0] = use_ui("ScoreText", text="Gifts Collected: 00")
    objects = [camera([0, 0, -10], [0, 0, 0], [0.1, 0.08, 0.12]), light(BOX_SUN), workshop_wall(4, 40, 20), floor, table,
               manager, catch_all, canvas]
    return {"name": "packingGiftsScene", "ambient": BOX_AMBIENT, "objects": objects}


def colour_buttons():
    colours = [("greyButton", "Grey", [0.5, 0.5, 0.5, 1], WHITE),
               ("redButton", "Red", [1, 0, 0, 1], WHITE),
               ("blueButton", "Blue", [0, 0, 1, 1], WHITE),
               ("greenButton", "Green", [0, 0.8, 0, 1], WHITE),
               ("yellowButton", "Yellow", [1, 0.92156863, 0.015686275, 1], [0.25, 0.2, 0])]
    out = []
    for i, (name, text, colour, text_colour) in enumerate(colours):
        b = button(name, [0.5, 0], [(i - 2) * 270, 110], [250, 150], text, colour,
                   [bind("GameManager", "WrappingGiftsSceneManager", name)], font=54, picture="ui-rounded")
        b["ui"]["textColor"] = rgba(text_colour)
        out.append(b)
    return out


def belt():
    parts = [part("Belt", "box", [0.18, 0.18, 0.22], [0, -0.15, 5], [2.6, 0.3, 14]),
             part("BeltSideL", "box", [0.55, 0.58, 0.62], [-1.4, -0.05, 5], [0.2, 0.5, 14]),
             part("BeltSideR", "box", [0.55, 0.58, 0.62], [1.4, -0.05, 5], [0.2, 0.5, 14])]
    for k in range(8):
        parts.append(part("Stripe%d" % k, "box", [0.95, 0.8, 0.2], [0, 0.01, -1 + k * 1.7], [2.5, 0.02, 0.2]))
    parts.append(part("SideBelt", "box", [0.18, 0.18, 0.22], [6, -0.15, 0], [9, 0.3, 2.6]))
    parts.append(part("Spot", "cylinder", [1, 0.95, 0.6], [0, -0.005, 0], [2.4, 0.02, 2.4], emission=[0.3, 0.28, 0.15, 1]))
    return obj("Conveyor", children=parts)


def wrapping_scene():
    fields = frame_fields()
    fields.update({"gameoverpanel": "Canvas/GameOverPanel", "button1": "Canvas/ColourButtons/greyButton",
                   "button2": "Canvas/ColourButtons/redButton", "button3": "Canvas/ColourButtons/blueButton",
                   "button4": "Canvas/ColourButtons/greenButton", "button5": "Canvas/ColourButtons/yellowButton"})
    manager = obj("GameManager", pos=[0, 0, 7], components=[
        comp("PlayerPrefsManager"),
        comp("WrappingGiftsSceneManager", **fields),
        comp("WorkshopButtons"),
        comp("ScreenLoggerScript"),
    ], audio=[{"clip": "jingle2", "volume": 0.25, "loop": True, "playOnAwake": True}, "click", "wrong", "levelup", "right"])
    buttons = obj("ColourButtons", ui=full_panel(), children=colour_buttons())
    # On the wall left of the belt: the box rides in down the middle and
    # leaves to the right.
    lets = label("LetsText", [0, 0.5], [310, 120], [560, 250], "Press the button\nwith the colour\nof the box!", font=54,
                 color=[1, 0.95, 0.75, 1])
    lets["ui"]["color"] = [0.05, 0.07, 0.18, 0.8]
    # Presses while the box rides in or closes do nothing: the cue shows when
    # it is ready, and which colour a wrongly pressed box really is.
    cue = label("ReadyCue", [0.5, 0], [0, 252], [900, 84], "Wait for the box\u2026", font=46, color=[0.75, 0.75, 0.8, 1])
    cue["components"] = [comp("WrappingGiftsSceneCue", manager="GameManager", gameOverMessage="Canvas/GameOverPanel/Card/Message")]
    cue["ui"]["color"] = [0.12, 0.12, 0.16, 0.75]
    cue["ui"]["picture"] = "ui-rounded"
    objects = [camera([0, 3.4, -7.5], [20, 0, 0], [0.1, 0.08, 0.12]), light(BOX_SUN), workshop_wall(12, 50, 24, y=3),
               part("Floor", "box", WOOD, [0, -1.0, 5], [40, 1, 30]), belt(), manager, hud([lets], [buttons, cue])]
    return {"name": "wrappingGiftsScene", "ambient": BOX_AMBIENT, "objects": objects}


# ---------------------------------------------------------------- crane

SACK_BROWN = [0.62, 0.42, 0.22]
SLEDGE_Y = -4.0
HOOK_Y = 5.0
SWING = 3.4       # the trolley runs from -SWING to +SWING and back
SWING_TIME = 2.2  # seconds one way
AWAY = 16.0       # how far the sledge drives out of sight


def sack_parts(prefix=""):
    return [part(prefix + "Bag", "sphere", SACK_BROWN, [0, -0.1, 0], [1.0, 1.05, 0.9]),
            part(prefix + "Neck", "cylinder", [0.5, 0.32, 0.16], [0, 0.45, 0], [0.36, 0.22, 0.36]),
            part(prefix + "Tie", "cylinder", RED, [0, 0.42, 0], [0.42, 0.07, 0.42]),
            part(prefix + "Patch", "box", [0.75, 0.1, 0.12], [0.18, -0.12, -0.42], [0.28, 0.28, 0.04])]


def crane_full_sack():
    return obj("craneSceneFullSack", rigidbody={"mass": 1, "gravity": False, "freezeRotation": True},
               collider={"shape": "sphere", "radius": 0.5}, children=sack_parts())


def reindeer_figure():
    fur = [0.5, 0.32, 0.18]
    legs = []
    for i, x in enumerate([-0.55, -0.3, 0.35, 0.6]):
        legs.append(part("Leg%d" % i, "box", [0.35, 0.22, 0.12], [x, -0.55, 0], [0.14, 0.7, 0.14]))
    rig = obj("Rig", children=[
        part("Body", "capsule", fur, [0, 0, 0], [0.7, 0.8, 0.6], rot=[0, 0, 90]),
        part("Neck", "box", fur, [0.7, 0.35, 0], [0.3, 0.6, 0.3], rot=[0, 0, -30]),
        part("Head", "sphere", fur, [0.95, 0.7, 0], [0.45, 0.38, 0.38]),
        part("Nose", "sphere", [0.95, 0.1, 0.1], [1.18, 0.66, 0], [0.16, 0.16, 0.16], emission=[0.4, 0, 0, 1]),
        part("AntlerL", "box", [0.8, 0.65, 0.4], [0.85, 1.05, -0.1], [0.07, 0.5, 0.07], rot=[0, 0, 20]),
        part("AntlerR", "box", [0.8, 0.65, 0.4], [0.95, 1.05, 0.1], [0.07, 0.5, 0.07], rot=[0, 0, -15]),
        part("Harness", "box", RED, [0, 0, 0], [0.2, 0.72, 0.64]),
    ] + legs)
    return obj("Reindeer", pos=[2.6, 0.55, 0], animator="craneReindeer", children=[rig])


def sledge():
    kids = [part("Seat", "box", RED, [0, 0.35, 0], [2.4, 0.7, 1.4]),
            part("Back", "box", [0.6, 0.05, 0.07], [-1.1, 0.9, 0], [0.3, 1.2, 1.4]),
            part("Trim", "box", GOLD, [0, 0.72, -0.71], [2.4, 0.08, 0.02]),
            part("RunnerL", "box", GOLD, [0, -0.2, -0.5], [2.8, 0.1, 0.1]),
            part("RunnerR", "box", GOLD, [0, -0.2, 0.5], [2.8, 0.1, 0.1]),
            part("Tip", "cylinder", GOLD, [1.45, -0.05, 0], [0.1, 0.3, 1.1], rot=[90, 0, 0]),
            part("Rein", "box", [0.3, 0.15, 0.05], [1.7, 0.55, 0], [1.3, 0.05, 0.05], rot=[0, 0, 10])]
    for i, x in enumerate([-0.6, 0.15, 0.85]):
        kids.append(obj("_sack-%d" % (i + 1), pos=[x, 1.05, 0], scale=[0.8, 0.8, 0.8], children=sack_parts()))
    return obj("Sledge", pos=[-0.4, 0, 0], children=kids)


def crane():
    steel = [0.25, 0.3, 0.4]
    yellow = [0.95, 0.7, 0.1]
    trolley = obj("Trolley", pos=[0, HOOK_Y + 1.7, 0], animator="craneTrolley", children=[
        part("Carriage", "box", yellow, [0, 0.2, 0], [1.0, 0.4, 0.8]),
        part("Cable", "cylinder", [0.15, 0.15, 0.15], [0, -0.55, 0], [0.06, 0.6, 0.06]),
        part("HookPlate", "box", steel, [0, -1.15, 0], [0.6, 0.12, 0.3]),
        obj("CraneHook", pos=[0, -1.7, 0], components=[
            comp("craneSceneManager", pausePanel="Canvas/PausePanel", pauseButton="Canvas/PauseButton",
                 dropButton="Canvas/DropButton")],
            audio=[{"clip": "jingle2", "volume": 0.25, "loop": True, "playOnAwake": True}, "click"],
            children=[use("craneSceneFullSack")]),
    ])
    frame = [part("Rail", "box", yellow, [0, HOOK_Y + 2.1, 0.3], [2 * SWING + 3, 0.3, 0.3]),
             part("TowerL", "box", yellow, [-SWING - 1.3, 0.2, 0.6], [0.4, 2 * HOOK_Y + 3.6, 0.4]),
             part("TowerR", "box", yellow, [SWING + 1.3, 0.2, 0.6], [0.4, 2 * HOOK_Y + 3.6, 0.4])]
    # A gantry rather than three beams: braced towers on footings, a cab,
    # warning stripes at the rail's ends and a lamp under it.
    tx = SWING + 1.3
    for side, x in (("L", -tx), ("R", tx)):
        inward = 1 if x < 0 else -1
        frame += [part("Footing" + side, "box", [0.35, 0.38, 0.45], [x, SLEDGE_Y - 0.2, 0.6], [1.0, 0.5, 1.0]),
                  part("Strut" + side, "box", yellow, [x + inward * 0.55, SLEDGE_Y + 1.4, 0.6], [0.16, 3.4, 0.16],
                       rot=[0, 0, inward * -20]),
                  part("BraceA" + side, "box", steel, [x, 0.5, 0.38], [0.08, 3.2, 0.06], rot=[0, 0, 28]),
                  part("BraceB" + side, "box", steel, [x, 3.5, 0.38], [0.08, 3.2, 0.06], rot=[0, 0, -28]),
                  part("Stripe" + side, "box", BLACK, [x + inward * 0.6, HOOK_Y + 2.1, 0.14], [0.5, 0.32, 0.02],
                       rot=[0, 0, 35])]
    frame += [part("Cab", "box", [0.75, 0.1, 0.12], [tx - 0.7, HOOK_Y + 2.9, 0.3], [1.2, 1.0, 1.0]),
              part("CabWindow", "quad", WINDOW, [tx - 0.7, HOOK_Y + 3.0, -0.21], [0.8, 0.5, 1], unlit=True),
              part("Lamp", "sphere", WINDOW, [0, HOOK_Y + 1.85, 0.1], [0.3, 0.2, 0.3], **glowing(WINDOW))]
    return obj("Crane", children=frame + [trolley])


def crane_yard():
    """The yard at night, finished like the village: the sky picture with
    the moon, hills and firs behind, a cabin with a lit window, and in
    front a fence, drifts and firs, so the snow below the sledge is not bare."""
    snow = part("Snow", "box", SNOW, [0, SLEDGE_Y - 5.4, 2], [60, 10, 10])
    wall = part("backgrounQuad", "quad", [1, 1, 1], [0, 2, 8], [60, 30, 1], picture="ui-sky", unlit=True)
    sky = [part("MoonGlow", "quad", [0.85, 0.9, 1, 0.55], [-6.5, 9.5, 7.8], [6, 6, 1], picture="ui-glow", unlit=True),
           part("Moon", "sphere", [1, 0.97, 0.82], [-6.5, 9.5, 7.7], [1.8, 1.8, 0.2], unlit=True)]
    hills = [part("Hill%d" % i, "sphere", [0.85, 0.9, 0.98], [x, SLEDGE_Y - 1.5, 7], [w, w * 0.5, 1])
             for i, (x, w) in enumerate([(-9, 9), (-2, 7), (6, 10), (13, 8)])]
    back = [fir("FarFir%d" % i, [x, SLEDGE_Y - 0.4, z], size) for i, (x, z, size) in
            enumerate([(-8.5, 6, 0.9), (-6.2, 6.5, 0.7), (7.4, 6, 1.0), (9.8, 6.4, 0.75)])]
    back.append(cabin([-9.8, SLEDGE_Y - 0.4, 4.5], 25, name="Workshop"))
    bay = part("LoadingBay", "box", [0.95, 0.8, 0.3], [0, SLEDGE_Y - 0.38, 0.2], [3.2, 0.05, 1.8],
               emission=[0.3, 0.22, 0.05, 1])
    tracks = [part("Track%d" % i, "box", [0.78, 0.84, 0.95], [0, SLEDGE_Y - 0.39, z], [60, 0.02, 0.18])
              for i, z in enumerate([-0.5, 0.5])]
    front_z = -3.6
    fence = [part("FencePost%d" % i, "box", WOOD, [-15 + 2 * i, SLEDGE_Y - 1.4, front_z], [0.2, 1.3, 0.2]) for i in range(16)]
    fence += [part("FenceRail", "box", DARK_WOOD, [0, SLEDGE_Y - 1.1, front_z], [32, 0.16, 0.1]),
              part("FenceSnow", "box", WHITE, [0, SLEDGE_Y - 1.0, front_z], [32, 0.06, 0.16])]
    drifts = [part("Drift%d" % i, "sphere", [0.9, 0.93, 1], [x, SLEDGE_Y - 2.6, front_z - 0.6], [w, 1.6, 1.4])
              for i, (x, w) in enumerate([(-5, 6), (1, 5), (6, 7)])]
    corners = [fir("NearFir%d" % i, [x, SLEDGE_Y - 4.2, front_z - 0.8], 1.0) for i, x in enumerate([-5.6, 5.8])]
    return obj("Yard", children=[wall, snow, bay] + sky + hills + back + tracks + fence + drifts + corners)


def crane_lives():
    icons = [label("life%d" % (i + 1), [0, 1], [70 + i * 95, -250], [90, 90], "\u2665", font=80, color=[0.9, 0.1, 0.15, 1])
             for i in range(3)]
    return obj("Lives", ui=full_panel(), children=icons)


def crane_scene():
    fields = frame_fields("scoreBar")
    del fields["pausePanel"]
    fields["GameOverPanel"] = "Canvas/GameOverPanel"
    mover = obj("ReindeerMover", pos=[0, SLEDGE_Y, 0], animator="reindeerMover", children=[reindeer_figure(), sledge()])
    zone = obj("LoadingZone", pos=[-0.4, SLEDGE_Y + 1.0, 0],
               collider={"shape": "box", "size": [2.4, 0.8, 2], "trigger": True},
               components=[comp("craneSceneScoreCounter", **fields)],
               audio=["landed", {"clip": "sledge", "loop": True}, {"clip": "run", "loop": True}, "levelup", "gameover"])
    catcher = obj("Catcher", pos=[0, SLEDGE_Y - 1.2, 0], collider={"shape": "box", "size": [60, 1, 10], "trigger": True},
                  components=[comp("craneSceneSackDestroyer", life1="Canvas/Lives/life1", life2="Canvas/Lives/life2",
                                   life3="Canvas/Lives/life3")], audio=["wrong"])
    # The frame is split: the hook pauses, restarts and leaves; the loading
    # zone continues and opens the next level.
    manager = obj("GameManager", components=[
        comp("PlayerPrefsManager"),
        comp("WorkshopButtons", also=["Crane/Trolley/CraneHook", "LoadingZone"]),
        comp("ScreenLoggerScript"),
    ])
    drop = button("DropButton", [1, 0], [-250, 130], [400, 160], "DROP", [0.8, 0.1, 0.12, 1],
                  [bind("Crane/Trolley/CraneHook", "craneSceneManager", "throwGift")], font=72, picture="ui-rounded")
    # In the snow left of DROP: above it the sack swings and falls at every shape.
    bg, txt = startup_card("Drop the sack when it is\nover the sledge! Three\nsacks send it off.", size=(580, 200),
                           offset=(320, 125), anchor=(0, 0))
    txt["ui"]["fontSize"] = 42
    canvas = hud([bg, txt], [crane_lives(), drop])
    # The bar sits under the score, so both fit a narrow portrait screen.
    bar = progress_bar()
    bar["ui"].update(anchor=[0, 1], offset=[310, -165])
    canvas["children"][1] = bar
    # Far enough back that both towers stay in sight on a 9:19.5 phone.
    objects = [camera([0, 1.5, -19], [0, 0, 0], [0.12, 0.16, 0.32]), light(), crane_yard(), crane(), mover, zone,
               catcher, manager, canvas]
    return {"name": "craneScene", "ambient": [0.55, 0.55, 0.6], "objects": objects}


def crane_controllers():
    left, right = [-SWING, HOOK_Y + 1.7, 0], [SWING, HOOK_Y + 1.7, 0]
    home = [0, SLEDGE_Y, 0]
    legs = []
    for i, phase in enumerate([0, 0.5, 0.25, 0.75]):
        t = 0.4
        keys = [[0, 0], [t * 0.5, 35], [t, 0]] if phase < 0.5 else [[0, 0], [t * 0.5, -35], [t, 0]]
        legs.append({"path": "Rig/Leg%d" % i, "property": "rotation.z", "keys": keys})
    return {
        "craneTrolley": {
            "comment": "The crane's trolley runs to and fro along the rail; the player drops the sack as it passes the sledge.",
            "default": "Swing",
            "states": {"Swing": {"loop": True, "clip": {"length": 2 * SWING_TIME, "curves": [
                {"property": "position", "keys": [[0, left], [SWING_TIME, right], [2 * SWING_TIME, left]]}]}}}},
        "reindeerMover": {
            "comment": "The reindeer and sledge: parked under the crane, drive off to the right, come back from the left.",
            "default": "Parked",
            "states": {
                "Parked": {},
                "reindeerMoveAnimation": {"clip": {"length": 3.0, "curves": [
                    {"property": "position", "keys": [[0, home], [3.0, [AWAY, SLEDGE_Y, 0]]]}]}},
                "reindeerMoveAnimation2": {"next": "Parked", "clip": {"length": 2.0, "curves": [
                    {"property": "position", "keys": [[0, [-AWAY, SLEDGE_Y, 0]], [2.0, home]]}]}}}},
        "craneReindeer": {
            "comment": "The crane game's reindeer: breathes while it stands, its legs swing while it gallops.",
            "default": "Idle",
            "states": {
                "Idle": {"loop": True, "clip": {"length": 2.0, "curves": [
                    {"path": "Rig", "property": "position", "keys": [[0, [0, 0, 0]], [1.0, [0, 0.04, 0]], [2.0, [0, 0, 0]]]}]
                    + [{"path": "Rig/Leg%d" % i, "property": "rotation.z", "keys": [[0, 0]]} for i in range(4)]}},
                "Galloping": {"loop": True, "clip": {"length": 0.4, "curves": legs + [
                    {"path": "Rig", "property": "position", "keys": [[0, [0, 0, 0]], [0.2, [0, 0.2, 0]], [0.4, [0, 0, 0]]]}]}}}},
    }


def templates():
    return shared_templates() + [g() for g in GIFTS] + [my_gift_box(), moving_gift_box(), crane_full_sack()]


if __name__ == "__main__":
    run("workshop.py", scenes=[packing_scene(), wrapping_scene(), crane_scene()], templates=templates())
    run_controllers("workshop.py", crane_controllers())
