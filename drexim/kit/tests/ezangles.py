"""For each DXF file given: reads it with ezdxf and prints, in degrees, the angles of the table
entries and multiline styles that the kit's angle tests make, each file headed by "== FILE"."""
import sys

import ezdxf

for path in sys.argv[1:]:
    print("== " + path)
    doc = ezdxf.readfile(path)
    vport = doc.viewports.get("TOP")[0].dxf
    print("vport %.4f %.4f" % (vport.snap_rotation, vport.view_twist))
    print("view %.4f" % doc.views.get("FRONT").dxf.view_twist)
    print("style %.4f" % doc.styles.get("SLANT").dxf.oblique)
    for name in ("DOUBLE", "STANDARD"):
        style = doc.mline_styles.get(name) if doc.dxfversion > "AC1009" else None
        if style is not None:
            print("mlinestyle %s %.4f %.4f" % (name, style.dxf.start_angle, style.dxf.end_angle))
