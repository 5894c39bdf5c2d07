// The axes of a view plane: isometric and principal planes get conventional axes, any other the
// plane's own, with negative principal axes turned positive.
#include "viewgen/create/plane_axes.h"

#include <array>
#include <cmath>

#include "host/callconv.h"
#include "host/drafting/services.h"
#include "host/drafting/view_operations.h"
#include "host/kernel/vector_routines.h"
#include "host/model/axis_systems.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

using V3 = std::array<double, 3>;

void put(double* out, const V3& v) {
    for (std::size_t i = 0; i < 3; ++i) out[i] = v[i];
}

// W = V x U.
V3 viewing(const V3& u, const V3& v) {
    return {u[2] * v[1] - u[1] * v[2], u[0] * v[2] - u[2] * v[0], u[1] * v[0] - u[0] * v[1]};
}

// A vector within tol of minus a principal axis in every component gets that component turned.
void turn_negative_axes(V3& a, double tol) {
    for (int axis : {2, 1, 0}) {
        bool near = true;
        for (int i = 0; i < 3; ++i) near = near && std::fabs(a[std::size_t(i)] - (i == axis ? -1.0 : 0.0)) < tol;
        if (near) a[std::size_t(axis)] = 1.0;
    }
}

// The declaration that chooses the axes of the front plane; false when it cannot be read.
bool space_lines_mode() {
    const host::Fixed<27> root("VLKDRAW");
    const host::Fixed<64> key("VLKDRAW.QUICKDRW.SPACE_LINES_MODE"), type("LOGICAL");
    const int count = 1;
    int value = 0, ier = 0;
    if (a1decl(root.data(), key.data(), type.data(), &count, &value, &ier, root.size(), key.size(), type.size(),
               sizeof value))
        return false;
    return value == 1;
}

// The axes as steps 1 to 6 find them; false when a host call fails, with what was found so far.
bool find_axes(int model, int plane, V3& u, V3& v, int* special) {
    int ier = 0;
    const int absolute = 0, nine = 9;
    double tol[5], d[9];
    if (gicaxm(&model, &absolute, &ier) || girtol(&model, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], &ier) ||
        viewgen::read_reals(&model, &plane, nine, d, &ier))
        return false;
    V3 a{d[1], d[4], d[7]}, b{d[2], d[5], d[8]}, n{};
    const int three = 3;
    const double pair[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
    ynvvvv(&three, pair, n.data());
    const double t2 = tol[1];

    int flag = 0;
    double f1[3], f2[3], f3[3];
    a1gfdt(&flag, f1, f2, f3);
    if (flag == 1) {
        double point[3], su[3], sv[3];
        if (gt3xop(&model, &plane, special, point, su, sv, &ier)) return false;
        if (*special == 1) {
            u = {su[0], su[1], su[2]};
            v = {sv[0], sv[1], sv[2]};
            return true;
        }
    }
    const double k = std::sqrt(3.0) / 3.0;
    const double limit = viewgen::ordis().values[0];
    if (std::fabs(std::fabs(n[0]) - k) < t2 && std::fabs(std::fabs(n[1]) - k) < t2 &&
        std::fabs(std::fabs(n[2]) - k) < t2) {
        u = {-1.0 / std::sqrt(2.0), 1.0 / std::sqrt(2.0), 0.0};
        v = {-1.0 / std::sqrt(6.0), -1.0 / std::sqrt(6.0), 2.0 / std::sqrt(6.0)};
    } else if (std::fabs(a[0]) < limit && std::fabs(b[0]) < limit) {
        u = {0, 1, 0};
        v = {0, 0, 1};
    } else if (std::fabs(a[2]) < limit && std::fabs(b[2]) < limit) {
        u = {1, 0, 0};
        v = {0, 1, 0};
    } else if (std::fabs(a[1]) < limit && std::fabs(b[1]) < limit) {
        if (space_lines_mode()) {
            u = {1, 0, 0};
            v = {0, 0, 1};
        } else {
            u = {0, 0, 1};
            v = {1, 0, 0};
        }
    } else {
        turn_negative_axes(a, t2);
        turn_negative_axes(b, t2);
        u = a;
        v = b;
    }
    return true;
}

}  // namespace

extern "C" {

int a1plan(const int* model, const int* plane, const int* keep, double* u_out, double* v_out, double* w_out,
           int* special) {
    *special = 0;
    V3 u{}, v{};
    const int m = 1;
    (void)model;
    const bool found = find_axes(m, *plane, u, v, special);
    V3 w = viewing(u, v);
    put(u_out, u);
    put(v_out, v);
    put(w_out, w);
    if (!found) return 0;
    int ier = 0, axis = 0;
    const int absolute = 0;
    if (gicaxm(&m, &absolute, &ier) || *keep != 0 || gircsa(&m, &axis, &ier) || axis == 0) return 0;
    double matrix[12];
    if (viewgen::read_reals(&m, &axis, 12, matrix, &ier)) return 0;
    const int three = 3;
    for (V3* x : {&u, &v, &w}) {
        V3 r{};
        ynmpmv(&three, &three, matrix, x->data(), r.data());
        *x = r;
    }
    put(u_out, u);
    put(v_out, v);
    put(w_out, w);
    return 0;
}

}  // extern "C"
