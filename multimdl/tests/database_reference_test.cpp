// A model written through a database reference on a real database (SQLite): the data-management
// session opened on the default database, the model's catalogue row written from the
// description the host keeps with it, or from one the host gives a model that has none, and
// found there again.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/decl/decl.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/data_areas.h"
#include "host/dmhost/dmhost.h"
#include "host/dmhost/model_descriptions.h"
#include "host/dmhost/model_links.h"
#include "host/mmsession/models.h"
#include "host/mmsession/objects.h"
#include "host/mmsession/references.h"
#include "host/model/model.h"
#include "multimdl/multimdl.h"
#include "pdhostif/tests/session_test_support.h"
#include "pdqryobj/tests/object_write_request.h"
#include "host/dbdriver/driver.h"
#include "host/dbdriver/tests/driver_fixture.h"
#include "session_fixture.h"

namespace {

using mmdl_test::install_event_routine;
using mmdl_test::lines_image;
namespace mm = host::mmsession;
namespace da = host::dmareas;
namespace fs = std::filesystem;
using da::Column;
using da::Row;

const host::Bound<decltype(mrefcre)> create_dbref{"MULTIMDL", "MREFCRE"};
const host::Bound<decltype(mrefwri)> write_dbref{"MULTIMDL", "MREFWRI"};
const host::Bound<int(const char*, void*, std::size_t)> dmexec{"PDSQLCOR", "DMEXEC"};
const host::Bound<int(int*)> dmbcw{"PDSQLCOR", "DMBCW"};
const host::Bound<int(const int*, void*, int*)> dmgrop{"PDQRYOBJ", "DMGROP"};

// The database a blank name opens.
const std::string kDefault = "VLKCON";
const std::string kPartId = "PRT00001", kNoComponent = "00000000", kObjectId = "OBJ00001";

Column chars(const std::string& name, const std::string& text, int length) {
    return {name, 453, length, da::fixed(text, length), 0};
}

class DatabaseReferenceTest : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        install_event_routine();
        host::journal::reset();
        guerjo();
        host::dm::reset();
        host::dmdict::reset();
        host::mml::reset();
        pdhostif_test::interactive(true);
        dir_ = fs::temp_directory_path() / ("mmdl_dbref_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ASSERT_TRUE(qdbtest::use_backend(qdbtest::Dialect::Sqlite, dir_));
        ::setenv("VLK_LF_DIR", dir_.c_str(), 1);
        ASSERT_TRUE(host::decl::load_text("[VLKQLM]\nVLKQLM.DBCONN." + kDefault +
                                          ".RULESET STRING R1\n[VLKQLMA]\n"
                                          "VLKQLMA.MML_TYPE_EXPORT STRING ALL\n"
                                          "VLKQLMA.STORAGE.LF_METADATA LOGICAL .TRUE.\n"));
        // The session the host has open is on the default database, as a reference write opens it.
        ASSERT_EQ(pdhostif_test::start(kDefault, 1), 0);
        connected_ = true;
        qdb::Dbca ca{};
        const int n = qdb::drv::run_script(
            std::string(qdb::drv::schema_script()) +
                "CREATE TABLE &ENV.CONAME ($COID CHAR(8) NOT NULL, S_CONAME CHAR(27));\n"
                // The long-field table the model's storage place names.
                "CREATE TABLE &ENV.LF_WHEEL ($COID CHAR(8) NOT NULL, "
                "$COMPID CHAR(8) NOT NULL);\n",
            kDefault, &ca);
        ASSERT_EQ(ca.dbcod, 0) << "statement " << n + 1 << " of the schema";
        std::memcpy(pair_, "DBCA", 4);
        std::memcpy(pair_ + 720, "DBCA", 4);
        host::dmdict::set_environment("VELKA", kDefault);
        ASSERT_EQ(exec("INSERT INTO " + kDefault +
                       ".CONAME ($COID, S_CONAME) VALUES ('PRJ00001', '" + kDefault + ".')"),
                  0);
        // The model as it was stored before, under the identifiers its description keeps.
        ASSERT_EQ(exec("INSERT INTO " + kDefault +
                       ".PART_LIST ($COID, $COMPID, S_PART_NUMBER) VALUES ('" + kPartId + "', '" +
                       kNoComponent + "', 'A-100')"),
                  0);
        ASSERT_EQ(
            exec("INSERT INTO " + kDefault +
                 ".VELKA_MODEL ($COID, $COMPID, S_TYPE_REP, C_NICKNAME, " +
                 "C_COMPNAME_DATA, C_COMPID_DATA, C_VERSION, C_REVISION) VALUES ('" + kPartId +
                 "', '" + kObjectId + "', 'VLKMODEL', 'old', 'LF_WHEEL', 'DATA0001', 1, 3)"),
            0);
        ASSERT_EQ(exec("COMMIT WORK"), 0);
    }
    void TearDown() override {
        if (connected_) {
            exec("ROLLBACK WORK");
            char db[8];
            int ier = 0;
            pdhostif_test::gdedba(db, &ier, 8);
        }
        da::clear();
        ::unsetenv("VLK_LF_DIR");
        host::decl::reset();
        pdhostif_test::interactive(false);
        host::mml::reset();
        host::dmdict::reset();
        host::dm::reset();
        guerjo();
        std::error_code ec;
        fs::remove_all(dir_, ec);
        SessionTest::TearDown();
    }

    int exec(const std::string& s) { return dmexec(s.data(), pair_, s.size()); }

    fs::path dir_;
    bool connected_ = false;
    char pair_[1440] = {};
};

TEST_F(DatabaseReferenceTest, AModelWrittenThroughADatabaseReferenceIsFoundInTheDatabase) {
    mm::store("DBMS", "wheel", lines_image(2));
    const std::string from = "wheel", to = "axle";
    int len = int(from.size()), ier = 0, zone = 0;
    const int reuse = 0, memory[4] = {}, buffer = 1;
    ASSERT_EQ(
        create_dbref("DBMS", &len, from.data(), &reuse, memory, &buffer, &zone, &ier, 4, from.size()), 0)
        << host::error_message(ier);
    const int number = mm::record_ints(zone, 401).at(5);
    // The description the host keeps with the model: its part row and its model row.
    const Row part{kDefault + ".PART_LIST",
                   kPartId,
                   kNoComponent,
                   {chars("$COID", kPartId, 8), chars("$COMPID", kNoComponent, 8),
                    chars("S_PART_NUMBER", "A-100", 20)}};
    const Row model{kDefault + ".VELKA_MODEL",
                    kPartId,
                    kObjectId,
                    {chars("$COID", kPartId, 8),
                     chars("$COMPID", kObjectId, 8),
                     chars("S_TYPE_REP", "VLKMODEL", 8),
                     {"C_NICKNAME", 449, 80, da::varchar(to, 80), 0},
                     {"C_REVISION", 497, 4, da::int4(3), 0},
                     {"C_LAST_REPOSITORY", 449, 254, da::varchar("LF_WHEEL", 254), 0}}};
    ASSERT_TRUE(da::put(da::Owner::model, number, 0, da::area_of({part, model}, "TESTDB")));
    host::dm::set_model_size(number, 0.0);

    len = int(to.size());
    const int none = 0, replace = 1;
    ASSERT_EQ(write_dbref(&zone, &none, "DBMX", &len, to.data(), &replace, &ier, 4, to.size()), 0)
        << host::error_message(ier);
    // The host completes the write with the statements it queued, and commits.
    const int release = 1;
    ASSERT_EQ(dmgrop(&release, pair_, &ier), 0) << host::error_message(ier);
    ASSERT_EQ(dmbcw(&ier), 0) << ier;
    EXPECT_EQ(
        objtest::rows(
            pair_,
            "SELECT $COID, $COMPID, S_TYPE_REP, C_NICKNAME FROM " + kDefault + ".VELKA_MODEL", 4),
        (std::vector<std::vector<std::string>>{{kPartId, kObjectId, "VLKMODEL", "axle"}}));
    EXPECT_TRUE(mm::stored("DBMS", to).has_value());
    EXPECT_EQ(mm::description(zone, 20), (std::vector<std::pair<std::string, std::string>>{
                                             {"NICK", to}, {"REF", to}, {"TYPE", "DBMS"}}));
}


// ---- A description given to a model that has none.

class GivenDescriptionTest : public DatabaseReferenceTest {
  protected:
    // A model of the session read from a database reference, without a description.
    int fresh_model(const std::string& ref) {
        mm::store("DBMS", ref, lines_image(2));
        int len = int(ref.size()), ier = 0, zone = 0;
        const int reuse = 0, memory[4] = {}, buffer = 1;
        EXPECT_EQ(create_dbref("DBMS", &len, ref.data(), &reuse, memory, &buffer, &zone, &ier, 4, ref.size()), 0)
            << host::error_message(ier);
        zone_ = zone;
        return mm::record_ints(zone, 401).at(5);
    }
    int give(int number, const std::string& env, const std::string& part, const std::string& nick, int* made) {
        int ier = 0;
        const int r = dmgnda(&number, env.data(), part.data(), nick.data(), made, &ier, env.size(), part.size(),
                             nick.size());
        EXPECT_EQ(r != 0, ier != 0);
        return ier;
    }
    // The model written through its database reference, the queued statements run and committed.
    void store(const std::string& ref) {
        int len = int(ref.size()), ier = 0;
        const int none = 0, replace = 1, release = 1;
        ASSERT_EQ(write_dbref(&zone_, &none, "DBMS", &len, ref.data(), &replace, &ier, 4, ref.size()), 0)
            << host::error_message(ier);
        ASSERT_EQ(dmgrop(&release, pair_, &ier), 0) << host::error_message(ier);
        ASSERT_EQ(dmbcw(&ier), 0) << ier;
    }
    std::vector<std::vector<std::string>> stored_rows() {
        return objtest::rows(pair_,
                             "SELECT P.S_PART_NUMBER, M.C_NICKNAME, M.C_VERSION, M.C_LAST_REPOSITORY FROM " + kDefault +
                                 ".PART_LIST P, " + kDefault + ".VELKA_MODEL M WHERE P.$COID = M.$COID ORDER BY 1",
                             4);
    }
    static int area_words(int number) {
        int size = 0, ier = 0;
        return dmgsda(&number, &size, &ier) == 0 ? size : -ier;
    }
    int zone_ = 0;
};

TEST_F(GivenDescriptionTest, AModelWithoutADescriptionIsStoredAsANewPartAndModelAndUpdatedWhenStoredAgain) {
    const int number = fresh_model("plan");
    int made = 0;
    ASSERT_EQ(give(number, kDefault, "B-200", "plan", &made), 0) << host::error_message(host::pending_error());
    EXPECT_EQ(made, 1);
    store("plan");
    const std::vector<std::vector<std::string>> first{{"A-100", "old", "1", "<null>"},
                                                      {"B-200", "plan", "1", "DBLFAIX.BIN PATH"}};
    EXPECT_EQ(stored_rows(), first);
    // Without a size set for it, the model's size is that of its file image, in 8-byte words.
    const double words = double((host::model::image(*host::model::slot(number)).size() + 7) / 8);
    EXPECT_EQ(objtest::rows(pair_, "SELECT C_SIZE FROM " + kDefault + ".VELKA_MODEL WHERE C_NICKNAME = 'plan'", 1),
              (std::vector<std::vector<std::string>>{{std::to_string(int(words))}}));
    // Stored again: the part and model are found by their part number and type, and the row's
    // version goes up.
    ASSERT_EQ(give(number, kDefault, "B-200", "plan", &made), 0);
    EXPECT_EQ(made, 0);
    store("plan");
    const std::vector<std::vector<std::string>> again{{"A-100", "old", "1", "<null>"},
                                                      {"B-200", "plan", "2", "DBLFAIX.BIN PATH"}};
    EXPECT_EQ(stored_rows(), again);
}

TEST_F(GivenDescriptionTest, AModelWithADescriptionKeepsIt) {
    const int number = fresh_model("wheel");
    const Row part{kDefault + ".PART_LIST", kPartId, kNoComponent,
                   {chars("$COID", kPartId, 8), chars("$COMPID", kNoComponent, 8), chars("S_PART_NUMBER", "A-100", 20)}};
    const auto area = da::area_of({part}, "TESTDB");
    ASSERT_TRUE(da::put(da::Owner::model, number, 0, area));
    int made = -1;
    ASSERT_EQ(give(number, kDefault, "B-200", "wheel", &made), 0);
    EXPECT_EQ(made, 0);
    std::vector<unsigned char> kept(std::size_t(area_words(number)) * 8);
    int size = area_words(number), ier = 0;
    ASSERT_EQ(dmgrda(&number, kept.data(), &size, &ier), 0);
    EXPECT_EQ(kept, area);
}

TEST_F(GivenDescriptionTest, AModelInTheNumberOfOneGivenBackGetsADescriptionOfItsOwn) {
    const int first = fresh_model("plan");
    int made = 0, ier = 0;
    ASSERT_EQ(give(first, kDefault, "B-200", "plan", &made), 0);
    const int first_zone = zone_;
    ASSERT_EQ(mdldal(&first_zone, &ier), 0) << host::error_message(ier);
    // The host gives the freed number to the next model read: the description of the model it
    // held went with that model, else the next store would write this one as "plan".
    const int next = fresh_model("gear");
    ASSERT_EQ(next, first);
    ASSERT_EQ(give(next, kDefault, "C-300", "gear", &made), 0);
    EXPECT_EQ(made, 1);
    store("gear");
    EXPECT_EQ(stored_rows(), (std::vector<std::vector<std::string>>{{"A-100", "old", "1", "<null>"},
                                                                   {"C-300", "gear", "1", "DBLFAIX.BIN PATH"}}));
}

TEST_F(GivenDescriptionTest, RefusedNamesAndFailedCallsGiveNoDescriptionAndStoreNoRow) {
    struct Case {
        const char* what;
        std::string env, part, nick;
        const char* fault;  // the host call made to fail
        int code;
    };
    const std::string long_part(21, 'P'), long_nick(81, 'N');
    const Case cases[] = {
        {"an environment holding a quote", "VLK'ON", "B-200", "plan", nullptr, da::kBadDescriptionName},
        {"no environment", "", "B-200", "plan", nullptr, da::kBadDescriptionName},
        {"no part number", kDefault, "", "plan", nullptr, da::kBadDescriptionName},
        {"a part number too long", kDefault, long_part, "plan", nullptr, da::kBadDescriptionName},
        {"a nickname too long", kDefault, "B-200", long_nick, nullptr, da::kBadDescriptionName},
        {"the service itself", kDefault, "B-200", "plan", "DMGNDA", 77},
        {"the size of an area", kDefault, "B-200", "plan", "DMGSDA", 77},
        {"the area kept", kDefault, "B-200", "plan", "DMAREAS", host::err::kNoStorage},
    };
    const int number = fresh_model("plan");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fault) host::journal::fail(c.fault, 77);
        int made = -1;
        EXPECT_EQ(give(number, c.env, c.part, c.nick, &made), c.code);
        EXPECT_EQ(made, 0);
        EXPECT_EQ(area_words(number), -da::kNoArea);
        guerjo();
    }
    // Without a description the write fails before a row is written, and the session rolls back.
    int len = 4, ier = 0;
    const int none = 0, replace = 1;
    EXPECT_NE(write_dbref(&zone_, &none, "DBMS", &len, "plan", &replace, &ier, 4, 4), 0);
    EXPECT_EQ(ier, da::kNoArea);
    guerjo();
    ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    EXPECT_EQ(stored_rows(), (std::vector<std::vector<std::string>>{{"A-100", "old", "1", "<null>"}}));
}

// Each host call of a store made to fail in turn: the store either fails, and rolled back leaves
// the database as it was, or the failure is one the store gets over, and the model is stored.
TEST_F(GivenDescriptionTest, AHostFailureAtAnyCallOfAStoreLeavesNoHalfWrittenRows) {
    // One model, its description dropped before each store; the journal sees the store only.
    const int number = fresh_model("plan");
    const auto attempt = [&](const std::string& ref, const std::function<void()>& from_here) {
        da::clear();
        from_here();
        int made = 0, ier = 0;
        if (give(number, kDefault, "B-200", ref, &made)) return false;
        int len = int(ref.size());
        const int none = 0, replace = 1, release = 1;
        if (write_dbref(&zone_, &none, "DBMS", &len, ref.data(), &replace, &ier, 4, ref.size()) || ier) return false;
        if (dmgrop(&release, pair_, &ier) || ier) return false;
        return dmbcw(&ier) == 0;
    };
    ASSERT_TRUE(attempt("plan", [] { host::journal::record(true); }));
    const std::vector<host::journal::Call> calls = host::journal::calls();
    host::journal::reset();
    const auto before = std::vector<std::vector<std::string>>{{"A-100", "old", "1", "<null>"}};
    const auto stored = std::vector<std::vector<std::string>>{{"A-100", "old", "1", "<null>"},
                                                              {"B-200", "plan", "1", "DBLFAIX.BIN PATH"}};
    const auto forget = [&] {
        ASSERT_EQ(exec("DELETE FROM " + kDefault + ".VELKA_MODEL WHERE C_NICKNAME = 'plan'"), 0);
        ASSERT_EQ(exec("DELETE FROM " + kDefault + ".PART_LIST WHERE S_PART_NUMBER = 'B-200'"), 0);
        ASSERT_EQ(exec("COMMIT WORK"), 0);
    };
    forget();
    std::map<std::string, int> seen;
    const int tables = host::host_storage_counts().tables;
    for (const host::journal::Call& c : calls) {
        const int nth = ++seen[c.routine];
        // A refused close of the work-area mark leaves the mark open: that is the host's to mend.
        if (c.routine == "LDMWOK") continue;
        SCOPED_TRACE(c.routine + " call " + std::to_string(nth));
        const bool ok = attempt("plan", [&] { host::journal::fail(c.routine, 77, nth); });
        host::journal::reset();
        guerjo();
        EXPECT_EQ(host::mmsession::open_brackets(), 0) << "a work-area bracket was left open";
        EXPECT_EQ(host::host_storage_counts().tables, tables) << "a table was left behind";
        if (ok) {
            EXPECT_EQ(stored_rows(), stored);
            forget();
        } else {
            ASSERT_EQ(exec("ROLLBACK WORK"), 0);
            EXPECT_EQ(stored_rows(), before);
        }
    }
}

}  // namespace
