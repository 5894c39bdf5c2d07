// The host's bookkeeping of parts after a conversion or a refresh: what the journal records is
// what a test reads of it.
#include "host/ship/part_bookkeeping.h"

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include <initializer_list>

#include "host/model/internal.h"
#include "host/objects/objects.h"

namespace {

namespace hk = host::kernel;

int book(const char* routine, const int* model, std::initializer_list<int> key, int* ier) {
    if (int e = host::journal::enter(routine, hk::key_of(key))) return host::fail(ier, e);
    if (!host::model::model_arg(model, ier)) return host::kFailed;
    return host::succeed(ier);
}

}  // namespace

extern "C" {

int sh2sdrg(const int* model, const int* part, int* ier) {
    if (book("SH2SDRG", model, {*part}, ier)) return host::kFailed;
    // A refreshed part is accepted as a step of its own, as a dated one is: a later roll-back
    // drops what was done after it, not the refresh.
    host::objects::checkpoint();
    return host::kOk;
}

int sh2date(const int* model, const int* part, const int* representation, const int* option, int* ier) {
    (void)option;
    if (book("SH2DATE", model, {*part, *representation}, ier)) return host::kFailed;
    // The change dated is accepted as a step of its own: a later roll-back drops what was done
    // after it, not the part now dated.
    host::objects::checkpoint();
    return host::kOk;
}

}  // extern "C"
