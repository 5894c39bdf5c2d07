// The reference box of a part from its models and the boxes recorded for it, and a model the
// caller holds, on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include "host/model/routines.h"
#include "spaceops/tests/space_session.h"

namespace {

using namespace sptest;

// Checks how a part's reference box is formed from its model rows and the boxes recorded for it,
// how the box of a model already in the session is written to its row, and which columns a
// single-row read accepts. The fixture creates part P1, and its helpers insert rows that the tests
// commit before calling a routine. Boxes hold minimum and maximum per axis, in the order x, y, z,
// and column names are handed over in that same order.
const host::Bound<decltype(csbcref)> cref{"SPACEOPS", "CSBCREF"};
const host::Bound<decltype(csbubb1)> ubb1{"SPACEOPS", "CSBUBB1"};
const host::Bound<decltype(csbgetv)> getv{"SPACEOPS", "CSBGETV"};

class PartReference : public SpaceSession {
protected:
    void SetUp() override {
        open_structure("VLKQLMA.CSB_STORAGE_VOLUME_UNIT STRING INCH\n");
        // A fatal assertion returns only from the function it stands in, so the state is checked
        // here before P1 is added to a structure that may not exist.
        if (IsSkipped() || HasFatalFailure()) return;
        part("P1");
    }
    // A model row with its volume columns (none: null), and a recorded BOUNDING_BOX box of a type.
    void model_row(const std::string& m, const std::optional<Box>& columns) {
        // Columns and values grow side by side. Without a box the six limits are left out of the
        // INSERT altogether.
        std::string cols = "$COID, $COMPID", vals = hexs(id("P1")) + ", " + hexs(id(m));
        if (columns) {
            static const char* names[6] = {"C_XMIN", "C_XMAX", "C_YMIN", "C_YMAX", "C_ZMIN", "C_ZMAX"};
            for (std::size_t k = 0; k < 6; ++k) {
                cols += std::string(", ") + names[k];
                vals += ", " + num((*columns)[k]);
            }
        }
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".VELKA_MODEL (" + cols + ") VALUES (" + vals + ")"), 0);
    }
    // The row identifier is used as given, whereas model_row builds it with id. This lets a test
    // pass the literal identifier of the part's own row.
    void recorded(const std::string& compid, const std::string& type, const Box& b) {
        std::string vals = hexs(id("P1")) + ", " + hexs(compid) + ", '" + type + "'";
        for (double v : b) vals += ", " + num(v);
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".BOUNDING_BOX ($COID, $COMPID, TYPE, REF_XMIN, REF_XMAX, REF_YMIN, "
                       "REF_YMAX, REF_ZMIN, REF_ZMAX) VALUES (" + vals + ")"),
                  0);
    }
    std::optional<Box> reference_box() {
        // The six expressions lie end to end in one string, 18 characters each, 108 in all. The
        // call gets the length of one item, 18, so each must be padded to exactly that.
        const std::string items = pad("MIN(C_XMIN)", 18) + pad("MAX(C_XMAX)", 18) + pad("MIN(C_YMIN)", 18) +
                                  pad("MAX(C_YMAX)", 18) + pad("MIN(C_ZMIN)", 18) + pad("MAX(C_ZMAX)", 18);
        const std::string table = pad("VELKA_MODEL", 30), cond = pad("", 128);
        const int mode = 0, len = 0;
        Box b{};
        // The flag starts at -1, which also counts as null below, so a routine that never sets it
        // cannot pass off the zeroed box as a result.
        int null = -1, ier = 0;
        EXPECT_EQ(cref(&mode, id("P1").data(), env8_.data(), table.data(), items.data(), cond.data(), &len, b.data(),
                       &null, &ier, 8, 8, 30, 18, cond.size()),
                  0);
        if (null) return std::nullopt;
        return b;
    }
};

TEST_P(PartReference, ModelsWidenedByRecordedBoxes) {
    struct Case {
        const char* what;
        std::optional<Box> models;
        std::optional<std::pair<std::string, Box>> record;
        std::optional<Box> want;
    };
    const Box zeros{0, 0, 0, 0, 0, 0};
    // In the union each limit is decided alone: x is min(1, 0) = 0 and max(2, 1) = 2, y is 3 and
    // max(4, 9) = 9, z stays 5 to 6. Counting the recorded zeros would pull XMIN from 1 down to 0,
    // and counting the part's own row would give -9 to 9.
    for (const Case& c : std::vector<Case>{
             {"no models, nothing recorded", std::nullopt, std::nullopt, std::nullopt},
             {"models only", Box{1, 2, 3, 4, 5, 6}, std::nullopt, Box{1, 2, 3, 4, 5, 6}},
             {"recorded only", std::nullopt, std::pair<std::string, Box>{"R1", {-1, 1, -1, 1, -1, 1}},
              Box{-1, 1, -1, 1, -1, 1}},
             {"union", Box{1, 2, 3, 4, 5, 6}, std::pair<std::string, Box>{"R1", {0, 1, 3, 9, 5, 6}},
              Box{0, 2, 3, 9, 5, 6}},
             {"recorded zeros ignored", Box{1, 2, 3, 4, 5, 6}, std::pair<std::string, Box>{"R1", zeros},
              Box{1, 2, 3, 4, 5, 6}},
             {"the part's own row is no record", Box{1, 2, 3, 4, 5, 6},
              std::pair<std::string, Box>{"CSB ENC ", {-9, 9, -9, 9, -9, 9}}, Box{1, 2, 3, 4, 5, 6}},
         }) {
        SCOPED_TRACE(c.what);
        // Both tables are emptied so that rows of the previous case do not widen this one. Only a
        // return of 1 stops the case, while the inserts must return 0.
        ASSERT_NE(exec("DELETE FROM " + env_ + ".VELKA_MODEL"), 1);
        ASSERT_NE(exec("DELETE FROM " + env_ + ".BOUNDING_BOX"), 1);
        if (c.models) model_row("M1", c.models);
        // Every case has a model without limits. It must not turn the box of the others into null,
        // and in the first case it is the only row, so the result there is null.
        model_row("M2", std::nullopt);
        // The part's own row keeps its literal 8-character identifier and gets type P. Other
        // records go through id and get type M.
        if (c.record) recorded(c.record->first == "CSB ENC " ? "CSB ENC " : id(c.record->first),
                               c.record->first == "CSB ENC " ? "P" : "M", c.record->second);
        commit();
        const auto got = reference_box();
        if (!c.want) {
            EXPECT_FALSE(got.has_value());
            continue;
        }
        expect_box(got, *c.want);
    }
}

// A model the caller holds keeps its unit and stays in the session; its box reaches its row.
TEST_P(PartReference, AGivenModelIsLeftAsItWas) {
    // The row starts without limits, so the values found later must come from the call under test.
    model_row("M1", std::nullopt);
    commit();
    const int n = 7, zero = 0;
    const double dimension = 10000, unit = 1.0;
    int ier = 0;
    ASSERT_EQ(gimcrd(&n, &dimension, &unit, &zero, &zero, &zero, &ier), 0) << ier;
    const double a[3] = {1, 2, 3}, b[3] = {4, 6, 8};
    int e = 0;
    // The line from (1, 2, 3) to (4, 6, 8) is the only geometry the test adds. Its box is x 1 to
    // 4, y 2 to 6, z 3 to 8, stored as 1, 4, 2, 6, 3, 8.
    ASSERT_EQ(host::model::make_line(*host::model::slot(n), a, 1, b, 1, &e), 0);
    const std::string table = pad("VELKA_MODEL", 18);
    ASSERT_EQ(ubb1(&n, id("P1").data(), id("M1").data(), env8_.data(), table.data(), &ier, 8, 8, 8, 18), 0) << ier;
    expect_box(model_columns("P1", "M1"), {1, 4, 2, 6, 3, 8});
    ASSERT_NE(host::model::slot(n), nullptr);
    // Starting from 0 makes sure that the 1.0 compared below was really read from the model.
    double kept = 0;
    giruni(&n, &kept, &ier);
    EXPECT_EQ(kept, 1.0);
    // The routine leaves the model in the session, so the test that created it has to delete it.
    gimdel(&n, &ier);
}

// Single-row volumes are read as doubles only: a column of another width named among the six is
// refused rather than read past its value.
TEST_P(PartReference, SingleRowValuesTakeOnlyDoubleColumns) {
    model_row("M1", Box{1, 2, 3, 4, 5, 6});
    const std::string table = pad("VELKA_MODEL", 30);
    struct Case {
        const char* what;
        const char* first;
        bool ok;
    };
    // Only the first of the six names changes, so a refusal can come from that column alone. The
    // other five are double columns in each case.
    for (const Case& c : {Case{"six doubles", "C_XMIN", true}, Case{"a text column", "C_NICKNAME", false},
                          Case{"an integer column", "C_VERSION", false}}) {
        SCOPED_TRACE(c.what);
        const std::string cols = pad(c.first, 18) + pad("C_XMAX", 18) + pad("C_YMIN", 18) + pad("C_YMAX", 18) +
                                 pad("C_ZMIN", 18) + pad("C_ZMAX", 18);
        const int mode = 0;
        Box b{};
        // The flag starts at -1 because both outcomes are checked: 0 with the box filled, 1 with
        // the refusal.
        int null = -1, ier = 0;
        const int r = getv(&mode, id("P1").data(), id("M1").data(), env8_.data(), table.data(), cols.data(), b.data(),
                           &null, &ier, 8, 8, 8, 30, 18);
        if (c.ok) {
            ASSERT_EQ(r, 0) << ier;
            EXPECT_EQ(null, 0);
            EXPECT_EQ(b, (Box{1, 2, 3, 4, 5, 6}));
        } else {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(ier, 16410);
            EXPECT_EQ(null, 1);
        }
        guerjo();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, PartReference,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
