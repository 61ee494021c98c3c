#!/usr/bin/python3
# What an assistive tool sees of the running minipas through AT-SPI: the
# end-to-end scripts ask it and compare. Needs Debian's python3-pyatspi and
# a session bus with the accessibility bus (at-spi2-core); the program runs
# with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1.
#
#   atspi_probe.py up              exit 0 once minipas shows its main window
#   atspi_probe.py names           every pane, button, page tab and menu with
#                                  its role and name; exit 1 naming any that
#                                  lacks one
#   atspi_probe.py focused         "role|name" of what has the keyboard focus
#   atspi_probe.py page            the name of the result page shown
#   atspi_probe.py shown ROLE NAME exit 0 when a ROLE named NAME is shown
#   atspi_probe.py label PREFIX    the first label shown that starts so
#   atspi_probe.py text NAME       the text of the pane NAME
#   atspi_probe.py caret NAME      "caret characters" of the pane NAME
#   atspi_probe.py place NAME      "x y" of the middle of the pane NAME on screen
#   atspi_probe.py top NAME        the offset of the character shown at the
#                                  top left of the pane NAME: what scrolling moves
#   atspi_probe.py columns         of the run's table: "shown" when every
#                                  column of its first row lies within the
#                                  table, else what sticks out
import sys

import pyatspi

# The roles of what a student reaches: the panes, the buttons, the tabs and
# the menus, with how many of each the main window has at least.
CHECKED = {
    "text": 8,            # Memo1 to Memo8
    "push button": 8,     # the new, load and save buttons
    "page tab": 5,
    "page tab list": 1,
    "menu bar": 1,
    "menu": 3,            # the popup menus of the menu bar
    "menu item": 18,
}
POPUP_ROLE = "popup menu"  # Qt's role for a menu; counted as "menu"


def app():
    for candidate in pyatspi.Registry.getDesktop(0):
        if candidate is not None and candidate.name == "minipas":
            return candidate
    return None


def children(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child


def walk(node, showing_only=False):
    yield node
    for child in children(node):
        if showing_only and not child.getState().contains(pyatspi.STATE_SHOWING):
            continue
        yield from walk(child, showing_only)


def by_name(role, name):
    for node in walk(app()):
        if node.getRoleName() == role and node.name == name:
            return node
    sys.exit(f"no {role} named {name!r}")


def up():
    root = app()
    ok = root is not None and any(
        w.getRoleName() == "frame" and "учебный транслятор" in w.name for w in children(root))
    sys.exit(0 if ok else 1)


def names():
    counts = {}
    problems = []
    for node in walk(app()):
        role = node.getRoleName()
        role = "menu" if role == POPUP_ROLE else role
        if role not in CHECKED:
            continue
        counts[role] = counts.get(role, 0) + 1
        if not node.name.strip():
            parent = node.parent
            problems.append(f"a {role} without a name (in the {parent.getRoleName()} {parent.name!r})")
        if node.getRole() in (pyatspi.ROLE_INVALID, pyatspi.ROLE_UNKNOWN):
            problems.append(f"{node.name!r} without a role")
    for role, least in CHECKED.items():
        if counts.get(role, 0) < least:
            problems.append(f"{counts.get(role, 0)} of role {role}, expected {least} at least")
    for role in sorted(counts):
        print(f"{counts[role]} {role}")
    for problem in problems:
        print("PROBLEM:", problem)
    sys.exit(1 if problems else 0)


# Qt calls the current page's tab and a view's current item focused, and
# the containers of the focus (the page control, an editor's viewport) too:
# what has the focus is the one focused node of another role, in the active
# window.
NEVER_THE_FOCUS = {"page tab", "filler", "table cell", "tree item", "list item"}


def focused():
    for window in children(app()):
        if not window.getState().contains(pyatspi.STATE_ACTIVE):
            continue
        for node in walk(window, showing_only=True):
            if node.getState().contains(pyatspi.STATE_FOCUSED) and node.getRoleName() not in NEVER_THE_FOCUS:
                print(f"{node.getRoleName()}|{node.name}")
                return
    print("none|")


def page():
    tabs = next((n for n in walk(app(), showing_only=True) if n.getRoleName() == "page tab list"), None)
    print(tabs.name if tabs else "")


def shown(role, name):
    found = any(n.getRoleName() == role and n.name == name for n in walk(app(), showing_only=True))
    sys.exit(0 if found else 1)


def label(prefix):
    for node in walk(app(), showing_only=True):
        if node.getRoleName() == "label" and node.name.startswith(prefix):
            print(node.name)
            return


def text(name):
    pane = by_name("text", name).queryText()
    print(pane.getText(0, -1), end="")


def caret(name):
    pane = by_name("text", name).queryText()
    print(pane.caretOffset, pane.characterCount)


def place(name):
    x, y, width, height = by_name("text", name).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    print(x + width // 2, y + height // 2)


def top(name):
    pane = by_name("text", name)
    x, y, _, _ = pane.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    print(pane.queryText().getOffsetAtPoint(x + 8, y + 8, pyatspi.DESKTOP_COORDS))


def columns():
    table = next((n for n in walk(app(), showing_only=True) if n.getRoleName() == "table"), None)
    if table is None:
        sys.exit("no table shown")
    left, top, width, height = table.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    out = []
    first_row = None
    for cell in children(table):
        if cell.getRoleName() != "table cell":
            continue
        x, y, w, h = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        first_row = y if first_row is None else first_row
        if y == first_row and (x < left or x + w > left + width):
            out.append(f"a column at {x}..{x + w}, the table at {left}..{left + width}")
    if first_row is None:
        sys.exit("the table has no cells")
    print("shown" if not out else "; ".join(out))


if __name__ == "__main__":
    command, *arguments = sys.argv[1:]
    commands = {"up": up, "names": names, "focused": focused, "page": page, "shown": shown, "label": label,
                "text": text, "caret": caret, "place": place, "top": top, "columns": columns}
    commands[command](*arguments)
