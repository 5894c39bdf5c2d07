#include "host/spacereq/spacereq.h"

#include "host/callconv.h"
#include "host/journal/journal.h"

namespace {
bool& started() {
    static bool s = false;
    return s;
}
}  // namespace

namespace host::spacereq {
bool master_started() noexcept { return started(); }
void reset() noexcept { started() = false; }
}  // namespace host::spacereq

extern "C" {

int csbmast(int* ier) {
    if (int e = host::journal::enter("CSBMAST")) return host::fail(ier, e);
    started() = true;
    return host::succeed(ier);
}

}  // extern "C"
