"""Level 3, the tower: two floors of boxes on the walls, each box a puzzle whose clue is written
beside it. Solved boxes light their lamps; three lamps open the stairs, four more open the last
safe and the way out. The end is the celebration with confetti, then the title."""

from common import (CUE_TAP, CUE_WRONG, hint_panel, icon_button, level_scene, text_button)
from scene import INK, button, call, comp, image, label, node, say, show, sprite

SAY = "#say"
HEADING = [0.6, 0.4, 0.1, 1]
DIGITS = [f"mate1/_{d}" for d in range(10)]


def close_up(id, heading, clue, kids, behaviours=(), back_calls=()):
    return node("CloseUp", id=id, active=False, size=[2600, 1200],
                comps=[sprite("UI/shade"), comp("Button"), *behaviours], kids=[
                    node("Card", size=[1300, 760], comps=[sprite("UI/panel_wide")]),
                    label("Heading", heading, [0, 310], [1000, 80], 56, color=HEADING),
                    label("Clue", clue, [0, -300], [1150, 60], 34, color=INK),
                    *kids,
                    icon_button("Back", f"{id}back", "UI/back", [-560, 310],
                                [show(f"#{id}", False), *back_calls], size=110,
                                comps=[comp("se_back")]),
                ])


def box(n, pos, view_id, lamp_id, words):
    """A box on the wall that opens its puzzle, and the lamp above it that lights once solved."""
    return node(f"Box{n}", pos=pos, kids=[
        node("Closed", id=f"box{n}", size=[200, 150], comps=[
            image("mate1/chest_closed"), button(show(f"#{view_id}"), say(SAY, words))]),
        label("Number", str(n), [0, -110], [100, 60], 44),
        node("Lamp", pos=[0, 130], size=[70, 70], comps=[sprite("UI/lamp_off")], kids=[
            node("Lit", id=lamp_id, active=False, size=[70, 70], comps=[sprite("UI/lamp_on")])]),
    ])


def tiles_view():
    tiles = [node(f"Tile{k}", id=f"tile{k}", pos=[-330 + 220 * k, 20], size=[180, 180],
                  comps=[image(color=[1, 1, 1, 1]), button(call("#tilesview", "my13color.Onbt", k))])
             for k in range(4)]
    frames = [node(f"Frame{k}", pos=[-330 + 220 * k, 20], size=[196, 196],
                   comps=[sprite("UI/key_cap")]) for k in range(4)]
    puzzle = comp("my13color", Open=["#lamp1"], Close=["#tilesview"],
                  MyImage=[f"#tile{k}" for k in range(4)], Mynub=[0, 0, 0, 0], TrueList=[])
    return close_up("tilesview", "Colour tiles",
                    "Painted inside the lid: green, yellow, red, blue", [*frames, *tiles],
                    behaviours=[puzzle], back_calls=[call("#tilesview", "my13color.Onback")])


def dials_view():
    dials = [node(f"Dial{k}", id=f"dial{k}", pos=[-240 + 240 * k, 20], size=[200, 220],
                  comps=[sprite("UI/key_cap"), comp("Text", text="0", fontSize=140, color=INK),
                         button(call("#dialsview", "my17clockchange.Onbtc", k))])
             for k in range(3)]
    puzzle = comp("my17clockchange", mytext=[f"#dial{k}:Text" for k in range(3)],
                  TrueList=["#lamp1"], Open=["#lamp2"], Close=["#dialsview"], Mynub="352",
                  nub=0)
    return close_up("dialsview", "Number dials", "The bell rang 3 times, then 5, then 2",
                    dials, behaviours=[puzzle],
                    back_calls=[call("#dialsview", "my17clockchange.Onback")])


def symbols_view():
    wheels = [node(f"Symbol{k}", id=f"symbol{k}", pos=[-240 + 240 * k, 20], size=[200, 220],
                   comps=[sprite("UI/key_cap"), comp("Text", text="W", fontSize=130, color=INK),
                          button(call("#symbolsview", "LockPass.OnbuttonClick", k))])
              for k in range(3)]
    puzzle = comp("LockPass", Open=["#lamp3"], Close=["#symbolsview"], istrue="#lamp2",
                  MytextList=[f"#symbol{k}:Text" for k in range(3)],
                  MyLockText=[{"text": f"#symbol{k}:Text", "nub": ["X", "O", "+"], "number": 0}
                              for k in range(3)], result="O+X")
    return close_up("symbolsview", "Symbol wheels", "Scratched on the wall: O + X", wheels,
                    behaviours=[puzzle], back_calls=[call("#symbolsview", "LockPass.Onback")])


def binary_view():
    ring = [node(f"Pos{k}", id=f"ring{k}", active=(k == 0), pos=[-300 + 200 * k, 140],
                 size=[60, 60], comps=[sprite("UI/lamp_on")]) for k in range(4)]
    puzzle = comp("my30control", mygamelist=[f"#ring{k}" for k in range(4)],
                  truelist=["#lamp3"], Open=["#lamp4"], Close=["#binaryview"], password="1011",
                  mypassword="")
    return close_up("binaryview", "Ones and zeros", "A punched card: 1 0 1 1", [
        *ring,
        text_button("One", "binone", "1", [-200, -80],
                    [call("#binaryview", "my30control.Onaddbtn", 1)], size=(200, 160), font=90),
        text_button("Zero", "binzero", "0", [200, -80],
                    [call("#binaryview", "my30control.Onendbtn")], skin="UI/button_blue",
                    size=(200, 160), font=90),
        text_button("Clear", "binclear", "Clear", [0, -200],
                    [call("#binaryview", "my30control.onback")], skin="UI/button_small",
                    size=(220, 80), font=34),
    ], behaviours=[puzzle])


def letters_view():
    labels = [node(f"Letter{k}", id=f"letter{k}", pos=[-240 + 240 * k, 20], size=[200, 220],
                   comps=[sprite("UI/key_cap"), comp("Text", text="A", fontSize=140, color=INK),
                          button(call("#lettersview", "my31cont.Onbtn", k))])
              for k in range(3)]
    puzzle = comp("my31cont", mytextlist=[f"#letter{k}:Text" for k in range(3)],
                  mytextcontent=[{"nub": ["A", "B", "C"]} for _ in range(3)],
                  truelist=["#lamp4"], Open=["#lamp5"], Close=["#lettersview"], password="CAB")
    return close_up("lettersview", "Letter tiles", "A taxi waits below: CAB", labels,
                    behaviours=[puzzle], back_calls=[call("#lettersview", "my31cont.Onback")])


def order_view():
    keys = []
    for k in range(4):
        x = -330 + 220 * k
        keys.append(node(f"Key{k}", id=f"okey{k}", pos=[x, 20], size=[180, 180],
                         comps=[sprite("UI/key_cap"),
                                button(call("#orderview", "my35controll.Onbtn", k))],
                         kids=[label("Digit", str(k), [0, 0], [150, 150], 100, color=INK),
                               node("Lit", id=f"olit{k}", active=False, pos=[0, 120],
                                    size=[60, 60], comps=[sprite("UI/lamp_on")])]))
    puzzle = comp("my35controll", RawimageList=[f"#olit{k}" for k in range(4)],
                  PassWord="2031", TrueList=[], Open=["#lamp6"], Close=["#orderview"])
    return close_up("orderview", "Four keys", "Press them in the order 2 0 3 1; a wrong one "
                    "starts again", keys, behaviours=[puzzle])


def safe_view():
    wheels = [node(f"Wheel{k}", id=f"pw{k}", pos=[-240 + 240 * k, 20], size=[150, 180],
                   comps=[image("mate1/_0"), button(call("#safeview", "Password.On_Num", k))])
              for k in range(3)]
    lock = comp("Password", sounds=12,
                num=[{"n": 0, "Initial_value": 1, "num_button": f"#pw{k}:Image",
                      "num_texture": DIGITS} for k in range(3)],
                Prompt_information="#lamp6", xyy_1="#safeclosed", xyy_2="#safehelp",
                xyy_3="#safeopen", xyy_4="#lamp7", Initial=True, Answer="724")
    return close_up("safeview", "The safe", "Above the safe, in chalk: 7 2 4", [
        *wheels, label("Help", "Tap a wheel to turn it", [0, -200], [900, 50], 32,
                       id="safehelp", color=INK)],
        behaviours=[lock], back_calls=[call("#safeview", "Password.Onback")])


def floor_one():
    return node("StairHall", id="view1", kids=[
        box(1, [-600, 120], "tilesview", "lamp1", "Box 1: four tiles."),
        box(2, [-250, 120], "dialsview", "lamp2", "Box 2: three dials."),
        box(3, [100, 120], "symbolsview", "lamp3", "Box 3: three symbol wheels."),
        node("Stairs", pos=[520, -60], kids=[
            node("Closed", id="stairsclosed", size=[320, 600], comps=[
                image("mate1/door_closed"),
                button(call("#stairsclosed", "my31control.Onbtn"),
                       say(SAY, "The stair gate opens when three lamps shine.")),
                comp("my31control", Truelist=["#lamp1", "#lamp2", "#lamp3"],
                     openlist=["#stairsopen"], closelist=["#stairsclosed"]),
                comp("se_button", a=CUE_WRONG)]),
            node("Open", id="stairsopen", active=False, size=[320, 600], comps=[
                image("mate1/door_open"),
                button(show("#view1", False), show("#view2"), say(SAY, "Up the stairs."))]),
        ]),
        node("Abacus", pos=[-300, -300], kids=[
            node(f"Bead{k}", id=f"bead{k}", pos=[-90 + 90 * k, 0], size=[70, 70],
                 comps=[image("UI/key_red", color=[1, 1, 1, 0.5]),
                        button(call("#abacus", "MyPassword.Onbutclick", k)),
                        comp("se_button", a=CUE_TAP)]) for k in range(3)] + [
            node("Counter", id="abacus", comps=[comp("MyPassword", myNumbers=[
                {"number": 0, "image": f"#bead{k}:Image"} for k in range(3)])])]),
        hint_panel(["The tower: every box on the wall is a puzzle.",
                    "Each clue is written inside its box.",
                    "Lit lamps open the way up."], "#hintbutton"),
        tiles_view(), dials_view(), symbols_view(),
    ])


def floor_two():
    return node("TopFloor", id="view2", active=False, kids=[
        box(4, [-650, 140], "binaryview", "lamp4", "Box 4: ones and zeros."),
        box(5, [-350, 140], "lettersview", "lamp5", "Box 5: letter tiles."),
        box(6, [-50, 140], "orderview", "lamp6", "Box 6: four keys."),
        node("Safe", pos=[-350, -280], kids=[
            node("Closed", id="safeclosed", size=[300, 220], comps=[
                image("mate1/chest_closed"), button(show("#safeview"),
                                                    say(SAY, "A safe with three wheels."))]),
            node("Open", id="safeopen", active=False, size=[300, 220],
                 comps=[image("mate1/chest_open"), button(say(SAY, "The safe is empty."))]),
            node("Lamp", pos=[0, 150], size=[70, 70], comps=[sprite("UI/lamp_off")], kids=[
                node("Lit", id="lamp7", active=False, size=[70, 70],
                     comps=[sprite("UI/lamp_on")])]),
        ]),
        node("Exit", pos=[450, -60], kids=[
            node("Closed", id="exitclosed", size=[320, 600], comps=[
                image("mate1/door_closed"),
                button(call("#exitclosed", "jugeOPen.Onbtn"),
                       say(SAY, "The last door wants every lamp lit.")),
                comp("jugeOPen", istrue=["#lamp4", "#lamp5", "#lamp6", "#lamp7"],
                     open=["#exitopen"])]),
            node("Open", id="exitopen", active=False, size=[320, 600], comps=[
                image("mate1/door_open"),
                button(show("#win"), call("#win", "animt.OnAnim"),
                       call("#exitopen", "PlayTOPMusic.OnStart")),
                comp("PlayTOPMusic")]),
        ]),
        icon_button("Down", "down", "UI/back", [-840, -40],
                    [show("#view2", False), show("#view1")], comps=[comp("se_button", a=8)]),
        binary_view(), letters_view(), order_view(), safe_view(),
    ])


def ending():
    clips = [{"name": "js", "length": 1.0, "tracks": [
        {"target": "#wincard", "property": "scale",
         "keys": [[0, [0.2, 0.2]], [0.6, [1.1, 1.1]], [1.0, [1, 1]]]}]}]
    return node("Win", id="win", active=False, size=[2600, 1200], comps=[
        comp("Canvas", sortOrder=5), sprite(color=[0, 0, 0, 0.6]), comp("Button"),
        comp("AnimationPlayer", clips=clips),
        comp("animt", Congratulations="#wincard", Confetti="#winconfetti")], kids=[
        node("Confetti", id="winconfetti", active=False, size=[1920, 1080],
             comps=[sprite("UI/confetti")], kids=[
                 label("Cheer", "You made it out!", [0, 0], [1400, 160], 110,
                       color=[1, 0.85, 0.4, 1])]),
        node("Card", id="wincard", active=False, size=[1000, 640], comps=[sprite("UI/panel")],
             kids=[
                 label("Heading", "Congratulations!", [0, 170], [900, 130], 84, color=HEADING),
                 label("Line", "All three rooms are open.", [0, 40], [900, 60], 40, color=INK),
                 text_button("Title", "wintitle", "Back to the title", [0, -150],
                             [call("#wintitle", "PlayTOPMusic.OnEnd"),
                              call("#win", "animt.OnBack")], size=(560, 130),
                             comps=[comp("PlayTOPMusic")]),
             ]),
    ])


def level3():
    return level_scene("tower", "The tower. Every box is a puzzle.",
                       [floor_one(), floor_two()], [], markers=[],
                       next_scene="start", level=3, ending=ending())
