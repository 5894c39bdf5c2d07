// Relimitation of curves at a point, and the stack and work-space services around it.
#include "host/kernel/curve_relimitation.h"

#include <algorithm>
#include <vector>

#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

namespace hm = host::model;
using namespace host::kernel;

namespace {

// The polynomial piece p(a + (b - a) t) for t from 0 to 1.
Span piece_between(const Span& s, double a, double b) {
    // The result starts as a copy of s, so the fields other than the coefficients carry over
    // unchanged.
    const std::size_t n = s.coef.size();
    Span out = s;
    out.coef.assign(n, Vec{0, 0, 0});
    // Horner on polynomials in t: q = q * (a + (b - a) t) + c_k.
    std::vector<Vec> q;
    // The highest coefficient goes in first and each pass raises the degree of q by one, so n
    // passes give n coefficients again. For p = t^2 (coefficients 0, 0, 1) with a = 0.5 and b = 1,
    // q goes from (1) to (0.5, 0.5) to (0.25, 0.5, 0.25), which is (0.5 + 0.5 t)^2.
    for (std::size_t k = n; k-- > 0;) {
        std::vector<Vec> next(q.size() + 1, Vec{0, 0, 0});
        for (std::size_t j = 0; j < q.size(); ++j) {
            next[j] = add(next[j], scale(q[j], a));
            next[j + 1] = add(next[j + 1], scale(q[j], b - a));
        }
        next[0] = add(next[0], s.coef[k]);
        q = std::move(next);
    }
    for (std::size_t j = 0; j < n && j < q.size(); ++j) out.coef[j] = q[j];
    return out;
}

// The part of a curve before (keep_start) or after a cut, in polynomial pieces.
CurveForm part_of_curve(const CurveForm& form, const CurvePosition& cut, bool keep_start) {
    // With three spans and a cut at span 2, parameter 0.25, keeping the start gives span 1 whole
    // and span 2 from 0 to 0.25; keeping the end gives span 2 from 0.25 to 1 and span 3 whole.
    CurveForm kept;
    for (int i = 1; i <= form.segments(); ++i) {
        const Span& s = form.spans[static_cast<std::size_t>(i) - 1];
        if (i == cut.index) {
            // A cut right at an end of its span adds no zero-length piece. At an end of the whole
            // curve this can leave no spans at all, so callers must test for an empty result
            // before they build a block from it.
            if (keep_start && cut.parameter > 0) kept.spans.push_back(piece_between(s, 0, cut.parameter));
            if (!keep_start && cut.parameter < 1) kept.spans.push_back(piece_between(s, cut.parameter, 1));
        } else if ((i < cut.index) == keep_start) {
            kept.spans.push_back(s);
        }
    }
    return kept;
}

// Puts a new data block in place of an element's, keeping its number and attributes: the new
// record is added and the two index entries change places before the old record goes.
int replace_block(hm::Model& m, int elem, const std::vector<hm::Word>& block) {
    const hm::Word* old = hm::record(m, elem);
    // The header is held by value because the steps below still need it after the store has
    // changed; old is not read again after this line.
    const hm::Header h = hm::header(old);
    // A block of equal length is written over the old one, and the index is left alone.
    if (block.size() == h.length) {
        std::copy(block.begin(), block.end(), hm::block(hm::record(m, elem)).begin());
        return 0;
    }
    int fresh = 0;
    if (int e = hm::add_element_in(m, h.type, h.form, block, h.workspace, h.owner, &fresh)) return e;
    // After the swap elem leads to the new record and fresh to the old one, so erasing fresh
    // removes the old data while the caller's number stays valid. The attributes must be set after
    // the swap, or they would go to the old record.
    std::swap(m.indexe[static_cast<std::size_t>(elem) - 1], m.indexe[static_cast<std::size_t>(fresh) - 1]);
    hm::set_attributes(hm::record(m, elem), h);
    return hm::erase_element(m, fresh);
}

}  // namespace

extern "C" {

int gsmlmp(const int* n, const int* curve, const int* point, const int* reference, int* ier) {
    if (int e = host::journal::enter("GSMLMP")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    hm::Word* r = hm::element_arg(*m, *curve, ier);
    if (!r) return host::kFailed;
    const int type = hm::header(r).type;
    const auto form = curve_form(*m, *curve);
    const auto at = segment_of(*m, *point), ref = segment_of(*m, *reference);
    if (!form || (type != hm::kind::kLine && type != hm::kind::kCurve)) return hm::refuse(ier, hm::err::kWrongKind, {}, {*curve, type});
    if (!at || !ref) return hm::refuse(ier, hm::err::kWrongKind, {}, {at ? *reference : *point});
    const CurvePosition cut = nearest_on_curve(*form, at->a), side = nearest_on_curve(*form, ref->a);
    // Index plus parameter puts both feet on one scale: a cut at span 2, parameter 0.25 is 2.25
    // and a reference at span 1, parameter 0.9 is 1.9, so the start is kept. Equal positions keep
    // the end part.
    const bool keep_start = side.index + side.parameter < cut.index + cut.parameter;
    if (type == hm::kind::kLine) {
        auto b = hm::block(r);
        const double t0 = hm::get_real(b[0]), t1 = hm::get_real(b[1]);
        // A line keeps its shape and only one of its two limits moves. With limits 2 and 10 and a
        // cut at 0.25, t is 4: keeping the start leaves 2 to 4, keeping the end leaves 4 to 10.
        const double t = t0 + cut.parameter * (t1 - t0);
        b[keep_start ? 1 : 0] = hm::real_word(t);
        return host::succeed(ier);
    }
    const CurveForm kept = part_of_curve(*form, cut, keep_start);
    // Tested before the store is touched, so a refused cut leaves the curve as it was.
    if (kept.spans.empty()) return hm::refuse(ier, hm::err::kBadValue, {}, {*point});
    if (int e = replace_block(*m, *curve, polynomial_curve_block(kept))) return hm::refuse(ier, e);
    return host::succeed(ier);
}

int gscrcv(const int* n, const int* curve, const int* point, int* first, int* second, int* ier) {
    *first = *second = 0;
    if (int e = host::journal::enter("GSCRCV")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    const hm::Word* r = hm::element_arg(*m, *curve, ier);
    if (!r) return host::kFailed;
    const auto form = curve_form(*m, *curve);
    if (!form || hm::header(r).type != hm::kind::kCurve) return hm::refuse(ier, hm::err::kWrongKind, {}, {*curve});
    const auto at = segment_of(*m, *point);
    if (!at) return hm::refuse(ier, hm::err::kWrongKind, {}, {*point});
    const CurvePosition cut = nearest_on_curve(*form, at->a);
    // Both parts are worked out from the form before anything is added, and the curve itself is
    // only read.
    const CurveForm before = part_of_curve(*form, cut, true), after = part_of_curve(*form, cut, false);
    // A cut at an end leaves nothing on one side.
    if (before.spans.empty() || after.spans.empty()) return hm::refuse(ier, hm::err::kBadValue, {}, {*point});
    if (int e = hm::add_element(*m, hm::kind::kCurve, 1, polynomial_curve_block(before), first))
        return hm::refuse(ier, e);
    if (int e = hm::add_element(*m, hm::kind::kCurve, 1, polynomial_curve_block(after), second)) {
        // The call makes both curves or neither: the first is taken back when the second cannot be
        // added.
        hm::erase_element(*m, *first);
        *first = 0;
        return hm::refuse(ier, e);
    }
    return host::succeed(ier);
}

int egdpii(const int* element, const int* stack, int* x, int* ier) {
    (void)x;
    if (int e = host::journal::enter("EGDPII")) return host::fail(ier, e);
    int position = 0, found = 0;
    if (egrpil(stack, element, &position, &found, ier)) return host::kFailed;
    // An element that is not on the stack counts as success, so callers need not look first.
    if (!found) return host::succeed(ier);
    if (host::list_erase(*stack, position, ier)) return host::kFailed;
    return host::succeed(ier);
}

int giutws(const int* ws, int* a, int* b, int* ier) {
    *a = *b = 0;
    if (int e = host::journal::enter("GIUTWS")) return host::fail(ier, e);
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    const hm::Word* r = hm::kind_arg(*m, *ws, hm::kind::kWorkspace, 0, ier);
    if (!r) return host::kFailed;
    *a = hm::header(r).form == hm::kind::kMasterForm ? 1 : 2;
    return host::succeed(ier);
}

}  // extern "C"
