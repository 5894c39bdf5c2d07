// Matrix services of the detail space on 12-value placements.
#include "host/kernel/matrix_services.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "host/journal/journal.h"
#include "host/mmsession/objects.h"

namespace {

// A unit direction, or false for one of no (or no finite) length.
bool unit_direction(const double* d, double* u) {
    const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (!(n > 0.0) || !std::isfinite(n)) return false;
    for (int k = 0; k < 3; ++k) u[k] = d[k] / n;
    return true;
}

// The translation that keeps the point p fixed under the linear part of m.
void fix_point(const double* p, double* m) {
    for (int j = 0; j < 3; ++j) m[9 + j] = p[j] - (m[j] * p[0] + m[3 + j] * p[1] + m[6 + j] * p[2]);
}

// The linear part I + (r - 1) n n^T (n a unit direction): r across the plane normal to n.
void along_normal(const double* n, double r, double* m) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[3 * i + j] = (i == j ? 1.0 : 0.0) + (r - 1.0) * n[i] * n[j];
}

}  // namespace

extern "C" {

int matrot(const double* axis, const double* angle, double* matrix) {
    if (const int e = host::journal::enter("MATROT")) return e;
    double u[3];
    if (!unit_direction(axis, u)) return 1;
    const double c = std::cos(*angle), s = std::sin(*angle), v = 1.0 - c;
    // Column i is the image of axis i (Rodrigues).
    const double r[9] = {c + u[0] * u[0] * v,        u[1] * u[0] * v + u[2] * s, u[2] * u[0] * v - u[1] * s,
                         u[0] * u[1] * v - u[2] * s, c + u[1] * u[1] * v,        u[2] * u[1] * v + u[0] * s,
                         u[0] * u[2] * v + u[1] * s, u[1] * u[2] * v - u[0] * s, c + u[2] * u[2] * v};
    std::memcpy(matrix, r, sizeof r);
    fix_point(axis + 3, matrix);
    return 0;
}

int inmat3(const double* matrix, double* inverse) {
    if (const int e = host::journal::enter("INMAT3")) return e;
    return fmat3(matrix, inverse);
}

int mathom(const double* point, const double* ratio, double* matrix) {
    if (const int e = host::journal::enter("MATHOM")) return e;
    for (int k = 0; k < 9; ++k) matrix[k] = k % 4 == 0 ? *ratio : 0.0;
    fix_point(point, matrix);
    return 0;
}

int matafd(const double* line, const double* ratio, double* matrix) {
    if (const int e = host::journal::enter("MATAFD")) return e;
    double u[3];
    if (!unit_direction(line, u)) return 1;
    // r across the line, 1 along it: r I + (1 - r) u u^T.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) matrix[3 * i + j] = (i == j ? *ratio : 0.0) + (1.0 - *ratio) * u[i] * u[j];
    fix_point(line + 3, matrix);
    return 0;
}

int matafp(const double* plane, const double* ratio, double* matrix) {
    if (const int e = host::journal::enter("MATAFP")) return e;
    const double o[3] = {plane[0], plane[3], plane[6]};
    const double a[3] = {plane[1], plane[4], plane[7]}, b[3] = {plane[2], plane[5], plane[8]};
    const double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    double u[3];
    if (!unit_direction(n, u)) return 1;
    along_normal(u, *ratio, matrix);
    fix_point(o, matrix);
    return 0;
}

int anang1(const double* first, const double* second, double* degrees) {
    if (const int e = host::journal::enter("ANANG1")) return e;
    double a[3], b[3];
    if (!unit_direction(first, a) || !unit_direction(second, b)) return 1;
    const double cross[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const double sine = std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]);
    *degrees = std::atan2(sine, a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) * (180.0 / std::numbers::pi);
    return 0;
}

int prosca(const double* first, const double* second, double* product) {
    if (const int e = host::journal::enter("PROSCA")) return e;
    *product = first[0] * second[0] + first[1] * second[1] + first[2] * second[2];
    return 0;
}

}  // extern "C"
