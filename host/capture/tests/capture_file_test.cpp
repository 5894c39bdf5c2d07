// The capture-file record manager: records written and read back, files cut short, damaged and
// full, and injected failures.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/capture/capture.h"
#include "host/capture/recorder.h"
#include "host/journal/journal.h"

namespace {

namespace fs = std::filesystem;
using host::capture::kCellBytes;

// Pads with blanks up to n and also cuts anything longer, so the result is exactly n characters,
// as the routines' fixed-width text arguments need.
std::string field(std::string_view s, std::size_t n) {
    std::string out(s);
    out.resize(n, ' ');
    return out;
}

// Each test works on a file of its own, reached through one dd name. The helpers pad their text
// arguments, pass &ier_ to the routine and hand back the code found there, so a test compares
// codes directly.
class CaptureFile : public ::testing::Test {
protected:
    // The assignment comes last because a capture reset drops the dd names already assigned; see
    // the end of RecordCodes, where open() fails after one.
    void SetUp() override {
        host::capture::reset();
        host::journal::reset();
        host::recorder::reset();
        path_ = fs::temp_directory_path() /
                ("capture_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove(path_);
        host::capture::assign("FT12F001", path_.string());
    }
    void TearDown() override {
        host::capture::reset();
        host::journal::reset();
        host::recorder::reset();
        fs::remove(path_);
    }
    int open() { return call(rdmope(dd_.data(), &ier_, 8)); }
    // Mode 2 makes a new record and is refused when the name is taken. Mode 3 opens a record for
    // replay, and succeeds for a missing one too. Mode 4 also answers kExistsOrMissing for a name
    // that is there.
    int make(std::string_view rec, int mode) {
        const std::string r = field(rec, 80);
        const int zero = 0;
        return call(rdmrea(dd_.data(), r.data(), &mode, &zero, &ier_, 8, 80));
    }
    // The kind goes into byte 7, the last byte of the first cell, where next() looks for it. The
    // command name fills cell 43 counted from zero, so cells must be at least 44 or the copy runs
    // past the buffer.
    int interaction(std::string_view rec, int kind, int cells = 44) {
        const std::string r = field(rec, 80);
        std::vector<char> buf(std::size_t(cells) * kCellBytes, '\0');
        buf[7] = char(kind);
        std::memcpy(buf.data() + 43 * kCellBytes, "RECORD  ", 8);
        return call(rdmwid2(dd_.data(), r.data(), &cells, buf.data(), &ier_, 8, 80));
    }
    // max is the room offered, in cells. The buffer holds at least one cell even for a max of 0,
    // so that data() and buf[7] stay valid. kind is -1 whenever the read fails.
    int next(std::string_view rec, int& kind, int max = host::capture::kMaxCells) {
        const std::string r = field(rec, 80);
        std::vector<char> buf(std::size_t(std::max(max, 1)) * kCellBytes);
        int len = 0;
        const int rc = call(rdmrid2(dd_.data(), r.data(), &max, &len, buf.data(), &ier_, 8, 80));
        kind = rc == 0 ? buf[7] : -1;
        return rc;
    }
    // Operation 0 is written before the first interaction and operation 1 after the last, with the
    // count in ints[0]. The trailing numbers are the lengths of the six character arguments, in
    // their order; integers and ier have none.
    int config(std::string_view rec, int op, std::array<int, 3> ints) {
        const std::string r = field(rec, 80), v = field("VER 1", 20), l = field("V2R1GA", 20),
                          p = field("VELKA", 16);
        return call(rdmwcd(dd_.data(), r.data(), &op, ints.data(), v.data(), l.data(), p.data(),
                           "Y", &ier_, 8, 80, 20, 20, 16, 1));
    }
    int end(std::string_view rec) {
        const std::string r = field(rec, 80);
        const int status = 0;
        return call(rdmwri(dd_.data(), r.data(), &status, &ier_, 8, 80));
    }
    int close() { return call(rdmclo(dd_.data(), &ier_, 8)); }
    // A capture of n interactions, ended and closed.
    void capture(std::string_view rec, int n) {
        // An ASSERT that fails here leaves this helper alone; the calling test carries on and
        // fails at its own later checks.
        ASSERT_EQ(open(), 0);
        ASSERT_EQ(make(rec, 2), 0);
        ASSERT_EQ(config(rec, 0, {0, 10, 20}), 0);
        for (int i = 0; i < n; ++i) ASSERT_EQ(interaction(rec, 5), 0);
        ASSERT_EQ(config(rec, 1, {n, 0, 0}), 0);
        ASSERT_EQ(end(rec), 0);
        ASSERT_EQ(close(), 0);
    }
    // Counts from the current read position and stops at any nonzero code, not just at the end of
    // the record. A damaged or unopened record therefore shows up as a low count, and the record
    // must first be opened with make(rec, 3).
    int replayed(std::string_view rec) {
        int n = 0, kind = 0;
        while (next(rec, kind) == 0) ++n;
        return n;
    }
    // The routine has already run when this body starts, since its result is the argument, so ier_
    // holds that call's code. The return value and ier must agree on success or failure; ier is
    // what tests compare.
    int call(int rc) {
        EXPECT_EQ(rc != 0, ier_ != 0);
        return ier_;
    }

    fs::path path_;
    std::string dd_ = field("FT12F001", 8);
    int ier_ = 0;
};

TEST_F(CaptureFile, SessionRecordReadsBackInWriteOrder) {
    capture("SESSION A", 3);
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(make("SESSION A", 3), 0);
    char comment[80];
    const std::string r = field("SESSION A", 80);
    const int op = 1;
    ASSERT_EQ(call(rdmcom(dd_.data(), &op, r.data(), comment, &ier_, 8, 80, 80)), 0);
    // The two digits after the name are the recorder's roll value, 00 here and 07 in the rolled
    // test below.
    EXPECT_EQ(std::string(comment, 12), "  RECORD  00");
    int ints[3] = {};
    // These fields come back blank-padded without a terminating null, so the strings compared
    // below are built with explicit lengths.
    char v[20], l[20], p[16], s[1];
    ASSERT_EQ(call(rdmr2f(dd_.data(), r.data(), ints, v, l, p, s, &ier_, 8, 80, 20, 20, 16, 1)), 0);
    // The rewrite at stop changes the count alone.
    EXPECT_EQ((std::array{ints[0], ints[1], ints[2]}), (std::array{3, 10, 20}));
    EXPECT_EQ(std::string(v, 20), field("VER 1", 20));
    EXPECT_EQ(s[0], 'Y');
    EXPECT_EQ(replayed("SESSION A"), 3);
    int kind = 0;
    // The count above already ran into the end; asking once more gives the same answer.
    EXPECT_EQ(next("SESSION A", kind), host::capture::kNoMore);
}

TEST_F(CaptureFile, RecordCodes) {
    capture("TAKEN", 1);
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(make("TAKEN", 2), host::capture::kExistsOrMissing);
    EXPECT_EQ(make("TAKEN", 4), host::capture::kExistsOrMissing);
    EXPECT_EQ(make("", 2), host::capture::kNoName);
    EXPECT_EQ(interaction("NOT OPEN", 5), host::capture::kNotOpenRecord);
    // A replay of a missing record leaves nothing behind.
    ASSERT_EQ(make("MISSING", 3), 0);
    int kind = 0;
    // A record without any group answers kNoGroup, whereas one read to its end answers kNoMore.
    EXPECT_EQ(next("MISSING", kind), host::capture::kNoGroup);
    ASSERT_EQ(end("MISSING"), 0);
    ASSERT_EQ(close(), 0);
    ASSERT_EQ(open(), 0);
    // Mode 4 would be refused if the name were in the file, so success after the reopening shows
    // that nothing was written for it.
    EXPECT_EQ(make("MISSING", 4), 0);
    // Interactions longer than the room given.
    ASSERT_EQ(make("TAKEN", 3), 0);
    // The record holds a single interaction of 44 cells. The refused read must leave the position
    // where it was, or the next read would find kNoMore.
    EXPECT_EQ(next("TAKEN", kind, 10), host::capture::kTooLong);
    EXPECT_EQ(next("TAKEN", kind), 0);
    EXPECT_EQ(close(), 0);
    EXPECT_EQ(close(), host::capture::kNotOpenFile);
    host::capture::reset();
    EXPECT_EQ(open(), host::capture::kUnusable);  // dd name not assigned
}

// With a roll value a session record is made in mode 3: its comment reads as made and can be
// rewritten before the first group, as capture start does.
TEST_F(CaptureFile, RolledRecordHasItsCommentBeforeItsFirstGroup) {
    // The roll must be set before the record is made, because its comment takes the value at that
    // moment.
    host::recorder::state().roll = 7;
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(make("ROLLED", 3), 0);
    const std::string r = field("ROLLED", 80);
    const int op = 1;
    char comment[80];
    ASSERT_EQ(call(rdmcom(dd_.data(), &op, r.data(), comment, &ier_, 8, 80, 80)), 0);
    EXPECT_EQ(std::string(comment, 12), "  RECORD  07");
    // Index 30 is the 31st character: 12 of heading, 18 blanks, then the mark, which is how the
    // expected text further down is built.
    comment[30] = '1';
    ASSERT_EQ(call(itmcom(dd_.data(), r.data(), comment, &ier_, 8, 80, 80)), 0);
    ASSERT_EQ(interaction("ROLLED", 5), 0);
    ASSERT_EQ(end("ROLLED"), 0);
    ASSERT_EQ(close(), 0);
    // The recorder is reset so that the 07 read back below comes from the file and not from a roll
    // still set.
    host::recorder::reset();
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(make("ROLLED", 3), 0);
    ASSERT_EQ(call(rdmcom(dd_.data(), &op, r.data(), comment, &ier_, 8, 80, 80)), 0);
    EXPECT_EQ(std::string(comment, 31), "  RECORD  07" + std::string(18, ' ') + "1");
    EXPECT_EQ(replayed("ROLLED"), 1);
}

TEST_F(CaptureFile, DeletedRecordCanBeMadeAgain) {
    capture("OLD", 2);
    ASSERT_EQ(open(), 0);
    const std::string r = field("OLD", 80);
    ASSERT_EQ(call(gifdel(dd_.data(), r.data(), &ier_, 8, 80)), 0);
    // A second deletion finds no such record and answers 209.
    EXPECT_EQ(call(gifdel(dd_.data(), r.data(), &ier_, 8, 80)), 209);
    ASSERT_EQ(make("OLD", 2), 0);
    ASSERT_EQ(interaction("OLD", 5), 0);
    ASSERT_EQ(end("OLD"), 0);
    ASSERT_EQ(close(), 0);
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(make("OLD", 3), 0);
    // One, not three: the two interactions of the deleted record do not come back under the reused
    // name.
    EXPECT_EQ(replayed("OLD"), 1);
    // A record is deleted after its file was closed, as capture stop does.
    ASSERT_EQ(close(), 0);
    ASSERT_EQ(call(gifdel(dd_.data(), r.data(), &ier_, 8, 80)), 0);
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(make("OLD", 2), 0);
}

// A session that dies mid-write leaves its file readable up to the last whole group: cut the file
// at every byte of its last frames and count what stays.
TEST_F(CaptureFile, FileCutShortKeepsEveryWholeGroup) {
    capture("CUT", 4);
    std::string bytes;
    {
        std::ifstream in(path_, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Frame ends, from the lengths the file carries.
    std::vector<std::size_t> ends;
    // The file starts with 8 bytes that belong to no frame. Each frame is a 4-byte big-endian
    // length, the body, and the length again, so a body of 81 bytes takes 89. The casts to
    // unsigned bytes keep values from 0x80 up from being sign-extended.
    for (std::size_t off = 8; off < bytes.size();) {
        const std::size_t len = (std::size_t(std::uint8_t(bytes[off])) << 24) |
                                (std::size_t(std::uint8_t(bytes[off + 1])) << 16) |
                                (std::size_t(std::uint8_t(bytes[off + 2])) << 8) |
                                std::size_t(std::uint8_t(bytes[off + 3]));
        off += len + 8;
        ends.push_back(off);
    }
    ASSERT_EQ(ends.size(), 8u);  // create, config, 4 interactions, config, end
    std::vector<std::size_t> cuts;
    // Four cuts around each frame end from the second on: one byte short, exactly at the end,
    // inside the next length word, and 40 bytes into the next frame. The test against the size
    // drops the cuts that would remove nothing.
    for (std::size_t i = 1; i < ends.size(); ++i)
        for (const std::size_t at : {ends[i] - 1, ends[i], ends[i] + 3, ends[i] + 40})
            if (at < bytes.size()) cuts.push_back(at);
    for (const std::size_t cut : cuts) {
        SCOPED_TRACE(cut);
        {
            // Every round starts again from the saved bytes, which also wipes the NEXT record
            // added by the round before.
            std::ofstream out(path_, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), std::streamsize(cut));
        }
        std::size_t whole = 0;
        while (whole < ends.size() && ends[whole] <= cut) ++whole;
        ASSERT_EQ(open(), 0);
        ASSERT_EQ(make("CUT", 3), 0);
        // The first two whole frames are the making and the config. A cut 3 bytes past ends[3]
        // leaves 4 whole frames, hence 2 interactions; a cut in the last frame leaves 7, and the
        // cap brings 5 down to 4. Testing for fewer than 2 first avoids an unsigned subtraction
        // below zero.
        EXPECT_EQ(replayed("CUT"), whole < 2 ? 0 : int(std::min<std::size_t>(whole - 2, 4)));
        // The cut tail is dropped before anything is added.
        ASSERT_EQ(make("NEXT", 2), 0);
        ASSERT_EQ(interaction("NEXT", 5), 0);
        ASSERT_EQ(end("NEXT"), 0);
        ASSERT_EQ(close(), 0);
        // Reopening makes the manager find NEXT by walking the frames in the file, which fails if
        // remains of the cut frame stand before it.
        ASSERT_EQ(open(), 0);
        ASSERT_EQ(make("NEXT", 3), 0);
        EXPECT_EQ(replayed("NEXT"), 1);
        ASSERT_EQ(close(), 0);
    }
}

TEST_F(CaptureFile, DamagedFilesAreRefused) {
    capture("GOOD", 2);
    capture("LATER", 2);
    std::string bytes;
    {
        std::ifstream in(path_, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto write = [&](const std::string& b) {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(b.data(), std::streamsize(b.size()));
    };
    // Not a capture file at all.
    write("NOT A CAPTURE FILE AT ALL");
    EXPECT_EQ(open(), host::capture::kNotCaptureFile);
    // A length word broken in the middle: what stands before stays readable, nothing is added.
    const std::size_t second = bytes.find("LATER") - 5;
    std::string broken = bytes;
    // The name follows 4 length bytes and a tag byte, so this is the top byte of the length in
    // LATER's first frame. The frame now claims some two thousand million bytes, far past the end
    // of the file.
    broken[second] = '\x7f';
    write(broken);
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(make("GOOD", 3), 0);
    EXPECT_EQ(replayed("GOOD"), 2);
    ASSERT_EQ(make("LATER", 3), 0);  // lost with the broken frame
    int kind = 0;
    EXPECT_EQ(next("LATER", kind), host::capture::kNoGroup);
    EXPECT_EQ(make("NEW", 2), host::capture::kNotCaptureFile);
    ASSERT_EQ(close(), 0);
    // A group whose counts do not match its size damages its record only.
    std::string bad = bytes;
    // The second GOOD is the name inside the config frame. Its 80 characters are followed by the
    // 4-byte operation word, whose low byte is the one changed below.
    const std::size_t config = bytes.find("GOOD", bytes.find("GOOD") + 1) + 80 - 1;
    bad[config + 1 + 3] = 9;  // CONFIG operation word 9 with a body for operation 0
    write(bad);
    ASSERT_EQ(open(), 0);
    // The damage is reported as soon as the record is opened. The frame lengths are still right,
    // so LATER behind it can be reached.
    EXPECT_EQ(make("GOOD", 3), host::capture::kDamaged);
    ASSERT_EQ(make("LATER", 3), 0);
    EXPECT_EQ(replayed("LATER"), 2);
}

// A record's making whose frame is too short for its comment damages that record alone.
TEST_F(CaptureFile, ShortMakingFrameDamagesItsRecord) {
    capture("GOOD", 1);
    std::string bytes;
    {
        std::ifstream in(path_, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The body is 81 bytes (0x51): the tag and the 80-character name, with no comment after them.
    // The explicit length of 4 is needed because the literal starts with null bytes and would
    // otherwise give an empty string.
    const std::string frame = std::string("\0\0\0\x51", 4) + 'C' + field("SHORT", 80) +
                              std::string("\0\0\0\x51", 4);
    {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        // The frame goes in right after the 8 leading bytes, ahead of GOOD, so GOOD can be
        // replayed only if the short frame is stepped over.
        out.write(bytes.data(), 8);
        out << frame;
        out.write(bytes.data() + 8, std::streamsize(bytes.size() - 8));
    }
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(make("SHORT", 3), host::capture::kDamaged);
    ASSERT_EQ(make("GOOD", 3), 0);
    EXPECT_EQ(replayed("GOOD"), 1);
}

TEST_F(CaptureFile, FullFileRefusesTheGroupAndKeepsTheRest) {
    // The limit is 1490 bytes: 8 at the start, 600 left for other frames, and two interaction
    // frames of 441, each with 8 bytes of lengths, 81 of tag and name, and 352 of cells.
    host::capture::assign("FT12F001", path_.string(), 8 + 3 * 200 + 2 * (8 + 81 + 44 * 8));
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(make("FULL", 2), 0);
    int written = 0;
    while (interaction("FULL", 5) == 0) ++written;
    EXPECT_EQ(ier_, host::capture::kFull);
    EXPECT_GE(written, 2);
    ASSERT_EQ(close(), 0);
    // The name is assigned again without the small limit. The record was never ended, yet its
    // groups must still replay.
    host::capture::assign("FT12F001", path_.string());
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(make("FULL", 3), 0);
    EXPECT_EQ(replayed("FULL"), written);
}

// Each code injected into a manager operation comes back to the caller, and the file keeps what
// was written before.
TEST_F(CaptureFile, InjectedFailuresReachTheCaller) {
    struct Case {
        const char* routine;
        int code;
    };
    for (const Case c : {Case{"RDMOPE", 1}, {"RDMOPE", 703}, {"RDMREA", 2}, {"RDMREA", 704},
                         {"RDMWID2", 7}, {"RDMWID2", 1}, {"RDMRID2", 3}, {"RDMRID2", 4},
                         {"RDMRID2", 16}, {"RDMRID2", 189}, {"RDMRID2", 406}, {"RDMRID2", 702},
                         {"RDMWRI", 1}, {"RDMCLO", 703}}) {
        SCOPED_TRACE(std::string(c.routine) + " " + std::to_string(c.code));
        // The previous case leaves its file open, so the manager is reset before the file is
        // removed and assigned afresh.
        host::capture::reset();
        fs::remove(path_);
        host::capture::assign("FT12F001", path_.string());
        host::journal::fail(c.routine, c.code);
        int got = 0;
        // Keeps the first nonzero code. The steps after a failure still run and may fail in
        // consequence, as interactions do when the record was not made, and those codes must not
        // hide the injected one.
        const auto step = [&](int rc) {
            if (rc && !got) got = rc;
        };
        step(open());
        if (got) {
            EXPECT_EQ(got, c.code);
            continue;
        }
        step(make("S", 2));
        step(interaction("S", 5));
        step(interaction("S", 5));
        step(end("S"));
        step(close());
        step(open());
        step(make("S", 3));
        int kind = 0;
        step(next("S", kind));
        EXPECT_EQ(got, c.code);
        // Disarms the injection before the file is checked. The close that follows may find the
        // file open or already closed, so its code is ignored.
        host::journal::reset();
        close();
        ASSERT_EQ(open(), 0);
        // Whatever was written before the failure is there.
        const std::string r = c.routine;
        ASSERT_EQ(make("S", 3), 0);
        // A failed RDMREA leaves no record, so both interactions are refused. A failed RDMWID2
        // loses the first interaction and the second goes in. The other failures come when both
        // are already written.
        EXPECT_EQ(replayed("S"), r == "RDMREA" ? 0 : r == "RDMWID2" ? 1 : 2);
    }
}

// A record name is its first 80 characters: a longer name given by a caller names the same record,
// so the file holds what the manager answered.
TEST_F(CaptureFile, NamesLongerThanTheFieldAreCutToIt) {
    // Both names are 83 characters long and differ only after the 80th. The calls below pass the
    // full length, so the cutting is left to the manager.
    const std::string first = field("LONG", 80) + "ONE", second = field("LONG", 80) + "TWO";
    const int zero = 0, mode = 2, cells = 44;
    const std::vector<char> buf(cells * kCellBytes, '\0');
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(call(rdmrea(dd_.data(), first.data(), &mode, &zero, &ier_, 8, first.size())), 0);
    ASSERT_EQ(call(rdmwid2(dd_.data(), first.data(), &cells, buf.data(), &ier_, 8, first.size())), 0);
    EXPECT_EQ(call(rdmrea(dd_.data(), second.data(), &mode, &zero, &ier_, 8, second.size())),
              host::capture::kExistsOrMissing);
    const int status = 0;
    ASSERT_EQ(call(rdmwri(dd_.data(), first.data(), &status, &ier_, 8, first.size())), 0);
    ASSERT_EQ(close(), 0);
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(make("LONG", 3), 0);
    EXPECT_EQ(replayed("LONG"), 1);
}

// A write the file system refuses for want of room is the file being full, and leaves the file
// as it was.
TEST_F(CaptureFile, FileSystemOutOfRoomIsAFullFile) {
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(make("ROOM", 2), 0);
    ASSERT_EQ(interaction("ROOM", 5), 0);
    const auto size = fs::file_size(path_);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // The default action of SIGXFSZ ends the process; ignored, it lets the write fail with an
    // error the manager can report.
    const auto old_signal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Lowering the soft limit alone lets it be raised again afterwards. The 100 spare bytes hold
    // part of a 441-byte frame, so an unchanged file size below means that no partial frame stays
    // behind.
    small.rlim_cur = size + 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The code is kept and checked after the limit and the signal action are back, so that no
    // check runs while they are changed.
    const int rc = interaction("ROOM", 5);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_signal);
    EXPECT_EQ(rc, host::capture::kFull);
    EXPECT_EQ(fs::file_size(path_), size);
    // The same interaction is accepted once there is room: the refusal did not close the record.
    ASSERT_EQ(interaction("ROOM", 5), 0);
    ASSERT_EQ(end("ROOM"), 0);
    ASSERT_EQ(close(), 0);
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(make("ROOM", 3), 0);
    EXPECT_EQ(replayed("ROOM"), 2);
}

TEST_F(CaptureFile, ModifyReportWaitsForItsRecord) {
    ASSERT_EQ(open(), 0);
    const std::string src = field("SESSION", 80), tgt = field("MODIFIED", 80);
    const std::string lines = field("MODIFIED", 80) + field("* THIS MODIFY RECORD", 80);
    const int n = 2, flag = 0;
    // The report is handed over before its target record has been made. It is two lines of 80
    // characters; the last length given is that of one line, not of the whole text.
    ASSERT_EQ(call(rdmwrr(dd_.data(), src.data(), tgt.data(), &n, lines.data(), &flag, &ier_, 8,
                          80, 80, 80)), 0);
    ASSERT_EQ(make("MODIFIED", 3), 0);
    ASSERT_EQ(interaction("MODIFIED", 5), 0);
    ASSERT_EQ(end("MODIFIED"), 0);
    ASSERT_EQ(close(), 0);
    std::ifstream in(path_, std::ios::binary);
    // The raw bytes are searched after the close, so finding the line proves it reached the file
    // itself.
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(bytes.find("* THIS MODIFY RECORD"), std::string::npos);
}

}  // namespace
