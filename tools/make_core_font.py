#!/usr/bin/python3
"""Builds the core music font, resources/fonts/TonletCoreMusic.ttf.

Run by hand with Debian's Python and its FontForge module:

    apt-get install python3-fontforge python3-fonttools python3-pil \
        fonts-dejavu-core fonts-dejavu-extra \
        fonts-noto-core fonts-noto-cjk
    /usr/bin/python3 tools/make_core_font.py

The font has 1000 units per em and its text cell top 500 units above y = 0
(ascent 500 in hhea, OS/2 typo and OS/2 win). Every glyph comes from one table
(GLYPHS below): code point, outline source, black box and reference point.
The black boxes and reference points of the named glyphs are read from the
glyph catalogue in Source/foundation/Nvx4.Basic.CoreFont.cpp, so the program
and the font share one table. Outlines are drawn here (dots, rings, lines,
waves, brackets, braces, arrows, returns, tremolo and script strokes) or taken
from DejaVu (Bitstream Vera licence) and Noto (SIL OFL 1.1) fonts; their
licences sit in resources/fonts/LICENSES.
"""

import math
import os
import sys

import fontforge
import psMat

from core_font_catalogue import read_catalogue

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_TTF = os.path.join(ROOT, "resources", "fonts", "TonletCoreMusic.ttf")

# The program finds its private core font by this exact family name.
FAMILY = "NvxCore"
PS_NAME = "NvxCore-Regular"
VERSION = "1.000"

DEJAVU = "/usr/share/fonts/truetype/dejavu/"
NOTO = "/usr/share/fonts/truetype/noto/"
SOURCE_FILES = {
    "sans": DEJAVU + "DejaVuSans.ttf",
    "sansb": DEJAVU + "DejaVuSans-Bold.ttf",
    "sansc": DEJAVU + "DejaVuSansCondensed-Bold.ttf",
    "serif": DEJAVU + "DejaVuSerif.ttf",
    "serifb": DEJAVU + "DejaVuSerif-Bold.ttf",
    "serifbi": DEJAVU + "DejaVuSerif-BoldItalic.ttf",
    "serifi": DEJAVU + "DejaVuSerif-Italic.ttf",
    "music": NOTO + "NotoMusic-Regular.ttf",
    "nsans": NOTO + "NotoSans-Regular.ttf",
    "nsansb": NOTO + "NotoSans-Bold.ttf",
    "nserifb": NOTO + "NotoSerif-Bold.ttf",
    "nsym": NOTO + "NotoSansSymbols-Regular.ttf",
    "nsym2": NOTO + "NotoSansSymbols2-Regular.ttf",
    "cjk": "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc(Noto Sans CJK SC)",
}

CATALOGUE = read_catalogue()
BY_SHORT = {r["short"]: r for r in CATALOGUE}


def cat_box(short):
    return BY_SHORT[short]["box"]


# ---------------------------------------------------------------------------
# Outline helpers. A shape is a fontforge.layer in cubic splines.

_sources = {}


def source(name):
    if name not in _sources:
        f = fontforge.open(SOURCE_FILES[name])
        if f.cidfontname:
            f.cidFlatten()
            f.encoding = "UnicodeFull"
        _sources[name] = f
    return _sources[name]


def new_layer():
    layer = fontforge.layer()
    layer.is_quadratic = False
    return layer


def merge(*layers):
    out = new_layer()
    for layer in layers:
        for c in layer:
            out += c.dup()
    return out


def xf(layer, matrix):
    out = merge(layer)
    out.transform(matrix)
    return out


def move(layer, dx, dy):
    return xf(layer, psMat.translate(dx, dy))


def scale(layer, sx, sy=None):
    return xf(layer, psMat.scale(sx, sx if sy is None else sy))


def bbox(layer):
    """The ink box: with points at the extrema the outline's box is its ink's."""
    tmp = merge(layer)
    tmp.addExtrema()
    return tmp.boundingBox()


def polygon(points):
    c = fontforge.contour()
    c.is_quadratic = False
    c.moveTo(*points[0])
    for p in points[1:]:
        c.lineTo(*p)
    c.closed = True
    layer = new_layer()
    layer += c
    return layer


def rect(x0, y0, x1, y1):
    return polygon([(x0, y0), (x0, y1), (x1, y1), (x1, y0)])


def frame(x0, y0, x1, y1, t):
    """A rectangular frame of thickness t: the outline and its hole."""
    hole = polygon([(x0 + t, y0 + t), (x1 - t, y0 + t), (x1 - t, y1 - t), (x0 + t, y1 - t)])
    return merge(rect(x0, y0, x1, y1), hole)


K = 0.5522847498


def ellipse(cx, cy, rx, ry, clockwise=False):
    pts = [(cx + rx, cy), (cx, cy + ry), (cx - rx, cy), (cx, cy - ry)]
    ctrl = [
        ((cx + rx, cy + K * ry), (cx + K * rx, cy + ry)),
        ((cx - K * rx, cy + ry), (cx - rx, cy + K * ry)),
        ((cx - rx, cy - K * ry), (cx - K * rx, cy - ry)),
        ((cx + K * rx, cy - ry), (cx + rx, cy - K * ry)),
    ]
    return closed_shape([pts[0]] + [("c",) + ctrl[i][0] + ctrl[i][1] + pts[(i + 1) % 4] for i in range(4)],
                        reverse=clockwise)


def ring(cx, cy, rx, ry, t):
    return merge(ellipse(cx, cy, rx, ry), ellipse(cx, cy, rx - t, ry - t, clockwise=True))


def open_path(segments):
    """segments: [(x, y)] start, then ('l', x, y) or ('c', x1, y1, x2, y2, x, y)."""
    c = fontforge.contour()
    c.is_quadratic = False
    c.moveTo(*segments[0])
    for s in segments[1:]:
        if s[0] == "l":
            c.lineTo(s[1], s[2])
        else:
            c.cubicTo((s[1], s[2]), (s[3], s[4]), (s[5], s[6]))
    c.closed = False
    return c


def closed_shape(segments, reverse=False):
    """An outline from the segments of open_path, closed back to its start."""
    c = open_path(segments)
    c.closed = True
    if reverse:
        c.reverseDirection()
    layer = new_layer()
    layer += c
    return layer


def stroke(segments, width, cap="round", join="round"):
    layer = new_layer()
    layer += open_path(segments)
    layer.stroke("circular", width, cap, join)
    layer.removeOverlap()
    return layer


def pen_stroke(segments, width, height, angle):
    """A broad-nib stroke: thick and thin parts like a written line."""
    layer = new_layer()
    layer += open_path(segments)
    layer.stroke("calligraphic", width, height, angle)
    layer.removeOverlap()
    return layer


def polyline_stroke(points, width, cap="round", join="round"):
    return stroke([points[0]] + [("l",) + tuple(p) for p in points[1:]], width, cap, join)


def band(f, x0, x1, thickness, steps=64):
    """A band of constant vertical thickness around y = f(x), cut upright at
    both ends, so that copies laid side by side join without a seam."""
    top = []
    bottom = []
    for i in range(steps + 1):
        x = x0 + (x1 - x0) * i / steps
        y = f(x)
        top.append((x, y + thickness / 2))
        bottom.append((x, y - thickness / 2))
    return polygon(top + bottom[::-1])


def glyph_layer(src_name, code):
    f = source(src_name)
    g = f[code]
    if g.references:
        g.unlinkRef()
    layer = g.foreground.dup()
    layer.is_quadratic = False
    em = f.em
    if em != 1000:
        layer.transform(psMat.scale(1000.0 / em))
    return layer, g.width * 1000.0 / em


def has_glyph(src_name, code):
    f = source(src_name)
    try:
        g = f[code]
    except (TypeError, KeyError, ValueError):
        return False
    return g.isWorthOutputting() and (len(g.foreground) > 0 or len(g.references) > 0)


def text_layer(src_name, text, tracking=0.0):
    """Letters of a source font set side by side with its advance widths."""
    out = new_layer()
    x = 0.0
    for ch in text:
        if ch == " ":
            x += 300
            continue
        layer, adv = glyph_layer(src_name, ord(ch))
        out = merge(out, move(layer, x, 0))
        x += adv + tracking
    out.removeOverlap()
    return out


def union(*layers):
    """The union of shapes, each of which is a set of outlines and holes."""
    parts = []
    for layer in layers:
        layer = merge(layer)
        layer.correctDirection()
        parts.append(layer)
    out = merge(*parts)
    out.removeOverlap()
    return out


def fit(layer, box):
    """Scales and moves a shape so that its ink box is exactly box."""
    layer = merge(layer)
    layer.addExtrema()
    x0, y0, x1, y1 = layer.boundingBox()
    bx0, by0, bx1, by1 = box
    sx = (bx1 - bx0) / (x1 - x0) if x1 > x0 else 1.0
    sy = (by1 - by0) / (y1 - y0) if y1 > y0 else 1.0
    m = psMat.compose(psMat.translate(-x0, -y0), psMat.scale(sx, sy))
    m = psMat.compose(m, psMat.translate(bx0, by0))
    return xf(layer, m)


def fit_height(layer, y0, y1, center_x=None, left=None):
    """Uniform scale to the height y0..y1, then placed by centre or left edge."""
    x0, ly0, x1, ly1 = bbox(layer)
    s = (y1 - y0) / (ly1 - ly0)
    out = xf(layer, psMat.compose(psMat.translate(-x0, -ly0), psMat.scale(s)))
    w = (x1 - x0) * s
    if center_x is not None:
        return move(out, center_x - w / 2, y0)
    return move(out, left or 0, y0)


# ---------------------------------------------------------------------------
# The glyph table: code point -> (builder, advance width or None).

GLYPHS = {}


def glyph(cp, builder, advance=None):
    GLYPHS[cp] = (builder, advance)


def catalogue_glyph(short, builder):
    row = BY_SHORT[short]
    glyph(row["cp"], lambda: fit(builder(), row["box"]))


# ---------------------------------------------------------------------------
# Note digits of the eight faces.

# Face 3 is written with a broad nib: centre lines of the digits 0..7 in a
# 400 x 500 cell.
HAND_DIGITS = {
    0: [[(200, 490), ("c", 90, 490, 45, 360, 50, 240), ("c", 55, 110, 110, 10, 205, 10),
         ("c", 300, 10, 352, 120, 352, 250), ("c", 352, 390, 300, 490, 200, 490)]],
    1: [[(120, 390), ("l", 230, 492), ("c", 225, 330, 222, 170, 220, 8)]],
    2: [[(70, 380), ("c", 95, 470, 170, 495, 230, 492), ("c", 310, 488, 350, 430, 345, 365),
         ("c", 340, 290, 250, 220, 60, 12), ("c", 160, 20, 260, 22, 355, 14)]],
    3: [[(75, 420), ("c", 120, 480, 180, 494, 230, 492), ("c", 320, 488, 345, 420, 330, 370),
         ("c", 315, 320, 260, 290, 180, 285), ("c", 290, 280, 355, 220, 352, 150),
         ("c", 348, 70, 280, 10, 200, 10), ("c", 130, 10, 80, 40, 55, 80)]],
    4: [[(270, 492), ("c", 200, 380, 120, 260, 45, 150), ("l", 360, 150)],
        [(285, 330), ("c", 282, 220, 280, 120, 278, 8)]],
    5: [[(340, 490), ("l", 115, 484), ("c", 105, 420, 95, 350, 90, 290),
         ("c", 140, 320, 190, 330, 230, 325), ("c", 310, 318, 355, 250, 352, 175),
         ("c", 350, 80, 280, 10, 190, 10), ("c", 130, 10, 80, 35, 50, 75)]],
    6: [[(310, 488), ("c", 180, 460, 70, 350, 55, 200), ("c", 45, 90, 110, 10, 200, 10),
         ("c", 290, 10, 350, 80, 350, 165), ("c", 350, 250, 290, 310, 205, 310),
         ("c", 130, 310, 80, 260, 62, 210)]],
    7: [[(55, 486), ("l", 350, 492), ("c", 260, 360, 200, 200, 170, 8)]],
}


def hand_digit(d):
    parts = [pen_stroke(seg, 62, 14, 35) for seg in HAND_DIGITS[d]]
    return union(*parts)


def cross_glyph(weight):
    """The drum cross in a digit cell."""
    return union(polyline_stroke([(60, 40), (340, 460)], weight, "butt"),
                 polyline_stroke([(340, 40), (60, 460)], weight, "butt"))


def hand_cross():
    return union(pen_stroke([(70, 460), ("c", 150, 330, 250, 170, 335, 30)], 62, 14, 35),
                 pen_stroke([(330, 470), ("c", 250, 330, 160, 170, 65, 25)], 62, 14, 35))


# (source font or None for the written face, stroke weight of the cross)
FACES = [
    ("sans", 62),      # dfFace0: plain sans
    ("serif", 52),     # dfFace1: serif
    ("sansb", 84),     # dfFace2: bold sans
    (None, 0),         # dfFace3: hand-written
    ("nsans", 56),     # dfOther1: humanist sans
    ("nserifb", 80),   # dfOther2: bold serif
    ("sansc", 78),     # dfOther3: condensed bold
    ("serifi", 50),    # dfOther4: italic serif
]


def face_digits(face):
    """The nine glyphs of a face placed in the 400 x 500 digit cell: heights
    fill 0..500 over the face, the widest digit is 400 wide, each digit is
    centred on x = 200, and the digit 0 fills the cell exactly."""
    src, weight = FACES[face]
    if src is None:
        shapes = [hand_digit(d) for d in range(8)]
        cross = hand_cross()
    else:
        shapes = [glyph_layer(src, ord(str(d)))[0] for d in range(8)]
        cross = cross_glyph(weight)
    return cell_set(shapes, (0, 0, 400, 500)) + [fit(cross, (25, 0, 375, 500))]


def digit_cp(face, d):
    return (0x30 + 9 * face + d) if face < 4 else (0x2600 + 9 * (face - 4) + d)


_face_cache = {}


def face_glyph(face, d):
    if face not in _face_cache:
        _face_cache[face] = face_digits(face)
    return _face_cache[face][d]


for _f in range(8):
    for _d in range(9):
        glyph(digit_cp(_f, _d), (lambda f=_f, d=_d: face_glyph(f, d)), 400)


def cell_set(shapes, box):
    """Glyphs that share one cell: together they span its height, the first
    one fills it exactly and sets the width scale, and every other one is
    centred in it (squeezed only where it would stick out)."""
    bx0, by0, bx1, by1 = box
    ymin = min(bbox(s)[1] for s in shapes)
    ymax = max(bbox(s)[3] for s in shapes)
    first = bbox(shapes[0])
    sx = (bx1 - bx0) / (first[2] - first[0])
    sy = (by1 - by0) / (ymax - ymin)
    out = []
    for s in shapes:
        s = xf(s, psMat.compose(psMat.translate(0, -ymin), psMat.scale(sx, sy)))
        x0, y0, x1, y1 = bbox(s)
        if x1 - x0 > bx1 - bx0:
            s = scale(s, (bx1 - bx0) / (x1 - x0), 1)
            x0, y0, x1, y1 = bbox(s)
        out.append(move(s, (bx0 + bx1) / 2 - (x0 + x1) / 2, by0))
    out[0] = fit(out[0], box)
    return out


def digit_set(src, box):
    """Ten digits sharing one cell that the 0 fills."""
    return cell_set([glyph_layer(src, ord(str(d)))[0] for d in range(10)], box)


_digit_sets = {}


def digit_of_set(key, src, box, d):
    if key not in _digit_sets:
        _digit_sets[key] = digit_set(src, box)
    return _digit_sets[key][d]


# "通用数字-0" + n: meter and tuplet digits; "通用数字2-0" + n: numbers of tempo
# marks and ordinals.
for _d in range(10):
    glyph(0x54 + _d, (lambda d=_d: digit_of_set("meter", "sansb", cat_box("通用数字-0"), d)))
    glyph(0x5E + _d, (lambda d=_d: digit_of_set("tempo", "sans", cat_box("通用数字2-0"), d)))


# ---------------------------------------------------------------------------
# Accidentals: all three fill the box of the "Natural" row.

def sharp_shape():
    stems = union(rect(52, -60, 82, 560), rect(118, -30, 148, 590))
    bars = union(polygon([(0, 100), (200, 170), (200, 250), (0, 180)]),
                 polygon([(0, 320), (200, 390), (200, 470), (0, 400)]))
    return union(stems, bars)


catalogue_glyph("Natural", lambda: glyph_layer("music", 0x266E)[0])
glyph(0x22, lambda: fit(sharp_shape(), cat_box("Natural")))
glyph(0x23, lambda: fit(glyph_layer("music", 0x266D)[0], cat_box("Natural")))


# ---------------------------------------------------------------------------
# Articulations.

def wedge(hollow):
    outer = [(0, 500), ("c", 60, 480, 166, 480, 226, 500), ("c", 170, 400, 130, 280, 113, 182),
             ("c", 96, 280, 56, 400, 0, 500)]

    shape = closed_shape(outer)
    if hollow:
        inner = polygon([(50, 470), (176, 470), (113, 255)])
        inner = move(scale(move(inner, -113, -400), 1.0, 1.0), 113, 400)
        c = inner[0]
        c.reverseDirection()
        hole = new_layer()
        hole += c
        shape = merge(shape, hole)
    return shape


def mordent(with_line):
    pts = [(0, 60), (80, 160), (150, 40), (225, 160), (300, 40), (370, 160), (450, 60)]
    zig = pen_stroke([pts[0]] + [("l",) + p for p in pts[1:]], 46, 10, 60)
    if with_line:
        zig = union(zig, rect(210, -10, 240, 210))
    return zig


def tr_sign():
    tr = text_layer("serifbi", "tr")
    x0, y0, x1, y1 = bbox(tr)
    h = y1 - y0
    wave = band(lambda x: y0 + 0.33 * h + 0.1 * h * math.sin(2 * math.pi * (x - x1) / (0.55 * h)),
                x1 + 0.05 * h, x1 + 0.6 * h, 0.1 * h)
    return union(tr, wave)


catalogue_glyph("DunYin", lambda: wedge(False))
catalogue_glyph("DunYin2", lambda: wedge(True))
catalogue_glyph("ZhongYin", lambda: polyline_stroke([(0, 500), (345, 368), (0, 236)], 36, "butt", "miter"))
catalogue_glyph("BaoChiYin", lambda: rect(0, 0, 400, 50))
catalogue_glyph("YanYin", lambda: glyph_layer("music", 0x1D110)[0])
catalogue_glyph("BoYin", lambda: mordent(False))
catalogue_glyph("BoYin2", lambda: mordent(True))
catalogue_glyph("ChanYin", tr_sign)


# ---------------------------------------------------------------------------
# Brackets, parentheses, the brace.

def crescent(height, width, thick):
    """A "(" of the given size: two arcs meeting in pointed ends."""
    h = height
    return closed_shape([(width, h),
                         ("c", -width * 0.3, h * 0.8, -width * 0.3, h * 0.2, width, 0),
                         ("c", width - thick * 0.9, h * 0.25, width - thick * 0.9, h * 0.75, width, h)])


catalogue_glyph("左括号", lambda: crescent(500, 111, 80))
catalogue_glyph("左圆括号", lambda: crescent(700, 155, 100))
glyph(BY_SHORT["右圆括号"]["cp"], lambda: fit(scale(crescent(700, 155, 100), -1, 1), cat_box("右圆括号")))
catalogue_glyph("HuaKuoHao", lambda: glyph_layer("music", 0x1D114)[0])


# ---------------------------------------------------------------------------
# Key signatures and tempo marks.

def key_letters():
    """C D E F G A B in the cell of the "调号-C" row."""
    return cell_set([glyph_layer("sansb", ord(c))[0] for c in "CDEFGAB"], cat_box("调号-C"))


_keys = []


def key_letter(i):
    if not _keys:
        _keys.extend(key_letters())
    return _keys[i]


for _i in range(7):
    glyph(0x68 + _i, (lambda i=_i: key_letter(i)))


def equals(x0, x1, y_mid, thick, gap):
    return union(rect(x0, y_mid + gap / 2, x1, y_mid + gap / 2 + thick),
                 rect(x0, y_mid - gap / 2 - thick, x1, y_mid - gap / 2))


def one_is(d):
    """"1=" .. "7=": a face-0 digit and an equals sign filling 1100 x 500."""
    digit = face_glyph(0, d)
    x0, y0, x1, y1 = bbox(digit)
    digit = move(digit, -x0, 0)
    w = x1 - x0
    return union(digit, equals(w + 110, 1100, 250, 44, 110))


for _d in range(1, 8):
    glyph(0xF0A0 + _d - 1, (lambda d=_d: fit(one_is(d), cat_box("调号-1=")) if d == 1 else one_is(d)))


def tempo_note(kind):
    """Note glyphs of tempo marks, stem up, 500 tall."""
    cps = {"4th": 0x1D15F, "8th": 0x1D160, "4thDot": 0x1D15F, "2th": 0x1D15E, "2thDot": 0x1D15E}
    note = fit_height(glyph_layer("music", cps[kind])[0], 0, 500, left=0)
    note = scale(note, 1.25, 1)
    if kind.endswith("Dot"):
        x1 = bbox(note)[2]
        note = union(note, ellipse(x1 + 70, 55, 36, 36))
    return note


def tempo_glyph(kind, width):
    note = tempo_note(kind)
    x1 = bbox(note)[2]
    return union(note, equals(x1 + 170, width, 200, 40, 100))


for _kind, _short in [("4th", "速度-J=(4th)"), ("8th", "速度-J=(8th)"), ("4thDot", "速度-J=(4thDot)"),
                      ("2th", "速度-J=(2th)"), ("2thDot", "速度-J=(2thDot)")]:
    catalogue_glyph(_short, (lambda k=_kind, s=_short: tempo_glyph(k, cat_box(s)[2])))


def free_meter():
    """The free-meter sign: a cross-bar with two strokes, the right one
    sweeping down to the left."""
    return union(polyline_stroke([(0, 330), (400, 345)], 56, "butt"),
                 polyline_stroke([(115, 500), (118, 190)], 56, "butt"),
                 stroke([(285, 500), ("c", 290, 230, 230, 70, 40, 0)], 56, "butt"))


catalogue_glyph("拍号-自由节拍", free_meter)


# ---------------------------------------------------------------------------
# Breath mark, dynamics, repeat words and signs.

catalogue_glyph("换气", lambda: pen_stroke([(0, 345), ("l", 132, 0), ("l", 264, 345)], 58, 12, 70))


def dynamic(text):
    codes = {"p": 0x1D18F, "m": 0x1D190, "f": 0x1D191, "r": 0x1D18C, "s": 0x1D18D, "z": 0x1D18E}
    out = new_layer()
    x = 0.0
    for ch in text:
        layer, adv = glyph_layer("music", codes[ch])
        out = merge(out, move(layer, x, 0))
        x += adv - 25
    out.removeOverlap()
    return out


for _t in ["ppp", "pp", "p", "mp", "mf", "f", "ff", "fff"]:
    catalogue_glyph("力度-" + _t, (lambda t=_t: dynamic(t)))

catalogue_glyph("反复-DS", lambda: text_layer("serifbi", "D.S."))
catalogue_glyph("反复-DC", lambda: text_layer("serifbi", "D.C."))
catalogue_glyph("反复-Fine", lambda: text_layer("serifbi", "Fine"))
catalogue_glyph("反复-Coda", lambda: glyph_layer("music", 0x1D10C)[0])
catalogue_glyph("反复-Segno", lambda: glyph_layer("music", 0x1D10B)[0])


def with_number(base, number, base_height):
    """A sign or word with small numbers after it, on its baseline."""
    x1 = bbox(base)[2]
    nums = text_layer("serifb", number)
    nums = fit_height(nums, bbox(base)[1], bbox(base)[1] + base_height * 0.62, left=0)
    return union(base, move(nums, x1 + 40, 0))


def ds_numbered(number):
    base = text_layer("serifbi", "D.S.")
    return with_number(base, number, bbox(base)[3] - bbox(base)[1])


def segno_numbered(number):
    base = glyph_layer("music", 0x1D10B)[0]
    return with_number(base, number, bbox(base)[3] - bbox(base)[1])


for _n in ["1", "2", "3", "12", "13", "23"]:
    _txt = _n if len(_n) == 1 else _n[0] + "," + _n[1]
    catalogue_glyph("重复-DS" + _n, (lambda t=_txt: ds_numbered(t)))
    catalogue_glyph("重复-Segno" + _n, (lambda t=_txt: segno_numbered(t)))

catalogue_glyph("rit.", lambda: text_layer("serifbi", "rit."))


# ---------------------------------------------------------------------------
# Glides, fine pitch arrows, returns, tremolo.

def arrow_head(tip, direction_deg, length, width):
    a = math.radians(direction_deg)
    dx, dy = math.cos(a), math.sin(a)
    nx, ny = -dy, dx
    bx, by = tip[0] - dx * length, tip[1] - dy * length
    return polygon([tip, (bx + nx * width / 2, by + ny * width / 2), (bx - nx * width / 2, by - ny * width / 2)])


def pointing(shape, up):
    """An upward figure, or its mirror image pointing down."""
    return shape if up else scale(shape, 1, -1)


def glide_arrow(up):
    # a curved stroke rising (or falling) to the right, ending in a head
    line = stroke([(0, 0), ("c", 60, 180, 120, 330, 175, 410)], 34, "butt")
    head = arrow_head((233, 500), 57, 120, 110)
    return pointing(union(line, head), up)


def glide_wave(up):
    pts = []
    for i in range(61):
        t = i / 60.0
        x = 40 + 150 * t + 30 * math.sin(t * 4 * math.pi)
        y = 380 * t
        pts.append((x, y))
    line = polyline_stroke(pts, 30, "butt")
    head = arrow_head((230, 500), 62, 130, 100)
    return pointing(union(line, head), up)


def straight_arrow(up):
    return pointing(union(rect(60, 0, 90, 380), arrow_head((75, 500), 90, 150, 150)), up)


def return_arrow():
    return union(polygon([(236, 286), (266, 286), (266, 85), (90, 85), (90, 115), (236, 115)]),
                 arrow_head((0, 100), 180, 110, 150))


def return_section():
    return merge(frame(0, 0, 441, 441, 30), move(scale(return_arrow(), 1.05), 90, 80))


def tremolo():
    bars = [polygon([(0, 176 + i * 110), (280, 290 + i * 110), (280, 340 + i * 110), (0, 226 + i * 110)])
            for i in range(3)]
    return union(*bars)


catalogue_glyph("上滑音(箭头)", lambda: glide_arrow(True))
catalogue_glyph("下滑音(箭头)", lambda: glide_arrow(False))
catalogue_glyph("上滑音(波浪线)", lambda: glide_wave(True))
catalogue_glyph("下滑音(波浪线)", lambda: glide_wave(False))
catalogue_glyph("微升", lambda: straight_arrow(True))
catalogue_glyph("微降", lambda: straight_arrow(False))
catalogue_glyph("Return", return_arrow)
catalogue_glyph("Return_Section", return_section)
catalogue_glyph("ZhenYin", tremolo)


# ---------------------------------------------------------------------------
# Lines, waves, ring and dot.

def sine_wave(width, height, periods, thick):
    amp = (height - thick) / 2
    return band(lambda x: amp * math.sin(2 * math.pi * periods * x / width), 0, width, thick, 48 * periods)


def zigzag_wave(width, height, teeth, thick, rise=0.5):
    amp = (height - thick) / 2
    p = width / teeth

    def f(x):
        u = (x % p) / p if x < width else 1.0
        if u <= rise:
            return -amp + 2 * amp * u / rise
        return amp - 2 * amp * (u - rise) / (1 - rise)

    pts_top = []
    pts_bottom = []
    xs = []
    for t in range(teeth):
        xs += [t * p, t * p + rise * p]
    xs.append(width)
    for x in xs:
        y = f(x) if x < width else -amp
        pts_top.append((x, y + thick / 2))
        pts_bottom.append((x, y - thick / 2))
    return polygon(pts_top + pts_bottom[::-1])


def arches(width, height, thick):
    rx = width / 2
    ry = height

    def f(x):
        u = (x - rx) / rx
        return ry * math.sqrt(max(0.0, 1 - u * u))

    top = [(rx + rx * math.cos(math.pi * i / 64), ry * math.sin(math.pi * i / 64)) for i in range(65)]
    inner_rx, inner_ry = rx - thick, ry - thick
    bottom = [(rx + inner_rx * math.cos(math.pi * i / 64), inner_ry * math.sin(math.pi * i / 64))
              for i in range(64, -1, -1)]
    return polygon(top + [(thick, 0)] + bottom[1:-1] + [(width - thick, 0)])


def vertical_wave():
    w = sine_wave(476, 125, 2, 34)
    return xf(w, psMat.rotate(math.pi / 2))


catalogue_glyph("Wave_Vert", vertical_wave)
catalogue_glyph("Line_Vert", lambda: rect(0, 0, 35, 500))
catalogue_glyph("Wave_Horz", lambda: sine_wave(476, 125, 2, 34))
catalogue_glyph("Wave2_Horz", lambda: zigzag_wave(320, 115, 2, 30))
catalogue_glyph("Wave3_Horz", lambda: zigzag_wave(360, 296, 1, 46, rise=0.78))
catalogue_glyph("Wave4_Horz", lambda: sine_wave(406, 326, 1, 44))
catalogue_glyph("Wave5_Horz", lambda: arches(316, 148, 30))
catalogue_glyph("Line_Horz", lambda: rect(0, 0, 400, 35))
catalogue_glyph("ring", lambda: ring(90, 90, 90, 90, 26))
catalogue_glyph("Circle", lambda: ellipse(62.5, 62.5, 62.5, 62.5))


# ---------------------------------------------------------------------------
# Hand-drawn strokes.

catalogue_glyph("ScriptVert", lambda: pen_stroke([(38, 700), ("c", 30, 480, 45, 230, 36, 0)], 70, 18, 20))
catalogue_glyph("ScriptHorz", lambda: pen_stroke([(0, 40), ("c", 230, 55, 480, 50, 713, 38)], 70, 16, 75))
catalogue_glyph("ScriptDot", lambda: xf(ellipse(0, 0, 15, 22), psMat.rotate(math.radians(-25))))

# Every catalogue row must have been given a builder.
for _row in CATALOGUE:
    if _row["cp"] not in GLYPHS:
        sys.exit("no builder for catalogue row %s" % _row["short"])


# ---------------------------------------------------------------------------
# Other glyphs that the program names by code point.

def repeat_dots():
    return merge(ellipse(60, 130, 55, 55), ellipse(60, 370, 55, 55))


def half_ring(left):
    """One side of a ring drawn around a note: 500 tall, standing on y = 0."""
    outer, inner = 250.0, 218.0
    angles = [math.radians(105 + 150 * i / 48) for i in range(49)]
    pts = [(250 + outer * math.cos(a), 250 + outer * math.sin(a)) for a in angles]
    pts += [(250 + inner * math.cos(a), 250 + inner * math.sin(a)) for a in reversed(angles)]
    shape = polygon(pts)
    if not left:
        shape = scale(shape, -1, 1)
    return fit_height(shape, 0, 500, left=20)


def gliss(up):
    pts = []
    for i in range(81):
        t = i / 80.0
        x = 380 * t
        y = 330 * t + 28 * math.sin(t * 6 * math.pi)
        pts.append((x, y))
    shape = union(polyline_stroke(pts, 30, "butt"), arrow_head((450, 400), 41, 120, 110))
    if not up:
        shape = move(scale(shape, 1, -1), 0, 420)
    return shape


def boxed_digit(d):
    digit = scale(face_glyph(0, d), 0.72)
    x0, y0, x1, y1 = bbox(digit)
    digit = move(digit, 250 - (x0 + x1) / 2, 250 - (y0 + y1) / 2)
    return merge(frame(0, 0, 500, 500, 34), digit)


def circled(text, src="sansb"):
    inner = text_layer(src, text)
    x0, y0, x1, y1 = bbox(inner)
    s = 300.0 / max(y1 - y0, (x1 - x0) * 0.8)
    inner = xf(inner, psMat.compose(psMat.translate(-(x0 + x1) / 2, -(y0 + y1) / 2), psMat.scale(s)))
    return merge(ring(0, 0, 250, 250, 34), move(inner, 0, 0))


def cjk(char, height=500):
    layer, _ = glyph_layer("cjk", ord(char))
    return fit_height(layer, 0, height, left=0)


def star():
    pts = []
    for i in range(10):
        r = 250 if i % 2 == 0 else 105
        a = math.pi / 2 + i * math.pi / 5
        pts.append((250 + r * math.cos(a), 250 + r * math.sin(a)))
    return polygon(pts[::-1])


glyph(0xF008, lambda: fit_height(glyph_layer("music", 0x1D10D)[0], 0, 500, left=0))
glyph(0xF00C, lambda: rect(0, 0, 400, 35))
glyph(0xF00D, lambda: half_ring(True))
glyph(0xF00E, lambda: half_ring(False))
glyph(0xF02C, repeat_dots)
glyph(0xF062, lambda: gliss(True))
glyph(0xF063, lambda: gliss(False))
glyph(0xF0D4, lambda: union(rect(0, 0, 40, 500), rect(0, 0, 160, 40), rect(0, 460, 160, 500)))
for _d in range(1, 8):
    # accordion chords of the degrees 1..7, written as drum characters
    glyph(0xF148 + _d - 1, (lambda d=_d: boxed_digit(d)))
glyph(0xF250, lambda: cjk("大", 380))
glyph(0xF251, lambda: cjk("小", 380))
glyph(0xF252, lambda: fit_height(face_glyph(0, 7), 0, 380, left=0))
glyph(0xF253, lambda: cjk("七", 380))
glyph(0xF523, star)

# Chord-name keys: circled degrees, letters, upper and lower roman numerals,
# with capitals 700 units tall, as the letters of the chord text range.
def chord_serif(text, tracking=0):
    cap = bbox(glyph_layer("serifb", ord("I"))[0])
    s = 700.0 / (cap[3] - cap[1])
    layer = scale(text_layer("serifb", text, tracking), s)
    return move(layer, 20 - bbox(layer)[0], 0)


def chord_circled(text):
    layer = scale(circled(text), 1.45)
    x0, y0, x1, y1 = bbox(layer)
    return move(layer, 30 - x0, -10 - y0)


ROMAN = ["I", "II", "III", "IV", "V", "VI", "VII"]
for _i in range(7):
    glyph(0xF70D + _i, (lambda i=_i: chord_circled(str(i + 1))))
    glyph(0xF716 + _i, (lambda i=_i: chord_serif("ABCDEFG"[i])))
    glyph(0xF71D + _i, (lambda i=_i: chord_serif(ROMAN[i], -40)))
    glyph(0xF724 + _i, (lambda i=_i: chord_serif(ROMAN[i].lower(), -20)))
glyph(0xF714, lambda: chord_circled("8"))
glyph(0xF715, lambda: chord_circled("9"))


# The mapped text range of chord names: "!" + n -> U+F780 + n. "!" and the
# double quote stand for the circled 1 and 2; "#" and "b" are the sharp and
# flat; every other character is a letter of the chord font, cap height 700.
CHORD_SCALE = 700.0 / 1493.0 * 1000.0 / 2048.0 * 2048.0 / 1000.0


def chord_char(c):
    if c == "!":
        return chord_circled("1"), None
    if c == '"':
        return chord_circled("2"), None
    if c == "#":
        return fit(sharp_shape(), (30, -60, 370, 760)), 400
    if c == "b":
        return fit(glyph_layer("music", 0x266D)[0], (30, -10, 330, 760)), 360
    layer, adv = glyph_layer("sans", ord(c))
    s = 700.0 / (1493.0 * 1000.0 / 2048.0)
    return scale(layer, s), adv * s


def chord_glyph(c):
    layer, adv = chord_char(c)
    if adv is None:
        return layer
    return layer, adv


for _c in range(0x21, 0x7F):
    glyph(0xF780 + _c - 0x21, (lambda c=chr(_c): chord_glyph(c)))


# ---------------------------------------------------------------------------
# Extend symbols: the private-use runs offered in the symbol palettes. Named
# glyphs above keep their place; the rest of each run is filled in order.

def from_font(src, code, s=1.0, dy=0.0):
    def build():
        layer, adv = glyph_layer(src, code)
        layer = xf(layer, psMat.compose(psMat.scale(s), psMat.translate(0, dy)))
        return layer, adv * s
    return build


def fill_run(first, last, builders):
    it = iter(builders)
    for cp in range(first, last + 1):
        b = next(it)
        if cp not in GLYPHS:
            glyph(cp, b)


def existing(src, codes):
    return [c for c in codes if has_glyph(src, c)]


def music_pool(codes, s=0.5):
    return [from_font("music", c, s) for c in existing("music", codes)]


SANS_CAP = 500.0 / (1493.0 * 1000.0 / 2048.0)   # DejaVu cap height -> 500
CJK_S = 0.56


def sans_pool(codes, src="sans", s=SANS_CAP * 0.9):
    return [from_font(src, c, s) for c in existing(src, codes)]


def jianpu(d, high=0, low=0, under=0, acc=None, right=None):
    """A numbered note built from face-0 digits: octave dots, underlines,
    accidentals and a right dot or dash."""
    if d == "x":
        parts = [face_glyph(0, 8)]
    elif d == "-":
        parts = [rect(60, 225, 340, 300)]
    elif d == ".":
        parts = [ellipse(200, 250, 55, 55)]
    else:
        parts = [face_glyph(0, d)]
    for i in range(high):
        parts.append(ellipse(200, 640 + i * 160, 55, 55))
    for i in range(under):
        parts.append(rect(20, -70 - i * 95, 380, -30 - i * 95))
    base = -90 - max(0, under - 1) * 95 - (60 if under else 0)
    for i in range(low):
        parts.append(ellipse(200, base - i * 160, 55, 55))
    shape = union(*parts)
    if acc is not None:
        a = GLYPHS[0x22 if acc == "#" else 0x23][0]()
        if isinstance(a, tuple):
            a = a[0]
        a = scale(a, 0.55)
        ax0, ay0, ax1, ay1 = bbox(a)
        shape = union(move(a, -ax1 - 20, 560 - ay1), shape)
    if right == "dot":
        shape = union(shape, ellipse(480, 250, 50, 50))
    x0 = bbox(shape)[0]
    return move(shape, -x0 + 20, 0)


def jianpu_builder(*args, **kw):
    return lambda: jianpu(*args, **kw)


NOTE1 = []
NOTE1 += [jianpu_builder(d, high=1) for d in range(1, 8)]
NOTE1 += [jianpu_builder(d, low=1) for d in range(1, 8)]
NOTE1 += [jianpu_builder(0, under=1)]
fill_run(0xF0F0, 0xF0FE, NOTE1)
NOTE1 = []
NOTE1 += [jianpu_builder(d, under=1) for d in range(1, 8)]
NOTE1 += [jianpu_builder(d, under=2) for d in range(1, 8)]
NOTE1 += [jianpu_builder(d, high=1, under=1) for d in range(1, 8)]
NOTE1 += [jianpu_builder(d, low=1, under=1) for d in range(1, 8)]
NOTE1 += [jianpu_builder(0, under=1), jianpu_builder(0, under=2),
          jianpu_builder("x", under=1), jianpu_builder("x", under=2)]
fill_run(0xF100, 0xF11F, NOTE1)
fill_run(0xF120, 0xF12D, [jianpu_builder(d, high=2) for d in range(1, 8)] +
         [jianpu_builder(d, low=2) for d in range(1, 8)])
fill_run(0xF130, 0xF13D, [jianpu_builder(d, acc="#") for d in range(1, 8)] +
         [jianpu_builder(d, acc="b") for d in range(1, 8)])
fill_run(0xF13F, 0xF147, [jianpu_builder("-"), jianpu_builder(".")] +
         [jianpu_builder(d, right="dot") for d in range(1, 8)])
fill_run(0xF240, 0xF241, [jianpu_builder("x"), jianpu_builder("x", high=1)])

# Staff notation: the musical symbols of Noto Music, half size (a staff is
# as tall as a digit).
MUSIC_CODES = list(range(0x1D100, 0x1D1EB))
STAFF = music_pool(MUSIC_CODES)
fill_run(0xF600, 0xF6DB, STAFF)

# Notes and rests of staff notation.
NOTE2 = music_pool(list(range(0x1D15D, 0x1D165)) + list(range(0x1D13B, 0x1D143)) +
                   [0x2669, 0x266A, 0x266B, 0x266C] + list(range(0x1D143, 0x1D15D)))
fill_run(0xF580, 0xF5A2, NOTE2)

# Numbers: circled 1..20, parenthesised 1..20, filled circled 1..10, roman I..VI.
NUMBERS = [(lambda n=n: circled(str(n))) for n in range(1, 21)]
NUMBERS += [(lambda n=n: fit_height(text_layer("sans", "(%d)" % n), -60, 560, left=20)) for n in range(1, 21)]
NUMBERS += sans_pool(range(0x2776, 0x2780))
NUMBERS += sans_pool(range(0x2160, 0x2166))
fill_run(0xF150, 0xF187, NUMBERS)

# Printable ASCII.
fill_run(0xF190, 0xF1EB, sans_pool(range(0x21, 0x7D)))

# Figures: geometric shapes, with the two zither glides at F20B and F20D.
glyph(0xF20B, lambda: glide_arrow(True))
glyph(0xF20D, lambda: glide_arrow(False))
fill_run(0xF200, 0xF22A, sans_pool(range(0x25A0, 0x2600)))

# Arrows.
fill_run(0xF5C0, 0xF5F9, sans_pool(range(0x2190, 0x2200)))

# General marks.
GENERAL1 = [
    lambda: ellipse(150, 250, 100, 100),
    lambda: ring(150, 250, 110, 110, 30),
    lambda: rect(50, 150, 250, 350),
    lambda: merge(rect(50, 150, 250, 350), xf(rect(80, 180, 220, 320), psMat.scale(1, 1))),
    lambda: polygon([(40, 140), (150, 360), (260, 140)][::-1]),
    lambda: pen_stroke([(40, 140), ("l", 150, 360), ("l", 260, 140), ("l", 40, 140)], 30, 30, 0),
    lambda: polygon([(150, 120), (40, 250), (150, 380), (260, 250)]),
    lambda: pen_stroke([(150, 120), ("l", 40, 250), ("l", 150, 380), ("l", 260, 250), ("l", 150, 120)], 30, 30, 0),
    None,  # F008: the in-measure sign
    from_font("music", 0x1D10E, 0.5),
    from_font("music", 0x1D113, 0.5),
    from_font("music", 0x1D112, 0.5),
    None, None, None,  # F00C line, F00D and F00E half rings
    lambda: polygon([(40, 0), (100, 0), (300, 500), (240, 500)]),
    lambda: union(rect(40, 225, 360, 275), rect(175, 90, 225, 410)),
]
fill_run(0xF000, 0xF010, GENERAL1)
fill_run(0xF020, 0xF02C, music_pool(list(range(0x1D100, 0x1D10B)) + [0x1D113, 0x1D108]))
fill_run(0xF030, 0xF03E, music_pool(range(0x1D17B, 0x1D18C), 0.8))
fill_run(0xF04C, 0xF04D, [(lambda n=n: fit_height(with_number(glyph_layer("music", 0x1D10C)[0], n, 500), 0, 537, left=0))
                          for n in ("1", "2")])
WORDS = ["a tempo", "accel.", "cresc.", "dim.", "decresc.", "rall.", "poco", "sfz", "sf", "fp", "rf",
         "rfz", "fz", "sfp"]


def word(w):
    if all(c in "pmfrsz" for c in w):
        return scale(dynamic(w), 0.9)
    return scale(text_layer("serifbi", w), 0.45)


fill_run(0xF050, 0xF05D, [(lambda w=w: word(w)) for w in WORDS])
ORNAMENTS = [lambda: mordent(False), lambda: mordent(True), None, None] + \
    music_pool([0x1D197, 0x1D198, 0x1D199, 0x1D19A, 0x1D196, 0x1D110, 0x1D111, 0x1D183, 0x1D184,
                0x1D19B, 0x1D19C, 0x1D19D], 0.6)
fill_run(0xF060, 0xF06F, ORNAMENTS)
fill_run(0xF080, 0xF096, music_pool([0x1D115, 0x1D114, 0x1D192, 0x1D193, 0x1D194, 0x1D195] +
                                    list(range(0x1D116, 0x1D11C)) + list(range(0x1D1B6, 0x1D1C1))))
_box = sans_pool(range(0x2500, 0x2580))
fill_run(0xF0B0, 0xF0BD, _box[0:14])
fill_run(0xF0C0, 0xF0CF, _box[14:30])
fill_run(0xF0D0, 0xF0E6, _box[30:53])

# Folk music: gong-and-drum syllables and playing techniques of Chinese
# instruments, as characters of a digit's height.
FOLK = ("仓才台七冬八大衣乙扎匡令龙咚嘟顷空哐呔得郎当咙的个嘣朗打崩啷扑哒另且切冲顶同吧咧嘀喳嘡嚓落丈巴"
        "一卜不倾锵将齐匝咣哪噔嘞"
        "弹挑轮扫拂勾抹托劈剔摇撮推拉吟揉滑泛颤叠赠历吐花垫飞指按压点刮泼琶分提拨擞带绰注进退上下内外弦弓"
        "顿跳连断拍滚搓捺掐抓捻拂遮拢撇提抵扣捂击敲闷闭开放快慢渐强弱中低高反正左右前后半全双单长短轻重急缓"
        "散起收合换气舌唇喉腹实虚真假音弱拨轻吹打击奏唱念白腔板眼头尾清浊颤揉绕旋转顺逆抖擦闪")
FOLK = "".join(c for i, c in enumerate(FOLK) if c not in FOLK[:i])
assert len(FOLK) >= 188, len(FOLK)


def folk(ch):
    def build():
        layer, adv = glyph_layer("cjk", ord(ch))
        return xf(layer, psMat.compose(psMat.scale(CJK_S), psMat.translate(0, 120 * CJK_S))), adv * CJK_S
    return build


_folk = [folk(c) for c in FOLK]
fill_run(0xF300, 0xF31B, _folk[0:28])
fill_run(0xF341, 0xF349, _folk[28:37])
fill_run(0xF500, 0xF53E, _folk[37:100])
fill_run(0xF480, 0xF4D7, _folk[100:188])

# A blank before the chord range, for a space inside a chord name.
glyph(0xF77F, lambda: (new_layer(), 300))


# ---------------------------------------------------------------------------
# Building the font.

# The black box each catalogue code point must fill (the first row wins where
# two rows share a glyph; their boxes differ by one unit at most).
CATALOGUE_BOXES = {}
for _row in CATALOGUE:
    CATALOGUE_BOXES.setdefault(_row["cp"], _row["box"])


def settle_box(g, box):
    """Corrects the few units that turning curves into TrueType quadratics
    can cost, so that the stored outline fills its catalogue box."""
    x0, y0, x1, y1 = g.boundingBox()
    if max(abs(a - b) for a, b in zip((x0, y0, x1, y1), box)) <= 0.5:
        return
    bx0, by0, bx1, by1 = box
    m = psMat.compose(psMat.translate(-x0, -y0), psMat.scale((bx1 - bx0) / (x1 - x0), (by1 - by0) / (y1 - y0)))
    g.transform(psMat.compose(m, psMat.translate(bx0, by0)))
    g.round()


def build_font():
    font = fontforge.font()
    font.encoding = "UnicodeFull"
    font.is_quadratic = True
    font.em = 1000
    font.ascent = 500
    font.descent = 500
    font.familyname = FAMILY
    font.fontname = PS_NAME
    font.fullname = FAMILY + " Regular"
    font.version = VERSION
    font.copyright = ("Tonlet core music font. Outlines partly derived from the DejaVu fonts "
                      "(Bitstream Vera licence, Copyright (c) 2003 Bitstream, Inc.; DejaVu changes "
                      "are in the public domain) and the Noto fonts (Copyright 2022 Google LLC, "
                      "SIL Open Font License 1.1). Licensed under the SIL Open Font License 1.1.")
    font.sfnt_names = ()
    font.appendSFNTName("English (US)", "License", "SIL Open Font License 1.1; see LICENSES")
    # a fixed unique ID: FontForge would otherwise stamp the day of the build
    font.appendSFNTName("English (US)", "UniqueID", "%s Regular %s" % (FAMILY, VERSION))
    font.os2_winascent_add = False
    font.os2_windescent_add = False
    font.os2_typoascent_add = False
    font.os2_typodescent_add = False
    font.hhea_ascent_add = False
    font.hhea_descent_add = False
    font.os2_winascent = 500
    font.os2_windescent = 500
    font.os2_typoascent = 500
    font.os2_typodescent = -500
    font.os2_typolinegap = 0
    font.hhea_ascent = 500
    font.hhea_descent = -500
    font.hhea_linegap = 0
    font.os2_use_typo_metrics = True

    notdef = font.createChar(-1, ".notdef")
    notdef.width = 500
    for cp in sorted(GLYPHS):
        builder, advance = GLYPHS[cp]
        result = builder()
        adv = None
        if isinstance(result, tuple):
            result, adv = result
        if advance is not None:
            adv = advance
        g = font.createChar(cp, "uni%04X" % cp)
        result = merge(result)
        result.addExtrema()
        result.is_quadratic = True
        g.foreground = result
        if len(g.foreground) > 0:
            g.removeOverlap()
            g.correctDirection()
            # (extrema were added before the quadratic conversion: adding
            # them to quadratic splines distorts the curves)
            g.round()
            if cp in CATALOGUE_BOXES:
                settle_box(g, CATALOGUE_BOXES[cp])
            x0, y0, x1, y1 = g.boundingBox()
            if adv is None:
                adv = x1 + max(40, 0.08 * (x1 - min(0, x0)))
        g.width = int(round(adv if adv is not None else 300))
    return font


def forbid_grid_fitting(path):
    """Gives the font a control program that switches grid fitting off.
    The outlines are meant to be used as they are, at any size; a font
    without any program would be auto-hinted by FreeType, which nudges
    near-upright edges by a unit or two."""
    from fontTools.ttLib import TTFont, newTable
    from fontTools.ttLib.tables import ttProgram
    tt = TTFont(path, recalcTimestamp=False)
    prep = newTable("prep")
    prep.program = ttProgram.Program()
    prep.program.fromAssembly(["PUSHB[ ]", "1 1", "INSTCTRL[ ]"])
    tt["prep"] = prep
    # fixed dates, so that rebuilding an unchanged font gives the same file
    tt["head"].created = tt["head"].modified = 3786825600  # 2024-01-01
    tt.save(path, reorderTables=True)


def main():
    font = build_font()
    os.makedirs(os.path.dirname(OUT_TTF), exist_ok=True)
    font.generate(OUT_TTF, flags=("opentype", "no-hints", "omit-instructions", "no-FFTM-table"))
    forbid_grid_fitting(OUT_TTF)
    print("wrote %s with %d glyphs" % (OUT_TTF, len(GLYPHS)))


if __name__ == "__main__":
    main()
