"""What every scene of the game carries: the sound manager's tree (cues, loading cover, network
notice), the ad service, the scene tracker, the camera, the music and the transition fade; and
what every level carries outside its level root: the inventory bar, the selection marker, the
inspection view, the way home."""

from hint_words import SHARED as SHARED_WORDS, WORDS
from scene import (CREAM, GOLD, INK, button, call, comp, image, label, node, show, sprite, text)
from scene import piece

CANVAS_SCALE = [1 / 108, 1 / 108, 1 / 108]
# What covers the whole screen at every shape the canvas takes: 16:9 and wider show 1080 units of
# height, the page's 4:3 letterbox 1440.
COVER = [2600, 1500]

# Sound cue N is CUES[N]. The cues the game plays by number (see the sound manager's table)
# each have a sound of their own; the others a soft tap.
CUES = ["sounds/tap"] * 46
for index, sound in {0: "unmute", 1: "pickup", 2: "back", 3: "drawer", 4: "rustle", 5: "chime",
                     7: "wrong", 8: "whoosh", 11: "celebration", 12: "key_press", 22: "settings",
                     29: "accept", 31: "bell", 32: "unlock", 36: "place", 38: "accept",
                     39: "place", 45: "bell"}.items():
    CUES[index] = "sounds/" + sound
CUE_TAP, CUE_WRONG, CUE_WHOOSH = 6, 7, 8

# The game's level scenes, in play order: the select has a card for each, and a finished level's
# card says the game is over once all of them are.
LEVEL_SCENES = ["level1", "level2", "level3"]


def canvas_root(name, kids, sort=0, id=None):
    return node(name, id=id, size=[1920, 1080], scale=CANVAS_SCALE,
                comps=[comp("Canvas", sortOrder=sort), comp("MyCanvas")], kids=kids)


def sound_manager():
    cover = node("Loading", id="loading", active=False, size=COVER,
                 comps=[sprite(color=[0.05, 0.06, 0.1, 0.96])], kids=[
                     label("Label", "Loading", [0, 40], [900, 120], 72, id="loadinglabel",
                           comps=[comp("LoadingText")]),
                     label("Wait", "An advert is on its way", [0, -60], [1200, 60], 36,
                           color=[0.75, 0.75, 0.8, 1]),
                     node("LoadBack", id="loadback", active=False, pos=[-780, 420],
                          size=[120, 120], comps=[sprite("UI/back"), button(
                              call("#soundmanager", "Volume.CloseAdmob"))]),
                 ])
    bars = [node(f"Bar{k}", pos=[-40 + 40 * k, -30 + 10 * k], size=[30, 30 + 20 * k],
                 comps=[sprite(f"UI/signal_{k + 1}")]) for k in range(3)]
    notice = node("NetworkError", id="network", active=False, pos=[0, 300], size=[1000, 120],
                  comps=[sprite(color=[0.6, 0.14, 0.12, 0.95])], kids=[
                      label("Label", "No network: the advert cannot come", [60, 0], [800, 60],
                            36, color=[1, 1, 1, 1]),
                      node("Signal", pos=[-400, 0], comps=[comp("NetworkErrorWindow")],
                           kids=bars),
                  ])
    volume = comp("Volume", sound="#cues:AudioSource", oun=CUES, loading="#loading",
                  NetworkError="#network", load_back="#loadback", Image="#afterload")
    return node("SoundManager", id="soundmanager", size=[1920, 1080], scale=CANVAS_SCALE,
                comps=[comp("Canvas", sortOrder=10), comp("MyCanvas"), volume], kids=[
                    node("Cues", id="cues", comps=[comp("AudioSource")]),
                    cover, notice,
                    node("AfterLoad", id="afterload", active=False),
                ])


def services():
    """The ad service, the scene tracker and the camera, each a root of its own."""
    return [
        node("Ads", id="ads", comps=[comp("admobdemo")], kids=[
            # The rewarded video's ray test looks for a collider named "Cube".
            node("Cube", pos=[0, 0, 5], comps=[comp("Collider")]),
        ]),
        node("Manager", id="manager", comps=[comp("GameManager")]),
        node("Camera", pos=[0, 0, -10], comps=[comp("Camera")]),
    ]


def music():
    return node("Music", id="music", comps=[
        comp("AudioSource", clip="sounds/music", loop=True, volume=0.35, playOnStart=True),
        comp("BGMContorll")])


def fade():
    """The transition clip "gd_s": the screen darkens over the second before the switch."""
    clip = {"name": "gd_s", "length": 1.0, "tracks": [
        {"target": "#fade", "property": "active", "keys": [[0, 1]]},
        {"target": "#fade", "property": "alpha", "keys": [[0, 0], [0.9, 1], [1, 1]]}]}
    return node("Transition", id="transition", size=[1920, 1080], scale=CANVAS_SCALE,
                comps=[comp("Canvas", sortOrder=8), comp("MyCanvas"),
                       comp("AnimationPlayer", clips=[clip])], kids=[
                           node("Fade", id="fade", active=False, size=COVER,
                                comps=[sprite("UI/fade", color=[1, 1, 1, 0])])])


def transition(name, id, scene, a=0):
    return node(name, id=id, comps=[
        comp("Scense", a=a, anim="#transition:AnimationPlayer", scene=scene)])


def icon_button(name, id, sprite_path, pos, calls, size=120, comps=(), active=True):
    return node(name, id=id, pos=pos, size=[size, size], active=active,
                comps=[sprite(sprite_path), button(*calls), *comps])


def text_button(name, id, words, pos, calls, skin="UI/button_green", size=(420, 120), font=48,
                comps=(), active=True, color=INK):
    return node(name, id=id, pos=pos, size=list(size), active=active,
                comps=[sprite(skin), button(*calls), *comps],
                kids=[label("Label", words, [0, 6], [size[0] - 40, size[1] - 30], font, color)])


def level_ui(props_bar_id="bar"):
    """The bar, the selection marker, the overflow and parking nodes and the inspection view,
    outside the level root."""
    # The picture is the node the props open; the shade and frame behind it are a canvas below
    # its own, so that they cover the room but not the picture.
    inspect = node("Inspect", id="inspect", active=False, pos=[0, 30], size=[400, 400],
                   comps=[comp("Canvas", sortOrder=7), image(), button(show("#inspect", False)),
                          comp("se_back")], kids=[
                       node("Backing", pos=[0, -30], size=COVER,
                            comps=[comp("Canvas", sortOrder=6), sprite("UI/shade")], kids=[
                                node("Card", pos=[0, 30], size=[520, 520],
                                     comps=[sprite("UI/card")]),
                                label("Caption", "Tap anywhere to close", [0, -300], [900, 60],
                                      34)])])
    return node("UI", size=[1920, 1080], kids=[
        node("Props", id=props_bar_id, pos=[850, 20], size=[160, 880], comps=[
            sprite("UI/bar"),
            comp("LayoutGroup", vertical=True, spacing=24, padding={"top": 50},
                 cellSize={"w": 110, "h": 110})]),
        node("Selected", id="marker", active=False, size=[132, 132],
             comps=[sprite("UI/marker"), button()]),
        node("Overflow", id="overflow", active=False),
        node("Parked", id="parked", active=False),
        inspect,
    ])


def prop(name, id, picture, slot, targets, pos=(0, 0), **fields):
    """A prop waiting, inactive, for the picture in the room that picks it up."""
    behaviour = comp("Props_button", PropsXX="#inspect:Image", pe=[picture], Props="#bar",
                     itm="#marker", fe=targets, savenu=slot, sx="#overflow", **fields)
    return node(name, id=id, active=False, pos=list(pos), size=[110, 110],
                comps=[image(picture), button(), behaviour])


def used_up(prop_id):
    """The call that takes a prop that has done its work out of the bar into the parking node,
    where its slot keeps it: chosen again, it would only show its target once more."""
    return call(prop_id, "Node.SetParent", "#parked")


def pick_up(name, id, picture, pos, size, prop_id, hint_id, words, active=True, extra=()):
    """The picture in the room that puts its prop into the bar."""
    return node(name, id=id, pos=pos, size=size, active=active, comps=[
        image(picture),
        button(show(prop_id), call(prop_id, "Props_button.OnProps"), show(f"#{id}", False),
               call(hint_id, "Text.SetText", words), *extra)])


def hint_panel(pages, reopen_id, id="hintpanel"):
    """The first view's paged hint: a tap on the arrow shows the next page; after the last it
    goes, and the question mark that brings it back shows."""
    clips = [{"name": "mycolor", "length": 0.3, "tracks": [
                 {"target": f"#{id}text", "property": "alpha", "keys": [[0, 0.2], [0.3, 1]]}]},
             {"name": "mycolor1", "length": 0.4, "tracks": [
                 {"target": f"#{id}text", "property": "alpha", "keys": [[0, 1], [0.4, 0.3]]}]}]
    return node("Hint", id=id, pos=[-60, -400], size=[1300, 170],
                comps=[sprite(color=[0.08, 0.08, 0.12, 0.88]),
                       comp("AnimationPlayer", clips=clips),
                       comp("ChangeSize", mytext=pages, usechangeText=f"#{id}text:Text",
                            MygameObject=f"#{id}", buttonlist=[reopen_id], mytime=0.4,
                            anim=f"#{id}:AnimationPlayer", time=0.4)],
                kids=[
                    label("Text", pages[0], [-60, 0], [1100, 140], 36, id=f"{id}text",
                          comps=[comp("TextTool")]),
                    icon_button("Next", f"{id}next", "UI/next", [580, 0],
                                [call(f"#{id}", "ChangeSize.ChangeText")], size=110,
                                comps=[comp("se_button", a=CUE_TAP)]),
                ])


def hint_away(id="hintpanel", reopen_id="hintbutton"):
    """Calls that put the hint panel away, leaving its question mark, as the room's first view
    gives way to another view or a close-up: the panel belongs to the room as first seen."""
    return [show(f"#{id}", False), show(f"#{reopen_id}")]


def hint_line(id="say", words=""):
    # Between the question mark of the top left corner and the bar on the right.
    return label("Say", words, [40, 470], [1260, 70], 38, id=id)


def game_over(over, more, ending=None):
    """Shows `over` on a finished level's card when it was the last level, else `more`; then the
    completion `ending` leaves for the title."""
    fields = {"ending": ending, "home": "#totitle:Scense"} if ending else {}
    return comp("GameOver", levels=LEVEL_SCENES, over=over, more=more, **fields)


def hint_words(nudge="", direction=""):
    """The author's words for the hints, on the node they speak of: the nudge where to look (on a
    view), the direction which thing and what to do (on the thing its step taps)."""
    return comp("HintWords", nudge=nudge, direction=direction)


def attach_hint_words(roots, words):
    """Puts each node's words (hint_words.py: {id: (nudge, direction)}) on it."""
    todo = list(roots)
    while todo:
        n = todo.pop()
        if n.get("id") in words:
            nudge, direction = words[n["id"]]
            n.setdefault("components", []).append(hint_words(nudge, direction))
        todo.extend(n.get("children", []))
    return roots


def hints_shell():
    """The hint button of every view and its panel: a nudge, a direction and the answer for the
    player's saved state, from the level's table in data/hints. Above everything of the level;
    the panel's shade and its Close are its way out."""
    tiers = [text_button(name, f"hint{name.lower()}", name, [-440 + 440 * k, -120],
                         [call("#hints", f"HintGuide.{name}")], size=(400, 110), font=44)
             for k, name in enumerate(["Nudge", "Direction", "Answer"])]
    panel = node("Panel", id="hintpanel2", active=False, size=[2600, 1200],
                 comps=[sprite("UI/shade"), button(call("#hints", "HintGuide.Close"))], kids=[
                     node("Card", size=[1400, 520], comps=[sprite("UI/panel_wide")], kids=[
                         label("Words", "", [0, 110], [1240, 200], 40, id="hintwords",
                               color=INK),
                         *tiers,
                         icon_button("Close", "hintclose", "UI/close", [640, 200],
                                     [call("#hints", "HintGuide.Close")], size=90),
                         text_button("Room", "hintroom", "Room", [0, -250],
                                     [call("#hints", "HintGuide.Room")], size=(300, 90),
                                     font=40, active=False),
                     ])])
    # Set beside the spot the next tap reaches, pointing at it, never over it.
    marker = node("Marker", id="hintmarker", active=False, kids=[
        node("Arrow", size=[90, 90], rotation=180,
             comps=[sprite("UI/arrow", color=[1, 0.85, 0.2, 1])]),
        label("Step", "", [0, 70], [420, 50], 30, id="hintstep", color=[1, 0.95, 0.7, 1])])
    guide = comp("HintGuide", button="#hintask", panel="#hintpanel2",
                 nudge_button="#hintnudge", direction_button="#hintdirection",
                 answer_button="#hintanswer", close_button="#hintclose",
                 room_button="#hintroom",
                 words="#hintwords:Text", marker="#hintmarker", marker_text="#hintstep:Text")
    return node("Hints", id="hints", size=[1920, 1080],
                comps=[comp("Canvas", sortOrder=12), guide], kids=[
                    text_button("Ask", "hintask", "Hint", [-610, 450],
                                [call("#hints", "HintGuide.Open")], skin="UI/button_gold",
                                size=(180, 90), font=40),
                    panel, marker,
                ])


def win_panel(heading, line, next_calls, next_words, id="win", comps=()):
    """The celebration: confetti and the congratulation, with the way on; after the last level,
    the end of the game and the way home instead."""
    clips = [{"name": "js", "length": 1.2, "tracks": [
        {"target": f"#{id}card", "property": "scale",
         "keys": [[0, [0.2, 0.2]], [0.5, [1.1, 1.1]], [0.8, [1, 1]]]},
        {"target": f"#{id}confetti", "property": "pos", "keys": [[0, [0, 300]], [1.2, [0, 0]]]}]}]
    return node("Win", id=id, active=False, size=COVER,
                comps=[comp("Canvas", sortOrder=5), sprite(color=[0, 0, 0, 0.6]),
                       comp("AnimationPlayer", clips=clips), button(),
                       game_over([f"#{id}last", f"#{id}home"], [f"#{id}line", f"#{id}next"],
                                 ending="#level:LevelGame"),
                       *comps], kids=[
                    node("Confetti", id=f"{id}confetti", size=[1920, 1080],
                         comps=[sprite("UI/confetti")]),
                    node("Card", id=f"{id}card", size=[1000, 640], comps=[sprite("UI/panel")],
                         kids=[
                             label("Heading", heading, [0, 170], [900, 130], 96,
                                   color=[0.6, 0.4, 0.1, 1]),
                             label("Line", line, [0, 40], [900, 60], 40, color=INK,
                                   id=f"{id}line"),
                             text_button("Next", f"{id}next", next_words, [0, -150], next_calls,
                                         size=(520, 130)),
                             label("Last", "The last room: you escaped from them all!",
                                   [0, 40], [900, 60], 36, color=INK, id=f"{id}last",
                                   active=False),
                             text_button("Home", f"{id}home", "Back to the title", [0, -150],
                                         [call("#totitle", "Scense.OnPlay")], size=(560, 130),
                                         active=False),
                         ]),
                ])


def level_scene(theme, opening, views, props, markers, next_scene, level, ending, extra=(),
                behaviours=(), slots_first=(), close_ups=(), prop_close_ups=()):
    """A level: its level root (wall, floor, views, the waiting props, the marker nodes, the hint
    button, the ending), the UI outside it, the close-ups and the hint line above both, the
    level's own behaviours and exits.

    A close-up in `close_ups` is not part of the room the archive keeps: the room keeps what its
    puzzle opened, not a half-done attempt in it (a restart finds it closed, its dials back at
    the start). Those in `prop_close_ups` are the same, below the bar, for props to be chosen
    there."""
    level_root = node("LevelRoot", id="levelroot", size=[1920, 1080], kids=[
        # Both reach past a 4:3 screen's edges; the floor's top edge stays at -290.
        node("Wall", size=COVER, comps=[sprite(f"room/wall_{theme}")]),
        node("Floor", pos=[0, -520], size=[2600, 460], comps=[sprite(f"room/floor_{theme}")]),
        *views,
        node("Slots", kids=props),
        *[node(m.capitalize(), id=m, active=False) for m in markers],
        icon_button("HintButton", "hintbutton", "UI/hint", [-700, 450],
                    [show("#hintpanel")], size=100, active=False),
        ending,
    ])
    behaviour = [
        # Props lying in the room come first in the slots, then those waiting in Slots.
        comp("JsonArchiveControl", prpo="#bar", dy="#parked",
             props=[*slots_first, *[f"#{p['id']}" for p in props]],
             info={"sound": False, "SaveVersion": f"{theme}-1", "BundleVersion": 1,
                   "OpenNum": level}),
        comp("LevelControl", Root="#levelroot"),
        comp("LevelGame", anim="#transition:AnimationPlayer",
             Congratulations="#win:AnimationPlayer", start_scene="#tonext:Scense",
             Music="#music:AudioSource"),
        *behaviours]
    room = canvas_root("Room", [
        level_root,
        *prop_close_ups,
        piece(LEVEL_UI),
        # Above the bar: no prop is chosen in a close-up.
        *close_ups,
        # What the room says, above the close-ups: its words are not kept.
        hint_line(words=opening),
        icon_button("Home", "home", "UI/home", [-850, 450], [call("#totitle", "Scense.OnPlay")],
                    size=100, comps=[comp("se_back")]),
        node("Level", id="level", comps=behaviour),
        hints_shell(),
        transition("ToNext", "tonext", next_scene, a=level + 1),
        transition("ToTitle", "totitle", "start"),
        *extra,
    ])
    return attach_hint_words([piece(SHELL), room], WORDS.get(theme, {}))


# The level shell, written once as pieces (data/pieces) that every level names.
SHELL = "pieces/shell.json"
LEVEL_UI = "pieces/level_ui.json"


def pieces():
    return {SHELL: [sound_manager(), *services(), music(), fade()],
            LEVEL_UI: attach_hint_words([level_ui()], SHARED_WORDS)}


__all__ = ["level_scene", "canvas_root", "COVER", "sound_manager", "services", "music", "fade", "transition",
           "icon_button", "text_button", "level_ui", "prop", "pick_up", "used_up", "hint_panel",
           "hint_away",
           "hint_line", "hint_words", "hints_shell", "attach_hint_words", "win_panel", "game_over", "LEVEL_SCENES", "CUE_TAP", "CUE_WRONG", "CUE_WHOOSH", "CREAM", "GOLD",
           "INK", "sprite", "text", "image"]
