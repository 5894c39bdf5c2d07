# What one build's ctest run did, from its Testing/Temporary/LastTest.log: entries passed, the
# GoogleTest cases passed and skipped inside them (the release build runs one case an entry, the
# sanitizer build shards of many), and whether the PostgreSQL entries had a server.
#   awk -v mode=release -f scripts/test_summary.awk build/release/Testing/Temporary/LastTest.log
/^[0-9]+\/[0-9]+ Test: / { name = $3; entries++; pg = (name ~ /_postgresql$/); if (pg) pgentries++; next }
/^Test Passed\./ { passed++; next }
/^Test Pass Reason:/ { skipent++; next }
/^Test Failed|^Test Not Run|\*\*\*Failed|\*\*\*Timeout|\*\*\*Exception/ { failed++; next }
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
