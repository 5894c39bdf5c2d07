// Journal files: written with their order check, read back record class by record class.
#include "qdbfront/streams/tests/fixture.h"

using namespace streamtest;

namespace {

using Journal = StreamDir;

// Writes journals in mode 4, reads them in mode 3, and compares files, result numbers and trace
// lines. A written journal holds a DIRP description, then DSOP data records up to the EDSO that
// ends the group, with HEAD and EOF put around them by the stream itself. The reader gives each
// record's class as a digit, strips the leading bytes and counts records with HEAD as number 1.
// Most reading tests build their file with framed, so they do not depend on the writer.
const std::string kDirp = "DIRP..description:;";
// The reader drops the first eight bytes of a DSOP record, so "DSOP....first" comes back as
// "first". For DIRP it drops six, and an EDSO record yields no bytes.
const std::string kDsop1 = "DSOP....first", kDsop2 = "DSOP....second", kEdso = "EDSO";

TEST_F(Journal, WrittenRecordByRecord) {
    ASSERT_EQ(open("J.JRN", 4), 0);
    int nocorl = 0;
    EXPECT_EQ(put_desc("J.JRN", kDirp + "ignored after the end", &nocorl), 0);
    // HEAD is record 1, so the first description is number 2.
    EXPECT_EQ(nocorl, 2);
    EXPECT_EQ(put_data("J.JRN", kDsop1), 0);
    // A description after a data record that does not end a group is refused.
    EXPECT_EQ(put_desc("J.JRN", kDirp), 9970);
    // The first 21 bytes of the last-record memory: the data record over the description.
    EXPECT_EQ(params(d), (std::vector<std::string>{"J.JRN", "DSOP....firsttion:;"}));
    EXPECT_EQ(close("J.JRN"), 9970);  // the stream stays open
    EXPECT_EQ(put_data("J.JRN", kDsop2), 0);
    // EDSO ends the group, and that is what lets the close below succeed after the earlier 9970.
    EXPECT_EQ(put_data("J.JRN", kEdso), 0);
    // Descriptor areas and rollback are refused on a journal with 9880. The file comparison below
    // shows that they wrote nothing.
    EXPECT_EQ(put_dbda("J.JRN", dbda(1, std::string(12, 'x'))), 9880);
    EXPECT_EQ(roll("J.JRN", 2), 9880);
    EXPECT_EQ(close("J.JRN"), 0);
    // Neither the refused calls nor the text after ":;" appear in the file.
    EXPECT_EQ(read_file(dir / "J.JRN"),
              framed("HEAD") + framed(kDirp) + framed(kDsop1) + framed(kDsop2) + framed(kEdso) + framed("EOF"));
}

TEST_F(Journal, RefusedDescriptions) {
    ASSERT_EQ(open("J.JRN", 4), 0);
    EXPECT_EQ(put_desc("J.JRN", "DIRX:;"), 9940);
    EXPECT_EQ(params(d), (std::vector<std::string>{"J.JRN", "DIRX"}));
    EXPECT_EQ(put_desc("J.JRN", "DIRP without an end"), 9930);
    EXPECT_EQ(params(d), (std::vector<std::string>{"J.JRN", num(0)}));
    // A description of 100 bytes whose ":;" begins at byte 40 is a record of 41 bytes.
    std::string hundred = "DIRP" + std::string(35, 'd') + ":;" + std::string(59, 'e');
    // The two refusals above do not spoil the journal: a valid description is still taken as its
    // first record.
    EXPECT_EQ(put_desc("J.JRN", hundred), 0);
    EXPECT_EQ(close("J.JRN"), 0);
    EXPECT_EQ(read_file(dir / "J.JRN"), framed("HEAD") + framed(hundred.substr(0, 41)) + framed("EOF"));
}

TEST_F(Journal, ReadBackByClass) {
    // Longer text after the HEAD tag is accepted when the journal is opened.
    write_file(dir / "J.JRN", framed("HEAD and more") + framed(kDirp) + framed(kDsop1) + framed(kDsop2) +
                                  framed(kEdso) + framed("EOF"));
    ASSERT_EQ(open("J.JRN", 3), 0);
    struct Want {
        char type;
        std::string bytes;
        int number;
    };
    // Numbers start at 2 because the open has already consumed HEAD. DIRP, DSOP, EDSO and EOF give
    // the classes 1 to 4.
    for (const Want& w : {Want{'1', "description:;", 2}, Want{'2', "first", 3}, Want{'2', "second", 4},
                          Want{'3', "", 5}, Want{'4', "", 6}}) {
        const Got g = read("J.JRN");
        ASSERT_EQ(g.rc, 0) << w.number;
        EXPECT_EQ(g.type, w.type);
        EXPECT_EQ(g.bytes, w.bytes);
        EXPECT_EQ(g.number, w.number);
    }
    // EOF was record 6. Reading past it fails with 610, and the reported number still moves on
    // with each attempt, to 7 and then 8.
    EXPECT_EQ(read("J.JRN").rc, 610);
    EXPECT_EQ(params(d), (std::vector<std::string>{"J.JRN", num(7)}));
    EXPECT_EQ(read("J.JRN").rc, 610);
    EXPECT_EQ(params(d)[1], num(8));
    // A "DSOP" record read again; the description cannot be.
    Got g = read("J.JRN", 3);
    EXPECT_EQ(g.rc, 0);
    EXPECT_EQ(g.bytes, "first");
    EXPECT_EQ(g.number, 3);
    EXPECT_EQ(read("J.JRN").bytes, "second");
    EXPECT_EQ(read("J.JRN", 4).bytes, "second");  // still in the buffer
    // Record 2 is the DIRP description, which may be read in sequence but not asked for by number.
    EXPECT_EQ(read("J.JRN", 2).rc, 9910);
    EXPECT_EQ(close("J.JRN"), 0);
}

TEST_F(Journal, LongRecordsAndDamagedFiles) {
    const std::string big = "DSOP" + std::string(96, 'b');
    write_file(dir / "J.JRN", framed("HEAD") + framed(big) + framed("DIRP") + framed("XYZW"));
    ASSERT_EQ(open("J.JRN", 3), 0);
    EXPECT_EQ(read("J.JRN").bytes, big.substr(8));
    // The record is 100 bytes long, so the unit's buffer must have grown to hold it. The only open
    // stream sits on the lowest unit.
    EXPECT_EQ(qdb::streams::reg().ilbufr[qdb::streams::kUnitMin], 168);
    EXPECT_EQ(read("J.JRN").rc, 660);  // "DIRP" too short to carry data
    // The failure on record 3 does not stop the reader: it goes on to record 4, whose unknown tag
    // gives the same 660 and is named in the parameters.
    EXPECT_EQ(read("J.JRN").rc, 660);
    EXPECT_EQ(params(d), (std::vector<std::string>{"J.JRN", num(4), "XYZW"}));
    EXPECT_EQ(close("J.JRN"), 0);

    struct Case {
        const char* what;
        std::string bytes;
        int number;
    };
    // The truncated case keeps six bytes: a length of 4 and then just "HE". That is a broken
    // record, 530, whereas the "short" case is a whole record without the full tag, 625.
    for (const Case& c : {Case{"empty", "", 615}, Case{"stream file", framed(header()), 625},
                          Case{"short", framed("HE"), 625}, Case{"truncated", framed("HEAD").substr(0, 6), 530}}) {
        write_file(dir / "J.JRN", c.bytes);
        EXPECT_EQ(open("J.JRN", 3), c.number) << c.what;
        EXPECT_EQ(close("J.JRN"), 0) << c.what;  // the entry stays until it is closed
    }
}

TEST_F(Journal, TracedByLevel) {
    // A stream file's header stands in a journal's place, so that opening it fails with 625 and
    // dumps the tag it found.
    write_file(dir / "H.JRN", framed(header()));
    // Dumps show these bytes as they are.
    const std::string kDesc = "DIRP..JOURNAL:;", kData = "DSOP....FIRST", kEnd = "EDSO.END";
    const auto name = [](const char* n) { return "-" + qdb::fixed(n, 18) + "-"; };
    // A line of the dump of the given bytes.
    const auto dumped = [](const std::string& s) {
        return " |" + s + "|" + std::string(100 - s.size(), ' ') + num(static_cast<long long>(s.size())).substr(6);
    };
    // Each entry carries the lowest level that shows it. Level 2 adds the length and class of each
    // record read successfully: "DIRP..JOURNAL:;" loses six of its 15 bytes, which gives ILXXXX =
    // 9. Failed reads have no such line.
    const std::vector<TraceLine> lines = {
        {1, " JOOPEN: CDDNAM = " + name("J.JRN") + " ILUNIT = 15"},
        {1, " JOOPEN: IRETCO = 0 ILUNIT = 15"},
        {1, " JODESC: ILUNIT = 15"},
        {1, " JODESC: IRETCO = 0 IPOSFC = 2"},
        {1, " JODATA: ILUNIT = 15 ILINDT = 13"},
        {1, " JODATA: IRETCO = 0 IPOSFC = 3"},
        {1, " JODESC: ILUNIT = 15"},
        {1, " JODESC: IRETCO = 9970 IPOSFC = 3"},
        {1, " JODATA: ILUNIT = 15 ILINDT = 8"},
        {1, " JODATA: IRETCO = 0 IPOSFC = 4"},
        {1, " JOCLOS: ILUNIT = 15"},
        {1, " JOCLOS: IRETCO = 0"},
        {1, " HOOPEN: CDDNAM = " + name("J.JRN") + " ILUNIT = 15"},
        {1, " HOOPEN: IRETCO = 0 ILUNIT = 15"},
        {1, " HOXXXX: ILUNIT = 15 NOCORI = 0"},
        {2, " HOXXXX: ILXXXX = 9 CTYPEN = -1-"},
        {1, " HOXXXX: IRETCO = 0 IPOSFC = 2"},
        {1, " HOXXXX: ILUNIT = 15 NOCORI = 0"},
        {2, " HOXXXX: ILXXXX = 5 CTYPEN = -2-"},
        {1, " HOXXXX: IRETCO = 0 IPOSFC = 3"},
        {1, " HOXXXX: ILUNIT = 15 NOCORI = 0"},
        {2, " HOXXXX: ILXXXX = 0 CTYPEN = -3-"},
        {1, " HOXXXX: IRETCO = 0 IPOSFC = 4"},
        {1, " HOXXXX: ILUNIT = 15 NOCORI = 0"},
        {2, " HOXXXX: ILXXXX = 0 CTYPEN = -4-"},
        {1, " HOXXXX: IRETCO = 0 IPOSFC = 5"},
        {1, " HOXXXX: ILUNIT = 15 NOCORI = 0"},
        {1, " HOXXXX: IRETCO = 610 IPOSFC = 6"},
        {1, " HOXXXX: ILUNIT = 15 NOCORI = 2"},
        {1, " HOXXXX: 9910, CBUFER = "},
        {1, "+"},
        {1, dumped(kDesc)},
        {1, " HOXXXX: IRETCO = 9910 IPOSFC = 5"},
        {1, " HOCLOS: ILUNIT = 15"},
        {1, " HOCLOS: IRETCO = 0"},
        {1, " HOOPEN: CDDNAM = " + name("H.JRN") + " ILUNIT = 15"},
        {1, " HOOPEN: 625, CBUFER = "},
        {1, "+"},
        {1, dumped("HIXF")},
        {1, " HOOPEN: IRETCO = 625 ILUNIT = 15"},
        {1, " HOCLOS: ILUNIT = 15"},
        {1, " HOCLOS: IRETCO = 0"},
    };
    // Level 0 expects an empty list. Mode 4 starts J.JRN afresh, so the same calls give the same
    // record numbers at each level.
    for (int level : {0, 1, 2}) {
        qdb::areas().dbtrac.level = level;
        std::vector<std::string> got;
        {
            Capture out;
            ASSERT_EQ(open("J.JRN", 4), 0);
            EXPECT_EQ(put_desc("J.JRN", kDesc), 0);
            EXPECT_EQ(put_data("J.JRN", kData), 0);
            EXPECT_EQ(put_desc("J.JRN", kDesc), 9970);
            EXPECT_EQ(put_data("J.JRN", kEnd), 0);
            EXPECT_EQ(close("J.JRN"), 0);
            ASSERT_EQ(open("J.JRN", 3), 0);
            for (char type : {'1', '2', '3', '4'}) EXPECT_EQ(read("J.JRN").type, type);
            EXPECT_EQ(read("J.JRN").rc, 610);
            EXPECT_EQ(read("J.JRN", 2).rc, 9910);
            EXPECT_EQ(close("J.JRN"), 0);
            EXPECT_EQ(open("H.JRN", 3), 625);
            EXPECT_EQ(close("H.JRN"), 0);
            // Tracing is switched off before the lines are examined, so nothing later in the test
            // or its teardown is traced.
            qdb::areas().dbtrac.level = 0;
            // Our lines, and the first line of a dump right after one of them.
            got = lines_of(out.lines, {" JO", " HO"});
            auto from = got.begin();
            // lines_of has reduced a dump's heading to "+" and dropped its rows. For each message
            // at i the heading is at i + 1 and the first row at i + 2, so that row is put back
            // behind the "+".
            for (std::size_t i = 0; i + 2 < out.lines.size(); ++i) {
                if (!out.lines[i].ends_with("CBUFER = ")) continue;
                from = std::find(from, got.end(), out.lines[i]);
                ASSERT_TRUE(got.end() - from >= 2) << out.lines[i];
                // insert invalidates the old iterators, so from takes its result. The next search
                // then starts at the inserted row, and a repeated message matches its own later
                // occurrence.
                from = got.insert(from + 2, out.lines[i + 2]);
            }
        }
        EXPECT_EQ(got, lines_at(lines, level)) << "level " << level;
    }
}

}  // namespace
