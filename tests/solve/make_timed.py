#!/usr/bin/env python3
"""Writes the timed-step fixtures of tests/solve/data/scenes (committed): in the room of
cover.json, a vent whose tap hides it and, after a timed step, shows the gear that ends the level.
vent.json's step takes 0.5 s, held with the tap's save; ventlong.json's takes 12 s, past the 10 s
a tap's save waits, so the vent's tap lands on disk without the gear on the way. In
ventcover.json the tap shows the gear and the step covers it: the way to the end is a kill.
Run from anywhere: python3 tests/solve/make_timed.py"""

import copy
import json
import pathlib

SCENES = pathlib.Path(__file__).resolve().parent / "data" / "scenes"


def node(name, at, size, components, active=True):
    n = {"name": name, "id": name.lower(), "rect": {"pos": at, "size": size},
         "components": components}
    if not active:
        n["active"] = False
    return n


def room(seconds):
    scene = copy.deepcopy(json.loads((SCENES / "cover.json").read_text()))
    level = scene["nodes"][0]["children"][0]
    vent = node("Vent", [-300, 0], [300, 300], [
        {"type": "Image"},
        {"type": "Button", "onClick": [
            {"target": "#vent", "method": "Node.SetActive", "arg": False},
            {"target": "#opener", "method": "waitOPenlist.OnClick"}]}])
    opener = node("Opener", [0, 0], [10, 10],
                  [{"type": "waitOPenlist", "waittime": seconds, "waitlist": "#gear"}])
    gear = node("Gear", [300, 0], [200, 200], [
        {"type": "Image"},
        {"type": "Button", "onClick": [
            {"target": "#probe", "method": "Probe.Load", "arg": "start"}]}], active=False)
    level["children"] = [vent, opener, gear]
    return scene


def covered():
    """The vent's tap shows the gear at once; its 12 s step then covers it: only a kill on the
    way leaves the gear within reach."""
    scene = room(12)
    vent, opener, gear = scene["nodes"][0]["children"][0]["children"]
    vent["components"][1]["onClick"].insert(
        1, {"target": "#gear", "method": "Node.SetActive", "arg": True})
    opener["components"][0]["waitlist"] = "#cover"
    cover = node("Cover", [300, 0], [600, 600], [{"type": "Image"}], active=False)
    scene["nodes"][0]["children"][0]["children"] = [vent, opener, gear, cover]
    return scene


def main():
    for name, seconds in (("vent", 0.5), ("ventlong", 12)):
        (SCENES / f"{name}.json").write_text(json.dumps(room(seconds), indent=1) + "\n")
    (SCENES / "ventcover.json").write_text(json.dumps(covered(), indent=1) + "\n")


if __name__ == "__main__":
    main()
