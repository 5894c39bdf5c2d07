// COPY run from scripts: the detail's elements copied into the model space at the origins and
// scales of the answers, with their attributes; refused, failed and rescaled copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "detlspc/detlspc.h"
#include "host/dialogue/detail_space.h"
#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/model/space_details.h"

namespace {

namespace ds = host::detail_space;
namespace hm = host::model;

// A space detail BRACKET (element 2) of a point (3) on colour 4 and layer 9, and a line (4); in the
// model space a point (5) and two lines (6, 7) that meet at (10, 20, 0).
constexpr const char* kCopyModel = R"(model 100000 1
detail BRACKET form=4
point 1 2 3 colour=4 layer=9
line 0 0 0 1 0 0
master
point 100 200 300
line 0 20 0 50 20 0
line 10 0 0 10 50 0
)";

// What a copy left in the model space: a point's three values, or a line's eight (its two end
// parameters, unit direction and first point).
struct Copied {
    int type = 0, colour = 0, layer = 0;
    std::vector<double> values;
};

class CopyPlacementRun : public ::testing::Test {
protected:
    void SetUp() override {
        hm::clear_all();
        host::journal::reset();
        load(kCopyModel);
    }
    void TearDown() override {
        hm::clear_all();
        host::journal::reset();
    }
    void load(const char* text) {
        std::string why;
        auto m = hm::build(text, &why);
        ASSERT_TRUE(m) << why;
        hm::put(1, std::move(m));
    }
    hm::Model& model() { return *hm::slot(1); }
    int run(const std::string& script) {
        int ier = 0;
        ds::run(&fdet3d, "item 1 2\n" + script, "test", &ier);
        return ier;
    }
    // The elements made after the fixture's seven.
    std::vector<Copied> copies() {
        std::vector<Copied> out;
        for (int e = hm::next_element(model(), 7, 0); e; e = hm::next_element(model(), e, 0)) {
            const hm::Word* r = hm::record(model(), e);
            const hm::Header h = hm::header(r);
            EXPECT_EQ(h.workspace, int(model().g(hm::ges::kWorkspace)));
            Copied c{h.type, h.colour, h.layer, {}};
            for (const hm::Word& w : hm::block(r)) c.values.push_back(hm::get_real(w));
            out.push_back(c);
        }
        return out;
    }
    bool printed(const std::string& line) {
        const auto& o = ds::output();
        return std::find(o.begin(), o.end(), line) != o.end();
    }
};

// The copies of BRACKET at scale s and origin o: its point and its line.
std::vector<std::vector<double>> bracket_at(double s, double x, double y, double z) {
    return {{x + s, y + 2 * s, z + 3 * s}, {0, s, 1, 0, 0, x, y, z}};
}

TEST_F(CopyPlacementRun, CopiesTheDetailAtTheOriginsAndScalesOfTheAnswers) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::vector<double>> copied;
    };
    const auto twice = [](auto a, auto b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {"picked point", "name BRACKET\nelement 5\nyes\n", bracket_at(1, 100, 200, 300)},
        {"keyed point", "name BRACKET\nkey 1.5 -2 7\nyes\n", bracket_at(1, 1.5, -2, 7)},
        {"scale keyed first", "name BRACKET\nkey 2.5\nelement 5\nyes\n", bracket_at(2.5, 100, 200, 300)},
        {"pending copy made again at the new scale", "name BRACKET\nelement 5\nkey 4\nkey 0.5\nyes\n",
         bracket_at(0.5, 100, 200, 300)},
        {"meeting point of two lines", "name BRACKET\nelement 6\nelement 7\nyes\n", bracket_at(1, 10, 20, 0)},
        {"next pick makes the pending final", "name BRACKET\nelement 5\nkey 3 3 3\nyes\n",
         twice(bracket_at(1, 100, 200, 300), bracket_at(1, 3, 3, 3))},
        {"NO undoes only the pending copy", "name BRACKET\nelement 5\nkey 3 3 3\nno\nyes\n",
         bracket_at(1, 100, 200, 300)},
        {"leaving for MODIFY keeps the copy", "name BRACKET\nelement 5\nitem 1 3\n", bracket_at(1, 100, 200, 300)},
        {"an answer left open is refused", "name BRACKET\nelement 5\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(kCopyModel);
        // The standard form, which COPY otherwise keeps from its last run.
        ASSERT_EQ(run(std::string("item 4 1\n") + c.script), 0);
        const auto got = copies();
        ASSERT_EQ(got.size(), c.copied.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].type, i % 2 == 0 ? hm::kind::kPoint : hm::kind::kLine);
            EXPECT_EQ(got[i].layer, hm::header(hm::record(model(), 3 + int(i % 2))).layer);  // its own
            ASSERT_EQ(got[i].values.size(), c.copied[i].size());
            for (std::size_t k = 0; k < got[i].values.size(); ++k)
                EXPECT_NEAR(got[i].values[k], c.copied[i][k], 1e-12) << i << " " << k;
        }
        if (!got.empty()) {
            EXPECT_EQ(got[0].colour, 4);
            EXPECT_EQ(got[0].layer, 9);
        }
    }
}

TEST_F(CopyPlacementRun, CompactCopiesGoOnTheCurrentLayer) {
    model().set_g(hm::ges::kLayer, 7);
    ASSERT_EQ(run("item 4 2\nname BRACKET\nelement 5\nyes\n"), 0);
    const auto got = copies();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].layer, 7);
    EXPECT_EQ(got[1].layer, 7);
}

TEST_F(CopyPlacementRun, LeavingForModifyKeepsTheCopyPendingAndItsTable) {
    ASSERT_EQ(run("name BRACKET\nelement 5\nitem 1 3\n"), 0);
    EXPECT_TRUE(ds::travai_flag(ds::tw::kPendingCopy));
    EXPECT_NE(ds::travai_int(ds::tw::kCopyTable), 0);
    EXPECT_EQ(ds::travai_int(ds::tw::kCopiedDetail), 2);
    EXPECT_EQ(ds::travai_real(ds::tw::kCopyTransformation + 8 * 9), 100.0);
}

TEST_F(CopyPlacementRun, RefusingAtEachPromptLeavesTheModelAsItWas) {
    const std::string before = hm::print(model());
    const char* scripts[] = {
        "name BRACKET\nelement 5\nno\n",
        "name BRACKET\nelement 5\nkey 2\nno\n",
        "name BRACKET\nelement 6\nno\nelement 5\nno\n",
        "name BRACKET\nelement 6\nelement 7\nno\n",
        "no\nname BRACKET\nno\nelement 5\nno\nyes\n",
    };
    for (const char* s : scripts) {
        SCOPED_TRACE(s);
        load(kCopyModel);
        ASSERT_EQ(run(s), 0);
        EXPECT_EQ(hm::print(model()), before);
    }
}

TEST_F(CopyPlacementRun, ScalesOutsideTheLimitsOrOfADetailThatCannotScaleAreRefused) {
    ASSERT_EQ(run("name BRACKET\nkey 2000000\nelement 5\nyes\n"), 0);
    EXPECT_TRUE(printed("MESSAGE DETLSPC 30077 CLASS 0"));
    ASSERT_EQ(copies().size(), 2u);
    EXPECT_NEAR(copies()[0].values[0], 101.0, 1e-12);

    // A detail of an element that cannot be placed (a line string) takes no scale, and its copy
    // is refused.
    load("model 100000 1\ndetail RING form=4\nlinestring 0 0 1 1\nmaster\npoint 1 1 1\n");
    const std::string before = hm::print(model());
    ASSERT_EQ(run("name RING\nkey 2\nelement 4\nyes\n"), 0);
    EXPECT_TRUE(printed("MESSAGE DETLSPC 30078 CLASS 0"));
    EXPECT_TRUE(printed("HOST MESSAGE 9707"));
    EXPECT_EQ(hm::print(model()), before);
}

// A detail of an ellipse, a polynomial curve and a plane is copied at scale 2 to (100, 200, 300).
TEST_F(CopyPlacementRun, CopiesEllipsesCurvesAndPlanes) {
    load("model 100000 1\ndetail SHAPES form=4\nellipse 0 1 0 0 0 1 0 0 0 1 0 0 2 1 30 0 360\n"
         "curve 1 1 0 1 arc 13 0 1 0 0 2 0 0 0 3 0 vol 0 0 0 0 0 0\nplane 0 0 5 1 0 0 0 1 0\nmaster\n"
         "point 100 200 300\n");
    ASSERT_EQ(run("name SHAPES\nkey 2\nelement 6\nyes\n"), 0);
    EXPECT_FALSE(printed("HOST MESSAGE 9707"));
    EXPECT_FALSE(printed("MESSAGE DETLSPC 30078 CLASS 0"));
    const int ellipse = hm::next_element(model(), 6, hm::kind::kEllipse);
    const int curve = hm::next_element(model(), 6, hm::kind::kCurve);
    const int plane = hm::next_element(model(), 6, hm::kind::kPlane);
    ASSERT_TRUE(ellipse && curve && plane);
    const auto b = hm::block(hm::record(model(), ellipse));
    const double want[17] = {100, 1, 0, 200, 0, 1, 300, 0, 0, 102, 200, 300, 4, 2, 30, 0, 360};
    for (int k = 0; k < 17; ++k) EXPECT_NEAR(hm::get_real(b[std::size_t(k)]), want[k], 1e-12) << k;
    const auto f = host::kernel::curve_form(model(), curve);
    ASSERT_TRUE(f);
    for (double t : {0.0, 0.5, 1.0}) {
        const auto p = f->point(1, t);
        const double placed[3] = {102 + 4 * t, 200 + 6 * t * t, 300};
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[std::size_t(k)], placed[k], 1e-12) << t;
    }
    const auto pl = host::kernel::plane_form(model(), plane);
    ASSERT_TRUE(pl);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(pl->o[std::size_t(k)], (std::array<double, 3>{100, 200, 310})[std::size_t(k)], 1e-12);
        EXPECT_NEAR(pl->u[std::size_t(k)], k == 0 ? 1.0 : 0.0, 1e-12);
        EXPECT_NEAR(pl->v[std::size_t(k)], k == 1 ? 1.0 : 0.0, 1e-12);
    }
}

TEST_F(CopyPlacementRun, AFailedStepUndoesTheCopyAndReportsIt) {
    struct Case {
        const char* routine;
        const char* message;
    };
    const Case cases[] = {
        {"D3TCR1", "HOST MESSAGE 9708"}, {"UWLDEX0", "HOST MESSAGE 201"}, {"UWLDEX1", "HOST MESSAGE 201"},
        {"D3TRCO", "HOST MESSAGE 9708"}, {"PUFPRO", "HOST MESSAGE 9708"}, {"D3TTRC", "HOST MESSAGE 201"},
        {"PIPVDT", "HOST MESSAGE 201"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        load(kCopyModel);
        host::journal::reset();
        host::journal::fail(c.routine, 9708);
        const std::string before = hm::print(model());
        ASSERT_EQ(run("name BRACKET\nelement 5\nyes\n"), 0);
        EXPECT_TRUE(printed(c.message));
        // PIPVDT's failure does not stop the placement.
        EXPECT_EQ(copies().size(), std::string(c.routine) == "PIPVDT" ? 2u : 0u);
        if (std::string(c.routine) != "PIPVDT") {
            EXPECT_EQ(hm::print(model()), before);
        }
    }
}

TEST_F(CopyPlacementRun, ACopyThatWouldLeaveTheModelMovesNothing) {
    load("model 100 1\ndetail D form=4\npoint 0 0 0\npoint 60 0 0\nmaster\npoint 50 0 0\n");
    const std::string before = hm::print(model());
    ASSERT_EQ(run("name D\nelement 5\nyes\n"), 0);
    EXPECT_TRUE(printed("HOST MESSAGE 1997"));
    EXPECT_EQ(hm::print(model()), before);
}

TEST_F(CopyPlacementRun, ModifyTurnsThePendingCopyAsItWouldTurnADitto) {
    // The same quarter turn about the line 7 (x = 10, along y): once on a ditto (element 8), once on
    // the copy left pending by COPY; the copy's point and line lie where the ditto places them.
    ASSERT_EQ(run("item 1 1\nname BRACKET\nelement 5\nyes\nitem 1 3\nitem 6 2\nelement 8\nelement 7\nkey 90\nyes\n"), 0);
    const hm::Word* d = hm::record(model(), 8);
    ASSERT_EQ(hm::header(d).type, hm::kind::kSpaceDitto);
    const auto a = hm::ditto_matrix(hm::block(d));
    const auto placed = [&a](double x, double y, double z) {
        return std::array<double, 3>{a[0] * x + a[3] * y + a[6] * z + a[9], a[1] * x + a[4] * y + a[7] * z + a[10],
                                     a[2] * x + a[5] * y + a[8] * z + a[11]};
    };
    EXPECT_NEAR(a[9], 10 + 300, 1e-9);  // turned indeed

    load(kCopyModel);
    ASSERT_EQ(run("name BRACKET\nelement 5\nitem 1 3\nitem 6 2\nelement 7\nkey 90\nyes\n"), 0);
    const auto got = copies();
    ASSERT_EQ(got.size(), 2u);
    const auto p = placed(1, 2, 3), q = placed(0, 0, 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(got[0].values[std::size_t(k)], p[std::size_t(k)], 1e-12);
        EXPECT_NEAR(got[1].values[std::size_t(5 + k)], q[std::size_t(k)], 1e-12);
        EXPECT_NEAR(got[1].values[std::size_t(2 + k)], a[std::size_t(k)], 1e-12);  // the image of x
    }
    // The copy's placement kept for the next transformation is the ditto's.
    for (std::size_t k = 0; k < 12; ++k)
        EXPECT_NEAR(ds::travai_real(ds::tw::kCopyTransformation + 8 * k), a[k], 1e-12) << k;

    // SCALE works on the copy too, about its origin.
    load(kCopyModel);
    ASSERT_EQ(run("name BRACKET\nelement 5\nitem 1 3\nitem 6 3\nkey 3\nyes\n"), 0);
    const auto scaled = copies();
    ASSERT_EQ(scaled.size(), 2u);
    const std::array<double, 3> s3{103, 206, 309};
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(scaled[0].values[k], s3[k], 1e-12);
    EXPECT_NEAR(scaled[1].values[1], 3.0, 1e-12);  // the line's far end
    // It speaks of the copy, with its scale, once the host has let the copy be scaled.
    EXPECT_TRUE(printed("MESSAGE DETLSPC 30110 CLASS 0 1"));
    EXPECT_TRUE(printed("PROMPT 3: KEY NEW COPY SCALE // YES:END;"));
    for (const std::string& line : ds::output()) EXPECT_EQ(line.find("DITTO SCALE"), std::string::npos) << line;
    load(kCopyModel);
    host::journal::record(true);
    host::journal::fail("PIPVDT", 9708, 2);  // the first is COPY's own
    ASSERT_EQ(run("name BRACKET\nelement 5\nitem 1 3\nitem 6 3\nkey 3\nyes\n"), 0);
    EXPECT_TRUE(printed("HOST MESSAGE 9708"));
    EXPECT_GE(host::journal::count("PIPVDT"), 3);  // asked again when SCALE starts over
    host::journal::reset();

    // DUPLICAT makes a further copy where the translation takes the pending one, and chains from
    // it; NO takes the last duplicate back.
    struct Dup {
        const char* script;
        std::vector<double> z;  // of the copied points
    };
    const Dup dups[] = {
        {"item 5 2\nkey 0 0 5\nyes\n", {303, 308}},
        {"item 5 2\nkey 0 0 5\nkey 0 0 5\nyes\n", {303, 308, 313}},
        {"item 5 2\nkey 0 0 5\nkey 0 0 5\nno\nkey 0 0 1\nyes\n", {303, 308, 309}},
    };
    for (const Dup& d : dups) {
        SCOPED_TRACE(d.script);
        load(kCopyModel);
        ASSERT_EQ(run(std::string("name BRACKET\nelement 5\nitem 1 3\n") + d.script), 0);
        std::vector<double> z;
        for (const Copied& c : copies())
            if (c.type == hm::kind::kPoint) z.push_back(c.values[2]);
        ASSERT_EQ(z.size(), d.z.size());
        for (std::size_t i = 0; i < z.size(); ++i) EXPECT_NEAR(z[i], d.z[i], 1e-12);
    }

    // Refused, the turn leaves the copy where COPY put it.
    load(kCopyModel);
    ASSERT_EQ(run("name BRACKET\nelement 5\nyes\n"), 0);
    const std::string copied = hm::print(model());
    load(kCopyModel);
    ASSERT_EQ(run("name BRACKET\nelement 5\nitem 1 3\nitem 6 2\nelement 7\nkey 90\nno\nyes\n"), 0);
    EXPECT_EQ(hm::print(model()), copied);
}

}  // namespace
