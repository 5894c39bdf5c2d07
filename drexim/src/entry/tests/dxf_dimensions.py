"""Prints what ezdxf reads of the dimensions of an exported drawing: the variables of the style
"STANDARD", one line per DIMENSION with its kind, points, text, block, the style overrides it
carries, those of them that repeat the style's value, the variables in force for it (override
or style) and its layer, then "AUDIT <errors>" and the audit's messages."""
import sys

import ezdxf

from dxf_view import num, pt

VARS = ("dimtxt", "dimgap", "dimtad", "dimtih", "dimtoh", "dimdec", "dimtdec", "dimasz", "dimsah",
        "dimexo", "dimexe", "dimclre", "dimclrt")


def value(v):
    return num(v) if isinstance(v, float) else str(v)


def main(path):
    doc = ezdxf.readfile(path)
    style = doc.dimstyles.get("STANDARD")
    print("STYLE " + " ".join("%s=%s" % (k, value(style.dxf.get(k))) for k in VARS))
    for e in doc.modelspace().query("DIMENSION"):
        d = e.dxf
        block = d.get("geometry", "")
        overrides = e.override().dimstyle_attribs
        same = sorted(k for k, v in overrides.items() if k in VARS and style.dxf.get(k) == v)
        force = dict((k, style.dxf.get(k)) for k in VARS)
        force.update((k, v) for k, v in overrides.items() if k in VARS)
        print("DIM type=%d style=%s def=%s mid=%s p13=%s p14=%s p15=%s rot=%s obl=%s text=%r "
              "block=%s:%s same=%s force=%s over=%s layer=%s" % (
                  d.dimtype & 7, d.dimstyle, pt(d.defpoint), pt(d.text_midpoint),
                  pt(d.get("defpoint2", (0, 0, 0))), pt(d.get("defpoint3", (0, 0, 0))),
                  pt(d.get("defpoint4", (0, 0, 0))), num(d.get("angle", 0.0)),
                  num(d.get("oblique_angle", 0.0)), d.get("text", ""), block,
                  "yes" if block in doc.blocks else "no", ",".join(same),
                  " ".join("%s=%s" % (k, value(force[k])) for k in VARS),
                  ",".join("%s=%s" % (k, value(v)) for k, v in sorted(overrides.items())),
                  d.layer))
    auditor = doc.audit()
    print("AUDIT %d" % len(auditor.errors))
    for error in auditor.errors:
        print("  %s" % error.message)


if __name__ == "__main__":
    main(sys.argv[1])
