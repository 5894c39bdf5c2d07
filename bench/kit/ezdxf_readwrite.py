"""One timed run of ezdxf reading a DXF file, or writing it after an untimed read. Usage:
ezdxf_readwrite.py read|write PATH [OUT]; prints a JSON object: its time and its peak memory."""
import json
import os
import sys
import time

import ezdxf

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from fresh_runs import peak_mb  # noqa: E402


def main(mode, path, out=None):
    if mode == "read":
        start = time.perf_counter()
        ezdxf.readfile(path)
    else:
        doc = ezdxf.readfile(path)
        start = time.perf_counter()
        doc.saveas(out)
    seconds = time.perf_counter() - start
    print(json.dumps({"seconds": seconds, "peak_mb": peak_mb()}))


if __name__ == "__main__":
    main(*sys.argv[1:])
