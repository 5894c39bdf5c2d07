"""Dimensions, leaders and tolerance frames for the import tests, written with ezdxf.

  dxf_dims_import.py KIND RELEASE FORMAT PATH
    KIND dims:       one dimension of each kind in model space: linear (horizontal, vertical and
                     turned 30 degrees), aligned, radius, diameter, angles between two lines and
                     by three points, ordinates along X and Y; texts overridden with the value
                     inside ("<>"), in place of the value and as a single blank; a line beside;
         leaders:    a leader of 3 vertices with an arrow, one of 20 vertices without, one whose
                     annotation is an MTEXT, and a line;
         tolerances: one frame per GDT symbol letter with a value and a datum, a frame turned a
                     quarter with a diameter, modifiers and datums, one of two rows, one without a
                     symbol, two turned clockwise (a quarter and 30 degrees);
         types:      dimensions whose type carries flags: a linear one with 32 (its own
                     block), a radius with 128 and 32 (text placed by the user), an ordinate along
                     X with all flags (230), and two linear ones with the ordinate's flag 64 (64
                     and 96), which no dimension may carry;
         bad:        a dimension whose block is gone (its text "<> mm"), a leader of one vertex, two with a vertex
                     given twice (one of them the arrow point), beside a line and a good dimension (text format only).
    RELEASE R2000 (or later); FORMAT text or bin.
  dxf_dims_import.py view PATH
      each DIMENSION of model space in file order: "DIM type x11 y11 x13 y13 x14 y14"."""
import sys

import ezdxf

GDT_LETTERS = "abcdefghijkrtu"


def dims(doc):
    msp = doc.modelspace()
    msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0), text="<> mm").render()
    msp.add_linear_dim(base=(25, 0), p1=(20, 0), p2=(20, 8), angle=90).render()
    msp.add_linear_dim(base=(30, 10), p1=(30, 0), p2=(40, 5), angle=30, text="WIDTH").render()
    aligned = msp.add_aligned_dim(p1=(50, 0), p2=(58, 6), distance=3)
    aligned.render()
    aligned.dimension.dxf.dimtype = 1 | 32  # ezdxf writes it as a turned linear one
    msp.add_radius_dim(center=(70, 0), radius=4, angle=45, text="R<>").render()
    msp.add_diameter_dim(center=(85, 0), radius=5, angle=30).render()
    msp.add_angular_dim_2l(base=(108, 6), line1=((100, 0), (110, 0)),
                           line2=((100, 0), (105, 8))).render()
    msp.add_angular_dim_3p(base=(124, 4), center=(120, 0), p1=(125, 0), p2=(120, 5),
                           text=" ").render()
    msp.add_ordinate_x_dim(feature_location=(130, 3), offset=(0, 9), origin=(0, 0)).render()
    msp.add_ordinate_y_dim(feature_location=(140, 4), offset=(8, 0), origin=(0, 0)).render()
    msp.add_line((0, -10), (10, -10))


def leaders(doc):
    msp = doc.modelspace()
    msp.add_leader([(0, 0), (5, 5), (10, 5)])
    many = msp.add_leader([(20 + k, (k % 2) * 2.0) for k in range(20)])
    many.dxf.has_arrowhead = 0
    text = msp.add_mtext("NOTE", dxfattribs={"insert": (45, 12), "char_height": 2.5})
    noted = msp.add_leader([(40, 0), (43, 10), (45, 10)])
    noted.dxf.annotation_handle = text.dxf.handle
    noted.dxf.annotation_type = 0
    msp.add_line((0, -10), (10, -10))


def tolerance(msp, content, at, direction=(1, 0, 0)):
    msp.new_entity("TOLERANCE", dxfattribs={"content": content, "insert": at, "dimstyle": "Standard",
                                            "x_axis_vector": direction})


def tolerances(doc):
    msp = doc.modelspace()
    for k, letter in enumerate(GDT_LETTERS):
        tolerance(msp, "{\\Fgdt;%s}%%%%v0.%d%%%%vA" % (letter, k + 1), (0, 10 * k))
    tolerance(msp, "{\\Fgdt;j}%%v{\\Fgdt;n}0.5{\\Fgdt;m}%%vA{\\Fgdt;l}%%vB", (50, 0), (0, 1, 0))
    tolerance(msp, "{\\Fgdt;r}%%v0.2%%vA^J{\\Fgdt;r}%%v0.05", (50, 20))
    tolerance(msp, "0.3%%vA", (50, 40))
    tolerance(msp, "{\\Fgdt;f}%%v0.1", (80, 0), (0, -1, 0))
    tolerance(msp, "{\\Fgdt;f}%%v0.1", (80, 20), (3 ** 0.5 / 2, -0.5, 0))


def types(doc):
    msp = doc.modelspace()
    for k, dimtype in enumerate((32, 64, 96)):
        d = msp.add_linear_dim(base=(20 * k, 5), p1=(20 * k, 0), p2=(20 * k + 10, 0))
        d.render()
        d.dimension.dxf.dimtype = dimtype
    radius = msp.add_radius_dim(center=(70, 0), radius=4, angle=45)
    radius.render()
    radius.dimension.dxf.dimtype = 164
    ordinate = msp.add_ordinate_x_dim(feature_location=(130, 3), offset=(0, 9), origin=(0, 0))
    ordinate.render()
    ordinate.dimension.dxf.dimtype = 230


def bad(doc):
    msp = doc.modelspace()
    gone = msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0), text="<> mm")
    gone.render()
    doc.blocks.delete_block(gone.dimension.dxf.geometry, safe=False)
    msp.add_linear_dim(base=(20, 5), p1=(20, 0), p2=(26, 0)).render()
    msp.add_leader([(0, 20), (5, 25)])
    msp.add_leader([(30, 20), (35, 25), (35, 25), (40, 25)])
    msp.add_leader([(50, 20), (50, 20), (53, 24)])
    msp.add_line((0, -10), (10, -10))


def one_vertex(path):
    # ezdxf writes no leader of a single vertex: the written one loses its second.
    with open(path) as f:
        lines = f.read().split("\n")
    at = lines.index("LEADER")
    count = lines.index(" 76", at)
    lines[count + 1] = "1"
    second = [k for k in range(count, count + 20) if lines[k].strip() == "10"][1]
    del lines[second:second + 6]
    with open(path, "w") as f:
        f.write("\n".join(lines))


def ordinates(doc):
    """An ordinate along X whose origin is not the drawing's, its text "X=<>", and one along Y
    whose text follows the measure."""
    msp = doc.modelspace()
    msp.add_ordinate_x_dim(feature_location=(130, 3), offset=(0, 9), origin=(110, -1), text="X=<>").render()
    msp.add_ordinate_y_dim(feature_location=(140, 4), offset=(8, 0), origin=(120, 34), text="<> m").render()


def far(doc):
    """Radius, diameter and angle dimensions far from the drawing's origin, their texts where
    ezdxf places them and where the user put them."""
    msp = doc.modelspace()
    msp.add_radius_dim(center=(500, 300), radius=4, angle=45).render()
    msp.add_radius_dim(center=(500, 300), radius=4, angle=135, location=(490, 310)).render()
    msp.add_diameter_dim(center=(500, 300), radius=4, angle=30, location=(515, 305)).render()
    msp.add_angular_dim_3p(base=(524, 304), center=(520, 300), p1=(525, 300), p2=(520, 305)).render()
    msp.add_angular_dim_3p(base=(530, 310), center=(520, 300), p1=(525, 300), p2=(520, 305),
                           location=(540, 320)).render()


def view(path):
    for d in ezdxf.readfile(path).modelspace().query("DIMENSION"):
        points = [d.dxf.text_midpoint, d.dxf.get("defpoint2", (0, 0)), d.dxf.get("defpoint3", (0, 0))]
        # What ezdxf measures; of an ordinate, the offset along its axis.
        measure = d.get_measurement()
        if d.dimtype == 6:
            measure = measure[0] if d.dxf.dimtype & 64 else measure[1]
        print("DIM", d.dxf.dimtype, " ".join("%.17g %.17g" % (p[0], p[1]) for p in points),
              "%.17g" % measure)


def main():
    if sys.argv[1] == "view":
        view(sys.argv[2])
        return
    kind, release, fmt, path = sys.argv[1:5]
    doc = ezdxf.new(release, setup=True)
    {"dims": dims, "types": types, "leaders": leaders, "tolerances": tolerances, "bad": bad,
     "ordinates": ordinates, "far": far}[kind](doc)
    doc.saveas(path, fmt="bin" if fmt == "bin" else "asc")
    if kind == "bad":
        one_vertex(path)


if __name__ == "__main__":
    main()
