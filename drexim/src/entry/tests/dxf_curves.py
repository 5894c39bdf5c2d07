"""Prints ezdxf's view of the curves of a drawing, one line each, in world coordinates:
  CURVE kind space layer color cx cy cz ux uy uz vx vy vz t0 t1
for ARC, CIRCLE and ELLIPSE as centre + u cos t + v sin t (t from t0 to t1, radians), and
  PLINE kind space layer color closed n x y z ...
for LWPOLYLINE and POLYLINE, then "AUDIT <errors>"."""
import math
import sys

import ezdxf
from ezdxf.math import ConstructionEllipse


def nums(values):
    return " ".join("%.17g" % v for v in values)


def main(path):
    doc = ezdxf.readfile(path)
    spaces = [("MS", doc.modelspace())] + [("PS", l) for l in doc.layouts if l.is_any_paperspace]
    for space, layout in spaces:
        for e in layout:
            kind = e.dxftype()
            head = "%s %s %s %d" % (kind, space, e.dxf.layer, e.dxf.get("color", 256))
            if kind in ("ARC", "CIRCLE"):
                start, end = (e.dxf.start_angle, e.dxf.end_angle) if kind == "ARC" else (0.0, 360.0)
                c = ConstructionEllipse.from_arc(center=e.dxf.center, radius=e.dxf.radius,
                                                 extrusion=e.dxf.extrusion, start_angle=start,
                                                 end_angle=end)
            elif kind == "ELLIPSE":
                c = e.construction_tool()
            elif kind == "LWPOLYLINE":
                pts = list(e.vertices_in_wcs())
                print("PLINE %s %d %d %s" % (head, int(e.closed), len(pts),
                                             nums(v for p in pts for v in p)))
                continue
            elif kind == "POLYLINE":
                pts = list(e.points_in_wcs()) if hasattr(e, "points_in_wcs") else list(e.points())
                print("PLINE %s %d %d %s" % (head, int(e.is_closed), len(pts),
                                             nums(v for p in pts for v in p)))
                continue
            else:
                continue
            t0, t1 = c.start_param, c.end_param
            if t1 <= t0:
                t1 += 2 * math.pi
            print("CURVE %s %s" % (head, nums(list(c.center) + list(c.major_axis) +
                                             list(c.minor_axis) + [t0, t1])))
    print("AUDIT %d" % len(doc.audit().errors))


if __name__ == "__main__":
    main(sys.argv[1])
