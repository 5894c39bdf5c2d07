#include <cmath>
#include <cstdlib>
#include <vector>

#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

// A C2 cubic through the points with the given end derivatives: knots are the parameters with
// fourfold ends, Q[1] and Q[n] follow from the derivatives and the rest from a tridiagonal system
// solved by forward elimination and back substitution.
namespace {
KXX_CODE CubicSplineCurvWithEndDersBody(int options, int model, const double* points, int n,
                                        double** parms, int mode, const double* d0,
                                        const double* dn, double tol, MDA_PTR* out) {
    if (n < 2) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    // The elimination's factors, taken before the curve so that nothing else can fail later.
    std::vector<double> dd(n > 2 ? n + 1 : 0, 0.0);
    gdx_nurb_curve* c = nullptr;
    if (const KXX_CODE rc = gdx__NewNurbCurve(model, 3, n + 2, &c)) return rc;
    const auto fail = [&](KXX_CODE rc) {
        mda_FreeEntity(0, c);
        return rc;
    };
    c->type = GDX_NURB_GENERAL;
    c->rational = 0;
    c->periodic = 0;
    c->closed = mth_GetDistance(3, points, points + 3 * (n - 1)) <= tol ? 1 : 0;
    c->plane_normal[0] = c->plane_normal[1] = c->plane_normal[2] = 0.0;
    double plane_d = 0.0;
    const int plane = mth_PointsInPlane(0, points, n, tol, c->plane_normal, &plane_d);
    c->planar = plane > 0 ? 1 : 0;
    if (std::abs(plane) == 2) {
        c->xy_planar = 1;
        c->plane_normal[0] = c->plane_normal[1] = 0.0;
        c->plane_normal[2] = 1.0;
    }
    double* U = c->knots;
    double* u = U + 3;
    if (mode > 0) {
        for (int i = 0; i < n; ++i) u[i] = (*parms)[i];
    } else {
        u[0] = 0.0;
        for (int i = 1; i < n; ++i) {
            const double d = mth_GetDistance(3, points + 3 * (i - 1), points + 3 * i);
            if (d <= tol) return fail(mpm__SetError(0, GDX_COINPNTS, MPM_ERROR));
            u[i] = u[i - 1] + d;
        }
        if (!(options & 1)) {
            const double total = u[n - 1];
            for (int i = 1; i < n - 1; ++i) u[i] /= total;
            u[n - 1] = 1.0;
        }
        if (mode == 0) {
            auto* copy = static_cast<double*>(std::malloc(sizeof(double) * n));
            if (copy == nullptr) return fail(mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL));
            for (int i = 0; i < n; ++i) copy[i] = u[i];
            *parms = copy;
        }
    }
    U[0] = U[1] = U[2] = u[0];
    U[n + 3] = U[n + 4] = U[n + 5] = u[n - 1];
    c->bounds[0] = u[0];
    c->bounds[1] = u[n - 1];
    double* Q = c->ctrl_pts;
    for (int i = 0; i < n + 2; ++i)
        Q[4 * i] = Q[4 * i + 1] = Q[4 * i + 2] = 0.0, Q[4 * i + 3] = 1.0;
    const int dim = c->xy_planar ? 2 : 3;
    const double* P = points;
    const double h0 = (u[1] - u[0]) / 3.0, hn = (u[n - 1] - u[n - 2]) / 3.0;
    for (int k = 0; k < dim; ++k) {
        Q[k] = P[k];
        Q[4 + k] = P[k] + h0 * d0[k];
        Q[4 * (n + 1) + k] = P[3 * (n - 1) + k];
        Q[4 * n + k] = P[3 * (n - 1) + k] - hn * dn[k];
    }
    if (n > 2) {
        double N[3];
        const auto basis = [&](int span, double t) {
            double rows[4];
            gdx__BasisFunctDerivs2(U, span, 3, t, 0, rows);
            N[0] = rows[0], N[1] = rows[1], N[2] = rows[2];
        };
        basis(4, u[1]);
        if (n == 3) {
            for (int k = 0; k < dim; ++k)
                Q[8 + k] = (P[3 + k] - N[0] * Q[4 + k] - N[2] * Q[12 + k]) / N[1];
        } else {
            double den = N[1];
            for (int k = 0; k < dim; ++k) Q[8 + k] = (P[3 + k] - N[0] * Q[4 + k]) / den;
            for (int i = 3; i <= n - 2; ++i) {
                dd[i] = N[2] / den;
                basis(i + 2, U[i + 2]);
                den = N[1] - N[0] * dd[i];
                for (int k = 0; k < dim; ++k)
                    Q[4 * i + k] = (P[3 * (i - 1) + k] - N[0] * Q[4 * (i - 1) + k]) / den;
            }
            dd[n - 1] = N[2] / den;
            basis(n + 1, U[n + 1]);
            for (int k = 0; k < dim; ++k)
                Q[4 * (n - 1) + k] =
                    (P[3 * (n - 2) + k] - N[2] * Q[4 * n + k] - N[0] * Q[4 * (n - 2) + k]) /
                    (N[1] - N[0] * dd[n - 1]);
            for (int i = n - 2; i >= 2; --i)
                for (int k = 0; k < dim; ++k) Q[4 * i + k] -= dd[i + 1] * Q[4 * (i + 1) + k];
        }
    }
    const int create = options & 0x20000 ? MDA_CREATE_LOCKED : 0;
    if (const KXX_CODE rc = mda_CreateEntity(create, c, out)) return fail(rc);
    return 0;
}
}  // namespace

KXX_CODE gdx_CubicSplineCurvWithEndDers(int options, int model, const double* points, int n,
                                        double** parms, int mode, const double* d0,
                                        const double* dn, double tol, MDA_PTR* out) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return CubicSplineCurvWithEndDersBody(options, model, points, n, parms, mode, d0, dn, tol,
                                              out);
    });
}
