#!/usr/bin/env python3
"""The game's level select built for COUNT levels by tools/scenes/menus.py, in a game of its own
(the select, an empty title and COUNT empty level scenes, the game's pictures and sounds), played by escape-run
at the window's sizes: every card and button lies on the screen and a tap reaches it, and each
card asks before its finished level starts again.

    cards.py --runner escape-run --count N --work DIR
"""

import argparse
import json
import pathlib
import shutil
import subprocess
import sys

REPO = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tools" / "scenes"))

import menus  # noqa: E402
from scene import write  # noqa: E402

# The window's sizes: 1280 x 720, a wide phone, that phone held upright (the landscape band the
# window shows, 1080 x 1080 * 1080 / 2340) and the page's 4:3 letterbox.
SCREENS = [(1280, 720), (2340, 1080), (1080, 498), (1024, 768)]
ART = ["UI/card_study", "UI/card_lab", "UI/card_tower"]


def make_game(work, count):
    data = work / "data"
    shutil.rmtree(data, ignore_errors=True)
    (data / "scenes").mkdir(parents=True)
    resources = REPO / "data" / "Resources"
    for part in ("UI", "sounds"):
        shutil.copytree(resources / part, data / "Resources" / part)
    shutil.copy(resources / "InitArchiveFile.json", data / "Resources")
    levels = [(f"room{k}", f"Room {k}", ART[(k - 1) % len(ART)]) for k in range(1, count + 1)]
    write(data / "scenes" / "select.json", menus.select(levels))
    # The way home leads to a title; an empty one does.
    for scene in ["start", *[s for s, _, _ in levels]]:
        write(data / "scenes" / f"{scene}.json", [])
    game = {"scenes": ["select", "start", *[s for s, _, _ in levels]], "firstScene": "select",
            "fixedStep": 0.02, "settings": {"adAppId": "cards-test"}}
    (data / "game.json").write_text(json.dumps(game))
    return data, [s for s, _, _ in levels]


def script(scenes):
    lines = [f'pref levels_done "{":".join(scenes)}"', "restart"]
    for w, h in SCREENS:
        lines += [f"screen {w} {h}", "frames 1"]
        for target in ("#home", "#sound", "#heading"):
            lines.append(f"expect onscreen {target}")
        for k in range(1, len(scenes) + 1):
            lines += [f"expect active #done{k}", f"expect onscreen #card{k}", f"tap #card{k}",
                      "expect active #replay", "expect onscreen #replayyes",
                      "expect onscreen #replayno", "tap #replayno", "expect inactive #replay"]
    lines += ["expect scene select", "expect errors 0"]
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runner", required=True)
    parser.add_argument("--count", type=int, required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    work = pathlib.Path(args.work)
    data, scenes = make_game(work, args.count)
    save = work / "save"
    shutil.rmtree(save, ignore_errors=True)
    run = subprocess.run([args.runner, "--data", str(data), "--save-dir", str(save)],
                         input=script(scenes), capture_output=True, text=True)
    if run.returncode != 0 or run.stdout.strip():
        sys.stdout.write(run.stdout)
        sys.stderr.write(run.stderr)
        sys.exit(f"escape-run: exit status {run.returncode} over {args.count} cards")
    print(f"{args.count} cards: on the screen and reached at {len(SCREENS)} sizes")


if __name__ == "__main__":
    main()
