"""drawcalc through the accessibility bus, as a screen reader meets it: finds the window, checks
each field's name and the caption that labels it, fills the four input fields, presses
"Calculated" and reads both results. Exit code 0 when all holds, 1 with the reasons otherwise."""
import sys
import time

import pyatspi

TITLE = "Vell EV calculator"
# Field name, its caption, whether it takes typing, the text filled in or the result expected.
FIELDS = [
    ("Money to call", "Money to call:", True, "10"),
    ("Money to win after your call", "Money to win after your call:", True, "100"),
    ("Amount of known cards", "Amount of known cards:", True, "6"),
    ("Your outs", "Your outs:", True, "9"),
    ("Call EV", "Call EV:", False, "19.5652173913043"),
    ("Fold EV", "Fold EV:", False, "-8.04347826086957"),
]
failures = []


def wait_for(what, find, seconds):
    deadline = time.monotonic() + seconds
    while True:
        found = find()
        if found:
            return found
        if time.monotonic() > deadline:
            sys.exit(f"FAIL: {what} not seen within {seconds} s")
        time.sleep(0.1)


def find_window():
    for app in pyatspi.Registry.getDesktop(0):
        for window in app or []:
            if window is not None and window.name == TITLE:
                return window
    return None


def descendants(accessible):
    for child in accessible:
        yield child
        yield from descendants(child)


def check(condition, message):
    if not condition:
        failures.append(message)


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


window = wait_for(f"a window titled '{TITLE}'", find_window, 20)
controls = list(descendants(window))
by_name = {(control.getRole(), control.name): control for control in controls}

edits = {}
for name, caption, editable, _ in FIELDS:
    edit = next((c for c in controls if c.name == name and c.getRole() == pyatspi.ROLE_TEXT), None)
    if edit is None:
        failures.append(f"no text field named '{name}'")
        continue
    edits[name] = edit
    labels = [relation.getTarget(i).name for relation in edit.getRelationSet()
              if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
              for i in range(relation.getNTargets())]
    check(labels == [caption], f"'{name}' is labelled by {labels}, not ['{caption}']")
    # Qt calls every line edit editable and marks the result fields read-only.
    check(edit.getState().contains(pyatspi.STATE_READ_ONLY) != editable,
          f"'{name}' {'is' if editable else 'is not'} read-only")

if len(edits) == len(FIELDS):
    for name, _, editable, value in FIELDS:
        if editable:
            check(edits[name].queryEditableText().setTextContents(value),
                  f"'{name}' refused its text")
            check(text_of(edits[name]) == value, f"'{name}' holds '{text_of(edits[name])}'")

    button = by_name.get((pyatspi.ROLE_PUSH_BUTTON, "Calculated"))
    if button is None:
        failures.append("no push button named 'Calculated'")
    else:
        action = button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        check("Press" in names, f"the button's actions are {names}")
        if "Press" in names:
            action.doAction(names.index("Press"))
            results = [(edits[name], value) for name, _, editable, value in FIELDS if not editable]
            # The button takes the press as a brief animated click.
            deadline = time.monotonic() + 10
            while (any(text_of(edit) != value for edit, value in results)
                   and time.monotonic() < deadline):
                time.sleep(0.1)
            for edit, value in results:
                check(text_of(edit) == value, f"'{edit.name}' shows '{text_of(edit)}', not '{value}'")
            # Read-only to an assistive client too, which could otherwise set or insert text.
            for edit, value in results:
                editable_text = edit.queryEditableText()
                editable_text.setTextContents("0")
                editable_text.insertText(0, "1", 1)
                check(text_of(edit) == value, f"'{edit.name}' took text: '{text_of(edit)}'")

for failure in failures:
    print("FAIL:", failure, file=sys.stderr)
if failures:
    sys.exit(1)
print("PASS: six labelled fields, four filled, 'Calculated' pressed, both results read and kept")
