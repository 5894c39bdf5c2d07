// Planes of windows and of coefficients (see window_planes.h).
#include "host/drafting/window_planes.h"

#include <array>
#include <cmath>
#include <string>

#include "host/callconv.h"
#include "host/dialogue/screen_windows.h"
#include "host/drafting/sections.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/model.h"

namespace {

std::array<std::string, 4>& window_names() {
    static std::array<std::string, 4> names;
    return names;
}

std::string_view trimmed_window_name(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

}  // namespace

void host::drafting::set_window_name(int window, std::string_view name) {
    if (window >= 1 && window <= 4) window_names()[std::size_t(window - 1)] = std::string(trimmed_window_name(name));
}

void host::drafting::reset_window_names() noexcept {
    for (auto& s : window_names()) s.clear();
}

extern "C" {

int gsrwnm(const int* n, const char* name, int* window, double* origin, double* u, double* v, int* ier,
           std::size_t name_len) {
    *window = 0;
    if (int e = host::journal::enter("GSRWNM")) return host::fail(ier, e);
    int count = 0, kind = 0, current = 0, kinds[4], reserved = 0;
    double centres[12], directions[12], ups[12], spare[12];
    if (girscr(n, &count, &kind, &current, kinds, &reserved, centres, directions, ups, spare, ier))
        return host::kFailed;
    const std::string_view wanted = trimmed_window_name({name, name_len});
    for (int w = 0; w < count && w < 4 && !wanted.empty(); ++w) {
        if (window_names()[std::size_t(w)] != wanted) continue;
        const double* d = directions + 3 * w;
        const double* up = ups + 3 * w;
        *window = w + 1;
        for (int k = 0; k < 3; ++k) origin[k] = centres[3 * w + k], v[k] = up[k];
        u[0] = up[1] * d[2] - up[2] * d[1];
        u[1] = up[2] * d[0] - up[0] * d[2];
        u[2] = up[0] * d[1] - up[1] * d[0];
        break;
    }
    return host::succeed(ier);
}

int gcwplc(const int* n, const double* coefficients, int* plane, int* ier) {
    *plane = 0;
    if (int e = host::journal::enter("GCWPLC")) return host::fail(ier, e);
    const double a = coefficients[0], b = coefficients[1], c = coefficients[2], d = coefficients[3];
    const double nn = a * a + b * b + c * c;
    if (!std::isfinite(nn) || !std::isfinite(d) || !(nn > 0.0))
        return host::fail(ier, host::post_error(host::model::err::kBadValue, {}, {0}));
    std::array<double, 3> first{};
    const double fa = std::fabs(a), fb = std::fabs(b), fc = std::fabs(c);
    if (fc >= fa && fc >= fb) first = {1, 0, 0};
    else if (fa >= fb) first = {0, 1, 0};
    else first = {0, 0, 1};
    const double along = (first[0] * a + first[1] * b + first[2] * c) / nn;
    double u[3], v[3];
    for (int k = 0; k < 3; ++k) u[k] = first[std::size_t(k)] - along * coefficients[k];
    const double lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    for (double& x : u) x /= lu;
    const double ln = std::sqrt(nn);
    const double nrm[3] = {a / ln, b / ln, c / ln};
    v[0] = nrm[1] * u[2] - nrm[2] * u[1];
    v[1] = nrm[2] * u[0] - nrm[0] * u[2];
    v[2] = nrm[0] * u[1] - nrm[1] * u[0];
    const double origin[3] = {d * a / nn, d * b / nn, d * c / nn};
    return gcwpln(n, origin, u, v, plane, ier);
}

}  // extern "C"
