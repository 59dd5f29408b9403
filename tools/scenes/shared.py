#!/usr/bin/env python3
"""Writes the templates several subsystems' scenes copy (assets/resources/):
the Santa figure, the gift box, the red back control and the card every
prompt and menu is drawn on (common.card()). Scenes place them
with common.santa(), common.gift() and common.back_button()."""
from common import (BLACK, BUTTON_RED, GOLD, RED, SKIN, WHITE, card_template, mesh, obj, run)


def santa():
    """Santa at scale 1: about 2.9 tall, feet at the origin, facing -z."""
    def p(name, pos, scale, shape, color, rot=None):
        return obj(name, pos, rot, scale, mesh=mesh(shape, color))
    return obj("Santa", rot=[0, 180, 0], children=[
        p("Body", [0, 0.95, 0], [1.2, 0.72, 1.05], "capsule", RED),
        p("Belt", [0, 0.8, 0], [1.24, 0.1, 1.09], "cylinder", BLACK),
        p("Buckle", [0, 0.8, 0.56], [0.22, 0.16, 0.05], "box", GOLD),
        p("FurHem", [0, 0.32, 0], [1.1, 0.1, 0.96], "cylinder", WHITE),
        p("Head", [0, 1.9, 0], [0.62, 0.62, 0.62], "sphere", SKIN),
        p("Beard", [0, 1.68, 0.18], [0.6, 0.55, 0.4], "sphere", WHITE),
        p("Moustache", [0, 1.86, 0.3], [0.34, 0.1, 0.12], "sphere", WHITE),
        p("Nose", [0, 1.95, 0.31], [0.1, 0.1, 0.1], "sphere", [0.95, 0.55, 0.5]),
        p("EyeL", [-0.11, 2.05, 0.27], [0.06, 0.06, 0.06], "sphere", BLACK),
        p("EyeR", [0.11, 2.05, 0.27], [0.06, 0.06, 0.06], "sphere", BLACK),
        p("HatBrim", [0, 2.17, 0], [0.66, 0.1, 0.66], "cylinder", WHITE),
        p("Hat", [0, 2.5, -0.02], [0.56, 0.6, 0.56], "cone", RED, [-12, 0, 0]),
        p("HatBobble", [0, 2.83, -0.12], [0.16, 0.16, 0.16], "sphere", WHITE),
        p("ArmL", [-0.66, 1.05, 0], [0.26, 0.5, 0.26], "capsule", RED, [0, 0, -25]),
        p("ArmR", [0.66, 1.05, 0], [0.26, 0.5, 0.26], "capsule", RED, [0, 0, 25]),
        p("MittenL", [-0.86, 0.62, 0], [0.2, 0.2, 0.2], "sphere", BLACK),
        p("MittenR", [0.86, 0.62, 0], [0.2, 0.2, 0.2], "sphere", BLACK),
        p("BootL", [-0.25, 0.05, 0.08], [0.3, 0.18, 0.42], "box", BLACK),
        p("BootR", [0.25, 0.05, 0.08], [0.3, 0.18, 0.42], "box", BLACK),
    ])


def gift_box():
    """A 1 x 1 x 1 present standing on its origin: box, two ribbons and a bow
    (copies scale it and recolour the box and the ribbon)."""
    def p(name, pos, scale, shape, rot=None):
        return obj(name, pos, rot, scale, mesh=mesh(shape, RED if name == "Box" else GOLD))
    return obj("GiftBox", children=[
        p("Box", [0, 0.5, 0], [1, 1, 1], "box"),
        p("RibbonX", [0, 0.5, 0], [1.02, 1.02, 0.16], "box"),
        p("RibbonZ", [0, 0.5, 0], [0.16, 1.02, 1.02], "box"),
        p("BowLeft", [-0.12, 1.07, 0], [0.25, 0.14, 0.14], "sphere", [0, 0, 25]),
        p("BowRight", [0.12, 1.07, 0], [0.25, 0.14, 0.14], "sphere", [0, 0, -25]),
    ])


def back_button():
    """Copies set where it sits, its font size and what it does."""
    return obj("BackButton", ui={"kind": "button", "size": [420, 140], "color": BUTTON_RED, "text": "Back",
                                 "fontSize": 52, "textColor": [1, 1, 1, 1]})


if __name__ == "__main__":
    run("shared.py", templates=[santa(), gift_box(), back_button(), card_template()])
