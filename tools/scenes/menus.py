"""The title screen and the level select."""

from common import (COVER, CUE_TAP, INK, LEVEL_SCENES, canvas_root, fade, icon_button, music,
                    services, sound_manager, text_button, transition)
from scene import call, comp, image, label, node, show, sprite

GAMES = [
    ("Lighthouse Keeper", "https://example.org/games/lighthouse", "UI/game_lighthouse"),
    ("Clockwork Garden", "https://example.org/games/garden", "UI/game_garden"),
    ("The Quiet Library", "https://example.org/games/library", "UI/game_library"),
]


def modal(name, id, heading, kids, size=(1000, 640), skin="UI/panel"):
    """A panel over a shade that takes every tap behind it."""
    return node(name, id=id, active=False, size=COVER,
                comps=[sprite("UI/shade"), comp("Button")], kids=[
                    node("Card", size=list(size), comps=[sprite(skin)], kids=[
                        label("Heading", heading, [0, size[1] / 2 - 90], [size[0] - 100, 90], 64,
                              color=[0.6, 0.4, 0.1, 1]),
                        *kids])])


def more_games():
    entry = node("Entry", pos=[0, 0], size=[300, 360], comps=[sprite(color=[1, 1, 1, 0.01]),
                                                              comp("Button")], kids=[
        node("Icon", pos=[0, 40], size=[230, 274], comps=[sprite("UI/game_lighthouse")]),
        label("Title", "", [0, -145], [300, 50], 30, color=INK),
    ])
    infors = [{"AndroidName": n, "AndroidLink": link, "AndroidIcon": icon, "IosName": n,
               "IosLink": link, "IosIcon": icon} for n, link, icon in GAMES]
    return modal("MoreGames", "moregames", "More games", [
        node("List", id="gamelist", pos=[0, -20], size=[1100, 380],
             comps=[comp("LayoutGroup", spacing=60, padding={"left": 40})], kids=[entry]),
        text_button("Privacy", "privacy", "Privacy policy", [-250, -300],
                    [call("#moregames", "MoreGame.Onprav")], skin="UI/button_small",
                    size=(360, 90), font=30),
        text_button("Close", "moreclose", "Close", [250, -300],
                    [call("#moregames", "MoreGame.OnBtnCloseClick")], skin="UI/button_small",
                    size=(260, 90), font=34),
    ], size=(1300, 760), skin="UI/panel_wide") | {"components": [
        sprite("UI/shade"), comp("Button"),
        comp("MoreGame", Infors=infors, MoreGameContainer="#gamelist")]}


def settings_panel():
    # The panel's own button (its shade) is disabled: it only keeps taps from the title behind.
    panel = modal("Settings", "settings", "Settings", [
        label("Sound", "Sound", [-100, 40], [300, 80], 52, color=INK),
        node("Toggle", id="soundtoggle", pos=[120, 40], size=[128, 128],
             comps=[image("UI/sound_on"), comp("Button")]),
        label("Music", "Tap the speaker to switch sound on or off", [0, -70], [860, 50], 32,
              color=[0.35, 0.3, 0.25, 1]),
        text_button("Done", "settingsdone", "Done", [0, -200],
                    [show("#settings", False), call("#top", "PlayTOPMusic.Onback")],
                    size=(300, 110)),
    ])
    panel["components"] = [
        sprite("UI/shade"), comp("Button", enabled=False),
        comp("setting", music="#music:AudioSource", on="UI/sound_on", off="UI/sound_off",
             mute="#soundtoggle:Image")]
    return panel


def title():
    confirm = modal("Confirm", "confirm", "New game?", [
        label("Line", "Every room starts again from the beginning.", [0, 40], [900, 60], 38,
              color=INK),
        text_button("Yes", "yes", "Start over", [-220, -170],
                    [call("#title", "start.OnLevel_0"), show("#confirm", False),
                     call("#toselect", "Scense.OnPlay")], skin="UI/button_red",
                    size=(380, 120)),
        text_button("No", "no", "Keep playing", [220, -170], [show("#confirm", False)],
                    skin="UI/button_small", size=(380, 120), font=42),
    ])
    heading = label("Heading", "THREE LOCKED ROOMS", [0, 420], [1800, 160], 104,
                    color=[0.95, 0.78, 0.36, 1], comps=[comp("TextSpacing", _textSpacing=6)])
    screen = canvas_root("Title", [
        node("Backdrop", size=COVER, comps=[sprite(color=[0.09, 0.13, 0.23, 1])]),
        node("Art", size=[1920, 1080], comps=[sprite("UI/title")]),
        heading,
        label("Tagline", "Find the way out of three rooms", [0, 300], [1200, 60], 40),
        node("Game", id="title", comps=[comp("start", m=True)]),
        transition("ToSelect", "toselect", "select"),
        text_button("Play", "play", "Play", [-560, 40], [call("#toselect", "Scense.OnPlay")],
                    size=(460, 140), font=64, comps=[comp("se_button", a=CUE_TAP)]),
        text_button("NewGame", "newgame", "New game", [-560, -140], [show("#confirm")],
                    skin="UI/button_gold", size=(460, 130), font=52,
                    comps=[comp("se_button", a=CUE_TAP)]),
        node("Top", id="top", comps=[comp("PlayTOPMusic")]),
        icon_button("Gear", "gear", "UI/gear", [820, -440],
                    [show("#settings"), call("#top", "PlayTOPMusic.OnSettingButtonClick")]),
        icon_button("More", "more", "UI/star", [660, -440],
                    [call("#moregames", "MoreGame.Show")]),
        text_button("PrivacyLink", "privacylink", "Privacy", [-780, -460],
                    [call("#moregames", "MoreGame.Onprav")], skin="UI/button_small",
                    size=(240, 80), font=30),
        confirm, settings_panel(), more_games(),
    ])
    return [sound_manager(), *services(), music(), fade(), screen]


# The levels, in the order of the select's cards: scene, name, card picture.
LEVELS = list(zip(LEVEL_SCENES, ["The Study", "The Laboratory", "The Tower"],
                  ["UI/card_study", "UI/card_lab", "UI/card_tower"]))


def card_places(count, width=1800, top=340, bottom=-480, most_in_row=5, gap=100):
    """Where `count` cards go and how large (picture 420 x 500, name below it): rows of at most
    `most_in_row`, as large as fits between the heading and the bottom edge."""
    rows = max(1, -(-count // most_in_row))
    in_row = -(-count // rows)
    # A card and its name take 1.2 times the picture's height.
    scale = min(1.0, (width - (in_row - 1) * gap) / (in_row * 420),
                ((top - bottom) / rows - gap) / (500 * 1.2))
    w, h = 420 * scale, 500 * scale
    places = []
    for k in range(count):
        row, col = divmod(k, in_row)
        n = min(in_row, count - row * in_row)
        x = (col - (n - 1) / 2) * (w + gap)
        y = top - (row + 0.5) * (top - bottom) / rows + 0.1 * h
        places.append(([round(x, 1), round(y, 1)], [round(w, 1), round(h, 1)]))
    return places


def leave_panel():
    """The question before a card leaves the level in progress behind."""
    return modal("Leave", "leave", "Start another room?", [
        label("Line", "The room you are playing will be lost.", [0, 60], [900, 60], 40,
              color=INK),
        label("Line2", "It starts again from the beginning.", [0, -10], [900, 60], 34,
              color=[0.35, 0.3, 0.25, 1]),
        text_button("Yes", "leaveyes", "Yes, start", [-220, -170],
                    [call("#picker", "LevelSelect.Confirm")], skin="UI/button_red",
                    size=(380, 120)),
        text_button("No", "leaveno", "No, go back", [220, -170],
                    [call("#picker", "LevelSelect.Cancel")], skin="UI/button_small",
                    size=(380, 120), font=42),
    ])


def replay_panel():
    """The question before a finished level starts again from its start."""
    return modal("Replay", "replay", "Play this room again?", [
        label("Line", "You have already escaped from it.", [0, 60], [900, 60], 40, color=INK),
        label("Line2", "It starts again from the beginning.", [0, -10], [900, 60], 34,
              color=[0.35, 0.3, 0.25, 1]),
        text_button("Yes", "replayyes", "Play again", [-220, -170],
                    [call("#picker", "LevelSelect.Confirm")], size=(380, 120)),
        text_button("No", "replayno", "Not now", [220, -170],
                    [call("#picker", "LevelSelect.Cancel")], skin="UI/button_small",
                    size=(380, 120), font=42),
    ])


def select(levels=None):
    levels = LEVELS if levels is None else levels
    cards = []
    for k, ((scene, name, art), (pos, size)) in enumerate(
            zip(levels, card_places(len(levels))), start=1):
        w, h = size
        cards.append(node(f"Level{k}", id=f"card{k}", pos=pos, size=size,
                          comps=[sprite(art), comp("Button", onClick=[
                              call("#picker", "LevelSelect.Choose", k - 1)]),
                              comp("se_button", a=CUE_TAP)], kids=[
                              label("Name", name, [0, -0.62 * h], [w * 1.2, 70 * h / 500],
                                    round(48 * min(1, h / 500))),
                              node("Progress", id=f"progress{k}", active=False,
                                   pos=[0, 0.5 * h], size=[260 * w / 420, 80 * w / 420],
                                   comps=[sprite("UI/badge_progress")]),
                              node("Done", id=f"done{k}", active=False,
                                   pos=[0.3 * w, 0.18 * h], size=[200 * w / 420, 200 * w / 420],
                                   comps=[sprite("UI/badge_done")]),
                          ]))
        cards.append(transition(f"ToLevel{k}", f"tolevel{k}", scene, a=k))
    screen = canvas_root("Select", [
        node("Backdrop", size=COVER, comps=[sprite(color=[0.1, 0.12, 0.2, 1])]),
        node("Art", size=[1920, 1080], comps=[sprite("UI/select")]),
        label("Heading", "Choose a room", [0, 420], [1200, 120], 80, color=[0.95, 0.78, 0.36, 1],
              id="heading"),
        *cards,
        transition("ToTitle", "totitle", "start"),
        icon_button("Home", "home", "UI/home", [-840, 440], [call("#totitle", "Scense.OnPlay")],
                    comps=[comp("se_back")]),
        # The plain sound toggle: its icon shows the stored setting.
        node("Sound", id="sound", pos=[840, 440], size=[120, 120], comps=[
            image("UI/sound_on"), comp("Button", onClick=[call("#sound", "Mute.Onmute")]),
            comp("Mute", music="#music:AudioSource", on="UI/sound_on", off="UI/sound_off")]),
        node("Picker", id="picker", comps=[comp("LevelSelect", panel="#leave", replay="#replay",
                                                cards=[
            {"go": f"#tolevel{k}:Scense", "badge": f"#progress{k}", "done": f"#done{k}"}
            for k in range(1, len(levels) + 1)])]),
        leave_panel(),
        replay_panel(),
    ])
    return [sound_manager(), *services(), music(), fade(), screen]
