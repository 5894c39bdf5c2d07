"""Checks that a drawing written again from its own read-back holds the same entities.

road_circle.py [--views] FIRST.dxf SECOND.dxf

The entities of every layout, and those of each block an INSERT places (followed into the block,
whatever the block is named), are compared by kind, layer and geometry. Blocks that nothing
places are not drawn and are not compared. Both files are read with MODEL_SPACE "view"; --views
says they were written with VIEW_2D "view". Where the reader makes a kind into another by design,
the first file's entity is taken as it is to come back (see `comes_back`). Exit 0 when the two
agree, 1 with the differences listed, 77 without ezdxf.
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


def flat(v):
    return (float(v[0]), float(v[1]), 0.0)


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
    if k == "POLYLINE":
        return k, [bool(e.is_closed)] + [vec(v.dxf.location) for v in e.vertices]
    if k == "3DFACE":
        return k, [vec(d.get(f"vtx{i}")) for i in range(4)]
    if k == "VIEWPORT":
        return k, [vec(d.center), d.width, d.height, vec(d.view_center_point), d.view_height,
                   vec(d.view_direction_vector), sorted(e.frozen_layers)]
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


def lost(e):
    """Whether the reader leaves the entity out by design (named in its log): it cannot come
    back."""
    k = e.dxftype()
    # A polyhedral solid is written as 3DFACEs in a block; the import dispatches no 3DFACE.
    if k == "3DFACE":
        return True
    # A TEXT of only blanks is not imported: the roughness symbol writes its code letter's text so.
    return k == "TEXT" and not e.dxf.text.strip()


def places_nothing(doc, name, depth=0):
    """Whether a block holds, down through its inserts, only what cannot come back: its block
    read back is empty, and an empty block makes no detail and its INSERT no ditto."""
    if depth > 32:
        raise SystemExit(f"block {name} placed more than 32 deep")
    for e in doc.blocks[name]:
        if e.dxftype() == "INSERT":
            if not places_nothing(doc, e.dxf.name, depth + 1):
                return False
        elif not lost(e):
            return False
    return True


def placed(e, geo):
    """An entity's geometry as an INSERT of uniform scale places it (its block drawn in place)."""
    def at(p):
        x, y = p[0] * s, p[1] * s
        return (o[0] + c * x - n * y, o[1] + n * x + c * y, o[2] + p[2] * s)
    k, g = geo
    d = e.dxf
    s = d.xscale
    if s <= 0 or d.yscale != s:
        raise SystemExit(f"an INSERT of scales {d.xscale}, {d.yscale} is not compared drawn in place")
    o = vec(d.insert)
    c, n = math.cos(math.radians(d.rotation)), math.sin(math.radians(d.rotation))
    if k in ("POINT", "LINE"):
        return k, [at(p) for p in g]
    if k == "CIRCLE":
        return k, [at(g[0]), g[1] * s]
    if k == "ARC":
        return k, [at(g[0]), g[1] * s, (g[2] + d.rotation) % 360.0, (g[3] + d.rotation) % 360.0]
    if k == "LWPOLYLINE":
        return k, [g[0]] + [(*at((p[0], p[1], 0.0))[:2], p[2]) for p in g[1:]]
    if k == "TEXT":
        return k, [at(g[0]), g[1] * s, (g[2] + d.rotation) % 360.0, g[3]]
    raise SystemExit(f"a {k} of a block is not compared drawn in place")


def comes_back(where, kind, geo, views):
    """The first file's entity as the reader and the second write make it.

    Model space is read back as drafting on a view (MODEL_SPACE "view" never reads an entity as
    a space element), and drafting is written to paper space unless VIEW_2D "view" writes the
    views into model space: an entity of model space (a space element of a geometric set) comes
    back in the XY plane, in the space drafting goes to, a 3D POLYLINE as an open or closed
    LWPOLYLINE without bulges."""
    if not where.startswith("model"):
        return where, kind, geo
    where = where if views else "paper" + where[len("model"):]
    if kind in ("POINT", "LINE"):
        return where, kind, [flat(p) for p in geo]
    if kind in ("CIRCLE", "ARC", "TEXT"):
        return where, kind, [flat(geo[0])] + geo[1:]
    if kind == "ELLIPSE":
        return where, kind, [flat(geo[0]), flat(geo[1])] + geo[2:]
    if kind == "SPLINE":
        return where, kind, [geo[0]] + [flat(p) if isinstance(p, tuple) else p for p in geo[1:]]
    if kind == "POLYLINE":
        return where, "LWPOLYLINE", [geo[0]] + [(p[0], p[1], 0.0) for p in geo[1:]]
    return where, kind, geo


def entities(doc, where, layout, out, views, first, insert=None, depth=0):
    if depth > 32:
        raise SystemExit(f"blocks placed more than 32 deep in {where}")
    for e in layout:
        kind, geo = geometry(e)
        if first and lost(e):
            continue
        if kind == "INSERT":
            if first and places_nothing(doc, e.dxf.name):
                continue
            if views:
                # VIEW_2D "view" writes a drafting ditto as its detail's elements in place, and
                # every INSERT read back is a drafting ditto: an INSERT is compared by what it
                # draws where it draws it.
                entities(doc, where, doc.blocks[e.dxf.name], out, views, first, e, depth + 1)
                continue
        if insert is not None:
            kind, geo = placed(insert, (kind, geo))
        at, kind, geo = comes_back(where, kind, geo, views) if first else (where, kind, geo)
        out.append((at, kind, e.dxf.get("layer", "0"), geo))
        if kind == "INSERT":
            entities(doc, f"{where} > {kind}", doc.blocks[e.dxf.name], out, views, first, None, depth + 1)


def drawing(path, views, first):
    doc = ezdxf.readfile(path)
    out = []
    for layout in doc.layouts:
        entities(doc, "model" if layout.is_modelspace else "paper", layout, out, views, first)
    return out


def main():
    args = sys.argv[1:]
    views = args[:1] == ["--views"]
    if views:
        args = args[1:]
    if len(args) != 2:
        raise SystemExit(__doc__)
    sys.argv[1:] = args
    first, second = drawing(args[0], views, True), drawing(args[1], views, False)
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
