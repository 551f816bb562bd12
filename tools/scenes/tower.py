"""Level 3, the tower: two floors of boxes on the walls, each box a puzzle whose clue is written
beside it. Solved boxes light their lamps; three lamps open the stairs, four more open the last
safe and the way out. The end is the celebration with confetti, then the title."""

from common import (CUE_TAP, CUE_WRONG, game_over, hint_away, hint_panel, icon_button,
                    level_scene, text_button, used_up)
from scene import INK, button, call, comp, image, label, node, say, show, sprite

SAY = "#say"
HEADING = [0.6, 0.4, 0.1, 1]
DIGITS = [f"mate1/_{d}" for d in range(10)]
DIALS_CODE = "35"
SAFE_CODE = "72"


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


def solved(n):
    """What a solved box shows: its lamp lit and the box open, empty."""
    return [f"#lamp{n}", f"#box{n}open"]


def put_away(n, view):
    """What a solved box hides: its close-up and the closed box."""
    return [f"#{view}", f"#box{n}"]


def box(n, pos, view_id, lamp_id, words, after=None, first_view=False, lit_kids=()):
    """A box on the wall that opens its puzzle, and the lamp above it that lights once solved.
    The boxes open one after the other: with `after`, only once that lamp is lit. Solved, a box
    stays open and empty (its puzzle's lists show "#boxNopen" and hide "#boxN")."""
    opening = [*(hint_away() if first_view else []), show(f"#{view_id}"), say(SAY, words)]
    if after:
        clicks = [button(call(f"#box{n}", "changeChoice.Onbtn")),
                  comp("changeChoice", initem11=after, myinitemevent=opening,
                       myouttemevent=[say(SAY, f"Box {n} is locked: another box comes first.")])]
    else:
        clicks = [button(*opening)]
    return node(f"Box{n}", pos=pos, kids=[
        node("Closed", id=f"box{n}", size=[200, 150], comps=[image("mate1/chest_closed"), *clicks]),
        node("Opened", id=f"box{n}open", active=False, size=[200, 150],
             comps=[image("mate1/chest_open")]),
        label("Number", str(n), [0, -110], [100, 60], 44),
        node("Lamp", pos=[0, 130], size=[70, 70], comps=[sprite("UI/lamp_off")], kids=[
            node("Lit", id=lamp_id, active=False, size=[70, 70], comps=[sprite("UI/lamp_on")],
                 kids=list(lit_kids))]),
    ])


def tiles_view():
    tiles = [node(f"Tile{k}", id=f"tile{k}", pos=[-330 + 220 * k, 20], size=[180, 180],
                   comps=[image(color=[1, 1, 1, 1]),
                          button(call("#tilesview", "my13color.Onbt", k))])
             for k in range(4)]
    frames = [node(f"Frame{k}", pos=[-330 + 220 * k, 20], size=[196, 196],
                   comps=[sprite("UI/key_cap")]) for k in range(4)]
    puzzle = comp("my13color", Open=solved(1), Close=put_away(1, "tilesview"),
                  MyImage=[f"#tile{k}" for k in range(4)], Mynub=[0, 0, 0, 0], TrueList=[])
    return close_up("tilesview", "Colour tiles",
                    "Painted inside the lid: green, yellow, red, blue", [*frames, *tiles],
                    behaviours=[puzzle], back_calls=[call("#tilesview", "my13color.Onback")])


def dials_view():
    dials = [node(f"Dial{k}", id=f"dial{k}", pos=[-120 + 240 * k, 20], size=[200, 220],
                  comps=[sprite("UI/key_cap"), comp("Text", text="0", fontSize=140, color=INK),
                         button(call("#dialsview", "my17clockchange.Onbtc", k))])
             for k in range(len(DIALS_CODE))]
    puzzle = comp("my17clockchange", mytext=[f"#dial{k}:Text" for k in range(len(DIALS_CODE))],
                  TrueList=["#lamp1"], Open=solved(2), Close=put_away(2, "dialsview"),
                  Mynub=DIALS_CODE, nub=0)
    return close_up("dialsview", "Number dials", "The bell rang 3 times, then 5",
                    dials, behaviours=[puzzle],
                    back_calls=[call("#dialsview", "my17clockchange.Onback")])


def symbols_view():
    symbols = ["X", "O", "+"]
    # Each wheel starts on its first symbol, and a tap shows the next.
    wheels = [node(f"Symbol{k}", id=f"symbol{k}", pos=[-240 + 240 * k, 20], size=[200, 220],
                   comps=[sprite("UI/key_cap"),
                          comp("Text", text=symbols[0], fontSize=130, color=INK),
                          button(call("#symbolsview", "LockPass.OnbuttonClick", k))])
              for k in range(3)]
    puzzle = comp("LockPass", Open=solved(3), Close=put_away(3, "symbolsview"),
                  istrue="#lamp2",
                  MytextList=[f"#symbol{k}:Text" for k in range(3)],
                  MyLockText=[{"text": f"#symbol{k}:Text", "nub": symbols, "number": 1}
                              for k in range(3)], result="O+X")
    return close_up("symbolsview", "Symbol wheels", "Scratched on the wall: O + X", wheels,
                    behaviours=[puzzle], back_calls=[call("#symbolsview", "LockPass.Onback")])


def binary_view():
    ring = [node(f"Pos{k}", id=f"ring{k}", active=(k == 0), pos=[-300 + 200 * k, 140],
                 size=[60, 60], comps=[sprite("UI/lamp_on")]) for k in range(4)]
    puzzle = comp("my30control", mygamelist=[f"#ring{k}" for k in range(4)],
                  truelist=["#lamp3"], Open=solved(4), Close=put_away(4, "binaryview"),
                  password="1011",
                  mypassword="")
    # One pair of keys for each of the card's four holes, the next pair shown as one is used:
    # the card takes four digits, then Clear starts it again.
    rows = []
    for k in range(4):
        goes_on = [show(f"#binrow{k}", False), *([show(f"#binrow{k + 1}")] if k < 3 else [])]
        rows.append(node(f"Row{k}", id=f"binrow{k}", active=(k == 0), kids=[
            text_button("One", f"bin{k}one", "1", [-200, -80],
                        [call("#binaryview", "my30control.Onaddbtn", 1), *goes_on],
                        size=(200, 160), font=90),
            text_button("Zero", f"bin{k}zero", "0", [200, -80],
                        [call("#binaryview", "my30control.Onendbtn"), *goes_on],
                        skin="UI/button_blue", size=(200, 160), font=90)]))
    start_again = [call("#binaryview", "my30control.onback"), show("#binrow0"),
                   *[show(f"#binrow{k}", False) for k in range(1, 4)]]
    return close_up("binaryview", "Ones and zeros", "A punched card: 1 0 1 1", [
        *ring, *rows,
        text_button("Clear", "binclear", "Clear", [0, -200], start_again,
                    skin="UI/button_small", size=(220, 80), font=34),
    ], behaviours=[puzzle], back_calls=start_again)


def letters_view():
    labels = [node(f"Letter{k}", id=f"letter{k}", pos=[-240 + 240 * k, 20], size=[200, 220],
                   comps=[sprite("UI/key_cap"), comp("Text", text="A", fontSize=140, color=INK),
                          button(call("#lettersview", "my31cont.Onbtn", k))])
              for k in range(3)]
    puzzle = comp("my31cont", mytextlist=[f"#letter{k}:Text" for k in range(3)],
                  mytextcontent=[{"nub": ["A", "B", "C"]} for _ in range(3)],
                  truelist=["#lamp4"], Open=solved(5), Close=put_away(5, "lettersview"),
                  password="CAB")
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
                  PassWord="2031", TrueList=[], Open=solved(6),
                  Close=put_away(6, "orderview"))
    return close_up("orderview", "Four keys", "Press them in the order 2 0 3 1; a wrong one "
                    "starts again", keys, behaviours=[puzzle],
                    back_calls=[call("#orderview", "my35controll.Onback")])


def safe_view():
    wheels = [node(f"Wheel{k}", id=f"pw{k}", pos=[-120 + 240 * k, 20], size=[150, 180],
                   comps=[image("mate1/_0"), button(call("#safeview", "Password.On_Num", k))])
              for k in range(len(SAFE_CODE))]
    lock = comp("Password", sounds=12,
                num=[{"n": 0, "Initial_value": 1, "num_button": f"#pw{k}:Image",
                      "num_texture": DIGITS} for k in range(len(SAFE_CODE))],
                Prompt_information="#lamp6", xyy_1="#safeclosed", xyy_2="#safehelp",
                xyy_3="#safeopen", xyy_4="#lamp7", Initial=True, Answer=SAFE_CODE)
    return close_up("safeview", "The safe", "Above the safe, in chalk: 7 2", [
        *wheels, label("Help", "Tap a wheel to turn it", [0, -200], [900, 50], 32,
                       id="safehelp", color=INK)],
        behaviours=[lock], back_calls=[call("#safeview", "Password.Onback")])


def banner(id, words):
    clip = {"name": "changeTransparency", "length": 5.5, "tracks": [
        {"target": f"#{id}", "property": "alpha", "keys": [[0, 0], [1, 1], [4.5, 1], [5.5, 0]]}]}
    return [label("Banner", words, [-60, 330], [1000, 90], 64, id=id, active=False,
                  color=[1, 0.85, 0.45, 1]),
            node("BannerPlayer", id=f"{id}player", comps=[
                comp("AnimationPlayer", clips=[clip]),
                comp("playChangeTran", anim=f"#{id}player:AnimationPlayer", obj=f"#{id}")])]


def floor_one():
    return node("StairHall", id="view1", kids=[
        *banner("banner1", "Floor one"),
        box(1, [-600, 120], "tilesview", "lamp1", "Box 1: four tiles.", first_view=True),
        box(2, [-250, 120], "dialsview", "lamp2", "Box 2: two dials.", after="#lamp1",
            first_view=True),
        box(3, [100, 120], "symbolsview", "lamp3", "Box 3: three symbol wheels.", after="#lamp2",
            first_view=True),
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
                # The hint is floor one's: it stays there.
                button(*hint_away(), show("#hintbutton", False), show("#view1", False),
                       show("#view2"),
                       say(SAY, "Up the stairs."))]),
        ]),
        hint_panel(["The tower: every box on the wall is a puzzle.",
                    "Each clue is written inside its box.",
                    "Lit lamps open the way up."], "#hintbutton"),
    ])


def floor_two():
    return node("TopFloor", id="view2", active=False, kids=[
        *banner("banner2", "Floor two"),
        node("Window", id="towerwindow", pos=[250, 420], size=[240, 90], comps=[
            sprite(color=[0.1, 0.1, 0.2, 1]),
            button(call("#towerwindow", "Playanmi.onbtn"), say(SAY, "Night outside. Far below, "
                                                                   "the lab's light is still on.")),
            comp("Playanmi", game="#towerwindow"), comp("se_button", a=CUE_TAP)]),
        box(4, [-650, 140], "binaryview", "lamp4", "Box 4: ones and zeros."),
        box(5, [-350, 140], "lettersview", "lamp5", "Box 5: letter tiles.", after="#lamp4"),
        box(6, [-50, 140], "orderview", "lamp6", "Box 6: four keys.", after="#lamp5"),
        node("Safe", pos=[-350, -280], kids=[
            node("Closed", id="safeclosed", size=[300, 220], comps=[
                image("mate1/chest_closed"), button(call("#safeclosed", "changeChoice.Onbtn")),
                comp("changeChoice", initem11="#lamp6",
                     myinitemevent=[show("#safeview"), say(SAY, "A safe with two wheels.")],
                     myouttemevent=[say(SAY, "The safe is locked: the boxes come first.")])]),
            node("Open", id="safeopen", active=False, size=[300, 220],
                 comps=[image("mate1/chest_open"), button(say(SAY, "The safe is empty."))]),
            node("Lamp", pos=[0, 150], size=[70, 70], comps=[sprite("UI/lamp_off")], kids=[
                node("Lit", id="lamp7", active=False, size=[70, 70],
                     comps=[sprite("UI/lamp_on")])]),
        ]),
        node("RoofDoor", pos=[450, -60], kids=[
            node("Closed", id="roofclosed", size=[320, 600], comps=[
                image("mate1/door_closed"),
                button(call("#roofclosed", "jugeOPen.Onbtn"),
                       say(SAY, "The door to the roof wants every lamp lit, and the vault open.")),
                comp("jugeOPen", istrue=["#lamp4", "#lamp5", "#lamp6", "#lamp7", "#vaultopen",
                                         "#u28done", "#m40done"],
                     open=["#roofopen"])]),
            node("Open", id="roofopen", active=False, size=[320, 600], comps=[
                image("mate1/door_open"),
                button(show("#view2", False), show("#view3"), say(SAY, "Out onto the roof."))]),
        ]),
        # No way back down: floor one is done once its stairs open.
        # The treasury opens with the safe.
        icon_button("ToTreasury", "totreasury", "UI/next", [690, 330],
                    [call("#totreasury", "changeChoice.Onbtn")],
                    comps=[comp("se_button", a=8),
                           comp("changeChoice", initem11="#lamp7",
                                myinitemevent=[show("#view2", False), show("#view4")],
                                myouttemevent=[say(SAY, "The treasury is locked. The safe holds "
                                                        "its key.")])]),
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
        node("Card", id="wincard", active=False, size=[1000, 640],
             comps=[sprite("UI/panel"), game_over(["#winlast"], ["#winmore"])],
             kids=[
                 label("Heading", "Congratulations!", [0, 170], [900, 130], 84, color=HEADING),
                 label("Line", "You escaped from every room. The end!", [0, 40], [900, 60], 40,
                       color=INK, id="winlast"),
                 label("More", "The tower is open. Other rooms still wait.", [0, 40], [900, 60],
                       40, color=INK, id="winmore", active=False),
                 # A dial and a bead to play with, as the game ends.
                 node("Dial", id="dial", pos=[-330, -260], comps=[
                     comp("LR_Button", mets=[f"#dialface{k}" for k in range(4)], m=0)], kids=[
                     *[label(f"Face{k}", str(k + 1), [0, 0], [80, 80], 60, id=f"dialface{k}",
                             active=(k == 0), color=INK) for k in range(4)],
                     text_button("Left", "dialleft", "<", [-110, 0],
                                 [call("#dial", "LR_Button.Left_Right", -1)],
                                 skin="UI/button_small", size=(90, 80), font=40),
                     text_button("Right", "dialright", ">", [110, 0],
                                 [call("#dial", "LR_Button.Left_Right", 1)],
                                 skin="UI/button_small", size=(90, 80), font=40)]),
                 node("Switch", id="lightswitch", pos=[0, -260], size=[90, 90], comps=[
                     sprite("UI/key_cap"), comp("Button"),
                     comp("changestate", a="#switchon", b="#switchoff", even=[])], kids=[
                     node("On", id="switchon", active=False, size=[40, 40],
                          comps=[sprite("UI/lamp_on")]),
                     node("Off", id="switchoff", size=[40, 40], comps=[sprite("UI/lamp_off")])]),
                 node("Abacus", pos=[330, -260], kids=[
                     node("Bead0", id="bead0", size=[70, 70],
                          comps=[image("UI/key_red", color=[1, 1, 1, 0.5]),
                                 button(call("#abacus", "MyPassword.Onbutclick", 0)),
                                 comp("se_button", a=CUE_TAP)]),
                     node("Counter", id="abacus", comps=[comp("MyPassword", myNumbers=[
                         {"number": 0, "image": "#bead0:Image"}])])]),
                 text_button("Title", "wintitle", "Back to the title", [0, -150],
                             [call("#wintitle", "PlayTOPMusic.OnEnd"),
                              call("#win", "animt.OnBack")], size=(560, 130),
                             comps=[comp("PlayTOPMusic")]),
             ]),
    ])


def level3():
    return level_scene("tower", "The tower. Every box is a puzzle.",
                       [floor_one(), floor_two(), floor_three(), treasury()], [], markers=[],
                       next_scene="start", level=3, ending=ending(),
                       slots_first=["#props11", "#props13",
                                    *[f"#tile{k}prop" for k in range(1, 5)]],
                       # The plain re-pick beside the archive's own: a coin picked up comes back
                       # into the bar either way.
                       behaviours=[comp("AutomaticSave", props=["#props11", "#props13"])],
                       close_ups=[tiles_view(), dials_view(), symbols_view(), binary_view(),
                                  letters_view(), order_view(), safe_view(), colour_view(),
                                  rl_view(), group_view(), toggle_view(), picture_view(),
                                  reveal_view(), wheel_view(), stepper_view(), progress_view(),
                                  edge_view()],
                       prop_close_ups=[plaque_view(), *board_views()])


# --- the roof: eight more boxes, and the gates around them ------------------------------------

def colour_view():
    # A key pressed stays down until the close-up is left.
    colours = (("R", "red"), ("G", "green"), ("B", "blue"))
    keys = [text_button(f"Key{c}", f"colour{c}", "", [-240 + 240 * k, 20],
                        [show(f"#colour{c}", False),
                         call("#colourview", "ColorButtonPassWord.ColorbuttonClick", c)],
                        skin=f"UI/key_{name}", size=(180, 180))
            for k, (c, name) in enumerate(colours)]
    puzzle = comp("ColorButtonPassWord", Open=solved(8), Close=put_away(8, "colourview"),
                  Result="BRG",
                  istrue=[])
    # Its back button hides the roof's note once any lamp is lit.
    gate = comp("backtwo", Close=["#roofnote"], istrue=["#lamp8", "#lamp9"])
    return close_up("colourview", "Colour keys", "Blue, red, green", keys,
                    behaviours=[puzzle, gate],
                    back_calls=[call("#colourview", "ColorButtonPassWord.Onback"),
                                call("#colourview", "backtwo.ONbuttoncl"),
                                *[show(f"#colour{c}") for c, _ in colours]])


def rl_view():
    # A foot set down stays down until the close-up is left.
    keys = [text_button("Left", "rlleft", "L", [-160, 20],
                        [show("#rlleft", False),
                         call("#rlview", "RLButtonIStrue.OnbuttonClick", "L")],
                        size=(220, 180), font=100),
            text_button("Right", "rlright", "R", [160, 20],
                        [show("#rlright", False),
                         call("#rlview", "RLButtonIStrue.OnbuttonClick", "R")],
                        skin="UI/button_blue", size=(220, 180), font=100)]
    puzzle = comp("RLButtonIStrue", Open=solved(9), Close=put_away(9, "rlview"), istrue=["#lamp8"],
                  result="LR", SE=5, MyEvent=[say(SAY, "Left, right: the latch gives.")])
    # Its back button, like box 8's, hides the roof's note once a lamp is lit.
    return close_up("rlview", "Left and right", "Footprints: left, then right", keys,
                    behaviours=[puzzle],
                    back_calls=[call("#rlview", "RLButtonIStrue.Onback"),
                                call("#colourview", "backtwo.ONbuttoncl"), show("#rlleft"),
                                show("#rlright")])


SHAPES = ("UI/key_red", "UI/key_green", "UI/key_blue")


def group_view():
    groups = []
    for g in range(3):
        kids = [node(f"Shape{c}", id=f"g{g}c{c}", active=(c == 0), size=[160, 160],
                     comps=[sprite(SHAPES[c])]) for c in range(3)]
        groups.append(node(f"Group{g}", id=f"group{g}", pos=[-240 + 240 * g, 20],
                           size=[180, 180], comps=[sprite(color=[1, 1, 1, 0.01]), button(
                               call("#groupview", "M43control.Onbtn", g))], kids=kids))
    puzzle = comp("M43control", gamelist=[f"#group{g}" for g in range(3)],
                  TrueList=["#g0c2", "#g1c1", "#g2c0"], Open=solved(10),
                  Close=put_away(10, "groupview"),
                  beginlist=["#g0c0", "#g1c0", "#g2c0"])
    return close_up("groupview", "Coloured stones", "Blue, green, red", groups,
                    behaviours=[puzzle], back_calls=[call("#groupview", "M43control.onback")])


def toggle_view():
    lamps = node("Lamps", id="togglelamps", comps=[
        comp("my17open", imagelist=[], TrueList=["#t1", "#t2"], FalseList=["#t0", "#t3"],
             Open=solved(11), Close=put_away(11, "toggleview"),
             myevent=[say(SAY, "Only the middle lamps burn.")])],
        kids=[node(f"T{k}", id=f"t{k}", active=(k == 0), pos=[-330 + 220 * k, 130],
                   size=[90, 90], comps=[sprite("UI/lamp_on")]) for k in range(4)])
    switches = [text_button(f"Switch{k}", f"switch{k}", str(k + 1), [-330 + 220 * k, -60],
                            [call("#togglelamps", "my17open.Onbtn", k)], skin="UI/button_small",
                            size=(160, 120), font=60) for k in range(4)]
    return close_up("toggleview", "Four lamps", "Light only the middle two", [
        *[node(f"Off{k}", pos=[-330 + 220 * k, 130], size=[90, 90],
               comps=[sprite("UI/lamp_off")]) for k in range(4)], lamps, *switches],
        back_calls=[call("#togglelamps", "my17open.Onback")])


def picture_view():
    tiles = [node(f"Pic{k}", id=f"pic{k}", pos=[-330 + 220 * k, 20], size=[150, 180],
                  comps=[image("mate1/_0"), button(call("#picview", "m13changetexture.Onbtn", k))])
             for k in range(4)]
    puzzle = comp("m13changetexture", RawimageList=[f"#pic{k}:Image" for k in range(4)],
                  Mynub=[0, 0, 0, 0], TextureList=DIGITS[1:5], Open=solved(12),
                  Close=put_away(12, "picview"), TrueList=[])
    return close_up("picview", "Number tiles", "One, two, three, four", tiles,
                    # Left, the tiles stay as they were turned: its own back would hide them
                    # with their pictures kept, a state no turning leads to.
                    behaviours=[puzzle])


def reveal_view():
    pictures = [node(f"Shown{k}", id=f"shown{k}", active=False, pos=[-330 + 220 * k, 130],
                     size=[120, 140], comps=[image(DIGITS[k])]) for k in range(4)]
    # Each number is uncovered once; leaving the close-up covers them again.
    buttons = [text_button(f"Reveal{k}", f"reveal{k}", "?", [-330 + 220 * k, -60],
                           [show(f"#reveal{k}", False),
                            call("#revealview", "m24get.Onbtn", str(k))],
                           skin="UI/button_small", size=(160, 120), font=60) for k in range(4)]
    puzzle = comp("m24get", imagelist=[f"#shown{k}" for k in range(4)], Passnub="2013",
                  Open=solved(13), Close=put_away(13, "revealview"), Truelist=[])
    return close_up("revealview", "Hidden numbers", "Uncover them as 2, 0, 1, 3",
                    [*pictures, *buttons], behaviours=[puzzle],
                    back_calls=[call("#revealview", "m24get.Onback"),
                                *[show(f"#reveal{k}") for k in range(4)]])


def wheel_view():
    wheels, records = [], []
    for w in range(3):
        faces = [node(f"Face{f}", id=f"w{w}f{f}", active=(f == 0), size=[140, 170],
                      comps=[image(DIGITS[f])]) for f in range(4)]
        wheels.append(node(f"Wheel{w}", pos=[-240 + 240 * w, 20], kids=[
            *faces,
            text_button("Up", f"w{w}up", "+", [0, 150],
                        [call("#wheelview", "IchangeImage.Onaddbt", w)], skin="UI/button_small",
                        size=(120, 90), font=60),
            text_button("Down", f"w{w}down", "-", [0, -150],
                        [call("#wheelview", "IchangeImage.Onbt", w)], skin="UI/button_small",
                        size=(120, 90), font=60)]))
        records.append({"thistexture": [f"#w{w}f{f}" for f in range(4)]})
    puzzle = comp("IchangeImage", Mtexture=records, Mimage=[], truelist=["#w0f2", "#w1f0", "#w2f3"],
                  Open=solved(14), close=put_away(14, "wheelview"))
    return close_up("wheelview", "Three wheels", "Two, nought, three", wheels,
                    behaviours=[puzzle], back_calls=[call("#wheelview", "IchangeImage.Onbk")])


def stepper_view():
    puzzle = comp("changeImage", Changetexture=DIGITS[1:4], changetag="#stepper:Image",
                  mytrue="#lamp15")
    return close_up("stepperview", "The counter", "Count it up to three, then press once more", [
        node("Stepper", id="stepper", pos=[0, 20], size=[160, 190], comps=[
            image("mate1/_1"), button(call("#stepperview", "changeImage.Onbut"))])],
        behaviours=[puzzle], back_calls=[call("#stepperview", "changeImage.Onback")])


def progress_view():
    board = node("Board", id="progress", pos=[0, 40], size=[300, 200], comps=[
        sprite("UI/key_cap"), button(call("#progress", "Onmyback.onbtn")),
        comp("Onmyback", guotrue=["#stage1"], guoicetrue=["#stage2"],
             guoicefalse=["#stage3"], myguotrue="#lamp8", mygicetrue="#lamp12",
             endtrue="#lamp15")], kids=[
        label("Label", "READ", [0, 0], [260, 80], 44, color=INK),
        *[label(f"Stage{k}", words, [0, -140 - 50 * k], [600, 44], 34, id=f"stage{k}",
                active=False, color=INK)
          for k, words in ((1, "A good start"), (2, "Half way"), (3, "All done"))]])
    return close_up("boardview", "The progress board", "Tap it to read how far you are",
                    [board], back_calls=[show(f"#stage{k}", False) for k in (1, 2, 3)])


def edge_view():
    """The roof's edge: its note, the beacon, the telescope, the bell rope and the hatch, each of
    which only tells or lights up; nothing here is kept."""
    return close_up("edgeview", "The roof's edge", "Look around", [
        node("Note", id="roofnote", pos=[0, 220], size=[700, 50], comps=[
            {"type": "Text", "text": "Eight boxes under the stars.", "fontSize": 32,
             "color": INK}]),
        node("Beacon", id="beacon", pos=[-450, 20], size=[90, 90], comps=[
            sprite("UI/lamp_off"), button(call("#beacon", "jugetrue3.Onbtn")),
            comp("jugetrue3", istrue="#lamp15", obj="#beaconlit")], kids=[
            node("Lit", id="beaconlit", active=False, size=[90, 90],
                 comps=[sprite("UI/lamp_on")])]),
        node("Telescope", id="telescope", pos=[-200, 20], size=[110, 110], comps=[
            sprite("UI/star"), button(call("#telescope", "changeChoice.Onbtn")),
            comp("changeChoice", initem11="#lamp14",
                 myinitemevent=[say(SAY, "Through the telescope: the way down the far side.")],
                 myouttemevent=[say(SAY, "Too dark to see anything yet.")])]),
        node("Rope", id="rope", pos=[50, 20], size=[100, 100], comps=[
            sprite("room/bell"), button(call("#rope", "jugetrue1.onbtn"),
                                        call("#rope", "jugetrue1.Onbtn1")),
            comp("jugetrue1", gmo="#ropeswing", truelist=["#lamp13"], Open="#bellrung")], kids=[
            node("Swing", id="ropeswing", active=False, pos=[0, -70], size=[80, 20],
                 comps=[sprite(color=[0.9, 0.8, 0.4, 1])]),
            node("Rung", id="bellrung", active=False, pos=[0, 70], size=[40, 40],
                 comps=[sprite("UI/lamp_on")])]),
        node("Hatch", pos=[350, 20], kids=[
            node("Closed", id="hatchclosed", size=[200, 150], comps=[
                image("mate1/chest_closed"), button(call("#hatchclosed", "trueopen.Onbtn")),
                comp("trueopen", istrue="#lamp9", Open="#hatchopen")]),
            node("Open", id="hatchopen", active=False, size=[200, 150], comps=[
                image("mate1/chest_open"), button(say(SAY, "An empty hatch."))]),
        ]),
    ], back_calls=[show(f"#{id}", False) for id in ("hatchopen", "bellrung", "beaconlit",
                                                     "ropeswing")])


def floor_three():
    # The last lamp lit, the stars come out over the roof's edge.
    edge = node("Edge", id="toedge", pos=[250, 240], size=[110, 110], comps=[
        sprite("UI/star"), button(show("#edgeview"))])
    boxes = [box(8 + k, [-700 + 190 * (k % 4), 260 - 330 * (k // 4)], view, f"lamp{8 + k}",
                 f"Box {8 + k}.", after=f"#lamp{7 + k}" if k else None,
                 lit_kids=[edge] if k == 7 else ())
             for k, view in enumerate(("colourview", "rlview", "groupview", "toggleview",
                                       "picview", "revealview", "wheelview", "stepperview"))]
    return node("Roof", id="view3", active=False, kids=[
        *boxes,
        # The progress board tells, close up; nothing it shows is kept.
        node("Board", id="board", pos=[120, -240], size=[110, 110], comps=[
            sprite("UI/hint"), button(show("#boardview"))]),
        node("Exit", pos=[560, -60], kids=[
            node("Closed", id="exitclosed", size=[320, 600], comps=[
                image("mate1/door_closed"),
                button(say(SAY, "The last door wants all eight lamps."),
                       call("#exitclosed", "jugetrue.onbtn")),
                comp("jugetrue", qiantitruelist=[f"#lamp{k}" for k in range(8, 16)],
                     panduantitruelist=["#lamp15"], Q1="#exitopen", Q2="#exitwrong", nub=29,
                     mye=[])]),
            node("Open", id="exitopen", active=False, size=[320, 600], comps=[
                image("mate1/door_open"),
                button(show("#win"), call("#win", "animt.OnAnim"),
                       call("#exitopen", "PlayTOPMusic.OnStart")),
                comp("PlayTOPMusic")]),
            node("Wrong", id="exitwrong", active=False),
        ]),
        # Everything below is done: the stairs are only looked down.
        icon_button("Down", "down3", "UI/back", [-840, -440],
                    [say(SAY, "The stairs lead back down; nothing is left to do there."),
                     call("#down3", "BACKscp.ONbuttoncl"),
                     call("#down3", "jugemats3active.OnbackButtonClick")],
                    comps=[comp("se_button", a=8), comp("BACKscp", Close=["#roofnote"],
                                                         istrue="#lamp8"),
                           comp("jugemats3active", mats3="#lamp10", mats4="#roofnote")]),
    ])


# --- the treasury: two coins, the pedestals and the scales that take them ---------------------

def coin(name, picture, slot, words, pos=None):
    """A coin lying in the treasury: its own tap picks it up. Used, it keeps its colour
    (ColorButton): the pedestals only look at it, the scales dim it themselves."""
    p = {"name": name, "id": name.lower().replace("_", ""),
         "rect": {"size": [110, 110]} if pos is None else {"pos": pos, "size": [110, 110]},
         "components": [image(picture), button(say(SAY, words)), comp(
             "Props_button", PropsXX="#inspect:Image", pe=[picture], Props="#bar",
             itm="#marker", fe=[], savenu=slot, sx="#overflow", ColorButton=True)]}
    return p


def label_node(id, words, pos, active=False, color=(1, 0.9, 0.5, 1)):
    return node(id.capitalize(), id=id, active=active, pos=pos, size=[520, 44], comps=[
        {"type": "Text", "text": words, "fontSize": 28, "color": list(color)}])


def treasury():
    pan = lambda side, x, expects: node(f"{side}Pan", pos=[x, -80], kids=[
        node("Gate", id=f"{side.lower()}gate", size=[220, 120], comps=[
            sprite("room/scale_pan"),
            button(call(f"#{side.lower()}gate", "JugeRLContrel.OnbuttonClick", expects),
                   say(SAY, f"The {side.lower()} pan takes a coin.")),
            comp("JugeRLContrel", Clean=["#props11", "#props13"], itm="#marker",
                 List=[f"#{side.lower()}shown"], OtherList=[f"#{side.lower()}other"],
                 isTrue=f"#{side.lower()}ok", leftistrue="#leftok", rightistrue="#rightok",
                 lefttexture="mate1/item10", righttexture="mate1/item14",
                 prop=f"#{side.lower()}gate", Open=["#vaultopen", "#vaultlamp", "#tilepile"],
                 # The pedestals fold away, and what was tried on them: their work is done.
                 Close=["#vaultclosed", "#pedestals", "#moonsilver", "#sungold",
                        "#scalereset"],
                 Back=["#leftgate", "#rightgate"], TrueEvent=[])]),
        node("Shown", id=f"{side.lower()}shown", active=False, size=[110, 110],
             comps=[image()]),
        node("Other", id=f"{side.lower()}other", active=False),
        node("Ok", id=f"{side.lower()}ok", active=False),
    ])
    return node("Treasury", id="view4", active=False, kids=[
        # Between the scales and the vault, apart: a player taps either first.
        coin("Props1_1", "mate1/item10", 0, "A gold coin marked 10.", [-90, 80]),
        coin("Props1_3", "mate1/item14", 1, "A silver coin marked 14.", [-90, -80]),
        label_node("coinclue", "Gold to the left, silver to the right", [-200, 440], True),
        # The pedestals: each shows which coin it wants, and takes only that one.
        # They come out once the plaque has paired the coins; tapped, they take the plaque's
        # place: it has said what it had to say.
        node("Pedestals", id="pedestals", active=False, pos=[-520, 150], kids=[
            node("Moon", id="moonpedestal", pos=[-130, 0], size=[200, 120], comps=[
                sprite("room/pedestal_moon"),
                button(call("#moonpedestal", "my31juge.Onbutc"), show("#plaque", False)),
                comp("my31juge", myactive="#moonempty", itm="#marker", item1obj="#moongold",
                     item3obj="#moonsilver", m18true="#lamp7", mytruegameobj="#moonok")]),
            node("Sun", id="sunpedestal", pos=[130, 0], size=[200, 120], comps=[
                sprite("room/pedestal_sun"),
                button(call("#sunpedestal", "m33juge.Onbutc"), show("#plaque", False)),
                comp("m33juge", itm="#marker", item1obj="#sungold", item3obj="#sunsilver",
                     item3back="#sunlit", truegameobj="#sunok", ture33="#sunok",
                     myactive="#sunempty", m18true="#lamp7")]),
            label_node("moonempty", "Moon wants gold", [-130, -90], True),
            label_node("sunempty", "Sun wants silver", [130, -90], True),
            node("MoonGold", id="moongold", active=False, pos=[-130, 0], size=[90, 90],
                 comps=[image("mate1/item10")]),
            node("MoonSilver", id="moonsilver", active=False, pos=[-130, 0], size=[90, 90],
                 comps=[image("mate1/item14", color=[1, 1, 1, 0.5])]),
            node("SunGold", id="sungold", active=False, pos=[130, 0], size=[90, 90],
                 comps=[image("mate1/item10", color=[1, 1, 1, 0.5])]),
            node("SunSilver", id="sunsilver", active=False, pos=[130, 0], size=[90, 90],
                 comps=[image("mate1/item14")]),
            node("SunLit", id="sunlit", active=False, pos=[130, 80], size=[60, 60],
                 comps=[sprite("UI/lamp_on")]),
            # Above the pedestals: below them the scales' left pan came over it.
            text_button("Clear", "pedestalclear", "Clear", [0, 110],
                        [call("#moonpedestal", "my31juge.onback"),
                         call("#sunpedestal", "m33juge.onback")], skin="UI/button_small",
                        size=(200, 80), font=32),
        ]),
        # The scales: a coin on each pan; the wrong way round, the reset gives both back. They
        # come out once both pedestals have their coins.
        node("MoonOk", id="moonok", active=False, kids=[
            node("SunOk", id="sunok", active=False, kids=[
                pan("Left", -620, "item10"), pan("Right", -300, "item14"),
                text_button("Reset", "scalereset", "Take back", [-460, -230],
                            [call("#leftgate", "JugeRLContrel.Onback")], skin="UI/button_small",
                            size=(240, 80), font=32)])]),
        node("Vault", pos=[200, -60], kids=[
            node("Closed", id="vaultclosed", size=[320, 600], comps=[
                image("mate1/door_closed"), button(say(SAY, "The vault waits for the scales."))]),
            node("Open", id="vaultopen", active=False, size=[320, 600], comps=[
                image("mate1/door_open"), button(say(SAY, "The vault is open: a way up."))]),
            node("Lamp", id="vaultlamp", active=False, pos=[0, 340], size=[70, 70],
                 comps=[sprite("UI/lamp_on")]),
        ]),
        # The plaque on the wall: a close-up of it tells what the coins say together.
        node("Plaque", id="plaque", pos=[560, 200], size=[110, 110], comps=[
            image("mate1/item10", color=[1, 1, 1, 0.6]), button(show("#plaqueview"))]),
        # The number tiles, in a pile that the vault gives: the top one is taken first.
        node("Tiles", id="tilepile", active=False, pos=[-540, -420],
             kids=[number_tile(k, 1 + k, [0, 0]) for k in range(4, 0, -1)]),
        # The frame boards, one after the other; each lamp stays lit once its board is done.
        node("FrameBoards", id="frameboards", pos=[560, -230], size=[160, 110], comps=[
            sprite("room/note"), button(show("#u28view"))]),
        node("BottomBoard", id="bottomboard", active=False, pos=[560, -230], size=[160, 110],
             comps=[sprite("room/note"), button(show("#m40view"))]),
        node("BoardLamps", pos=[560, -340], size=[200, 70], kids=[
            node("Top", pos=[-50, 0], size=[60, 60], comps=[sprite("UI/lamp_off")], kids=[
                node("Lit", id="u28done", active=False, size=[60, 60],
                     comps=[sprite("UI/lamp_on")])]),
            node("Bottom", pos=[50, 0], size=[60, 60], comps=[sprite("UI/lamp_off")], kids=[
                node("Lit", id="m40done", active=False, size=[60, 60],
                     comps=[sprite("UI/lamp_on")])])]),
        # Out of the treasury once both boards are done, the tiles have done their work.
        icon_button("Back", "totop", "UI/back", [-840, -440],
                    [call("#totop", "changeChoice.Onbtn")],
                    comps=[comp("se_button", a=8),
                           comp("changeChoice", initem11="#m40done",
                                myinitemevent=[show("#view4", False), show("#view2"),
                                               show("#totreasury", False),
                                               *[used_up(f"#tile{k}prop") for k in range(1, 5)]],
                                myouttemevent=[say(SAY, "The treasury door stays shut until "
                                                        "both boards are done.")])]),
    ])


def plaque_view():
    """The plaque with the gold coin on it, close up, with what the inspection view and the chosen
    coin tell together: with the silver coin chosen beside it, they pair; while the gold coin is
    still bright, it can be polished. Nothing here is kept: it only tells."""
    tips = node("Tips", pos=[330, 0], comps=[
        comp("jugeitemchange", propxx="#inspect:Image",
             mytextures=["mate1/item10", "mate1/item14"], istruelist=["#tip10", "#tip14"],
             item2active="#lamp7", mtag="mate1/item14", mtag1="mate1/item10",
             mtag2="mate1/item10", mtag3="mate1/item14", mtag4="mate1/item10",
             item3change="#tippair", item13change="#tipsun", itm="#marker",
             item2="#props11", item12="#props13", item4="mate1/item14",
             item11change="#tipgold", item5change="#tipsilver", item11_1change="#tipsame")],
        kids=[label_node("tip10", "You looked at the gold coin", [0, 200], color=INK),
              label_node("tip14", "You looked at the silver coin", [0, 150], color=INK),
              label_node("tippair", "Gold in hand, silver in mind: a pair", [0, 100], color=INK),
              label_node("tipgold", "Gold twice", [0, 50], color=INK),
              label_node("tipsilver", "Silver in hand", [0, 50], color=INK),
              label_node("tipsame", "Silver, twice over", [0, 0], color=INK),
              label_node("tipsun", "The silver coin is for the sun", [0, -50], color=INK)])
    plaque = node("Plaque", pos=[-330, 60], size=[200, 200], comps=[
        image("mate1/item10", color=[1, 1, 1, 0.6]),
        comp("ChangeItemJuge", itm="#marker", MyCondition=[
            {"NeedTexture": ["mate1/item10"], "NeeditmP": ["#props13"],
             "OpenObj": ["#combo", "#pedestals"]}]),
        comp("ykj", itm="#marker", de=[{
            "ma1": "mate1/item10", "ma2": "mate1/item10", "ps": "#polish", "prop1": "#props11",
            "prop2": "#props11", "driver1": None, "driver2": "mate1/item14", "pa": False,
            "Assemble": False}])], kids=[
        label_node("combo", "Silver beside gold: a pair", [0, -150], color=INK),
        text_button("Polish", "polish", "Polish", [0, -230], [say(SAY, "The gold coin shines.")],
                    skin="UI/button_small", size=(200, 80), font=32, active=False)])
    # Left, it forgets what it told: a look at it starts afresh.
    told = ["tip10", "tip14", "tippair", "tipgold", "tipsilver", "tipsame", "tipsun", "combo",
            "polish"]
    return close_up("plaqueview", "The plaque", "Choose a coin, look at one", [plaque, tips],
                    back_calls=[show(f"#{id}", False) for id in told])


def number_tile(k, slot, pos):
    p = coin(f"Tile{k}", f"mate1/_{k}", slot, f"A number tile: {k}.")
    p["id"] = f"tile{k}prop"
    # A tile keeps its colour when it is placed: the frame shows where it went.
    p["components"][2]["ColorButton"] = True
    # Chosen, the tile shows the frames it belongs in.
    p["components"][2]["fe"] = [f"#u28t{f}" for f, t in enumerate(TOP_BOARD) if t == k] + \
        [f"#m40t{f}" for f, t in enumerate(BOTTOM_BOARD) if t == k]
    p["rect"]["pos"] = pos
    if k == 1:
        # The coins, and the plaque that tells of them, have done their work once the vault
        # gave the tiles.
        p["components"][1]["onClick"] += [used_up("#props11"), used_up("#props13"),
                                          show("#plaque", False)]
    return p


# The tile each frame of the two boards takes, left to right.
TOP_BOARD = (2, 3, 1)
BOTTOM_BOARD = (4, 3, 1, 2)


def board_view(cls, id, count, answer_words, done, opener, after=()):
    """A frame board, close up: choose a tile, and the frame it belongs in glows; tap the glow.
    What it holds is not kept until it is solved (a restart finds it empty, the tiles still in
    the bar); solved, it lights its lamp in the treasury and its opener there goes."""
    slots = []
    for k in range(count):
        x = -(count - 1) * 110 + 220 * k
        slots.append(node(f"Slot{k}", id=f"{id}s{k}", pos=[x, 20], size=[170, 190], comps=[
            sprite("UI/key_cap")], kids=[
            node("Frame", id=f"{id}f{k}", active=False, size=[140, 170], comps=[image()]),
            node("Target", id=f"{id}t{k}", active=False, size=[190, 210], comps=[
                sprite("UI/glow"), button(call(f"#{id}", f"{cls}.OnbtC", k))])]))
    puzzle = comp(cls, Mtextuer=DIGITS[1:1 + count], itemtexture=DIGITS[1:1 + count],
                  itm="#marker", myimage=[f"#{id}f{k}" for k in range(count)],
                  Open=[f"#{done}", *after], close=[f"#{id}view", f"#{opener}"], truelist=[],
                  itemlist=[f"#tile{k}prop" for k in range(1, 5)] if count == 4 else [])
    return close_up(f"{id}view", "A frame board", answer_words,
                    [node("Board", id=id, comps=[puzzle], kids=slots)])


def board_views():
    def words(board, tiles):
        return f"Choose a tile; its frame glows. {board}: {' '.join(map(str, tiles))}"

    return [board_view("U28change", "u28", 3, words("Top board", TOP_BOARD), "u28done",
                       "frameboards", after=["#bottomboard"]),
            board_view("m40control", "m40", 4, words("Bottom board", BOTTOM_BOARD),
                       "m40done", "bottomboard")]
