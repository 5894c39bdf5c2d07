// Long-field operations through the driver: a long field written and read back record by record,
// the order of the steps with their errors, and the table's limits.
#include <cstdlib>

#include "host/binder/binder.h"
#include "qdbfront/sql/sql.h"
#include "qdbfront/streams/tests/fixture.h"

using namespace streamtest;

namespace {

const std::string kAcc = "DBLFAIX ";
const std::string kDataLongFieldOps = "BIN PATH LF1";

class LongFieldOps : public StreamDir {
protected:
    void SetUp() override {
        StreamDir::SetUp();
        ::setenv("VLK_LF_DIR", dir.c_str(), 1);
        qdb::streams::clear_operations();
        // No database here: closed writes make no information row.
        qdb::streams::areas().orlfca.cachewrite = 1;
    }
    void TearDown() override {
        qdb::streams::areas().orlfca.cachewrite = 0;
        qdb::streams::clear_operations();
        ::unsetenv("VLK_LF_DIR");
        StreamDir::TearDown();
    }
    static std::string op(std::string_view id) { return qdb::fixed(id, 18); }
    // The detail number of the last step (ZONERL), with the summary checked against it.
    int check() {
        const int want = l.dbcod == 0 ? 0 : l.dbcod < 1000 ? 10 : 15;
        EXPECT_EQ(g.dbcod, want);
        return l.dbcod;
    }
    int iw(std::string_view id, const std::string& data = kDataLongFieldOps) {
        // No database here (and a read init clears the switch): a write that makes no
        // information row needs none to be absent.
        qdb::streams::areas().orlfca.cachewrite = 1;
        const int n = static_cast<int>(data.size());
        dblfiw(kAcc.data(), op(id).data(), data.data(), &n, &g, &l, 8, 18, data.size());
        return check();
    }
    int ow(std::string_view id) { return dblfow(kAcc.data(), op(id).data(), &g, &l, 8, 18), check(); }
    int wr(std::string_view id, const std::string& rec) {
        const int n = static_cast<int>(rec.size());
        dblfwr(kAcc.data(), op(id).data(), rec.data(), &n, &g, &l, 8, 18, rec.size());
        return check();
    }
    int cw(std::string_view id) {
        // No database here (and a read init clears the switch): closed writes make no information row.
        qdb::streams::areas().orlfca.cachewrite = 1;
        return dblfcw(kAcc.data(), op(id).data(), &g, &l, 8, 18), check();
    }
    int pw(std::string_view id) { return dblfpw(kAcc.data(), op(id).data(), &g, &l, 8, 18), check(); }
    int ir(std::string_view id, const std::string& data = kDataLongFieldOps) {
        const int n = static_cast<int>(data.size());
        std::string acc = kAcc;
        dblfir(acc.data(), op(id).data(), data.data(), &n, &g, &l, 8, 18, data.size());
        return check();
    }
    int orr(std::string_view id) { return dblfor(kAcc.data(), op(id).data(), &g, &l, 8, 18), check(); }
    std::pair<int, std::string> re(std::string_view id, int cap = 100) {
        std::string b(static_cast<std::size_t>(cap), '#');
        int got = 0;
        dblfre(kAcc.data(), op(id).data(), b.data(), &cap, &got, &g, &l, 8, 18, b.size());
        return {check(), b.substr(0, static_cast<std::size_t>(got < 0 ? 0 : std::min(got, cap)))};
    }
    int cr(std::string_view id) { return dblfcr(kAcc.data(), op(id).data(), &g, &l, 8, 18), check(); }
    int pr(std::string_view id) { return dblfpr(kAcc.data(), op(id).data(), &g, &l, 8, 18), check(); }

    qdb::Dbca g, l;
};

TEST_F(LongFieldOps, WrittenAndReadBackRecordByRecord) {
    ASSERT_EQ(iw("W1"), 0);
    EXPECT_EQ(std::string(g.dbor.text, static_cast<std::size_t>(g.dbor.len)), "INIT WRITE ON A LONG-FIELD");
    ASSERT_EQ(ow("W1"), 0);
    EXPECT_EQ(wr("W1", "first record"), 0);
    EXPECT_EQ(wr("W1", std::string(5000, 'z')), 0);
    EXPECT_EQ(cw("W1"), 0);
    EXPECT_EQ(pw("W1"), 0);
    ASSERT_EQ(ir("R1"), 0);
    ASSERT_EQ(orr("R1"), 0);
    EXPECT_EQ(re("R1"), std::make_pair(0, std::string("first record")));
    EXPECT_EQ(re("R1", 6000), std::make_pair(0, std::string(5000, 'z')));
    EXPECT_EQ(re("R1").first, 155);  // the end: summary 10, detail 155
    EXPECT_EQ(cr("R1"), 0);
    EXPECT_EQ(pr("R1"), 0);
}

TEST_F(LongFieldOps, StepsOutOfOrder) {
    EXPECT_EQ(wr("W", "x"), 177);  // not in the table
    EXPECT_EQ(std::string(l.dbrtn, 8), "DBLFWR  ");
    EXPECT_EQ(params(l), std::vector<std::string>{"W"});
    ASSERT_EQ(iw("W"), 0);
    EXPECT_EQ(wr("W", "x"), 177);   // before the open
    EXPECT_EQ(iw("W"), 175);        // a second init: refused, and the first is gone
    EXPECT_EQ(ow("W"), 179);
    ASSERT_EQ(iw("W"), 0);
    ASSERT_EQ(ow("W"), 0);
    EXPECT_EQ(ow("W"), 178);
    EXPECT_EQ(pw("W"), 176);        // purge of an open write
    EXPECT_EQ(cw("W"), 0);
    EXPECT_EQ(wr("W", "x"), 177);   // after the close
    EXPECT_EQ(pw("W"), 0);
    // An init on an open write starts it again; a closed one's long field stands, so a new
    // write goes under a name of its own.
    ASSERT_EQ(iw("V", "BIN PATH LF2"), 0);
    ASSERT_EQ(ow("V"), 0);
    EXPECT_EQ(iw("V", "BIN PATH LF2"), 0);
    EXPECT_EQ(ow("V"), 0);
    // A purge right after the init is accepted.
    ASSERT_EQ(iw("P", "BIN PATH LF3"), 0);
    EXPECT_EQ(pw("P"), 0);
    EXPECT_EQ(pr("P"), 176);
}

TEST_F(LongFieldOps, SqlLayerReleasesEveryOperationWithItsCursors) {
    ASSERT_EQ(iw("W"), 0);
    ASSERT_EQ(ir("R"), 0);
    dbluin();  // as at the start, every commit and rollback, and the stop of the SQL layer
    EXPECT_EQ(ow("W"), 179);
    EXPECT_EQ(orr("R"), 179);
    for (int s = 0; s < 11; ++s) EXPECT_EQ(std::string(qdb::streams::areas().dbclfc.operid[s], 18), op("")) << s;
}

TEST_F(LongFieldOps, TenSlotsAndClosedOnesGiveWay) {
    for (int k = 1; k <= 10; ++k) ASSERT_EQ(iw("OP" + std::to_string(k), "BIN PATH F" + std::to_string(k)), 0) << k;
    EXPECT_EQ(iw("OP11", "BIN PATH F11"), 171);
    EXPECT_EQ(std::string(l.dbrtn, 8), "DBLFGN  ");
    ASSERT_EQ(ow("OP3"), 0);
    ASSERT_EQ(cw("OP3"), 0);
    EXPECT_EQ(iw("OP11", "BIN PATH F11"), 0);  // takes the closed slot
    EXPECT_EQ(std::string(qdb::streams::areas().dbclfc.operid[2], 18), op("OP11"));
    // A read and a write may share an identifier.
    EXPECT_EQ(ir("OP11", "BIN PATH F11"), 171);
    qdb::streams::clear_operations();
    EXPECT_EQ(ow("OP1"), 179);  // every operation ends with its transaction
}

TEST_F(LongFieldOps, DriverFailuresReachTheDetail) {
    ASSERT_EQ(ir("R", "BIN PATH NOTHERE"), 0);
    EXPECT_EQ(orr("R"), 410);  // nothing to read: summary 10, the driver's number in the detail
    EXPECT_EQ(pr("R"), 0);     // the failed open left the read initialised
    EXPECT_NE(iw("W", "NO KIND OF DATA"), 0);
    EXPECT_EQ(ow("W"), 179);   // the failed init freed its slot
}

namespace mount {
std::string dir;
int calls = 0;
// The site's mount routine: brings the long field named by the data into the store.
int site_mount(char*, char* data, int* len, qdb::Dbca* dbca) {
    ++calls;
    const std::string d(data, static_cast<std::size_t>(*len));
    if (d != "BIN PATH AWAY") return dbca->dbcod = 42, 0;
    std::ofstream(dir + "/AWAY") << std::string("\0\0\0\2hi\0\0\0\2", 10);
    return 0;
}
}  // namespace mount

TEST_F(LongFieldOps, FailedOpenReadTriesTheSiteMount) {
    qdb::streams::Ormigc& m = qdb::streams::areas().ormigc;
    Capture quiet;
    // Without the routine: the first error stands and the copy is to be kept.
    ASSERT_EQ(ir("R", "BIN PATH AWAY"), 0);
    EXPECT_EQ(orr("R"), 410);
    EXPECT_EQ(m.deletion[0], 0);
    EXPECT_EQ(pr("R"), 0);
    m.deletion[0] = 1;
    // With it: the long field is brought in and the open tried again.
    mount::dir = dir.string();
    host::binder::register_routine("HMQ01M", "SITEMT", reinterpret_cast<void*>(&mount::site_mount));
    dbpsym(qdb::fixed("ORMOUNT", 18).data(), "HMQ01M  ", qdb::fixed("SITEMT", 8).data(), 18, 8, 8);
    ASSERT_EQ(ir("R", "BIN PATH AWAY"), 0);
    EXPECT_EQ(orr("R"), 0);
    EXPECT_EQ(re("R"), std::make_pair(0, std::string("hi")));
    EXPECT_EQ(m.deletion[0], 1);
    EXPECT_EQ(cr("R"), 0);
    EXPECT_EQ(pr("R"), 0);
    // The routine refuses: its error is reported.
    ASSERT_EQ(ir("S", "BIN PATH ELSEWHERE"), 0);
    EXPECT_EQ(orr("S"), 42);
    EXPECT_EQ(m.deletion[0], 0);
    EXPECT_EQ(pr("S"), 0);
    m.deletion[0] = 1;
    // An open of a read not in the table: 179, and nothing to mount.
    mount::calls = 0;
    EXPECT_EQ(orr("NEVER"), 179);
    EXPECT_EQ(mount::calls, 0);
    EXPECT_EQ(m.deletion[0], 1);
    dbesym();
    host::binder::unregister_module("HMQ01M");
}

TEST_F(LongFieldOps, PurgeOfAMigratedCopyDeletesItUnlessKept) {
    qdb::streams::Ormigc& m = qdb::streams::areas().ormigc;
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        declare(std::string("VLKQLM.DBLFAIX_ALGO STRING DELETE_YES\n") +
                (keep ? "VLKQLM.KEEP_MIGRATED_LF LOGICAL .TRUE.\n" : ""));
        {
            Capture quiet;
            qdb::streams::connect_file_lists();
        }
        m.once = 1;
        ASSERT_EQ(iw("W"), 0);
        ASSERT_EQ(ow("W"), 0);
        ASSERT_EQ(wr("W", "rec"), 0);
        ASSERT_EQ(cw("W"), 0);
        ASSERT_EQ(pw("W"), 0);
        // The read of slot 1 reads the copy.
        ASSERT_EQ(ir("R"), 0);
        // As the location record marks a migrated copy: an earlier failed open may have left the
        // slot's copy to be kept.
        m.migrated[0] = 1;
        m.deletion[0] = 1;
        std::memcpy(m.accmet[0], kAcc.data(), 8);
        std::memset(m.adatac[0], ' ', 254);
        std::memcpy(m.adatac[0], kDataLongFieldOps.data(), kDataLongFieldOps.size());
        ASSERT_EQ(orr("R"), 0);
        ASSERT_EQ(cr("R"), 0);
        EXPECT_EQ(pr("R"), 0);
        EXPECT_EQ(m.migrated[0], 0);
        EXPECT_EQ(fs::exists(dir / "LF1"), keep);
        EXPECT_EQ(m.once, 0);
    }
    m.once = 1;
    for (int& f : qdb::streams::file_lists().mode) f = 0;
}

TEST_F(LongFieldOps, TraceLinesWithTheTraceSwitchOn) {
    std::vector<std::pair<int, std::string>> out;
    auto prev = qdb::set_output_sink([&](int unit, std::string_view text) {
        out.emplace_back(unit, std::string(text));
        return true;
    });
    const int twelve = 12;
    ortclf(nullptr, &twelve);
    auto has = [&](int unit, const std::string& text) {
        for (const auto& [u, t] : out)
            if (u == unit && t == text) return true;
        return false;
    };
    ASSERT_EQ(iw("W"), 0);
    EXPECT_TRUE(has(6, " dblfiw :OPERID ,ACCMET " + op("W") + kAcc));
    EXPECT_TRUE(has(6, " dblfiw :ADATAC"));
    ASSERT_EQ(ow("W"), 0);
    ASSERT_EQ(wr("W", "abc"), 0);
    ASSERT_EQ(wr("W", "defgh"), 0);
    ASSERT_EQ(cw("W"), 0);
    ASSERT_EQ(pw("W"), 0);
    EXPECT_TRUE(has(6, " dblfpw :OPERID " + op("W")));
    EXPECT_TRUE(has(6, " dblfpw :t_cpu ,t_elapse ,lf_size 0 ,0 ,8"));
    // A read of a cache copy writes its cache lines on the trace unit.
    ASSERT_EQ(ir("R"), 0);
    auto& cache = qdb::streams::areas().orlfca;
    cache.cacheslot[0] = 1;
    std::memcpy(cache.accmetcache[0], kAcc.data(), 8);
    ASSERT_EQ(orr("R"), 0);
    EXPECT_TRUE(has(12, "== OPEN READ CACHE - ACCMET =" + kAcc));
    EXPECT_EQ(re("R").first, 0);
    EXPECT_EQ(re("R").first, 0);
    const std::size_t before = out.size();
    EXPECT_EQ(re("R").first, 155);
    EXPECT_EQ(out.size(), before);  // the end of the long field is no read error
    ASSERT_EQ(cr("R"), 0);
    EXPECT_TRUE(has(12, "=CLOSE READ CACHE -ACCMET=" + kAcc));
    ASSERT_EQ(pr("R"), 0);
    EXPECT_TRUE(has(12, "= PURGE READ CACHE-ACCMET=" + kAcc));
    EXPECT_TRUE(has(6, " dblfpr :t_cpu ,t_elapse ,lf_size 0 ,0 ,8"));
    cache.cacheslot[0] = 0;
    // A damaged long field: the read-error lines.
    std::ofstream(dir / "BAD") << std::string("\0\0\0\5ab", 6);
    ASSERT_EQ(ir("B", "BIN PATH BAD"), 0);
    ASSERT_EQ(orr("B"), 0);
    EXPECT_NE(re("B").first, 0);
    EXPECT_TRUE(has(6, "-----------DBLERE: READ ERROR-----------"));
    EXPECT_TRUE(has(6, "OPERID  =" + op("B")));
    EXPECT_TRUE(has(6, "ILMREC  =100"));
    qdb::streams::areas().tracelf = 0;
    qdb::streams::areas().unitlf = 6;
    qdb::set_output_sink(std::move(prev));
}

}  // namespace

namespace {

// Every entry is bracketed by the variable trace: its arguments before, its two DBCAs after.
TEST_F(LongFieldOps, EntriesAreBracketedByTheVariableTrace) {
    std::vector<std::string> out;
    auto prev = qdb::set_output_sink([&](int, std::string_view text) {
        // The statements a read's init runs on the information table are traced too.
        if (text.starts_with(" ENTRY NAME = \"DBLF")) out.emplace_back(text);
        return true;
    });
    qdb::areas().vartrace = 1;
    const std::string gd = "BIN PATH ";
    char adatan[254];
    int ldatan = 0;
    const int ngd = static_cast<int>(gd.size());
    iw("W");
    ow("W");
    wr("W", "abc");
    cw("W");
    pw("W");
    ir("R");
    orr("R");
    re("R");
    cr("R");
    pr("R");
    dblfgd(kAcc.data(), gd.data(), &ngd, adatan, &ldatan, &g, &l, 8, gd.size(), sizeof adatan);
    dblfrn(kAcc.data(), kDataLongFieldOps.data(), &ngd, kDataLongFieldOps.data(), &ngd, &g, &l, 8, kDataLongFieldOps.size(), kDataLongFieldOps.size());
    qdb::areas().vartrace = 0;
    qdb::set_output_sink(prev);
    const auto line = [](const char* r, bool before, int n) {
        return " ENTRY NAME = \"" + qdb::fixed(r, 8) + "\" , " + (before ? "BEFORE" : "AFTER ") +
               " , NB OF ARGS = " + qdb::fmt_i(n, 2);
    };
    struct Case {
        const char* routine;
        int args;
    };
    std::vector<std::string> want;
    for (const Case& c : {Case{"DBLFIW", 6}, {"DBLFOW", 4}, {"DBLFWR", 6}, {"DBLFCW", 4}, {"DBLFPW", 4},
                          {"DBLFIR", 6}, {"DBLFOR", 4}, {"DBLFRE", 7}, {"DBLFCR", 4}, {"DBLFPR", 4},
                          {"DBLFGD", 5}, {"DBLFRN", 7}}) {
        want.push_back(line(c.routine, true, c.args));
        want.push_back(line(c.routine, false, 2));
    }
    EXPECT_EQ(out, want);
}

}  // namespace
