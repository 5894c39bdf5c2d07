// Splits that cannot be made as asked. A member whose swept solid has no single spine gives the
// end search no end, so neither piece could be cut: the split is refused, with no new part and the
// model as it was, rather than made of two whole copies. And the free conversion of a split plate
// deletes only what the split put pieces in place of.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "host/binder/binder.h"
#include "host/decl/decl.h"
#include "host/endian.h"
#include "host/lists/lists.h"
#include "host/kernel/support_services.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/ship/free_parts.h"
#include "host/ship/plate_family.h"
#include "host/ship/plate_services.h"
#include "host/ship/support_objects.h"
#include "host/ship/ship_services.h"
#include "hulfreep/tests/ship_fixture.h"

namespace hulfreep_test {
namespace {

const host::Bound<int(const int*, const int*, const int*, int*, int*, int*, int*)> split_part{"HULFREEP", "SH2SPL"};

class SpinelessMemberSplit : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        for (const char* c : {"F2CXLOCR", "J7UNSPRF", "J7SURSUP", "J7CRVSUP", "F2LINEAR"}) objects::define_class(c);
        objects::define_group("F2LOPOOF", {{"F2LOPOOF", objects::Type::kDouble, 0}});
        const int type_object = object("F2LINEAR");
        objects::link({kModel, type_object}, "HAS", "INHERITS", {kModel, stiffener});
        host::ship::set_free_values(kModel, stiffener, 1, 0);
        // The member's geometry is a plane: no swept solid, so no spine.
        host::ship::set_geometry_word(kModel, stiffener, plane({0, 0, 0, 1, 0, 0, 0, 1, 0}));
        cutter = plane({400, 0, 0, 0, 1, 0, 0, 0, 1});
        objects::checkpoint();
    }
    // A plane element of definition values (origin, first axis, second axis).
    static int plane(const std::array<double, 9>& d) {
        int p = 0, ier = 0;
        EXPECT_EQ(giwpln(&kModel, host::model::plane_record(host::model::origin_then_axes(d)).data(), &p, &ier), 0);
        return p;
    }
    int cutter = 0;
};

TEST_F(SpinelessMemberSplit, AMemberThatCannotBeCutIsNotSplitIntoTwoWholeCopies) {
    const std::vector<int> before = objects::objects_of(kModel);
    int kept = -1, newpart = -1, status = -1, ier = -1;
    const int r = split_part(&kModel, &stiffener, &cutter, &kept, &newpart, &status, &ier);
    const bool refused = r != 0 || ier != 0 || status != 0;
    EXPECT_TRUE(refused) << "a split with no cut reported as done";
    EXPECT_EQ(newpart, 0);
    EXPECT_EQ(objects::objects_of(kModel), before);
    objects::rollback();
    guerjo();
}

// The host lists as a plate's sons its sub-plates and then the parts declared dependent on it;
// the split makes pieces only for the sub-plates it contains, so a dependent part has to stay.
const host::Bound<int(const int*, const int*, int*, int*, int*)> convert_to_free{"HULFREEP", "J70CLAS"};

class SplitSons : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        for (const char* c : {"F2CXLOCR", "J7CRVSUP", "J7SURSUP", "J7UNSPRF", "J7SPLTRF", "F2COVER ", "F2COLLAR"})
            objects::define_class(c);
        objects::define_class("F2SUBPLA", "F2BPLATE");
        objects::define_group("INT_IDEN", {{"INT_IDEN", objects::Type::kText, 16}});
        objects::define_group("LABEL", {{"LABEL", objects::Type::kText, 72}});
        objects::define_group("F2LOPOOF", {{"F2LOPOOF", objects::Type::kDouble, 0}});
        dir_ = std::filesystem::path(::testing::TempDir()) / "hulfreep_shipupd_review";
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        host::decl::load_files();
        ASSERT_TRUE(host::decl::load_text("[VLKAEC]\nVLKAEC.DATA.QWT.PNX.COPY_OUT STRING \"" + dir_.string() + "\"\n"));
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        ShipFixture::TearDown();
    }
    int instance(const char* cls, const char* identifier) {
        int ier = 0;
        const int o = objects::create(kModel, cls, &ier, "INSTANCE", {}, identifier);
        EXPECT_NE(o, 0) << cls;
        return o;
    }
    std::filesystem::path dir_;
};

TEST_F(SplitSons, APartThatDependsOnASplitPlateIsNotDeletedWithoutAReplacement) {
    const double plane[9] = {0, 1, 0, 0, 0, 1, 0, 0, 0};
    int ier = 0, support = 0;
    ASSERT_EQ(giwpln(&kModel, plane, &support, &ier), 0);
    const int owner = instance("F2BPLATE", "OWNER PLATE");
    host::ship::set_support_element(kModel, owner, support);
    const int sub = instance("F2SUBPLA", "OWNER PLATE S1");
    objects::link({kModel, owner}, "HAS", "CONTAINS", {kModel, sub});
    host::ship::set_contour(kModel, sub, {{1, element(2)}, {2, element(2)}});
    host::ship::set_thickness(kModel, sub, 8.0);
    // A bracket that depends on the plate: one of the plate's sons, not one of its sub-plates.
    const int bracket_part = instance("F2BPLATE", "OWNER PLATE BRACKET");
    host::ship::set_dependent_parts(kModel, owner, {bracket_part});
    objects::checkpoint();
    int selection = 0, result = -1, failed = -1;
    const int four = 4;
    ASSERT_EQ(gusini(&four, &selection, &ier), 0);
    unsigned char w[4];
    host::store_be32(w, static_cast<std::uint32_t>(sub));
    int at = 0;
    ASSERT_EQ(guspus(&selection, w, &at, &ier), 0);
    ier = -1;
    ::testing::internal::CaptureStdout();
    const int status = convert_to_free(&kModel, &selection, &result, &failed, &ier);
    ::testing::internal::GetCapturedStdout();
    const std::vector<int> made = handles(result);
    for (int* l : {&selection, &result, &failed})
        if (*l > 0) gusend(l, &ier);
    ASSERT_EQ(status, 0) << ier;
    ASSERT_EQ(made.size(), 4u) << "the plate, -2, its one piece, -1";
    EXPECT_EQ(objects::find({kModel, sub}), nullptr) << "the split sub-plate stays beside its piece";
    EXPECT_NE(objects::find({kModel, bracket_part}), nullptr) << "a dependent part went with the split plate";
}

}  // namespace
}  // namespace hulfreep_test
