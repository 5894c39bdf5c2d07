"""One timed run of ezdxf writing the entities that WG1WRI writes for the export benchmark's
drawing. Usage: ezdxf_write.py lines|mixed COUNT PATH; prints a JSON object: its time, its peak
memory, the file's bytes and the entities written."""
import json
import os
import sys
import time

import ezdxf

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from fresh_runs import peak_mb  # noqa: E402


# The export bench's grid: 1000 columns 10 apart, centred on the origin.
def cell(k):
    return (k % 1000 - 500) * 10.0, (k // 1000 - 500) * 10.0


def lines(msp, count):
    for k in range(count):
        x, y = cell(k)
        msp.add_line((x, y), (x + 7.5, y + 2.5),
                     dxfattribs={"layer": str(k % 20), "color": 1 + k % 15})


# The curve of two arcs as a spline through the same control points, as WG1WRI writes it.
def mixed(msp, count):
    block = msp.doc.blocks.new("CELL")
    block.add_line((0, 0), (2, 1))
    block.add_circle((1, 1), 0.5)
    for k in range(count):
        x, y = cell(k)
        attribs = {"layer": str(k % 20), "color": 1 + k % 15}
        turn = k % 6
        if turn == 0:
            msp.add_line((x, y), (x + 7.5, y + 2.5), dxfattribs=attribs)
        elif turn == 1:
            msp.add_arc((x + 4, y + 4), 3, 20, 160, dxfattribs=attribs)
        elif turn == 2:
            msp.add_circle((x + 4, y + 4), 2.5, dxfattribs=attribs)
        elif turn == 3:
            msp.add_lwpolyline([(x, y), (x + 6, y), (x + 6, y + 4), (x, y + 6)], dxfattribs=attribs)
        elif turn == 4:
            msp.add_open_spline([(x, y), (x + 2, y + 3), (x + 4, y + 3), (x + 6, y + 2),
                                 (x + 8, y + 2)], degree=2, dxfattribs=attribs)
        else:
            msp.add_blockref("CELL", (x + 1, y + 1), dxfattribs=dict(attribs, rotation=15 * (k % 24)))


def main(kind, count, path):
    count = int(count)
    start = time.perf_counter()
    doc = ezdxf.new("R12" if kind == "lines" else "R2000")
    for k in range(1, 20):
        doc.layers.add(str(k))
    (lines if kind == "lines" else mixed)(doc.modelspace(), count)
    doc.saveas(path)
    seconds = time.perf_counter() - start
    print(json.dumps({"seconds": seconds, "peak_mb": peak_mb(), "bytes": os.path.getsize(path),
                      "entities": len(doc.modelspace())}))


if __name__ == "__main__":
    main(*sys.argv[1:4])
