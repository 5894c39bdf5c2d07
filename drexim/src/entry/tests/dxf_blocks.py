"""Blocks and inserts for the import tests, written and read back with ezdxf.

  dxf_blocks.py make KIND RELEASE FORMAT PATH
      KIND blocks: blocks of lines, circles and arcs on layers with colours and line types, one
                   with a base point away from the origin, one inserting two others, an anonymous
                   one and two whose names agree in their first 15 characters; inserts turned,
                   scaled, mirrored, seen from below and tilted, a 3 x 2 array, in both spaces;
           flat:   the same without the tilted insert;
           deep:   a chain of 100 nested blocks and two blocks that insert each other;
           stretched: model-space inserts of a block of lines with three different scales, one of
                   them negative;
           bad:    a block that inserts itself and an insert of a block the file does not hold,
                   beside a good insert and a line.
  dxf_blocks.py view PATH
      every line and arc the drawing shows, inserts taken apart down to their lines and arcs, in
      world coordinates: "LINE space layer colour x0 y0 z0 x1 y1 z1" (colour 0 for BYBLOCK) and
      "ARC space layer colour c u v t0 t1" (the points c + u cos t + v sin t); then
      "INSERTS space count" (inserts and array copies at the top of each space) and
      "AUDIT <errors>"."""
import math
import sys

import ezdxf
from ezdxf.math import ConstructionEllipse

from dxf_curves import nums


def layers(doc):
    doc.layers.add("9", color=3, linetype="CENTER" if "CENTER" in doc.linetypes else "CONTINUOUS")
    doc.layers.add("17", color=5)


def bolt(doc, name, base):
    b = doc.blocks.new(name, base_point=base)
    b.add_line((0, 0), (4, 0), dxfattribs={"layer": "9", "color": 1})
    b.add_line((4, 0), (4, 2), dxfattribs={"layer": "17", "color": 0})
    b.add_circle((2, 1), 0.5, dxfattribs={"layer": "9", "color": 4})
    b.add_arc((1, 1), 1.5, 30, 150, dxfattribs={"layer": "17", "color": 2})
    return b


def blocks(doc, tilted=True):
    if "CENTER" not in doc.linetypes:
        doc.linetypes.add("CENTER", pattern=[2.0, 1.25, -0.25, 0.25, -0.25])
    layers(doc)
    bolt(doc, "BOLT", (1, 1, 0))
    bolt(doc, "NUT", (0, 0, 0))
    pair = doc.blocks.new("PAIR")
    pair.add_blockref("BOLT", (0, 0), dxfattribs={"layer": "9", "color": 6})
    pair.add_blockref("NUT", (10, 0), dxfattribs={"rotation": 90, "layer": "17", "color": 3})
    pair.add_line((0, -1), (10, -1), dxfattribs={"layer": "9", "color": 1})
    anon = doc.blocks.new_anonymous_block()
    anon.add_line((0, 0), (1, 1), dxfattribs={"layer": "9", "color": 2})
    for suffix in ("1", "2"):
        long = doc.blocks.new("A_LONG_BLOCK_NAME_" + suffix)
        long.add_line((0, 0), (0, 3), dxfattribs={"layer": "17", "color": 1})
    doc.blocks.new("EMPTY")

    msp, psp = doc.modelspace(), doc.layout()
    msp.add_blockref("BOLT", (10, 0, 0), dxfattribs={"rotation": 30, "xscale": 2, "yscale": 2,
                                                     "zscale": 2, "color": 5})
    msp.add_blockref("PAIR", (0, 20, 1), dxfattribs={"layer": "17"})
    msp.add_blockref("BOLT", (40, 0), dxfattribs={"rotation": 90, "column_count": 3,
                                                 "row_count": 2, "column_spacing": 10,
                                                 "row_spacing": 5, "color": 2})
    msp.add_blockref("NUT", (0, -20, 0), dxfattribs={"xscale": -1, "color": 1})
    if tilted:
        msp.add_blockref("NUT", (5, 5, 5), dxfattribs={"extrusion": (0.6, 0, 0.8), "rotation": 20})
    msp.add_blockref(anon.name, (60, 60))
    msp.add_blockref("A_LONG_BLOCK_NAME_1", (70, 0))
    msp.add_blockref("A_LONG_BLOCK_NAME_2", (80, 0))
    msp.add_blockref("EMPTY", (90, 0))
    psp.add_blockref("BOLT", (50, 50), dxfattribs={"rotation": 45, "xscale": -1.5, "yscale": 1.5})
    psp.add_blockref("NUT", (20, 10), dxfattribs={"extrusion": (0, 0, -1), "rotation": 30})
    psp.add_blockref("NUT", (30, 10), dxfattribs={"xscale": -1, "yscale": -1, "rotation": 10})
    psp.add_blockref("PAIR", (0, 0), dxfattribs={"yscale": -1, "xscale": 1, "rotation": 15})
    psp.add_line((0, 0), (5, 5), dxfattribs={"layer": "9"})


def bad(doc):
    layers(doc)
    loop = doc.blocks.new("LOOP")
    loop.add_line((0, 0), (2, 0), dxfattribs={"layer": "9", "color": 1})
    loop.add_blockref("LOOP", (5, 5))
    bolt(doc, "BOLT", (0, 0, 0))
    msp = doc.modelspace()
    msp.add_blockref("LOOP", (0, 0))
    msp.add_blockref("MISSING", (3, 3))
    msp.add_blockref("BOLT", (20, 0))
    msp.add_line((0, 10), (5, 10), dxfattribs={"layer": "17", "color": 3})


def deep(doc):
    """A chain of 100 blocks each inserting the next, and two blocks inserting each other."""
    layers(doc)
    for k in range(100):
        b = doc.blocks.new("D%d" % k)
        b.add_line((0, 0), (1, 0), dxfattribs={"layer": "9", "color": 1})
        if k < 99:
            b.add_blockref("D%d" % (k + 1), (1, 1))
    for name, other in (("P", "Q"), ("Q", "P")):
        doc.blocks.new(name).add_blockref(other, (2, 0))
    msp = doc.modelspace()
    msp.add_blockref("D0", (0, 0))
    msp.add_blockref("P", (0, 10))
    msp.add_line((0, 30), (5, 30), dxfattribs={"layer": "17", "color": 3})


def huge(doc):
    """An array of 32767 x 32767 copies beside a small one and a line."""
    layers(doc)
    bolt(doc, "BOLT", (0, 0, 0))
    msp = doc.modelspace()
    msp.add_blockref("BOLT", (0, 0), dxfattribs={"column_count": 32767, "row_count": 32767,
                                                "column_spacing": 0.01, "row_spacing": 0.01})
    msp.add_blockref("BOLT", (20, 0), dxfattribs={"column_count": 2, "row_count": 2,
                                                 "column_spacing": 10, "row_spacing": 10})
    msp.add_line((0, 30), (5, 30), dxfattribs={"layer": "17", "color": 3})


def zero(doc):
    """Inserts of zero scales in both spaces, and a block whose name is only $ signs."""
    layers(doc)
    bolt(doc, "BOLT", (0, 0, 0))
    bolt(doc, "$$", (0, 0, 0))
    msp, psp = doc.modelspace(), doc.layout()
    msp.add_blockref("BOLT", (0, 0), dxfattribs={"xscale": 0, "yscale": 0, "zscale": 0})
    msp.add_blockref("$$", (10, 0))
    psp.add_blockref("BOLT", (0, 0), dxfattribs={"xscale": 0, "yscale": 0})
    psp.add_blockref("BOLT", (10, 0))
    msp.add_line((0, 30), (5, 30), dxfattribs={"layer": "17", "color": 3})


def stretched(doc):
    """Model-space inserts whose x, y and z scales differ, one of them mirroring."""
    layers(doc)
    rod = doc.blocks.new("ROD", base_point=(1, 0, 0))
    rod.add_line((0, 0, 0), (4, 0, 0), dxfattribs={"layer": "9", "color": 1})
    rod.add_line((0, 0, 0), (1, 2, 3), dxfattribs={"layer": "9", "color": 1})
    msp = doc.modelspace()
    msp.add_blockref("ROD", (5, 7, 0), dxfattribs={"rotation": 30, "xscale": 1, "yscale": 2, "zscale": 3})
    msp.add_blockref("ROD", (-5, 2, 1), dxfattribs={"rotation": 120, "xscale": -0.5, "yscale": 2, "zscale": 4})


def command(argv, makers, view):
    """The command line of these scripts: "view PATH", or "make KIND RELEASE FORMAT PATH" with a
    maker of `makers` by KIND, written as text or binary."""
    if argv[1] == "view":
        view(argv[2])
        return
    kind, release, fmt, path = argv[2:6]
    doc = ezdxf.new(release)
    makers[kind](doc)
    if fmt == "bin":
        doc.saveas(path, fmt="bin")
    else:
        doc.saveas(path)


def emit(space, e, layer, colour):
    kind = e.dxftype()
    if kind == "LINE":
        print("LINE %s %s %d %s" % (space, layer, colour,
                                    nums(list(e.dxf.start) + list(e.dxf.end))))
        return
    if kind in ("CIRCLE", "ARC"):
        start, end = (0, 360) if kind == "CIRCLE" else (e.dxf.start_angle, e.dxf.end_angle)
        c = ConstructionEllipse.from_arc(center=e.dxf.center, radius=e.dxf.radius,
                                         extrusion=e.dxf.extrusion, start_angle=start,
                                         end_angle=end)
    elif kind == "ELLIPSE":
        c = e.construction_tool()
    else:
        return
    t0, t1 = c.start_param, c.end_param
    if t1 <= t0:
        t1 += 2 * math.pi
    print("ARC %s %s %d %s" % (space, layer, colour,
                               nums(list(c.center) + list(c.major_axis) + list(c.minor_axis) +
                                    [t0, t1])))


def resolved(doc, colour, layer):
    """A colour BYLAYER as the layer's colour."""
    if colour == 256 and layer in doc.layers:
        return abs(doc.layers.get(layer).color)
    return colour


def walk(space, e, layer, colour, depth):
    """Emits an entity with its layer and colour as an insert gives them: a block's entity on
    layer 0 takes the insert's layer."""
    colour = resolved(e.doc, colour, layer)
    if e.dxftype() != "INSERT":
        emit(space, e, layer, colour)
        return
    if depth > 16:
        return
    copies = list(e.multi_insert()) if e.mcount > 1 else [e]
    for copy in copies:
        for part in copy.virtual_entities():
            part_layer = part.dxf.layer
            # Colour BYBLOCK is printed as 0: the host gives such an entity the colour of the
            # first insert of its block.
            part_colour = part.dxf.get("color", 256)
            walk(space, part, part_layer if part_layer != "0" else layer, part_colour, depth + 1)


def view(path):
    doc = ezdxf.readfile(path)
    spaces = [("MS", doc.modelspace())] + [("PS", l) for l in doc.layouts if l.is_any_paperspace]
    for space, layout in spaces:
        inserts = 0
        for e in layout:
            if e.dxftype() == "INSERT":
                if e.dxf.name not in doc.blocks or e.dxf.name == "LOOP":
                    continue
                inserts += e.mcount
            walk(space, e, e.dxf.layer, e.dxf.get("color", 256), 0)
        print("INSERTS %s %d" % (space, inserts))
    print("AUDIT %d" % len(doc.audit().errors))


def main(argv):
    command(argv, {"blocks": blocks, "flat": lambda d: blocks(d, tilted=False), "bad": bad, "deep": deep,
                  "huge": huge, "zero": zero, "stretched": stretched}, view)


if __name__ == "__main__":
    main(sys.argv)
