// A stored model read into a model area on SQLite and PostgreSQL: the layout the catalogue writer
// reads (pieces, nickname, date, codes, catalogue record, links), by the model path and the
// cursor path, and a damaged file refused with nothing left allocated or open.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/arena/arena.h"
#include "host/dmhost/stored_links.h"
#include "host/endian.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "pdmodsto/pdmodsto.h"
#include "pdmodsto/tests/stored_model.h"

namespace {

using pdmtest::file_header;
using pdmtest::pad;
using pdmtest::pattern;

const host::Bound<decltype(dmrbdd)> rbdd{"PDMODSTO", "DMRBDD"};

int be32(const unsigned char* p) { return std::int32_t(host::load_be32(p)); }

class ModelRead : public pdmtest::StoredModels {
protected:
    void SetUp() override {
        StoredModels::SetUp();
        host::dmlinks::reset();
        base_ = host::arena_alloc(8);
    }
    void TearDown() override {
        release();
        host::arena_free(base_);
        host::dmlinks::reset();
        StoredModels::TearDown();
    }
    struct Read {
        int result = -1, ier = -1, size = -1, handle = -1, offset = -1;
    };
    Read read(int mode, const std::string& coid, const std::string& compid, const std::string& table = "VELKA_MODEL") {
        release();
        Read r;
        r.result = rbdd(&mode, coid.data(), compid.data(), env8_.data(), pad(table, 18).data(), "TESTDB  ",
                        host::ptr_as<const char>(base_), &r.size, &r.handle, &r.offset, &r.ier, 8, 8, 8, 18, 8, 1);
        handle_ = r.handle;
        if (r.result == 0) area_ = host::ptr_as<unsigned char>(base_) + r.offset;
        return r;
    }
    void release() {
        if (handle_ == 0) return;
        int e = 0;
        detes(&handle_, &e);
        handle_ = 0;
    }
    std::string bytes(std::size_t at, std::size_t n) const { return {reinterpret_cast<const char*>(area_ + at), n}; }
    host::A32 base_ = 0;
    int handle_ = 0;
    unsigned char* area_ = nullptr;
};

TEST_P(ModelRead, TheModelPathFillsTheAreaWithPiecesFactsRecordAndLinks) {
    const std::string p1 = pattern(40, 1), p2 = pattern(16, 2), p3 = pattern(24, 3);
    stored("OBJECT01", "MODEL001", "LFDATA01", p1, p2, p3, "Front axle", {2, 1, 1});
    host::dmlinks::Link l1, l2;
    l1.fields = {"A1111111", "A2222222", "A3333333", "A4444444", "A5555555", "A6666666"};
    l1.name1 = "ENVX.TABLE_ONE";
    l1.name2 = "ENVY.TABLE_TWO";
    l1.value = 77;
    l1.value16 = -3;
    l1.text = "the first link";
    l1.bytes = std::string(96, 'b');
    l2 = l1;
    l2.value = 78;
    host::dmlinks::set_links("OBJECT01", "MODEL001", "VELKA_MODEL", "VLKMD", {l1, l2});

    const Read r = read(1, "OBJECT01", "MODEL001");
    ASSERT_EQ(r.result, 0) << r.ier << " " << host::error_message(host::pending_error());
    EXPECT_EQ(r.ier, 0);
    EXPECT_EQ(bytes(0, 12), file_header(p1, p2, p3));
    const int rec = be32(area_ + 12), links = be32(area_ + 16);
    EXPECT_GT(rec, 16);
    EXPECT_EQ(links, 32 + 2 * 520);
    EXPECT_EQ(r.size, 200 + 40 + 16 + 24 + rec + links);
    EXPECT_EQ(bytes(20, 80), pad("Front axle", 80));
    EXPECT_EQ(bytes(100, 14), "24.06514.07.09");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(be32(area_ + 114 + 4 * i), 4);
    EXPECT_EQ(be32(area_ + 126), 2);
    EXPECT_EQ(be32(area_ + 130), 1);
    EXPECT_EQ(be32(area_ + 134), 1);
    EXPECT_EQ(be32(area_ + 138), 0);
    EXPECT_EQ(bytes(200, 80), p1 + p2 + p3);
    // The record is the stream record of the catalogue row: it names the row's columns.
    EXPECT_NE(bytes(280, std::size_t(rec)).find("C_COMPNAME_DATA"), std::string::npos);
    const unsigned char* h = area_ + 280 + rec;
    EXPECT_EQ(be32(h), 1);
    EXPECT_EQ(bytes(std::size_t(h - area_) + 8, 8), "TESTDB  ");
    EXPECT_EQ(be32(h + 16), 2);
    const unsigned char* second = h + 32 + 520;
    EXPECT_EQ(be32(second), 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(second + 8), 8), "A1111111");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(second + 120), 8), "A6666666");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(second + 24), 27), pad("ENVX.TABLE_ONE", 27));
    EXPECT_EQ(be32(second + 128), 78);
    EXPECT_EQ(std::int16_t(host::load_be16(second + 136)), -3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(second + 144), 14), "the first link");
    EXPECT_EQ(second[4], ' ');
    EXPECT_FALSE(host::dmlinks::traversal_open());
}

TEST_P(ModelRead, OtherModesReadTheCatalogueByCursorWithoutRecordOrLinks) {
    const std::string p1 = pattern(24, 4), p2 = pattern(8, 5), p3 = pattern(32, 6);
    stored("OBJECT02", "MODEL002", "LFDATA02", p1, p2, p3, "Rear");
    host::dmlinks::set_links("OBJECT02", "MODEL002", "VELKA_MODEL", "VLKMD", {host::dmlinks::Link{}});
    const Read r = read(2, "OBJECT02", "MODEL002");
    ASSERT_EQ(r.result, 0) << r.ier << " " << host::error_message(host::pending_error());
    EXPECT_EQ(r.size, 200 + 24 + 8 + 32);
    EXPECT_EQ(be32(area_ + 12), 0);
    EXPECT_EQ(be32(area_ + 16), 0);
    EXPECT_EQ(bytes(20, 80), pad("Rear", 80));
    EXPECT_EQ(bytes(200, 64), p1 + p2 + p3);
    // No codes were stored: a null PAGE_CODE.
    EXPECT_EQ(be32(area_ + 114), -2);
}

TEST_P(ModelRead, ADamagedFileIsRefusedAndNothingStaysAllocatedOrOpen) {
    const std::string p1 = pattern(24, 7), p2 = pattern(16, 8), p3 = pattern(16, 9);
    struct Case {
        const char* what;
        std::vector<std::string> records;
        int ier;
    };
    std::string negative = file_header(p1, p2, p3);
    host::store_be32(negative.data() + 8, std::uint32_t(-16));
    const std::vector<Case> cases = {
        {"a header cut short", {file_header(p1, p2, p3).substr(0, 10)}, 16160},
        {"a negative length", {negative, p1, p2, p3}, 16160},
        {"piece 1 cut short", {file_header(p1, p2, p3), p1.substr(0, 20), p2, p3}, 16161},
        {"piece 2 longer than its header says", {file_header(p1, p2, p3), p1, p2 + "x", p3}, 16162},
        {"piece 3 cut short", {file_header(p1, p2, p3), p1, p2, p3.substr(0, 8)}, 16163},
        {"piece 3 missing", {file_header(p1, p2, p3), p1, p2}, 16163},
    };
    // A sound model read first: the views of the environment are defined once.
    stored("OBJECT03", "MODEL003", "LFDATA03", p1, p2, p3);
    for (int mode : {1, 2}) ASSERT_EQ(read(mode, "OBJECT03", "MODEL003").result, 0);
    release();
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string coid = "DAMAGED" + std::to_string(++k), data = "LFDATA9" + std::to_string(k);
        catalogue(coid, "MODEL009", "$EXT_LF", data);
        long_field(coid, data, c.records);
        const auto before = host::arena_stats().live_blocks;
        for (int mode : {1, 2}) {
            const Read r = read(mode, coid, "MODEL009");
            EXPECT_EQ(r.result, 1);
            EXPECT_EQ(r.ier, c.ier);
            EXPECT_EQ(r.handle, 0);
            EXPECT_EQ(host::arena_stats().live_blocks, before);
        }
    }
    // The long field was closed each time: the sound model reads after them.
    EXPECT_EQ(read(1, "OBJECT03", "MODEL003").result, 0);
}

// A header announcing far more than is stored is refused with the piece's code before the area is
// made: the arena never sets the announced room aside. The largest length a header holds is more
// than the arena could give, so a read that trusted it fails for want of room whatever ran before.
TEST_P(ModelRead, AHeaderAnnouncingMoreThanIsStoredSetsNoRoomAside) {
    const std::string p1 = pattern(24, 7), p2 = pattern(16, 8), p3 = pattern(16, 9);
    stored("OBJECT07", "MODEL007", "LFDATA07", p1, p2, p3);
    ASSERT_EQ(read(1, "OBJECT07", "MODEL007").result, 0);
    release();
    constexpr std::uint32_t kAnnounced = 0x7FFF'FFFF;
    for (int piece = 0; piece < 3; ++piece) {
        SCOPED_TRACE(piece + 1);
        std::string head = file_header(p1, p2, p3);
        host::store_be32(head.data() + 4 * piece, kAnnounced);
        const std::string coid = "HOSTILE" + std::to_string(piece), data = "LFDATA8" + std::to_string(piece);
        catalogue(coid, "MODEL008", "$EXT_LF", data);
        long_field(coid, data, {head, p1, p2, p3});
        const host::ArenaStats before = host::arena_stats();
        for (int mode : {1, 2}) {
            const Read r = read(mode, coid, "MODEL008");
            EXPECT_EQ(r.result, 1);
            EXPECT_EQ(r.ier, 16161 + piece);
            EXPECT_EQ(r.handle, 0);
        }
        EXPECT_LT(host::arena_stats().high - before.high, std::size_t{1} << 20);
        EXPECT_EQ(host::arena_stats().live_blocks, before.live_blocks);
    }
    // The measuring read left nothing open: the sound model still reads.
    EXPECT_EQ(read(1, "OBJECT07", "MODEL007").result, 0);
}

TEST_P(ModelRead, AFailingLinkReaderFailsTheReadAndFreesTheArea) {
    stored("OBJECT04", "MODEL004", "LFDATA04", pattern(24, 1), "", "");
    host::dmlinks::set_links("OBJECT04", "MODEL004", "VELKA_MODEL", "VLKMD", {host::dmlinks::Link{}});
    for (const char* routine : {"DMBREX", "DMLREX"}) {
        SCOPED_TRACE(routine);
        host::journal::fail(routine, 591);
        const Read r = read(1, "OBJECT04", "MODEL004");
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.ier, 591);
        EXPECT_EQ(r.handle, 0);
        EXPECT_FALSE(host::dmlinks::traversal_open());
    }
    // No catalogue row: the row read's failure.
    const Read none = read(1, "NOOBJECT", "NOMODEL1");
    EXPECT_EQ(none.result, 1);
    EXPECT_NE(none.ier, 0);
    // A table that is no name goes into no statement.
    EXPECT_EQ(read(2, "OBJECT04", "MODEL004", "VELKA_MODEL;DROP").ier, 16410);
}

// The host refusing an allocation at any point of the read: the read fails and leaves nothing
// allocated or open.
TEST_P(ModelRead, AFailingAllocationLeavesNothingAllocatedOrOpen) {
    stored("OBJECT06", "MODEL006", "LFDATA06", pattern(24, 1), pattern(8, 2), "");
    host::dmlinks::set_links("OBJECT06", "MODEL006", "VELKA_MODEL", "VLKMD", {host::dmlinks::Link{}});
    ASSERT_EQ(read(1, "OBJECT06", "MODEL006").result, 0);
    release();
    host::journal::reset();
    host::journal::record(true);
    ASSERT_EQ(read(1, "OBJECT06", "MODEL006").result, 0);
    const int allocations = host::journal::count("ALTES");
    release();
    ASSERT_GE(allocations, 2);
    for (int nth = 1; nth <= allocations; ++nth) {
        SCOPED_TRACE(nth);
        host::journal::reset();
        const auto before = host::arena_stats().live_blocks;
        host::journal::fail("ALTES", 9781, nth);
        const Read r = read(1, "OBJECT06", "MODEL006");
        EXPECT_EQ(r.result, 1);
        EXPECT_NE(r.ier, 0);
        EXPECT_EQ(r.handle, 0);
        EXPECT_EQ(host::arena_stats().live_blocks, before);
        EXPECT_FALSE(host::dmlinks::traversal_open());
    }
    host::journal::reset();
    // Nothing was left open: the model reads again.
    EXPECT_EQ(read(1, "OBJECT06", "MODEL006").result, 0);
}

// Remote mode off: the remote read has no partner to ask and fails with 16200, integer parameter 1,
// with nothing allocated.
TEST_P(ModelRead, TheRemoteReadOutsideRemoteModeFailsWith16200) {
    const host::Bound<decltype(dmrbdr)> rbdr{"PDMODSTO", "DMRBDR"};
    stored("OBJECT05", "MODEL005", "LFDATA05", pattern(24, 1), "", "");
    const int mode = 1;
    int size = -1, handle = -1, offset = -1, ier = -1;
    const auto before = host::arena_stats().live_blocks;
    EXPECT_EQ(rbdr(&mode, "OBJECT05", "MODEL005", env8_.data(), pad("VELKA_MODEL", 18).data(), "TESTDB  ",
                   host::ptr_as<const char>(base_), &size, &handle, &offset, &ier, 8, 8, 8, 18, 8, 1),
              16200);
    EXPECT_EQ(ier, 16200);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(host::arena_stats().live_blocks, before);
    const host::HostArea g = host::gmacer();
    EXPECT_EQ(g.int_at(host::gm::kIntCount), 1);
    EXPECT_EQ(g.int_at(host::gm::kInts), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, ModelRead, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
