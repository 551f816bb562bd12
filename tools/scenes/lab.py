"""Level 2, the laboratory: a bench wall and a cabinet wall. The poster's arrows open the locker,
its screwdriver the vent, the vent holds a gear, the chalkboard's letters open the cabinet with
a bulb; gear and bulb power the machine, the sticky note's colours start it, the lever shows the
door's code, and the door's keys take it."""

from common import (CUE_TAP, CUE_WRONG, hint_away, hint_panel, icon_button, level_scene, pick_up,
                    prop, text_button, used_up, win_panel)
from scene import INK, button, call, comp, image, label, node, say, show, sprite

SAY = "#say"
HEADING = [0.6, 0.4, 0.1, 1]
# The door's keys enter their own index; the machine's screen shows the code.
DOOR_KEYS = 3
DOOR_CODE = "2102"


def tap_says(words, cue=CUE_TAP):
    return [button(say(SAY, words)), comp("se_button", a=cue)]


def close_up(id, heading, kids, behaviours=(), back_calls=(), size=(1300, 760)):
    return node("CloseUp", id=id, active=False, size=[2600, 1200],
                comps=[sprite("UI/shade"), comp("Button"), *behaviours], kids=[
                    node("Card", size=list(size), comps=[sprite("UI/panel_wide")]),
                    label("Heading", heading, [0, size[1] / 2 - 70], [900, 80], 56,
                          color=HEADING),
                    *kids,
                    icon_button("Back", f"{id}back", "UI/back", [-size[0] / 2 + 90,
                                                                 size[1] / 2 - 70],
                                [show(f"#{id}", False), *back_calls], size=110,
                                comps=[comp("se_back")]),
                ])


def arrow_view():
    arrows = [node(f"Arrow{k}", id=f"arrow{k}", pos=[-260 + 260 * k, 20], size=[200, 200],
                   comps=[image("UI/arrow"),
                          button(call("#arrowview", "Arrow_password.On_Num", k))])
              for k in range(3)]
    lock = comp("Arrow_password", Prompt_information="#arrowview",
                Direction=[f"#arrow{k}:Image" for k in range(3)], Disappear="#lockerclosed",
                Open="#lockeropen", num="123")
    return close_up("arrowview", "The locker's arrows", [
        *arrows, label("Help", "Tap an arrow to turn it", [0, -240], [900, 50], 34, color=INK)],
        behaviours=[lock], back_calls=[call("#arrowview", "Arrow_password.Onback")])


def letter_view():
    wheels = [node(f"Wheel{k}", id=f"wheel{k}", pos=[-240 + 240 * k, 20], size=[200, 220],
                   comps=[sprite("UI/key_cap"), comp("Text", text="A", fontSize=140, color=INK),
                          button(call("#letterview", "Letter_pass.On_Num", k))])
              for k in range(3)]
    lock = comp("Letter_pass", Prompt_information=["#letterview"], Disappear="#cabinetclosed",
                Open="#cabinetopen", Lock_name="A", num="LAB",
                Le=[{"Direction": f"#wheel{k}:Text", "Letter_num": ["A", "B", "L", "O"],
                     "number": 0, "nums": 0} for k in range(3)])
    return close_up("letterview", "The cabinet's letter lock", [
        *wheels, label("Help", "Tap a wheel to turn it", [0, -240], [900, 50], 34, color=INK)],
        behaviours=[lock], back_calls=[call("#letterview", "Letter_pass.Onback")])


def matrix_view():
    keys = []
    for d in range(DOOR_KEYS):
        x, y = -180 + 180 * d, 20
        keys.append(node(f"Key{d}", id=f"m{d}", pos=[x, y], size=[150, 150],
                         comps=[image("UI/key_cap"),
                                button(call("#matrixview", "Matrix_password.OnPassword", d))],
                         kids=[label("Digit", str(d), [0, 4], [120, 120], 90, color=INK)]))
    lock = comp("Matrix_password", Prompt_information="#matrixview", Disappear="#doorclosed",
                Open="#dooropen", number=[f"#m{d}:Button" for d in range(DOOR_KEYS)],
                value1=DOOR_CODE)
    return close_up("matrixview", "The door's keys", [
        *keys,
        label("Help", "Press the four keys of the code; a fifth press starts again", [0, -300],
              [1100, 50], 32, color=INK)],
        behaviours=[lock], back_calls=[call("#matrixview", "Matrix_password.Onback")])


def start_view():
    """The machine's start keys, in a close-up: a key pressed stays lit only while the close-up is
    open, the order in which they are pressed being known to the machine alone."""
    keys = []
    for k, colour in enumerate(("red", "green", "blue")):
        keys.append(node(f"Start{k}", id=f"start{k}", pos=[-240 + 240 * k, 20],
                         size=[200, 200], comps=[
                             sprite(f"UI/key_{colour}"),
                             # Pressed, a key goes until the machine gives them all back.
                             button(show(f"#start{k}", False),
                                    call("#machine", "BoxPassword.OnbuttonClick", k))]))
        keys.append(node(f"Pressed{k}", id=f"pressed{k}", active=False, pos=[-240 + 240 * k, 170],
                         size=[80, 80], comps=[sprite("UI/lamp_on")]))
    return close_up("startview", "The machine's start keys", [
        *keys, label("Help", "Press the three keys in the right order", [0, -240], [900, 50], 34,
                     color=INK)],
        back_calls=[call("#machine", "BoxPassword.Onback")])


def machine():
    sockets = []
    for k, (picture, words, part) in enumerate((
            ("mate1/gear", "The gear turns in its socket.", "#gear"),
            ("mate1/bulb_lit", "The bulb lights up.", "#bulb"))):
        sockets.append(node(f"Socket{k}", pos=[-100 + 200 * k, -110], size=[120, 120],
                            comps=[sprite("room/socket")], kids=[
                                node("Target", id=f"socket{k}", active=False, size=[160, 160],
                                     comps=[sprite("UI/glow"), button(
                                         call("#machine", "Props15True.OnbtnClick", k),
                                         say(SAY, words), used_up(part))]),
                                node("Placed", id=f"placed{k}", active=False, size=[110, 110],
                                     comps=[image(picture)]),
                            ]))
    screen_clip = {"name": "endstart", "length": 0.6, "tracks": [
        {"target": "#machineon", "property": "alpha",
         "keys": [[0, 1], [0.15, 0.4], [0.3, 1], [0.45, 0.5], [0.6, 1]]}]}
    return node("Machine", id="machine", pos=[380, -170], size=[460, 420], comps=[
        comp("Props15True", Open=["#machinepower", "#startkeys"], Close=[],
             istrue=["#placed0", "#placed1"], SEnub=5),
        comp("BoxPassword", Texture=[f"#pressed{k}" for k in range(3)], istrue="#machinepower",
             ButtonList=[f"#start{k}" for k in range(3)], Open=["#lever", "#screenmech"],
             Close=["#startview"], result="102")], kids=[
        node("Off", id="machineoff", size=[460, 420],
             comps=[image("mate1/machine_off"),
                    *tap_says("A machine with two empty sockets: a gear and a bulb.")]),
        node("On", id="machineon", active=False, size=[460, 420], comps=[
            image("mate1/machine_on"), comp("AnimationPlayer", clips=[screen_clip]),
            button(say(SAY, "The screen reads " + " ".join(DOOR_CODE) + "."), call("#machineon",
                                                                "PlayAnimition.OnbuttonClick"),
                   call("#machineon", "WaitPS6.onCLick")),
            comp("PlayAnimition"), comp("WaitPS6", OpenList="#screenread")]),
        *sockets,
        # Above the machine: below it the key ran off the screen's bottom edge.
        node("StartKeys", id="startkeys", active=False, pos=[0, 270], size=[340, 100],
             comps=[sprite("UI/key_cap"), button(show("#startview"))], kids=[
                 label("Label", "START", [0, 0], [300, 80], 44, color=INK)]),
        node("Lever", id="lever", active=False, pos=[300, -60], size=[100, 220], comps=[
            sprite("room/lever"),
            button(say(SAY, "Clunk. The machine hums."), call("#lever", "se_button.Ondoor")),
            comp("se_button", a=32, doors=["#screenmech:se_door"])]),
        node("ScreenMech", id="screenmech", active=False, comps=[
            comp("se_door", open=["#machineoff", "#machineon", "#lever"],
                 op=[False, True, False])]),
        node("ScreenRead", id="screenread", active=False),
    ])


def bench_wall():
    return node("BenchWall", id="view1", kids=[
        node("Poster", id="poster", pos=[-680, 170], size=[300, 380], comps=[
            sprite("room/poster"), *tap_says("SAFETY FIRST: right, down, left.")]),
        node("Locker", pos=[-320, -60], kids=[
            node("LockerClosed", id="lockerclosed", size=[260, 520],
                 comps=[image("mate1/locker_closed"), button(*hint_away(), show("#arrowview"))]),
            node("LockerOpen", id="lockeropen", active=False, size=[260, 520],
                 comps=[image("mate1/locker_open"), *tap_says("An empty locker.")], kids=[
                     # Lying in the locker itself: its own tap picks it up, and the side
                     # effect of fj_button comes with that first tap.
                     screwdriver()]),
        ]),
        node("Vent", pos=[60, 280], kids=[
            node("Cover", id="ventcover", size=[240, 180], comps=[
                image("mate1/vent_closed"),
                button(call("#ventcover", "WaitOpen.ChangeColor"),
                       call("#ventcover", "WaitOpen.OnMyButton", True), show("#ventopen"),
                       say(SAY, "The screws come out; the cover drops."),
                       used_up("#screwdriver")),
                comp("Bolt_driver", props="#screwdriver:Props_button",
                     driver1="mate1/screwdriver", driver2="mate1/gear"),
                comp("WaitOpen", open=["#gearinvent"])]),
            node("Open", id="ventopen", active=False, size=[240, 180],
                 comps=[image("mate1/vent_open"), *tap_says("Nothing more in the vent.")]),
            pick_up("GearInVent", "gearinvent", "mate1/gear", [0, 0], [110, 110], "#gear", SAY,
                    "A gear!", active=False),
            node("Screws", id="screwhint", active=False, pos=[0, -130], size=[420, 50],
                 comps=[{"type": "Text", "text": "Look at the screwdriver, then tap the vent",
                         "fontSize": 28, "color": [1, 0.9, 0.5, 1]}]),
        ]),
        machine(),
        node("Bell", id="bell", pos=[-40, -330], size=[120, 120], comps=[
            sprite("room/bell"), button(call("#bell", "buttonsechange.Onbt"),
                                        say(SAY, "Ding... dong.")),
            comp("buttonsechange")]),
        icon_button("ToCabinet", "tocabinet", "UI/next", [690, 330],
                    [*hint_away(), show("#view1", False), show("#view2")],
                    comps=[comp("se_button", a=8)]),
        hint_panel(["A laboratory. The poster and the board are clues.",
                    "To look at a thing in the bar, tap it twice.",
                    "Some machines need more than one part."], "#hintbutton"),
    ])


def cabinet_wall():
    return node("CabinetWall", id="view2", active=False, kids=[
        node("Chalkboard", id="chalkboard", pos=[-520, 240], size=[420, 280], comps=[
            sprite("room/chalkboard"), *tap_says("Three letters on the board: L, A, B.")]),
        node("Cabinet", pos=[-420, -190], kids=[
            node("CabinetClosed", id="cabinetclosed", size=[380, 420],
                 comps=[image("mate1/cabinet_closed"), button(show("#letterview"))]),
            node("CabinetOpen", id="cabinetopen", active=False, size=[380, 420],
                 comps=[image("mate1/cabinet_open"), *tap_says("An empty cabinet.")], kids=[
                     pick_up("BulbInCabinet", "bulbincab", "mate1/bulb", [0, 60], [110, 110],
                             "#bulb", SAY, "A light bulb.")]),
        ]),
        node("Sticky", id="sticky", pos=[0, 280], size=[220, 220], comps=[
            sprite("room/sticky"), *tap_says("A sticky note: green, red, blue.")]),
        node("BulbTip", pos=[0, 60], comps=[
            comp("MychangeItem", PropXX="#inspect", texture="mate1/bulb", istrue="#bulbtip")],
            kids=[node("Tip", id="bulbtip", active=False, size=[700, 60], comps=[
                {"type": "Text", "text": "That bulb would fit the machine.", "fontSize": 34,
                 "color": [1, 0.9, 0.5, 1]}])]),
        node("Door", pos=[420, -70], kids=[
            # Its keys are dark until the machine has shown their code.
            node("DoorClosed", id="doorclosed", size=[320, 600],
                 comps=[image("mate1/door_closed"),
                        button(call("#doorclosed", "changeChoice.Onbtn")),
                        comp("changeChoice", initem11="#screenread",
                             myinitemevent=[show("#matrixview")],
                             myouttemevent=[say(SAY, "The door's keys are dark. Perhaps the "
                                                     "machine can wake them.")])]),
            node("DoorOpen", id="dooropen", active=False, size=[320, 600], comps=[
                image("mate1/door_open"),
                button(show("#win"), call("#level", "LevelGame.Onlevel"),
                       call("#dooropen", "waitOPenlist.OnClick")),
                comp("waitOPenlist", waittime=0.5, waitlist="#exitlight")]),
            node("ExitLight", id="exitlight", active=False, pos=[0, 340], size=[90, 90],
                 comps=[sprite("UI/lamp_on")]),
        ]),
        icon_button("ToBench", "tobench", "UI/back", [-840, -40],
                    [show("#view2", False), show("#view1")], comps=[comp("se_button", a=8)]),
    ])


def screwdriver():
    p = prop("Screwdriver", "screwdriver", "mate1/screwdriver", 0, [], pos=[0, 60])
    del p["active"]
    p["components"].append(comp("fj_button", raw=["#screwhint"], t=[True]))
    return p


def level2(next_scene="level3"):
    return level_scene(
        "lab", "The laboratory. Get the machine going.",
        [bench_wall(), cabinet_wall()],
        [prop("Gear", "gear", "mate1/gear", 1, ["#socket0"]),
         prop("Bulb", "bulb", "mate1/bulb", 2, ["#socket1"])],
        markers=["machinepower"], next_scene=next_scene, level=2, slots_first=["#screwdriver"],
        ending=win_panel("Well done!", "You escaped from the laboratory.",
                         [call("#tonext", "Scense.OnPlay")], "Next room"),
        close_ups=[arrow_view(), letter_view(), start_view(), matrix_view()])
