// The communication area: initialisation, error reports, coroutine diagnostics, the summary for
// the caller, statement errors, the module name and the call chain.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "host/callconv.h"
#include "host/strings/strings.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/runtime/trace.h"

namespace {

using qdb::Dbca;

// The area as every initialisation starts it: blanks, the identifier and length, zero codes and
// no parameters; the command text follows.
const Dbca& blank_area() noexcept {
    static const Dbca image = [] {
        Dbca w;
        std::memset(static_cast<void*>(&w), ' ', sizeof w);
        std::memcpy(w.dbcaid, "DBCA", 4);
        w.dbcal = 720;
        w.dbcod = 0;
        w.dbcat = 0;
        w.dbsev = 0;
        w.dbparm.len = 0;
        w.dbor.len = 0;
        return w;
    }();
    return image;
}

// The images of the last command texts of single-byte characters: a program that runs the same
// statements again and again finds their areas made. The conversion of such a text depends on
// nothing but its characters; the summary DBGERR makes of it without the error trace depends on
// nothing but them and its code (kInitialised marks the image of the initialisation alone).
constexpr int kInitialised = -1;
struct Made {
    size_t n = 0;
    int code = kInitialised;
    bool dbcs = false, used = false;
    char text[qdb::kDbcaTextCap];
    Dbca image;
};
// Enough for a program that stores an instance with a dozen statements and labels, each with
// its initialisation and its summary: taken in turn, fewer would be replaced before they come again.
constexpr int kMade = 32;
Made made[kMade];
int next_made = 0;

// A statement asks for its images in the same order each time: the image found after the last
// one the time before is tried first.
int last_found = 0;
int found_next[kMade] = {};

bool is(const Made& m, const char* text, size_t n, bool dbcs, int code) noexcept {
    return m.n == n && m.code == code && m.used && m.dbcs == dbcs && std::memcmp(m.text, text, n) == 0;
}

[[gnu::noinline]] const Dbca* search_made(const char* text, size_t n, bool dbcs, int code) noexcept {
    int i = 0;
    for (; i < kMade && !is(made[i], text, n, dbcs, code); ++i) {
    }
    if (i == kMade) return nullptr;
    found_next[last_found] = i;
    last_found = i;
    return &made[i].image;
}

// The image expected next is compared where it is asked for; the others are searched apart.
inline const Dbca* made_image(const char* text, size_t n, bool dbcs, int code) noexcept {
    const int i = found_next[last_found];
    if (!is(made[i], text, n, dbcs, code)) [[unlikely]]
        return search_made(text, n, dbcs, code);
    last_found = i;
    return &made[i].image;
}

// The made image the work image stands for while it is deferred.
const Dbca* deferred = nullptr;
bool deferring = false;

// The work image, written first when it is deferred.
Dbca& work() noexcept {
    Dbca& w = qdb::areas().work;
    if (deferred) {
        qdb::copy_area(&w, deferred);
        deferred = nullptr;
    }
    return w;
}

// A text about to be read: one inside the work image is read from what the image holds.
void readable(const char* text, size_t n) noexcept {
    if (!deferred || n == 0) return;
    const Dbca& w = qdb::areas().work;
    const auto wb = reinterpret_cast<std::uintptr_t>(&w), tb = reinterpret_cast<std::uintptr_t>(text);
    if (tb < wb + sizeof w && wb < tb + n) work();
}

void keep_image(const char* text, size_t n, bool dbcs, int code, const Dbca& image) noexcept {
    Made& m = made[next_made];
    if (deferred == &m.image) work();
    next_made = (next_made + 1) % kMade;
    m.n = n;
    m.code = code;
    m.dbcs = dbcs;
    m.used = true;
    std::memcpy(m.text, text, n);
    qdb::copy_area(&m.image, &image);
}

// The work image made from the first n characters of a text of which no image is kept.
[[gnu::noinline]] bool make_work(const char* text, size_t n, bool dbcs) {
    deferred = nullptr;  // written whole below
    Dbca& w = qdb::areas().work;
    char copy[qdb::kDbcaTextCap];
    const auto wb = reinterpret_cast<std::uintptr_t>(&w), tb = reinterpret_cast<std::uintptr_t>(text);
    if (n > 0 && tb < wb + sizeof w && wb < tb + n) {  // a text inside the work image itself
        std::memcpy(copy, text, n);
        text = copy;
    }
    qdb::copy_area(&w, &blank_area());
    char* cmd = reinterpret_cast<char*>(&w.dbor);
    int code = 0;
    if (dbcs) dbk2vf(cmd, text, &code, sizeof w.dbor, n);
    else orc2vf(cmd, text, &code, sizeof w.dbor, n);
    if (code != 0 || !qdb::single_byte(text, static_cast<int>(n))) return false;
    keep_image(text, n, dbcs, kInitialised, w);
    return true;
}

// The work image initialised with the command text (its trailing blanks dropped, cut at 254).
// True when the text is one whose images are kept.
// With `made` given, an image found is only named there, the work image left deferred.
inline bool initialise_work(const char* text, size_t text_len, bool dbcs, const Dbca** made = nullptr) {
    const size_t n = std::min<size_t>(text_len, qdb::kDbcaTextCap);
    readable(text, n);
    if (const Dbca* image = made_image(text, n, dbcs, kInitialised)) {
        if (made) {
            deferred = image;
            *made = image;
        } else {
            qdb::copy_area(&work(), image);
        }
        return true;
    }
    return make_work(text, n, dbcs);
}

void initialise(Dbca* dbca, const char* text, size_t text_len, bool dbcs) {
    const Dbca* image = nullptr;
    initialise_work(text, text_len, dbcs, deferring ? &image : nullptr);
    qdb::copy_area(dbca, image ? image : &qdb::areas().work);
}

// Logs a report as the variable named by the system identifier in the pool "$LOG_PIRATE".
[[gnu::noinline]] void log_kept(const char* routine, size_t routine_len, int ierr, int buffer, const char* who) {
    const int level = qdb::areas().dbctra.level;
    const std::string_view r(routine, std::min<size_t>(routine_len, 4));
    if (r == "DBSV" || r == "DBSW") return;
    char id[8];
    if (!qdb::system_id(id)) return;  // no session yet to name the log
    const std::string pool = qdb::fixed("$LOG_PIRATE", 27);
    const std::string name = qdb::fixed(std::string_view(id, 8), 64);
    std::string value(static_cast<size_t>(buffer), ' ');
    int ier = 0;
    errtrc(value.data(), &ier, value.size());
    int len = 18;
    if (level > 1) {
        int l = buffer - 8;
        while (l >= 19 && value.compare(static_cast<size_t>(l - 1), 9, std::string(9, ' ')) == 0) l -= 9;
        len = l + 8;
    }
    std::memcpy(value.data(), qdb::fmt_i(ierr, 8).data(), 8);
    const int lident = 8;
    int rc = 0;
    dbswwr(pool.data(), name.data(), &lident, value.data(), &len, &rc, 27, 64, value.size());
    if (rc == 762) {
        dbswcr(pool.data(), &rc, 27);
        if (rc != 0) {
            qdb::write_list(6, std::string(who) + "  - RC(DBSWCR)= " + std::to_string(rc));
            return;
        }
        dbswwr(pool.data(), name.data(), &lident, value.data(), &len, &rc, 27, 64, value.size());
    }
    if (rc != 0) qdb::write_list(6, std::string(who) + "  - RC(DBSWWR)= " + std::to_string(rc));
}

// Only under the error trace is a report logged: the reports of a run without it pay one test.
void log_report(const char* routine, size_t routine_len, int ierr, int buffer, const char* who) {
    const int level = qdb::areas().dbctra.level;
    if (level < 1 || (ierr == 0 && level < 3)) return;
    log_kept(routine, routine_len, ierr, buffer, who);
}

void finish_report(Dbca* dbca, const char* routine, size_t routine_len, int ierr) {
    Dbca& w = work();
    if (qdb::areas().dbctra.level >= 1 && ierr >= 2000) errtra();
    std::memcpy(w.dbcaid, "DBCA", 4);
    w.dbcod = ierr;
    w.dbcat = static_cast<std::int16_t>(ierr / 100 + 1);
    // The routine's name blank padded in place: every report writes it.
    const size_t k = std::min<size_t>(routine_len, 8);
    std::memmove(w.dbrtn, routine, k);
    std::memset(w.dbrtn + k, ' ', 8 - k);
    std::memset(w.csname, ' ', 8);
    if (w.dbcat == 4) std::memcpy(&w.sqlca, &qdb::areas().driver_sqlca, sizeof w.sqlca);
    qdb::copy_area(dbca, &w);
}

}  // namespace

namespace qdb {

DeferredWorkImage::DeferredWorkImage() noexcept : outer_(!deferring) { deferring = true; }

DeferredWorkImage::~DeferredWorkImage() {
    if (!outer_) return;
    deferring = false;
    work();
}

size_t significant(const char* p, size_t n) noexcept {
    constexpr std::uint64_t kBlanks = 0x2020202020202020u;
    for (std::uint64_t word; n >= 8; n -= 8) {
        std::memcpy(&word, p + n - 8, 8);
        if (word != kBlanks && word != 0) break;
    }
    while (n > 0 && host::is_pad(p[n - 1])) --n;
    return n;
}

void report_texts(Dbca* dbca, std::string_view routine, int ierr, std::span<const std::string_view> params) {
    Dbca& w = work();
    w.dberrd[2] = 0;
    log_report(routine.data(), routine.size(), ierr, 800, "DBERD2");
    int p = 0;
    for (const std::string_view param : params) {
        if (p >= 254) break;
        // Each parameter without its trailing blanks, cut at what the text has room for.
        const int out = static_cast<int>(std::min<size_t>(significant(param.data(), param.size()),
                                                          static_cast<size_t>(std::min(80, 253 - p))));
        std::memcpy(w.dbparm.text + p, param.data(), static_cast<size_t>(out));
        p += out + 1;
        w.dbparm.text[p - 1] = static_cast<char>(qdb::kParmSeparator);
    }
    w.dbparm.len = static_cast<std::int16_t>(params.empty() ? 0 : p);
    finish_report(dbca, routine.data(), routine.size(), ierr);
}

}  // namespace qdb

extern "C" {

int dberin(Dbca* dbca, const char* text, size_t text_len) {
    initialise(dbca, text, text_len, true);
    return 0;
}

int dberi3(Dbca* dbca, const char* text, size_t text_len) {
    initialise(dbca, text, text_len, false);
    return 0;
}

int dberd2(Dbca* dbca, const char* routine, const int* ierr, const int* npar, const char* params,
           size_t routine_len, size_t params_len) {
    std::string_view texts[10];
    const int n = std::clamp(*npar, 0, 10);
    for (int k = 0; k < n; ++k) texts[k] = {params + static_cast<size_t>(k) * params_len, params_len};
    qdb::report_texts(dbca, {routine, routine_len}, *ierr, {texts, static_cast<size_t>(n)});
    return 0;
}

int dberd3(Dbca* dbca, const char* routine, const int* ierr, const int* npar, const char* params,
           size_t routine_len, size_t params_len) {
    Dbca& w = work();
    w.dberrd[2] = 0;
    log_report(routine, routine_len, *ierr, 180, "DBERD3");
    // The parameter text with the plain VARCHAR routines, each append cut at 254.
    char* parm = reinterpret_cast<char*>(&w.dbparm);
    qdb::vc_set_prefix(parm, 0);
    const qdb::Varchar sep(1, std::string(1, static_cast<char>(qdb::kParmSeparator)));
    for (int k = 0; k < std::min(*npar, 10); ++k) {
        qdb::Varchar one(80);
        int code = 0;
        orc2vf(one.data(), params + static_cast<size_t>(k) * params_len, &code, one.size(), params_len);
        orc2ae(parm, one.data(), &code, sizeof w.dbparm, one.size());
        orc2ae(parm, sep.data(), &code, sizeof w.dbparm, sep.size());
    }
    finish_report(dbca, routine, routine_len, *ierr);
    return 0;
}

int dberco(const int* diag, const int* modbas, const char* cornam, const int* errcod,
           const char* errpar, Dbca* dbca, int* ierr, size_t cornam_len, size_t errpar_len) {
    qdb::trace('B', "DBERCO", 6,
               {{diag, "DIAG", 'I'}, {modbas, "MODBAS", 'I'}, {errcod, "ERRCOD", 'I'},
                {cornam, "CORNAM", 'C'}, {errpar, "ERRPAR", 'C'}, {dbca, "DBCA", 'D'}});
    Dbca& w = qdb::areas().coroutine_work;
    std::memset(static_cast<void*>(&w), 0, sizeof w);
    const int d = *diag;
    *ierr = (d >= 1 && d <= 4) ? 0 : 1;
    std::memcpy(w.dbcaid, "DBCA", 4);
    w.dbcal = 720;
    w.dbcod = d == 1 ? 0 : d == 2 ? 105 : d == 3 ? 110 : 115;
    w.dberrd[9] = *modbas != 0 ? 1 : 0;
    w.dbcat = 8;
    w.dbsev = 0;
    const std::string name = qdb::fixed(std::string_view(cornam, cornam_len), 8);
    std::memcpy(w.dbrtn, name.data(), 8);
    w.dbparm.len = 254;
    char* t = w.dbparm.text;
    std::memcpy(t, name.data(), 8);
    t[8] = static_cast<char>(qdb::kParmSeparator);
    std::memcpy(t + 9, qdb::fmt_i(*errcod, 11).data(), 11);
    t[20] = static_cast<char>(qdb::kParmSeparator);
    qdb::put_fixed(t + 21, 230, std::string_view(errpar, std::min<size_t>(errpar_len, 230)));
    t[251] = static_cast<char>(qdb::kParmSeparator);
    t[252] = t[253] = ' ';
    w.dbor.len = 0;
    qdb::copy_area(dbca, &w);
    qdb::trace('A', "DBERCO", 2, {{dbca, "DBCA", 'D'}, {ierr, "IERR", 'I'}});
    return 0;
}

int dbgerr(Dbca* dbcaop, const char* text, Dbca* dbca, Dbca* dbcad, size_t text_len) {
    qdb::copy_area(dbcad, dbcaop);
    const int e = dbcad->dbcod;
    // The operation's area initialised without a text; the work image is set anew just after.
    qdb::copy_area(dbcaop, &blank_area());
    const int code = e == 0 ? 0 : e < 1000 ? 10 : 15;
    const size_t n = std::min<size_t>(text_len, 254);
    // Without the error trace the report logs nothing and its area is the same for the same text.
    const bool quiet = qdb::areas().dbctra.level < 1;
    readable(text, n);
    if (quiet) {
        if (const Dbca* image = made_image(text, n, true, code)) {
            deferred = nullptr;
            qdb::copy_area(&qdb::areas().work, image);
            qdb::copy_area(dbca, image);
            return 0;
        }
    }
    // The report copies the whole work image into the caller's area, which may hold the text.
    char key[qdb::kDbcaTextCap];
    if (quiet && n > 0) std::memcpy(key, text, n);
    const bool kept = initialise_work(text, n, true);
    const int npar = 0;
    dberd2(dbca, "DBGERR", &code, &npar, " ", 6, 1);
    if (quiet && kept) keep_image(key, n, true, code, qdb::areas().work);
    return 0;
}

int dbe106(const char* routine, size_t routine_len) {
    const int ierr = 310, npar = 0;
    dberd2(&qdb::areas().sql_current, routine, &ierr, &npar, " ", routine_len, 1);
    return 0;
}

int dbe105(const int* starts, const int* lengths, const int* k, const char* text,
           const char* routine, size_t, size_t routine_len) {
    const int start = starts[*k - 1], len = std::max(lengths[*k - 1], 0);
    char param[80];
    qdb::put_fixed(param, 80, std::string_view(qdb::vc_text(text) + start - 1,
                                               static_cast<size_t>(std::min(len, 80))));
    const int ierr = 311, npar = 1;
    dberd2(&qdb::areas().sql_current, routine, &ierr, &npar, param, routine_len, 80);
    return 0;
}

int dbgetm(char* name, size_t name_len) {
    qdb::put_fixed(name, name_len, std::string_view(qdb::areas().module_name, std::min<size_t>(name_len, 8)));
    return 0;
}

int errtrc(char* text, int* ier, size_t text_len) {
    *ier = 0;
    const int max = static_cast<int>(std::min<size_t>(100, text_len / 8));
    int count = 0;
    char name[8];
    incal(name, nullptr, text, &max, &count, 8, text_len);
    return 0;
}

int errtra() { return 0; }

}  // extern "C"
