#pragma once
// Edge curves, loops, faces and curve-bounded surfaces built through the constructors on the
// surfaces of the surface fixture.
#include <vector>

#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_topology.h"
#include "kxelib/gdx/tests/surface_fixture.h"

class CbsFixture : public SurfaceFixture {
  protected:
    // Points (x, y, z) or parameter points (u, v, 0) as a polyline.
    MDA_PTR Poly(const std::vector<double>& xyz) {
        MDA_PTR p = 0;
        EXPECT_EQ(gcr_Polyline2(0, 0, int(xyz.size() / 3), xyz.data(), model_, &p), 0);
        return p;
    }
    // An arc of radius r about the origin of a placement (3 x 4, row-major; null: the XY plane).
    MDA_PTR PlacedArc(double r, double a0, double a1, const double* matrix) {
        MDA_PTR p = 0;
        EXPECT_EQ(gcr_Arc(0, 0, nullptr, 0.0, r, a0, a1, matrix, model_, &p), 0);
        return p;
    }
    // An edge curve with one face entry per (surface, parameter curve) pair.
    MDA_PTR EdgeCurve(MDA_PTR mod_curve, const std::vector<MDA_PTR>& surfs,
                      const std::vector<MDA_PTR>& parms, int mod_pref = 1) {
        MDA_PTR p = 0;
        EXPECT_EQ(gcr_EdgeCurve2(0, 0, mod_curve, int(surfs.size()), surfs.data(),
                                 int(parms.size()), parms.data(), mod_pref, model_, &p),
                  0);
        return p;
    }
    MDA_PTR Cec(const std::vector<std::int32_t>& senses, const std::vector<MDA_PTR>& ecs) {
        MDA_PTR p = 0;
        EXPECT_EQ(gcr_CompEdgeCurve2(0, 0, int(ecs.size()), senses.data(), ecs.data(), model_, &p),
                  0);
        return p;
    }
    MDA_PTR Cbs(MDA_PTR surf, const std::vector<MDA_PTR>& bounds, int implicit_outer = 0) {
        MDA_PTR p = 0;
        EXPECT_EQ(gcr_CurveBoundedSurf2(0, 0, surf, implicit_outer, 1, int(bounds.size()),
                                        bounds.data(), model_, &p),
                  0);
        return p;
    }
    template <class T>
    T Read(MDA_PTR ptr) {
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, ptr, &e), 0);
        T copy{};
        if (e != nullptr) std::memcpy(static_cast<void*>(&copy), e, sizeof(T));
        mda_UnlockEntity(0, ptr);
        return copy;
    }
    std::array<double, 3> CurvePoint(MDA_PTR curve, double t) {
        std::array<double, 3> p{};
        EXPECT_EQ(gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, curve, t, 0, p.data()), 0);
        return p;
    }
};
