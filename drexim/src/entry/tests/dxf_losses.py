"""Writes the small DXF files of the import tests of names and left-out entities.

Usage: dxf_losses.py KIND PATH
  KIND  case: lines whose line types are spelled as current files spell them ("ByLayer",
              "ByBlock", "Continuous"), on a layer of DASHED and in a block on a layer of CENTER;
        left-out: an image, a block no insert uses, a solid hatch, an arc of radius 0 and a line
              beyond the model's dimension, beside one line that is imported; PATH.handles
              lists the handles of what is left out, a line "KIND HANDLE" each;
        far: one line inside the model's dimension and three beyond it;
        in-block: an inserted block holding a line, an image, an arc of radius 0 and a line
              beyond the model's dimension; PATH.handles as for left-out;
        minsert: a line, an array insert of more copies than a model holds and a line after
              it, the insert's handle in PATH.handles;
        far-inserts: a line, and beyond the model's dimension the first insert of a block and
              two of another, the second of them the block's second placement; PATH.handles
              names them INSERT1 to INSERT3;
        attributes: a variable attribute definition in model space, one in a block and an
              insert of the block with its attribute; PATH.handles names them ATTDEF, BLOCKDEF
              and ATTRIB;
        texts: a text of one letter that is imported, and texts the import takes no text
              from: one of blanks, one of no character, one off the XY plane, and an MTEXT of
              no character; PATH.handles names them BLANK, EMPTY, SKEWED and MTEXT;
        owner-block: a LINE and a CIRCLE of ENTITIES whose owner (330) is the record of the
              block B, not that of model space; PATH.handles names them LINE, CIRCLE and the
              record RECORD;
        layouts: a LINE in model space, one in the first paper-space layout and one in a
              second layout Sheet2; PATH.handles names them MODEL, PAPER1 and PAPER2;
        paper-inserts: a LINE in model space; blocks Q (a line), P (a line and an insert of
              Q), R (a line) and U (a line); an insert of P in the first paper-space layout, one
              of R in a second layout Sheet2, and none of U;
        comma: a release 12 file of a LINE whose reals have a decimal comma and a LINE that
              is read; PATH.handles names the first BAD;
        comma-parts: the same for parts: a POLYLINE whose second VERTEX has "8,125", an
              INSERT whose ATTRIB has "3,375", and a LINE that is read; PATH.handles names them
              POLYLINE, INSERT and ATTRIB;
        faces: a LINE and 60 3DFACEs, a kind the import does not take;
        nested: 300 blocks each inserting the next, the last holding the drawing's only LINE,
              and an insert of the first; PATH.handles names the LINE and the inserts of the
              block B64, which lies deeper than the import nests details, as INSERT;
        far-xline: an XLINE whose base point lies beyond the model's dimension, as the DWG and
              DXF writers of release 13 put it, and a RAY."""
import sys

import ezdxf


def case(path):
    doc = ezdxf.new("R2000")
    for lt in ("DASHED", "CENTER"):
        if lt not in doc.linetypes:
            doc.linetypes.add(lt, pattern=[0.5, 0.25, -0.25])
    doc.layers.add("9", linetype="DASHED")
    doc.layers.add("17", linetype="CENTER")
    block = doc.blocks.new("B")
    block.add_line((0, 0), (1, 0), dxfattribs={"layer": "9", "linetype": "ByBlock"})
    msp = doc.modelspace()
    msp.add_line((0, 0), (1, 1), dxfattribs={"layer": "9", "linetype": "ByLayer"})
    msp.add_line((0, 0), (2, 1), dxfattribs={"layer": "9", "linetype": "Continuous"})
    msp.add_blockref("B", (5, 0), dxfattribs={"layer": "17", "linetype": "ByLayer"})
    doc.saveas(path)


def left_out(path):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_line((0, 0), (1, 1))
    definition = doc.add_image_def(filename="plan.png", size_in_pixel=(64, 64))
    msp.add_image(definition, insert=(0, 0), size_in_units=(6.4, 6.4))
    doc.blocks.new("UNUSED").add_line((0, 0), (3, 0))
    hatch = msp.add_hatch(color=3)
    hatch.paths.add_polyline_path([(0, 0), (4, 0), (4, 4), (0, 4)], is_closed=True)
    arc = msp.add_arc((1, 1), 0, 0, 90)
    far = msp.add_line((0, 0), (1e9, 0))
    doc.saveas(path)
    image = msp.query("IMAGE")[0]
    block = doc.blocks.get("UNUSED").block
    with open(path + ".handles", "w") as out:
        for kind, entity in (("IMAGE", image), ("HATCH", hatch), ("ARC", arc), ("LINE", far),
                             ("BLOCK", block)):
            out.write("%s %s\n" % (kind, entity.dxf.handle))


def far(path):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_line((0, 0), (1, 1))
    for k in range(3):
        msp.add_line((0, k), (1e9, k))
    doc.saveas(path)


def in_block(path):
    doc = ezdxf.new("R2000")
    block = doc.blocks.new("B")
    block.add_line((0, 0), (1, 0))
    definition = doc.add_image_def(filename="plan.png", size_in_pixel=(64, 64))
    image = block.add_image(definition, insert=(0, 0), size_in_units=(6.4, 6.4))
    arc = block.add_arc((1, 1), 0, 0, 90)
    far = block.add_line((0, 0), (1e9, 0))
    doc.modelspace().add_blockref("B", (5, 0))
    doc.saveas(path)
    with open(path + ".handles", "w") as out:
        for kind, entity in (("IMAGE", image), ("ARC", arc), ("LINE", far)):
            out.write("%s %s\n" % (kind, entity.dxf.handle))


def minsert(path):
    doc = ezdxf.new("R2000")
    doc.blocks.new("B").add_line((0, 0), (1, 0))
    msp = doc.modelspace()
    msp.add_line((0, 0), (1, 1))
    array = msp.add_blockref("B", (5, 0))
    array.grid(size=(1000, 1000), spacing=(2, 2))
    # What follows the array is not lost with it.
    msp.add_line((0, 2), (1, 3))
    doc.saveas(path)
    with open(path + ".handles", "w") as out:
        out.write("INSERT %s\n" % array.dxf.handle)


def far_inserts(path):
    doc = ezdxf.new("R2000")
    for name in ("T1", "T2"):
        doc.blocks.new(name).add_line((0, 0), (5, 5))
    msp = doc.modelspace()
    msp.add_line((0, 0), (1, 1))
    inserts = [msp.add_blockref("T1", (0, 1e9)), msp.add_blockref("T2", (10, 1e9)),
               msp.add_blockref("T2", (20, 1e9))]
    doc.saveas(path)
    with open(path + ".handles", "w") as out:
        for k, insert in enumerate(inserts):
            out.write("INSERT%d %s\n" % (k + 1, insert.dxf.handle))


def attributes(path):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    attdef = msp.add_attdef("ADM", (0, 20), dxfattribs={"height": 2.5})
    block = doc.blocks.new("B")
    block.add_line((0, 0), (10, 0))
    blockdef = block.add_attdef("ADB", (0, 1), dxfattribs={"height": 2.5})
    insert = msp.add_blockref("B", (50, 0))
    attrib = insert.add_attrib("ADB", "ATR", (50, 1), dxfattribs={"height": 2.5})
    doc.saveas(path)
    with open(path + ".handles", "w") as out:
        for kind, entity in (("ATTDEF", attdef), ("BLOCKDEF", blockdef), ("ATTRIB", attrib)):
            out.write("%s %s\n" % (kind, entity.dxf.handle))


def texts(path):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_text("A", dxfattribs={"insert": (0, 0), "height": 2.5})
    blank = msp.add_text("   ", dxfattribs={"insert": (0, 10), "height": 2.5})
    empty = msp.add_text("", dxfattribs={"insert": (0, 20), "height": 2.5})
    skewed = msp.add_text("B", dxfattribs={"insert": (0, 30), "height": 2.5,
                                           "extrusion": (0.6, 0, 0.8)})
    mtext = msp.add_mtext("", dxfattribs={"insert": (0, 40), "char_height": 2.5})
    doc.saveas(path)
    with open(path + ".handles", "w") as out:
        for kind, entity in (("BLANK", blank), ("EMPTY", empty), ("SKEWED", skewed),
                             ("MTEXT", mtext)):
            out.write("%s %s\n" % (kind, entity.dxf.handle))


def owner_block(path):
    doc = ezdxf.new("R2000")
    doc.blocks.new("B").add_line((0, 0), (1, 1))
    msp = doc.modelspace()
    line = msp.add_line((0, 0), (10, 0))
    circle = msp.add_circle((5, 5), 2)
    doc.saveas(path)
    record, space = doc.block_records.get("B").dxf.handle, msp.block_record_handle
    # The entities' owner made the block's record, as some writers leave it.
    lines = open(path).read().split("\n")
    section = None
    for i in range(0, len(lines) - 1, 2):
        if lines[i].strip() == "2" and lines[i - 2].strip() == "0" and lines[i - 1].strip() == "SECTION":
            section = lines[i + 1].strip()
        if section == "ENTITIES" and lines[i].strip() == "330" and lines[i + 1].strip() == space:
            lines[i + 1] = record
    open(path, "w").write("\n".join(lines))
    with open(path + ".handles", "w") as out:
        for kind, handle in (("LINE", line.dxf.handle), ("CIRCLE", circle.dxf.handle), ("RECORD", record)):
            out.write("%s %s\n" % (kind, handle))


def layouts(path):
    doc = ezdxf.new("R2000")
    model = doc.modelspace().add_line((0, 0), (10, 0))
    paper1 = doc.layouts.get("Layout1").add_line((1, 1), (5, 1))
    paper2 = doc.layouts.new("Sheet2").add_line((2, 2), (6, 2))
    doc.saveas(path)
    with open(path + ".handles", "w") as out:
        for kind, entity in (("MODEL", model), ("PAPER1", paper1), ("PAPER2", paper2)):
            out.write("%s %s\n" % (kind, entity.dxf.handle))


def paper_inserts(path):
    doc = ezdxf.new("R2000")
    doc.modelspace().add_line((0, 0), (10, 0))
    for name in "QPRU":
        doc.blocks.new(name).add_line((0, 0), (1, 0))
    doc.blocks.get("P").add_blockref("Q", (2, 0))
    doc.layouts.get("Layout1").add_blockref("P", (1, 1))
    doc.layouts.new("Sheet2").add_blockref("R", (2, 2))
    doc.saveas(path)


def comma(path):
    lines = lambda handle, *v: ("  0\nLINE\n  5\n%s\n  8\n0\n 10\n%s\n 20\n%s\n 30\n%s\n"
                                " 11\n%s\n 21\n%s\n 31\n%s\n" % ((handle,) + v))
    open(path, "w").write("  0\nSECTION\n  2\nENTITIES\n" + lines("1A", "1,5", "2,25", "0,0", "10,5", "7,75", "0,0") +
                          lines("1B", "1", "2", "0", "4", "2", "0") + "  0\nENDSEC\n  0\nEOF\n")
    with open(path + ".handles", "w") as out:
        out.write("BAD 1A\n")


def comma_parts(path):
    doc = ezdxf.new("R2000")
    block = doc.blocks.new("B")
    block.add_attdef("T", (0, 0), dxfattribs={"height": 1})
    block.add_line((1, 0), (2, 0))
    msp = doc.modelspace()
    polyline = msp.add_polyline2d([(0, 0), (8.125, 1), (3, 3)])
    insert = msp.add_blockref("B", (20, 20))
    attrib = insert.add_attrib("T", "w", (3.375, 20))
    msp.add_line((1, 2), (4, 2))
    doc.saveas(path)
    text = open(path).read()
    for real, comma in (("8.125", "8,125"), ("3.375", "3,375")):
        assert text.count("\n%s\n" % real) == 1
        text = text.replace("\n%s\n" % real, "\n%s\n" % comma)
    open(path, "w").write(text)
    with open(path + ".handles", "w") as out:
        out.write("POLYLINE %s\nINSERT %s\nATTRIB %s\n" % (polyline.dxf.handle, insert.dxf.handle, attrib.dxf.handle))


def faces(path):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0))
    for i in range(60):
        msp.add_3dface([(i, 0, 0), (i + 1, 0, 0), (i + 1, 1, 0), (i, 1, 0)])
    doc.saveas(path)


def nested(path):
    doc = ezdxf.new("R2000")
    n = 300
    blocks = [doc.blocks.new("B%d" % k) for k in range(n)]
    inserts = [blocks[k].add_blockref("B%d" % (k + 1), (1, 0)) for k in range(n - 1)]
    line = blocks[-1].add_line((0, 0), (10, 0))
    doc.modelspace().add_blockref("B0", (0, 0))
    doc.saveas(path)
    with open(path + ".handles", "w") as out:
        out.write("LINE %s\nINSERT %s\n" % (line.dxf.handle, inserts[64].dxf.handle))


def far_xline(path):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_xline((-70711.178119, -70710.178119), (0.707107, 0.707107))
    msp.add_ray((3, 4), (0, 1))
    doc.saveas(path)


if __name__ == "__main__":
    kinds = {"case": case, "left-out": left_out, "far": far, "in-block": in_block,
             "minsert": minsert, "far-inserts": far_inserts,
             "attributes": attributes, "texts": texts, "owner-block": owner_block,
             "layouts": layouts, "paper-inserts": paper_inserts, "comma": comma, "comma-parts": comma_parts, "faces": faces, "nested": nested,
             "far-xline": far_xline}
    kinds[sys.argv[1]](sys.argv[2])
