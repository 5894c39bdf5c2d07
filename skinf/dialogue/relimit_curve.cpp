// The relimiting curve: the curve picked (or its projection onto the first skin when it bounds
// none of its faces) turned into a relimit mark that stands as a main element; its back steps,
// and the turn of RELIMIT TRIM ALL into TRIM EL1 that a curve asks for.
#include <cstdint>

#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/kernel/relimit_marks.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "skinf/dialogue/dialogue.h"
#include "skinf/engine/engine.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

using namespace skinf::area;

constexpr int kCurveMarkKind = 24, kCurveNotOnSkin = 20004;

// Whether the curve bounds a face of the skin: the skins it bounds, one after the other.
int curve_on_skin(int curve, int skin, bool& on, int* ier) {
    const int model = 1, zero = 0;
    on = false;
    int previous = 0;
    for (;;) {
        int next = 0, end = 0;
        if (gssked(&model, &curve, &zero, &previous, &next, &end, ier)) return 1;
        if (end == 1) return 0;
        if (next == skin) return on = true, 0;
        previous = next;
    }
}

// Steps 1 to 5: the curve (projected where it must be) made a mark and recorded; the mark's list
// of elements is handed to the caller, which gives it back on every path.
int select_curve(std::int32_t& elements, int* ier) {
    const int model = 1, latest = 0, off = 0, on = 1, mode = 0, one = 1;
    double tol[5] = {};
    std::int32_t temp = 0, nsel = 0, elem1 = 0;
    int curve = 0, flag = 0, at = 0;
    if (girtol(&model, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], ier) ||
        read(kStacks, stacks::kTemp, temp, ier) || read(kSelection, selection::kNsel, nsel, ier) ||
        read(kSelection, selection::kElem1, elem1, ier) || gmisel(&latest, &curve, &flag, ier))
        return 1;
    bool on_skin = false;
    if (nsel == 1 && curve_on_skin(curve, elem1, on_skin, ier)) return 1;
    if (!on_skin) {
        int count = 0, projected = 0;
        if (gscpc3(&model, &mode, &curve, &elem1, &one, &tol[0], &count, &projected, ier)) return 1;
        if (count == 0 || projected == 0) {
            if (skinf::dialogue::report(kCurveNotOnSkin, ier)) return 1;
        } else {
            if (giihlt(&model, &curve, &off, ier) || giihlt(&model, &projected, &on, ier) ||
                host::push_handle(temp, projected, ier, &at))
                return 1;
            curve = projected;
        }
    }
    int mark = 0;
    if (gscmhn(&model, &curve, &mark, ier) || gsamhn(&model, &mark, &elements, ier)) return 1;
    int n = 0;
    if (skinf::engine::count(elements, n, ier)) return 1;
    for (int i = 1; i <= n; ++i) {
        unsigned char rec[host::kernel::kMeshRecordBytes];
        if (gusrea(&elements, &i, rec, ier)) return 1;
        int e = 0;
        const int word = 1;
        skseqr(rec, &word, &e, ier);
        if (giitns(&model, &e, &one, ier) || host::push_handle(temp, e, ier, &at)) return 1;
    }
    if (skinf::dialogue::record_selection(mark, kCurveMarkKind, 0, ier)) return 1;
    std::int32_t now = 0;
    if (read(kSelection, selection::kNsel, now, ier)) return 1;
    return now == 2 && write(kSelection, selection::kCurve2, curve, ier);
}

// The whole step: the mark's list of elements handed back on the way out, the step's own error
// standing unless the hand-back fails.
int curve_step(bool trim_all) {
    int ier = 0;
    std::int32_t elements = 0;
    int failed = select_curve(elements, &ier);
    if (!failed && trim_all) failed = skinf::dialogue::relimit_first_only(&ier);
    if (elements != 0) {
        int back = 0;
        if (failed) {
            host::KeptError kept;
            skgend(&elements, &back);
        } else {
            skgend(&elements, &back);
        }
    }
    return 0;
}

// The curve's selection undone: the count steps down, the mark goes, and every temporary element
// of the command is erased (one that no longer stands is passed over) but those of the first
// element, which a skin built of faces is made of and which stays selected.
int unselect_curve(int* ier) {
    const int model = 1;
    std::int32_t mark = 0, temp = 0;
    skinf::engine::OwnedList first;
    if (read(kSelection, selection::kElem2, mark, ier) || skgnel(ier) || gsdmhn(&model, &mark, ier) ||
        read(kStacks, stacks::kTemp, temp, ier) || skinf::dialogue::keep_first_element(temp, first, ier))
        return 1;
    host::SilentErrors quiet;
    for (;;) {
        int e = 0, empty = 0;
        if (host::pop_handle(temp, &e, &empty, ier)) return 1;
        if (empty) return skgapb(&temp, first.handle(), ier);
        // One a back step deleted before is passed over, and leaves no error behind.
        host::KeptError kept;
        int erased = 0;
        gieras(&model, &e, &erased);
    }
}

}  // namespace

extern "C" {

int sktscv() { return curve_step(false); }
int sktscc() { return curve_step(true); }

int sknscv() {
    int ier = 0;
    unselect_curve(&ier);
    return 0;
}

int sknscc() {
    int ier = 0;
    if (unselect_curve(&ier) == 0) skinf::dialogue::relimit_both_again(&ier);
    return 0;
}

}  // extern "C"
