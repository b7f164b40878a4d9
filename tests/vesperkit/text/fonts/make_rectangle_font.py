#!/usr/bin/python3
"""Writes rectangle_font.ttf: a tiny TrueType font whose glyphs are plain rectangles, so that the
pixels a renderer must ink are worked out by hand.

The em is 1024 units, so at an em of 64 pixels one pixel is 16 units and every edge below lies on a
pixel boundary. winAscent + winDescent = 1024 (ascent 832 = 52 px at em 64).

  'A' (U+0041)  advance 512, ink x 128..384, y 0..512        -> at em 64: x 8..24, 32 px above the baseline
  'i' (U+0069)  advance 512, ink x 0..512,   y -128..256     -> at em 64: the whole advance, 8 px below
  U+554A (CP936 B0 A1) advance 1024, ink x 64..960, y -128..768 -> at em 64: x 4..60, 8 px below, 48 above
Underline: 128 units below the baseline, 64 thick (8 px, 4 px at em 64).
Strike-out: 384 units above the baseline, 64 thick (24 px, 4 px at em 64).

Run with the system Python and python3-fonttools: /usr/bin/python3 make_rectangle_font.py (writes beside this script).
"""
import os

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen


def rectangle(x0, y0, x1, y1):
    pen = TTGlyphPen(None)
    # Clockwise, as TrueType wants filled contours.
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()
    return pen.glyph()


def empty():
    return TTGlyphPen(None).glyph()


def main():
    order = [".notdef", "A", "i", "uni554A"]
    builder = FontBuilder(1024, isTTF=True)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap({0x41: "A", 0x69: "i", 0x554A: "uni554A"})
    builder.setupGlyf({
        ".notdef": empty(),
        "A": rectangle(128, 0, 384, 512),
        "i": rectangle(0, -128, 512, 256),
        "uni554A": rectangle(64, -128, 960, 768),
    })
    builder.setupHorizontalMetrics({".notdef": (512, 0), "A": (512, 128), "i": (512, 0), "uni554A": (1024, 64)})
    builder.setupHorizontalHeader(ascent=832, descent=-192)
    builder.setupNameTable({"familyName": "Rectangles", "styleName": "Regular"})
    builder.setupOS2(sTypoAscender=832, sTypoDescender=-192, usWinAscent=832, usWinDescent=192,
                     yStrikeoutPosition=384, yStrikeoutSize=64)
    builder.setupPost(underlinePosition=-128, underlineThickness=64)
    builder.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), "rectangle_font.ttf"))


if __name__ == "__main__":
    main()
