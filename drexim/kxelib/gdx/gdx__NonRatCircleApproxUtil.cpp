/*
 * Estimates the sample and control point counts for an arc fit by bilinear interpolation in
 * tables. The tolerance picks a row pair and weight f, the angle a column pair and weight g, and
 * the truncated counts are then raised to minimums.
 */
#include "kxelib/gdx/gdx_surffit_int.h"

namespace {
// (samples, control points) of a non-rational circle fit by degree 2, 3, 4; rows the relative
// tolerances 1e-2 .. 1e-8, columns the angles 30, 90, 180, 270, 360 degrees.
using GdxCircleTable = int[7][5][2];
constexpr GdxCircleTable kCircleTables[3] = {
    {{{8, 3}, {9, 4}, {10, 5}, {14, 7}, {16, 8}},
     {{8, 3}, {10, 5}, {13, 7}, {20, 10}, {22, 12}},
     {{9, 4}, {13, 7}, {20, 11}, {30, 16}, {38, 20}},
     {{10, 5}, {17, 10}, {31, 17}, {45, 25}, {59, 32}},
     {{12, 7}, {34, 16}, {57, 28}, {80, 41}, {105, 53}},
     {{20, 10}, {55, 26}, {88, 49}, {135, 72}, {190, 94}},
     {{32, 16}, {80, 43}, {165, 85}, {230, 125}, {300, 165}}},
    {{{9, 4}, {9, 4}, {10, 5}, {14, 7}, {15, 8}},
     {{9, 4}, {10, 5}, {13, 7}, {16, 9}, {22, 11}},
     {{9, 4}, {13, 7}, {20, 11}, {25, 13}, {30, 16}},
     {{10, 5}, {17, 9}, {30, 14}, {39, 20}, {50, 25}},
     {{12, 7}, {28, 13}, {45, 23}, {62, 33}, {80, 42}},
     {{18, 9}, {44, 21}, {72, 39}, {115, 58}, {150, 74}},
     {{28, 14}, {70, 35}, {124, 65}, {188, 97}, {250, 128}}},
    {{{10, 5}, {10, 5}, {10, 5}, {11, 6}, {15, 8}},
     {{10, 5}, {10, 5}, {11, 6}, {15, 8}, {20, 10}},
     {{10, 5}, {11, 6}, {15, 8}, {20, 10}, {23, 12}},
     {{10, 5}, {15, 6}, {18, 10}, {24, 13}, {31, 15}},
     {{10, 5}, {19, 8}, {25, 12}, {33, 16}, {38, 20}},
     {{11, 6}, {18, 10}, {30, 16}, {43, 22}, {55, 28}},
     {{13, 7}, {30, 17}, {42, 21}, {60, 29}, {75, 38}}},
};
}  // namespace

// Samples and control points that a non-rational fit of a circular arc of the degree needs
// for the relative tolerance, interpolated in the tables.
KXX_CODE gdx__NonRatCircleApproxUtil(int /*options*/, int degree, double angle, double rel_tol,
                                     int* samples, int* ctrl_pts) {
    // Refused input leaves both outputs unwritten.
    if (!(angle > 0.0 && angle <= kGdxTwoPi) || degree < 2 || degree > 4) return GDX_BADDATA;
    // These defaults select the last row, so a tolerance of 1e-8 or tighter gets the 1e-8 counts
    // and no more.
    int r = 5;
    double f = 1.0;
    // Within a decade f grows linearly as the tolerance shrinks: 5.5e-4 lies halfway between rows
    // 1 and 2, so f is about 0.5. Anything looser than 0.01 uses row 0 alone.
    const double t = rel_tol;
    if (t >= 0.01)
        r = 0, f = 0.0;
    else if (t >= 0.001)
        r = 0, f = (0.01 - t) / 0.009;
    else if (t >= 1e-4)
        r = 1, f = (0.001 - t) / 0.0009;
    else if (t >= 1e-5)
        r = 2, f = (1e-4 - t) / 9e-5;
    else if (t >= 1e-6)
        r = 3, f = (1e-5 - t) / 9e-6;
    else if (t >= 1e-7)
        r = 4, f = (1e-6 - t) / 9e-7;
    else if (t > 1e-8)
        r = 5, f = (1e-7 - t) / 9e-8;
    const double D = angle * 180.0 / kGdxPi;
    // The defaults cover 270 to 360 degrees; angles below 30 use the 30 degree column. For 135
    // degrees c is 1 and g is 0.5.
    int c = 3;
    double g = (D - 270.0) / 90.0;
    if (D <= 30.0)
        c = 0, g = 0.0;
    else if (D <= 90.0)
        c = 0, g = (D - 30.0) / 60.0;
    else if (D <= 180.0)
        c = 1, g = (D - 90.0) / 90.0;
    else if (D <= 270.0)
        c = 2, g = (D - 180.0) / 90.0;
    const GdxCircleTable& T = kCircleTables[degree - 2];
    int out[2];
    // Degree 2, tolerance 0.01 and 135 degrees average {9, 4} and {10, 5} to 9.5 and 4.5, which
    // truncate to 9 and 4.
    for (int k = 0; k < 2; ++k)
        out[k] = static_cast<int>((1 - f) * ((1 - g) * T[r][c][k] + g * T[r][c + 1][k]) +
                                  f * ((1 - g) * T[r + 1][c][k] + g * T[r + 1][c + 1][k]));
    // A B-spline of degree p needs at least p + 1 control points. Keeping five more samples than
    // control points leaves the least-squares fit overdetermined.
    if (out[1] <= degree) out[1] = degree + 1;
    if (out[0] < out[1] + 5) out[0] = out[1] + 5;
    *samples = out[0], *ctrl_pts = out[1];
    return 0;
}
