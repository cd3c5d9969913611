"""Reads the core glyph catalogue from its C++ table, the one source of the
black boxes and reference points of the named glyphs."""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CATALOGUE_CPP = os.path.join(ROOT, "Source", "foundation", "Nvx4.Basic.CoreFont.cpp")

ROW_RE = re.compile(
    r'\{u"([^"]*)",\s*u"([^"]*)",\s*0x([0-9A-Fa-f]+),\s*([-\d.]+),\s*([-\d.]+),\s*([-\d.]+),'
    r'\s*([-\d.]+),\s*([-\d.]+),\s*([-\d.]+)\}')


def read_catalogue():
    """The 74 rows: short and detail name, code point, ink box as
    (xmin, ymin, xmax, ymax) with y up, and the reference point."""
    text = open(CATALOGUE_CPP, encoding="utf-8").read()
    body = text.split("CORE-GLYPH-TABLE-BEGIN")[1].split("CORE-GLYPH-TABLE-END")[0]
    rows = []
    for m in ROW_RE.finditer(body):
        x, y, w, h = (float(m.group(i)) for i in range(4, 8))
        rows.append({
            "short": m.group(1), "detail": m.group(2), "cp": int(m.group(3), 16),
            "box": (x, y - h, x + w, y), "ref": (float(m.group(8)), float(m.group(9))),
        })
    if len(rows) != 74:
        sys.exit("expected 74 catalogue rows, found %d" % len(rows))
    return rows
