// HM070: the driver session: options, connect and disconnect, identifiers, key comparison.
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "host/callconv.h"
#include "host/endian.h"
#include "qdbfront/sql/driver/driver.h"
#include "qdbfront/sql/driver/state.h"

namespace qdb::drv {

Driver& driver() {
    static Driver d;
    return d;
}

std::string database_target() {
    // An empty variable counts as unset. dbcodb asks at each new connection, so a changed value
    // takes effect after dbdedb.
    const char* t = std::getenv("VLK_DB");
    return t && *t ? t : "sqlite:velka.db";
}

TranslateContext Driver::context() const {
    TranslateContext c;
    c.dialect = be ? be->dialect() : Dialect::Sqlite;
    char u[8];
    dbuser(u, sizeof u);
    c.user.assign(u, sizeof u);
    return c;
}

void Driver::close_all() {
    for (auto* set : {&slots[0], &sys[0]}) {
        std::size_t n = set == &slots[0] ? slots.size() : sys.size();
        for (std::size_t i = 0; i < n; ++i) {
            // The statement object stays in its slot, merely closed; dbdedb is what clears the
            // slots.
            if (set[i].open && set[i].stmt) set[i].stmt->close();
            set[i].open = false;
        }
    }
}

// The refusal travels in the DBCA as number 410; the returned 0 does not mean success.
int refuse(Dbca* dbca, const DbError& err) {
    report(dbca, kRefused, &err, driver().product);
    return 0;
}

int not_connected(Dbca* dbca) {
    DbError e{-900, "08003", "", "not connected"};
    return refuse(dbca, e);
}

std::string_view varchar_text(const char* v, std::size_t cap) {
    if (!v) return {};
    // The stored length is a signed halfword: a negative one gives an empty text, and 40 with a
    // cap of 30 gives 30 characters. The view points into the caller's field.
    int l = std::int16_t(host::load_be16(v));
    if (l < 0) l = 0;
    return {v + 2, std::min<std::size_t>(std::size_t(l), cap)};
}

}  // namespace qdb::drv

using namespace qdb::drv;

extern "C" {

int orsini(int* code) {
    *code = 0;
    return 0;
}

// End of the driver session: open cursors are closed; the connection stays for the next start.
int orsend(const int*, int* code) {
    driver().close_all();
    *code = 0;
    return 0;
}

int dbcopt(const char* buf, const int* endpos, int* code, std::size_t buf_len) {
    Driver& d = driver();
    std::size_t end = std::min<std::size_t>(std::size_t(std::max(*endpos, 0)), buf_len);
    std::size_t p = 0;
    // Options gather in o, so a malformed entry leaves the session's options untouched.
    ConnOptions o;
    while (p + 2 <= end) {
        int l = std::int16_t(host::load_be16(buf + p));
        if (l == 0) break;
        // An entry is a 2-byte length that counts itself, an 8-byte name and up to 64 bytes of
        // value: USER with a 4-byte value has length 14. The lower bound of 10 also makes sure
        // that p moves on.
        if (l < 10 || l > 10 + 64 || p + std::size_t(l) > end) {
            *code = 1;
            return host::kFailed;
        }
        std::string name(host::rtrim({buf + p + 2, 8}));
        std::string value(buf + p + 10, std::size_t(l - 10));
        if (name == "USER" || name == "USERID") o.user = value;
        else if (name == "PASSWORD") o.password = value;
        else if (name == "ROLE") o.role = value;
        else if (name == "APPL") o.appl = value;
        p += std::size_t(l);
    }
    o.target = d.opts.target;
    // The new list replaces the old one whole, so an option it omits falls back to its default;
    // the target alone is carried over.
    d.opts = std::move(o);
    *code = 0;
    return 0;
}

int dbcodb(qdb::Dbca* dbca) {
    Driver& d = driver();
    d.area(dbca);
    // A second call keeps the connection and reports success; changed options reach the database
    // at the next connect after dbdedb.
    if (d.connected()) {
        report_ok(dbca, d.product);
        return 0;
    }
    d.opts.target = database_target();
    std::unique_ptr<Backend> be;
    if (d.opts.target.rfind("sqlite:", 0) == 0) be = make_sqlite_backend();
    else if (d.opts.target.rfind("postgresql:", 0) == 0) be = make_postgres_backend();
    DbError err;
    if (!be) {
        err = {-30061, "08001", "VLK_DB", "unknown database kind"};
        report(dbca, 5000, &err, d.product);
        return 0;
    }
    // The backend stays local until connect succeeds, so a failure leaves the session unconnected
    // and the next call tries afresh.
    if (!be->connect(d.opts, err)) {
        // 5003: the database refused the user or password; 5004: no such role or database.
        int number = err.sqlstate == "28P01" || err.sqlstate == "28000" ? 5003
                     : err.sqlstate == "3D000" || err.sqlstate == "42704" ? 5004
                                                                          : 5000;
        report(dbca, number, &err, be->productName());
        return 0;
    }
    d.product = be->productName();
    d.be = std::move(be);
    report_ok(dbca, d.product);
    return 0;
}

int dbdedb(int* code) {
    Driver& d = driver();
    // Statements are closed and the slots cleared while the backend still exists; it is destroyed
    // after its disconnect.
    d.close_all();
    for (auto& s : d.slots) s = Slot{};
    for (auto& s : d.sys) s = Slot{};
    if (d.be) d.be->disconnect();
    d.be.reset();
    d.outcome = nullptr;
    *code = 0;
    return 0;
}

// Identifiers: microseconds since 2020 (at least one more than the last), written in base 94 with
// the characters X'21' to X'7E', most significant first. They hold no zero byte and no blank, and
// sort bytewise in the order they were made.
int orgnid(char* id, std::size_t id_len) {
    static std::uint64_t last = 0;
    using namespace std::chrono;
    auto now = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    std::uint64_t t = std::uint64_t(now) - 1577836800000000ull;
    // A clock that stands still or steps back would repeat an identifier; counting on from last
    // prevents that within this process.
    std::uint64_t v = t > last ? t : last + 1;
    last = v;
    char out[8];
    for (int i = 7; i >= 0; --i) {
        // For v = 95 the last two places are X'22' and the six before them X'21'. Eight places
        // hold about 6.1e15 microseconds, some 193 years.
        out[i] = char(0x21 + v % 94);
        v /= 94;
    }
    host::CharOut(id, id_len).assign({out, 8});
    return 0;
}

int dbqurm(int* answer) {
    *answer = 0;
    return 0;
}

int dbcmco(const char* k1, const char* k2, int* result, const int* l1, const int* l2) {
    std::size_t a = std::size_t(std::max(*l1, 0)), b = std::size_t(std::max(*l2, 0));
    int c = std::memcmp(k1, k2, std::min(a, b));
    // When the common part is equal the shorter key sorts first, so AB comes before ABC. No blank
    // padding is assumed: AB also sorts before AB with a trailing blank.
    if (c == 0) c = a < b ? -1 : a > b ? 1 : 0;
    *result = c < 0 ? -1 : c > 0 ? 1 : 0;
    return 0;
}

// HM287: the user: the connection option, else the login name; upper case, 8 characters.
int dbuser(char* user, std::size_t user_len) {
    std::string u = driver().opts.user;
    if (u.empty()) {
        const char* e = std::getenv("USER");
        if (!e || !*e) e = std::getenv("LOGNAME");
        u = e ? e : "";
    }
    host::CharOut(user, user_len).assign(host::upper(u.substr(0, 8)));
    return 0;
}

// HM347: nothing is buffered.
int orbfin(qdb::Dbca* dbca) {
    driver().area(dbca);
    return 0;
}

}  // extern "C"
