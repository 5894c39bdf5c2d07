#pragma once
// Edge curves, loops, faces and curve-bounded surfaces built through the constructors on the
// surfaces of the surface fixture.
#include <vector>

#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_topology.h"
#include "kxelib/gdx/tests/tessellation_fixture.h"

class CbsFixture : public TessellationTest {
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
    // An entity entered with its back pointers, built in memory by f.
    template <class T, class F>
    MDA_PTR Topo(MDA_TF tf, F f) {
        void* e = nullptr;
        EXPECT_EQ(mda_MallocEntity2(0, model_, tf, &e), 0);
        f(static_cast<T*>(e));
        MDA_PTR p = 0;
        EXPECT_EQ(mda_CreateEntity(MDA_CREATE_BACKPTRS, e, &p), 0);
        return p;
    }
    MDA_PTR Edge(MDA_PTR edge_curve, char sense) {
        return Topo<gdx_edge>(GDX_EDGE_TF, [&](gdx_edge* e) { e->edge_curve = edge_curve, e->sense = sense; });
    }
    // Uses of edges in a loop, of loops in a face: (sense, entity).
    MDA_PTR Loop(const std::vector<gdx_edge_use>& uses) {
        return Topo<gdx_loop>(GDX_LOOP_TF, [&](gdx_loop* l) {
            l->num_of_edges = int(uses.size());
            Array(l, l->edges, uses);
        });
    }
    MDA_PTR Face(MDA_PTR surf, char surf_sense, const std::vector<gdx_loop_use>& loops) {
        return Topo<gdx_face>(GDX_FACE_TF, [&](gdx_face* f) {
            f->surf = surf, f->surf_sense = surf_sense, f->first_is_outer = 1;
            f->num_of_loops = int(loops.size());
            Array(f, f->loops, loops);
        });
    }
    std::array<double, 3> CurvePoint(MDA_PTR curve, double t) {
        std::array<double, 3> p{};
        EXPECT_EQ(gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, curve, t, 0, p.data()), 0);
        return p;
    }
};
