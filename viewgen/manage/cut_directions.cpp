// The cut's directions from a picked line: the reference along the line, the arrow across it.
#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

// Two reals into the variable of id, as one row.
int write_direction_pair(const int* id, const double* pair, int* ier) {
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    for (int k = 0; k < 2; ++k) {
        a.position = k + 1;
        a.kind = host::dialogue::kReal;
        a.real = pair[k];
        if (gmokey(id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, ier, sizeof a.text))
            return host::kFailed;
    }
    return host::kOk;
}

}  // namespace

extern "C" {

int a1tg55(const int* line_id, const int* reference_id, const int* arrow_id) {
    int ier = 0, line = 0, second = 0;
    const int absolute = 0;
    double d[2] = {};
    // The first two reals of a drafting line are its normal: the arrows point along it.
    if (gicaxm(&kModel, &absolute, &ier) || gmisel(line_id, &line, &second, &ier) ||
        viewgen::read_reals(&kModel, &line, 2, d, &ier)) {
        guerjo();
        return 0;
    }
    const double reference[2] = {d[1], -d[0]};
    if (write_direction_pair(reference_id, reference, &ier) || write_direction_pair(arrow_id, d, &ier)) guerjo();
    return 0;
}

}  // extern "C"
