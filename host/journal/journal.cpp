/*
 * Holds one shared state of recorded calls and waiting faults, which enter() adds to and uses up
 * as a routine starts, while the other functions set it up, read it or empty it.
 */
#include "host/journal/journal.h"

#include <algorithm>

#include "host/callconv.h"

namespace host::journal {

namespace {

struct Fault {
    std::string routine, key;
    int code;
    int left;  // calls to let pass before this one fails
};

struct State {
    bool recording = false;
    std::vector<Call> calls;
    std::vector<Fault> faults;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

int enter(std::string_view routine, std::string_view key) {
    State& s = state();
    if (s.recording) s.calls.push_back({upper(routine), std::string(key)});
    if (s.faults.empty()) return 0;
    for (auto it = s.faults.begin(); it != s.faults.end(); ++it) {
        if (!iequal(it->routine, routine)) continue;
        if (!it->key.empty() && !equal(it->key, key)) continue;
        // A fault still counting down lets the call pass and the search goes on; the first one due
        // ends it. With code 7 at nth 1, then code 8 at nth 2, three calls give 7, 0 and 8: the
        // call that got 7 never reached the second fault.
        if (it->left-- > 0) continue;
        const int code = it->code;
        s.faults.erase(it);
        return code;
    }
    return 0;
}

void fail(std::string_view routine, int code, int nth, std::string_view key) {
    state().faults.push_back({std::string(routine), std::string(key), code, std::max(0, nth - 1)});
}

void record(bool on) { state().recording = on; }

const std::vector<Call>& calls() { return state().calls; }

int count(std::string_view routine) {
    const auto& c = state().calls;
    return int(std::count_if(c.begin(), c.end(), [&](const Call& x) { return iequal(x.routine, routine); }));
}

void reset() {
    State& s = state();
    s.recording = false;
    s.calls.clear();
    s.faults.clear();
}

}  // namespace host::journal
