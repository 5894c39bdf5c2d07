// A solid turned into a free plate: a loose prism becomes a new plate on its nearer limit plane,
// the plate that owns a solid is re-fitted to it, what is no plate is refused with its outcome,
// and a failure anywhere leaves the object layer as it was once rolled back.
#include <array>
#include <cmath>
#include <set>
#include <string>

#include "host/kernel/declared.h"
#include "host/kernel/parametric_solids.h"
#include "host/lists/handle_lists.h"
#include "host/model/routines.h"
#include "host/extract/piping_tables.h"
#include "host/objects/routines.h"
#include "host/ship/member_services.h"
#include "host/ship/profile_cutouts.h"
#include "host/ship/cutout_services.h"
#include "host/ship/free_parts.h"
#include "host/ship/free_plate_services.h"
#include "host/ship/plate_solids.h"
#include "hulfreep/functional/neighbour_parts.h"
#include "hulfreep/tests/module_fixture.h"
#include "hulfreep/tests/ship_fixture.h"
#include "hulparts/tests/model_geometry.h"

namespace hulfreep_test {
namespace {

namespace solids = host::kernel::solids;
using Plane = std::array<double, 9>;

// Plane data at height z: axes x and y (normal +z), or y and x (normal -z).
Plane height(double z, bool down = false) {
    return down ? Plane{0, 0, 1, 0, 1, 0, z, 0, 0} : Plane{0, 1, 0, 0, 0, 1, z, 0, 0};
}

class SolidToPlate : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        for (const char* c : {"F2PLIMIT", "F2PLAGRR", "R6USRPRT", "F2CXLOCR", "J7PLPTY0", "J7CUPTY0", "J7FACTY0",
                              "J7CRVSUP", "J7SURSUP", "F3DGRAPH"})
            objects::define_class(c);
        objects::define_class("J7DECK01", "J7PLPTY0");
        objects::define_class("J7SHELL1", "J7CUPTY0");
        objects::define_class("J7FACE01", "J7FACTY0");
        objects::define_class("F2STRUCT");
        objects::define_group("F2THICKN", {{"F2THICKN", objects::Type::kDouble, 0},
                                           {"F2OREXTR", objects::Type::kInt, 0}});
        objects::define_group("F2LOPOOF", {{"F2LOPOOF", objects::Type::kDouble, 0}});
        objects::define_group("NUMBER", {{"NUMBER", objects::Type::kInt, 0}});
        auto& m = *host::model::slot(kModel);
        const double p[4][3] = {{0, 0, 0}, {2000, 0, 0}, {2000, 1000, 0}, {0, 1000, 0}};
        for (int k = 0; k < 4; ++k) ASSERT_EQ(host::model::make_line(m, p[k], 1, p[(k + 1) % 4], 1, &lines[k]), 0);
        host::kernel::declare("GSOPOB", "", {});
        objects::checkpoint();
    }

    // A solid of one prism of the rectangle between two limit planes.
    int prism(const Plane& limit1, const Plane& limit2) {
        int solid = 0;
        EXPECT_EQ(solids::make_solid(kModel, &solid), 0);
        std::array<int, 2> faces{};
        EXPECT_EQ(solids::add_prism(kModel, solid, lines, {0, 0, 1}, limit1, limit2, height(0), 0.01, &faces), 0);
        return solid;
    }

    static std::string types(std::string_view planar, std::string_view surface) {
        std::string t(144, ' ');
        t.replace(0, planar.size(), planar);
        t.replace(72, surface.size(), surface);
        return t;
    }

    struct Result {
        int failed = 0, plate = 0, status = -1, ier = 0, element = 0;
    };
    Result convert(int element, std::string_view planar = "J7DECK01", std::string_view surface = "") {
        Result r;
        r.element = element;
        const std::string t = types(planar, surface);
        const int codes[3] = {11, 12, 13}, n = 3;
        r.failed = sh2rssp(&kModel, &r.element, &n, codes, t.data(), &r.plate, &r.status, &r.ier, 72);
        return r;
    }

    double thickness_of(int plate) {
        const auto v = objects::attribute({kModel, plate}, "F2THICKN", 1, "F2THICKN");
        return v ? std::get<double>(*v) : -1;
    }
    long orientation_of(int plate) {
        const auto v = objects::attribute({kModel, plate}, "F2THICKN", 1, "F2OREXTR");
        return v ? static_cast<long>(std::get<std::int64_t>(*v)) : 0;
    }
    std::vector<int> limits_of(int plate) {
        std::vector<int> out;
        for (const auto& r : objects::related({kModel, plate}, "HAS", "HAS_LIMT")) out.push_back(r.object);
        return out;
    }

    // A free plate that owns the solid, its limits on copies of the rectangle's sides listed in
    // another order (bottom, right, top, left as 2, 0, 3, 1).
    int owned_plate(int solid, std::vector<int>& old_curves, std::vector<int>& old_limits) {
        const int plate = object("F2BPLATE");
        objects::attach({kModel, plate}, solid);
        host::ship::set_free_values(kModel, plate, 1, 0);
        host::ship::set_geometry_word(kModel, plate, solid);
        int ier = 0, occurrence = 0;
        EXPECT_EQ(gj0aii(&kModel, &plate, "F2THICKN", &occurrence, &ier, 8), 0);
        auto& m = *host::model::slot(kModel);
        const double p[4][3] = {{0, 0, 0}, {2000, 0, 0}, {2000, 1000, 0}, {0, 1000, 0}};
        for (int k : {2, 0, 3, 1}) {
            int c = 0;
            EXPECT_EQ(host::model::make_line(m, p[k], 1, p[(k + 1) % 4], 1, &c), 0);
            const int limit = object("F2PLIMIT");
            objects::attach({kModel, limit}, c);
            old_curves.push_back(c);
            old_limits.push_back(limit);
        }
        host::ship::set_sides(kModel, plate, {old_curves[0], old_curves[1], old_curves[2], old_curves[3]},
                              {old_limits[0], old_limits[1], old_limits[2], old_limits[3]});
        return plate;
    }

    // A prism a user part holds in its group.
    int held_by_user_part(int* user) {
        const int solid = prism(height(0), height(12));
        *user = object("R6USRPRT");
        objects::attach({kModel, *user}, solid);
        EXPECT_EQ(objects::adopt({kModel, solid}, "F3DGRAPH"), 0);
        EXPECT_EQ(objects::link({kModel, *user}, "HAS", "HAS_GRPH", {kModel, solid}), 0);
        objects::checkpoint();
        return solid;
    }

    std::array<int, 4> lines{};
};

// The support is the limit plane nearer the contour; the orientation says whether the material
// lies along the support's normal.
TEST_F(SolidToPlate, LoosePrismBecomesPlateOnNearerPlane) {
    struct Case {
        const char* name;
        Plane limit1, limit2;
        double thickness;
        long orientation;
        double normal_z;
    } cases[] = {
        {"first plane nearer", height(0), height(12), 12, 1, 1},
        {"second plane nearer", height(15), height(0), 15, 1, 1},
        {"support facing away", height(0, true), height(12), 12, -1, -1},
        {"equal distances take the second", height(-6), height(6, true), 12, 1, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const int solid = prism(k.limit1, k.limit2);
        const Result r = convert(solid);
        ASSERT_EQ(r.failed, 0) << r.ier;
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.element, solid);
        ASSERT_NE(r.plate, 0);
        const auto* p = objects::find({kModel, r.plate});
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->cls, "F2BPLATE");
        EXPECT_NEAR(thickness_of(r.plate), k.thickness, 1e-9);
        EXPECT_EQ(orientation_of(r.plate), k.orientation);
        EXPECT_EQ(limits_of(r.plate).size(), 4u);
        // The placement: two axes in the support, its normal third, the middle of the solid.
        const std::vector<double> v = host::ship::placement_values(kModel, r.plate);
        ASSERT_EQ(v.size(), 12u);
        EXPECT_NEAR(v[8], k.normal_z, 1e-12);
        EXPECT_NEAR(v[0] * v[6] + v[1] * v[7] + v[2] * v[8], 0, 1e-12);
        EXPECT_NEAR(v[3] * v[6] + v[4] * v[7] + v[5] * v[8], 0, 1e-12);
        EXPECT_NEAR(v[9], 1000, 1e-9);
        EXPECT_NEAR(v[10], 500, 1e-9);
        // The solid is in the plate's group, the plate on a support by a location connection.
        const auto groups = objects::related({kModel, r.plate}, "HAS", "HAS_GRPH");
        ASSERT_EQ(groups.size(), 1u);
        const auto held = objects::related(groups.front(), "HAS", "HAS_GRPH");
        ASSERT_EQ(held.size(), 1u);
        EXPECT_EQ(held.front().object, solid);
        std::set<int> located;
        for (const auto& l : objects::links())
            if (l.to == objects::Ref{kModel, r.plate} && objects::find(l.from) &&
                objects::find(l.from)->cls == "F2CXLOCR")
                located.insert(l.from.object);
        EXPECT_EQ(located.size(), 1u);
    }
}

TEST_F(SolidToPlate, WhatIsNoPlateIsRefusedWithItsOutcome) {
    const int point = element(1);
    int empty = 0;
    ASSERT_EQ(solids::make_solid(kModel, &empty), 0);
    const int other = object("F2STRUCT");
    const int held = prism(height(0), height(12));
    objects::attach({kModel, other}, held);
    host::ship::set_free_values(kModel, other, 1, 0);
    const int unfree = object("F2BPLATE");
    const int held2 = prism(height(0), height(12));
    objects::attach({kModel, unfree}, held2);
    const int loose = prism(height(0), height(12));
    objects::checkpoint();
    struct Case {
        const char* name;
        int element;
        const char* planar;
        const char* surface;
        int status;
    } cases[] = {
        {"a point", point, "J7DECK01", "", 1},
        {"a solid without a plate body", empty, "J7DECK01", "", 1},
        {"a solid of another object", held, "J7DECK01", "", 3},
        {"a plate that is no free part", held2, "J7DECK01", "", 4},
        {"a planar solid without a planar type", loose, "", "J7SHELL1", 6},
        {"a planar type that is none", loose, "J7SHELL1", "", 6},
    };
    const std::string before = objects::print();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Result r = convert(k.element, k.planar, k.surface);
        EXPECT_EQ(r.failed, 0) << r.ier;
        EXPECT_EQ(r.ier, 0);
        EXPECT_EQ(r.status, k.status);
        EXPECT_EQ(r.element, k.element);
        EXPECT_EQ(r.plate, 0);
        EXPECT_EQ(objects::print(), before);
    }
    // A face type is good on either side.
    const Result r = convert(loose, "", "J7FACE01");
    EXPECT_EQ(r.status, 6);
    const Result s = convert(loose, "J7FACE01", "");
    EXPECT_EQ(s.status, 0);
}

// The plate that owns the solid keeps its limits when there are as many as contour curves: each
// takes the curve it lies on, and its old curve goes.
TEST_F(SolidToPlate, OwningPlateIsRefittedToItsSolid) {
    const int solid = prism(height(0), height(10));
    std::vector<int> old_curves, old_limits;
    const int plate = owned_plate(solid, old_curves, old_limits);
    int ier = 0;
    const double p[4][3] = {{0, 0, 0}, {2000, 0, 0}, {2000, 1000, 0}, {0, 1000, 0}};
    objects::checkpoint();
    const Result r = convert(solid, "", "");
    ASSERT_EQ(r.failed, 0) << r.ier;
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.plate, plate);
    EXPECT_NEAR(thickness_of(plate), 10, 1e-9);
    EXPECT_EQ(orientation_of(plate), 1);
    int type = 0, form = 0;
    for (int c : old_curves) EXPECT_NE(girtps(&kModel, &c, &type, &form, &ier), 0) << "old curve still there";
    guerjo();
    // Each limit holds the contour's copy of its own side.
    for (std::size_t i = 0; i < 4; ++i) {
        const auto held = objects::related({kModel, old_limits[i]}, "HAS", "HAS_GRPH");
        ASSERT_EQ(held.size(), 1u);
        double start[3], end[3];
        int point = 0, code = 0;
        int curve = held.front().object;
        ASSERT_EQ(hulfreep::conv_sh2pmil(&kModel, &curve, &code, start, &point, &ier), 0);
        EXPECT_NEAR(std::hypot(start[0] - p[std::array{2, 0, 3, 1}[i]][0], start[1] - p[std::array{2, 0, 3, 1}[i]][1]),
                    0, 1e-9);
        (void)end;
    }
}

// Up to the dating of the new plate, which the host accepts as a step of its own, a failing call
// leaves nothing behind once the caller rolls back; the element comes back as it went in.
class SolidToPlateFailure : public SolidToPlate, public ::testing::WithParamInterface<bool> {};

TEST_P(SolidToPlateFailure, LeavesTheLayerAsItWas) {
    int solid = prism(height(0), height(12));
    if (GetParam()) {
        std::vector<int> curves, limits;
        owned_plate(solid, curves, limits);
    }
    objects::checkpoint();
    std::size_t dated = 0, run = 0;
    std::string before;
    each_call_failing([&](const std::string& routine, int nth) {
        SCOPED_TRACE(routine + " " + std::to_string(nth));
        // A loose solid is the new plate's once converted: each call takes a loose one of its own.
        if (!GetParam() && !routine.empty()) {
            solid = prism(height(0), height(12));
            objects::checkpoint();
        }
        before = objects::print();
        const Result r = convert(solid);
        if (routine.empty()) {
            for (const auto& call : host::journal::calls()) {
                if (call.routine == "SH2DATE") break;
                ++dated;
            }
        }
        call_made();
        EXPECT_EQ(r.element, solid);
        if (routine.empty()) {
            EXPECT_EQ(r.failed, 0);
            EXPECT_EQ(r.status, 0);
            objects::checkpoint();
            return;
        }
        const bool before_dating = run++ < dated;
        if (!r.failed) {
            // A call whose failure is tolerated: the plate is made all the same.
            EXPECT_EQ(r.status, 0);
            EXPECT_NE(r.plate, 0);
        } else {
            EXPECT_NE(r.ier, 0);
            objects::rollback();
            if (before_dating) {
                EXPECT_EQ(objects::print(), before);
            }
        }
        objects::checkpoint();
    });
}

INSTANTIATE_TEST_SUITE_P(LooseOrOwned, SolidToPlateFailure, ::testing::Bool());

// A loose solid made into a plate once per call: up to the dating of the plate, a failing call
// rolled back by the caller leaves no element of the call's making, the limits' geometry and the
// support plane included. A refused erasure leaves what it refused.
TEST_F(SolidToPlate, AFailingCallLeavesNoElementBehind) {
    std::size_t dated = 0, run = 0;
    each_call_failing([&](const std::string& routine, int nth) {
        SCOPED_TRACE(routine + " " + std::to_string(nth));
        const int solid = prism(height(0), height(12));
        objects::checkpoint();
        const int before = hulparts_test::live_elements();
        const Result r = convert(solid);
        if (routine.empty())
            for (const auto& call : host::journal::calls()) {
                if (call.routine == "SH2DATE") break;
                ++dated;
            }
        call_made();
        objects::rollback();
        if (routine.empty()) return;
        if (run++ >= dated || !r.failed || routine == "GIERAS") return;
        EXPECT_EQ(hulparts_test::live_elements(), before);
    });
}

// The erasures at the end of the call that may fail without failing it do not take back what was
// done before them: a solid a user part held stays out of the user part's group, even when the
// conversion ends without a plate.
TEST_F(SolidToPlate, AToleratedErasureKeepsTheWorkDoneBefore) {
    each_call_failing([&](const std::string& routine, int nth) {
        SCOPED_TRACE(routine + " " + std::to_string(nth));
        int user = 0;
        const int solid = held_by_user_part(&user);
        const Result r = convert(solid, "");
        call_made();
        if (!r.failed) {
            EXPECT_EQ(r.status, 6);
            EXPECT_TRUE(objects::related({kModel, user}, "HAS", "HAS_GRPH").empty());
        }
        objects::rollback();
    });
}

// A solid a user part holds goes to a new plate's group and the user part goes; without a plate
// type the user part stays.
TEST_F(SolidToPlate, UserPartHandsItsSolidToANewPlate) {
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "with a planar type" : "without a plate type");
        int user = 0;
        const int solid = held_by_user_part(&user);
        const Result r = convert(solid, typed ? "J7DECK01" : "");
        ASSERT_EQ(r.failed, 0) << r.ier;
        if (!typed) {
            EXPECT_EQ(r.status, 6);
            EXPECT_NE(objects::find({kModel, user}), nullptr);
            continue;
        }
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(objects::find({kModel, user}), nullptr);
        EXPECT_TRUE(objects::related({kModel, user}, "HAS", "HAS_GRPH").empty());
        const auto groups = objects::related({kModel, r.plate}, "HAS", "HAS_GRPH");
        ASSERT_EQ(groups.size(), 1u);
        const auto held = objects::related(groups.front(), "HAS", "HAS_GRPH");
        ASSERT_EQ(held.size(), 1u);
        EXPECT_EQ(held.front().object, solid);
    }
}

// A solid of a member is not converted: a straight reflected member only has its first and third
// axes turned when its trace runs the way of its connectors.
TEST_F(SolidToPlate, MemberSolidOnlyTurnsAReflectedStraightMember) {
    struct Case {
        const char* name;
        const char* type;
        int reflect;
        double trace_x;  // the trace's end along x from its start at 0
        bool turned;
    } cases[] = {
        {"straight, reflected, along its connectors", "LINEAR", 1, 500, true},
        {"straight, reflected, against its connectors", "LINEAR", 1, -500, false},
        {"curved", "CURVED", 1, 500, false},
        {"not reflected", "LINEAR", 0, 500, false},
    };
    const double placed[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const int solid = prism(height(0), height(12));
        const int member = object("F8MEMPHY");
        objects::attach({kModel, member}, solid);
        host::ship::set_free_values(kModel, member, 1, 0);
        host::ship::ProfileDeclaration d;
        d.member_type = k.type;
        host::ship::declare_profile(kModel, member, d);
        host::ship::set_member_attribute(kModel, member, "REFLECT", k.reflect);
        const int trace = element(3);
        host::ship::set_geometry_word(kModel, member, trace);
        host::kernel::Answer ends;
        ends.reals = {0, 0, 0, k.trace_x, 0, 0};
        host::kernel::declare("GWREXT", host::kernel::key_of({trace}), ends);
        const int first = object("F2STRUCT"), second = object("F2STRUCT");
        host::extract::set_node_position(kModel, first, {0, 0, 0});
        host::extract::set_node_position(kModel, second, {100, 0, 0});
        objects::link({kModel, member}, "CONNECTR", "", {kModel, first});
        objects::link({kModel, member}, "CONNECTR", "", {kModel, second});
        int ier = 0;
        const int one = 1, twelve = 12;
        ASSERT_EQ(gj0imm(&kModel, &member, "F8MEMPHY", &one, &twelve, placed, &ier, 8), 0);
        objects::checkpoint();
        const Result r = convert(solid);
        ASSERT_EQ(r.failed, 0) << r.ier;
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.plate, member);
        const std::vector<double> v = host::ship::placement_values(kModel, member);
        ASSERT_EQ(v.size(), 12u);
        for (std::size_t i = 0; i < 12; ++i) {
            const bool flipped = k.turned && (i < 3 || (i >= 6 && i < 9));
            EXPECT_EQ(v[i], flipped ? -placed[i] : placed[i]) << i;
        }
    }
}

// A feature of the solid is switched off while the plate body's face is read and on again after,
// the solid evaluated each time; a face of two bounds gives no contour, and the plate is made.
TEST_F(SolidToPlate, FeaturesSwitchedOffWhileTheFaceIsRead) {
    const int solid = prism(height(0), height(12));
    std::array<int, 2> feature{};
    ASSERT_EQ(solids::add_sphere(kModel, solid, {1000, 500, 6}, {50, 50}, &feature), 0);
    host::ship::set_face_kind(kModel, feature[0], 1);
    const int primitive = solids::find(kModel, solid)->components.front().faces[0];
    const int face = element(18), other = element(18), bound1 = element(3), bound2 = element(3), wire = element(13);
    host::kernel::Answer faces, bounds, made;
    faces.lists = {{face, other}};
    bounds.lists = {{bound1, bound2}};
    made.ints = {wire};
    host::kernel::declare("GIRFSU", host::kernel::key_of({primitive}), faces);
    host::kernel::declare("GIRKRS", host::kernel::key_of({face}), bounds);
    host::kernel::declare("GCWVSF", "", made);
    objects::checkpoint();
    const int evaluations = solids::find(kModel, solid)->evaluations;
    host::journal::record(true);
    const Result r = convert(solid);
    ASSERT_EQ(r.failed, 0) << r.ier;
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(host::journal::count("GBMPVA"), 2);
    EXPECT_EQ(host::journal::count("GCWVSF"), 2);
    EXPECT_TRUE(host::ship::switched_off(kModel, solid).empty());
    EXPECT_EQ(solids::find(kModel, solid)->evaluations, evaluations + 2);
    EXPECT_TRUE(limits_of(r.plate).empty());
    EXPECT_NEAR(thickness_of(r.plate), 12, 1e-9);
}

// A re-fit that fails, and whose clean-up then fails as well, takes back nothing its caller did
// before: the clean-up's failures are ignored.
TEST_F(SolidToPlate, AFailedRefitWhoseCleanUpFailsKeepsTheCallersWork) {
    const int solid = prism(height(0), height(10));
    std::vector<int> old_curves, old_limits;
    const int plate = owned_plate(solid, old_curves, old_limits);
    objects::checkpoint();
    // Erasures refused in turn, the last of them the clean-up's (of the dependents' elements).
    for (int nth = 1; nth <= 14; ++nth) {
        SCOPED_TRACE(nth);
        host::ship::set_limit_dependents(kModel, plate, {old_limits[0]}, {object("F2STRUCT")}, {element(2)});
        // The caller's work, not yet accepted.
        const int mine = object("F2STRUCT");
        // The contour as the analysis makes it: a list of the modeller's element numbers.
        int contour = 0, limits = 0, status = 0, ier = 0;
        const int spare = 0;
        ASSERT_EQ(host::new_handle_list({lines.begin(), lines.end()}, &contour, &ier), 0);
        host::journal::reset();
        host::journal::fail("GJ0GMG", 9100);
        host::journal::fail("GIERAS", 9100, nth);
        EXPECT_NE(sh2rlfp(&kModel, &plate, &solid, &contour, &limits, &spare, &status, &ier), 0);
        EXPECT_EQ(ier, 9100);
        host::journal::reset();
        guerjo();
        EXPECT_NE(objects::find({kModel, mine}), nullptr);
        free_list(&contour);
        objects::rollback();
    }
}

// The recorded stamp (day in characters 1 to 10, time in 12 to 17) against the geometry's.
TEST_F(SolidToPlate, UpToDateTestComparesDayThenTime) {
    const int plate = object("F2BPLATE");
    const int geometry = prism(height(0), height(12));
    host::ship::set_geometry_word(kModel, plate, geometry);
    host::ship::set_geometry_stamp(geometry, {20261230, 120000, 7});
    struct Case {
        const char* name;
        const char* text;  // nullptr: the plate's data holds no stamp
        std::array<int, 2> passed;
        int answer;
        std::array<int, 2> recorded;
    } cases[] = {
        {"an earlier time of the day", "  20261230 115959", {0, 0}, 1, {20261230, 115959}},
        {"the same stamp", "  20261230 120000", {0, 0}, 0, {20261230, 120000}},
        {"a later day with an earlier time", "  20261231 000001", {0, 0}, 0, {20261231, 1}},
        {"an earlier day with a later time", "  20261229 235959", {0, 0}, 1, {20261229, 235959}},
        {"no stamp: the values passed", nullptr, {20261230, 120001}, 0, {20261230, 120001}},
        {"no stamp: older values passed", nullptr, {20261230, 1}, 1, {20261230, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        int w[9] = {k.text ? 1 : 0, 0, 0, 0, 0, 0, 0, 0, 0};
        char text[32];
        std::string t = k.text ? k.text : "";
        t.resize(32, ' ');
        std::copy(t.begin(), t.end(), text);
        const int mode = 13, write = 1;
        int ier = 0;
        ASSERT_EQ(sh2wrds(&kModel, &plate, &mode, &write, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7],
                          &w[8], text, &ier, 32),
                  0);
        int answer = -1, current[3] = {}, recorded[2] = {k.passed[0], k.passed[1]};
        ASSERT_EQ(sh2tufp(&kModel, &plate, &answer, recorded, current, &ier), 0) << ier;
        EXPECT_EQ(answer, k.answer);
        EXPECT_EQ(recorded[0], k.recorded[0]);
        EXPECT_EQ(recorded[1], k.recorded[1]);
        EXPECT_EQ(current[0], 20261230);
        EXPECT_EQ(current[2], 7);
    }
}

TEST_F(SolidToPlate, UpToDateTestWithoutStampOrWithADamagedOne) {
    const int plate = object("F2BPLATE");
    const int geometry = prism(height(0), height(12));
    host::ship::set_geometry_word(kModel, plate, geometry);
    int answer = -1, current[3] = {}, recorded[2] = {0, 0}, ier = 0;
    // A geometry without a stamp is taken as newer, and is no failure.
    ASSERT_EQ(sh2tufp(&kModel, &plate, &answer, recorded, current, &ier), 0);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(ier, 0);
    host::ship::set_geometry_stamp(geometry, {20261230, 120000, 0});
    int w[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    char text[32];
    std::string t = "2026-12-30 12:00";
    t.resize(32, ' ');
    std::copy(t.begin(), t.end(), text);
    const int mode = 13, write = 1;
    ASSERT_EQ(sh2wrds(&kModel, &plate, &mode, &write, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &w[8],
                      text, &ier, 32),
              0);
    EXPECT_NE(sh2tufp(&kModel, &plate, &answer, recorded, current, &ier), 0);
    EXPECT_NE(ier, 0);
    EXPECT_EQ(recorded[0], 0);
    guerjo();
}

// Another count of curves than of limits: new limits from the contour; an object that referred to
// a limit now refers to the new limit on the same side, one whose limit lies on no curve goes to
// the host; a limit of another kind gives status 2 and the re-fit goes on.
TEST_F(SolidToPlate, LimitsRebuiltForAnotherCount) {
    const int solid = prism(height(0), height(12));
    const int plate = object("F2BPLATE");
    auto& m = *host::model::slot(kModel);
    const double a[3] = {0, 0, 0}, b[3] = {2000, 0, 0}, far1[3] = {900, 300, 0}, far2[3] = {1100, 700, 0};
    // The first limit lies 3 beside the bottom side (within twice the tolerance of a parallel
    // curve), the second across the inside, parallel to no side.
    const double a3[3] = {0, 3, 0}, b3[3] = {2000, 3, 0};
    int near_curve = 0, far_curve = 0;
    ASSERT_EQ(host::model::make_line(m, a3, 1, b3, 1, &near_curve), 0);
    ASSERT_EQ(host::model::make_line(m, far1, 1, far2, 1, &far_curve), 0);
    (void)a, (void)b;
    const int near_limit = object("F2PLIMIT"), far_limit = object("F2PLIMIT");
    host::ship::set_sides(kModel, plate, {near_curve, far_curve}, {near_limit, far_limit});
    const int follower = object("F2STRUCT"), orphan = object("F2STRUCT");
    host::ship::set_limit_dependents(kModel, plate, {near_limit, far_limit}, {follower, orphan});
    // The far limit is flagged by its design words: of another kind than the plain one.
    {
        int w[9] = {0, 1, 0, 0, 0, 0, 1, 0, 0}, ier = 0;
        char text[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
        const int mode = 3, write = 1;
        ASSERT_EQ(sh2wrds(&kModel, &far_limit, &mode, &write, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7],
                          &w[8], text, &ier, 8),
                  0);
    }
    int contour = 0, ier = 0;
    const int four = 4;
    ASSERT_EQ(gusini(&four, &contour, &ier), 0);
    for (int line : lines) {
        int at = 0;
        ASSERT_EQ(host::push_handle(contour, line, &ier, &at), 0);
    }
    objects::checkpoint();
    int limits = 0, status = 0;
    const int spare = 0;
    ASSERT_EQ(sh2rlfp(&kModel, &plate, &solid, &contour, &limits, &spare, &status, &ier), 0) << ier;
    EXPECT_EQ(status, 2);
    const std::vector<int> made = handles(limits);
    ASSERT_EQ(made.size(), 4u);
    EXPECT_EQ(limits_of(plate), made);
    // The follower refers to the new limit of the bottom side, the first curve: number 1.
    int w[9] = {}, mode = 9, read = 0;
    char text[8];
    ASSERT_EQ(sh2wrds(&kModel, &follower, &mode, &read, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &w[8],
                      text, &ier, 8),
              0);
    EXPECT_EQ(w[0], 1);
    EXPECT_EQ(w[1], 1);
    EXPECT_EQ(w[2], 1);
    ASSERT_EQ(host::ship::dependents_handed().size(), 1u);
    EXPECT_EQ(host::ship::dependents_handed().front(), std::make_pair(solid, orphan));
    // The contour's curves stay the caller's.
    int type = 0, form = 0;
    for (int line : lines) EXPECT_EQ(girtps(&kModel, &line, &type, &form, &ier), 0);
    free_list(&limits);
    ASSERT_EQ(gusend(&contour, &ier), 0);
}

}  // namespace
}  // namespace hulfreep_test
