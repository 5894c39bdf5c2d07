// Data-format codes of stored model data and their conversion.
#include "host/dmhost/data_formats.h"

#include <algorithm>

#include "host/callconv.h"
#include "host/dmhost/code_pages.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"

namespace {

// State the routines below share and keep between calls, such as the indicator orcpmd hands out
// and the detail switch that inicom2 sets and inicom1 clears. These initial values are also what
// reset_data_formats restores.
struct Formats {
    int indicator = 1;
    bool prepared = false;
    bool detail = false;
};
Formats& formats() {
    static Formats f;
    return f;
}

}  // namespace

extern "C" {

int getcom2(int* o1, int* o2, int* o3, int* page, int* fl, int* order) {
    host::journal::enter("GETCOM2");
    *o1 = *o2 = *o3 = 0;
    int ier = 0;
    // getcom2 has no error argument, so the code orrcdp gives ends in this local and the result is
    // 0 either way.
    orrcdp(page, fl, order, &ier);
    return 0;
}

int orcpmd(int* indicator, int* ier) {
    if (int e = host::journal::enter("ORCPMD")) return host::fail(ier, e);
    *indicator = formats().indicator;
    return host::succeed(ier);
}

int trccds(const int* stored, const int* local, int* ier) {
    formats().prepared = false;
    if (int e = host::journal::enter("TRCCDS")) return host::fail(ier, e);
    // All three codes must match: stored (2, 1, 1) against local (1, 2, 1) differs at the first
    // code and is refused, with the stored triple in the posted error.
    if (!std::equal(stored, stored + 3, local)) {
        *ier = host::post_error(host::dm::kNoConversion, {}, {stored[0], stored[1], stored[2]});
        return 1;
    }
    formats().prepared = true;
    return host::succeed(ier);
}

int vlkamem(int* ier) {
    if (int e = host::journal::enter("VLKAMEM")) return host::fail(ier, e);
    // Only data already in this machine's codes is prepared: nothing to change.
    formats().prepared = false;
    return host::succeed(ier);
}

int inicom2(const char* flag, const int*) {
    host::journal::enter("INICOM2");
    // The flag is a byte of value 1, not the character '1'; any other value turns detail
    // conversion off.
    formats().detail = *flag == 1;
    return 0;
}

int inicom1(const char* flag) {
    host::journal::enter("INICOM1");
    (void)flag;
    formats().detail = false;
    return 0;
}

}  // extern "C"

namespace host::dm {

void set_default_indicator(int indicator) { formats().indicator = indicator; }
bool detail_conversion() { return formats().detail; }
void reset_data_formats() { formats() = Formats{}; }

}  // namespace host::dm
