// Hiding the faces being worked on while the model's mask standard asks for it, and showing their
// supports again.
#include <cstdint>

#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/axis_systems.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "skinf/engine/engine.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

// Blank-padded to 16 characters, the length mask_set passes to giustv; text and length must change
// together.
constexpr char kMask[] = "MASK            ";
constexpr int kFaceType = 6;

// The second answer of the mask standard of faces; true on failure.
int mask_set(const int* model, bool& set, int* ier) {
    int first = 0, second = 0;
    if (giustv(model, &kFaceType, kMask, &first, &second, ier, 16)) return 1;
    // Any nonzero second answer counts as set, and the first is ignored. On failure set is left
    // untouched, so both callers start it at false.
    set = second != 0;
    return 0;
}

}  // namespace

extern "C" {

int skstsf(const int* model, const int* element, int* ier) {
    using namespace skinf::area;
    *ier = 0;
    // status tells trace which step failed. The numbers do not follow the order of execution: the
    // reads give 6, 7 and 1, the later calls 3, 4, 5 and 2.
    int status = 0;
    std::int32_t code = 0, nsel = 0;
    bool mask = false;
    if (read(kSettings, settings::kCommandCode, code, ier)) status = 6;
    else if (read(kSelection, selection::kNsel, nsel, ier)) status = 7;
    else if (mask_set(model, mask, ier)) status = 1;
    // Codes 11 and 31 hide whatever the selection count, the other three only when it is exactly
    // 1: code 12 with nsel 2 changes nothing and returns 0.
    if (status == 0 && mask &&
        (code == 11 || code == 31 || ((code == 12 || code == 32 || code == 21) && nsel == 1))) {
        static const unsigned char header[16] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0};
        int ref = 0, elem = 0;
        const int hidden = 0;
        // Each call needs what the one before filled in: giucnz gives ref, giurec turns ref into
        // elem, and gicsho hides elem rather than the element passed in.
        if (giucnz(element, &ref, ier)) status = 3;
        else if (modhea(&ref, header, ier)) status = 4;
        else if (giurec(&ref, &elem, ier)) status = 5;
        else if (gicsho(model, &elem, &hidden, ier)) status = 2;
    }
    if (status) return skinf::engine::trace(status, " SKSTSF;");
    return 0;
}

int skstsh(const int* model, const int* stack, int* ier) {
    *ier = 0;
    host::SilentErrors quiet;
    int status = 0, count = 0;
    bool mask = false;
    // With the mask off the stack is not even counted: count stays 0 and the routine succeeds
    // without touching an element.
    if (mask_set(model, mask, ier)) status = 1;
    else if (mask && skinf::engine::count_records(*stack, 4, count, ier)) status = 2;
    for (int i = 1; status == 0 && mask && i <= count; ++i) {
        int elem = 0, type = 0, form = 0;
        if (host::read_handle(*stack, i, &elem, ier)) {
            status = 3;
            break;
        }
        // An element that cannot be read is passed over.
        if (girtps(model, &elem, &type, &form, ier)) {
            *ier = 0;
            continue;
        }
        if (type != kFaceType) continue;
        int basis = 0, basis_type = 0;
        const int shown = 1;
        // The support is shown, not the face itself. A failure here ends the loop through status,
        // and supports already shown stay shown.
        if (girbas(model, &elem, &basis, &basis_type, ier)) status = 5;
        else if (gicsho(model, &basis, &shown, ier)) status = 4;
    }
    if (status) return skinf::engine::trace(status, " SKSTSH;");
    return 0;
}

}  // extern "C"
