/*
 * Builds a conic entity from a centre, axes, radii and range, translating them into the
 * coefficients, angle and parameters that the entity stores. The placement goes into a matrix of
 * three rows of four, by a helper that also serves arcs. If the matrix cannot be allocated, the
 * new entity is freed and *result is left untouched.
 */
#include "kxelib/gdx/gdx_curvegeom_int.h"

// The matrix block of a placed conic or arc: rows (u_i, v_i, n_i, centre_i).
KXX_CODE gdx__ConicPlacement(void* owner, const double* centre, const double* u, const double* v,
                             double** matrix) {
    double n[3];
    mth_CrossVector(u, v, n);
    mth_UnitizeVector(3, n, n);
    if (const KXX_CODE rc = mda_Malloc(0, owner, sizeof(double) * 12, matrix)) return rc;
    for (int i = 0; i < 3; ++i) {
        (*matrix)[4 * i] = u[i], (*matrix)[4 * i + 1] = v[i], (*matrix)[4 * i + 2] = n[i];
        (*matrix)[4 * i + 3] = centre[i];
    }
    return 0;
}

KXX_CODE gdx__ConicParamsToConic(int cls, const double* centre, int model, const double* u,
                                 const double* v, double a, double b, double t0, double t1,
                                 gdx_conic** result) {
    constexpr double kPi = 3.141592653589793;
    void* e = nullptr;
    if (const KXX_CODE rc = mda_MallocEntity2(0, model, GDX_CONIC_TF, &e)) return rc;
    auto* c = static_cast<gdx_conic*>(e);
    c->crvtyp = static_cast<char>(cls);
    for (double& k : c->coeffs) k = 0.0;
    if (cls == GDX_CONIC_PARABOLA) {
        c->coeffs[2] = -2 * a, c->coeffs[3] = -4 * a;
        c->angle = -2 * a < 0.0 ? kPi : 0.0;
        c->t0 = t0, c->t1 = t1;
    } else if (cls == GDX_CONIC_ELLIPSE) {
        // The radii are stored swapped and the angle of a quarter turn undoes this. The parameters
        // move back by the same amount: the point (a, 0) at t = 0 is stored as (0, -a) at -pi/2,
        // and the rotation brings it back to (a, 0).
        c->coeffs[0] = b, c->coeffs[1] = a;
        c->angle = kPi / 2;
        c->t0 = t0 - kPi / 2, c->t1 = t1 - kPi / 2;
        if (c->t1 > kGdxTwoPiC) c->t0 -= kGdxTwoPiC, c->t1 -= kGdxTwoPiC;
    } else {
        c->coeffs[0] = a, c->coeffs[1] = b;
        c->angle = 0.0;
        const double atol = gdx_Tol(ANGLE_TOL);
        // Turns the hyperbolic parameter s into the angle r with cos r = 1 / cosh s and sin r =
        // tanh s, so that the point is (a / cos r, b tan r). For s = 1 these are about 0.648 and
        // 0.762, and r is about 0.866.
        const auto tau = [&](double s) {
            double cc = a / (a * std::cosh(s)), nn = (b * std::sinh(s)) * cc / b;
            if (std::fabs(nn) < atol) nn = 0.0;
            if (std::fabs(cc) > 1.0 - atol)
                cc = cc > 0.0 ? 1.0 : -1.0;
            else if (std::fabs(cc) < atol)
                cc = 0.0;
            // The cosine may just have been snapped, so the sine keeps only its sign and is
            // recomputed to stay on the unit circle.
            nn = nn < 0.0 ? -std::sqrt(1.0 - cc * cc) : std::sqrt(1.0 - cc * cc);
            const double r = std::atan2(nn, cc);
            return std::fabs(r) < atol ? 0.0 : r;
        };
        c->t0 = tau(t0), c->t1 = tau(t1);
    }
    double n[3];
    mth_CrossVector(u, v, n);
    mth_UnitizeVector(3, n, n);
    c->matrix = nullptr;
    // Exact comparison is intended to hold only for the identity placement; the slightest
    // deviation gets a matrix.
    if (!(u[0] == 1.0 && v[1] == 1.0 && n[2] == 1.0 && centre[0] == 0.0 && centre[1] == 0.0 &&
          centre[2] == 0.0)) {
        if (const KXX_CODE rc = gdx__ConicPlacement(c, centre, u, v, &c->matrix)) {
            mda_FreeEntity(0, c);
            return rc;
        }
    }
    *result = c;
    return 0;
}
