// The preparation of a model write on a real database (SQLite, and PostgreSQL beside the private
// server of scripts/pg): the statements queued in the write context for a new model, a new
// version and a replaced representation with its backup, their texts, the rows they leave once
// run, values that cannot change a statement, and failures that leave no context behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/binder/binder.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/bound_routines.h"
#include "pdqryobj/tests/host_session.h"
#include "pdqryobj/tests/module_areas.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/tests/global_pool.h"

namespace {

using pdqtest::pad;

// The call goes through the bound routine, so the header supplies only the argument types.
// Character arguments carry no length of their own: their widths follow as plain integers at the
// end, in the order of the character arguments.
const host::Bound<decltype(dmgiwm)> giwm{"PDQRYOBJ", "DMGIWM"};
const host::Bound<decltype(dmgric)> gric{"PDQRYOBJ", "DMGRIC"};
using pdsql::dmgcvu;

using ColsModelWritePreparation = std::vector<std::pair<std::string, std::string>>;

using pdqtest::hex;

// Cuts blanks only, and an all-blank text comes back empty. Statements in the queue are filled up
// to whole four-byte words, so the tests compare them after this cut.
std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// A model write as the generic writer lays it out.
struct WriteModelWritePreparation {
    // The defaults describe a new model with a catalogue row. Identifiers left blank ask the write
    // for new ones, and prepare brings the answers back in the same fields.
    std::string kind = "WRTMODEL";
    // SetUp gives box and size to volume 7, so another number here would no longer find them.
    int volkey = 7;
    int ia[3] = {11, 22, 33};
    std::string text8 = "TEXT-8  ";
    ColsModelWritePreparation cat, mod;
    std::string ctlgtab = "MW_PART", modtab = "MW_MODEL", store = "B", place = "$EXT_LF";
    // The first flag asks for the catalogue statement and the second for a new model row. With {0,
    // 0} an existing row is updated. The second can come back as 1 when the write decides on a new
    // row itself.
    int flags[2] = {1, 1};
    std::string datatab;  // the fixture's data table when empty
    // On an update this names the data record the model row points to. With a backup it comes back
    // changed, because the new data then gets an identifier of its own.
    std::string dataid = std::string(8, ' ');
    // The context records this number plus one, so 4 is found there as 5.
    int nseq = 4;
    std::string owner8 = "OWNER   ";
    std::string coid = std::string(8, ' '), compid = std::string(8, ' ');
    // Neither starts at 0, so a call that left them untouched could not pass for a success.
    int r = -1, ier = -1;
};

// Word numbers count from 1 and words are four bytes wide: word 1 is at byte 0, word 3 at byte 8.
// The pointer is only meaningful for w of 1 or more.
unsigned char* ensor_word(int w) { return host::ensor().bytes().data() + std::size_t(w - 1) * 4; }

// The write context as the host has it, if there is one: its first word.
int context_start() {
    int kind = 0, size = 0, pos = 0, e = 0;
    // No context, or a failed enquiry, gives 0, which no real context can have as its first word
    // because numbering starts at 1.
    if (envinq("DATMGT03", &kind, &size, &pos, &e, 8) != 0 || e != 0) return 0;
    // The position counts units of eight bytes from 1 while the callers count four-byte words, so
    // position 1 is word 1 and position 5 is word 9.
    return 2 * pos - 1;
}

// Each test fills a WriteModelWritePreparation, passes it to prepare, reads the context through
// queued, cell and word, and may then execute the statements with run_queue. The context outlives
// the call, so prepare and TearDown both free it.
class ModelWritePreparation : public pdqtest::HostSession {
protected:
    void SetUp() override {
        open("CREATE TABLE &ENV.MW_PART ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_PART_NUMBER VARCHAR(60), "
             "C_CREATE TIMESTAMP, C_LASTMOD TIMESTAMP, C_VERSION INTEGER, C_MATURITY CHAR(16));\n"
             "CREATE TABLE &ENV.MW_MODEL ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_TYPE_REP VARCHAR(60), "
             "C_NICKNAME VARCHAR(80), C_LAST_REPOSITORY VARCHAR(256), C_COMPNAME_DATA CHAR(18), C_RESPONSIBLE CHAR(8), "
             "C_CREATE TIMESTAMP, C_CREATE_USER CHAR(8), C_LASTMOD TIMESTAMP, C_LASTMOD_USER CHAR(8), C_VERSION INTEGER, "
             "C_COMPID_DATA CHAR(8), C_SOFT_VER CHAR(26), C_INTFORM CHAR(5), C_MATURITY CHAR(16), "
             "$PRODUCT_VERSION CHAR(8), C_XMIN FLOAT, C_XMAX FLOAT, C_YMIN FLOAT, C_YMAX FLOAT, C_ZMIN FLOAT, "
             "C_ZMAX FLOAT, C_SIZE FLOAT);\n"
             "CREATE TABLE &ENV.MW_DATA ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, N INTEGER);\n",
             decl_);
        // A skip or a fatal failure inside open returns only from open, so SetUp has to look for
        // it before it uses the session.
        if (IsSkipped() || HasFatalFailure()) return;
        forget_backup();
        ::setenv("VLKCSB_DBMS_LOCK", "YES", 1);
        // The values exercise the number format of the statements: five digits with rounding
        // (123.456 becomes 0.12346E+03), a negative exponent (-0.000012345 becomes -0.12345E-04),
        // a zero and a large value (1e7 becomes 0.10000E+08).
        const double box[6] = {-1.5, 123.456, 0.0, 2.0, -0.000012345, 1e7};
        host::dm::set_model_box(7, 0, box);
        // The size is written with twelve digits, unlike the box: 4096 becomes 0.409600000000E+04.
        host::dm::set_model_size(7, 4096.0);
        int ier = 0;
        for (const char* t : {"MW_PART", "MW_MODEL"})
            for (const char* m : {"S", "I", "U"}) {
                // The routine takes the table name in a fixed width of 18, which has to agree with
                // the 18 passed as its length.
                const std::string table = pad(t, 18);
                ASSERT_LT(dmgcvu(env8_.data(), table.data(), m, &ier, 8, 18, 1), 1) << ier;
            }
    }
    // The environment setting, the write context and the pool variables do not belong to the
    // session, so they are dropped here one by one, before the base class ends the session itself.
    void TearDown() override {
        ::unsetenv("VLKCSB_DBMS_LOCK");
        int e = 0;
        envfre("DATMGT03", &e, 8);
        for (const char* t : {"MW_PART", "MW_MODEL", "MW_DATA"})
            for (const char* m : {"S", "I", "U", "D"}) pdtest::GlobalPool::forget(std::string("$VIEW") + m + "_" + t);
        pdtest::GlobalPool::forget("$VALUE_CLASTREPOSITORY");
        pdtest::GlobalPool::forget("$AUTHORIZEDVALUES_MW_MODEL.C_MATURITY");
        HostSession::TearDown();
    }

    static void forget_backup() {
        // The function is looked up by its mangled name, so a new name, namespace or argument list
        // for it means changing this string too. The static pointer makes the lookup happen once
        // per process.
        static auto forget = reinterpret_cast<void (*)()>(pdqrytest::module_symbol("_ZN5pdqry19forget_model_backupEv"));
        forget();
    }

    // Lays the attributes out as two parallel arrays, names 18 wide and values 512 wide, catalogue
    // entries first. Only the two counts tell where the model entries begin: with one catalogue
    // and two model attributes, the model names start at byte 18.
    void prepare(WriteModelWritePreparation& w) {
        std::string names, values;
        for (const ColsModelWritePreparation* c : {&w.cat, &w.mod})
            for (const auto& [n, v] : *c) {
                names += pad(n, 18);
                values += pad(v, 512);
            }
        // One blank entry beyond the counts keeps a full entry behind both pointers even when a
        // write has no attributes at all.
        names += pad("", 18);
        values += pad("", 512);
        const int ncat = int(w.cat.size()), nmod = int(w.mod.size());
        const std::string kind = pad(w.kind, 8), ctlg = pad(w.ctlgtab, 18), mod = pad(w.modtab, 18),
                          store = pad(w.store, 8), place = pad(w.place, 263),
                          datatab = pad(w.datatab.empty() ? env_ + ".MW_DATA" : w.datatab, 27);
        std::string datatab27 = datatab;
        // The default table is given in fixed columns: the environment filled to 8, a point, the
        // name filled to 18, together the 27 passed as its length. A table set by the test is only
        // filled at its end.
        if (w.datatab.empty()) {
            datatab27 = pad(env_, 8) + "." + pad("MW_DATA", 18);
        }
        int e = 0;
        // Without this, a refused write could seem to have left a context that in truth came from
        // the write before it.
        envfre("DATMGT03", &e, 8);  // what an earlier write left
        // An empty kind is passed as a null pointer, not as blanks. The integers at the end are
        // the widths of the character arguments from left to right, so adding or moving one of
        // these arguments means changing that list as well.
        w.r = giwm(w.kind.empty() ? nullptr : kind.data(), &w.volkey, w.ia, w.text8.data(), &ncat, &nmod, names.data(),
                   values.data(), env8_.data(), ctlg.data(), mod.data(), store.data(), place.data(), w.flags,
                   datatab27.data(), w.dataid.data(), &w.nseq, w.owner8.data(), w.coid.data(), w.compid.data(), &w.ier,
                   8, 8, 18, 512, 8, 18, 18, 8, 263, 27, 8, 8, 8, 8);
        // Checked for every write in these tests: the return value and the error code must agree
        // on whether it failed. Tests can therefore look at just one of them.
        EXPECT_EQ(w.r != 0, w.ier != 0) << w.ier;
        values_ = values;
    }

    // The statements queued, each without its trailing blanks.
    std::vector<std::string> queued() {
        std::vector<std::string> out;
        // No context gives an empty list, the same answer as a context with no statement. Tests
        // that must tell the two apart ask context_start.
        const int s = context_start();
        if (s == 0) return out;
        // The count is at offset 102 from the first word of the context and the first entry
        // follows directly after it.
        int at = s + 103;
        const int n = std::int32_t(host::load_be32(ensor_word(s + 102)));
        for (int i = 0; i < n; ++i) {
            // An entry begins with its own length in words, that word included. A length of 31
            // means 30 words or 120 characters of text, and the next entry starts 31 words further
            // on. Numbers are big-endian whatever the machine.
            const int step = std::int32_t(host::load_be32(ensor_word(at)));
            out.push_back(rtrim(std::string(reinterpret_cast<const char*>(ensor_word(at + 1)), 4 * std::size_t(step - 1))));
            at += step;
        }
        return out;
    }
    // Runs the queue in order, as the statement runner does.
    void run_queue() {
        // The assertion ends only run_queue, at the first statement that fails. The calling test
        // goes on and its checks on the rows then fail too.
        for (const std::string& s : queued()) ASSERT_EQ(exec(s), 0) << s << "\n" << first_param(*reinterpret_cast<qdb::Dbca*>(pair_));
    }
    // Counts the context in units of eight bytes from 0, so cell(6) begins at word(12). A longer n
    // runs on into the following cells. There must be a context: with a start of 0 the address
    // would lie outside the area.
    std::string cell(int c, std::size_t n = 8) {
        return std::string(reinterpret_cast<const char*>(ensor_word(context_start() + 2 * c)), n);
    }
    // Offsets count from 0 here, unlike ensor_word, so word(0) is the first word of the context.
    // It needs an existing context just as cell does.
    int word(int w) { return std::int32_t(host::load_be32(ensor_word(context_start() + w))); }

    std::string decl_;
    std::string values_;
};

// Attribute values are SQL text, apostrophes included, and go into the statement as they are
// written here.
const ColsModelWritePreparation kCatalogue = {{"S_PART_NUMBER", "'A-100'"}};
const ColsModelWritePreparation kModelModelWritePreparation = {{"S_TYPE_REP", "'CATPART'"},
                                                               {"C_NICKNAME", "'Nick'"}};

TEST_P(ModelWritePreparation, ANewModelQueuesItsCatalogueAndModelInserts) {
    WriteModelWritePreparation w;
    w.cat = kCatalogue;
    w.mod = kModelModelWritePreparation;
    prepare(w);
    ASSERT_EQ(w.r, 0) << w.ier;
    // Both went in blank, so anything else is an identifier the write has made.
    EXPECT_NE(w.coid, std::string(8, ' '));
    EXPECT_NE(w.compid, std::string(8, ' '));
    EXPECT_EQ(w.owner8, "0USER   ");  // a new row without a responsible of its own
    const std::vector<std::string> q = queued();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(word(102), 2);
    // The identifier of the data record is read from the context and then expected in
    // C_COMPID_DATA, which ties the description of the write to its statement.
    const std::string data = cell(6);
    // The generated columns come first, then the given attributes, and $COMPID closes the list. A
    // catalogue row has no component of its own: its $COMPID is eight '0' characters, X'30' each,
    // and reads back as 00000000.
    EXPECT_EQ(q[0], "INSERT INTO &$VIEWI_MW_PART            (C_CREATE,C_LASTMOD,C_VERSION,$COID,S_PART_NUMBER,$COMPID)"
                    " VALUES (CURRENT TIMESTAMP,CURRENT TIMESTAMP,1," +
                        hex(w.coid) + ",'A-100',X'3030303030303030')");
    // A number keeps a column for its sign, hence the blank before positive values. The order of
    // the columns is part of what is checked, because each value is matched to its column by
    // position only.
    EXPECT_EQ(q[1], "INSERT INTO &$VIEWI_MW_MODEL           (C_LAST_REPOSITORY,C_COMPNAME_DATA,C_RESPONSIBLE,C_CREATE,"
                    "C_CREATE_USER,C_LASTMOD,C_LASTMOD_USER,C_VERSION,$COID,C_COMPID_DATA,C_SOFT_VER,C_INTFORM,C_XMIN,"
                    "C_XMAX,C_YMIN,C_YMAX,C_ZMIN,C_ZMAX,C_SIZE,S_TYPE_REP,C_NICKNAME,$COMPID) VALUES ('$EXT_LF',"
                    "'$EXT_LF',USER,CURRENT TIMESTAMP,USER,CURRENT TIMESTAMP,USER,1," +
                        hex(w.coid) + "," + hex(data) +
                        ",' 000000000 000000',1,-0.15000E+01, 0.12346E+03, 0.00000E+00, 0.20000E+01,"
                        "-0.12345E-04, 0.10000E+08, 0.409600000000E+04,'CATPART','Nick'," +
                        hex(w.compid) + ")");

    // The description of the write.
    EXPECT_EQ(cell(0, 16), "DATMGT03WRTMODEL");
    // Where these come from: 7 is the volume, 11 and 33 are the first and third of ia, and 5 is
    // nseq 4 plus one. Words 6 and 7 are 0 for new rows and 1 when the write is asked for none.
    EXPECT_EQ((std::vector<int>{word(4), word(5), word(6), word(7), word(24), word(26), word(27)}),
              (std::vector<int>{7, 1, 0, 0, 11, 5, 33}));
    EXPECT_EQ(cell(4) + cell(5), w.coid + w.compid);
    EXPECT_EQ(cell(7), "0USER   ");
    // Here the cells hold the storage place, not the data table, in the same columns of 8, a point
    // and 18.
    EXPECT_EQ(cell(8, 27), pad(env_, 8) + "." + pad("$EXT_LF", 18));
    EXPECT_EQ(cell(14), "TEXT-8  ");

    // Run, the rows stand as the statements say.
    run_queue();
    // The first column of each expected row is its $COMPID, which rows returns ahead of the
    // columns asked for.
    EXPECT_EQ(rows("MW_PART", {"S_PART_NUMBER", "C_VERSION"}, 20, w.coid),
              (std::vector<std::vector<std::string>>{{"00000000", "A-100", "1"}}));
    EXPECT_EQ(rows("MW_MODEL", {"S_TYPE_REP", "C_NICKNAME", "C_COMPID_DATA", "C_LAST_REPOSITORY", "C_VERSION"}, 20,
                   w.coid),
              (std::vector<std::vector<std::string>>{{w.compid, "CATPART", "Nick", data, "$EXT_LF", "1"}}));
}


// The model row of an earlier write, with its data record.
struct Stored {
    // Each identifier is exactly eight characters, the width of the columns and of the arguments,
    // so none needs filling up.
    std::string coid = "COID0001", compid = "COMP0001", data = "DATA0001";
};

TEST_P(ModelWritePreparation, AnExistingModelIsUpdatedAndItsPreviousDataGoOrStayAsTheBackup) {
    struct Case {
        const char* label;
        const char* decl;
        bool backup, deleted;
    } cases[] = {
        {"data record deleted", "", false, true},
        {"data records kept by the site", "VLKQLMA.STORAGE.LF_METADATA LOGICAL .TRUE.\n", false, false},
        {"backup of the replaced representation", "VLKQLMA.BACKUP.VELKA_MODEL LOGICAL .TRUE.\n", true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        // The remembered backup and the declarations both last beyond one write, so each case
        // clears them before it loads its own.
        forget_backup();
        host::decl::reset();
        ASSERT_TRUE(host::decl::load_text(std::string("[VLKQLMA]\n") + k.decl));
        const Stored old;
        // In the first case both tables are still empty, so only a return of 1 counts as a failure
        // here, whereas the inserts below must return 0.
        ASSERT_NE(exec("DELETE FROM " + env_ + ".MW_MODEL"), 1);
        ASSERT_NE(exec("DELETE FROM " + env_ + ".MW_DATA"), 1);
        // The row starts at version 3. The update adds one in SQL, so it must read 4 after the
        // run.
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".MW_MODEL ($COID, $COMPID, S_TYPE_REP, C_VERSION, C_COMPID_DATA) VALUES ('" +
                       old.coid + "', '" + old.compid + "', 'OLD', 3, '" + old.data + "')"),
                  0);
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".MW_DATA ($COID, $COMPID, N) VALUES ('" + old.coid + "', '" + old.data +
                       "', 1)"),
                  0);
        WriteModelWritePreparation w;
        // No catalogue statement and no new model row, so the queue starts with the UPDATE.
        w.flags[0] = 0;
        w.flags[1] = 0;
        w.coid = old.coid;
        w.compid = old.compid;
        w.dataid = old.data;
        w.mod = {{"S_TYPE_REP", "'CATPART'"}};
        prepare(w);
        ASSERT_EQ(w.r, 0) << w.ier;
        EXPECT_EQ(w.coid + w.compid, old.coid + old.compid);
        // An update leaves the owner as given, where a new row replaces it with 0USER.
        EXPECT_EQ(w.owner8, "OWNER   ");
        EXPECT_EQ((std::vector<int>{word(6), word(7)}), (std::vector<int>{1, 1}));
        const std::vector<std::string> q = queued();
        // Only the first case has a second statement. The other two keep the old data record, one
        // by declaration and one as the backup.
        ASSERT_EQ(q.size(), k.deleted ? 2u : 1u);
        // The backup keeps the old record and stores the new data under a new identifier.
        if (k.backup) {
            EXPECT_NE(w.dataid, old.data);
        } else {
            EXPECT_EQ(w.dataid, old.data);
        }
        EXPECT_EQ(cell(6), w.dataid);
        // The creation columns are absent because an update must not touch them. C_COMPID_DATA is
        // written in every case, so with a backup this statement is what moves the model row to
        // the new data record.
        EXPECT_EQ(q[0], "UPDATE &$VIEWU_MW_MODEL           SET  C_LAST_REPOSITORY='$EXT_LF',C_COMPNAME_DATA='$EXT_LF',"
                        "C_LASTMOD=CURRENT TIMESTAMP,C_LASTMOD_USER=USER,C_INTFORM=1,C_SOFT_VER=' 000000000 000000',"
                        "C_VERSION=C_VERSION+1,C_XMIN=-0.15000E+01,C_XMAX= 0.12346E+03,C_YMIN= 0.00000E+00,"
                        "C_YMAX= 0.20000E+01,C_ZMIN=-0.12345E-04,C_ZMAX= 0.10000E+08,C_SIZE= 0.409600000000E+04,"
                        "S_TYPE_REP='CATPART',C_COMPID_DATA=" +
                            hex(w.dataid) + " WHERE $COID=" + hex(old.coid) + " AND $COMPID=" + hex(old.compid));
        if (k.deleted) {
            // The data record is found by the object's $COID and its own identifier as $COMPID,
            // not by the $COMPID of the model row.
            EXPECT_EQ(q[1], "DELETE FROM &$VIEWD_MW_DATA WHERE $COID=" + hex(old.coid) + " AND $COMPID=" + hex(old.data));
        }
        int i = 0;
        std::string kind(8, ' '), text(8, ' '), id(8, ' '), owner(8, ' '), table = pad("recup du catab", 27);
        char c8[8], d8[8];
        // Starts at -1, so a call that does not set it matches neither expected answer. The shared
        // i fills the integer arguments this test does not look at.
        int backup = -1;
        ASSERT_EQ(gric(&i, &i, &i, &backup, kind.data(), &i, text.data(), c8, d8, id.data(), owner.data(), table.data(),
                       &i, 8, 8, 8, 8, 8, 8, 27),
                  0);
        EXPECT_EQ(backup, k.backup ? 1 : 0);
        if (k.backup) {
            // The backup is the old record, under the identifier the model row held before the
            // write.
            EXPECT_EQ(id, old.data);
        }

        run_queue();
        EXPECT_EQ(rows("MW_MODEL", {"S_TYPE_REP", "C_VERSION", "C_COMPID_DATA"}, 20, old.coid),
                  (std::vector<std::vector<std::string>>{{old.compid, "CATPART", "4", w.dataid}}));
        // The data row inserted above is gone only where the DELETE was queued. No new data is
        // stored here, because the queue holds statements on the model row and the old record
        // alone.
        EXPECT_EQ(rows("MW_DATA", {"N"}, 4, old.coid).size(), k.deleted ? 0u : 1u);
    }
}

TEST_P(ModelWritePreparation, ModelsOfAPartialAssemblyWithOtherVersionsBecomeNewRows) {
    struct Case {
        const char* label;
        std::vector<std::string> versions;
        const char* assembly;
        // new_row is the value expected back in flags[1], which goes in as 0 in every case. A case
        // with an error is not checked any further than that it leaves no context.
        int new_row, ier;
        bool compid_attribute = false;
    } cases[] = {
        {"only the current version", {"V0000002"}, "ASSY0001", 0, 0},
        {"no version stored", {}, "ASSY0001", 0, 0},
        {"another version beside the current one", {"V0000002", "V0000001"}, "ASSY0001", 1, 0},
        {"another version, the row named by its $COMPID attribute", {"V0000002", "V0000001"}, "ASSY0001", 1, 0, true},
        {"another assembly is current", {"V0000002"}, "ASSY0009", 0, 20707},
    };
    const Stored old;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        // On a little-endian machine this constant lies in memory as the bytes 00 00 00 02, which
        // is a big-endian 2.
        const int two = 0x02000000;  // the area's integer 2, as the host stores it
        int e = 0, len = 4;
        ASSERT_EQ(giawri("CSB_IDEN", &len, &two, &e, 8), 0);
        host::dm::add_to_assembly(env_, old.coid, old.compid, "PARTUI", "ASSY0001", "PART0001", false);
        host::dm::set_space_declaration("VERSIONING", "YES");
        // The object was put into ASSY0001 above. The last case makes ASSY0009 the current
        // assembly, and the write is refused with 20707.
        host::dm::set_partial_assembly(k.assembly, "PART0001", "V0000002");
        // What decides is a stored version other than the V0000002 of the assembly. A list with
        // just that version, or an empty one, leads to a plain update.
        host::dm::set_versions(old.compid, k.versions);
        WriteModelWritePreparation w;
        w.flags[0] = 0;
        w.flags[1] = 0;
        w.coid = old.coid;
        w.compid = old.compid;
        w.dataid = old.data;
        w.mod = {{"S_TYPE_REP", "'CATPART'"}};
        if (k.compid_attribute) {
            // The row is named by its attribute alone, so the write has to take the identifier
            // from there before it can look for versions.
            w.compid = std::string(8, ' ');
            w.mod.push_back({"$COMPID", hex(old.compid)});
        }
        prepare(w);
        // The area is removed before the first assertion, because an assertion that ends the test
        // would otherwise leave it for later ones.
        giadel("CSB_IDEN", &e, 8);
        ASSERT_EQ(w.ier, k.ier);
        if (k.ier != 0) {
            EXPECT_EQ(context_start(), 0);
            continue;
        }
        EXPECT_EQ(w.flags[1], k.new_row);
        const std::vector<std::string> q = queued();
        ASSERT_FALSE(q.empty());
        if (k.new_row) {
            // A new row of the object, with the product version of the assembly.
            EXPECT_NE(w.compid, old.compid);
            EXPECT_NE(w.compid, std::string(8, ' '));
            // The identifier is followed by the closing parenthesis, so this finds it as the last
            // value of the INSERT.
            EXPECT_NE(q[0].find(hex(w.compid) + ")"), std::string::npos) << q[0];
            EXPECT_EQ(cell(5), w.compid);
            EXPECT_EQ(q[0].rfind("INSERT INTO &$VIEWI_MW_MODEL", 0), 0u) << q[0];
            EXPECT_NE(q[0].find(",$PRODUCT_VERSION,"), std::string::npos) << q[0];
            EXPECT_NE(q[0].find(",'V0000002',"), std::string::npos) << q[0];
            // The attribute that named the replaced row is not a second $COMPID column.
            EXPECT_EQ(q[0].find("$COMPID"), q[0].rfind("$COMPID")) << q[0];
            EXPECT_EQ(w.owner8, "0USER   ");
        } else {
            EXPECT_EQ(w.compid, old.compid);
            EXPECT_EQ(q[0].rfind("UPDATE &$VIEWU_MW_MODEL", 0), 0u) << q[0];
        }
        // Holds for the new row as well: the component noted is the one the write started from,
        // not the one it created.
        EXPECT_EQ(host::dm::noted_component(), old.compid);
    }
}

TEST_P(ModelWritePreparation, ValuesWithQuotesAndDollarNamesNeverChangeTheStatement) {
    // Holds an apostrophe, a variable and a column name of the kind the statements use, the end of
    // a statement and the start of a comment. Its 53 characters fit the 60 of the columns, so the
    // text can be compared whole.
    const std::string given = "O'Brien &$VIEWD_MW_MODEL $COID; DROP TABLE MW_PART --";
    std::string literal = "'";
    // Doubles each apostrophe, so O'Brien becomes 'O''Brien' between the outer two. The database
    // must give back the single one.
    for (char c : given) literal += c == '\'' ? std::string("''") : std::string(1, c);
    literal += "'";
    WriteModelWritePreparation w;
    w.cat = {{"S_PART_NUMBER", literal}};
    // NULL without apostrophes is taken as the SQL null and not as a text of four letters.
    w.mod = {{"S_TYPE_REP", literal}, {"C_NICKNAME", "NULL"}};
    prepare(w);
    ASSERT_EQ(w.r, 0) << w.ier;
    run_queue();
    EXPECT_EQ(rows("MW_PART", {"S_PART_NUMBER"}, 60, w.coid),
              (std::vector<std::vector<std::string>>{{"00000000", given}}));
    EXPECT_EQ(rows("MW_MODEL", {"S_TYPE_REP", "C_NICKNAME"}, 60, w.coid),
              (std::vector<std::vector<std::string>>{{w.compid, given, "<null>"}}));

    // What is no single value, or no name, is refused before any context is opened.
    struct Case {
        // The first value begins and ends with an apostrophe, so looking at its two ends is not
        // enough: the single apostrophe inside is what ends the literal early.
        const char* label;
        ColsModelWritePreparation cat, mod;
    } refused[] = {
        {"a value that ends its literal", {{"S_PART_NUMBER", "'A'); DELETE FROM MW_PART; --'"}}, {}},
        {"an expression", {}, {{"S_TYPE_REP", "1+(SELECT 1)"}}},
        {"a name with a blank", {}, {{"S_TYPE REP", "'A'"}}},
        {"a name with a parenthesis", {{"S_PART_NUMBER)", "'A'"}}, {}},
        {"a $COID that is no identifier", {{"$COID", "'ZZ'"}}, {}},
        {"a storage place that would end its literal", {}, {}},
    };
    for (const Case& k : refused) {
        SCOPED_TRACE(k.label);
        WriteModelWritePreparation bad;
        bad.cat = k.cat;
        bad.mod = k.mod;
        // The last case has no attributes, which is how it is recognised here. Its storage place
        // carries the apostrophe instead.
        if (k.cat.empty() && k.mod.empty()) bad.place = "DBLFCDF.X'),(1";
        prepare(bad);
        EXPECT_EQ(bad.ier, 16410);
        // prepare freed any earlier context, so 0 shows that this refused write left none.
        EXPECT_EQ(context_start(), 0);
        guerjo();
    }
}

TEST_P(ModelWritePreparation, AValueTheValueListCannotHoldWithItsCommaIsRefused) {
    // The list builder holds 276 characters of a value and its comma.
    const auto literal = [](std::size_t n) { return "'" + std::string(n - 2, 'v') + "'"; };
    struct Case {
        const char* label;
        bool catalogue;
        std::size_t length;
        bool refused;
    } cases[] = {
        {"275 characters in the catalogue insert", true, 275, false},
        {"276 characters in the catalogue insert", true, 276, true},
        {"276 characters in the model insert", false, 276, true},
        {"277 characters in the model insert", false, 277, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        WriteModelWritePreparation w;
        w.cat = kCatalogue;
        w.mod = kModelModelWritePreparation;
        (k.catalogue ? w.cat : w.mod).push_back({"S_NOTE", literal(k.length)});
        (k.catalogue ? w.cat : w.mod).push_back({"S_MORE", "'after'"});
        prepare(w);
        if (k.refused) {
            EXPECT_EQ(w.ier, 16410);
            EXPECT_EQ(context_start(), 0);
            guerjo();
            continue;
        }
        // S_NOTE and S_MORE are not columns of the test tables, so these statements are compared
        // as text and not run.
        ASSERT_EQ(w.r, 0) << w.ier;
        const std::vector<std::string> q = queued();
        ASSERT_FALSE(q.empty());
        // The commas on both sides and the value after it show that the longest literal was
        // neither cut nor joined to its neighbour.
        EXPECT_NE(q[0].find("," + literal(k.length) + ",'after',"), std::string::npos) << q[0];
    }
}

TEST_P(ModelWritePreparation, TheSequenceNumberAtTheIntegerLimitWrapsAsTheHostsIntegersDo) {
    WriteModelWritePreparation w;
    w.mod = kModelModelWritePreparation;
    w.nseq = 2147483647;
    prepare(w);
    ASSERT_EQ(w.r, 0) << w.ier;
    // 2147483647 plus one becomes the smallest integer. It is written as a subtraction because
    // 2147483648 does not fit an int.
    EXPECT_EQ(word(26), -2147483647 - 1);
}

TEST_P(ModelWritePreparation, IdentifiersGivenAsAttributesAreTakenFirstOneFirst) {
    WriteModelWritePreparation w;
    // Both spellings are identifiers: sixteen hexadecimal digits in plain apostrophes, or the same
    // behind an X. The first $COID gives the identifier of the object, and the second stays an
    // ordinary attribute.
    w.cat = {{"$COID", "'0102030405060708'"}, {"$COID", "X'1111111111111111'"}, {"S_PART_NUMBER", "'A'"}};
    w.mod = {{"$COMPID", "X'0A0B0C0D0E0F1011'"}};
    prepare(w);
    ASSERT_EQ(w.r, 0) << w.ier;
    EXPECT_EQ(hex(w.coid), "X'0102030405060708'");
    EXPECT_EQ(hex(w.compid), "X'0A0B0C0D0E0F1011'");
    const std::vector<std::string> q = queued();
    ASSERT_EQ(q.size(), 2u);
    // The attribute that gave the identifier is not written twice; the second $COID is.
    EXPECT_NE(q[0].find("$COID,$COID,S_PART_NUMBER,$COMPID)"), std::string::npos) << q[0];
    EXPECT_EQ(q[1].find("$COMPID,$COMPID"), std::string::npos) << q[1];
}

TEST_P(ModelWritePreparation, EachFailingHostCallLeavesNoWriteContext) {
    const Stored old;
    struct Case {
        const char* label;
        bool existing;
    } cases[] = {{"a new model", false}, {"an existing model in a partial assembly", true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        // Sets everything up anew for every run, so that each write makes the same host calls as
        // the recorded one. The failure numbers below rely on that.
        const auto write = [&] {
            const int two = 0x02000000;
            int e = 0, len = 4;
            if (k.existing) {
                giawri("CSB_IDEN", &len, &two, &e, 8);
                host::dm::add_to_assembly(env_, old.coid, old.compid, "PARTUI", "ASSY0001", "PART0001", false);
                host::dm::set_space_declaration("VERSIONING", "YES");
                host::dm::set_partial_assembly("ASSY0001", "PART0001", "V0000002");
                host::dm::set_versions(old.compid, {"V0000002"});
            }
            WriteModelWritePreparation w;
            w.cat = kCatalogue;
            w.mod = kModelModelWritePreparation;
            if (k.existing) {
                w.flags[0] = w.flags[1] = 0;
                w.coid = old.coid;
                w.compid = old.compid;
                w.dataid = old.data;
            }
            prepare(w);
            giadel("CSB_IDEN", &e, 8);
            return w;
        };
        host::journal::reset();
        // One write that succeeds is recorded first. Its list of calls then decides which failures
        // are tried, so a host call added to the write is covered without a change here.
        host::journal::record(true);
        ASSERT_EQ(write().r, 0);
        std::vector<host::journal::Call> calls = host::journal::calls();
        host::journal::reset();
        // A recording that came out empty would let the loop below pass without testing anything.
        ASSERT_GT(calls.size(), 20u);
        // Each call in turn made to fail: the write fails with an error and leaves no context, or
        // the failure is one the write goes on after, and its context is complete.
        std::map<std::string, int> seen;
        std::set<std::string> failing;
        for (const host::journal::Call& c : calls) {
            // Counts the calls with the same routine and key: the third such call in the list is
            // made to fail as number 3, while the first two still succeed. The \x01 keeps routine
            // and key apart in the map.
            const int nth = ++seen[c.routine + "\x01" + c.key];
            host::journal::fail(c.routine, 9, nth, c.key);
            const WriteModelWritePreparation w = write();
            // Cleared before the checks, because context_start makes a host call itself and an
            // armed failure must not hit that one.
            host::journal::reset();
            guerjo();
            SCOPED_TRACE(c.routine + " " + c.key + " #" + std::to_string(nth));
            if (w.r == 1) {
                failing.insert(c.routine);
                EXPECT_NE(w.ier, 0);
                EXPECT_EQ(context_start(), 0);
            } else {
                EXPECT_EQ(w.ier, 0);
                ASSERT_NE(context_start(), 0);
                EXPECT_GE(word(102), 1);
            }
        }
        // Both outcomes are accepted above, so this list names the routines whose failure must end
        // the write at least once. Without it, a write that ignored their errors would pass.
        for (const char* r : {"ENVGET", "DBC2VF", "DBC2AE", "CSBREFV", "CSBREFT", "CRKCOP"})
            EXPECT_TRUE(failing.count(r)) << r;
        if (k.existing) {
            for (const char* r : {"GDGTP1", "CSBRDEC", "CSBRPAL", "GDMOQ0", "GDMOQ1", "GDMOQ2"})
                EXPECT_TRUE(failing.count(r)) << r;
        }
    }
}


TEST_P(ModelWritePreparation, TheModelColumnsFollowTheVolumeThePlaceAndTheDeclarations) {
    // Nine characters and 91 letters make 100, longer than the 80 the statement text takes.
    const std::string place100 = "DBLFCDF.F" + std::string(91, 'p');
    struct Case {
        const char* label;
        // Changes the write or its surroundings just before prepare. The fragments in present and
        // absent are then looked for in the single statement queued.
        std::function<void(WriteModelWritePreparation&, pdtest::GlobalPool&)> setup;
        std::vector<std::string> present, absent;
        std::string repository;  // C_LAST_REPOSITORY once run; empty: not checked
    } cases[] = {
        {"an empty volume with the lock setting",
         [](WriteModelWritePreparation&, pdtest::GlobalPool&) {
             // The volume is marked as empty by the second argument, 1 in place of 0. The six
             // limits become NULL, but the size is still written.
             const double none[6] = {};
             host::dm::set_model_box(7, 1, none);
         },
         {"C_ZMIN,C_ZMAX,C_SIZE,", "000000',1,NULL,NULL,NULL,NULL,NULL,NULL, 0.409600000000E+04,"},
         {},
         ""},
        {"another lock setting: the size alone",
         [](WriteModelWritePreparation&, pdtest::GlobalPool&) {
             ::setenv("VLKCSB_DBMS_LOCK", "NO", 1);
         },
         {",C_INTFORM,C_SIZE,"},
         {"C_XMIN"},
         ""},
        {"a write of the exchange: no volume",
         [](WriteModelWritePreparation&, pdtest::GlobalPool&) {
             int e = 0;
             const int len = 8;
             giawri("DMCDBE", &len, "DBEXP   ", &e, 6);
         },
         {",C_INTFORM,S_TYPE_REP,"},
         {"C_XMIN", "C_SIZE"},
         ""},
        {"a long storage place cut in the statement",
         [&](WriteModelWritePreparation& w, pdtest::GlobalPool&) { w.place = place100; },
         {"VALUES ('" + place100.substr(0, 80) + "',"},
         {place100.substr(0, 81)},
         place100.substr(0, 80)},
        {"a long storage place through the symbolic variable, whole",
         [&](WriteModelWritePreparation& w, pdtest::GlobalPool&) {
             // The declaration moves the storage place out of the text into a pool variable. All
             // 100 characters reach the row, and none of them may show in the statement.
             w.place = place100;
             ASSERT_TRUE(host::decl::load_text("[VLKQLMA]\nVLKQLMA.UPDATE.C_LAST_REPOSITORY LOGICAL .TRUE.\n"));
         },
         {"VALUES (&$VALUE_CLASTREPOSITORY,"},
         {place100.substr(0, 20)},
         place100},
        {"a storage place too long for the variable keeps its closing apostrophe",
         [&](WriteModelWritePreparation& w, pdtest::GlobalPool&) {
             // The place has 9 + 251 = 260 characters and the row keeps 9 + 243 = 252. The cut
             // falls inside the place, so the literal stays closed and the statement still runs.
             w.place = "DBLFCDF.F" + std::string(251, 'q');
             ASSERT_TRUE(host::decl::load_text("[VLKQLMA]\nVLKQLMA.UPDATE.C_LAST_REPOSITORY LOGICAL .TRUE.\n"));
         },
         {"VALUES (&$VALUE_CLASTREPOSITORY,"},
         {},
         "DBLFCDF.F" + std::string(243, 'q')},
        {"the first authorised maturity",
         [](WriteModelWritePreparation&, pdtest::GlobalPool& g) {
             // Of a list with several values the first becomes the default, placed between
             // C_INTFORM and the box. The next case shows that a list of one value gives no column
             // at all.
             g.set("$AUTHORIZEDVALUES_MW_MODEL.C_MATURITY", "DESIGN,RELEASED");
         },
         {",C_INTFORM,C_MATURITY,C_XMIN,", ",1,'DESIGN',-0.15000E+01,"},
         {},
         ""},
        {"a single authorised maturity gives none",
         [](WriteModelWritePreparation&, pdtest::GlobalPool& g) {
             g.set("$AUTHORIZEDVALUES_MW_MODEL.C_MATURITY", "DESIGN");
         },
         {},
         {"C_MATURITY"},
         ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        pdtest::GlobalPool pool;
        WriteModelWritePreparation w;
        // Without the catalogue statement the model INSERT is the only one, so q[0] is the text to
        // search.
        w.flags[0] = 0;
        w.mod = {{"S_TYPE_REP", "'CATPART'"}};
        k.setup(w, pool);
        prepare(w);
        ASSERT_EQ(w.r, 0) << w.ier;
        const std::vector<std::string> q = queued();
        ASSERT_EQ(q.size(), 1u);
        for (const std::string& p : k.present) EXPECT_NE(q[0].find(p), std::string::npos) << p << "\n" << q[0];
        for (const std::string& a : k.absent) EXPECT_EQ(q[0].find(a), std::string::npos) << a << "\n" << q[0];
        if (!k.repository.empty()) {
            // Only the cases about the storage place are run. For the others the text of the
            // statement is all that matters.
            run_queue();
            EXPECT_EQ(rows("MW_MODEL", {"C_LAST_REPOSITORY"}, 256, w.coid),
                      (std::vector<std::vector<std::string>>{{w.compid, k.repository}}));
        }
        // What the case set goes for the next one.
        ::setenv("VLKCSB_DBMS_LOCK", "YES", 1);
        const double box[6] = {-1.5, 123.456, 0.0, 2.0, -0.000012345, 1e7};
        host::dm::set_model_box(7, 0, box);
        int e = 0;
        giadel("DMCDBE", &e, 6);
        guerjo();
        host::decl::reset();
        ASSERT_TRUE(host::decl::load_text("[VLKQLMA]\n"));
        pdtest::GlobalPool::forget("$VALUE_CLASTREPOSITORY");
    }
}

TEST_P(ModelWritePreparation, ASiteWithoutAttributeUpdatesStillDeletesThePreviousData) {
    // This declaration drops the UPDATE and nothing else. The write still succeeds, prints a
    // warning and queues the DELETE as its only statement.
    ASSERT_TRUE(host::decl::load_text("[VLKQLMA]\nVLKQLMA.VELKA_MODEL.UPDATE_C_ATT STRING NO\n"));
    const Stored old;
    WriteModelWritePreparation w;
    w.flags[0] = w.flags[1] = 0;
    w.coid = old.coid;
    w.compid = old.compid;
    w.dataid = old.data;
    w.mod = {{"S_TYPE_REP", "'CATPART'"}};
    testing::internal::CaptureStdout();
    prepare(w);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(w.r, 0) << w.ier;
    EXPECT_NE(out.find(" QLMA Warning: no C_ attributes update\n"), std::string::npos) << out;
    EXPECT_EQ(queued(), (std::vector<std::string>{"DELETE FROM &$VIEWD_MW_DATA WHERE $COID=" + hex(old.coid) +
                                                  " AND $COMPID=" + hex(old.data)}));
    EXPECT_EQ(word(102), 1);
}

TEST_P(ModelWritePreparation, AFailingStringRoutineOfTheStatementTextsEndsTheTracedWrite) {
    struct Case {
        const char* label;
        // The numbers follow the order in which the write calls CRKSUP, so another such call ahead
        // of these two shifts them.
        int nth;  // of the CRKSUP calls of a new model write without a catalogue row
    } cases[] = {{"the storage place", 4}, {"the maturity default", 5}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        host::dmtrace::set_level(1);
        std::vector<std::string> lines;
        // The sink writes into lines, which ends with this round of the loop. The previous sink
        // therefore has to be put back before then, and is kept for that.
        const host::dmtrace::Sink before =
            host::dmtrace::set_sink([&](std::string_view l) { lines.emplace_back(l); });
        host::journal::fail("CRKSUP", 9, k.nth);
        WriteModelWritePreparation w;
        w.flags[0] = 0;
        w.mod = {{"S_TYPE_REP", "'CATPART'"}};
        // A traced write also prints to standard output. It is captured and dropped, since this
        // test looks at the trace lines only.
        testing::internal::CaptureStdout();
        prepare(w);
        testing::internal::GetCapturedStdout();
        host::journal::reset();
        host::dmtrace::set_level(0);
        host::dmtrace::set_sink(before);
        guerjo();
        // A failing routine gives 16412, where an attribute that is refused gives 16410.
        EXPECT_EQ(w.ier, 16412);
        EXPECT_EQ(context_start(), 0);
        ASSERT_FALSE(lines.empty());
        // The error has to be the last thing traced, which shows that nothing of the write was
        // traced after it.
        EXPECT_NE(lines.back().find(" ERROR 16412"), std::string::npos) << lines.back();
    }
}

TEST_P(ModelWritePreparation, TracedWritesPrintEachQueuedStatementInLinesOfSixty) {
    host::dmtrace::set_level(1);
    // Discards the trace lines, so that only what the write prints on standard output is compared.
    const host::dmtrace::Sink before = host::dmtrace::set_sink([](std::string_view) {});
    WriteModelWritePreparation w;
    w.cat = kCatalogue;
    w.mod = kModelModelWritePreparation;
    testing::internal::CaptureStdout();
    prepare(w);
    const std::string out = testing::internal::GetCapturedStdout();
    host::dmtrace::set_level(0);
    host::dmtrace::set_sink(before);
    ASSERT_EQ(w.r, 0) << w.ier;
    std::string expected;
    for (const std::string& q : queued()) {
        // Only the first 480 characters of a statement are expected, as eight lines of 60 with a
        // blank in front. Shorter statements are filled with blanks, so each takes 8 * 62 = 496
        // characters of output.
        const std::string first = pad(q, 480);
        for (std::size_t at = 0; at < 480; at += 60) expected += " " + first.substr(at, 60) + "\n";
    }
    // Compares the beginning only: the statements must come first and in queue order, and whatever
    // is printed after them is left open.
    EXPECT_EQ(out.substr(0, expected.size()), expected);
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(Backends, ModelWritePreparation,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         [](const auto& i) { return i.param == qdbtest::Dialect::Sqlite ? "Sqlite" : "Postgres"; });
