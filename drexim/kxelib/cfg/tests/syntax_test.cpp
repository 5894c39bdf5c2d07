/*
 * Runs the parser's reading stage on its own and looks at the section and parameter tables it
 * fills; only a few tests go on to entities. ParseTables points the parser's global cursor at a
 * text, and Param and Items read the tables back, the latter as one short string per value list.
 * Cursor, tables and line terminator are shared globals, so tables are cleaned before each such
 * parse and again at tear-down. The remaining tests cover how the terminator is found in a file
 * and what happens when there is none or the name is not a regular file.
 */
#include <csignal>
#include <cstring>
#include <sstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kxelib/cfg/tests/config_fixture.h"

namespace {

class SyntaxTest : public ConfigTest {
  protected:
    // Parses a first text alone into the parse tables; the result of the parse.
    KXX_CODE ParseTables(const char* text) {
        // Without this, parameters of an earlier text would still be found, and repeating one
        // would count as a redeclaration.
        cfg__CleanConfig();
        // All positions start at the first character. They point into the caller's text, which
        // must stay alive during the parse.
        cfg__Text = cfg__Position = cfg__RecordStart = cfg__TokenStart = text;
        cfg__Line = 1;
        cfg__Source = 1;
        return cfg__ParseBuffer(0);
    }
    void TearDown() override {
        // Cleaned before the base fixture tears down, in reverse order of set-up.
        cfg__CleanConfig();
        ConfigTest::TearDown();
    }
    static CFG_PARAM* Param(const char* section, const char* name) {
        // Zeroed, and the copy below leaves the last byte alone, so a long name is cut but still
        // terminated. An empty section name finds the statements that stand before any header.
        CFG_SECTION key{};
        std::strncpy(key.name, section, sizeof key.name - 1);
        auto* s = static_cast<CFG_SECTION*>(otm_GetObject(OTM_QUIET, cfg__Sections, &key));
        return s != nullptr ? cfg__FindParam(s->params, name) : nullptr;
    }
    // The items of a parameter: integers, reals (%g), strings in quotes, "_" empty, braces.
    static std::string Items(const char* name, const char* section = "") {
        CFG_PARAM* p = Param(section, name);
        // Keeps a parameter that does not exist apart from one with an empty value, which reads as
        // "_".
        if (p == nullptr) return "<none>";
        std::ostringstream out;
        for (OLM_NODE* node = p->values->first; node; node = node->next) {
            const CFG_VALUE* v = cfg__Item(node);
            if (node != p->values->first) out << ' ';
            switch (v->type) {
                case CFG_ITEM_EMPTY:
                    out << '_';
                    break;
                case CFG_ITEM_INTEGER:
                    out << v->value.i;
                    break;
                case CFG_ITEM_REAL:
                    out << v->value.d;
                    break;
                case CFG_ITEM_STRING:
                    out << '"' << v->value.s << '"';
                    break;
                case CFG_ITEM_OPEN:
                    out << '{';
                    break;
                case CFG_ITEM_CLOSE:
                    out << '}';
                    break;
            }
        }
        return out.str();
    }
};

TEST_F(SyntaxTest, ValueListsAndTheirItems) {
    // Every empty place in a list becomes an item of its own, so "1,;" has two. Reals may have D
    // as exponent letter, and may lack digits on either side of the point; "+." reads as 0. When a
    // parameter is given twice, the later list replaces the earlier one.
    const struct {
        const char* text;
        const char* items;
    } cases[] = {
        {"p = ;", "_"},
        {"p = 1,;", "1 _"},
        {"p = ,1;", "_ 1"},
        {"p = {};", "{ _ } _"},
        {"p = {1,}, , {2};", "{ 1 _ } _ { 2 }"},
        {"p = {1, 7}, {2, 3};", "{ 1 7 } { 2 3 }"},
        {"p = -12, +3, 0.5, \"a b\";", "-12 3 0.5 \"a b\""},
        {"p = 1.e5, 1.0D5, .5, +.;", "100000 100000 0.5 0"},
        {"p = 2147483647;", "2147483647"},
        {"p = 1.0e308;", "1e+308"},
        {"p = 12.5e-2;", "0.125"},
        {"Max_Error = 1;", "<none>"},
        {"p = \"a\\\"b\";", "\"a\\\"b\""},
        {"p = 1; p = 2, 3;", "2 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseTables(c.text), 0);
        EXPECT_EQ(Items("p"), c.items);
    }
    // Names are stored in lower case, so the mixed spelling is found as max_error.
    EXPECT_EQ(ParseTables("Max_Error = 1;"), 0);
    EXPECT_EQ(Items("max_error"), "1");
}

TEST_F(SyntaxTest, SmallRealsReadAsTheTolerancesWritten) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{"p = 1.0e-12;", 1e-12}, {"p = 2.5e-13;", 2.5e-13}, {"p = 1.e-11;", 1e-11},
                 {"p = 3.0e-14;", 3e-14}, {"p = 0.001;", 0.001},     {"p = 1.0D20;", 1e20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(ParseTables(c.text), 0);
        const CFG_PARAM* p = Param("", "p");
        ASSERT_NE(p, nullptr);
        const CFG_VALUE* item = cfg__Item(p->values->first);
        ASSERT_EQ(item->type, CFG_ITEM_REAL);
        // Compared exactly, because these reals must equal the compiler's own literals to the last
        // bit. Items would print only six digits and hide a small difference.
        EXPECT_EQ(item->value.d, c.value);
    }
}

TEST_F(SyntaxTest, SyntaxErrorsAreReportedWithCaretAndRecovered) {
    // An exponent needs a decimal point, so 1e5 is no value while 1.e5 is. The integer limit
    // applies to the digits without their sign, which is why -2147483648 is refused just like
    // 2147483648.
    const struct {
        const char* statement;
        KXX_CODE code;
        // Counted from 0: in "p = 1, {2};" the brace is at 7. The expected report adds one blank
        // for the quote mark that opens the echoed line.
        int caret;  // column of the offending token
    } cases[] = {
        {"p = 1, {2};", CFG_OB_INVAL, 7},
        {"p = {1}, 2;", CFG_OB_EXP, 9},
        {"p = {{1}};", CFG_CB_EXP, 5},
        {"p = 1};", CFG_CB_INVAL, 5},
        {"p = {1;", CFG_CB_EXP, 6},
        {"p = 1 2;", CFG_COP_EXP, 6},
        {"p = abc;", CFG_PVAL_EXP, 4},
        {"p = 1e5;", CFG_PVAL_EXP, 4},
        {"p = +x;", CFG_PVAL_EXP, 4},
        {"p = 2147483648;", CFG_RANGE_ERROR, 4},
        {"p = -2147483648;", CFG_RANGE_ERROR, 4},
        {"p = 10.0e308;", CFG_RANGE_ERROR, 4},
        {"p 1;", CFG_CEQ_EXP, 2},
        {"= 1;", CFG_IDEN_EXP, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        g_reports.clear();
        // The broken statement sits between two good ones, which shows that what was read before
        // it is kept and that reading resumes after it.
        const std::string text = std::string("a = 1;\n") + c.statement + "\nq = 5;\n";
        EXPECT_EQ(ParseTables(text.c_str()), 0);
        char* message = nullptr;
        // The wording comes from the message catalogue, so only the code is fixed here. The caller
        // owns the returned text and frees it.
        mpm_GetMessage(0, c.code, &message);
        EXPECT_EQ(Reports(), std::string("Syntax Error: Line #2 <file>\n`") + c.statement + "`\n " +
                                 std::string(c.caret, ' ') + "^\n" + message + "\n");
        std::free(message);
        // The statement after the error is read.
        EXPECT_EQ(Items("q"), "5");
        EXPECT_EQ(Items("a"), "1");
    }
}

TEST_F(SyntaxTest, FailuresThatEndTheParse) {
    const struct {
        const char* text;
        KXX_CODE code;
    } cases[] = {
        {"p = 1;\n# last line without terminator", CFG_UNEXPECTED_EOF},
        {"/* a # inside */", CFG_NESTED_COMMENT},
        {"# a /* inside\n", CFG_NESTED_COMMENT},
        {"/* never closed", CFG_UNEXPECTED_EOF},
        {"p = \"broken\nstring\";", CFG_NEWLINE_STRING},
        {"p = \"never closed", CFG_UNEXPECTED_EOF},
        {"p = 1, 2", CFG_UNEXPECTED_EOF},
        {"p = 1 2", CFG_UNEXPECTED_EOF},  // recovery runs into the end
        {"s:\np = 1;\ns:\n", CFG_NOT_UNIQUE},
        {"p = 1;\ns:\n", CFG_SECTION_MISSING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        g_reports.clear();
        // The result is the same for every row; the particular cause can be seen only in the
        // reports.
        EXPECT_EQ(ParseTables(c.text), CFG_REPORTED);
        char* expected = nullptr;
        mpm_GetMessage(0, c.code, &expected, 1L, "s");
        // The failure's own message comes last.
        auto letters = [](std::string t) {
            std::erase_if(t, [](char ch) { return ch >= '0' && ch <= '9'; });
            return t;
        };
        const std::string all = letters(Reports());
        EXPECT_NE(all.find(letters(expected).substr(0, 16)), std::string::npos) << all;
        std::free(expected);
    }
}

TEST_F(SyntaxTest, CommentsBlanksAndLineNumbers) {
    EXPECT_EQ(ParseTables(""), 0);
    // Even an empty text has one section, the unnamed one for statements before any header.
    EXPECT_EQ(cfg__Sections->count, 1);
    EXPECT_EQ(ParseTables("  # only a comment\n/* and\n a block */\n"), 0);
    EXPECT_EQ(cfg__Sections->count, 1);
    EXPECT_EQ(ParseTables("s:\n# c\n/* x\ny */ p = 1;\nt:\nq = 2;\n"), 0);
    EXPECT_EQ(Items("p", "s"), "1");
    EXPECT_EQ(Items("q", "t"), "2");
    EXPECT_EQ(Param("s", "p")->line, 4);
    EXPECT_EQ(Param("t", "q")->line, 6);
}

TEST_F(SyntaxTest, RedeclarationWarnsInAFile) {
    EXPECT_EQ(ParseTables("p = 1;\np = 2;\n"), 0);
    EXPECT_EQ(Items("p"), "2");
    EXPECT_TRUE(Reported("Line #2: Parameter redeclared within context of file: 'p'"));
}

TEST_F(SyntaxTest, RecoveryStopsAtTheNextSemicolonOrColon) {
    // The broken statement has no ";": recovery ends after the header's colon, and the header's
    // statements go to the section that was current.
    EXPECT_EQ(ParseTables("s:\np = 1 2\nt:\nq = 3;\n"), 0);
    EXPECT_EQ(Items("q", "s"), "3");
    EXPECT_EQ(Param("", "q"), nullptr);
    // A ";" inside a string ends a recovery that started before it.
    EXPECT_EQ(ParseTables("p = 1 2 \"x;\", \"z\"; r = 4;\n"), 0);
    EXPECT_EQ(Items("r"), "4");
    // A ";" beginning the next line ends it there.
    EXPECT_EQ(ParseTables("p = 1 2\n; r = 5;\n"), 0);
    EXPECT_EQ(Items("r"), "5");
}

TEST_F(SyntaxTest, TerminatorOfTheFile) {
    const struct {
        const char* text;
        // For a file with carriage return and line feed this is the first of the two, with a
        // length of 2. A text without any line break gets a plain line feed.
        char eol;
        int length;
    } cases[] = {{"a = 1;\nb = 2;\n", '\n', 1},
                 {"a = 1;\r\nb = 2;\r\n", '\r', 2},
                 {"a = 1;\n\nb = 2;\n", '\n', 1},
                 {"a = 1;", '\n', 1},
                 // letters beyond ASCII are text, not a line break
                 {"# R\xc3\xa9glages \xff\nb = 2;\n", '\n', 1}};
    for (const auto& c : cases) {
        const std::string path = WriteFile("t.cfg", c.text);
        int type = -1;
        EXPECT_EQ(cfg__GetFileType(0, path.c_str(), &type), 0);
        EXPECT_EQ(type, 0);
        EXPECT_EQ(cfg__Eol, c.eol);
        EXPECT_EQ(cfg__EolLength, c.length);
    }
    int type = 0;
    EXPECT_EQ(cfg__GetFileType(0, "", &type), CFG_INVALID_NAME);
    EXPECT_EQ(cfg__GetFileType(0, (tmp_ + "/missing").c_str(), &type), CFG_OPEN_ERROR);
}

// A pipe or a device in place of the file is refused at once, not waited on for a writer.
TEST_F(SyntaxTest, TerminatorOfWhatIsNotAFileIsNotWaitedFor) {
    const std::string fifo = tmp_ + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& name : {fifo, std::string("/dev/zero")}) {
        // The call runs in a child process, so that an open that blocks on the pipe can be killed
        // instead of hanging the whole test run.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int type = 0;
            ::_exit(cfg__GetFileType(0, name.c_str(), &type) == CFG_OPEN_ERROR ? 0 : 1);
        }
        int status = 0;
        // Polls up to 100 times with pauses of 50 ms, 5 seconds in all.
        for (int waited = 0; waited < 100 && ::waitpid(child, &status, WNOHANG) == 0; ++waited)
            ::usleep(50000);
        // If the loop has already collected the child, this call returns -1 and status keeps the
        // exit code from before. A result of 0 means that the child is still running.
        if (::waitpid(child, &status, WNOHANG) == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ADD_FAILURE() << name << ": still waiting after 5 s";
            continue;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
    }
}

// The first byte that is neither printable nor a tab becomes the terminator, here the zero byte
// that ends the text: the text is read up to it, as any text ends at a zero byte.
TEST_F(SyntaxTest, ZeroByteBeforeTheFirstLineBreakEndsTheText) {
    // The length is passed because a string built from the bare literal would stop at the zero
    // byte. The 30 bytes include the literal's own closing zero.
    const std::string text("general: max_error = 4;\0junk\n", 30);
    const std::string path = WriteFile("zero.cfg", text);
    std::int32_t model = 0;
    ASSERT_EQ(cfg_ParseFile(0, &cfgt::kDict, path.c_str(), nullptr, &model), 0);
    EXPECT_EQ(cfg__Eol, '\0');
    const auto* general = Entity<cfgt::General>(model, cfgt::kGeneral);
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->max_error, 4);
}

TEST_F(SyntaxTest, FirstLineWithLettersBeyondAsciiIsAComment) {
    const std::string path =
        WriteFile("accents.cfg", "# R\xc3\xa9glages\ngeneral:\nmax_error = 4;\n");
    std::int32_t model = 0;
    ASSERT_EQ(cfg_ParseFile(0, &cfgt::kDict, path.c_str(), nullptr, &model), 0);
    const auto* general = Entity<cfgt::General>(model, cfgt::kGeneral);
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->max_error, 4);
    // Silence shows that the comment ran to the real end of its line; had it ended at the accented
    // letter, the rest of the word would have been read as a statement.
    EXPECT_EQ(Reports(), "");
}

TEST_F(SyntaxTest, WithoutAnyTerminatorLinesAreBlanks) {
    // Replaces the line feed that the fixture sets for texts in memory.
    cfg__Eol = '\0';
    cfg__EolLength = 0;
    EXPECT_EQ(ParseTables("p = 1;\nq = 2 3;\n"), 0);
    // The value read before the error is kept.
    EXPECT_EQ(Items("q"), "2");
    EXPECT_TRUE(Reported("Line #1"));
    // A "#" comment then runs to the end of the text.
    EXPECT_EQ(ParseTables("p = 1; # c\nq = 2;"), CFG_REPORTED);
}

TEST_F(SyntaxTest, LongNamesAreShortened) {
    const std::string name(100, 'x');
    EXPECT_EQ(ParseTables((name + " = 1;").c_str()), 0);
    // Of the 100 characters the first 79 are kept, and the parameter is found under that shortened
    // name.
    EXPECT_EQ(Items(std::string(79, 'x').c_str()), "1");
}

}  // namespace
