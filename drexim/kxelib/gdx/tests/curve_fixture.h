/*
 * Gives each test a freshly started library with an empty model, and builders that turn plain
 * numbers into curve entities. A builder allocates an entity for the model, attaches its arrays,
 * fills its fields and enters it last, which yields the MDA_PTR handle that the evaluating and
 * measuring functions take. Composites, trims and offsets refer to their base curves by such
 * handles, so those are built first. SampledCurve stands apart from the library: it measures
 * distances to a curve known only through a callback, so results can be checked independently.
 */
#pragma once
// A started library with one GDX model, and builders of curve entities entered in it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda.h"
#include "kxelib/mpm/mpm.h"

// GoogleTest makes a new fixture object for each test, so model and handles are not shared between
// tests. Derived fixtures that override TearDown must still call this one.
class CurveTest : public ::testing::Test {
  protected:
    // The order matters: the temporary directory is put in the environment before the library
    // starts, and the model defaults are read and then completed by gdx before the model is
    // allocated from them.
    void SetUp() override {
        // mkdtemp writes the generated name over the six X's, so this must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/kxecurveXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        tmp_ = pattern;
        ::setenv("KXELIB_TMP", tmp_.c_str(), 1);
        kxx_Initialize();
        // The bits are added to whatever the option word holds, while TearDown sets the whole word
        // to 0.
        mpm__Option |= MPM_NOCONSOLE | MPM_NOLOG;
        ASSERT_EQ(gdx_Initialize(), 0);
        MDA_MODEL_INFO info{};
        mda_GetModelDefaults(0, &info);
        gdx_InitModelInfo(0, &info);
        ASSERT_EQ(mda_AllocateModel(0, &info, &model_), 0);
        gdx_InitTolerances(0, model_);
    }
    // Undoes SetUp from the inside out: the model goes while the library is still running, and the
    // directory only after the library has stopped.
    void TearDown() override {
        mda_FreeModel(0, model_);
        kxx_Terminate();
        mpm__Option = 0;
        std::filesystem::remove_all(tmp_);
        ::unsetenv("KXELIB_TMP");
    }

    // T must be the struct that belongs to tf; the cast does not check it. Builders set just the
    // fields they need and leave the others as the allocator delivers them. The entity has no
    // handle until Enter.
    template <class T>
    T* Alloc(MDA_TF tf) {
        void* e = nullptr;
        EXPECT_EQ(mda_MallocEntity2(0, model_, tf, &e), 0);
        return static_cast<T*>(e);
    }
    // Copies the values into memory allocated for the owner, so the vector may be a temporary. T
    // must be trivially copyable because of memcpy. The function returns void because ASSERT_EQ
    // needs that; the builders that return a value use EXPECT_EQ.
    template <class T>
    void Array(void* owner, T*& slot, const std::vector<T>& values) {
        ASSERT_EQ(mda_Malloc(0, owner, sizeof(T) * values.size(), &slot), 0);
        std::memcpy(slot, values.data(), sizeof(T) * values.size());
    }
    // A failure is recorded but does not stop the test; the handle starts at 0 for that case.
    MDA_PTR Enter(void* entity) {
        MDA_PTR ptr = 0;
        EXPECT_EQ(mda_CreateEntity(0, entity, &ptr), 0);
        return ptr;
    }

    // Control points as (x, y, z, w) Cartesian; stored weighted.
    gdx_nurb_curve* NurbsInMemory(int degree, const std::vector<double>& knots,
                                  const std::vector<double>& cartesian_w) {
        auto* c = Alloc<gdx_nurb_curve>(GDX_NURB_CURVE_TF);
        c->degree = degree;
        c->order = degree + 1;
        c->num_of_knots = static_cast<int>(knots.size());
        c->num_of_ctrl_pts = static_cast<int>(cartesian_w.size() / 4);
        std::vector<double> weighted(cartesian_w);
        bool rational = false;
        for (std::size_t i = 0; i < weighted.size(); i += 4) {
            // The point (1, 2, 0) with weight 0.5 is stored as (0.5, 1, 0, 0.5).
            for (int k = 0; k < 3; ++k) weighted[i + k] *= weighted[i + 3];
            // Rational means that some weight differs from the first; equal weights, even if not
            // 1, cancel out and leave a polynomial curve.
            rational = rational || weighted[i + 3] != weighted[3];
        }
        c->rational = rational;
        Array(c, c->knots, knots);
        Array(c, c->ctrl_pts, weighted);
        // The range runs between the knots at index degree and at degree + 1 from the end: for
        // degree 2 and knots 0, 0, 0, 1, 2, 2, 2 these are knots[2] = 0 and knots[4] = 2.
        c->bounds[0] = knots[degree];
        c->bounds[1] = knots[knots.size() - degree - 1];
        return c;
    }
    // For curves that need no further change; a test that wants to alter fields or insert knots
    // first takes NurbsInMemory and enters the result itself.
    MDA_PTR Nurbs(int degree, const std::vector<double>& knots,
                  const std::vector<double>& cartesian_w) {
        return Enter(NurbsInMemory(degree, knots, cartesian_w));
    }
    // The angles are in radians. A matrix, if given, must have 12 doubles, which are copied;
    // without one the field is not touched.
    MDA_PTR Arc(double cx, double cy, double z, double r, double a0, double a1,
                const double* matrix = nullptr) {
        auto* a = Alloc<gdx_arc>(GDX_ARC_TF);
        a->center[0] = cx, a->center[1] = cy, a->z_depth = z, a->radius = r;
        a->start_angle = a0, a->end_angle = a1;
        if (matrix != nullptr) Array(a, a->matrix, std::vector<double>(matrix, matrix + 12));
        return Enter(a);
    }
    // coeffs must hold at least five values, since the loop reads five without checking the size.
    MDA_PTR Conic(char kind, std::vector<double> coeffs, double t0, double t1, double angle = 0.0) {
        auto* c = Alloc<gdx_conic>(GDX_CONIC_TF);
        c->crvtyp = kind;
        for (int i = 0; i < 5; ++i) c->coeffs[i] = coeffs[i];
        c->t0 = t0, c->t1 = t1, c->angle = angle;
        return Enter(c);
    }
    // Takes x, y, z triples in one flat list, so two points are six numbers.
    MDA_PTR Polyline(const std::vector<double>& points) {
        auto* p = Alloc<gdx_polyline>(GDX_POLYLINE_TF);
        p->num_of_pnts = static_cast<int>(points.size() / 3);
        Array(p, p->points, points);
        return Enter(p);
    }
    // Segments given as x terms, y terms, z terms, each from the constant up.
    MDA_PTR Spline(int degree, const std::vector<double>& breaks,
                   const std::vector<std::vector<double>>& segments) {
        auto* s = Alloc<gdx_spline_curve>(GDX_SPLINE_CURVE_TF);
        s->degree = degree;
        s->order = degree + 1;
        s->nsegs = static_cast<int>(segments.size());
        Array(s, s->t, breaks);
        // One row per segment with 3 * order numbers: for a cubic, x in 0 to 3, y in 4 to 7 and z
        // in 8 to 11. Each inner vector of segments must have that length, as the copy does not
        // check it.
        EXPECT_EQ(mda_MallocArray(0, s, sizeof(double), &s->xyz_coefs, 2, s->nsegs, 3 * s->order),
                  0);
        for (int i = 0; i < s->nsegs; ++i)
            for (int j = 0; j < 3 * s->order; ++j) s->xyz_coefs[i][j] = segments[i][j];
        return Enter(s);
    }
    // Entered as given, without the constructor's checks and back pointers.
    MDA_PTR RawComposite(const std::vector<MDA_PTR>& members) {
        auto* c = Alloc<gdx_comp_curve>(GDX_COMP_CURVE_TF);
        c->num_of_curves = static_cast<int>(members.size());
        Array(c, c->curves, members);
        return Enter(c);
    }
    // Built by the constructor: back pointers to the members, closure and continuity computed.
    MDA_PTR Composite(const std::vector<MDA_PTR>& members, const std::vector<char>& sense = {}) {
        static const double kContinuityTol[4] = {0.001, 0.0001, 0.0001, 0.001};
        MDA_PTR ptr = 0;
        // sense holds one char per member, 1 for a member run as stored and 0 for one run
        // backwards. An empty list is passed as null.
        EXPECT_EQ(
            gcr_CompCurve2(0, 0, kContinuityTol, static_cast<int>(members.size()), members.data(),
                           sense.empty() ? nullptr : sense.data(), nullptr, model_, &ptr),
            0);
        return ptr;
    }
    // t0 and t1 are parameters of the base curve. The base is referred to by handle and not
    // copied, so it must stay in the model.
    MDA_PTR Trim(MDA_PTR base, double t0, double t1, char sense) {
        auto* t = Alloc<gdx_trim_curve>(GDX_TRIM_CURVE_TF);
        t->curve = base, t->t0 = t0, t->t1 = t1, t->sense = sense;
        return Enter(t);
    }
    // The plane normal is +z, so this builder suits bases that lie parallel to the xy plane.
    MDA_PTR Offset(MDA_PTR base, double distance, double t0, double t1) {
        auto* o = Alloc<gdx_offset_curve>(GDX_OFFSET_CURVE_TF);
        o->curve = base, o->off_distance = distance, o->t0 = t0, o->t1 = t1;
        o->plane_normal[2] = 1.0;
        return Enter(o);
    }

    // Row 0 is the point and row k the k-th derivative. Eight rows limit nder to 7.
    struct Derivs {
        double v[8][3];
    };
    // The evaluator fills nder + 1 rows one after another; rows beyond them stay zero from the
    // initialization.
    Derivs Eval(MDA_PTR curve, double t, int nder = 2, int options = 0) {
        Derivs d{};
        EXPECT_EQ(gdx_EvalCurveDerivs(options, curve, t, nder, &d.v[0][0]), 0) << "t = " << t;
        return d;
    }

    int model_ = 0;
    std::string tmp_;
};

// Points of a curve, and the distance of a point to it at rounding level: the nearest of the
// samples, then the minimum of the distance between that sample's neighbours by golden-section
// search. For a point on the curve the distance falls linearly to 0 at its foot, also at a corner,
// so the search ends within rounding of the foot. `eval(t, point)` gives the point at t.
class SampledCurve {
  public:
    using Eval = std::function<void(double, double*)>;
    // Each range gets per_range + 1 samples, both ends included. per_range must be at least 1,
    // because the sampling here and the step in Distance divide by it.
    SampledCurve(Eval eval, const std::vector<std::pair<double, double>>& ranges, int per_range)
        : eval_(std::move(eval)) {
        for (const auto& [a, b] : ranges) {
            // The index of the next sample becomes the range's first; last can be set only after
            // the loop and is inclusive.
            Range r{a, b, points_.size(), {}};
            for (int i = 0; i <= per_range; ++i) {
                std::array<double, 3> q{};
                eval_(a + (b - a) * i / per_range, q.data());
                points_.push_back(q);
            }
            r.last = points_.size() - 1;
            ranges_.push_back(r);
        }
    }
    const std::vector<std::array<double, 3>>& points() const { return points_; }

    // Each candidate is the distance to a real point of the curve, so the result can exceed the
    // true distance but not fall below it, apart from rounding. It is the true minimum only if the
    // samples are dense enough for the nearest one's neighbours to enclose the foot.
    double Distance(const double* p) const {
        const auto gap = [p](const double* q) {
            return std::hypot(q[0] - p[0], q[1] - p[1], q[2] - p[2]);
        };
        const auto at = [&](double s) {
            double q[3];
            eval_(s, q);
            return gap(q);
        };
        // Squared distances suffice for finding the nearest sample and save a root per sample.
        const auto gap2 = [p](const std::array<double, 3>& q) {
            return (q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]) +
                   (q[2] - p[2]) * (q[2] - p[2]);
        };
        double best = 1e300;
        for (const Range& r : ranges_) {  // ranges may meet, as at a seam: each is searched
            std::size_t nearest = r.first;
            double nearest2 = gap2(points_[r.first]);
            for (std::size_t i = r.first + 1; i <= r.last; ++i)
                if (const double d2 = gap2(points_[i]); d2 < nearest2) nearest = i, nearest2 = d2;
            best = std::min(best, gap(points_[nearest].data()));
            const double step = (r.b - r.a) / double(r.last - r.first);
            const double t = r.a + step * double(nearest - r.first);
            // At an end of the range the bracket is one-sided, so the search does not leave the
            // range. On [0, 1] with 10 steps and sample 3 nearest it is [0.2, 0.4].
            double lo = nearest > r.first ? t - step : t;
            double hi = nearest < r.last ? t + step : t;
            // About 0.618. Since 1 - g equals g * g, one inner point of the old bracket is an
            // inner point of the new one, and each round needs just one new evaluation.
            const double g = 0.5 * (std::sqrt(5.0) - 1.0);
            // Narrower than this the bracket holds no other parameter worth a look.
            const double rounding = 4 * std::numeric_limits<double>::epsilon() *
                                    std::max({1.0, std::fabs(lo), std::fabs(hi)});
            double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
            double f1 = at(x1), f2 = at(x2);
            // A bracket of width 1 needs about 72 rounds to shrink to 1e-15; the cap of 120 ends
            // the loop in any case.
            for (int k = 0; k < 120 && hi - lo > rounding; ++k) {
                if (f1 <= f2) {
                    // The old x1 and f1 must move to x2 and f2 before x1 is recomputed; the other
                    // branch mirrors this.
                    hi = x2, x2 = x1, f2 = f1, x1 = hi - g * (hi - lo), f1 = at(x1);
                } else {
                    lo = x1, x1 = x2, f1 = f2, x2 = lo + g * (hi - lo), f2 = at(x2);
                }
                // The best value is kept from every round, so a later bracket that misses the
                // minimum cannot make the result worse.
                best = std::min({best, f1, f2});
            }
        }
        return best;
    }

  private:
    // The parameter interval together with the indices of its samples in points_, where the
    // samples of all ranges lie one after another.
    struct Range {
        double a, b;
        std::size_t first, last;
    };
    // Kept for Distance, which evaluates between the samples; whatever the callback captures by
    // reference must outlive this object.
    Eval eval_;
    std::vector<std::array<double, 3>> points_;
    std::vector<Range> ranges_;
};

// b must hold at least three values, as the loop reads three without looking at its size.
inline void ExpectNear3(const double* a, std::initializer_list<double> b, double tol = 1e-9) {
    const double* e = b.begin();
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], e[k], tol) << "component " << k;
}
