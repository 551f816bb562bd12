"""The author's words for each level's hints, by the id of the node they speak of: (nudge,
direction). A nudge says where to look, a direction which thing and what to do with it. The
hint for a step takes the nearest words at or above the button it taps."""

STUDY = {
    "plant": ("Something by the wall has been moved before.",
              "Push the plant aside and see what it hid."),
    "keyonfloor": ("Look at the floor where the plant stood.", "Pick up the small key."),
    "key": ("Your bar holds something for the desk.", "Choose the key in the bar."),
    "drawerlock": ("The desk has a locked drawer.", "Use the key on the drawer's lock."),
    "note": ("The open drawer holds a clue.", "Read the note in the drawer."),
    "toshelf": ("There is more to the study than the door wall.", "Go to the shelf."),
    "todoor": ("The door wall is where this ends.", "Go back to the door."),
    "chestclosed": ("The shelf has a chest with dials.", "Open the chest's close-up."),
    "disk0": ("The chest's dials want the note's numbers.", "Turn the first dial."),
    "disk1": ("The chest's dials want the note's numbers.", "Turn the second dial."),
    "chestopenbutton": ("The chest is ready.", "Open the chest."),
    "cardinchest": ("The open chest holds something.", "Take the key card."),
    "card": ("Your bar holds a card.", "Choose the key card in the bar."),
    "cardslot": ("The door has a slot.", "Put the key card into the door's slot."),
    "keypad": ("The door's keypad needs power first.", "Open the keypad."),
    "digit0": ("The keypad wants the clock's hours.", "Change the first digit."),
    "digit1": ("The keypad wants the clock's hours.", "Change the second digit."),
    "dooropen": ("The door is open.", "Walk out through the door."),
}

WORDS = {"study": STUDY}
