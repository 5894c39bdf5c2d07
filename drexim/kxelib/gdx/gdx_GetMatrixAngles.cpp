#include <cmath>
#include <numbers>

#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mth/mth.h"

KXX_CODE gdx_GetMatrixAngles(int /*options*/, const double* m, double* angles) {
    constexpr double eps = 2.220446049250313e-16;
    constexpr double pi = std::numbers::pi;
    double ax, ay, az;
    if (std::fabs(m[6]) <= eps && std::fabs(m[10]) <= eps) {
        // cos ay is 0: only ax + az is defined; az is taken as 0.
        ax = std::atan2(m[9], m[5]);
        ay = m[2] < eps ? -pi / 2 : pi / 2;
        az = 0.0;
    } else {
        // Sines and cosines as the matrices were built from them: a cosine of a quarter turn
        // is exactly 0, so that k and az do not divide by rounding noise.
        ax = std::atan2(-m[6], m[10]);
        double s = 0.0, c = 0.0;
        mth_GetAngleSinCos(ax, &s, &c);
        const double k = c == 0.0 ? -m[6] / s : m[10] / c;
        ay = std::atan2(m[2], k);
        double sy = 0.0, cy = 0.0;
        mth_GetAngleSinCos(ay, &sy, &cy);
        az = cy != 0.0 ? std::atan2(-m[1] / cy, m[0] / cy) : std::atan2(-m[5], m[4]);
    }
    double* out[3] = {&ax, &ay, &az};
    for (double* a : out) {
        if (*a < 0.0)
            *a += 2 * pi;
        else if (*a > 2 * pi)
            *a -= 2 * pi;
    }
    angles[0] = ax;
    angles[1] = ay;
    angles[2] = az;
    return 0;
}
