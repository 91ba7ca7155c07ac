#!/usr/bin/env python3
"""Drags the real mouse (xdotool) over the first link of the reader's top
window and reads the selection back through AT-SPI, as a screen reader
does: one selection, part of the link's title, and no window opened by
the drag.

Run by atspi_test.sh inside a private D-Bus session with the reader
started; exits 0 when every check holds."""
import subprocess
import sys
import time

import pyatspi

from atspi_common import check, failures, find_app, walk


def text_views(app):
    return [n for n, _ in walk(app) if n.getRole() == pyatspi.ROLE_TEXT]


def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)
    time.sleep(0.15)


app = find_app()
if app is None:
    print("FAIL: the reader never appeared on the accessibility bus")
    sys.exit(1)
time.sleep(1.0)

views = text_views(app)
tops = [v for v in views if v.name == "Moonfall"]
check(len(tops) == 1, "the top window's text is there (found %d)" % len(tops))
if not tops:
    sys.exit(1)
top = tops[0]
content = top.queryText()
check(content.getNSelections() == 0, "nothing is selected at the start")
link = top.getChildAtIndex(0)
box = link.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
title = link.name
check(box.width > 40, "the first link \"%s\" is wide enough to drag over (%d pixels)" % (title, box.width))
y = box.y + box.height // 2
left = box.x + 2
right = box.x + box.width - 2
xdotool("mousemove", left, y)
xdotool("mousedown", "1")
for x in range(left, right + 1, max(1, (right - left) // 6)):
    xdotool("mousemove", x, y)
xdotool("mousemove", right, y)
xdotool("mouseup", "1")
time.sleep(0.5)

check(content.getNSelections() == 1, "the drag made one selection")
if content.getNSelections() == 1:
    start, end = content.getSelection(0)
    selected = content.getText(start, end)
    check(len(selected) >= 3 and selected in title,
          "the selection \"%s\" is part of the link's title \"%s\"" % (selected, title))
check(not any(v.name == title.strip() for v in text_views(app)), "the drag opened no window")

sys.exit(1 if failures else 0)
