"""Hatches and solids for the import tests, written and read back with ezdxf.

  dxf_hatches.py make KIND RELEASE FORMAT PATH
      KIND hatches: hatches on layers with colours: a polyline outline with a bulge around a
                    circle hole, an outline of lines and arcs turning both ways, one with an
                    elliptic edge, one seen from below, one with an elliptic edge of 45 degrees,
                    in pattern ANSI31, SOLID and one the pattern table does not name; a solid and a line beside them;
           bad:     a hatch whose boundary does not close and one with a spline edge, beside a
                    good hatch and a line.
  dxf_hatches.py view PATH
      per hatch "HATCH layer colour pattern paths", per path "PATH", then its edges in world
      coordinates seen from above: "LINE x0 y0 x1 y1" or "ARC cx cy ux uy vx vy t0 t1" (the points
      c + u cos t + v sin t); then "AUDIT <errors>"."""
import math
import random
import sys

import ezdxf
from ezdxf.math import Vec3, bulge_to_arc

from dxf_blocks import command
from dxf_curves import nums


def layers(doc):
    doc.layers.add("9", color=3)
    doc.layers.add("17", color=5)


def hatches(doc):
    layers(doc)
    msp = doc.modelspace()
    h = msp.add_hatch(dxfattribs={"layer": "9", "color": 1})
    h.set_pattern_fill("ANSI31", scale=0.5)
    h.paths.add_polyline_path([(0, 0, 0), (10, 0, 0.5), (10, 8, 0), (0, 8, 0)], is_closed=True,
                              flags=1)
    hole = h.paths.add_edge_path(flags=16)
    hole.add_arc((5, 4), 2, 0, 360)
    s = msp.add_hatch(dxfattribs={"layer": "17", "color": 5})
    edges = s.paths.add_edge_path(flags=1)
    edges.add_line((20, 0), (30, 0))
    edges.add_arc((30, 3), 3, 270, 90, ccw=True)
    edges.add_line((30, 6), (24, 6))
    edges.add_arc((22, 6), 2, 0, 180, ccw=True)
    edges.add_line((20, 6), (20, 0))
    e = msp.add_hatch(dxfattribs={"color": 3})
    e.set_pattern_fill("NOT_IN_TABLE", scale=1)
    path = e.paths.add_edge_path(flags=1)
    path.add_ellipse((45, 5), (5, 0), 0.5, 0, 180, ccw=True)
    path.add_line((40, 5), (50, 5))
    cw = msp.add_hatch(dxfattribs={"color": 2})
    path = cw.paths.add_edge_path(flags=1)
    c = math.cos(math.radians(30)) * 3
    path.add_arc((63, 0), 3, 30, 150, ccw=False)
    path.add_line((63 - c, 1.5), (63 + c, 1.5))
    # Seen from below, as a mirrored drawing holds it: a bulged outline and a hole of an
    # elliptic arc and a line.
    m = msp.add_hatch(dxfattribs={"extrusion": (0, 0, -1)})
    m.paths.add_polyline_path([(70, 0, 0), (76, 0, 0.4), (76, 4, 0), (70, 4, 0)], is_closed=True,
                              flags=1)
    path = m.paths.add_edge_path(flags=16)
    path.add_ellipse((73, 2), (1.5, 0), 0.5, 0, 180, ccw=True)
    path.add_line((71.5, 2), (74.5, 2))
    # An elliptic edge from 0 to 45 degrees holds angles, not parameters: the lines close it at
    # the point the angle of 45 degrees gives.
    q = msp.add_hatch(dxfattribs={"color": 3})
    path = q.paths.add_edge_path(flags=1)
    end = path.add_ellipse((90, 0), (10, 0), 0.5, 0, 45, ccw=True).construction_tool().end_point
    path.add_line((end.x, end.y), (90, 0))
    path.add_line((90, 0), (100, 0))
    # A clockwise elliptic edge holds the angles of its ends as seen from below.
    w = msp.add_hatch(dxfattribs={"color": 5})
    path = w.paths.add_edge_path(flags=1)
    arc = path.add_ellipse((110, 0), (10, 0), 0.5, 0, 60, ccw=False).construction_tool()
    path.add_line((arc.end_point.x, arc.end_point.y), (110, 0))
    path.add_line((110, 0), (arc.start_point.x, arc.start_point.y))
    # The fill colour of a pattern is the entity's colour.
    for hatch, colour in ((h, 1), (s, 5), (e, 3), (cw, 2), (m, 2), (q, 3), (w, 5)):
        hatch.dxf.color = colour
    msp.add_solid([(0, 20), (4, 20), (0, 24), (4, 24)], dxfattribs={"color": 1})
    msp.add_line((0, 30), (5, 30), dxfattribs={"layer": "9"})


def bad(doc):
    layers(doc)
    msp = doc.modelspace()
    open_ = msp.add_hatch(dxfattribs={"color": 1})
    path = open_.paths.add_edge_path(flags=1)
    path.add_line((0, 0), (10, 0))
    path.add_line((10, 0), (10, 10))
    path.add_line((10, 10), (0, 9))
    spline = msp.add_hatch(dxfattribs={"color": 1})
    path = spline.paths.add_edge_path(flags=1)
    path.add_line((20, 0), (30, 0))
    path.add_spline(control_points=[(30, 0), (32, 5), (25, 8), (20, 0)], degree=3)
    good = msp.add_hatch(dxfattribs={"color": 5})
    good.paths.add_polyline_path([(40, 0), (44, 0), (44, 4)], is_closed=True, flags=1)
    msp.add_line((0, 30), (5, 30), dxfattribs={"layer": "9"})
    for hatch in (open_, spline):
        hatch.dxf.color = 1
    good.dxf.color = 5


def hostile(doc, n=8000):
    """Polyline paths of one vertex and of none, an edge path of no edge, a square of 4 n edges
    (32000 by default) given out of order, beside a good hatch and a line."""
    layers(doc)
    msp = doc.modelspace()
    for vertices in ([(0, 0)], []):
        msp.add_hatch(dxfattribs={"color": 1}).paths.add_polyline_path(vertices, is_closed=True, flags=1)
    msp.add_hatch(dxfattribs={"color": 1}).paths.add_edge_path(flags=1)
    path = msp.add_hatch(dxfattribs={"color": 1}).paths.add_edge_path(flags=1)
    corners = [(0, 0), (500, 0), (500, 500), (0, 500)]
    points = []
    for k in range(4):
        (x0, y0), (x1, y1) = corners[k], corners[(k + 1) % 4]
        points += [(x0 + (x1 - x0) * j / n, y0 + (y1 - y0) * j / n) for j in range(n)]
    edges = [(points[j], points[(j + 1) % len(points)]) for j in range(len(points))]
    rest = edges[1:]
    random.Random(7).shuffle(rest)
    for a, b in [edges[0]] + rest:
        path.add_line(a, b)
    good = msp.add_hatch(dxfattribs={"color": 5})
    good.paths.add_polyline_path([(40, 0), (44, 0), (44, 4)], is_closed=True, flags=1)
    msp.add_line((0, 30), (5, 30), dxfattribs={"layer": "9"})


def arc_row(ocs, c, u, v, t0, t1):
    if t1 <= t0:
        t1 += 2 * math.pi
    c, u, v = (ocs.to_wcs(Vec3(p)) for p in (c, u, v))
    return "ARC " + nums([c[0], c[1], u[0], u[1], v[0], v[1], t0, t1])


def line_row(ocs, a, b):
    a, b = ocs.to_wcs(Vec3(a)), ocs.to_wcs(Vec3(b))
    return "LINE " + nums([a.x, a.y, b.x, b.y])


def path_rows(ocs, path):
    rows = []
    if path.type == ezdxf.entities.BoundaryPathType.POLYLINE:
        verts = [(Vec3(x, y, 0), b) for x, y, b in path.vertices]
        if path.is_closed:
            verts.append(verts[0])
        for (p, bulge), (q, _) in zip(verts, verts[1:]):
            if abs(bulge) < 1e-12:
                rows.append(line_row(ocs, p, q))
                continue
            centre, start, end, radius = bulge_to_arc(p, q, bulge)
            rows.append(arc_row(ocs, centre, (radius, 0), (0, radius), start, end))
        return rows
    for edge in path.edges:
        kind = edge.EDGE_TYPE
        if kind == "LineEdge":
            rows.append(line_row(ocs, edge.start, edge.end))
        elif kind == "ArcEdge":
            c = edge.construction_tool()
            t0, t1 = math.radians(c.start_angle), math.radians(c.end_angle)
            r = c.radius
            rows.append(arc_row(ocs, c.center, (r, 0), (0, r), t0, t1))
        elif kind == "EllipseEdge":
            c = edge.construction_tool()
            rows.append(arc_row(ocs, c.center, c.major_axis, c.minor_axis, c.start_param,
                                c.end_param))
        else:
            rows.append("SPLINE")
    return rows


def view(path):
    doc = ezdxf.readfile(path)
    for h in doc.modelspace().query("HATCH"):
        name = "SOLID" if h.dxf.solid_fill else h.dxf.pattern_name
        print("HATCH %s %d %s %d" % (h.dxf.layer, h.dxf.color, name, len(h.paths)))
        for p in h.paths:
            print("PATH")
            for row in path_rows(h.ocs(), p):
                print(row)
    print("AUDIT %d" % len(doc.audit().errors))


def main(argv):
    command(argv, {"hatches": hatches, "bad": bad, "hostile": hostile,
                   "hostile-eighth": lambda doc: hostile(doc, 1000)}, view)


if __name__ == "__main__":
    main(sys.argv)
