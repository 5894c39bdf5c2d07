#include <cstdlib>
#include <limits>
#include <vector>

#include "kxelib/gdx/gdx_curvetools_int.h"

// N even values from t0 to t1; a knot span that receives fewer than three of them gets its three
// quarter points instead, so that every span is sampled.
KXX_CODE gdx__GetParmValuesUtility(int /*options*/, const double* knots, int num_knots, double t0,
                                   double t1, double** values, int* count) {
    *values = nullptr;
    const int N = *count;
    if (N < 2 || num_knots < 1) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const double h = (t1 - t0) / (N - 1);
    const double last = knots[num_knots - 1];
    // The next knot greater than a; past the last knot there is no further span to close.
    const auto next_knot = [&](double a) {
        for (int k = 1; k < num_knots; ++k)
            if (knots[k] > a) return knots[k];
        return a < last ? last : std::numeric_limits<double>::infinity();
    };
    std::vector<double> v;
    v.reserve(static_cast<std::size_t>(N) + 3);
    v.push_back(t0);
    double a = t0, b = next_knot(a);
    int used = 1, c = 0;
    const auto even = [&](int i) { return i < N - 1 ? t0 + i * h : t1; };
    double u = even(1);
    while (used < N) {
        if (u < b) {
            v.push_back(u), ++c;
            u = even(++used);
        } else {
            if (c < 3) {
                v.resize(v.size() - c);
                for (int j = 1; j <= 3; ++j) v.push_back(a + j * (b - a) / 4);
            }
            a = b, b = next_knot(a), c = 0;
            if (u == a) {
                v.push_back(u);
                u = even(++used);
            }
        }
    }
    auto* out = static_cast<double*>(std::malloc(sizeof(double) * v.size()));
    if (out == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    for (std::size_t i = 0; i < v.size(); ++i) out[i] = v[i];
    *values = out;
    *count = static_cast<int>(v.size());
    return 0;
}
