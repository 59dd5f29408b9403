"""Shared pieces of the scene generators: colours, objects and parts, UI
widgets, and writing scenes and templates into assets/.

Each subsystem has one generator next to this file (app.py, tracker.py,
seasonal.py, ...; shared.py writes the templates several of them copy) that
builds its scenes and templates from these helpers and calls run(). The
test runs check.py, which regenerates them all and compares. Run a
generator with no arguments to rewrite its files under assets/, or with
--out DIR to write them under DIR/scenes and DIR/resources instead (the
regeneration test compares those with the committed files).

Primitives are centred: a box is 1 x 1 x 1, a sphere 1 across, a cone 1
across and 1 tall (tip up), a cylinder and a capsule 1 across and 2 tall,
a plane 10 x 10 in XZ, a quad 1 x 1 in XY facing -Z. part() takes a
cylinder's real height and halves the scale for it.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))

# ---------------------------------------------------------------- colours
WHITE = [1, 1, 1]
SNOW = [0.93, 0.96, 1.0]
RED = [0.8, 0.08, 0.1]
DARK_RED = [0.55, 0.05, 0.07]
GOLD = [1.0, 0.8, 0.2]
WOOD = [0.45, 0.28, 0.14]
DARK_WOOD = [0.28, 0.16, 0.08]
PINE = [0.08, 0.42, 0.2]
WINDOW = [1.0, 0.85, 0.45]
SKIN = [0.98, 0.8, 0.68]
BLACK = [0.08, 0.06, 0.05]
NIGHT = [0.05, 0.08, 0.18]
PINE_DARK = [0.08, 0.45, 0.2]
BUTTON_RED = [0.75, 0.1, 0.12, 0.95]
BUTTON_BLUE = [0.15, 0.35, 0.7, 0.95]
BUTTON_GREEN = [0.1, 0.5, 0.25, 0.95]

# The prompts' and menus' palette (docs/style.md): a cream card with a deep
# red title and dark ink; buttons say what they do by colour: green goes on
# (Continue, Yes, Play), blue and gold go somewhere else in the game, red
# leaves it, and a pale card-coloured button with dark letters backs out
# (No, Close).
CARD_CREAM = [0.98, 0.95, 0.88, 0.98]
CARD_TITLE = [0.6, 0.05, 0.08, 1]
CARD_INK = [0.2, 0.15, 0.12, 1]
GO_GREEN = [0.1, 0.55, 0.2, 1]
GO_BLUE = [0.12, 0.3, 0.7, 1]
GO_GOLD = [0.85, 0.6, 0.1, 1]
LEAVE_RED = [0.75, 0.1, 0.12, 1]
CANCEL_FACE = [0.84, 0.79, 0.7, 1]
CANCEL_INK = [0.36, 0.2, 0.12, 1]


def rgba(color, alpha=1):
    return list(color[:3]) + [alpha]


# ---------------------------------------------------------------- objects

def obj(name, pos=None, rot=None, scale=None, **parts):
    """An object; parts are any further object keys (mesh, ui, components,
    children, collider, ...)."""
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
    """A single-mesh object; extra goes to the mesh (unlit, picture, ...)."""
    if shape == "cylinder":
        scale = [scale[0], scale[1] / 2, scale[2]]
    return obj(name, pos, rot, scale, mesh=mesh(shape, color, **extra))


def comp(cls, **fields):
    c = {"class": cls}
    if fields:
        c["fields"] = fields
    return c


def use(template, name=None, **parts):
    """A copy of a resource template, optionally renamed and moved."""
    o = {"template": template}
    if name is not None:
        o["name"] = name
    o.update(parts)
    return o


def camera(pos, rot, background, fov=60, name="Main Camera", **extra):
    """A camera; the one named "Main Camera" is tagged as the main camera."""
    cam = {"fov": fov, "background": background}
    cam.update(extra)
    o = obj(name, pos, rot, camera=cam)
    if name == "Main Camera":
        o["tag"] = "MainCamera"
    return o


def rot_x(v, degrees):
    a = math.radians(degrees)
    return [v[0], v[1] * math.cos(a) - v[2] * math.sin(a), v[1] * math.sin(a) + v[2] * math.cos(a)]


def project(cam, p, w=1080, h=1920, fov=60):
    """Where world point p lands on a w x h screen (pixels from the bottom
    left, and the depth) for a camera (position, [pitch, 0, 0])."""
    (cx, cy, cz), (pitch, yaw, _) = cam
    d = [p[0] - cx, p[1] - cy, p[2] - cz]
    a = math.radians(pitch)
    # Undo the pitch (rotation about x); yaw is 0 in these scenes.
    y = d[1] * math.cos(a) + d[2] * math.sin(a)
    z = -d[1] * math.sin(a) + d[2] * math.cos(a)
    t = math.tan(math.radians(fov) / 2)
    return ((d[0] / (z * t * w / h)) * 0.5 + 0.5) * w, ((y / (z * t)) * 0.5 + 0.5) * h, z


def glowing(color):
    return {"unlit": True, "emission": color + [1]}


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


def landscape(o, **rect_keys):
    """Gives an object's UI rectangle a second placement for screens wider
    than tall (anchor, anchorMin, anchorMax, offset, size, pivot; keys left
    out keep the portrait values). Animations move the portrait one only."""
    o["ui"]["landscape"] = rect_keys
    return o


def bind(target, component, op, arg=None):
    b = {"target": target, "component": component, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def full_panel(color=(0, 0, 0, 0), raycast=False):
    return {"kind": "panel", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0],
            "color": list(color), "raycast": raycast}


def modal_panel():
    """A full-screen modal panel: while it shows, only the controls inside it
    answer the pointer and the engine dims the screen behind it (the flag
    does the blocking, not a backdrop that catches UI ray casts)."""
    u = full_panel()
    u["modal"] = True
    return u


def button(name, anchor, offset, size, text, color, binds, font=52, **extra):
    """A retained-UI button; binds is a list of bind(...)."""
    u = rect("button", anchor, offset, size, color=color, text=text, fontSize=font,
             textColor=[1, 1, 1, 1], onClick=binds)
    u.update(extra)
    return obj(name, ui=u)


def label(name, anchor, offset, size, text, font=52, color=(1, 1, 1, 1), **extra):
    u = rect("text", anchor, offset, size, text=text, fontSize=font, textColor=list(color))
    u.update(extra)
    return obj(name, ui=u)


def card_button(name, anchor, offset, size, text, color, binds, font=54):
    """A button of a prompt or menu card: white letters on a palette colour."""
    return button(name, anchor, offset, size, text, color, binds, font=font)


def cancel_button(name, anchor, offset, size, text, binds, font=54):
    """The card button that backs out (No, Close): pale, with dark letters,
    so it never reads as the answer that goes on."""
    b = button(name, anchor, offset, size, text, CANCEL_FACE, binds, font=font)
    b["ui"]["textColor"] = CANCEL_INK
    return b


def card(size, title, children, offset=(0, 0), message=None, title_font=76, message_font=44):
    """A copy of the "Card" template, the one panel of every prompt and menu:
    the cream card with its title at the top, an optional message under it,
    then the given children (its buttons)."""
    kids = [{"name": "Title", "ui": {"text": title, "fontSize": title_font, "size": [size[0] - 80, 110]}}]
    if message is not None:
        kids.append(label("Message", [0.5, 1], [0, -175], [size[0] - 80, 80], message, font=message_font,
                          color=CARD_INK))
    return use("Card", ui={"offset": list(offset), "size": list(size)}, children=kids + list(children))


def card_template():
    return obj("Card", ui=rect("panel", [0.5, 0.5], [0, 0], [780, 720], color=CARD_CREAM, picture="ui-rounded",
                               raycast=True),
               children=[label("Title", [0.5, 1], [0, -80], [700, 110], "", font=76, color=CARD_TITLE)])


def gui_card_styles():
    """The same card and buttons for a prompt drawn in the GUI pass."""
    return {"boxStyle": {"background": "ui-rounded", "backgroundColor": CARD_CREAM, "textColor": CARD_TITLE,
                         "align": "upper-center"},
            "yesStyle": {"backgroundColor": GO_GREEN, "textColor": [1, 1, 1, 1], "align": "middle-center"},
            "noStyle": {"backgroundColor": CANCEL_FACE, "textColor": CANCEL_INK, "align": "middle-center"}}


def use_ui(template, name=None, **ui):
    """A copy of a UI template; ui names only the keys that differ from the
    template's (the loader keeps the rest)."""
    return use(template, name, ui=ui)


def back_button(anchor, offset, size, binds, font=52, name=None):
    """The shared red "Back" control (template "BackButton")."""
    return use_ui("BackButton", name, anchor=anchor, offset=offset, size=size, fontSize=font, onClick=binds)


# ---------------------------------------------------------------- figures
# Shared by several subsystems' scenes. A figure used unchanged in many
# places is a template instead (see shared.py).

def santa(pos, scale=1.0, components=(), name=None, **parts):
    """A copy of the "Santa" template (1 unit = the figure at scale 1, about
    2.9 tall, facing -z); its name must begin with "Santa"."""
    assert name is None or name.startswith("Santa"), name
    o = use("Santa", name, position=pos, scale=[scale] * 3, **parts)
    if components:
        o["components"] = list(components)
    return o


def gift(name, pos, size, box, ribbon, yaw=0, bow=True):
    """A copy of the "GiftBox" template: a box of size [x, y, z] standing on
    pos, its ribbons and bow in the ribbon colour."""
    kids = [{"name": "Box", "mesh": {"color": box}}]
    kids += [{"name": n, "mesh": {"color": ribbon}} for n in ("RibbonX", "RibbonZ", "BowLeft", "BowRight")]
    if not bow:
        kids[3]["active"] = kids[4]["active"] = False
    return use("GiftBox", name, position=pos, rotation=[0, yaw, 0], scale=list(size), children=kids)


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


def pine(name, pos, height):
    s = height
    return obj(name, pos, children=[
        part("Trunk", "cylinder", DARK_WOOD, [0, s * 0.08, 0], [s * 0.12, s * 0.16, s * 0.12]),
        part("Low", "cone", PINE, [0, s * 0.38, 0], [s * 0.62, s * 0.5, s * 0.62]),
        part("High", "cone", PINE, [0, s * 0.68, 0], [s * 0.45, s * 0.45, s * 0.45]),
        part("Cap", "cone", SNOW, [0, s * 0.88, 0], [s * 0.2, s * 0.2, s * 0.2]),
    ])


def fir(name, pos, size):
    """The home screen's fir with a star and four baubles."""
    return obj(name, pos, scale=[size] * 3, children=[
        obj("Trunk", [0, 0.4, 0], scale=[0.45, 0.4, 0.45], mesh=mesh("cylinder", [0.4, 0.25, 0.12])),
        part("Crown", "cone", [0.08, 0.45, 0.2], [0, 1.6, 0], [2.6, 1.8, 2.6]),
        part("Crown2", "cone", [0.1, 0.52, 0.24], [0, 2.6, 0], [2.0, 1.6, 2.0]),
        part("Crown3", "cone", [0.12, 0.58, 0.27], [0, 3.5, 0], [1.3, 1.3, 1.3]),
        part("Star", "sphere", [1, 0.85, 0.25], [0, 4.35, 0], [0.45, 0.45, 0.45], unlit=True),
        part("Bauble1", "sphere", [0.9, 0.1, 0.12], [0.7, 1.3, -0.9], [0.3, 0.3, 0.3]),
        part("Bauble2", "sphere", [1, 0.8, 0.2], [-0.6, 2.3, -0.7], [0.28, 0.28, 0.28]),
        part("Bauble3", "sphere", [0.3, 0.6, 1], [0.3, 3.1, -0.5], [0.24, 0.24, 0.24]),
        part("Bauble4", "sphere", [0.3, 0.6, 1], [-0.9, 1.2, -0.5], [0.28, 0.28, 0.28]),
    ])


def snowman(pos, yaw):
    """The home screen's snowman, about 3.6 tall."""
    snow, coal, hat = [0.96, 0.97, 1], [0.05, 0.05, 0.08], [0.08, 0.08, 0.1]
    return obj("Snowman", pos, [0, yaw, 0], children=[
        part("Base", "sphere", snow, [0, 0.75, 0], [1.6, 1.5, 1.6]),
        part("Body", "sphere", snow, [0, 1.95, 0], [1.15, 1.1, 1.15]),
        part("Head", "sphere", snow, [0, 2.85, 0], [0.8, 0.8, 0.8]),
        part("Nose", "cone", [1, 0.5, 0.1], [0, 2.85, -0.5], [0.14, 0.4, 0.14], [-90, 0, 0]),
        part("EyeL", "sphere", coal, [-0.15, 3.0, -0.36], [0.09, 0.09, 0.09]),
        part("EyeR", "sphere", coal, [0.15, 3.0, -0.36], [0.09, 0.09, 0.09]),
        obj("Scarf", [0, 2.45, 0], scale=[0.95, 0.16, 0.95], mesh=mesh("cylinder", [0.85, 0.1, 0.12])),
        obj("HatBrim", [0, 3.2, 0], scale=[0.8, 0.03, 0.8], mesh=mesh("cylinder", hat)),
        obj("Hat", [0, 3.45, 0], scale=[0.55, 0.25, 0.55], mesh=mesh("cylinder", hat)),
    ])


def cabin(pos, yaw, name="Cabin"):
    """The home screen's log cabin with a snowy roof and a lit window."""
    roof = [0.95, 0.97, 1]
    return obj(name, pos, [0, yaw, 0], children=[
        part("Walls", "box", [0.45, 0.26, 0.14], [0, 1.2, 0], [4, 2.4, 3]),
        part("RoofL", "box", roof, [0, 2.9, -0.8], [4.4, 0.25, 2.1], [-35, 0, 0]),
        part("RoofR", "box", roof, [0, 2.9, 0.8], [4.4, 0.25, 2.1], [35, 0, 0]),
        part("Window", "quad", [1, 0.78, 0.35], [-0.8, 1.3, -1.52], [0.9, 0.8, 1], unlit=True),
        part("Door", "quad", [0.3, 0.15, 0.07], [0.9, 0.8, -1.52], [0.8, 1.6, 1]),
    ])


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


def snowfall(n, centre):
    """Falling flakes around centre; each starts again from above once it
    has sunk below the scene."""
    flakes = []
    for i in range(n):
        a = i * 2.399
        x = centre[0] + math.cos(a) * (3 + (i % 5) * 2.5)
        z = centre[2] + math.sin(a) * (3 + (i % 5) * 2.5)
        y = centre[1] - 4 + (i * 7 % 13)
        # Flakes start at staggered heights and sink at slightly different speeds.
        top = centre[1] + 8 + (i % 4) * 2
        flakes.append(obj("Snowflake%02d" % i, [round(x, 2), y, round(z, 2)], None, [0.15, 0.15, 0.15],
                          mesh=mesh("sphere", WHITE, unlit=True),
                          rigidbody={"mass": 0.01, "drag": 5 + (i % 3)},
                          components=[comp("Spawner", startPosition=[round(x, 2), top, round(z, 2)],
                                           underY=centre[1] - 6)]))
    return obj("Snowfall", children=flakes)


# ---------------------------------------------------------------- writing

def _stamp(d, source):
    out = {"comment": "Generated by tools/scenes/%s; edit that and run it again." % source}
    out.update(d)
    return out


def _out_root():
    if "--out" in sys.argv:
        return sys.argv[sys.argv.index("--out") + 1]
    return ASSETS


def _write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def run(source, scenes=(), templates=()):
    """Writes each scene (a dict with "name") to scenes/NAME.json and each
    template (an object dict) to resources/NAME.json, stamped as generated
    from source (the generator's file name)."""
    root = _out_root()
    for s in scenes:
        _write(os.path.join(root, "scenes", s["name"] + ".json"), _stamp(s, source))
    for t in templates:
        _write(os.path.join(root, "resources", t["name"] + ".json"), _stamp(t, source))


def run_controllers(source, controllers):
    """Writes animation controllers ({name: controller dict}) to
    animations/NAME.json, stamped like run()'s files."""
    root = _out_root()
    for name, c in controllers.items():
        _write(os.path.join(root, "animations", name + ".json"), _stamp(c, source))
