// The check of a selected skin (its faces meet within the model's point tolerance), and the
// highlight of a radius text with its radius points.
#include <cmath>
#include <cstdint>

#include "host/endian.h"

#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "skinf/engine/engine.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

constexpr int kNotContinuous = 20002;

}  // namespace

extern "C" {

int skgvsk(const int* skin, int* ier) {
    *ier = 0;
    const int model = 1;
    skinf::engine::OwnedList faces, senses, gaps;
    if (gsfisk(&model, skin, faces.handle(), senses.handle(), gaps.handle(), ier)) return 1;
    double tol[5] = {};
    if (girtol(&model, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], ier)) return 1;
    int size = 0, count = 0;
    const int list = gaps.get();
    if (gusinf(&list, &size, &count, ier)) return 1;
    for (int i = 1; i <= count; ++i) {
        double g = 0;
        if (gusrea(&list, &i, &g, ier)) return 1;
        if (std::abs(g) > tol[1]) {
            *ier = kNotContinuous;
            if (gueror(ier)) break;
        }
    }
    return *ier != 0;
}

int skghtx(const int* text, const int* value, int* ier) {
    using namespace skinf::area;
    *ier = 0;
    int stage = 0;
    const auto failed = [&](int at) {
        stage = at;
        return skinf::engine::trace(1000 * stage + *ier, "SKGHTX;");
    };
    std::int32_t points = 0, ends = 0;
    int n_points = 0, n_ends = 0;
    if (read(kStacks, stacks::kRadPts, points, ier)) return failed(1);
    if (skinf::engine::count_records(points, kRadiusPointBytes, n_points, ier)) return failed(2);
    if (read(kStacks, stacks::kEndPts, ends, ier)) return failed(3);
    if (skinf::engine::count(ends, n_ends, ier)) return failed(4);
    const int model = 1;
    if (giihlt(&model, text, value, ier)) return failed(5);
    skinf::engine::OwnedList indices;
    int skin = 0, n = 0;
    double radius = 0;
    if (skqimp(text, &skin, indices.handle(), &radius, ier)) return failed(6);
    if (skinf::engine::count(indices.get(), n, ier)) return failed(7);
    for (int i = 1; i <= n; ++i) {
        int k = 0;
        unsigned char rec[kRadiusPointBytes] = {};
        if (gusrea(indices.handle(), &i, &k, ier)) return failed(8);
        if (gusrea(&points, &k, rec, ier)) return failed(9);
        const int point = static_cast<int>(host::load_be32(rec + 20));
        if (giihlt(&model, &point, value, ier)) return failed(10);
    }
    return 0;
}

}  // extern "C"
