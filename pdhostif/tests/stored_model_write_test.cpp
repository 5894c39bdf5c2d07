// A model saved under a database reference on a real database (SQLite, and PostgreSQL beside the
// private server of scripts/pg): the session opened by the host, the model written from the
// description the host keeps with it, its links confirmed, committed and found again; written
// again as an update; values that look like statement text stored as given; names at and past
// their widths; damaged descriptions and failing host services that write nothing and leave no
// memory behind.
#include <cstring>
#include <string>
#include <vector>

#include "host/dmdict/dmdict.h"
#include "host/dmhost/data_areas.h"
#include "host/dmhost/detail_queries.h"
#include "host/dmhost/dmhost.h"
#include "host/dmhost/model_links.h"
#include "host/dmtrace/dmtrace.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "pdhostif/pdhostif.h"
#include "pdhostif/tests/session_test_support.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/pdqryobj.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

using namespace pdhostif_test;
using qdb::Dbca;
namespace journal = host::journal;
namespace da = host::dmareas;
using da::Column;
using da::Row;

using pdqry::dmexec;
// The trailing sizes are the lengths of the text arguments, in their order, as the texts are
// passed without relying on a terminator: a blank and "ROAD_ROWS" give 1 and 9, and the
// descriptor's own length follows.
const host::Bound<int(const char*, const char*, void*, const int*, void*, std::size_t, std::size_t, std::size_t)>
    dmlabw{"PDSQLCOR", "DMLABW"};
const host::Bound<int(const char*, void*, std::size_t)> dmlabd{"PDSQLCOR", "DMLABD"};
const host::Bound<int(int*)> dmbcw{"PDSQLCOR", "DMBCW"};
// The types come from the module's own declarations by decltype, so a changed signature breaks the
// calls here at compile time, not at run time through the binder.
const host::Bound<decltype(gdwpm2)> write_gd{"PDHOSTIF", "GDWPM2"};
const host::Bound<decltype(dmwpm2)> write_dm{"PDHOSTIF", "DMWPM2"};
const host::Bound<decltype(gdvstrt)> vstrt{"PDHOSTIF", "GDVSTRT"};
const host::Bound<decltype(gdvsln3)> vsln3{"PDHOSTIF", "GDVSLN3"};
const host::Bound<decltype(gdvend)> vend{"PDHOSTIF", "GDVEND"};
const host::Bound<decltype(dmgrop)> grop{"PDQRYOBJ", "DMGROP"};

// One model number serves the whole file: the model is created, described, sized, written and
// deleted under it.
constexpr int kModelStoredModelWrite = 3;
// Identifiers fill their CHAR(8) columns exactly. A part row carries kNoComponent as its $COMPID,
// a model row kObjectId, and both share the part's $COID.
const std::string kPartId = "PRT00001", kNoComponent = "00000000", kObjectId = "OBJ00001";

// The type code has to agree with how the value is laid out: 453 goes with text filled to the full
// length, 449 with da::varchar, 497 with a 4-byte integer. length is the width of the column, not
// of the text.
Column charsStoredModelWrite(const std::string& name, const std::string& text, int length) {
    return {name, 453, length, da::fixed(text, length), 0};
}
Column varcharStoredModelWrite(const std::string& name, const std::string& text, int length,
                               int indicator = 0) {
    return {name, 449, length, da::varchar(text, length), indicator};
}
Column integer(const std::string& name, int v) { return {name, 497, 4, da::int4(v), 0}; }

// The description of a model as the host keeps it: its part row and its model row.
struct Description {
    // The defaults match what stored_before() inserts: part number A-100, revision 3, repository
    // LF_WHEEL and the same identifiers. Change one side alone and the write may no longer find
    // the stored model.
    std::string env, part_number = "A-100", nickname = "wheel", repository = "LF_WHEEL", object = "VELKA_MODEL";
    std::string part = kPartId;
    int revision = 3;
    std::vector<Column> more;
    std::vector<unsigned char> area() const {
        // Part row first, then model row, both under the same $COID. XMIN and C_MATURITY are in
        // the description on purpose although the write does not keep them; the tests expect null
        // in those columns. The trace test counts the 4 and 7 columns listed here, so adding one
        // changes its expected lines.
        Row part_row{env + ".PART_LIST",
                 part,
                 kNoComponent,
                 {charsStoredModelWrite("$COID", part, 8),
                  charsStoredModelWrite("$COMPID", kNoComponent, 8),
                  charsStoredModelWrite("S_PART_NUMBER", part_number, 20),
                  {"XMIN", 481, 8, da::real8(0), 0}}};
        Row model{env + "." + object,
                  part,
                  kObjectId,
                  {charsStoredModelWrite("$COID", part, 8),
                   charsStoredModelWrite("$COMPID", kObjectId, 8),
                   charsStoredModelWrite("S_TYPE_REP", "VLKMODEL", 8),
                   varcharStoredModelWrite("C_NICKNAME", nickname, 80),
                   integer("C_REVISION", revision), charsStoredModelWrite("C_MATURITY", "DRAFT", 8),
                   varcharStoredModelWrite("C_LAST_REPOSITORY", repository, 254)}};
        // Extra columns go after the fixed ones, so the order of the fixed columns stays the same
        // for every description.
        model.columns.insert(model.columns.end(), more.begin(), more.end());
        return da::area_of({part_row, model}, "TESTDB");
    }
};

// What one write gave back. The -1 values mark results not yet set, so an entry that leaves ier
// alone is not mistaken for a success.
struct Written {
    int r = -1, ier = -1;
    std::vector<int> flags;
    std::string coid, compid;
};

// Opens the session through the host's entries for each test and leaves model 3 ready to be
// written. Tests start without any part or model row; those that need an earlier version of the
// model call stored_before() first.
class StoredModelWrite : public HostSession {
protected:
    void SetUp() override {
        // Host state is process-wide, so whatever an earlier test left is cleared before the
        // session opens. The declarations and the environment must be in place before a write.
        journal::reset();
        guerjo();
        host::dm::reset();
        host::dmdict::reset();
        host::mml::reset();
        interactive(true);
        // VELKA_WIDTHS_OF_18 and its column C_NICKNAME_OF_18_X are both exactly 18 characters
        // long, the limit the width test works at. This table has no C_REVISION and no C_MATURITY,
        // which stored_before() and that test allow for.
        open_session("W", "wm",
                     "CREATE TABLE &ENV.CONAME ($COID CHAR(8) NOT NULL, S_CONAME CHAR(27));\n"
                     "CREATE TABLE &ENV.VELKA_WIDTHS_OF_18 ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, "
                     "S_TYPE_REP CHAR(8), C_NICKNAME VARCHAR(80), C_NICKNAME_OF_18_X VARCHAR(80), "
                     "C_LAST_REPOSITORY VARCHAR(263), C_COMPNAME_DATA CHAR(18), C_COMPID_DATA CHAR(8), "
                     "C_VERSION INTEGER, C_RESPONSIBLE CHAR(8), C_CREATE TIMESTAMP, C_CREATE_USER CHAR(8), "
                     "C_LASTMOD TIMESTAMP, C_LASTMOD_USER CHAR(8), C_SOFT_VER CHAR(26), C_INTFORM CHAR(5), "
                     "C_SIZE INTEGER);\n"
                     // The long-field table the model's storage place names.
                     "CREATE TABLE &ENV.LF_WHEEL ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL);\n",
                     // A site that keeps the data records of replaced models.
                     "[VLKQLMA]\nVLKQLMA.MML_TYPE_EXPORT STRING ALL\nVLKQLMA.STORAGE.LF_METADATA LOGICAL .TRUE.\n");
        // Opening may skip the test or fail it; the statements below need a live session. TearDown
        // still runs in that case.
        if (IsSkipped() || HasFatalFailure()) return;
        // pair_ holds two communication areas of 720 bytes side by side, and each one needs its
        // "DBCA" mark before the first statement uses it.
        std::memcpy(pair_, "DBCA", 4);
        std::memcpy(pair_ + 720, "DBCA", 4);
        host::dmdict::set_environment("VELKA", env_);
        // This row marks the environment as the project's own: its name is stored with a closing
        // point. It is committed so that a rollback in a test does not take it away.
        exec("INSERT INTO " + env_ + ".CONAME ($COID, S_CONAME) VALUES ('PRJ00001', '" + env_ + ".')");
        ASSERT_EQ(exec("COMMIT WORK"), 0);
        // The write switches to the model it is given, so model 3 has to exist first; the size is
        // recorded for it only after it is created.
        const double dimension = 1000, unit = 1;
        const int zero = 0;
        int ier = 0;
        ASSERT_EQ(gimcrd(&kModelStoredModelWrite, &dimension, &unit, &zero, &zero, &zero, &ier), 0);
        // The size the model write records for the host's model.
        host::dm::set_model_size(kModelStoredModelWrite, 0.0);
        desc_.env = env_;
    }
    void TearDown() override {
        int ier = 0;
        // The result is ignored because the model may not exist when SetUp stopped early. The
        // session is closed before the interactive flag and the dictionary are reset, so it ends
        // under the settings it was opened with.
        gimdel(&kModelStoredModelWrite, &ier);
        da::clear();
        close_session();
        host::mml::reset();
        interactive(false);
        host::dmdict::reset();
        host::dm::reset();
        journal::reset();
        guerjo();
    }

    int exec(const std::string& s) { return dmexec(s.data(), pair_, s.size()); }

    // The host completes a prepared write by running its queued statements: 0, or the code.
    int complete() {
        // The write entries return before the database has seen their statements, so an error in a
        // table or column name shows up here and not in the write's own result. ier counts only
        // when the entry reports a failure.
        const int release = 1;
        int ier = -1;
        return grop(&release, pair_, &ier) ? ier : 0;
    }
    // The rows of the model as it was stored before, under the identifiers its description keeps:
    // a model saved under a database reference was found there. Its revision is one of the
    // columns it is found by.
    void stored_before(const std::string& part_number = "A-100", const std::string& object = "VELKA_MODEL") {
        // Nothing is committed here. A test that rolls back later and still wants these rows must
        // commit them itself, as the width test does.
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".PART_LIST ($COID, $COMPID, S_PART_NUMBER) VALUES ('" + kPartId +
                       "', '" + kNoComponent + "', '" + part_number + "')"),
                  0);
        // The revision is stored only for VELKA_MODEL, since the 18-character table has no such
        // column. Its value 3 equals the default in Description, as a model is looked up by it.
        const bool revised = object == "VELKA_MODEL";
        ASSERT_EQ(exec("INSERT INTO " + env_ + "." + object + " ($COID, $COMPID, S_TYPE_REP, C_COMPNAME_DATA, " +
                       "C_COMPID_DATA, C_VERSION" + (revised ? ", C_REVISION" : "") + ") VALUES ('" + kPartId +
                       "', '" + kObjectId + "', 'VLKMODEL', 'LF_WHEEL', 'DATA0001', 1" + (revised ? ", 3" : "") + ")"),
                  0);
    }

    // Puts the description under model 3, calls the newer entry or its older twin, and runs the
    // queued statements if that succeeded. The rows are then visible to this session but not
    // committed. Check r before using the identifiers.
    Written write(const Description& d, bool older = false) {
        EXPECT_TRUE(da::put(da::Owner::model, kModelStoredModelWrite, 0, d.area()));
        Written w;
        int flags[4] = {-1, -1, -1, -1};
        char coid[8], compid[8];
        w.r = (older ? write_dm : write_gd)(&kModelStoredModelWrite, flags, coid, compid, &w.ier, 8,
                                            8);
        EXPECT_EQ(w.r != 0, w.ier != 0);
        if (w.r == 0) {
            // A refused write is not completed: its failure is the result the caller wants to see.
            EXPECT_EQ(complete(), 0);
        }
        // The entry gets four slots, of which the first three are kept for comparison.
        w.flags.assign(flags, flags + 3);
        w.coid.assign(coid, 8);
        w.compid.assign(compid, 8);
        return w;
    }

    // The rows of a select, each column as text ("<null>" for a null).
    std::vector<std::vector<std::string>> rows(const std::string& select, int columns) {
        std::vector<std::vector<std::string>> out;
        qdbtest::Da da(columns);
        // Every column is asked for as varying text of up to 290 characters whatever its type in
        // the table, so an integer 3 arrives as "3" and one comparison form fits all selects. A
        // negative indicator means null; surrounding blanks are trimmed and so cannot be checked
        // through this method.
        for (int i = 0; i < columns; ++i) da.type(i, 449, 290);
        const int len = int(qdb::sqlda_size(columns));
        // The label ties the name ROAD_ROWS to the descriptor, and the FETCH then finds it by that
        // name. It must be set before the fetch and dropped before da goes out of scope.
        EXPECT_EQ(dmlabw(" ", "ROAD_ROWS", da.get(), &len, pair_, 1, 9, std::size_t(len)), 0);
        EXPECT_EQ(exec("DECLARE RR CURSOR FOR " + select), 0);
        EXPECT_EQ(exec("OPEN RR"), 0);
        while (exec("FETCH RR USING DESCRIPTOR :ROAD_ROWS") == 0) {
            std::vector<std::string> row;
            for (int i = 0; i < columns; ++i) row.push_back(da.ind(i) < 0 ? "<null>" : qdbtest::trimmed(da.vtext(i)));
            out.push_back(row);
        }
        exec("CLOSE RR");
        // Each call declares RR anew for another select, so the cursor is purged as well as
        // closed.
        exec("PURGE RR");
        dmlabd("ROAD_ROWS", pair_, 9);
        return out;
    }
    std::size_t count(const std::string& table) { return rows("SELECT $COID FROM " + env_ + "." + table, 1).size(); }
    std::vector<std::vector<std::string>> model_rows() {
        return rows("SELECT $COID, $COMPID, S_TYPE_REP, C_NICKNAME, C_REVISION, C_MATURITY FROM " + env_ +
                        ".VELKA_MODEL",
                    6);
    }

    Description desc_;
    char pair_[1440] = {};
};

// Runs the whole life of a stored model in order: write, confirm links, commit, read back, write
// again, query. Stored rows exist beforehand, so both writes must keep the identifiers and add no
// row.
TEST_P(StoredModelWrite, AModelWrittenFromItsDescriptionIsCommittedFoundAgainAndUpdated) {
    stored_before();
    const Written first = write(desc_);
    ASSERT_EQ(first.r, 0) << first.ier;
    // The first two flags are 0 here, where the part and model rows were found; the older twin's
    // test, which starts with empty tables, expects 1 for both.
    EXPECT_EQ(first.flags, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(first.coid, kPartId);
    EXPECT_EQ(first.compid, kObjectId);
    // The links of the model as its writer confirms them, under the object row just written.
    host::mml::set_destination(kModelStoredModelWrite, env_, "VELKA_MODEL", first.coid,
                               first.compid);
    int ier = -1;
    ASSERT_EQ(vstrt(&kModelStoredModelWrite, &ier), 0) << ier;
    // Three 8-character fields run together in the 24 characters of keys; the first, PIPE0001, is
    // what ENTITY_ID_1 must hold afterwards. The lengths 24, 80 and 8 at the end of the call
    // describe keys, nickname and type.
    const std::string keys = "PIPE0001PIPE0002KEYPIPE ", nickname(80, ' '), type = "PIPE    ";
    const int dates[] = {20260105, 0}, times[] = {101500, 0}, entities = 0, links = 1;
    ASSERT_EQ(vsln3(&kModelStoredModelWrite, &entities, &links, keys.data(), nickname.data(), dates,
                    times, type.data(), &ier, 24, 80, 8),
              0)
        << ier;
    ASSERT_EQ(vend(&kModelStoredModelWrite, &ier), 0) << ier;
    // The commit comes before the rollback on purpose: whatever the selects below still find was
    // really committed, not just pending in this session.
    ASSERT_EQ(dmbcw(&ier), 0) << ier;
    ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    EXPECT_EQ(rows("SELECT ENTITY_ID_1, TYPE, OBJECT_COMPID FROM " + env_ + ".MML_LINK WHERE OBJECT_COID = '" +
                       first.coid + "'",
                   3),
              (std::vector<std::vector<std::string>>{{"PIPE0001", "PIPE", kObjectId}}));

    // The kept columns only: the maturity is not among them.
    EXPECT_EQ(rows("SELECT $COID, $COMPID, S_PART_NUMBER, XMIN FROM " + env_ + ".PART_LIST", 4),
              (std::vector<std::vector<std::string>>{{kPartId, kNoComponent, "A-100", "<null>"}}));
    EXPECT_EQ(model_rows(),
              (std::vector<std::vector<std::string>>{{kPartId, kObjectId, "VLKMODEL", "wheel", "3", "<null>"}}));

    // Written again with another nickname: the same rows, updated.
    Description again = desc_;
    again.nickname = "wheel, mark 2";
    const Written second = write(again);
    ASSERT_EQ(second.r, 0) << second.ier;
    EXPECT_EQ(second.flags, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(second.coid, first.coid);
    EXPECT_EQ(second.compid, first.compid);
    ASSERT_EQ(dmbcw(&ier), 0) << ier;
    EXPECT_EQ(model_rows(), (std::vector<std::vector<std::string>>{
                                {kPartId, kObjectId, "VLKMODEL", "wheel, mark 2", "3", "<null>"}}));

    // Found again by the host's attribute query, as the model's reader asks for it.
    const host::Bound<decltype(gdqatt2)> query{"PDHOSTIF", "GDQATT2"};
    // The query fills parallel tables of 256 slots, names of 18 characters and values of 512, so
    // slot i starts at i * 18 in one and i * 512 in the other. The inputs are blank-padded to the
    // widths passed as lengths.
    std::string env8 = env_, table = "VELKA_MODEL", names(256 * 18, ' '), values(256 * 512, ' ');
    env8.resize(8, ' ');
    table.resize(18, ' ');
    const int option = 1;
    ASSERT_EQ(query(env8.data(), table.data(), first.coid.data(), first.compid.data(), &option, names.data(),
                    values.data(), &ier, 8, 18, 8, 8, 18, 512),
              0)
        << ier;
    bool seen = false;
    for (std::size_t i = 0; i < 256; ++i) {
        std::string n = names.substr(i * 18, 18);
        // For a blank slot find_last_not_of gives npos, and npos + 1 wraps to 0, so the name
        // becomes empty and the slot is passed over.
        n.erase(n.find_last_not_of(' ') + 1);
        if (n != "C_NICKNAME") continue;
        std::string v = values.substr(i * 512, 512);
        v.erase(v.find_last_not_of(' ') + 1);
        // Leading blanks are dropped too. The min keeps an all-blank value from throwing: npos
        // becomes v.size(), and substr then gives an empty string, which fails the comparison
        // normally.
        EXPECT_EQ(v.substr(std::min(v.find_first_not_of(' '), v.size())), "wheel, mark 2");
        seen = true;
    }
    // Without this check a query that returned no C_NICKNAME at all would pass.
    EXPECT_TRUE(seen);
}

// A model whose identifier holds bytes no text would (control bytes, a byte above 127) is found
// by it and updated in place: the identifier columns go into the statements as they are.
TEST_P(StoredModelWrite, ABinaryIdentifierFindsTheModelStoredUnderIt) {
    // The literal is split after \xFE because a hex escape takes every hex digit that follows and
    // would swallow 001. The result is 8 bytes: P, R, 01, 02, FE, 0, 0, 1.
    const std::string part("PR\x01\x02\xFE" "001", 8);
    std::string hex;
    // Going through unsigned char keeps the shift non-negative for FE, which gives the digits F
    // and E. The whole identifier becomes 50520102FE303031, inserted as an X'...' literal so that
    // no control byte stands in the statement text.
    for (unsigned char c : part) hex += "0123456789ABCDEF"[c >> 4], hex += "0123456789ABCDEF"[c & 15];
    ASSERT_EQ(exec("INSERT INTO " + env_ + ".PART_LIST ($COID, $COMPID, S_PART_NUMBER) VALUES (X'" + hex + "', '" +
                   kNoComponent + "', 'A-100')"),
              0);
    ASSERT_EQ(exec("INSERT INTO " + env_ + ".VELKA_MODEL ($COID, $COMPID, S_TYPE_REP, C_COMPNAME_DATA, " +
                   "C_COMPID_DATA, C_VERSION, C_REVISION) VALUES (X'" + hex + "', '" + kObjectId +
                   "', 'VLKMODEL', 'LF_WHEEL', 'DATA0001', 1, 3)"),
              0);
    Description d = desc_;
    d.part = part;
    d.nickname = "binary";
    const Written w = write(d);
    ASSERT_EQ(w.r, 0) << w.ier;
    EXPECT_EQ(w.flags, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(w.coid, part);
    EXPECT_EQ(w.compid, kObjectId);
    int ier = -1;
    ASSERT_EQ(dmbcw(&ier), 0) << ier;
    // One row in each table shows that the stored rows were updated; a lookup that missed the
    // identifier would have added a second.
    EXPECT_EQ(count("VELKA_MODEL"), 1u);
    EXPECT_EQ(count("PART_LIST"), 1u);
    EXPECT_EQ(rows("SELECT C_NICKNAME FROM " + env_ + ".VELKA_MODEL", 1), (std::vector<std::vector<std::string>>{{"binary"}}));
}

// Each value replaces the previous one in the same row, so a single nickname must come back every
// time. The 40 quotes take 82 characters as a quoted literal yet have to be stored as 40.
TEST_P(StoredModelWrite, ValuesThatLookLikeStatementTextAreStoredAsGiven) {
    stored_before();
    for (const std::string& given : std::vector<std::string>{"O'HARA's ''model''", "50% OFF_%", "&$VIEWS_PART_LIST", "$COID", "A;B--C",
                                    "X'41' ); DELETE FROM PART_LIST", std::string(40, '\'')}) {
        SCOPED_TRACE(given);
        Description d = desc_;
        d.nickname = given;
        const Written w = write(d);
        ASSERT_EQ(w.r, 0) << w.ier;
        EXPECT_EQ(rows("SELECT C_NICKNAME FROM " + env_ + ".VELKA_MODEL", 1),
                  (std::vector<std::vector<std::string>>{{given}}));
        // The part row still being there shows that the DELETE inside one of the values was stored
        // as text and not run.
        EXPECT_EQ(count("PART_LIST"), 1u);
    }
}

TEST_P(StoredModelWrite, NamesAtTheirWidthsAreWrittenAndNamesPastThemWriteNothing) {
    Description d = desc_;
    d.object = "VELKA_WIDTHS_OF_18";
    d.more = {varcharStoredModelWrite("C_NICKNAME_OF_18_X", "at its width", 80)};
    // The model row has no C_NICKNAME, C_REVISION nor C_MATURITY: only what the table holds.
    d.nickname = "";
    // Description::area() would name columns this table lacks, so the rows are built by hand. Only
    // object and more are taken from x.
    const auto area_of = [&](const Description& x) {
        Row part{env_ + ".PART_LIST",
                 kPartId,
                 kNoComponent,
                 {charsStoredModelWrite("$COID", kPartId, 8),
                  charsStoredModelWrite("$COMPID", kNoComponent, 8),
                  charsStoredModelWrite("S_PART_NUMBER", "W-1", 20)}};
        Row model{env_ + "." + x.object,
                  kPartId,
                  kObjectId,
                  {charsStoredModelWrite("$COID", kPartId, 8),
                   charsStoredModelWrite("$COMPID", kObjectId, 8),
                   charsStoredModelWrite("S_TYPE_REP", "VLKMODEL", 8),
                   varcharStoredModelWrite("C_LAST_REPOSITORY", "LF_WHEEL", 254)}};
        model.columns.insert(model.columns.end(), x.more.begin(), x.more.end());
        return da::area_of({part, model});
    };
    stored_before("W-1", "VELKA_WIDTHS_OF_18");
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    ASSERT_TRUE(da::put(da::Owner::model, kModelStoredModelWrite, 0, area_of(d)));
    int flags[4], ier = -1;
    char coid[8], compid[8];
    ASSERT_EQ(write_gd(&kModelStoredModelWrite, flags, coid, compid, &ier, 8, 8), 0) << ier;
    ASSERT_EQ(complete(), 0);
    EXPECT_EQ(rows("SELECT C_NICKNAME_OF_18_X FROM " + env_ + ".VELKA_WIDTHS_OF_18", 1),
              (std::vector<std::vector<std::string>>{{"at its width"}}));
    // The later rollback returns to this point. Without the commit it would also undo the "at its
    // width" value that the last check expects to find.
    ASSERT_EQ(exec("COMMIT WORK"), 0);

    // A column name past its width reaches the write cut to 18 characters, which the table does
    // not have: the write fails when it is completed and, rolled back, leaves the rows as they were.
    d.more = {varcharStoredModelWrite("C_NICKNAME_OTHER_NAME", "past its width", 80)};
    // The name has 21 characters and is cut to C_NICKNAME_OTHER_N. Preparing the write still
    // succeeds, and the database refuses the column in complete().
    ASSERT_TRUE(da::put(da::Owner::model, kModelStoredModelWrite, 0, area_of(d)));
    ASSERT_EQ(write_gd(&kModelStoredModelWrite, flags, coid, compid, &ier, 8, 8), 0) << ier;
    EXPECT_NE(complete(), 0);
    guerjo();
    ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    EXPECT_EQ(count("PART_LIST"), 1u);
    EXPECT_EQ(rows("SELECT C_NICKNAME_OF_18_X FROM " + env_ + ".VELKA_WIDTHS_OF_18", 1),
              (std::vector<std::vector<std::string>>{{"at its width"}}));
}

TEST_P(StoredModelWrite, DamagedDescriptionsAndFailingServicesWriteNothingAndFreeTheirMemory) {
    const auto good = desc_.area();
    auto bad_count = good;
    // The string copy serves only to search for the first "DBDA" mark; the count of that
    // descriptor is then overwritten with 30000, far more columns than the record holds.
    const std::string s(good.begin(), good.end());
    host::store_be16(bad_count.data() + s.find("DBDA") + 28, 30000);
    // C_MATURITY is not among the columns a write keeps, so these two rows leave nothing to store
    // and give 16130 instead of an empty statement.
    Row keeps_nothing{
        env_ + ".PART_LIST", kPartId, kNoComponent, {charsStoredModelWrite("C_MATURITY", "X", 8)}};
    Row keeps_nothing_either{env_ + ".VELKA_MODEL",
                             kPartId,
                             kObjectId,
                             {charsStoredModelWrite("C_MATURITY", "X", 8),
                              varcharStoredModelWrite("C_LAST_REPOSITORY", "", 254)}};
    // A case either damages the area or names a host routine to fail on its nth call. The planned
    // code is 77: some failures pass it on unchanged, while those of ALTES and DMMXXX come out as
    // 16609 and 16156.
    struct Case {
        const char* what;
        std::vector<unsigned char> area;
        const char* fault;
        int nth, ier;
    } cases[] = {
        {"cut before its end", std::vector<unsigned char>(good.begin(), good.end() - 64), nullptr, 0, 16156},
        {"a descriptor count past its record", bad_count, nullptr, 0, 16156},
        {"no rows", da::area_of({}), nullptr, 0, 16125},
        {"no column kept", da::area_of({keeps_nothing, keeps_nothing_either}), nullptr, 0, 16130},
        {"model switch", good, "GIUCHG", 1, 77},
        {"descriptor size", good, "DMGSDA", 1, 77},
        {"descriptor copy", good, "DMGRDA", 1, 77},
        {"work array", good, "GIALR8", 1, 77},
        {"a column table", good, "ALTES", 5, 16609},
        {"stream read", good, "DMMXXX", 9, 16156},
    };
    // Taken once, before the loop, so a table left behind by any case also shows in the cases
    // after it.
    const host::HostStorageCounts before = host::host_storage_counts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(da::put(da::Owner::model, kModelStoredModelWrite, 0, c.area));
        if (c.fault) journal::fail(c.fault, 77, c.nth);
        int flags[4], ier = -1;
        char coid[8], compid[8];
        EXPECT_EQ(write_gd(&kModelStoredModelWrite, flags, coid, compid, &ier, 8, 8), 1);
        EXPECT_EQ(ier, c.ier);
        // The planned failure is withdrawn before count(), which runs statements of its own and
        // must not meet it.
        journal::reset();
        guerjo();
        // No rows were stored before this test, so zero means that the refused write added
        // nothing.
        EXPECT_EQ(count("PART_LIST"), 0u);
        EXPECT_EQ(count("VELKA_MODEL"), 0u);
        const host::HostStorageCounts after = host::host_storage_counts();
        EXPECT_EQ(after.tables, before.tables);
    }
    // A model without a description.
    da::clear();
    int flags[4], ier = -1;
    char coid[8], compid[8];
    EXPECT_EQ(write_gd(&kModelStoredModelWrite, flags, coid, compid, &ier, 8, 8), 1);
    EXPECT_EQ(ier, da::kNoArea);
    guerjo();
}

TEST_P(StoredModelWrite, TheOlderTwinWritesOnlyTheSignificantColumns) {
    // The site makes the part number the nickname of a model written without one.
    host::dm::set_part_number_nickname(true);
    // The description's nickname "wheel" does not reach the row: the part number A-100 stands
    // there instead, while the revision 3 is written as given.
    const Written w = write(desc_, true);
    ASSERT_EQ(w.r, 0) << w.ier;
    EXPECT_EQ(w.flags, (std::vector<int>{1, 1, 1}));
    // No identifier given: the write draws new ones.
    EXPECT_NE(w.coid, kPartId);
    EXPECT_EQ(rows("SELECT S_PART_NUMBER FROM " + env_ + ".PART_LIST", 1),
              (std::vector<std::vector<std::string>>{{"A-100"}}));
    EXPECT_EQ(rows("SELECT S_TYPE_REP, C_NICKNAME, C_REVISION FROM " + env_ + ".VELKA_MODEL", 3),
              (std::vector<std::vector<std::string>>{{"VLKMODEL", "A-100", "3"}}));
}

TEST_P(StoredModelWrite, ItsTraceLinesComeFromLevelFour) {
    // The data-management trace keeps its own lines apart; only the routine's own reach the output.
    const host::dmtrace::Sink kept = host::dmtrace::set_sink([](std::string_view) {});
    // Deletes and stores the rows again so that both levels trace the same update. Capturing
    // starts after that, which keeps the preparation out of the output, and the level goes back to
    // 0 before any check.
    const auto traced = [&](int level) {
        host::dmtrace::set_level(level);
        exec("DELETE FROM " + env_ + ".VELKA_MODEL");
        exec("DELETE FROM " + env_ + ".PART_LIST");
        stored_before();
        testing::internal::CaptureStdout();
        const Written w = write(desc_);
        const std::string out = testing::internal::GetCapturedStdout();
        host::dmtrace::set_level(0);
        EXPECT_EQ(w.r, 0) << w.ier;
        return out;
    };
    // The traced length counts units of 8 bytes, so it follows the description when columns are
    // added.
    const std::string words = std::to_string(desc_.area().size() / 8);
    const std::string out = traced(4);
    // Names appear blank-padded, tables to 18 characters and the environment to 8; env_ must not
    // be longer than 8, or the padding length would wrap around.
    for (const std::string& line : std::vector<std::string>{
             "==GDWPM2 DMGSDA OK ILENA=" + words + "\n", "==GDWPM2 OWN==" + env_ + std::string(8 - env_.size(), ' ') + "==\n",
          "==       MST==PART_LIST         == NB:4\n", "         OBJ==VELKA_MODEL       == NB:7\n",
          "***4***" + env_ + ".VELKA_MODEL**************\n", "   COL=>$COID             <= AFF:18\n",
          "   SQL:-453 LEN:8\n", "==GDWPM2 FILE==LF_WHEEL==\n", "==GDWPM2 DMGGWM NEW PART:0\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\nin\n" << out;
    // Below level 4 the model writer's own statement lines stay, and none of the routine's.
    EXPECT_EQ(traced(3).find("==GDWPM2"), std::string::npos);
    // The sink is process-wide, so the earlier one is put back for the tests that follow.
    host::dmtrace::set_sink(kept);
}

// Every test above runs once per database, so expected values have to hold for both dialects.
INSTANTIATE_TEST_SUITE_P(Backends, StoredModelWrite,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres), qdbtest::dialect_name);

}  // namespace
