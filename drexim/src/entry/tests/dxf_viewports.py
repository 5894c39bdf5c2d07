"""Prints ezdxf's view of the viewports of a drawing, one line each:
  VIEWPORT space id status cx cy cz width height vcx vcy vheight dx dy dz twist lens layer frozen
(frozen: the frozen layers' names joined by commas, "-" for none), one line per other entity,
  ENTITY space kind layer
then "AUDIT <errors>"."""
import sys

import ezdxf

from dxf_curves import nums


def entities(doc):
    """Every entity of model space ("MS") and of the paper spaces ("PS") with its space."""
    yield from (("MS", e) for e in doc.modelspace())
    for layout in doc.layouts:
        if layout.is_any_paperspace:
            yield from (("PS", e) for e in layout)


def main(path):
    doc = ezdxf.readfile(path)
    for space, e in entities(doc):
        kind = e.dxftype()
        if kind != "VIEWPORT":
            print("ENTITY %s %s %s" % (space, kind, e.dxf.layer))
            continue
        d = e.dxf
        frozen = ",".join(e.frozen_layers) if e.frozen_layers else "-"
        print("VIEWPORT %s %d %d %s %s %s" % (
            space, d.get("id", 0), d.get("status", 0),
            nums(list(d.center) + [d.width, d.height] + list(d.get("view_center_point", (0, 0)))[:2]
                 + [d.get("view_height", 0)] + list(d.get("view_direction_vector", (0, 0, 0)))
                 + [d.get("view_twist_angle", 0), d.get("perspective_lens_length", 0)]),
            d.layer, frozen))
    print("AUDIT %d" % len(doc.audit().errors))


if __name__ == "__main__":
    main(sys.argv[1])
