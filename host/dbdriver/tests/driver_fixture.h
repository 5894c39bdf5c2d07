#pragma once
// Fixtures of the driver tests: descriptor areas in the host arena, VARCHAR texts, and a connected
// driver on either backend with the schema of one fresh environment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "host/dbdriver/backend.h"
#include "host/dbdriver/driver.h"
#include "host/dbdriver/state.h"

namespace qdbtest {

using qdb::drv::Dialect;

// A VARCHAR holding s.
inline std::vector<char> vc(std::string_view s) {
    std::vector<char> v(2 + s.size());
    host::store_be16(v.data(), std::uint16_t(s.size()));
    std::memcpy(v.data() + 2, s.data(), s.size());
    return v;
}

// An SQLDA in the arena whose entries each own a data area of 300 bytes and an indicator.
class Da {
public:
    explicit Da(int n) {
        a_ = host::arena_alloc(qdb::sqlda_size(n));
        da_ = host::ptr_as<qdb::Sqlda>(a_);
        std::memcpy(da_->sqldaid, "SQLDA   ", 8);
        da_->sqldabc = std::int32_t(qdb::sqlda_size(n));
        da_->sqln = std::int16_t(n);
        da_->sqld = std::int16_t(n);
        for (int i = 0; i < n; ++i) {
            host::A32 d = host::arena_alloc(kData), ind = host::arena_alloc(8);
            da_->var[i].sqldata = d;
            da_->var[i].sqlind = ind;
            blocks_.push_back(d);
            blocks_.push_back(ind);
        }
    }
    ~Da() {
        for (auto b : blocks_) host::arena_free(b);
        host::arena_free(a_);
    }
    Da(const Da&) = delete;
    Da& operator=(const Da&) = delete;
    qdb::Sqlda* get() { return da_; }
    qdb::SqlVar& var(int i) { return da_->var[i]; }
    unsigned char* data(int i) { return host::ptr_as<unsigned char>(da_->var[i].sqldata); }
    std::int16_t ind(int i) { return std::int16_t(host::load_be16(host::ptr(da_->var[i].sqlind))); }
    void set_ind(int i, std::int16_t v) { host::store_be16(host::ptr(da_->var[i].sqlind), std::uint16_t(v)); }
    void type(int i, int t, int len) {
        da_->var[i].sqltype = std::int16_t(t);
        da_->var[i].sqllen = std::int16_t(len);
        set_ind(i, 0);
    }
    void chars(int i, std::string_view s, int len) {
        type(i, qdb::kChar + 1, len);
        std::memset(data(i), ' ', std::size_t(len));
        std::memcpy(data(i), s.data(), std::min<std::size_t>(s.size(), std::size_t(len)));
    }
    void varchar(int i, std::string_view s, int len, int t = qdb::kVarchar + 1) {
        type(i, t, len);
        host::store_be16(data(i), std::uint16_t(s.size()));
        std::memcpy(data(i) + 2, s.data(), s.size());
    }
    void f64(int i, double v) { type(i, qdb::kFloat + 1, 8), host::store_be_f64(data(i), v); }
    void i32(int i, std::int32_t v) { type(i, qdb::kInteger + 1, 4), host::store_be32(data(i), std::uint32_t(v)); }
    void i16(int i, std::int16_t v) { type(i, qdb::kSmallint + 1, 2), host::store_be16(data(i), std::uint16_t(v)); }
    void null(int i, int t, int len) { type(i, t | 1, len), set_ind(i, -1); }
    std::string text(int i) { return {reinterpret_cast<char*>(data(i)), std::size_t(std::uint16_t(da_->var[i].sqllen))}; }
    std::string vtext(int i) { return {reinterpret_cast<char*>(data(i)) + 2, host::load_be16(data(i))}; }

    static constexpr std::size_t kData = 300;

private:
    host::A32 a_;
    qdb::Sqlda* da_;
    std::vector<host::A32> blocks_;
};

// A new, empty SQLite database file: the driver opens only a database that is there.
inline void make_sqlite_file(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) std::fclose(std::fopen(file.c_str(), "w"));
}

inline const char* pg_conn() {
    const char* c = std::getenv("QDB_TEST_PGCONN");
    return c && *c ? c : nullptr;
}

inline std::string dialect_name(const ::testing::TestParamInfo<Dialect>& p) {
    return p.param == Dialect::Sqlite ? "Sqlite" : "Postgres";
}

// Points the driver at a database of the test's own: a SQLite file in dir, or the PostgreSQL server
// of the run. False when no server runs for a PostgreSQL test.
inline bool use_backend(Dialect d, const std::filesystem::path& dir) {
    if (d == Dialect::Postgres) {
        if (!pg_conn()) return false;
        ::setenv("VLK_DB", (std::string("postgresql:") + pg_conn()).c_str(), 1);
    } else {
        ::setenv("VLK_DB", ("sqlite:" + (dir / "db.sqlite").string()).c_str(), 1);
        make_sqlite_file(dir / "db.sqlite");
    }
    return true;
}

// Tests of several processes on one server take turns: they share the describe service's tables.
// The turn is held by a connection of its own, not the driver's: a test that disconnects and
// connects the driver again keeps its turn until end_turn() (or the process ends).
inline std::unique_ptr<qdb::drv::Backend>& turn_holder() {
    static std::unique_ptr<qdb::drv::Backend> holder;
    return holder;
}
inline void take_turn(Dialect d) {
    if (d != Dialect::Postgres || turn_holder() || !pg_conn()) return;
    auto be = qdb::drv::make_postgres_backend();
    qdb::drv::ConnOptions o;
    o.target = std::string("postgresql:") + pg_conn();
    qdb::drv::DbError e;
    ASSERT_TRUE(be->connect(o, e)) << e.message;
    auto lock = be->prepare("SELECT pg_advisory_lock(727170)", 0, e);
    ASSERT_TRUE(lock) << e.message;
    ASSERT_EQ(lock->execute({}, e), qdb::drv::Rc::Ok) << e.message;
    lock->fetch(e);
    lock->close();
    ASSERT_EQ(be->commit(e), qdb::drv::Rc::Ok) << e.message;
    turn_holder() = std::move(be);
}
// Gives the turn up: the lock goes with the holder's connection.
inline void end_turn() {
    if (auto& h = turn_holder()) {
        h->disconnect();
        h.reset();
    }
}

// A connected driver with the describe service's tables and one environment (env()).
class DriverTest : public ::testing::TestWithParam<Dialect> {
protected:
    void SetUp() override {
        static int serial = 0;
        ++serial;
        env_ = "E" + std::to_string(::getpid() % 1000) + "_" + std::to_string(serial % 1000);  // at most 8
        dir_ = std::filesystem::temp_directory_path() /
               ("qdbdrv_" + std::to_string(::getpid()) + "_" + std::to_string(serial));
        // A process of a reused pid finds the folder of an earlier one that ended without removing it.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        if (!use_backend(GetParam(), dir_)) GTEST_SKIP() << "PostgreSQL skipped: no server (scripts/pg runs these tests beside one)";
        ::setenv("VLK_LF_DIR", (dir_ / "lf").c_str(), 1);
        qdb::drv::set_outcome_area(nullptr);
        take_turn(GetParam());
        if (HasFatalFailure()) return;
        dbcodb(&ca);
        ASSERT_EQ(ca.dbcod, 0) << sqlerrm();
        connected_ = true;
        int n = qdb::drv::run_script(qdb::drv::schema_script(), env_, &ca);
        ASSERT_EQ(ca.dbcod, 0) << "statement " << n + 1 << " of the schema: " << sqlerrm() << " "
                               << ca.sqlca.sqlcode;
        dbldcw(&ca);
        ASSERT_EQ(ca.dbcod, 0);
    }
    void TearDown() override {
        std::error_code ec;
        if (!connected_) {
            end_turn();
            std::filesystem::remove_all(dir_, ec);
            return;
        }
        dbldrw(&ca);
        auto& d = qdb::drv::driver();
        if (GetParam() == Dialect::Postgres && d.be) {
            qdb::drv::DbError e;
            d.be->execImmediate("DROP SCHEMA IF EXISTS \"" + env_ + "\" CASCADE", e);
            d.be->execImmediate("DROP SCHEMA IF EXISTS \"QLMSYS\" CASCADE", e);
            d.be->commit(e);
        }
        int code = 0;
        dbdedb(&code);
        end_turn();
        std::filesystem::remove_all(dir_, ec);
    }

    std::string sqlerrm() const {
        return {ca.sqlca.sqlerrmc, std::size_t(std::max<int>(0, ca.sqlca.sqlerrml))};
    }
    // Runs a statement text (EXECUTE IMMEDIATE); gives the driver's number.
    int exec(const std::string& text) {
        auto v = vc(text);
        dbldei(v.data(), &ca);
        return ca.dbcod;
    }
    int prepare(int n, const std::string& text) {
        auto v = vc(text);
        dbldpr(&n, v.data(), &ca);
        return ca.dbcod;
    }
    int run(int n, Da* da) {
        dbldex(&n, da ? da->get() : nullptr, &ca);
        return ca.dbcod;
    }
    int open(int n, Da* da = nullptr) {
        if (da) dbldop(&n, da->get(), &ca);
        else dblduo(&n, &ca);
        return ca.dbcod;
    }
    int fetch(int n, Da& da) {
        dbldfe(&n, da.get());
        return ca.dbcod;
    }
    int close(int n) {
        dbldcl(&n, &ca);
        return ca.dbcod;
    }
    std::string t(std::string_view table) const { return env_ + "." + std::string(table); }
    // Runs statement texts on a connection of its own and commits them: 0 when all went.
    int elsewhere(std::initializer_list<std::string> texts) {
        auto other = GetParam() == Dialect::Sqlite ? qdb::drv::make_sqlite_backend()
                                                   : qdb::drv::make_postgres_backend();
        qdb::drv::ConnOptions o;
        o.target = qdb::drv::database_target();
        qdb::drv::DbError e;
        if (!other->connect(o, e)) return -1;
        for (const std::string& text : texts) {
            auto tr = qdb::drv::translate(text, 1, {GetParam(), std::string(8, ' ')});
            if (other->execImmediate(tr.sql, e) != qdb::drv::Rc::Ok) return -2;
        }
        if (other->commit(e) != qdb::drv::Rc::Ok) return -3;
        other->disconnect();
        return 0;
    }
    // The rows of a table of the environment (-1 when it cannot be counted), through cursor 7.
    int rows_in(std::string_view table) {
        Da n(1);
        n.type(0, qdb::kInteger + 1, 4);
        if (prepare(7, "SELECT COUNT(*) FROM " + t(table)) || open(7) || fetch(7, n)) return -1;
        close(7);
        return std::int32_t(host::load_be32(n.data(0)));
    }

    qdb::Dbca ca{};
    std::string env_;
    std::filesystem::path dir_;
    bool connected_ = false;
};

}  // namespace qdbtest
