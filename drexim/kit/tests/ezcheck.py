"""For each DXF file given: reads it with ezdxf, audits it and prints the audit's error count and
the canonical dump (see ezdump.py), each file headed by a line "== FILE"."""
import sys

import ezdxf
from ezdump import dump

for path in sys.argv[1:]:
    print("== " + path)
    try:
        doc = ezdxf.readfile(path)
    except Exception as exc:  # the test shows what failed
        print("READ-ERROR %s" % exc)
        continue
    auditor = doc.audit()
    print("audit-errors %d" % len(auditor.errors))
    for e in auditor.errors:
        print("  " + str(e))
    sys.stdout.write(dump(doc))
