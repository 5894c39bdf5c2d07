#pragma once
// A failure injected at every host call a routine makes: the routine runs once with the journal on,
// then once for each call it made, that call failing.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/errors/errors.h"
#include "host/journal/journal.h"

// Each (routine, nth call) of a recorded run of `run`; `prepare` (not recorded) sets up each run,
// `check` follows each failing one. `skip` names routines left out of the sweep; calls from
// the first call of `stop_at` on (a release that cannot fail cleanly itself) are left out too.
inline void sweep_faults(const std::function<void()>& prepare, const std::function<void()>& run,
                         const std::function<void(const std::string&)>& check,
                         const std::vector<std::string>& skip = {}, const std::string& stop_at = {},
                         int code = 4711) {
    prepare();
    host::journal::reset();
    host::journal::record(true);
    run();
    std::vector<std::pair<std::string, int>> calls;
    std::map<std::string, int> seen;
    for (const host::journal::Call& c : host::journal::calls()) {
        if (!stop_at.empty() && c.routine == stop_at) break;
        calls.emplace_back(c.routine, ++seen[c.routine]);
    }
    host::journal::reset();
    guerjo();
    ASSERT_FALSE(calls.empty());
    for (const auto& [routine, nth] : calls) {
        bool skipped = false;
        for (const std::string& s : skip) skipped = skipped || s == routine;
        if (skipped) continue;
        SCOPED_TRACE(routine + " call " + std::to_string(nth));
        prepare();
        host::journal::reset();
        host::journal::fail(routine, code, nth);
        run();
        check(routine);
        host::journal::reset();
        guerjo();
    }
}
