"""Prints ezdxf's view of the hatches and inserts of a drawing, one line each:
  HATCH space layer color pattern solid paths, then per path "PATH n x y x y ..."
  INSERT space block layer color x y z xscale yscale rotation, then per entity of its block
    "LINE color linetype x1 y1 x2 y2" (world coordinates of the block) or "ENTITY kind"
  ENTITY space kind layer for every other entity,
then "AUDIT <errors>"."""
import sys

import ezdxf

from dxf_curves import nums
from dxf_viewports import entities


def main(path):
    doc = ezdxf.readfile(path)
    for space, e in entities(doc):
        kind = e.dxftype()
        d = e.dxf
        if kind == "HATCH":
            paths = list(e.paths)
            print("HATCH %s %s %d %s %d %d" % (space, d.layer, d.get("color", 256), d.pattern_name,
                                               d.solid_fill, len(paths)))
            for p in paths:
                if hasattr(p, "edges"):
                    pts = [edge.start for edge in p.edges]
                else:
                    pts = list(p.vertices)
                print("PATH %d %s" % (len(pts), nums(c for v in pts for c in (v[0], v[1]))))
        elif kind == "INSERT":
            print("INSERT %s %s %s %d %s" % (space, d.name, d.layer, d.get("color", 256),
                                             nums(list(d.insert) + [d.xscale, d.yscale, d.rotation])))
            for b in doc.blocks[d.name]:
                if b.dxftype() == "LINE":
                    print("LINE %d %s %s" % (b.dxf.get("color", 256), b.dxf.get("linetype", "BYLAYER"),
                                             nums(list(b.dxf.start)[:2] + list(b.dxf.end)[:2])))
                else:
                    print("ENTITY %s" % b.dxftype())
        else:
            print("ENTITY %s %s %s" % (space, kind, d.layer))
    print("AUDIT %d" % len(doc.audit().errors))


if __name__ == "__main__":
    main(sys.argv[1])
