"""The peer side of the tests of hatches, splines, leaders, tolerances, shapes, multilines,
groups, viewports and modeler bodies, with ezdxf.

  make OUT VERSION [bin]  writes a drawing with each of these kinds
  dump FILE               prints ezdxf's view of them in the tests' canonical lines, then
                          "AUDIT <errors>"
"""
import math
import sys

import ezdxf


def num(v):
    s = "%.4f" % v
    return "0.0000" if s == "-0.0000" else s


def pt(p):
    p = tuple(p) + (0.0,) * (3 - len(tuple(p)))
    return "(%s,%s,%s)" % (num(p[0]), num(p[1]), num(p[2]))


def ang(a):
    """An angle in degrees from 0 up: the writer gives negative angles a turn."""
    return num(a % 360.0 if abs(a % 360.0 - 360.0) > 5e-5 else 0.0)


def pt2(p):
    p = tuple(p)
    return "(%s,%s)" % (num(p[0]), num(p[1]))


ACIS = ["400 0 1 0", "16 ASM-BODY 1.0", "body $-1 $1 $-1 $-1 #", "End-of-ACIS-data"]


def make(out, version, binary):
    doc = ezdxf.new(version)
    doc.layers.new("HIDDEN", dxfattribs={"color": 4})
    doc.layers.new("NOTES", dxfattribs={"color": 2})
    msp = doc.modelspace()
    if version != "R12":
        cubic = [(0, 0, 0), (1, 2, 0), (3, 2, 1), (4, 0, 0)]
        msp.add_open_spline(cubic, degree=3, dxfattribs={"layer": "HIDDEN"})
        msp.add_rational_spline(cubic, [1, 2, 0.5, 1], degree=3)
        msp.add_spline([(0, 0), (2, 1), (5, 0), (7, 2)])
        h = msp.add_hatch(color=3)
        h.paths.add_polyline_path([(0, 0, 0), (4, 0, 0.5), (4, 4, 0), (0, 4, 0)], is_closed=True)
        h = msp.add_hatch(color=5)
        h.set_pattern_fill("ANSI31", scale=0.5, angle=30)
        e = h.paths.add_edge_path()
        e.add_line((0, 0), (10, 0))
        e.add_arc((10, 5), 5, -90, 90)
        e.add_ellipse((5, 10), (5, 0), 0.5, 0, 180, ccw=True)
        e.add_spline(control_points=[(0, 10), (-1, 6), (-1, 3), (0, 0)], degree=3)
        h.set_seed_points([(5, 5)])
        msp.add_leader([(0, 0), (2, 2), (4, 2)], dimstyle="Standard", dxfattribs={"layer": "NOTES"})
        msp.new_entity("TOLERANCE", dxfattribs={"content": "{\\Fgdt;j}%%v0.1", "insert": (3, 4, 0),
                                                "extrusion": (0, 0, 1), "x_axis_vector": (0, 1, 0)})
        msp.add_shape("BOX", insert=(1, 1), size=2.5, dxfattribs={"rotation": 30, "oblique": 10})
        double = doc.mline_styles.new("DOUBLE")
        double.elements.append(0.5, 1)
        double.elements.append(-0.5, 2)
        double.dxf.start_angle = 80
        msp.add_mline([(0, 0), (5, 0), (5, 5)], dxfattribs={"style_name": "DOUBLE", "scale_factor": 2})
        msp.add_mline([(0, -2), (3, -2)])
        body = msp.add_3dsolid(dxfattribs={"layer": "HIDDEN"})
        body.sat = ACIS
        msp.add_body().sat = ACIS[:3]
        msp.add_region().sat = ACIS[:2]
        a = msp.add_line((0, 0), (1, 1))
        b = msp.add_circle((0, 0), 1)
        g = doc.groups.new("PAIR", description="a line and a circle")
        g.extend([a, b])
        doc.groups.new("EMPTY")
    psp = doc.layout("Layout1")
    vp = psp.add_viewport(center=(100, 100), size=(80, 60), view_center_point=(5, 5), view_height=20)
    if version != "R12":
        vp.frozen_layers = ["HIDDEN", "NOTES"]
        vp.dxf.snap_angle = 15
        vp.dxf.status = 2
    if binary:
        doc.saveas(out, fmt="bin")
    else:
        doc.saveas(out)


def entity(e, where, out):
    t = e.dxftype()
    d = e.dxf
    head = "ENT %s %s layer=%s color=%d" % (where, t, d.layer.upper(), d.get("color", 256))
    if t == "SPLINE":
        w = " w=" + ",".join(num(x) for x in e.weights) if len(e.weights) else ""
        out.append(head + " deg=%d flags=%d knots=%s ctrl=%s fit=%s%s" % (
            d.degree, d.flags, ",".join(num(k) for k in e.knots),
            ",".join(pt(p) for p in e.control_points), ",".join(pt(p) for p in e.fit_points), w))
    elif t == "HATCH":
        s = head + " solid=%d name=%s" % (d.solid_fill, d.pattern_name)
        if not d.solid_fill:
            s += " angle=%s scale=%s" % (num(d.pattern_angle), num(d.pattern_scale))
            s += " lines=%d" % (len(e.pattern.lines) if e.pattern else 0)
        s += " seeds=%s" % ",".join(pt2(p) for p in e.seeds)
        out.append(s)
        for i, p in enumerate(e.paths):
            if type(p).__name__ == "PolylinePath":
                out.append("PATH c=%d %d poly flags=%d closed=%d %s" % (
                    d.get("color", 256), i, p.path_type_flags, p.is_closed,
                    " ".join("%s/%s" % (pt2(v[:2]), num(v[2] if len(v) > 2 else 0)) for v in p.vertices)))
            else:
                edges = []
                for ed in p.edges:
                    n = ed.type.name
                    if n == "LINE":
                        edges.append("L%s%s" % (pt2(ed.start), pt2(ed.end)))
                    elif n == "ARC":
                        edges.append("A%s r=%s %s..%s ccw=%d" % (pt2(ed.center), num(ed.radius),
                                                               ang(ed.start_angle), ang(ed.end_angle), ed.ccw))
                    elif n == "ELLIPSE":
                        edges.append("E%s%s q=%s %s..%s ccw=%d" % (pt2(ed.center), pt2(ed.major_axis),
                                                                num(ed.ratio), ang(ed.start_angle),
                                                                ang(ed.end_angle), ed.ccw))
                    else:
                        edges.append("S deg=%d knots=%s ctrl=%s" % (ed.degree, ",".join(num(k) for k in ed.knot_values),
                                                                  ",".join(pt2(c) for c in ed.control_points)))
                out.append("PATH c=%d %d edges flags=%d %s" % (d.get("color", 256), i, p.path_type_flags,
                                                              " ".join(edges)))
    elif t == "LEADER":
        out.append(head + " style=%s arrow=%d path=%d vtx=%s" % (
            d.dimstyle.upper(), d.has_arrowhead, d.path_type, ",".join(pt(v) for v in e.vertices)))
    elif t == "TOLERANCE":
        out.append(head + " style=%s %s %s text=%s" % (d.dimstyle.upper(), pt(d.insert), pt(d.x_axis_vector),
                                                      d.content))
    elif t == "SHAPE":
        out.append(head + " %s %s size=%s rot=%s obl=%s" % (d.name, pt(d.insert), num(d.size),
                                                          ang(d.get("rotation", 0)), ang(d.get("oblique", 0))))
    elif t == "MLINE":
        out.append(head + " style=%s scale=%s just=%d vtx=%s" % (
            d.style_name.upper(), num(d.scale_factor), d.justification,
            ",".join(pt(v.location) for v in e.vertices)))
        for i, v in enumerate(e.vertices):
            out.append("MVTX %s %d dir=%s miter=%s params=%s" % (
                d.style_name.upper(), i, pt(v.line_direction), pt(v.miter_direction),
                "|".join(",".join(num(x) for x in p) for p in v.line_params)))
    elif t in ("3DSOLID", "BODY", "REGION"):
        out.append(head + " acis=%s" % "|".join(e.acis_data))
    elif t == "VIEWPORT":
        s = head + " %s %sx%s" % (pt(d.center), num(d.width), num(d.height))
        if (e.doc.loaded_dxfversion or e.doc.dxfversion) >= "AC1015":  # before, the view is no property the peer reads
            s += " view=%s h=%s snap=%s frozen=%s" % (
                pt2(d.view_center_point), num(d.view_height), num(d.get("snap_angle", 0)),
                ",".join(sorted(x.upper() for x in e.frozen_layers)))
        out.append(s)
    elif t in ("LINE", "CIRCLE"):
        return
    else:
        out.append("SKIP %s" % t)


def dump(path):
    doc = ezdxf.readfile(path)
    out = []
    for e in doc.modelspace():
        entity(e, "MS", out)
    for layout in doc.layouts:
        if layout.name == "Model":
            continue
        for e in layout:
            if e.dxftype() == "VIEWPORT" and e.dxf.get("id", 0) == 1:
                continue  # the layout's own view of itself
            entity(e, "PS", out)
    if doc.dxfversion > "AC1009":
        for name, g in doc.groups:
            out.append("GROUP %s desc=%s members=%s" % (name.upper(), g.dxf.description,
                                                         ",".join(sorted(m.dxftype() for m in g))))
        for _, s in doc.mline_styles:
            out.append("MLSTYLE %s angles=%s,%s elements=%s" % (
                s.dxf.name.upper(), num(s.dxf.start_angle), num(s.dxf.end_angle),
                ",".join("%s/%d" % (num(el.offset), el.color) for el in s.elements)))
    for line in sorted(out):
        print(line)
    print("AUDIT %d" % len(doc.audit().errors))


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3], len(sys.argv) > 4 and sys.argv[4] == "bin")
    else:
        dump(sys.argv[2])
