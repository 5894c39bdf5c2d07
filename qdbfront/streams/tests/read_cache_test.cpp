// The long-field read cache on SQLite and PostgreSQL: a long field with an information row is
// copied into the cache directory at its first read (a miss) and served from the copy afterwards
// (a hit), also when its home file has gone; what is never cached, a purge that fails and a
// pending init of the same identifier.
#include <sys/resource.h>

#include <cstdlib>
#include <set>

#include "qdbfront/streams/long_field_ops.h"
#include "qdbfront/streams/tests/info_session.h"

using namespace streamtest;
namespace st = qdb::streams;

namespace {

class ReadCache : public InfoSession {
protected:
    void SetUp() override {
        InfoSession::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        cache = dir / "cache";
        fs::create_directories(cache);
        // The declarations are read again by the next read.
        st::areas().orlfca.cacheinit = 0;
    }
    void TearDown() override {
        st::areas().orlfca.cacheinit = 0;
        st::areas().orlfca.cachewrite = 0;
        InfoSession::TearDown();
    }
    void settings(const std::string& more) {
        declare("VLKQLM.DBLFAIX_ALGO STRING DELETE_RR\n" + more);
        Capture quiet;
        st::connect_file_lists();
        st::areas().orlfca.cacheinit = 0;
    }
    std::string with_cache(const std::string& more = "") {
        return "VLKQLM.CACHE_DIRECTORY STRING \"" + cache.string() + "\"\n" + more;
    }
    // A long field written through the operations, with its information row, and committed.
    void write(const std::string& data, const std::vector<std::string>& records, const std::string& acc = "DBLFAIX ") {
        const int n = static_cast<int>(data.size());
        qdb::Dbca g, l;
        dblfiw(acc.data(), op("W").data(), data.data(), &n, &g, &l, 8, 18, data.size());
        ASSERT_EQ(l.dbcod, 0) << why(l);
        dblfow(acc.data(), op("W").data(), &g, &l, 8, 18);
        for (const std::string& r : records) {
            const int len = static_cast<int>(r.size());
            dblfwr(acc.data(), op("W").data(), r.data(), &len, &g, &l, 8, 18, r.size());
        }
        dblfcw(acc.data(), op("W").data(), &g, &l, 8, 18);
        ASSERT_EQ(l.dbcod, 0) << why(l);
        dblfpw(acc.data(), op("W").data(), &g, &l, 8, 18);
        ASSERT_EQ(run("COMMIT WORK;"), 0);
        st::commit_files(true);
    }
    struct Outcome {
        int init = -1;                     // ZONERL of the init
        std::vector<std::string> records;  // read to the end
        int cacheslot = -1;
        std::string method;                // the access method given back
    };
    // A long field read whole under an identifier.
    Outcome read_all(const std::string& data, const std::string& acc = "DBLFAIX ", const std::string& id = "R") {
        Outcome o;
        std::string method = acc;
        const int n = static_cast<int>(data.size());
        qdb::Dbca g, l;
        dblfir(method.data(), op(id).data(), data.data(), &n, &g, &l, 8, 18, data.size());
        o.init = l.dbcod;
        o.method = method;
        if (l.dbcod != 0) return o;
        o.cacheslot = st::areas().orlfca.cacheslot[slot_of(id) - 1];
        dblfor(acc.data(), op(id).data(), &g, &l, 8, 18);
        EXPECT_EQ(l.dbcod, 0) << why(l);
        for (;;) {
            std::string b(70000, '#');
            const int cap = static_cast<int>(b.size());
            int got = 0;
            dblfre(acc.data(), op(id).data(), b.data(), &cap, &got, &g, &l, 8, 18, b.size());
            if (l.dbcod != 0) break;
            o.records.push_back(b.substr(0, std::size_t(got)));
        }
        EXPECT_EQ(l.dbcod, 155) << why(l);
        dblfcr(acc.data(), op(id).data(), &g, &l, 8, 18);
        dblfpr(acc.data(), op(id).data(), &g, &l, 8, 18);
        EXPECT_EQ(l.dbcod, 0) << why(l);
        return o;
    }
    static int slot_of(const std::string& id) {
        const st::Dbclfc& t = st::areas().dbclfc;
        for (int s = 0; s < 10; ++s)
            if (std::string(t.operid[s], 18) == op(id) && t.kind[s] == 'S') return s + 1;
        ADD_FAILURE() << "no read " << id;
        return 1;
    }
    std::set<std::string> cached() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(cache)) names.insert(e.path().filename().string());
        return names;
    }
    std::string home(const std::string& name) const { return "UNIX PATH " + (dir / name).string(); }

    fs::path cache;
};

const std::vector<std::string> kRecords = {"first", "", std::string(66000, 'x'), "last"};

TEST_P(ReadCache, MissCopiesThenHitServesTheCopyAlone) {
    settings(with_cache());
    write(home("DOC"), kRecords);
    std::string id;
    ASSERT_EQ(read(home("DOC"), nullptr, &id), 0);

    const Outcome miss = read_all(home("DOC"));
    ASSERT_EQ(miss.init, 0);
    EXPECT_EQ(miss.records, kRecords);
    EXPECT_EQ(miss.cacheslot, 1);
    const auto names = cached();
    ASSERT_EQ(names.size(), 1u);
    const std::string copy = *names.begin();
    // The identifier, the timestamp and the final "R"; a copy of the same bytes.
    EXPECT_EQ(copy.substr(0, 16), id);
    EXPECT_EQ(copy.size(), 16u + 26u + 1u) << copy;
    EXPECT_EQ(copy.back(), 'R');
    EXPECT_EQ(read_file(cache / copy), read_file(dir / "DOC"));
    // Read and write for all that the file-creation mask allows.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(static_cast<unsigned>(fs::status(cache / copy).permissions() & fs::perms::all), 0666u & ~mask);
    EXPECT_EQ(std::string(st::areas().orlfca.accmetcache[0], 8), "DBLFAIX ");
    // A rollback does not take the validated copy away.
    ASSERT_EQ(run("ROLLBACK WORK;"), 0);
    st::rollback_files();
    ASSERT_TRUE(fs::exists(cache / copy));

    // The second read is served from the copy: the home file is not needed.
    fs::remove(dir / "DOC");
    const Outcome hit = read_all(home("DOC"));
    ASSERT_EQ(hit.init, 0);
    EXPECT_EQ(hit.records, kRecords);
    EXPECT_EQ(hit.cacheslot, 1);
    EXPECT_EQ(cached(), names);
}

TEST_P(ReadCache, ReadsThatGoHome) {
    struct Case {
        const char* what;
        std::string decl;
        std::string acc;
        bool row;
        std::size_t copies;
    } cases[] = {
        {"no cache directory", "", "DBLFAIX ", true, 0},
        {"no information row", with_cache(), "DBLFAIX ", false, 0},
        {"DBLFTRV is never cached", with_cache(), "DBLFTRV ", true, 0},
        {"ignored location", with_cache("VLKQLM.CACHE_IGNORE_LOCATION.DBLFAIX1 STRING \"UNIX PATH " + dir.string() + "\"\n"),
         "DBLFAIX ", true, 0},
        {"ignored for another method", with_cache("VLKQLM.CACHE_IGNORE_LOCATION.DBLFVLK STRING \"UNIX PATH " + dir.string() + "\"\n"),
         "DBLFAIX ", true, 1},
        {"ignore value longer than the data",
         with_cache("VLKQLM.CACHE_IGNORE_LOCATION.DBLFAIX STRING \"" + home("H5") + "-and-more\"\n"), "DBLFAIX ", true, 1},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(cache)) fs::remove(e.path());
        settings(c.decl);
        const std::string name = "H" + std::to_string(k++);
        if (c.row) {
            write(home(name), {"one", "two"}, c.acc);
        } else {
            st::areas().orlfca.cachewrite = 1;  // the write makes no row
            write(home(name), {"one", "two"}, c.acc);
            st::areas().orlfca.cachewrite = 0;
        }
        const Outcome o = read_all(home(name), c.acc);
        ASSERT_EQ(o.init, 0);
        EXPECT_EQ(o.records, (std::vector<std::string>{"one", "two"}));
        EXPECT_EQ(o.cacheslot, c.copies ? 1 : 0);
        EXPECT_EQ(cached().size(), c.copies);
    }
}

TEST_P(ReadCache, RewrittenLongFieldIsCopiedAgainAndOldCopiesLeaveThroughThePurge) {
    settings(with_cache("VLKQLM.SIZECACHE INTEGER 2\nVLKQLM.CACHEFICFREE INTEGER 1\n"));
    write(home("A"), {"a1"});
    ASSERT_EQ(read_all(home("A")).init, 0);
    ASSERT_EQ(cached().size(), 1u);
    // A new identifier for the same long field: the next read copies again, the old copy stays.
    char names[30], values[16];
    qdb::put_fixed(names, 30, "LF_ID");
    qdb::put_fixed(values, 16, "FEDCBA9876543210");
    const std::string data = home("A");
    const int lgamd = static_cast<int>(data.size()), one = 1, lgcol = 5, lgval = 16, width = 16;
    qdb::Dbca d{};
    orwrif("DBLFAIX ", data.data(), &lgamd, &one, names, &lgcol, &lgval, &width, values, &d, 8, data.size(), 30, 16);
    ASSERT_EQ(d.dbcod, 0) << why(d);
    ASSERT_EQ(read_all(home("A")).init, 0);
    const auto two = cached();
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two.count(*two.rbegin()), 1u);
    EXPECT_TRUE(std::any_of(two.begin(), two.end(), [](const std::string& n) { return n.rfind("FEDCBA9876543210", 0) == 0; }));
    // A full cache (two entries) gives up its least recently read file before the next copy.
    write(home("B"), {"b1"});
    ASSERT_EQ(read_all(home("B")).records, std::vector<std::string>{"b1"});
    EXPECT_EQ(cached().size(), 2u);
}

TEST_P(ReadCache, PurgeThatFailsLeavesTheReadAtHome) {
    settings("VLKQLM.CACHE_DIRECTORY STRING \"" + (dir / "missing").string() + "\"\n");
    write(home("P"), {"p"});
    std::vector<std::string> lines;
    {
        Capture c;
        const Outcome o = read_all(home("P"));
        lines = c.lines;
        ASSERT_EQ(o.init, 0);
        EXPECT_EQ(o.records, std::vector<std::string>{"p"});
        EXPECT_EQ(o.cacheslot, 0);
    }
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ERROR WHEN DELETING IN :" + (dir / "missing").string()),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "------ STATEMENT ABORTED ------"), lines.end());
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_P(ReadCache, PendingInitOfTheSameIdentifierIsASequenceError) {
    settings(with_cache());
    write(home("S"), {"s"});
    std::string acc = "DBLFAIX ";
    const std::string data = home("S");
    const int n = static_cast<int>(data.size());
    qdb::Dbca g, l;
    dblfir(acc.data(), op("Q").data(), data.data(), &n, &g, &l, 8, 18, data.size());
    ASSERT_EQ(l.dbcod, 0) << why(l);
    {
        Capture c;
        dblfir(acc.data(), op("Q").data(), data.data(), &n, &g, &l, 8, 18, data.size());
        EXPECT_NE(std::find(c.lines.begin(), c.lines.end(), "DBLFIR: ERREUR SEQUENCE"), c.lines.end());
    }
    EXPECT_EQ(l.dbcod, 175);
    EXPECT_EQ(g.dbcod, 10);
    EXPECT_EQ(std::string(l.dbrtn, 8), "DBLFIR  ");
    EXPECT_EQ(params(l), std::vector<std::string>{"Q"});
    // The pending read is gone: its open finds nothing.
    dblfor(acc.data(), op("Q").data(), &g, &l, 8, 18);
    EXPECT_EQ(l.dbcod, 179);
}

TEST_P(ReadCache, MigratedLongFieldIsReadFromItsLocationRecordAndItsCopyPurged) {
    // The location record last read stays for its operation: a name no earlier run used makes
    // the read take this run's record.
    static int runs = 0;
    const std::string mig = "M" + std::to_string(++runs);
    declare("VLKQLM.DBLFAIX_ALGO STRING DELETE_YES\n");
    {
        Capture quiet;
        st::connect_file_lists();
    }
    st::areas().ormigc.once = 1;
    write_file(dir / "MIGCOPY", "copy");
    // The site's access method left where the long field is, and its migrated copy.
    std::string pool = qdb::fixed("DBLFQLM-INFOS-OPERATIONS", 27);
    qdb::Dbca d{};
    dbsvcr(pool.data(), &d, pool.size());
    char record[562];
    std::memset(record, ' ', sizeof record);
    const std::string at = home("MIG"), copy = home("MIGCOPY");
    std::memcpy(record + 8, "DBLFAIX ", 8);
    std::memcpy(record + 18, at.data(), at.size());
    host::store_be32(record + 272, static_cast<std::uint32_t>(at.size()));
    std::memcpy(record + 276, "DBLFAIX ", 8);
    std::memcpy(record + 284, copy.data(), copy.size());
    std::memcpy(record + 544, op(mig).data(), 18);
    const std::string var = qdb::fixed(op(mig) + "ORSILR", 64);
    const int lvar = 64, lrec = sizeof record;
    dbsvwr(pool.data(), var.data(), &lvar, record, &lrec, &d, pool.size(), var.size(), sizeof record);
    ASSERT_EQ(d.dbcod, 0) << why(d);

    std::string acc = "HMQ05   ";
    const std::string data = "BIN PATH X";
    const int n = static_cast<int>(data.size());
    qdb::Dbca g, l;
    dblfir(acc.data(), op(mig).data(), data.data(), &n, &g, &l, 8, 18, data.size());
    ASSERT_EQ(l.dbcod, 0) << why(l);
    EXPECT_EQ(acc, "DBLFAIX ");
    const int slot = slot_of(mig);
    const st::Ormigc& m = st::areas().ormigc;
    EXPECT_EQ(m.migrated[slot - 1], 1);
    EXPECT_EQ(std::string(m.adatac[slot - 1], copy.size()), copy);
    EXPECT_EQ(std::string(st::areas().dbclfc.adatac[slot - 1], at.size()), at);
    // The purge of the read deletes the copy, the site keeping none.
    std::string hmq = "HMQ05   ";
    dblfpr(hmq.data(), op(mig).data(), &g, &l, 8, 18);
    EXPECT_EQ(l.dbcod, 0) << why(l);
    EXPECT_FALSE(fs::exists(dir / "MIGCOPY"));
    EXPECT_EQ(m.migrated[slot - 1], 0);
}

// An information row whose identifier or timestamp would lead out of the cache directory names
// no copy: the read goes home and nothing is written beside the directory.
TEST_P(ReadCache, RowThatLeadsOutOfTheCacheDirectoryIsReadAtHome) {
    settings(with_cache());
    struct Case {
        const char* column;
        std::string value;
    } cases[] = {{"LF_ID", "../ESCAPED"}, {"LF_ID", "/ESCAPED"}, {"TS", "/../../ESCAPED"}};
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // A typed timestamp column holds no such text.
        if (GetParam() == qdbtest::Dialect::Postgres && std::string_view(c.column) == "TS") continue;
        const std::string name = "E" + std::to_string(k++);
        write(home(name), {"e1", "e2"});
        char names[30], values[26];
        qdb::put_fixed(names, 30, c.column);
        qdb::put_fixed(values, 26, c.value);
        const std::string data = home(name);
        const int lgamd = static_cast<int>(data.size()), one = 1, lgcol = static_cast<int>(std::strlen(c.column)),
                  lgval = static_cast<int>(c.value.size()), width = 26;
        qdb::Dbca d{};
        orwrif("DBLFAIX ", data.data(), &lgamd, &one, names, &lgcol, &lgval, &width, values, &d, 8, data.size(), 30,
               26);
        ASSERT_EQ(d.dbcod, 0) << why(d);
        ASSERT_EQ(run("COMMIT WORK;"), 0);
        const Outcome o = read_all(home(name));
        ASSERT_EQ(o.init, 0);
        EXPECT_EQ(o.records, (std::vector<std::string>{"e1", "e2"}));
        EXPECT_EQ(o.cacheslot, 0);
        for (const auto& e : fs::recursive_directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().find("ESCAPED"), std::string::npos) << e.path();
    }
}

// The usual long field, stored in the driver's store under an identifier, is cached too.
TEST_P(ReadCache, StoredLongFieldIsCopiedAtItsFirstRead) {
    settings(with_cache());
    ::setenv("VLK_LF_DIR", (dir / "store").c_str(), 1);
    struct Unset {
        ~Unset() { ::unsetenv("VLK_LF_DIR"); }
    } unset;
    write("BIN PATH STOREDDOC", {"s1", "s2"});
    const Outcome miss = read_all("BIN PATH STOREDDOC");
    ASSERT_EQ(miss.init, 0);
    EXPECT_EQ(miss.records, (std::vector<std::string>{"s1", "s2"}));
    EXPECT_EQ(miss.cacheslot, 1);
    EXPECT_EQ(cached().size(), 1u);
}

// A home file whose record announces far more bytes than it holds: the copy fails without
// taking the announced size in memory, and no copy is validated.
TEST_P(ReadCache, RecordThatAnnouncesMoreThanTheFileHoldsIsNotCopied) {
    settings(with_cache());
    write(home("HUGE"), {"h"});
    write_file(dir / "HUGE", std::string("\x7f\xff\xff\xf0", 4) + "abc");
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    std::string acc = "DBLFAIX ";
    const std::string data = home("HUGE");
    const int n = static_cast<int>(data.size());
    qdb::Dbca g, l;
    {
        Capture quiet;
        dblfir(acc.data(), op("H").data(), data.data(), &n, &g, &l, 8, 18, data.size());
    }
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    // Kilobytes; the address sanitizer's shadow of the announced size takes an eighth of it.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 512L * 1024);
    for (const std::string& name : cached()) EXPECT_NE(name.back(), 'R') << name;
    dblfpr(acc.data(), op("H").data(), &g, &l, 8, 18);
}

// A link planted at the name of a validated copy is no copy: the long field is copied, and the
// file the link points at is never served for it.
TEST_P(ReadCache, LinkAtTheCopysNameIsNotServed) {
    settings(with_cache());
    write(home("L"), {"l1", "l2"});
    std::string ts, id;
    ASSERT_EQ(read(home("L"), &ts, &id), 0);
    write_file(dir / "SECRET", framed("secret"));
    const fs::path planted = cache / (id.substr(0, 16) + ts.substr(0, 26) + "R");
    fs::create_symlink(dir / "SECRET", planted);
    const Outcome o = read_all(home("L"));
    ASSERT_EQ(o.init, 0);
    EXPECT_EQ(o.records, (std::vector<std::string>{"l1", "l2"}));
    EXPECT_FALSE(fs::is_symlink(planted));
    EXPECT_EQ(read_file(dir / "SECRET"), framed("secret"));
}

// A link planted at the name under which the copy is being written is never written through.
TEST_P(ReadCache, LinkAtTheCopysWorkingNameIsNotWrittenThrough) {
    settings(with_cache());
    write(home("W"), {"w1"});
    std::string ts, id;
    ASSERT_EQ(read(home("W"), &ts, &id), 0);
    write_file(dir / "VICTIM", "precious");
    const std::string name = id.substr(0, 16) + ts.substr(0, 26);
    fs::create_symlink(dir / "VICTIM", cache / ("." + name + ".tmp" + std::to_string(::getpid())));
    const Outcome o = read_all(home("W"));
    ASSERT_EQ(o.init, 0);
    EXPECT_EQ(o.records, std::vector<std::string>{"w1"});
    EXPECT_EQ(read_file(dir / "VICTIM"), "precious");
}

INSTANTIATE_TEST_SUITE_P(Backends, ReadCache, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
