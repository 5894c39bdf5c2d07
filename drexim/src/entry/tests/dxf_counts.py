"""Counts the entities of a drawing's spaces as ezdxf reads them: model space and every layout of
paper space, each layout's overall viewport (its sheet) left out.

Usage: dxf_counts.py PATH   one line "KIND COUNT" per entity kind, in the order of the kinds"""
import collections
import sys

import ezdxf


def main(path):
    doc = ezdxf.readfile(path)
    counts = collections.Counter()
    for layout in doc.layouts:
        for e in layout:
            if e.dxftype() == "VIEWPORT" and e.dxf.get("id", 0) == 1:
                continue
            counts[e.dxftype()] += 1
    for kind in sorted(counts):
        print(kind, counts[kind])


if __name__ == "__main__":
    main(sys.argv[1])
