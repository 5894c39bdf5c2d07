// Object data written as a long field on a real database (SQLite, and PostgreSQL beside the
// private server of scripts/pg), in this session and through a remote server: records read back
// byte for byte, the last record's own length, an empty long field, and a write that fails on
// the way abandoned, leaving nothing once rolled back. Then the data read back through the
// object's row, here and through the remote server, and the lines of a document.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/dbdriver/driver.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/code_pages.h"
#include "host/dmhost/dmhost.h"
#include "host/endian.h"
#include "host/journal/journal.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/bound_routines.h"
#include "pdqryobj/tests/host_session.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "pdsqlcor/tests/lf_site_table.h"

namespace {

using pdqtest::pad;
namespace journal = host::journal;

const host::Bound<decltype(dmwbdo)> wbdo{"PDQRYOBJ", "DMWBDO"};
const host::Bound<decltype(dmwbdo2)> wbdo2{"PDQRYOBJ", "DMWBDO2"};
const host::Bound<decltype(dmwbdr)> wbdr{"PDQRYOBJ", "DMWBDR"};
const host::Bound<decltype(dmwbdr2)> wbdr2{"PDQRYOBJ", "DMWBDR2"};
const host::Bound<decltype(dmrboc)> rboc{"PDQRYOBJ", "DMRBOC"};
const host::Bound<decltype(dmrbor)> rbor{"PDQRYOBJ", "DMRBOR"};
const host::Bound<decltype(dmgrdm)> grdm{"PDQRYOBJ", "DMGRDM"};
const host::Bound<decltype(dmgrdo)> grdo{"PDQRYOBJ", "DMGRDO"};
using pdqtest::ins;
const host::Bound<decltype(dmbupd)> dmbupd{"PDQRYOBJ", "DMBUPD"};
const host::Bound<int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)> dmbirf{
    "PDSQLCOR", "DMBIRF"};
const host::Bound<int(const int*, const int*, int*, int*)> dmbrlf{"PDSQLCOR", "DMBRLF"};
using pdqtest::dmbplf;
const host::Bound<int(int*)> dmbpl2{"PDSQLCOR", "DMBPL2"};

// Bytes in host storage, as the host holds an object's data.
struct HostBytes {
    explicit HostBytes(const std::string& s) : a(host::arena_alloc(s.size())) {
        if (!s.empty()) std::memcpy(host::ptr(a), s.data(), s.size());
    }
    ~HostBytes() { host::arena_free(a); }
    HostBytes(const HostBytes&) = delete;
    HostBytes& operator=(const HostBytes&) = delete;
    void* data() const { return host::ptr(a); }
    host::A32 a;
};

std::string pattern(std::size_t n, unsigned seed) {
    std::string s(n, '\0');
    unsigned x = seed * 2654435761u + 1;
    for (char& c : s) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 16);
    }
    return s;
}

// The driver session's remote answers: local unless a test says otherwise.
struct RemoteLayer {
    static inline int state = 0, node = 0;
    static int dbqurm(int* s) { return *s = state, 0; }
    static int ordmin(int* n) { return *n = node, 0; }
};

const bool installed = [] {
    host::binder::register_routine("HM070", "DBQURM", reinterpret_cast<void*>(&RemoteLayer::dbqurm));
    host::binder::register_routine("HM070", "ORDMIN", reinterpret_cast<void*>(&RemoteLayer::ordmin));
    return true;
}();

// The fields of a shipped request after the routine's name, in order.
struct Fields {
    std::string_view rq;
    std::size_t at = 8;
    std::string take(std::size_t n) {
        const std::string s(rq.substr(at, n));
        at += n;
        return s;
    }
    int number() { return int(host::load_be32(take(4).data())); }
};

class ObjectDataWrite : public pdqtest::HostSession {
protected:
    void SetUp() override {
        qdb::drv::refuse_none();
        open("", "VLKQLMA.REMOTE_ACCESS STRING YES\n");
        pdtest::name_site_table();
        qtable_ = pad(env_ + ".$EXT_LF", 27);
    }
    void TearDown() override {
        qdb::drv::refuse_none();
        int own = 0;
        dmbpl2(&own);
        journal::reset();
        RemoteLayer::state = RemoteLayer::node = 0;
        host::dm::set_node(3, nullptr);
        HostSession::TearDown();
    }

    // A write of the records (all of one length but the last) by one of the four entries.
    enum class Entry { Local, LocalLast, Remote, RemoteLast };
    int write(Entry e, const std::string& lfid, int nrec, int reclen, int lastlen, const std::string& data,
              const std::string& qtable = "") {
        const HostBytes bytes(data);
        const std::string method = "DBLFAIX ", access = pad("BIN PATH " + lfid, 256), father = "FATHER01";
        const int acclen = int(9 + lfid.size());
        const std::string q = qtable.empty() ? qtable_ : pad(qtable, 27);
        int ier = -1;
        int r = 0;
        switch (e) {
            case Entry::Local:
                r = wbdo(method.data(), &acclen, access.data(), father.data(), kObject.data(), lfid.data(), q.data(),
                         &nrec, &reclen, bytes.data(), &ier, 8, 256, 8, 8, 8, 27);
                break;
            case Entry::LocalLast:
                r = wbdo2(method.data(), &acclen, access.data(), father.data(), kObject.data(), lfid.data(),
                          q.data(), &nrec, &reclen, &lastlen, bytes.data(), &ier, 8, 256, 8, 8, 8, 27);
                break;
            case Entry::Remote:
                r = wbdr(method.data(), &acclen, access.data(), father.data(), kObject.data(), lfid.data(), q.data(),
                         &nrec, &reclen, bytes.data(), &ier, 8, 256, 8, 8, 8, 27);
                break;
            case Entry::RemoteLast:
                r = wbdr2(method.data(), &acclen, access.data(), father.data(), kObject.data(), lfid.data(),
                          q.data(), &nrec, &reclen, &lastlen, bytes.data(), &ier, 8, 256, 8, 8, 8, 27);
                break;
        }
        const bool remote = e == Entry::Remote || e == Entry::RemoteLast;
        EXPECT_EQ(r, remote ? 0 : int(ier != 0));
        return ier;
    }

    // The records of the long field; nullopt when it cannot be opened.
    std::optional<std::vector<std::string>> records(const std::string& lfid) {
        int ier = 0;
        if (dmbirf(kObject.data(), lfid.data(), qtable_.data(), &ier, 8, 8, 27)) return std::nullopt;
        std::vector<std::string> out;
        const HostBytes room(std::string(1 << 16, '\0'));
        const int size = 1 << 16, address = int(room.a);
        for (;;) {
            int len = -1;
            if (dmbrlf(&address, &size, &len, &ier)) break;
            out.emplace_back(static_cast<const char*>(room.data()), std::size_t(len));
        }
        EXPECT_EQ(ier, 16554);
        dmbplf(&ier);
        return out;
    }

    // A server that runs the shipped write in this session and answers with its ier.
    void serve() {
        RemoteLayer::state = 1;
        RemoteLayer::node = 3;
        host::dm::set_node(3, [this](std::string_view rq) -> std::optional<std::string> {
            EXPECT_EQ(rq.substr(0, 8), "DMWBDO  ");
            Fields f{rq};
            const auto take = [&](std::size_t n) { return f.take(n); };
            const auto number = [&] { return f.number(); };
            const std::string method = take(8);
            const int acclen = number();
            const std::string access = take(256), father = take(8), coid = take(8), lfid = take(8), q = take(27);
            const int nrec = number(), reclen = number();
            shipped_ = std::string(rq.substr(f.at));
            const HostBytes bytes(shipped_);
            int ier = 0;
            wbdo(method.data(), &acclen, access.data(), father.data(), coid.data(), lfid.data(), q.data(), &nrec,
                 &reclen, bytes.data(), &ier, 8, 256, 8, 8, 8, 27);
            std::string answer(4, '\0');
            host::store_be32(answer.data(), std::uint32_t(ier));
            return answer;
        });
    }

    const std::string kObject = "OBJECT01";
    std::string qtable_, shipped_;
};

std::vector<std::string> split(const std::string& data, int reclen, int last) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < data.size(); at += std::size_t(reclen)) out.push_back(data.substr(at, std::size_t(reclen)));
    if (last > 0 && !out.empty()) out.back().resize(std::size_t(last));
    return out;
}

TEST_P(ObjectDataWrite, RecordsAreReadBackByteForByte) {
    struct Case {
        const char* what;
        Entry entry;
        int nrec, reclen, lastlen;
        int last_back;  // the length of the last record read back (0: reclen)
    };
    const std::vector<Case> cases = {
        {"whole records", Entry::Local, 3, 100, 0, 0},
        {"a shorter last record", Entry::LocalLast, 4, 64, 17, 17},
        {"a last length of 0 is a whole record", Entry::LocalLast, 2, 64, 0, 0},
        {"a negative last length too", Entry::LocalLast, 2, 64, -5, 0},
        {"one large record", Entry::Local, 1, 60000, 0, 0},
        {"nothing: an empty long field", Entry::Local, 0, 100, 0, 0},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string lfid = "LFCOMP0" + std::to_string(++k);
        const std::string data = pattern(std::size_t(c.nrec * c.reclen), unsigned(k));
        ASSERT_EQ(write(c.entry, lfid, c.nrec, c.reclen, c.lastlen, data), 0);
        const auto back = records(lfid);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, split(data, c.reclen, c.last_back));
    }
}

TEST_P(ObjectDataWrite, AWriteThatFailsIsAbandonedAndLeavesNothingOnceRolledBack) {
    const std::string data = pattern(300, 7);
    // A length that would read before the data or past its records is refused at once.
    EXPECT_EQ(write(Entry::Local, "LFBAD001", 3, -100, 0, data), 593);
    EXPECT_EQ(write(Entry::LocalLast, "LFBAD002", 3, 100, 101, data), 593);
    // The long field cannot be opened: its table is no qualified name.
    EXPECT_NE(write(Entry::Local, "LFBAD003", 3, 100, 0, data, "NOPOINT"), 0);
    // The second record does not reach the disk: the long field is abandoned.
    journal::fail("DBLEWR", 1, 2);
    EXPECT_EQ(write(Entry::Local, "LFBAD004", 3, 100, 0, data), 410);  // the layer's summary of a driver error
    for (const char* lfid : {"LFBAD001", "LFBAD002"}) EXPECT_FALSE(records(lfid).has_value()) << lfid;
    // The abandoned one's access row goes with the unit of work.
    ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    EXPECT_FALSE(records("LFBAD004").has_value());
    // Nothing stays open: the next write is whole.
    ASSERT_EQ(write(Entry::Local, "LFGOOD01", 3, 100, 0, data), 0);
    EXPECT_EQ(records("LFGOOD01"), split(data, 100, 0));
}

// A write that fails on its way closes and purges the long field it opened at once, not at the
// end of the unit of work: no working file of it stays in the store, and the next write, before any
// rollback, opens its own and is whole.
TEST_P(ObjectDataWrite, AWriteThatFailsLeavesNoLongFieldOpen) {
    const std::string data = pattern(300, 11);
    const auto working_files = [this] {
        std::vector<std::string> found;
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(dir_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file() && it->path().filename().string().find(".tmp") != std::string::npos)
                found.push_back(it->path().filename().string());
        return found;
    };
    journal::fail("DBLEWR", 1, 2);
    EXPECT_EQ(write(Entry::Local, "LFOPEN01", 3, 100, 0, data), 410);
    EXPECT_EQ(working_files(), std::vector<std::string>{});
    ASSERT_EQ(write(Entry::Local, "LFOPEN02", 3, 100, 0, data), 0);
    EXPECT_EQ(records("LFOPEN02"), split(data, 100, 0));
}

TEST_P(ObjectDataWrite, ARemoteWriteRunsOnTheServer) {
    // Outside remote mode: 16200 and nothing printed.
    testing::internal::CaptureStdout();
    const std::string data = pattern(200, 3);
    EXPECT_EQ(write(Entry::Remote, "LFREM001", 2, 100, 0, data), 16200);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(records("LFREM001").has_value());

    serve();
    ASSERT_EQ(write(Entry::Remote, "LFREM002", 2, 100, 0, data), 0);
    EXPECT_EQ(records("LFREM002"), split(data, 100, 0));
    // The last record's length is not shipped: all of the records' bytes are, and written whole.
    ASSERT_EQ(write(Entry::RemoteLast, "LFREM003", 2, 100, 30, data), 0);
    EXPECT_EQ(shipped_, data);
    EXPECT_EQ(records("LFREM003"), split(data, 100, 0));
    // The server's own failure.
    EXPECT_EQ(write(Entry::Remote, "LFREM004", 2, 100, 0, data, "NOPOINT"), 16200);

    // Each step of the shipping failing: its line, and 16200.
    struct Case {
        const char* routine;
        const char* line;
    };
    for (const Case& c : {Case{"DBREMB", "DMWBDR PAK ERROR : 91\n"}, Case{"RLMREQ", "DBLERE COM ERROR : 91\n"},
                          Case{"DBCOPB", "DBWBDR UPAK ERROR : 91\n"}}) {
        SCOPED_TRACE(c.routine);
        journal::fail(c.routine, 91);
        testing::internal::CaptureStdout();
        EXPECT_EQ(write(Entry::Remote, "LFREM005", 2, 100, 0, data), 16200);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
        journal::reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ObjectDataWrite,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

// The object's row of VELKA_MODEL naming the long field as its data, then reads through it.
class ObjectDataRead : public ObjectDataWrite {
protected:
    void SetUp() override {
        ObjectDataWrite::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const std::string names = pad("C_COMPNAME_DATA", 18) + pad("C_COMPID_DATA", 18);
        const std::string values = pad("'$EXT_LF'", 512) + pad("'" + kData + "'", 512);
        std::string coid = kObject, compid = kCompid;
        const int two = 2;
        int ier = -1;
        ASSERT_EQ(ins(env8_.data(), kTable.data(), &two, names.data(), values.data(), coid.data(), compid.data(), &ier,
                      8, 18, 18, 512, 8, 8),
                  0)
            << ier;
    }

    struct Read {
        int r = -1, ier = -1, size = -1, count = -1;
        std::vector<std::string> slots;
        int info[7] = {};
    };
    Read read(bool remote, int first, int count, int size, const std::string& compid = "") {
        Read out;
        out.size = size;
        std::string buffer(std::size_t(std::max(count, 0) * std::max(size, 0)), '#');
        const std::string c = compid.empty() ? kCompid : compid;
        const auto& fn = remote ? rbor : rboc;
        out.r = fn(kObject.data(), c.data(), env8_.data(), kTable.data(), &first, &count, &out.size, buffer.data(),
                   &out.count, out.info, &out.ier, 8, 8, 8, 18, buffer.size());
        for (int i = 0; i < count; ++i) out.slots.push_back(buffer.substr(std::size_t(i * size), std::size_t(size)));
        return out;
    }

    // A server that unpacks the request, runs the read in this session and packs its answer.
    // Stored codes given, the server answers them in place of the access row's.
    void serve_reads(std::optional<std::array<int, 7>> codes = std::nullopt) {
        RemoteLayer::state = 1;
        RemoteLayer::node = 3;
        host::dm::set_node(3, [codes](std::string_view rq) -> std::optional<std::string> {
            EXPECT_EQ(rq.substr(0, 8), "DMRBOC  ");
            Fields f{rq};
            const auto take = [&](std::size_t n) { return f.take(n); };
            const auto number = [&] { return f.number(); };
            const std::string coid = take(8), compid = take(8), env = take(8), table = take(18);
            const int first = number(), count = number();
            int size = number(), n = 0, ier = 0, info[7] = {};
            std::string buffer(std::size_t(count * size), ' ');
            rboc(coid.data(), compid.data(), env.data(), table.data(), &first, &count, &size, buffer.data(), &n, info,
                 &ier, 8, 8, 8, 18, buffer.size());
            std::string answer;
            const auto put = [&](int v) {
                char w[4];
                host::store_be32(w, std::uint32_t(v));
                answer.append(w, 4);
            };
            put(size);
            answer += buffer;
            put(n);
            if (codes) std::copy(codes->begin(), codes->end(), info);
            for (int v : info) put(v);
            put(ier);
            return answer;
        });
    }

    // The object's row now names another long field as its data.
    void name_data(const std::string& lfid) {
        const std::string names = pad("C_COMPID_DATA", 18), values = pad("'" + lfid + "'", 512);
        const int one = 1;
        int ier = -1;
        ASSERT_EQ(dmbupd(env8_.data(), kTable.data(), &one, names.data(), values.data(), kObject.data(),
                         kCompid.data(), &ier, 8, 18, 18, 512, 8, 8),
                  0)
            << ier;
    }

    const std::string kData = "LFDATA01", kCompid = "COMP0001", kTable = pad("VELKA_MODEL", 18);
};

TEST_P(ObjectDataRead, RecordsAreReadBackThroughTheObjectsRow) {
    const std::string data = pattern(3 * 40 + 17, 9);
    ASSERT_EQ(write(Entry::LocalLast, kData, 4, 40, 17, data), 0);
    const std::vector<std::string> records = split(data, 40, 17);
    const std::string tail = records[3] + std::string(40 - 17, ' ');
    struct Case {
        const char* what;
        bool remote;
        int first, count;
        std::vector<std::string> slots;  // the slots read, in order
        int size;                        // record_size given back
    };
    const Case cases[] = {
        {"all", false, 1, 4, {records[0], records[1], records[2], tail}, 17},
        {"from the second", false, 2, 2, {records[1], records[2]}, 40},
        {"more asked than stored", false, 3, 5, {records[2], tail}, 17},
        {"none asked: the last length of before", false, 1, 0, {}, 17},
        {"remote: all", true, 1, 4, {records[0], records[1], records[2], tail}, 17},
        {"remote: from the fourth", true, 4, 3, {tail}, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.remote) serve_reads();
        const Read r = read(c.remote, c.first, c.count, 40);
        EXPECT_EQ(r.r, 0);
        ASSERT_EQ(r.ier, 0);
        EXPECT_EQ(r.count, int(c.slots.size()));
        EXPECT_EQ(r.size, c.size);
        for (std::size_t i = 0; i < c.slots.size(); ++i) EXPECT_EQ(r.slots[i], c.slots[i]) << i;
        // Slots past those read are not touched.
        for (std::size_t i = c.slots.size(); i < r.slots.size(); ++i) EXPECT_EQ(r.slots[i], std::string(40, '#'));
        RemoteLayer::state = RemoteLayer::node = 0;
    }
}

TEST_P(ObjectDataRead, AnEmptyLongFieldReadsNoRecord) {
    ASSERT_EQ(write(Entry::Local, kData, 0, 40, 0, ""), 0);
    const Read r = read(false, 1, 3, 10);
    EXPECT_EQ(r.r, 0);
    EXPECT_EQ(r.ier, 0);
    EXPECT_EQ(r.count, 0);
}

TEST_P(ObjectDataRead, FailuresAreReported) {
    ASSERT_EQ(write(Entry::Local, kData, 2, 10, 0, pattern(20, 3)), 0);
    // Skipping past the end of the data.
    Read r = read(false, 4, 1, 10);
    EXPECT_EQ(r.r, 1);
    EXPECT_EQ(r.ier, 16278);
    // An object without row.
    r = read(false, 1, 1, 10, "NOSUCHCO");
    EXPECT_EQ(r.r, 1);
    EXPECT_NE(r.ier, 0);
    // A failing host call on the way: the dictionary.
    journal::fail("DMCQOW", 7);
    journal::fail("DMCCEV", 8);
    r = read(false, 1, 1, 10);
    EXPECT_EQ(r.r, 1);
    EXPECT_EQ(r.ier, 8);
    journal::reset();
    // And the data are still read afterwards: nothing was left open.
    r = read(false, 1, 2, 10);
    EXPECT_EQ(r.r, 0) << r.ier;
    EXPECT_EQ(r.count, 2);
}

TEST_P(ObjectDataRead, AnEnvironmentAlreadyCurrentIsLeftAsItIs) {
    ASSERT_EQ(write(Entry::Local, kData, 1, 10, 0, pattern(10, 5)), 0);
    const std::string before = pad(env_ + ".SOMETABLE", 27);
    int ier = -1;
    const int zero = 0;
    ASSERT_EQ(dmccev(&zero, before.data(), &ier, 27), 0) << ier;
    journal::record(true);
    const Read r = read(false, 1, 1, 10);
    EXPECT_EQ(r.r, 0) << r.ier;
    EXPECT_EQ(journal::count("DMCCEV"), 0);
    EXPECT_EQ(journal::count("DMCREV"), 0);
    journal::reset();
    char now[27];
    ASSERT_EQ(dmcqev(now, &ier, sizeof now), 0);
    EXPECT_EQ(std::string(now, sizeof now), before);
}

TEST_P(ObjectDataRead, ADamagedDataRowFailsAndLeavesNothingOpen) {
    ASSERT_EQ(write(Entry::Local, kData, 1, 10, 0, pattern(10, 6)), 0);
    const auto name_table = [&](const std::string& value) {
        const std::string names = pad("C_COMPNAME_DATA", 18), values = pad(value, 512);
        const int one = 1;
        int ier = -1;
        ASSERT_EQ(dmbupd(env8_.data(), kTable.data(), &one, names.data(), values.data(), kObject.data(),
                         kCompid.data(), &ier, 8, 18, 18, 512, 8, 8),
                  0)
            << ier;
    };
    for (const std::string value : {"'$EXT;LF'", "'$EXT_LF_AND_A_GOOD_DEAL_MORE_THAN_FITS'", "NULL"}) {
        SCOPED_TRACE(value);
        // Only a database that keeps no column width stores a name past it.
        if (value.size() > 20 && GetParam() == qdbtest::Dialect::Postgres) continue;
        name_table(value);
        Read r = read(false, 1, 1, 10);
        EXPECT_EQ(r.r, 1);
        EXPECT_NE(r.ier, 0);
        EXPECT_EQ(r.count, 0);
        guerjo();
        name_table("'$EXT_LF'");
        r = read(false, 1, 1, 10);
        EXPECT_EQ(r.r, 0) << r.ier;
        EXPECT_EQ(r.count, 1);
    }
}

TEST_P(ObjectDataRead, AFailureAtAnyHostCallLeavesNothingOpen) {
    const std::string data = pattern(20, 6);
    ASSERT_EQ(write(Entry::Local, kData, 2, 10, 0, data), 0);
    char before[27];
    int ier = 0;
    ASSERT_EQ(dmcqev(before, &ier, sizeof before), 0);
    journal::record(true);
    ASSERT_EQ(read(false, 2, 1, 10).r, 0);
    const std::vector<journal::Call> calls = journal::calls();
    journal::reset();
    std::map<std::string, int> seen;
    for (const journal::Call& c : calls) {
        const int nth = ++seen[c.routine];
        SCOPED_TRACE(c.routine + " " + std::to_string(nth));
        journal::fail(c.routine, 77, nth);
        Read r = read(false, 2, 1, 10);
        journal::reset();
        guerjo();
        if (r.r != 0) {
            EXPECT_NE(r.ier, 0);
        }
        // Without an answer for the current environment the object's own is made current.
        char now[27];
        ASSERT_EQ(dmcqev(now, &ier, sizeof now), 0);
        if (c.routine != "DMCQOW" || nth != 1) {
            EXPECT_EQ(std::string(now, 27), std::string(before, 27));
        }
        const int zero = 0;
        ASSERT_EQ(dmccev(&zero, before, &ier, sizeof before), 0);
        r = read(false, 2, 1, 10);
        ASSERT_EQ(r.r, 0) << r.ier;
        EXPECT_EQ(r.slots[0], data.substr(10, 10));
    }
}

TEST_P(ObjectDataRead, AFailingStatementLeavesNothingOpen) {
    const std::string data = pattern(20, 7);
    ASSERT_EQ(write(Entry::Local, kData, 2, 10, 0, data), 0);
    // The database refuses each statement of the read in turn, at each step: of the object's row
    // and of the long field's access row.
    using qdb::drv::Step;
    int failed = 0;
    for (Step step : {Step::Prepare, Step::Run, Step::Fetch})
        for (int nth = 0;; ++nth) {
            SCOPED_TRACE(testing::Message() << "step " << int(step) << " statement " << nth);
            qdb::drv::Refusal refusal;
            refusal.step = step;
            refusal.after = nth;
            refusal.times = 1;
            qdb::drv::refuse_statements(refusal);
            Read r = read(false, 2, 1, 10);
            const int hits = qdb::drv::refuse_none();
            guerjo();
            if (r.r != 0) {
                EXPECT_NE(r.ier, 0);
                ++failed;
            } else {
                // A read that reports success gives the data: the refusals it lets pass are
                // the front end's looks at what it keeps of the long field.
                EXPECT_EQ(r.slots[0], data.substr(10, 10));
            }
            r = read(false, 2, 1, 10);
            ASSERT_EQ(r.r, 0) << r.ier;
            EXPECT_EQ(r.slots[0], data.substr(10, 10));
            if (hits == 0) break;
            ASSERT_LT(nth, 40);
        }
    EXPECT_GT(failed, 0);
    // A close or a purge meets its cursor ended under it: the front end's code.
    pdtest::clear_taps();
    ASSERT_EQ(read(false, 2, 1, 10).r, 0);
    std::vector<std::string> ends;
    for (const std::string& t : pdtest::tap("dbexec").texts)
        if (t.starts_with("CLOSE") || t.starts_with("PURGE")) ends.push_back(t);
    pdtest::clear_taps();
    ASSERT_FALSE(ends.empty());
    for (const std::string& end : ends) {
        SCOPED_TRACE(end.substr(0, 20));
        bool hit = false;
        pdtest::tap("dbexec").before = [&](std::string_view s) {
            if (hit || s != end) return;
            hit = true;
            qdb::Dbca a{}, d{};
            pdqtest::layer_exec(end.data(), &a, &d, end.size());
        };
        Read r = read(false, 2, 1, 10);
        pdtest::clear_taps();
        guerjo();
        EXPECT_TRUE(hit);
        EXPECT_EQ(r.r, 1);
        EXPECT_EQ(r.ier, end.starts_with("CLOSE") ? 948 : 944);
        r = read(false, 2, 1, 10);
        ASSERT_EQ(r.r, 0) << r.ier;
        EXPECT_EQ(r.slots[0], data.substr(10, 10));
    }
}

TEST_P(ObjectDataRead, ARemoteReadThatFailsAnswers16200) {
    ASSERT_EQ(write(Entry::Local, kData, 1, 10, 0, pattern(10, 4)), 0);
    // Remote mode off.
    Read r = read(true, 1, 1, 10);
    EXPECT_EQ(r.r, 0);
    EXPECT_EQ(r.ier, 16200);
    struct Case {
        const char* routine;
        const char* line;
    };
    const Case cases[] = {{"DBREMB", "DMRBOR PAK ERROR : 5\n"},
                          {"RLMREQ", "DBLERE COM ERROR : 5\n"},
                          {"DBCOPB", "DBRBOR UPAK ERROR : 5\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        serve_reads();
        journal::fail(c.routine, 5);
        testing::internal::CaptureStdout();
        r = read(true, 1, 1, 10);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
        EXPECT_EQ(r.r, 0);
        EXPECT_EQ(r.ier, 16200);
        journal::reset();
    }
    // The server's own failure: an object it does not find.
    serve_reads();
    r = read(true, 1, 1, 10, "NOSUCHCO");
    EXPECT_EQ(r.ier, 16200);
}

TEST_P(ObjectDataRead, ADocumentsLinesAreReadBack) {
    struct Case {
        const char* what;
        int nlines, linelen, lastlen;
        bool remote;
    };
    const Case cases[] = {
        {"lines of one length", 3, 80, 0, false},
        {"the last one shorter", 4, 80, 31, false},
        {"one line", 1, 72, 0, false},
        {"an empty document", 0, 80, 0, false},
        {"remote, the last one shorter", 4, 80, 31, true},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text;
        for (int i = 0; i < c.nlines; ++i) {
            std::string line = "line " + std::to_string(i + 1) + " of O'HARA's document";
            line.resize(std::size_t(c.linelen), char('a' + i));
            text += line;
        }
        if (c.lastlen > 0) text.resize(text.size() - std::size_t(c.linelen - c.lastlen));
        const std::string lfid = "LFDOC00" + std::to_string(++k);
        ASSERT_EQ(write(Entry::LocalLast, lfid, c.nlines, c.linelen, c.lastlen, text), 0);
        name_data(lfid);
        int ier = -1;
        if (c.remote) serve_reads();
        const int first = 1, room = c.nlines + 2, width = c.linelen;
        std::string lines(std::size_t(room * width), '#');
        int n = -1;
        ASSERT_EQ(grdm(kObject.data(), kCompid.data(), env8_.data(), kTable.data(), &first, &room, &width,
                       lines.data(), &n, &ier, 8, 8, 8, 18, lines.size()),
                  0)
            << ier;
        EXPECT_EQ(n, c.nlines);
        std::string expected = text;
        expected.resize(std::size_t(c.nlines * width), ' ');
        EXPECT_EQ(lines.substr(0, expected.size()), expected);
        RemoteLayer::state = RemoteLayer::node = 0;
    }
}

TEST_P(ObjectDataRead, LinesStoredInAnotherPageCodeAreTranslated) {
    ASSERT_EQ(write(Entry::LocalLast, kData, 2, 12, 5, "abc'def ghi jklmn"), 0);
    // Page code 2 to this machine's: lower case letters become upper case.
    std::array<unsigned char, 256> upper{};
    for (int c = 0; c < 256; ++c) upper[std::size_t(c)] = static_cast<unsigned char>(std::toupper(c));
    host::dm::set_translation(host::dm::kEbcdic, 1, upper);
    const std::array<int, 7> page2 = {4, 4, 4, host::dm::kEbcdic, 1, 1, 0};
    const auto lines = [&](const std::string& table, int* ier) {
        const int first = 1, room = 3, width = 12;
        std::string out(36, '#');
        int n = -1;
        const std::string t = pad(table, 18);
        const int r = grdm(kObject.data(), kCompid.data(), env8_.data(), t.data(), &first, &room, &width, out.data(),
                           &n, ier, 8, 8, 8, 18, out.size());
        EXPECT_EQ(r, int(*ier != 0));
        return out.substr(0, std::size_t(std::max(n, 0) * width));
    };
    int ier = 0;
    serve_reads(page2);
    journal::record(true);
    EXPECT_EQ(lines("VELKA_MODEL", &ier), "ABC'DEF GHI JKLMN       ");
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(journal::count("TRCTRC"), 2);
    EXPECT_EQ(journal::count("CRCEAS"), 0);
    journal::reset();

    // Codes stored as those of this machine: nothing translated.
    serve_reads(std::array<int, 7>{4, 4, 4, 1, 1, 1, 0});
    EXPECT_EQ(lines("VELKA_MODEL", &ier), "abc'def ghi jklmn       ");
    // An error of the access row's read is the read's.
    serve_reads(std::array<int, 7>{4, 4, 4, 1, 1, 1, 5021});
    lines("VELKA_MODEL", &ier);
    EXPECT_EQ(ier, 5021);
    // No translation to be had.
    serve_reads(std::array<int, 7>{4, 4, 4, 7, 1, 1, 0});
    lines("VELKA_MODEL", &ier);
    EXPECT_EQ(ier, host::dm::kNoTranslation);
    // The conversion service refusing.
    serve_reads(page2);
    journal::fail("ORCPTR", 1);
    lines("VELKA_MODEL", &ier);
    EXPECT_EQ(ier, 928);
    journal::reset();
    guerjo();
}

TEST_P(ObjectDataRead, ADocumentIsShownInAnEditWindow) {
    // The reads a document takes: a full table is read again into one twice as large, so that a
    // long document costs a few reads of itself, not one per 500 lines.
    const std::pair<int, int> cases[] = {{3, 1}, {499, 1}, {500, 2}, {501, 2}, {2001, 4}};
    for (const auto& [nlines, reads] : cases) {
        SCOPED_TRACE(nlines);
        std::string text;
        for (int i = 0; i < nlines; ++i) text += pad("line " + std::to_string(i + 1), 80);
        const std::string lfid = "LFSHW" + std::to_string(1000 + nlines).substr(1);
        ASSERT_EQ(write(Entry::Local, lfid, nlines, 80, 0, text), 0);
        name_data(lfid);
        int ier = -1;
        const std::string window = pad("DOCWIN", 16);
        pdtest::clear_taps();
        ASSERT_EQ(grdo(kObject.data(), kCompid.data(), env8_.data(), kTable.data(), window.data(), &ier, 8, 8, 8, 18,
                       16),
                  0)
            << ier;
        const std::vector<std::string>& texts = pdtest::tap("dbexec").texts;
        EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                                [](const std::string& t) { return t.rfind("DECLARE CURS1", 0) == 0; }),
                  reads);
        pdtest::clear_taps();
        const auto w = host::dm::edit_window("DOCWIN");
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->shown);
        ASSERT_EQ(int(w->lines.size()), nlines);
        EXPECT_EQ(w->lines.front(), pad("line 1", 80));
        EXPECT_EQ(w->lines.back(), pad("line " + std::to_string(nlines), 80));
        ASSERT_EQ(w->app_data.size(), 1u);
        std::string record = "QF  ";
        record += std::string("\x03\xed\x00\x01", 4) + kObject + kTable + env8_ + kCompid + std::string(2, '\0');
        EXPECT_EQ(w->app_data[0], record);
    }
    // A failing host call of the window's: its code.
    for (const char* routine : {"DMWCEW", "DMWQ2W", "GGOPST", "GGEP", "GGINAD", "GGCLST", "DMWWEW", "DMWVWD"}) {
        SCOPED_TRACE(routine);
        journal::fail(routine, 41);
        const std::string window = pad("DOCWIN", 16);
        int ier = 0;
        EXPECT_EQ(grdo(kObject.data(), kCompid.data(), env8_.data(), kTable.data(), window.data(), &ier, 8, 8, 8, 18,
                       16),
                  1);
        EXPECT_EQ(ier, 41);
        // The window's structure is not left open behind the failure.
        EXPECT_FALSE(host::dm::stream_open("DOCWIN"));
        journal::reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ObjectDataRead,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
