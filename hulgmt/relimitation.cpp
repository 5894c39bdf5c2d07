// Relimitation of a curve at a point, the neighbour of a curve's end in a stack, closed contours
// made of the curves of a stack, and the copy of a curve named by its identifier.
#include <vector>

#include "host/errors/errors.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/curve_relimitation.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/lists.h"
#include "host/kernel/error_records.h"
#include "host/model/curve_data.h"
#include "host/model/definition_values.h"
#include "host/model/internal.h"
#include "host/model/space_details.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "hulgmt/conventions.h"
#include "hulgmt/curve_chains.h"
#include "hulgmt/hulgmt.h"

namespace {

constexpr int kEndSelector = 1;  // the end point; any other value the start point
constexpr int kWorkspaceIsDetail = 2001, kWorkspaceLocked = 2002;

constexpr int kStoredCurveKind = 3, kNoTable = 36, kCurveRefused = 7, kCurveNotMade = 1997;
constexpr int kDamagedCurveChain = 9708;  // a chain that holds no usable curve data

// A word of the data area by its index counted from 1; null outside the area.
const host::model::Word* stored_word(int index, int size) {
    const auto area = host::model::data_area();
    const long long at = static_cast<long long>(index) + host::model::decale(17);
    if (size < 0 || at < 1 || at + size - 1 > static_cast<long long>(area.size())) return nullptr;
    return &area[std::size_t(at) - 1];
}

// A new curve of the current model from the curve data chained to element ref.
bool rebuild_stored_curve(int model, int ref, int* copy, int* ier) {
    const int anchor = 122, zero = 0, b2 = 2, b3 = 3;
    int chain = 0;
    if (lecchn(&anchor, &ref, &zero, &chain, ier)) return true;
    int i2 = 0, n2 = 0, i3 = 0, n3 = 0;
    if (chain == 0 || !adres1(&chain, &b2, &i2, &n2) || !adres1(&chain, &b3, &i3, &n3))
        return *ier = host::post_error(kDamagedCurveChain, {}, {ref}), true;
    const host::model::Word* block2 = stored_word(i2, n2);
    const host::model::Word* block3 = stored_word(i3, n3);
    if (!block2 || !block3 || n3 < 1) return *ier = host::post_error(kDamagedCurveChain, {}, {ref}), true;
    const void* base = host::table_anchor();
    const int real8 = 3, capacity = n3 + 52;
    int first = 0, table = 0;
    struct Release {
        int* handle;
        ~Release() {
            int scratch = 0;
            if (*handle) detes(handle, &scratch);
        }
    } release{&table};
    if (altes(base, &real8, &capacity, &first, &table, ier)) return *ier = host::post_error(kNoTable), true;
    double* values = host::table_at<double>(base, first, 8);
    if (resat1(block2, &n2, block3, &n3, values, &capacity, ier)) return true;
    int length = 0;
    if (loncrb(values, &length)) return *ier = *ier ? *ier : host::post_error(kDamagedCurveChain, {}, {ref}), true;
    int made = 0;
    if (defcrv(&zero, &length, values + 1, values, &zero, &made, ier)) {
        const int pending = host::pending_error(), cause = pending ? pending : *ier;
        *ier = host::post_error(cause == 200 || cause == 201 ? kCurveRefused : kCurveNotMade);
        return true;
    }
    hulgmt::Temporary made_curve(model);
    *made_curve.out() = made;
    int handle = 0;
    if (giupla(&made, &handle, ier)) return true;
    made_curve.keep();
    *copy = handle;
    return false;
}

bool is_conic_or_composite(int type) { return type >= hulgmt::type::kCircle && type <= hulgmt::type::kComposite; }

bool find_contours(int model, const int* stack, int* contours, hulgmt::OwnedStack& disposal, int* ier) {
    hulgmt::Tolerances tol;
    const int four = 4;
    if (hulgmt::read_tolerances(model, tol, ier) || gusini(&four, disposal.out(), ier)) return true;
    hulgmt::OwnedStack work;
    if (*stack != 0 && egcpil(stack, work.out(), ier)) return true;
    std::vector<int> entries;
    if (work.entries(entries, ier)) return true;
    const int n = static_cast<int>(entries.size());
    if (n == 0) return false;
    int first = entries[0], current = first, selector = kEndSelector;
    std::vector<int> chain{first};
    for (int step = 0; first != 0 && step < n; ++step) {
        int neighbour = 0, none = 0;
        if (sh2parc(&model, work.get(), &current, &selector, &neighbour, &none, ier)) return true;
        if (neighbour == 0) {
            hulgmt::chains::Point s{}, e{};
            if (hulgmt::chains::curve_ends(&model, current, disposal.handle(), s, e, ier)) return true;
            if (hulgmt::chains::point_distance(s, e) < tol.point) neighbour = first;
        }
        if (neighbour != first) {
            // An open loop searches on from no curve, as far as the step limit.
            chain.push_back(neighbour);
            current = neighbour;
            continue;
        }
        if (hulgmt::chains::close_chain(&model, chain, work.handle(), disposal.handle(), contours, ier)) return true;
        if (work.entries(entries, ier)) return true;
        if (entries.empty()) {
            first = 0;
        } else {
            first = current = entries[0];
            chain.assign(1, first);
            selector = kEndSelector;
        }
    }
    return false;
}

}  // namespace

extern "C" {

int sh2rlmp(const int* model, const int* curve, const int* point, const int* option, const int* reference,
            const double* coordinates, const int* selector, int* result, int* ier) {
    *ier = 0;
    *result = 0;
    hulgmt::Tolerances tol;
    hulgmt::Temporary start(*model), end(*model), given(*model), converted(*model);
    int type = 0, sub = 0;
    bool failed = hulgmt::read_tolerances(*model, tol, ier) || girtps(model, curve, &type, &sub, ier);
    int relimited = *curve;
    if (!failed && is_conic_or_composite(type)) {
        failed = gsctmp(model, curve, converted.out(), ier) != 0;
        relimited = converted.get();
    }
    int ref = *reference;
    if (!failed && *option == 2) {
        const int one = 1;
        int a = 0, b = 0;
        double s[3], e[3], w1[3], w2[3];
        failed = ysslmo(&relimited, &one, &a, s, w1, &b, e, w2, ier) || giwpt(model, s, start.out(), ier) ||
                 giwpt(model, e, end.out(), ier);
        ref = *selector == kEndSelector ? end.get() : start.get();
    } else if (!failed && *option == 1) {
        failed = giwpt(model, coordinates, given.out(), ier) != 0;
        ref = given.get();
    }
    hulgmt::chains::Point p{}, q{};
    if (!failed)
        failed = hulgmt::read_point(*model, *point, p.data(), ier) || hulgmt::read_point(*model, ref, q.data(), ier);
    if (!failed && hulgmt::chains::point_distance(p, q) > tol.point)
        failed = gsmlmp(model, &relimited, point, &ref, ier) != 0;
    if (failed) return 1;
    converted.keep();
    *result = relimited;
    return 0;
}

int sh2parc(const int* model, const int* stack, const int* curve, int* selector, int* neighbour, int* none,
            int* ier) {
    *ier = 0;
    *neighbour = 0;
    *none = 0;
    hulgmt::Tolerances tol;
    if (hulgmt::read_tolerances(*model, tol, ier)) return 1;
    return hulgmt::chains::neighbour_within(model, *stack, *curve, tol.point, selector, neighbour, none, ier) ? 1 : 0;
}

int sh2fct(const int* model, const int* stack, int* contours, int* ier) {
    *ier = 0;
    hulgmt::OwnedStack disposal;
    bool failed = find_contours(*model, stack, contours, disposal, ier);
    int scratch = 0;
    if (disposal.handle()) {
        const int handle = disposal.release();
        if (sh2dpsw(model, &handle, failed ? &scratch : ier) && !failed) failed = true;
    }
    if (failed && *contours) {
        gusend(contours, &scratch);
        *contours = 0;
    }
    return failed ? 1 : 0;
}

int sh2rlcv(const int* model, const int* element, int* copy, int* ier) {
    *copy = 0;
    host::Bracket bracket("SH2RLCV", ier);
    if (giuchg(model, ier)) return bracket.fail();
    int a = 0, b = 0;
    host::model::Model* m = host::model::slot(*model);
    const int ws = m ? static_cast<int>(m->g(host::model::ges::kWorkspace)) : 0;
    if (giutws(&ws, &a, &b, ier)) return bracket.fail();
    if (a == 2) return bracket.fail(host::post_error(kWorkspaceIsDetail, {}, {a}));
    if (b == 1) return bracket.fail(host::post_error(kWorkspaceLocked));
    int ref = 0, type = 0, form = 0, fourth = 0, kind = 0, subkind = 0;
    if (giucnv(element, &ref, &type, &form, &fourth, ier) || giuuty(&ref, &kind, &subkind, ier)) return bracket.fail();
    if (kind != kStoredCurveKind) {
        if (girtps(model, element, &type, &form, ier) || sh2gdup(model, element, copy, ier)) return bracket.fail();
        return bracket.ok();
    }
    // This store keeps a plain curve's words in its own record: without stored curve data the
    // curve is copied as it stands.
    if (fourth == 0) return sh2gdup(model, element, copy, ier) ? bracket.fail() : bracket.ok();
    if (rebuild_stored_curve(*model, ref, copy, ier)) return bracket.fail();
    return bracket.ok();
}

}  // extern "C"
