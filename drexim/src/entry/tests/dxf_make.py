"""Writes a DXF file with ezdxf for the import tests and the import benchmark.

Usage: dxf_make.py KIND RELEASE FORMAT PATH
  KIND     basic: points and lines in both spaces on mapped layers, colours and line types,
                  two circles and an arc;
           edges: short lines, a rotated point, rays and construction lines (R2000 and later);
           lines:N  N lines of a grid in model space on a few layers and colours;
           curves:  arcs, circles and ellipses (R2000 and later) in both spaces, on layers with
                    colours and line types, up and down and in tilted planes;
           mixed:N  N entities of a grid in model space taken in turn: lines, arcs, circles,
                    polylines with a bulge, splines and inserts of a block of a line and a
                    circle, on a few layers and colours (R2000 and later).
  RELEASE  R12 or R2000;  FORMAT text or bin."""
import math
import sys

import ezdxf


def basic(doc):
    for name in ("9", "17"):
        doc.layers.add(name)
    for lt in ("DASHDOT", "CENTER"):
        if lt not in doc.linetypes:
            doc.linetypes.add(lt, pattern=[0.5, 0.25, -0.25])
    msp, psp = doc.modelspace(), doc.layout()
    msp.add_point((1, 2, 3), dxfattribs={"layer": "9", "color": 1})
    msp.add_line((0, 0, 0), (1, 1, 1), dxfattribs={"layer": "9", "color": 5, "linetype": "DASHDOT"})
    msp.add_circle((5, 5), 2, dxfattribs={"layer": "9"})
    msp.add_circle((8, 5), 1)
    msp.add_arc((0, 0), 3, 0, 90)
    psp.add_line((-5, 3), (7, 3), dxfattribs={"layer": "17", "color": 40, "linetype": "CENTER"})
    psp.add_point((4, -2), dxfattribs={"layer": "0", "color": 4})


def edges(doc):
    msp = doc.modelspace()
    msp.add_line((0, 0, 0), (0.0005, 0, 0))            # within the point tolerance: a point
    msp.add_line((10, 0, 0), (10.002, 0, 0))           # beyond it: a line
    msp.add_point((1, 0, 3), dxfattribs={"angle": 90})  # its angle only turns the display symbol
    msp.add_ray((20, 0, 0), (0, 2, 0))
    msp.add_xline((30, 0, 0), (1, 1, 0))
    msp.add_line((50, 0, 0), (50, 0, 5))               # vertical: a point in a drawing


# Cell k of a grid of 1000 columns 10 apart, centred on the origin: a million cells stay within
# 5,000 units, well inside the model dimension of an import. Past a million the grid starts again.
def cell(k):
    return (k % 1000 - 500) * 10.0, (k // 1000 % 1000 - 500) * 10.0


def lines(doc, count):
    for k in range(1, 20):
        doc.layers.add(str(k))
    msp = doc.modelspace()
    for k in range(count):
        x, y = cell(k)
        msp.add_line((x, y), (x + 7.5, y + 2.5), dxfattribs={"layer": str(k % 20), "color": 1 + k % 15})


def curves(doc):
    doc.layers.add("9", color=3, linetype="DASHED") if "DASHED" in doc.linetypes else doc.layers.add("9", color=3)
    doc.layers.add("17", color=5)
    msp, psp = doc.modelspace(), doc.layout()
    msp.add_circle((5, 5, 1), 2, dxfattribs={"layer": "9"})
    msp.add_arc((0, 0), 3, 30, 120, dxfattribs={"layer": "17", "color": 1})
    msp.add_arc((1, 2), 4, 300, 45)                                 # through 0 degrees
    msp.add_arc((5, 2, 7), 1.5, 0, 90, dxfattribs={"extrusion": (0, 0, -1)})   # clockwise from above
    msp.add_arc((2, 3, 4), 2.5, 10, 200, dxfattribs={"extrusion": (1, 1, 1)})  # a tilted plane
    msp.add_circle((1, 1, 1), 1.25, dxfattribs={"extrusion": (0.01, 0, 1)})
    psp.add_circle((-3, 4), 1, dxfattribs={"layer": "17", "color": 40})
    psp.add_arc((5, 2), 2, 0, 90, dxfattribs={"extrusion": (0, 0, -1)})
    psp.add_circle((7, -1), 0.5, dxfattribs={"extrusion": (0, 0, -1)})
    if doc.dxfversion > "AC1009":
        msp.add_ellipse((3, 4, 2), (4, 3, 0), 0.5, 0.5, 4.0, dxfattribs={"layer": "9"})
        msp.add_ellipse((0, 0, 0), (0, -2, 0), 0.25)
        msp.add_ellipse((1, 2, 3), (0, 2, -2), 0.6, 1.0, 2.0,
                        dxfattribs={"extrusion": (1, 0, 0)})
        msp.add_ellipse((4, -3, 0), (3, 1, 0), 0.5, 0.3, 2.0, dxfattribs={"extrusion": (0, 0, -1)})
        psp.add_ellipse((2, 2), (3, 0, 0), 0.5, 0, math.pi / 2, dxfattribs={"extrusion": (0, 0, -1)})


def mixed(doc, count):
    for k in range(1, 20):
        doc.layers.add(str(k))
    block = doc.blocks.new("CELL")
    block.add_line((0, 0), (2, 1))
    block.add_circle((1, 1), 0.5)
    msp = doc.modelspace()
    for k in range(count):
        x, y = cell(k)
        attribs = {"layer": str(k % 20), "color": 1 + k % 15}
        turn = k % 6
        if turn == 0:
            msp.add_line((x, y), (x + 7.5, y + 2.5), dxfattribs=attribs)
        elif turn == 1:
            msp.add_arc((x + 4, y + 4), 3, 20, 160, dxfattribs=attribs)
        elif turn == 2:
            msp.add_circle((x + 4, y + 4), 2.5, dxfattribs=attribs)
        elif turn == 3:
            points = [(x, y, 0, 0, 0), (x + 6, y, 0, 0, 0.5), (x + 6, y + 4, 0, 0, 0), (x, y + 6, 0, 0, 0)]
            msp.add_lwpolyline(points, format="xyseb", dxfattribs=attribs)
        elif turn == 4:
            msp.add_open_spline([(x, y), (x + 2, y + 5), (x + 5, y + 1), (x + 8, y + 6), (x + 9, y)],
                                dxfattribs=attribs)
        else:
            msp.add_blockref("CELL", (x + 1, y + 1), dxfattribs=dict(attribs, rotation=15 * (k % 24)))


def main(kind, release, fmt, path):
    doc = ezdxf.new(release)
    if kind == "basic":
        basic(doc)
    elif kind == "edges":
        edges(doc)
    elif kind == "curves":
        curves(doc)
    elif kind.startswith("lines:"):
        lines(doc, int(kind.split(":")[1]))
    elif kind.startswith("mixed:"):
        mixed(doc, int(kind.split(":")[1]))
    else:
        raise SystemExit("unknown kind " + kind)
    doc.saveas(path, fmt="bin" if fmt == "bin" else "asc")


if __name__ == "__main__":
    main(*sys.argv[1:5])
