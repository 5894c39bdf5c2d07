/*
 * Turns a coefficient array and a parameter into a point and its first derivative, left at its
 * natural length, with one closed form per kind.
 */
#include "kxelib/gdx/gdx_kernel_int.h"

// Point and tangent of a curve given by bare coefficients: 0 power basis of degree n, 1 parabola,
// 2 ellipse, 3 hyperbola (no angle, no matrix).
void gdx__EvalCoefForm(const double* c, int n, double t, double* point, double* tangent, int kind) {
    switch (kind) {
        case 0:
            for (int a = 0; a < 3; ++a) {
                // Coefficients lie axis by axis, lowest power first: with n = 2, y starts at c[3]
                // and c[4] multiplies t.
                const double* k = c + a * (n + 1);
                point[a] = 0.0, tangent[a] = 0.0;
                for (int i = 0; i <= n; ++i) {
                    point[a] += k[i] * std::pow(t, i);
                    // Skipping i = 0 also avoids pow(0, -1), whose infinity times zero would make
                    // the tangent NaN at t = 0.
                    if (i >= 1) tangent[a] += i * k[i] * std::pow(t, i - 1);
                }
            }
            break;
        case 1:
            point[0] = c[0] + 0.5 * c[2] * t * t, point[1] = c[1] + c[2] * t, point[2] = c[4];
            tangent[0] = c[2] * t, tangent[1] = c[2], tangent[2] = 0.0;
            break;
        case 2:
            point[0] = c[0] * std::cos(t) + c[2], point[1] = c[1] * std::sin(t) + c[3];
            point[2] = c[4];
            tangent[0] = -c[0] * std::sin(t), tangent[1] = c[1] * std::cos(t), tangent[2] = 0.0;
            break;
        default: {
            const double s = 1.0 / std::cos(t), g = std::sin(t) / std::cos(t);
            point[0] = c[0] / std::cos(t) + c[2], point[1] = c[1] * g + c[3], point[2] = c[4];
            tangent[0] = c[0] * s * g, tangent[1] = c[1] * s * s, tangent[2] = 0.0;
            break;
        }
    }
}
