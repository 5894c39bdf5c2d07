#pragma once
// A failure injected at every host call a routine makes: the routine runs once with the journal on,
// then once for each call it made, that call failing.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/errors/errors.h"
#include "host/journal/journal.h"

using RecordedCalls = std::vector<host::journal::Call>;
// Whether the call at a place of the recorded run is left out of the sweep.
using LeaveOut = std::function<bool(const RecordedCalls&, std::size_t)>;

// Calls made by a release that cannot end cleanly when it fails itself: the routine and the list
// calls that follow it directly.
inline bool inside(const RecordedCalls& calls, std::size_t at, const std::string& release) {
    for (std::size_t k = at + 1; k-- > 0;) {
        if (calls[k].routine == release) return true;
        if (calls[k].routine.rfind("GUS", 0) != 0) return false;
    }
    return false;
}

// Each (routine, nth call) of a recorded run of `run`; `prepare` (not recorded) sets up each run,
// `check` follows each failing one, with the failing routine's name.
inline void sweep_faults(const std::function<void()>& prepare, const std::function<void()>& run,
                         const std::function<void(const std::string&)>& check, const LeaveOut& leave_out = {},
                         int code = 4711) {
    prepare();
    host::journal::reset();
    host::journal::record(true);
    run();
    const RecordedCalls recorded = host::journal::calls();
    std::vector<std::pair<std::string, int>> calls;
    std::map<std::string, int> seen;
    for (std::size_t k = 0; k < recorded.size(); ++k) {
        const int nth = ++seen[recorded[k].routine];
        if (!leave_out || !leave_out(recorded, k)) calls.emplace_back(recorded[k].routine, nth);
    }
    host::journal::reset();
    guerjo();
    ASSERT_FALSE(calls.empty());
    for (const auto& [routine, nth] : calls) {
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
