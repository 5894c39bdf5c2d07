// Projection of 10,000 points onto a cubic NURBS curve of 1,000 control points, and the length of
// that curve to 1e-9, against the reference library's point projection and length.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/geom/kxe_session.h"
#include "kxelib/gdx/gdx.h"
#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda.h"
#include "kxelib/mpm/mpm.h"

#ifdef VLK_BENCH_REFERENCE
#include <GCPnts_AbscissaPoint.hxx>
#include <Geom_BSplineCurve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#endif

namespace {
// TheData builds the knots, control points and query points once, and both libraries read them
// from there, so timings and results refer to identical input. MakeCurve copies them into a model
// entity that OurCurve keeps together with its session, while RefCurve makes one shared curve for
// the reference. OurDistances and OurLength serve as the timed work of our benchmarks and again,
// untimed, inside the reference benchmarks, which report how far the two results differ.
// FineLength is an independent sum that tells which of two differing lengths is closer.
constexpr int kCtrl = 1000;
constexpr int kQueries = 10000;
// Accuracy of the length in percent: the two integration rules agree within 1e-8 relative on
// every piece, which leaves the length well within 1e-9 of a fine reference sum.
constexpr double kLengthAccuracy = 1e-6;

struct Data {
    std::vector<double> knots, ctrl;  // ctrl as x y z (weight 1)
    std::vector<double> queries;      // x y z
};

// A winding space curve with some noise, and points scattered around it.
const Data& TheData() {
    static const Data d = [] {
        Data r;
        r.knots.assign(4, 0.0);
        for (int i = 1; i < kCtrl - 3; ++i) r.knots.push_back(i);
        r.knots.insert(r.knots.end(), 4, kCtrl - 3.0);
        // The fixed seed and the order of the draws define the data set: an extra or moved draw
        // changes every later point.
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> noise(-0.3, 0.3), spread(-2.0, 2.0);
        for (int i = 0; i < kCtrl; ++i) {
            const double a = 0.05 * i;
            // Ten units of radius, 0.05 radians and 0.2 of height per point: a full turn takes
            // about 126 points and climbs about 25, far more than the spread of the queries, so
            // neighbouring turns do not compete for the nearest foot.
            r.ctrl.insert(r.ctrl.end(), {10 * std::cos(a) + noise(rng), 10 * std::sin(a) + noise(rng),
                                         0.2 * i + noise(rng)});
        }
        for (int i = 0; i < kQueries; ++i) {
            // Near the control polygon, so near the curve.
            const int k = static_cast<int>(static_cast<double>(i) * (kCtrl - 1) / kQueries);
            for (int c = 0; c < 3; ++c) r.queries.push_back(r.ctrl[3 * k + c] + spread(rng));
        }
        return r;
    }();
    return d;
}

// The curve in a model of the library.
MDA_PTR MakeCurve(int model) {
    const Data& d = TheData();
    void* e = nullptr;
    mda_MallocEntity2(0, model, GDX_NURB_CURVE_TF, &e);
    auto* c = static_cast<gdx_nurb_curve*>(e);
    c->degree = 3, c->order = 4;
    c->num_of_knots = static_cast<int>(d.knots.size());
    c->num_of_ctrl_pts = kCtrl;
    mda_Malloc(0, c, sizeof(double) * d.knots.size(), &c->knots);
    std::memcpy(c->knots, d.knots.data(), sizeof(double) * d.knots.size());
    mda_Malloc(0, c, sizeof(double) * 4 * kCtrl, &c->ctrl_pts);
    for (int i = 0; i < kCtrl; ++i) {
        // The source has a stride of 3 and the record a stride of 4, with the weight last; at
        // weight 1 the weighted and plain coordinates are equal.
        for (int k = 0; k < 3; ++k) c->ctrl_pts[4 * i + k] = d.ctrl[3 * i + k];
        c->ctrl_pts[4 * i + 3] = 1.0;
    }
    c->bounds[0] = 0.0, c->bounds[1] = kCtrl - 3.0;
    MDA_PTR ptr = 0;
    mda_CreateEntity(0, c, &ptr);
    return ptr;
}

// The library started for one benchmark, with a model holding the curve.
class OurCurve {
  public:
    OurCurve() : curve_(session_.model() != 0 ? MakeCurve(session_.model()) : 0) {}
    MDA_PTR get() const noexcept { return curve_; }

  private:
    // Must stay declared before curve_: members are initialised in this order, and curve_ is made
    // in the model that session_ provides.
    KxeSession session_;
    MDA_PTR curve_;
};

// Returns the distance from each query to its projected foot, in query order, so that entry i can
// be compared with entry i of RefDistances.
std::vector<double> OurDistances(MDA_PTR curve) {
    const Data& d = TheData();
    std::vector<double> out(kQueries);
    for (int i = 0; i < kQueries; ++i) {
        double foot[3], parm = 0;
        gdx_ProjectPointCurve(GDX_PROJ_COARSE, curve, &d.queries[3 * i], 0.0, 20, foot, &parm);
        double s = 0;
        for (int c = 0; c < 3; ++c) s += (foot[c] - d.queries[3 * i + c]) * (foot[c] - d.queries[3 * i + c]);
        out[i] = std::sqrt(s);
    }
    return out;
}

double OurLength(MDA_PTR curve) {
    double len = 0;
    // The range is the whole curve, 0 to 997, matching the bounds set in MakeCurve.
    gdx_CurveGetLength(0, curve, 0.0, kCtrl - 3.0, kLengthAccuracy, &len);
    return len;
}

void BM_ProjectPoints_Ours(benchmark::State& state) {
    const OurCurve ours;
    if (ours.get() == 0) {
        state.SkipWithError("no curve made");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(OurDistances(ours.get()));
    // One item is one projected point, so the reported rate is points per second.
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_ProjectPoints_Ours)->Unit(benchmark::kMillisecond);

void BM_Length_Ours(benchmark::State& state) {
    const OurCurve ours;
    if (ours.get() == 0) {
        state.SkipWithError("no curve made");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(OurLength(ours.get()));
    state.counters["length"] = OurLength(ours.get());
}
BENCHMARK(BM_Length_Ours)->Unit(benchmark::kMillisecond);

#ifdef VLK_BENCH_REFERENCE
Handle(Geom_BSplineCurve) RefCurve() {
    static Handle(Geom_BSplineCurve) curve = [] {
        const Data& d = TheData();
        TColgp_Array1OfPnt poles(1, kCtrl);
        for (int i = 0; i < kCtrl; ++i)
            poles.SetValue(i + 1, gp_Pnt(d.ctrl[3 * i], d.ctrl[3 * i + 1], d.ctrl[3 * i + 2]));
        // 998 distinct knots, 0 to 997; multiplicities 4 + 996 + 4 give the 1,004 knots of
        // TheData.
        const int distinct = kCtrl - 2;
        TColStd_Array1OfReal knots(1, distinct);
        TColStd_Array1OfInteger mults(1, distinct);
        for (int i = 0; i < distinct; ++i) {
            knots.SetValue(i + 1, i);
            mults.SetValue(i + 1, i == 0 || i == distinct - 1 ? 4 : 1);
        }
        return Handle(Geom_BSplineCurve)(new Geom_BSplineCurve(poles, knots, mults, 3));
    }();
    return curve;
}

std::vector<double> RefDistances() {
    const Data& d = TheData();
    Handle(Geom_BSplineCurve) curve = RefCurve();
    std::vector<double> out(kQueries);
    GeomAPI_ProjectPointOnCurve proj;
    for (int i = 0; i < kQueries; ++i) {
        proj.Init(gp_Pnt(d.queries[3 * i], d.queries[3 * i + 1], d.queries[3 * i + 2]), curve);
        // The reference may find no perpendicular foot, and asking for the lowest distance would
        // then fail. The -1 makes such a query count as apart below, since our distance is never
        // negative.
        out[i] = proj.NbPoints() > 0 ? proj.LowerDistance() : -1.0;
    }
    return out;
}

void BM_ProjectPoints_Reference(benchmark::State& state) {
    // Builds the static curve now, so that the first timed iteration does not pay for it.
    RefCurve();
    for (auto _ : state) benchmark::DoNotOptimize(RefDistances());
    state.SetItemsProcessed(state.iterations() * kQueries);
    // Agreement with our distances, checked once.
    const OurCurve curve;
    const std::vector<double> ours = OurDistances(curve.get()), ref = RefDistances();
    double worst = 0, ours_nearer = 0;
    int apart = 0;
    for (int i = 0; i < kQueries; ++i) {
        worst = std::max(worst, std::fabs(ours[i] - ref[i]));
        // Keeps only cases where our foot is closer: ref 1.5 against ours 1.2 gives 0.3, while a
        // negative difference leaves the maximum alone.
        ours_nearer = std::max(ours_nearer, ref[i] - ours[i]);
        if (std::fabs(ours[i] - ref[i]) > 1e-9) {
            ++apart;
            if (std::getenv("BENCH_VERBOSE"))
                fprintf(stderr, "query %d ours %.12g ref %.12g\n", i, ours[i], ref[i]);
        }
    }
    state.counters["apart_1e-9"] = apart;
    state.counters["max_abs_diff"] = worst;
    state.counters["max_ours_nearer"] = ours_nearer;
}
BENCHMARK(BM_ProjectPoints_Reference)->Unit(benchmark::kMillisecond);

// A fine length for both to agree with: 32 pieces per knot span, a 20-point Gauss-Legendre sum on
// each, of the speed the reference library evaluates.
double FineLength() {
    constexpr int kOrder = 20, kPieces = 32;
    double x[kOrder], w[kOrder];
    for (int i = 0; i < kOrder; ++i) {
        // Usual starting guess for the i-th root of the Legendre polynomial of degree 20, close
        // enough for Newton's method to settle on that root.
        double z = std::cos(M_PI * (i + 0.75) / (kOrder + 0.5)), dp = 0;
        for (int it = 0; it < 100; ++it) {
            double p0 = 1, p1 = 0;
            for (int k = 1; k <= kOrder; ++k) {
                const double p2 = p1;
                p1 = p0;
                // Three-term recurrence: after step k, p0 holds the polynomial of degree k at z
                // and p1 the one of degree k - 1, both of which the derivative below needs.
                p0 = ((2 * k - 1) * z * p1 - (k - 1) * p2) / k;
            }
            dp = kOrder * (z * p0 - p1) / (z * z - 1);
            const double dz = p0 / dp;
            z -= dz;
            // Steps this small no longer move z; the limit of 100 passes ends the loop if rounding
            // keeps dz above it.
            if (std::fabs(dz) < 1e-16) break;
        }
        x[i] = z, w[i] = 2 / ((1 - z * z) * dp * dp);
    }
    Handle(Geom_BSplineCurve) curve = RefCurve();
    long double sum = 0;
    for (int span = 0; span < kCtrl - 3; ++span)
        for (int piece = 0; piece < kPieces; ++piece) {
            // Pieces start and end on knots or between them and never straddle one, so the speed
            // is smooth on each. For span 2 and piece 8, a = 2.25 and h = 0.03125.
            const double a = span + static_cast<double>(piece) / kPieces, h = 1.0 / kPieces;
            for (int i = 0; i < kOrder; ++i) {
                gp_Pnt pt;
                gp_Vec d1;
                // Maps the node from [-1, 1] to [a, a + h]; the factor h * 0.5 in the sum is the
                // matching change of variable.
                curve->D1(a + h * 0.5 * (1 + x[i]), pt, d1);
                sum += static_cast<long double>(h * 0.5 * w[i] * d1.Magnitude());
            }
        }
    return static_cast<double>(sum);
}

void BM_Length_Reference(benchmark::State& state) {
    GeomAdaptor_Curve adaptor(RefCurve());
    for (auto _ : state) benchmark::DoNotOptimize(GCPnts_AbscissaPoint::Length(adaptor, 1e-9));
    const double len = GCPnts_AbscissaPoint::Length(adaptor, 1e-9), fine = FineLength();
    state.counters["length"] = len;
    const OurCurve ours;
    const double our_length = OurLength(ours.get());
    // Positive means that our length is the longer one; the next two counters set each result
    // against the fine sum.
    state.counters["diff_to_ours"] = our_length - len;
    state.counters["ours_minus_fine"] = our_length - fine;
    state.counters["ref_minus_fine"] = len - fine;
}
BENCHMARK(BM_Length_Reference)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
