"""The peer side of the text, attribute, polyline, dimension and view tests, with ezdxf.

  make OUT VERSION [bin]  writes a drawing holding texts (aligned, rotated, MTEXT short and long),
                          a block with attribute definitions and inserts with attributes, 2D
                          polylines with bulges and widths, 3D polylines, a polygon mesh, a
                          polyface mesh, light-weight polylines, dimensions of every kind, a
                          dimension style, VPORT and VIEW entries
  dump FILE...            prints for each file a line "FILE <path>", ezdxf's view of it in the
                          tests' canonical lines, then "AUDIT <errors>"
"""
import math
import sys

import ezdxf


def num(v):
    s = "%.4f" % v
    return "0.0000" if s == "-0.0000" else s


def ang(v):
    """An angle in degrees from 0 up to 360: the writer turns negative angles round."""
    s = num(v % 360.0)
    return "0.0000" if s == "360.0000" else s


def pt(p):
    p = tuple(p) + (0.0,) * (3 - len(tuple(p)))
    return "(%s,%s,%s)" % (num(p[0]), num(p[1]), num(p[2]))


LONG = "".join("word%03d " % i for i in range(60))


def make(out, version, binary):
    doc = ezdxf.new(version, setup=True) if version != "R12" else ezdxf.new(version)
    doc.styles.new("NARROW", dxfattribs={"font": "romans.shx", "width": 0.8})
    msp = doc.modelspace()
    msp.add_text("plain", dxfattribs={"height": 2.5, "rotation": 30, "style": "NARROW",
                                      "insert": (1, 2, 0)})
    t = msp.add_text("fit me", dxfattribs={"height": 1, "halign": 2, "valign": 2, "insert": (0, 5),
                                           "align_point": (3, 4), "oblique": -10, "width": 1.5})
    t.dxf.thickness = 2.5
    blk = doc.blocks.new("TAG", base_point=(0, 0))
    blk.add_line((0, 0), (1, 1))
    blk.add_attdef("NAME", (0, 1), dxfattribs={"prompt": "Name?", "height": 0.5, "rotation": -45})
    blk.add_attdef("NUM", (0, 2), dxfattribs={"height": 0.25})
    ref = msp.add_blockref("TAG", (10, 10))
    ref.add_attrib("NAME", "pump one", (10, 11), dxfattribs={"height": 0.5})
    ref.add_attrib("NUM", "P-1", (10, 12), dxfattribs={"height": 0.25, "rotation": 90})
    msp.add_blockref("TAG", (20, 10))
    p = msp.add_polyline2d([(0, 0), (4, 0), (4, 3)], dxfattribs={"default_start_width": 0.5,
                                                                 "default_end_width": 0.5})
    p.close(True)
    p[1].dxf.bulge = 0.5
    p[2].dxf.start_width = 0.25
    p[2].dxf.end_width = 0.75
    msp.add_polyline3d([(0, 0, 0), (1, 2, 3), (4, 5, 6)])
    mesh = msp.add_polymesh((3, 2))
    for m in range(3):
        for n in range(2):
            mesh.set_mesh_vertex((m, n), (m, n, m * n))
    face = msp.add_polyface()
    face.append_faces([[(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)], [(0, 0, 0), (1, 0, 0), (1, 0, 1)]])
    if version != "R12":
        msp.add_mtext("short mtext", dxfattribs={"char_height": 0.7, "width": 12, "insert": (5, 5),
                                                 "attachment_point": 5})
        msp.add_mtext(LONG, dxfattribs={"char_height": 0.3, "insert": (5, 8)})
        msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (2, 0, 0.1, 0.2, 0), (2, 2, 0, 0, 0)],
                           format="xyseb", dxfattribs={"closed": True, "elevation": 1.5})
        msp.add_lwpolyline([(0, 0), (5, 5)], dxfattribs={"const_width": 0.3})
    dim = doc.dimstyles.new("DIMS", dxfattribs={"dimtxt": 0.35, "dimasz": 0.2, "dimexe": 0.1,
                                                "dimdec": 3, "dimtad": 1})
    dim.dxf.dimscale = 2.0
    d = msp.add_linear_dim(base=(0, 3), p1=(0, 0), p2=(3, 0), angle=30, dimstyle="DIMS")
    d.render()
    msp.add_aligned_dim(p1=(0, 0), p2=(3, 4), distance=1).render()
    msp.add_radius_dim(center=(10, 0), radius=2, angle=45).render()
    msp.add_diameter_dim(center=(20, 0), radius=2, angle=135).render()
    doc.viewports.new("TOP", dxfattribs={"center": (5, 5), "height": 20, "snap_rotation": 90,
                                         "view_twist": 0.5})
    doc.views.new("FRONT", dxfattribs={"center": (1, 2), "height": 10, "width": 15,
                                        "direction": (0, -1, 0)})
    if binary:
        doc.saveas(out, fmt="bin")
    else:
        doc.saveas(out)


def entity(e, where, out):
    t = e.dxftype()
    d = e.dxf
    head = "ENT %s %s layer=%s thick=%s" % (where, t, d.layer.upper(),
                                             num(d.get("thickness", 0) if d.is_supported("thickness") else 0))
    if t == "TEXT":
        out.append(head + " %s %s h=%s rot=%s w=%s obl=%s style=%s j=%d,%d aln=%s" % (
            d.text, pt(d.insert), num(d.height), ang(d.get("rotation", 0)), num(d.get("width", 1)),
            ang(d.get("oblique", 0)), d.get("style", "STANDARD").upper(), d.get("halign", 0),
            d.get("valign", 0), pt(tuple(d.get("align_point", (0, 0)))[:2]) if d.get("halign", 0) or d.get("valign", 0) else "-"))
    elif t == "MTEXT":
        out.append(head + " %s %s h=%s w=%s att=%d style=%s" % (
            e.text, pt(d.insert), num(d.char_height), num(d.get("width", 0)),
            d.get("attachment_point", 1), d.get("style", "STANDARD").upper()))
    elif t == "INSERT":
        out.append(head + " %s %s attribs=%d" % (d.name.upper(), pt(d.insert), len(e.attribs)))
        for a in e.attribs:
            out.append("ATTRIB %s %s=%s %s h=%s rot=%s" % (d.name.upper(), a.dxf.tag, a.dxf.text,
                                                          pt(a.dxf.insert), num(a.dxf.height),
                                                          ang(a.dxf.get("rotation", 0))))
    elif t == "ATTDEF":
        out.append(head + " %s prompt=%s default=%s %s h=%s rot=%s" % (
            d.tag, d.get("prompt", ""), d.text, pt(d.insert), num(d.height), ang(d.get("rotation", 0))))
    elif t in ("LWPOLYLINE", "POLYLINE"):
        if t == "POLYLINE" and e.get_mode() != "AcDb2dPolyline":
            mode = {"AcDb3dPolyline": "3D", "AcDbPolygonMesh": "MESH", "AcDbPolyFaceMesh": "FACES"}[e.get_mode()]
            verts = " ".join(pt(v.dxf.location) + ("f%d,%d,%d,%d" % tuple(v.dxf.get(n, 0) for n in ("vtx0", "vtx1", "vtx2", "vtx3"))
                                                   if v.is_face_record else "") for v in e.vertices)
            counts = " m=%d n=%d" % (d.get("m_count", 0), d.get("n_count", 0)) if mode != "3D" else ""
            out.append(head.replace(" POLYLINE ", " PLINE%s " % mode) + counts + " closed=%d %s" % (
                d.get("flags", 0) & 1, verts))
            return
        # Light-weight and plain 2D polylines alike: a release 12 file holds the one as the other.
        if t == "LWPOLYLINE":
            cw = d.get("const_width", 0)
            pts = [(x, y, b, s or cw, w or cw) for x, y, s, w, b in e.get_points("xysewb")]
            elev, closed = d.get("elevation", 0), e.closed
        else:
            cw = d.get("default_start_width", 0)
            pts = [(v.dxf.location[0], v.dxf.location[1], v.dxf.get("bulge", 0),
                    v.dxf.get("start_width", 0) or cw, v.dxf.get("end_width", 0) or cw)
                   for v in e.vertices]
            elev, closed = d.get("elevation", (0, 0, 0))[2], e.is_closed
        out.append(head.replace(" " + t + " ", " PLINE2D ") + " elev=%s closed=%d cw=%s %s" % (
            num(elev), closed, num(cw), " ".join("(%s,%s b%s w%s,%s)" % tuple(num(v) for v in p) for p in pts)))
    elif t == "DIMENSION":
        out.append(head + " type=%d style=%s block=%s def=%s mid=%s p13=%s p14=%s p15=%s rot=%s text=%s" % (
            d.dimtype & 15, d.dimstyle.upper(), "yes" if d.get("geometry") else "no", pt(d.defpoint),
            pt(d.text_midpoint), pt(d.get("defpoint2", (0, 0, 0))), pt(d.get("defpoint3", (0, 0, 0))),
            pt(d.get("defpoint4", (0, 0, 0))), ang(d.get("angle", 0)), d.get("text", "<>") or "<>"))
    else:
        out.append("SKIP %s" % t)


def dump(path):
    doc = ezdxf.readfile(path)
    out = []
    for e in doc.modelspace():
        entity(e, "MS", out)
    for b in doc.blocks:
        if b.name.startswith("*"):
            continue
        for e in b:
            if e.dxftype() == "ATTDEF":
                entity(e, b.name.upper(), out)
    for s in doc.dimstyles:
        if s.dxf.name.upper() != "DIMS":
            continue
        out.append("DIMSTYLE %s txt=%s asz=%s exe=%s scale=%s dec=%d tad=%d" % (
            s.dxf.name.upper(), num(s.dxf.dimtxt), num(s.dxf.dimasz), num(s.dxf.dimexe),
            num(s.dxf.dimscale), s.dxf.dimdec, s.dxf.dimtad))
    for v in doc.viewports:
        if v.dxf.name.upper() == "TOP":
            out.append("VPORT TOP center=%s height=%s snap=%s twist=%s" % (
                pt(tuple(v.dxf.center)[:2]), num(v.dxf.height), num(v.dxf.get("snap_rotation", 0)),
                num(v.dxf.get("view_twist", 0))))
    for v in doc.views:
        out.append("VIEW %s center=%s height=%s width=%s dir=%s" % (
            v.dxf.name.upper(), pt(tuple(v.dxf.center)[:2]), num(v.dxf.height), num(v.dxf.width),
            pt(v.dxf.direction)))
    for line in sorted(out):
        print(line)
    print("AUDIT %d" % len(doc.audit().errors))


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3], len(sys.argv) > 4 and sys.argv[4] == "bin")
    else:  # dump, of each file after a line "FILE <path>"
        for path in sys.argv[2:]:
            print("FILE " + path)
            dump(path)
