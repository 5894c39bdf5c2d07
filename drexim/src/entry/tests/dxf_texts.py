"""Texts for the text exchange tests, written or read with ezdxf.

Usage: dxf_texts.py make RELEASE FORMAT PATH   texts of every kind in paper space (drafting texts),
                                                two TEXTs in model space (space texts), a block
                                                with constant and variable attribute definitions
                                                inserted with attribute values, bad input
       dxf_texts.py fonts RELEASE PATH          one TEXT in each text style of the character-font
                                                table, of letters and signs that style's font holds
                                                beside ASCII, each of its own width factor
       dxf_texts.py view PATH                   one line "STYLE name font" per text style, then one
                                                line per TEXT, MTEXT, ATTRIB or ATTDEF as ezdxf
                                                reads it: kind, x, y, height, rotation, halign,
                                                valign, style, width factor, then the text as
                                                hexadecimal bytes of its plain characters; then
                                                "AUDIT n".
       dxf_texts.py mirrors PATH                one TEXT "F H V" for each generation flag F (0,
                                                2, 4, 6) and justification H, V, each at a point
                                                of its own, and one fitted between two points
       dxf_texts.py boxes PATH                  one line per TEXT: its characters, then the box
                                                of its capitals as ezdxf places them: x from, x
                                                to, y from, y to
       dxf_texts.py long PATH                   in paper space a TEXT of 300 characters in words
                                                of nine and a blank, and an MTEXT of 260
                                                paragraphs, and a kanji TEXT of 203 bytes;
                                                PATH.handles names them TEXT, MTEXT and KANJI
       dxf_texts.py unicode RELEASE PATH        in paper space a TEXT "Grüße" and texts of
                                                characters beyond ISO 8859-1: a Cyrillic TEXT
                                                and MTEXT and a TEXT "Ÿ"; PATH.handles names
                                                them LATIN, CYRILLIC, MCYRILLIC and Y"""
import sys

import ezdxf
from ezdxf.enums import TextEntityAlignment

# Texts measured with ezdxf's own monospace font whatever else the machine has: with matplotlib
# installed ezdxf would measure them with the real fonts, and the boxes would move.
ezdxf.options.use_matplotlib = False


def make(release, fmt, path):
    doc = ezdxf.new(release)
    for style in ("ROMANS", "SIMPLEX", "GOTHICE", "NOSUCH"):
        doc.styles.new(style, dxfattribs={"font": "txt"})
    psp = doc.layout()
    msp = doc.modelspace()
    # Alignments: (name, point)
    aligned = [
        ("LEFT", (10, 10)), ("RIGHT", (60, 10)), ("BOTTOM_CENTER", (30, 20)),
        ("MIDDLE_LEFT", (10, 30)), ("TOP_RIGHT", (60, 40)), ("MIDDLE_CENTER", (30, 50)),
        ("MIDDLE", (30, 60)),
    ]
    for k, (name, at) in enumerate(aligned):
        t = psp.add_text("A%d %s" % (k, name.lower()), dxfattribs={"height": 2.5 + k, "rotation": 15.0 * k,
                                                                  "style": "ROMANS", "layer": "0"})
        t.set_placement(at, align=TextEntityAlignment[name])
    psp.add_text("backwards", dxfattribs={"insert": (80, 10), "height": 3, "text_generation_flag": 2,
                                          "style": "SIMPLEX"})
    psp.add_text("backwards right", dxfattribs={"height": 3, "text_generation_flag": 2,
                                                "style": "SIMPLEX"}).set_placement(
        (60, 70), align=TextEntityAlignment.RIGHT)
    psp.add_text("upside down", dxfattribs={"insert": (60, 80), "height": 3, "text_generation_flag": 4})
    psp.add_text("slanted", dxfattribs={"insert": (80, 20), "height": 3, "oblique": 15.0,
                                        "width": 0.8, "style": "GOTHICE"})
    psp.add_text("%%c10 %%p0.1 45%%d 50%%% \\U+00e9t\u00e9", dxfattribs={"insert": (80, 30), "height": 2.5})
    psp.add_text("unknown style", dxfattribs={"insert": (80, 40), "height": 2.5, "style": "NOSUCH"})
    psp.add_text("   ", dxfattribs={"insert": (80, 50), "height": 2.5})
    psp.add_text("x" * 200, dxfattribs={"insert": (80, 60), "height": 2.5})
    m = psp.add_mtext("{\\fArial|b1;Line 1}\\PLine \\{2\\}\\P\\A1;x\\S1/2;y",
                      dxfattribs={"insert": (100, 10), "char_height": 4, "attachment_point": 7,
                                  "style": "SIMPLEX"})
    m.dxf.text_direction = (0, 1, 0)
    psp.add_mtext("unbalanced {\\H2;brace", dxfattribs={"insert": (100, 40), "char_height": 2,
                                                         "attachment_point": 5})
    psp.add_mtext("turned", dxfattribs={"insert": (100, 70), "char_height": 2, "rotation": 30})
    # Model space: space texts.
    msp.add_text("space text", dxfattribs={"insert": (1, 2, 3), "height": 5})
    msp.add_text("tilted", dxfattribs={"insert": (1, 2, 3), "height": 5, "extrusion": (0.5, 0, 0.866)})
    # A block with a constant and a variable attribute definition, inserted in paper space.
    block = doc.blocks.new("TAG")
    block.add_line((0, 0), (10, 0))
    block.add_attdef("CONST", (0, 2), "fixed", dxfattribs={"height": 2, "flags": 2})
    block.add_attdef("VAR", (0, 5), "default", dxfattribs={"height": 2})
    insert = psp.add_blockref("TAG", (120, 60))
    insert.add_attrib("VAR", "value", (120, 65), dxfattribs={"height": 2})
    insert.add_attrib("HIDDEN", "secret", (120, 70), dxfattribs={"height": 2, "flags": 1})
    if fmt == "bin":
        doc.saveas(path, fmt="bin")
    else:
        doc.saveas(path)


# Per text style, a text of characters its host font draws in places of its own, and its width
# factor.
FONT_TEXTS = (
    ("STANDARD", "std \u00e9\u00df\u00b0", 0.75),
    ("ISO", "iso \u00f1\u00c7\u00b1", 1.3),
    ("ROMANS", "roman \u00a2\u00a6\u00ac\u00b0\u00b1\u00d8", 0.9),
    ("SIMPLEX", "simplex \u00e4\u00e5\u00d6\u00c4\u00c5\u00e9\u00fc", 1.0),
    ("GOTHICE", "gothic \u00dc\u00a7\u00d6\u00e4\u00fc\u00f6\u00c4\u00df", 1.15),
    ("ITALICC", "italic \u00e9\u00a3\u00a7\u00e7\u00e0\u00e8\u00f2\u00b0\u00ec", 0.6),
)


def fonts(release, path):
    doc = ezdxf.new(release)
    psp = doc.layout()
    for k, (style, text, width) in enumerate(FONT_TEXTS):
        if style not in doc.styles:
            doc.styles.new(style, dxfattribs={"font": "txt"})
        psp.add_text(text, dxfattribs={"insert": (10, 10 + 10 * k), "height": 2.5, "style": style,
                                       "width": width})
    doc.saveas(path)


# Every column by the rows the host keeps apart. Bottom (1) and middle (4) are measured from the
# descenders, which the host does not know: it sets them on the baseline and the middle row.
JUSTIFIED = [(h, v) for v in (0, 2, 3) for h in range(3)]


def mirrors(path):
    doc = ezdxf.new("R2000")
    psp = doc.layout()
    for i, flag in enumerate((0, 2, 4, 6)):
        for k, (h, v) in enumerate(JUSTIFIED):
            at = (20.0 + 40 * k, 20.0 + 20 * i)
            psp.add_text("%d %d %d" % (flag, h, v), dxfattribs={
                "height": 3, "text_generation_flag": flag, "halign": h, "valign": v,
                "insert": at, "align_point": at})
        at = (20.0 + 40 * len(JUSTIFIED), 20.0 + 20 * i)
        psp.add_text("%d 5 0" % flag, dxfattribs={
            "height": 3, "text_generation_flag": flag, "halign": 5, "valign": 0,
            "insert": at, "align_point": (at[0] + 30, at[1])})
    doc.saveas(path)


def boxes(path):
    from ezdxf import disassemble
    from ezdxf.entities import get_font_name
    from ezdxf.tools import fonts

    # The same boxes with or without matplotlib: its font metrics would move them.
    ezdxf.options.use_matplotlib = False
    doc = ezdxf.readfile(path)
    for layout in [doc.modelspace()] + [l for l in doc.layouts if l.is_any_paperspace]:
        for e in layout.query("TEXT"):
            vs = list(disassemble.make_primitive(e).vertices())
            xs, ys = [p.x for p in vs], [p.y for p in vs]
            low, high = min(ys), max(ys)
            # The box holds the descenders below the baseline, above it when upside down.
            d = fonts.make_font(get_font_name(e), e.dxf.height, e.dxf.width).measurements
            if e.is_upside_down:
                high -= d.descender_height
            else:
                low += d.descender_height
            print("%s|%.12g %.12g %.12g %.12g" % (e.dxf.text, min(xs), max(xs), low, high))


def view(path):
    doc = ezdxf.readfile(path)
    for style in doc.styles:
        print("STYLE %s %s" % (style.dxf.name, style.dxf.get("font", "-") or "-"))
    layouts = [doc.modelspace()] + [l for l in doc.layouts if l.is_any_paperspace]
    rows = []

    def text_row(kind, e, content):
        at = e.dxf.insert
        if e.dxftype() != "MTEXT" and (e.dxf.halign or e.dxf.valign):
            at = e.dxf.align_point
        halign = e.dxf.get("halign", 0) if e.dxftype() != "MTEXT" else e.dxf.attachment_point
        valign = e.dxf.get("valign", 0) if e.dxftype() != "MTEXT" else 0
        height = e.dxf.char_height if e.dxftype() == "MTEXT" else e.dxf.height
        rotation = e.dxf.get("rotation", 0.0)
        rows.append("%s %.12g %.12g %.12g %.12g %d %d %s %s %s" % (
            kind, at[0], at[1], height, rotation, halign, valign, e.dxf.get("style", "STANDARD"),
            e.dxf.get("width", 1.0), content.encode("latin-1", "replace").hex() or "-"))

    for layout in layouts:
        for e in layout:
            kind = e.dxftype()
            if kind == "TEXT":
                text_row(kind, e, e.dxf.text)
            elif kind == "MTEXT":
                text_row(kind, e, e.plain_text())
            elif kind == "INSERT":
                for a in e.attribs:
                    text_row("ATTRIB", a, a.dxf.text)
    for row in rows:
        print(row)
    print("AUDIT %d" % len(doc.audit().errors))


def unicode(release, path):
    doc = ezdxf.new(release)
    psp = doc.layout()
    latin = psp.add_text("Gr\u00fc\u00dfe", dxfattribs={"insert": (0, 0), "height": 2.5})
    cyrillic = psp.add_text("\u041f\u043e\u0434\u043f.", dxfattribs={"insert": (0, 10), "height": 2.5})
    mcyrillic = psp.add_mtext("\u0414\u0430\u0442\u0430", dxfattribs={"insert": (0, 20), "char_height": 2.5})
    y = psp.add_text("\u0178", dxfattribs={"insert": (0, 30), "height": 2.5})
    doc.saveas(path)
    with open(path + ".handles", "w") as out:
        for kind, e in (("LATIN", latin), ("CYRILLIC", cyrillic), ("MCYRILLIC", mcyrillic), ("Y", y)):
            out.write("%s %s\n" % (kind, e.dxf.handle))


def long(path):
    doc = ezdxf.new("R2000")
    psp = doc.layout()
    text = psp.add_text(" ".join("w%08d" % k for k in range(30)),
                        dxfattribs={"insert": (0, 0), "height": 2.5})
    mtext = psp.add_mtext("\\P".join("p%d" % k for k in range(260)),
                          dxfattribs={"insert": (0, 50), "char_height": 2.5})
    # A kanji text: a double-byte character, one of a single byte, then 100 letters of two
    # bytes each, 203 bytes in all.
    kanji = psp.add_text("\\M+18140\\U+00E9" + "".join(chr(65 + k % 26) for k in range(100)),
                         dxfattribs={"insert": (0, 100), "height": 2.5})
    doc.saveas(path)
    with open(path + ".handles", "w") as out:
        out.write("TEXT %s\nMTEXT %s\nKANJI %s\n" % (text.dxf.handle, mtext.dxf.handle, kanji.dxf.handle))


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3], sys.argv[4])
    elif sys.argv[1] == "fonts":
        fonts(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == "mirrors":
        mirrors(sys.argv[2])
    elif sys.argv[1] == "boxes":
        boxes(sys.argv[2])
    elif sys.argv[1] == "long":
        long(sys.argv[2])
    elif sys.argv[1] == "unicode":
        unicode(sys.argv[2], sys.argv[3])
    else:
        view(sys.argv[2])
