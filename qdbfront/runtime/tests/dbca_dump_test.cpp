// Communication-area dumps: the lines of the listing, its labels, truncation and printing.
#include "host/decl/decl.h"
#include "qdbfront/runtime/tests/fixture.h"

using namespace qdbtest;

namespace {

// The lines of a built buffer, trailing blanks removed.
std::vector<std::string> lines_of(const std::string& work, int nchars) {
    std::vector<std::string> out;
    // The buffer has no line ends: each 80 characters are one line, and nchars says how much of it
    // was filled.
    for (int p = 0; p < nchars; p += 80) {
        std::string l = work.substr(static_cast<std::size_t>(p), 80);
        while (!l.empty() && l.back() == ' ') l.pop_back();
        out.push_back(l);
    }
    return out;
}

// plain selects dbcd2c instead of dbcdbc; both get the same arguments. The buffer of 3040
// characters holds 38 lines, and its "#" filling would show up in a line that was not fully
// written.
std::vector<std::string> dump(const qdb::Dbca& d, int detail, bool plain = false, int print = 0) {
    std::string work(3040, '#');
    int n = 0;
    const std::string head = "HEADING";
    if (plain) dbcd2c(&d, head.data(), &detail, &print, work.data(), &n, head.size(), work.size());
    else dbcdbc(&d, head.data(), &detail, &print, work.data(), &n, head.size(), work.size());
    return lines_of(work, n);
}

qdb::Dbca fresh(std::string_view cmd) {
    qdb::Dbca d;
    dberin(&d, cmd.data(), cmd.size());
    return d;
}

void report(qdb::Dbca& d, int e, std::vector<std::string> ps) {
    // Parameters are passed as consecutive slots of 80 characters. One blank slot is kept for an
    // empty list, so that the pointer still refers to a whole slot.
    std::string buf(std::max<std::size_t>(ps.size(), 1) * 80, ' ');
    for (std::size_t i = 0; i < ps.size(); ++i) qdb::put_fixed(buf.data() + 80 * i, 80, ps[i]);
    const int n = static_cast<int>(ps.size());
    dberd2(&d, "DBTEST", &e, &n, buf.data(), 6, 80);
}

}  // namespace

TEST(DbcaDump, FreshAreaShortAndDetailed) {
    // Catches what the dumps write: two dumps with two rulers each make the four lines expected at
    // the end.
    Capture cap;
    const std::string cmd(30, 'C');
    const qdb::Dbca d = fresh(cmd);
    EXPECT_EQ(dump(d, 0), (std::vector<std::string>{" HEADING", "", "ERROR NO        =     0",
                                                     "COMMAND         = " + cmd, "PROGRAM NAME    ="}));
    const auto full = dump(d, 1);
    // A fresh area holds blanks in DBERRD: 538976288 is hexadecimal 20202020, four blanks read as
    // one integer. The numbers of the blank SQLCA section appear as asterisks instead.
    EXPECT_EQ(full, (std::vector<std::string>{
                        " HEADING", "", "DBCA            = DBCA", "ERROR NO        =     0",
                        "DBERRD          =  538976288 538976288 538976288 538976288 538976288",
                        "                =  538976288 538976288 538976288 538976288 538976288",
                        "ERROR CLASS     =  0", "ERROR SEVERITY  =  0", "DB ERROR NO     =  0",
                        "COMMAND         = " + cmd, "PROGRAM NAME    =",
                        "SQLCAID : SQLCA EYE CATCHER   =", "SQLCABC : SQLCA LENGTH        = ****",
                        "SQLCOD :                      = ****",
                        "SQLERRD : SQL VARIABLES        **** **** **** **** **** ****", " NO SQL WARNINGS",
                        "SQLEXT                        ="}));
    // Without PRINT only the two rulers around the buffer are written.
    EXPECT_EQ(cap.texts(), std::vector<std::string>(4, std::string(80, '*')));
}

TEST(DbcaDump, ParametersCoroutineNameAndLongCommands) {
    qdb::Dbca d = fresh(std::string(200, 'K'));
    report(d, 105, {"A", "B"});
    auto l = dump(d, 0);
    EXPECT_EQ(l[3], "PARAMETER NO     1 = A");
    EXPECT_EQ(l[4], "PARAMETER NO     2 = B");
    // The label takes 18 of the 80 columns, leaving 62 for the command. Continuation lines use the
    // full width: 62 + 80 + 58 = 200.
    EXPECT_EQ(l[5], "COMMAND         = " + std::string(62, 'K'));
    EXPECT_EQ(l[6], std::string(80, 'K'));
    EXPECT_EQ(l[7], std::string(58, 'K'));
    EXPECT_EQ(l[9], "COROUTINE NAME  =");
    report(d, 305, {"A"});
    l = dump(d, 0, true);
    EXPECT_EQ(l[3], "PARAMETER NO  1 = A");
    EXPECT_EQ(std::find(l.begin(), l.end(), "COROUTINE NAME  ="), l.end());
    // A parameter area that consists of the byte FF alone yields no parameter line, so the command
    // moves up to the fourth line.
    d.dbparm.len = 1;
    d.dbparm.text[0] = static_cast<char>(0xFF);
    EXPECT_EQ(dump(d, 0)[3].substr(0, 7), "COMMAND");
    // A length of 300 must be reported in the listing instead of being used to read the text.
    d.dbparm.len = 300;
    EXPECT_EQ(dump(d, 0, true)[3], "**** INVALID PARAMETER LENGTH 300 ****");
    qdb::Dbca bad;
    std::memset(static_cast<void*>(&bad), 0, sizeof bad);
    // In an area of zeros the dump stops after the identifier. The explicit length of 22 is the
    // label's 18 characters plus four zero bytes, at which a plain C string would end.
    EXPECT_EQ(dump(bad, 1), (std::vector<std::string>{" HEADING", "", std::string("DBCA            = \0\0\0\0", 22),
                                                       "DBCA NOT INITIALIZED"}));
}

TEST(DbcaDump, SqlcaSection) {
    qdb::Dbca d = fresh("X");
    qdb::Sqlca& s = d.sqlca;
    // The section is blanked first, so fields not set below, such as the warnings, count as empty.
    std::memset(static_cast<void*>(&s), ' ', sizeof s);
    std::memcpy(s.sqlcaid, "SQLCA   ", 8);
    s.sqlcabc = 136;
    s.sqlcode = -204;
    // The message length of 6 covers T1, IX and the byte FF after each; the dump shows the two as
    // separate parameters.
    s.sqlerrml = 6;
    std::memcpy(s.sqlerrmc, "T1\xffIX\xff", 6);
    std::memcpy(s.sqlerrp, "DRIVER  ", 8);
    for (int i = 0; i < 6; ++i) s.sqlerrd[i] = i;
    auto l = dump(d, 0, true);
    // The first five lines are the heading, an empty line, the error number, the command and the
    // program name.
    EXPECT_EQ(std::vector<std::string>(l.begin() + 5, l.end()),
              (std::vector<std::string>{"SQLCODE :                    = -204", "SQLERRM : PARAMETER NO  1 = T1",
                                        "SQLERRM : PARAMETER NO  2 = IX", "SQLERRP : SQL ROUTINE NAME   = DRIVER",
                                        "SQLERRD : SQL VARIABLES      =     0    1    2    3    4    5",
                                        " NO SQL WARNINGS"}));
    s.sqlcode = 100;
    s.sqlwarn[0] = 'W';
    s.sqlwarn[3] = 'X';
    l = dump(d, 0, true);
    // The two warnings that are set get a line each, by index, in place of " NO SQL WARNINGS";
    // blank ones are not listed.
    EXPECT_EQ(std::vector<std::string>(l.end() - 3, l.end()),
              (std::vector<std::string>{"SQLERRD : SQL VARIABLES      =     0    1    2    3    4    5",
                                        "SQLWARN : WARNING0 SET TO W", "SQLWARN : WARNING3 SET TO X"}));
}

TEST(DbcaDump, LabelsFromTheDeclarations) {
    // Declarations outlive a single dump, so they are cleared before the test and again at its
    // end, to give later tests the default labels.
    host::decl::reset();
    ASSERT_TRUE(host::decl::load_text("[QLMNLS]\nQLMNLS.DBCA_ERROR_NO STRING \"FEHLER\"\n"
                                      "QLMNLS.DBCA_ERROR_COMMAND STRING \"A VERY LONG LABEL FOR THE COMMAND\"\n"));
    const auto l = dump(fresh("CMD"), 0);
    // Labels fill 16 columns before the "=": FEHLER is moved right behind ten blanks, and the long
    // label is cut after its 16th character.
    EXPECT_EQ(l[2], "          FEHLER=     0");
    EXPECT_EQ(l[3], "A VERY LONG LABE= CMD");
    host::decl::reset();
}

TEST(DbcaDump, TruncatedWhenTheBufferIsFull) {
    qdb::Dbca d = fresh(std::string(254, 'C'));
    report(d, 105, std::vector<std::string>(10, std::string(23, 'P')));
    // Ten parameter lines, four command lines and the rest of the detailed dump fit; a
    // small buffer does not.
    std::string work(400, '#');
    int n = 0;
    const int detail = 1, print = 0;
    dbcdbc(&d, "H", &detail, &print, work.data(), &n, 1, work.size());
    const auto l = lines_of(work, n);
    // 400 characters are exactly five lines. The truncation notice takes the third, where a
    // complete detailed dump has the identifier. The check is an ASSERT because the lines below
    // are indexed.
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[2], "DBCA ( TRUNCATED )");
    EXPECT_EQ(l[3], "ERROR NO        =   105");
}

TEST(DbcaDump, PrintingAndStandardDumps) {
    Capture cap;
    std::string work(250, 'W');
    // 250 characters make three full lines and a rest of ten: nine W and the E, closed by "<" to
    // mark the end.
    work[249] = 'E';
    const int n = 250, print = 1;
    dbcdbp(work.data(), &n, &print, work.size());
    ASSERT_EQ(cap.texts().size(), 4u);
    EXPECT_EQ(cap.texts()[3], qdb::fixed("WWWWWWWWWE<", 80));
    cap.lines.clear();
    qdb::Dbca d = fresh("X");
    // The error must be reported before the text is overwritten, since report() is what puts the
    // parameter into dbparm.
    report(d, 761, {"P"});
    d.dbparm.text[0] = '\x07';  // shown as it is when printed, replaced in the returned buffer
    dberdp(&d);
    const auto t = cap.texts();
    EXPECT_EQ(t.front(), std::string(80, '*'));
    EXPECT_EQ(t.back(), std::string(80, '*'));
    EXPECT_EQ(t[1], qdb::fixed(std::string(21, ' ') + "----- DBCA DUMP -----", 80));
    EXPECT_NE(std::find(t.begin(), t.end(), qdb::fixed("PARAMETER NO     1 = \x07", 80)), t.end());
    // The ninth line of the shared work buffer holds the same parameter, but with a point in place
    // of the control character.
    EXPECT_EQ(std::string(qdb::areas().vartrace_work + 80 * 8, 22), "PARAMETER NO     1 = .");
}
