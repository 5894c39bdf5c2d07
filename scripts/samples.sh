# The helpers a module's sample shares, sourced by <module>/samples/run and <module>/samples/check.
# A sample runs its job through vlkhost (VLKHOST names it) in a folder of its own, given as its one
# argument; the steps' output goes to sample.log there, and the run prints one line: what it made.
# shellcheck shell=bash
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
samples=$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)
vlkhost=${VLKHOST:?a sample runs the vlkhost that VLKHOST names}
[[ $vlkhost != */* || $vlkhost == /* ]] || vlkhost=$PWD/$vlkhost
# ezdxf comes with the system's python (scripts/deps installs python3-ezdxf).
python=/usr/bin/python3

# Makes the sample's folder afresh and works in it. Only a folder a sample made is cleared: the
# argument may name any folder.
sample_begin() {
  out=${1:?usage: run OUT}
  if [ -e "$out" ] && [ ! -f "$out/sample.log" ] && [ -n "$(ls -A -- "$out" 2>/dev/null)" ]; then
    echo "$out exists and is not a sample's folder: it is left as it is" >&2
    exit 1
  fi
  rm -rf -- "$out"
  mkdir -p -- "$out/library" "$out/logs"
  out=$(cd -- "$out" && pwd)
  cd -- "$out"
  log=$out/sample.log
  : >"$log"
  export VLKDXF_DATA=$root/host/decl/vlkdxf VLKDXF_LOG=$out/logs
  # The library by a short name: the host's field for a library's folder is short.
  export VELKA_LIBRARIES=SAMPLE=library
}

# The check works in the folder the run made.
check_begin() {
  out=${1:?usage: check OUT}
  cd -- "$out"
  log=$out/sample.log
}

fail() {
  echo "$*" >&2
  exit 1
}

# One vlkhost step, its output kept in the log and shown when it fails.
vlk() {
  if ! "$vlkhost" "$@" >>"$log" 2>&1; then
    echo "failed: vlkhost $*" >&2
    tail -n 20 "$log" >&2
    exit 1
  fi
}

# The same, its standard output also written to the file named first.
vlk_to() {
  local to=$1
  shift
  if ! "$vlkhost" "$@" >"$to" 2>>"$log"; then
    cat "$to" >>"$log"
    echo "failed: vlkhost $*" >&2
    tail -n 20 "$log" >&2
    exit 1
  fi
  cat "$to" >>"$log"
}

# A DXF file's entities by type, most first ("LINE 12, CIRCLE 2"), after ezdxf's audit found no
# error; the entities inside blocks are counted apart.
dxf_summary() {
  PYTHONPATH=$root/scripts "$python" - "$1" <<'EOF'
import sys
import sample_dxf
doc = sample_dxf.read(sys.argv[1])
n = sample_dxf.counts(doc)
inner = sum(len(b) for b in doc.blocks if not b.name.startswith("*"))
s = ", ".join("%s %d" % kv for kv in sorted(n.items(), key=lambda kv: (-kv[1], kv[0])))
print(s + (", in blocks %d" % inner if inner else ""))
EOF
}

# Runs a check in python from standard input, with the helpers of scripts/sample_dxf.py at hand.
dxf_check() {
  PYTHONPATH=$root/scripts "$python" - "$@"
}

# The model's drawing elements by kind, most first ("dline 6, dcircle 3"), as the main road
# sums them up.
model_summary() {
  "$vlkhost" model-print --listing "$1" "$2" | awk -f "$root/scripts/model_summary.awk"
}

# The data-management database of a sample, in its folder (SQLite, the schema the driver ships),
# described by the declarations the main road uses.
database_setup() {
  export VELKA_DECL=$root/multimdl/samples/site.decl:$root/multimdl/samples/database.decl
  export VLK_DB=sqlite:$out/velka.db VLK_LF_DIR=$out/lf
}

# The rows a statement on the sample's database gives, one a line, the columns separated by " | ";
# binary values in hexadecimal. What it changes is committed.
db_rows() {
  "$python" - "$out/velka.db" "$1" <<'EOF'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for row in db.execute(sys.argv[2]):
    print(" | ".join(v.hex().upper() if isinstance(v, bytes) else str(v).rstrip() for v in row))
db.commit()
EOF
}
