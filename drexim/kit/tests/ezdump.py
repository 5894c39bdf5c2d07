"""Prints the canonical dump of a DXF file as read by ezdxf (the same form as the kit's dump)."""
import math
import sys

import ezdxf


def num(v):
    s = "%.4f" % v
    return "0.0000" if s == "-0.0000" else s


def pt(p):
    p = tuple(p) + (0.0,) * (3 - len(tuple(p)))
    return "(%s,%s,%s)" % (num(p[0]), num(p[1]), num(p[2]))


def entities(space, ents, out):
    for e in ents:
        t = e.dxftype()
        head = "%s layer=%s color=%d " % (space, e.dxf.layer.upper(), e.dxf.get("color", 256))
        if t == "LINE":
            out.append(head + "LINE %s %s" % (pt(e.dxf.start), pt(e.dxf.end)))
        elif t == "CIRCLE":
            out.append(head + "CIRCLE %s %s" % (pt(e.dxf.center), num(e.dxf.radius)))
        elif t == "ARC":
            out.append(head + "ARC %s %s %s %s" % (pt(e.dxf.center), num(e.dxf.radius),
                                                   num(e.dxf.start_angle), num(e.dxf.end_angle)))
        elif t == "POINT":
            out.append(head + "POINT %s" % pt(e.dxf.location))
        elif t == "TEXT":
            out.append(head + "TEXT %s %s %s" % (pt(e.dxf.insert), num(e.dxf.height), e.dxf.text))
        elif t == "INSERT":
            out.append(head + "INSERT %s %s" % (e.dxf.name.upper(), pt(e.dxf.insert)))
        elif t == "MTEXT":
            out.append(head + "MTEXT %s %s" % (pt(e.dxf.insert), e.text))
        elif t == "LWPOLYLINE":
            pts = "".join(" (%s,%s,%s)" % (num(x), num(y), num(b)) for x, y, b in e.get_points("xyb"))
            out.append(head + "PLINE closed=%d %s" % (1 if e.closed else 0, pts))
        elif t == "POLYLINE":
            if e.get_mode() != "AcDb2dPolyline":
                out.append(head + "POLYLINE3D")
                continue
            pts = "".join(" (%s,%s,%s)" % (num(v.dxf.location[0]), num(v.dxf.location[1]),
                                           num(v.dxf.get("bulge", 0))) for v in e.vertices)
            out.append(head + "PLINE closed=%d %s" % (1 if e.is_closed else 0, pts))
        elif t == "MLINE":
            out.append(head + "MLINE" + "".join(" " + pt(v.location) for v in e.vertices))
        elif t == "HATCH":
            lines = len(e.pattern.lines) if e.pattern else 0
            out.append(head + "HATCH %s solid=%d paths=%d lines=%d seeds=%d" % (
                e.dxf.pattern_name, e.dxf.solid_fill, len(e.paths), lines, len(e.seeds)))
        else:
            out.append(head + "KIND " + str(KINDS.get(t, 0)))


KINDS = {"SHAPE": 4, "ELLIPSE": 5, "SPLINE": 6, "TRACE": 9, "REGION": 10, "SOLID": 11, "ATTDEF": 15,
         "3DFACE": 22, "DIMENSION": 23, "VIEWPORT": 24, "3DSOLID": 25, "RAY": 26, "XLINE": 27,
         "LEADER": 29, "TOLERANCE": 30, "MLINE": 31, "BODY": 35}


def dump(doc):
    out = []
    for n, c in sorted((l.dxf.name.upper(), l.dxf.color) for l in doc.layers):
        if n == "DEFPOINTS":  # made by ezdxf on loading when missing
            continue
        out.append("layer %s %d" % (n, c))
    entities("model", doc.modelspace(), out)
    entities("paper", doc.layouts.active_layout(), out)
    if doc.dxfversion > "AC1009":
        for name, group in sorted(doc.groups, key=lambda g: g[0]):
            out.append("group %s members=%d" % (name.upper(), len(group)))
    for b in sorted(doc.blocks, key=lambda b: b.name.upper()):
        # Arrow blocks ("_...") are ezdxf's own: it adds them on upgrading older releases.
        if b.name.startswith("*") or b.name.startswith("_"):
            continue
        out.append("block " + b.name.upper())
        entities("block", b, out)
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    doc = ezdxf.readfile(sys.argv[1])
    sys.stdout.write(dump(doc))
