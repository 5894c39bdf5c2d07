# The extent of the LINEs of a DXF's ENTITIES section that lie right of x = 50, where the new view
# of the pyramid goes, against the expected box (xmin xmax ymin ymax): 0 when they agree.
import sys

def pairs(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()
    for i in range(0, len(lines) - 1, 2):
        yield lines[i].strip(), lines[i + 1].strip()

def lines_of(path):
    section, kind, cur, out = None, None, {}, []
    for code, value in pairs(path):
        if code == "0":
            if kind == "LINE" and section == "ENTITIES":
                out.append(cur)
            kind, cur = value, {}
            if value == "ENDSEC":
                section = None
        elif code == "2" and kind == "SECTION":
            section = value
        elif code in ("10", "20", "11", "21"):
            cur[code] = float(value)
    return out

want = [float(v) for v in sys.argv[2:6]]
xs, ys = [], []
for l in lines_of(sys.argv[1]):
    if min(l["10"], l["11"]) > 50:
        xs += [l["10"], l["11"]]
        ys += [l["20"], l["21"]]
got = [min(xs), max(xs), min(ys), max(ys)] if xs else []
print("new view: x %s, expected %s" % (got, want))
sys.exit(0 if got and all(abs(g - w) <= 1e-9 * max(1.0, abs(w)) for g, w in zip(got, want)) else 1)
