#!/usr/bin/env python3
"""Writes the screens of the games still to come (runningReindeerScene):
the scene's name and a "Home" control (template "HomeButton")."""
from common import BUTTON_RED, bind, comp, full_panel, obj, rect, run, use_ui

SCENES = ["runningReindeerScene"]
BACKGROUND = [0.08, 0.1, 0.2]


def placeholder(name):
    return {"name": name, "objects": [
        obj("Main Camera", [0, 0, -10], tag="MainCamera", camera={"background": BACKGROUND}),
        obj("Canvas", ui=full_panel(BACKGROUND + [1]), children=[
            obj("Title", ui=rect("text", [0.5, 0.6], size=[1000, 300], fontSize=70, text=name)),
            use_ui("HomeButton", onClick=[bind("Screen", "PlaceholderScreen", "goHome")]),
        ]),
        obj("Screen", components=[comp("PlaceholderScreen", title="Canvas/Title"), comp("ScreenLoggerScript")]),
    ]}


def home_button():
    return obj("HomeButton", ui=rect("button", [0.5, 0.3], size=[600, 140], color=BUTTON_RED, text="Home",
                                     fontSize=56))


if __name__ == "__main__":
    run("placeholders.py", scenes=[placeholder(n) for n in SCENES], templates=[home_button()])
