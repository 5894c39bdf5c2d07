"""One timed run of ezdxf reading a DXF file and walking its model-space entities, one coordinate
read from each so that ezdxf decodes what it walks. Usage: ezdxf_read.py PATH; prints a JSON
object: its time, its peak memory and the entities walked."""
import json
import os
import sys
import time

import ezdxf

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from fresh_runs import peak_mb  # noqa: E402

touch = {
    "LINE": lambda e: e.dxf.start.x + e.dxf.end.y,
    "ARC": lambda e: e.dxf.center.x + e.dxf.radius + e.dxf.end_angle,
    "CIRCLE": lambda e: e.dxf.center.x + e.dxf.radius,
    "LWPOLYLINE": lambda e: sum(p[0] + p[4] for p in e.get_points("xyseb")),
    "SPLINE": lambda e: sum(p[0] for p in e.control_points),
    "INSERT": lambda e: e.dxf.insert.x + e.dxf.rotation,
}


def main(path):
    start = time.perf_counter()
    doc = ezdxf.readfile(path)
    total = 0.0
    walked = 0
    for e in doc.modelspace():
        total += touch[e.dxftype()](e)
        walked += 1
    seconds = time.perf_counter() - start
    print(json.dumps({"seconds": seconds, "peak_mb": peak_mb(), "entities": walked}))


if __name__ == "__main__":
    main(sys.argv[1])
