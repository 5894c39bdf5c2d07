// Changing the plane of a view: mirrored after confirmation, or given the origin and axes of a
// picked plane (the isometric and principal planes with their fixed axes); the plane-definition
// test and the normal arrow turned round.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "host/drafting/draft_elements.h"
#include "host/drafting/records.h"
#include "host/drafting/view_records.h"
#include "host/model/internal.h"
#include "viewgen/dialogue/plane_areas.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using viewtest::kModel;
using PlaneChangeStep = int (*)();
namespace hd = host::dialogue;
using V3 = std::array<double, 3>;

// The steps change the plane element of the view in place, so its number is read once in SetUp and
// axes() reads the new geometry through it. Input goes in through the dialogue fields; results are
// seen in that element, in the view's record and in the messages. The steps called here return 0
// even after a failure, apart from the plane test A1TEPL, so a return value alone proves little.
class PlaneChange : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n",
              {"VAR_VIEW", "VAR_PLAN", "VAR_UPDA", "VAR_DRXE", "PLND_CMD", "PLN_NEW1", "SELSPACE", "CONF_INV", "PLANE1",
               "PLN_NEUF", "PLNRENDU", "IND_NEC", "DAT_NEC", "VAR_POIN"});
        view_ = views().at(0);
        viewgen_plane_ = plane_of_view();
        put("VAR_VIEW", view_);
        put("VAR_PLAN", viewgen_plane_);
        // With 1 a changed plane is answered by message 21006. The update test puts 2 instead and
        // expects 21007.
        put("VAR_UPDA", 1);
        put("VAR_DRXE", 2);
    }
    int plane_of_view() const {
        int draft, ws, filter, plane = 0, axis, mirror, flag, ier = 0;
        double scale, angle, origin[2], frame[4];
        EXPECT_EQ(girvie(&kModel, &view_, &draft, &ws, &filter, &plane, &axis, &scale, &mirror, &angle, origin, frame,
                         &flag, &ier),
                  0);
        return plane;
    }
    // gicdvi takes scale, mirror, origin and frame along with the angle, so they are given fixed
    // values here and the angle is what differs between calls.
    static void turn_view(int view, double angle) {
        const double origin[2] = {0, 0}, frame[4] = {-50, 50, 50, -50}, scale = 1;
        int ier = 0, flag = 0, mirror = 0;
        ASSERT_EQ(gicdvi(&kModel, &view, &scale, &mirror, &angle, origin, frame, &flag, &ier), 0);
    }
    // A plane element of origin o and axes u, v: nine values by rows.
    static int picked_plane(const V3& o, const V3& u, const V3& v) {
        std::vector<host::model::Word> w;
        // Each row holds one coordinate of the origin, of u and of v. For o (1, 2, 3), u (r, r, 0)
        // and v (0, 0, 1) the nine words are 1, r, 0, then 2, r, 0, then 3, 0, 1.
        for (int row = 0; row < 3; ++row)
            for (double x : {o[std::size_t(row)], u[std::size_t(row)], v[std::size_t(row)]})
                w.push_back(host::model::real_word(x));
        int e = 0;
        EXPECT_EQ(host::model::add_element(*host::model::slot(kModel), host::model::kind::kPlane, 1, w, &e), 0);
        return e;
    }
    // Sets the field's element and its single integer value to the same number, so a step finds
    // the same element whichever of the two it reads.
    static void pick(const char* key, int elem) {
        hd::Field* f = hd::fields().by_key(key);
        f->element = elem;
        f->values.assign(1, hd::Value{hd::kInteger, elem, 0, ""});
    }
    struct Axes {
        V3 o, u, v;
    };
    Axes axes() const {
        Axes a{};
        int ier = 0;
        EXPECT_EQ(gcrbpl(&kModel, &viewgen_plane_, a.o.data(), a.u.data(), a.v.data(), &ier), 0);
        return a;
    }
    static void expect_near(const V3& a, const V3& b) {
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-12) << i;
    }
    static PlaneChangeStep step(const char* name) {
        const auto f = viewtest::step_address<PlaneChangeStep>(name);
        EXPECT_TRUE(f) << name;
        return f;
    }
    bool shown(int number) const {
        return std::any_of(messages_.begin(), messages_.end(), [number](const std::string& m) {
            return viewtest::shows(m, number);
        });
    }
    std::string all() const {
        std::string s;
        for (const auto& m : messages_) s += m + "\n";
        return s;
    }
    int view_ = 0, viewgen_plane_ = 0;
};

TEST_F(PlaneChange, APickedPlaneGivesItsOriginAndAxes) {
    const double r = 1.0 / std::sqrt(2.0), q = 1.0 / std::sqrt(6.0);
    const struct {
        const char* name;
        V3 o, u, v, new_u, new_v;
    } cases[] = {
        // Through the origin, its normal along -(1, 1, 1): the fixed isometric axes.
        {"isometric", {0, 0, 0}, {r, -r, 0}, {-q, -q, 2 * q}, {-r, r, 0}, {-q, -q, 2 * q}},
        {"parallel to YZ", {5, 6, 7}, {0, 0.6, 0.8}, {0, 0.8, -0.6}, {0, 1, 0}, {0, 0, 1}},
        {"parallel to ZX", {5, 6, 7}, {0.6, 0, 0.8}, {0.8, 0, -0.6}, {0, 0, 1}, {1, 0, 0}},
        {"parallel to XY", {5, 6, 7}, {0.6, 0.8, 0}, {0.8, -0.6, 0}, {1, 0, 0}, {0, 1, 0}},
        // Any other plane: its axes, the second first.
        {"oblique", {1, 2, 3}, {r, r, 0}, {0, 0, 1}, {0, 0, 1}, {r, r, 0}},
    };
    // The view's plane is not put back between cases, because the picked plane determines both
    // origin and axes. A plane parallel to YZ with u (0, 0.6, 0.8) still gives (0, 1, 0) and (0,
    // 0, 1): the turn of its own axes is dropped, while its origin (5, 6, 7) is kept.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        pick("PLND_CMD", picked_plane(c.o, c.u, c.v));
        EXPECT_EQ(step("A1TMP1")(), 0);
        const Axes a = axes();
        expect_near(a.o, c.o);
        expect_near(a.u, c.new_u);
        expect_near(a.v, c.new_v);
        EXPECT_TRUE(shown(21006)) << all();
    }
}

TEST_F(PlaneChange, AnImmediateUpdateMarksTheViewForComputation) {
    put("VAR_UPDA", 2);
    put("IND_NEC", 1);
    put("DAT_NEC", 20261228);
    pick("PLND_CMD", picked_plane({1, 2, 3}, {0.6, 0.8, 0}, {0.8, -0.6, 0}));
    EXPECT_EQ(step("A1TMP1")(), 0);
    EXPECT_TRUE(shown(21007)) << all();
    // The date starts at 0, so the value checked below must have been carried from DAT_NEC into
    // the view's record.
    int indicator = -1, date = 0, ier = 0;
    ASSERT_EQ(a10rvi(&kModel, &view_, &indicator, &date, &ier), 0);
    EXPECT_EQ(date, 20261228);
}

TEST_F(PlaneChange, TheMirrorTurnsWithTheView) {
    const struct {
        double angle;
        V3 u, v;
    } cases[] = {{0, {-1, 0, 0}, {0, 1, 0}}, {90, {1, 0, 0}, {0, -1, 0}}, {45, {0, 1, 0}, {1, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        messages_.clear();
        int ier = 0;
        // The mirror alters the plane element itself. Without this reset the case for 90 degrees
        // would start from the (-1, 0, 0) left by the first one.
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        ASSERT_EQ(gicbpe(&kModel, &viewgen_plane_, o, x, y, &ier), 0);
        turn_view(view_, c.angle);
        // This is the confirmation; the next test leaves it out and expects message 20119 or
        // silence instead.
        put("CONF_INV", 1);
        EXPECT_EQ(step("A1TMP0")(), 0);
        const Axes a = axes();
        expect_near(a.u, c.u);
        expect_near(a.v, c.v);
        EXPECT_TRUE(shown(21006)) << all();
    }
}

TEST_F(PlaneChange, WithoutConfirmationTheMirrorWaitsOrIsRefused) {
    const Axes before = axes();
    // A view without its making record: nothing is done and nothing said.
    EXPECT_EQ(step("A1TMP0")(), 0);
    EXPECT_TRUE(messages_.empty()) << all();
    // A view made with the record's second value 1 needs the confirmation.
    const char blank[1] = {' '};
    const int type = 1, len = 0, display = 0, size = 80;
    int ier = 0;
    // The closing 1, 8, 8 are the lengths of the three character arguments, passed by value after
    // the others in the Fortran manner.
    ASSERT_EQ(a10cop(&kModel, &view_, &type, blank, &len, &display, "IEXACTP ", "IGRATT  ", &size, &ier, 1, 8, 8), 0);
    EXPECT_EQ(step("A1TMP0")(), 0);
    EXPECT_TRUE(shown(20119)) << all();
    const Axes after = axes();
    expect_near(after.u, before.u);
    expect_near(after.v, before.v);
}

TEST_F(PlaneChange, AFailureLeavesThePlaneAsItWas) {
    const int picked = picked_plane({1, 2, 3}, {0.6, 0.8, 0}, {0.8, -0.6, 0});
    const Axes before = axes();
    viewtest::sweep(
        {"GMIKEY", "GMIQVA", "GIRIDE", "GIRTOL", "GMISEL", "GIRMAT", "GICBPE", "GCRBPL", "GIRVIE", "A10RCA"},
        [&] {
            int ier = 0;
            // Puts the plane back before each run, so that a change made by one run cannot pass
            // for the result of the next.
            ASSERT_EQ(gicbpe(&kModel, &viewgen_plane_, before.o.data(), before.u.data(), before.v.data(), &ier), 0);
            pick("PLND_CMD", picked);
            messages_.clear();
        },
        [&](int*) { return step("A1TMP1")(); },
        [&](int r, int, const char* routine) {
            // The step answers 0 although it failed; the message with 9708 and the unchanged axes
            // are what show the failure.
            EXPECT_EQ(r, 0);
            const Axes a = axes();
            expect_near(a.o, before.o);
            expect_near(a.u, before.u);
            expect_near(a.v, before.v);
            EXPECT_TRUE(shown(9708)) << routine << "\n" << all();
        });
}

TEST_F(PlaneChange, TheSelectionOfTheNewPlaneIsHandedOn) {
    const int plane = picked_plane({0, 0, 0}, {1, 0, 0}, {0, 0, 1});
    pick("PLN_NEUF", plane);
    EXPECT_EQ(step("A1TMP2")(), 0);
    EXPECT_EQ(hd::fields().by_key("PLNRENDU")->element, plane);
}

// The plane-definition areas: the origin point, the normal arrow along -z (20 long), the second
// arrow along x when asked for.
class PlaneDefinitionArrows : public PlaneChange {
protected:
    // The areas are the host's, kept across tests: they go with the test that made them.
    void TearDown() override {
        for (const char* area : {"**VLKPL1", "**VLKPL2"}) {
            const host::Name8 a(area);
            int ier = 0;
            giadel(a.data(), &ier, a.size());
        }
        guerjo();
        ViewTest::TearDown();
    }
    // The arrows are elements of the model, while the areas hold just their numbers and the normal
    // vector. The two have to agree, because the steps find the arrows through the areas.
    void make_areas(bool second) {
        int ier = 0;
        const double o[3] = {1, 2, 3};
        ASSERT_EQ(giwpt(&kModel, o, &origin_, &ier), 0);
        // The normal arrow starts along +z and points to -z after one turn.
        const double n[3] = {0, 0, 20}, x[3] = {20, 0, 0};
        const int style = 0, colour = 4;
        ASSERT_EQ(gcwtve(&kModel, &origin_, n, &style, &colour, &normal_, &ier), 0);
        // 0 stands for no second arrow and goes into the area as such.
        second_ = 0;
        if (second) {
            ASSERT_EQ(gcwtve(&kModel, &origin_, x, &style, &colour, &second_, &ier), 0);
        }
        // The empty braces zero the whole structure, so the flip toggle starts at 0.
        viewgen::PlaneWords w{};
        w.normal_arrow = normal_;
        w.origin_point = origin_;
        w.second_arrow = second_;
        viewgen::PlaneVector pv{};
        // The same z component as the arrow above; the tests check that vector and toggle change
        // together.
        pv.normal[2] = 20.0;
        write("**VLKPL1", &w, int(sizeof w));
        write("**VLKPL2", &pv, int(sizeof pv));
    }
    static void write(const char* area, const void* bytes, int length) {
        const host::Name8 name(area);
        int ier = 0;
        ASSERT_EQ(giawri(name.data(), &length, bytes, &ier, name.size()), 0);
    }
    static void read(viewgen::PlaneWords* w, viewgen::PlaneVector* pv) {
        const host::Name8 a("**VLKPL1"), b("**VLKPL2");
        const int la = int(sizeof *w), lb = int(sizeof *pv), offset = 0;
        int ier = 0;
        ASSERT_EQ(giarea(a.data(), &la, &offset, w, &ier, a.size()), 0);
        ASSERT_EQ(giarea(b.data(), &lb, &offset, pv, &ier, b.size()), 0);
    }
    // End point minus start point: an arrow from (1, 2, 3) to (1, 2, -17) gives (0, 0, -20). A
    // line without exactly two points is reported and gives a zero vector, so nothing is read past
    // its end.
    static V3 direction(int arrow) {
        const auto line = host::model::element_polyline(*host::model::slot(kModel), arrow);
        EXPECT_EQ(line.size(), 2u);
        if (line.size() != 2) return {};
        return {line[1][0] - line[0][0], line[1][1] - line[0][1], line[1][2] - line[0][2]};
    }
    static bool exists(int elem) { return host::model::record(*host::model::slot(kModel), elem) != nullptr; }
    int origin_ = 0, normal_ = 0, second_ = 0;
};

TEST_F(PlaneDefinitionArrows, TheNormalTurnsRoundAndTheToggleFlips) {
    for (const char* name : {"A1TFLS", "A1TFL1"}) {
        SCOPED_TRACE(name);
        // A1TFL1 turns both arrows, A1TFLS the normal arrow alone.
        const bool both = std::string(name) == "A1TFL1";
        make_areas(true);
        EXPECT_EQ(step(name)(), 0);
        EXPECT_TRUE(messages_.empty()) << all();
        viewgen::PlaneWords w{};
        viewgen::PlaneVector pv{};
        read(&w, &pv);
        EXPECT_EQ(int(w.flip), 1);
        // An arrow is not turned in place: a new element takes over and the old one is erased, so
        // the number in the area has to change with it.
        EXPECT_NE(int(w.normal_arrow), normal_);
        EXPECT_FALSE(exists(normal_));
        expect_near(direction(w.normal_arrow), {0, 0, -20});
        EXPECT_EQ(double(pv.normal[2]), -20.0);
        if (both) {
            EXPECT_NE(int(w.second_arrow), second_);
            expect_near(direction(w.second_arrow), {-20, 0, 0});
        } else {
            EXPECT_EQ(int(w.second_arrow), second_);
        }
        // Turned back, the toggle comes back to 0.
        EXPECT_EQ(step("A1TFLS")(), 0);
        read(&w, &pv);
        EXPECT_EQ(int(w.flip), 0);
        EXPECT_EQ(double(pv.normal[2]), 20.0);
        guerjo();
        // The next name builds its own areas, which must not start from those of this one.
        for (const char* area : {"**VLKPL1", "**VLKPL2"}) {
            const host::Name8 a(area);
            int ier = 0;
            giadel(a.data(), &ier, a.size());
        }
        guerjo();
    }
}

// A turn of the arrows that fails anywhere leaves the areas naming arrows that stand, so that the
// next turn works; the arrows it made and did not keep go.
TEST_F(PlaneDefinitionArrows, AFailedTurnOfTheArrowsLeavesTheAreasUsable) {
    const auto drop_areas = [] {
        for (const char* area : {"**VLKPL1", "**VLKPL2"}) {
            const host::Name8 a(area);
            int ier = 0;
            giadel(a.data(), &ier, a.size());
        }
        guerjo();
    };
    viewtest::sweep(
        {"GCWTVE", "GIRMAT", "GIDELT", "GIITNP", "GIAMOD"},
        [&] {
            // Before the first run there are no areas yet; the error number of the deletion is not
            // looked at.
            drop_areas();
            make_areas(true);
        },
        [&](int*) { return step("A1TFL1")(); },
        [&](int r, int, const char*) {
            EXPECT_EQ(r, 0);
            viewgen::PlaneWords w{};
            viewgen::PlaneVector pv{};
            read(&w, &pv);
            // Whichever call failed, the area must not name an erased arrow.
            EXPECT_TRUE(exists(w.normal_arrow));
            EXPECT_TRUE(exists(w.second_arrow));
            // Toggle and vector have to tell the same story: 1 with -20, or 0 with another value.
            // A turn that stopped between the two would break this.
            EXPECT_EQ(int(w.flip) == 1, double(pv.normal[2]) == -20.0);
            // Drops the messages of the failed turn, so that the check below sees those of the
            // second turn alone.
            messages_.clear();
            EXPECT_EQ(step("A1TFL1")(), 0);
            EXPECT_TRUE(messages_.empty()) << all();
        });
}

TEST_F(PlaneDefinitionArrows, ThePlaneTestAnswersWhetherAPlaneIsBeingDefined) {
    // No plane being defined: refused, without a message.
    EXPECT_EQ(step("A1TEPL")(), 1);
    EXPECT_TRUE(messages_.empty()) << all();
    make_areas(false);
    // Here 1 is an answer and not an error: the areas alone are not enough while PLANE1 is empty.
    // Once the field is filled the answer is 0.
    EXPECT_EQ(step("A1TEPL")(), 1);
    pick("PLANE1", 7);
    EXPECT_EQ(step("A1TEPL")(), 0);
    EXPECT_TRUE(messages_.empty()) << all();
}

TEST_F(PlaneDefinitionArrows, TheElementOfTheNewPlaneIsErased) {
    int ier = 0, point = 0;
    const double p[3] = {4, 5, 6};
    ASSERT_EQ(giwpt(&kModel, p, &point, &ier), 0);
    // The field names a point here and not a plane; the step erases the element it finds there.
    pick("PLN_NEW1", point);
    EXPECT_EQ(step("A1TDPL")(), 0);
    EXPECT_FALSE(exists(point));
}

}  // namespace
