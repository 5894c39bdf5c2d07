// Host drafting shapes and curves made for an import.
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "aimp/aimp.h"
#include "aimp/aimp_frame.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"

namespace {

using Slot = std::uint64_t;

// Two 16-bit numbers share a slot, in bytes 0 to 1 and 2 to 3 in the machine's own byte order. The
// slot is cleared first so that bytes 4 to 7 are zero whatever it held.
void PutShorts(Slot& slot, std::int16_t first, std::int16_t second) {
    slot = 0;
    std::memcpy(reinterpret_cast<char*>(&slot), &first, sizeof first);
    std::memcpy(reinterpret_cast<char*>(&slot) + 2, &second, sizeof second);
}

void PutReal(Slot& slot, double v) { std::memcpy(&slot, &v, sizeof v); }

// The curve record of the pieces: 4 + pieces x L slots, L = dims x order + dims + 1.
KXX_CODE Curve(bool space, int pieces, int order, const double* const* coefficients, int model,
               double lineweight, int* element) {
    const int dims = space ? 3 : 2;
    // A piece takes one slot for its header, dims x order for coefficients and dims more that stay
    // zero. A drafting piece of order 4 takes 2 x 4 + 2 + 1 = 11 slots, a space piece 3 x 4 + 3 +
    // 1 = 16.
    const std::size_t length = static_cast<std::size_t>(dims * order + dims + 1);
    const char* routine = space ? "giwcrv" : "gidcrv";
    const char* function = space ? "aicr_SpaceCurve" : "aicr_DrawCurve";
    // The record tells the piece count and each piece's length in 16 bits: a curve it cannot
    // hold is refused as the host refuses a record it cannot read, not cut short.
    if (pieces > INT16_MAX || length > static_cast<std::size_t>(INT16_MAX)) {
        return mpm__SetError(MPM_ISSUENOW, AICR_VLKGEO_GENERIC_ERROR, MPM_ERROR,
                             host::model::err::kBadValue, routine, function);
    }
    std::vector<Slot> record;
    try {
        // Zero filling matters: the last dims slots of each piece are never written below.
        record.assign(4 + static_cast<std::size_t>(pieces) * length, 0);
    } catch (const std::bad_alloc&) {
        return mpm__SetError(MPM_ISSUENOW, AICR_MEMORY_ERR, MPM_ERROR);
    }
    PutShorts(record[0], 1, static_cast<std::int16_t>(pieces));
    PutReal(record[1], 0.0);
    PutReal(record[2], 1.0);
    PutShorts(record[3], static_cast<std::int16_t>(pieces), 0);
    for (int j = 0; j < pieces; ++j) {
        // Pieces follow the four leading slots without gaps: with a length of 11, piece 0 starts
        // at slot 4 and piece 1 at slot 15.
        Slot* at = record.data() + 4 + static_cast<std::size_t>(j) * length;
        PutShorts(at[0], static_cast<std::int16_t>(length), static_cast<std::int16_t>(order));
        // Each coefficients[j] must hold dims x order doubles, copied in the order given.
        for (int k = 0; k < dims * order; ++k) PutReal(at[1 + k], coefficients[j][k]);
    }
    // The lambda captures the record and arguments by reference, so it has to run before this
    // function returns.
    return aicr__Create(routine, function, lineweight, element, [&](int* ier) {
        return space ? giwcrv(&model, record.data(), element, ier)
                     : gidcrv(&model, record.data(), element, ier);
    });
}

}  // namespace

KXX_CODE aicr_DrawShape(int closure, int flag, int count, const double* points, int model,
                        double lineweight, int* element) {
    // The host call goes in as a lambda, so shapes and curves share aicr__Create for their errors,
    // lineweight and element.
    return aicr__Create("gidsha", "aicr_DrawShape", lineweight, element, [&](int* ier) {
        return gidsha(&model, &closure, &flag, &count, points, element, ier);
    });
}

KXX_CODE aicr_DrawCurve(int pieces, int order, const double* const* coefficients, int model,
                        double lineweight, int* element) {
    return Curve(false, pieces, order, coefficients, model, lineweight, element);
}

KXX_CODE aicr_SpaceCurve(int pieces, int order, const double* const* coefficients, int model,
                         double lineweight, int* element) {
    return Curve(true, pieces, order, coefficients, model, lineweight, element);
}
