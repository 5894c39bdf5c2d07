#include "host/mmsession/session_roll.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"

namespace host::mmsession {
namespace {

struct Rolls {
    bool held = false;
    int taken = 0, restored = 0;
};
Rolls& rolls() {
    static Rolls r;
    return r;
}

}  // namespace

int rolls_taken() { return rolls().taken; }
int rolls_restored() { return rolls().restored; }
void reset_rolls() { rolls() = Rolls{}; }

}  // namespace host::mmsession

using namespace host::mmsession;

int rolout(int* ier) {
    if (int e = host::journal::enter("ROLOUT")) return host::fail(ier, e);
    rolls().held = true;
    ++rolls().taken;
    return host::succeed(ier);
}

int ldm3crz(const char* name, int* ier, std::size_t name_len) {
    const std::string_view n(name, std::min<std::size_t>(name_len, 4));
    if (int e = host::journal::enter("LDM3CRZ", n)) return host::fail(ier, e);
    // Only the one roll is kept: restoring is undoing the last rolout, once.
    if (n != "ROLL" || !rolls().held) return host::fail(ier, host::post_error(err::kNoRoll, {std::string(n)}));
    rolls().held = false;
    ++rolls().restored;
    return host::succeed(ier);
}

int ierprt() { return host::journal::enter("IERPRT") ? 1 : 0; }
