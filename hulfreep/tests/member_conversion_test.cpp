// A functional member replaced by a free member: its frame and support plane (reversed when its
// first vector points against the plane's normal), identifier, end cuts and material.
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/kernel/declared.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/ship/face_services.h"
#include "host/ship/free_parts.h"
#include "host/ship/member_services.h"
#include "host/ship/plate_family.h"
#include "host/ship/profile_cutouts.h"
#include "host/ship/support_objects.h"
#include "hulfreep/tests/conversion_checks.h"
#include "hulfreep/tests/module_fixture.h"
#include "hulfreep/tests/ship_fixture.h"

namespace hulfreep_test {
namespace {

inline const host::Bound<int(const int*, int*, char*, int*, std::size_t)> sh2stfd{"HULFREEP", "SH2STFD"};

using Vec = std::array<double, 3>;

class MemberConversion : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        for (const char* c : {"F2CXLOCR", "J7CRVSUP", "J7SURSUP", "F2PLATYP", "F2LINEAR", "F8TRACE ", "J7LINEAR", "F2COVER ", "F2COLLAR"})
            objects::define_class(c);
        objects::define_class("J7LINTYP", "F2LINEAR");
        objects::define_group("INT_IDEN", {{"INT_IDEN", objects::Type::kText, 16}});
        objects::define_group("LABEL", {{"LABEL", objects::Type::kText, 72}});
        objects::define_group("F2LOPOOF", {{"F2LOPOOF", objects::Type::kDouble, 0}});
        objects::link({kModel, object("J7LINTYP")}, "HAS", "INHERITS", {kModel, stiffener});
        // The member's trace, which the host reads under the member's class.
        objects::link({kModel, stiffener}, "F8MEMPHY", "", {kModel, object("F8TRACE ")});
        geometry = element(2);
        host::ship::set_geometry_word(kModel, stiffener, geometry);
        host::ship::set_end_points(kModel, stiffener, {0, 0, 0}, {100, 0, 0});
        objects::checkpoint();
        // Its members have no end items but those a test declares.
        host::kernel::declare("GJ7FERP", "", {});
    }
    // The member's start frame: the side vector first, then the two that span its plane.
    void frame(const Vec& side) {
        host::ship::set_location(kModel, stiffener, {side[0], side[1], side[2], 1, 0, 0}, {0, 1, 0});
    }
    // The end points the new member will have (declared for the objects to come).
    void new_ends(const Vec& first, const Vec& second) {
        for (int k = stiffener + 1; k < stiffener + 96; ++k) host::ship::set_end_points(kModel, k, first, second);
        host::ship::set_end_points(kModel, stiffener, {0, 0, 0}, {100, 0, 0});
    }
    // Fails each host call of a run in turn: a failure is reported with 9100 (the tolerated
    // material calls aside), the steps named cannot fail silently, and the roll-back gives the
    // object layer back as it was.
    void expect_each_failure_rolled_back(const std::string& before, const std::function<int()>& run_once,
                                         std::initializer_list<const char*> steps,
                                         const std::function<void()>& after_run = {},
                                         const std::function<void()>& redeclare = {}) {
        each_call_failing([&](const std::string& routine, int nth) {
            SCOPED_TRACE(routine + " " + std::to_string(nth));
            testing::internal::CaptureStdout();
            const int r = run_once();
            testing::internal::GetCapturedStdout();
            call_made();
            if (routine.empty()) {
                EXPECT_EQ(r, 0) << ier_;
            } else if (r && routine != "GWRATI") {
                EXPECT_TRUE(reported_for(routine, ier_)) << ier_;
            }
            for (const char* step : steps)
                if (routine == step) {
                    EXPECT_EQ(r, 1);
                }
            if (after_run) after_run();
            objects::rollback();
            EXPECT_EQ(objects::print(), before);
            host::ship::reset_free_parts();
            if (redeclare) redeclare();
        });
    }
    int run() {
        part_ = stiffener;
        host::Name8 c("F8MEMPHY");
        int ier = -1;
        const int r = sh2stfd(&kModel, &part_, c.data(), &ier, 8);
        ier_ = ier;
        return r;
    }
    // The normal of the plane the new member is located on (cross product of its two axes).
    Vec support_normal() {
        for (const auto& r : objects::related({kModel, part_}, "BELONGS", "LOG_LINK")) {
            if (objects::find(r)->cls != "F2CXLOCR") continue;
            for (const auto& h : objects::related(r, "HAS", "LOG_LINK")) {
                if (h.object == part_) continue;
                int plane = objects::find(h)->element;
                unsigned char w[72];
                const int nine = 9;
                int ier = 0;
                EXPECT_EQ(girmat(&kModel, &plane, &nine, w, &ier), 0);
                // The plane record: the axes are values 2, 5, 8 and 3, 6, 9.
                double a[3], b[3];
                for (int k = 0; k < 3; ++k) {
                    a[k] = host::load_be_f64(w + 8 * (3 * k + 1));
                    b[k] = host::load_be_f64(w + 8 * (3 * k + 2));
                }
                return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
            }
        }
        ADD_FAILURE() << "no location";
        return {};
    }
    int geometry = 0, part_ = 0, ier_ = -1;
};

struct MemberCase {
    const char* name;
    Vec side;        // the member's first start vector
    double normal_z; // the z of its support plane's normal after
    Vec new1, new2;  // the new member's end points
    std::array<int, 2> cut_ends;  // where the end cuts of ends 1 and 2 go
};

class MemberCases : public MemberConversion, public testing::WithParamInterface<MemberCase> {};

TEST_P(MemberCases, TheFreeMemberTakesTheFrameAndEndCuts) {
    const MemberCase& c = GetParam();
    frame(c.side);
    new_ends(c.new1, c.new2);
    host::ship::set_end_cut(kModel, geometry, 1);
    host::ship::set_end_cut(kModel, geometry, 2);
    ASSERT_EQ(run(), 0) << ier_;
    EXPECT_FALSE(objects::find({kModel, stiffener}));
    ASSERT_EQ(host::ship::members_made().size(), 1u);
    const host::ship::MemberMade& m = host::ship::members_made().front();
    EXPECT_EQ(m.member, part_);
    EXPECT_EQ(m.cls, "J7LINTYP");
    ASSERT_NE(objects::find({kModel, part_}), nullptr);
    EXPECT_EQ(objects::find({kModel, part_})->cls, "F8MEMPHY");
    EXPECT_TRUE(m.points);
    EXPECT_EQ(m.start, (Vec{0, 0, 0}));
    EXPECT_EQ(m.end, (Vec{100, 0, 0}));
    EXPECT_EQ(m.second_vector, c.side);
    EXPECT_EQ(m.curve, 0);
    const Vec n = support_normal();
    EXPECT_NEAR(n[2], c.normal_z, 1e-12);
    const host::ship::FreePartRecord* rec = host::ship::free_part(kModel, part_);
    ASSERT_NE(rec, nullptr);
    // End cut k went to end cut_ends[k]; the cut elements are erased once handed over.
    for (int k = 0; k < 2; ++k) EXPECT_NE(rec->end_cut[static_cast<std::size_t>(c.cut_ends[k] - 1)], 0) << k;
    EXPECT_NE(rec->end_cut[0], rec->end_cut[1]);
    EXPECT_TRUE(objects::marked({kModel, part_}, "KVF2FREE"));
    EXPECT_EQ(host::ship::member_creation_setting(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    , MemberCases,
    testing::Values(MemberCase{"Aligned", {0, 0, 1}, 1, {0, 0, 0}, {100, 0, 0}, {1, 2}},
                    MemberCase{"AgainstTheNormal", {0, 0, -1}, -1, {0, 0, 0}, {100, 0, 0}, {1, 2}},
                    MemberCase{"TurnedRound", {0, 0, 1}, 1, {100, 0, 0}, {0, 0, 0}, {2, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MemberConversion, AnIdentifiedMemberKeepsItsIdentifier) {
    frame({0, 0, 1});
    int occurrence = 0;
    objects::add_group({kModel, stiffener}, "INT_IDEN", &occurrence);
    objects::set_attribute({kModel, stiffener}, "INT_IDEN", occurrence, "INT_IDEN", std::string("L1"));
    objects::checkpoint();
    ASSERT_EQ(run(), 0) << ier_;
    EXPECT_EQ(objects::attribute({kModel, part_}, "INT_IDEN", 1, "INT_IDEN"), objects::Value(std::string("L1")));
}

// A copy of the graphic attributes that fails at its first host call leaves the conversion made.
TEST_F(MemberConversion, AFailedAttributeCopyLeavesTheConversionMade) {
    frame({0, 0, 1});
    ASSERT_TRUE(AttributeCopies::install());
    AttributeCopies::failing() = 1;
    const int r = run();
    AttributeCopies::remove();
    ASSERT_EQ(r, 0) << ier_;
    EXPECT_EQ(AttributeCopies::results(), std::vector<int>{1});
    EXPECT_NE(part_, stiffener);
    EXPECT_EQ(objects::find({kModel, stiffener}), nullptr);
    EXPECT_NE(objects::find({kModel, part_}), nullptr);
    host::journal::reset();
    guerjo();
}

TEST_F(MemberConversion, AFailingCallLeavesTheOldMemberOnceRolledBack) {
    frame({0, 0, 1});
    host::ship::set_end_cut(kModel, geometry, 1);
    const std::string before = objects::print();
    expect_each_failure_rolled_back(
        before, [&] { return run(); }, {"GWWMEM3", "GJ7CCX1", "GJ7FEWP", "SH2TFP", "GJ7CREF", "J70ALOC"}, [&] {
            // The creation setting is back, whatever happened.
            EXPECT_EQ(host::ship::member_creation_setting(), 0);
        },
        [&] { host::ship::set_end_cut(kModel, geometry, 1); });
}

// A curved member takes its plane from its contour; one without a contour is refused with an
// error, and the old member stays as it was, with nothing made left behind.
TEST_F(MemberConversion, ACurvedMemberWithoutContourFailsAndStays) {
    frame({0, 0, 1});
    host::ship::ProfileDeclaration d;
    d.member_type = "CURVED";
    host::ship::declare_profile(kModel, stiffener, d);
    host::ship::set_end_cut(kModel, geometry, 1);
    const int before = host::model::slot(kModel)->elements();
    testing::internal::CaptureStdout();
    EXPECT_EQ(run(), 1);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(ier_, 0);
    guerjo();
    objects::rollback();
    EXPECT_TRUE(objects::find({kModel, stiffener}));
    EXPECT_TRUE(host::ship::members_made().empty());
    EXPECT_EQ(host::ship::member_creation_setting(), 0);
    const auto* m = host::model::slot(kModel);
    for (int e = before + 1; e <= m->elements(); ++e) {
        const auto* r = host::model::record(*m, e);
        EXPECT_TRUE(r == nullptr || host::model::header(r).type == objects::kObjectType) << e;
    }
    // The declaration outlives the host's reset.
    host::ship::reset_profile_services();
}

// ---- the conversion of one part, on a member

inline const host::Bound<int(const int*, int*, int*, int*)> sh2libr{"HULFREEP", "SH2LIBR"};

class OnePart : public MemberConversion {
protected:
    int convert() {
        part_ = stiffener;
        int ier = -1;
        solid_ = -1;
        const int r = sh2libr(&kModel, &part_, &solid_, &ier);
        ier_ = ier;
        return r;
    }
    int solid_ = -1;
};

TEST_F(OnePart, AFunctionalMemberIsReplacedAndFinished) {
    frame({0, 0, 1});
    ASSERT_EQ(convert(), 0) << ier_;
    EXPECT_NE(part_, stiffener);
    EXPECT_FALSE(objects::find({kModel, stiffener}));
    ASSERT_NE(solid_, 0);
    EXPECT_EQ(host::ship::geometry_word(kModel, part_), solid_);
    const host::ship::FreePartRecord* rec = host::ship::free_part(kModel, part_);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->updated_items, (std::vector<int>{101, 102}));
    EXPECT_EQ(rec->data_updates, 1);
    EXPECT_EQ(rec->moved, 1);
    // Converted with flag 1: its ends keep what they have.
    EXPECT_EQ(host::ship::member_end(kModel, part_, 1), nullptr);
}

TEST_F(OnePart, ATypedMemberIsOnlyFinished) {
    objects::link({kModel, object("J7LINEAR")}, "HAS", "INHERITS", {kModel, stiffener});
    objects::checkpoint();
    ASSERT_EQ(convert(), 0) << ier_;
    EXPECT_EQ(part_, stiffener);
    EXPECT_NE(solid_, 0);
    EXPECT_TRUE(host::ship::members_made().empty());
    // Finished with flag 0: its bare ends get their default end data.
    const host::ship::MemberEnd* end = host::ship::member_end(kModel, stiffener, 1);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->end_word, "DEFAULT");
}

TEST_F(OnePart, AFailingConversionRollsThePartBack) {
    frame({0, 0, 1});
    const std::string before = objects::print();
    expect_each_failure_rolled_back(
        before, [&] { return convert(); }, {"GWWMEM3", "SH2SOES", "SH2SDAG", "GJ7FPUP", "SH2CDAT", "SH2TFP"});
}

// ---- the split of a plate

inline const host::Bound<int(const int*, const int*, int*, int*, int*, int*)> sh2cvp{"HULFREEP", "SH2CVP"};

TEST_F(OnePart, APlateWithoutSubPlatesGivesNoPieces) {
    int pieces = -1, designations = -1, names = -1, ier = -1;
    const int support = element(4);
    host::ship::set_support_element(kModel, bulkhead, support);
    ASSERT_EQ(sh2cvp(&kModel, &bulkhead, &pieces, &designations, &names, &ier), 0) << ier;
    EXPECT_EQ(pieces, 0);
    EXPECT_EQ(designations, 0);
    EXPECT_EQ(names, 0);
    EXPECT_TRUE(host::ship::free_plates().empty());
    // The plate's support geometry is erased at the end.
    int type = 0, form = 0;
    EXPECT_NE(girtps(&kModel, &support, &type, &form, &ier), 0);
    guerjo();
}

inline const host::Bound<int(const int*, const int*, const int*, const int*, int*)> sh2cufp{"HULFREEP", "SH2CUFP"};

// A plate of two sub-plates on a plane: one free plate per sub-plate, each with its own copy of the
// plate's support and the sub-plate's name, then located on its support.
TEST_F(OnePart, APlateIsSplitIntoOneFreePlatePerSubPlate) {
    objects::define_class("F2SUBPLA", "F2BPLATE");
    const double plane_values[9] = {0, 1, 0, 0, 0, 1, 0, 0, 0};
    int ier = 0, support = 0;
    ASSERT_EQ(giwpln(&kModel, plane_values, &support, &ier), 0);
    host::ship::set_support_element(kModel, bulkhead, support);
    std::vector<int> subs;
    for (const char* name : {"BULKHEAD FR20 P1", "BULKHEAD FR20 P2"}) {
        const int sub = object("F2SUBPLA", name);
        objects::link({kModel, bulkhead}, "HAS", "CONTAINS", {kModel, sub});
        host::ship::set_contour(kModel, sub, {{1, element(2)}, {2, element(2)}});
        host::ship::set_thickness(kModel, sub, 8.0 + static_cast<double>(subs.size()));
        subs.push_back(sub);
    }
    // The sub-plates' own user attributes go with their pieces.
    objects::define_user_group("UHULL", "HULL DATA OF THE PART", "MONOVAL", {{"WEIGHT", "R", "Weight", "", {}}});
    for (std::size_t i = 0; i < 2; ++i) {
        objects::attach_user_group(kModel, subs[i], "UHULL");
        objects::set_user_value(kModel, subs[i], "UHULL", "WEIGHT", 100.0 + static_cast<double>(i));
    }
    objects::checkpoint();
    int pieces = 0, designations = 0, names = 0;
    ier = -1;
    testing::internal::CaptureStdout();
    const int r = sh2cvp(&kModel, &bulkhead, &pieces, &designations, &names, &ier);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(r, 0) << ier << out;
    const std::vector<int> made = handles(pieces);
    ASSERT_EQ(made.size(), 2u);
    const auto& plates = host::ship::free_plates();
    ASSERT_EQ(plates.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(plates[i].plate, made[i]);
        EXPECT_DOUBLE_EQ(plates[i].thickness, 8.0 + static_cast<double>(i));
        EXPECT_EQ(objects::user_value(kModel, made[i], "UHULL", "WEIGHT"), objects::Value(100.0 + static_cast<double>(i)));
        // Each on its own support made from a copy of the plate's plane.
        EXPECT_NE(objects::find({kModel, made[i]}), nullptr) << i;
        const objects::Object* s = objects::find({kModel, plates[i].surface});
        ASSERT_NE(s, nullptr) << i;
        EXPECT_NE(s->element, support);
    }
    EXPECT_NE(plates[0].surface, plates[1].surface);
    // What the host answers as each new plate's support.
    for (std::size_t i = 0; i < 2; ++i) host::ship::set_curve_support(kModel, made[i], plates[i].surface);
    ASSERT_EQ(sh2cufp(&kModel, &pieces, &designations, &names, &ier), 0) << ier;
    for (std::size_t i = 0; i < 2; ++i) {
        int located = 0;
        for (const auto& l : objects::related({kModel, made[i]}, "BELONGS", "LOG_LINK"))
            located += objects::find(l)->cls == "F2CXLOCR";
        EXPECT_EQ(located, 1) << i;
        const auto label = objects::attribute({kModel, made[i]}, "LABEL", 1, "LABEL");
        ASSERT_TRUE(label.has_value()) << i;
        EXPECT_EQ(std::get<std::string>(*label), i == 0 ? "BULKHEAD FR20 P1" : "BULKHEAD FR20 P2");
    }
    for (int* l : {&pieces, &designations, &names}) free_list(l);
}

// A piece whose graphic attributes cannot be copied is made all the same, and so are the others.
TEST_F(OnePart, ASplitGoesOnWhenAPiecesGraphicAttributesCannotBeCopied) {
    objects::define_class("F2SUBPLA", "F2BPLATE");
    const double plane_values[9] = {0, 1, 0, 0, 0, 1, 0, 0, 0};
    int ier = 0, support = 0;
    ASSERT_EQ(giwpln(&kModel, plane_values, &support, &ier), 0);
    host::ship::set_support_element(kModel, bulkhead, support);
    for (const char* name : {"BULKHEAD FR20 P1", "BULKHEAD FR20 P2"}) {
        const int sub = object("F2SUBPLA", name);
        objects::link({kModel, bulkhead}, "HAS", "CONTAINS", {kModel, sub});
        host::ship::set_contour(kModel, sub, {{1, element(2)}, {2, element(2)}});
    }
    objects::checkpoint();
    // The structure module's own copy runs for each piece; the first piece's copy fails at its
    // first host call.
    ASSERT_TRUE(AttributeCopies::install());
    AttributeCopies::failing() = 1;
    int pieces = 0, designations = 0, names = 0;
    testing::internal::CaptureStdout();
    const int r = sh2cvp(&kModel, &bulkhead, &pieces, &designations, &names, &ier);
    const std::string out = testing::internal::GetCapturedStdout();
    AttributeCopies::remove();
    EXPECT_EQ(r, 0) << ier << out;
    const std::vector<int> made = handles(pieces);
    EXPECT_EQ(made.size(), 2u);
    for (int p : made) EXPECT_NE(objects::find({kModel, p}), nullptr) << p;
    ASSERT_EQ(AttributeCopies::seen().size(), 2u);
    for (std::size_t k = 0; k < made.size(); ++k) EXPECT_EQ(AttributeCopies::seen()[k].second, made[k]) << k;
    EXPECT_EQ(AttributeCopies::results(), (std::vector<int>{1, 0}));
    for (int* l : {&pieces, &designations, &names}) free_list(l);
    host::journal::reset();
    guerjo();
}

}  // namespace
}  // namespace hulfreep_test
