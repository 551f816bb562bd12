#!/usr/bin/env python3
"""Writes the keypad fixtures of tests/solve/data/scenes (committed): ten keys and a confirm in
the room of keypad.json, with codes of 3, 4 and 6 digits; the tower's colour keys with ten keys
and a code of 4; the lab's key matrix (five presses, then it starts again; a key pressed fades)
with five keys and a code of 4. Run from anywhere: python3 tests/solve/make_keypads.py"""

import copy
import json
import pathlib

SCENES = pathlib.Path(__file__).resolve().parent / "data" / "scenes"


def rect(pos, size):
    return {"pos": pos, "size": size}


def key(name, at, calls, image=False):
    pictures = [{"type": "SpriteImage"}] + ([{"type": "Image"}] if image else [])
    return {"name": name, "id": name.lower(), "rect": rect(at, [120, 120]),
            "components": pictures + [{"type": "Button", "onClick": calls}]}


def call(method, arg=None):
    c = {"target": "#keypad", "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def pad(lock, press, image=False, count=10):
    """The keypad node: `count` keys in a row, with `lock` on it; `press(d)` the call of key d."""
    keys = [key(f"Key{d}", [-630 + 140 * d, 150], [press(d)], image) for d in range(count)]
    return {"name": "Keypad", "id": "keypad", "rect": rect([-200, 150], [1400, 400]),
            "components": [{"type": "SpriteImage"}, lock], "children": keys}


def room(keypad):
    scene = copy.deepcopy(json.loads((SCENES / "keypad.json").read_text()))
    level = scene["nodes"][0]["children"][0]
    assert level["id"] == "level"
    level["children"] = [keypad] + [n for n in level["children"] if n["id"] != "keypad"]
    return scene


def entry_pad(code):
    lock = {"type": "EntryPad", "code": code, "display": "#display:Text", "door": "#dooropen"}
    keypad = pad(lock, lambda d: call("EntryPad.Press", str(d)))
    keypad["children"] += [
        key("Confirm", [-630, 0], [call("EntryPad.Confirm")]),
        {"name": "Display", "id": "display", "rect": rect([0, 0], [600, 120]),
         "components": [{"type": "Text", "text": ""}]}]
    return room(keypad)


def colour_keys(code):
    lock = {"type": "ColorButtonPassWord", "Open": ["#dooropen"], "Close": ["#doorclosed"],
            "Result": code, "istrue": []}
    return room(pad(lock, lambda d: call("ColorButtonPassWord.ColorbuttonClick", str(d))))


def key_matrix(code, count):
    lock = {"type": "Matrix_password", "Prompt_information": "#keypad", "Disappear": "#doorclosed",
            "Open": "#dooropen", "number": [f"#key{d}:Button" for d in range(count)],
            "value1": code}
    return room(pad(lock, lambda d: call("Matrix_password.OnPassword", d), True, count))


def write(name, scene):
    (SCENES / f"{name}.json").write_text(json.dumps(scene, indent=1) + "\n")


if __name__ == "__main__":
    for code in ("314", "3141", "314159"):
        write(f"pad{len(code)}", entry_pad(code))
    write("colourkeys", colour_keys("2580"))
    write("matrixkeys", key_matrix("3140", 5))
