// The filter services (see filter_services.h).
#include "host/drafting/filter_services.h"

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/kernel/declared.h"
#include "host/model/internal.h"

extern "C" {

int b3mmcop(const int* element, int* copy, int* ier) {
    *copy = 0;
    host::model::Model* m = host::model::current_model(ier);
    if (!m) return host::kFailed;
    host::kernel::Played p;
    if (int e = host::kernel::play("B3MMCOP", host::kernel::key_of({*element}), *m, p, 1)) return host::fail(ier, e);
    // A refusal hands out what it says, which may be nothing.
    if (!p.ints.empty()) *copy = p.ints[0];
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int o6samd(const int* n, const int* bplane, int* ier) {
    host::model::Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    host::kernel::Played p;
    if (int e = host::kernel::play("O6SAMD", host::kernel::key_of({*bplane}), *m, p)) return host::fail(ier, e);
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

}  // extern "C"
