"""The peer side of the geometry bridge tests, with ezdxf.

  make OUT VERSION [bin]  writes curves as common drawings hold them: arcs and circles in tilted
               and mirrored planes, with thickness, ellipses, light-weight and 2D polylines with
               bulges both ways, closed, raised and mirrored, 3D polylines, and open, rational,
               closed periodic and fit-point splines (no ellipses, splines or light-weight
               polylines at R12), on layers with colours and line types
  kinds FILE   prints each model-space entity's kind with its thickness, or a POLYLINE's mode,
               counts, smoothing and vertex count, then "AUDIT <errors>"
  dump FILE N  prints, for each model-space entity in order, its kind and N + 1 world points at
               even steps of its own parameter range (a POLYLINE its vertices, a POINT its
               location), then "AUDIT <errors>"
"""
import math
import sys

import ezdxf


def steps(a, b, n):
    return [a + (b - a) * k / n for k in range(n + 1)]


def points(e, n):
    t = e.dxftype()
    if t == "LINE":
        s, f = e.dxf.start, e.dxf.end
        return [s + (f - s) * (k / n) for k in range(n + 1)]
    if t == "POINT":
        return [e.dxf.location]
    if t in ("LWPOLYLINE", "POLYLINE") and not (t == "POLYLINE" and e.is_3d_polyline):
        # Along each straight or arced segment, in world coordinates.
        out = []
        for v in e.virtual_entities():
            out += points(v, n)
        return out
    if t == "POLYLINE":
        return [v.dxf.location for v in e.vertices]
    if t == "CIRCLE":
        return list(e.vertices(steps(0.0, 360.0, n)))
    if t == "ARC":
        a, b = e.dxf.start_angle, e.dxf.end_angle
        while b <= a:
            b += 360.0
        return list(e.vertices(steps(a, b, n)))
    if t == "ELLIPSE":
        a, b = e.dxf.start_param, e.dxf.end_param
        while b <= a:
            b += 2 * math.pi
        return list(e.vertices(steps(a, b, n)))
    if t == "SPLINE" and e.control_point_count() == 0:
        return [tuple(p) for p in e.fit_points]
    if t == "SPLINE":
        bs = e.construction_tool()
        k, p = bs.knots(), bs.degree
        return list(bs.points(steps(k[p], k[len(k) - p - 1], n)))
    return []


def make(out, version, binary):
    doc = ezdxf.new(version)
    doc.layers.new("CURVES", dxfattribs={"color": 3, "linetype": "DASHED"} if "DASHED" in doc.linetypes else {"color": 3})
    doc.layers.new("OUTLINE", dxfattribs={"color": 1})
    msp = doc.modelspace()
    on = {"layer": "CURVES"}
    msp.add_arc((1, 2), 3, 20, 200, dxfattribs=dict(on, extrusion=(0.3, -0.4, 0.866)))
    msp.add_arc((1, 2, 0.5), 1.5, 300, 45, dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_arc((0, 0), 2, 10, 80, dxfattribs={"thickness": 2.5, "color": 5})
    msp.add_circle((3, -1, 2), 2, dxfattribs={"extrusion": (1, 1, 1)})
    msp.add_polyline2d([(0, 0), (4, 0), (4, 3), (1, 3)], dxfattribs={"layer": "OUTLINE"})
    p = msp.add_polyline2d([(0, 0), (4, 0), (4, 3), (1, 3)], dxfattribs={"elevation": (0, 0, 1.5)})
    p.close(True)
    p[0].dxf.bulge = 0.5
    p[2].dxf.bulge = -1.2
    p[3].dxf.bulge = 0.3
    msp.add_polyline3d([(0, 0, 0), (1, 2, 3), (4, 5, 6), (0, 0, 1)])
    if version != "R12":
        msp.add_ellipse((1, 1, 1), (3, 1, 0), 0.4, 0.5, 5.5, dxfattribs={"extrusion": (0, 0, 1)})
        msp.add_ellipse((0, 2, 0), (0, 0, 2), 0.25, 0, 2 * math.pi,
                        dxfattribs={"extrusion": (1, 0, 0)})
        msp.add_lwpolyline([(0, 0, 0, 0, 1), (2, 0, 0, 0, 0), (2, 2, 0, 0, -0.4), (0, 3, 0, 0, 0)],
                           format="xyseb", dxfattribs={"elevation": 2.0, "layer": "OUTLINE"})
        msp.add_lwpolyline([(1, 0, 0, 0, 0.7), (3, 1, 0, 0, 0), (2, 4, 0, 0, -0.5)],
                           format="xyseb", dxfattribs={"closed": True, "extrusion": (0, 0, -1)})
        cubic = [(0, 0, 0), (1, 2, 0), (3, 2, 1), (4, 0, 0), (6, 1, 0)]
        msp.add_open_spline(cubic, degree=3, dxfattribs=on)
        msp.add_rational_spline(cubic[:4], [1, 2, 0.5, 1], degree=3)
        ring = [(0, 0, 0), (4, 0, 1), (5, 3, 0), (2, 5, -1), (-1, 3, 0)]
        s = msp.add_spline(dxfattribs={"color": 6})
        s.dxf.degree = 3
        s.control_points = ring + ring[:3]
        s.knots = [float(k) for k in range(12)]
        s.dxf.flags = 1 | 2 | 8 * 0
        msp.add_spline([(0, 0, 0), (3, 4, 0), (3, 4, 2), (3, 0, 2)])
    if binary:
        doc.saveas(out, fmt="bin")
    else:
        doc.saveas(out)


def dump(path, n):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    for e in doc.modelspace():
        pts = points(e, n)
        kind = e.dxftype()
        if kind == "POLYLINE":
            kind += "3D" if e.is_3d_polyline else "2D"
        if kind == "SPLINE" and e.control_point_count() == 0:
            kind += "FIT"
        print(kind, " ".join("%.17g,%.17g,%.17g" % (p[0], p[1], p[2]) for p in pts))
    print("AUDIT %d" % len(auditor.errors))


def kinds(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    for e in doc.modelspace():
        t = e.dxftype()
        if t == "POLYLINE":
            print(t, e.get_mode(), e.dxf.m_count, e.dxf.n_count, e.dxf.smooth_type,
                  len(list(e.vertices)))
        else:
            print(t, num(e.dxf.get("thickness", 0.0) if e.dxf.is_supported("thickness") else 0.0))
    print("AUDIT %d" % len(auditor.errors))


def num(v):
    s = "%.4f" % v
    return "0.0000" if s == "-0.0000" else s


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3], len(sys.argv) > 4 and sys.argv[4] == "bin")
    elif sys.argv[1] == "kinds":
        kinds(sys.argv[2])
    elif sys.argv[1] == "dump":
        dump(sys.argv[2], int(sys.argv[3]))
