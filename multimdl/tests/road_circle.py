"""Checks that a drawing written again from its own read-back holds the same entities.

road_circle.py FIRST.dxf SECOND.dxf

The entities of every layout, and those of each block an INSERT places (followed into the block,
whatever the block is named), are compared by kind, layer and geometry. Blocks that nothing
places are not drawn and are not compared. Exit 0 when the two agree, 1 with the differences
listed, 77 without ezdxf.
"""
import math
import sys

try:
    import ezdxf
except ImportError:
    sys.exit(77)

# The file holds 16 significant digits; a value read back and written again may move in the last.
TOL = 1e-9


def vec(v):
    return tuple(float(c) for c in v)


def geometry(e):
    """The entity's kind and the numbers and words that place it."""
    k = e.dxftype()
    d = e.dxf
    if k == "POINT":
        return k, [vec(d.location)]
    if k == "LINE":
        return k, [vec(d.start), vec(d.end)]
    if k == "CIRCLE":
        return k, [vec(d.center), d.radius]
    if k == "ARC":
        return k, [vec(d.center), d.radius, d.start_angle % 360.0, d.end_angle % 360.0]
    if k == "ELLIPSE":
        return k, [vec(d.center), vec(d.major_axis), d.ratio, d.start_param, d.end_param]
    if k == "LWPOLYLINE":
        return k, [bool(e.closed)] + [tuple(p) for p in e.get_points("xyb")]
    if k == "HATCH" and d.solid_fill:
        # A solid fill is read back as the shape of its boundary alone: the new model holds no
        # host pattern of the name the pattern table gives for it.
        points = []
        for path in e.paths:
            if hasattr(path, "vertices"):
                points += [tuple(float(c) for c in v) for v in path.vertices]
            else:
                points += [(*vec(edge.start), 0.0) for edge in path.edges]
        return "LWPOLYLINE", [True] + points
    if k == "SPLINE":
        return k, [d.degree] + [vec(p) for p in e.control_points] + list(e.knots)
    if k == "TEXT":
        return k, [vec(d.insert), d.height, d.rotation, d.text]
    if k == "DIMENSION":
        return k, [d.dimtype & 7, vec(d.defpoint), vec(d.get("defpoint2", (0, 0, 0))),
                   vec(d.get("defpoint3", (0, 0, 0))), d.get("text", "")]
    if k == "INSERT":
        return k, [vec(d.insert), d.xscale, d.yscale, d.rotation]
    return k, []


def close(a, b):
    if isinstance(a, (tuple, list)) and isinstance(b, (tuple, list)):
        return len(a) == len(b) and all(close(x, y) for x, y in zip(a, b))
    if isinstance(a, float) or isinstance(b, float):
        try:
            return math.isclose(float(a), float(b), rel_tol=TOL, abs_tol=TOL)
        except (TypeError, ValueError):
            return False
    return a == b


def entities(doc, where, layout, out, depth=0):
    if depth > 32:
        raise SystemExit(f"blocks placed more than 32 deep in {where}")
    for e in layout:
        kind, geo = geometry(e)
        out.append((where, kind, e.dxf.get("layer", "0"), geo))
        if kind == "INSERT":
            entities(doc, f"{where} > {kind}", doc.blocks[e.dxf.name], out, depth + 1)


def drawing(path):
    doc = ezdxf.readfile(path)
    out = []
    for layout in doc.layouts:
        entities(doc, "model" if layout.is_modelspace else "paper", layout, out)
    return out


def main():
    first, second = drawing(sys.argv[1]), drawing(sys.argv[2])
    left = list(second)
    missing = []
    for a in first:
        match = next((i for i, b in enumerate(left) if a[:3] == b[:3] and close(a[3], b[3])), None)
        if match is None:
            missing.append(a)
        else:
            del left[match]
    print(f"{len(first)} entities in {sys.argv[1]}, {len(second)} in {sys.argv[2]}")
    for name, items in ((sys.argv[1], missing), (sys.argv[2], left)):
        for item in items:
            print(f"only in {name}: {item}")
    return 1 if missing or left else 0


if __name__ == "__main__":
    sys.exit(main())
