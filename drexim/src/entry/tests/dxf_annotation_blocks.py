"""Blocks that exported annotations and arrows are gathered in, read back with ezdxf.

  dxf_annotation_blocks.py PATH
      every INSERT of both spaces: "INSERT space name x y z xscale yscale rotation" followed by
      the entities of its block, one a line: "  LINE x0 y0 x1 y1", "  CIRCLE cx cy r",
      "  ARC cx cy r start end", "  TEXT 'text' x y height style rotation" or "  <type>";
      then the block's flags "  FLAGS n"; last "AUDIT <errors>"."""
import sys

import ezdxf


def num(v):
    return "%.6f" % v


def entity(e):
    t = e.dxftype()
    if t == "LINE":
        return "LINE " + " ".join(num(v) for v in (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))
    if t == "CIRCLE":
        return "CIRCLE " + " ".join(num(v) for v in (e.dxf.center.x, e.dxf.center.y, e.dxf.radius))
    if t == "ARC":
        return "ARC " + " ".join(num(v) for v in (e.dxf.center.x, e.dxf.center.y, e.dxf.radius,
                                                   e.dxf.start_angle, e.dxf.end_angle))
    if t == "TEXT":
        return "TEXT '%s' %s %s %s %s %s" % (e.dxf.text, num(e.dxf.insert.x), num(e.dxf.insert.y), num(e.dxf.height),
                                           e.dxf.style, num(e.dxf.rotation))
    return t


def main(path):
    doc = ezdxf.readfile(path)
    spaces = [("MS", doc.modelspace())] + [("PS", l) for l in doc.layouts if l.is_any_paperspace]
    for space, layout in spaces:
        for insert in layout.query("INSERT"):
            d = insert.dxf
            print("INSERT %s %s %s %s %s %s %s %s" % (space, d.name, num(d.insert.x), num(d.insert.y), num(d.insert.z),
                                                    num(d.xscale), num(d.yscale), num(d.rotation)))
            block = doc.blocks.get(d.name)
            for e in block:
                print("  " + entity(e))
            print("  FLAGS %d" % block.block.dxf.flags)
    auditor = doc.audit()
    print("AUDIT %d" % len(auditor.errors))


if __name__ == "__main__":
    main(sys.argv[1])
