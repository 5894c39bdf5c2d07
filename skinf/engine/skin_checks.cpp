// The check of a selected skin: its faces meet within the model's point tolerance.
#include <cmath>

#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "skinf/engine/engine.h"
#include "skinf/skinf.h"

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

}  // extern "C"
