// The cut's directions from a picked line: the reference along the line, the arrow across it.
#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

constexpr int kDrawLine = 81;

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

// What a direction variable held before the step wrote it.
struct HeldPair {
    double v[2] = {};
    int found = 0;
};

// Puts a direction variable back as it was, a failure reported nowhere.
void put_back(const int* id, const HeldPair& held) {
    int quiet = 0;
    if (held.found) write_direction_pair(id, held.v, &quiet);
    else gmoraz(id, &quiet);
}

}  // namespace

extern "C" {

int a1tg55(const int* line_id, const int* reference_id, const int* arrow_id) {
    int ier = 0, line = 0, second = 0, type = 0, form = 0;
    const int absolute = 0;
    double d[2] = {};
    HeldPair reference_before, arrow_before;
    // The first two reals of a drafting line are its normal: the arrows point along it. Another
    // element's reals are no direction, so such a pick changes nothing.
    if (gicaxm(&kModel, &absolute, &ier) || gmisel(line_id, &line, &second, &ier) ||
        girtps(&kModel, &line, &type, &form, &ier) || type != kDrawLine ||
        viewgen::read_reals(&kModel, &line, 2, d, &ier) ||
        viewgen::read_reals_by_id(reference_id, 2, reference_before.v, &reference_before.found, &ier) ||
        viewgen::read_reals_by_id(arrow_id, 2, arrow_before.v, &arrow_before.found, &ier)) {
        guerjo();
        return 0;
    }
    const double reference[2] = {d[1], -d[0]};
    // Both directions or neither: a reference without its own arrow would cut on the wrong side.
    if (write_direction_pair(reference_id, reference, &ier) || write_direction_pair(arrow_id, d, &ier)) {
        put_back(reference_id, reference_before);
        put_back(arrow_id, arrow_before);
        guerjo();
    }
    return 0;
}

}  // extern "C"
