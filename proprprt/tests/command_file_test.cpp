// Reading and checking the command file, the echo with the password masked, the logon and the
// libraries.
#include <algorithm>
#include <string>
#include <vector>

#include "proprprt/tests/reporter_fixture.h"

namespace {

using reporter_test::Reporter;
using reporter_test::text_lines;

struct ReadResult {
    int result = 0, ier = 0;
    std::vector<std::string> echo;
    std::string errors;
};

class CommandFile : public Reporter {
protected:
    ReadResult read(const std::string& commands) {
        ReadResult r;
        ::testing::internal::CaptureStdout();
        const std::string listing = with_input(commands, [&] {
            const char standalone = 1;
            r.result = crplec(&standalone, &r.ier);
        });
        r.errors = ::testing::internal::GetCapturedStdout();
        r.echo = text_lines(listing);
        return r;
    }
    static std::string field(const char* p, std::size_t n) { return std::string(host::rtrim(std::string_view(p, n))); }
};

// Each error that the reading names, with the text it carries.
TEST_F(CommandFile, RefusesIncompleteOrWrongFilesWithTheirCodes) {
    const std::string full_tail = "*PRT\n*RUN\n";
    struct Case {
        const char* what;
        std::string commands;
        int ier;
        const char* message;
    };
    const Case cases[] = {
        {"only blank and comment lines", "\n   \n/ a comment\n", 820, "ERROR 820 : A REQUIRED COMMAND IS MISSING : *GRP\n"},
        {"no user", "*GRP DESIGN\n*PWD\nx\n*RUN\n", 820, ": *USR\n"},
        {"no reporter", "*GRP G\n*USR U\n*PWD P\n*REARPT R\n*RUN\n", 820, ": *RPT\n"},
        {"no selection", "*GRP G\n*USR U\n*PWD P\n*REARPT R\n*RPT X\n*REAMOD M\n*MOD A\n*RUN\n", 820, ": *MSL\n"},
        {"a model library without models", "*GRP G\n*USR U\n*PWD P\n*REARPT R\n*RPT X\n*MSL *PT\n*REAMOD M\n*RUN\n",
         820, ": *REAMOD\n"},
        {"a text library without member", head() + "*WRI TXTLIB\n" + full_tail, 820, ": *REPORT\n"},
        {"no *RUN", head() + "*PRT\n", 820, ": *RUN\n"},
        {"no output", head() + "*RUN\n", 804, "ERROR 804 : NO OUTPUT IS REQUESTED (*PRT, *WRI OR *DAT)\n"},
        {"a word after a flag", "*PRT\nWORDISLONGERTHAN11\n", 802, "ERROR 802 : A LINE IS NEITHER A KEYWORD NOR AN ALLOWED VALUE : WORDISLONGE\n"},
        {"a value before any keyword", "VALUE\n", 802, ": VALUE\n"},
        {"an unknown model library", "*PRJ DEMO\n*GRP DESIGN\n*USR JDOE\n*PWD secret\n*REARPT RPTLIB\n*RPT LAYERS\n"
                                     "*REAMOD NOLIB\n*MOD PLAN A\n*MSL *PT\n" + full_tail, 821,
         "ERROR 821 : THE LIBRARY IS UNKNOWN IN THE PROJECT OR CANNOT BE READ : NOLIB\n"},
        {"an unknown reporter library", "*PRJ DEMO\n*GRP DESIGN\n*USR JDOE\n*PWD secret\n*REARPT NORPT\n*RPT LAYERS\n"
                                        "*REAMOD MODLIB\n*MOD PLAN A\n*MSL *PT\n" + full_tail, 821, ": NORPT\n"},
        {"an unknown text library", head() + "*WRI NOTXT\n*REPORT R1\n" + full_tail, 821, ": NOTXT\n"},
    };
    for (const Case& c : cases) {
        proprprt::reset_crpstd();
        const ReadResult r = read(c.commands);
        EXPECT_EQ(r.result, 1) << c.what;
        EXPECT_EQ(r.ier, c.ier) << c.what;
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << c.what << ": " << r.errors;
    }
}

TEST_F(CommandFile, BlankAndCommentLinesAreNeitherReadNorEchoed) {
    const ReadResult r = read("\n   \n/ a comment\n");
    EXPECT_EQ(r.echo, std::vector<std::string>{});
}

TEST_F(CommandFile, LogsOnWithTheStoredValuesAndEchoesThePasswordMasked) {
    const ReadResult r = read(head() + "*PRT\n*RUN\n*GRP NOTREAD\n");
    ASSERT_EQ(r.result, 0) << r.errors;
    const std::vector<std::string> want = {" *PRJ DEMO", " *GRP DESIGN", " *USR JDOE", " *PWD ********",
                                           " *REARPT RPTLIB", " *RPT LAYERS", " *REAMOD MODLIB", " *MOD PLAN A",
                                           " *MSL *PT+*LN", " *PRT"};
    EXPECT_EQ(r.echo, want);
    const proprprt::Crpstd& s = proprprt::crpstd();
    EXPECT_EQ(field(s.project, 8), "DEMO");
    EXPECT_EQ(field(s.group, 8), "DESIGN");  // the line after *RUN was not read
    EXPECT_EQ(field(s.password, 8), "secret");
    EXPECT_EQ(field(s.selection, 72), "*PT+*LN");
    EXPECT_EQ(s.model_count, 1);
    EXPECT_EQ(field(proprprt::model_name(1), 80), "PLAN A");
    EXPECT_NE(field(s.model_dsn, 44), "");
    EXPECT_EQ(r.errors.find("secret"), std::string::npos);
}

TEST_F(CommandFile, ValuesOnTheirOwnLinesAndOptionalValues) {
    // The password on the next line; the project left blank by a keyword line after *PRJ; *USR
    // takes the whole next line, keyword and all.
    const ReadResult r = read("*PRJ\n*GRP DESIGN\n*USR\n*GRP DESIGNX\n*PWD\n   secret99  \n*RUN\n");
    const proprprt::Crpstd& s = proprprt::crpstd();
    EXPECT_EQ(field(s.project, 8), "");
    EXPECT_EQ(field(s.group, 8), "DESIGN");
    EXPECT_EQ(field(s.user, 8), "*GRP DES");
    EXPECT_EQ(field(s.password, 8), "secret99");
    const std::vector<std::string> want = {" *PRJ", " *GRP DESIGN", " *USR", " *GRP DESIGNX", " *PWD", " ********"};
    EXPECT_EQ(r.echo, want);
}

// A tab after the password keyword separates like a blank: the password is neither refused with
// its line nor taken and echoed as a model name.
TEST_F(CommandFile, APasswordAfterATabIsStillThePassword) {
    for (const std::string before : {"*USR JDOE\n", "*USR JDOE\n*REAMOD MODLIB\n*MOD\nPLAN A\n"}) {
        SCOPED_TRACE(before);
        proprprt::reset_crpstd();
        const ReadResult r = read("*GRP DESIGN\n" + before + "*PWD\tsecret\n*RUN\n");
        EXPECT_EQ(field(proprprt::crpstd().password, 8), "secret");
        EXPECT_NE(std::find(r.echo.begin(), r.echo.end(), " *PWD ********"), r.echo.end());
        for (const std::string& line : r.echo) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        EXPECT_EQ(r.errors.find("secret"), std::string::npos) << r.errors;
    }
}

// A password command after keywords whose rest is read as a further keyword: the line's echo
// masks it there too.
TEST_F(CommandFile, APasswordAfterOtherKeywordsOnItsLineIsMasked) {
    struct Case {
        const char* line;
        std::vector<std::string> echo;
    };
    const Case cases[] = {
        {"*PRT *PWD secret", {" *PRT *PWD ********", " *PWD ********"}},
        {"*PRJ *PRT *PASSWORD secret", {" *PRJ *PRT *PASSWORD ********", " *PRT *PASSWORD ********", " *PASSWORD ********"}},
        {"*PRT *PWD", {" *PRT *PWD", " *PWD", " ********"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        proprprt::reset_crpstd();
        const bool own_line = std::string_view(c.line).ends_with("*PWD");
        const ReadResult r = read(std::string(c.line) + (own_line ? "\nsecret" : "") + "\n*RUN\n");
        EXPECT_EQ(field(proprprt::crpstd().password, 8), "secret");
        EXPECT_EQ(r.echo, c.echo);
    }
}

// What a user typed as a password stays out of the listing however it was mistyped: in the text
// of error 802 and in the echo of a line that holds it after a value.
TEST_F(CommandFile, AMistypedOrMisplacedPasswordIsNeverShown) {
    struct Case {
        const char* lines;
        int ier;
        const char* shown;  // the echo line or error text that stands in its place
    };
    const Case cases[] = {
        {"*PWD=secret\n", 802, ": *PWD ******\n"},
        {"*pwd=secret\n", 802, ": *pwd ******\n"},
        {"*PRT\n*PASSWORD:secret\n", 802, ": *PASSWORD *\n"},
        {"*PRJ DEMO *PWD secret\n", 820, " *PRJ DEMO *PWD ********"},
        {"*PRJ\nDEMO *PASSWORD secret\n", 820, " DEMO *PASSWORD ********"},
        // The keyword mistyped: one letter missing, added, wrong or two swapped, glued or not.
        {"*PW secret\n", 802, ": *PW *******\n"},
        {"*PRT\n*PASWORD secret\n", 802, ": *PASWORD **\n"},
        {"*PW=secret\n", 802, ": *PW *******\n"},
        {"*PDW secret\n", 802, ": *PD *******\n"},
        {"*pwdd secret\n", 802, ": *pwd ******\n"},
        {"*PRJ DEMO *PW secret\n", 820, " *PRJ DEMO *PW ********"},
        {"*MOD\nPLAN\n*PASSWROD secret\n", 820, " *PASSWROD ********"},
        // Letters of the keyword left out, as many as may be.
        {"*PASSWD secret\n", 802, ": *PASSWD ***\n"},
        {"*PASS secret\n", 802, ": *PASS *****\n"},
        {"*pswd=secret\n", 802, ": *pswd *****\n"},
        {"*PRJ DEMO *PASSWD sec\n", 820, " *PRJ DEMO *PASSWD ********"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        proprprt::reset_crpstd();
        const ReadResult r = read(std::string(c.lines) + "*RUN\n");
        EXPECT_EQ(r.ier, c.ier);
        for (const std::string& line : r.echo) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        EXPECT_EQ(r.errors.find("secret"), std::string::npos) << r.errors;
        const bool in_echo = std::find(r.echo.begin(), r.echo.end(), c.shown) != r.echo.end();
        EXPECT_TRUE(in_echo || r.errors.find(c.shown) != std::string::npos) << r.errors;
    }
}

// Words that are no password keyword however they are spelt stand in the echo as they were given.
TEST_F(CommandFile, OtherWordsAreShownWhole) {
    const ReadResult r = read("*MSL *PT + *LN\n*PRT *PAG *REP\n*MOD\n*PLAN A\n*PASSAGE B\n*RUN\n");
    const std::vector<std::string> want = {" *MSL *PT + *LN", " *PRT *PAG *REP", " *PAG *REP",
                                           " *REP",           " *MOD",           " *PLAN A",
                                           " *PASSAGE B"};
    EXPECT_EQ(r.echo, want);
    EXPECT_EQ(field(proprprt::crpstd().selection, 72), "*PT + *LN");
}

// The logon's entries take only passwords the command file can carry: none that begins with one
// of the reporter's keywords, which the reading would take for that command.
TEST_F(CommandFile, ThePasswordOfALogonEntryCanBeSentInTheCommandFile) {
    const proprprt::Crpmcl& t = proprprt::crpmcl();
    for (int k = 0; k < 2 * proprprt::kCommands; ++k) {
        const std::string keyword = field(t.keyword[k], proprprt::kKeywordLen);
        if (keyword.size() > 8) continue;  // longer than any password
        std::string why;
        EXPECT_FALSE(host::report::add_logon(root.string(), "DESIGN", "JDOE", keyword, {1, 8192}, why)) << keyword;
        EXPECT_NE(why.find("keyword " + keyword + ":"), std::string::npos) << why;
    }
    // A password that only holds a keyword is sent and logs on.
    std::string why;
    ASSERT_TRUE(host::report::add_logon(root.string(), "DESIGN", "JDOE", "a *RUN", {1, 8192}, why)) << why;
    std::string commands = head();
    commands.replace(commands.find("*PWD secret"), 11, "*PWD a *RUN");
    const ReadResult r = read(commands + "*PRT\n*RUN\n");
    EXPECT_EQ(r.ier, 0) << r.errors;
}

TEST_F(CommandFile, ModelNamesGrowTheirTable) {
    std::string commands = "*MOD\n";
    for (int i = 1; i <= 11; ++i) commands += "  MODEL " + std::to_string(i) + "\n";
    commands += "*SES FIRST\nSECOND\n*READSESSION SESLIB\n*RUN\n";
    const ReadResult r = read(commands);
    const proprprt::Crpstd& s = proprprt::crpstd();
    ASSERT_EQ(s.model_count, 11);
    for (int i = 1; i <= 11; ++i) EXPECT_EQ(field(proprprt::model_name(i), 80), "MODEL " + std::to_string(i));
    EXPECT_EQ(s.session_count, 2);
    EXPECT_EQ(field(proprprt::session_name(2), 80), "SECOND");
    EXPECT_EQ(field(s.session_library, 8), "SESLIB");
    EXPECT_TRUE(s.given[proprprt::kReaSess - 1]);
    // After *MOD alone every name line is echoed as it stands; after a name on the keyword line
    // the next is not.
    EXPECT_EQ(r.echo[1], "   MODEL 1");
    EXPECT_EQ(r.echo[11], "   MODEL 11");
    EXPECT_EQ(r.echo[12], " *SES FIRST");
    EXPECT_EQ(r.echo[13], " *READSESSION SESLIB");
}

TEST_F(CommandFile, AFileFromOutsideIsReadWithinItsSize) {
    // A line of a megabyte keeps its first 72 characters; fifty thousand names are all kept.
    std::string commands = "*MSL " + std::string(1 << 20, 'X') + "\n*MOD\n";
    for (int i = 1; i <= 50000; ++i) commands += "M" + std::to_string(i) + "\n";
    commands += std::string("\0\0garbage\n", 10) + "*RUN\n";
    read(commands);
    const proprprt::Crpstd& s = proprprt::crpstd();
    EXPECT_EQ(field(s.selection, 72), std::string(67, 'X'));
    ASSERT_EQ(s.model_count, 50001);
    EXPECT_EQ(field(proprprt::model_name(50000), 80), "M50000");
    EXPECT_EQ(field(proprprt::model_name(50001), 80), "garbage");
}

TEST_F(CommandFile, FlagsOnOneLineAreEchoedFromEachKeyword) {
    const ReadResult r = read("*PRT *REP\n*RUN\n");
    const proprprt::Crpstd& s = proprprt::crpstd();
    EXPECT_TRUE(s.given[proprprt::kPrt - 1]);
    EXPECT_TRUE(s.given[proprprt::kRep - 1]);
    EXPECT_EQ(r.echo, (std::vector<std::string>{" *PRT *REP", " *REP"}));
}

TEST_F(CommandFile, LongFormsAndTheLongestLines) {
    // Characters beyond 72 of a record are not read.
    const std::string longline = "*MULTISEL *PT" + std::string(59, ' ') + "+*LN";
    read("*REPORT R1\n*WRITE TXT\n*PASSWORD secret\n" + longline + "\n*RUN\n");
    const proprprt::Crpstd& s = proprprt::crpstd();
    EXPECT_EQ(field(s.member, 8), "R1");
    EXPECT_EQ(field(s.text_library, 8), "TXT");
    EXPECT_EQ(field(s.selection, 72), "*PT");
}

TEST_F(CommandFile, AWrongPasswordIsRefusedByTheLogon) {
    std::string commands = head() + "*PRT\n*RUN\n";
    commands.replace(commands.find("secret"), 6, "guess!");
    ::testing::internal::CaptureStderr();
    const ReadResult r = read(commands);
    const std::string host_errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.ier, 1);
    EXPECT_NE(host_errors.find("Logon of JDOE to project DEMO refused: the group, user and password match no "
                               "entry of its logons file"),
              std::string::npos)
        << host_errors;
    EXPECT_EQ(host_errors.find("A line of the command file cannot be read"), std::string::npos) << host_errors;
}

}  // namespace
