// Cutouts cut into the deck and its stiffener from a square contour: the cutout object, its
// representation, limits and placement values, the contour placed on the part's support, a
// cutout given a new contour, free parts and bad contours.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host/ship/cutout_services.h"
#include "host/ship/free_parts.h"
#include "host/ship/member_services.h"
#include "host/ship/plate_family.h"
#include "ship_fixture.h"

namespace cutouts_test {

namespace objects = host::objects;

const host::Bound<int(const int*, const int*, const char*, const int*, int*, int*, int*, std::size_t)> gj7aup{
    "HULPARTS", "GJ7AUP"};
const host::Bound<int(const int*, const int*, const char*, const int*, const int*, int*, int*, std::size_t)> gj7mup{
    "HULPARTS", "GJ7MUP"};

class Cutouts : public hulparts_test::ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        for (const char* c : {"F2UNSHOL", "F3DGRAPH"}) objects::define_class(c);
        objects::define_group("LABEL", {{"LABEL", objects::Type::kText, 72}});
        d_ = deck();
        s_ = stiffener(d_);
        // The deck stands on z 0; the stiffener's web on y 0, its flange 50 wide.
        host::ship::set_part_support(kModel, d_.plate, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1});
        host::ship::set_part_support(kModel, s_.member, {0, 0, 0, 1, 0, 0, 0, 0, 1}, {0, 1, 0});
        host::ship::set_location(kModel, s_.member, {1, 0, 0, 0, 0, 1}, {0, 1, 0});
        host::ship::set_keyword(kModel, s_.design, "BF", 50.0);
        objects::checkpoint();
    }
    void TearDown() override {
        int ier = 0;
        if (contour_) gusend(&contour_, &ier);
        if (limits_) gusend(&limits_, &ier);
        ShipFixture::TearDown();
    }
    static int line(const std::array<double, 3>& a, const std::array<double, 3>& b) {
        int e = 0, ier = 0;
        const int ends = 1;
        EXPECT_EQ(gcwln(&kModel, a.data(), &ends, b.data(), &ends, &e, &ier), 0);
        return e;
    }
    // A square of side 100 from (x, y) at height z, in the plane z (plate) or y (member).
    int square(double x, double y, double z, bool across = false) {
        int ier = 0;
        const int four = 4;
        if (contour_) gusend(&contour_, &ier);
        gusini(&four, &contour_, &ier);
        std::vector<std::array<double, 3>> p = {{x, y, z}, {x + 100, y, z}, {x + 100, y + 100, z}, {x, y + 100, z}};
        if (across)
            for (auto& q : p) q = {q[0], z, q[1]};
        given_.clear();
        for (std::size_t i = 0; i < 4; ++i) {
            const int e = line(p[i], p[(i + 1) % 4]);
            given_.push_back(e);
            unsigned char w[4];
            host::store_be32(w, static_cast<std::uint32_t>(e));
            int at = 0;
            guspus(&contour_, w, &at, &ier);
        }
        return contour_;
    }
    int add(int part, const char* cls, int* cutout, int* ier) {
        int stack = contour_;
        if (limits_) {
            int e = 0;
            gusend(&limits_, &e);
        }
        return gj7aup(&kModel, &part, cls, &stack, cutout, &limits_, ier, 8);
    }
    static bool shown(int e) {
        int show = -1, pick = -1, colour = 0, reserved = 0, width = 0, type = 0, ier = 0;
        girvis(&kModel, &e, &show, &pick, &colour, &reserved, &width, &type, &ier);
        return show == 1;
    }
    static bool pickable(int e) {
        int show = -1, pick = -1, colour = 0, reserved = 0, width = 0, type = 0, ier = 0;
        girvis(&kModel, &e, &show, &pick, &colour, &reserved, &width, &type, &ier);
        return pick == 1;
    }
    // Live elements but the components of solids, which the store keeps with its solids' tree.
    static int kept_elements() {
        host::model::Model& m = *host::model::slot(kModel);
        int n = 0;
        for (int e = 1; e <= m.elements(); ++e) {
            const host::model::Word* r = host::model::record(m, e);
            if (!r) continue;
            const host::model::Header h = host::model::header(r);
            n += !(h.type == 17 && h.form == 3);
        }
        return n;
    }
    // Elements no object stands for, but solid components, the contour the test gave and the
    // bodies a part's graphic holds.
    int loose_elements() const {
        host::model::Model& m = *host::model::slot(kModel);
        int n = 0;
        const auto applied = [](int e) {
            for (const auto& pair : host::ship::bodies_applied())
                if (pair.second == e) return true;
            return false;
        };
        for (int e = 1; e <= m.elements(); ++e) {
            const host::model::Word* r = host::model::record(m, e);
            if (!r || objects::find({kModel, e}) || std::find(given_.begin(), given_.end(), e) != given_.end() ||
                applied(e))
                continue;
            const host::model::Header h = host::model::header(r);
            n += !(h.type == 17 && h.form == 3) && h.type != 40;
        }
        return n;
    }
    static bool alive(int e) { return host::model::record(*host::model::slot(kModel), e) != nullptr; }
    static int representation_of(int cutout) {
        const std::vector<objects::Ref> r = objects::related({kModel, cutout}, "HAS", "HAS_GRPH");
        return r.size() == 1 ? r.front().object : 0;
    }
    static std::vector<int> members_of(int representation) {
        std::vector<int> out;
        for (const objects::Ref& r : objects::related({kModel, representation}, "HAS", "HAS_GRPH"))
            out.push_back(r.object);
        return out;
    }
    std::vector<int> limit_objects() const { return words(limits_); }
    static std::array<double, 3> start_of(int curve) {
        unsigned char w[72];
        int ier = 0;
        const int n = 9;
        girmat(&kModel, &curve, &n, w, &ier);
        std::array<double, 9> v{};
        for (std::size_t i = 0; i < 9; ++i) v[i] = host::load_be_f64(w + 8 * i);
        return {v[0], v[1], v[2]};
    }

    // The calls of a call that succeeds, each then made to fail in turn; the contour is made
    // afresh before the fault is set, since the call uses it up. A failure fails the call and
    // leaves nothing it made for itself; the placed contour stays once limits are made of it,
    // and a cutting body applied to the part's graphic stays with it.
    template <typename Call>
    void sweep(Call call) {
        square(20, 30, 5);
        host::journal::reset();
        host::journal::record(true);
        int ier = 0;
        ASSERT_EQ(call(&ier), 0) << ier;
        const std::vector<host::journal::Call> calls = host::journal::calls();
        host::journal::reset();
        objects::rollback();
        ASSERT_FALSE(calls.empty());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            int nth = 0;
            for (std::size_t k = 0; k <= i; ++k) nth += calls[k].routine == calls[i].routine;
            const std::string& routine = calls[i].routine;
            square(20, 30, 5);
            const int before = loose_elements();
            const std::size_t applied_before = host::ship::bodies_applied().size();
            host::journal::fail(routine, 9100, nth);
            ier = 0;
            const int r = call(&ier);
            host::journal::reset();
            const int left = loose_elements() - before;
            // Read before the roll-back, which takes the application back with the objects.
            std::vector<std::pair<int, int>> dangling;
            const auto& applied = host::ship::bodies_applied();
            for (std::size_t k = applied_before; k < applied.size(); ++k)
                if (!alive(applied[k].second)) dangling.push_back(applied[k]);
            objects::rollback();
            guerjo();
            // Quiet class tests, the type look-up, the mode given back, the recording question
            // and the erases passed over answer without failing.
            if (routine == "IBIPVO" || routine == "GJ7RPTYP" || routine == "GIERAS" || routine == "GUSEND" ||
                routine == "GICBRP" || routine == "IBAWQM")
                continue;
            for (const auto& [graphic, body] : dangling)
                ADD_FAILURE() << routine << " " << nth << ": graphic " << graphic << " holds " << body << ", erased";
            EXPECT_EQ(r, 1) << routine << " " << nth;
            EXPECT_NE(ier, 0) << routine << " " << nth;
            EXPECT_TRUE(left == 0 || left == 4) << routine << " " << nth << ": " << left;
        }
    }

    Deck d_;
    Stiffener s_;
    int contour_ = 0, limits_ = 0;
    std::vector<int> given_;
};

TEST_F(Cutouts, ACutoutIsCutIntoTheDeck) {
    square(20, 30, 5);
    int cutout = 0, ier = -1;
    ASSERT_EQ(add(d_.plate, "F2BPLATE", &cutout, &ier), 0) << ier;
    EXPECT_EQ(ier, 0);
    ASSERT_NE(cutout, 0);
    EXPECT_EQ(objects::find({kModel, cutout})->cls, "F2UNSHOL");
    // Held by the deck, with a representation holding the cutting body, hidden and not pickable.
    EXPECT_EQ(objects::related({kModel, d_.plate}, "HAS", "CONTAINS"), (std::vector<objects::Ref>{{kModel, cutout}}));
    const int representation = representation_of(cutout);
    ASSERT_NE(representation, 0);
    EXPECT_EQ(objects::find({kModel, representation})->cls, "F2PLAGRR");
    const std::vector<int> body = members_of(representation);
    ASSERT_EQ(body.size(), 1u);
    EXPECT_FALSE(shown(body[0]));
    EXPECT_FALSE(pickable(body[0]));
    EXPECT_EQ(host::ship::bodies_applied().size(), 1u);
    EXPECT_EQ(host::ship::bodies_applied().front().second, body[0]);
    // One limit per contour element; the given contour went for its placed copies.
    EXPECT_EQ(limit_objects().size(), 4u);
    for (int e : given_) EXPECT_FALSE(alive(e)) << e;
    // The placement values: the square's centre on the deck, the deck's normal.
    const std::vector<double> v = host::ship::placement_values(kModel, cutout);
    ASSERT_EQ(v.size(), 12u);
    const double want[6] = {70, 80, 0, 0, 0, 1};
    for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(v[k], want[k], 1e-9) << k;
    EXPECT_EQ(host::ship::cutouts_handed(), (std::vector<std::pair<int, int>>{{d_.plate, cutout}}));
}

TEST_F(Cutouts, AStiffenersCuttingBodyStaysShown) {
    square(200, 20, 30, true);
    int cutout = 0, ier = -1;
    ASSERT_EQ(add(s_.member, "F8MEMPHY", &cutout, &ier), 0) << ier;
    const std::vector<int> body = members_of(representation_of(cutout));
    ASSERT_EQ(body.size(), 1u);
    EXPECT_TRUE(shown(body[0]));
    const std::vector<double> v = host::ship::placement_values(kModel, cutout);
    ASSERT_EQ(v.size(), 12u);
    // The square placed on the web (y 0): its centre there.
    const double want[3] = {250, 0, 70};
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(v[k], want[k], 1e-9) << k;
}

TEST_F(Cutouts, AFreePartGetsNoCutoutAndKeepsNoGeometry) {
    host::ship::set_free_values(kModel, d_.plate, 1, 0);
    square(20, 30, 5);
    const int before = kept_elements() - 4;
    const std::size_t objects_before = objects::objects_of(kModel).size();
    int cutout = -1, ier = -1;
    EXPECT_EQ(add(d_.plate, "F2BPLATE", &cutout, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(cutout, 0);
    EXPECT_EQ(limits_, 0);
    EXPECT_EQ(objects::objects_of(kModel).size(), objects_before);
    EXPECT_EQ(kept_elements(), before);
    EXPECT_TRUE(host::ship::bodies_applied().empty());
}

TEST_F(Cutouts, BadContoursAndPartsAreRefused) {
    const struct {
        const char* what;
        int lines;  // -1: no stack
        int part;   // 0 deck, 1 a grid plane, 2 none
        int error;
    } cases[] = {
        {"no contour stack", -1, 0, 999},
        {"an empty contour", 0, 0, 999},
        {"a part neither plate nor member", 4, 1, 20003},
        {"no part", 4, 2, 20003},
    };
    const int grid = object("F2PLNREF", "G-1");
    for (const auto& c : cases) {
        int ier = 0;
        if (contour_) gusend(&contour_, &ier);
        contour_ = 0;
        if (c.lines == 4) square(0, 0, 0);
        if (c.lines == 0) {
            const int four = 4;
            gusini(&four, &contour_, &ier);
        }
        const std::size_t objects_before = objects::objects_of(kModel).size();
        int cutout = -1;
        ier = 0;
        const int parts[] = {d_.plate, grid, 0};
        EXPECT_EQ(add(parts[c.part], c.part == 0 ? "F2BPLATE" : "F2PLNREF", &cutout, &ier), 1) << c.what;
        EXPECT_EQ(ier, c.error) << c.what;
        EXPECT_EQ(cutout, 0) << c.what;
        EXPECT_EQ(objects::objects_of(kModel).size(), objects_before) << c.what;
        guerjo();
    }
}

TEST_F(Cutouts, ANewContourReplacesTheCuttingBody) {
    square(20, 30, 5);
    int cutout = 0, ier = -1;
    ASSERT_EQ(add(d_.plate, "F2BPLATE", &cutout, &ier), 0);
    const int representation = representation_of(cutout);
    const std::vector<int> old = members_of(representation);
    ASSERT_EQ(old.size(), 1u);
    square(400, 500, 0);
    int stack = contour_, result = -1, part = d_.plate;
    ASSERT_EQ(gj7mup(&kModel, &part, "F2BPLATE", &stack, &cutout, &result, &ier, 8), 0) << ier;
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(result, 4);
    const std::vector<int> now = members_of(representation);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_NE(now[0], old[0]);
    EXPECT_FALSE(alive(old[0]));
    EXPECT_FALSE(shown(now[0]));
    const std::vector<double> v = host::ship::placement_values(kModel, cutout);
    ASSERT_EQ(v.size(), 12u);
    EXPECT_NEAR(v[0], 450, 1e-9);
    EXPECT_NEAR(v[1], 550, 1e-9);
    EXPECT_EQ(host::ship::cutouts_refreshed(), std::vector<int>{cutout});
    // The new limits stand in place of the old.
    EXPECT_EQ(objects::related({kModel, cutout}, "HAS", "HAS_LIMT").size(), 4u);
}

// With no old body in the representation there is none to take the new one, which stays with
// the part's graphic that it was applied to.
TEST_F(Cutouts, ANewBodyNoRepresentationTakesStaysWithThePartsGraphic) {
    square(20, 30, 5);
    int cutout = 0, ier = -1;
    ASSERT_EQ(add(d_.plate, "F2BPLATE", &cutout, &ier), 0);
    int representation = representation_of(cutout);
    int old = members_of(representation).at(0);
    const int one = 1;
    ASSERT_EQ(gj0gmg(&kModel, &representation, "F2PLAGRR", &one, "REMOVE  ", &one, &old, &ier, 8, 8), 0) << ier;
    ASSERT_TRUE(members_of(representation).empty());
    square(400, 500, 0);
    int stack = contour_, result = -1, part = d_.plate;
    ASSERT_EQ(gj7mup(&kModel, &part, "F2BPLATE", &stack, &cutout, &result, &ier, 8), 0) << ier;
    ASSERT_EQ(host::ship::bodies_applied().size(), 2u);
    const int body = host::ship::bodies_applied().back().second;
    EXPECT_NE(body, old);
    EXPECT_TRUE(alive(body));
}

TEST_F(Cutouts, APartOutsideTheDrawnClassesKeepsItsRepresentation) {
    square(20, 30, 5);
    int cutout = 0, ier = -1;
    ASSERT_EQ(add(d_.plate, "F2BPLATE", &cutout, &ier), 0);
    const int representation = representation_of(cutout);
    const std::vector<int> old = members_of(representation);
    const int grid = object("F2PLNREF", "G-1");
    square(400, 500, 0);
    int stack = contour_, result = -1;
    EXPECT_EQ(gj7mup(&kModel, &grid, "F2PLNREF", &stack, &cutout, &result, &ier, 8), 0) << ier;
    EXPECT_EQ(members_of(representation), old);
    EXPECT_TRUE(alive(old[0]));
}

TEST_F(Cutouts, AFailedChangeWritesItsDebugLineWhenDebuggingIsOn) {
    square(20, 30, 5);
    int cutout = 0, ier = -1;
    ASSERT_EQ(add(d_.plate, "F2BPLATE", &cutout, &ier), 0);
    square(400, 500, 0);
    host::ship::set_debug(true);
    // The cutout's class cannot be read.
    host::journal::fail("GJ0ERX", 9100);
    int stack = contour_, result = -1, part = s_.member;
    testing::internal::CaptureStdout();
    EXPECT_EQ(gj7mup(&kModel, &part, "F8MEMPHY", &stack, &cutout, &result, &ier, 8), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    host::ship::set_debug(false);
    EXPECT_EQ(ier, 9100);
    EXPECT_NE(out.find(">>>   gj7mup sort en erreur 9100"), std::string::npos) << out;
}

TEST_F(Cutouts, AFailingHostCallFailsTheCutout) {
    sweep([&](int* ier) {
        int cutout = 0;
        return add(d_.plate, "F2BPLATE", &cutout, ier);
    });
}

TEST_F(Cutouts, AFailingHostCallFailsTheChange) {
    square(20, 30, 5);
    int cutout = 0, ier = -1;
    ASSERT_EQ(add(d_.plate, "F2BPLATE", &cutout, &ier), 0);
    objects::checkpoint();
    sweep([&](int* e) {
        int stack = contour_, result = -1, part = d_.plate;
        return gj7mup(&kModel, &part, "F2BPLATE", &stack, &cutout, &result, e, 8);
    });
}

}  // namespace cutouts_test
