// Allocation failures in the routines that make and prepare curve-bounded surfaces.
#include <algorithm>
#include <utility>

#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/gdx_cbs_int.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/gdx/gdx_topology.h"
#include "kxelib/tests/allocation_failure.h"

namespace {

// A face on the plane z = 1 whose parameter point (u, v) lies at (1 + u, 1 + v, 1): one loop
// round (0, 0) (3, 0) (3, 2) (0, 2), its edge curves with parameter curves when asked.
MDA_PTR SquareLoop(AllocationFailure& t, MDA_PTR plane, bool parms) {
    const double uv[] = {0, 0, 3, 0, 3, 2, 0, 2};
    std::vector<gdx_edge_use> uses;
    for (int k = 0; k < 4; ++k) {
        const double* a = uv + 2 * k;
        const double* b = uv + 2 * ((k + 1) % 4);
        const MDA_PTR model = t.Poly({1 + a[0], 1 + a[1], 1, 1 + b[0], 1 + b[1], 1});
        const MDA_PTR parm = parms ? t.Poly({a[0], a[1], 0, b[0], b[1], 0}) : 0;
        uses.push_back({1, t.Edge(t.EdgeCurve(model, {plane}, {parm}), 1)});
    }
    return t.Loop(uses);
}

MDA_PTR SquareFace(AllocationFailure& t, bool parms) {
    const MDA_PTR plane = t.Plane(10, 10);
    return t.Face(plane, 1, {{1, SquareLoop(t, plane, parms)}});
}

// The curve-bounded surface of the square face, with or without parameter curves.
MDA_PTR SquareCbs(AllocationFailure& t, bool parms) {
    MDA_PTR cbs = 0;
    const MDA_PTR face = SquareFace(t, parms);
    EXPECT_EQ(gdx_FaceToCBS(1, face, 1, &cbs), 0);
    gdx_DeleteEntity(0, face);
    return cbs;
}

// A routine called on the square's curve-bounded surface, which is deleted afterwards (the one
// that replaced it, if any).
template <class Call>
bool OnSquare(AllocationFailure& t, long n, KXX_CODE* rc, bool parms, Call call) {
    MDA_PTR cbs = SquareCbs(t, parms);
    const bool hit = t.FailAt(n, [&] { return call(&cbs); }, rc);
    gdx_DeleteEntity(0, cbs);
    return hit;
}

// A band round a cylinder of radius 2 and height 3, its two circles each two arcs meeting at the
// seam: its parameter loops close only along the seam. Turned, the circles run clockwise in the
// parameter rectangle and the closed loop is turned round.
MDA_PTR Band(AllocationFailure& t, bool turned = false) {
    constexpr double kPi = 3.14159265358979323846;
    const MDA_PTR cyl = t.Cylinder(2, 3);
    const auto parm = [&](double u0, double v0, double u1, double v1) {
        if (turned) std::swap(u0, u1);
        return t.EdgeCurve(0, {cyl}, {t.Poly({u0, v0, 0, u1, v1, 0})}, 0);
    };
    const MDA_PTR bottom = t.Cec({1, 1}, {parm(kPi, 0, 2 * kPi, 0), parm(0, 0, kPi, 0)});
    const MDA_PTR top = t.Cec({1, 1}, {parm(kPi, 3, 0, 3), parm(2 * kPi, 3, kPi, 3)});
    return t.Cbs(cyl, {bottom, top});
}

const Case kCasesAllocationFailureBoundaries[] = {
    {"gdx_EvalEdgeCurvePnt", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // The model curve's point drawn onto a NURBS surface by projection.
         const MDA_PTR surf = t.Enter(t.Surface(6, 5));
         const MDA_PTR ec = t.EdgeCurve(t.Poly({0.5, 0.5, 2, 3.5, 3, 2}), {surf}, {0}, 1);
         // The model line's own point at its middle.
         const double model[3] = {2, 1.75, 2};
         double want[3] = {}, point[3] = {};
         EXPECT_EQ(gdx_EvalEdgeCurvePnt(GDX_EVAL_NORMALISED, ec, 0.5, want), 0);
         const bool hit = t.FailAt(
             n, [&] { return gdx_EvalEdgeCurvePnt(GDX_EVAL_NORMALISED, ec, 0.5, point); }, rc);
         // A projection that runs out of memory skips its face, and with none left the model
         // curve's point stands.
         if (*rc == 0) {
             EXPECT_TRUE(std::equal(point, point + 3, want) || std::equal(point, point + 3, model))
                 << point[0] << " " << point[1] << " " << point[2];
         }
         gdx_DeleteEntity(0, ec);  // the surface goes with it
         return hit;
     }},
    {"gdx_FaceToCBS", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR face = SquareFace(t, true);
         MDA_PTR cbs = 1;
         const bool hit = t.FailAt(n, [&] { return gdx_FaceToCBS(1, face, 1, &cbs); }, rc);
         if (*rc == 0) {
             EXPECT_NE(cbs, 0u);
             gdx_DeleteEntity(0, cbs);
         } else {
             EXPECT_EQ(cbs, 0u);
         }
         gdx_DeleteEntity(0, face);
         return hit;
     }},
    {"gdx_LoopToCEC", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // The face holds the loop and its surface, and deletes both afterwards.
         const MDA_PTR plane = t.Plane(10, 10);
         const MDA_PTR loop = SquareLoop(t, plane, true);
         const MDA_PTR face = t.Face(plane, 1, {{1, loop}});
         MDA_PTR cec = 0;
         const bool hit = t.FailAt(n, [&] { return gdx_LoopToCEC(0, plane, loop, &cec); }, rc);
         if (*rc == 0) {
             std::vector<gdx_surf_curve_use> uses;
             EXPECT_EQ(gdx__ReadCECUses(cec, &uses), 0);
             EXPECT_EQ(uses.size(), 4u);
             gdx_DeleteEntity(0, cec);
         }
         gdx_DeleteEntity(0, face);
         return hit;
     }},
    {"gdx_CopyEntity of a face", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR face = SquareFace(t, true);
         MDA_PTR copy = 0;
         const bool hit =
             t.FailAt(n, [&] { return gdx_CopyEntity(0, t.model(), face, &copy); }, rc);
         if (*rc == 0) gdx_DeleteEntity(0, copy);
         gdx_DeleteEntity(0, face);
         return hit;
     }},
    {"gdx_CECReverse", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR cbs = SquareCbs(t, true);
         MDA_PTR surf = 0, bound = 0;
         void* e = nullptr;
         EXPECT_EQ(mda_LockEntity(0, cbs, &e), 0);
         surf = static_cast<gdx_curve_bounded_surf*>(e)->surf;
         bound = static_cast<gdx_curve_bounded_surf*>(e)->comp_edge_curve[0];
         mda_UnlockEntity(0, cbs);
         const bool hit = t.FailAt(n, [&] { return gdx_CECReverse(0, surf, bound); }, rc);
         gdx_DeleteEntity(0, cbs);
         return hit;
     }},
    {"gdx_CCRemoveDegenCurves", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // The middle member is a point.
         MDA_PTR cc = t.Composite({t.Polyline({0, 0, 0, 1, 0, 0}), t.Polyline({1, 0, 0, 1, 0, 0}),
                                   t.Polyline({1, 0, 0, 1, 1, 0})});
         int removed = -1;
         const bool hit =
             t.FailAt(n, [&] { return gdx_CCRemoveDegenCurves(0, &cc, 1e-6, &removed); }, rc);
         if (*rc == 0) {
             EXPECT_EQ(removed, 1);
         }
         gdx_DeleteEntity(0, cc);
         return hit;
     }},
    {"gdx_CBSGenerateParmCurves", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         return OnSquare(t, n, rc, false, [](MDA_PTR* cbs) {
             return gdx_CBSGenerateParmCurves(0, 1e-6, 10, 3, *cbs);
         });
     }},
    {"gdx_CBSGenerateModelCurves", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         return OnSquare(t, n, rc, true, [](MDA_PTR* cbs) {
             return gdx_CBSGenerateModelCurves(0, 1e-6, 10, 3, *cbs);
         });
     }},
    {"gdx_CBSImproveParmCECCont", GCC_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         return OnSquare(t, n, rc, true, [](MDA_PTR* cbs) {
             int closed = 0;
             return gdx_CBSImproveParmCECCont(0, cbs, &closed);
         });
     }},
    {"gdx_CBSImproveModelCECCont", GCC_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         return OnSquare(t, n, rc, true, [](MDA_PTR* cbs) {
             int closed = 0;
             return gdx_CBSImproveModelCECCont(0, cbs, &closed);
         });
     }},
    {"gdx_CBSRemoveDegenECs", GCC_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const bool hit = OnSquare(t, n, rc, true, [](MDA_PTR* cbs) {
             int status = 0;
             return gdx_CBSRemoveDegenECs(0, *cbs, &status);
         });
         // Its first allocation, the bounds read out, is its own.
         if (n == 1) {
             EXPECT_EQ(*rc, GCC_NOMEMORY) << std::hex << *rc;
         }
         return hit;
     }},
    {"gdx__CBSGetCECParmGap", GCC_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         double gap = -1;
         int status = -1;
         const bool hit = OnSquare(t, n, rc, true, [&](MDA_PTR* cbs) {
             return gdx__CBSGetCECParmGap(0, *cbs, 1e-4, gdx_Tol(MODEL_SPACE_PNT_TOL), &gap,
                                          &status);
         });
         // The square's loop is closed in parameter space too.
         if (*rc == 0) {
             EXPECT_EQ(gap, 0.0);
             EXPECT_EQ(status, 1);
         }
         // Its first allocation, the bounds read out, is its own.
         if (n == 1) {
             EXPECT_EQ(*rc, GCC_NOMEMORY) << std::hex << *rc;
         }
         return hit;
     }},
    {"gdx_CBSSplitCCParmCurves", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         return OnSquare(t, n, rc, true,
                         [](MDA_PTR* cbs) { return gdx_CBSSplitCCParmCurves(0, *cbs); });
     }},
    {"gdx_CBSRemoveImplicit", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         return OnSquare(t, n, rc, true,
                         [](MDA_PTR* cbs) { return gdx_CBSRemoveImplicit(0, *cbs); });
     }},
    {"gdx_CBSDeleteParmCurves", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         return OnSquare(t, n, rc, true,
                         [](MDA_PTR* cbs) { return gdx_CBSDeleteParmCurves(0, *cbs); });
     }},
    {"gdx_ApproxSurface", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR cbs = SquareCbs(t, true);
         AllocationFailure::Push(1, 1e-2);
         const bool hit = t.FailAt(n, [&] { return gdx_ApproxSurface(0, cbs); }, rc);
         if (*rc == 0) {
             EXPECT_GE(gdx__ApproxData->num_of_pnts, 4);
         }
         while (gdx__ApproxData != nullptr) gdx__FreeApprox();
         gdx_DeleteEntity(0, cbs);
         return hit;
     }},
    {"gdx_ApproxCurve", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR cc = t.Composite({t.Arc(0, 0, 0, 1, 0, 1.5), t.Polyline({0, 1, 0, -1, 1, 0})});
         AllocationFailure::Push(1, 1e-3);
         const bool hit = t.FailAt(n, [&] { return gdx_ApproxCurve(0, cc); }, rc);
         if (*rc == 0) {
             EXPECT_GE(gdx__ApproxData->num_of_pnts, 10);
         }
         while (gdx__ApproxData != nullptr) gdx__FreeApprox();
         gdx_DeleteEntity(0, cc);
         return hit;
     }},
    {"gdx_CBSRemoveSeamCrossing", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         return OnSquare(t, n, rc, true, [](MDA_PTR* cbs) {
             int status = 0;
             MDA_PTR* made = nullptr;
             std::int32_t count = 0;
             const KXX_CODE r = gdx_CBSRemoveSeamCrossing(0, *cbs, 1e-6, 10, 3, &status, &made, &count);
             for (std::int32_t i = 0; i < count; ++i) gdx_DeleteEntity(0, made[i]);
             std::free(made);
             return r;
         });
     }},
    {"gdx__CBSCloseParmLoops", GCC_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR cbs = Band(t);
         MDA_PTR* made = nullptr;
         std::int32_t count = -1;
         const bool hit = t.FailAt(
             n, [&] { return gdx__CBSCloseParmLoops(0, cbs, 1e-6, &made, &count); }, rc);
         // A failure hands back no surfaces.
         EXPECT_EQ(count, *rc == 0 ? 1 : 0);
         if (*rc != 0) {
             EXPECT_EQ(made, nullptr);
         }
         for (std::int32_t i = 0; i < count; ++i) gdx_DeleteEntity(0, made[i]);
         std::free(made);
         // Its first allocation, the loops read out, is its own.
         if (n == 1) {
             EXPECT_EQ(*rc, GCC_NOMEMORY) << std::hex << *rc;
         }
         gdx_DeleteEntity(0, cbs);
         return hit;
     }},
    {"gdx_CBSRemoveSeamCrossing of a band", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR cbs = Band(t);
         int status = -1;
         MDA_PTR* made = nullptr;
         std::int32_t count = -1;
         const bool hit = t.FailAt(
             n,
             [&] {
                 return gdx_CBSRemoveSeamCrossing(GDX_SEAM_NO_ROTATE, cbs, 1e-6, 10, 3, &status,
                                                  &made, &count);
             },
             rc);
         if (*rc == 0) {
             EXPECT_EQ(status, 2);
             EXPECT_EQ(count, 1);
         } else {
             EXPECT_EQ(count, 0);
         }
         for (std::int32_t i = 0; i < count; ++i) gdx_DeleteEntity(0, made[i]);
         std::free(made);
         gdx_DeleteEntity(0, cbs);
         return hit;
     }},
};

TEST_F(AllocationFailure, EveryAllocationOfTheCurveBoundedSurfaceRoutines) {
    RunTable(*this, kCasesAllocationFailureBoundaries);
}

// The closing of the band, either way round (turned, every cell of the loop takes an edge curve
// of its own), with each allocation and each store block failing in turn: whatever code a failure
// answers, it hands back no surfaces and leaves no entity behind.
TEST_F(AllocationFailure, ClosingABandLeavesNothingBehindAtEveryFailure) {
    for (const bool turned : {false, true})
        for (const bool blocks : {false, true})
            for (long n = 1;; ++n) {
                mpm_ClearStack(0);
                const MDA_PTR cbs = Band(*this, turned);
                const long live = LiveEntities(model_);
                MDA_PTR* made = nullptr;
                std::int32_t count = -1;
                KXX_CODE rc = -1;
                const auto call = [&] {
                    return gdx__CBSCloseParmLoops(0, cbs, 1e-6, &made, &count);
                };
                const bool hit = blocks ? FailBlockAt(n, call, &rc) : FailAt(n, call, &rc);
                EXPECT_EQ(mda_DbgGetLockedCount(0, model_), 0) << turned << blocks << " " << n;
                if (rc != 0) {
                    EXPECT_EQ(LiveEntities(model_), live) << turned << blocks << " " << n;
                    EXPECT_EQ(count, 0) << turned << blocks << " " << n;
                    EXPECT_EQ(made, nullptr) << turned << blocks << " " << n;
                }
                for (std::int32_t i = 0; i < count; ++i) gdx_DeleteEntity(0, made[i]);
                std::free(made);
                gdx_DeleteEntity(0, cbs);
                if (!hit) {
                    EXPECT_EQ(rc, 0) << turned << blocks;
                    EXPECT_EQ(count, 1) << turned << blocks;
                    break;
                }
            }
    mpm_ClearStack(0);
}

// A square loop on a plane with a point-like edge curve after its first side, alone in the
// surface's one bound: the removal has something to take out.
MDA_PTR DegenerateSquare(AllocationFailure& t, MDA_PTR* degenerate) {
    const MDA_PTR plane = t.Plane(3, 2);
    auto ec = [&](std::vector<double> xyz) { return t.EdgeCurve(t.Poly(xyz), {plane}, {0}); };
    *degenerate = ec({1, 0, 0, 1, 0, 0});
    const MDA_PTR cec = t.Cec({1, 1, 1, 1, 1}, {ec({0, 0, 0, 1, 0, 0}), *degenerate,
                                                ec({1, 0, 0, 1, 1, 0}), ec({1, 1, 0, 0, 1, 0}),
                                                ec({0, 1, 0, 0, 0, 0})});
    return t.Cbs(plane, {cec});
}

// Each allocation and each store block of the loop conversion and of the removal of a
// degenerate edge curve failing in turn: no entity stays locked, a failed conversion leaves no
// edge curve behind, and the removal still goes through once memory is there.
TEST_F(AllocationFailure, LoopConversionAndDegenerateRemovalSurviveEveryFailure) {
    for (const bool blocks : {false, true}) {
        const auto fail = [&](long n, auto call, KXX_CODE* rc) {
            return blocks ? FailBlockAt(n, call, rc) : FailAt(n, call, rc);
        };
        for (long n = 1;; ++n) {
            mpm_ClearStack(0);
            const long empty = LiveEntities(model_);
            const MDA_PTR plane = Plane(10, 10);
            const MDA_PTR loop = SquareLoop(*this, plane, true);
            const MDA_PTR face = Face(plane, 1, {{1, loop}});
            const long live = LiveEntities(model_);
            MDA_PTR cec = 0;
            KXX_CODE rc = -1;
            const bool hit = fail(n, [&] { return gdx_LoopToCEC(0, plane, loop, &cec); }, &rc);
            EXPECT_EQ(mda_DbgGetLockedCount(0, model_), 0) << blocks << " " << n;
            if (rc != 0) {
                EXPECT_EQ(LiveEntities(model_), live) << blocks << " " << n;
            } else {
                gdx_DeleteEntity(0, cec);
            }
            // No stray back pointer keeps a shared curve alive.
            gdx_DeleteEntity(0, face);
            EXPECT_EQ(LiveEntities(model_), empty) << blocks << " " << n;
            if (!hit) {
                EXPECT_EQ(rc, 0) << blocks;
                break;
            }
        }
        for (long n = 1;; ++n) {
            mpm_ClearStack(0);
            const long empty = LiveEntities(model_);
            MDA_PTR degenerate = 0;
            const MDA_PTR cbs = DegenerateSquare(*this, &degenerate);
            int status = -1;
            KXX_CODE rc = -1;
            const bool hit =
                fail(n, [&] { return gdx_CBSRemoveDegenECs(0, cbs, &status); }, &rc);
            EXPECT_EQ(mda_DbgGetLockedCount(0, model_), 0) << blocks << " " << n;
            // Once memory is there the bound is the square's four sides; a failure in the
            // deletion itself may leave the degenerate edge curve out of the bound but stored.
            EXPECT_EQ(gdx_CBSRemoveDegenECs(0, cbs, &status), 0) << blocks << " " << n;
            std::vector<MDA_PTR> bounds;
            std::vector<gdx_surf_curve_use> uses;
            EXPECT_EQ(gdx__ReadCBSBounds(cbs, nullptr, &bounds), 0);
            EXPECT_EQ(gdx__ReadCECUses(bounds.at(0), &uses), 0);
            EXPECT_EQ(uses.size(), 4u) << blocks << " " << n;
            for (const gdx_surf_curve_use& use : uses) EXPECT_NE(use.edge_curve, degenerate);
            if (rc == 0) {
                EXPECT_TRUE(mda_IsDeleted(degenerate)) << blocks << " " << n;
            }
            gdx_DeleteEntity(0, cbs);
            if (rc == 0) {
                EXPECT_EQ(LiveEntities(model_), empty) << blocks << " " << n;
            }
            if (!hit) {
                EXPECT_EQ(rc, 0) << blocks;
                break;
            }
        }
    }
    mpm_ClearStack(0);
}

}  // namespace
