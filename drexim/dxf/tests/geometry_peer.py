"""The peer side of the geometry bridge tests, with ezdxf.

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
    if t == "SPLINE":
        bs = e.construction_tool()
        k, p = bs.knots(), bs.degree
        return list(bs.points(steps(k[p], k[len(k) - p - 1], n)))
    return []


def dump(path, n):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    for e in doc.modelspace():
        pts = points(e, n)
        print(e.dxftype(), " ".join("%.17g,%.17g,%.17g" % (p[0], p[1], p[2]) for p in pts))
    print("AUDIT %d" % len(auditor.errors))


if __name__ == "__main__":
    if sys.argv[1] == "dump":
        dump(sys.argv[2], int(sys.argv[3]))
