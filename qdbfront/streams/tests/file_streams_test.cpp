// File streams through the stream entries: the registry, the record format byte for byte, the
// order of records, roll-back, appending, reading back, and damaged files.
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <climits>

#include "qdbfront/streams/tests/fixture.h"

using namespace streamtest;

namespace {

using FileStreams = StreamDir;

// Shared by the tests below as a valid description record, and used both as input and as the
// expected result. Its size also enters the byte counts expected from a close, so these are
// computed from kDesc.size() and follow any change of the text.
const std::string kDesc = desc("columns A B");
// A descriptor area that announces a count of 2. The reading test expects that count in the
// registry's ildata, so a change of the 2 here must be made there as well.
const std::string kDbda = dbda(2, std::string(16, 's'));

// A row of n bytes whose characters repeat every 23 places, starting from the seed. A full piece
// of 19451 bytes is not a multiple of 23 (16 are left over), so with seed 'a' the second piece
// starts with 'q'. A piece that is lost, doubled or out of order when a long row is joined
// therefore breaks the pattern, and the comparison fails.
std::string row(std::size_t n, char seed = 'a') {
    std::string r(n, ' ');
    for (std::size_t i = 0; i < n; ++i) r[i] = static_cast<char>(seed + i % 23);
    return r;
}

// Writes a description, a descriptor area and a row of two pieces, then compares the whole file
// with bytes put together here. On disk each record stands between two copies of its length, four
// bytes each, which is why the smallest file, a header alone, has 4 + 42 + 4 = 50 bytes.
TEST_F(FileStreams, RecordsAreFramedByteForByte) {
    ASSERT_EQ(open("OUT.STR", 2), 0);
    int nocorl = 0;
    EXPECT_EQ(put_desc("OUT.STR", kDesc, &nocorl), 0);
    // The open has already written the header as record 1, so the first description is record 2.
    EXPECT_EQ(nocorl, 2);
    EXPECT_EQ(put_dbda("OUT.STR", kDbda), 0);
    // One byte more than a piece can hold, so this is the shortest row that has to be split.
    const std::string r = row(19452);
    EXPECT_EQ(put_data("OUT.STR", r), 0);
    int ildstr = 0;
    EXPECT_EQ(close("OUT.STR", &ildstr), 0);

    const std::string bytes = read_file(dir / "OUT.STR");
    ASSERT_GE(bytes.size(), 50u);
    // Leaves out the four length bytes in front. The header contains 14 digits that begin with a
    // century and can differ from run to run, so it is taken from the file itself, checked field
    // by field, and then used as it is in the expected bytes.
    const std::string head = bytes.substr(4, 42);
    EXPECT_EQ(head.substr(0, 20), "HIXF    QLMAPIV01R02");
    EXPECT_EQ(head.substr(34), "    0N  ");
    for (int i = 20; i < 34; ++i) EXPECT_TRUE(head[static_cast<std::size_t>(i)] >= '0' && head[static_cast<std::size_t>(i)] <= '9');
    EXPECT_TRUE(head.substr(20, 2) == "20" || head.substr(20, 2) == "19");
    // A piece of a row is five bytes of prefix and up to 19451 bytes of data. The prefix starts
    // with X when the row goes on in the next record and with D on its last piece, so the 19452
    // bytes become an X record of 19456 bytes and a D record of 6.
    const std::string expected = framed(head) + framed(app(kDesc)) + framed(app(kDbda)) +
                                 framed("X    " + r.substr(0, 19451)) + framed("D    " + r.substr(19451));
    EXPECT_EQ(bytes, expected);
    // The close reports the bytes of the records without the eight bytes of framing around each:
    // 42 for the header, 13 for the prefix before the description and again before the area, then
    // 19456 and 6 for the two pieces of the row.
    EXPECT_EQ(ildstr, 42 + 13 + static_cast<int>(kDesc.size()) + 13 + static_cast<int>(kDbda.size()) + 19456 + 6);
}

// Reads a stream back in the order of writing, then goes on past its end, and at last asks for
// descriptions by number. The last part also shows that a stream which has met its end can still
// be moved back.
TEST_F(FileStreams, EveryRecordReadsBackInPlace) {
    // The sizes lie around the limits of a piece: one byte, exactly one piece, one byte over,
    // exactly two pieces (38902), one byte over three, and 100000 bytes, which take six pieces.
    const std::vector<std::size_t> rows = {1, 19451, 19452, 38902, 3 * 19451 + 1, 100000};
    ASSERT_EQ(open("RT.STR", 2), 0);
    EXPECT_EQ(put_desc("RT.STR", kDesc), 0);
    EXPECT_EQ(put_dbda("RT.STR", kDbda), 0);
    // The seed depends on the size, so most neighbouring rows also differ in their first letter
    // and not just in length.
    for (std::size_t n : rows) EXPECT_EQ(put_data("RT.STR", row(n, static_cast<char>('a' + n % 5))), 0) << n;
    const std::string d2 = desc(std::string(300, 'q'));
    EXPECT_EQ(put_desc("RT.STR", d2), 0);
    EXPECT_EQ(put_data("RT.STR", "tail"), 0);
    EXPECT_EQ(close("RT.STR"), 0);

    ASSERT_EQ(open("RT.STR", 1), 0);
    Got g = read("RT.STR");
    EXPECT_EQ(g.type, 'A');
    EXPECT_EQ(g.bytes, kDesc);
    EXPECT_EQ(g.number, 2);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(base + 0) % 1, 0u);
    g = read("RT.STR");
    EXPECT_EQ(g.bytes, kDbda);
    // Reading the descriptor area leaves its count in the registry under the stream's unit. The
    // only open stream here has the lowest unit.
    EXPECT_EQ(qdb::streams::reg().ildata[qdb::streams::kUnitMin], 2);
    // The header, the description and the area are records 1 to 3, so the first row starts at 4.
    int number = 4;
    for (std::size_t n : rows) {
        g = read("RT.STR");
        ASSERT_EQ(g.rc, 0) << n;
        EXPECT_EQ(g.type, 'D');
        EXPECT_EQ(g.bytes, row(n, static_cast<char>('a' + n % 5))) << n;
        EXPECT_EQ(g.number, number);
        // Numbers count records on disk, not rows, and a row is known by the number of its first
        // piece. The six rows take 1, 1, 2, 2, 4 and 6 records and so start at 4, 5, 6, 8, 10 and
        // 14, which puts the second description at 20.
        number += static_cast<int>((n - 1) / 19451 + 1);
    }
    g = read("RT.STR");
    EXPECT_EQ(g.bytes, d2);
    const int d2_number = g.number;
    EXPECT_EQ(read("RT.STR").bytes, "tail");
    g = read("RT.STR");
    EXPECT_EQ(g.rc, 610);
    // With the description at 20 and the last row at 21, the end is reported for record 22. Each
    // further read past the end counts on, so the next one reports 23.
    EXPECT_EQ(params(d), (std::vector<std::string>{"RT.STR", num(d2_number + 2)}));
    EXPECT_EQ(read("RT.STR").rc, 610);
    EXPECT_EQ(params(d)[1], num(d2_number + 3));
    // A description found again by its number, backwards and forwards.
    g = read("RT.STR", 2);
    EXPECT_EQ(g.bytes, kDesc);
    g = read("RT.STR", d2_number);
    EXPECT_EQ(g.bytes, d2);
    g = read("RT.STR", d2_number);  // the record in the buffer
    EXPECT_EQ(g.bytes, d2);
    // Record 4 exists but is a row, and only a description may be asked for by its number.
    EXPECT_EQ(read("RT.STR", 4).rc, 9910);
    // Asking for a number and for the next description in the same call is contradictory and has
    // an error of its own, although record 2 is a description.
    EXPECT_EQ(read("RT.STR", 2, true).rc, 9900);
    int ildstr = 7;
    EXPECT_EQ(close("RT.STR", &ildstr), 0);
    // Only a stream being written has a length to report. The 7 put in beforehand shows that the
    // close of a reader really sets the value to 0.
    EXPECT_EQ(ildstr, 0);
}

// Finding a description again by its number steps back over many records at once; with the trace
// off the step back reports once where it reports every step while traced. The records found and
// every area a caller sees are the same either way, a failure at the start of the file included.
TEST_F(FileStreams, StepsBackOverManyRecordsAsOneStepAtATime) {
    // Each of the 40 instances is a description with three rows, and the first also has an area
    // after its description. Instance 0 is therefore record 2 and instance i, from 1 on, is record
    // 3 + 4i: instance 3 is 15, instance 29 is 119.
    ASSERT_EQ(open("BK.STR", 2), 0);
    std::vector<int> numbers;
    for (int i = 0; i < 40; ++i) {
        int n = 0;
        ASSERT_EQ(put_desc("BK.STR", desc("instance " + std::to_string(i)), &n), 0);
        numbers.push_back(n);
        if (i == 0) {
            ASSERT_EQ(put_dbda("BK.STR", kDbda), 0);
        }
        // Rows of 5000 bytes: a step back crosses the read buffer's edge.
        for (int k = 0; k < 3; ++k) ASSERT_EQ(put_data("BK.STR", row(5000, static_cast<char>('a' + (i + k) % 7))), 0);
    }
    ASSERT_EQ(close("BK.STR"), 0);
    // What one read leaves behind: the result handed to the caller and byte copies of three areas.
    // They have to be copied after each read because the next read may overwrite them.
    struct Seen {
        Got got;
        std::string caller, result, work;
    };
    auto bytes = [](const qdb::Dbca& a) { return std::string(reinterpret_cast<const char*>(&a), qdb::kDbcaSize); };
    // Performs the same reads at a given trace level and returns what was seen after each. The
    // output is captured only to keep the traced walk from filling the test log; the comparison
    // below is about the areas.
    auto walk = [&](int level) {
        Capture capture;
        // Both walks start from the same areas: a report leaves in place what it does not write.
        for (qdb::Dbca* a : {&qdb::areas().work, &qdb::streams::reg().result, &qdb::streams::reg().work, &d})
            std::memset(static_cast<void*>(a), 0, qdb::kDbcaSize);
        qdb::areas().dbtrac.level = level;
        std::vector<Seen> seen;
        auto look = [&](int nocori) {
            const Got g = read("BK.STR", nocori);
            seen.push_back({g, bytes(d), bytes(qdb::streams::reg().result), bytes(qdb::streams::reg().work)});
        };
        EXPECT_EQ(open("BK.STR", 1), 0);
        for (int i = 0; i < 30 * 4; ++i) look(0);
        // The 120 reads before this have reached record 121, the second row of instance 29. The
        // targets then go back a little, back far, forward, back to the first description, forward
        // again, and finally to a number that no record can have.
        for (int target : {numbers[29], numbers[3], numbers[20], numbers[0], numbers[5], -1}) look(target);
        EXPECT_EQ(close("BK.STR"), 0);
        qdb::areas().dbtrac.level = 0;
        return seen;
    };
    const std::vector<Seen> quiet = walk(0), traced = walk(1);
    ASSERT_EQ(quiet.size(), traced.size());
    for (std::size_t i = 0; i < quiet.size(); ++i) {
        // Compares the two walks read by read. The areas are compared with EXPECT_TRUE on the
        // equality, so that a difference gives the index of the read and not a dump of raw bytes.
        EXPECT_EQ(quiet[i].got.rc, traced[i].got.rc) << i;
        EXPECT_EQ(quiet[i].got.bytes, traced[i].got.bytes) << i;
        EXPECT_EQ(quiet[i].got.number, traced[i].got.number) << i;
        EXPECT_TRUE(quiet[i].caller == traced[i].caller) << i;
        EXPECT_TRUE(quiet[i].result == traced[i].result) << i;
        EXPECT_TRUE(quiet[i].work == traced[i].work) << i;
    }
    // The index of the first read by number, after the 120 reads in sequence.
    const std::size_t back = 30 * 4;
    EXPECT_EQ(quiet[back].got.bytes, desc("instance 29"));
    EXPECT_EQ(quiet[back + 1].got.bytes, desc("instance 3"));
    EXPECT_EQ(quiet[back + 2].got.bytes, desc("instance 20"));
    EXPECT_EQ(quiet[back + 3].got.bytes, desc("instance 0"));
    EXPECT_EQ(quiet[back + 4].got.bytes, desc("instance 5"));
    // Before the first record: the step back fails at the start of the file and says so.
    EXPECT_EQ(quiet[back + 5].got.rc, 540);
    // The working area of the registry still names the routine that could not step back, which a
    // caller's error code alone would not tell.
    EXPECT_EQ(quiet[back + 5].work.substr(offsetof(qdb::Dbca, dbrtn), 8), "FOBACK  ");
}

// A description number below the first record steps back to the start of the file and fails
// there, traced or not, also where the count of steps it asks for does not fit an int. The stream
// then stands at the start of the file: its records are read on with their own numbers.
TEST_F(FileStreams, NumberBelowTheFirstRecordFailsAtTheStart) {
    // The file has four records: the header, a description, an area and a row. Two reads bring the
    // stream to record 3, from where the distance to INT_MIN is larger than an int can hold, while
    // -1 gives an ordinary small distance for comparison.
    ASSERT_EQ(open("HN.STR", 2), 0);
    ASSERT_EQ(put_desc("HN.STR", kDesc), 0);
    ASSERT_EQ(put_dbda("HN.STR", kDbda), 0);
    ASSERT_EQ(put_data("HN.STR", row(10)), 0);
    ASSERT_EQ(close("HN.STR"), 0);
    for (int level : {0, 1}) {
        for (int target : {INT_MIN, INT_MIN + 1, -1}) {
            // Opened anew for each target, so that every case starts from record 3 and not from
            // where the failure before it left the stream.
            ASSERT_EQ(open("HN.STR", 1), 0);
            ASSERT_EQ(read("HN.STR").rc, 0);
            ASSERT_EQ(read("HN.STR").rc, 0);
            Capture capture;
            qdb::areas().dbtrac.level = level;
            const Got g = read("HN.STR", target);
            // Set back before the checks, so that the reads that follow are not traced.
            qdb::areas().dbtrac.level = 0;
            EXPECT_EQ(g.rc, 540) << level << " " << target;
            EXPECT_EQ(std::string_view(d.dbrtn, 8), "FOBACK  ") << level << " " << target;
            // The failed step back leaves the stream before the header, and the next read passes
            // over it to the description. That must come back as number 2: if the count had kept
            // any part of the failed distance, the numbers here and the search for record 2 below
            // would be wrong.
            const Got next = read("HN.STR");
            EXPECT_EQ(next.bytes, kDesc) << level << " " << target;
            EXPECT_EQ(next.number, 2) << level << " " << target;
            EXPECT_EQ(read("HN.STR").bytes, kDbda) << level << " " << target;
            EXPECT_EQ(read("HN.STR").number, 4) << level << " " << target;
            EXPECT_EQ(read("HN.STR", 2).bytes, kDesc) << level << " " << target;
            EXPECT_EQ(close("HN.STR"), 0) << level << " " << target;
        }
    }
}

// On disk the body follows a prefix of 13 bytes for a description and 5 for a row, neither a
// multiple of four. The reader therefore has to place the record in its buffer so that the body,
// not the prefix, falls on a word boundary.
TEST_F(FileStreams, BodiesStartOnWordBoundaries) {
    ASSERT_EQ(open("AL.STR", 2), 0);
    EXPECT_EQ(put_desc("AL.STR", kDesc), 0);
    EXPECT_EQ(put_data("AL.STR", "row"), 0);
    EXPECT_EQ(close("AL.STR"), 0);
    ASSERT_EQ(open("AL.STR", 1), 0);
    for (int k = 0; k < 2; ++k) {
        int unused = 0, ix = 0, len = 0, no = 0, zero = 0;
        char t = ' ';
        // Calls the entry directly, without the fixture's read, because the position of the body
        // in memory is what matters here and not its content.
        rxxxx(N("AL.STR").data(), &zero, &unused, &zero, base, &ix, &len, &no, &t, &d, 19, 1, 1);
        ASSERT_EQ(d.dbcod, 0);
        // The position returned counts words of one byte from 1, hence the subtraction before the
        // address is tested.
        EXPECT_EQ(host::a32(base + ix - 1) % 4, 0u);
    }
}

// With the last argument set, a read passes over everything up to the next description. Here that
// is an area and a row of 40000 bytes, which fills three records, so the pieces of a long row have
// to be skipped too. Without another description the answer is the ordinary end of the stream,
// 610.
TEST_F(FileStreams, SkippingToTheNextDescription) {
    ASSERT_EQ(open("SK.STR", 2), 0);
    EXPECT_EQ(put_desc("SK.STR", kDesc), 0);
    EXPECT_EQ(put_dbda("SK.STR", kDbda), 0);
    EXPECT_EQ(put_data("SK.STR", row(40000)), 0);
    const std::string d2 = desc("second");
    EXPECT_EQ(put_desc("SK.STR", d2), 0);
    EXPECT_EQ(close("SK.STR"), 0);
    ASSERT_EQ(open("SK.STR", 1), 0);
    EXPECT_EQ(read("SK.STR", 0, true).bytes, kDesc);
    EXPECT_EQ(read("SK.STR", 0, true).bytes, d2);
    EXPECT_EQ(read("SK.STR", 0, true).rc, 610);
}

// What may be written depends on the last record accepted. A refused record does not count as that
// last record: the description is still accepted after two refusals behind the header.
TEST_F(FileStreams, RecordOrderIsEnforced) {
    ASSERT_EQ(open("ORD.STR", 2), 0);
    const std::string header21 = "HIXF    QLMAPIV01R02" + std::string(1, ' ');
    // After the header: neither a descriptor area nor a row.
    EXPECT_EQ(put_dbda("ORD.STR", kDbda), 9970);
    EXPECT_EQ(std::string(d.dbrtn, 8), "BODBDA  ");
    EXPECT_EQ(put_data("ORD.STR", "row"), 9970);
    EXPECT_EQ(put_desc("ORD.STR", kDesc), 0);
    EXPECT_EQ(put_dbda("ORD.STR", kDbda), 0);
    // A descriptor area is followed by a row.
    EXPECT_EQ(put_desc("ORD.STR", kDesc), 9970);
    // The second parameter shows the record that caused the refusal by its first 21 bytes: the 13
    // of the prefix, then the tag and the length field of the area.
    EXPECT_EQ(params(d), (std::vector<std::string>{"ORD.STR", app(kDbda).substr(0, 21)}));
    EXPECT_EQ(put_dbda("ORD.STR", kDbda), 9970);
    // A close that the order refuses still closes and frees the unit.
    int ildstr = 0;
    // The last record is an area without its row, so the close reports an order error. That the
    // name is free again shows in the next two calls: a second close finds no such stream, and an
    // open succeeds.
    EXPECT_EQ(close("ORD.STR", &ildstr), 9970);
    EXPECT_EQ(close("ORD.STR"), 9980);
    EXPECT_EQ(open("ORD.STR", 2), 0);
}

TEST_F(FileStreams, RefusedRecordsWriteNothing) {
    // One record to be refused, with the error expected and the value the message has to show: the
    // tag if the tag is wrong, otherwise the length or count that was not accepted.
    struct Case {
        const char* what;
        bool is_desc;
        std::string record;
        int number;
        std::string param;
    };
    // Length fields include the tag and the field itself. The short area, for example, has 4 + 4 +
    // 4 + 11 = 23 bytes and is consistent in itself, yet 23 is refused, while areas of 24 get as
    // far as the check of their count.
    const std::vector<Case> cases = {
        {"description tag", true, "DESX" + be32(9) + "b", 9940, "DESX"},
        {"description length 0", true, "DESC" + be32(0), 9930, num(0)},
        {"description length too long", true, "DESC" + be32(32768), 9930, num(32768)},
        {"area tag", false, "DESC" + be32(24) + std::string(16, 'x'), 9940, "DESC"},
        {"area length short", false, "DBDA" + be32(23) + be32(1) + std::string(11, 'x'), 9930, num(23)},
        {"area length long", false, "DBDA" + be32(32740) + be32(1), 9930, num(32740)},
        {"area count 0", false, "DBDA" + be32(24) + be32(0) + std::string(12, 'x'), 9920, num(0)},
        {"description longer than given", true, "DESC" + be32(100) + "short", 9930, num(100)},
        {"record shorter than its head", true, "DESC", 9940, "DESC"},
    };
    ASSERT_EQ(open("REF.STR", 2), 0);
    ASSERT_EQ(put_desc("REF.STR", kDesc), 0);
    for (const Case& c : cases) {
        const int rc = c.is_desc ? put_desc("REF.STR", c.record) : put_dbda("REF.STR", c.record);
        EXPECT_EQ(rc, c.number) << c.what;
        EXPECT_EQ(params(d), (std::vector<std::string>{"REF.STR", c.param})) << c.what;
    }
    // A row that announces more bytes than it holds.
    const int n = 100;
    // Calls the entry directly because the announced length, 100, must differ from the 5 bytes
    // really passed.
    wdata(N("REF.STR").data(), &n, "short", &d, 19, 5);
    EXPECT_EQ(d.dbcod, 9950);
    // The stream still stands at record 2, the description written first, so none of the refused
    // records moved it. The close then succeeds, since a description may be the last record.
    EXPECT_EQ(qdb::streams::reg().iposfc[qdb::streams::kUnitMin], 2);
    EXPECT_EQ(close("REF.STR"), 0);
}

// A roll-back to a description removes that description and everything after it. The 50000 bytes
// take three records, so the first description is 2, the row 3 to 5, the second description 6, its
// area 7 and its row 8.
TEST_F(FileStreams, RollBackToADescription) {
    ASSERT_EQ(open("RB.STR", 2, true), 0);  // opened keeping its content, so it can be read back
    int first = 0, second = 0;
    EXPECT_EQ(put_desc("RB.STR", kDesc, &first), 0);
    EXPECT_EQ(put_data("RB.STR", row(50000)), 0);
    EXPECT_EQ(put_desc("RB.STR", desc("second"), &second), 0);
    EXPECT_EQ(put_dbda("RB.STR", kDbda), 0);
    EXPECT_EQ(put_data("RB.STR", "r2"), 0);
    // Here 600 is the answer of a roll-back that was carried out, not of one that failed. The
    // stream now ends at record 5.
    EXPECT_EQ(roll("RB.STR", second), 600);
    // The stream accepts again what it accepted before that description.
    EXPECT_EQ(put_data("RB.STR", "r1b"), 0);
    // Record 4 is the middle piece of the long row, and a roll-back may only aim at a description.
    // The refusal leaves the file as it is, as the comparison at the end shows.
    EXPECT_EQ(roll("RB.STR", 4), 9910);
    EXPECT_EQ(params(d)[1], num(4));
    EXPECT_EQ(roll("RB.STR", 99), 9960);
    // The last record is 6 again, now the row "r1b", and the message gives it beside the number
    // that was asked for.
    EXPECT_EQ(params(d), (std::vector<std::string>{"RB.STR", num(99), num(6)}));
    EXPECT_EQ(close("RB.STR"), 0);
    const std::string bytes = read_file(dir / "RB.STR");
    const std::string r = row(50000);
    const std::string tail = framed(app(kDesc)) + framed("X    " + r.substr(0, 19451)) +
                             framed("X    " + r.substr(19451, 19451)) + framed("D    " + r.substr(38902)) +
                             framed("D    r1b");
    // Starts after the framed header, 42 + 8 bytes, whose digits are not known in advance. Nothing
    // of the second description, its area or its row may be left behind "r1b".
    EXPECT_EQ(bytes.substr(50), tail);
}

// The counterpart of the test above, without the flag that keeps the content: such a stream cannot
// be stepped back, so a roll-back fails with 540 even to a description that was just written. The
// close still succeeds.
TEST_F(FileStreams, RollBackOfANewFileFailsAtTheFirstStepBack) {
    ASSERT_EQ(open("NW.STR", 2), 0);
    int nocorl = 0;
    EXPECT_EQ(put_desc("NW.STR", kDesc, &nocorl), 0);
    EXPECT_EQ(roll("NW.STR", nocorl), 540);
    EXPECT_EQ(close("NW.STR"), 0);
}

TEST_F(FileStreams, AppendingWritesAMarkAndReadersSkipIt) {
    ASSERT_EQ(open("AP.STR", 2), 0);
    EXPECT_EQ(put_desc("AP.STR", kDesc), 0);
    EXPECT_EQ(put_data("AP.STR", "one"), 0);
    EXPECT_EQ(close("AP.STR"), 0);
    const std::string before = read_file(dir / "AP.STR");
    ASSERT_EQ(open("AP.STR", 2, true), 0);
    // After the mark, what may follow the last old record ("D"): a row or a description.
    EXPECT_EQ(put_data("AP.STR", "two"), 0);
    int ildstr = 0;
    EXPECT_EQ(close("AP.STR", &ildstr), 0);
    // The old bytes are unchanged, and the mark is a record of its own in front of the new row.
    EXPECT_EQ(read_file(dir / "AP.STR"), before + framed(kAppend) + framed("D    two"));
    // The length covers the whole stream, old records included: the header, the description, 8
    // bytes for "one" with its prefix, 21 for the mark and 8 for "two".
    EXPECT_EQ(ildstr, 42 + 13 + static_cast<int>(kDesc.size()) + 8 + 21 + 8);
    ASSERT_EQ(open("AP.STR", 1), 0);
    EXPECT_EQ(read("AP.STR").bytes, kDesc);
    EXPECT_EQ(read("AP.STR").bytes, "one");
    EXPECT_EQ(read("AP.STR").bytes, "two");
    EXPECT_EQ(read("AP.STR").rc, 610);
}

// Before anything is appended the old records are read through. When one of them is refused, the
// open fails, the file keeps its bytes and the unit is free again.
TEST_F(FileStreams, AppendingChecksTheOldContent) {
    struct Case {
        const char* what;
        std::string bytes;
        int number;
    };
    // An old version is refused here although the same header can be read (see
    // OldVersionHeaderReadsAlike): appending would mix records of two versions in one file.
    const std::vector<Case> cases = {
        {"old version", framed(header("V01R01")), 625},
        {"no header", framed(app(kDesc)), 625},
        {"second header", framed(header()) + framed(header()), 660},
        {"foreign tag", framed(header()) + framed(app("HEAD" + be32(8))), 660},
        {"negative count", framed(header()) + framed(app(kDesc)) + framed(app("DBDA" + be32(24) + be32(-1) + std::string(12, 'x'))), 670},
        {"damaged framing", framed(header()) + be32(30) + "abc", 530},
    };
    for (const Case& c : cases) {
        write_file(dir / "OLD.STR", c.bytes);
        EXPECT_EQ(open("OLD.STR", 2, true), c.number) << c.what;
        EXPECT_EQ(read_file(dir / "OLD.STR"), c.bytes) << c.what;
        EXPECT_EQ(qdb::streams::reg().ifcopn[qdb::streams::kUnitMin], 0) << c.what;
    }
    // An empty file gets a header and no mark.
    write_file(dir / "OLD.STR", "");
    EXPECT_EQ(open("OLD.STR", 2, true), 0);
    int ildstr = 0;
    EXPECT_EQ(close("OLD.STR", &ildstr), 0);
    // 42 is the header alone; a mark would have added 21.
    EXPECT_EQ(ildstr, 42);
    // A file whose last record is a mark: a description may come, a close may not.
    write_file(dir / "OLD.STR", framed(header()) + framed(kAppend));
    EXPECT_EQ(open("OLD.STR", 2, true), 0);
    EXPECT_EQ(close("OLD.STR"), 9970);
}

TEST_F(FileStreams, RegistryByName) {
    ASSERT_EQ(open("SAME.STR", 2), 0);
    EXPECT_EQ(open("SAME.STR", 2), 635);
    // A name can be open only once, whatever the mode; the message carries the name.
    EXPECT_EQ(params(d), (std::vector<std::string>{"SAME.STR", num(7)}));
    EXPECT_EQ(open("BAD.STR", 5), 9880);
    EXPECT_EQ(open(":LABEL", 3), 9880);
    // The stream exists but was opened for writing, so the read is refused for its mode and not as
    // unknown.
    EXPECT_EQ(read("SAME.STR").rc, 9880);
    EXPECT_EQ(close("NOT.OPEN"), 9980);
    EXPECT_EQ(std::string(d.dbrtn, 8), "OCLOS   ");
    EXPECT_EQ(roll("NOT.OPEN", 1), 9980);
    // A 19-character name is registered under its first 18.
    EXPECT_EQ(close("SAME.STRXXXXXXXXXXZ"), 9980);
    EXPECT_EQ(close("SAME.STR"), 0);
    EXPECT_EQ(open("SAME.STR", 2), 0);
    EXPECT_EQ(close("SAME.STR"), 0);
}

// A single stream gets unit 15, as the trace test below shows, and 18 streams use the units up to
// 32, the number the message reports.
TEST_F(FileStreams, NoFreeUnitForTheNineteenthStream) {
    for (int k = 0; k < 18; ++k) ASSERT_EQ(open("S" + std::to_string(k), 2), 0) << k;
    EXPECT_EQ(open("S18", 2), 620);
    EXPECT_EQ(params(d), (std::vector<std::string>{"S18", num(32)}));
    for (int k = 0; k < 18; ++k) EXPECT_EQ(close("S" + std::to_string(k)), 0);
}

// Stores and fetches the version word of a unit. A word that is not accepted gives return code 1
// and leaves the stored one in place, so the fetch still finds V01R01. A unit that never had a
// version gives six zero bytes.
TEST_F(FileStreams, VersionWords) {
    const int u = 20;
    char v[6];
    int rc = 0;
    std::memcpy(v, "V01R01", 6);
    dbdsvr(&u, "PUT", v, &rc, 3, 6);
    EXPECT_EQ(rc, 0);
    std::memcpy(v, "V02R00", 6);
    dbdsvr(&u, "PUT", v, &rc, 3, 6);
    EXPECT_EQ(rc, 1);
    dbdsvr(&u, "GET", v, &rc, 3, 6);
    EXPECT_EQ(std::string(v, 6), "V01R01");
    const int never = 2;
    dbdsvr(&never, "GET", v, &rc, 3, 6);
    EXPECT_EQ(std::string(v, 6), std::string(6, '\0'));
}

// Each case is a file put together by hand, with the result of the open and, if that succeeds, of
// the first read that fails. An open checks only the header, so damage in later records shows when
// they are read.
TEST_F(FileStreams, DamagedStreamFilesGiveTheirNumbers) {
    struct Case {
        const char* what;
        std::string bytes;
        int open_rc;
        int read_rc;
    };
    const std::string h = framed(header());
    // A valid header for the cases whose damage comes later. The largest case is exact: a
    // description of 4 + 4 + 32746 = 32754 bytes with the 13 of its prefix makes a record of
    // 32767. A stream that ends between records gives 610, one that ends inside a row 510.
    const std::vector<Case> cases = {
        {"empty file", "", 615, 0},
        {"header only", h, 0, 610},
        {"short header", framed(header().substr(0, 30)), 625, 0},
        {"unknown version", framed(header("V09R09")), 625, 0},
        {"truncated header", h.substr(0, 20), 530, 0},
        {"truncated record", h + framed(app(kDesc)).substr(0, 15), 0, 530},
        {"foreign tag", h + framed(app("TRAI" + be32(8))), 0, 660},
        {"foreign kind", h + framed("Z    "), 0, 660},
        {"short data piece", h + framed("D"), 0, 660},
        {"short application record", h + framed("AQLMAPI"), 0, 660},
        {"length field 0", h + framed(app("DESC" + be32(0))), 0, 650},
        {"length field past the record", h + framed(app("DESC" + be32(5000) + "abc")), 0, 650},
        {"area count 0", h + framed(app(kDesc)) + framed(app("DBDA" + be32(24) + be32(0) + std::string(12, 'x'))), 0, 670},
        {"append mark of length 0", h + framed("AQLMAPIV01R02APPE" + be32(0)), 0, 650},
        {"record of 32767 bytes", h + framed(app("DESC" + be32(32754) + std::string(32746, 'x'))), 0, 9890},
        {"stream ends inside a row", h + framed(app(kDesc)) + framed("X    " + std::string(19451, 'x')), 0, 510},
        {"row continued by a description", h + framed(app(kDesc)) + framed("X    " + std::string(19451, 'x')) + framed(app(kDesc)), 0, 660},
    };
    for (const Case& c : cases) {
        write_file(dir / "BAD.STR", c.bytes);
        ASSERT_EQ(open("BAD.STR", 1), c.open_rc) << c.what;
        if (c.open_rc != 0) {
            // A failed open must not keep its unit, or the cases that follow would open on other
            // units.
            EXPECT_EQ(qdb::streams::reg().ifcopn[qdb::streams::kUnitMin], 0) << c.what;
            continue;
        }
        Got g;
        // Reads until something fails, since some cases have valid records before the damaged one.
        // The limit of five ends the loop if the damage goes unnoticed; the return code is then 0
        // and the check below fails.
        for (int k = 0; k < 5 && (g = read("BAD.STR")).rc == 0; ++k) {
        }
        EXPECT_EQ(g.rc, c.read_rc) << c.what;
        EXPECT_EQ(close("BAD.STR"), 0) << c.what;
    }
}

TEST_F(FileStreams, OldVersionHeaderReadsAlike) {
    write_file(dir / "V1.STR", framed(header("V01R01")) + framed(app(kDesc)) + framed("D    row"));
    ASSERT_EQ(open("V1.STR", 1), 0);
    EXPECT_EQ(read("V1.STR").bytes, kDesc);
    EXPECT_EQ(read("V1.STR").bytes, "row");
    char v[6];
    int rc = 0;
    // The version of the header read is kept for the stream's unit, so a caller can ask which
    // version the file has.
    const int u = qdb::streams::kUnitMin;
    dbdsvr(&u, "GET", v, &rc, 3, 6);
    EXPECT_EQ(std::string(v, 6), "V01R01");
}

// A write that fails half-way (the file size limit stands in for a full disk) leaves the earlier
// file of that name as it was, and no other file.
TEST_F(FileStreams, FailedWriteLeavesNoHalfWrittenFile) {
    ASSERT_EQ(open("FULL.STR", 2), 0);
    EXPECT_EQ(put_desc("FULL.STR", kDesc), 0);
    EXPECT_EQ(close("FULL.STR"), 0);
    const std::string before = read_file(dir / "FULL.STR");

    ASSERT_EQ(open("FULL.STR", 2), 0);
    EXPECT_EQ(put_desc("FULL.STR", kDesc), 0);
    struct rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit lim = old;
    // Only the soft limit is lowered, so it can be raised again afterwards. The row takes five
    // records; the first fits below 30000 bytes and the second does not, so the failure comes in
    // the middle of the row.
    lim.rlim_cur = 30000;
    // Going over the file size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored the write itself fails instead, and the stream can report it.
    auto prev = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lim), 0);
    const int rc = put_data("FULL.STR", row(80000));
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, prev);
    EXPECT_EQ(rc, 520);
    EXPECT_EQ(std::string(d.dbrtn, 8), "FOWRIT  ");
    EXPECT_EQ(close("FULL.STR"), 9970);  // the row was not finished; the file is closed all the same
    EXPECT_EQ(read_file(dir / "FULL.STR"), before);
    // Exactly one entry in the folder: whatever held the unfinished data is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    EXPECT_EQ(open("FULL.STR", 2), 0);
}

}  // namespace

namespace {

// The stream entries' own trace lines, by trace level: an entry and an exit line of each entry
// but OROLL from level 1, the record read dumped (its first 64 bytes, the rest from level 2), and
// after a failure, from level 2, the registry dump. A kind that fails leaves no exit line.
TEST_F(FileStreams, EntriesAreTracedByLevel) {
    std::string r;
    for (int i = 0; i < 100; ++i) r += static_cast<char>('0' + i % 10);
    // Runs one fixed series of calls at the given level and returns all captured lines. It
    // includes a roll-back and a close of a name that is not open, to show how failures are
    // traced.
    const auto lines_at = [&](int level) {
        qdb::areas().dbtrac.level = level;
        Capture out;
        EXPECT_EQ(open("TR.STR", 2), 0);
        EXPECT_EQ(put_desc("TR.STR", kDesc), 0);
        EXPECT_EQ(put_dbda("TR.STR", kDbda), 0);
        EXPECT_EQ(put_data("TR.STR", r), 0);
        EXPECT_EQ(roll("NOPE", 1), 9980);
        EXPECT_EQ(close("TR.STR"), 0);
        EXPECT_EQ(open("TR.STR", 1), 0);
        EXPECT_EQ(read("TR.STR").type, 'A');
        EXPECT_EQ(read("TR.STR").bytes, kDbda);
        EXPECT_EQ(read("TR.STR").bytes, r);
        EXPECT_EQ(read("TR.STR").rc, 610);
        EXPECT_EQ(close("NOPE"), 9980);
        EXPECT_EQ(close("TR.STR"), 0);
        qdb::areas().dbtrac.level = 0;
        return out.lines;
    };
    // Keeps only the lines of the entries and the end of the registry dump. " OROLL" is in the
    // list although no such line is expected, so that any line from that entry would make the
    // comparison fail.
    const auto ours = [](const std::vector<std::string>& all) {
        std::vector<std::string> v;
        for (const std::string& l : all)
            for (const char* p : {" OOPEN:", " OCLOS:", " RXXXX:", " WDESC:", " WDBDA:", " WDATA:", " OROLL",
                                  " WOROPR: FIN"})
                if (l.starts_with(p)) v.push_back(l);
        return v;
    };
    EXPECT_TRUE(lines_at(0).empty());
    const std::string n = "-" + N("TR.STR") + "-";
    std::vector<std::string> want = {
        " OOPEN: DEBUT, CDDNME = " + n + "MODOPN = 2 LAPPEN = F",
        " OOPEN: FIN, DBCODE = 0",
        " WDESC: DEBUT, CDDNME = " + n,
        " WDESC: FIN, DBCODE = 0 NOCORL = 2",
        " WDBDA: DEBUT, CDDNME = " + n,
        " WDBDA: FIN, DBCODE = 0",
        " WDATA: DEBUT, CDDNME = " + n + " ILINDT = 100",
        " WDATA: FIN, DBCODE = 0",
        " OCLOS: DEBUT, CDDNME = " + n,
        " OCLOS: FIN, DBCODE = 0 ILDSTR = " +
            std::to_string(42 + 13 + kDesc.size() + 13 + kDbda.size() + 5 + r.size()),
        " OOPEN: DEBUT, CDDNME = " + n + "MODOPN = 1 LAPPEN = F",
        " OOPEN: FIN, DBCODE = 0",
        " RXXXX: DEBUT, CDDNME = " + n + " LPRMSQ = F NOCORI = 0",
        " RXXXX: FIN, DBCODE = 0 ILXXXX = " + std::to_string(kDesc.size()) + "NOCORO = 2 CTYPEN = -A-",
        " RXXXX: DEBUT, CDDNME = " + n + " LPRMSQ = F NOCORI = 0",
        " RXXXX: FIN, DBCODE = 0 ILXXXX = " + std::to_string(kDbda.size()) + "NOCORO = 3 CTYPEN = -A-",
        " RXXXX: DEBUT, CDDNME = " + n + " LPRMSQ = F NOCORI = 0",
        " RXXXX: FIN, DBCODE = 0 ILXXXX = 100NOCORO = 4 CTYPEN = -D-",
        " RXXXX: DEBUT, CDDNME = " + n + " LPRMSQ = F NOCORI = 0",
        " OCLOS: DEBUT, CDDNME = -" + N("NOPE") + "-",
        " OCLOS: FIN, DBCODE = 9980 ILDSTR = 0",
        " OCLOS: DEBUT, CDDNME = " + n,
        " OCLOS: FIN, DBCODE = 0 ILDSTR = 0",
    };
    const std::vector<std::string> one = lines_at(1);
    EXPECT_EQ(ours(one), want);
    const std::vector<std::string> two = lines_at(2);
    // Puts the dump before the last two lines, right after the refused close of NOPE. It is
    // expected just once: neither the refused roll-back nor the read at the end of the stream,
    // 610, leaves one.
    want.insert(want.end() - 2, " WOROPR: FIN");
    EXPECT_EQ(ours(two), want);

    // The data row read: its first 64 bytes, then from level 2 the other 36.
    for (const std::vector<std::string>* lines : {&one, &two}) {
        // Entry 17 is the exit line of the read that returned the 100-byte row. What follows it,
        // up to the entry line of the next read, is the dump of that row.
        auto at = std::find(lines->begin(), lines->end(), want[17]);
        ASSERT_NE(at, lines->end());
        std::vector<std::string> shown;
        for (++at; at != lines->end() && !at->starts_with(" RXXXX: DEBUT"); ++at)
            if (at->starts_with(" |")) shown.push_back(at->substr(2, at->find('|', 2) - 2));
        std::vector<std::string> dumped = {r.substr(0, 64)};
        if (lines == &two) dumped.push_back(r.substr(64));
        EXPECT_EQ(shown, dumped);
    }
}

}  // namespace

namespace {

// The file streams' own trace lines, by trace level: the opens, the writers (with the first bytes
// of the record given) and the closes from level 1; the readers, the pieces of a long row joined,
// the buffer growing and every exit from level 2.
TEST_F(FileStreams, KindsAreTracedByLevel) {
    // One byte over a piece, so the writer splits the row once and the reader joins it once, which
    // gives a single pair of join lines.
    const std::string r = row(19452);
    const std::string nm = "-" + qdb::fixed("TF.STR", 18) + "-";
    // The expected lines in order, each with the trace level from which it appears; one list thus
    // serves all three levels.
    const std::vector<TraceLine> lines = {
        {1, " BOOPEN: CDDNAM = " + nm + " ILUNIT = 15 LAPPEN = F"},
        {2, " BOOPEN: IRETCO = 0 ILUNIT = 15"},
        {1, " BODESC: ILUNIT = 15"},
        {1, "+"},
        {2, " BODESC: IRETCO = 0"},
        {1, " BODBDA: ILUNIT = 15"},
        {1, "+"},
        {2, " BODBDA: IRETCO = 0"},
        {1, " BODATA: ILUNIT = 15 ILINDT = 19452"},
        {1, "+"},
        {2, "AVANT DBALTE, ILBUFR = 19456"},
        {2, "APRES DBALTE, DBCOD1 = 0"},
        {2, " BODATA: IRETCO = 0"},
        {1, " BOCLOS: ILUNIT = 15"},
        {2, " BOCLOS: IRETCO = 0 ILDSTR = " + std::to_string(42 + 13 + kDesc.size() + 13 + kDbda.size() + 19456 + 6)},
        {1, " DOOPEN: CDDNAM = " + nm + " ILUNIT = 15"},
        {2, " DOOPEN: IRETCO = 0 ILUNIT = 15"},
        {2, " DOXXXX: ILUNIT = 15 NOCORI = 0 LPRMSQ = F"},
        {2, " DOXXXX: IRETCO = 0 ILXXXX = " + std::to_string(kDesc.size()) + " CTYPEN = -A-"},
        {2, " DOXXXX: ILUNIT = 15 NOCORI = 0 LPRMSQ = F"},
        {2, " DOXXXX: IRETCO = 0 ILXXXX = " + std::to_string(kDbda.size()) + " CTYPEN = -A-"},
        {2, " DOXXXX: ILUNIT = 15 NOCORI = 0 LPRMSQ = F"},
        {2, " DOXXXX: X IPSCUR = 19456"},
        {2, " DOXXXX: X CBUFER = -D-"},
        {2, " DOXXXX: IRETCO = 0 ILXXXX = 19452 CTYPEN = -D-"},
        {2, " DOXXXX: ILUNIT = 15 NOCORI = 0 LPRMSQ = F"},
        {2, " DOXXXX: IRETCO = 610 ILXXXX = 0 CTYPEN = - -"},
        {1, " DOCLOS: ILUNIT = 15"},
        {2, " DOCLOS: IRETCO = 0 ILDSTR = 0"},
        {1, " DOOPEN: CDDNAM = -" + qdb::fixed("MISSING", 18) + "- ILUNIT = 15"},
        {2, " DOOPEN: IRETCO = 560 ILUNIT = 15"},
    };
    // The same files are written again in each pass. The lines about the growing buffer appear
    // only at level 2, in the third pass, so the buffer has to grow again for a newly opened
    // stream even though earlier ones wrote the same long row.
    for (int level : {0, 1, 2}) {
        qdb::areas().dbtrac.level = level;
        std::vector<std::string> got;
        {
            Capture out;
            ASSERT_EQ(open("TF.STR", 2), 0);
            EXPECT_EQ(put_desc("TF.STR", kDesc), 0);
            EXPECT_EQ(put_dbda("TF.STR", kDbda), 0);
            EXPECT_EQ(put_data("TF.STR", r), 0);
            EXPECT_EQ(close("TF.STR"), 0);
            ASSERT_EQ(open("TF.STR", 1), 0);
            EXPECT_EQ(read("TF.STR").bytes, kDesc);
            EXPECT_EQ(read("TF.STR").bytes, kDbda);
            EXPECT_EQ(read("TF.STR").bytes, r);
            EXPECT_EQ(read("TF.STR").rc, 610);
            EXPECT_EQ(close("TF.STR"), 0);
            EXPECT_EQ(open("MISSING", 1), 560);
            // Tracing ends before the lines are picked out and compared.
            qdb::areas().dbtrac.level = 0;
            got = lines_of(out.lines, {" BO", " DO", "AVANT", "APRES"});
        }
        EXPECT_EQ(got, lines_at(lines, level)) << "level " << level;
    }
}

}  // namespace
