// Lengthening and prolongation of lines and curves in their definition blocks.
#include "host/kernel/curve_extension.h"

#include <cmath>
#include <vector>

#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/curve_measures.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

namespace {

namespace hm = host::model;
using host::kernel::Vec;

// The data block of a reference of the current model and its type, when block is its index.
hm::Word* extended_block(int ref, int block, int* type, int* ier) {
    hm::Model* m = hm::current_model(ier);
    if (!m) return nullptr;
    hm::Word* r = hm::element_arg(*m, ref, ier);
    if (!r) return nullptr;
    int index = 0, size = 0;
    const int code = ::kDataBlock;
    if (!adres1(&ref, &code, &index, &size) || index != block) {
        hm::refuse(ier, hm::err::kBadValue, {}, {block});
        return nullptr;
    }
    *type = hm::header(r).type;
    return r;
}

bool extension_arguments_valid(double amount, int end) { return std::isfinite(amount) && amount >= 0 && (end == 1 || end == 2); }

// The coefficients of a polynomial piece continued to the parameter range [a, b] and brought
// back to [0, 1]: p'(s) = p(a + (b - a) s).
std::vector<Vec> widened_coefficients(const std::vector<Vec>& c, double a, double b) {
    const std::size_t n = c.size();
    std::vector<Vec> out(n, Vec{0, 0, 0});
    const double h = b - a;
    // p(a + h s) = sum_k c_k sum_j C(k, j) a^(k-j) h^j s^j
    for (std::size_t k = 0; k < n; ++k) {
        double binom = 1;
        for (std::size_t j = 0; j <= k; ++j) {
            const double f = binom * std::pow(a, double(k - j)) * std::pow(h, double(j));
            for (std::size_t x = 0; x < 3; ++x) out[j][x] += c[k][x] * f;
            binom = binom * double(k - j) / double(j + 1);
        }
    }
    return out;
}

// The parameter beyond an end of a polynomial piece at which its arc length from that end is
// the length asked (bisection on the continued piece).
double parameter_for_length(const host::kernel::Span& s, int end, double length) {
    const double scale = std::max(host::kernel::norm(s.derivative(end == 1 ? 0.0 : 1.0)), 1e-300);
    double lo = 0, hi = 2 * length / scale + 1e-12;
    auto along = [&](double d) {
        return end == 1 ? -host::kernel::span_length(s, 0.0, -d) : host::kernel::span_length(s, 1.0, 1.0 + d);
    };
    while (along(hi) < length && hi < 1e12) hi *= 2;
    for (int i = 0; i < 200 && hi - lo > 1e-15 * hi; ++i) {
        const double mid = 0.5 * (lo + hi);
        (along(mid) < length ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

}  // namespace

extern "C" {

int extln(const int* ref, const int* block, const double* amount, const int* end, int* ier) {
    if (int e = host::journal::enter("EXTLN")) return host::fail(ier, e);
    int type = 0;
    hm::Word* r = extended_block(*ref, *block, &type, ier);
    if (!r) return host::kFailed;
    if (type != hm::kind::kLine) return hm::refuse(ier, hm::err::kWrongKind, {}, {*ref, type});
    // A line also shortens by a negative amount, as long as some of it is left.
    if (!extension_arguments_valid(std::fabs(*amount), *end)) return hm::refuse(ier, hm::err::kBadValue, {}, {*end});
    // The line's two end parameters along its unit direction.
    auto b = hm::block(r);
    if (b.size() < 8) return hm::refuse(ier, hm::err::kWrongKind, {}, {*ref, type});
    if (*amount < 0 && !(-*amount < std::fabs(hm::get_real(b[1]) - hm::get_real(b[0]))))
        return hm::refuse(ier, hm::err::kBadValue, {}, {*end});
    const bool forward = hm::get_real(b[1]) >= hm::get_real(b[0]);
    const std::size_t at = *end == 1 ? 0 : 1;
    const double sign = (*end == 1) == forward ? -1.0 : 1.0;
    hm::set_real(b[at], hm::get_real(b[at]) + sign * *amount);
    return host::succeed(ier);
}

int extcrv(const int* ref, const int* limits, const int* block, const int*, const double* length, const int* end,
           const int*, int* ier) {
    if (int e = host::journal::enter("EXTCRV")) return host::fail(ier, e);
    int type = 0;
    hm::Word* r = extended_block(*ref, *block, &type, ier);
    if (!r) return host::kFailed;
    if (*limits != *block) return hm::refuse(ier, hm::err::kBadValue, {}, {*limits});
    if (!extension_arguments_valid(*length, *end)) return hm::refuse(ier, hm::err::kBadValue, {}, {*end});
    auto b = hm::block(r);
    if (type == hm::kind::kCircle && b.size() >= 15) {
        const double degrees = *length / hm::get_real(b[12]) * 180.0 / M_PI;
        const std::size_t at = *end == 1 ? 13 : 14;
        double start = hm::get_real(b[13]), stop = hm::get_real(b[14]);
        if (stop <= start) stop += 360.0;
        if (stop - start + degrees >= 360.0) return hm::refuse(ier, hm::err::kBadValue, {}, {*end});
        hm::set_real(b[at], hm::get_real(b[at]) + (*end == 1 ? -degrees : degrees));
        return host::succeed(ier);
    }
    hm::Model* m = hm::current_model(ier);
    auto form = type == hm::kind::kCurve ? host::kernel::curve_form(*m, *ref) : std::nullopt;
    if (!form || form->segments() == 0) return hm::refuse(ier, hm::err::kWrongKind, {}, {*ref, type});
    auto& span = form->spans[*end == 1 ? 0 : form->spans.size() - 1];
    const double d = parameter_for_length(span, *end, *length);
    span.coef = *end == 1 ? widened_coefficients(span.coef, -d, 1.0) : widened_coefficients(span.coef, 0.0, 1.0 + d);
    // The pieces keep their orders, so the block keeps its size.
    const std::vector<hm::Word> words = host::kernel::polynomial_curve_block(*form);
    if (words.size() != b.size()) return hm::refuse(ier, hm::err::kWrongKind, {}, {*ref, type});
    std::copy(words.begin(), words.end(), b.begin());
    return host::succeed(ier);
}

int ystlni(const int* line, int* x, int* ier) {
    (void)line;
    (void)x;
    if (int e = host::journal::enter("YSTLNI")) return host::fail(ier, e);
    return host::succeed(ier);
}

}  // extern "C"
