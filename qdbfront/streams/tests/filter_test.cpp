// The data-stream filter: a stream file copied record by record, its buffers, and its failures
// with both units free again afterwards.
#include "qdbfront/streams/tests/fixture.h"

using namespace streamtest;

namespace {

// Copies stream files through dbcfds and checks the result number, the bytes written and the unit
// table afterwards. The copy helper leaves the DBCA in the fixture's d, so a test has to read its
// parameters before the next call that fills d. One test drives the record reader directly to
// watch its buffer grow, and the others run whole copies. units_free walks the range of units and
// reports false at the first one whose ifcopn entry is not zero.
class Filter : public StreamDir {
protected:
    int copy(std::string_view in, std::string_view out, bool keep = false, std::string_view direction = "TO LOCAL") {
        const std::string i = qdb::fixed(in, 18), o = qdb::fixed(out, 18), dir = qdb::fixed(direction, 8);
        const int k = keep ? 1 : 0;
        dbcfds(dir.data(), i.data(), o.data(), &k, nullptr, &d, 8, 18, 18);
        return d.dbcod;
    }
    static bool units_free() {
        for (int u = qdb::streams::kUnitMin; u <= qdb::streams::kUnitMax; ++u)
            if (qdb::streams::reg().ifcopn[u] != 0) return false;
        return true;
    }
};

TEST_F(Filter, CopiesEveryRecordByteForByte) {
    // The last record has no data: eight bytes holding two zero lengths. It has to be copied like
    // the others and not taken for the end of the file.
    const std::string bytes = framed(header()) + framed(app(desc("d"))) + framed(std::string(200, 'r')) + framed("");
    write_file(dir / "IN.STR", bytes);
    EXPECT_EQ(copy("IN.STR", "OUT.STR"), 0);
    EXPECT_EQ(read_file(dir / "OUT.STR"), bytes);
    EXPECT_TRUE(units_free());
    EXPECT_EQ(std::string(d.dbor.text, static_cast<std::size_t>(d.dbor.len)), "DATA STREAM FILTER");
}

TEST_F(Filter, BufferDoublesUntilTheRecordFits) {
    write_file(dir / "IN.STR", framed(std::string(200, 'a')) + framed(std::string(96, 'b')) + framed("c"));
    const int unit = 20, size = 96;
    dbfrin(&unit, qdb::fixed("IN.STR", 18).data(), base, &size, &d, 18, 1);
    foopen(&unit, qdb::fixed("IN.STR", 18).data(), "DSR-----", &d, 18, 8);
    ASSERT_EQ(d.dbcod, 500);
    // 200 bytes fit neither 96 nor 192, so the first area doubles twice, to 384. It does not
    // shrink for the shorter records, and the second area keeps its 96.
    for (const auto& [len, size_after] : std::vector<std::pair<int, int>>{{200, 384}, {96, 384}, {1, 384}}) {
        int pos = 0, got = 0;
        const int one = 1;
        dbfrnx(&one, &pos, &got, &d);
        ASSERT_EQ(d.dbcod, 0);
        EXPECT_EQ(got, len);
        // pos counts from one, relative to base.
        EXPECT_EQ(base[pos - 1], len == 200 ? 'a' : len == 96 ? 'b' : 'c');
        EXPECT_EQ(qdb::streams::areas().filter[0].size, size_after);
        EXPECT_EQ(qdb::streams::areas().filter[1].size, 96);
    }
    int pos = 0, got = 0;
    const int one = 1;
    dbfrnx(&one, &pos, &got, &d);
    EXPECT_EQ(d.dbcod, 510);
    foclos(&unit, qdb::fixed("IN.STR", 18).data(), &d, 18);
    dbfrcl(&d);
    EXPECT_EQ(qdb::streams::areas().filter[0].size, 0);
}

TEST_F(Filter, FailuresLeaveNoUnitAndNoFile) {
    write_file(dir / "EMPTY.STR", "");
    EXPECT_EQ(copy("EMPTY.STR", "OUT.STR"), 510);
    EXPECT_TRUE(units_free());
    EXPECT_FALSE(fs::exists(dir / "OUT.STR"));
    EXPECT_EQ(copy("NONE.STR", "OUT.STR"), 560);
    EXPECT_TRUE(units_free());
    // The second record announces 50 bytes but 3 follow. The first one is whole, so the copy fails
    // part way, and still no output file may remain.
    write_file(dir / "IN.STR", framed(header()) + be32(50) + "cut");
    EXPECT_EQ(copy("IN.STR", "OUT.STR"), 530);
    EXPECT_TRUE(units_free());
    EXPECT_FALSE(fs::exists(dir / "OUT.STR"));
    // Another direction word opens the output for reading: it is absent.
    write_file(dir / "IN.STR", framed(header()));
    // This relies on the check above that OUT.STR is gone; a leftover file could be opened for
    // reading.
    EXPECT_EQ(copy("IN.STR", "OUT.STR", false, "TO MARS"), 560);
    EXPECT_TRUE(units_free());
}

TEST_F(Filter, OpenStreamNamesAndAFullRegistry) {
    write_file(dir / "IN.STR", framed(header()));
    ASSERT_EQ(open("IN.STR", 1), 0);
    EXPECT_EQ(copy("IN.STR", "OUT.STR"), 635);
    EXPECT_EQ(params(d), (std::vector<std::string>{"IN.STR", num(9)}));
    // Closed first, so that the next copy fails for want of a unit and not because its input name
    // is open.
    EXPECT_EQ(close("IN.STR"), 0);
    for (int k = 0; k < 18; ++k) ASSERT_EQ(open("S" + std::to_string(k), 2), 0);
    EXPECT_EQ(copy("IN.STR", "OUT.STR"), 620);
    EXPECT_EQ(params(d), (std::vector<std::string>{"IN.STR", num(18)}));
    for (int k = 0; k < 18; ++k) EXPECT_EQ(close("S" + std::to_string(k)), 0);
}

TEST_F(Filter, KeepFlagLeavesTheOldTail) {
    write_file(dir / "IN.STR", framed("abc"));
    const std::string old = framed("old1") + framed("old2");
    write_file(dir / "OUT.STR", old);
    EXPECT_EQ(copy("IN.STR", "OUT.STR", true), 0);
    // The new record takes 4 + 3 + 4 = 11 bytes of the old 24. The other 13 stay, beginning with
    // the last byte of the first old record's closing length.
    EXPECT_EQ(read_file(dir / "OUT.STR"), framed("abc") + old.substr(11));
}

}  // namespace
