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

# The model's elements by kind in the listing's words, most first ("dline 6, dcircle 2").
model_summary() {
  "$vlkhost" model-print "$1" "$2" | awk '
    $2 ~ /^[0-9]+:[0-9]+$/ { n[$3]++ }
    END { for (k in n) print n[k], k }' | sort -k1,1nr -k2 | awk '{ s = s (NR > 1 ? ", " : "") $2 " " $1 } END { print s }'
}
