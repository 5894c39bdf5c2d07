// A functional plate replaced by a free plate: its surface (moved to its face when it has no
// orientation), contour, thickness, material and identifier, the old plate deleted.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/model/routines.h"
#include "host/objects/user_groups.h"
#include "host/ship/free_parts.h"
#include "host/ship/plate_extrusions.h"
#include "host/ship/support_objects.h"
#include "hulfreep/tests/conversion_checks.h"
#include "hulfreep/tests/module_fixture.h"
#include "hulfreep/tests/ship_fixture.h"

namespace hulfreep_test {
namespace {

namespace hm = host::model;

// Converts a functional plate into a free plate and checks what the new plate holds and what
// becomes of the old one. The fixture gives the bulkhead a face, a contour of two edges and a
// plate type; a test adds the thickness and then makes the conversion, which puts the new number
// and class in place of those passed in. The result is read from the host's record of free plates
// and from the attributes of the new object. Tests with failing steps roll back afterwards and
// compare the model with its state before the call.
inline const host::Bound<int(const int*, int*, char*, int*, std::size_t)> sh2stfp{"HULFREEP", "SH2STFP"};

// The bulkhead's face: the plane x = 0 (plane data: the x, then y, then z of origin and axes).
constexpr std::array<double, 9> kFace{0, 0, 0, 0, 1, 0, 0, 0, 1};

class PlateConversion : public ShipFixture {
protected:
    // The base set-up comes first because the bulkhead and the model are its work. F2PLATYP is
    // defined before J7BHDTYP, which is derived from it.
    void SetUp() override {
        ShipFixture::SetUp();
        for (const char* c : {"F2CXLOCR", "J7CRVSUP", "J7SURSUP", "F2PLATYP", "F2LINEAR"}) objects::define_class(c);
        objects::define_class("J7BHDTYP", "F2PLATYP");
        // The bulkhead's plate type, which names its type.
        objects::link({kModel, object("J7BHDTYP")}, "HAS", "INHERITS", {kModel, bulkhead});
        objects::define_group("F2THICKN", {{"F2THICKN", objects::Type::kDouble, 0}, {"F2OREXTR", objects::Type::kInt, 0}});
        objects::define_group("INT_IDEN", {{"INT_IDEN", objects::Type::kText, 16}});
        objects::define_group("F2LOPOOF", {{"F2LOPOOF", objects::Type::kDouble, 0}});
        face = element(18);
        host::ship::set_geometry_word(kModel, bulkhead, face);
        host::ship::FaceContour fc;
        fc.count = 2;
        fc.plane = kFace;
        // This offset is the distance by which the surface moves when the plate has no
        // orientation; the orientation test expects it again as 6.0.
        fc.offset = 6;
        host::ship::set_face_contour(kModel, face, fc);
        // The two edges meet at (0, 100, 0) and lie in the face's plane x = 0, so moving the
        // surface off that plane changes the curves.
        edges = {line({0, 0, 0}, {0, 100, 0}), line({0, 100, 0}, {0, 100, 50})};
        host::ship::set_functional_contour(kModel, bulkhead, edges);
        // The checkpoint makes this state the one a later rollback returns to; without it a
        // rollback would undo the set-up too.
        objects::checkpoint();
    }
    static int line(std::array<double, 3> a, std::array<double, 3> b) {
        int e = 0;
        // A non-fatal check is needed here, since the fatal ones of the test library can only be
        // used in functions returning void.
        EXPECT_EQ(hm::make_line(*hm::slot(kModel), a.data(), 1, b.data(), 1, &e), 0);
        return e;
    }
    // Orientation 0 stands for a plate without one. The value is widened to 64 bits because
    // attribute values hold integers in that type. The checkpoint keeps the group through a later
    // rollback.
    void thickness(double t, int orientation) {
        int occurrence = 0;
        objects::add_group({kModel, bulkhead}, "F2THICKN", &occurrence);
        objects::set_attribute({kModel, bulkhead}, "F2THICKN", occurrence, "F2THICKN", t);
        objects::set_attribute({kModel, bulkhead}, "F2THICKN", occurrence, "F2OREXTR", std::int64_t{orientation});
        objects::checkpoint();
    }
    // The number is copied into part_ because the conversion overwrites it, so bulkhead still
    // names the old plate afterwards. Class and error are kept for the checks that follow.
    int run(int part, const char* cls = "F2BPLATE") {
        part_ = part;
        host::Name8 c(cls);
        int ier = -1;
        const int r = sh2stfp(&kModel, &part_, c.data(), &ier, 8);
        cls_ = std::string(c.text());
        ier_ = ier;
        return r;
    }
    static std::array<double, 3> origin_of(int plane) {
        // Nine big-endian doubles of eight bytes fill the 72 bytes; only the first three are
        // returned.
        unsigned char w[72];
        const int nine = 9;
        int ier = 0;
        EXPECT_EQ(girmat(&kModel, &plane, &nine, w, &ier), 0);
        return {host::load_be_f64(w), host::load_be_f64(w + 8), host::load_be_f64(w + 16)};
    }
    static bool exists(int o) { return objects::find({kModel, o}) != nullptr; }
    int face = 0, part_ = 0, ier_ = -1;
    std::vector<int> edges;
    std::string cls_;
};

struct OrientationCase {
    const char* name;
    int orientation;
    bool moved;
};

class PlateOrientation : public PlateConversion, public testing::WithParamInterface<OrientationCase> {};

TEST_P(PlateOrientation, TheFreePlateTakesThePlatesGeometryAndTheOldOneGoes) {
    thickness(12, GetParam().orientation);
    ASSERT_TRUE(AttributeCopies::install());
    const int r = run(bulkhead);
    // Removed before the first fatal check, which would otherwise leave the test function with the
    // copy routine still installed.
    AttributeCopies::remove();
    ASSERT_EQ(r, 0) << ier_;
    EXPECT_FALSE(exists(bulkhead));
    ASSERT_TRUE(exists(part_));
    EXPECT_NE(part_, bulkhead);
    EXPECT_EQ(cls_, "F2BPLATE");
    ASSERT_EQ(host::ship::free_plates().size(), 1u);
    const host::ship::FreePlate& p = host::ship::free_plates().front();
    EXPECT_EQ(p.plate, part_);
    EXPECT_EQ(p.thickness, 12);
    // A plate without an orientation gets 1 as a free plate; -1 is kept. The offset is 0 in both
    // cases, since any shift is already in the surface.
    EXPECT_EQ(p.orientation, GetParam().orientation ? GetParam().orientation : 1);
    EXPECT_EQ(p.offset, 0.0);
    // The plate holds them itself, as its model's file keeps them.
    EXPECT_EQ(objects::attribute({kModel, part_}, "F2THICKN", 1, "F2THICKN"), std::optional<objects::Value>(12.0));
    EXPECT_EQ(objects::attribute({kModel, part_}, "F2THICKN", 1, "F2OREXTR"),
              std::optional<objects::Value>(std::int64_t{p.orientation}));
    // Orientation 0: the surface is the face's plane moved by the offset along its normal.
    const auto o = origin_of(p.surface);
    EXPECT_NEAR(std::hypot(o[0], o[1], o[2]), GetParam().moved ? 6.0 : 0.0, 1e-9);
    // The contour is read anew: unmoved, the plate takes curves of the edges' very shape.
    ASSERT_EQ(p.contour.size(), 2u);
    ASSERT_EQ(p.shapes.size(), 2u);
    const hm::Model& m = *hm::slot(kModel);
    for (std::size_t k = 0; k < 2; ++k) {
        // The new plate must have curves of its own, because the old contour goes with the old
        // plate.
        EXPECT_NE(p.contour[k], edges[k]);
        ASSERT_FALSE(p.shapes[k].empty()) << k;
        const auto b = hm::block(hm::record(m, edges[k]));
        EXPECT_EQ(std::equal(p.shapes[k].begin(), p.shapes[k].end(), b.begin(), b.end()), !GetParam().moved) << k;
    }
    EXPECT_TRUE(objects::marked({kModel, part_}, "KVF2FREE"));
    // The graphic attributes are copied exactly once, from the old number to the new one.
    EXPECT_EQ(AttributeCopies::seen(), (std::vector<std::pair<int, int>>{{bulkhead, part_}}));
    EXPECT_EQ(host::ship::free_part(kModel, part_)->categories, std::vector<std::string>{std::to_string(bulkhead) + "/PNX_FREE"});
}

INSTANTIATE_TEST_SUITE_P(, PlateOrientation,
                         testing::Values(OrientationCase{"Oriented", -1, false}, OrientationCase{"Unoriented", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A copy of the graphic attributes that fails at its first host call leaves the conversion made:
// rolling back would take the new plate with it.
TEST_F(PlateConversion, AFailedAttributeCopyLeavesTheConversionMade) {
    thickness(12, 1);
    ASSERT_TRUE(AttributeCopies::install());
    AttributeCopies::failing() = 1;
    const int r = run(bulkhead);
    AttributeCopies::remove();
    ASSERT_EQ(r, 0) << ier_;
    // The copy itself did fail, with result 1, although the conversion returned 0: the failure is
    // not passed on.
    EXPECT_EQ(AttributeCopies::results(), std::vector<int>{1});
    EXPECT_FALSE(exists(bulkhead));
    ASSERT_TRUE(exists(part_));
    EXPECT_TRUE(objects::marked({kModel, part_}, "KVF2FREE"));
    host::journal::reset();
    guerjo();
}

// For a class other than a plate nothing is replaced: the number stays the same, the object is
// only marked and no free plate is recorded.
TEST_F(PlateConversion, AnotherClassOnlyGetsItsChangeWord) {
    ASSERT_EQ(run(stiffener, "F8MEMPHY"), 0);
    EXPECT_EQ(part_, stiffener);
    EXPECT_TRUE(objects::marked({kModel, stiffener}, "KVF2FREE"));
    EXPECT_TRUE(host::ship::free_plates().empty());
}

TEST_F(PlateConversion, AFailedRestoreOfDeltaLeavesNoChangeWord) {
    host::objects::set_restore_skipped(true);
    thickness(12, 1);
    // The conversion still reports success, so the missing mark is the only sign that the restore
    // did not take place.
    ASSERT_EQ(run(bulkhead), 0);
    EXPECT_FALSE(objects::marked({kModel, part_}, "KVF2FREE"));
}

TEST_F(PlateConversion, APlateWithoutContourFailsWithoutAnErrorAndStays) {
    host::ship::set_plate_contour(kModel, bulkhead, {});
    thickness(12, 1);
    // The failure shows only in the result, as the error word stays 0, so a caller that tests the
    // error word alone would take it for a success.
    EXPECT_EQ(run(bulkhead), 1);
    EXPECT_EQ(ier_, 0);
    EXPECT_EQ(part_, bulkhead);
    EXPECT_TRUE(exists(bulkhead));
    EXPECT_TRUE(host::ship::free_plates().empty());
    guerjo();
}

struct MaterialCase {
    const char* name;
    const char* material;
    const char* given;  // the second field of the material given, "" for none
    bool line;          // the "no corresponding" line
};

class PlateMaterial : public PlateConversion, public testing::WithParamInterface<MaterialCase> {};

TEST_P(PlateMaterial, TheFirstMatchingRowGivesTheMaterial) {
    const MaterialCase& c = GetParam();
    thickness(12, 1);
    host::ship::set_member_material(kModel, bulkhead, c.material);
    // Rows belong to the plate type linked to the bulkhead in the set-up, and the second field is
    // what the plate's material is compared with. S235 matches the first two rows and takes PNX1
    // from the first. X999 matches none: the plate is converted without a material and a line is
    // printed. A blank material prints nothing.
    host::ship::set_material_rows("J7BHDTYP", {{"PNX1", "S235", "Q1", "7.85"}, {"PNX2", "S235", "Q2", "7.8"},
                                               {"PNX3", "AH36", "Q3", "7.85"}});
    testing::internal::CaptureStdout();
    const int r = run(bulkhead);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(r, 0) << ier_;
    EXPECT_EQ(host::ship::free_part(kModel, part_)->material[1], c.given);
    const std::string line = " No corresponding PNX material for KVF material :" + std::string(c.material);
    EXPECT_EQ(out.find(line) != std::string::npos, c.line) << out;
    if (c.given[0]) {
        EXPECT_EQ(host::ship::free_part(kModel, part_)->material[0], "PNX1");
    }
}

INSTANTIATE_TEST_SUITE_P(, PlateMaterial,
                         testing::Values(MaterialCase{"Blank", "", "", false},
                                         MaterialCase{"FirstOfTwo", "S235", "S235", false},
                                         MaterialCase{"Unmapped", "X999", "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlateConversion, AnIdentifiedPlateKeepsItsIdentifierAndIsLocatedOnItsSupport) {
    thickness(12, 1);
    int occurrence = 0;
    objects::add_group({kModel, bulkhead}, "INT_IDEN", &occurrence);
    objects::set_attribute({kModel, bulkhead}, "INT_IDEN", occurrence, "INT_IDEN", std::string("BHD20"));
    int ier = 0;
    const int support = objects::create(kModel, "J7CRVSUP", &ier);
    objects::checkpoint();
    // The new plate's support is declared before the plate is made: for any object to come.
    for (int next = support + 1; next < support + 64; ++next) host::ship::set_curve_support(kModel, next, support);
    ASSERT_EQ(run(bulkhead), 0) << ier_;
    EXPECT_EQ(objects::attribute({kModel, part_}, "INT_IDEN", 1, "INT_IDEN"), objects::Value(std::string("BHD20")));
    int located = 0;
    // The location connection is found through the new plate's own links, and there must be
    // exactly one.
    for (const auto& r : objects::related({kModel, part_}, "BELONGS", "LOG_LINK"))
        if (objects::find(r)->cls == "F2CXLOCR") ++located;
    EXPECT_EQ(located, 1);
}

struct FailedStepCase {
    const char* name;
    int orientation;     // 0: the surface is moved and the contour projected
    const char* routine; // the call that fails
    int nth = 1;         // at its nth call
};

class PlateFailedStep : public PlateConversion, public testing::WithParamInterface<FailedStepCase> {};

// A conversion that fails keeps the old plate whole: its own contour curves stay, and what the
// conversion made for itself (surface, copies, projections) is gone.
TEST_P(PlateFailedStep, TheOldPlateKeepsItsContourAndNothingMadeIsLeft) {
    const FailedStepCase& c = GetParam();
    thickness(12, c.orientation);
    const hm::Model& m = *hm::slot(kModel);
    // Lists the elements that are not objects, in the order the model is walked, so a leftover
    // curve or surface and a lost contour curve both show in the comparison.
    auto live = [&m] {
        std::vector<int> out;
        for (int e = hm::next_element(m, 0, 0); e; e = hm::next_element(m, e, 0))
            if (hm::header(hm::record(m, e)).type != objects::kObjectType) out.push_back(e);
        return out;
    };
    const std::vector<int> before = live();
    // Armed only after the elements were listed and the thickness was set, so the counted calls
    // are those of the conversion.
    host::journal::fail(c.routine, 9100, c.nth);
    testing::internal::CaptureStdout();
    EXPECT_EQ(run(bulkhead), 1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ier_, 9100);
    guerjo();
    objects::rollback();
    EXPECT_TRUE(exists(bulkhead));
    EXPECT_EQ(live(), before);
}

// The contour has two edges, so a moved surface needs two projections. Failing the second one
// checks that the projection already made is removed as well. With orientation 1 nothing is
// projected, so those cases use 0.
INSTANTIATE_TEST_SUITE_P(, PlateFailedStep,
                         testing::Values(FailedStepCase{"KeptSurfaceAtCreation", 1, "GJ7CPL"},
                                         FailedStepCase{"MovedSurfaceAtCreation", 0, "GJ7CPL"},
                                         FailedStepCase{"MovedSurfaceAtFirstProjection", 0, "EGMPIL"},
                                         FailedStepCase{"MovedSurfaceAtSecondProjection", 0, "EGMPIL", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlateConversion, AFailingCallLeavesTheOldPlateOnceRolledBack) {
    thickness(12, 0);
    // The printed objects serve as the reference state for every round.
    const std::string before = objects::print();
    each_call_failing([&](const std::string& routine, int nth) {
        SCOPED_TRACE(routine + " " + std::to_string(nth));
        testing::internal::CaptureStdout();
        const int r = run(bulkhead);
        testing::internal::GetCapturedStdout();
        call_made();
        if (routine.empty()) {
            EXPECT_EQ(r, 0) << ier_;
        } else if (r && routine != "GWRATI") {
            // An error code must fit the routine that failed; GWRATI is the one exception to this
            // check.
            EXPECT_TRUE(reported_for(routine, ier_)) << ier_;
        }
        // The steps of the conversion itself fail it (the solid's own failures are tolerated).
        for (const char* step : {"GW3AN3", "GSPOPO", "GJ7RC4", "GJ7PMOBI", "GJ7CPL", "GJ2UAC", "SH2TFP", "GJ0ECD"})
            if (routine == step) {
                // Only the listed steps are required to fail the conversion. For other routines
                // either result is accepted, as long as the rollback restores the objects.
                EXPECT_EQ(r, 1);
            }
        // Runs after successful rounds too: the conversion sets no checkpoint of its own, so a
        // rollback brings the old plate back for the next round.
        objects::rollback();
        EXPECT_EQ(objects::print(), before);
        // The record of free plates is kept apart from the objects and would otherwise carry over
        // into the next round.
        host::ship::reset_free_parts();
        // The old contour goes with a conversion made; the next one starts from a new one.
        edges = {line({0, 0, 0}, {0, 100, 0}), line({0, 100, 0}, {0, 100, 50})};
        host::ship::set_functional_contour(kModel, bulkhead, edges);
    });
}

}  // namespace
}  // namespace hulfreep_test
