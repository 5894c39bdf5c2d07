// SIMPLIFY played from scripts through the monitor: the skin analysed, the reference surface
// picked, the computation and its results, the end, the back-out and the clean-up.
#include <algorithm>
#include <map>
#include <string>

#include "host/dialogue/fields.h"
#include "host/dialogue/monitor.h"
#include "host/errors/errors.h"
#include "host/kernel/patch_surfaces.h"
#include "host/kernel/skin_mesh.h"
#include "skinf_fixture.h"

namespace {

using host::kernel::Answer;

class SkinfSimplifyRoad : public SkinfModuleTest {
  protected:
    void SetUp() override {
        SkinfModuleTest::SetUp();
        // A reference surface of 3 x 3 poles over the scene's first skin (z = 0).
        host::kernel::Patch p;
        p.per_row = p.rows = 3;
        p.samples_u = p.samples_v = 3;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) p.poles.push_back({50.0 * i, 50.0 * j, 0.0});
        const auto rec = host::kernel::patch_record(1, 1, std::vector<host::kernel::Patch>{p});
        ASSERT_EQ(host::kernel::make_patch_surface(model(), rec, &reference_), 0);
        for (int e : {s_.a1, s_.a2, s_.b1, s_.b2}) colours_[e] = attributes(e).colour;
    }
    // The mesher's nodes for the skin at a mesh mode, one of them far above the surface; the
    // fitted poles lift the surface to z = 1.
    void declare_computation(int skin, int mesh_mode) {
        Answer mesh;
        mesh.ints = {2, 1};
        mesh.reals = {0.25, 0.75, 10, 10, 1.0, 20, 20, 1.05, 30, 30, 5.0};
        host::kernel::declare("YSYMSH", host::kernel::key_of({skin, mesh_mode}), mesh);
        Answer fit;
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) fit.reals.push_back(k == 0 ? 50.0 * i : k == 1 ? 50.0 * j : 1.0);
        host::kernel::declare("YFOSAP", "", fit);
    }
    static double real_of(const char* key) {
        const auto* f = host::dialogue::fields().by_key(key);
        return f && !f->values.empty() ? f->values[0].real : -99.0;
    }
    std::vector<int> made_since(int after) {
        std::vector<int> out;
        for (int e = host::model::next_element(model(), after, 0); e; e = host::model::next_element(model(), e, 0))
            out.push_back(e);
        return out;
    }
    bool colours_back() {
        for (const auto& [e, c] : colours_)
            if (attributes(e).colour != c) return false;
        return true;
    }
    int reference_ = 0;
    std::map<int, int> colours_;
};

// The skin's faces retained, the computation deformed the picked surface; after the end the new
// surface stays and the colours are back; leaving the command erased the markers and nothing of
// the computation is left but the new surface.
TEST_F(SkinfSimplifyRoad, ComputationFromAScriptKeepsTheNewSurfaceAndErasesItsMarkersAtTheEnd) {
    declare_computation(s_.skin_a, 2);
    const std::string script = "menu SIMPLIFY\npick D_SKIN " + std::to_string(s_.skin_a) +
                               "\nset VAREF CHOIX2\npick REFSUR " + std::to_string(reference_) +
                               "\nset TOLB 0.1\nset TOLI 0.2\nchoose VAROK\nchoose D_END\n";
    ASSERT_TRUE(play(script)) << message_;
    EXPECT_TRUE(colours_back());
    // The dialogue ended: the clean-up step erased the marker; the new surface stays.
    int points = 0, kept = 0, others = 0;
    for (int e : made_since(reference_)) {
        const int type = attributes(e).type;
        if (type == host::model::kind::kPoint) ++points;
        else if (type == host::model::kind::kSurface) ++kept;
        else if (type != host::model::kind::kLine) ++others;  // the direction vector stays shown
    }
    EXPECT_EQ(points, 0);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(others, 0);
}

// The steps one by one: the results shown on the third panel with a marker at the far node; OK
// again replaces the result and the markers; the end keeps them and gives the colours back.
TEST_F(SkinfSimplifyRoad, ResultsOfEachComputationReplaceThePreviousOnes) {
    const host::dialogue::Program* p = host::dialogue::program("SKINF");
    ASSERT_NE(p, nullptr);
    host::dialogue::open_segment(*p, 0);
    host::dialogue::open_segment(*p, 10);
    auto pick = [](const char* key, int e) {
        host::dialogue::Field* f = host::dialogue::fields().by_key(key);
        f->element = e;
        host::dialogue::fields().latest_pick = f->id;
    };
    auto set = [](const char* key, double v) {
        host::dialogue::fields().by_key(key)->values = {host::dialogue::Value{host::dialogue::kReal, 0, v, ""}};
    };
    for (const char* s : {"SKUINI", "SKNINT", "SKNINI", "SKNPNL", "SKNDMA"}) ASSERT_TRUE(step(s)) << s;
    pick("D_SKIN", s_.skin_a);
    ASSERT_TRUE(step("SKNDEC"));
    host::dialogue::fields().by_key("VAREF")->values = {host::dialogue::Value{host::dialogue::kName, 0, 0, "CHOIX2"}};
    ASSERT_TRUE(step("SKNAUT"));
    pick("REFSUR", reference_);
    ASSERT_TRUE(step("SKNSUR"));
    EXPECT_EQ(real_of("STRET"), 1.0);  // empty fields show 1.0
    set("TOLB", 0.1), set("TOLI", 0.2);
    std::vector<int> results;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        declare_computation(s_.skin_a, 2);
        ASSERT_TRUE(step("SKNRES"));
        EXPECT_NEAR(real_of("DEV_B"), 0.05, 1e-12);  // the nodes at z = 1 and z = 1.05
        EXPECT_NEAR(real_of("DEV_I"), 4.0, 1e-12);   // the node at z = 5, listed
        EXPECT_EQ(real_of("RAY_P"), 0.0);
        EXPECT_EQ(real_of("RAY_N"), 0.0);
        EXPECT_NEAR(real_of("CKOFF"), 4.0, 1e-12);
        EXPECT_TRUE(host::dialogue::panels().find("PANEL3")->visible);
        std::vector<int> surfaces, markers;
        for (int e : made_since(reference_)) {
            if (attributes(e).type == host::model::kind::kSurface) surfaces.push_back(e);
            if (attributes(e).type == host::model::kind::kPoint) markers.push_back(e);
        }
        ASSERT_EQ(surfaces.size(), 1u);
        ASSERT_EQ(markers.size(), 1u);
        EXPECT_EQ(attributes(markers[0]).colour, 2);
        results.push_back(surfaces[0]);
    }
    EXPECT_NE(results[0], results[1]);  // the first result was erased before the second
    ASSERT_TRUE(step("SKNEND"));
    EXPECT_TRUE(colours_back());
    EXPECT_TRUE(live(results[1]));
    ASSERT_TRUE(step("SKNBAK"));
    for (int e : made_since(reference_)) EXPECT_NE(attributes(e).type, host::model::kind::kPoint);
    host::dialogue::close_segment(10);
    step("SKUFIN");
    host::dialogue::close_segment(0);
}

// The classes of a face at its first sample: the draft test at exactly 1e-4 and just above it, a
// reversed face's scalar product negated, the minimum radius met exactly and missed; every
// sample of a face of 105000 samples kept in the point table, which grows.
TEST_F(SkinfSimplifyRoad, FaceClassesAtTheirThresholds) {
    // A cylinder z = c x^2 over [0, 100] x [0, 100], radius 1 / (2c) = 10 where x = 0.
    constexpr double c = 0.05;
    auto cylinder = [&](int samples_u, int samples_v) {
        host::kernel::Patch p;
        p.per_row = p.rows = 3;
        p.samples_u = samples_u, p.samples_v = samples_v;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) p.poles.push_back({50.0 * i, 50.0 * j, i == 2 ? c * 1e4 : 0.0});
        int surface = 0, face = 0;
        const auto rec = host::kernel::patch_record(1, 1, std::vector<host::kernel::Patch>{p});
        EXPECT_EQ(host::kernel::make_patch_surface(model(), rec, &surface), 0);
        EXPECT_EQ(host::model::make_face(model(), surface, {}, &face), 0);
        return std::pair{surface, face};
    };
    struct Case {
        const char* name;
        double dir_x, dir_z, ofset;
        int sense;
        int samples;
        int colour;  // 0: retained, colour unchanged
    };
    const Case cases[] = {
        {"draft at 1e-4", 1.0, 1.0e-4, 5.0, 1, 3, 4},     {"draft above 1e-4", 1.0, 1.00001e-4, 5.0, 1, 3, 0},
        {"reversed face", 0.0, 1.0, 5.0, -1, 3, 4},       {"radius at the minimum", 0.0, 1.0, 10.0, 1, 3, 0},
        {"radius below the minimum", 0.0, 1.0, 10.001, 1, 3, 5}, {"many samples", 0.0, 1.0, 5.0, 1, 350, 0},
    };
    const host::dialogue::Program* p = host::dialogue::program("SKINF");
    ASSERT_NE(p, nullptr);
    host::dialogue::open_segment(*p, 0);
    host::dialogue::open_segment(*p, 10);
    ASSERT_TRUE(step("SKUINI"));
    ASSERT_TRUE(step("SKNINI"));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const auto [surface, face] = cylinder(k.samples, k.samples == 350 ? 300 : 3);
        const int faces[] = {face}, senses[] = {k.sense};
        int skin = 0;
        ASSERT_EQ(host::model::make_skin(model(), faces, senses, false, &skin), 0);
        const int before = attributes(face).colour;
        auto set = [](const char* key, double v) {
            host::dialogue::fields().by_key(key)->values = {host::dialogue::Value{host::dialogue::kReal, 0, v, ""}};
        };
        set("OFSET", k.ofset), set("VALX", k.dir_x), set("VALY", 0.0), set("VALZ", k.dir_z);
        host::dialogue::fields().by_key("D_SKIN")->element = skin;
        lines_.clear();
        ASSERT_TRUE(step("SKNDEC"));
        EXPECT_EQ(attributes(face).colour, k.colour ? k.colour : before);
        ASSERT_TRUE(step("SKNBAK"));
        EXPECT_EQ(attributes(face).colour, before);
        guerjo();
    }
    host::dialogue::close_segment(10);
    step("SKUFIN");
    host::dialogue::close_segment(0);
}

// A skin whose faces all fail the draft test is refused with 20156 and its faces coloured 4;
// backing out of the pick gives the faces their colours back.
TEST_F(SkinfSimplifyRoad, BackingOutOfTheSkinRestoresTheColours) {
    const std::string script = "menu SIMPLIFY\npick D_SKIN " + std::to_string(s_.skin_b) + "\nback\n";
    host::journal::record(true);
    ASSERT_TRUE(play(script)) << message_;
    bool refused = false;
    for (const auto& l : lines_) refused = refused || l.find("20156") != std::string::npos;
    EXPECT_TRUE(refused);
    std::vector<std::string> steps;
    for (const auto& c : host::journal::calls())
        if (c.routine == "STEP") steps.push_back(c.key);
    EXPECT_NE(std::find(steps.begin(), steps.end(), "SKNTNO"), steps.end());
    EXPECT_TRUE(colours_back());
}

// An analysis that fails on a later face still gives back the colour of a face it coloured.
TEST_F(SkinfSimplifyRoad, FailedAnalysisGivesBackTheColoursItChanged) {
    const std::string script = "menu SIMPLIFY\npick D_SKIN " + std::to_string(s_.skin_b) + "\nback\n";
    host::journal::fail("YSZRVI", 4321, 2);
    ASSERT_TRUE(play(script)) << message_;
    EXPECT_NE(attributes(s_.b1).colour, 4);
    EXPECT_TRUE(colours_back());
}

// The automatic reference surface over skin A, whose boundary is a rectangle 100 x 60 at z = 0:
// the frame's first row is the skin's normal, so the plane is z = 0 through the box's centre.
class SkinfSimplifyAuto : public SkinfSimplifyRoad {
  protected:
    void SetUp() override {
        SkinfSimplifyRoad::SetUp();
        using namespace host::model;
        const double corners[4][3] = {{0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {0, 60, 0}};
        std::vector<Word> members(5);
        set32(members[0], 0, 4);
        for (int k = 0; k < 4; ++k) {
            int side = 0;
            ASSERT_EQ(make_line(model(), corners[k], 1, corners[(k + 1) % 4], 1, &side), 0);
            set32(members[std::size_t(k) + 1], 0, side);
        }
        ASSERT_EQ(add_element(model(), kind::kCompositeCurve, 1, members, &boundary_), 0);
        Answer frame;
        frame.reals = {0, 0, 1, 1, 0, 0, 0, 1, 0};
        host::kernel::declare("YNLALH", "", frame);
        Answer curves;
        curves.lists = {{boundary_}};
        host::kernel::declare("GSMISK", host::kernel::key_of({s_.skin_a}), curves);
    }
    // The surfaces and planes made after the scene.
    std::vector<int> made_surfaces() {
        std::vector<int> out;
        for (int e : made_since(boundary_))
            if (attributes(e).type == host::model::kind::kSurface || attributes(e).type == host::model::kind::kPlane)
                out.push_back(e);
        return out;
    }
    int boundary_ = 0;
};

// The steps one by one: the analysis and the automatic build leave one bicubic patch over
// u -75..75 and v -60..60 about the centre (50, 30, 0), that is x -25..125 and y -30..90, shown;
// a second build replaces it; MANUAL builds nothing.
TEST_F(SkinfSimplifyAuto, AutomaticSurfaceCoversTheBoxWithItsMargins) {
    const host::dialogue::Program* p = host::dialogue::program("SKINF");
    ASSERT_NE(p, nullptr);
    host::dialogue::open_segment(*p, 0);
    host::dialogue::open_segment(*p, 10);
    for (const char* step_name : {"SKUINI", "SKNINT", "SKNINI", "SKNPNL", "SKNDMA"}) ASSERT_TRUE(step(step_name));
    host::dialogue::fields().by_key("D_SKIN")->element = s_.skin_a;
    ASSERT_TRUE(step("SKNDEC"));
    int previous = 0;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        lines_.clear();
        ASSERT_TRUE(step("SKNAUT"));
        EXPECT_TRUE(lines_.empty()) << lines_.front();
        const auto made = made_surfaces();
        ASSERT_EQ(made.size(), 1u);  // the construction plane and the limited plane are gone
        const int surface = made[0];
        EXPECT_NE(surface, previous);
        previous = surface;
        const auto* r = host::model::record(model(), surface);
        ASSERT_EQ(host::model::header(r).form, host::kernel::kPatchForm);
        EXPECT_TRUE(shown(surface));
        const double corner_x[2] = {-25, 125}, corner_y[2] = {-30, 90};
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                const double u = i, v = j;
                const int one = 1;
                double at[3] = {};
                int ier = 0;
                ASSERT_EQ(pnsur(&surface, &one, &one, &u, &v, at, &ier), 0) << ier;
                EXPECT_NEAR(at[0], corner_x[i], 1e-12);
                EXPECT_NEAR(at[1], corner_y[j], 1e-12);
                EXPECT_NEAR(at[2], 0.0, 1e-12);
            }
    }
    host::dialogue::fields().by_key("VAREF")->values = {host::dialogue::Value{host::dialogue::kName, 0, 0, "CHOIX2"}};
    ASSERT_TRUE(step("SKNAUT"));
    EXPECT_EQ(made_surfaces(), std::vector<int>{previous});
    ASSERT_TRUE(step("SKNBAK"));
    host::dialogue::close_segment(10);
    step("SKUFIN");
    host::dialogue::close_segment(0);
}

// A failure at each host call of the build gives 20157 and leaves nothing made behind.
TEST_F(SkinfSimplifyAuto, FailureOfTheBuildGives20157AndLeavesNothing) {
    const host::dialogue::Program* p = host::dialogue::program("SKINF");
    ASSERT_NE(p, nullptr);
    host::dialogue::open_segment(*p, 0);
    host::dialogue::open_segment(*p, 10);
    for (const char* step_name : {"SKUINI", "SKNINT", "SKNINI", "SKNPNL", "SKNDMA"}) ASSERT_TRUE(step(step_name));
    host::dialogue::fields().by_key("D_SKIN")->element = s_.skin_a;
    ASSERT_TRUE(step("SKNDEC"));
    for (const char* routine : {"YNLALH", "GSMISK", "ACCPIL", "GIALI4", "YSRXYZ", "GIUVPL", "DEFPL", "YSMTPS",
                                "GIUCNZ", "PCHBEZ", "AUGDG2", "CALINS", "DEFSUR", "VANSP",
                                "MODDES", "SURDES", "VISELE"}) {
        SCOPED_TRACE(routine);
        host::journal::reset();
        host::journal::fail(routine, 4321);
        lines_.clear();
        int answer = -1, ier = 0;
        ASSERT_EQ(host::dialogue::call_step("SKINF", "SKNAUT", &answer, &ier), host::kOk);
        EXPECT_EQ(answer, 1);
        ASSERT_FALSE(lines_.empty());
        EXPECT_NE(lines_.back().find("20157"), std::string::npos) << lines_.back();
        // What a failure after the surface was shown leaves is the one surface, erased at the end.
        const auto made = made_surfaces();
        EXPECT_EQ(made.size(), std::string(routine) == "VISELE" ? 1u : 0u);
        guerjo();
    }
    host::journal::reset();
    ASSERT_TRUE(step("SKNBAK"));
    host::dialogue::close_segment(10);
    step("SKUFIN");
    host::dialogue::close_segment(0);
}

// From a script: the automatic surface built on the skin's pick and picked as the reference, the
// computation through the skin-surface module, the end; then a run backed out of the skin's pick,
// which leaves no automatic surface or plane behind.
TEST_F(SkinfSimplifyAuto, AutomaticSurfaceFromAScriptIsComputedOnAndBackedOutOf) {
    // The same steps as the script's first ones, to learn the number its automatic surface gets.
    const host::dialogue::Program* p = host::dialogue::program("SKINF");
    ASSERT_NE(p, nullptr);
    const int start = model().elements();
    host::dialogue::open_segment(*p, 0);
    host::dialogue::open_segment(*p, 10);
    for (const char* step_name : {"SKUINI", "SKNINT", "SKNINI", "SKNPNL", "SKNDMA"}) ASSERT_TRUE(step(step_name));
    host::dialogue::fields().by_key("D_SKIN")->element = s_.skin_a;
    ASSERT_TRUE(step("SKNDEC"));
    ASSERT_TRUE(step("SKNAUT"));
    ASSERT_EQ(made_surfaces().size(), 1u);
    const int offset = made_surfaces()[0] - start;
    ASSERT_TRUE(step("SKNBAK"));
    host::dialogue::close_segment(10);
    step("SKUFIN");
    host::dialogue::close_segment(0);
    ASSERT_TRUE(made_surfaces().empty());

    const int automatic = model().elements() + offset;
    // The mesher's nodes over the patch and its 16 fitted poles at z = 1.
    Answer mesh;
    mesh.ints = {1, 0};
    mesh.reals = {0.0, 0.0, 10, 10, 1.0};
    host::kernel::declare("YSYMSH", host::kernel::key_of({s_.skin_a, 2}), mesh);
    Answer fit;
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) fit.reals.push_back(k == 0 ? -25.0 + 50.0 * i : k == 1 ? -30.0 + 40.0 * j : 1.0);
    host::kernel::declare("YFOSAP", "", fit);
    const std::string script = "menu SIMPLIFY\npick D_SKIN " + std::to_string(s_.skin_a) + "\npick REFSUR " +
                               std::to_string(automatic) + "\nset TOLB 0.1\nset TOLI 0.2\nchoose VAROK\nchoose D_END\n";
    lines_.clear();
    ASSERT_TRUE(play(script)) << message_;
    for (const auto& l : lines_) EXPECT_EQ(l.find("2015"), std::string::npos) << l;  // built and computed
    EXPECT_TRUE(colours_back());
    // The end keeps the computed surface and the automatic one it was computed from, which the
    // user picked as the reference.
    const auto kept = made_surfaces();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0], automatic);
    EXPECT_EQ(attributes(kept[1]).type, host::model::kind::kSurface);
    // Backed out of the skin's pick: the automatic surface goes with it.
    const int before = model().elements();
    ASSERT_TRUE(play("menu SIMPLIFY\npick D_SKIN " + std::to_string(s_.skin_a) + "\nback\nquit\n")) << message_;
    std::vector<int> left;
    for (int e : made_since(before))
        if (attributes(e).type == host::model::kind::kSurface || attributes(e).type == host::model::kind::kPlane)
            left.push_back(e);
    EXPECT_TRUE(left.empty());
    EXPECT_TRUE(colours_back());
}

}  // namespace
