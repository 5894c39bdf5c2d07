// Reads of one row by its identifiers on a real database (SQLite, and PostgreSQL beside the
// private server of scripts/pg): the columns of each read, its own not-found code with the
// outputs left as they were, names that would change the statement refused, and the dictionary
// and the cursors as each read leaves them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/dmdict/dmdict.h"
#include "host/journal/journal.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/bound_routines.h"
#include "pdqryobj/tests/host_session.h"
#include "pdsqlcor/bindings.h"

namespace {

using pdqtest::pad;
namespace journal = host::journal;

using pdqtest::ins;
// Each constant ties a routine's declared type to the two names it is bound by, so the calls below
// are checked against that declaration. The integers that close a call are the lengths of its
// character arguments, in the order of those arguments; a new argument needs its length at the
// matching place.
const host::Bound<decltype(dmbrid)> rid{"PDQRYOBJ", "DMBRID"};
const host::Bound<decltype(dmbrdt)> rdt{"PDQRYOBJ", "DMBRDT"};
const host::Bound<decltype(dmbqna)> qna{"PDQRYOBJ", "DMBQNA"};
const host::Bound<decltype(dmbdat)> dat{"PDQRYOBJ", "DMBDAT"};
const host::Bound<decltype(dmbloc)> loc{"PDQRYOBJ", "DMBLOC"};
const host::Bound<decltype(dmbwmd)> wmd{"PDQRYOBJ", "DMBWMD"};
const host::Bound<decltype(dmbrmc)> rmc{"PDQRYOBJ", "DMBRMC"};
const host::Bound<decltype(dmbbft)> bft{"PDQRYOBJ", "DMBBFT"};
using pdsql::dmgcvu;
// The signature is written out here instead of being taken from a declaration; the two sizes at
// the end are those of the name and the value.
const host::Bound<int(const int*, const char*, char*, int*, std::size_t, std::size_t)> dmparr{"PDVARVWS", "DMPARR"};

// These go to the routines through data() with a length of 8 and no padding, so each must stay
// exactly eight characters long.
const std::string kModelRowReads("MODEL001"), kComp("COMP0001"), kMissing("NOSUCH00");

// What a read gave: its result, ier and outputs.
struct Read {
    // Both start at -1, which no test expects, so a read that sets neither cannot pass for a
    // success or for a known code.
    int result = -1, ier = -1;
    std::vector<std::string> out;
    // The reads that give no number leave this at -7, and found() uses the same default, so whole
    // results can still be compared.
    int number = -7;
    bool operator==(const Read&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Read& r) {
    o << "result " << r.result << " ier " << r.ier << " number " << r.number;
    for (const std::string& s : r.out) o << " [" << s << "]";
    return o;
}

// Fixture that holds one full row per table and wraps each routine in a by_... method. The
// wrappers share pair_ and the current dictionary, so what one read leaves behind is what the next
// one meets; several tests rely on that to show a cursor or a dictionary left in the wrong state.
class RowReads : public pdqtest::HostSession {
protected:
    void SetUp() override {
        // BARE has the identifiers and nothing else, so a read that asks for its own columns there
        // passes the name checks and fails in the database.
        open("CREATE TABLE &ENV.LOC_VELKA_FILE ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, C_FILE CHAR(8), "
             "C_MEMBER CHAR(80));\n"
             "CREATE TABLE &ENV.BARE ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL);\n");
        // A skip or a fatal failure inside open() returns from open() alone; without this test the
        // inserts would run with no database behind them.
        if (IsSkipped() || HasFatalFailure()) return;
        // Values are SQL literals, quotes included: the doubled quote is stored as one, which
        // gives O'HARA NICK.
        insert("VELKA_MODEL",
               {{"C_NICKNAME", "'O''HARA NICK'"}, {"C_VERSION", "5"}, {"C_TYPE", "'M'"},
                {"C_COMPID_DATA", "'DATA0001'"}, {"C_COMPNAME_DATA", "'$EXT_LF'"},
                {"C_CREATE", "S'2009-07-22-09.15.30.000000'"}, {"C_LASTMOD", "S'2010-01-01-23.59.59.000000'"}});
        insert("$EXT_LF", {{"$CUR_ACC_MET", "'DBLFAIX'"}, {"$CUR_ACC_MET_DATA", "'SOME DATA'"}});
        insert("LOC_VELKA_FILE", {{"C_FILE", "'FILE01'"}, {"C_MEMBER", "'MEMBER.ONE'"}});
        insert("BARE", {});
        // Once committed, the rows outlast any rollback that follows a failing statement later in
        // the test.
        ASSERT_EQ(exec("COMMIT WORK"), 0);
        // The fixed view of the file read, defined as a caller before it would.
        int ier = 0;
        // Just the result 1 counts as a failure here; any other result is accepted.
        ASSERT_EQ(dmgcvu(env8_.data(), pad("LOC_VELKA_FILE", 18).data(), "S", &ier, 8, 18, 1) == 1, false) << ier;
        // Taken after the view is defined, so this is the dictionary the reads start from and are
        // expected to put back.
        home_ = host::dmdict::current();
        qname_ = pad(env_ + ".VELKA_MODEL", 27);
        // The 1440 bytes are two blocks of 720, each opening with the same four characters; memcpy
        // writes them without a closing zero.
        std::memcpy(pair_, "DBCA", 4);
        std::memcpy(pair_ + 720, "DBCA", 4);
    }

    // Columns and values are packed end to end without separators, 18 and 512 characters each, and
    // the count tells the routine where they stop. An empty list stores the identifiers alone. The
    // assertion ends this helper, not the test that called it.
    void insert(const std::string& table, std::vector<std::pair<std::string, std::string>> cv) {
        // The identifiers are copied because the insert takes writable buffers for them.
        std::string names, values, coid = kModelRowReads, compid = kComp;
        for (const auto& [c, v] : cv) names += pad(c, 18), values += pad(v, 512);
        const int n = int(cv.size());
        int ier = -1;
        ASSERT_EQ(ins(env8_.data(), pad(table, 18).data(), &n, names.data(), values.data(), coid.data(),
                      compid.data(), &ier, 8, 18, 18, 512, 8, 8),
                  0)
            << table << " " << ier;
    }

    // Each read with outputs that start as "?" so that an output left alone shows.
    Read by_rid(const std::string& nomtab, const std::string& compid = kComp) {
        Read r;
        // Every buffer has exactly the length passed for it at the end of the call, so a
        // comparison covers the whole field with its trailing blanks.
        r.out = {std::string(80, '?'), "?", std::string(8, '?'), std::string(18, '?')};
        const std::string n = pad(nomtab, 27);
        r.result = rid(kModelRowReads.data(), compid.data(), n.data(), r.out[0].data(), &r.number,
                       r.out[1].data(), r.out[2].data(), r.out[3].data(), pair_, &r.ier, 8, 8, 27,
                       80, 1, 8, 18);
        return r;
    }
    // Environment and table go in as two arguments here, where by_rid takes one qualified name.
    Read by_rdt(const std::string& table, const std::string& compid = kComp) {
        Read r;
        r.out = {"?"};
        r.result = rdt(env8_.data(), pad(table, 18).data(), kModelRowReads.data(), compid.data(),
                       r.out[0].data(), pair_, &r.ier, 8, 18, 8, 8, 1);
        return r;
    }
    // This read takes no cursor blocks and returns no number: the version it finds goes to the
    // variable pool, where velka() picks it up.
    Read by_qna(const std::string& qname, const std::string& compid = kComp) {
        Read r;
        r.out = {std::string(40, '?')};
        const std::string q = pad(qname, 27);
        r.result = qna(q.data(), kModelRowReads.data(), compid.data(), r.out[0].data(), &r.ier, 27,
                       8, 8, 40);
        return r;
    }
    // The table is fixed and the environment is the parameter, which lets a test pass a malformed
    // one. The outputs are two pairs of a six-character date and an eight-character time.
    Read by_dat(const std::string& env, const std::string& compid = kComp) {
        Read r;
        r.out = {std::string(6, '?'), std::string(8, '?'), std::string(6, '?'), std::string(8, '?')};
        r.result = dat(pad(env, 8).data(), pad("VELKA_MODEL", 18).data(), kModelRowReads.data(),
                       compid.data(), r.out[0].data(), r.out[1].data(), r.out[2].data(),
                       r.out[3].data(), pair_, &r.ier, 8, 18, 8, 8, 6, 8, 6, 8);
        return r;
    }
    // No table is passed: the routine reads through the view that SetUp defined.
    Read by_loc(const std::string& compid = kComp) {
        Read r;
        r.out = {std::string(8, '?'), std::string(80, '?')};
        r.result = loc(kModelRowReads.data(), compid.data(), r.out[0].data(), r.out[1].data(),
                       pair_, &r.ier, 8, 8, 8, 80);
        return r;
    }
    Read by_wmd(const std::string& qname, const std::string& compid = kComp) {
        Read r;
        r.out = {std::string(80, '?')};
        const std::string q = pad(qname, 27);
        r.result = wmd(q.data(), kModelRowReads.data(), compid.data(), r.out[0].data(), &r.number,
                       pair_, &r.ier, 27, 8, 8, 80);
        return r;
    }
    // The identifiers come before the qualified name in this call, so the lengths begin 8, 8, 27
    // and not 27, 8, 8.
    Read by_rmc(const std::string& qname, const std::string& compid = kComp) {
        Read r;
        r.out = {std::string(8, '?'), std::string(300, '?')};
        const std::string q = pad(qname, 27);
        r.result = rmc(kModelRowReads.data(), compid.data(), q.data(), r.out[0].data(), &r.number,
                       r.out[1].data(), &r.ier, 8, 8, 27, 8, 300);
        return r;
    }
    // The number is the answer, 1 for a row and 0 for none; result and ier stay 0 in both cases.
    Read by_bft(const std::string& env, const std::string& table, const std::string& compid = kComp) {
        Read r;
        r.out = {std::string(80, '?')};
        r.result = bft(pad(env, 8).data(), pad(table, 18).data(), kModelRowReads.data(),
                       compid.data(), &r.number, r.out[0].data(), &r.ier, 8, 18, 8, 8, 80);
        return r;
    }
    // The version read leaves the dictionary on its table.
    void back_home() {
        // Tests call this after a version read or a failed read, so that the next check starts
        // again from home_.
        const int zero = 0;
        int ier = 0;
        const std::string h = pad(home_, 27);
        dmccev(&zero, h.data(), &ier, 27);
    }
    // The value of a variable of the pool "%%VELKA".
    std::string velka(const std::string& name) {
        std::string n(2, ' ');
        // A pool text is a two-byte big-endian length followed by its characters: $VAR_SYMB_VERS
        // has 14, so the name starts with the bytes 0 and 14.
        host::store_be16(n.data(), std::uint16_t(name.size()));
        n += name;
        std::string v(2 + 256, ' ');
        const int zero = 0;
        int ier = 0;
        if (dmparr(&zero, n.data(), v.data(), &ier, n.size(), v.size())) return "<none>";
        // The length in front decides how much is returned; the rest of the 256 characters is only
        // buffer.
        return v.substr(2, host::load_be16(v.data()));
    }

    std::string home_, qname_;
    // Passed to most reads and kept between them within a test; each test gets a new fixture and
    // so starts with zeros and the two marks.
    char pair_[1440] = {};
};

// Expected value of a successful read: result and ier 0, with the outputs given.
Read found(std::vector<std::string> out, int number = -7) { return {0, 0, std::move(out), number}; }

TEST_P(RowReads, EachReadGivesTheColumnsOfTheRow) {
    // The eleven characters stored come back filled with blanks to the full 80.
    const std::string nick = pad("O'HARA NICK", 80);
    // By its qualified name, the dictionary switched for the read and put back.
    EXPECT_EQ(by_rid(env_ + ".VELKA_MODEL"), found({nick, "M", "DATA0001", pad("$EXT_LF", 18)}, 5));
    EXPECT_EQ(host::dmdict::current(), home_);
    // By a view reference, which is taken as it is.
    EXPECT_EQ(by_rid("&$VIEWS_VELKA_MODEL"), found({nick, "M", "DATA0001", pad("$EXT_LF", 18)}, 5));
    EXPECT_EQ(by_rdt("VELKA_MODEL"), found({"M"}));
    // The nickname cut to the caller's 40, the version after two zero bytes into the pool.
    EXPECT_EQ(by_qna(env_ + ".VELKA_MODEL"), found({pad("O'HARA NICK", 40)}));
    // The length 6 is needed because the text holds zero bytes, which would otherwise end it at
    // once. The last four bytes are the version 5, high byte first.
    EXPECT_EQ(velka("$VAR_SYMB_VERS"), std::string("\0\0\0\0\0\5", 6));
    // Day 203 of 2009; the hour's leading zero a blank.
    EXPECT_EQ(by_dat(env_), found({"09.203", " 9.15.30", "10.001", "23.59.59"}));
    EXPECT_EQ(by_loc(), found({pad("FILE01", 8), pad("MEMBER.ONE", 80)}));
    EXPECT_EQ(by_wmd(env_ + ".VELKA_MODEL"), found({nick}, 5));
    EXPECT_EQ(host::dmdict::current(), home_);
    // The number 9 is the length of SOME DATA, not of the blank-filled output.
    EXPECT_EQ(by_rmc(env_ + ".$EXT_LF"), found({"DBLFAIX ", pad("SOME DATA", 254) + std::string(46, ' ')}, 9));
    EXPECT_EQ(by_bft(env_, "VELKA_MODEL"), found({nick}, 1));
    // Null columns read as blanks and 0, not as what the read before found; null dates are no
    // dates.
    std::string coid = kModelRowReads, compid = "COMP0002", names = pad("C_VERSION", 18),
                values = pad("7", 512);
    // The second row sets one column, the version 7, and leaves the others null.
    const int one = 1;
    int ier = -1;
    ASSERT_EQ(ins(env8_.data(), pad("VELKA_MODEL", 18).data(), &one, names.data(), values.data(), coid.data(),
                  compid.data(), &ier, 8, 18, 18, 512, 8, 8),
              0);
    EXPECT_EQ(by_rid(env_ + ".VELKA_MODEL", compid), found({std::string(80, ' '), " ", std::string(8, ' '),
                                                             std::string(18, ' ')},
                                                            7));
    // The row counts as present although its nickname is null.
    EXPECT_EQ(by_bft(env_, "VELKA_MODEL", compid), found({std::string(80, ' ')}, 1));
    // Only result and ier are compared, since this read fails where the others turn nulls into
    // blanks.
    const Read dates = by_dat(env_, compid);
    EXPECT_EQ(dates.result, 1);
    EXPECT_EQ(dates.ier, 1);
}

TEST_P(RowReads, AMissingRowGivesEachReadsCodeAndLeavesItsOutputs) {
    const std::string q = env_ + ".VELKA_MODEL";
    struct Case {
        const char* routine;
        std::function<Read(const std::string&)> read;
        int code;
    };
    // Three of the codes are the same 16278, so the trace below names the routine. DMBQNA comes
    // last because it moves the dictionary, which would spoil the home_ check of any case after
    // it.
    const std::vector<Case> cases = {
        {"DMBRID", [&](const std::string& c) { return by_rid(q, c); }, 16176},
        {"DMBRDT", [&](const std::string& c) { return by_rdt("VELKA_MODEL", c); }, 16285},
        {"DMBDAT", [&](const std::string& c) { return by_dat(env_, c); }, 16278},
        {"DMBLOC", [&](const std::string& c) { return by_loc(c); }, 16166},
        {"DMBWMD", [&](const std::string& c) { return by_wmd(q, c); }, 30380},
        {"DMBRMC", [&](const std::string& c) { return by_rmc(env_ + ".$EXT_LF", c); }, 16278},
        {"DMBQNA", [&](const std::string& c) { return by_qna(q, c); }, 16278},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        const Read missing = c.read(kMissing);
        EXPECT_EQ(missing.result, 1);
        EXPECT_EQ(missing.ier, c.code);
        // The number of outputs differs from read to read, so each is compared at its own length.
        for (std::size_t i = 0; i < missing.out.size(); ++i) {
            // Only the nickname of the version read is blanked first.
            const char want = std::string(c.routine) == "DMBQNA" ? ' ' : '?';
            EXPECT_EQ(missing.out[i], std::string(missing.out[i].size(), want));
        }
        EXPECT_EQ(missing.number, -7);
        // No cursor is left behind: the row itself is read next.
        const Read row = c.read(kComp);
        EXPECT_EQ(row.result, 0) << row;
        // The version read leaves the dictionary on its table; the others as they found it.
        if (std::string(c.routine) != "DMBQNA") {
            EXPECT_EQ(host::dmdict::current(), home_);
        }
    }
    // The existence test answers instead of failing.
    const Read none = by_bft(env_, "VELKA_MODEL", kMissing);
    // Without a row the nickname stays untouched and the number goes from -7 to 0.
    EXPECT_EQ(none, (Read{0, 0, {std::string(80, '?')}, 0}));
}

TEST_P(RowReads, NamesThatWouldChangeTheStatementAreRefused) {
    // The cases cover the three ways a table is named: a view reference, a qualified name, and
    // environment and table apart.
    const std::vector<std::pair<const char*, std::function<Read()>>> cases = {
        {"view reference with a statement", [&] { return by_rid("&$VIEWS_X;DELETE FROM X"); }},
        {"view reference with a second name", [&] { return by_rid("&$VIEWS_X Y"); }},
        {"qualified table with a terminator", [&] { return by_rid(env_ + ".VELKA;"); }},
        {"table of the type read", [&] { return by_rdt("VELKA_MODEL;--"); }},
        {"name without a full stop", [&] { return by_qna("NOPOINT"); }},
        {"environment of the date read", [&] { return by_dat("A'B"); }},
        {"qualified name of the model read", [&] { return by_wmd("NOPOINT"); }},
        {"qualified name of the access read", [&] { return by_rmc(env_ + ".T X"); }},
        {"environment of the existence test", [&] { return by_bft("E;X", "VELKA_MODEL"); }},
        // An environment and its point name no table to read.
        {"qualified name of the nickname read without a table", [&] { return by_qna(env_ + "."); }},
        {"qualified name of the access read without a table", [&] { return by_rmc(env_ + "."); }},
    };
    for (const auto& [what, read] : cases) {
        SCOPED_TRACE(what);
        const Read r = read();
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.ier, 16410);
        // A refused read may blank an output or leave its question marks, but no other character
        // may appear.
        for (const std::string& o : r.out) EXPECT_EQ(o.find_first_not_of("? "), std::string::npos) << o;
    }
}

TEST_P(RowReads, FailuresOfTheHostAndOfTheStatementAreReported) {
    const std::string q = env_ + ".VELKA_MODEL";
    // Each host service the reads call, made to fail once.
    struct Case {
        const char* routine;
        std::function<Read()> read;
    };
    // A service is listed again for each read that calls it, since each has its own path out of
    // the failure.
    const std::vector<Case> cases = {
        {"DMCCEV", [&] { return by_rid(q); }},  {"DBC2EX", [&] { return by_rid(q); }},
        {"DMCCEV", [&] { return by_qna(q); }},  {"DMCCEV", [&] { return by_dat(env_); }},
        {"DMCQEV", [&] { return by_wmd(q); }},  {"CRKTST", [&] { return by_dat(env_); }},
        {"DBC2EX", [&] { return by_rmc(env_ + ".$EXT_LF"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        journal::fail(c.routine, 91);
        const Read r = c.read();
        EXPECT_EQ(r.result, 1);
        // Any code but 0 will do, as a read may report its own instead of the 91.
        EXPECT_NE(r.ier, 0);
        // The reset comes before the second read, so that a failure still pending cannot reach it;
        // that read then shows nothing was left open.
        journal::reset();
        EXPECT_EQ(c.read().result, 0);
        back_home();
    }
    // A table without the read's columns: the statement fails, the database's code is the ier,
    // and the next read runs.
    for (const auto& read : std::vector<std::function<Read()>>{
             [&] { return by_rid(env_ + ".BARE"); }, [&] { return by_rdt("BARE"); },
             [&] { return by_qna(env_ + ".BARE"); }, [&] { return by_rmc(env_ + ".BARE"); },
             [&] { return by_bft(env_, "BARE"); }}) {
        const Read r = read();
        EXPECT_EQ(r.result, 1);
        EXPECT_NE(r.ier, 0);
        // 16410 would mean the name was refused and the statement never reached the database.
        EXPECT_NE(r.ier, 16410);
        back_home();
    }
    EXPECT_EQ(by_rid(q).result, 0);
    EXPECT_EQ(by_bft(env_, "VELKA_MODEL").number, 1);
}

// Runs every test above once for each database.
INSTANTIATE_TEST_SUITE_P(Backends, RowReads,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
