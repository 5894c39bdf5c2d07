// The non-adjacent fillet of a chain of edges: the host kernel called inside a topology
// operation, its result turned into a new element, its intermediate elements deleted, and its
// error turned into the module's conventions.
#include "host/errors/errors.h"
#include "host/kernel/nonadjacent_fillet.h"
#include "host/model/element_erasers.h"
#include "host/model/axis_systems.h"
#include "host/model/routines.h"
#include "skinf/engine/engine.h"
#include "skinf/skinf.h"

namespace {
constexpr int kKernelErrorUnnamed = 1997;
}  // namespace

extern "C" {

int sktnfi(const int* a1, const int* a2, const int* a3, const int* a4, const int* a5, const int* a6, const int* a7,
           const int* a8, const int* a9, const int* a10, const int* a11, const int* a12, const int* a13,
           const int* a14, const int* a15, const int* a16, const int* a17, int* result, int* ier) {
    host::Bracket bracket("SKTNFI", ier);
    *result = 0;
    *ier = 0;
    int kernel_error = 0, made = 0, number = 0, code = 0, position = 0, copy = 0;
    const int mode = 1;
    istocr(&kernel_error);
    yttnfi(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, &mode, &made, &kernel_error);
    if (kernel_error != 0) {
        position = 1;
    } else {
        int element = 0, first = 0;
        if (istqjv(a3, &element, ier) || (element != 0 && element != *a2 && element != made && soxeff(&element, &number)))
            position = 2;
        else if (giucnz(&made, &first, ier))
            position = 3;
        else if (soxvox(&first, &copy, ier))
            position = 4;
        else if (giurec(&copy, result, ier))
            position = 5;
        else if (soxeff(&made, &number))
            position = 6;
    }
    if (kernel_error != 0) {
        int word = 0;
        if (!soperr("SKTNFI  ", &word, &code, &number, 8)) {
            if (code != 0) *ier = code;
            else number = kernel_error;
        }
    }
    istodl();
    if (number != 0 && *ier == 0) *ier = host::post_error(kKernelErrorUnnamed, {}, {number});
    if (position != 0 || *ier != 0) {
        // The result stands only when the whole call succeeded: a copy made on the way goes, and
        // the kernel's own result unless its deletion is what failed.
        int dropped = 0;
        if (copy != 0) soxeff(&copy, &dropped);
        if (made != 0 && position != 6) soxeff(&made, &dropped);
        *result = 0;
        skinf::engine::trace(position + 100 * *ier, "SKTNFI;");
        return giufin(ier);
    }
    return bracket.ok();
}

}  // extern "C"
