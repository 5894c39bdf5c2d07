#!/usr/bin/env bash
# Calls every entry that a module's definition gives a count of integer arguments, with zeros as
# `vlkhost call` takes them, each in a process of its own: the host answers or refuses, and never
# crashes, traps or trips a sanitizer. A count given to a routine that takes texts, reals or areas
# shows here as a crash under the sanitizers.
# Usage: call_counted_entries.sh VLKHOST SOURCE_ROOT
set -u
if [ "${1:-}" = --one ]; then
  vlkhost=$2 module=$3 routine=$4 count=$5
  zeros=()
  for ((i = 1; i < count; ++i)); do zeros+=(0); done
  out=$(timeout 60 "$vlkhost" call "$module" "$routine" "${zeros[@]}" </dev/null 2>&1)
  rc=$?
  if ((rc >= 124)) || grep -qE 'Sanitizer|runtime error:|host arena:' <<<"$out"; then
    printf 'CRASH %s.%s (%d zeros): rc %d\n%s\n' "$module" "$routine" $((count - 1)) "$rc" \
      "$(grep -m3 -E 'ERROR|SUMMARY|runtime error|host arena|#[0-2] ' <<<"$out")"
    exit 1
  fi
  exit 0
fi
vlkhost=$(realpath "$1") root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
entries=$(awk '{ sub(/#.*/, "") }
               $1 == "module" { module = $2 }
               ($1 == "entry" || $1 == "dialogue" || $1 == "routine") && NF == 3 && $3 ~ /^[0-9]+$/ { print module, $2, $3 }' \
          "$root"/*/*.def)
[ -n "$entries" ] || { echo "no counted entry found under $root"; exit 2; }
echo "$entries" | xargs -P 4 -L 1 "$0" --one "$vlkhost"
rc=$?
echo "$(wc -l <<<"$entries") counted entries called"
exit $((rc != 0))
