#!/usr/bin/env bash
# Each description built (a drawing, .dxf or .dwg, imported), printed as a description, and the
# print built again: the two models list the same elements, objects and links, and the second
# print is the first.
# Usage: description_read_back.sh VLKHOST DESCRIPTION|DRAWING...
set -u
v=$1
shift
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export VELKA_LIBRARIES=LIB=$tmp VLKDXF_LOG=$tmp
fail() { echo "FAILED: $*"; exit 1; }
filtered=0
for d in "$@"; do
  case $d in
    # A drawing some of whose entities the exchange leaves out is imported all the same.
    *.dxf|*.dwg) out=$("$v" model-import "$d" LIB FIRST 2>&1) || case $out in
                   *"imported into model FIRST of LIB:"*"not all of $d was imported"*) ;;
                   *) fail "$d not imported: $out" ;;
                 esac ;;
    *) "$v" model-build "$d" LIB FIRST >/dev/null || fail "$d not built" ;;
  esac
  "$v" model-print --description LIB FIRST >"$tmp/first.vld" || fail "$d not printed"
  out=$("$v" model-build "$tmp/first.vld" LIB SECOND 2>&1) || fail "the print of $d not read back: $out"
  "$v" model-print --description LIB SECOND >"$tmp/second.vld"
  cmp -s "$tmp/first.vld" "$tmp/second.vld" || fail "the print of $d printed again differs: $(diff "$tmp/first.vld" "$tmp/second.vld" | head -n 6)"
  "$v" model-print --listing LIB FIRST >"$tmp/first.lst"
  "$v" model-print --listing LIB SECOND >"$tmp/second.lst"
  cmp -s "$tmp/first.lst" "$tmp/second.lst" || fail "$d read back differs: $(diff "$tmp/first.lst" "$tmp/second.lst" | head -n 6)"
  # A layer filter comes as its statement.
  if grep -q '^[0-9]* 251:1 ' "$tmp/first.lst"; then
    grep -q '^filter ' "$tmp/first.vld" || fail "$d: no filter statement printed"
    filtered=$((filtered + 1))
  fi
  # A drawing's texts come back as texts, its placements by label.
  if grep -q '^text ' "$d"; then grep -q '^\(e[0-9]*: \)\?text .* "' "$tmp/first.vld" || fail "$d: no text statement printed"; fi
  if grep -q '^[a-z_]*:\? *occurrence ' "$d"; then grep -q '^occurrence @e[0-9]* ' "$tmp/first.vld" || fail "$d: no occurrence by label"; fi
  # A block placed as no statement places it: by its words, what it places by label.
  if grep -q '^element 95:1 i:@' "$d"; then grep -q '^element 95:1 i:@e[0-9]*,0 ' "$tmp/first.vld" || fail "$d: placement words without a label"; fi
  # A real value that is a whole number stays a real: it keeps its point.
  if grep -q '^value .* -\?[0-9]*\.0$' "$d"; then grep -q '^value .* -\?[0-9]*\.0$' "$tmp/first.vld" || fail "$d: a real value printed as a whole number"; fi
  if grep -q '^[a-z_]*:\? *object ' "$d"; then grep -q '^\(e[0-9]*: \)\?object ' "$tmp/first.vld" || fail "$d: no object statement printed"; fi
done
echo "ok: $# models read back, $filtered with a layer filter"
