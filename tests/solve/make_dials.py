#!/usr/bin/env python3
"""Writes the dial fixtures of tests/solve/data/scenes (committed): in the room of cover.json, a
lock of two ten-face disks (the game's Password_lock), its open button, and the door it shows,
whose tap finishes the level. dial.json's second disk waits for a 3, which a disk turned down
from 0 never shows; in dialslip.json it waits for -3, but its button was pasted from the first
disk's and turns that one. Neither level can be finished, and escape-solve says why.
Run from anywhere: python3 tests/solve/make_dials.py"""

import copy
import json
import pathlib

SCENES = pathlib.Path(__file__).resolve().parent / "data" / "scenes"


def node(name, at, size, components, children=(), active=True, id=None):
    n = {"name": name, "rect": {"pos": at, "size": size}, "components": components}
    if id:
        n["id"] = id
    if not active:
        n["active"] = False
    if children:
        n["children"] = list(children)
    return n


def button(*calls):
    return {"type": "Button", "onClick": list(calls)}


def call(target, method, arg=None):
    c = {"target": target, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def disk(k, turns):
    windows = [node(f"W{i}", [0, 0], [140, 170] if i == 0 else [10, 10],
                    [{"type": "Image", "texture": f"mate1/_{i}"}], active=i == 0,
                    id=f"disk{k}w{i}") for i in range(10)]
    return node(f"Disk{k}", [-200 + 400 * k, 0], [200, 300],
                [{"type": "SpriteImage"}, button(call("#lock", "Password_lock.OnRight_left", turns))],
                windows, id=f"disk{k}")


def room(targets, turns):
    scene = copy.deepcopy(json.loads((SCENES / "cover.json").read_text()))
    level = scene["nodes"][0]["children"][0]
    lock = {"type": "Password_lock", "Prompt_information": "#lock", "Disappear": "#openbutton",
            "Open": "#door",
            "Disk": [{"num": 0, "n": n, "number": [f"#disk{k}w{i}:Image" for i in range(10)]}
                     for k, n in enumerate(targets)]}
    level["children"] = [
        node("Lock", [0, 200], [1000, 400], [lock], [disk(k, t) for k, t in enumerate(turns)],
             id="lock"),
        node("OpenButton", [0, -200], [300, 100],
             [{"type": "SpriteImage"}, button(call("#lock", "Password_lock.OnOpen"))],
             id="openbutton"),
        node("Door", [0, -400], [300, 300],
             [{"type": "Image"}, button(call("#finish", "Finish.Done"))], active=False,
             id="door"),
        node("Finish", [0, 0], [10, 10], [{"type": "Finish"}], id="finish"),
    ]
    return scene


def main():
    for name, targets, turns in (("dial", [-2, 3], [0, 1]), ("dialslip", [-2, -3], [0, 0])):
        (SCENES / f"{name}.json").write_text(json.dumps(room(targets, turns), indent=1) + "\n")


if __name__ == "__main__":
    main()
