#!/usr/bin/env bash
# scripts/test's closing summary over a run of each outcome: a plain pass, a pass by its output,
# a skip, a failure by exit status and one by its output, a GoogleTest program, and a PostgreSQL
# entry that found no server.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d) && trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/console" <<'OUT'
Test project /b
1/7 Test #4: bad ..............................***Failed    0.01 sec
2/7 Test #1: plain ............................   Passed    0.02 sec
3/7 Test #2: regex ............................   Passed    0.02 sec
4/7 Test #3: skip .............................***Skipped   0.02 sec
5/7 Test #5: badregex .........................***Failed  Required regular expression not found. Regex=[hello
]  0.02 sec
6/7 Test #6: gt ...............................   Passed    0.01 sec
7/7 Test #7: gt_postgresql ....................   Passed    0.01 sec
OUT
cat >"$tmp/last" <<'OUT'
1/7 Test: bad
Test Failed.
2/7 Test: plain
Test Passed.
3/7 Test: regex
Test Pass Reason:
Required regular expression found. Regex=[hello]
4/7 Test: skip
Test Passed.
5/7 Test: badregex
Test Fail Reason:
Required regular expression not found. Regex=[hello]
6/7 Test: gt
[  PASSED  ] 3 tests.
[  SKIPPED ] 1 test, listed below:
Test Passed.
7/7 Test: gt_postgresql
scripts/pg: no server binaries: PostgreSQL skipped
[  PASSED  ] 2 tests.
[  SKIPPED ] 5 tests, listed below:
Test Passed.
OUT
got=$(awk -v mode=release -f "$root/scripts/test_summary.awk" "$tmp/console" "$tmp/last")
want="release: 4 of 7 entries passed, 1 skipped, 2 failed; 5 test cases passed, 6 skipped
  PostgreSQL: not run (no server binaries: PostgreSQL skipped)"
[ "$got" = "$want" ] || { printf 'FAILED: the summary says\n%s\nnot\n%s\n' "$got" "$want"; exit 1; }
echo "ok: summary"
