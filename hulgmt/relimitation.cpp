// Relimitation of a curve at a point, the neighbour of a curve's end in a stack, closed contours
// made of the curves of a stack, and the copy of a curve named by its identifier.
#include <cmath>
#include <vector>

#include "host/errors/errors.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/curve_relimitation.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "hulgmt/conventions.h"
#include "hulgmt/hulgmt.h"

namespace {

constexpr int kEndSelector = 1;  // the end point; any other value the start point
constexpr int kWorkspaceIsDetail = 2001, kWorkspaceLocked = 2002;

bool is_conic_or_composite(int type) { return type >= hulgmt::type::kCircle && type <= hulgmt::type::kComposite; }

double point_gap(const double* a, const double* b) {
    const double s = (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
    return s > 0 ? std::sqrt(s) : 0.0;
}

// The two ends of a curve; a composite curve through a conversion pushed on `conversions`.
bool curve_ends(int model, int curve, int conversions, double* start, double* end, int* ier) {
    int type = 0, sub = 0;
    if (girtps(&model, &curve, &type, &sub, ier)) return true;
    int used = curve;
    if (type == hulgmt::type::kComposite) {
        if (gsctmp(&model, &curve, &used, ier)) return true;
        int at = 0;
        if (guspus(&conversions, &used, &at, ier)) {
            hulgmt::erase_quietly(model, used);
            return true;
        }
    }
    const int one = 1;
    int a = 0, b = 0;
    double w1[3], w2[3];
    return ysslmo(&used, &one, &a, start, w1, &b, end, w2, ier) != 0;
}

// Erases the elements of a stack with gisras (mode 1) when it holds any.
void erase_listed(int model, const hulgmt::OwnedStack& stack) {
    int size = 0, count = 0, scratch = 0;
    if (stack.handle() && !gusinf(stack.get(), &size, &count, &scratch) && count > 0) {
        const int one = 1;
        gisras(&model, stack.get(), &one, &scratch);
    }
}

// The composite curve of a closed chain: components of composite members in their order, the
// others as they are; the composite members go on the disposal stack.
bool close_loop(int model, const std::vector<int>& chain, int work, int disposal, int* contours, int* ier) {
    std::vector<int> members;
    for (int c : chain) {
        int x = 0;
        if (egdpii(&c, &work, &x, ier)) return true;
        int type = 0, sub = 0;
        if (girtps(&model, &c, &type, &sub, ier)) return true;
        if (type == hulgmt::type::kComposite) {
            int n = 0;
            if (gsntcc(&model, &c, &n, ier)) return true;
            std::vector<int> parts(static_cast<std::size_t>(n > 0 ? n : 0));
            if (gsctcc(&model, &c, &n, parts.data(), ier)) return true;
            members.insert(members.end(), parts.begin(), parts.end());
            int at = 0;
            if (guspus(&disposal, &c, &at, ier)) return true;
        } else {
            members.push_back(c);
        }
    }
    const int n = static_cast<int>(members.size());
    int made = 0;
    if (gcwccv(&model, &n, members.data(), &made, ier)) return true;
    const int four = 4;
    int at = 0;
    if ((*contours == 0 && gusini(&four, contours, ier)) || guspus(contours, &made, &at, ier)) return true;
    return false;
}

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
            double s[3], e[3];
            if (curve_ends(model, current, disposal.handle(), s, e, ier)) return true;
            if (point_gap(s, e) < tol.point) neighbour = first;
        }
        if (neighbour != first) {
            // An open loop searches on from no curve, as far as the step limit.
            chain.push_back(neighbour);
            current = neighbour;
            continue;
        }
        if (close_loop(model, chain, work.handle(), disposal.handle(), contours, ier)) return true;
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
    double p[3], q[3];
    if (!failed) failed = hulgmt::read_point(*model, *point, p, ier) || hulgmt::read_point(*model, ref, q, ier);
    if (!failed && point_gap(p, q) > tol.point) failed = gsmlmp(model, &relimited, point, &ref, ier) != 0;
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
    hulgmt::OwnedStack conversions;
    std::vector<int> entries;
    const int four = 4;
    if (hulgmt::read_tolerances(*model, tol, ier) || hulgmt::stack_entries(*stack, entries, ier) ||
        gusini(&four, conversions.out(), ier))
        return 1;
    int position = 0, found = 0;
    if (*stack != 0 && egrpil(stack, curve, &position, &found, ier)) return 1;
    double s[3], e[3];
    if (curve_ends(*model, *curve, conversions.handle(), s, e, ier)) return 1;
    const double* end = *selector == kEndSelector ? e : s;
    int touching = 0, side = 0;
    for (std::size_t i = 0; i < entries.size() && touching == 0; ++i) {
        if (static_cast<int>(i) + 1 == position) continue;
        double a[3], b[3];
        if (curve_ends(*model, entries[i], conversions.handle(), a, b, ier)) return 1;
        if (point_gap(a, end) < tol.point) touching = entries[i], side = 1;
        else if (point_gap(b, end) < tol.point) touching = entries[i], side = -1;
    }
    if (touching) {
        *neighbour = touching;
        *selector = side;
    } else {
        *none = 1;
    }
    erase_listed(*model, conversions);
    return 0;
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
    int ref = 0, type = 0, form = 0, fourth = 0;
    if (giucnv(element, &ref, &type, &form, &fourth, ier)) return bracket.fail();
    // The curve rebuilt from its definition values is this store's low-level copy of a curve.
    if (sh2gdup(model, element, copy, ier)) return bracket.fail();
    return bracket.ok();
}

}  // extern "C"
