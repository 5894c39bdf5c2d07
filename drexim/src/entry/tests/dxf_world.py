"""Prints the drawable entities of a drawing as ezdxf reads them, INSERTs exploded into their
blocks' entities in world coordinates, one line each:
  kind depth layer closed n x y z ...
(depth 0 for an entity of model or paper space, 1 for one of a block placed there, ...), the
points of SPLINEs dense along the curve; a line "INSERT depth name" for each INSERT; then
"AUDIT <errors>"."""
import sys

import ezdxf


def nums(points):
    return " ".join("%.17g" % c for p in points for c in (tuple(p) + (0.0,) * (3 - len(tuple(p)))))


def points_of(e):
    kind = e.dxftype()
    if kind == "LINE":
        return False, [e.dxf.start, e.dxf.end]
    if kind == "LWPOLYLINE":
        return e.closed, list(e.vertices_in_wcs())
    if kind == "POLYLINE":
        pts = list(e.points_in_wcs()) if hasattr(e, "points_in_wcs") and not e.is_3d_polyline else list(e.points())
        return e.is_closed, pts
    if kind == "SPLINE":
        return False, list(e.construction_tool().approximate(segments=4000))
    if kind == "3DFACE":
        return False, [e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2, e.dxf.vtx3]
    if kind == "POINT":
        return False, [e.dxf.location]
    return None, None


def show(e, depth, out):
    kind = e.dxftype()
    if kind == "INSERT":
        out.append("INSERT %d %s" % (depth, e.dxf.name))
        for v in e.virtual_entities():
            show(v, depth + 1, out)
        return
    closed, pts = points_of(e)
    if pts is None:
        return
    out.append("%s %d %s %d %d %s" % (kind, depth, e.dxf.layer, int(bool(closed)), len(pts), nums(pts)))


def main(path):
    doc = ezdxf.readfile(path)
    out = []
    layouts = [doc.modelspace()] + [l for l in doc.layouts if l.is_any_paperspace]
    for layout in layouts:
        for e in layout:
            show(e, 0, out)
    for line in out:
        print(line)
    print("AUDIT %d" % len(doc.audit().errors))


if __name__ == "__main__":
    main(sys.argv[1])
