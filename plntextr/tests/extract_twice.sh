#!/usr/bin/env bash
# The plant extraction of a saved model's view, run again: the second run draws nothing over the
# first, says so and leaves the stored model as the first run saved it; a discipline not yet
# extracted still is.
# Usage: extract_twice.sh VLKHOST SOURCE_ROOT
set -u
vlkhost=$1 root=$2
lib=$(mktemp -d)
trap 'rm -rf "$lib"' EXIT
export VELKA_LIBRARIES=PLNLIB=$lib
"$vlkhost" model-build "$root/plntextr/samples/plant.vld" PLNLIB PLANT >/dev/null || exit 1
"$vlkhost" extract PLNLIB PLANT P >/dev/null || { echo "the first extraction failed"; exit 1; }
cp "$lib/PLANT.vlm" "$lib/first"
for asked in P PE; do
  if out=$("$vlkhost" extract PLNLIB PLANT "$asked" 2>&1); then
    echo "discipline P extracted twice ($asked): $out"; exit 1
  fi
  grep -q "holds the extraction of discipline P already; nothing extracted" <<<"$out" || { echo "$out"; exit 1; }
  cmp -s "$lib/PLANT.vlm" "$lib/first" || { echo "the refused run changed the stored model"; exit 1; }
done
"$vlkhost" extract PLNLIB PLANT E >/dev/null || { echo "the equipment after the piping was refused"; exit 1; }
if "$vlkhost" extract PLNLIB PLANT E >/dev/null 2>&1; then echo "discipline E extracted twice"; exit 1; fi
echo "each discipline extracted once"
