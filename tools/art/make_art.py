#!/usr/bin/env python3
"""Writes the game's pictures (PNG, drawn through cairo) and sounds (WAV) under data/Resources,
and the page's icons and turn-your-phone picture under app/web/icons.

    python3 tools/art/make_art.py [--out DIR] [--page-out DIR] [--only PATH ...]

The output is committed; run this only to change the art (`make art`).
"""

import argparse
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from pictures import PICTURES  # noqa: E402
from menu_pictures import MENU_PICTURES  # noqa: E402
from fittings import FITTING_PICTURES  # noqa: E402
from sounds import SOUNDS, save_wav  # noqa: E402
from icons import PAGE_PICTURES  # noqa: E402


def main():
    repo = pathlib.Path(__file__).resolve().parents[2]
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=str(repo / "data" / "Resources"))
    parser.add_argument("--page-out", default=str(repo / "app" / "web" / "icons"))
    parser.add_argument("--only", nargs="*", help="resource paths to write, e.g. mate1/key")
    args = parser.parse_args()
    out = pathlib.Path(args.out)
    wanted = set(args.only or [])
    for path, paint in {**PICTURES, **MENU_PICTURES, **FITTING_PICTURES}.items():
        if wanted and path not in wanted:
            continue
        file = out / (path + ".png")
        file.parent.mkdir(parents=True, exist_ok=True)
        paint().save(file)
    for path, (synth, rate) in SOUNDS.items():
        if wanted and path not in wanted:
            continue
        file = out / (path + ".wav")
        file.parent.mkdir(parents=True, exist_ok=True)
        save_wav(file, synth(), rate)
    page_out = pathlib.Path(args.page_out)
    for name, paint in PAGE_PICTURES.items():
        if wanted and "page/" + name not in wanted:
            continue
        page_out.mkdir(parents=True, exist_ok=True)
        paint().save(page_out / (name + ".png"))
    print(f"{len(PICTURES) + len(MENU_PICTURES) + len(FITTING_PICTURES)} pictures, {len(SOUNDS)} sounds under {out}; "
          f"{len(PAGE_PICTURES)} page pictures under {page_out}")


if __name__ == "__main__":
    main()
