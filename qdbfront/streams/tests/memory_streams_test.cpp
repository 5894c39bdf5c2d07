// Memory streams on labels: the area's records byte for byte, the room rule, the order, the
// roll-back, appending, and reading back both versions in place.
#include "qdbfront/sql/sql.h"
#include "qdbfront/streams/tests/fixture.h"

using namespace streamtest;

namespace {

class MemoryStreams : public StreamDir {
protected:
    // The labels are unbound before their areas are freed, so that no label is left pointing at
    // freed storage. A label bound twice or already unbound by its test comes round again here,
    // which is why the result in x is not looked at.
    void TearDown() override {
        StreamDir::TearDown();
        for (auto& [label, a] : bound_) {
            qdb::Dbca x;
            dblabd(label.data(), &x, 18);
            host::arena_free(a);
        }
    }
    // Binds the label ":name" to a new area of n bytes in host storage.
    char* bind(std::string_view name, int n) {
        const host::A32 a = host::arena_alloc(static_cast<std::size_t>(n));
        char* p = static_cast<char*>(host::ptr(a));
        std::memset(p, '~', static_cast<std::size_t>(n));
        const std::string label = qdb::fixed(":" + std::string(name), 18);
        qdb::Dbca x;
        dblabw(label.data(), p, &n, &x, 18);
        bound_.emplace_back(label, a);
        return p;
    }
    // One entry for each call of bind, not for each label, so that every area is freed even when a
    // label has moved on.
    std::vector<std::pair<std::string, host::A32>> bound_;
};

const std::string kDescMemoryStreams = desc("columns of the result");
const std::string kShortDesc = desc("cols");  // length word 12: written, but refused by an appending open
// Rows written in this format carry their own length, so a row such as "row one" need not match
// the 3 given here.
const std::string kDbdaMemoryStreams = dbda(3, std::string(16, 's'));
// A row is a four-byte big-endian length, the five characters "D    " and the bytes, so it takes 9
// + n; the length word counts the bytes alone.
std::string mem_row(const std::string& r) { return be32(static_cast<std::int32_t>(r.size())) + "D    " + r; }
// The trailer is 21 bytes: 13 of prefix, the four-letter tag and a length word that holds 21.
const std::string kTrailer = "AQLMAPIV01R02TRAI" + be32(21);

TEST_F(MemoryStreams, AreaHoldsTheRecordsByteForByte) {
    char* area = bind("MEM", 400);
    ASSERT_EQ(open(":MEM", 2), 0);
    int nocorl = 0;
    EXPECT_EQ(put_desc(":MEM", kDescMemoryStreams, &nocorl), 0);
    // The number given back is the offset of the record in the area; the first one follows the
    // header of 42 bytes.
    EXPECT_EQ(nocorl, 42);
    EXPECT_EQ(put_dbda(":MEM", kDbdaMemoryStreams), 0);
    EXPECT_EQ(put_data(":MEM", "row one"), 0);
    EXPECT_EQ(put_data(":MEM", std::string(30, 'z')), 0);
    int ildstr = 0;
    EXPECT_EQ(close(":MEM", &ildstr), 0);
    const std::string body = app(kDescMemoryStreams) + app(kDbdaMemoryStreams) + mem_row("row one") + mem_row(std::string(30, 'z')) + kTrailer;
    ASSERT_EQ(ildstr, 42 + static_cast<int>(body.size()));
    const std::string got(area, static_cast<std::size_t>(ildstr));
    // The header is compared in two pieces; its bytes 20 to 33 are left out of the comparison.
    EXPECT_EQ(got.substr(0, 20), "HIXF    QLMAPIV01R02");
    EXPECT_EQ(got.substr(34, 8), "    0N  ");
    EXPECT_EQ(got.substr(42), body);
    EXPECT_EQ(area[ildstr], '~');  // nothing after the trailer is touched

    ASSERT_EQ(open(":MEM", 1), 0);
    struct Want {
        char type;
        std::string bytes;
        int offset;
    };
    // The offsets add up what lies before each record: 13 bytes of prefix for the description and
    // for the descriptor area, and 9 + 7 = 16 for the row "row one".
    for (const Want& w : {Want{'A', kDescMemoryStreams, 42}, Want{'A', kDbdaMemoryStreams, 42 + 13 + static_cast<int>(kDescMemoryStreams.size())},
                          Want{'D', "row one", 42 + 26 + static_cast<int>(kDescMemoryStreams.size() + kDbdaMemoryStreams.size())},
                          Want{'D', std::string(30, 'z'), 42 + 26 + 16 + static_cast<int>(kDescMemoryStreams.size() + kDbdaMemoryStreams.size())}}) {
        const Got g = read(":MEM");
        ASSERT_EQ(g.rc, 0);
        EXPECT_EQ(g.type, w.type);
        EXPECT_EQ(g.bytes, w.bytes);
        EXPECT_EQ(g.number, w.offset);
    }
    EXPECT_EQ(read(":MEM").rc, 610);
    // The end is reported again on a further read; the stream stays open and can still be
    // positioned by an offset.
    EXPECT_EQ(read(":MEM").rc, 610);
    // A description again by its offset; the next read follows it.
    EXPECT_EQ(read(":MEM", 42).bytes, kDescMemoryStreams);
    EXPECT_EQ(read(":MEM").bytes, kDbdaMemoryStreams);
    // An offset must be the start of a record: 43 lies inside the description and 100000 beyond
    // the area, and both give 9910. An offset together with the request for the next description
    // is refused with 9900.
    EXPECT_EQ(read(":MEM", 43).rc, 9910);
    EXPECT_EQ(read(":MEM", 42, true).rc, 9900);
    EXPECT_EQ(read(":MEM", 100000).rc, 9910);
    EXPECT_EQ(close(":MEM"), 0);
}

TEST_F(MemoryStreams, RoomRule) {
    // An empty stream needs 42 bytes of header and 21 of trailer, so 62 is one byte short and 63
    // is just enough.
    bind("SMALL", 62);
    EXPECT_EQ(open(":SMALL", 2), 825);
    EXPECT_EQ(params(d), (std::vector<std::string>{"SMALL", num(0), num(62), num(42)}));
    bind("EXACT", 63);
    ASSERT_EQ(open(":EXACT", 2), 0);
    int ildstr = 0;
    EXPECT_EQ(close(":EXACT", &ildstr), 0);
    EXPECT_EQ(ildstr, 63);
    // A description of L bytes fits while 42 + L + 34 <= the area; a row while 42 + 13 + 8 + n + 30 <= it.
    bind("ROOM", 42 + 20 + 34);
    ASSERT_EQ(open(":ROOM", 2), 0);
    // The area has 96 bytes. Thirteen characters make a description of 21 bytes, and 42 + 21 + 34
    // = 97 does not fit; with twelve the sum is exactly 96. The 34 are the record's own prefix of
    // 13 and the 21 kept free for the trailer.
    EXPECT_EQ(put_desc(":ROOM", desc(std::string(13, 'x'))), 825);
    EXPECT_EQ(put_desc(":ROOM", desc(std::string(12, 'x'))), 0);
    // Even one byte of row would need 75 + 9 + 1 + 21 = 106 bytes. The refusal leaves the stream
    // usable, and the close still finds the room reserved for its trailer.
    EXPECT_EQ(put_data(":ROOM", "a"), 825);
    EXPECT_EQ(close(":ROOM", &ildstr), 0);
    EXPECT_EQ(ildstr, 42 + 20 + 13 + 21);
}

TEST_F(MemoryStreams, ALabelEnlargedBetweenRecordsTakesTheRecordThatDidNotFit) {
    const int small = 42 + 20 + 34;
    const char* before = bind("GROW", small);
    ASSERT_EQ(open(":GROW", 2), 0);
    const std::string d = desc(std::string(12, 'x'));
    EXPECT_EQ(put_desc(":GROW", d), 0);
    // The row needs 75 + 109 + 21 = 205 bytes against the 96 of the first area.
    EXPECT_EQ(put_data(":GROW", std::string(100, 'r')), 825);
    // The label bound anew to a larger area that holds what was written.
    char* after = bind("GROW", 400);
    // The new area starts out as '~' only, so the header and description must be brought over
    // before the writing goes on at offset 75.
    std::memcpy(after, before, small);
    EXPECT_EQ(put_data(":GROW", std::string(100, 'r')), 0);
    int ildstr = 0;
    EXPECT_EQ(close(":GROW", &ildstr), 0);
    const std::string body = app(d) + mem_row(std::string(100, 'r')) + kTrailer;
    ASSERT_EQ(ildstr, 42 + static_cast<int>(body.size()));
    EXPECT_EQ(std::string(after + 42, body.size()), body);
    // Behind the header and the 33 bytes of the description record, the first area still holds its
    // fill: the refused row left no part of itself there, and the later one went to the new area
    // alone.
    EXPECT_EQ(std::string(before + 42 + 33, small - 42 - 33), std::string(small - 42 - 33, '~'));
}

TEST_F(MemoryStreams, ALabelEnlargedBeforeARollBackIsReadWhereItNowLies) {
    const int small = 42 + 20 + 34;
    char* before = bind("GROWR", small);
    ASSERT_EQ(open(":GROWR", 2), 0);
    int nocorl = 0;
    EXPECT_EQ(put_desc(":GROWR", desc(std::string(12, 'x')), &nocorl), 0);
    EXPECT_EQ(put_data(":GROWR", std::string(100, 'r')), 825);
    char* after = bind("GROWR", 400);
    std::memcpy(after, before, small);
    // With the old bytes wiped, a roll-back that looked for the description at its former address
    // would find no record there.
    std::memset(before, '~', small);  // the storage given up, taken by something else
    EXPECT_EQ(roll(":GROWR", nocorl), 600);  // the roll-back's own success code
    // The roll-back leaves the stream ready for a normal close, with the trailer going to the area
    // now bound.
    EXPECT_EQ(close(":GROWR"), 0);
}

TEST_F(MemoryStreams, ALabelNoLongerBoundTakesNoRecord) {
    char* area = bind("GONE", 400);
    ASSERT_EQ(open(":GONE", 2), 0);
    EXPECT_EQ(put_desc(":GONE", kDescMemoryStreams), 0);
    const std::string label = qdb::fixed(":GONE", 18);
    qdb::Dbca x;
    dblabd(label.data(), &x, 18);
    ASSERT_EQ(x.dbcod, 0);
    // The copy is taken after the label is unbound, so the comparison at the end proves that none
    // of the refused calls, the close included, wrote to the area.
    const std::string kept(area, 400);
    EXPECT_EQ(put_data(":GONE", "row"), 840);
    EXPECT_EQ(put_desc(":GONE", kDescMemoryStreams), 840);
    EXPECT_EQ(put_dbda(":GONE", kDbdaMemoryStreams), 840);
    EXPECT_EQ(roll(":GONE", 42), 840);
    EXPECT_EQ(close(":GONE"), 840);
    EXPECT_EQ(std::string(area, 400), kept);
    // The close freed the entry.
    EXPECT_EQ(put_data(":GONE", "row"), 9980);
}

TEST_F(MemoryStreams, OrderRollBackAndRefusals) {
    bind("ORD", 500);
    ASSERT_EQ(open(":ORD", 2), 0);
    // A stream must begin with a description; neither a descriptor area nor a row may come first.
    EXPECT_EQ(put_dbda(":ORD", kDbdaMemoryStreams), 9970);
    EXPECT_EQ(put_data(":ORD", "r"), 9970);
    int first = 0, second = 0;
    EXPECT_EQ(put_desc(":ORD", kDescMemoryStreams, &first), 0);
    EXPECT_EQ(put_desc(":ORD", kDescMemoryStreams, &second), 0);  // two descriptions in a row
    EXPECT_EQ(put_dbda(":ORD", kDbdaMemoryStreams), 0);
    EXPECT_EQ(close(":ORD"), 9970);  // after a descriptor area: refused, and the entry freed
    EXPECT_EQ(close(":ORD"), 9980);
    ASSERT_EQ(open(":ORD", 2), 0);
    EXPECT_EQ(put_desc(":ORD", kDescMemoryStreams, &first), 0);
    // A row may follow a description directly, without a descriptor area between them, but after a
    // row no descriptor area is accepted.
    EXPECT_EQ(put_data(":ORD", "r1"), 0);
    EXPECT_EQ(put_dbda(":ORD", kDbdaMemoryStreams), 9970);
    EXPECT_EQ(put_data(":ORD", ""), 9950);
    // A roll-back needs the start of a record, so one byte further on gives 9910, while an offset
    // far beyond what has been written has its own code, 9960.
    EXPECT_EQ(roll(":ORD", first + 1), 9910);
    EXPECT_EQ(roll(":ORD", 10000), 9960);
    EXPECT_EQ(roll(":ORD", first), 600);
    int again = 0;
    EXPECT_EQ(put_desc(":ORD", desc("new"), &again), 0);
    // The next record takes the place of the one rolled back to, so its offset is the same again.
    EXPECT_EQ(again, first);
    EXPECT_EQ(close(":ORD"), 0);
    EXPECT_EQ(open(":NOLABEL", 2), 840);
    EXPECT_EQ(open(":NOLABEL", 1), 840);
    // No unit may stay taken, neither by the close that was refused nor by the opens that found no
    // label.
    for (int u = qdb::streams::kUnitMin; u <= qdb::streams::kUnitMax; ++u) EXPECT_EQ(qdb::streams::reg().ifcopn[u], 0);
}

TEST_F(MemoryStreams, AppendingTurnsTheTrailerIntoAMark) {
    char* area = bind("APP", 600);
    ASSERT_EQ(open(":APP", 2), 0);
    EXPECT_EQ(put_desc(":APP", kDescMemoryStreams), 0);
    EXPECT_EQ(put_data(":APP", "one"), 0);
    int ildstr = 0;
    EXPECT_EQ(close(":APP", &ildstr), 0);
    const int first_end = ildstr;
    ASSERT_EQ(open(":APP", 2, true), 0);
    EXPECT_EQ(close(":APP"), 9970);  // a close straight after the appending open; no trailer is written
    // The trailer began 21 bytes before the old end and its tag stands 13 bytes into it. The
    // appending open has changed TRAI to APPE there, so the area now has no trailer.
    EXPECT_EQ(std::string(area + first_end - 21 + 13, 4), "APPE");
    // Putting the tag back gives the area a trailer again, without which the next appending open
    // would be refused.
    std::memcpy(area + first_end - 21 + 13, "TRAI", 4);
    ASSERT_EQ(open(":APP", 2, true), 0);
    int nocorl = 0;
    EXPECT_EQ(put_desc(":APP", kDescMemoryStreams, &nocorl), 0);
    // With the 29-byte description the first stream ends at 117 and its trailer starts at 96. The
    // mark covers 96 to 129, so the appended description starts at 130.
    EXPECT_EQ(nocorl, first_end - 21 + 34);  // the mark spans 34 bytes
    EXPECT_EQ(put_data(":APP", "two"), 0);
    EXPECT_EQ(close(":APP", &ildstr), 0);
    EXPECT_EQ(std::string(area + first_end - 21 + 13, 4), "APPE");
    ASSERT_EQ(open(":APP", 1), 0);
    // Reading passes over the mark without reporting it, so both parts appear as one stream.
    EXPECT_EQ(read(":APP").bytes, kDescMemoryStreams);
    EXPECT_EQ(read(":APP").bytes, "one");
    EXPECT_EQ(read(":APP").bytes, kDescMemoryStreams);
    EXPECT_EQ(read(":APP").bytes, "two");
    EXPECT_EQ(read(":APP").rc, 610);
    EXPECT_EQ(close(":APP"), 0);
}

TEST_F(MemoryStreams, AppendingChecksTheArea) {
    struct Case {
        const char* what;
        std::string bytes;
        int number;
    };
    const std::string h = header();
    // Each area is just as long as its bytes. In the last case the trailer at 42 would have to
    // become a mark of 34 bytes, which needs 76 where there are 63. The old version is refused
    // here although it can be read.
    const std::vector<Case> cases = {
        {"short area", h.substr(0, 41), 625},
        {"old version", header("V01R01") + kTrailer, 625},
        {"description length below 21", h + app(kShortDesc) + kTrailer, 650},
        {"foreign tag", h + app("HEAD" + be32(21) + std::string(13, ' ')) + kTrailer, 660},
        {"foreign kind", h + "Z" + std::string(30, ' '), 660},
        {"row length 0", h + app(kDescMemoryStreams) + be32(0) + "D    " + kTrailer, 670},
        {"row past the end", h + app(kDescMemoryStreams) + be32(1000) + "D    " + kTrailer, 615},
        {"no trailer", h + app(kDescMemoryStreams), 615},
        {"no room for the mark", h + kTrailer, 825},
    };
    for (const Case& c : cases) {
        char* area = bind("CHK", static_cast<int>(c.bytes.size()));
        std::memcpy(area, c.bytes.data(), c.bytes.size());
        EXPECT_EQ(open(":CHK", 2, true), c.number) << c.what;
        // A refused appending open must leave the area as it was and give its unit back, whatever
        // record it had reached.
        EXPECT_EQ(std::string(area, c.bytes.size()), c.bytes) << c.what;
        EXPECT_EQ(qdb::streams::reg().ifcopn[qdb::streams::kUnitMin], 0) << c.what;
    }
}

TEST_F(MemoryStreams, ReadingDamagedAreasNeverLooksBeyondThem) {
    struct Case {
        const char* what;
        std::string bytes;
        int open_rc;
        int read_rc;
    };
    const std::string h = header();
    // Only the header is judged by the open; damage behind it shows at the read that meets it.
    // Where the open is refused, the read code is not used.
    const std::vector<Case> cases = {
        {"41 bytes", h.substr(0, 41), 625, 0},
        {"unknown version", header("V03R00") + kTrailer, 625, 0},
        {"header and trailer", h + kTrailer, 0, 610},
        {"no trailer", h, 0, 615},
        {"application record cut", h + "AQLMAPIV01", 0, 615},
        {"row past the end", h + be32(500) + "D    abc", 0, 615},
        {"row length 0", h + be32(0) + "D    " + kTrailer, 0, 670},
        {"length word 0", h + app("DESC" + be32(0)) + kTrailer, 0, 650},
        {"description past the end", h + app("DESC" + be32(5000)) + kTrailer, 0, 615},
        {"foreign record", h + std::string(30, 'q'), 0, 660},
    };
    for (const Case& c : cases) {
        // The area is exactly the bytes given, so that any look beyond it is seen by the sanitizers.
        char* area = bind("BAD", static_cast<int>(c.bytes.size()));
        std::memcpy(area, c.bytes.data(), c.bytes.size());
        ASSERT_EQ(open(":BAD", 1), c.open_rc) << c.what;
        if (c.open_rc != 0) continue;
        Got g;
        // Good records before the damage are passed over; the loop stops at the first code other
        // than 0, and the bound of five keeps a stream that never ends from hanging the test.
        for (int k = 0; k < 5 && (g = read(":BAD")).rc == 0; ++k) {
        }
        EXPECT_EQ(g.rc, c.read_rc) << c.what;
        EXPECT_EQ(close(":BAD"), 0);
    }
}

TEST_F(MemoryStreams, OldVersionRowsTakeTheCountOfTheirDescriptorArea) {
    // Rows of this version have no length word, just "D    " and the bytes. Their length comes
    // from the descriptor area before them, here 4, which is how "abcd" and "efgh" are told apart.
    const std::string bytes = header("V01R01") + app(kDescMemoryStreams) + app(dbda(4, std::string(12, 'x'))) + "D    abcd" +
                              "D    efgh" + kTrailer;
    char* area = bind("OLD", static_cast<int>(bytes.size()));
    std::memcpy(area, bytes.data(), bytes.size());
    ASSERT_EQ(open(":OLD", 1), 0);
    EXPECT_EQ(read(":OLD").bytes, kDescMemoryStreams);
    EXPECT_EQ(read(":OLD").type, 'A');
    Got g = read(":OLD");
    EXPECT_EQ(g.type, 'D');
    EXPECT_EQ(g.bytes, "abcd");
    EXPECT_EQ(read(":OLD").bytes, "efgh");
    EXPECT_EQ(read(":OLD").rc, 610);
    EXPECT_EQ(read(":OLD", 42).bytes, kDescMemoryStreams);
    EXPECT_EQ(read(":OLD", 0, true).rc, 610);  // no further description
    EXPECT_EQ(close(":OLD"), 0);
}

}  // namespace

namespace {

// The memory input stream's own trace lines, by trace level: open and close from 1, every read
// and every exit from 2, and the bound labels after a failed look-up.
TEST_F(MemoryStreams, ReadingIsTracedByLevel) {
    const std::string bytes = header() + app(kDescMemoryStreams) + mem_row("abc") + kTrailer;
    char* area = bind("TRC", static_cast<int>(bytes.size()));
    std::memcpy(area, bytes.data(), bytes.size());
    const auto lines_at = [&](int level) {
        // The level is global, so it is set for this run only and put back to 0 before the lines
        // are sorted out.
        qdb::areas().dbtrac.level = level;
        Capture out;
        EXPECT_EQ(open(":TRC", 1), 0);
        EXPECT_EQ(read(":TRC").type, 'A');
        // The request for the next description passes over the row "abc" and ends at the trailer.
        EXPECT_EQ(read(":TRC", 0, true).rc, 610);
        EXPECT_EQ(close(":TRC"), 0);
        EXPECT_EQ(open(":NOSUCH", 1), 840);
        qdb::areas().dbtrac.level = 0;
        std::vector<std::string> ours;
        for (const std::string& l : out.lines)
            if (l.starts_with(" CS")) ours.push_back(l);
        return ours;
    };
    EXPECT_TRUE(lines_at(0).empty());
    const std::vector<std::string> one = lines_at(1);
    ASSERT_EQ(one.size(), 3u);
    EXPECT_TRUE(one[0].starts_with(" CSOPEN: CDDNAM = -TRC               - ILUNIT = ")) << one[0];
    EXPECT_TRUE(one[1].starts_with(" CSCLOS: ILUNIT = ")) << one[1];
    EXPECT_TRUE(one[2].starts_with(" CSOPEN: CDDNAM = -NOSUCH")) << one[2];
    const std::vector<std::string> two = lines_at(2);
    // These are beginnings of lines, since the unit number is not fixed here; the two checks after
    // the loop look at the ends, where the second read shows its request for a description as T.
    const std::vector<std::string> want = {
        " CSOPEN: CDDNAM = -TRC",
        " CSOPEN: IRETCO = 0",
        " CSXXXX: ILUNIT = ",
        " CSXXXX: IRETCO = 0 ILXXXX = " + std::to_string(kDescMemoryStreams.size()) + " CTYPEN = -A-",
        " CSXXXX: ILUNIT = ",
        " CSXXXX: IRETCO = 610",
        " CSCLOS: ILUNIT = ",
        " CSCLOS: ILDSTR = 0 IRETCO = 0",
        " CSOPEN: CDDNAM = -NOSUCH",
        " CSOPEN: MAXLAB = 200",
        " CSOPEN: LABEL = -:TRC              -",
        " CSOPEN: IRETCO = 840",
    };
    ASSERT_EQ(two.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_TRUE(two[i].starts_with(want[i])) << two[i];
    EXPECT_TRUE(two[2].ends_with(" NOCORI = 0 LPRMSQ = F")) << two[2];
    EXPECT_TRUE(two[4].ends_with(" NOCORI = 0 LPRMSQ = T")) << two[4];
}

}  // namespace

namespace {

// The memory output stream's own trace lines, by trace level: the open and the writers (with the
// first bytes of the record given) from 1; the close, every exit and the bound labels after a
// failed look-up from 2; the data rows passed over by an appending open from 3.
TEST_F(MemoryStreams, WritingIsTracedByLevel) {
    bind("MOUT", 400);
    // Header, description and descriptor area with 13 bytes of prefix each, the row "row" with 9
    // before its 3 bytes, and the trailer.
    const int size = 42 + 13 + static_cast<int>(kDescMemoryStreams.size()) + 13 + static_cast<int>(kDbdaMemoryStreams.size()) + 9 + 3 + 21;
    const auto opened = [](const char* name, const char* append) {
        return " ASOPEN: CDDNAM = -" + qdb::fixed(name, 18) + "- ILUNIT = 15 LAPPEN = " + append;
    };
    // One list serves all levels: each line carries the lowest level at which it appears. Unit 15
    // throughout relies on each close giving the unit back before the next open.
    const std::vector<TraceLine> lines = {
        {1, opened("MOUT", "F")},
        {2, " ASOPEN: IRETCO = 0 ILUNIT = 15"},
        {1, " ASDESC: ILUNIT = 15"},
        {1, "+"},
        {2, " ASDESC: IRETCO = 0"},
        {1, " ASDBDA: ILUNIT = 15"},
        {1, "+"},
        {2, " ASDBDA: IRETCO = 0"},
        {1, " ASDATA: ILUNIT = 15 ILINDT = 3"},
        {1, "+"},
        {2, " ASDATA: IRETCO = 0"},
        {2, " ASCLOS: ILUNIT = 15"},
        {2, " ASCLOS: IRETCO = 0 ILDSTR = " + std::to_string(size)},
        {1, opened("MOUT", "T")},
        {3, " ASOPEN: ILDONN = 3"},
        {2, " ASOPEN: IRETCO = 0 ILUNIT = 15"},
        {1, " ASDESC: ILUNIT = 15"},
        {1, "+"},
        {2, " ASDESC: IRETCO = 0"},
        {2, " ASCLOS: ILUNIT = 15"},
        {2, " ASCLOS: IRETCO = 0 ILDSTR = " + std::to_string(size + 13 + 13 + static_cast<int>(kDescMemoryStreams.size()) + 21)},
        {1, opened("NOLABEL", "F")},
        {2, " ASOPEN: MAXLAB = 200"},
        {2, " ASOPEN: LABEL = -" + qdb::fixed(":MOUT", 18) + "-"},
        {2, " ASOPEN: IRETCO = 840 ILUNIT = 15"},
    };
    // Each round starts with a plain open, which writes the area from its beginning again, so the
    // sizes are the same at every level.
    for (int level : {0, 1, 2, 3}) {
        qdb::areas().dbtrac.level = level;
        std::vector<std::string> got;
        {
            Capture out;
            ASSERT_EQ(open(":MOUT", 2), 0);
            EXPECT_EQ(put_desc(":MOUT", kDescMemoryStreams), 0);
            EXPECT_EQ(put_dbda(":MOUT", kDbdaMemoryStreams), 0);
            EXPECT_EQ(put_data(":MOUT", "row"), 0);
            EXPECT_EQ(close(":MOUT"), 0);
            ASSERT_EQ(open(":MOUT", 2, true), 0);
            EXPECT_EQ(put_desc(":MOUT", kDescMemoryStreams), 0);
            EXPECT_EQ(close(":MOUT"), 0);
            EXPECT_EQ(open(":NOLABEL", 2), 840);
            qdb::areas().dbtrac.level = 0;
            got = lines_of(out.lines, {" AS"});
        }
        EXPECT_EQ(got, lines_at(lines, level)) << "level " << level;
    }
}

}  // namespace
