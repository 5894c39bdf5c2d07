#!/usr/bin/env bash
# scripts/pg beside server programs that cannot start a server: the command must not run as if
# PostgreSQL were simply absent, and the run must fail.
set -euo pipefail
pg=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for p in pg_ctl initdb psql; do
  printf '#!/bin/sh\necho "%s: cannot run here" >&2\nexit 1\n' "$p" >"$tmp/$p"
  chmod 755 "$tmp/$p"
done
chmod 755 "$tmp"
if PATH=$tmp:$PATH "$pg" run touch "$tmp/ran" 2>"$tmp/err"; then
  echo "scripts/pg answered success"; cat "$tmp/err"; exit 1
fi
[ ! -e "$tmp/ran" ] || { echo "the command ran without a server"; exit 1; }
grep -q "PostgreSQL not tested" "$tmp/err" || { echo "no word of the failure:"; cat "$tmp/err"; exit 1; }
echo "ok: a server that does not start fails the run"
