// Element references and the reversal of curves.
#include "host/model/curve_reversal.h"

#include <algorithm>
#include <vector>

#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

using namespace host::model;

extern "C" {

int giucn1(const int* elem, int* ref, int* a, int* b, int* c, int* ier) {
    *ref = *a = *b = *c = 0;
    if (int e = host::journal::enter("GIUCN1")) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    if (!element_arg(*m, *elem, ier)) return host::kFailed;
    *ref = *elem;
    return host::succeed(ier);
}

}  // extern "C"

namespace {

int reverse_one(Model& m, int ref, int* ier);

// A composite curve runs the other way when its members do, in the other order. Its members are
// checked first, so that a member that cannot be turned leaves them all as they were; each is
// turned once, however often it stands in the curve.
int reverse_composite(Model& m, int ref, Word* r, int* ier) {
    auto b = block(r);
    const std::int32_t n = b.empty() ? 0 : get32(b[0], 0);
    if (n < 1 || static_cast<std::size_t>(n) >= b.size()) return refuse(ier, err::kWrongKind, {}, {ref, kind::kCompositeCurve});
    std::vector<int> members;
    for (std::size_t k = 1; k <= static_cast<std::size_t>(n); ++k) members.push_back(get32(b[k], 0));
    std::vector<int> distinct = members;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (int e : distinct) {
        const Word* mr = record(m, e);
        const int type = mr ? header(mr).type : 0;
        if (type != kind::kLine && type != kind::kCircle && type != kind::kCurve)
            return refuse(ier, err::kWrongKind, {}, {e, type});
    }
    for (std::size_t i = 0; i < distinct.size(); ++i)
        if (reverse_one(m, distinct[i], ier)) {
            // Turned back: a reversal undoes itself.
            int scratch = 0;
            for (std::size_t j = 0; j < i; ++j) reverse_one(m, distinct[j], &scratch);
            return host::kFailed;
        }
    std::reverse(members.begin(), members.end());
    b = block(record(m, ref));
    for (std::size_t k = 0; k < members.size(); ++k) set32(b[k + 1], 0, members[k]);
    return host::succeed(ier);
}

int reverse_one(Model& m, int ref, int* ier) {
    Word* r = element_arg(m, ref, ier);
    if (!r) return host::kFailed;
    const Header h = header(r);
    if (h.type == kind::kCompositeCurve) return reverse_composite(m, ref, r, ier);
    auto b = block(r);
    if (h.type == kind::kLine && b.size() >= 8) {
        // o + t v for t from t0 to t1 is o + t' (-v) for t' from -t1 to -t0.
        const double t0 = get_real(b[0]), t1 = get_real(b[1]);
        b[0] = real_word(-t1);
        b[1] = real_word(-t0);
        for (std::size_t k = 2; k < 5; ++k) b[k] = real_word(-get_real(b[k]));
        return host::succeed(ier);
    }
    if (h.type == kind::kCircle && b.size() >= 15) {
        // The second axis turned over: the angle t becomes -t, the arc runs from -end to -start.
        for (std::size_t k = 0; k < 3; ++k) b[3 * k + 2] = real_word(-get_real(b[3 * k + 2]));
        const double start = get_real(b[13]), end = get_real(b[14]);
        b[13] = real_word(-end);
        b[14] = real_word(-start);
        return host::succeed(ier);
    }
    if (h.type == kind::kCurve) {
        // Each piece run from its end, sum c_k (1 - s)^k, and the pieces in the other order.
        auto form = host::kernel::curve_form(m, ref);
        if (!form) return refuse(ier, err::kWrongKind, {}, {ref, h.type});
        std::reverse(form->spans.begin(), form->spans.end());
        for (auto& span : form->spans) {
            const std::size_t n = span.coef.size();
            std::vector<host::kernel::Vec> out(n, host::kernel::Vec{0, 0, 0});
            for (std::size_t k = 0; k < n; ++k) {
                double binomial = 1;  // C(k, j)
                for (std::size_t j = 0; j <= k; ++j) {
                    const double sign = (j % 2) ? -1.0 : 1.0;
                    out[j] = host::kernel::add(out[j], host::kernel::scale(span.coef[k], sign * binomial));
                    binomial = binomial * static_cast<double>(k - j) / static_cast<double>(j + 1);
                }
            }
            span.coef = out;
        }
        const std::vector<Word> words = host::kernel::polynomial_curve_block(*form);
        if (words.size() != b.size()) return refuse(ier, err::kWrongKind, {}, {ref, h.type});
        std::copy(words.begin(), words.end(), b.begin());
        return host::succeed(ier);
    }
    return refuse(ier, err::kWrongKind, {}, {ref, h.type});
}

}  // namespace

extern "C" {

int mnpinv(const int* ref, int* ier) {
    if (int e = host::journal::enter("MNPINV")) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    return reverse_one(*m, *ref, ier);
}

}  // extern "C"
