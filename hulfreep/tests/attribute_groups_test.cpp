// The user attribute groups of a converted part copied onto its free part.
#include <cstdint>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "hulfreep/tests/module_fixture.h"
#include "hulfreep/tests/ship_fixture.h"

namespace hulfreep_test {
namespace {

inline const host::Bound<int(const int*, const int*, const int*, const char*, int*, std::size_t)> sh2cau{
    "HULFREEP", "SH2CAU"};

class AttributeGroups : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        objects::define_user_group("UHULL", "HULL DATA OF THE PART", "MONOVAL",
                                   {{"GRADE", "C", "Steel grade", "010", {"A", "AH36"}},
                                    {"WEIGHT", "R", "Weight", "", {}},
                                    {"COUNT", "I", "Count", "", {}},
                                    {"NOTE", "B", "Note", "", {}},
                                    {"ODD", "X", "Of no known type", "", {}}});
        objects::define_user_group("UROWS", "ROWS OF THE PART", "MULTIVAL",
                                   {{"NAMES", "C", "Names", "", {}},
                                    {"VALUES", "R8", "Values", "", {}},
                                    {"IDS", "I4", "Identifiers", "", {}}});
        objects::define_user_group("XSYS", "SYSTEM DATA", "MONOVAL", {{"FLAG", "I", "Flag", "", {}}});
        for (const char* g : {"UHULL", "UROWS", "XSYS"}) objects::attach_user_group(kModel, deck, g);
        objects::set_user_value(kModel, deck, "UHULL", "GRADE", std::string("AH36"));
        objects::set_user_value(kModel, deck, "UHULL", "WEIGHT", 1250.5);
        objects::set_user_value(kModel, deck, "UHULL", "COUNT", std::int64_t(12));
        objects::set_user_value(kModel, deck, "UHULL", "NOTE", std::string("WELDED ON BOTH SIDES"));
        objects::set_user_value(kModel, deck, "UHULL", "ODD", std::string("KEPT HOME"));
        objects::set_user_value(kModel, deck, "XSYS", "FLAG", std::int64_t(1));
        objects::set_table(kModel, deck, "UROWS",
                           {{"NAMES", "C072", {std::string("ROW A"), std::string("ROW B")}},
                            {"VALUES", "R", {1.5, 2.5}},
                            {"IDS", "I", {std::int64_t(7), std::int64_t(8)}}});
        free_deck = object("F2BPLATE", "FREE DECK 2");
        objects::checkpoint();
    }
    int copy() {
        int ier = -1;
        const int r = sh2cau(&kModel, &deck, &free_deck, "F2BPLATE", &ier, 8);
        ier_ = ier;
        return r;
    }
    std::vector<objects::Value> column(const char* name) {
        const auto* t = objects::table(kModel, free_deck, "UROWS");
        if (t)
            for (const auto& c : *t)
                if (c.name == name) return c.values;
        return {};
    }
    std::optional<objects::Value> value(const char* attribute) {
        return objects::user_value(kModel, free_deck, "UHULL", attribute);
    }
    int free_deck = 0;
    int ier_ = -1;
};

TEST_F(AttributeGroups, UserGroupsAreCopiedValueByValue) {
    ASSERT_EQ(copy(), 0);
    EXPECT_EQ(ier_, 0);
    EXPECT_EQ(value("GRADE"), objects::Value(std::string("AH36")));
    EXPECT_EQ(value("WEIGHT"), objects::Value(1250.5));
    EXPECT_EQ(value("COUNT"), objects::Value(std::int64_t(12)));
    EXPECT_EQ(value("NOTE"), objects::Value(std::string("WELDED ON BOTH SIDES")));
    EXPECT_FALSE(value("ODD").has_value());  // a type of no known code is left alone
    EXPECT_EQ(column("NAMES"), (std::vector<objects::Value>{std::string("ROW A"), std::string("ROW B")}));
    EXPECT_EQ(column("VALUES"), (std::vector<objects::Value>{1.5, 2.5}));
    EXPECT_EQ(column("IDS"), (std::vector<objects::Value>{std::int64_t(7), std::int64_t(8)}));
    // A group whose name does not begin with U stays with the old part.
    int holder = -1, ier = 0;
    EXPECT_EQ(gj2atj(&kModel, &free_deck, "XSYS    ", &holder, &ier, 8), 0);
    EXPECT_EQ(holder, 0);
    EXPECT_EQ(objects::work_mode("DELTA"), 0);
}

TEST_F(AttributeGroups, TargetRowsFollowTheSourceCount) {
    objects::attach_user_group(kModel, free_deck, "UROWS");
    objects::set_table(kModel, free_deck, "UROWS",
                       {{"NAMES", "C072", {std::string("W"), std::string("X"), std::string("Y"), std::string("Z")}},
                        {"VALUES", "R", {9.0, 9.0, 9.0, 9.0}},
                        {"IDS", "I", {std::int64_t(1), std::int64_t(2), std::int64_t(3), std::int64_t(4)}}});
    ASSERT_EQ(copy(), 0);
    EXPECT_EQ(ier_, 0);
    EXPECT_EQ(column("NAMES"), (std::vector<objects::Value>{std::string("ROW A"), std::string("ROW B")}));
    EXPECT_EQ(column("IDS"), (std::vector<objects::Value>{std::int64_t(7), std::int64_t(8)}));
}

TEST_F(AttributeGroups, ARefusedDiscreteValueIsReportedAndSkipped) {
    objects::set_user_value(kModel, deck, "UHULL", "GRADE", std::string("B"));
    testing::internal::CaptureStdout();
    ASSERT_EQ(copy(), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ier_, 0);
    EXPECT_FALSE(value("GRADE").has_value());
    EXPECT_EQ(value("COUNT"), objects::Value(std::int64_t(12)));
    EXPECT_EQ(out,
              " ** Warning : the attribute Steel grade on part DECK 2 has a discrete value of B         "
              " which does not belong to the discrete value list.\n");
}

TEST_F(AttributeGroups, AGroupAlreadyOnTheTargetStillHasItsValuesCopied) {
    objects::attach_user_group(kModel, free_deck, "UHULL");
    ASSERT_EQ(copy(), 0);
    EXPECT_EQ(ier_, 0);
    EXPECT_EQ(value("WEIGHT"), objects::Value(1250.5));
}

TEST_F(AttributeGroups, AGroupThatCannotBeAttachedIsReportedAndLeftOut) {
    host::journal::fail("GJ2AIJ", 9100, 1, "UHULL");
    testing::internal::CaptureStdout();
    ASSERT_EQ(copy(), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ier_, 0);
    EXPECT_FALSE(value("WEIGHT").has_value());
    EXPECT_EQ(column("IDS").size(), 2u);
    EXPECT_EQ(out.substr(0, 40), " Attribute group could not be copied : \n");
    EXPECT_NE(out.find(" Group : HULL DATA OF THE PART"), std::string::npos) << out;
    EXPECT_NE(out.find(" From  : DECK 2"), std::string::npos);
    EXPECT_NE(out.find(" To    : FREE DECK 2"), std::string::npos);
}

TEST_F(AttributeGroups, EveryHostFailureFailsTheCopyOrIsTolerated) {
    const std::size_t lists = host::live_lists();
    each_call_failing([&](const std::string& routine, int nth) {
        SCOPED_TRACE(routine + " " + std::to_string(nth));
        testing::internal::CaptureStdout();
        const int r = copy();
        testing::internal::GetCapturedStdout();
        call_made();
        EXPECT_EQ(host::live_lists(), lists);
        // The work mode is put back whichever way the copy ends.
        EXPECT_EQ(objects::work_mode("DELTA"), 0);
        EXPECT_EQ(ier_, r == 1 ? 9100 : 0);
        // Failures of the rows' copy are tolerated row by row; so is an attachment refused.
        if (r == 0 && !routine.empty()) {
            EXPECT_TRUE(routine == "GJ2AIJ" || routine == "GJ2ANJ" || routine.starts_with("GTB") ||
                        routine == "GUSREA" || routine == "GJ2ATJ" || routine == "GUSINI" || routine == "GUSPUS")
                << routine;
        }
        objects::clear_user_groups();
        SetUp();
    });
}

}  // namespace
}  // namespace hulfreep_test
