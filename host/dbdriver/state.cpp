// The driver's process-wide state and the helpers every driver module uses.
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include <pwd.h>
#include <unistd.h>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/dbdriver/driver.h"
#include "host/dbdriver/state.h"

namespace qdb::drv {

namespace {
#if defined(__clang__) && __clang_major__ < 15
// clang 14 makes no libstdc++ string in a constant expression: initialised before main instead.
Driver the_driver;
#else
constinit Driver the_driver;  // made before any code runs: no guard on each call
#endif
}  // namespace

Driver& driver() { return the_driver; }

namespace {
// The refusals waiting to be applied, and how many statements they have refused since the last
// refuse_none.
struct OnDemand {
    std::vector<Refusal> refusals;
    int refused = 0;
};
// Built on the first call, so a refusal can be registered even while other static objects are
// still being initialised.
OnDemand& on_demand() {
    static OnDemand o;
    return o;
}
}  // namespace

void refuse_statements(Refusal r) { on_demand().refusals.push_back(std::move(r)); }

// Takes the count before the reset, which also drops refusals that never matched.
int refuse_none() {
    OnDemand& o = on_demand();
    const int n = o.refused;
    o = OnDemand{};
    return n;
}

// Refusals are tried in the order they were added, and the first one due wins. With after 1 and
// times 2, the first matching text passes, the second and third are refused, and the fourth
// passes.
bool refused_on_demand(Step step, std::string_view text, DbError& err) {
    OnDemand& o = on_demand();
    if (o.refusals.empty()) return false;
    for (Refusal& r : o.refusals) {
        if (r.step != step || r.times == 0 || text.find(r.match) == std::string_view::npos) continue;
        if (r.after > 0) {
            // A match that is let through still uses up one pass, and the search goes on: a later
            // refusal may stop the same text.
            --r.after;
            continue;
        }
        // A negative times is not counted down, so that refusal has no limit.
        if (r.times > 0) --r.times;
        ++o.refused;
        err = r.err;
        return true;
    }
    return false;
}

bool database_overridden() {
    const char* t = std::getenv("VLK_DB");
    // A variable set to nothing counts as not set.
    return t && *t;
}

std::string database_target() {
    if (database_overridden()) return std::getenv("VLK_DB");
    const std::string& n = driver().declared_target;
    if (n.empty()) return "sqlite:velka.db";
    if (n.rfind("sqlite:", 0) == 0 || n.rfind("postgresql:", 0) == 0) return n;
    return "sqlite:" + n;  // a file name
}

TranslateContext Driver::context(std::string_view text) const {
    TranslateContext c;
    c.dialect = be ? be->dialect() : Dialect::Sqlite;
    if (text.find("USER") != std::string_view::npos) {
        c.user = current_user();
        // current_user cuts at 8 characters, so this only pads: ANNA gets four blanks.
        c.user.resize(8, ' ');
    }
    return c;
}

void Driver::close_all() {
    // The two arrays differ in type through their sizes, so the loop walks pointers to their first
    // elements and looks the length up.
    for (auto* set : {&slots[0], &sys[0]}) {
        std::size_t n = set == &slots[0] ? slots.size() : sys.size();
        for (std::size_t i = 0; i < n; ++i) {
            // The statement is closed but kept in its slot; only its cursor state is reset.
            if (set[i].open && set[i].stmt) set[i].stmt->close();
            set[i].open = false;
            // A held row belongs to the cursor that ended and must not be given by the next one
            // opened here.
            set[i].held = false;
        }
    }
}

// The result is 0 even for a failure: the outcome is read from the area.
int refuse(Dbca* dbca, const DbError& err) {
    report(dbca, kRefused, &err, driver().product);
    return 0;
}

int refuse_translation(Dbca* dbca, const Translation& tr) {
    const DbError err{tr.sqlcode, tr.sqlcode == -180 ? "22007" : "42601", tr.bad, "cannot translate"};
    if (!tr.outside) return refuse(dbca, err);
    report(dbca, kOutsideDialect, &err, driver().product);
    if (!dbca) return 0;
    // One parameter, the token, as the front end gives it: at most 80 characters, then X'FF'.
    const std::string_view tok = host::rtrim(std::string_view(tr.bad).substr(0, 80));
    std::memcpy(dbca->dbparm.text, tok.data(), tok.size());
    dbca->dbparm.text[tok.size()] = char(kParmSeparator);
    // The length includes the separator: a token of 5 characters gives 6.
    dbca->dbparm.len = std::int16_t(tok.size() + 1);
    dbca->dbcat = std::int16_t(kOutsideDialect / 100 + 1);
    return 0;
}

int not_connected(Dbca* dbca) {
    DbError e{-900, "08003", "", "not connected"};
    return refuse(dbca, e);
}

// The result points into the caller's buffer and lives no longer than it. A length of X'FFFF'
// reads as -1 and gives an empty text; one above cap is cut to cap.
std::string_view varchar_text(const char* v, std::size_t cap) {
    if (!v) return {};
    int l = std::int16_t(host::load_be16(v));
    if (l < 0) l = 0;
    return {v + 2, std::min<std::size_t>(std::size_t(l), cap)};
}

int exec_text(std::string_view text, Dbca* dbca) {
    Driver& d = driver();
    // Called for its effect: it remembers the area as the last one handed over.
    d.area(dbca);
    if (!d.connected()) return not_connected(dbca);
    const Translation& tr = translate(text, 1, d.context(text));
    DbError err;
    if (tr.sqlcode) return refuse_translation(dbca, tr);
    if (tr.nparams) {
        err = {-313, "07001", "", "markers in EXECUTE IMMEDIATE"};
        return refuse(dbca, err);
    }
    // Running at once covers both steps. A refusal at Prepare ends the test, so those for Run are
    // not used up by it.
    if (refused_on_demand(Step::Prepare, text, err) || refused_on_demand(Step::Run, text, err)) return refuse(dbca, err);
    for (auto& owner : tr.owners)
        if (d.be->ensureOwner(owner, err) != Rc::Ok) return refuse(dbca, err);
    if (d.be->execImmediate(tr.sql, err) != Rc::Ok) return refuse(dbca, err);
    report_done(dbca, counts_rows(tr.sql));
    return 0;
}

bool counts_rows(std::string_view sql) {
    sql = host::trim(sql);
    auto word = [&](std::string_view w) {
        // Also keeps the look at the character after the word in range. "UPDATE T" counts,
        // "UPDATED" and a bare "UPDATE" do not.
        if (sql.size() <= w.size()) return false;
        for (std::size_t k = 0; k < w.size(); ++k)
            if (host::to_upper(sql[k]) != w[k]) return false;
        return !(std::isalnum(static_cast<unsigned char>(sql[w.size()])) || sql[w.size()] == '_');
    };
    return word("UPDATE") || word("DELETE");
}

// Leans towards true: a statement with an unknown first word counts as a change, and an INSERT,
// UPDATE, DELETE or WITH counts when QLMSYS stands anywhere in it, even in a literal.
bool may_change_catalogue(std::string_view sql) {
    while (!sql.empty() && (sql.front() == ' ' || sql.front() == '(' || sql.front() == '\n')) sql.remove_prefix(1);
    auto at = [&](std::size_t i, std::string_view w) {
        if (sql.size() - i < w.size()) return false;
        for (std::size_t k = 0; k < w.size(); ++k)
            if (host::to_upper(sql[i + k]) != w[k]) return false;
        return true;
    };
    if (at(0, "SELECT") || at(0, "VALUES")) return false;
    if (!at(0, "INSERT") && !at(0, "UPDATE") && !at(0, "DELETE") && !at(0, "WITH")) return true;
    // Adding to i instead of subtracting from the size keeps a text shorter than 6 characters from
    // wrapping round.
    for (std::size_t i = 0; i + 6 <= sql.size(); ++i)
        if (at(i, "QLMSYS")) return true;
    return false;
}

void report_done(Dbca* dbca, bool counts) {
    Driver& d = driver();
    if (counts && d.be && d.be->changes() == 0) report(dbca, kNoMoreRows, nullptr, d.product);
    else d.report_ok(dbca);
}

std::string current_user() {
    std::string u = driver().opts.user;
    if (u.empty()) {
        const char* e = std::getenv("USER");
        if (!e || !*e) e = std::getenv("LOGNAME");
        // Without either variable (a service, a container) the process's own account names the
        // user: a blank one would be stored as the rows' responsible.
        if (!e || !*e) {
            const passwd* pw = ::getpwuid(::geteuid());
            e = pw ? pw->pw_name : nullptr;
        }
        u = e ? e : "";
    }
    return host::upper(u.substr(0, 8));
}

// Identifiers: microseconds since 2020 (at least one more than the last), written in base 94 with
// the characters X'21' to X'7E', most significant first. They hold no zero byte and no blank, and
// sort bytewise in the order they were made.
std::string new_id() {
    static std::uint64_t last = 0;
    using namespace std::chrono;
    auto now = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    std::uint64_t t = std::uint64_t(now) - 1577836800000000ull;
    // Two calls in one microsecond, or a clock set back, still give rising values: with last at
    // 500 and t at 500, v is 501.
    std::uint64_t v = t > last ? t : last + 1;
    last = v;
    std::string out(8, ' ');
    for (int i = 7; i >= 0; --i) {
        // Digits are filled from the right, and unused places become X'21', which keeps the
        // bytewise order. A v of 95 gives six X'21' and then two X'22'.
        out[std::size_t(i)] = char(0x21 + v % 94);
        v /= 94;
    }
    return out;
}

// While set, this area takes precedence in Driver::area over the last one handed over; null ends
// that. Only the pointer is kept, so the area must outlive its use.
void set_outcome_area(Dbca* dbca) noexcept { driver().outcome_fixed = dbca; }

}  // namespace qdb::drv

