// Command streams: commands up to ";;" from a labelled area or a command file, with sub-command
// counts, quotes, comments, upper-casing, pushed texts and the trace directive.
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/sql.h"
#include "qdbfront/streams/tests/fixture.h"

using namespace streamtest;

namespace {

// Command texts come from labelled areas in arena storage or from files in dir. label() binds a
// text, copen_() opens a stream on it and next() takes one command at a time; what was bound and
// opened is remembered so that TearDown can undo it.
class CommandStreams : public StreamDir {
protected:
    // The order matters: streams are closed while the areas they read are still bound, and each
    // label is unbound before its storage is freed. The trace settings are global and go back to
    // level 0 on unit 6, so a directive in one test does not reach the next.
    void TearDown() override {
        for (const std::string& k : open_) {
            // The result is left unread, because a test may have closed the stream already.
            qdb::Dbca x;
            cclos(k.data(), &x, 19);
        }
        StreamDir::TearDown();
        for (auto& [label, a] : bound_) {
            qdb::Dbca x;
            dblabd(label.data(), &x, 18);
            host::arena_free(a);
        }
        qdb::areas().dbtrac.level = 0;
        qdb::areas().dbtrac.unit = 6;
        qdb::areas().dbctra.level = 0;
        qdb::areas().dbctra.unit = 6;
    }
    void label(std::string_view name, const std::string& text) {
        // The text is copied, so the caller's string may go away. The extra byte keeps the request
        // above zero for an empty text.
        const host::A32 a = host::arena_alloc(text.size() + 1);
        char* p = static_cast<char*>(host::ptr(a));
        std::memcpy(p, text.data(), text.size());
        // The colon takes one of the 18 places, which leaves 17 for the name.
        const std::string l = qdb::fixed(":" + std::string(name), 18);
        int n = static_cast<int>(text.size());
        qdb::Dbca x;
        dblabw(l.data(), p, &n, &x, 18);
        bound_.emplace_back(l, a);
    }
    // Failed opens are not recorded, so TearDown closes just what was opened. The outcome stays in
    // d, where a test can look at its parameters.
    int copen_(std::string_view name) {
        const std::string n = N(name);
        copen(n.data(), &d, 19);
        if (d.dbcod == 0) open_.push_back(n);
        return d.dbcod;
    }
    // The result code, the text with its closing ";;", and the number of sub-commands. The text
    // stays empty when the read fails.
    struct Cmd {
        int rc;
        std::string text;
        int nb;
    };
    Cmd next(std::string_view name) {
        Cmd c{0, "", 0};
        int ix = 0;
        rcdes(N(name).data(), base, &ix, &c.nb, &d, 19, 1);
        c.rc = d.dbcod;
        if (c.rc == 0) {
            // The position ix counts from 1 and points at a two-byte big-endian length, with the
            // text right after it. For ix = 1 the length is in base[0] and base[1], and the text
            // starts at base[2].
            const int len = static_cast<std::int16_t>(host::load_be16(base + ix - 1));
            c.text.assign(base + ix + 1, static_cast<std::size_t>(len));
        }
        return c;
    }
    // Padded label and storage of each bound area; both are needed to unbind and free it.
    std::vector<std::pair<std::string, host::A32>> bound_;
    std::vector<std::string> open_;
};

TEST_F(CommandStreams, CommandsFromALabelledArea) {
    // A ";;" inside quotes or a comment does not end a command, and quoted text keeps its case
    // while a comment is upper-cased. The first command has two sub-commands, split at the single
    // ";". The blanks and comment at the end form no command, so the third read gives 610.
    label("CMDS", "select a; from 'Mixed;;Case' t;;  insert \"q\" /* note ;; */ x;;   /* end */  ");
    ASSERT_EQ(copen_(":CMDS"), 0);
    Cmd c = next(":CMDS");
    EXPECT_EQ(c.rc, 0);
    EXPECT_EQ(c.text, "SELECT A; FROM 'Mixed;;Case' T;;");
    EXPECT_EQ(c.nb, 2);
    c = next(":CMDS");
    EXPECT_EQ(c.text, "  INSERT \"q\" /* NOTE ;; */ X;;");
    EXPECT_EQ(c.nb, 1);
    EXPECT_EQ(next(":CMDS").rc, 610);
    EXPECT_EQ(params(d), (std::vector<std::string>{"CMDS", num(0)}));
}

TEST_F(CommandStreams, UnfinishedTexts) {
    struct Case {
        const char* what;
        std::string text;
        int number;
    };
    for (const Case& c : {Case{"single semicolon at the end", "cmd;", 303}, Case{"open quote", "cmd 'abc;;", 306},
                          Case{"open comment", "cmd /* ;;", 306}, Case{"all blank", "   ", 610},
                          Case{"empty area", "", 610}}) {
        const std::string name = "U" + std::to_string(c.number) + std::string(c.what).substr(0, 3);
        label(name, c.text);
        // The open itself fails, since it already reads the first command; the error is therefore
        // reported under COPEN rather than by a later read.
        EXPECT_EQ(copen_(":" + name), c.number) << c.what;
        EXPECT_EQ(std::string(d.dbrtn, 8), "COPEN   ") << c.what;
        // A failed open must leave no unit marked as in use, or units would be lost with each
        // attempt.
        for (int u = qdb::streams::kUnitMin; u <= qdb::streams::kUnitMax; ++u)
            EXPECT_EQ(qdb::streams::reg().ifcopn[u], 0) << c.what;
    }
    // A "/" followed by ";;": the first ";" belongs to the "/", the second separates.
    label("SL", "a /;; b;;");
    ASSERT_EQ(copen_(":SL"), 0);
    const Cmd c = next(":SL");
    EXPECT_EQ(c.text, "A /;; B;;");
    EXPECT_EQ(c.nb, 2);
}

TEST_F(CommandStreams, CommandFileLinesJoinWithoutBlank) {
    // The line break adds nothing, so "select x" and "from t" run together as XFROM; a file that
    // needs a blank there must contain it. The line of 200 characters shows that long lines arrive
    // whole.
    write_file(dir / "CMD.TXT", "select x\nfrom t;;\n" + std::string(200, 'y') + ";;\n");
    ASSERT_EQ(copen_("CMD.TXT"), 0);
    Cmd c = next("CMD.TXT");
    EXPECT_EQ(c.text, "SELECT XFROM T;;");
    c = next("CMD.TXT");
    EXPECT_EQ(c.text, std::string(200, 'Y') + ";;");
    EXPECT_EQ(next("CMD.TXT").rc, 610);
    // For a file the second parameter is 3 here, with three lines in the file; the labelled area
    // above gave 0.
    EXPECT_EQ(params(d), (std::vector<std::string>{"CMD.TXT", num(3)}));
    // A missing command file.
    Capture quiet;
    EXPECT_EQ(copen_("NONE.TXT"), 560);
}

TEST_F(CommandStreams, TraceDirective) {
    // A directive is blanked out, not cut out, so the text around it keeps its position: "SET
    // TRACE ( 3 ) ;" leaves 17 blanks and "set trace ( 2, 12 ) ;" leaves 21. Its semicolon goes
    // with it and is not counted, hence two sub-commands and then one.
    label("TR", "x; SET TRACE ( 3 ) ; y;;  set trace ( 2, 12 ) ; z;;");
    ASSERT_EQ(copen_(":TR"), 0);
    Cmd c = next(":TR");
    EXPECT_EQ(c.text, "X; " + std::string(17, ' ') + " Y;;");
    EXPECT_EQ(c.nb, 2);
    EXPECT_EQ(qdb::areas().dbtrac.level, 3);
    qdb::areas().dbtrac.level = 0;
    {
        // The directive takes effect during this read, so trace lines may follow at once; the
        // capture takes them up.
        Capture quiet;
        c = next(":TR");
    }
    qdb::areas().dbtrac.level = 0;
    EXPECT_EQ(c.text, "  " + std::string(21, ' ') + " Z;;");
    EXPECT_EQ(c.nb, 1);
    // The second number of a directive is the output unit, set in both trace areas.
    EXPECT_EQ(qdb::areas().dbtrac.unit, 12);
    EXPECT_EQ(qdb::areas().dbctra.unit, 12);
}

// A directive inside a quoted text is the command's data: kept as written, the setting unchanged;
// the one after it, outside quotes, applies.
TEST_F(CommandStreams, TraceDirectiveInsideQuotesIsData) {
    label("LQ", "insert t 'SET TRACE ( 4 ) ;';;a \"SET TRACE ( 5 ) ;\" ; SET TRACE ( 3 ) ; b;;");
    ASSERT_EQ(copen_(":LQ"), 0);
    Cmd c = next(":LQ");
    EXPECT_EQ(c.rc, 0);
    EXPECT_EQ(c.text, "INSERT T 'SET TRACE ( 4 ) ;';;");
    EXPECT_EQ(c.nb, 1);
    // Still 0: the quoted directive did nothing, and the real one in the second command applies
    // when that command is read.
    EXPECT_EQ(qdb::areas().dbtrac.level, 0);
    {
        Capture quiet;
        c = next(":LQ");
    }
    EXPECT_EQ(c.text, "A \"SET TRACE ( 5 ) ;\" ; " + std::string(17, ' ') + " B;;");
    EXPECT_EQ(c.nb, 2);
    // 3 and not 5, so the directive in double quotes was passed over as well.
    EXPECT_EQ(qdb::areas().dbtrac.level, 3);
    qdb::areas().dbtrac.level = 0;
}

// A directive whose fixed fields would reach into a quoted text is not one, nor one inside a text
// with doubled quotes: the quoted text stays whole and the setting unchanged.
TEST_F(CommandStreams, DirectiveReachingIntoQuotesIsData) {
    struct Case {
        const char* text;
        const char* want;
    };
    int k = 0;
    // The first text shows the reach: "SET TRACE ( 3 )" takes 15 places, and the blank and
    // semicolon due in places 16 and 17 fall on the quote and the q. In the second the unit is
    // quoted; in the third the doubled quote does not close the text.
    for (const Case& c : {Case{"a SET TRACE ( 3 )'q';;", "A SET TRACE ( 3 )'q';;"},
                          Case{"a SET TRACE ( 3,'12' ) ;;", "A SET TRACE ( 3,'12' ) ;;"},
                          Case{"a 'it''s SET TRACE ( 3 ) ;';;", "A 'it''s SET TRACE ( 3 ) ;';;"}}) {
        SCOPED_TRACE(c.text);
        // A fresh label for each case, as the earlier streams stay open until TearDown.
        const std::string name = "LS" + std::to_string(++k);
        label(name, c.text);
        ASSERT_EQ(copen_(":" + name), 0);
        const Cmd got = next(":" + name);
        EXPECT_EQ(got.text, c.want);
        EXPECT_EQ(got.nb, 1);
        EXPECT_EQ(qdb::areas().dbtrac.level, 0);
        EXPECT_EQ(qdb::areas().dbtrac.unit, 6);
        qdb::areas().dbtrac.level = 0;
        qdb::areas().dbtrac.unit = 6;
    }
}

TEST_F(CommandStreams, PushedTextsAreReadFirst) {
    label("PU", "own one;; own two;;");
    ASSERT_EQ(copen_(":PU"), 0);
    EXPECT_EQ(next(":PU").text, "OWN ONE;;");  // the pending command
    // Push a text held in storage of the stream's caller.
    const std::string text = "pushed;;";
    const int kind = 0, len = static_cast<int>(text.size());
    int pos = 0, handle = 0;
    qdb::Dbca x;
    // Storage is allocated relative to base, and pos counts from 1, hence the - 1 in the copy.
    dbalte(base, &kind, &len, &pos, &handle, &x);
    std::memcpy(base + pos - 1, text.data(), text.size());
    wcdes(":PU", base, &pos, &handle, &len, &d, 3, 1);
    EXPECT_EQ(d.dbcod, 0);
    EXPECT_EQ(next(":PU").text, "PUSHED;;");
    // The stream's own text resumes where it was left, including the blank before "own two".
    EXPECT_EQ(next(":PU").text, " OWN TWO;;");
    EXPECT_EQ(next(":PU").rc, 610);
    // Ten levels at most.
    label("TEN", "own;;");
    ASSERT_EQ(copen_(":TEN"), 0);
    std::vector<int> handles;
    // The stream's own text takes one of the ten levels, so nine pushes succeed and the tenth
    // gives 640.
    for (int k = 1; k <= 10; ++k) {
        int p = 0, h = 0;
        dbalte(base, &kind, &len, &p, &h, &x);
        std::memcpy(base + p - 1, text.data(), text.size());
        wcdes(":TEN", base, &p, &h, &len, &d, 4, 1);
        if (k < 10) EXPECT_EQ(d.dbcod, 0) << k;
        else EXPECT_EQ(d.dbcod, 640);
        // A refused text stays with the caller, who frees it; the accepted ones are left to the
        // stream.
        if (d.dbcod != 0) dbdete(&h, &x);
    }
}

TEST_F(CommandStreams, RegistryFailures) {
    label("TWICE", "a;;");
    ASSERT_EQ(copen_(":TWICE"), 0);
    EXPECT_EQ(copen_(":TWICE"), 635);
    EXPECT_EQ(params(d), (std::vector<std::string>{"TWICE", num(2)}));
    EXPECT_EQ(copen_(":NOLABEL"), 840);
    EXPECT_EQ(next(":NOTOPEN").rc, 9980);
    qdb::Dbca x;
    cclos(N(":NOTOPEN").data(), &x, 19);
    EXPECT_EQ(x.dbcod, 9980);
    // Opened as a data stream, the name is known but of the wrong kind: 9880 instead of the 9980
    // for a name that is not open. open_ has no record of it, so the test closes it itself.
    ASSERT_EQ(open("DATA.STR", 2), 0);
    EXPECT_EQ(next("DATA.STR").rc, 9880);
    EXPECT_EQ(close("DATA.STR"), 0);
}

}  // namespace

namespace {

// The command streams' trace lines, by trace level: the entries but COPEN and the opens and
// closes of both kinds from 1, the registry after a failed read from 2, the label's area dumped
// from 3, COPEN from 5.
TEST_F(CommandStreams, EntriesAreTracedByLevel) {
    label("CMDS", "a;; b;;");
    write_file(dir / "CMD.TXT", "x;;\n");
    const auto name = [](const char* n) { return "-" + qdb::fixed(n, 18) + "-"; };
    // Each line stands with the lowest level that shows it, in order of output. Unit 15 comes back
    // for CMD.TXT because closing the first stream released it. The dumped area fills 100 columns,
    // 7 characters and 93 blanks, followed by its length.
    const std::vector<TraceLine> lines = {
        {5, " COPEN: CDDNME = " + name("CMDS")},
        {1, " ZOOPEN: CDDNAM = " + name("CMDS") + " ILUNIT = 15"},
        {3, " |a;; b;;|" + std::string(93, ' ') + "    7"},  // the label's area
        {1, " ZOOPEN: ILUNIT = 16 IRETCO = 0"},
        {5, " COPEN: ILUNIT = 15 DBCODE = 0"},
        {1, " RCDES: CDDNME = " + name("CMDS")},
        {1, " RCDES: ILUNIT = 15 DBCODE = 0"},
        {1, " RCDES: CDDNME = " + name("CMDS")},
        {1, " RCDES: ILUNIT = 15 DBCODE = 0"},
        {1, " RCDES: CDDNME = " + name("CMDS")},
        {1, " RCDES: ILUNIT = 15 DBCODE = 610"},
        {2, " WOROPR: FIN"},
        {1, " CCLOS: CDDNME = " + name("CMDS")},
        {1, " ZOCLOS: CDDNAM = " + name("CMDS") + " ILUNIT = 15"},
        {1, " ZOCLOS: ILUNIT = 15 IRETCO = 0"},
        {1, " CCLOS: ILUNIT = 15 DBCODE = 0"},
        {1, " RCDES: CDDNME = " + name("NONE")},
        {1, " RCDES: ILUNIT = 0 DBCODE = 9980"},
        {2, " WOROPR: FIN"},
        {5, " COPEN: CDDNME = " + name("CMD.TXT")},
        {1, " VOOPEN: CDDNAM = " + name("CMD.TXT") + " ILUNIT = 15"},
        {1, " VOOPEN: ILUNIT = 16 IRETCO = 0"},
        {5, " COPEN: ILUNIT = 15 DBCODE = 0"},
        {1, " CCLOS: CDDNME = " + name("CMD.TXT")},
        {1, " VOCLOS: CDDNAM = " + name("CMD.TXT") + " ILUNIT = 15"},
        {1, " VOCLOS: ILUNIT = 15 IRETCO = 0"},
        {1, " CCLOS: ILUNIT = 15 DBCODE = 0"},
    };
    for (int level : {0, 1, 2, 3, 5}) {
        qdb::areas().dbtrac.level = level;
        std::vector<std::string> got;
        {
            Capture out;
            ASSERT_EQ(copen_(":CMDS"), 0);
            EXPECT_EQ(next(":CMDS").text, "A;;");
            EXPECT_EQ(next(":CMDS").text, " B;;");
            EXPECT_EQ(next(":CMDS").rc, 610);
            qdb::Dbca x;
            cclos(N(":CMDS").data(), &x, 19);
            EXPECT_EQ(x.dbcod, 0);
            EXPECT_EQ(next(":NONE").rc, 9980);
            ASSERT_EQ(copen_("CMD.TXT"), 0);
            cclos(N("CMD.TXT").data(), &x, 19);
            EXPECT_EQ(x.dbcod, 0);
            // Both streams are closed by now, and the same names are opened again at the next
            // level.
            open_.clear();
            qdb::areas().dbtrac.level = 0;
            // Lines of other routines are dropped by their beginnings, so the comparison covers
            // just the entries in the table.
            got = lines_of(out.lines, {" COPEN", " RCDES", " WCDES", " CCLOS", " ZOOPEN", " ZOCLOS", " VOOPEN",
                                       " VOCLOS", " WOROPR: FIN", " |a;; b;;|"});
        }
        EXPECT_EQ(got, lines_at(lines, level)) << "level " << level;
    }
}

}  // namespace
