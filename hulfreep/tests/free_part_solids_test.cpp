// The solid of a free part: the plate's extrusion rebuilt in place as a prism of its profile's
// boundary between two limit planes, what each kind of part gets, and the work given back when a
// host call fails.
#include <array>
#include <cmath>
#include <string>

#include "host/kernel/declared.h"
#include "host/kernel/frame_transforms.h"
#include "host/kernel/parametric_solids.h"
#include "host/kernel/solid_sections.h"
#include "host/model/element_erasers.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/objects/routines.h"
#include "host/ship/plate_extrusions.h"
#include "host/ship/plate_solids.h"
#include "host/ship/support_objects.h"
#include "hulfreep/tests/module_fixture.h"
#include "hulfreep/tests/ship_fixture.h"

namespace hulfreep_test {
namespace {

namespace solids = host::kernel::solids;

// Takes the model and a solid and gives back two words: a flag that is 1 when the solid was left
// as it was and 0 when it was rebuilt, then the error code. The return value is checked apart from
// the error code.
const host::Bound<int(const int*, const int*, int*, int*)> sh2sosp{"HULFREEP", "SH2SOSP"};
// The class comes back through the char buffer as eight characters padded with blanks, with no
// terminator. The last argument is the length of that buffer, so callers pass 8.
const host::Bound<int(const int*, const int*, char*, const int*, int*, int*, std::size_t)> sh2solif{"HULFREEP",
                                                                                                      "SH2SOLIF"};

// Supplies a rectangular profile, an extrusion of it, and two readings, live curves and
// representation mode, which tests take before and after a conversion to see what it left behind.
class FreePartSolids : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        for (const char* c : {"F2BHOLE", "F2COVER", "F2COLLAR"}) objects::define_class(c);
        // The group shares its name with its first field. plate_on_solid fills both fields, so the
        // definition must be in place before a plate is made.
        objects::define_group("F2THICKN", {{"F2THICKN", objects::Type::kDouble, 0},
                                           {"F2OREXTR", objects::Type::kInt, 0}});
        host::kernel::declare("GIWBOP", "", {});
        objects::checkpoint();
    }
    // A planar face on z = 0 bounded by the 1000 by 500 rectangle from the origin.
    int profile_face() {
        auto& m = *host::model::slot(kModel);
        // The corners run counterclockwise seen from positive z, and line k joins corner k to the
        // next.
        const double p[4][3] = {{0, 0, 0}, {1000, 0, 0}, {1000, 500, 0}, {0, 500, 0}};
        int lines[4];
        // The modulo closes the outline: for k = 3 the line runs from (0, 500, 0) back to corner
        // 0.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(host::model::make_line(m, p[k], 1, p[(k + 1) % 4], 1, &lines[k]), 0);
        // A point of the plane followed by two directions in it, here the origin with x and y,
        // which gives z = 0.
        const double def[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        int base = 0, face = 0;
        EXPECT_EQ(host::model::make_planar_surface(m, def, &base), 0);
        EXPECT_EQ(host::model::make_face(m, base, lines, &face), 0);
        return face;
    }
    // A solid of one extrusion of a profile from length1 to length2 along z.
    int extrusion(int profile, double length1, double length2) {
        int s = 0;
        EXPECT_EQ(solids::make_solid(kModel, &s), 0);
        // Both lengths are signed and measured from the profile along the direction, so -12 to 0
        // lies below the profile and 3 to 15 starts clear of it.
        EXPECT_EQ(solids::add_extrusion(kModel, s, profile, {0, 0, 1}, length1, length2, 20, 20, nullptr), 0);
        return s;
    }
    // Read from the store itself, so that the count takes no turn of the host's call journal.
    static int live_curves() {
        const auto& m = *host::model::slot(kModel);
        int n = 0;
        // Elements are numbered from 1, so the loop includes m.elements() itself.
        for (int e = 1; e <= m.elements(); ++e)
            if (host::model::is_kind(m, e, 2) || host::model::is_kind(m, e, 3)) ++n;
        return n;
    }
    static int representation_mode() {
        int mode = -1, ier = 0;
        // Unlike live_curves this goes through a host routine, so tests with recorded or failing
        // calls read the mode outside the stretch they measure.
        girbrp(&kModel, &mode, &ier);
        return mode;
    }
};

TEST_F(FreePartSolids, AnExtrusionIsRebuiltAsAPrismBetweenItsLimitPlanes) {
    struct Case {
        const char* what;
        double length1, length2;
        bool second_component;
    };
    // The prism is 12 thick in all three cases. Only its position changes, and in the last one
    // whether another component stays in the solid beside it.
    const Case cases[] = {
        {"one component, from the profile up", 0, 12, false},
        {"one component, below the profile", -12, 0, false},
        {"two components", 3, 15, true},
    };
    const int mode_before = representation_mode();
    for (const Case& k : cases) {
        // A fresh face is needed on each turn, because a successful rebuild removes the profile it
        // started from.
        const int face = profile_face();
        const int s = extrusion(face, k.length1, k.length2);
        int other_face = 0;
        if (k.second_component) {
            other_face = profile_face();
            ASSERT_EQ(solids::add_extrusion(kModel, s, other_face, {0, 0, 1}, 0, 1, 20, 20, nullptr), 0);
        }
        // The journal is cleared after the geometry is built, so the counts below cover this
        // case's conversion alone.
        host::journal::reset();
        host::journal::record(true);
        int unchanged = -1, ier = -1;
        ASSERT_EQ(sh2sosp(&kModel, &s, &unchanged, &ier), 0) << k.what;
        EXPECT_EQ(ier, 0) << k.what;
        EXPECT_EQ(unchanged, 0) << k.what;
        // The solid is looked up after the call, since its component has been replaced by then.
        const solids::Solid* solid = solids::find(kModel, s);
        ASSERT_NE(solid, nullptr) << k.what;
        ASSERT_EQ(solid->components.size(), k.second_component ? 2u : 1u) << k.what;
        // The prism is expected in first place with two components as well, so the rebuilt
        // component keeps its position.
        const solids::Component& c = solid->components[0];
        EXPECT_EQ(c.kind, solids::kPrism) << k.what;
        EXPECT_EQ(c.curves.size(), 4u) << k.what;
        EXPECT_TRUE(solid->evaluated) << k.what;
        // The prism reaches from the profile's plane by the extrusion's two lengths.
        EXPECT_NEAR(c.limits[0][6], k.length1, 1e-9) << k.what;
        // The profile lies on z = 0, so entry 6 of each limit equals the length itself: 3 and 15
        // in the case with two components.
        EXPECT_NEAR(c.limits[1][6], k.length2, 1e-9) << k.what;
        // The box is that of the whole solid. With two components the other one spans z from 0 to
        // 1, so the lower corner would be at 0 and not at the prism's 3.
        if (!k.second_component) {
            std::array<double, 3> lower{}, upper{};
            ASSERT_TRUE(solids::box(kModel, s, &lower, &upper));
            const std::array<double, 3> want_lower{0, 0, k.length1}, want_upper{1000, 500, k.length2};
            for (std::size_t i = 0; i < 3; ++i) {
                EXPECT_NEAR(lower[i], want_lower[i], 1e-9) << k.what;
                EXPECT_NEAR(upper[i], want_upper[i], 1e-9) << k.what;
            }
        }
        // A lone component has a companion sphere for the replacement, removed again.
        EXPECT_EQ(host::journal::count("GCWSPH"), k.second_component ? 0 : 1) << k.what;
        EXPECT_EQ(host::journal::count("GBMBDE"), k.second_component ? 0 : 1) << k.what;
        // The old profile goes with its geometry; the prism's own element too.
        EXPECT_EQ(host::model::record(*host::model::slot(kModel), face), nullptr) << k.what;
        EXPECT_EQ(representation_mode(), mode_before) << k.what;
    }
}

// Input that cannot be rebuilt is not an error: the call returns 0 with error code 0, and only the
// unchanged flag, at 1, tells the caller that nothing was done. Solid 0 is accepted in the same
// way.
TEST_F(FreePartSolids, WhatIsLeftAsItWas) {
    const int straight = element(17);  // a solid of no construction the store knows
    const int line_profile = [&] {
        const double a[3] = {0, 0, 0}, b[3] = {1000, 0, 0};
        int l = 0;
        host::model::make_line(*host::model::slot(kModel), a, 1, b, 1, &l);
        return l;
    }();
    int prism = 0;
    ASSERT_EQ(solids::make_solid(kModel, &prism), 0);
    // This solid has a known construction, but a swept one, so it shows that only the kind of the
    // component keeps it from being rebuilt.
    ASSERT_EQ(solids::add_swept(kModel, prism, line_profile, nullptr), 0);
    struct Case {
        const char* what;
        int solid;
    };
    const Case cases[] = {{"no solid", 0}, {"a point", element(1)}, {"no known construction", straight},
                          {"a swept solid", prism}};
    const int mode_before = representation_mode();
    for (const Case& k : cases) {
        int unchanged = -1, ier = -1;
        const int s = k.solid;
        ASSERT_EQ(sh2sosp(&kModel, &s, &unchanged, &ier), 0) << k.what;
        EXPECT_EQ(unchanged, 1) << k.what;
        EXPECT_EQ(ier, 0) << k.what;
        EXPECT_EQ(representation_mode(), mode_before) << k.what;
    }
}

TEST_F(FreePartSolids, AProfileInNoPlaneLeavesTheSolidAndDropsTheBoundaryCopies) {
    // A face bounded by one straight line: its outline lies in no single plane.
    auto& m = *host::model::slot(kModel);
    const double a[3] = {0, 0, 0}, b[3] = {1000, 0, 0};
    int line = 0, base = 0, face = 0;
    ASSERT_EQ(host::model::make_line(m, a, 1, b, 1, &line), 0);
    // The base surface is a sound plane, z = 0. It is the outline that fixes no plane, since a
    // single line lies in many.
    const double def[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    ASSERT_EQ(host::model::make_planar_surface(m, def, &base), 0);
    ASSERT_EQ(host::model::make_face(m, base, {&line, 1}, &face), 0);
    const int s = extrusion(face, 0, 12);
    // Counted once the face and its extrusion exist, so any difference afterwards comes from the
    // conversion.
    const int curves = live_curves();
    int unchanged = -1, ier = -1;
    ASSERT_EQ(sh2sosp(&kModel, &s, &unchanged, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(unchanged, 1);
    EXPECT_EQ(solids::find(kModel, s)->components[0].kind, solids::kExtrusion);
    EXPECT_EQ(live_curves(), curves);
    // The original profile must survive here, whereas a successful rebuild removes it.
    EXPECT_NE(host::model::record(m, face), nullptr);
}

// Repeats the conversion with a different host call failing each time and checks that the solid,
// tables, curves, mode and transformation are given back. Each check is skipped or loosened only
// for the routines whose own failure can prevent that restoration.
TEST_F(FreePartSolids, AFailureAtEachCallGivesBackTheWork) {
    int transformation = 0, extra = 0, ier = 0;
    // The transformation in force before any failure is the reference for every run.
    girctr(&kModel, &transformation, &extra, &ier);
    const int mode_before = representation_mode();
    each_call_failing([&](const std::string& routine, int nth) {
        // Each run builds its own profile and solid, so what an earlier run converted or left half
        // done does not affect it.
        const int face = profile_face();
        const int s = extrusion(face, 0, 12);
        // The baselines are taken after the set-up, so they already include the four lines of this
        // run's profile.
        const std::size_t tables = host::live_tables();
        const int curves = live_curves();
        int unchanged = -1;
        ier = -1;
        const int r = sh2sosp(&kModel, &s, &unchanged, &ier);
        // Placed between the conversion and the checks, because some of the checks make host calls
        // of their own.
        call_made();
        // A failing host call may or may not make the conversion fail, but the return value and
        // the error code must agree.
        if (r != 0) {
            EXPECT_EQ(ier, 9100) << routine;
        } else {
            EXPECT_EQ(ier, 0) << routine;
        }
        // The solid is never left without its one component, nor with the companion sphere but
        // where removing it is what failed.
        EXPECT_EQ(solids::find(kModel, s)->components.size(), routine == "GBMBDE" ? 2u : 1u) << routine << nth;
        if (routine != "GIARES") {
            EXPECT_EQ(host::live_tables(), tables) << routine;
        }
        // At most the prism's four boundary copies stay, as its inputs.
        if (routine != "GIERAS") {
            // The baseline holds the old profile's four lines. If the run stops after the prism is
            // made but before that profile is removed, four copies come on top, which is the
            // highest count allowed.
            EXPECT_LE(live_curves(), curves + 4) << routine;
        }
        // GIRBRP is the routine that reads the mode, so when it or GICBRP is the failing call the
        // mode is not held to its earlier value.
        if (routine != "GICBRP" && routine != "GIRBRP") {
            EXPECT_EQ(representation_mode(), mode_before) << routine;
        }
        if (routine != "GIRCTR" && routine != "GICCTR") {
            int after = -1, word = 0, e = 0;
            girctr(&kModel, &after, &word, &e);
            EXPECT_EQ(after, transformation) << routine;
        }
    });
}

// Adds a plate with everything its conversion needs: support, thickness, orientation, profile and
// carried values.
class FreePartSolidsOfParts : public FreePartSolids {
protected:
    // A plate on a solid: its support an extrusion, its profile a planar face, 12 thick.
    int plate_on_solid() {
        auto& m = *host::model::slot(kModel);
        const int support_profile = profile_face();
        const int support = extrusion(support_profile, 0, 10);
        const auto* s = solids::find(kModel, support);
        // The plate's support is tied to the first face of the extrusion, so the extrusion must be
        // built and looked up first.
        host::model::hang_result(m, support, s->components[0].faces[0]);
        const int p = object("F2BPLATE");
        int ier = 0, occurrence = 0;
        const double thickness = 12;
        const int orientation = 1;
        // Names and actions are passed as eight characters with their lengths at the end, hence
        // the blanks after ADD. The same occurrence variable serves the next call, so this one has
        // to come first.
        gj0ami(&kModel, &p, "F2THICKN", &occurrence, "F2THICKN", "ADD     ", &thickness, &ier, 8, 8, 8);
        gj0ami(&kModel, &p, "F2THICKN", &occurrence, "F2OREXTR", "REPLACE ", &orientation, &ier, 8, 8, 8);
        host::ship::set_geometry_word(kModel, p, support);
        host::ship::set_plate_profile(kModel, p, profile_face());
        // The values 7, 8 and 9 are told apart easily when they come back behind the plate's
        // number in the handed area.
        host::ship::set_carried_values(kModel, p, {7, 8, 9});
        objects::checkpoint();
        return p;
    }
};

TEST_F(FreePartSolidsOfParts, EachKindOfPartGetsItsSolid) {
    const int plate = plate_on_solid();
    const int bare_hole = object("F2BHOLE");
    const int unplaced = object("F2BPLATE");  // a plate with no support: no solid, no failure
    objects::checkpoint();
    // The return value and the error code are listed apart because a hole gives 1 with error code
    // 0. The last two fields say whether a solid is expected and whether the line about a hole is
    // printed.
    struct Case {
        const char* what;
        int part;
        int result, ier;
        const char* cls;
        bool solid, line;
    };
    const Case cases[] = {
        {"plate on a solid", plate, 0, 0, "F2BPLATE", true, false},
        {"hole", bare_hole, 1, 0, "F2BHOLE ", false, true},
        {"member", stiffener, 0, 0, "F8MEMPHY", false, false},
        {"plate whose solid cannot be built", unplaced, 0, 0, "F2BPLATE", false, false},
    };
    for (const Case& k : cases) {
        // The list of handed values grows over the whole test, so each case compares its size with
        // the size before the call.
        const std::size_t handed_before = host::ship::carried_values_handed().size();
        const int mode_before = representation_mode();
        host::journal::reset();
        host::journal::record(true);
        char cls[8];
        int solid = -1, ier = -1;
        const int none = 0;
        ::testing::internal::CaptureStdout();
        const int r = sh2solif(&kModel, &k.part, cls, &none, &solid, &ier, 8);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(r, k.result) << k.what;
        EXPECT_EQ(ier, k.ier) << k.what;
        // The length is given explicitly because the buffer has no terminator; the seven letters
        // of F2BHOLE are followed by one blank.
        EXPECT_EQ(std::string(cls, 8), k.cls) << k.what;
        EXPECT_EQ(out.find("sh2solif c est 1 trou") != std::string::npos, k.line) << k.what << out;
        EXPECT_EQ(representation_mode(), mode_before) << k.what;
        EXPECT_EQ(solid != 0, k.solid) << k.what;
        // A member is asked its member type; a plate and a hole are not.
        EXPECT_EQ(host::journal::count("F8VTYP"), k.part == stiffener ? 1 : 0) << k.what;
        // Without a solid nothing may be handed over, and there is no component to look at.
        if (!k.solid) {
            EXPECT_EQ(host::ship::carried_values_handed().size(), handed_before) << k.what;
            continue;
        }
        const solids::Solid* s = solids::find(kModel, solid);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->components.size(), 1u);
        EXPECT_EQ(s->components[0].kind, solids::kPrism);
        EXPECT_NEAR(s->components[0].limits[0][6], 0, 1e-9);
        // Thickness 12 with orientation 1 puts the prism between 0 and 12 from the profile's
        // plane.
        EXPECT_NEAR(s->components[0].limits[1][6], 12, 1e-9);
        ASSERT_EQ(host::ship::carried_values_handed().size(), handed_before + 1);
        const auto& handed = host::ship::carried_values_handed().back();
        EXPECT_EQ(handed.part, plate);
        EXPECT_EQ(handed.solid, solid);
        EXPECT_EQ(handed.area, (std::array<int, 4>{plate, 7, 8, 9}));
    }
}

// A plate whose solid cannot be built goes on without the prism and the carried values, its own
// data untouched, so that a later conversion builds the solid in full.
TEST_F(FreePartSolidsOfParts, APlateWhoseSolidFailsGoesOnWithItsDataKept) {
    // A failure of either routine is absorbed by the conversion, which still returns 0 with error
    // code 0.
    for (const char* routine : {"GCWSOF", "SH2NPSC"}) {
        SCOPED_TRACE(routine);
        const int plate = plate_on_solid();
        // A printed copy of the objects, compared after the failed attempt, shows that the plate's
        // data was not touched.
        const std::string before = objects::print();
        const std::size_t handed_before = host::ship::carried_values_handed().size();
        host::journal::reset();
        host::journal::record(true);
        host::journal::fail(routine, 9100, 1);
        char cls[8];
        int solid = -1, ier = -1;
        const int none = 0;
        EXPECT_EQ(sh2solif(&kModel, &plate, cls, &none, &solid, &ier, 8), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(host::journal::count("SH2ASP"), 0);
        EXPECT_EQ(host::ship::carried_values_handed().size(), handed_before);
        EXPECT_EQ(objects::print(), before);
        // The failed attempt may give a solid or none. If it gives one, that solid must exist and
        // must not yet be a prism.
        if (solid) {
            ASSERT_NE(solids::find(kModel, solid), nullptr);
            EXPECT_NE(solids::find(kModel, solid)->components.front().kind, solids::kPrism);
        }
        guerjo();
        host::journal::reset();
        // The same plate is converted again with no failure set, which shows that the first
        // attempt left it all it needs.
        ASSERT_EQ(sh2solif(&kModel, &plate, cls, &none, &solid, &ier, 8), 0);
        ASSERT_NE(solid, 0);
        EXPECT_EQ(solids::find(kModel, solid)->components.front().kind, solids::kPrism);
        // One more than before both attempts, so the failed one handed over nothing and the second
        // exactly once.
        EXPECT_EQ(host::ship::carried_values_handed().size(), handed_before + 1);
    }
}

TEST_F(FreePartSolidsOfParts, AFailureIsTracedAndTheModeGivenBack) {
    const int plate = plate_on_solid();
    host::ship::set_debug(true);
    // Unlike the two routines in the test above, a failure here reaches the caller as a nonzero
    // return and code 9100.
    host::journal::fail("SH2SOAG", 9100, 1);
    const int mode_before = representation_mode();
    char cls[8];
    int solid = 0, ier = -1;
    const int none = 0;
    ::testing::internal::CaptureStdout();
    EXPECT_NE(sh2solif(&kModel, &plate, cls, &none, &solid, &ier, 8), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    // The debug setting outlives the call, so it is switched off before the checks to keep the
    // trace out of later tests.
    host::ship::set_debug(false);
    EXPECT_EQ(ier, 9100);
    // The text is matched with its exact spacing, including the two blanks before the code.
    EXPECT_NE(out.find(">>> sh2solif  sort en erreur :  9100"), std::string::npos) << out;
    EXPECT_EQ(representation_mode(), mode_before);
}

}  // namespace
}  // namespace hulfreep_test
