// The skin-surface computation: a reference surface deformed onto a skin's mesh nodes through the
// DOC work tree, the new surface measured, and everything else made on the way removed.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "../../host/tests/host_fixture.h"
#include "host/binder/binder.h"
#include "host/drafting/record_tables.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/kernel/patch_surfaces.h"
#include "host/kernel/skin_mesh.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/skins.h"
#include "skinf/skin_surface_call.h"

namespace {

using I = const int*;
using D = const double*;
using host::kernel::Patch;
using Vec3 = std::array<double, 3>;

const host::Bound<int(I, I, I, I, D, double*, I, int*, double*, double*, double*, double*, int*, D, int*, double*,
                      int*)>
    gcsska{"SKNSURFC", "GCSSKA"};
const host::Bound<int(I, I, I, I, D, double*, I, int*, double*, double*, double*, double*, double*, double*, int*)>
    gcsski{"SKNSURFC", "GCSSKI"};
const host::Bound<int(int*, int*)> yfadoc{"SKNSURFC", "YFADOC"};
const host::Bound<int(I, int*)> yfddoc{"SKNSURFC", "YFDDOC"};
const host::Bound<int(D, const void*, D, int*, I, I, int*, void*, I, I, I, I, int*)> yfsdoc{"SKNSURFC", "YFSDOC"};

constexpr double kSide = 10.0;  // the reference surface covers [0, 10] x [0, 10]

// A patch of 3 x 3 poles over the square, x and y spread evenly, z from the pole's grid position.
template <class F>
Patch square_patch(F z, int samples = 3, double x0 = 0.0) {
    Patch p;
    p.per_row = p.rows = 3;
    p.samples_u = p.samples_v = samples;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) p.poles.push_back({x0 + kSide * i / 2.0, kSide * j / 2.0, z(i, j)});
    return p;
}

// The poles of patches in record order, the fitter's declared answer.
std::vector<double> record_poles(const std::vector<Patch>& patches) {
    std::vector<double> out;
    for (const Patch& p : patches)
        for (std::size_t k = 0; k < 3; ++k)
            for (const auto& q : p.poles) out.push_back(q[k]);
    return out;
}

struct Node {
    Vec3 p;
};

class SknsurfcSkinSurface : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        host::model::clear_all();
        host::model::reset_skin_store();
        host::journal::reset();
        host::kernel::reset();
        host::model::put(1, host::model::make_model(10000.0, 1.0));
        auto& m = model();
        const double def[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        ASSERT_EQ(host::model::make_planar_surface(m, def, &skin_surface_), 0);
        ASSERT_EQ(host::model::make_face(m, skin_surface_, {}, &skin_face_), 0);
        const int faces[] = {skin_face_}, senses[] = {1};
        ASSERT_EQ(host::model::make_skin(m, faces, senses, false, &skin_), 0);
        reference_ = make_surface({square_patch([](int, int) { return 0.0; })});
        records_before_ = host::drafting::live_record_tables();
        tables_before_ = host::host_storage_counts().tables;
        last_scene_ = reference_;
    }
    void TearDown() override {
        host::journal::reset();
        host::kernel::reset();
        host::model::clear_all();
        HostTest::TearDown();
    }
    host::model::Model& model() { return *host::model::slot(1); }

    int make_surface(const std::vector<Patch>& patches, int nu = 0) {
        const int n = nu ? nu : int(patches.size());
        const auto rec = host::kernel::patch_record(n, int(patches.size()) / n, patches);
        int e = 0;
        EXPECT_EQ(host::kernel::make_patch_surface(model(), rec, &e), 0);
        return e;
    }
    // The mesher's answer for the skin at a mesh mode.
    void declare_mesh(const std::vector<Vec3>& boundary, const std::vector<Vec3>& internal, int mesh_mode = 7) {
        host::kernel::Answer a;
        a.ints = {int(boundary.size()), int(internal.size())};
        a.reals = {0.25, 0.75};
        for (const auto* set : {&boundary, &internal})
            for (const Vec3& p : *set) a.reals.insert(a.reals.end(), p.begin(), p.end());
        host::kernel::declare("YSYMSH", host::kernel::key_of({skin_, mesh_mode}), a);
    }
    void declare_fit(const std::vector<Patch>& fitted) {
        host::kernel::Answer a;
        a.reals = record_poles(fitted);
        host::kernel::declare("YFOSAP", "", a);
    }
    void set_orientation(float value) {
        host::model::Word w{};
        host::model::set32(w, 0, std::bit_cast<std::int32_t>(value));
        host::model::set_element_block(model(), skin_, 31, std::span<const host::model::Word>(&w, 1));
    }

    struct Result {
        int failed = 0, code = 0, new_element = 0, listed = 0, table = 0;
        double dev_b = -7, dev_i = -7, radius_p = -7, radius_n = -7, negative = -7;
        std::vector<Vec3> listed_nodes;
    };
    // gcsska with the request (7, 3) and the tolerances; the listed nodes read from their table,
    // which is then freed.
    Result run(int request1 = 7, double tol_b = 0.1, double tol_i = 0.2, int mode = 1) {
        Result r;
        const int start = 5, request[2] = {request1, 3};
        const double tolerances[2] = {tol_b, tol_i};
        r.new_element = -1;
        r.failed = gcsska(&start, &skin_, request, &reference_, tolerances, weights_, &mode, &r.new_element, &r.dev_b,
                          &r.dev_i, &r.radius_p, &r.radius_n, &r.listed, static_cast<const double*>(host::kernel::dynar()),
                          &r.table, &r.negative, &r.code);
        if (r.table) {
            const auto* rec = static_cast<const double*>(host::table_data(r.table));
            for (int i = 0; i < r.listed; ++i) r.listed_nodes.push_back({rec[3 * i], rec[3 * i + 1], rec[3 * i + 2]});
            int e = 0;
            EXPECT_EQ(detes(&r.table, &e), 0);
        }
        return r;
    }
    // The elements made since the scene.
    std::vector<int> made() {
        std::vector<int> out;
        for (int e = host::model::next_element(model(), last_scene_, 0); e; e = host::model::next_element(model(), e, 0))
            out.push_back(e);
        return out;
    }
    // Nothing of the call is left but what it hands out.
    void expect_only_results() {
        EXPECT_EQ(host::model::next_element(model(), 0, host::kernel::kMeshPoint), 0) << "a mesh point object stayed";
        EXPECT_EQ(host::drafting::live_record_tables(), records_before_) << "a tree table stayed";
        EXPECT_EQ(host::host_storage_counts().tables, tables_before_) << "a table stayed";
    }
    // The z of a pole of the new surface's record.
    std::vector<double> new_poles(int surface) {
        const auto b = host::model::block(host::model::record(model(), surface));
        std::vector<double> out;
        for (std::size_t i = host::kernel::kRecordHeadWords + host::kernel::kPatchHeadWords; i < b.size(); ++i)
            out.push_back(host::model::get_real(b[i]));
        return out;
    }

    int skin_surface_ = 0, skin_face_ = 0, skin_ = 0, reference_ = 0, last_scene_ = 0;
    double weights_[2] = {0.5, 0.25};
    std::size_t records_before_ = 0, tables_before_ = 0;
};

// A plane lifted to z = 1: the nodes' deviations, the listed nodes and the negative-side
// deviation are exact; a plane bends nowhere, so both radii stay 0. A node counts on the negative
// side when its foot lies against the skin's normal from it (N . (F - P) < 0): above the plane.
TEST_F(SknsurfcSkinSurface, DeformedPlaneGivesExactDeviationsAndListsFarNodes) {
    const auto lifted = square_patch([](int, int) { return 1.0; });
    declare_fit({lifted});
    // Boundary tolerance 0.1: ratios 0.5, -3 (listed: 0.3 > 0.2), 2.0 exactly twice (not listed).
    // Internal tolerance 0.2: 0.45 is listed, and is the largest above the plane.
    declare_mesh({{1, 1, 1.05}, {2, 3, 0.7}, {5, 5, 1.2}}, {{4, 4, 1.45}, {6, 2, 0.9}});
    const Result r = run();
    ASSERT_EQ(r.failed, 0) << r.code;
    EXPECT_EQ(r.code, 0);
    EXPECT_NEAR(r.dev_b, 0.2, 1e-12);
    EXPECT_NEAR(r.dev_i, 0.45, 1e-12);
    ASSERT_EQ(r.listed, 2);
    EXPECT_EQ(r.listed_nodes[0], (Vec3{2, 3, 0.7}));
    EXPECT_EQ(r.listed_nodes[1], (Vec3{4, 4, 1.45}));
    EXPECT_NEAR(r.negative, 0.45, 1e-12);
    EXPECT_EQ(r.radius_p, 0.0);
    EXPECT_EQ(r.radius_n, 0.0);
    // The new element is a patch surface with the fitted poles; nothing else stays.
    ASSERT_EQ(made(), std::vector<int>{r.new_element});
    const auto h = host::model::header(host::model::record(model(), r.new_element));
    EXPECT_EQ(h.type, host::model::kind::kSurface);
    EXPECT_EQ(h.form, host::kernel::kPatchForm);
    EXPECT_EQ(new_poles(r.new_element), record_poles({lifted}));
    expect_only_results();
}

// Closed-form radii of the new surface, scanned over its samples: the saddle z = h u v over a
// square of side a has the radius a^2 / h at its corner on both sides; the cylinder z = c x^2 has
// 1 / (2c) where x = 0 and bends only one way. A skin oriented against the new surface's normal
// (orientation value rounded below 1) exchanges the two.
TEST_F(SknsurfcSkinSurface, CurvatureRadiiOfPatchesInClosedForm) {
    constexpr double h = 2.0, c = 0.05;
    const Patch saddle = square_patch([](int i, int j) { return h * (i / 2.0) * (j / 2.0); }, 5);
    // z = c x^2 with x = 10 u: Bezier poles of c 100 u^2 along the row.
    const Patch cylinder = square_patch([](int i, int) { return i == 2 ? c * kSide * kSide : 0.0; }, 4);
    struct Case {
        const char* name;
        Patch fitted;
        float orientation;
        double positive, negative;
    };
    const Case cases[] = {
        {"saddle", saddle, 1.0f, kSide * kSide / h, kSide * kSide / h},
        {"cylinder", cylinder, 1.0f, 1 / (2 * c), 0.0},
        {"cylinder against the skin", cylinder, 0.4f, 0.0, 1 / (2 * c)},
        {"cylinder at one half", cylinder, 0.5f, 1 / (2 * c), 0.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        host::kernel::reset();
        set_orientation(k.orientation);
        declare_fit({k.fitted});
        declare_mesh({{5, 5, k.fitted.poles[4][2]}}, {});
        const Result r = run();
        ASSERT_EQ(r.failed, 0) << r.code;
        EXPECT_NEAR(r.radius_p, k.positive, 1e-9 * std::max(1.0, k.positive));
        EXPECT_NEAR(r.radius_n, k.negative, 1e-9 * std::max(1.0, k.negative));
        EXPECT_EQ(r.dev_i, 0.0);  // no internal nodes
        for (int e : made()) host::model::erase_element(model(), e);
    }
}

// A node off the saddle along its normal is found at exactly that distance.
TEST_F(SknsurfcSkinSurface, DeviationFromASaddleAlongItsNormal) {
    constexpr double h = 2.0;
    declare_fit({square_patch([](int i, int j) { return h * (i / 2.0) * (j / 2.0); })});
    // At (u, v) = (0.3, 0.6): S = (3, 6, 0.36), normal along (-h v / 10, -h u / 10, 1).
    const double u = 0.3, v = 0.6, d = 0.05;
    Vec3 n{-h * v / kSide, -h * u / kSide, 1.0};
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const Vec3 p{kSide * u + d * n[0] / len, kSide * v + d * n[1] / len, h * u * v + d * n[2] / len};
    declare_mesh({}, {p});
    const Result r = run();
    ASSERT_EQ(r.failed, 0) << r.code;
    EXPECT_NEAR(r.dev_i, d, 1e-9);
    EXPECT_EQ(r.dev_b, 0.0);  // no boundary nodes
}

// A set whose every node lies a tolerance or more below reports -1 (and gcsski no worst node).
TEST_F(SknsurfcSkinSurface, SetEntirelyBelowReportsMinusOne) {
    declare_fit({square_patch([](int, int) { return 0.0; })});
    declare_mesh({{1, 1, -0.1}, {2, 2, -0.5}}, {{3, 3, 0.04}});
    const int start = 5, request[2] = {7, 3}, mode = 0;
    const double tolerances[2] = {0.1, 0.2};
    int new_element = 0, code = 0;
    double worst_b[3] = {9, 9, 9}, worst_i[3] = {9, 9, 9}, dev_b = 9, dev_i = 9, rp = 9, rn = 9;
    ASSERT_EQ(gcsski(&start, &skin_, request, &reference_, tolerances, weights_, &mode, &new_element, worst_b, &dev_b,
                     worst_i, &dev_i, &rp, &rn, &code),
              0)
        << code;
    EXPECT_EQ(dev_b, -1.0);
    EXPECT_EQ((std::vector<double>(worst_b, worst_b + 3)), (std::vector<double>{0, 0, 0}));
    EXPECT_NEAR(dev_i, 0.04, 1e-12);
    EXPECT_EQ((std::vector<double>(worst_i, worst_i + 3)), (std::vector<double>{3, 3, 0.04}));
    expect_only_results();
}

TEST_F(SknsurfcSkinSurface, InputsAndTheirMapping) {
    declare_fit({});
    host::journal::record(true);
    // No mesh request: refused at once, nothing meshed or made.
    Result r = run(0);
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(r.code, 4231);
    EXPECT_EQ(r.radius_p, 0.0);
    EXPECT_EQ(r.radius_n, 0.0);
    EXPECT_EQ(host::journal::count("YSYMSH"), 0);
    EXPECT_TRUE(made().empty());
    ASSERT_FALSE(host::error_trace().empty());
    EXPECT_EQ(host::error_trace().back().code, 1000 + 4231);
    EXPECT_EQ(host::error_trace().back().text, "GCSSKI  ");
    guerjo();

    // The skin's mesh value (its form, 1) equal to the request meshes with mode 0; the mode maps to
    // the continuity code of the control array (3 gives 0); zero weights come back as 1e-10.
    declare_mesh({{1, 1, 0}}, {{2, 2, 0}}, 0);
    weights_[0] = weights_[1] = 0.0;
    r = run(1, 0.1, 0.2, 3);
    ASSERT_EQ(r.failed, 0) << r.code;
    EXPECT_EQ(weights_[0], 1.0e-10);
    EXPECT_EQ(weights_[1], 1.0e-10);
    bool keyed = false;
    for (const auto& call : host::journal::calls())
        if (call.routine == "YFIRAC") keyed = call.key == host::kernel::key_of({0, 2});
    EXPECT_TRUE(keyed);
    for (int e : made()) host::model::erase_element(model(), e);

    // Weights (0, 0.5) stay; mode 2 gives continuity 7.
    declare_mesh({{1, 1, 0}}, {}, 7);
    weights_[0] = 0.0, weights_[1] = 0.5;
    r = run(7, 0.1, 0.2, 2);
    ASSERT_EQ(r.failed, 0) << r.code;
    EXPECT_EQ(weights_[0], 0.0);
    EXPECT_EQ(weights_[1], 0.5);
    for (const auto& call : host::journal::calls())
        if (call.routine == "YFIRAC") keyed = call.key == host::kernel::key_of({7, 1});
    EXPECT_TRUE(keyed);
    expect_only_results();
}

// A face as reference gives a new face on the new surface, bounded as the old one; a reference of
// two poles in a direction is refused with nothing made; a skin of the wrong type names itself.
TEST_F(SknsurfcSkinSurface, ReferenceFaceAndRefusedReferences) {
    int line = 0;
    const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
    ASSERT_EQ(host::model::make_line(model(), a, 1, b, 1, &line), 0);
    const int boundary[] = {line};
    int face = 0;
    ASSERT_EQ(host::model::make_face(model(), reference_, boundary, &face), 0);
    last_scene_ = face;
    declare_fit({});
    declare_mesh({{1, 1, 0}}, {});
    reference_ = face;
    Result r = run();
    ASSERT_EQ(r.failed, 0) << r.code;
    const auto out = made();
    ASSERT_EQ(out.size(), 2u);  // the new surface and the face on it
    EXPECT_EQ(r.new_element, out[1]);
    int basis = 0;
    std::vector<int> curves;
    ASSERT_TRUE(host::model::face_parts(model(), r.new_element, basis, curves));
    EXPECT_EQ(basis, out[0]);
    EXPECT_EQ(curves, std::vector<int>{line});
    for (int e : out) host::model::erase_element(model(), e);

    Patch bilinear;
    bilinear.per_row = bilinear.rows = 2;
    bilinear.samples_u = bilinear.samples_v = 2;
    bilinear.poles = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}};
    reference_ = make_surface({bilinear});
    last_scene_ = reference_;
    r = run();
    EXPECT_EQ(r.code, 4232);
    EXPECT_EQ(host::error_trace().back().code, 4000 + 4232);
    EXPECT_TRUE(made().empty());
    expect_only_results();
    guerjo();

    reference_ = skin_;
    r = run();
    EXPECT_EQ(r.code, 27);
    EXPECT_EQ(host::error_trace().back().code, 1000 + 27);
    expect_only_results();
}

// A damaged reference record is refused by the host's conversion, and nothing is made: more
// patches counted than it holds, a patch without poles, a length word past its end.
TEST_F(SknsurfcSkinSurface, DamagedReferenceRecordsAreRefused) {
    const auto good = host::kernel::patch_record(1, 1, std::vector<Patch>{square_patch([](int, int) { return 0.0; })});
    using Words = std::vector<host::model::Word>;
    auto damaged = [&](auto change) {
        Words w = good;
        change(w);
        return w;
    };
    const Words cases[] = {
        damaged([](Words& w) { host::model::set16(w[0], 0, 2); }),
        damaged([](Words& w) { host::model::set16(w[4], 2, 0); }),
        damaged([](Words& w) { host::model::set32(w[1], 0, std::int32_t(w.size() + 1)); }),
        damaged([](Words& w) { host::model::set16(w[0], 0, -1); }),
    };
    declare_fit({});
    declare_mesh({{1, 1, 0}}, {});
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(host::kernel::make_patch_surface(model(), cases[k], &reference_), 0);
        last_scene_ = reference_;
        guerjo();
        const Result r = run();
        EXPECT_EQ(r.failed, 1);
        EXPECT_EQ(r.code, host::kernel::kNotPatchSurface);
        EXPECT_EQ(host::error_trace().back().code, 4000 + host::kernel::kNotPatchSurface);
        EXPECT_TRUE(made().empty());
        expect_only_results();
    }
}

// A failure at each host call of the entry: its code and stage recorded, and nothing left but
// what stays by the rules (the new surface once it is made; the listed table at measurement).
TEST_F(SknsurfcSkinSurface, FailureAtEachHostCallLeavesOnlyWhatStays) {
    struct Case {
        const char* routine;
        int nth;
        int code, stage;
        bool surface_stays;
    };
    constexpr int kInjected = 777;
    const Case cases[] = {
        {"UGSINI", 1, kInjected, 1, false},  {"GIUCNT", 1, 27, 1, false},      {"GIUCNT", 2, 27, 1, false},
        {"LECTP0", 1, kInjected, 1, false},  {"YSYOCA", 1, 4812, 1, false},    {"YSYMSH", 1, 4812, 1, false},
        {"ALTES", 3, 36, 2, false},          {"ALTES", 4, 36, 2, false},       {"YPXBME", 1, kInjected, 3, false},
        {"YPXBME", 3, kInjected, 3, false},  {"ADRSUR", 1, kInjected, 4, false}, {"SUAJUD", 1, kInjected, 4, false},
        {"YNAGI1", 2, kInjected, 4, false},  {"YUTGEN", 3, 4230, 4, false},    {"YFIRAC", 1, 4230, 4, false},
        {"YFOSAP", 1, 4230, 4, false},       {"GIWSUR", 1, kInjected, 4, false}, {"YFDRAC", 1, kInjected, 4, true},
        {"ALTES", 15, 36, 2, true},          {"ALTES", 16, 4206, 5, true},     {"WSDDOB", 2, 4206, 5, true},     {"WOPADI", 1, 4206, 5, true},
        {"YNUCVC", 1, 4206, 5, true},        {"GIUCNZ", 1, kInjected, 4, false},
        {"YFMSUD", 1, 4230, 4, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.routine) + " " + std::to_string(k.nth));
        host::kernel::reset();
        host::journal::reset();
        guerjo();
        declare_fit({square_patch([](int, int) { return 1.0; })});
        declare_mesh({{1, 1, 1}, {2, 2, 1}}, {{3, 3, 1}});
        host::journal::fail(k.routine, kInjected, k.nth);
        const Result r = run();
        EXPECT_EQ(r.failed, 1);
        EXPECT_EQ(r.code, k.code);
        ASSERT_FALSE(host::error_trace().empty());
        EXPECT_EQ(host::error_trace().back().code, 1000 * k.stage + k.code);
        const auto out = made();
        if (k.surface_stays) {
            ASSERT_EQ(out.size(), 1u);
            EXPECT_EQ(r.new_element, out[0]);
        } else {
            EXPECT_TRUE(out.empty());
        }
        expect_only_results();
        for (int e : out) host::model::erase_element(model(), e);
    }
}

// The DOC work tree of a record of two patches: the surface node's index table, pole blocks with
// their spare slots, block starts of packed symmetric storage, and everything freed again.
TEST_F(SknsurfcSkinSurface, WorkTreeLaysOutThePatches) {
    const std::vector<Patch> patches = {square_patch([](int i, int j) { return i + 10.0 * j; }),
                                        square_patch([](int i, int j) { return 100 + i + 10.0 * j; }, 3, kSide)};
    const auto rec = host::kernel::patch_record(2, 1, patches);
    declare_fit({});
    int tree = 0, code = 0;
    std::vector<host::model::Word> out(rec.size());
    int projections[4] = {};
    const int control[12] = {0, 0, 3, 0, 3, 0, 0, 0, 0, 0, 0, 2}, last = 1, zero = 0;
    const double weights[2] = {1, 1}, reals[2] = {0.01, 0.1};
    ASSERT_EQ(yfsdoc(weights, rec.data(), reals, projections, control, &last, &tree, out.data(), &zero, &zero, &zero,
                     &zero, &code),
              0)
        << code;
    EXPECT_EQ(out, rec);  // no fitted poles declared: the record comes back as it was
    auto element = [](int table, int k) {
        int v = 0, e = 0;
        EXPECT_EQ(yutrea(&table, &k, &v, &e), 0);
        return v;
    };
    const int node = element(tree, 1);
    EXPECT_NE(element(tree, 2), 0);  // the fitting node
    EXPECT_EQ(element(node, 19), 1);
    const int index = element(node, 4);
    // Six blocks of 9 poles: starts 1, 11, ..., 51, the final start 61.
    EXPECT_EQ(element(index, 2), 6);
    EXPECT_EQ(element(node, 18), 6);
    EXPECT_EQ(element(node, 15), 0);
    for (int b = 0; b < 6; ++b) EXPECT_EQ(element(index, 7 + b), 1 + 10 * b);
    EXPECT_EQ(element(index, 13), 61);
    int base = 0, e = 0;
    int poles = element(node, 7);
    ASSERT_EQ(yuttab(&poles, &base, &e), 0);
    const double* p = host::kernel::dynar_at<double>(base);
    // Patch 2, z block (the sixth): poles 100 + i + 10 j, then the spare slot.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) EXPECT_EQ(p[50 + 3 * j + i], 100 + i + 10.0 * j);
    EXPECT_EQ(p[59], 0.0);
    int starts = element(node, 11);
    ASSERT_EQ(yuttab(&starts, &base, &e), 0);
    const auto* s = host::kernel::dynar_at<std::int32_t>(1 + 2 * (base - 1));
    for (int b = 0; b < 6; ++b) {
        EXPECT_EQ(s[2 * b], 1 + 55 * b);
        EXPECT_EQ(s[2 * b + 1], 1 + 55 * b);
    }
    int matrix = element(node, 9), size = 0;
    ASSERT_EQ(yutinf(&matrix, &size, &e), 0);
    EXPECT_EQ(size, 330);
    ASSERT_EQ(yfddoc(&tree, &code), 0) << code;
    EXPECT_EQ(host::drafting::live_record_tables(), records_before_);
}

// SIMPLIFY's call: the state block as the skin (its first word), the retained-face table as the
// mesh request (count, then faces), through SKINF's binding stub with the 17 arguments.
TEST_F(SknsurfcSkinSurface, CalledThroughSkinfStub) {
    declare_fit({square_patch([](int, int) { return 1.0; })});
    declare_mesh({{1, 1, 1.5}}, {{2, 2, 1.1}}, 0);
    const int state[4] = {skin_, 0, 1, 0}, faces[2] = {1, skin_face_}, start = 1, mode = 1;
    const double tolerances[2] = {0.1, 0.2};
    double weights[2] = {0.0, 0.0}, dev_b = -1, dev_i = -1, rp = -1, rn = -1, negative = -1;
    int new_element = 0, listed = -1, table = 0, code = -1;
    ASSERT_EQ(skinf::call_gcsska(&start, state, faces, &reference_, tolerances, weights, &mode, &new_element, &dev_b,
                                 &dev_i, &rp, &rn, &listed, static_cast<const double*>(host::kernel::dynar()), &table,
                                 &negative, &code),
              0)
        << code;
    EXPECT_EQ(code, 0);
    EXPECT_NEAR(dev_b, 0.5, 1e-12);
    EXPECT_NEAR(dev_i, 0.1, 1e-12);
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(weights[0], 1.0e-10);
    ASSERT_NE(table, 0);
    const auto* rec = static_cast<const double*>(host::table_data(table));
    EXPECT_EQ((Vec3{rec[0], rec[1], rec[2]}), (Vec3{1, 1, 1.5}));
    int e = 0;
    EXPECT_EQ(detes(&table, &e), 0);
    EXPECT_EQ(made(), std::vector<int>{new_element});
    expect_only_results();
}

}  // namespace
