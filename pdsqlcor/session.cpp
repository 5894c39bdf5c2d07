// The data-management session: the connect with its credentials, the connected database, the
// remote node and its connect, the owner's connect file, the application name and the host's
// connected mark.
#include <cstring>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/strings/case.h"
#include "host/strings/strings.h"
#include "host/strings/trim.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/login_exits.h"
#include "pdsqlcor/pdsqlcor.h"

namespace pdsql {

namespace {

// Opens, reuses or switches the database session and answers questions about it, through C entry
// points that take arguments by address and string lengths at the end. The central connect weighs
// its option against the database already connected. When a new connect is needed, it tries a
// chain of credential sources, hands the result to the SQL layer and then connects, in that order.
// It then sees to the pool, repeats the connect on a remote node if there is one, and records the
// connected name. SQL layer errors land in shared areas, from which the caller's code is made.
constexpr int kTraceClass = host::dmtrace::kClass;
constexpr int kNoMemory = 16259;
constexpr int kConnectFile = 16123;
constexpr int kBadRecord = 16410;
constexpr int kNotRemote = 5000;
constexpr int kPoolExists = 761;
constexpr int kNoEnvironment = 73;
constexpr int kMemorySize = 2402;
constexpr char kDefault[] = "VLKCON  ";
constexpr std::string_view kPool = "%%VELKA";
constexpr std::size_t kPoolLen = 27;
constexpr std::size_t kField = 64;
constexpr int kEntries = 10;

// The credentials of a connect; the password goes from memory with them.
struct Credentials {
    char user[kField], password[kField], role[kField], field1[kField], field2[kField];
    // This order differs from that of the arrays above: the role's length is the last, len[4],
    // though the role array stands third. The exits, the copy loop and store_options all rely on
    // it.
    int len[5];  // user, password, field1, field2, role
    char expiry[16];
    Credentials() { clear(); }
    // A plain memset of an object about to die may be dropped by the optimizer; explicit_bzero is
    // not. Copying is deleted below, so this one object is the one to wipe.
    ~Credentials() { explicit_bzero(this, sizeof *this); }
    Credentials(const Credentials&) = delete;
    Credentials& operator=(const Credentials&) = delete;
    // Brings the object back to "no credentials": blank fields and zero lengths. A source that
    // fails part way calls this, so that its half-filled fields do not reach the next source or
    // the connect.
    void clear() {
        for (char* f : {user, password, role, field1, field2}) std::memset(f, ' ', kField);
        std::memset(len, 0, sizeof len);
        std::memset(expiry, ' ', sizeof expiry);
    }
};

char* pool_name() {
    static char name[kPoolLen];
    host::copy_out(kPool, name, sizeof name);
    return name;
}

// A trace note of the connect: a text, a text with a value, or a number.
struct Notes {
    // Refers to the static trace block of the calling routine, whose level dmtqry has to set
    // before a note is written.
    const host::dmtrace::Block& t;
    void text(int at, const char* label) const {
        if (t.level >= at) dmtwco(label, std::strlen(label));
    }
    void chars(int at, const char* label, const char* value, int n) const {
        if (t.level >= at) dmtwch(&n, value, label, std::size_t(n), std::strlen(label));
    }
    void number(int at, const char* label, int value) const {
        if (t.level >= at) dmtwi4(&value, label, std::strlen(label));
    }
};

int end_ok(const host::dmtrace::Block& t, int* ier) {
    *ier = 0;
    if (t.level > 0) dmtfok();
    return 0;
}

int end_failed(const host::dmtrace::Block& t, int* ier, int code) {
    *ier = code;
    if (t.level > 0) dmtfini(ier);
    return 1;
}

// The named area of the login exits; the user name of DMUSPW at offset 288.
char* utistd() {
    // The initializer runs once, on the first call, and later calls get the same area. It is not
    // given back, so pointers into it stay valid.
    static char* area = [] {
        const host::A32 a = host::arena_alloc(2940);
        if (a == 0) host::trap("pdsqlcor: no host storage for the login area");
        return static_cast<char*>(host::ptr(a));
    }();
    return area;
}

// Null means that the exit is not installed, which callers treat as a source with nothing to
// offer. The cast checks nothing: Fn must match the real signature of the exit called name.
template <class Fn>
Fn* login_exit(const char* name) {
    if (!host::binder::bindable("HM423", name)) return nullptr;
    int ier = 0;
    return reinterpret_cast<Fn*>(host::binder::resolve("HM423", name, &ier));
}

int trimmed(const char* text, std::size_t n) {
    int len = 0;
    crcsup(text, &len, n);
    return len;
}

// The current minute and the stamp as century, year, month, day, hour, minute.
bool not_expired(const char* stamp) {
    char date[8], time[8], cal[8];
    dater0(date, time, 8, 8);
    std::memset(cal, ' ', 8);
    datjou(date + 2, cal, 6, 8);
    // The calendar text has a two-digit year: 70 to 99 are read as 19xx, 00 to 69 as 20xx.
    const std::string now = std::string(cal[0] >= '7' ? "19" : "20") + std::string(cal, 2) +
                            std::string(cal + 3, 2) + std::string(cal + 6, 2) + std::string(time, 2) +
                            std::string(time + 3, 2);
    const std::string until = std::string(stamp, 4) + std::string(stamp + 5, 2) + std::string(stamp + 8, 2) +
                              std::string(stamp + 11, 2) + std::string(stamp + 14, 2);
    return now <= until;
}

bool decode(Credentials& c, int code1, int code2, const char* value, int len) {
    auto* fn = login_exit<Dmusnf>("DMUSNF");
    if (!fn) return false;
    int ier = 0;
    // Success needs both a zero return and a zero ier. The length goes in twice, by address and as
    // a trailing size; a negative one is raised to 0 for the latter, where it would otherwise turn
    // into a huge number.
    return fn(&code1, &code2, &len, value, c.user, c.password, c.field1, c.field2, c.role, c.expiry, c.len, &ier,
              std::size_t(std::max(len, 0)), kField, kField, kField, kField, kField, sizeof c.expiry) == 0 &&
           ier == 0;
}

// The answer decides: 0 means no credentials, so the next source is tried; 2 ends the search with
// the fields left blank; any other value ends it with the exit's fields copied.
bool from_password_exit(Credentials& c) {
    auto* fn = login_exit<Dmuspw>("DMUSPW");
    if (!fn) return false;
    char* user = utistd() + 288;
    char password[8], field1[10], field2[10], role[20];
    std::memset(user, ' ', 8);
    for (auto [p, n] : {std::pair{password, sizeof password}, {field1, sizeof field1}, {field2, sizeof field2},
                        {role, sizeof role}})
        std::memset(p, ' ', n);
    int answer = 0;
    fn(user, password, field1, field2, role, &answer, 8, sizeof password, sizeof field1, sizeof field2,
       sizeof role);
    if (answer == 0) {
        explicit_bzero(password, sizeof password);
        return false;
    }
    if (answer != 2) {
        const std::pair<const char*, std::size_t> got[5] = {
            {user, 8}, {password, sizeof password}, {field1, sizeof field1}, {field2, sizeof field2},
            {role, sizeof role}};
        // The targets follow the order of got and of len. The exit's fields are shorter than 64
        // characters, and the remainder keeps the blanks set by clear.
        char* into[5] = {c.user, c.password, c.field1, c.field2, c.role};
        for (int i = 0; i < 5; ++i) {
            std::memcpy(into[i], got[i].first, got[i].second);
            c.len[i] = trimmed(got[i].first, got[i].second);
        }
    }
    // The local copy of the password is wiped on this path as well as on the one for answer 0.
    explicit_bzero(password, sizeof password);
    return true;
}

bool from_profile(Credentials& c) {
    char value[255];
    const int mode = 2, name_len = 11;
    int len = 0, ier = 0;
    const bool found = cfsenv(&mode, "VLK_profile", &name_len, value, &len, &ier, 11, sizeof value) == 0 &&
                       ier == 0 && len > 0;
    // The steps depend on each other: the value is decoded only if it was found, and the expiry is
    // filled in by the decoding. Expired credentials count as none and are cleared below.
    const bool ok = found && decode(c, 1, 2, value, len) && not_expired(c.expiry);
    explicit_bzero(value, sizeof value);
    if (!ok) c.clear();
    return ok;
}

bool from_partner(Credentials& c) {
    char nav[11];
    const int nav_len = 11, at = 0;
    int ier = 0;
    // When the area holds exactly this text, the partner is not asked. A failed read of the area
    // does not stop the attempt.
    if (giarea("NAVREC", &nav_len, &at, nav, &ier, 6) == 0 && std::memcmp(nav, "PASDEXCOSND", 11) == 0)
        return false;
    int answer = 0;
    if (xcoini(&ier) || xcocall("ZPRBOMDA", &answer, &ier, 8) || answer == 2) return false;
    char buffer[256];
    std::memset(buffer, 0, 4);
    const int four = 4;
    int len = 0;
    bool ok = false;
    if (xcosnd("ZPRGTNFO", buffer, &four, &ier, 8) == 0 && xcorcv(buffer, &len, &ier, sizeof buffer) == 0) {
        // Returning true here ends the search, so the login file is not tried and the connect goes
        // on with blank credentials.
        if (len == 5) ok = true;  // the partner has no credentials for this user
        else if (len > 0) ok = decode(c, 0, 0, buffer, len);
    }
    explicit_bzero(buffer, sizeof buffer);
    if (!ok || len == 5) c.clear();
    return ok;
}

bool from_login_file(Credentials& c) {
    char user[kField];
    int len = 0, ier = 0;
    // A name that cannot be read is replaced by blanks with length 0, and the exit is still asked.
    dbcops("USERFT05", user, &len, &ier, 8, sizeof user);
    if (ier != 0) {
        std::memset(user, ' ', sizeof user);
        len = 0;
    }
    len = std::clamp(len, 0, int(kField));
    // Names of one to eight characters must pass utiivl, or this source gives up. Empty and longer
    // names go on without that test.
    if (len >= 1 && len <= 8) {
        const int kind = 3, eight = 8, one = 1;
        if (utiivl(user, &kind, &eight, &one, &ier, sizeof user)) return false;
    }
    tramin(user, &len, user, sizeof user, sizeof user);
    auto* fn = login_exit<Dmusfi>("DMUSFI");
    if (!fn) return false;
    char dir[255];
    const int key_len = 36, cap = 255;
    int dir_len = 0;
    // A directory setting that cannot be read is no failure either: the exit gets blanks and
    // length 0.
    if (g7aquv("VLKQLMA.ZPR.POS.BATCHLOGIN.DIRECTORY", &key_len, "STRING", dir, &cap, &dir_len, &ier, 36, 6,
               sizeof dir)) {
        std::memset(dir, ' ', sizeof dir);
        dir_len = 0;
    }
    // The exit takes the user name from the credentials themselves, so it is put there before the
    // call; clear removes it again if the exit fails or the credentials have expired.
    std::memcpy(c.user, user, kField);
    ier = 0;
    const bool ok = fn(c.user, &len, dir, &dir_len, c.password, c.field1, c.field2, c.role, c.expiry, c.len, &ier,
                       kField, sizeof dir, kField, kField, kField, kField, sizeof c.expiry) == 0 &&
                    ier == 0 && not_expired(c.expiry);
    if (!ok) c.clear();
    return ok;
}

// The first source to return true wins, and the order of the calls is the precedence. True can
// also mean a deliberate "no credentials", which stops the search just the same. If all decline,
// the connect is tried with blank fields.
void gather(Credentials& c, const Notes& note) {
    note.text(4, " No USR_QLM/PWD_QLM");
    note.text(4, " Trying DMUSPW...");
    if (from_password_exit(c)) return;
    note.text(4, " Trying CFSENV...");
    if (from_profile(c)) return;
    note.text(4, " Trying XCOs...");
    if (from_partner(c)) return;
    note.text(4, " Trying file...");
    if (from_login_file(c)) return;
    note.text(4, " Trying default...");
    c.clear();
}

// Hands the credentials to the SQL layer for the next connect; a refused option is not reported.
void store_options(const Credentials& c) {
    int ier = 0;
    // The lengths were written by exits, so they are held to 0 to 64 before they are used as sizes
    // of the 64-character fields.
    const int user_len = std::clamp(c.len[0], 0, int(kField)), password_len = std::clamp(c.len[1], 0, int(kField)),
              role_len = std::clamp(c.len[4], 0, int(kField)), appl_len = 5;
    dbcopw("USER    ", c.user, &user_len, &ier, 8, kField);
    dbcopw("PASSWORD", c.password, &password_len, &ier, 8, kField);
    dbcopw("ROLE    ", c.role, &role_len, &ier, 8, kField);
    dbcopw("APPL    ", "VELKA", &appl_len, &ier, 8, 5);
}

// The routine's failure after the SQL layer reported one in the area.
int layer_failed(const host::dmtrace::Block& t, const Notes& note, ErrorPair& p, int* ier) {
    note.number(1, "QLM ERROR", p.detail.dbcod);
    // Nothing else here sets the caller's code: dmbver does so from the error pair, and must run
    // before the trace reports ier.
    dmbver(&p, ier);
    if (t.level > 0) dmtfini(ier);
    return 1;
}

// Logs a failure of the connect file with its parameters and gives true.
int file_failed(int* ier, int code, int service_error, const char* record = nullptr) {
    // With a record, one text of 80 characters is passed, so the record must be that long. Without
    // one the text count is 0 and a single blank stands in for the pointer.
    const int ni = 1, nr = 0, nt = record ? 1 : 0, tl = 80;
    guepar(&code, &ni, &service_error, &nr, nullptr, &nt, &tl, record ? record : " ", record ? 80 : 1);
    gilerr(&code);
    *ier = code;
    return 1;
}

}  // namespace

}  // namespace pdsql

using namespace pdsql;

extern "C" {

int dmccdb(const int* iopt, const char* dbname, int* ier, std::size_t dbname_len) {
    static host::dmtrace::Block trace = host::dmtrace::block("DMCCDB");
    // Takes the results of the disconnect and of the return to the former database, so that they
    // do not overwrite the error kept in the shared area.
    static ErrorPair scratch;
    const int cls = kTraceClass;
    dmtqry(&cls, &trace);
    if (trace.level > 0) dmtdebu();
    const Notes note{trace};
    char name[8];
    host::copy_out(std::string_view(dbname, std::min<std::size_t>(dbname_len, 8)), name, 8);
    note.number(3, "IOPT IN (0 NEW, 1-2-3 DEFAULT)", *iopt);
    note.chars(3, "DBNAME IN (IF BLANK DEFAULT)", name, 8);
    *ier = 0;
    const int kind = 1, size = kMemorySize;
    int pos = 0, e = 0;
    if (envget(&kind, &size, &pos, "DATMGT02", &e, 8)) return end_failed(trace, ier, kNoMemory);
    const bool blank = host::rtrim(std::string_view(name, 8)).empty();
    char target[8];
    // Option 0 takes the caller's name, or the default when it is blank; 1 to 3 take the default.
    // Any other option ends with success and no connect.
    if (*iopt == 0) std::memcpy(target, blank ? kDefault : name, 8);
    else if (*iopt >= 1 && *iopt <= 3) std::memcpy(target, kDefault, 8);
    else return end_ok(trace, ier);

    ErrorPair& err = areas().dmcerr;
    int session = 0;
    dbquin(&session);
    note.number(3, "IS QLM CONNECTED (<- DBQUIN)", session);
    char current[8];
    std::memset(current, ' ', 8);
    bool pool_existed = false;
    if (session) {
        dbqucn(current, &err.detail, 8);
        if (err.detail.dbcod != 0) return layer_failed(trace, note, err, ier);
        // Creating the pool also serves as a test for it: the "exists" code means it was already
        // there, is reset to 0 and lets a reused session skip the pool step below.
        dbsvcr(pool_name(), &err.detail, kPoolLen);
        if (err.detail.dbcod == kPoolExists) {
            pool_existed = true;
            err.detail.dbcod = 0;
        }
        note.chars(4, "CURRENT DATABASE", current, 8);
    }
    // Without a session a connect is needed and there is nothing to leave. With one, options 1 and
    // 2 keep it if it is on the default database, option 3 keeps it whatever it is, and option 0
    // keeps it for a blank or equal name. Connected to SALESDB, option 0 with STOCKDB disconnects
    // first, while option 3 stays.
    bool connect_needed = true, disconnect_first = false;
    if (session) {
        if (*iopt == 1 || *iopt == 2) {
            if (std::memcmp(current, "VLKCON", 6) == 0) connect_needed = false;
            else disconnect_first = true;
        } else if (*iopt == 3) {
            connect_needed = false;
        } else if (blank || std::memcmp(name, current, 8) == 0) {
            connect_needed = false;
        } else {
            disconnect_first = true;
        }
    }
    if (disconnect_first) {
        note.text(3, "DISCONNECT (-> DBFIN)");
        dbfin(&scratch.detail);
    }
    bool pool_step = true;
    if (!connect_needed) {
        note.text(3, "PSEUDO RE-CONNECT (-> ORINIS)");
        // The codes may still hold the result of the pool test above, so they are reset before
        // orinis reports its own.
        err.detail.dbcod = 0;
        err.summary.dbcod = 0;
        orinis(&err.detail);
        if (err.detail.dbcod != 0) return layer_failed(trace, note, err, ier);
        pool_step = !pool_existed;
    } else {
        {
            // The inner block ends the life of the credentials before the connect: the SQL layer
            // has received them by then, and the destructor wipes this copy.
            Credentials c;
            gather(c, note);
            store_options(c);
            // The lower bound of 1 lets a missing user be traced as one blank. The password is not
            // traced.
            note.chars(4, "USR_QLM=", c.user, std::clamp(c.len[0], 1, int(kField)));
        }
        note.chars(4, "QLM CONNECTION (-> DBCONN)", target, 8);
        dbconn(target, &err.detail, 8);
        note.number(4, "QLM CONNECTION DBCOD (<- DBCONN)", err.detail.dbcod);
        if (err.detail.dbcod != 0) {
            if (disconnect_first) {
                note.chars(4, "QLM 2ND CONNECTION (-> DBCONN)", current, 8);
                // The failed switch has already cost the caller the old session, so a return to it
                // is tried. Its outcome goes to scratch, and the caller gets the first error.
                dbconn(current, &scratch.detail, 8);
            }
            return layer_failed(trace, note, err, ier);
        }
        abenex(&dmfini);
    }
    if (pool_step) {
        note.text(5, "WRITE %%VELKA POOL...");
        // If the pool is refused, it is dropped and created once more; only a second refusal fails
        // the call. A reused session whose test above created the pool comes through here too.
        dbsvcr(pool_name(), &err.detail, kPoolLen);
        if (err.detail.dbcod != 0) {
            dbsvdr(pool_name(), &err.detail, kPoolLen);
            dbsvcr(pool_name(), &err.detail, kPoolLen);
            if (err.detail.dbcod != 0) return layer_failed(trace, note, err, ier);
        }
    }
    int node = 0;
    dmqurm(&node);
    if (node > 0) {
        const int code = 7;
        // dmcrdb returns 0 even when it fails, so the outcome has to be read from ier.
        dmcrdb(target, &code, ier, 8);
        if (*ier != 0) return end_failed(trace, ier, *ier);
    }
    mntdbc(ier);
    const int init_type = 17851, db_type = 1;
    int one = 1, value = 1, db_len = 18;
    if (dmstok(&init_type, "12345678", "INITIALISATION", &one, &value, ier, 8, 14, 4))
        return end_failed(trace, ier, *ier);
    // The name recorded is the one in force: target after a new connect, current when the session
    // was kept. Option 3 on SALESDB therefore records SALESDB, not the default.
    if (dmstok(&db_type, "%CURRENT", "%CURRENT_DATABASE", &db_len, connect_needed ? target : current, ier, 8, 17,
               8))
        return end_failed(trace, ier, *ier);
    return end_ok(trace, ier);
}

int dmcqdb(char* dbname, int* ier, std::size_t dbname_len) {
    static host::dmtrace::Block trace = host::dmtrace::block("DMCQDB");
    const int cls = kTraceClass;
    dmtqry(&cls, &trace);
    if (trace.level > 0) dmtdebu();
    host::CharOut out(dbname, std::min<std::size_t>(dbname_len, 8));
    // Blanked first, so that having no session, or an environment without a database, gives a
    // blank name with ier 0 rather than an error.
    out.clear();
    int session = 0;
    dbquin(&session);
    if (!session) return end_ok(trace, ier);
    // Uses an error pair of its own, so asking for the name does not disturb what a connect left
    // in dmcerr.
    ErrorPair& p = areas().dmcer1;
    char name[8];
    dbqucn(name, &p.detail, 8);
    if (p.detail.dbcod == kNoEnvironment) {
        p.detail.dbcod = 0;
        return end_ok(trace, ier);
    }
    if (p.detail.dbcod != 0) return layer_failed(trace, Notes{trace}, p, ier);
    out.assign(std::string_view(name, 8));
    return end_ok(trace, ier);
}

// A node is reported only if the SQL layer gives state 1 and the remote access setting starts with
// YES. In all other cases, an unreadable setting included, remote stays 0, which callers take as
// local. The return value is always 0.
int dmqurm(int* remote) {
    static host::dmtrace::Block trace = host::dmtrace::block("DMQURM");
    const int cls = kTraceClass;
    dmtqry(&cls, &trace);
    if (trace.level > 0) dmtdebu();
    *remote = 0;
    int state = 0;
    dbqurm(&state);
    if (state == 1) {
        char value[64];
        std::memset(value, ' ', sizeof value);
        const int key_len = 21, cap = 21;
        int len = 0, ier = 0;
        if (g7aquv("VLKQLMA.REMOTE_ACCESS", &key_len, "STRING", value, &cap, &len, &ier, 21, 6, sizeof value) == 0 &&
            ier == 0 && std::memcmp(value, "YES", 3) == 0)
            ordmin(remote);
    }
    if (trace.level > 0) dmtfok();
    return 0;
}

int dmcrdb(const char* dbname, const int* code, int* ier, std::size_t dbname_len) {
    static host::dmtrace::Block trace = host::dmtrace::block("DMCRDB");
    const int cls = kTraceClass;
    dmtqry(&cls, &trace);
    if (trace.level > 0) dmtdebu();
    int node = 0;
    dmqurm(&node);
    *ier = kNotRemote;
    if (node <= 0) {
        if (trace.level > 0) dmtfini(ier);
        return 0;
    }
    // The arguments as the packer reaches them: in host storage.
    struct Args {
        char name[8];
        host::be_i32 code;
        host::be_i32 ier;
    };
    // If no storage can be had, ier keeps the code set above.
    const host::A32 at = host::arena_alloc(sizeof(Args));
    if (at == 0) return 0;
    auto* args = static_cast<Args*>(host::ptr(at));
    host::copy_out(std::string_view(dbname, std::min<std::size_t>(dbname_len, 8)), args->name, 8);
    args->code = *code;
    args->ier = kNotRemote;
    // The three lengths have to match the members of Args: 8 for the name, 4 for each number.
    const int phase1 = 1, phase2 = 2, nargs = 3, lengths[3] = {8, 4, 4};
    const host::A32 addrs[3] = {iaddr(args->name), iaddr(&args->code), iaddr(&args->ier)};
    host::A32 buffer = 0;
    int buffer_len = 0, e = 0, handle = 0, offset = 0;
    const int bytes = 0, reply_size = 12;
    bool ok = dbremb(&phase1, "E", "DMCRDB", "CEIEIS", &nargs, lengths, addrs, &buffer, &buffer_len, &e, 1, 6, 6) ==
              0;
    const void* base = args;
    ok = ok && oralte(base, &bytes, &reply_size, &offset, &handle) == 0;
    if (ok) {
        // The offset from oralte counts from 1: an offset of 1 is base itself.
        char* reply = static_cast<char*>(const_cast<void*>(base)) + offset - 1;
        int reply_len = reply_size;
        ok = rlmreq(&node, host::ptr(buffer), &buffer_len, reply, &reply_len, &e) == 0 &&
             dbcopb(&phase2, "S", "CEIEIS", &nargs, lengths, addrs, reply, &reply_len, &e, 1, 6) == 0;
    }
    *ier = ok ? int(args->ier) : kNotRemote;
    // Cleanup runs on success and failure alike. It must follow the reading of args->ier above,
    // since args lies in the storage freed here.
    dbremf(&buffer);
    if (handle) ordete(&handle);
    host::arena_free(at);
    if (trace.level > 0) {
        if (*ier == 0) dmtfok();
        else dmtfini(ier);
    }
    return 0;
}

// Reads key and value pairs from the owner's file into blank-padded slots of 8 and 64 characters,
// with nb as the count filled. The lengths array comes without a size of its own, so the caller
// must give it as many elements as there are slots, up to ten.
int dmrpcd(const char* name, int* nb, char* keys, char* values, int* lengths, int* ier, std::size_t name_len,
           std::size_t keys_len, std::size_t values_len) {
    static host::dmtrace::Block trace = host::dmtrace::block("DMRPCD");
    const int cls = kTraceClass;
    dmtqry(&cls, &trace);
    if (trace.level > 0) dmtdebu();
    *ier = 0;
    *nb = 0;
    // The arrays hold ten entries; fewer given, fewer are filled.
    const int room = int(std::min<std::size_t>({std::size_t(kEntries), keys_len / 8, values_len / kField}));
    host::pad(keys, std::size_t(room) * 8);
    host::pad(values, std::size_t(room) * kField);
    const auto failed = [&](int code, int service_error, const char* record = nullptr) {
        file_failed(ier, code, service_error, record);
        if (trace.level > 0) dmtfini(ier);
        return 1;
    };
    char owner[8];
    host::copy_out(std::string_view(name, std::min<std::size_t>(name_len, 8)), owner, 8);
    const int mode = 1;
    int unit = 0, lrecl = 0, e = 0;
    char status[4];
    fsouvr(owner, "CONNECT ", &mode, &unit, &lrecl, status, &e, 8, 8, 4);
    if (e == 4 && std::memcmp(status, "FIND", 4) == 0) {
        char product[18];
        int kind = 0;
        dbqdb(product, &kind, sizeof product);
        // For this kind the code comes back through ier alone: nothing is logged and the return
        // value is 0.
        if (kind == 6) {
            *ier = kConnectFile;
            if (trace.level > 0) dmtfini(ier);
            return 0;
        }
    } else if (e != 0) {
        return failed(kConnectFile, e);
    } else if (lrecl != 80) {
        fsferm(&unit, &e);
        return failed(kConnectFile, lrecl);
    }
    char record[80], word[80], rest[80], value[80];
    // Reading stops when the slots are full; records after that are left unread without an error.
    while (*nb < room) {
        if (fslect(&unit, record, &e, sizeof record)) {
            // Code 2 is the normal end of the records; any other code closes the file and fails.
            if (e == 2) break;
            // The close gets its own code variable, so that e still holds the read error to be
            // reported.
            int ignored = 0;
            fsferm(&unit, &ignored);
            return failed(kConnectFile, e);
        }
        if (record[0] == '#' || host::rtrim(std::string_view(record, 80)).empty()) continue;
        const int eighty = 80;
        int word_len = 0, rest_len = 0, value_len = 0, rest2_len = 0, moved = 0;
        char rest2[80];
        // The record is split twice: the first word is the key, the second the value, and what
        // follows the value is dropped.
        const bool split = crkchn(record, &eighty, word, &word_len, rest, &rest_len, &e, 80, 80, 80) == 0 &&
                           crkchn(rest, &rest_len, value, &value_len, rest2, &rest2_len, &e, 80, 80, 80) == 0;
        // Longer words are cut to their slots, and lengths later receives the cut length of the
        // value.
        const int key_n = std::min(word_len, 8), value_n = std::min(value_len, int(kField));
        if (!split || crkcop(word, &key_n, keys + std::size_t(*nb) * 8, &moved, &e, 80, 8) ||
            crkcop(value, &value_n, values + std::size_t(*nb) * kField, &moved, &e, 80, kField)) {
            int ignored = 0;
            fsferm(&unit, &ignored);
            // The log gets the key alone: the value may be a password.
            char shown[80];
            std::memset(shown, ' ', sizeof shown);
            const std::string_view r(record, sizeof record);
            // Finds the blank after the first word; the min calls turn "not found" into the
            // record's size. For "  USER SMITH" the word starts at 2, the blank is at 6, and "
            // USER" is copied.
            const std::size_t key_end = std::min(r.find(' ', std::min(r.find_first_not_of(' '), r.size())), r.size());
            std::memcpy(shown, record, key_end);
            return failed(kBadRecord, e, shown);
        }
        lengths[*nb] = value_n;
        ++*nb;
    }
    // A failed close fails the whole call, although the entries are already in the arrays.
    if (fsferm(&unit, &e)) return failed(kConnectFile, e);
    if (trace.level > 0) dmtfok();
    return 0;
}

int dmcclm(const char* name, const int* length, const void*, int* ier, std::size_t name_len) {
    int e = 0;
    // The store reads no further than the name it is given.
    const int n = *length < 0 ? *length : int(std::min<std::size_t>(std::size_t(*length), name_len));
    dbcopw("APPL    ", name, &n, &e, 8, name_len);
    *ier = 0;
    return 0;
}

int mntdbc(int* ier) {
    // The position of the mark is not fixed: the shift that decale gives for 12 is added to 80.
    host::ensor().set_byte(80 + std::size_t(host::model::decale(12)), 1);
    *ier = 0;
    return 0;
}

}  // extern "C"
