// The communication area: initialisation, error reports and their log, coroutine diagnostics and
// the summary for the caller.
#include <memory>
#include <optional>

#include "host/globals/globals.h"
#include "qdbfront/runtime/pools.h"
#include "qdbfront/runtime/tests/fixture.h"

using namespace qdbtest;

namespace {

// Each parameter gets a slot of 80 characters, blank padded, which is the width passed last to
// dberd2. An empty list still allocates one slot, so the buffer pointer refers to real storage
// although n is 0.
void report(qdb::Dbca& d, const char* routine, int ierr, std::vector<std::string> ps) {
    std::string buf(std::max<std::size_t>(ps.size(), 1) * 80, ' ');
    for (std::size_t i = 0; i < ps.size(); ++i) qdb::put_fixed(buf.data() + 80 * i, 80, ps[i]);
    const int n = static_cast<int>(ps.size());
    dberd2(&d, routine, &ierr, &n, buf.data(), std::strlen(routine), 80);
}

// Goes through unsigned char so that X'D0' compares as 208 and not as a negative number. Reading
// by offset pins the stored byte order, which the field accessors would hide.
std::vector<int> bytes(const void* p, std::size_t off, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p) + off;
    return {b, b + n};
}

// Fills exactly eight characters without a terminating NUL. The same eight characters are the
// variable name under which the log test looks up its entry.
bool fixed_id(char id[8]) {
    std::memcpy(id, "SYSID001", 8);
    return true;
}

}  // namespace

TEST(Dbca, InitialisationBytes) {
    qdb::Dbca d;
    // The fill with X'55' makes a byte that dberin fails to write visible; fresh storage could
    // hold the right value by chance.
    std::memset(static_cast<void*>(&d), 0x55, sizeof d);
    const std::string text = "SELECT X FROM T   ";
    dberin(&d, text.data(), text.size());
    EXPECT_EQ(std::string(d.dbcaid, 4), "DBCA");
    EXPECT_EQ(bytes(&d, 4, 8), (std::vector<int>{0, 0, 2, 0xD0, 0, 0, 0, 0}));  // 720, then 0
    EXPECT_EQ(bytes(&d, 12, 4), (std::vector<int>{' ', ' ', ' ', ' '}));        // DBERRD blank
    EXPECT_EQ(bytes(&d, 52, 6), (std::vector<int>{0, 0, 0, 0, 0, 0}));          // class, severity, 0 params
    // The 18 characters given end in three blanks, so the length stored at byte 312 is 15, high
    // byte first.
    EXPECT_EQ(bytes(&d, 312, 2), (std::vector<int>{0, 15}));
    EXPECT_EQ(std::string(d.dbor.text, 16), "SELECT X FROM T ");
    EXPECT_EQ(std::string(d.dbrtn, 8), "        ");
    // The SQL code of an initialised area is four blanks, not a binary zero, so it reads as a
    // number only after a report has copied an SQLCA in.
    EXPECT_EQ(bytes(&d, qdb::kDbcaSqlcodeOffset, 4), (std::vector<int>{' ', ' ', ' ', ' '}));

    // 300 characters: 250 A, nine letters and 41 blanks. The cut at 254 leaves B, C, D and E at
    // 250 to 253, and nothing is left to trim.
    const std::string longer = std::string(250, 'A') + "BCDEFGHIJ" + std::string(41, ' ');
    dberin(&d, longer.data(), longer.size());
    EXPECT_EQ(d.dbor.len, 254);
    EXPECT_EQ(std::string(d.dbor.text + 250, 4), "BCDE");
    dberi3(&d, "    ", 4);
    EXPECT_EQ(d.dbor.len, 0);
}

TEST(Dbca, ClassesAndTheSqlcaCopy) {
    // Reports take their SQLCA from this shared area, not from an argument, so it has to be filled
    // before the first report.
    qdb::Sqlca& drv = qdb::areas().driver_sqlca;
    std::memcpy(drv.sqlcaid, "SQLCA   ", 8);
    drv.sqlcabc = 136;
    drv.sqlcode = -204;
    struct Case {
        int ierr, cls;
        bool sqlca;
    };
    // The class is the code divided by 100, plus 1: 350 gives 4 and 2070 gives 21. A code below
    // 100 gives 1, and so does the negative -50. Of these cases only those of class 4 receive the
    // SQLCA.
    for (const Case& c : {Case{350, 4, true}, Case{299, 3, false}, Case{-50, 1, false}, Case{0, 1, false},
                          Case{99, 1, false}, Case{2070, 21, false}, Case{310, 4, true}}) {
        qdb::Dbca d;
        dberin(&d, "T", 1);
        report(d, "DBTEST", c.ierr, {});
        EXPECT_EQ(d.dbcod, c.ierr);
        EXPECT_EQ(d.dbcat, c.cls) << c.ierr;
        EXPECT_EQ(d.dberrd[2], 0);
        EXPECT_EQ(std::string(d.dbrtn, 8), "DBTEST  ");
        EXPECT_EQ(std::string(d.csname, 8), "        ");
        // -204 is X'FFFFFF34', stored high byte first at byte 596.
        if (c.sqlca) { EXPECT_EQ(bytes(&d, 596, 4), (std::vector<int>{0xFF, 0xFF, 0xFF, 0x34})) << c.ierr; }
        else { EXPECT_EQ(std::string(d.sqlca.sqlcaid, 8), "        ") << c.ierr; }
    }
    // The area outlives the test, so the -204 is removed before another test can copy it into a
    // report.
    drv = qdb::Sqlca{};
}

TEST(Dbca, ParameterText) {
    struct Case {
        std::vector<std::string> params;
        int npar;
        std::vector<std::string> want;
        int len;
    };
    const std::string full(80, 'P');
    // Each parameter costs its length plus one separator: A, BC and an empty one take 2 + 3 + 1 =
    // 6. Three full ones take 243 of the 254, which leaves ten characters and a separator for the
    // fourth. Counts of zero or less give no parameters, and a count of 12 is held to ten, giving
    // 10 * 2 = 20.
    for (const Case& c : {
             Case{{"A", "BC", ""}, 3, {"A", "BC", ""}, 6},
             Case{std::vector<std::string>(10, full), 10, {full, full, full, full.substr(0, 10)}, 254},
             Case{{"A", "B"}, 0, {}, 0},
             Case{{"A", "B"}, -3, {}, 0},
             Case{std::vector<std::string>(12, "X"), 12, std::vector<std::string>(10, "X"), 20},
             Case{{"A          B", "C"}, 2, {"A          B", "C"}, 15},
         }) {
        qdb::Dbca d;
        dberin(&d, "T", 1);
        std::string buf(c.params.size() * 80, ' ');
        for (std::size_t i = 0; i < c.params.size(); ++i) qdb::put_fixed(buf.data() + 80 * i, 80, c.params[i]);
        const int ierr = 761;
        dberd2(&d, "DBTEST", &ierr, &c.npar, buf.data(), 6, 80);
        EXPECT_EQ(d.dbparm.len, c.len);
        EXPECT_EQ(params(d), c.want);
        // The shut-down form appends with plain cuts: a separator that no longer fits is lost.
        dberd3(&d, "DBTEST", &ierr, &c.npar, buf.data(), 6, 80);
        // The area already holds the parameters from dberd2, so an equal length also shows that a
        // second report replaces them instead of appending.
        EXPECT_EQ(d.dbparm.len, c.len);
        // With the area full, the 11 bytes behind the third separator are all text. The helper
        // params() yields a parameter only when it meets its separator, so the cut fourth one does
        // not appear.
        if (c.len < 254) { EXPECT_EQ(params(d), c.want); }
        else { EXPECT_EQ(params(d), std::vector<std::string>(3, full)); }
    }
}

// A parameter field is trimmed of its trailing blanks and NULs over its whole width, and only
// then cut at 80: blanks inside the first 80 stay when text follows them further on.
TEST(Dbca, ParameterTrimmedOverItsWholeFieldThenCut) {
    struct Case {
        std::string field;  // 100 characters, blank padded
        std::string want;
    };
    const std::string nuls(98, '\0');
    std::string mixed = "AB";
    // Alternates blanks and NULs, starting and ending with a blank, so trimming must accept both
    // characters in one pass.
    for (int i = 0; i < 49; ++i) mixed += i % 2 ? std::string(1, '\0') : std::string(1, ' ');
    for (const Case& c : {
             // The C at offset 92 makes the field 93 characters long after trimming. The cut at 80
             // then drops the C but keeps the 78 blanks, and with the separator the stored length
             // is 81.
             Case{"AB" + std::string(90, ' ') + "C", "AB" + std::string(78, ' ')},
             Case{"AB" + nuls, "AB"},
             Case{mixed, "AB"},
             Case{"ABCDEFGH" + std::string(8, ' ') + std::string(8, '\0') + "X", "ABCDEFGH" + std::string(8, ' ') +
                                                                                   std::string(8, '\0') + "X"},
             Case{"ABCDEFG\0" + std::string(8, ' '), "ABCDEFG"},
             Case{"", ""},
         }) {
        qdb::Dbca d;
        dberin(&d, "T", 1);
        std::string buf(100, ' ');
        // Fields shorter than 100 characters keep the blanks already in the buffer as their
        // padding.
        std::memcpy(buf.data(), c.field.data(), std::min<std::size_t>(c.field.size(), 100));
        const int ierr = 761, npar = 1;
        // The width passed is 100, not the usual 80; with 80 the C behind the blanks would never
        // be seen.
        dberd2(&d, "DBTEST", &ierr, &npar, buf.data(), 6, buf.size());
        EXPECT_EQ(d.dbparm.len, int(c.want.size()) + 1);
        EXPECT_EQ(std::string(d.dbparm.text, c.want.size()), c.want);
        EXPECT_EQ(static_cast<unsigned char>(d.dbparm.text[c.want.size()]), qdb::kParmSeparator);
    }
}

// A field's significant length is its length without trailing blanks and NULs, in any mix, with
// one character that is neither at any place or none; read from storage of exactly its size.
TEST(Dbca, SignificantLengthOfFieldsOfEverySizeAndPadding) {
    // Widths from 0 to 40 lie on both sides of 8, 16 and 32, so code that works in blocks meets
    // its remainders too. The value x == n stands for a field of padding only.
    for (std::size_t n = 0; n <= 40; ++n)
        for (int pad = 0; pad < 3; ++pad)
            for (std::size_t x = 0; x <= n; ++x) {
                // The allocation has no spare bytes, so a memory checker can catch a read beyond
                // the field.
                const auto field = std::make_unique<char[]>(n);
                // The third padding puts a NUL at every third place and shifts the pattern with n:
                // for n = 3 the bytes are NUL, blank, blank.
                for (std::size_t i = 0; i < n; ++i) field[i] = pad == 0 ? ' ' : pad == 1 ? '\0' : (i * 7 + n) % 3 ? ' ' : '\0';
                // X'FF' is negative where char is signed, so a comparison such as "greater than
                // blank" would wrongly take it for padding.
                if (x < n) field[x] = x % 2 ? 'X' : '\xFF';
                const std::size_t want = x < n ? x + 1 : 0;
                EXPECT_EQ(qdb::significant(field.get(), n), want) << n << " " << pad << " " << x;
            }
}

TEST(Dbca, ReportsAreLoggedByErrorTraceLevel) {
    // The log entry is stored under the system id, so the id source is replaced by a fixed one
    // before anything is reported.
    qdb::set_system_id_source(fixed_id);
    dbsvpi();
    int ier = 0;
    const int ten = 10;
    dbsvpa(&ten, &ier);
    qdb::TraceSwitch& et = qdb::areas().dbctra;
    const std::string pool = qdb::pools::name27("$LOG_PIRATE");
    // Returns the logged value, or the return code as text when there is none, so that both
    // outcomes compare with one string per case.
    auto logged = [&]() -> std::string {
        char value[1024];
        const int lid = 8, lm = 1024;
        int lr = 0, rc = 0;
        dbswre(pool.data(), "SYSID001", &lid, value, &lm, &lr, &rc, 27, 8, sizeof value);
        return rc == 0 ? std::string(value, static_cast<std::size_t>(lr)) : "rc " + std::to_string(rc);
    };
    struct Case {
        int level;
        const char* routine;
        int ierr;
        std::string want;
    };
    qdb::Dbca d;
    host::set_gmacer_name("DBTESTER");
    // The order matters: the first three cases must log nothing, and they see 762 because no
    // report has created the pool yet. Level 0 logs nothing, level 2 skips code 0, and a report by
    // DBSVWR is not logged at level 1. Level 3 logs code 0 as well. An entry starts with the code
    // right-aligned in eight columns, then the name set above.
    for (const Case& c : {Case{0, "DBTEST", 350, "rc 762"}, Case{2, "DBTEST", 0, "rc 762"},
                          Case{1, "DBSVWR", 350, "rc 762"}, Case{1, "DBTEST", 350, "     350DBTESTER  "},
                          Case{3, "DBTEST", 0, "       0DBTESTER          "}}) {
        et.level = c.level;
        report(d, c.routine, c.ierr, {"P"});
        EXPECT_EQ(logged(), c.want) << c.level << " " << c.routine;
        EXPECT_EQ(d.dbcod, c.ierr);
        // One area takes all five reports with no dberin in between; a single P each time shows
        // that parameters do not pile up.
        EXPECT_EQ(params(d), std::vector<std::string>{"P"});
    }
    // The trace level, the pool registry and the id source are shared by the whole process, so
    // each is put back for the tests that follow.
    et.level = 0;
    dbsvpe();
    qdb::set_system_id_source(nullptr);
}

TEST(Dbca, CoroutineDiagnostic) {
    struct Case {
        int diag, modbas, dbcod, ierr, flag;
    };
    // Diagnostics 1 to 4 give the codes 0, 105, 110 and 115. The unknown 7 is reported like 4, but
    // ierr returns 1. The one case with a nonzero modbas sets the last element of dberrd to 1.
    for (const Case& c : {Case{1, 0, 0, 0, 0}, Case{2, 0, 105, 0, 0}, Case{3, 5, 110, 0, 1}, Case{4, 0, 115, 0, 0},
                          Case{7, 0, 115, 1, 0}}) {
        qdb::Dbca d;
        // No dberin precedes the call, so dberco has to set up the whole area itself.
        std::memset(static_cast<void*>(&d), 0x55, sizeof d);
        std::string errpar(233, 'E');
        const int code = -42;
        int ierr = -1;
        dberco(&c.diag, &c.modbas, "CORO1", &code, errpar.data(), &d, &ierr, 5, errpar.size());
        EXPECT_EQ(ierr, c.ierr);
        EXPECT_EQ(d.dbcod, c.dbcod);
        // The class is fixed at 8 here, whatever the code; an ordinary report of 105 would give 2.
        EXPECT_EQ(d.dbcat, 8);
        EXPECT_EQ(d.dbsev, 0);
        EXPECT_EQ(d.dberrd[9], c.flag);
        EXPECT_EQ(d.dberrd[0], 0);
        EXPECT_EQ(std::string(d.dbrtn, 8), "CORO1   ");
        // These eight bytes are binary zeros, where an area initialised by dberin holds blanks.
        EXPECT_EQ(bytes(&d, 576, 8), std::vector<int>(8, 0));
        EXPECT_EQ(d.dbparm.len, 254);
        // The code arrives as right-aligned text. Of the 233 characters of errpar only 230 come
        // back as a parameter, although the stored length is the full 254.
        EXPECT_EQ(params(d), (std::vector<std::string>{"CORO1   ", "        -42", std::string(230, 'E')}));
        EXPECT_EQ(d.dbor.len, 0);
    }
}

TEST(Dbca, SummaryForTheCaller) {
    // The operation's code is reduced to three outcomes: 0 stays 0, 1920 becomes 15, and both 73
    // and the negative -5 become 10.
    for (auto [e, want] : {std::pair{1920, 15}, {73, 10}, {0, 0}, {-5, 10}}) {
        qdb::Dbca op, mine, save;
        dberin(&op, "OP", 2);
        if (e != 0) report(op, "DBOPER", e, {"X"});
        // The copy must be taken before dbgerr, which hands the old contents to save and then
        // clears op.
        const qdb::Dbca before = op;
        dbgerr(&op, "MY COMMAND", &mine, &save, 10);
        EXPECT_EQ(std::memcmp(&save, &before, sizeof save), 0);
        EXPECT_EQ(mine.dbcod, want);
        EXPECT_EQ(std::string(mine.dbrtn, 8), "DBGERR  ");
        EXPECT_EQ(std::string(mine.dbor.text, static_cast<std::size_t>(mine.dbor.len)), "MY COMMAND");
        EXPECT_EQ(op.dbcod, 0);
        EXPECT_EQ(op.dbor.len, 0);
    }
}

// The summary writes what its steps write one by one: the operation's area initialised without a
// text, the caller's area initialised with the command and reported by DBGERR.
TEST(Dbca, SummaryIsItsStepsByteForByte) {
    const std::string high = "UPDATE T SET N = 'CAF\xC9'";
    // The texts cover an empty command, one of blanks only, trailing blanks to trim, 300
    // characters to cut and a byte above X'7F'.
    for (const std::string& text : {std::string(""), std::string("  "), std::string("FETCH C1;  "),
                                    std::string(300, 'S'), high}) {
        for (int e : {0, 311, 2070}) {
            qdb::Dbca op, mine, save, want_op, want_mine;
            dberin(&op, "OPERATION", 9);
            if (e != 0) report(op, "DBOPER", e, {"X"});
            const qdb::Dbca before = op;
            std::memset(static_cast<void*>(&mine), 0x55, sizeof mine);
            dbgerr(&op, text.data(), &mine, &save, text.size());
            // Taken at once, because the calls below rewrite the same work image. Once they are
            // done it must again equal this copy.
            const qdb::Dbca work = qdb::areas().work;

            dberin(&want_op, " ", 0);
            // The order follows dbgerr: first the operation's area, then the caller's, then the
            // report. Another order could leave a different work image behind.
            dberin(&want_mine, text.data(), std::min<std::size_t>(text.size(), 254));
            // 1000 is the border between the two summary codes: 311 gives 10 and 2070 gives 15.
            // With npar 0 the one-blank parameter buffer contributes nothing.
            const int code = e == 0 ? 0 : e < 1000 ? 10 : 15, npar = 0;
            dberd2(&want_mine, "DBGERR", &code, &npar, " ", 6, 1);
            EXPECT_EQ(std::memcmp(&save, &before, sizeof save), 0) << text << " " << e;
            EXPECT_EQ(std::memcmp(&op, &want_op, sizeof op), 0) << text << " " << e;
            EXPECT_EQ(std::memcmp(&mine, &want_mine, sizeof mine), 0) << text << " " << e;
            EXPECT_EQ(std::memcmp(&work, &qdb::areas().work, sizeof work), 0) << text << " " << e;
        }
    }
}

// Initialisations of more texts than are kept, again in other orders, by either entry, with and
// without the work image deferred: each area is its text's initialisation byte for byte, and so
// is the work image once written. Among the texts: two that differ only after the 254 characters
// kept (one image), two that differ in the 254th, one with NULs and one of bytes above X'7F'.
TEST(Dbca, InitialisationsInAnyOrderAreThoseOfTheirTexts) {
    std::vector<std::string> texts;
    for (int i = 0; i < 40; ++i) texts.push_back("FETCH C" + std::to_string(i) + ";");
    const std::string a254(253, 'A');
    for (const std::string& t : {a254 + "B" + "X", a254 + "B" + "Y", a254 + "C", std::string("N\0\0L", 4),
                                 std::string("CAF\xC9 \xFF"), std::string("TRAILING   ")})
        texts.push_back(t);
    // Builds the image by hand, without calling the runtime: blanks everywhere, then the numeric
    // fields and the text.
    auto expected = [](const std::string& t) {
        qdb::Dbca e;
        std::memset(static_cast<void*>(&e), ' ', sizeof e);
        std::memcpy(e.dbcaid, "DBCA", 4);
        e.dbcal = 720;
        e.dbcod = 0;
        e.dbcat = 0;
        e.dbsev = 0;
        e.dbparm.len = 0;
        // Here the cut comes before the trim, the reverse of the parameters: blanks at 250 to 253
        // with a letter behind them give a length of 250. Only blanks are trimmed, so NULs count
        // as text.
        std::size_t n = std::min<std::size_t>(t.size(), 254);
        while (n > 0 && t[n - 1] == ' ') --n;
        e.dbor.len = static_cast<std::int16_t>(n);
        std::memcpy(e.dbor.text, t.data(), n);
        return e;
    };
    auto check = [&](std::size_t i, bool dbcs, bool deferred) {
        SCOPED_TRACE(std::to_string(i) + (dbcs ? " dbcs" : "") + (deferred ? " deferred" : ""));
        const qdb::Dbca want = expected(texts[i]);
        qdb::Dbca d;
        std::memset(static_cast<void*>(&d), 0x55, sizeof d);
        {
            // The optional holds a deferral only in the deferred round. Its destructor runs at the
            // end of this block, and the work image is compared only after that; the caller's area
            // must be complete even while the deferral lives.
            std::optional<qdb::DeferredWorkImage> deferral;
            if (deferred) deferral.emplace();
            (dbcs ? dberin : dberi3)(&d, texts[i].data(), texts[i].size());
            EXPECT_EQ(std::memcmp(&d, &want, sizeof d), 0);
        }
        EXPECT_EQ(std::memcmp(&qdb::areas().work, &want, sizeof want), 0);
    };
    // Each round runs forwards, then with both entries in turn, then backwards, then in steps of
    // 7. As 7 and the 46 texts share no factor, the last pass meets every text once: 0, 7, up to
    // 42, then 3.
    for (int round = 0; round < 2; ++round) {
        const bool deferred = round == 1;
        for (std::size_t i = 0; i < texts.size(); ++i) check(i, true, deferred);
        for (std::size_t i = 0; i < texts.size(); ++i) check(i, true, deferred), check(i, false, deferred);
        for (std::size_t i = texts.size(); i-- > 0;) check(i, i % 3 == 0, deferred);
        for (std::size_t i = 0; i < texts.size(); ++i) check((i * 7) % texts.size(), true, deferred);
    }
}

// A command text taken from an area that the initialisation itself rewrites is read before it is.
TEST(Dbca, InitialisationFromItsOwnAreas) {
    qdb::Dbca d;
    dberin(&d, "HELLO WORLD", 11);
    dberin(&d, qdb::areas().work.dbor.text, 10);
    EXPECT_EQ(std::string(d.dbor.text, static_cast<std::size_t>(d.dbor.len)), "HELLO WORL");
    // Source and target overlap: WORL lies at offsets 6 to 9 of the text and has to move to offset
    // 0 of the same field.
    dberi3(&d, d.dbor.text + 6, 4);
    EXPECT_EQ(std::string(d.dbor.text, static_cast<std::size_t>(d.dbor.len)), "WORL");
    EXPECT_EQ(std::memcmp(&d, &qdb::areas().work, sizeof d), 0);
}

TEST(Dbca, StatementErrorsGoToTheSqlLayersArea) {
    dbe106("DBANLE  ", 8);
    EXPECT_EQ(qdb::areas().sql_current.dbcod, 310);
    const std::string text = vc("SELECT BAD FROM", 40);
    // Starts count from 1 and k picks the second token: position 8, length 3, which is BAD.
    const int starts[] = {1, 8}, lengths[] = {6, 3}, k = 2;
    dbe105(starts, lengths, &k, text.data(), "DBANLE  ", text.size(), 8);
    EXPECT_EQ(qdb::areas().sql_current.dbcod, 311);
    EXPECT_EQ(params(qdb::areas().sql_current), std::vector<std::string>{"BAD"});
}

TEST(Dbca, ReportBytesByClass) {
    qdb::Sqlca& drv = qdb::areas().driver_sqlca;
    std::memset(static_cast<void*>(&drv), 0, sizeof drv);
    std::memcpy(drv.sqlcaid, "SQLCA   ", 8);
    drv.sqlcode = -803;
    struct Case {
        int ierr;
        std::vector<int> dbcod, dbcat;
        bool sqlca;
    };
    // The expected bytes are the codes high byte first: 311 is X'137', 761 is X'2F9' and 2070 is
    // X'816'. The class follows as a halfword.
    for (const Case& c : {
             Case{0, {0, 0, 0, 0}, {0, 1}, false},
             Case{105, {0, 0, 0, 105}, {0, 2}, false},
             Case{311, {0, 0, 1, 0x37}, {0, 4}, true},
             Case{761, {0, 0, 2, 0xF9}, {0, 8}, false},
             Case{2070, {0, 0, 8, 0x16}, {0, 21}, false},
             Case{-50, {0xFF, 0xFF, 0xFF, 0xCE}, {0, 1}, false},
         }) {
        qdb::Dbca d;
        dberin(&d, "Q", 1);
        report(d, "DBROUT", c.ierr, {"AB"});
        EXPECT_EQ(bytes(&d, 8, 4), c.dbcod) << c.ierr;
        EXPECT_EQ(bytes(&d, 52, 2), c.dbcat) << c.ierr;
        // The length 3 counts the separator X'FF' behind the two letters.
        EXPECT_EQ(bytes(&d, 56, 5), (std::vector<int>{0, 3, 'A', 'B', 0xFF})) << c.ierr;
        EXPECT_EQ(std::string(d.dbrtn, 8) + std::string(d.csname, 8), "DBROUT          ");
        // The SQL code -803 as the callers find it: X'FFFFFCDD' at byte 596.
        if (c.sqlca) {
            EXPECT_EQ(bytes(&d, 596, 4), (std::vector<int>{0xFF, 0xFF, 0xFC, 0xDD}));
        } else {
            EXPECT_EQ(bytes(&d, 596, 4), (std::vector<int>{' ', ' ', ' ', ' '})) << c.ierr;
        }
    }
    std::memset(static_cast<void*>(&drv), 0, sizeof drv);
}

// The routine's name of a report, blank padded or cut at eight, whatever the error trace: the
// whole area is the same at every level. A name read from the work image the report rewrites is
// read before it is (a routine reporting again under the name the last report left there).
TEST(Dbca, RoutineNameOfAReportAtEveryTraceLevel) {
    qdb::TraceSwitch& et = qdb::areas().dbctra;
    struct Case {
        std::string_view routine;
        const char* want;
    };
    for (const Case& c : {Case{"", "        "}, Case{"D", "D       "}, Case{"DBEXEC12", "DBEXEC12"},
                          Case{"DBEXECUTE", "DBEXECUT"}}) {
        for (int e : {0, 350}) {
            qdb::Dbca at_zero;
            // Level 0 has to come first, because its area is the reference for the other two.
            // Level 1 is one at which code 350 is logged, and level 3 one at which code 0 is
            // logged too.
            for (int level : {0, 1, 3}) {
                et.level = level;
                qdb::Dbca d;
                std::memset(static_cast<void*>(&d), 0x55, sizeof d);
                dberin(&d, "T", 1);
                const int npar = 1;
                dberd2(&d, c.routine.data(), &e, &npar, std::string(80, 'P').data(), c.routine.size(), 80);
                EXPECT_EQ(std::string(d.dbrtn, 8), c.want) << level;
                if (level == 0) at_zero = d;
                else EXPECT_EQ(std::memcmp(&d, &at_zero, sizeof d), 0) << c.routine << " " << e << " " << level;
            }
        }
    }
    et.level = 0;

    qdb::Dbca d;
    dberin(&d, "T", 1);
    report(d, "DBEXEC12", 350, {});
    const char* left = qdb::areas().work.dbrtn;
    const int e = 311, npar = 0;
    // The name is the last six characters of DBEXEC12, read from the work image. This report
    // leaves EXEC12 there, so the next call, taking three characters, gets EXE.
    dberd2(&d, left + 2, &e, &npar, " ", 6, 1);
    EXPECT_EQ(std::string(d.dbrtn, 8), "EXEC12  ");
    dberd2(&d, qdb::areas().work.dbrtn, &e, &npar, " ", 3, 1);
    EXPECT_EQ(std::string(d.dbrtn, 8), "EXE     ");
    EXPECT_EQ(d.dbcod, 311);
}
