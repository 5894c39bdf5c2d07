"""For each DXF file given: reads it with ezdxf, audits it and prints, per paper-space viewport,
its place, its view and its frozen layers, each file headed by a line "== FILE"."""
import sys

import ezdxf


def num(v):
    s = "%.4f" % v
    return "0.0000" if s == "-0.0000" else s


for path in sys.argv[1:]:
    print("== " + path)
    doc = ezdxf.readfile(path)
    # Files before release 2000 are upgraded on loading: the file's own release decides.
    with open(path, "rb") as f:
        r2000 = b"AC1015" in f.read(4096)
    print("audit-errors %d" % len(doc.audit().errors))
    for vp in doc.query("VIEWPORT"):
        x = vp.dxf
        if x.get("id", 0) == 1:  # the layout's own viewport
            continue
        view = ""
        if r2000:
            view = " view=%s,%s h=%s twist=%s snap=%s zoom=%d flags=%d frozen=%s" % (
                num(x.view_center_point[0]), num(x.view_center_point[1]), num(x.view_height),
                num(x.view_twist_angle), num(x.snap_angle), x.circle_zoom, x.flags,
                ",".join(sorted(n.upper() for n in vp.frozen_layers)))
        print("viewport center=%s,%s size=%s,%s%s" % (num(x.center[0]), num(x.center[1]),
                                                      num(x.width), num(x.height), view))
