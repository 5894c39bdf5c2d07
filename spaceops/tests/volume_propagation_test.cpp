// The volume update over a small assembly of three levels, on SQLite and PostgreSQL: a model's box
// into its row and its BOUNDING_BOX row, a part's reference and assembly volumes, and the placed
// volumes of the instances that place it; what a failure rolls back and what stays committed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <functional>

#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/layout.h"
#include "spaceops/tests/space_session.h"

namespace {

using namespace sptest;
namespace journal = host::journal;

class VolumePropagation : public SpaceSession {
protected:
    // TOP places MID by a quarter turn about Z; MID places LEAF moved by 100 in X; LEAF has one
    // model, a line from (0, 0, 0) to (10, 20, 5).
    void SetUp() override {
        open_structure();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* p : {"LEAF", "MID", "TOP"}) part(p);
        model("LEAF", "M1", {{0, 10, 0, 20, 0, 5}});
        instance("MID", "I1", "LEAF", moved(100, 0, 0));
        instance("TOP", "I2", "MID", turned(0, 0, 0));
        commit();
    }
    void road() {
        int ier = -1;
        journal::record(true);
        const int r = update_model("LEAF", "M1", nullptr, &ier);
        if (r) for (auto& c : journal::calls()) std::cout << c.routine << " " << c.key << "\n";
        ASSERT_EQ(r, 0) << ier << host::error_message(ier);
        for (const char* p : {"LEAF", "MID", "TOP"}) ASSERT_EQ(update_part(p, &ier), 0) << p << " " << ier;
    }
    struct Expect {
        const char* what;
        std::function<std::optional<Box>()> got;
        Box want;
    };
    void check(const std::vector<Expect>& cases) {
        for (const Expect& c : cases) {
            SCOPED_TRACE(c.what);
            expect_box(c.got(), c.want);
        }
    }
};

TEST_P(VolumePropagation, OneModelChangeReachesEveryLevel) {
    road();
    check({
        {"model columns", [&] { return model_columns("LEAF", "M1"); }, {0, 10, 0, 20, 0, 5}},
        {"model's BOUNDING_BOX row", [&] { return volume("BOUNDING_BOX", id("LEAF"), id("M1"), "REF_"); },
         {0, 10, 0, 20, 0, 5}},
        {"LEAF reference", [&] { return reference("LEAF"); }, {0, 10, 0, 20, 0, 5}},
        {"LEAF assembly", [&] { return assembly("LEAF"); }, {0, 10, 0, 20, 0, 5}},
        {"I1 placed in MID", [&] { return placed("MID", "I1"); }, {100, 110, 0, 20, 0, 5}},
        {"MID assembly", [&] { return assembly("MID"); }, {100, 110, 0, 20, 0, 5}},
        {"I2 placed in TOP, turned", [&] { return placed("TOP", "I2"); }, {-20, 0, 100, 110, 0, 5}},
        {"TOP assembly", [&] { return assembly("TOP"); }, {-20, 0, 100, 110, 0, 5}},
    });
    // A part without models keeps no reference volume.
    EXPECT_FALSE(reference("MID").has_value());

    // The model grows in X: the same road carries it up.
    store_geometry("LEAF", "M1", {{0, 30, 0, 20, 0, 5}});
    road();
    check({
        {"model columns", [&] { return model_columns("LEAF", "M1"); }, {0, 30, 0, 20, 0, 5}},
        {"LEAF assembly", [&] { return assembly("LEAF"); }, {0, 30, 0, 20, 0, 5}},
        {"I1 placed in MID", [&] { return placed("MID", "I1"); }, {100, 130, 0, 20, 0, 5}},
        {"I2 placed in TOP", [&] { return placed("TOP", "I2"); }, {-20, 0, 100, 130, 0, 5}},
        {"TOP assembly", [&] { return assembly("TOP"); }, {-20, 0, 100, 130, 0, 5}},
    });
}

// Each instance row is committed on its own: a failure at the second instance rolls back only
// what followed the first commit.
TEST_P(VolumePropagation, AFailureAmidTheInstancesKeepsWhatWasCommitted) {
    instance("MID2", "I3", "LEAF", moved(0, 50, 0));
    commit();
    int ier = 0;
    ASSERT_EQ(update_model("LEAF", "M1", nullptr, &ier), 0) << ier;
    journal::fail("CSBTRVL", 7, 2);
    EXPECT_EQ(update_part("LEAF", &ier), 1);
    EXPECT_EQ(ier, 7);
    expect_box(reference("LEAF"), {0, 10, 0, 20, 0, 5});
    expect_box(assembly("LEAF"), {0, 10, 0, 20, 0, 5});
    expect_box(placed("MID", "I1"), {100, 110, 0, 20, 0, 5});
    EXPECT_FALSE(placed("MID2", "I3").has_value());

    // Failing before the first instance was committed loses the part's volumes too.
    store_geometry("LEAF", "M1", {{0, 30, 0, 20, 0, 5}});
    ASSERT_EQ(update_model("LEAF", "M1", nullptr, &ier), 0) << ier;
    journal::fail("CSBTRVL", 7, 1);
    EXPECT_EQ(update_part("LEAF", &ier), 1);
    expect_box(reference("LEAF"), {0, 10, 0, 20, 0, 5});
    expect_box(placed("MID", "I1"), {100, 110, 0, 20, 0, 5});
}

TEST_P(VolumePropagation, AFailingModelBoxRollsTheModelBack) {
    journal::fail("CSBREFV", 1);
    int ier = 0;
    EXPECT_EQ(update_model("LEAF", "M1", nullptr, &ier), 1);
    EXPECT_EQ(ier, 1);
    EXPECT_FALSE(model_columns("LEAF", "M1").has_value());
    EXPECT_FALSE(volume("BOUNDING_BOX", id("LEAF"), id("M1"), "REF_").has_value());
}

// The temporary model file is named after the component's identifier and ends with a NUL.
TEST_P(VolumePropagation, TheModelFileNameGoesBack) {
    std::string file;
    ASSERT_EQ(update_model("LEAF", "M1", &file), 0);
    const std::string name = "/tmp/4D31202020202020.model";
    EXPECT_EQ(file.substr(0, 28), name + std::string(1, '\0'));
    EXPECT_TRUE(std::filesystem::exists(name));
    std::filesystem::remove(name);
}

// A model the caller holds in number 1 stays as it was: the stored model is read into a number of
// its own, measured and written there and deleted again, as often as the update runs.
TEST_P(VolumePropagation, AModelInNumberOneIsLeftAlone) {
    namespace hm = host::model;
    auto user = hm::make_model(100000.0, 1.0);
    const double lo[3] = {500, 500, 500}, hi[3] = {900, 900, 900};
    int e = 0;
    ASSERT_EQ(hm::make_line(*user, lo, 1, hi, 1, &e), 0);
    const auto before = hm::image(*user);
    hm::put(1, std::move(user));
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        std::string file;
        int ier = -1;
        ASSERT_EQ(update_model("LEAF", "M1", &file, &ier), 0) << host::error_message(ier);
        expect_box(model_columns("LEAF", "M1"), {0, 10, 0, 20, 0, 5});
        expect_box(volume("BOUNDING_BOX", id("LEAF"), id("M1"), "REF_"), {0, 10, 0, 20, 0, 5});
        ASSERT_NE(hm::slot(1), nullptr);
        EXPECT_EQ(hm::image(*hm::slot(1)), before);
        for (int n = 2; n < host::mmsession::kMetaModel; ++n) EXPECT_EQ(hm::slot(n), nullptr) << n;
        // The file holds the stored model, not the caller's.
        const std::string name = file.substr(0, file.find('\0'));
        std::string why;
        const auto written = hm::read_file(name, &why);
        ASSERT_TRUE(written) << why;
        EXPECT_NE(hm::image(*written), before);
        std::filesystem::remove(name);
    }
}

// With no free host model number the update is refused and the caller's models stay; a read that
// fails leaves no model behind to take a number from the next update.
TEST_P(VolumePropagation, AModelReadThatCannotBeMadeLeavesTheModelTable) {
    namespace hm = host::model;
    for (int n = 1; n <= hm::kSlots; ++n)
        if (n != host::mmsession::kMetaModel && !hm::slot(n)) hm::put(n, hm::make_model(1000.0, 1.0));
    int ier = -1;
    EXPECT_EQ(update_model("LEAF", "M1", nullptr, &ier), 1);
    EXPECT_EQ(ier, hm::err::kModelFull);
    for (int n = 1; n <= hm::kSlots; ++n) EXPECT_NE(hm::slot(n), nullptr) << n;
    for (int n = 2; n <= hm::kSlots; ++n)
        if (n != host::mmsession::kMetaModel) hm::remove(n);

    journal::record(true);
    ASSERT_EQ(update_model("LEAF", "M1", nullptr, &ier), 0) << host::error_message(ier);
    std::set<std::string> inside;
    for (const auto& c : journal::calls()) inside.insert(c.routine);
    // Deleting the number is the clean-up itself.
    inside.erase("GIMDEL");
    for (const std::string& routine : inside) {
        SCOPED_TRACE(routine);
        journal::reset();
        journal::fail(routine, 93);
        update_model("LEAF", "M1", nullptr, &ier);
        journal::reset();
        for (int n = 2; n <= hm::kSlots; ++n) {
            if (n == host::mmsession::kMetaModel) continue;
            EXPECT_EQ(hm::slot(n), nullptr) << n;
        }
    }
}

// The model is aligned with the declared storage unit before its box is taken; the file shows it.
TEST_P(VolumePropagation, TheModelTakesTheStorageUnit) {
    struct Case {
        const char* declared;
        double model_unit, written_unit;
    };
    for (const Case& c : {Case{"", 25.4, 1.0}, Case{"INCH", 25.4, 25.4}, Case{"METRE", 25.4, 25.4},
                          Case{"MMX", 1000.0, 1.0}, Case{"METER", 1.0, 1000.0}}) {
        SCOPED_TRACE(c.declared);
        std::string decl = "[VLKQLMA]\nVLKQLMA.NEW_MATRIX STRING YES\n";
        if (*c.declared) decl += std::string("VLKQLMA.CSB_STORAGE_VOLUME_UNIT STRING ") + c.declared + "\n";
        ASSERT_TRUE(host::decl::load_text(decl));
        store_geometry("LEAF", "M1", {{0, 10, 0, 20, 0, 5}}, c.model_unit);
        std::string file;
        ASSERT_EQ(update_model("LEAF", "M1", &file), 0);
        const std::string name = file.substr(0, 27);
        std::ifstream in(name, std::ios::binary);
        const std::vector<unsigned char> image{std::istreambuf_iterator<char>(in), {}};
        std::string why;
        const auto m = host::model::read_image(image, &why);
        ASSERT_TRUE(m) << why;
        EXPECT_EQ(m->gr(host::model::ges::kUnit), c.written_unit);
        std::filesystem::remove(name);
    }
}

// An unchanged assembly volume stops the propagation; the forced switch carries it all the same.
TEST_P(VolumePropagation, AnUnchangedAssemblyTouchesNoInstance) {
    road();
    ASSERT_EQ(exec("UPDATE " + env_ + ".$EXT SET XMIN = 999 WHERE $COMPID = " + hexs(id("I1"))), 0);
    commit();
    for (const bool forced : {false, true}) {
        SCOPED_TRACE(forced);
        if (forced) {
            ASSERT_TRUE(host::decl::load_text(
                "[VLKQLMA]\nVLKQLMA.NEW_MATRIX STRING YES\nVLKQLMA.CSB_FORCED_ENCOMBRANCE_PROPAGATION LOGICAL TRUE\n"));
        }
        ASSERT_EQ(update_part("LEAF"), 0);
        EXPECT_NEAR((*volume("$EXT", id("MID"), id("I1")))[0], forced ? 100.0 : 999.0, 1e-9);
    }
}

// Rows of other versions and of other environments' tables are not placements of the part.
TEST_P(VolumePropagation, HiddenAndForeignInstancesAreLeftAlone) {
    instance("MID3", "I4", "LEAF", kIdentity, -1);
    instance("MID4", "I5", "LEAF", kIdentity, 0, "OTHER   .PART_LIST");
    commit();
    road();
    EXPECT_FALSE(placed("MID3", "I4").has_value());
    EXPECT_FALSE(placed("MID4", "I5").has_value());
}

// A part placed more than 999 times reaches every instance.
TEST_P(VolumePropagation, EveryInstanceOfAManyTimesPlacedPartIsReached) {
    constexpr int kMany = 1001;
    for (int i = 0; i < kMany; ++i) instance("MANY", "N" + std::to_string(i), "LEAF", moved(i, 0, 0));
    commit();
    int ier = 0;
    ASSERT_EQ(update_model("LEAF", "M1", nullptr, &ier), 0) << ier;
    ASSERT_EQ(update_part("LEAF", &ier), 0) << ier;
    expect_box(placed("MANY", "N" + std::to_string(kMany - 1)), {kMany - 1, kMany + 9, 0, 20, 0, 5});
}

// Without the matrix columns declared, the placement is the twelve doubles at the head of $USER1,
// read at the width the site gave that column; one too narrow to hold them places nothing.
TEST_P(VolumePropagation, APlacementInUser1PlacesTheInstance) {
    // A PostgreSQL text holds no NUL byte, so raw doubles cannot be stored in $USER1 there.
    if (GetParam() == qdbtest::Dialect::Postgres) GTEST_SKIP() << "no binary text on PostgreSQL";
    ASSERT_TRUE(host::decl::load_text(
        "[VLKQLMA]\nVLKQLMA.NEW_MATRIX STRING NO\nVLKQLMA.CSB_FORCED_ENCOMBRANCE_PROPAGATION LOGICAL TRUE\n"));
    ASSERT_EQ(update_model("LEAF", "M1"), 0);
    const auto t = turned(5, 0, 0);
    for (const int width : {254, 400, 60}) {
        SCOPED_TRACE(width);
        ASSERT_EQ(exec("EXECUTE IMMEDIATE DROP TABLE " + env_ + ".$EXT"), 0);
        ASSERT_EQ(exec("EXECUTE IMMEDIATE CREATE TABLE " + env_ +
                       ".$EXT ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, $COID_REF CHAR(8), $CONAME "
                       "VARCHAR(27), $TYPE CHAR(8), $USER1 CHAR(" + std::to_string(width) +
                       "), C_VERSION INTEGER, XMIN FLOAT, YMIN FLOAT, ZMIN FLOAT, XMAX FLOAT, YMAX FLOAT, ZMAX FLOAT)"),
                  0);
        // The placement's bytes go in bound, as the host writes them; what does not fit is cut.
        qdbtest::Da da(1);
        da.type(0, 452, width);
        std::memset(da.data(0), ' ', std::size_t(width));
        for (std::size_t m = 0; m < 12 && 8 * m + 8 <= std::size_t(width); ++m)
            host::store_be_f64(da.data(0) + 8 * m, t[m]);
        const int len = int(qdb::sqlda_size(1));
        ASSERT_EQ(pdqtest::dmlabw("DESCRIPTOR", "USER1_IN", da.get(), &len, pair_, 10, 8, std::size_t(len)), 0);
        ASSERT_EQ(exec("PREPARE PU FROM INSERT INTO " + env_ +
                       ".$EXT ($COID, $COMPID, $COID_REF, $CONAME, $TYPE, C_VERSION, $USER1) VALUES (" +
                       hexs(id("MID")) + ", " + hexs(id("I1")) + ", " + hexs(id("LEAF")) + ", '" + env8_ +
                       ".PART_LIST', 'VLKASS', 0, ?)"),
                  0);
        ASSERT_EQ(exec("EXECUTE PU USING DESCRIPTOR :USER1_IN"), 0);
        exec("PURGE PU");
        pdqtest::dmlabd("USER1_IN", pair_, 8);
        commit();
        int ier = 0;
        if (width < 96) {
            EXPECT_EQ(update_part("LEAF", &ier), 1);
            EXPECT_EQ(ier, 16410);
            EXPECT_FALSE(placed("MID", "I1").has_value());
        } else {
            ASSERT_EQ(update_part("LEAF", &ier), 0) << ier;
            expect_box(placed("MID", "I1"), {-15, 5, 0, 10, 0, 5});
        }
        guerjo();
    }
}

// An instance limit that the database keeps as an infinity (SQLite reads 9e999 so) cannot be
// written back: the part's update is refused before any volume statement, and its assembly stays.
TEST_P(VolumePropagation, AnInfiniteInstanceLimitRefusesThePartsUpdate) {
    if (GetParam() != qdbtest::Dialect::Sqlite) GTEST_SKIP() << "SQLite keeps infinities";
    road();
    auto other = qdb::drv::make_sqlite_backend();
    qdb::drv::ConnOptions o;
    o.target = qdb::drv::database_target();
    qdb::drv::DbError e;
    ASSERT_TRUE(other->connect(o, e)) << e.message;
    std::string sql = qdb::drv::translate("UPDATE " + env_ + ".$EXT SET XMAX = 1 WHERE $COMPID = " + hexs(id("I1")),
                                          1, {GetParam(), std::string(8, ' ')})
                          .sql;
    const std::size_t at = sql.find("= 1");
    ASSERT_NE(at, std::string::npos) << sql;
    sql.replace(at, 3, "= 9e999");
    ASSERT_EQ(other->execImmediate(sql, e), qdb::drv::Rc::Ok) << e.message;
    ASSERT_EQ(other->commit(e), qdb::drv::Rc::Ok);
    other->disconnect();
    int ier = 0;
    EXPECT_EQ(update_part("MID", &ier), 1);
    EXPECT_EQ(ier, 16410);
    guerjo();
    expect_box(assembly("MID"), {100, 110, 0, 20, 0, 5});
}

// A table other than the two of the product structure is only committed.
TEST_P(VolumePropagation, OtherTablesOnlyCommit) {
    for (const char* t : {"VELKA_MODELX", "ZONE"}) {
        SCOPED_TRACE(t);
        int ier = -1;
        const std::string table = pad(t, 18);
        journal::record(true);
        EXPECT_EQ(ubb(id("LEAF").data(), id("M1").data(), env8_.data(), table.data(), &ier, 8, 8, 8, 18), 0);
        EXPECT_EQ(ier, 0);
        // Neither the model nor its session is asked for.
        std::vector<std::string> called;
        for (const auto& c : journal::calls()) called.push_back(c.routine);
        EXPECT_TRUE(called.empty()) << ::testing::PrintToString(called);
        journal::reset();
    }
    EXPECT_FALSE(model_columns("LEAF", "M1").has_value());
    // An environment that is no name reaches no statement.
    int ier = 0;
    const std::string table = pad("PART_LIST", 18);
    EXPECT_EQ(ubb(id("LEAF").data(), kPartRow.data(), "EN'V    ", table.data(), &ier, 8, 8, 8, 18), 1);
    EXPECT_EQ(ier, 16410);
    guerjo();
}

INSTANTIATE_TEST_SUITE_P(Backends, VolumePropagation,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
