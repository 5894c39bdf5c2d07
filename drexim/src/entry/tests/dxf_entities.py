"""Prints the lines, points, arcs and texts of a DXF file's model space, one a line:
    line X1 Y1 Z1 X2 Y2 Z2 | point X Y Z | arc CX CY CZ R START END | text X Y Z
with reals in their shortest exact form."""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    kind = e.dxftype()
    if kind == "LINE":
        values = [*e.dxf.start, *e.dxf.end]
    elif kind == "POINT":
        values = [*e.dxf.location]
    elif kind == "ARC":
        values = [*e.dxf.center, e.dxf.radius, e.dxf.start_angle, e.dxf.end_angle]
    elif kind == "TEXT":
        values = [*e.dxf.insert]
    else:
        continue
    print(kind.lower(), *(repr(float(v)) for v in values))
