// The stored data of the space requests, on SQLite and PostgreSQL: instance volumes from a part
// volume that is no number (CSBUVOI), and the content rows a new version copies from its basis
// (CSBCNV, CSBINS).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "spaceops/tests/space_session.h"

namespace {

using namespace sptest;

const host::Bound<decltype(csbuvoi)> uvoi{"SPACEOPS", "CSBUVOI"};
const host::Bound<decltype(csbcnv)> cnv{"SPACEOPS", "CSBCNV"};

// CSBUVOI: a part volume with a value that is no finite number gives no instance volume; the
// instances keep the volumes they had (the zone and part renames and volume entries refuse such
// values in the same way).
class InstanceVolumeFromPart : public SpaceSession {
protected:
    void SetUp() override {
        open_structure();
        if (IsSkipped() || HasFatalFailure()) return;
        host::spacereq::set_project(id("PRJ"), env8_);
        instance("PRJ", "I1", "P1", moved(10, 0, 0));
        commit();
    }
    int update(const Box& v, int* ier) { return uvoi(nullptr, id("P1").data(), v.data(), ier, 8); }
};

TEST_P(InstanceVolumeFromPart, AVolumeThatIsNoNumberIsNotWrittenAsAnother) {
    int ier = -1;
    ASSERT_EQ(update({0, 1, 0, 2, 0, 3}, &ier), 0) << ier;
    commit();
    const Box before{10, 11, 0, 2, 0, 3};
    expect_box(placed("PRJ", "I1"), before);
    struct Case {
        const char* what;
        int at;
        double value;
    };
    for (const Case& c : {Case{"NaN maximum x", 1, std::nan("")}, Case{"infinite minimum x", 0, -HUGE_VAL},
                          Case{"infinite maximum z", 5, HUGE_VAL}}) {
        SCOPED_TRACE(c.what);
        Box v{0, 1, 0, 2, 0, 3};
        v[std::size_t(c.at)] = c.value;
        const int r = update(v, &ier);
        guerjo();
        commit();
        EXPECT_EQ(r, 1) << "reported as success";
        expect_box(placed("PRJ", "I1"), before);
    }
}

// CSBCNV: every content row of the basis comes into the new version as it is stored, or the
// call fails; no value of one row, and no other number, stands in a copy.
class VersionCopyOfContent : public SpaceSession {
protected:
    void SetUp() override {
        open("CREATE TABLE &ENV.VERSION_CONTENT ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, "
             "VERSION_ID CHAR(8), ITEM_TYPE INTEGER, ITEM_COMPID CHAR(8), ITEM_ENV CHAR(8), ITEM_COID CHAR(8), "
             "ITEM_INFO CHAR(8));\n");
        if (IsSkipped() || HasFatalFailure()) return;
        host::spacereq::reset();
        host::spacereq::set_project(id("PRJ"), env8_);
        host::dm::set_partial_assembly(env8_, id("ASSY"), "V0      ");
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".VERSION ($COID, $COMPID, IDENTIFIER, DESCRIPTION) VALUES (" +
                       hexs(id("A1")) + ", " + hexs(id("R1")) + ", 'V1', 'basis')"),
                  0);
    }
    void item(const std::string& row, const std::string& type, const std::string& model, const std::string& info) {
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".VERSION_CONTENT ($COID, $COMPID, VERSION_ID, ITEM_TYPE, ITEM_COMPID, "
                       "ITEM_ENV, ITEM_COID, ITEM_INFO) VALUES (" +
                       hexs(id("A1")) + ", " + hexs(id(row)) + ", 'V1', " + type + ", " + hexs(id(model)) + ", '" +
                       env_ + "', " + hexs(id("P1")) + ", " + info + ")"),
                  0);
    }
    int make(int* ier) {
        int based_on = 1;
        const std::string v = pad("V2", 8), b = pad("V1", 8), d = pad("copy", 80);
        return cnv(&based_on, id("A1").data(), v.data(), d.data(), b.data(), pair_, ier, 8, 8, 80, 8);
    }
    // Item model -> "type/info" of the rows of a version.
    std::map<std::string, std::string> content(const std::string& version) {
        std::map<std::string, std::string> out;
        for (const auto& r : rows("VERSION_CONTENT", {"VERSION_ID", "ITEM_COMPID", "ITEM_TYPE", "ITEM_INFO"}, 8,
                                  id("A1")))
            if (r[1] == version) out[r[2]] = r[3] + "/" + r[4];
        return out;
    }
};

TEST_P(VersionCopyOfContent, EachCopiedRowHoldsItsBasisValues) {
    struct Case {
        const char* what;
        std::string type1, info1, type2, info2;
    };
    for (const Case& c : {Case{"an item type of five digits", "1", "'FIRST'", "12345", "'SECOND'"},
                          Case{"an item information that is null", "1", "'FIRST'", "2", "NULL"},
                          Case{"an item type that is null", "7", "'FIRST'", "NULL", "'SECOND'"}}) {
        SCOPED_TRACE(c.what);
        // (2: there was no row to delete)
        ASSERT_NE(exec("DELETE FROM " + env_ + ".VERSION_CONTENT"), 1);
        ASSERT_NE(exec("DELETE FROM " + env_ + ".VERSION WHERE IDENTIFIER = 'V2'"), 1);
        item("C1", c.type1, "M1", c.info1);
        item("C2", c.type2, "M2", c.info2);
        commit();
        const auto basis = content("V1");
        int ier = -1;
        const int r = make(&ier);
        guerjo();
        rbk();  // only what the call committed stays
        if (r != 0) {
            EXPECT_TRUE(content("V2").empty()) << "a failed copy commits no row";
            continue;
        }
        EXPECT_EQ(content("V2"), basis);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, InstanceVolumeFromPart,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);
INSTANTIATE_TEST_SUITE_P(Backends, VersionCopyOfContent,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
