"""Prints what ezdxf reads of an exported drawing: its release, its layers and one line per entity
of model and paper space, sorted, then "AUDIT <errors>"."""
import sys

import ezdxf


def num(v):
    s = "%.6f" % v
    return "0.000000" if s == "-0.000000" else s


def pt(p):
    p = tuple(p)
    return "(%s,%s,%s)" % tuple(num(c) for c in p + (0.0,) * (3 - len(p)))


def written_version(path):
    """The release the file says it is ($ACADVER): ezdxf loads R13 and R14 files as R2000."""
    with open(path, encoding="cp1252", errors="replace") as f:
        lines = [l.strip() for l in f]
    for i, line in enumerate(lines):
        if line == "$ACADVER":
            return lines[i + 2]
    return "?"


def main(path):
    doc = ezdxf.readfile(path)
    out = ["VERSION %s" % written_version(path)]
    for layer in doc.layers:
        if layer.dxf.name == "Defpoints":  # made by ezdxf on loading, not read from the file
            continue
        out.append("LAYER %s color=%d ltype=%s" % (layer.dxf.name, layer.dxf.color, layer.dxf.linetype))
    spaces = [("MS", doc.modelspace())] + [("PS", l) for l in doc.layouts if l.is_any_paperspace]
    for space, layout in spaces:
        for e in layout:
            kind = e.dxftype()
            attrs = "layer=%s color=%d ltype=%s invisible=%d" % (
                e.dxf.layer, e.dxf.get("color", 256), e.dxf.get("linetype", "BYLAYER"),
                e.dxf.get("invisible", 0))
            if kind == "POINT":
                geo = pt(e.dxf.location)
            elif kind == "LINE":
                geo = pt(e.dxf.start) + " " + pt(e.dxf.end)
            elif kind in ("RAY", "XLINE"):
                geo = pt(e.dxf.start) + " " + pt(e.dxf.unit_vector)
            else:
                geo = ""
            out.append("%s %s %s %s" % (space, kind, attrs, geo))
    for line in sorted(out):
        print(line)
    print("AUDIT %d" % len(doc.audit().errors))


if __name__ == "__main__":
    main(sys.argv[1])
