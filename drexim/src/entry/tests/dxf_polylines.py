"""Polylines, solids and splines for the import tests, written and read back with ezdxf.

  dxf_polylines.py make KIND RELEASE FORMAT PATH
      KIND polylines: LWPOLYLINEs and POLYLINEs with bulges and widths, open and closed, raised,
                      mirrored and tilted, in model space; shapes, lines and solids in paper space,
                      with a TRACE and a 3DFACE;
           splines:   open, closed, rational and fit-point splines (at R12 a spline-fit POLYLINE,
                      and in model space two spline-fit 3D POLYLINEs, quadratic and cubic);
           bezier:    a spline-fit 3D POLYLINE of the Bezier kind in model space (R12);
           bad3d:     spline-fit 3D POLYLINEs without vertices, with one frame vertex, with fit
                      vertices only and of the Bezier kind with one vertex, beside a quadratic one
                      whose frame vertices come with fit vertices (R12);
           bad:       a polyline without vertices, a spline with too few control points and one
                      whose knots are all equal,
                      beside a good polyline and a good spline.
  dxf_polylines.py view PATH
      per entity a line "ENTITY kind space layer color closed length flags" (flags of a POLYLINE,
      else 0), then its geometry in world
      coordinates, one row each: "LINE x0 y0 z0 x1 y1 z1", "ARC c u v t0 t1" (the points
      c + u cos t + v sin t), "PT x y z" (points on a curve, corners of a solid) or "FIT x y z"
      (fit points of a spline without control points); then "AUDIT <errors>"."""
import math
import sys

import ezdxf
from ezdxf.math import BSpline, ConstructionEllipse, Vec3, bulge_to_arc


def layers(doc):
    doc.layers.add("9", color=3)
    doc.layers.add("17", color=5)


def polylines(doc):
    layers(doc)
    msp, psp = doc.modelspace(), doc.layout()
    r12 = doc.dxfversion <= "AC1009"
    pts = [(0, 0, 0.2, 0.4, 0.5), (4, 0, 0.4, 0.4, 0), (4, 3, 0, 0, -1), (1, 4, 0, 0, 0)]
    closed = [(10, 0, 0, 0, 0), (14, 0, 0, 0, 0), (14, 3, 0, 0, 0.3)]
    if r12:
        msp.add_polyline2d([p[:2] for p in pts], dxfattribs={"layer": "9", "color": 1})
        for k, p in enumerate(pts):
            msp.query("POLYLINE")[0].vertices[k].dxf.bulge = p[4]
        pl = msp.add_polyline2d([p[:2] for p in closed], close=True,
                                dxfattribs={"extrusion": (0, 0, -1), "elevation": (0, 0, 2)})
        pl.vertices[2].dxf.bulge = 0.3
    else:
        msp.add_lwpolyline(pts, format="xyseb", dxfattribs={"layer": "9", "color": 1})
        msp.add_lwpolyline(closed, format="xyseb", close=True,
                           dxfattribs={"extrusion": (0, 0, -1), "elevation": 2})
        msp.add_lwpolyline([(0, 0, 0, 0, 1), (2, 0, 0, 0, 0), (2, 2, 0, 0, 0)], format="xyseb",
                           dxfattribs={"extrusion": (1, 1, 1), "elevation": 3, "layer": "17"})
        pl = msp.add_polyline2d([(20, 0), (22, 0), (22, 2)], close=True)
        pl.vertices[1].dxf.bulge = -0.5
    msp.add_polyline3d([(0, 10, 0), (3, 10, 1), (3, 13, 2), (0, 12, 3)], close=True,
                       dxfattribs={"color": 6})
    # Paper space: drafting shapes and lines.
    if r12:
        psp.add_polyline2d([(0, 0), (5, 0), (5, 5)], dxfattribs={"layer": "17"})
        psp.add_polyline2d([(10, 0), (12, 1)])
        tiny = psp.add_polyline2d([(20, 0), (23, 0), (23, 3)], close=True)
        for v in tiny.vertices:
            v.dxf.bulge = 1e-14
        bulged = psp.add_polyline2d([(30, 0), (34, 0), (34, 4)], dxfattribs={"layer": "9"})
        bulged.vertices[0].dxf.bulge = 0.6
        psp.add_polyline2d([(40, 0), (43, 0), (43, 2)], close=True,
                           dxfattribs={"extrusion": (0, 0, -1)})
    else:
        psp.add_lwpolyline([(0, 0), (5, 0), (5, 5)], dxfattribs={"layer": "17", "flags": 1 << 7})
        psp.add_lwpolyline([(10, 0), (12, 1)])
        psp.add_lwpolyline([(20, 0, 0, 0, 1e-14), (23, 0, 0, 0, 1e-14), (23, 3, 0, 0, 1e-14)],
                           format="xyseb", close=True)
        psp.add_lwpolyline([(30, 0, 0, 0, 0.6), (34, 0, 0, 0, 0), (34, 4, 0, 0, 0)],
                           format="xyseb", dxfattribs={"layer": "9"})
        psp.add_lwpolyline([(40, 0), (43, 0), (43, 2)], close=True,
                           dxfattribs={"extrusion": (0, 0, -1)})
        psp.add_polyline2d([(50, 0), (52, 0), (52, 2)], close=True)
    psp.add_solid([(0, 10), (2, 10), (1, 12)], dxfattribs={"color": 2})
    psp.add_solid([(0, 20), (1, 20), (0, 21), (1, 21)], dxfattribs={"layer": "9"})
    psp.add_solid([(5, 20), (6, 20), (5, 21), (6, 21)], dxfattribs={"extrusion": (0, 0, -1)})
    psp.add_trace([(10, 10), (11, 10), (10, 11), (11, 11)])
    psp.add_3dface([(20, 10, 0), (21, 10, 0), (21, 11, 1)])


def spline_fit_3d(layout, frame, smooth, flags=16 | 32):
    """A spline-fit 3D POLYLINE of its frame vertices (or those of `flags`) and smooth type,
    coloured by the type."""
    fit = layout.add_polyline3d([], dxfattribs={"layer": "9", "color": smooth})
    fit.dxf.flags = fit.dxf.flags | 4
    fit.dxf.smooth_type = smooth
    if frame:
        fit.append_vertices(frame, dxfattribs={"flags": flags})
    return fit


def bezier(doc):
    layers(doc)
    spline_fit_3d(doc.modelspace(), [(0, 0, 0), (2, 3, 1), (5, 3, 2), (7, 0, 1)], 8)


def bad3d(doc):
    layers(doc)
    msp = doc.modelspace()
    spline_fit_3d(msp, [], 6)
    spline_fit_3d(msp, [(1, 2, 3)], 6)
    spline_fit_3d(msp, [(0, 0, 0), (1, 1, 1), (2, 0, 1)], 6, flags=8 | 32)
    spline_fit_3d(msp, [(4, 4, 4)], 8)
    good = spline_fit_3d(msp, [(0, 0, 0), (2, 3, 1), (5, 3, 2), (7, 0, 1)], 5)
    good.append_vertices([(1, 1, 9), (3, 3, 9)], dxfattribs={"flags": 8 | 32})


def splines(doc):
    layers(doc)
    msp, psp = doc.modelspace(), doc.layout()
    ctrl = [(0, 0, 0), (2, 3, 1), (5, 3, 2), (7, 0, 1), (9, 2, 0)]
    if doc.dxfversion <= "AC1009":
        for layout, z in ((msp, 0), (psp, 0)):
            fit = layout.add_polyline2d([], dxfattribs={"layer": "9"})
            fit.dxf.flags = fit.dxf.flags | 4
            fit.dxf.smooth_type = 6
            fit.append_vertices([c[:2] for c in ctrl], dxfattribs={"flags": 16})
        for smooth in (5, 6):
            spline_fit_3d(msp, [(x, y + 10 * smooth, z + 1) for x, y, z in ctrl], smooth)
        return
    msp.add_open_spline(ctrl, degree=3, dxfattribs={"layer": "9", "color": 1})
    msp.add_spline().set_closed([(20, 0, 0), (24, 0, 1), (24, 4, 2), (20, 4, 1)], degree=3)
    msp.add_rational_spline([(30, 0, 0), (30, 5, 0), (35, 5, 0)], [1, 0.7071067811865476, 1],
                            degree=2, dxfattribs={"color": 4})
    msp.add_spline([(40, 0, 0), (42, 2, 0), (45, 1, 0), (47, 3, 0)])
    psp.add_open_spline([(c[0], c[1]) for c in ctrl], degree=3, dxfattribs={"layer": "17"})
    psp.add_spline(dxfattribs={"color": 3}).set_closed([(20, 0, 0), (24, 0, 0), (24, 4, 0), (20, 4, 0)],
                                                       degree=2)
    psp.add_open_spline([(0, 20, 0), (2, 22, 0), (4, 20, 0), (6, 22, 0)],
                        dxfattribs={"extrusion": (0, 0, -1)})


def bad(doc):
    msp = doc.modelspace()
    psp = doc.layout()
    if doc.dxfversion <= "AC1009":
        psp.add_polyline2d([])
    else:
        psp.add_lwpolyline([])
        sp = msp.add_spline()
        sp.dxf.degree = 3
        sp.control_points = [(0, 0, 0), (1, 1, 0)]
        sp.knots = [0, 0, 0, 0, 1, 1]
        # Knots that leave the curve no range.
        eq = msp.add_spline()
        eq.dxf.degree = 3
        eq.control_points = [(0, 0, 0), (1, 1, 0), (2, 0, 0), (3, 1, 0)]
        eq.knots = [0.0] * 8
        psp.add_open_spline([(0, 0), (1, 2), (3, 2), (4, 0)], degree=3)
    psp.add_polyline2d([])
    psp.add_polyline2d([(0, 0), (1, 0), (1, 1)])


def nums(values):
    return " ".join("%.17g" % v for v in values)


def segments(e):
    """Rows and length of the straight and bulged segments of a polyline, in world coordinates."""
    if e.dxftype() == "LWPOLYLINE":
        ocs, z = e.ocs(), e.dxf.elevation
        verts = [(Vec3(x, y, z), b) for x, y, b in e.get_points("xyb")]
        extrusion = e.dxf.extrusion
    elif e.is_3d_polyline:
        ocs, extrusion = None, (0, 0, 1)
        verts = [(Vec3(v.dxf.location), 0.0) for v in e.vertices]
    else:
        ocs, z, extrusion = e.ocs(), e.dxf.elevation.z, e.dxf.extrusion
        verts = [(Vec3(v.dxf.location.x, v.dxf.location.y, z), v.dxf.bulge) for v in e.vertices]
    if e.closed if e.dxftype() == "LWPOLYLINE" else e.is_closed:
        verts.append(verts[0])
    rows, length = [], 0.0
    for (p, bulge), (q, _) in zip(verts, verts[1:]):
        if abs(bulge) < 1e-9:
            a, b = (ocs.to_wcs(p), ocs.to_wcs(q)) if ocs else (p, q)
            rows.append("LINE " + nums(list(a) + list(b)))
            length += (b - a).magnitude
            continue
        centre, start, end, radius = bulge_to_arc(p, q, bulge)
        c = ConstructionEllipse.from_arc(center=Vec3(centre.x, centre.y, p.z), radius=radius,
                                         extrusion=extrusion, start_angle=math.degrees(start),
                                         end_angle=math.degrees(end))
        t0, t1 = c.start_param, c.end_param
        if t1 <= t0:
            t1 += 2 * math.pi
        rows.append("ARC " + nums(list(c.center) + list(c.major_axis) + list(c.minor_axis) +
                                  [t0, t1]))
        length += radius * (t1 - t0)
    return rows, length


def gauss_legendre(n):
    """The nodes and weights of n-point Gauss-Legendre quadrature on [-1, 1]."""
    rule = []
    for i in range(1, n + 1):
        x = math.cos(math.pi * (i - 0.25) / (n + 0.5))
        for _ in range(100):
            p0, p1 = 1.0, x
            for k in range(2, n + 1):
                p0, p1 = p1, ((2 * k - 1) * x * p1 - (k - 1) * p0) / k
            dp = n * (x * p1 - p0) / (x * x - 1)
            step = p1 / dp
            x -= step
            if abs(step) < 1e-16:
                break
        rule.append((x, 2 / ((1 - x * x) * dp * dp)))
    return rule


GAUSS = gauss_legendre(16)


def curve_points(bs, t0, t1):
    """201 even points of a B-spline from t0 to t1 and its length there, summed span by span by
    Gauss-Legendre quadrature of its speed."""
    points = list(bs.points([t0 + (t1 - t0) * k / 200 for k in range(201)]))
    breaks = sorted({t0, t1} | {t for t in bs.knots() if t0 < t < t1})
    length = 0.0
    for a, b in zip(breaks, breaks[1:]):
        for x, w in GAUSS:
            length += w * (b - a) / 2 * bs.derivative((a + b) / 2 + x * (b - a) / 2, 1)[1].magnitude
    return ["PT " + nums(p) for p in points], length


def describe(e):
    """The rows of an entity's geometry and its length, or None when it has none to compare."""
    kind = e.dxftype()
    if kind in ("LWPOLYLINE", "POLYLINE"):
        if kind == "POLYLINE" and e.dxf.flags & 4:
            frame = [v.dxf.location for v in e.vertices if v.dxf.flags & 16]
            bs = BSpline(frame, order=4 if e.dxf.get("smooth_type", 6) == 6 else 3)
            return curve_points(bs, 0.0, bs.max_t)
        return segments(e)
    if kind == "SPLINE":
        if e.control_point_count() == 0:
            return ["FIT " + nums(p) for p in e.fit_points], 0.0
        bs = e.construction_tool()
        return curve_points(bs, bs.knots()[bs.order - 1], bs.knots()[-bs.order])
    if kind in ("SOLID", "TRACE", "3DFACE"):
        return ["PT " + nums(p) for p in e.wcs_vertices()], 0.0
    return None


def view(path):
    doc = ezdxf.readfile(path)
    spaces = [("MS", doc.modelspace())] + [("PS", l) for l in doc.layouts if l.is_any_paperspace]
    for space, layout in spaces:
        for e in layout:
            try:
                got = describe(e)
            except Exception:  # an entity ezdxf cannot evaluate: left out of the view
                got = None
            if got is None:
                continue
            rows, length = got
            closed = int(e.closed) if e.dxftype() == "LWPOLYLINE" else \
                int(e.is_closed) if e.dxftype() == "POLYLINE" else 0
            flags = e.dxf.flags if e.dxftype() == "POLYLINE" else 0
            print("ENTITY %s %s %s %d %d %.17g %d" % (e.dxftype(), space, e.dxf.layer,
                                                     e.dxf.get("color", 256), closed, length, flags))
            for row in rows:
                print(row)
    print("AUDIT %d" % len(doc.audit().errors))


def main(argv):
    if argv[1] == "view":
        view(argv[2])
        return
    kind, release, fmt, path = argv[2:6]
    doc = ezdxf.new(release)
    {"polylines": polylines, "splines": splines, "bezier": bezier, "bad": bad,
     "bad3d": bad3d}[kind](doc)
    if fmt == "bin":
        doc.saveas(path, fmt="bin")
    else:
        doc.saveas(path)


if __name__ == "__main__":
    main(sys.argv)
