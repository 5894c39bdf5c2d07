"""A drawing of texts and dimensions for the post-processing of an import, written with ezdxf.

Usage: dxf_view_scale.py RELEASE FORMAT PATH
  model space: a TEXT "NOTE" of height 3.5, a TEXT "KEEP" of height 2.5, an MTEXT of two lines
  "TOP" and "BOTTOM" of height 2.5, a linear DIMENSION of a length of 10; a block "PART" of a
  TEXT "INSIDE" of height 2.0, a linear DIMENSION and a line, inserted once."""
import sys

import ezdxf


def main(argv):
    release, fmt, path = argv[1:4]
    doc = ezdxf.new(release, setup=True)
    msp = doc.modelspace()
    msp.add_text("NOTE", dxfattribs={"insert": (10, 10), "height": 3.5})
    msp.add_text("KEEP", dxfattribs={"insert": (10, 20), "height": 2.5})
    msp.add_mtext("TOP\\PBOTTOM", dxfattribs={"insert": (10, 40), "char_height": 2.5})
    msp.add_linear_dim(base=(0, 60), p1=(0, 55), p2=(10, 55)).render()
    part = doc.blocks.new("PART")
    part.add_text("INSIDE", dxfattribs={"insert": (1, 1), "height": 2.0})
    part.add_linear_dim(base=(0, 8), p1=(0, 5), p2=(6, 5)).render()
    part.add_line((0, 0), (6, 0))
    msp.add_blockref("PART", (50, 50))
    if fmt == "bin":
        doc.saveas(path, fmt="bin")
    else:
        doc.saveas(path)


if __name__ == "__main__":
    main(sys.argv)
