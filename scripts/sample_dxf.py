"""What the samples' checks read of a DXF file: its entities of every layout, after ezdxf's audit."""
import collections
import sys

import ezdxf


def read(path):
    doc = ezdxf.readfile(path)
    errors = doc.audit().errors
    if errors:
        sys.exit("ezdxf audit: %d errors in %s" % (len(errors), path))
    return doc


def entities(doc, kind=None):
    """The entities of model space and of the paper-space layouts, of one DXF type if named."""
    out = []
    for layout in doc.layouts:
        out.extend(e for e in layout if kind is None or e.dxftype() == kind)
    return out


def counts(doc):
    return collections.Counter(e.dxftype() for e in entities(doc))


def near(a, b, tol=1e-9):
    return all(abs(x - y) <= tol for x, y in zip(a, b))


def expect(cond, what):
    if not cond:
        sys.exit("check failed: " + what)
