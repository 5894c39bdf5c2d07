// Object data written as a long field on a real database (SQLite, and PostgreSQL beside the
// private server of scripts/pg), in this session and through a remote server: records read back
// byte for byte, the last record's own length, an empty long field, and a write that fails on
// the way abandoned, leaving nothing once rolled back.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/dmhost/dmhost.h"
#include "host/endian.h"
#include "host/journal/journal.h"
#include "pdqryobj/pdqryobj.h"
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
const host::Bound<int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)> dmbirf{
    "PDSQLCOR", "DMBIRF"};
const host::Bound<int(const int*, const int*, int*, int*)> dmbrlf{"PDSQLCOR", "DMBRLF"};
const host::Bound<int(int*)> dmbplf{"PDSQLCOR", "DMBPLF"};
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

// The layer's record write, made to fail at its nth call from now when asked.
struct Steer {
    static inline int fail_write_at = 0;
    static int dblfwr(const char* method, const char* operation, const char* record, const int* length,
                      qdb::Dbca* summary, qdb::Dbca* detail, std::size_t a, std::size_t b, std::size_t c) {
        using Fn = int(const char*, const char*, const char*, const int*, qdb::Dbca*, qdb::Dbca*, std::size_t,
                       std::size_t, std::size_t);
        static auto* real = reinterpret_cast<Fn*>(pdtest::real("dblfwr"));
        if (fail_write_at > 0 && --fail_write_at == 0) {
            summary->dbcod = 15;
            detail->dbcod = 9931;
            return 0;
        }
        return real(method, operation, record, length, summary, detail, a, b, c);
    }
};

// The driver session's remote answers: local unless a test says otherwise.
struct RemoteLayer {
    static inline int state = 0, node = 0;
    static int dbqurm(int* s) { return *s = state, 0; }
    static int ordmin(int* n) { return *n = node, 0; }
};

const bool installed = [] {
    host::binder::register_routine("QDBFRONT", "DBLFWR", reinterpret_cast<void*>(&Steer::dblfwr));
    host::binder::register_routine("HM070", "DBQURM", reinterpret_cast<void*>(&RemoteLayer::dbqurm));
    host::binder::register_routine("HM070", "ORDMIN", reinterpret_cast<void*>(&RemoteLayer::ordmin));
    return true;
}();

class ObjectDataWrite : public pdqtest::HostSession {
protected:
    void SetUp() override {
        open("", "VLKQLMA.REMOTE_ACCESS STRING YES\n");
        pdtest::name_site_table();
        qtable_ = pad(env_ + ".$EXT_LF", 27);
    }
    void TearDown() override {
        int own = 0;
        dmbpl2(&own);
        Steer::fail_write_at = 0;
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
            std::size_t at = 8;
            const auto take = [&](std::size_t n) {
                const std::string s(rq.substr(at, n));
                at += n;
                return s;
            };
            const auto number = [&] { return int(host::load_be32(take(4).data())); };
            const std::string method = take(8);
            const int acclen = number();
            const std::string access = take(256), father = take(8), coid = take(8), lfid = take(8), q = take(27);
            const int nrec = number(), reclen = number();
            shipped_ = std::string(rq.substr(at));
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
    // The second record's write fails: the long field is abandoned.
    Steer::fail_write_at = 2;
    EXPECT_EQ(write(Entry::Local, "LFBAD004", 3, 100, 0, data), 9931);
    for (const char* lfid : {"LFBAD001", "LFBAD002"}) EXPECT_FALSE(records(lfid).has_value()) << lfid;
    // The abandoned one's access row goes with the unit of work.
    ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    EXPECT_FALSE(records("LFBAD004").has_value());
    // Nothing stays open: the next write is whole.
    ASSERT_EQ(write(Entry::Local, "LFGOOD01", 3, 100, 0, data), 0);
    EXPECT_EQ(records("LFGOOD01"), split(data, 100, 0));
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

}  // namespace
