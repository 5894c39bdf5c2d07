"""The peer side of the reader and writer tests, with ezdxf.

  make OUT VERSION [bin]  writes the test drawing (lines, points, circles, arcs, faces, solids,
                          traces, layers, line types, styles, a block with inserts, header
                          variables, extended data, and a text and a polyline no reader maps)
  dump FILE               prints ezdxf's view of a file in the tests' canonical lines, then
                          "AUDIT <errors>"
"""
import sys

import ezdxf


def num(v):
    s = "%.4f" % v
    return "0.0000" if s == "-0.0000" else s


def pt(p):
    p = tuple(p) + (0.0,) * (3 - len(tuple(p)))
    return "(%s,%s,%s)" % (num(p[0]), num(p[1]), num(p[2]))


def make(out, version, binary):
    doc = ezdxf.new(version)
    doc.header["$INSBASE"] = (1, 2, 3)
    doc.header["$LTSCALE"] = 2.5
    doc.header["$ANGBASE"] = 0.5
    doc.header["$PDMODE"] = 3
    doc.linetypes.new("DASHED", dxfattribs={"description": "Dashed __ __", "pattern": [0.75, 0.5, -0.25]})
    doc.layers.new("WALLS", dxfattribs={"color": 1, "linetype": "DASHED"})
    doc.layers.new("DOORS", dxfattribs={"color": 5})
    doc.header["$CLAYER"] = "WALLS"
    doc.styles.new("NARROW", dxfattribs={"font": "romans.shx", "width": 0.8, "oblique": 15})
    doc.appids.new("PEERAPP")
    door = doc.blocks.new("DOOR", base_point=(0.5, 0, 0))
    door.add_line((0, 0), (1, 0), dxfattribs={"layer": "DOORS"})
    door.add_circle((0.5, 0.5), 0.25)
    msp = doc.modelspace()
    line = msp.add_line((0, 0, 0), (10, 5, 1), dxfattribs={"layer": "WALLS", "color": 1})
    line.set_xdata("PEERAPP", [(1000, "hinge"), (1040, 1.5), (1070, 7), (1010, (1, 2, 3))])
    msp.add_point((3, 4, 0))
    msp.add_circle((2, 2), 1.5, dxfattribs={"thickness": 2.5, "color": 3})
    msp.add_arc((5, 5), 2, 270, 90, dxfattribs={"layer": "DOORS"})
    msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 1)], dxfattribs={"invisible": 5})
    msp.add_solid([(0, 0), (2, 0), (0, 2), (2, 2)], dxfattribs={"color": 2})
    msp.add_trace([(5, 0), (7, 0), (5, 1), (7, 1)])
    msp.add_blockref("DOOR", (5, 5), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 30})
    msp.add_blockref("DOOR", (8, 1))
    msp.add_text("not mapped", dxfattribs={"height": 0.5})
    if version != "R12":
        msp.add_ellipse((1, 1), major_axis=(2, 0, 0), ratio=0.5)
        msp.add_lwpolyline([(0, 0), (1, 0), (1, 1)])
    if binary:
        doc.saveas(out, fmt="bin")
    else:
        doc.saveas(out)


def xdata(e, out, where):
    if not e.has_xdata("PEERAPP"):
        return
    items = []
    for code, value in e.get_xdata("PEERAPP"):
        items.append("%d:%s" % (code, pt(value) if code == 1010 else num(value) if code == 1040 else value))
    out.append("XDATA %s PEERAPP %s" % (where, " ".join(items)))


def entity(e, where, out):
    t = e.dxftype()
    d = e.dxf
    head = "ENT %s %s layer=%s color=%d thick=%s" % (
        where, t, d.layer.upper(), d.get("color", 256), num(d.get("thickness", 0) if d.is_supported("thickness") else 0))
    if t == "LINE":
        out.append(head + " %s %s" % (pt(d.start), pt(d.end)))
    elif t == "POINT":
        out.append(head + " %s" % pt(d.location))
    elif t == "CIRCLE":
        out.append(head + " %s %s" % (pt(d.center), num(d.radius)))
    elif t == "ARC":
        out.append(head + " %s %s %s %s" % (pt(d.center), num(d.radius), num(d.start_angle), num(d.end_angle)))
    elif t == "ELLIPSE":
        out.append(head + " %s %s %s %s %s" % (pt(d.center), pt(d.major_axis), num(d.ratio),
                                              num(d.start_param), num(d.end_param)))
    elif t in ("3DFACE", "SOLID", "TRACE"):
        corners = " ".join(pt(d.get("vtx%d" % i)) for i in range(4))
        flags = " inv=%d" % d.get("invisible", 0) if t == "3DFACE" else ""
        out.append(head + " " + corners + flags)
    elif t == "INSERT":
        out.append(head + " %s %s %s %s %s %s" % (d.name.upper(), pt(d.insert), num(d.get("xscale", 1)),
                                                 num(d.get("yscale", 1)), num(d.get("zscale", 1)),
                                                 num(d.get("rotation", 0))))
    else:
        out.append("SKIP %s" % t)
        return
    xdata(e, out, t)


def dump(path):
    doc = ezdxf.readfile(path)
    out = []
    h = doc.header
    out.append("HDR INSBASE %s" % pt(h.get("$INSBASE", (0, 0, 0))))
    out.append("HDR LTSCALE %s" % num(h.get("$LTSCALE", 1)))
    out.append("HDR ANGBASE %s" % num(h.get("$ANGBASE", 0)))
    out.append("HDR PDMODE %d" % h.get("$PDMODE", 0))
    out.append("HDR CLAYER %s" % h.get("$CLAYER", "0").upper())
    for layer in doc.layers:
        out.append("LAYER %s color=%d ltype=%s" % (layer.dxf.name.upper(), layer.dxf.color,
                                                    layer.dxf.linetype.upper()))
    for lt in doc.linetypes:
        if lt.dxf.name.upper() in ("BYLAYER", "BYBLOCK"):
            continue
        tags = list(lt.pattern_tags.tags)
        length = [t.value for t in tags if t.code == 40]
        dashes = [t.value for t in tags if t.code == 49]
        out.append("LTYPE %s len=%s dashes=%s" % (lt.dxf.name.upper(), num(length[0] if length else 0),
                                                  ",".join(num(x) for x in dashes)))
    for st in doc.styles:
        if st.dxf.name == "":
            continue
        out.append("STYLE %s font=%s width=%s oblique=%s" % (
            st.dxf.name.upper(), st.dxf.font, num(st.dxf.get("width", 1)), num(st.dxf.get("oblique", 0))))
    for app in doc.appids:
        out.append("APPID %s" % app.dxf.name.upper())
    for e in doc.modelspace():
        entity(e, "MS", out)
    for b in doc.blocks:
        if b.name.startswith("*"):
            continue
        out.append("BLOCK %s base=%s" % (b.name.upper(), pt(b.block.dxf.base_point)))
        for e in b:
            entity(e, b.name.upper(), out)
    for line in sorted(out):
        print(line)
    print("AUDIT %d" % len(doc.audit().errors))


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3], len(sys.argv) > 4 and sys.argv[4] == "bin")
    else:
        dump(sys.argv[2])
