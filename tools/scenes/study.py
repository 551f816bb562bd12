"""Level 1, the study: a door wall and a shelf wall. The plant hides a key, the key opens the
desk drawer, the note in it points at the clock, the clock gives the chest's dials, the chest
holds a key card, the card wakes the keypad, and the painting's boats give the door's code."""

from common import (CUE_TAP, CUE_WRONG, hint_panel, icon_button, level_scene, pick_up, prop,
                    text_button, win_panel)
from scene import INK, button, call, comp, image, label, node, say, show, sprite

SAY = "#say"

# The chest's dials: each tap turns a disk one step back, so the window shows 0, 9, 8, ...; the
# clock's 3, 8, 5 stand at positions -7, -2, -5.
CHEST_CODE = (3, 8, 5)
DOOR_CODE = "417"


def tap_says(words, cue=CUE_TAP):
    return [button(say(SAY, words)), comp("se_button", a=cue)]


def disk(k, x):
    windows = []
    for i in range(10):
        # Window 0 is the dial's face; windows 9 and 1 show the digits before and after it.
        place = {0: ([0, 0], [140, 170], True), 9: ([0, 150], [84, 102], True),
                 1: ([0, -150], [84, 102], True)}.get(i, ([0, 0], [10, 10], False))
        windows.append(node(f"W{i}", id=f"disk{k}w{i}", pos=place[0], size=place[1],
                            active=place[2], comps=[image(f"mate1/_{i}")]))
    return node(f"Disk{k}", id=f"disk{k}", pos=[x, 40], size=[170, 440],
                comps=[sprite(color=[0.16, 0.12, 0.09, 1]),
                       button(call("#chestlock", "Password_lock.OnRight_left", k))],
                kids=windows)


def chest_view():
    disks = [disk(k, -260 + 260 * k) for k in range(3)]
    lock = comp("Password_lock", Prompt_information="#chestview",
                Disk=[{"num": 0, "n": d - 10 if d else 0,
                       "number": [f"#disk{k}w{i}:Image" for i in range(10)]}
                      for k, d in enumerate(CHEST_CODE)],
                Disappear="#chestview", Open="#chestopen")
    return node("ChestView", id="chestview", active=False, size=[2600, 1200],
                comps=[sprite("UI/shade"), comp("Button")], kids=[
                    node("Card", size=[1300, 760], comps=[sprite("UI/panel_wide")]),
                    label("Heading", "The chest's lock", [0, 310], [900, 80], 56,
                          color=[0.6, 0.4, 0.1, 1]),
                    node("Lock", id="chestlock", comps=[lock], kids=disks),
                    label("Help", "Tap a dial to turn it", [0, -230], [900, 50], 34, color=INK),
                    text_button("Open", "chestopenbutton", "Open", [0, -310],
                                [call("#chestlock", "Password_lock.OnOpen")], size=(300, 100),
                                font=44),
                    icon_button("Back", "chestback", "UI/back", [-560, 310],
                                [show("#chestview", False)], size=110, comps=[comp("se_back")]),
                ])


def keypad_view():
    keys = []
    for k in range(3):
        keys.append(node(f"Digit{k}", id=f"digit{k}", pos=[-230 + 230 * k, 20], size=[180, 180],
                         comps=[sprite("UI/key_cap"), comp("Text", text="", fontSize=110,
                                                             color=INK),
                                button(call("#doorlock", "EndPassWord.OnbuttonClick", k))]))
    lock = comp("EndPassWord", Open=["#dooropen"], close=["#doorclosed", "#keypadview"],
                nub=[0, 0, 0], buttonlist=["#digit0", "#digit1", "#digit2"], reslut=DOOR_CODE,
                IsTrue=["#power"])
    return node("KeypadView", id="keypadview", active=False, size=[2600, 1200],
                comps=[sprite("UI/shade"), comp("Button")], kids=[
                    node("Card", size=[1000, 640], comps=[sprite("UI/panel")]),
                    label("Heading", "The door's keypad", [0, 220], [900, 80], 56,
                          color=[0.6, 0.4, 0.1, 1]),
                    node("Lock", id="doorlock", comps=[lock], kids=keys),
                    label("Dark", "The keypad is dark. It wants a card.", [0, -190], [900, 60],
                          36, id="nopower", color=[0.7, 0.2, 0.15, 1]),
                    label("Help", "Tap a key to change its digit", [0, -190], [900, 60], 34,
                          id="powerhelp", active=False, color=INK),
                    icon_button("Back", "keypadback", "UI/back", [-410, 220],
                                [show("#keypadview", False)], size=110, comps=[comp("se_back")]),
                ])


def door_wall():
    return node("DoorWall", id="view1", kids=[
        node("Door", pos=[-420, -70], kids=[
            node("DoorClosed", id="doorclosed", size=[320, 600], comps=[
                image("mate1/door_closed"),
                *tap_says("Locked. The keypad beside it decides.", CUE_WRONG)]),
            node("DoorOpen", id="dooropen", active=False, size=[320, 600], comps=[
                image("mate1/door_open"),
                button(show("#win"), call("#level", "LevelGame.Onlevel"))]),
        ]),
        node("Keypad", id="keypad", pos=[-170, -20], size=[110, 160],
             comps=[sprite("room/keypad"), button(show("#keypadview"))], kids=[
                 node("Light", id="padlight", active=False, pos=[0, 110], size=[60, 60],
                      comps=[sprite("UI/lamp_on")]),
                 node("CardSlot", id="cardslot", active=False, size=[170, 170],
                      comps=[sprite("UI/glow"), button(
                          show("#power"), show("#padlight"), show("#nopower", False),
                          show("#powerhelp"), show("#keypadview"),
                          say(SAY, "Beep! The keypad wakes up."))]),
             ]),
        node("Painting", id="painting", pos=[250, 250], size=[300, 230],
             comps=[sprite("room/painting"),
                    *tap_says("Three boats at sunset, numbered 4, 1 and 7.")]),
        node("Desk", pos=[300, -250], size=[520, 280], comps=[sprite("room/desk")]),
        node("DrawerClosed", id="drawerclosed", pos=[300, -225], size=[340, 110], comps=[
            image("mate1/drawer_closed"), *tap_says("The drawer is locked.", CUE_WRONG)], kids=[
            node("DrawerLock", id="drawerlock", active=False, size=[150, 150], comps=[
                sprite("UI/glow"),
                button(show("#drawerclosed", False), show("#draweropen"),
                       say(SAY, "The drawer slides open.")),
                comp("se_button", a=3)])]),
        node("DrawerOpen", id="draweropen", active=False, pos=[300, -225], size=[340, 110],
             comps=[image("mate1/drawer_open")], kids=[
                 node("Note", id="note", pos=[0, 30], size=[150, 100],
                      comps=[sprite("room/note"), *tap_says(
                          "A note: \"The clock on the other wall keeps the chest's code.\"")])]),
        node("Plant", id="plant", pos=[-760, -250], size=[300, 340], comps=[
            image("mate1/plant"),
            button(call("#plant", "Image.SetTexture", "mate1/plant_moved"),
                   call("#plant", "Button.SetEnabled", False), show("#keyonfloor"),
                   say(SAY, "Something shiny lay behind the pot.")),
            comp("se_button", a=4)]),
        pick_up("KeyOnFloor", "keyonfloor", "mate1/key", [-540, -250], [110, 110], "#key", SAY,
                "A small brass key.", active=False),
        icon_button("ToShelf", "toshelf", "UI/next", [680, -40],
                    [show("#view1", False), show("#view2")], comps=[comp("se_button", a=8)]),
        hint_panel(["Look around the study: tap what you see.",
                    "Things you pick up go into the bar on the right.",
                    "Tap a thing in the bar to choose it, then tap where to use it."],
                   "#hintbutton"),
    ])


def shelf_wall():
    return node("ShelfWall", id="view2", active=False, kids=[
        node("Shelf", pos=[-300, 40], size=[560, 640], comps=[
            sprite("room/shelf"), *tap_says("Books, books and more books.")]),
        node("Clock", id="clock", pos=[300, 260], size=[220, 220], comps=[
            sprite("room/clock"),
            *tap_says("The clock stopped: short hand on 3, long hand on 8, thin hand on 5.")]),
        node("ChestClosed", id="chestclosed", pos=[300, -290], size=[300, 220],
             comps=[image("mate1/chest_closed"), button(show("#chestview"))]),
        node("ChestOpen", id="chestopen", active=False, pos=[300, -290], size=[300, 220],
             comps=[image("mate1/chest_open"), *tap_says("The chest is open.")], kids=[
                 pick_up("CardInChest", "cardinchest", "mate1/keycard", [0, -20], [110, 110],
                         "#card", SAY, "A key card!")]),
        icon_button("ToDoor", "todoor", "UI/back", [-840, -40],
                    [show("#view2", False), show("#view1")], comps=[comp("se_button", a=8)]),
    ])


def level1(next_scene="level2"):
    return level_scene(
        "study", "The study. Find the way out.", [door_wall(), shelf_wall(), chest_view(),
                                                  keypad_view()],
        [prop("Key", "key", "mate1/key", 0, ["#drawerlock"]),
         prop("Card", "card", "mate1/keycard", 1, ["#cardslot"])],
        markers=["power"], next_scene=next_scene, level=1,
        ending=win_panel("Well done!", "You escaped from the study.",
                         [call("#tonext", "Scense.OnPlay")], "Next room"))
