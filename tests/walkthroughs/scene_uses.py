#!/usr/bin/env python3
"""What scene files use, read as JSON, so that a file's layout never matters:

    scene_uses.py uses FILE...          one "type CLASS" line per component class and one
                                        "call CLASS" line per class whose handler an entry calls
    scene_uses.py compact SRC DST       SRC/scenes/*.json and SRC/pieces/*.json written to DST
                                        without a blank, the rest of SRC (game.json, Resources)
                                        linked beside them (a piece must not be a link out)
"""

import json
import os
import pathlib
import sys


def walk(value, found, in_components=False):
    if isinstance(value, dict):
        if in_components and isinstance(value.get("type"), str):
            found.add("type " + value["type"])
        method = value.get("method")
        if isinstance(method, str) and "." in method:
            found.add("call " + method.split(".", 1)[0])
        for key, member in value.items():
            walk(member, found, key == "components")
    elif isinstance(value, list):
        for item in value:
            walk(item, found, in_components)


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "uses":
        found = set()
        for f in sys.argv[2:]:
            walk(json.loads(pathlib.Path(f).read_text()), found)
        print("\n".join(sorted(found)))
    elif len(sys.argv) == 4 and sys.argv[1] == "compact":
        src, dst = pathlib.Path(sys.argv[2]).resolve(), pathlib.Path(sys.argv[3])
        written = ("scenes", "pieces")
        dst.mkdir(parents=True, exist_ok=True)
        for entry in src.iterdir():
            if entry.name not in written and not (dst / entry.name).exists():
                os.symlink(entry, dst / entry.name)
        for folder in written:
            (dst / folder).mkdir(parents=True, exist_ok=True)
            for f in sorted((src / folder).glob("*.json")):
                scene = json.loads(f.read_text())
                (dst / folder / f.name).write_text(json.dumps(scene, separators=(",", ":")))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
