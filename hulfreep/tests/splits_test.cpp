// The split of a free part and the flip of a plate's support on the ship fixture: what is refused
// (and leaves the model as it was), where the new support lies, and what the split's statuses leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "host/model/skins.h"
#include "host/model/routines.h"
#include "host/binder/binder.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/declared.h"
#include "host/kernel/parametric_solids.h"
#include "host/kernel/solid_sections.h"
#include "host/kernel/support_services.h"
#include "host/model/definition_values.h"
#include "host/model/element_erasers.h"
#include "host/model/internal.h"
#include "host/ship/free_parts.h"
#include "host/ship/free_plate_services.h"
#include "host/ship/plate_services.h"
#include "host/ship/ship_services.h"
#include "host/ship/work_settings.h"
#include "hulfreep/tests/ship_fixture.h"
#include "hulparts/tests/model_geometry.h"

namespace hulfreep_test {
namespace {

const host::Bound<int(const int*, const int*, int*)> sh2fsp{"HULFREEP", "SH2FSP"};
const host::Bound<int(const int*, const int*, const int*, int*, int*, int*, int*)> sh2spl{"HULFREEP", "SH2SPL"};

class Splits : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        for (const char* c : {"F2CXLOCR", "J7UNSPRF", "J7SURSUP", "J7CRVSUP"}) objects::define_class(c);
        objects::define_group("F2LOPOOF", {{"F2LOPOOF", objects::Type::kDouble, 0}});
        objects::checkpoint();
    }
    // A plane element of definition values (origin, first axis, second axis).
    static int plane(const std::array<double, 9>& d) {
        int p = 0, ier = 0;
        EXPECT_EQ(giwpln(&kModel, host::model::plane_record(host::model::origin_then_axes(d)).data(), &p, &ier), 0);
        return p;
    }
    // A support object whose geometry the host gives as the element, and the plate's location
    // connection on it.
    int support_of(const char* cls, int element) {
        const int s = object(cls);
        host::kernel::Answer a;
        a.ints = {element};
        host::kernel::declare("F2RSGR", std::to_string(s), a);
        return s;
    }
    int locate(int plate, int support) { return connection("F2CXLOCR", {plate, support}); }

    // The objects and links of the model, to compare before and after a call.
    static std::pair<std::vector<int>, std::vector<objects::Link>> layer() {
        return {objects::objects_of(kModel), objects::links()};
    }
    // The support objects a part stands on through its location connections.
    std::vector<int> supports_of(int part) {
        std::vector<int> out;
        for (const auto& c : objects::related({kModel, part}, "BELONGS", "LOG_LINK")) {
            const objects::Object* o = objects::find(c);
            if (!o || o->cls != "F2CXLOCR") continue;
            for (const auto& s : objects::related(c, "HAS", "LOG_LINK"))
                if (s.object != part) out.push_back(s.object);
        }
        return out;
    }
    static std::array<double, 6> point_and_normal(int element) {
        std::array<double, 6> v{};
        int ier = 0;
        EXPECT_EQ(cnpsin(&element, v.data(), v.data() + 3, &ier), 0);
        return v;
    }
    static int solid_mode() {
        int mode = -1, ier = 0;
        girbrp(&kModel, &mode, &ier);
        return mode;
    }
};

// ---- flip

TEST_F(Splits, FlipRefusalsChangeNothing) {
    struct Case {
        const char* what;
        int code;
    };
    const Case cases[] = {
        {"not a plate", 20011},
        {"dependents", 20010},
        {"no location connection", 20012},
        {"support not a plane", 20012},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int target = deck;
        const std::string what = c.what;
        if (what == "not a plate") target = stiffener;
        if (what == "dependents") {
            locate(deck, support_of("J7UNSPRF", plane({0, 0, 1000, 1, 0, 0, 0, 1, 0})));
            host::ship::set_limit_dependents(kModel, deck, {hole}, {stiffener});
        }
        if (what == "support not a plane") {
            int point = 0, ier = 0;
            const double at[3] = {0, 0, 1000};
            giwpt(&kModel, at, &point, &ier);
            locate(deck, support_of("J7UNSPRF", point));
        }
        objects::checkpoint();
        const auto before = layer();
        int ier = -1;
        EXPECT_EQ(sh2fsp(&kModel, &target, &ier), 1);
        EXPECT_EQ(ier, c.code);
        EXPECT_EQ(layer(), before);
        guerjo();
        TearDown();
        SetUp();
    }
}

TEST_F(Splits, FlipPutsTheSupportOnTheOtherFaceTurnedAway) {
    struct Case {
        const char* what;
        const char* support_cls;
        int orientation;
        bool shared;
        double z;
        bool old_stays;
    };
    const Case cases[] = {
        {"material above", "J7UNSPRF", 1, false, 1020, false},
        {"material below", "J7UNSPRF", -1, false, 980, false},
        {"unspecified plane another plate uses", "J7UNSPRF", 1, true, 1020, true},
        {"a surface support is never dropped", "J7SURSUP", 1, false, 1020, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int old_support = support_of(c.support_cls, plane({0, 0, 1000, 1, 0, 0, 0, 1, 0}));
        const int old_connection = locate(deck, old_support);
        if (c.shared) locate(bulkhead, old_support);
        host::ship::set_thickness(kModel, deck, 20, c.orientation);
        host::ship::set_free_values(kModel, deck, 1, 0);
        objects::checkpoint();
        int ier = -1;
        ASSERT_EQ(sh2fsp(&kModel, &deck, &ier), 0) << ier;
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(objects::find({kModel, old_connection}), nullptr);
        EXPECT_EQ(objects::find({kModel, old_support}) != nullptr, c.old_stays);
        const std::vector<int> now = supports_of(deck);
        ASSERT_EQ(now.size(), 1u);
        ASSERT_NE(now[0], old_support);
        const objects::Object* s = objects::find({kModel, now[0]});
        ASSERT_NE(s, nullptr);
        const auto pn = point_and_normal(s->element);
        EXPECT_NEAR(pn[2], c.z, 1e-9);
        EXPECT_NEAR(pn[3], 0, 1e-12);
        EXPECT_NEAR(pn[4], 0, 1e-12);
        EXPECT_NEAR(pn[5], -1, 1e-12);
        guerjo();
        TearDown();
        SetUp();
    }
}

TEST_F(Splits, EveryHostFailureFailsTheFlipWithoutLeaks) {
    const int old_support = support_of("J7UNSPRF", plane({0, 0, 1000, 1, 0, 0, 0, 1, 0}));
    locate(deck, old_support);
    host::ship::set_thickness(kModel, deck, 20, 1);
    host::ship::set_free_values(kModel, deck, 1, 0);
    objects::checkpoint();
    const std::size_t lists = host::live_lists();
    // Up to the new plane's support object the points and the plane are the flip's own: a failure
    // there erases them (a refused erasure leaves what it refused).
    std::size_t placed = 0, run = 0;
    each_call_failing([&](const std::string& routine, int nth) {
        SCOPED_TRACE(routine + " " + std::to_string(nth));
        const int elements = hulparts_test::live_elements();
        int ier = -1;
        const int r = sh2fsp(&kModel, &deck, &ier);
        if (routine.empty())
            for (const auto& call : host::journal::calls()) {
                if (call.routine == "GJ7MSA") break;
                ++placed;
            }
        call_made();
        EXPECT_EQ(host::live_lists(), lists);
        if (routine.empty()) {
            EXPECT_EQ(r, 0);
        } else if (r != 0) {
            EXPECT_EQ(ier, 9100);
            if (run < placed && routine != "GIERAS") {
                EXPECT_EQ(hulparts_test::live_elements(), elements);
            }
        }
        if (!routine.empty()) ++run;
        objects::rollback();
    });
}

// ---- split

TEST_F(Splits, SplitStatusesLeaveTheModelAsItWas) {
    struct Case {
        const char* what;
        int status;
    };
    const Case cases[] = {
        {"not a free part", 1},
        {"a point splits nothing", 2},
        {"a line splits nothing", 2},
        {"a parallel plane misses the plate", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string what = c.what;
        if (what != "not a free part") host::ship::set_free_values(kModel, deck, 1, 0);
        // The deck's representation is its plane at z 0.
        host::ship::set_geometry_word(kModel, deck, plane({0, 0, 0, 1, 0, 0, 0, 1, 0}));
        int splitter = 0, ier = 0;
        if (what == "a point splits nothing") {
            const double at[3] = {0, 0, 500};
            giwpt(&kModel, at, &splitter, &ier);
        } else if (what == "a line splits nothing") {
            // From parameter 0 to 1000 along x, at z 500.
            const double values[8] = {0, 1000, 1, 0, 0, 0, 0, 500};
            EXPECT_EQ(giwln(&kModel, values, &splitter, &ier), 0);
        } else {
            splitter = plane({0, 0, 500, 1, 0, 0, 0, 1, 0});
        }
        objects::checkpoint();
        const auto before = layer();
        const std::size_t lists = host::live_lists();
        const int mode = solid_mode();
        int kept = -1, newpart = -1, status = -1;
        ier = -1;
        EXPECT_EQ(sh2spl(&kModel, &deck, &splitter, &kept, &newpart, &status, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(kept, deck);
        EXPECT_EQ(newpart, 0);
        EXPECT_EQ(layer(), before);
        EXPECT_EQ(host::live_lists(), lists);
        EXPECT_EQ(solid_mode(), mode);
        guerjo();
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace hulfreep_test

namespace hulfreep_test {
namespace {

// A member of the ship fixture drawn by a plane across a cutting plane, of a linear type.
class MemberSplit : public Splits {
protected:
    void SetUp() override {
        Splits::SetUp();
        objects::define_class("F2LINEAR");
        type_object = object("F2LINEAR");
        objects::link({kModel, type_object}, "HAS", "INHERITS", {kModel, stiffener});
        host::ship::set_free_values(kModel, stiffener, 1, 0);
        // The member's geometry is a plane: it has no swept solid, so no spine to be cut along.
        host::ship::set_geometry_word(kModel, stiffener, plane({0, 0, 0, 1, 0, 0, 0, 1, 0}));
        cutter = plane({400, 0, 0, 0, 1, 0, 0, 0, 1});
        objects::checkpoint();
    }
    std::vector<int> type_members() {
        std::vector<int> out;
        for (const auto& r : objects::related({kModel, type_object}, "HAS")) out.push_back(r.object);
        return out;
    }
    int type_object = 0, cutter = 0;
};

TEST_F(MemberSplit, AFailingHostCallEndsTheSplitWithTheMemberStillOfItsType) {
    const std::size_t lists = host::live_lists();
    const int mode = solid_mode();
    each_call_failing([&](const std::string& routine, int nth) {
        SCOPED_TRACE(routine + " " + std::to_string(nth));
        int kept = -1, newpart = -1, status = -1, ier = -1;
        const int r = sh2spl(&kModel, &stiffener, &cutter, &kept, &newpart, &status, &ier);
        call_made();
        EXPECT_EQ(host::live_lists(), lists);
        EXPECT_EQ(solid_mode(), mode);
        // The action service has no error word: a refused clearing goes unseen.
        if (routine != "GJ2MKAC") {
            EXPECT_EQ(host::ship::current_action(), "");
        }
        const auto members = type_members();
        EXPECT_NE(std::find(members.begin(), members.end(), stiffener), members.end());
        // Each call fails the split, or the split is refused as it is without a failure.
        EXPECT_EQ(r, 1);
        EXPECT_TRUE(ier == 9100 || ier == 9707) << ier;
        EXPECT_EQ(newpart, 0);
        objects::rollback();
    });
}

// A member whose geometry has no single spine cannot be cut: the split is refused with the model
// as it was, rather than made of two whole copies.
TEST_F(MemberSplit, AMemberWithNoSingleSpineIsNotSplit) {
    const auto before = layer();
    const int mode = solid_mode();
    const int elements = host::model::slot(kModel)->elements();
    int kept = -1, newpart = -1, status = -1, ier = -1;
    EXPECT_EQ(sh2spl(&kModel, &stiffener, &cutter, &kept, &newpart, &status, &ier), 1);
    EXPECT_EQ(ier, 9707);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(newpart, 0);
    EXPECT_EQ(layer(), before);
    int live = 0;
    for (int e = elements + 1; e <= host::model::slot(kModel)->elements(); ++e)
        live += host::model::record(*host::model::slot(kModel), e) != nullptr;
    EXPECT_EQ(live, 0) << "elements made for the split stay";
    EXPECT_EQ(solid_mode(), mode);
    guerjo();
}

}  // namespace
}  // namespace hulfreep_test

namespace hulfreep_test {
namespace {

namespace solids = host::kernel::solids;

// The deck as a free plate whose solid is a prism of a square contour from z 1000 up to z 1020.
class ExtrudedFlip : public Splits {
protected:
    void SetUp() override {
        Splits::SetUp();
        objects::define_class("F2PLIMIT");
        auto& m = *host::model::slot(kModel);
        const double corners[4][3] = {{0, 0, 1000}, {100, 0, 1000}, {100, 100, 1000}, {0, 100, 1000}};
        for (int k = 0; k < 4; ++k) {
            int line = 0;
            ASSERT_EQ(host::model::make_line(m, corners[k], 1, corners[(k + 1) % 4], 1, &line), 0);
            curves.push_back(line);
        }
        ASSERT_EQ(solids::make_solid(kModel, &solid), 0);
        const std::array<double, 9> low{0, 1, 0, 0, 0, 1, 1000, 0, 0}, high{0, 1, 0, 0, 0, 1, 1020, 0, 0};
        ASSERT_EQ(solids::add_prism(kModel, solid, curves, {0, 0, 1}, low, high, low, 0.01, &faces), 0);
        host::model::set_built_on(m, solid, curves);
        host::ship::set_geometry_word(kModel, deck, solid);
        locate(deck, support_of("J7UNSPRF", plane({0, 0, 1000, 1, 0, 0, 0, 1, 0})));
        host::ship::set_thickness(kModel, deck, 20, 1);
        host::ship::set_free_values(kModel, deck, 1, 0);
        objects::checkpoint();
    }
    std::vector<int> curves;
    std::array<int, 2> faces{};
    int solid = 0;
};

TEST_F(ExtrudedFlip, TheSolidIsBuiltFromTheOtherFaceTheOtherWay) {
    int ier = -1;
    ASSERT_EQ(sh2fsp(&kModel, &deck, &ier), 0) << ier;
    const solids::Component* c = solids::component_of(kModel, solid, faces[0]);
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->direction[2], -1, 1e-12);
    ASSERT_EQ(c->curves.size(), 4u);
    // Each profile curve gave way to its mirror image through the mid-plane z 1010.
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_NE(c->curves[k], curves[k]);
        double p[3] = {};
        int curve = c->curves[k], ier2 = 0;
        const int first = 1, one = 1;
        const double at = 0.0;
        ASSERT_EQ(ypreva(&curve, &first, &one, &at, &one, p, &ier2), 0);
        EXPECT_NEAR(p[2], 1020, 1e-9);
    }
    EXPECT_TRUE(solids::find(kModel, solid)->evaluated);
    // The plate's new limits: one for each curve of the new contour.
    int limits = 0;
    for (const auto& r : objects::related({kModel, deck}, "HAS", "HAS_LIMT")) limits += r.object != 0;
    EXPECT_EQ(limits, 4);
    EXPECT_EQ(host::ship::free_part(kModel, deck)->state, 2);
}

// Flipped twice, the plate stands on a plane where its first face was, turned as it was, and its
// solid is built from there again the first way.
TEST_F(ExtrudedFlip, TwoFlipsPutTheSupportAndTheSolidBack) {
    for (int k = 0; k < 2; ++k) {
        int ier = -1;
        ASSERT_EQ(sh2fsp(&kModel, &deck, &ier), 0) << k << " " << ier;
        // The host gives the new support's geometry as its element.
        const std::vector<int> on = supports_of(deck);
        ASSERT_EQ(on.size(), 1u);
        host::kernel::Answer a;
        a.ints = {objects::find({kModel, on[0]})->element};
        host::kernel::declare("F2RSGR", std::to_string(on[0]), a);
        // And the solid as built on its profile now.
        host::model::set_built_on(*host::model::slot(kModel), solid,
                                  solids::component_of(kModel, solid, faces[0])->curves);
    }
    const std::vector<int> now = supports_of(deck);
    ASSERT_EQ(now.size(), 1u);
    const objects::Object* s = objects::find({kModel, now[0]});
    ASSERT_NE(s, nullptr);
    const auto pn = point_and_normal(s->element);
    EXPECT_NEAR(pn[2], 1000, 1e-9);
    EXPECT_NEAR(pn[5], 1, 1e-12);
    const solids::Component* c = solids::component_of(kModel, solid, faces[0]);
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->direction[2], 1, 1e-12);
    for (int curve : c->curves) {
        double p[3] = {};
        int ier = 0;
        const int first = 1, one = 1;
        const double at = 0.0;
        ASSERT_EQ(ypreva(&curve, &first, &one, &at, &one, p, &ier), 0);
        EXPECT_NEAR(p[2], 1000, 1e-9);
    }
}

// A failure anywhere in the mirroring leaves no list, and the solid's construction switch as it
// was.
TEST_F(ExtrudedFlip, AFailureWhileMirroringLeavesNoListAndTheSwitchBack) {
    const std::size_t lists = host::live_lists();
    each_call_failing([&](const std::string& routine, int nth) {
        SCOPED_TRACE(routine + " " + std::to_string(nth));
        int ier = -1;
        const int r = sh2fsp(&kModel, &deck, &ier);
        call_made();
        EXPECT_EQ(host::live_lists(), lists);
        const auto& calls = host::ship::property_calls();
        if (!calls.empty() && routine != "GMAPRO") {
            EXPECT_EQ(calls.back(), "GEOPARSP 1 NOERASE NOMODIF");
        }
        // A reflection refused leaves no matrix, which the copy then refuses.
        if (r != 0) {
            EXPECT_EQ(ier, routine == "MATAFP" ? host::model::err::kBadValue : 9100);
        }
        objects::rollback();
    });
}

}  // namespace
}  // namespace hulfreep_test
