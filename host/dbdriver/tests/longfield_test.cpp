// Long fields as framed files: write, read with the length peek, end, rename, delete.
#include <fstream>
#include <iterator>
#include <set>

#include "host/decl/decl.h"
#include "host/dbdriver/tests/driver_fixture.h"

namespace qdbtest {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty long-field store of its own and the helpers to fill it and look into
// it. VLK_LF_DIR points the driver at the folder. The tests then reach a file both through the
// driver and directly on the disk, so a refusal code is checked against what really happened to
// the bytes.
class LongFields : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test binaries that run side by side apart. Tests within one process
        // share this path, so they depend on TearDown having emptied it: several of them assert
        // that the folder holds nothing, or exactly one entry.
        dir_ = fs::temp_directory_path() / ("qdbdrv_lf_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        ::setenv("VLK_LF_DIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form does not throw, so a folder that cannot be removed does not turn
        // into a failure of the test.
        fs::remove_all(dir_, ec);
    }
    // Access method "DBLFAIX ", operation "OP1".
    int write(const std::string& data, const std::vector<std::string>& records, bool close = true) {
        int l = int(data.size());
        // A write runs in a fixed order: dbleiw names the file, dbleow opens it, dblewr adds one
        // record per call, dblecw closes it and dblepw ends the operation. The closing 8, 18 and
        // data.size() are the lengths of the character arguments, which carry no terminator for
        // the driver to go by.
        dbleiw(am, op, data.data(), &l, &ca, 8, 18, data.size());
        if (ca.dbcod) return ca.dbcod;
        dbleow(am, op, &ca, 8, 18);
        for (auto& r : records) {
            int n = int(r.size());
            dblewr(am, op, r.data(), &n, &ca, 8, 18, r.size());
            if (ca.dbcod) return ca.dbcod;
        }
        // Only the close gives the file its name. With close false, dblepw ends a write that was
        // never closed, which is how a test leaves a write unfinished.
        if (close) dblecw(am, op, &ca, 8, 18);
        dblepw(am, op, &ca, 8, 18);
        return ca.dbcod;
    }
    std::string bytes(const fs::path& p) {
        // A file that is missing gives an empty string and no error, so a comparison with expected
        // bytes fails plainly instead of throwing.
        std::ifstream f(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }

    // Both names are padded with blanks to their fixed widths, 8 for the access method and 18 for
    // the operation. Those are the numbers passed at the end of the calls, so a changed name must
    // keep its width.
    const char* am = "DBLFAIX ";
    const char* op = "OP1               ";
    // Each driver call reports its outcome here, over that of the call before. A code has to be
    // looked at before the next call is made.
    qdb::Dbca ca{};
    fs::path dir_;
};

// A record is stored as a four-byte big-endian length, its bytes, and the length again. Ten bytes
// take 4 + 10 + 4 = 18 and the empty record takes 4 + 0 + 4 = 8, so the file has 26.
TEST_F(LongFields, RecordsAreFramedByTheirLengthTwice) {
    ASSERT_EQ(write("BIN PATH F1", {"ABCDEFGHIJ", std::string()}), 0);
    // The count 26 is given because the text holds zero bytes, at which a plain C string would
    // end. The literal is split after \x0A because the letters A to F that follow would otherwise
    // be read as more hexadecimal digits.
    EXPECT_EQ(bytes(dir_ / "F1"), std::string("\0\0\0\x0A" "ABCDEFGHIJ" "\0\0\0\x0A" "\0\0\0\0" "\0\0\0\0", 26));
}

TEST_F(LongFields, ReadPeeksLengthsAndEndsWith155) {
    // The 70000-byte record has a length that does not fit in 16 bits. The last one holds a zero
    // byte and 0xFF, which must come back unchanged although the kind is EDIT PATH.
    const std::vector<std::string> recs = {"first", std::string(70000, 'x'), std::string("\0\xFF", 2)};
    ASSERT_EQ(write("EDIT PATH F2", recs), 0);
    std::string data = "EDIT PATH F2";
    int l = int(data.size());
    dbleir(am, op, data.data(), &l, &ca, 8, 18, data.size());
    ASSERT_EQ(ca.dbcod, 0);
    dbleor(am, op, &ca, 8, 18);
    ASSERT_EQ(ca.dbcod, 0);
    std::vector<char> buf(80000);
    for (const auto& r : recs) {
        // A capacity of zero asks for the length alone. The full read that follows must still
        // deliver the same record, which shows that the peek did not move the position.
        int zero = 0, len = -1;
        dblere(am, op, buf.data(), &zero, &len, &ca, 8, 18, 0);  // the length only, nothing consumed
        ASSERT_EQ(ca.dbcod, 0);
        EXPECT_EQ(len, int(r.size()));
        int cap = int(buf.size());
        dblere(am, op, buf.data(), &cap, &len, &ca, 8, 18, buf.size());
        ASSERT_EQ(ca.dbcod, 0);
        EXPECT_EQ(std::string(buf.data(), std::size_t(len)), r);
    }
    int cap = int(buf.size()), len = -1;
    dblere(am, op, buf.data(), &cap, &len, &ca, 8, 18, buf.size());
    // After the last record the read answers 155, the end of the data, as distinct from the 410 of
    // a damaged file.
    EXPECT_EQ(ca.dbcod, 155);
    dblecr(am, op, &ca, 8, 18);
    dblepr(am, op, &ca, 8, 18);
    EXPECT_EQ(ca.dbcod, 0);
}

TEST_F(LongFields, AnUnfinishedWriteLeavesNothingAndADamagedFileIsRefused) {
    ASSERT_EQ(write("BIN PATH F3", {"data"}, /*close=*/false), 0);
    EXPECT_FALSE(fs::exists(dir_ / "F3"));
    // An empty folder says more than a missing F3: the working file the bytes went to is gone as
    // well.
    EXPECT_TRUE(fs::is_empty(dir_));
    // The length announces five bytes, but three follow and no closing length. The buffer below
    // has room for ten, so the refusal comes from the file and not from the capacity.
    std::ofstream(dir_ / "F4", std::ios::binary) << std::string("\0\0\0\x05" "abc", 7);  // cut short
    std::string data = "BIN PATH F4";
    int l = int(data.size()), cap = 10, len = 0;
    dbleir(am, op, data.data(), &l, &ca, 8, 18, data.size());
    dbleor(am, op, &ca, 8, 18);
    char buf[10];
    dblere(am, op, buf, &cap, &len, &ca, 8, 18, sizeof buf);
    EXPECT_EQ(ca.dbcod, 410);
    dblepr(am, op, &ca, 8, 18);
}

// The length asked alone is that of a record the file holds whole: one that announces more is
// refused as damaged, so that no caller sizes a buffer by it.
TEST_F(LongFields, LengthPeekRefusesARecordTheFileDoesNotHold) {
    // The first length is 0x7FFFFFF0, or 2147483632, still positive as a signed int, so a test for
    // negative lengths would let it pass. The next two hold their three data bytes but none, or
    // only three, of the four bytes of the closing length. The last is complete with 4 + 3 + 4 =
    // 11 bytes.
    struct Case {
        const char* what;
        std::string bytes;
        int dbcod;
    } cases[] = {
        {"far more than the file", std::string("\x7F\xFF\xFF\xF0" "abc", 7), 410},
        {"no closing length", std::string("\0\0\0\x03" "abc", 7), 410},
        {"one byte short of its closing length", std::string("\0\0\0\x03" "abc" "\0\0\0", 10), 410},
        {"whole", std::string("\0\0\0\x03" "abc" "\0\0\0\x03", 11), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is written directly because the driver would frame the record correctly.
        // Truncation matters as the cases share one name and differ in size.
        std::ofstream(dir_ / "F5", std::ios::binary | std::ios::trunc) << c.bytes;
        std::string data = "BIN PATH F5";
        int l = int(data.size()), zero = 0, len = -1;
        dbleir(am, op, data.data(), &l, &ca, 8, 18, data.size());
        dbleor(am, op, &ca, 8, 18);
        // Opening a damaged file succeeds; the damage is reported when the record is asked for.
        ASSERT_EQ(ca.dbcod, 0);
        char buf[1];
        dblere(am, op, buf, &zero, &len, &ca, 8, 18, 0);
        EXPECT_EQ(ca.dbcod, c.dbcod);
        if (c.dbcod == 0) {
            EXPECT_EQ(len, 3);
        }
        dblepr(am, op, &ca, 8, 18);
    }
}

// "BIN PATH " and "EDIT PATH " followed by an absolute name inside the store name that file, as
// "UNIX PATH " does.
TEST_F(LongFields, AbsoluteNamesOfEitherKindNameTheirFile) {
    // The test does not make this folder. The first write has to create it on the way to the file.
    const fs::path other = dir_ / "elsewhere";
    for (const char* kind : {"BIN PATH ", "EDIT PATH "}) {
        const std::string data = kind + (other / "ABS").string();
        ASSERT_EQ(write(data, {"abs"}), 0) << data;
        EXPECT_EQ(bytes(other / "ABS"), std::string("\0\0\0\x03" "abs" "\0\0\0\x03", 11));
        int l = int(data.size()), cap = 8, len = 0;
        char buf[8];
        dbleir(am, op, data.data(), &l, &ca, 8, 18, data.size());
        dbleor(am, op, &ca, 8, 18);
        dblere(am, op, buf, &cap, &len, &ca, 8, 18, sizeof buf);
        EXPECT_EQ(ca.dbcod, 0);
        EXPECT_EQ(std::string(buf, std::size_t(len)), "abs");
        dblepr(am, op, &ca, 8, 18);
        // The delete is also needed by the loop: the second kind writes the same file, and a name
        // already in use is refused.
        dblede(am, data.data(), &l, &ca, 8, data.size());
        EXPECT_EQ(ca.dbcod, 0);
        EXPECT_FALSE(fs::exists(other / "ABS"));
    }
}

// Whatever stands at the name a long field is written under is replaced, never written through.
TEST_F(LongFields, ALinkAtTheWorkingNameIsNotWrittenThrough) {
    const fs::path victim = dir_ / "victim";
    std::ofstream(victim, std::ios::binary) << "precious";
    // The link stands at the exact working name the driver uses for F7: a dot, the name, ".tmp"
    // and the process id. If that pattern changes, this line must follow, or the test passes
    // without testing anything.
    fs::create_symlink(victim, dir_ / (".F7.tmp" + std::to_string(::getpid())));
    ASSERT_EQ(write("BIN PATH F7", {"new"}), 0);
    EXPECT_EQ(bytes(victim), "precious");
    EXPECT_EQ(bytes(dir_ / "F7"), std::string("\0\0\0\x03" "new" "\0\0\0\x03", 11));
    // Had the link been kept and renamed into place, F7 itself would now be a link to the victim.
    EXPECT_FALSE(fs::is_symlink(dir_ / "F7"));
}

// While a write is open, its bytes stand under a working name in the store. The test takes that
// name from the folder listing and tries to reach the file through it.
TEST_F(LongFields, NoIdReadsAFileBeingWritten) {
    std::string data = "BIN PATH F6";
    int l = int(data.size());
    dbleiw(am, op, data.data(), &l, &ca, 8, 18, data.size());
    dbleow(am, op, &ca, 8, 18);
    std::string rec = "half";
    int n = int(rec.size());
    dblewr(am, op, rec.data(), &n, &ca, 8, 18, rec.size());
    ASSERT_EQ(ca.dbcod, 0);
    const char* other = "OP2               ";
    int seen = 0;
    for (const auto& e : fs::directory_iterator(dir_)) {
        ++seen;
        // Neither its own name nor its absolute one reaches it, to read or to delete.
        for (const std::string& id : {"BIN PATH " + e.path().filename().string(), "BIN PATH " + e.path().string()}) {
            int li = int(id.size());
            dbleir(am, other, id.data(), &li, &ca, 8, 18, id.size());
            // The refusal may come from dbleir or from dbleor. The open is tried only when the
            // first let the name through, so the check below sees whichever refused.
            if (ca.dbcod == 0) dbleor(am, other, &ca, 8, 18);
            EXPECT_EQ(ca.dbcod, 410) << id;
            dblepr(am, other, &ca, 8, 18);
            // This delete must fail with 410, whereas deleting a name under which nothing stands
            // is reported as success.
            dblede(am, id.data(), &li, &ca, 8, id.size());
            EXPECT_EQ(ca.dbcod, 410) << id;
            EXPECT_TRUE(fs::exists(e.path())) << id;
        }
    }
    // Without this count, a working file kept elsewhere would leave the loop with nothing to check
    // and the test would still pass.
    EXPECT_EQ(seen, 1);
    dblepw(am, op, &ca, 8, 18);
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(LongFields, CommitRenamesNewModelsAndDeleteIsQuiet) {
    ASSERT_EQ(write("BIN PATH M1.NEW.model", {"model"}), 0);
    std::string a = "BIN PATH M1.NEW.model", b = "BIN PATH M1.model";
    int la = int(a.size()), lb = int(b.size());
    dblern(am, a.data(), &la, b.data(), &lb, &ca, 8, a.size(), b.size());
    ASSERT_EQ(ca.dbcod, 0);
    EXPECT_FALSE(fs::exists(dir_ / "M1.NEW.model"));
    EXPECT_TRUE(fs::exists(dir_ / "M1.model"));
    dblede(am, b.data(), &lb, &ca, 8, b.size());
    EXPECT_EQ(ca.dbcod, 0);
    EXPECT_FALSE(fs::exists(dir_ / "M1.model"));
    // Deleting is repeatable: the wanted state, no file, already holds, so the code is 0.
    dblede(am, b.data(), &lb, &ca, 8, b.size());  // already gone
    EXPECT_EQ(ca.dbcod, 0);
}

// No write and no rename takes the place of a long field: what stands under the name stays, and
// the caller is told (410, SQLCODE -601).
TEST_F(LongFields, NothingTakesThePlaceOfAStoredLongField) {
    const std::string old_bytes("\0\0\0\x03" "old" "\0\0\0\x03", 11);
    ASSERT_EQ(write("BIN PATH M2.model", {"old"}), 0);
    // A write under the name, or under another spelling of it, is refused before it starts.
    for (const std::string& again : std::vector<std::string>{"BIN PATH M2.model", "BIN PATH  M2.model", "UNIX PATH M2.model",
                                    "EDIT PATH " + (dir_ / "M2.model").string()}) {
        SCOPED_TRACE(again);
        int l = int(again.size());
        // The spellings differ in blanks, kind and absolute path but lead to one file, so the
        // refusal has to rest on the file reached and not on the text.
        dbleiw(am, op, again.data(), &l, &ca, 8, 18, again.size());
        EXPECT_EQ(ca.dbcod, 410);
        EXPECT_EQ(int(ca.sqlca.sqlcode), -601);
        // Ending the refused write must not clean up the stored file it was refused for.
        dblepw(am, op, &ca, 8, 18);
        EXPECT_EQ(bytes(dir_ / "M2.model"), old_bytes);
    }
    // A rename onto it is refused and both files stay.
    ASSERT_EQ(write("BIN PATH M2.NEW.model", {"new"}), 0);
    std::string a = "BIN PATH M2.NEW.model", b = "BIN PATH M2.model";
    int la = int(a.size()), lb = int(b.size());
    dblern(am, a.data(), &la, b.data(), &lb, &ca, 8, a.size(), b.size());
    EXPECT_EQ(ca.dbcod, 410);
    EXPECT_EQ(int(ca.sqlca.sqlcode), -601);
    EXPECT_EQ(bytes(dir_ / "M2.model"), old_bytes);
    EXPECT_EQ(bytes(dir_ / "M2.NEW.model"), std::string("\0\0\0\x03" "new" "\0\0\0\x03", 11));
    // A name taken while a write runs (by another transaction) is not replaced when it closes.
    std::string c = "BIN PATH M3";
    int lc = int(c.size());
    dbleiw(am, op, c.data(), &lc, &ca, 8, 18, c.size());
    dbleow(am, op, &ca, 8, 18);
    ASSERT_EQ(ca.dbcod, 0);
    // The name was free when dbleiw looked and is taken only now, between open and close. The
    // check at the start cannot see this, so the close has to give the name in a way that refuses
    // to replace.
    std::ofstream(dir_ / "M3", std::ios::binary) << "theirs";
    dblecw(am, op, &ca, 8, 18);
    EXPECT_EQ(ca.dbcod, 410);
    EXPECT_EQ(int(ca.sqlca.sqlcode), -601);
    dblepw(am, op, &ca, 8, 18);
    EXPECT_EQ(bytes(dir_ / "M3"), "theirs");
    // A missing source changes nothing.
    std::string m = "BIN PATH M4.NEW.model", n = "BIN PATH M4.model";
    int lm = int(m.size()), ln = int(n.size());
    dblern(am, m.data(), &lm, n.data(), &ln, &ca, 8, m.size(), n.size());
    EXPECT_EQ(ca.dbcod, 410);
    EXPECT_FALSE(fs::exists(dir_ / "M4.model"));
}

// The driver keeps the file methods' long fields and no other store's: it neither writes, reads,
// renames nor deletes a file for another access method (410, SQLCODE -171).
TEST_F(LongFields, OtherAccessMethodsAreRefused) {
    // The file really exists, so the refusals below are owed to the access method and not to a
    // missing file.
    ASSERT_EQ(write("BIN PATH OWN", {"own"}), 0);
    const std::string data = "BIN PATH OWN", to = "BIN PATH MOVED";
    int l = int(data.size()), lt = int(to.size()), exists = -1, flen = -1;
    char file[64];
    for (const char* other : {"DBLFQLM ", "ROVODAD ", "DBLFQSM ", "        "}) {
        SCOPED_TRACE(other);
        // Reads the outcome of the latest call, so it has to come directly after the call it
        // judges.
        const auto refused = [&] {
            EXPECT_EQ(ca.dbcod, 410);
            EXPECT_EQ(int(ca.sqlca.sqlcode), -171);
        };
        dblede(other, data.data(), &l, &ca, 8, data.size());
        refused();
        dblern(other, data.data(), &l, to.data(), &lt, &ca, 8, data.size(), to.size());
        refused();
        dbleir(other, op, data.data(), &l, &ca, 8, 18, data.size());
        refused();
        dblepr(other, op, &ca, 8, 18);
        const std::string fresh = "BIN PATH FRESH";
        int lf = int(fresh.size());
        dbleiw(other, op, fresh.data(), &lf, &ca, 8, 18, fresh.size());
        refused();
        dblepw(other, op, &ca, 8, 18);
        dblefi(other, data.data(), &l, &exists, file, &flen, &ca, 8, data.size(), sizeof file);
        refused();
        EXPECT_FALSE(fs::exists(dir_ / "FRESH"));
        EXPECT_TRUE(fs::exists(dir_ / "OWN"));
    }
    // The file methods all reach their files.
    for (const char* own : {"DBLFAIX ", "DBLFVLK ", "DBLFTRV "}) {
        // OWN was written under DBLFAIX, and the other two names find it too: the three share one
        // store.
        dblefi(own, data.data(), &l, &exists, file, &flen, &ca, 8, data.size(), sizeof file);
        EXPECT_EQ(ca.dbcod, 0) << own;
        EXPECT_EQ(exists, 1) << own;
    }
}

// One file has one name however its long field's data spells it; the name of a file not yet
// written is the one it will have.
TEST_F(LongFields, EverySpellingOfAFileGivesItsOneName) {
    ASSERT_EQ(write("BIN PATH S1", {"s"}), 0);
    fs::create_directories(dir_ / "inner");
    fs::create_directory_symlink(dir_ / "inner", dir_ / "alias");
    // The driver answers with links resolved, and the temporary folder may itself be reached
    // through one, so the expected names start from the canonical path.
    const std::string store = fs::canonical(dir_).string();
    // The exists column is 0 for S2 and S3, which were never written, yet a name is expected for
    // them. For alias/S2 the folder link is resolved too, giving inner/S2.
    struct Case {
        std::string data;
        int exists;
        std::string file;
    } cases[] = {
        {"BIN PATH S1", 1, store + "/S1"},
        {"BIN PATH  S1 ", 1, store + "/S1"},
        {"UNIX PATH S1", 1, store + "/S1"},
        {"EDIT PATH " + dir_.string() + "/S1", 1, store + "/S1"},
        {"UNIX PATH alias/S2", 0, store + "/inner/S2"},
        {"BIN PATH S3", 0, store + "/S3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        int l = int(c.data.size()), exists = -1, flen = -1;
        char file[256];
        dblefi(am, c.data.data(), &l, &exists, file, &flen, &ca, 8, c.data.size(), sizeof file);
        ASSERT_EQ(ca.dbcod, 0);
        EXPECT_EQ(exists, c.exists);
        // flen starts at -1. Turned into a size_t, that would be a huge length, so it is raised to
        // 0 and an unset result shows as an empty name.
        EXPECT_EQ(std::string(file, std::size_t(std::max(flen, 0))), c.file);
    }
    // A name outside the folders is refused as by every other entry.
    const std::string bad = "BIN PATH ../S1";
    int l = int(bad.size()), exists = -1, flen = -1;
    char file[256];
    dblefi(am, bad.data(), &l, &exists, file, &flen, &ca, 8, bad.size(), sizeof file);
    EXPECT_EQ(ca.dbcod, 410);
    EXPECT_EQ(int(ca.sqlca.sqlcode), -904);
}

// A long field's data comes from a stored record: whatever it says, the driver neither writes,
// reads, renames nor deletes a file outside the long-field folders, and says so with 410/-904.
TEST_F(LongFields, NamesStayInsideTheStore) {
    // The folder lies beside the store and its path begins with the store's whole path, so a check
    // that only compared leading characters would take it for inside.
    const fs::path out = dir_.string() + "_out";
    fs::create_directories(out);
    // A failed ASSERT returns from the test early, and TearDown removes only dir_. The destructor
    // removes this folder on either way out.
    struct Cleanup {
        fs::path p;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(p, ec);
        }
    } cleanup{out};
    const std::string secret = "keep me";
    std::ofstream(out / "victim", std::ios::binary) << secret;
    fs::create_directory_symlink(out, dir_ / "door");       // a folder link leading out
    fs::create_symlink(out / "victim", dir_ / "pointer");   // a file link leading out
    ASSERT_EQ(write("BIN PATH KEEP", {"kept"}), 0);         // what a refused rename must not move
    const std::string victim = (out / "victim").string(), store = dir_.string();
    // The cases leave the store by absolute path, by "..", or by a link, name a folder or nothing,
    // or have a form that is not accepted. The name of 250 letters fits the usual limit of 255
    // bytes, but its working name does not: 1 + 250 + 4 characters, and the process id on top.
    const std::string cases[] = {
        "UNIX PATH " + victim,
        "BIN PATH " + victim,
        "EDIT PATH " + victim,
        "UNIX PATH ../" + out.filename().string() + "/victim",
        "UNIX PATH " + store + "/../" + out.filename().string() + "/victim",
        "UNIX PATH door/victim",
        "BIN PATH " + store + "/door/victim",
        "UNIX PATH pointer",
        "EDIT PATH " + store + "/pointer",
        "UNIX PATH " + store,
        "UNIX PATH /",
        "UNIX PATH ",
        "BIN PATH ",
        "UNIX PATH " + std::string(250, 'A'),
        "BIN PATH ../escape",
        "BIN PATH a/b",
        "EDIT PATH .hidden",
        "TAPE PATH x",
        "BIN x",
    };
    const auto sqlcode = [&] { return int(ca.sqlca.sqlcode); };
    for (const std::string& bad : cases) {
        SCOPED_TRACE(bad);
        int l = int(bad.size());
        dbleiw(am, op, bad.data(), &l, &ca, 8, 18, bad.size());
        EXPECT_EQ(ca.dbcod, 410);
        EXPECT_EQ(sqlcode(), -904);
        dbleow(am, op, &ca, 8, 18);  // nothing was set up to open
        EXPECT_EQ(ca.dbcod, 410);
        dblepw(am, op, &ca, 8, 18);
        dbleir(am, op, bad.data(), &l, &ca, 8, 18, bad.size());
        EXPECT_EQ(ca.dbcod, 410);
        EXPECT_EQ(sqlcode(), -904);
        dblepr(am, op, &ca, 8, 18);
        dblede(am, bad.data(), &l, &ca, 8, bad.size());
        EXPECT_EQ(ca.dbcod, 410);
        EXPECT_EQ(sqlcode(), -904);
        const std::string kept = "BIN PATH KEEP";
        int lk = int(kept.size());
        // The refused name is tried as the target and then as the source. KEEP must come through
        // both with its bytes unchanged.
        dblern(am, kept.data(), &lk, bad.data(), &l, &ca, 8, kept.size(), bad.size());
        EXPECT_EQ(ca.dbcod, 410);
        dblern(am, bad.data(), &l, kept.data(), &lk, &ca, 8, bad.size(), kept.size());
        EXPECT_EQ(ca.dbcod, 410);
        EXPECT_EQ(bytes(out / "victim"), secret);
        EXPECT_EQ(bytes(dir_ / "KEEP"), std::string("\0\0\0\x04" "kept" "\0\0\0\x04", 12));
    }
    // The full listing also catches a new file, such as a working file left beside the victim,
    // which the comparison of the victim's bytes would miss.
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(out)) left.insert(e.path().filename().string());
    EXPECT_EQ(left, std::set<std::string>{"victim"});
    // The link itself must survive being named for writing, renaming and deleting, and so must the
    // store folder, which two of the cases name or start from.
    EXPECT_TRUE(fs::is_symlink(dir_ / "pointer"));
    EXPECT_TRUE(fs::is_directory(dir_));
}

// Names inside the long-field folders keep working: relative ones under the store, absolute ones
// inside it or inside the read cache's folder, and links that stay inside.
TEST_F(LongFields, NamesInsideTheFoldersAreWrittenReadAndDeleted) {
    const fs::path cache = dir_.string() + "_cache";
    // The declarations loaded below outlive the test, so they are reset here as well; otherwise
    // later tests would run with a cache folder that is gone.
    struct Cleanup {
        fs::path p;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(p, ec);
            host::decl::reset();
        }
    } cleanup{cache};
    host::decl::reset();
    // Declaring the cache folder makes it a second place where absolute names are accepted. It is
    // not created here, so the write of AB12R has to make it.
    ASSERT_TRUE(host::decl::load_text("[VLKQLM]\nVLKQLM.CACHE_DIRECTORY STRING \"" + cache.string() + "\"\n"));
    fs::create_directories(dir_ / "inner");
    fs::create_directory_symlink(dir_ / "inner", dir_ / "alias");
    // The second column is where the bytes must really land: sub does not exist beforehand, and
    // alias/F3 ends up in inner.
    const struct {
        std::string data;
        fs::path file;
    } cases[] = {
        {"UNIX PATH sub/F1", dir_ / "sub" / "F1"},
        {"UNIX PATH " + (dir_ / "inner" / "F2").string(), dir_ / "inner" / "F2"},
        {"UNIX PATH alias/F3", dir_ / "inner" / "F3"},
        {"BIN PATH " + (cache / "AB12R").string(), cache / "AB12R"},
        {"EDIT PATH F4", dir_ / "F4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        ASSERT_EQ(write(c.data, {"in"}), 0);
        EXPECT_EQ(bytes(c.file), std::string("\0\0\0\x02" "in" "\0\0\0\x02", 10));
        int l = int(c.data.size()), cap = 8, len = 0;
        char buf[8];
        dbleir(am, op, c.data.data(), &l, &ca, 8, 18, c.data.size());
        dbleor(am, op, &ca, 8, 18);
        dblere(am, op, buf, &cap, &len, &ca, 8, 18, sizeof buf);
        EXPECT_EQ(ca.dbcod, 0);
        EXPECT_EQ(std::string(buf, std::size_t(std::max(len, 0))), "in");
        dblecr(am, op, &ca, 8, 18);
        dblepr(am, op, &ca, 8, 18);
        dblede(am, c.data.data(), &l, &ca, 8, c.data.size());
        EXPECT_EQ(ca.dbcod, 0);
        EXPECT_FALSE(fs::exists(c.file));
    }
}

// orlegd takes an existing identification and gives a new one of the same kind: the ten characters
// "EDIT PATH " and a name of sixteen, 26 in all.
TEST_F(LongFields, NewIdentificationsKeepTheirKind) {
    std::string old = "EDIT PATH 0000000000000001";
    char out[254];
    int l = int(old.size()), n = 0;
    std::set<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        orlegd(am, old.data(), &l, out, &n, &ca, 8, old.size(), sizeof out);
        ASSERT_EQ(ca.dbcod, 0);
        std::string got(out, std::size_t(n));
        EXPECT_EQ(got.rfind("EDIT PATH ", 0), 0u) << got;
        EXPECT_EQ(got.size(), 10u + 16u);
        seen.insert(got);
    }
    // The same old identification was passed three times, so three distinct results show that the
    // new name is not simply derived from the old one.
    EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
}  // namespace qdbtest
