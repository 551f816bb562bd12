#!/usr/bin/env python3
"""Writes the game's scene files, data/scenes/*.json, the pieces they share, data/pieces/*.json,
and the scene list of data/game.json.

    python3 tools/scenes/build.py [--out DIR] [--full]

--full writes each scene with its pieces put in, and no pieces: the same game written out in full.

The output is committed; run this after changing a scene here (`make scenes`).
"""

import argparse
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import common  # noqa: E402
import lab  # noqa: E402
import menus  # noqa: E402
import study  # noqa: E402
import tower  # noqa: E402
from scene import inline, write  # noqa: E402

SCENES = {
    "start": menus.title,
    "select": menus.select,
    "level1": study.level1,
    "level2": lab.level2,
    "level3": tower.level3,
}

SETTINGS = {"adAppId": "escape-app", "bannerId": "escape-banner",
            "interstitialId": "escape-interstitial", "rewardedId": "escape-rewarded",
            "privacyPolicyUrl": "https://example.org/privacy"}


def main():
    repo = pathlib.Path(__file__).resolve().parents[2]
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=str(repo / "data"))
    parser.add_argument("--full", action="store_true")
    args = parser.parse_args()
    out = pathlib.Path(args.out)
    (out / "scenes").mkdir(parents=True, exist_ok=True)
    pieces = common.pieces()
    for name, build in SCENES.items():
        write(out / "scenes" / f"{name}.json", inline(build(), pieces) if args.full else build())
    if not args.full:
        (out / "pieces").mkdir(exist_ok=True)
        for path, nodes in pieces.items():
            write(out / path, nodes)
    game = {"scenes": list(SCENES), "firstScene": "start", "fixedStep": 0.02,
            "settings": SETTINGS}
    with open(out / "game.json", "w", encoding="utf-8") as f:
        json.dump(game, f, indent=1)
        f.write("\n")
    print(f"{len(SCENES)} scenes under {out / 'scenes'}")


if __name__ == "__main__":
    main()
