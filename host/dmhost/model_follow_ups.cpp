// Follow-ups of a model read into the current model, recorded in call order.
#include "host/dmhost/model_follow_ups.h"

#include <algorithm>

#include "host/callconv.h"
#include "host/journal/journal.h"

namespace {

// Keeps one process-wide list of text lines, to which each of the three routines appends after
// entering the journal. When the journal gives dmgrxm or dmgrum an error, the routine fails and
// adds no line; dmdtdc has no error argument and adds its line either way.
std::vector<std::string>& follow_up_calls() {
    static std::vector<std::string> v;
    return v;
}

}  // namespace

extern "C" {

int dmgrxm(const char* coid, const char* compid, const char* key8, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t key_len) {
    if (int e = host::journal::enter("DMGRXM")) return host::fail(ier, e);
    // Each part is cut to 8 characters but not trimmed, so blank padding stays in the line.
    follow_up_calls().push_back("DMGRXM " + std::string(coid, std::min<std::size_t>(coid_len, 8)) + " " +
                                std::string(compid, std::min<std::size_t>(compid_len, 8)) + " " +
                                std::string(key8, std::min<std::size_t>(key_len, 8)));
    return host::succeed(ier);
}

int dmgrum(int* ier) {
    if (int e = host::journal::enter("DMGRUM")) return host::fail(ier, e);
    follow_up_calls().push_back("DMGRUM");
    return host::succeed(ier);
}

int dmdtdc() {
    host::journal::enter("DMDTDC");
    follow_up_calls().push_back("DMDTDC");
    return 0;
}

}  // extern "C"

namespace host::dm {

// This is the live list, not a copy: later calls and a reset show through the reference.
const std::vector<std::string>& follow_ups() { return follow_up_calls(); }
void reset_follow_ups() { follow_up_calls().clear(); }

}  // namespace host::dm
