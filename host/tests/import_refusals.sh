#!/usr/bin/env bash
# A file the exchange cannot read is refused before the exchange runs: its cause on one line, no
# model written and no run log left.
# Usage: import_refusals.sh VLKHOST
set -u
v=$1
tmp=$(mktemp -d) && trap 'cd /; rm -rf "$tmp"' EXIT
cd "$tmp" && mkdir lib folder.dxf && : >notes.txt || exit 2
export VLKDXF_LOG=$tmp
while IFS='|' read -r file said; do
  out=$("$v" model-import "$file" lib IMP 2>&1) && { echo "FAILED: $file imported: $out"; exit 1; }
  [ "$out" = "vlkhost: $file$said" ] || { echo "FAILED: $file said: $out"; exit 1; }
done <<'END'
notes.txt|: the exchange reads files ending in ".dxf" or ".dwg"
none.dxf| cannot be read (No such file or directory); no model written
folder.dxf| cannot be read (a folder); no model written
END
[ -e lib/IMP.vlm ] && { echo "FAILED: a model was written"; exit 1; }
ls ./*.log >/dev/null 2>&1 && { echo "FAILED: a run log was left: $(ls ./*.log)"; exit 1; }
echo "ok: import refusals"
