#!/usr/bin/env python3
"""Writes the close-up fixtures of tests/solve/data/scenes (committed), in the room of
keypad.json. A close-up is a shade over the room that takes every tap but its own buttons', kept
in the level's archive, so that every turn of a wheel is saved. A wheel is ten face nodes, one
shown: the archive keeps which (the game's dial locks keep their positions in fields it does not
hold, so a restart would bring their windows back but not where they stand).

- dials-kept, dials-reset: the chest's close-up of two wheels of ten faces gives the card that
  wakes a keypad of 4 digits; its Back keeps the wheels, or turns them back to 0.
- dials-unsaved: the same close-up outside the archive, as today's rooms have theirs: its turns
  are worlds of one saved state's search, not saved states.
- wheels3, wheels4: one close-up of 3 or 4 wheels that opens the door.
- jammed: two wheels, the first of which sticks past face 5: turned past 3 it is a dead end.
- twocloseups: two close-ups of two wheels each; the door opens once both are open.
- cover-order: a lamp whose smoke covers the lever, outside the archive: only the lever, then the
  lamp, shows the door; nothing is saved.
- cover-deadend: the same inside the archive: the lamp first is a dead end.
- switches: four switches outside the archive, each lighting its own lamp; the door shows once
  all are lit, whatever the order.

Run from anywhere: python3 tests/solve/make_closeups.py
"""

import copy
import json
import pathlib

DATA = pathlib.Path(__file__).resolve().parent / "data"
SCENES = DATA / "scenes"


def rect(pos, size):
    return {"pos": pos, "size": size}


def node(name, id=None, pos=(0, 0), size=(100, 100), active=True, comps=(), kids=()):
    n = {"name": name}
    if id:
        n["id"] = id
    if not active:
        n["active"] = False
    n["rect"] = rect(list(pos), list(size))
    n["components"] = list(comps)
    if kids:
        n["children"] = list(kids)
    return n


def call(target, method, arg=None):
    c = {"target": target, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def show(target, on=True):
    return call(target, "Node.SetActive", on)


def button(*calls):
    return {"type": "Button", "onClick": list(calls)}


def sprite():
    return {"type": "SpriteImage"}


def tappable(name, id, pos, calls, size=(120, 120), active=True, kids=()):
    return node(name, id, pos, size, active, [sprite(), button(*calls)], kids)


def wheel(view, k, x, jam=None):
    """Ten faces at one place, face 0 showing: a tap on the face that shows hides it and shows
    the next, 9 going round to 0 (face `jam` shows none: the wheel sticks there, faceless). What
    it stands at is which face is active: the archive keeps it and a restart brings it back."""
    def turn(i):
        return [show(f"#{view}w{k}f{i}", False)] + (
            [] if i == jam else [show(f"#{view}w{k}f{(i + 1) % 10}")])
    faces = [tappable(f"Face{i}", f"{view}w{k}f{i}", (0, 0), turn(i), (150, 300), i == 0)
             for i in range(10)]
    return node(f"Wheel{k}", f"{view}w{k}", (x, 40), (150, 300), kids=faces)


def close_up(view, code, opens, reset, jam=None):
    """A close-up of a wheel per digit of `code`, the shade that covers the room, Open and Back.
    Open, with every wheel at its digit, shows `opens` (the game's jugeOPen, which reads only
    the faces it names); with `reset`, Back turns the wheels back to 0. With `jam`, the first
    wheel sticks after that face."""
    wheels = [wheel(view, k, -300 + 200 * k, jam if k == 0 else None) for k in range(len(code))]
    lock = {"type": "jugeOPen", "istrue": [f"#{view}w{k}f{d}" for k, d in enumerate(code)],
            "open": [opens]}
    back = [show(f"#{view}", False)]
    if reset:
        back += [show(f"#{view}w{k}f{i}", i == 0) for k in range(len(code)) for i in range(10)]
    return node(f"View{view}", view, (0, 0), (2600, 1200), False, [sprite(), button()], [
        node("Lock", f"{view}lock", comps=[lock], kids=wheels),
        tappable("Open", f"{view}open", (300, -300),
                 [call(f"#{view}lock", "jugeOPen.Onbtn")]),
        tappable("Back", f"{view}back", (-600, 300), back),
    ])


def room(children, outside=()):
    """keypad.json's room with `children` in its level root (kept) and `outside` after it, in
    the room but not in the archive."""
    scene = copy.deepcopy(json.loads((SCENES / "keypad.json").read_text()))
    root = scene["nodes"][0]
    level = root["children"][0]
    assert level["id"] == "level"
    level["children"] = list(children)
    root["children"][1:1] = list(outside)
    # The game's classes play cues up to 45, as the rooms' sound manager has them.
    volume = scene["nodes"][1]["components"][0]
    assert volume["type"] == "Volume"
    volume["oun"] = [f"sounds/cue{i % 13:02d}" for i in range(46)]
    return scene


def door(frame_active=True, open_active=False):
    return node("Door", "frame", (700, -100), (200, 300), frame_active, [], [
        tappable("DoorClosed", "doorclosed", (0, 0), [], (200, 300)),
        tappable("DoorOpen", "dooropen", (0, 0), [call("#probe", "Probe.Load", "start")],
                 (200, 300), open_active),
    ])


def dials(reset, saved=True):
    keys = [tappable(f"Key{d}", f"key{d}", (-630 + 140 * d, 150),
                     [call("#keypad", "EntryPad.Press", str(d))]) for d in range(10)]
    keypad = node("Keypad", "keypad", (-200, 150), (1400, 400),
                  comps=[sprite(), {"type": "EntryPad", "code": "3141", "display": "#display:Text",
                                    "door": "#dooropen"}],
                  kids=[node("Keys", "padkeys", active=False, kids=keys + [
                      tappable("Confirm", "confirm", (-630, 0),
                               [call("#keypad", "EntryPad.Confirm")])]),
                        node("Display", "display", (0, 0), (600, 120),
                             comps=[{"type": "Text", "text": ""}])])
    view = close_up("chestview", (3, 8), "#card", reset)
    return room([
        keypad, door(),
        tappable("Chest", "chest", (-600, -350), [show("#chestview")]),
        tappable("Card", "card", (-600, -350), [show("#card", False), show("#padkeys")],
                 active=False),
    ] + ([view] if saved else []), [] if saved else [view])


def wheels(code, jam=None):
    return room([door(), tappable("Chest", "chest", (-600, -350), [show("#chestview")]),
                 close_up("chestview", code, "#dooropen", False, jam)])


def two_close_ups():
    return room([
        door(frame_active=False),
        tappable("Safe", "safe", (-600, -350), [show("#safeview")]),
        tappable("Chest", "chest", (-300, -350), [show("#chestview")]),
        close_up("safeview", (2, 7), "#frame", False),
        close_up("chestview", (5, 1), "#dooropen", False),
    ])


def cover(kept):
    """The lamp comes first in the tree, so the search taps it first; its smoke covers the lever,
    whose lists and changes share nothing with the lamp's."""
    puzzle = [
        door(frame_active=False, open_active=False),
        tappable("Lamp", "lamp", (-600, -350), [show("#smoke"), show("#dooropen")]),
        tappable("Lever", "lever", (-200, -350), [show("#frame")]),
        node("Smoke", "smoke", (-200, -350), (300, 300), False, [sprite(), button()]),
    ]
    return room(puzzle) if kept else room([], puzzle)


def switches(count):
    """Switches outside the archive that each light a lamp of their own; the door stands inside
    the last lamp, so it shows once every lamp is lit. No switch names what another does."""
    door_node = node("DoorOpen", "dooropen", (0, 0), (200, 300), True,
                     [sprite(), button(call("#probe", "Probe.Load", "start"))])
    inner = door_node
    for k in reversed(range(count)):
        inner = node(f"Lamp{k}", f"lamp{k}", (0, 0), (200, 300), False, [], [inner])
    keys = [tappable(f"Switch{k}", f"switch{k}", (-700 + 160 * k, -350), [show(f"#lamp{k}")])
            for k in range(count)]
    return room([], keys + [node("Lamps", "lamps", (700, -100), (200, 300), kids=[inner])])


def write(name, scene):
    # Without blanks: the files are for the tests, read by the game and not by people.
    (SCENES / f"{name}.json").write_text(json.dumps(scene, separators=(",", ":")) + "\n")


if __name__ == "__main__":
    write("dials-kept", dials(False))
    write("dials-reset", dials(True))
    write("dials-unsaved", dials(False, saved=False))
    write("wheels3", wheels((3, 8, 1)))
    write("wheels4", wheels((3, 8, 1, 6)))
    write("jammed", wheels((3, 8), jam=5))
    write("twocloseups", two_close_ups())
    write("cover-order", cover(False))
    write("cover-deadend", cover(True))
    write("switches", switches(4))
