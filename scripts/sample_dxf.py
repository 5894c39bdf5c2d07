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
    a, b = tuple(a), tuple(b)
    return len(a) == len(b) and all(abs(x - y) <= tol for x, y in zip(a, b))


def matched(items, want, same):
    """Whether each wanted thing is one of the items, each item used once and none left over."""
    left = list(items)
    if len(left) != len(want):
        return False
    for w in want:
        hit = next((i for i, item in enumerate(left) if same(item, w)), None)
        if hit is None:
            return False
        left.pop(hit)
    return True


def same_segments(lines, want, tol=1e-9):
    """Whether the lines are the segments wanted, each once, in either direction."""
    return matched([(e.dxf.start, e.dxf.end) for e in lines], want,
                   lambda s, w: (near(s[0], w[0], tol) and near(s[1], w[1], tol)) or
                                (near(s[0], w[1], tol) and near(s[1], w[0], tol)))


def same_points(points, want, tol=1e-9):
    """Whether the points are those wanted, each once, in any order."""
    return matched(points, want, lambda p, w: near(p, w, tol))


def expect(cond, what):
    if not cond:
        sys.exit("check failed: " + what)
