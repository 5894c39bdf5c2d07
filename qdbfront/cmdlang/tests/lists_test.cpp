// The reference lists of a command, its descriptor area, and the error log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/endian.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/internal.h"
#include "qdbfront/cmdlang/lists.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"

namespace {

using qdb::cmd::lists;

// A description record of instance `inst` (type T) and component `comp`.
std::string ref(char inst, char comp) {
    // The pieces add up to 83 bytes, 0x53, which the length field states. That field is built with
    // an explicit size because it starts with zero bytes.
    std::string r = "DESC" + std::string("\0\0\0\x53", 4) + "TTTTTTTT" + std::string(8, inst) +
                    std::string(8, comp) + std::string(27, ' ') + std::string(8, comp) + "APPLICAT" + "RESERVED";
    EXPECT_EQ(r.size(), 83u);
    return r;
}

int write_lists(const std::string& r, int mode) {
    int ier = -1;
    // The result is the code left in ier, which starts at -1 so that a call that sets nothing is
    // noticed. Mode 1 adds at the end, mode 2 in front.
    gsxf1w(r.data(), &mode, &ier, 83);
    return ier;
}

std::string read(int* ier) {
    char r[83];
    // The record is returned even at the end of the list, where it is blank and ier is 100.
    gsxf1r(r, ier, 83);
    return std::string(r, 83);
}

TEST(ReferenceList, WritesReadsAndDeletes) {
    int ier = 0;
    gsxf1i(&ier);
    EXPECT_EQ(write_lists(ref('A', '1'), 1), 0);
    EXPECT_EQ(write_lists(ref('A', '1'), 1), 2);  // the same reference is kept once
    for (char c = '2'; c <= '9'; ++c) write_lists(ref('A', c), 1);
    write_lists(ref('B', '1'), 1);
    write_lists(ref('C', '1'), 1);
    // Nine references of A and one each of B and C make 11. The refused duplicate is not counted.
    EXPECT_EQ(lists().ixf1.count, 11);
    EXPECT_EQ(lists().ixf1.capacity, 20);
    EXPECT_EQ(read(&ier), ref('A', '1'));
    EXPECT_EQ(read(&ier), ref('A', '2'));
    // Inserted in front after two reads: the next read still gives the third entry.
    EXPECT_EQ(write_lists(ref('Z', '0'), 2), 0);
    // Two entries had been read. The new one in front shifts them, so the position moves on to 3
    // and no entry is read twice.
    EXPECT_EQ(lists().ixf1.pos, 3);
    EXPECT_EQ(read(&ier), ref('A', '3'));
    // Deleting the entry just read: the next read gives the one after it.
    int two = 2;
    // Mode 2 deletes the one reference given, and the position steps back with it, or A4 would be
    // skipped.
    gsxf1d(ref('A', '3').data(), &two, &ier, 83);
    EXPECT_EQ(read(&ier), ref('A', '4'));
    // Deleting a whole instance.
    int one = 1;
    // Mode 1 goes by the instance alone: component x is in no entry, yet all eight remaining
    // references of A go, leaving Z, B and C.
    gsxf1d(ref('A', 'x').data(), &one, &ier, 83);
    EXPECT_EQ(lists().ixf1.count, 3);
    EXPECT_EQ(read(&ier), ref('B', '1'));
    EXPECT_EQ(read(&ier), ref('C', '1'));
    // Reading past the end gives blanks and 100 once, and the read after that starts again at the
    // front.
    EXPECT_EQ(read(&ier), std::string(83, ' '));
    EXPECT_EQ(ier, 100);
    EXPECT_EQ(read(&ier), ref('Z', '0'));
    // Bad modes.
    int bad = 3;
    // A mode other than 1 or 2 makes both calls return 1, but the codes differ: 3 from the write,
    // 1 from the deletion.
    EXPECT_EQ(gsxf1w(ref('Q', '1').data(), &bad, &ier, 83), 1);
    EXPECT_EQ(ier, 3);
    EXPECT_EQ(gsxf1d(ref('Q', '1').data(), &bad, &ier, 83), 1);
    EXPECT_EQ(ier, 1);
    // The lists are shared by the whole process, so each test clears them for the next.
    gsclr1();
}

TEST(ReferenceList, GroupsOfAnInstanceStayTogetherOnlyWhileConsecutive) {
    int ier = 0, one = 1;
    gsxf1i(&ier);
    for (auto [i, c] : {std::pair{'A', '1'}, {'A', '2'}, {'A', '3'}, {'B', '1'}, {'A', '4'}}) write_lists(ref(i, c), 1);
    // The deletion takes the run A1 to A3 and stops at B1. A4, written after B1, stays although it
    // is of the same instance.
    gsxf1d(ref('A', '1').data(), &one, &ier, 83);
    EXPECT_EQ(lists().ixf1.count, 2);
    EXPECT_EQ(read(&ier), ref('B', '1'));
    EXPECT_EQ(read(&ier), ref('A', '4'));
    gsclr1();
}

TEST(TripleList, GroupsByFirstKey) {
    int ier = 0;
    gslisi(&ier);
    auto w = [&](const char* a, const char* b, const char* c) {
        const std::string k1(8, a[0]), k2(8, b[0]), k3(8, c[0]);
        gslisw(k1.data(), k2.data(), k3.data(), &ier, 8, 8, 8);
        return ier;
    };
    EXPECT_EQ(w("A", "1", "x"), 0);
    EXPECT_EQ(w("B", "1", "y"), 0);
    EXPECT_EQ(w("A", "2", "z"), 0);
    // The first two keys alone decide what is a duplicate: A and 1 are already there with x, so w
    // is refused with 2.
    EXPECT_EQ(w("A", "1", "w"), 2);
    auto all = [&] {
        std::string s;
        char a[8], b[8], c[8];
        for (;;) {
            // The loop ends on 100, after which reading starts over. That is why all() can be
            // called again after the deletion.
            gslisf(a, b, c, &ier, 8, 8, 8);
            if (ier == 100) break;
            s += std::string(1, a[0]) + b[0] + c[0] + " ";
        }
        return s;
    };
    // A2z was written after B1y but is read within A's group.
    EXPECT_EQ(all(), "A1x A2z B1y ");
    gslisd(std::string(8, 'A').data(), 8);
    EXPECT_EQ(all(), "B1y ");
    gsclr1();
}

TEST(DescriptorArea, HeaderForNColumns) {
    int ier = 0, n = 3;
    ASSERT_EQ(gscdaa(&n, &ier), 0);
    const std::string& r = lists().dbda.record;
    // Three entries of 44 bytes and a 16-byte header make 148, the length at offset 24. The 16
    // bytes in front bring the record to 164, the length at offset 4.
    ASSERT_EQ(r.size(), 41u * 4);
    EXPECT_EQ(r.substr(0, 4), "DBDA");
    EXPECT_EQ(host::load_be32(r.data() + 4), 164u);
    EXPECT_EQ(host::load_be32(r.data() + 24), 148u);
    EXPECT_EQ(host::load_be16(r.data() + 28), 3u);
    EXPECT_EQ(host::load_be16(r.data() + 30), 3u);
    gsclr1();
    EXPECT_TRUE(lists().dbda.record.empty());
}

TEST(ErrorLog, ParkedAreaComesBackOnce) {
    dbsvpi();
    int ier = 0;
    gspltc(&ier);
    ASSERT_EQ(ier, 0);
    qdb::Dbca parked{};
    const std::string t = qdb::fixed("A PARKED AREA", 80);
    dberin(&parked, t.data(), 80);
    // Set after dberin has prepared the area, so that the parked copy carries a number of its own.
    parked.dbcod = 4321;
    const int len = 720;
    ASSERT_EQ(gserrq(reinterpret_cast<const char*>(&parked), &len, &ier, 720), 0);
    char buf[720];
    int got = 0;
    ASSERT_EQ(gserrf(&len, buf, &got, &ier, sizeof buf), 0);
    EXPECT_EQ(got, 720);
    EXPECT_EQ(std::memcmp(buf, &parked, 720), 0);
    // The log is empty again.
    ASSERT_EQ(gserrf(&len, buf, &got, &ier, sizeof buf), 0);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(std::string(buf, 720), std::string(720, ' '));
    gspltd(&ier);
}

}  // namespace
