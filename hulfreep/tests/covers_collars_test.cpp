// Covers and collars of a part's holes: refreshed, given a solid of their own in place of a
// ditto, and freed of their cross-links.
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "host/kernel/declared.h"
#include "host/kernel/parametric_solids.h"
#include "host/ship/cover_services.h"
#include "hulfreep/tests/module_fixture.h"
#include "hulfreep/tests/ship_fixture.h"

namespace hulfreep_test {
namespace {

namespace solids = host::kernel::solids;
namespace hm = host::model;

class CoversCollars : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        host::kernel::reset();
        for (const char* c : {"F2CXCOVE", "F2CXCOLL", "F2COVER ", "F2COLLAR"}) objects::define_class(c);
        objects::link({kModel, deck}, "HAS", "CONTAINS", {kModel, hole});
        objects::checkpoint();
    }
    // A cross-link of the hole with the objects attached to it (object, class).
    int cross_link(const char* cls, std::initializer_list<host::ship::ContextEntry> attached) {
        const int l = object(cls);
        objects::link({kModel, l}, "HAS", "LOG_LINK", {kModel, hole});
        host::ship::set_reference_context(kModel, l, attached);
        objects::checkpoint();
        return l;
    }
    static bool exists(int o) { return objects::find({kModel, o}) != nullptr; }
    static int grr(int part) { return host::ship::geometry_word(kModel, part); }
    static int live(int type) {
        const auto& m = *hm::slot(kModel);
        int n = 0;
        for (int e = 1; e <= m.elements(); ++e) {
            int t = 0, f = 0, ier = 0;
            if (hm::record(m, e) && girtps(&kModel, &e, &t, &f, &ier) == 0 && t == type) ++n;
        }
        return n;
    }
    // Solids, not counting the components a prism keeps (form 3).
    static int live_solids() {
        const auto& m = *hm::slot(kModel);
        int n = 0;
        for (int e = 1; e <= m.elements(); ++e) {
            int t = 0, f = 0, ier = 0;
            if (hm::record(m, e) && girtps(&kModel, &e, &t, &f, &ier) == 0 && t == 17 && f != 3) ++n;
        }
        return n;
    }
    static int line(std::array<double, 3> a, std::array<double, 3> b) {
        int e = 0;
        EXPECT_EQ(hm::make_line(*hm::slot(kModel), a.data(), 1, b.data(), 1, &e), 0);
        return e;
    }
    // A space ditto at the placement (images of the X, Y and Z axes, then the translation) whose
    // detail holds a length element (form 1, its ends declared; colour 5) and a square of side 20
    // in its XZ plane; the explosion is declared as the square carried by the placement.
    int ditto(const std::array<double, 12>& placement, double length, int squares, bool explode) {
        std::vector<hm::Word> block(hm::kSpaceDittoWords);
        hm::set32(block[0], 0, 1);
        for (std::size_t k = 0; k < 12; ++k) hm::set_real(block[k + 1], placement[k]);
        int d = 0;
        EXPECT_EQ(hm::add_element(*hm::slot(kModel), 28, 1, block, &d), 0);
        length_element = element(18, 1);
        int ier = 0;
        const int colour = 5;
        EXPECT_EQ(giccol(&kModel, &length_element, &colour, &ier), 0);
        host::kernel::Answer ends;
        ends.reals = {0, 0, 0, 0, length, 0};
        host::kernel::declare("GWREXT", host::kernel::key_of({length_element}), ends);
        if (explode) declare_explosion(placement, squares);
        host::kernel::declare("GIWBOP", "", {});
        return d;
    }
    // The explosion of the ditto: the square's copies carried by the placement, made anew.
    void declare_explosion(const std::array<double, 12>& placement, int squares) {
        auto at = [&](double x, double z) {
            return std::array<double, 3>{placement[9] + placement[0] * x + placement[6] * z,
                                         placement[10] + placement[1] * x + placement[7] * z,
                                         placement[11] + placement[2] * x + placement[8] * z};
        };
        host::kernel::Answer explosion;
        std::vector<std::int32_t> made, pairs;
        for (int s = 0; s < squares; ++s) {
            const double o = 40.0 * s;
            const std::array<std::array<double, 2>, 4> corners{{{o, 0}, {o + 20, 0}, {o + 20, 20}, {o, 20}}};
            for (std::size_t k = 0; k < 4; ++k) {
                const auto& p = corners[k];
                const auto& q = corners[(k + 1) % 4];
                const int own = line({p[0], 0, p[1]}, {q[0], 0, q[1]});
                host::ship::set_element_data(kModel, own, 1, 0);
                const int copy = line(at(p[0], p[1]), at(q[0], q[1]));
                made.push_back(copy);
                pairs.push_back(own);
                pairs.push_back(copy);
            }
        }
        explosion.lists = {made, pairs};
        host::kernel::declare("GIWXDJ", "", explosion);
    }
    int cover_with_ditto(const std::array<double, 12>& placement, double length, int squares = 1,
                         bool explode = true) {
        cover = object("F2COVER ", ("COVER " + std::to_string(++covers)).c_str());
        link = cross_link("F2CXCOVE", {{cover, "F2COVER", 0}});
        const int d = ditto(placement, length, squares, explode);
        host::ship::set_geometry_word(kModel, cover, d);
        return d;
    }
    int call_grh(int part) {
        int ier = -1;
        const int work = 77;
        const int r = sh2grh(&kModel, &part, &work, &ier);
        return r ? ier : 0;
    }
    // The cover keeps its ditto, no plane is left and what the explosion made is gone.
    void expect_nothing_built(int d, bool exploded) {
        const int lines = live(2), solids_before = live_solids();
        EXPECT_EQ(call_grh(deck), 0);
        EXPECT_EQ(grr(cover), d);
        EXPECT_FALSE(exists(link));
        EXPECT_EQ(live(4), 0);
        EXPECT_EQ(live_solids(), solids_before);
        EXPECT_EQ(live(2), lines - (exploded ? 4 : 0));
    }
    int cover = 0, link = 0, length_element = 0, covers = 0;
};

constexpr int kNotOfFamily = 11210;
constexpr std::array<double, 12> kTurned{0, 1, 0, -1, 0, 0, 0, 0, 1, 100, 200, 300};

TEST_F(CoversCollars, ADittoBecomesAPrismAlongItsPlacedLengthInItsLengthElementsColour) {
    const int d = cover_with_ditto(kTurned, 50);
    const int lines = live(2);
    testing::internal::CaptureStdout();
    EXPECT_EQ(call_grh(deck), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(exists(link));
    // The cover's ship-structure data were refreshed with option 11.
    int w[9] = {}, ier = 0;
    const int option = 11, read = 0;
    char text[8];
    sh2wrds(&kModel, &cover, &option, &read, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &w[8], text,
            &ier, sizeof text);
    EXPECT_EQ(std::vector<int>(w, w + 9), (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0, 0}));
    const int solid = grr(cover);
    ASSERT_NE(solid, d);
    const solids::Solid* s = solids::find(kModel, solid);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->components.size(), 1u);
    const auto& c = s->components[0];
    EXPECT_EQ(c.kind, solids::kPrism);
    // The detail's Y axis is carried onto -X: the length runs from the placed origin to 50 along it.
    const std::array<double, 3> direction{-1, 0, 0};
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(c.direction[k], direction[k], 1e-9);
    const std::array<double, 3> o1{100, 200, 300}, o2{50, 200, 300};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(c.limits[0][3 * k], o1[k], 1e-9);
        EXPECT_NEAR(c.limits[1][3 * k], o2[k], 1e-9);
    }
    int show = 0, pick = 0, colour = 0, word = 0, width = 0, type = 0;
    girvis(&kModel, &solid, &show, &pick, &colour, &word, &width, &type, &ier);
    EXPECT_EQ(colour, 5);
    // The exploded square is gone; the planes and the transformation too.
    EXPECT_EQ(live(2), lines - 4);
    EXPECT_EQ(live(4), 0);
}

TEST_F(CoversCollars, ThreeContoursAreUnitedInListOrder) {
    cover_with_ditto(kTurned, 50, 3);
    host::journal::record(true);
    EXPECT_EQ(call_grh(deck), 0);
    EXPECT_EQ(host::journal::count("GCWSPM"), 3);
    // Each union takes the solid made so far and the new one, which receives the result.
    std::vector<std::string> unions;
    for (const auto& c : host::journal::calls())
        if (c.routine == "GIWBOP") unions.push_back(c.key);
    ASSERT_EQ(unions.size(), 2u);
    int a = 0, b = 0, c = 0, d = 0, kind1 = 0, kind2 = 0;
    ASSERT_EQ(std::sscanf(unions[0].c_str(), "%d %d %d", &kind1, &a, &b), 3);
    ASSERT_EQ(std::sscanf(unions[1].c_str(), "%d %d %d", &kind2, &c, &d), 3);
    EXPECT_EQ(kind1, 1);
    EXPECT_EQ(kind2, 1);
    EXPECT_EQ(c, b);
    EXPECT_EQ(grr(cover), d);
    ASSERT_NE(solids::find(kModel, d), nullptr);
}

TEST_F(CoversCollars, WhatIsNotADittoIsLeftWithALine) {
    struct Case {
        const char* name;
        bool representation;
        std::string line;
    };
    for (const Case& k : {Case{"no representation", false, " <sh2cvso> GRR emptr\n"},
                          Case{"a solid", true, " <sh2cvso> GRR not a ditto :  "}}) {
        const int collar = object("F2COLLAR", k.name);
        const int l = cross_link("F2CXCOLL", {{collar, "F2COLLAR", 0}});
        const int e = k.representation ? element(17) : 0;
        host::ship::set_geometry_word(kModel, collar, e);
        testing::internal::CaptureStdout();
        EXPECT_EQ(call_grh(deck), 0) << k.name;
        const std::string out = testing::internal::GetCapturedStdout();
        std::string want = k.line;
        if (k.representation) want += std::to_string(e) + "\n";
        EXPECT_EQ(out, want) << k.name;
        EXPECT_EQ(grr(collar), e) << k.name;
        EXPECT_FALSE(exists(l)) << k.name;
    }
}

TEST_F(CoversCollars, ACrossLinkWithoutCoverIsDeletedAndTheHoleHandedOn) {
    const int other = object("F2BPLATE", "NOT A COVER");
    const int l = cross_link("F2CXCOVE", {{other, "F2BPLATE", 0}});
    host::journal::record(true);
    EXPECT_EQ(call_grh(deck), 0);
    EXPECT_FALSE(exists(l));
    EXPECT_TRUE(exists(other));
    EXPECT_EQ(host::journal::count("SH2WRDS"), 0);
    EXPECT_EQ(host::journal::count("SH2DCU"), 1);
}

TEST_F(CoversCollars, OnlyPlatesAndMembersAndAPartWithoutHolesDoesNothing) {
    host::journal::record(true);
    EXPECT_EQ(call_grh(frame1), kNotOfFamily);
    EXPECT_EQ(call_grh(stiffener), 0);
    EXPECT_EQ(host::journal::count("GJ7ACSHP"), 0);
    EXPECT_EQ(host::journal::count("SH2DCU"), 0);
}

TEST_F(CoversCollars, NoLengthElementBuildsNothing) {
    const int d = cover_with_ditto(kTurned, 50);
    int ier = 0;
    gieras(&kModel, &length_element, &ier);
    expect_nothing_built(d, true);
}

TEST_F(CoversCollars, NoProfileCurveBuildsNothing) {
    const int d = cover_with_ditto(kTurned, 50, 1, false);
    host::kernel::declare("GIWXDJ", "", {});
    expect_nothing_built(d, false);
}

TEST_F(CoversCollars, ASingularPlacementBuildsNothing) {
    const int d = cover_with_ditto({1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0}, 50);
    expect_nothing_built(d, true);
}

TEST_F(CoversCollars, FailureAtEachCallLeavesNothingMadeAndFails) {
    const int d = cover_with_ditto(kTurned, 50);
    int solids_before = 0;
    // Where the clean run exploded the ditto: a failure after it leaves none of the explosion.
    std::size_t exploded_at = 0;
    std::vector<host::journal::Call> clean;
    each_call_failing([&](const std::string& routine, int nth) {
        host::ship::set_geometry_word(kModel, cover, d);
        host::kernel::reset();
        host::kernel::declare("GWREXT", host::kernel::key_of({length_element}), {0, {}, {}, {}, {0, 0, 0, 0, 50, 0}});
        declare_explosion(kTurned, 1);
        const int lines = live(2), planes = live(4);
        const std::size_t lists = host::live_lists();
        int ier = -1;
        testing::internal::CaptureStdout();
        const int r = sh2cvso(&kModel, &cover, &ier);
        testing::internal::GetCapturedStdout();
        if (routine.empty()) clean = host::journal::calls();
        call_made();
        EXPECT_EQ(host::live_lists(), lists) << routine;
        // A plane whose erasure fails stays; every other failure leaves none.
        if (routine != "GIERAS") {
            EXPECT_EQ(live(4), planes) << routine;
        }
        if (routine.empty()) {
            EXPECT_EQ(r, 0);
            // The solid made stays the cover's; the next runs start from the ditto again.
            int solid = grr(cover), e = 0;
            EXPECT_NE(solid, d);
            gieras(&kModel, &solid, &e);
            solids_before = live_solids();
            // The explosion's own lists are made inside it; the next call of another routine
            // finds it done.
            for (std::size_t i = 0; i < clean.size(); ++i)
                if (clean[i].routine == "GIWXDJ") exploded_at = i;
            while (exploded_at + 1 < clean.size() && clean[exploded_at + 1].routine.rfind("GUS", 0) == 0) ++exploded_at;
            return;
        }
        if (r != 0) {
            EXPECT_EQ(ier, 9100) << routine;
        }
        std::size_t at = 0;
        for (int seen = 0; at < clean.size(); ++at)
            if (clean[at].routine == routine && ++seen == nth) break;
        if (r != 0) {
            EXPECT_EQ(grr(cover), d) << routine;
        }
        // A failing erasure in the clean-up is rolled back and the work succeeds: its element stays.
        if (r != 0 && at > exploded_at) {
            EXPECT_EQ(live(2), lines - 4) << routine << " " << nth;
        }
        int solid = grr(cover), e = 0;
        if (solid != d) gieras(&kModel, &solid, &e);
        EXPECT_EQ(live_solids(), solids_before) << routine;
    });
}

}  // namespace
}  // namespace hulfreep_test
