// The host's listing switch. This stand-in lists nothing: the switch is only kept, so that a
// caller that leaves it on can be seen.
#include "host/drafting/listing_switch.h"

#include "host/callconv.h"
#include "host/journal/journal.h"

namespace {

bool& listing_state() {
    static bool on = false;
    return on;
}

}  // namespace

extern "C" {

int lprton() {
    // A switch that cannot fail: the journal only records it.
    (void)host::journal::enter("LPRTON");
    listing_state() = true;
    return host::kOk;
}

int lprtoff() {
    (void)host::journal::enter("LPRTOFF");
    listing_state() = false;
    return host::kOk;
}

}  // extern "C"

bool host::drafting::listing_on() { return listing_state(); }
