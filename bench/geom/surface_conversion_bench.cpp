// A bounded cylinder, cone, sphere and torus turned into exact rational NURBS surfaces, one
// conversion per iteration, against the reference library's conversion of the same surfaces
// (the cylinder and cone trimmed to the same height).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

#include "kxelib/gdx/gdx.h"
#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda.h"

#ifdef VLK_BENCH_REFERENCE
#include <GeomConvert.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <gp_Ax3.hxx>
#endif

namespace {
// Times the conversion of four analytic surfaces to NURBS form, with dimensions shared by both
// libraries so that they convert the same shapes. Model starts the library and enters the surfaces
// once; Shared hands that single instance to each run of Ours, which converts one entity per
// iteration and frees the result. The reference side picks its surface by number and builds it
// before its own timed loop.
constexpr double kRadius = 2.0, kHeight = 5.0, kAngle = 0.3, kMajor = 6.0, kMinor = 1.5;

// The four surfaces entered in one model of a started library.
struct Model {
    int model = 0;
    MDA_PTR cylinder = 0, cone = 0, sphere = 0, torus = 0;
    // The order matters: the libraries are started first, then the model is allocated from the
    // filled info, and only then can tolerances be set and entities entered in it.
    Model() {
        kxx_Initialize();
        gdx_Initialize();
        MDA_MODEL_INFO info{};
        mda_GetModelDefaults(0, &info);
        gdx_InitModelInfo(0, &info);
        mda_AllocateModel(0, &info, &model);
        gdx_InitTolerances(0, model);
        cylinder = Enter<gdx_cylinder>(
            GDX_CYLINDER_TF, [](gdx_cylinder* s) { s->radius = kRadius, s->top_parm = kHeight; });
        cone = Enter<gdx_cone>(GDX_CONE_TF, [](gdx_cone* s) {
            s->radius = kRadius, s->angle = kAngle, s->top_parm = kHeight;
        });
        sphere = Enter<gdx_sphere>(GDX_SPHERE_TF, [](gdx_sphere* s) { s->radius = kRadius; });
        torus = Enter<gdx_torus>(
            GDX_TORUS_TF, [](gdx_torus* s) { s->maj_radius = kMajor, s->min_radius = kMinor; });
    }
    // T must be the structure that tf stands for, because the allocation goes by tf and the cast
    // is unchecked. The common placement is written first, then fill adds the dimensions, and the
    // entity is created last from the finished structure.
    template <class T, class F>
    MDA_PTR Enter(MDA_TF tf, F fill) {
        void* e = nullptr;
        mda_MallocEntity2(0, model, tf, &e);
        auto* s = static_cast<T*>(e);
        const double c[3] = {1, 2, 3}, z[3] = {0, 0, 1}, x[3] = {1, 0, 0};
        for (int k = 0; k < 3; ++k)
            s->center[k] = c[k], s->axis_vec[k] = z[k], s->ref_vec[k] = x[k];
        fill(s);
        MDA_PTR p = 0;
        mda_CreateEntity(0, s, &p);
        return p;
    }
};

Model& Shared() {
    // Built on first use and kept until the program ends, so the start-up cost is paid once,
    // before the timed loop of the first benchmark to ask for it.
    static Model m;
    return m;
}

// A pointer to member names the surface without needing a Model, so registering the benchmarks at
// program start does not start the library.
void Ours(benchmark::State& state, MDA_PTR Model::*which) {
    Model& m = Shared();
    const MDA_PTR s = m.*which;
    for (auto _ : state) {
        GDX_OUT out{};
        if (gdx_ConvertSurfaceToNurbSurf(0, s, m.model, 1e-6, 2, 2, 10, &out) != 0) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError("conversion failed");
            break;
        }
        benchmark::DoNotOptimize(out.entity);
        // Freed in each iteration so that results do not pile up in the model; the time of freeing
        // is therefore part of the measurement, as is the handle's release in Reference.
        mda_FreeEntity(0, out.entity);
    }
}
BENCHMARK_CAPTURE(Ours, cylinder, &Model::cylinder);
BENCHMARK_CAPTURE(Ours, cone, &Model::cone);
BENCHMARK_CAPTURE(Ours, sphere, &Model::sphere);
BENCHMARK_CAPTURE(Ours, torus, &Model::torus);

#ifdef VLK_BENCH_REFERENCE
Handle(Geom_Surface) ReferenceSurface(int kind) {
    // Same centre, axis and reference direction as Model::Enter sets.
    const gp_Ax3 frame(gp_Pnt(1, 2, 3), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
    switch (kind) {
        case 0:
            return new Geom_RectangularTrimmedSurface(new Geom_CylindricalSurface(frame, kRadius),
                                                      0, 2 * M_PI, 0, kHeight);
        // With an angle of 0.3 the limit is 5 / 0.9553, about 5.234, along the slanted side.
        case 1: {
            // Its v runs along the generator: the same height is v = kHeight / cos(angle).
            return new Geom_RectangularTrimmedSurface(
                new Geom_ConicalSurface(frame, kAngle, kRadius), 0, 2 * M_PI, 0,
                kHeight / std::cos(kAngle));
        }
        // Sphere and torus are bounded in both parameters already and need no trimming.
        case 2:
            return new Geom_SphericalSurface(frame, kRadius);
        default:
            return new Geom_ToroidalSurface(frame, kMajor, kMinor);
    }
}

void Reference(benchmark::State& state, int kind) {
    const Handle(Geom_Surface) s = ReferenceSurface(kind);
    for (auto _ : state) {
        Handle(Geom_BSplineSurface) b = GeomConvert::SurfaceToBSplineSurface(s);
        benchmark::DoNotOptimize(b.get());
    }
}
// The numbers must match the cases of ReferenceSurface; any value other than 0, 1 or 2 gives the
// torus.
BENCHMARK_CAPTURE(Reference, cylinder, 0);
BENCHMARK_CAPTURE(Reference, cone, 1);
BENCHMARK_CAPTURE(Reference, sphere, 2);
BENCHMARK_CAPTURE(Reference, torus, 3);
#endif
}  // namespace
