// Curve routines that hand out a new curve made of parts, called while one release of the store
// fails, each release in turn: a result not handed out goes with the parts nothing else holds,
// and the caller's curve, the members it shares with another composite and that composite stay
// as they were.
#include <array>
#include <cstdlib>
#include <set>
#include <vector>

#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_parmspace.h"
#include "kxelib/gdx/tests/cbs_fixture.h"
#include "kxelib/gdx/tests/failing_release.h"

namespace {
class FailedReleasesKeepSharedMembers : public CbsFixture {
  protected:
    MDA_PTR Comp(const std::vector<MDA_PTR>& members) {
        const double tols[4] = {gdx_Tol(MODEL_SPACE_PNT_TOL), gdx_Tol(TANGENT_TOL),
                                gdx_Tol(CURVATURE_TOL), gdx_Tol(DERIVATIVE_TOL)};
        MDA_PTR p = 0;
        EXPECT_EQ(gcr_CompCurve2(0, 0, tols, int(members.size()), members.data(), nullptr,
                                 nullptr, model_, &p),
                  0);
        return p;
    }
    std::set<MDA_PTR> Live() const { return LiveEntities(model_); }
    std::vector<double> Trace(MDA_PTR curve) {
        std::vector<double> v;
        for (double t : {0.0, 0.3, 0.5, 0.7, 1.0}) {
            const auto p = CurvePoint(curve, t);
            v.insert(v.end(), p.begin(), p.end());
        }
        return v;
    }
    // Runs call(options, &out) with each release failing in turn, for a result entered and one in
    // memory; a result handed out is then thrown away by the caller.
    template <class F>
    void Sweep(const std::vector<MDA_PTR>& inputs, F call) {
        std::vector<std::vector<double>> traces;
        for (const MDA_PTR c : inputs) traces.push_back(Trace(c));
        const std::set<MDA_PTR> before = Live();
        for (const int options : {int(GDX_CONVERT_ENTER), 0}) {
            SCOPED_TRACE(options);
            int failed = 0;
            for (int n = 1;; ++n) {
                SCOPED_TRACE(n);
                GDX_OUT out{};
                KXX_CODE rc = 0;
                {
                    FailingRelease failing(n);
                    rc = call(options, &out);
                }
                const bool reached = FailingRelease::Reached();
                if (rc == 0) {
                    EXPECT_EQ(options != 0 ? gdx_DeleteEntity(0, out.db_ptr)
                                           : gdx_FreeEntity(0, out.entity),
                              0);
                } else {
                    ++failed;
                    EXPECT_EQ(out.db_ptr, MDA_PTR(0));
                    EXPECT_EQ(out.entity, nullptr);
                }
                mpm_ClearStack(0);
                ASSERT_EQ(Live(), before) << "rc " << rc;
                EXPECT_EQ(DanglingRefs(model_), 0);
                if (!reached) {
                    EXPECT_EQ(rc, 0);
                    break;
                }
            }
            EXPECT_GT(failed, 0);
        }
        for (std::size_t i = 0; i < inputs.size(); ++i) EXPECT_EQ(Trace(inputs[i]), traces[i]);
    }
};

// A composite whose middle member is itself a composite, held also by another composite.
TEST_F(FailedReleasesKeepSharedMembers, SubCurveAndNurbsFormOfACompositeWithASharedMember) {
    const MDA_PTR a = Poly({0, 0, 0, 1, 0, 0});
    const MDA_PTR inner = Comp({Poly({1, 0, 0, 2, 1, 0}), Poly({2, 1, 0, 3, 1, 0})});
    const MDA_PTR b = Poly({3, 1, 0, 4, 3, 0});
    const MDA_PTR comp = Comp({a, inner, b});
    const MDA_PTR other = Comp({inner});
    double range[2];
    ASSERT_EQ(gdx_GetCurvePBounds(0, comp, range), 0);
    const double t0 = range[0] + 0.2 * (range[1] - range[0]);
    const double t1 = range[0] + 0.8 * (range[1] - range[0]);
    {
        SCOPED_TRACE("sub-curve");
        Sweep({comp, other, inner}, [&](int options, GDX_OUT* out) {
            return gdx_ExtractSubCurveFromCurve(options, comp, model_, t0, t1,
                                                gdx_Tol(MODEL_SPACE_PNT_TOL), out);
        });
    }
    {
        SCOPED_TRACE("sub-curve of the inner member alone");
        double r[2];
        ASSERT_EQ(gdx_GetCurvePBounds(0, other, r), 0);
        Sweep({comp, other, inner}, [&](int options, GDX_OUT* out) {
            return gdx_ExtractSubCurveFromCurve(options, other, model_, r[0], r[1],
                                                gdx_Tol(MODEL_SPACE_PNT_TOL), out);
        });
    }
    {
        SCOPED_TRACE("NURBS form");
        Sweep({comp, other, inner}, [&](int options, GDX_OUT* out) {
            return gdx_ConvertCurveToNurbCurve(options, comp, model_, 1e-6, 3, 20, out);
        });
    }
}

// The model curve of a parameter curve of two pieces on a cylinder.
TEST_F(FailedReleasesKeepSharedMembers, ModelCurveOfACompositeParameterCurve) {
    const MDA_PTR cyl = Cylinder(2.0, 3.0);
    const MDA_PTR parm = Comp({Poly({0.1, 0.2, 0, 0.4, 0.6, 0}), Poly({0.4, 0.6, 0, 0.8, 0.7, 0})});
    const MDA_PTR other = Comp({parm});
    Sweep({parm, other}, [&](int options, GDX_OUT* out) {
        double deviation = 0;
        return gdx_ParmCurveToModelSpace(options, cyl, parm, 1e-4, 20, 3, model_, out, &deviation);
    });
}
}  // namespace
