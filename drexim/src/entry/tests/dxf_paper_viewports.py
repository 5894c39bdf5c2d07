"""Paper-space viewports and hidden layers for the import tests, written and read back with ezdxf.

  dxf_paper_viewports.py make viewports RELEASE FORMAT PATH
      a line in model space and three viewports on the sheet, two of them with frozen layers, one
      of view height 0, one turned; layers frozen and off, one of them missing from the layer
      table ("ZZ").
  dxf_paper_viewports.py view PATH
      "VIEWPORT id cx cy width height vcx vcy vheight twist frozen" per viewport of the sheet other
      than the sheet's own (frozen: the frozen layers joined by commas, "-" for none), then
      "HIDDEN name" per layer frozen or off and "AUDIT <errors>"."""
import sys

import ezdxf

from dxf_blocks import command


def make(doc):
    doc.layers.add("9", color=3)
    doc.layers.add("17", color=5)
    doc.layers.add("23", color=2).freeze()
    doc.layers.add("31", color=4).off()
    doc.layers.add("ZZ", color=6).freeze()
    msp, psp = doc.modelspace(), doc.layout()
    msp.add_line((0, 0), (10, 10), dxfattribs={"layer": "9"})
    # The sheet's own viewport comes first.
    psp.add_viewport(center=(150, 100), size=(300, 200), view_center_point=(0, 0), view_height=200)
    a = psp.add_viewport(center=(200, 150), size=(100, 50), view_center_point=(10, 20), view_height=25)
    a.frozen_layers = ["17"]
    psp.add_viewport(center=(60, 40), size=(80, 60), view_center_point=(5, 5), view_height=0)
    c = psp.add_viewport(center=(300, 100), size=(40, 40), view_center_point=(-3, 4), view_height=80)
    c.dxf.view_twist_angle = 30
    c.frozen_layers = ["9", "17"]


def flat(doc):
    """Viewports of no height, of a negative view height and of huge sizes between two good ones."""
    msp, psp = doc.modelspace(), doc.layout()
    msp.add_line((0, 0), (10, 10))
    psp.add_viewport(center=(150, 100), size=(300, 200), view_center_point=(0, 0), view_height=200)
    psp.add_viewport(center=(10, 10), size=(20, 20), view_center_point=(0, 0), view_height=10)
    psp.add_viewport(center=(50, 50), size=(40, 0), view_center_point=(0, 0), view_height=10)
    psp.add_viewport(center=(90, 50), size=(40, 20), view_center_point=(0, 0), view_height=-10)
    psp.add_viewport(center=(1e300, 1e300), size=(1e300, 1e300), view_center_point=(1e300, 0),
                     view_height=1e-300)
    psp.add_viewport(center=(130, 50), size=(40, 20), view_center_point=(0, 0), view_height=20)


def view(path):
    doc = ezdxf.readfile(path)
    for layout in doc.layouts:
        if not layout.is_any_paperspace:
            continue
        for vp in layout.query("VIEWPORT"):
            if vp.dxf.id == 1:
                continue
            d = vp.dxf
            frozen = ",".join(vp.frozen_layers) if vp.frozen_layers else "-"
            print("VIEWPORT %d %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %s" % (
                d.id, d.center.x, d.center.y, d.width, d.height, d.view_center_point.x,
                d.view_center_point.y, d.view_height, d.get("view_twist_angle", 0), frozen))
    for layer in doc.layers:
        if layer.is_frozen() or layer.is_off():
            print("HIDDEN %s" % layer.dxf.name)
    print("AUDIT %d" % len(doc.audit().errors))


def main(argv):
    command(argv, {"viewports": make, "flat": flat}, view)


if __name__ == "__main__":
    main(sys.argv)
