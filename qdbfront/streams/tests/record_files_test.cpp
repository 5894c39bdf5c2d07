// The record file layer: framing, cut reads, text lines, stepping back, opens and their failures.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <thread>

#include "qdbfront/streams/tests/fixture.h"

using namespace streamtest;

namespace {

class RecordFiles : public StreamDir {
protected:
    static constexpr int kUnit = 3;
    std::string name = std::string("REC.DAT") + std::string(11, ' ');

    int fopen(const char* type, std::string_view n = {}) {
        const std::string nm = n.empty() ? name : qdb::fixed(n, 18);
        foopen(&kUnit, nm.data(), type, &d, 18, 8);
        return d.dbcod;
    }
    int fwrite(const std::string& rec) {
        const int n = static_cast<int>(rec.size());
        fowrit(&kUnit, name.data(), &n, rec.data(), &d, 18, rec.size());
        return d.dbcod;
    }
    std::pair<int, std::string> fread(int cap) {
        std::string b(static_cast<std::size_t>(cap), '#');
        int len = 0;
        foread(&kUnit, name.data(), &cap, b.data(), &len, &d, 18, b.size());
        return {d.dbcod, b.substr(0, static_cast<std::size_t>(len))};
    }
    int fback() {
        foback(&kUnit, name.data(), &d, 18);
        return d.dbcod;
    }
    int fclose() {
        foclos(&kUnit, name.data(), &d, 18);
        return d.dbcod;
    }
};

TEST_F(RecordFiles, BinaryRecordIsFramedByItsLengthTwice) {
    ASSERT_EQ(fopen("DSWNST--"), 500);
    EXPECT_EQ(fwrite("0123456789"), 500);
    EXPECT_EQ(fwrite(std::string(100, 'x')), 500);
    EXPECT_EQ(fclose(), 500);
    const std::string bytes = read_file(dir / "REC.DAT");
    EXPECT_EQ(bytes, framed("0123456789") + framed(std::string(100, 'x')));
    EXPECT_EQ(bytes.substr(0, 18), std::string("\0\0\0\x0A", 4) + "0123456789" + std::string("\0\0\0\x0A", 4));
}

// A new file takes its mode through the file-creation mask, by either writing type; a file written
// anew keeps the mode of the one it replaces.
TEST_F(RecordFiles, NewFilesTakeTheirModeThroughTheCreationMask) {
    struct Mask {
        mode_t old;
        explicit Mask(mode_t m) : old(::umask(m)) {}
        ~Mask() { ::umask(old); }
    };
    auto mode = [&] { return static_cast<unsigned>(fs::status(dir / "REC.DAT").permissions() & fs::perms::all); };
    struct Case {
        mode_t mask;
        const char* type;
        unsigned want;
    } cases[] = {
        {077, "DSWNST--", 0600}, {077, "DSWAST--", 0600}, {022, "DSWNST--", 0644}, {027, "DSWAST--", 0640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        fs::remove(dir / "REC.DAT");
        Mask m(c.mask);
        ASSERT_EQ(fopen(c.type), 500);
        EXPECT_EQ(fwrite("x"), 500);
        EXPECT_EQ(fclose(), 500);
        EXPECT_EQ(mode(), c.want);
    }
    ::chmod((dir / "REC.DAT").c_str(), 0664);
    Mask m(077);
    ASSERT_EQ(fopen("DSWNST--"), 500);
    EXPECT_EQ(fclose(), 500);
    EXPECT_EQ(mode(), 0664u);
}

TEST_F(RecordFiles, LongRecordIsCutToTheBufferAndTheNextReadFollows) {
    write_file(dir / "REC.DAT", framed(std::string(100, 'a')) + framed("next"));
    ASSERT_EQ(fopen("DSR-----"), 500);
    EXPECT_EQ(fread(40), std::make_pair(500, std::string(40, 'a')));
    EXPECT_EQ(fread(40), std::make_pair(500, std::string("next")));
    EXPECT_EQ(fread(40).first, 510);
    EXPECT_EQ(params(d), (std::vector<std::string>{"REC.DAT", num(0)}));
}

TEST_F(RecordFiles, SteppingBackAfterTheEnd) {
    write_file(dir / "REC.DAT", framed("one") + framed("two"));
    ASSERT_EQ(fopen("DSR-----"), 500);
    EXPECT_EQ(fback(), 500);  // right after the open: nothing moves
    EXPECT_EQ(fread(10).second, "one");
    EXPECT_EQ(fread(10).second, "two");
    EXPECT_EQ(fread(10).first, 510);
    EXPECT_EQ(fback(), 500);  // clears the end only
    EXPECT_EQ(fread(10).first, 510);
    EXPECT_EQ(fback(), 500);
    EXPECT_EQ(fback(), 500);  // steps over "two"
    EXPECT_EQ(fread(10).second, "two");
    EXPECT_EQ(fback(), 500);
    EXPECT_EQ(fback(), 500);
    EXPECT_EQ(fread(10).second, "one");
}

// A reader that goes back over a run of records larger than what is read ahead at once, past a
// record larger than that too, and forth again: each step lands on the record before.
TEST_F(RecordFiles, SteppingBackOverRunsLongerThanTheReadAhead) {
    std::vector<std::string> recs;
    for (int i = 0; i < 3000; ++i) recs.push_back("R" + std::to_string(i) + std::string(std::size_t(40 + i % 37), '.'));
    recs[1500] = std::string(70000, 'L');
    std::string bytes;
    for (const std::string& r : recs) bytes += framed(r);
    write_file(dir / "REC.DAT", bytes);
    ASSERT_EQ(fopen("DSR-----"), 500);
    for (std::size_t i = 0; i < recs.size(); ++i) ASSERT_EQ(fread(80000).second, recs[i]) << i;
    for (int round = 0; round < 2; ++round) {
        // From the end back to record 100, then forth over the next ten.
        for (std::size_t i = recs.size(); i > 100; --i) ASSERT_EQ(fback(), 500) << i;
        for (std::size_t i = 100; i < 110; ++i) ASSERT_EQ(fread(80000).second, recs[i]) << i;
        // Cut reads read the head of each record; stepping back gives the record whole.
        ASSERT_EQ(fread(10).second, recs[110].substr(0, 10));
        ASSERT_EQ(fback(), 500);
        ASSERT_EQ(fread(80000).second, recs[110]);
        for (std::size_t i = 111; i < recs.size(); ++i) ASSERT_EQ(fread(80000).second, recs[i]) << i;
    }
    EXPECT_EQ(fread(10).first, 510);
}

TEST_F(RecordFiles, TextLines) {
    write_file(dir / "REC.DAT", "hello\n\n\t\tab\tc\n" + std::string(50, 'z') + "\nlast");
    ASSERT_EQ(fopen("CSR-----"), 500);
    EXPECT_EQ(fread(40).second, "hello");
    EXPECT_EQ(fread(40).second, " ");
    EXPECT_EQ(fread(40).second, "  ab\tc");
    EXPECT_EQ(fread(40).second, std::string(40, 'z'));
    EXPECT_EQ(fread(40).second, "last");
    EXPECT_EQ(fread(40).first, 510);
    EXPECT_EQ(fback(), 500);
    EXPECT_EQ(fback(), 500);
    EXPECT_EQ(fread(40).second, "last");
    EXPECT_EQ(fback(), 500);
    EXPECT_EQ(fback(), 500);
    EXPECT_EQ(fread(40).second, std::string(40, 'z'));
}

TEST_F(RecordFiles, DamagedFramingIsAReadFailure) {
    struct Case {
        const char* what;
        std::string bytes;
        int cap;
    };
    const std::vector<Case> cases = {
        {"length cut", std::string("\0\0", 2), 40},
        {"data cut", be32(10) + "abc", 40},
        {"trailing length differs", be32(3) + "abc" + be32(4), 40},
        {"negative length", be32(-5) + "abcde" + be32(-5), 40},
        {"oversize length past the end", be32(0x7fffffff) + "abc", 2},
        {"cut record whose tail is missing", be32(10) + "abcdefghij", 4},
    };
    for (const Case& c : cases) {
        // First read alone, then behind a sound record: read ahead, it lies in the read buffer.
        for (const bool behind : {false, true}) {
            write_file(dir / "REC.DAT", behind ? be32(2) + "ok" + be32(2) + c.bytes : c.bytes);
            ASSERT_EQ(fopen("DSR-----"), 500) << c.what;
            if (behind) {
                EXPECT_EQ(fread(40).second, "ok") << c.what;
            }
            EXPECT_EQ(fread(c.cap).first, 530) << c.what << behind;
            EXPECT_EQ(params(d), (std::vector<std::string>{"REC.DAT", num(-100)})) << c.what << behind;
            EXPECT_EQ(fclose(), 500);
        }
    }
}

TEST_F(RecordFiles, OpenFailures) {
    Capture out;
    // A file to read that does not exist: the four lines once per try.
    EXPECT_EQ(fopen("DSR-----", "NONE"), 560);
    EXPECT_EQ(params(d), (std::vector<std::string>{"NONE", num(-3)}));
    ASSERT_EQ(out.lines.size(), 8u);
    EXPECT_EQ(out.lines[0], " " + std::string(60, '*'));
    EXPECT_EQ(out.lines[1], " ** ccopen ** 123456789 123456789 123456789 123456789 1234 **");
    EXPECT_EQ(out.lines[2], " ** fullname>>" + (dir / "NONE").string() + "<<");
    // A directory.
    fs::create_directory(dir / "SUB");
    EXPECT_EQ(fopen("DSR-----", "SUB"), 560);
    EXPECT_EQ(params(d), (std::vector<std::string>{"SUB", num(-1)}));
    // No directory declared for the key: the open fails.
    host::decl::reset();
    ASSERT_TRUE(host::decl::load_text("[VLKQLM]\n"));
    EXPECT_EQ(fopen("DSWNST--", "NEW"), 560);
    EXPECT_FALSE(fs::exists(dir / "NEW"));
}

TEST_F(RecordFiles, NameIsCutAtItsFirstBlankAndWritingCreates) {
    EXPECT_EQ(fopen("DSWNST--", "AB CD"), 500);
    EXPECT_EQ(fclose(), 500);
    EXPECT_TRUE(fs::exists(dir / "AB"));
}

TEST_F(RecordFiles, SecondTryOpensTheDeclaredFileName) {
    write_file(dir / "REAL.DAT", framed("found"));
    declare("ALIAS STRING \"/some/where/REAL.DAT\"\n");
    Capture out;
    ASSERT_EQ(fopen("DSR-----", "ALIAS"), 500);
    EXPECT_EQ(fread(10).second, "found");
}

TEST_F(RecordFiles, NewFileReplacesTheOldOnlyAtTheClose) {
    write_file(dir / "REC.DAT", framed("old"));
    ASSERT_EQ(fopen("DSWNST--"), 500);
    EXPECT_EQ(fwrite("new"), 500);
    EXPECT_EQ(read_file(dir / "REC.DAT"), framed("old"));
    EXPECT_EQ(fclose(), 500);
    EXPECT_EQ(read_file(dir / "REC.DAT"), framed("new"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(RecordFiles, NewFileNeverWritesThroughALinkAtItsTemporaryName) {
    write_file(dir / "VICTIM", "precious");
    fs::create_symlink(dir / "VICTIM", dir / "REC.DAT.new~");
    ASSERT_EQ(fopen("DSWNST--"), 500);
    EXPECT_EQ(fwrite("new"), 500);
    EXPECT_EQ(fclose(), 500);
    EXPECT_EQ(read_file(dir / "VICTIM"), "precious");
    EXPECT_FALSE(fs::is_symlink(dir / "REC.DAT"));
    EXPECT_EQ(read_file(dir / "REC.DAT"), framed("new"));
}

TEST_F(RecordFiles, NameThatLeadsOutOfTheDirectoryIsRefused) {
    fs::create_directory(dir / "IN");
    host::decl::reset();
    ASSERT_TRUE(host::decl::load_text("[VLKQLM]\nVLKQLM.D_STREAM STRING \"" + (dir / "IN").string() + "\"\n"));
    write_file(dir / "OUT", framed("outside"));
    Capture quiet;
    for (const char* n : {"../OUT", "../NEW", "/tmp/X"}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(fopen("DSR-----", n), 560);
        EXPECT_EQ(fopen("DSWNST--", n), 560);
    }
    EXPECT_FALSE(fs::exists(dir / "NEW"));
    EXPECT_EQ(read_file(dir / "OUT"), framed("outside"));
}

TEST_F(RecordFiles, KeepingTypeWritesFromTheStartWithoutCutting) {
    write_file(dir / "REC.DAT", framed("aaaa") + framed("bbbb"));
    ASSERT_EQ(fopen("DSWAST--"), 500);
    EXPECT_EQ(fwrite("cccc"), 500);
    EXPECT_EQ(fclose(), 500);
    EXPECT_EQ(read_file(dir / "REC.DAT"), framed("cccc") + framed("bbbb"));
}

TEST_F(RecordFiles, EntriesTurnFiveHundredIntoZero) {
    const int n = 3;
    dbfilo(&kUnit, name.data(), "DSWNST--", &d, 18, 8);
    EXPECT_EQ(d.dbcod, 0);
    dbfilw(&kUnit, name.data(), &n, "abc", &d, 18, 3);
    EXPECT_EQ(d.dbcod, 0);
    fowrit(&kUnit, name.data(), &n, "abc", &d, 18, 3);
    EXPECT_EQ(d.dbcod, 500);
    dbfilc(&kUnit, name.data(), &d, 18);
    EXPECT_EQ(d.dbcod, 0);
    // A unit whose file is not open, and one outside the table.
    dbfilc(&kUnit, name.data(), &d, 18);
    EXPECT_EQ(d.dbcod, 550);
    const int bad = 40;
    dbfilo(&bad, name.data(), "DSWNST--", &d, 18, 8);
    EXPECT_EQ(d.dbcod, 560);
}

TEST_F(RecordFiles, FullDeviceIsAWriteFailure) {
    // Writes to /dev/full fail with "no space left", as on a full disk.
    host::decl::reset();
    ASSERT_TRUE(host::decl::load_text("[VLKQLM]\nVLKQLM.D_STREAM STRING \"/dev\"\n"));
    foopen(&kUnit, qdb::fixed("full", 18).data(), "DSWAST--", &d, 18, 8);
    ASSERT_EQ(d.dbcod, 500);
    EXPECT_EQ(fwrite("data"), 520);
    EXPECT_EQ(params(d), (std::vector<std::string>{"REC.DAT", num(28), num(4)}));
    EXPECT_EQ(fclose(), 500);
}

// Records gather in a buffer on their way to and from the file: many records, one larger than
// the buffer, and steps back over records read come out as they went in.
TEST_F(RecordFiles, ManyRecordsPastTheBufferComeBackWhole) {
    std::vector<std::string> recs;
    std::string expected;
    for (int i = 0; i < 30000; ++i) {
        std::string r = i == 7000 ? std::string(200000, 'L') : std::to_string(i) + std::string(std::size_t(i % 23), 'r');
        expected += framed(r);
        recs.push_back(std::move(r));
    }
    ASSERT_EQ(fopen("DSWNST--"), 500);
    for (const std::string& r : recs) ASSERT_EQ(fwrite(r), 500);
    ASSERT_EQ(fclose(), 500);
    ASSERT_EQ(read_file(dir / "REC.DAT"), expected);
    ASSERT_EQ(fopen("DSR-----"), 500);
    // Each into a buffer with room to spare: the long one's for the long one only, as a
    // buffer of that size for each of the others would be most of the test's time.
    for (std::size_t i = 0; i < recs.size(); ++i) {
        const int cap = i == 7000 ? 250000 : 64;
        ASSERT_EQ(fread(cap), std::make_pair(500, recs[i])) << i;
        if (i % 997 == 0 || i == 7000) {  // back over it and read it again
            ASSERT_EQ(fback(), 500);
            ASSERT_EQ(fread(cap), std::make_pair(500, recs[i])) << i;
        }
    }
    EXPECT_EQ(fread(10).first, 510);
    EXPECT_EQ(fclose(), 500);
}

// A file opened while another stream still holds records for it sees every one of them.
TEST_F(RecordFiles, AFileOpenedAgainSeesWhatWasWrittenToIt) {
    write_file(dir / "REC.DAT", "");
    ASSERT_EQ(fopen("DSWAST--"), 500);
    EXPECT_EQ(fwrite("first"), 500);
    EXPECT_EQ(fwrite("second"), 500);
    const int other = 4;
    foopen(&other, name.data(), "DSR-----", &d, 18, 8);
    ASSERT_EQ(d.dbcod, 500);
    for (const char* r : {"first", "second"}) {
        std::string b(10, '#');
        int cap = 10, len = 0;
        foread(&other, name.data(), &cap, b.data(), &len, &d, 18, b.size());
        EXPECT_EQ(d.dbcod, 500);
        EXPECT_EQ(b.substr(0, std::size_t(len)), r);
    }
    foclos(&other, name.data(), &d, 18);
    EXPECT_EQ(fclose(), 500);
}

// In a file kept as it is, reading and writing take turns at the place the last one left.
TEST_F(RecordFiles, KeptFileWritesWhereTheReadStoppedAndReadsWhatWasWritten) {
    write_file(dir / "REC.DAT", framed("aaaa") + framed("bbbb") + framed("cccc"));
    ASSERT_EQ(fopen("DSWAST--"), 500);
    EXPECT_EQ(fread(10).second, "aaaa");
    EXPECT_EQ(fwrite("XXXX"), 500);
    EXPECT_EQ(fread(10).second, "cccc");
    EXPECT_EQ(fwrite("dddd"), 500);
    EXPECT_EQ(fback(), 500);  // over the record just written
    EXPECT_EQ(fread(10).second, "dddd");
    EXPECT_EQ(fclose(), 500);
    EXPECT_EQ(read_file(dir / "REC.DAT"), framed("aaaa") + framed("XXXX") + framed("cccc") + framed("dddd"));
}

// A pipe is read through the buffer too; what was read ahead of the last record taken is dropped
// at the close, which succeeds.
TEST_F(RecordFiles, PipeReadInPartAndClosed) {
    ASSERT_EQ(::mkfifo((dir / "REC.DAT").c_str(), 0600), 0);
    std::thread writer([&] {
        std::ofstream(dir / "REC.DAT", std::ios::binary) << framed("first") + framed("second");
    });
    EXPECT_EQ(fopen("DSR-----"), 500);
    EXPECT_EQ(fread(10), std::make_pair(500, std::string("first")));
    EXPECT_EQ(fclose(), 500);
    writer.join();
}

// A file system that takes no more: the failure is reported and the file replaced is kept whole.
TEST_F(RecordFiles, FileThatCannotGrowIsAFailureAndTheOldOneStays) {
    write_file(dir / "REC.DAT", framed("old"));
    struct rlimit was{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = was;
    small.rlim_cur = 100000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    int failed = 0;
    if (fopen("DSWNST--") == 500) {
        for (int i = 0; i < 40; ++i) failed += fwrite(std::string(9000, 'n')) == 520;
        failed += fclose() != 500;
    }
    ::setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, handler);
    EXPECT_GT(failed, 0);
    EXPECT_EQ(read_file(dir / "REC.DAT"), framed("old"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// A file open for reading sees records written through another stream after it was opened.
TEST_F(RecordFiles, ReadThroughAnotherStreamSeesRecordsWrittenSinceItsOpen) {
    write_file(dir / "REC.DAT", "");
    ASSERT_EQ(fopen("DSWAST--"), 500);
    const int other = 4;
    foopen(&other, name.data(), "DSR-----", &d, 18, 8);
    ASSERT_EQ(d.dbcod, 500);
    EXPECT_EQ(fwrite("first"), 500);
    std::string b(10, '#');
    int cap = 10, len = 0;
    foread(&other, name.data(), &cap, b.data(), &len, &d, 18, b.size());
    EXPECT_EQ(d.dbcod, 500);
    EXPECT_EQ(b.substr(0, std::size_t(len)), "first");
    foclos(&other, name.data(), &d, 18);
    EXPECT_EQ(fclose(), 500);
}

// Records of a kept file that could not be written when another file was opened make its close
// a failure: they are not in the file.
TEST_F(RecordFiles, KeptFileRecordsLostAtAnotherOpenFailTheClose) {
    write_file(dir / "REC.DAT", "");
    write_file(dir / "OTHER", framed("x"));
    ASSERT_EQ(fopen("DSWAST--"), 500);
    EXPECT_EQ(fwrite(std::string(200, 'k')), 500);
    struct rlimit was{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = was;
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const int other = 4;
    foopen(&other, qdb::fixed("OTHER", 18).data(), "DSR-----", &d, 18, 8);
    ::setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, handler);
    foclos(&other, qdb::fixed("OTHER", 18).data(), &d, 18);
    EXPECT_NE(fclose(), 500);
}

}  // namespace

namespace {

// The layer's trace lines: from level 1 an exit line with the DBCA number, from level 2 an entry
// line with the unit and name, the lengths read and the first bytes written and read.
TEST_F(RecordFiles, LayerRoutinesAreTracedByLevel) {
    const auto in = [&](const char* routine, const std::string& n = "REC.DAT") {
        return std::string(" ") + routine + ": ILUNIT = 3 CDDNAM =>" + qdb::fixed(n, 18) + "<";
    };
    const std::vector<TraceLine> lines = {
        {2, in("FOOPEN") + " FLTYPE = DSWNST--"}, {1, " FOOPEN  : DBCOD = 500"},
        {2, in("FOWRIT") + " ILAREA = 10"},       {2, "|0123456789|"},
        {1, " FOWRIT  : DBCOD = 500"},             {2, in("FOCLOS")},
        {1, " FOCLOS  : DBCOD = 500"},             {2, in("FOOPEN") + " FLTYPE = DSR-----"},
        {1, " FOOPEN  : DBCOD = 500"},             {2, in("FOREAD") + " ILAREA = 40"},
        {2, " FOREAD: ILREAL = 10"},               {2, "|0123456789|"},
        {1, " FOREAD  : DBCOD = 500"},             {2, in("FOREAD") + " ILAREA = 40"},
        {2, " FOREAD: ILREAL = 0"},                {1, " FOREAD  : DBCOD = 510"},
        {2, in("FOBACK")},                         {1, " FOBACK  : DBCOD = 500"},
        {2, in("FOINQU")},                         {2, " FOINQU: L4OPEN = F"},
        {1, " FOINQU  : DBCOD = 500"},             {2, in("FOCLOS")},
        {1, " FOCLOS  : DBCOD = 500"},             {2, in("FOOPEN", "NONE.DAT") + " FLTYPE = DSR-----"},
        {1, " FOOPEN  : DBCOD = 560"},
    };
    for (int level : {0, 1, 2}) {
        qdb::areas().dbtrac.level = level;
        std::vector<std::string> got;
        {
            Capture out;
            ASSERT_EQ(fopen("DSWNST--"), 500);
            EXPECT_EQ(fwrite("0123456789"), 500);
            EXPECT_EQ(fclose(), 500);
            ASSERT_EQ(fopen("DSR-----"), 500);
            EXPECT_EQ(fread(40).second, "0123456789");
            EXPECT_EQ(fread(40).first, 510);
            EXPECT_EQ(fback(), 500);
            int open = 1;
            foinqu(&kUnit, name.data(), &open, &d, 18);
            EXPECT_EQ(fclose(), 500);
            EXPECT_EQ(fopen("DSR-----", "NONE.DAT"), 560);
            qdb::areas().dbtrac.level = 0;
            for (const std::string& l : out.lines)
                if (l.starts_with(" FO")) got.push_back(l);
                else if (l.starts_with(" |")) got.push_back(l.substr(1, l.find('|', 2)));
        }
        EXPECT_EQ(got, lines_at(lines, level)) << "level " << level;
    }
}

}  // namespace

// A layer report stands for DBERD2 over fixed fields of 80 holding the texts: the same area byte
// for byte, a text cut at 80 before its trailing blanks are dropped.
TEST(LayerReport, IsTheReportOfItsTextsInFieldsOf80) {
    const std::string long_text = "A" + std::string(79, ' ') + "B";
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"IN.STR"},
        {long_text, "X"},
        {std::string(90, 'P'), std::string("N\0\0", 3), "  "},
        std::vector<std::string>(12, "Q"),
    };
    for (const auto& texts : cases) {
        qdb::Dbca got, want;
        for (qdb::Dbca* d : {&got, &want}) std::memset(static_cast<void*>(d), 0x5A, sizeof *d);
        std::string fields(std::max<std::size_t>(texts.size(), 1) * 80, ' ');
        for (std::size_t i = 0; i < texts.size(); ++i) qdb::put_fixed(fields.data() + 80 * i, 80, texts[i]);
        const int n = 530, count = static_cast<int>(texts.size());
        dberd2(&want, "FOREAD  ", &n, &count, fields.data(), 8, 80);
        const std::vector<std::string_view> views(texts.begin(), texts.end());
        switch (views.size()) {
        case 0: qdb::streams::report(&got, "FOREAD", n, {}); break;
        case 1: qdb::streams::report(&got, "FOREAD", n, {views[0]}); break;
        case 2: qdb::streams::report(&got, "FOREAD", n, {views[0], views[1]}); break;
        case 3: qdb::streams::report(&got, "FOREAD", n, {views[0], views[1], views[2]}); break;
        default:
            qdb::streams::report(&got, "FOREAD", n, {views[0], views[1], views[2], views[3], views[4], views[5],
                                                     views[6], views[7], views[8], views[9], views[10], views[11]});
        }
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << count << " texts";
    }
}
