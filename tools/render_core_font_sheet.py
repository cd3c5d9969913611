#!/usr/bin/python3
"""Draws every glyph of the core music font with its boxes into PNG sheets,
for looking at the font after a change:

    /usr/bin/python3 tools/render_core_font_sheet.py OUTDIR [first-last [em-pixels]]

Red: the glyph's ink box. Green: the catalogue black box. Blue: the
catalogue reference point. Grey: the baseline and the 500-unit cell top.
Nothing it draws belongs in the repository.
"""

import os
import sys

from fontTools.pens.boundsPen import BoundsPen
from fontTools.ttLib import TTFont
from PIL import Image, ImageDraw, ImageFont

from core_font_catalogue import ROOT, read_catalogue

TTF = os.path.join(ROOT, "resources", "fonts", "TonletCoreMusic.ttf")


def main():
    out_dir = sys.argv[1]
    lo, hi = 0, 0xFFFF
    if len(sys.argv) > 2:
        lo, hi = (int(v, 16) for v in sys.argv[2].split("-"))
    em_px = int(sys.argv[3]) if len(sys.argv) > 3 else 90
    cell_w, cell_h = em_px * 2.1, em_px * 1.9
    cols = max(3, int(1900 // cell_w))
    rows = max(2, int(1400 // cell_h))
    os.makedirs(out_dir, exist_ok=True)
    tt = TTFont(TTF)
    cmap = tt.getBestCmap()
    gs = tt.getGlyphSet()
    cat = {}
    for row in read_catalogue():
        cat.setdefault(row["cp"], row)
    font = ImageFont.truetype(TTF, em_px)
    label_font = ImageFont.truetype("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 11)
    cps = [cp for cp in sorted(cmap) if lo <= cp <= hi]
    u = em_px / 1000.0
    per_page = cols * rows
    for page in range(0, len(cps), per_page):
        count = len(cps[page:page + per_page])
        used_rows = (count + cols - 1) // cols
        img = Image.new("RGB", (int(cols * cell_w), int(used_rows * cell_h)), "white")
        d = ImageDraw.Draw(img)
        for i, cp in enumerate(cps[page:page + per_page]):
            cx, cy = (i % cols) * cell_w, (i // cols) * cell_h
            ox, oy = cx + em_px * 0.45, cy + em_px * 1.22         # design origin
            d.rectangle([cx, cy, cx + cell_w - 1, cy + cell_h - 1], outline=(220, 220, 220))
            d.line([cx, oy, cx + cell_w, oy], fill=(200, 200, 200))
            d.line([cx, oy - 500 * u, cx + cell_w, oy - 500 * u], fill=(230, 230, 230))
            d.text((ox, oy), chr(cp), font=font, fill="black", anchor="ls")
            bp = BoundsPen(gs)
            gs[cmap[cp]].draw(bp)
            if bp.bounds:
                x0, y0, x1, y1 = bp.bounds
                d.rectangle([ox + x0 * u, oy - y1 * u, ox + x1 * u, oy - y0 * u], outline=(255, 0, 0))
            label = "%04X" % cp
            if cp in cat:
                row = cat[cp]
                x0, y0, x1, y1 = row["box"]
                d.rectangle([ox + x0 * u - 2, oy - y1 * u - 2, ox + x1 * u + 2, oy - y0 * u + 2],
                            outline=(0, 170, 0))
                rx, ry = row["ref"]
                d.ellipse([ox + rx * u - 3, oy - ry * u - 3, ox + rx * u + 3, oy - ry * u + 3], fill=(0, 0, 255))
                label += " " + row["short"]
            d.text((cx + 3, cy + 2), label, font=label_font, fill=(90, 90, 90))
        name = os.path.join(out_dir, "sheet-%02d.png" % (page // per_page))
        img.save(name)
        print(name)


if __name__ == "__main__":
    main()
