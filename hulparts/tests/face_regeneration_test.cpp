// Faces regenerated after their web or their own offset and angle changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/extract/piping_tables.h"
#include "host/journal/journal.h"
#include "host/ship/face_services.h"
#include "host/ship/member_services.h"
#include "host/ship/part_refresh.h"
#include "host/ship/plate_services.h"
#include "model_geometry.h"
#include "ship_fixture.h"

namespace hulparts_test {
namespace {

const host::Bound<int(const int*, const int*, const char*, int*, std::size_t)> sh2updf1{"HULPARTS", "SH2UPDF1"};
const host::Bound<int(const int*, const int*, const char*, const double*, const double*, const double*,
                      const double*, const double*, int*, std::size_t)>
    sh2updfa{"HULPARTS", "SH2UPDFA"};
const host::Bound<int(const int*, const int*, const char*, int*, std::size_t)> sh2updf2{"HULPARTS", "SH2UPDF2"};

// The support's extent: the face's thickness, and with the free edge's offset (100) its welded
// length.
constexpr double kExtent = 20.0;

class FaceRegeneration : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        host::extract::reset_piping_tables();
        ship_objects::define_class("F2CXLPLA");
        for (const char* c : {"F2CXBOUN", "F2CXBOUS", "F2CXATTD"}) ship_objects::define_class(c, "F2CXLPLA");
        const Deck d = deck();
        s_ = stiffener(d);
        recomputable(s_);
        host::ship::set_part_type(kModel, s_.member, "J7FACTY0");
        host::ship::set_support_reference(kModel, s_.member, d.plate);
        host::ship::set_extent(kModel, d.plate, kExtent);
        ship_objects::checkpoint();
    }
    void TearDown() override {
        host::extract::reset_piping_tables();
        ShipFixture::TearDown();
    }
    struct Run {
        int result = -1, ier = -1;
    };
    Run regenerate(double o0, double o1, double a0, double a1, double s = 0) {
        Run r;
        r.result = sh2updfa(&kModel, &s_.member, "F8MEMPHY", &s, &o0, &o1, &a0, &a1, &r.ier, 8);
        return r;
    }
    static bool was_called(const char* routine) {
        const auto& c = host::journal::calls();
        return std::any_of(c.begin(), c.end(), [&](const auto& k) { return k.routine == routine; });
    }
    static void record_calls() {
        host::journal::reset();
        host::journal::record(true);
    }
    Stiffener s_;
};

TEST_F(FaceRegeneration, TheClassChoosesTheRegeneration) {
    // A member face has its edge offsets recomputed from its section; any other is regenerated.
    const struct {
        const char* cls;
        bool member_path;
    } cases[] = {{"F8MEMPHY", true}, {"F2BPLATE", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        record_calls();
        int ier = -1;
        sh2updf1(&kModel, &s_.member, c.cls, &ier, 8);
        // The first call after the class test tells the two apart.
        const auto& calls = host::journal::calls();
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[0].routine, "GJ0PTO");
        EXPECT_EQ(calls[1].routine, c.member_path ? "F8RKWD" : "GIRTOL");
        guerjo();
    }
}

TEST_F(FaceRegeneration, APartThatIsNoFaceIsLeftAlone) {
    host::ship::set_part_type(kModel, s_.member, "J7LONGI");
    record_calls();
    const Run r = regenerate(0, 30, 0, 0.5);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.ier, 0);
    EXPECT_FALSE(was_called("SH2XRUF"));
}

TEST_F(FaceRegeneration, TheFaceMustStayClearOfItsWeb) {
    // Welded length L = 100 + 20, thickness t = 20; unchanged angle: distance o1 - (L / 2 - t / 2) =
    // o1 - 50. With a1 the distance is o1 c - (L c c / 2 - t / 2), c = |cos a1|, as L is scaled by c.
    const double a = 1.0, c = std::fabs(std::cos(a));
    const double clear_at = (120.0 * c * c * 0.5 - kExtent * 0.5) / c;
    const struct {
        const char* what;
        double o0, o1, a0, a1;
        int ier;
    } cases[] = {
        {"well clear", 0, 60, 0, 0, 0},
        {"just clear", 0, 50.02, 0, 0, 0},
        {"on the least distance", 0, 50.01, 0, 0, 110111},
        {"into the web", 0, 40, 0, 0, 110111},
        {"an angle alone", 0, 0, 0, a, 110111},
        {"an angle with offset just clear", 0, clear_at + 0.02 / c, 0, a, 0},
        {"an angle with offset just short", 0, clear_at + 0.005 / c, 0, a, 110111},
        // Nothing changed: no distance is checked.
        {"no change", 0, 0, 0, 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const Run r = regenerate(k.o0, k.o1, k.a0, k.a1);
        EXPECT_EQ(r.result, k.ier ? 1 : 0);
        EXPECT_EQ(r.ier, k.ier);
        guerjo();
    }
}

TEST_F(FaceRegeneration, AChangeThatIsNoNumberIsRefused) {
    // A value that is no number would be written as it is; a face that stood square to its web
    // has no width left to scale up. Either fails as a face that cannot stand clear, nothing rebuilt.
    host::ship::set_member_end(kModel, s_.member, 2, 3, "SNIPED");
    const double square = std::acos(0.0), nan = std::nan(""), inf = HUGE_VAL;
    const struct {
        const char* what;
        double o0, o1, a0, a1, s;
    } cases[] = {
        {"turned from square", 0, 60, square, 0.5, 0},
        {"an angle that is no number", 0, 60, 0, nan, 0},
        {"an offset that is no number", 0, nan, 0, 0.5, 0},
        {"an endless offset", 0, inf, 0, 0.5, 0},
        {"an endless shift", 0, 0, 0, 0, inf},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        record_calls();
        const Run r = regenerate(k.o0, k.o1, k.a0, k.a1, k.s);
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.ier, 110111);
        EXPECT_FALSE(was_called("SH2XMOP"));
        guerjo();
    }
}

TEST_F(FaceRegeneration, AFailureWritesTheDebugLineWhenDebuggingIsOn) {
    for (bool debug : {false, true}) {
        host::ship::set_debug(debug);
        testing::internal::CaptureStdout();
        const Run r = regenerate(0, 40, 0, 0);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(r.result, 1);
        // The supports' own tolerated failure may write its line first.
        const std::string line = ">>>   sh2updfa sort en erreur :110111\n";
        EXPECT_EQ(out.size() >= line.size() && out.compare(out.size() - line.size(), line.size(), line) == 0, debug)
            << out;
        guerjo();
    }
    host::ship::set_debug(false);
}

TEST_F(FaceRegeneration, AMemberFaceHasItsConnectionsAndEndsRebuilt) {
    host::ship::set_member_end(kModel, s_.member, 2, 3, "SNIPED");
    record_calls();
    const Run r = regenerate(0, 60, 0, 0);
    ASSERT_EQ(r.result, 0) << r.ier;
    EXPECT_TRUE(was_called("SH2XMOP"));
    // A blank end needs nothing; the sniped one is done again.
    int calls = 0;
    for (const auto& c : host::journal::calls()) calls += c.routine == "SH2XMOP";
    EXPECT_EQ(calls, 1);
}

TEST_F(FaceRegeneration, AFailureHoldsNothing) {
    // Every stack made is freed, and the current plane is the one before, however the call ends.
    int plane = 0, ier = 0;
    girbpl(&kModel, &plane, &ier);
    each_call_failing([&](const std::string& routine, int) {
        const Run r = regenerate(0, 60, 0, 0.2);
        call_made();
        if (r.result) {
            EXPECT_NE(r.ier, 0) << routine;
        }
        EXPECT_EQ(host::live_lists(), lists_before_) << routine;
        int now = 0, e = 0;
        girbpl(&kModel, &now, &e);
        EXPECT_EQ(now, plane) << routine;
    });
}

TEST_F(FaceRegeneration, MemberFaceEdgesFollowTheSection) {
    // The welded edge's limit names the deck: the part of that name, whose extent is declared.
    int ier = -1;
    const int limit = ship_objects::create(kModel, "F2BPLATE", &ier, {}, "DECK-1");
    ASSERT_NE(limit, 0) << ier;
    ship_objects::checkpoint();
    host::ship::set_extent(kModel, limit, 12.0);
    host::ship::set_keyword(kModel, s_.member, "D", 200.0);
    host::ship::set_member_end(kModel, s_.member, 1, 4, "SNIPED");
    host::ship::set_member_end(kModel, s_.member, 2, 5, "CUT");
    const std::size_t applied = host::ship::ends_applied().size();
    ier = -1;
    ASSERT_EQ(sh2updf2(&kModel, &s_.member, "F8MEMPHY", &ier, 8), 0) << ier;
    EXPECT_EQ(ier, 0);
    ASSERT_EQ(host::ship::ends_applied().size(), applied + 2);
    const auto& first = host::ship::ends_applied()[applied];
    const auto& second = host::ship::ends_applied()[applied + 1];
    EXPECT_EQ((std::vector<int>{first.end, first.word, second.end, second.word}), (std::vector<int>{1, 4, 2, 5}));
    EXPECT_EQ(host::rtrim(second.end_word), "CUT");
}

TEST_F(FaceRegeneration, AMemberFaceFailureHoldsNothing) {
    host::ship::set_member_end(kModel, s_.member, 1, 4, "SNIPED");
    each_call_failing([&](const std::string& routine, int) {
        int ier = 0;
        const int result = sh2updf2(&kModel, &s_.member, "F8MEMPHY", &ier, 8);
        call_made();
        if (result) {
            EXPECT_NE(ier, 0) << routine;
        }
        EXPECT_EQ(host::live_lists(), lists_before_) << routine;
    });
}

// A plate face with four limit edges bounded by other plates, its contour declared for faces.
class PlateFaceRegeneration : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        face_ = object("F2BPLATE", "FACE-1");
        host::ship::set_thickness(kModel, face_, 10.0, -1);
        host::ship::set_part_type(kModel, face_, "J7FACTY0");
        std::array<int, 9> flagged{};
        flagged[1] = flagged[6] = 1;
        std::array<int, 4> limiting{};
        for (std::size_t i = 0; i < 4; ++i) {
            edges_[i] = object("F2PLIMIT", "FACE-1-E" + std::to_string(i + 1));
            set_number(edges_[i], static_cast<int>(i) + 1);
            host::ship::set_design_words(kModel, edges_[i], 3, flagged);
            limiting[i] = object("F2BPLATE", "LIM-" + std::to_string(i + 1));
        }
        host::ship::set_sides(kModel, face_, {limiting[0], limiting[1], limiting[2], limiting[3]},
                              {edges_[0], edges_[1], edges_[2], edges_[3]});
        const int support = object("F2BPLATE", "WEB-1");
        host::ship::set_support_reference(kModel, face_, support);
        host::ship::set_extent(kModel, support, 40.0);
        host::ship::set_plate_contour(1, {space_line({0, 0, 0}, {500, 0, 0}), space_line({500, 0, 0}, {500, 40, 0}),
                                          space_line({500, 40, 0}, {0, 40, 0}), space_line({0, 40, 0}, {0, 0, 0})});
        ship_objects::checkpoint();
    }
    int face_ = 0;
    std::array<int, 4> edges_{};
};

TEST_F(PlateFaceRegeneration, ItsLimitEdgesTakeTheNewContour) {
    const struct {
        const char* what;
        double o1, a1;
    } cases[] = {{"nothing changed", 0, 0}, {"an offset change", 25, 0}, {"an angle change", 30, 0.3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int followed = host::ship::dependents_followed(kModel, face_);
        const int regenerated = host::ship::regenerations(kModel, face_);
        const int elements = live_elements();
        double zero = 0, o1 = c.o1, a1 = c.a1;
        int ier = -1;
        ASSERT_EQ(sh2updfa(&kModel, &face_, "F2BPLATE", &zero, &zero, &o1, &zero, &a1, &ier, 8), 0) << ier;
        EXPECT_EQ(ier, 0);
        for (int edge : edges_) EXPECT_NE(host::ship::limit_geometry(kModel, edge), 0) << edge;
        EXPECT_EQ(host::ship::dependents_followed(kModel, face_), followed + 1);
        EXPECT_EQ(host::ship::regenerations(kModel, face_), regenerated + 1);
        // The contour's curves are erased; each limit keeps its own copy.
        EXPECT_LE(live_elements(), elements + 4);
    }
}

TEST_F(PlateFaceRegeneration, AFailureHoldsNothing) {
    int plane = 0, ier = 0;
    girbpl(&kModel, &plane, &ier);
    each_call_failing([&](const std::string& routine, int) {
        double zero = 0, o1 = 25;
        int e = 0;
        const int result = sh2updfa(&kModel, &face_, "F2BPLATE", &zero, &zero, &o1, &zero, &zero, &e, 8);
        call_made();
        if (result) {
            EXPECT_NE(e, 0) << routine;
        }
        EXPECT_EQ(host::live_lists(), lists_before_) << routine;
        int now = 0;
        girbpl(&kModel, &now, &e);
        EXPECT_EQ(now, plane) << routine;
    });
}

TEST_F(PlateFaceRegeneration, ARefusedContourIsTriedOnceMoreOnTheOtherSide) {
    host::journal::reset();
    host::journal::record(true);
    host::journal::fail("SH2CONT", 9100, 1);
    double zero = 0;
    int ier = -1;
    EXPECT_EQ(sh2updfa(&kModel, &face_, "F2BPLATE", &zero, &zero, &zero, &zero, &zero, &ier, 8), 0);
    EXPECT_EQ(ier, 0);
    int calls = 0;
    for (const auto& k : host::journal::calls()) calls += k.routine == "SH2CONT";
    EXPECT_EQ(calls, 2);
    for (int edge : edges_) EXPECT_NE(host::ship::limit_geometry(kModel, edge), 0) << edge;
}

}  // namespace
}  // namespace hulparts_test
