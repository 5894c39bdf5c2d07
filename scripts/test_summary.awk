# What one build's ctest run did: entries passed, skipped and failed as ctest's own output says
# (its LastTest.log writes "Test Passed." for a skipped entry and a pass reason in place of it for
# an entry that passes by its output), the GoogleTest cases passed and skipped inside them from
# LastTest.log (both builds run the cases of a test program in shards of many),
# and whether the PostgreSQL entries had a server.
#   awk -v mode=release -f scripts/test_summary.awk CTEST_OUTPUT build/release/Testing/Temporary/LastTest.log
FILENAME == ARGV[1] {
    if ($0 ~ /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /) {
        entries++
        if ($0 ~ /\*\*\*Skipped|\(Disabled\)/) skipent++
        else if ($0 ~ /\*\*\*/) failed++
        else if ($0 ~ / Passed /) passed++
    }
    next
}
/^[0-9]+\/[0-9]+ Test: / { name = $3; pg = (name ~ /_postgresql$/); if (pg) pgentries++; next }
/^\[  PASSED  \] [0-9]+ test/ { cases += $4; if (pg) pgcases += $4; next }
/^\[  SKIPPED \] [0-9]+ test/ { skipped += $4; if (pg) pgskipped += $4; next }
/^scripts\/pg: .*PostgreSQL skipped/ { if (pg && why == "") { why = $0; sub(/^scripts\/pg: /, "", why) } }
END {
    printf "%s: %d of %d entries passed", mode, passed, entries
    if (skipent) printf ", %d skipped", skipent
    if (failed) printf ", %d failed", failed
    printf "; %d test cases passed, %d skipped\n", cases, skipped
    if (pgentries == 0) print "  PostgreSQL: no PostgreSQL entries ran"
    else if (why != "") printf "  PostgreSQL: not run (%s)\n", why
    else printf "  PostgreSQL: %d cases passed in %d entries against a private server (%d skipped there); the plain entries run SQLite and skip them\n", pgcases, pgentries, pgskipped
}
