"""Small builders for scene files: nodes, components and click lists as Python values, written as
the JSON the game loads. Positions and sizes are canvas units (1080 to the screen's height), the
origin in the middle, y up."""

import json

CREAM = [0.95, 0.92, 0.84, 1]
INK = [0.11, 0.1, 0.09, 1]
GOLD = [0.91, 0.71, 0.3, 1]


def node(name, id=None, pos=None, size=None, active=True, comps=(), kids=(), scale=None,
         rotation=None):
    n = {"name": name}
    if id:
        n["id"] = id
    if not active:
        n["active"] = False
    rect = {}
    if pos is not None:
        rect["pos"] = list(pos)
    if size is not None:
        rect["size"] = list(size)
    if rotation is not None:
        rect["rotation"] = rotation
    if scale is not None:
        rect["scale"] = list(scale)
    if rect:
        n["rect"] = rect
    comps = [c for c in comps if c]
    if comps:
        n["components"] = comps
    kids = [k for k in kids if k]
    if kids:
        n["children"] = kids
    return n


def comp(type_, **fields):
    c = {"type": type_}
    c.update(fields)
    return c


def sprite(path=None, color=None):
    c = {"type": "SpriteImage"}
    if path:
        c["sprite"] = path
    if color:
        c["color"] = color
    return c


def image(path=None, color=None):
    c = {"type": "Image"}
    if path:
        c["texture"] = path
    if color:
        c["color"] = color
    return c


def text(words, size=40, color=CREAM):
    return {"type": "Text", "text": words, "fontSize": size, "color": color}


def call(target, method, arg=None):
    c = {"target": target, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def button(*calls, enabled=True):
    c = {"type": "Button", "onClick": list(calls)}
    if not enabled:
        c["enabled"] = False
    return c


def show(target, on=True):
    return call(target, "Node.SetActive", on)


def say(target, words):
    return call(target, "Text.SetText", words)


def label(name, words, pos, size, font=40, color=CREAM, id=None, comps=(), active=True):
    return node(name, id=id, pos=pos, size=size, comps=[text(words, font, color), *comps],
                active=active)


def piece(path, prefix=None, **overrides):
    """A node that stands for the nodes of a piece file under data/pieces ("pieces/shell.json"),
    its ids prefixed and fields set: piece("pieces/pad.json", "left-", **{"/Pad:active": False})."""
    n = {"piece": path}
    if prefix:
        n["prefix"] = prefix
    if overrides:
        n["set"] = overrides
    return n


def inline(nodes, pieces):
    """The nodes with each piece put in, as the loader does: the same scene written out in full.
    Only pieces without a prefix or overrides, which is what the game's scenes use."""
    out = []
    for n in nodes:
        if "piece" in n:
            if set(n) != {"piece"}:
                raise ValueError(f"inline: {n['piece']} has a prefix or overrides")
            out.extend(inline(pieces[n["piece"]], pieces))
        elif "children" in n:
            out.append(n | {"children": inline(n["children"], pieces)})
        else:
            out.append(n)
    return out


def write(path, roots):
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"nodes": roots}, f, indent=1, ensure_ascii=False)
        f.write("\n")
