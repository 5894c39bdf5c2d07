// The host's data-management session: start and end, the current environment, the driver
// session's end and the small services of the query panels.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/decl/decl.h"
#include "host/decl/pool.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/strings/strings.h"
#include "pdhostif/pdhostif.h"
#include "pdsqlcor/areas.h"

namespace {

using qdb::Dbca;

constexpr int kBadName = 16410, kBadRoll = 6032, kBadKind = 16283;
constexpr int kMaxProjects = 100, kProjectName = 27;

const host::Bound<int(const int*, const char*, int*, std::size_t)> dmccdb{"PDSQLCOR", "DMCCDB"};
const host::Bound<int(const char*, void*, int*, std::size_t)> dmbica{"PDVARVWS", "DMBICA"};
const host::Bound<int(int*)> dbquin{"QDBFRONT", "DBQUIN"};
const host::Bound<int(char*, Dbca*, std::size_t)> dbsvdr{"QDBFRONT", "DBSVDR"};
const host::Bound<int(char*, Dbca*, std::size_t)> dbqucn{"QDBFRONT", "DBQUCN"};
const host::Bound<int(Dbca*)> dbfin{"QDBFRONT", "DBFIN"};
const host::Bound<int(const int*, Dbca*)> orends{"QDBFRONT", "ORENDS"};

// The error pair is shared storage, not a copy: what one routine leaves in it is still there for
// the next. Routines that test dbcod therefore clear or fill the pair first.
pdsql::ErrorPair& dmcerr() { return pdsql::areas().dmcerr; }

// The bracket and trace record of a session routine.
class Session {
public:
    // With clear false the bracket keeps the parameters of an earlier error. The bracket opens in
    // the initializer list, before the entry record is traced, and ok and fail write their trace
    // record before closing it.
    Session(std::string_view name, int* ier, bool clear)
        : name_(name), ier_(ier),
          bracket_(name, ier, (clear ? host::Bracket::kNone : host::Bracket::kKeepParams) | host::Bracket::kNameAtExit) {
        dmktin(name_.data(), " ", name_.size(), 1);
    }
    int ok() {
        dmktou(name_.data(), " ", name_.size(), 1);
        return bracket_.ok();
    }
    // The error code must be in *ier_ before this is called, because the trace record is given
    // that code.
    int fail() {
        dmkter(name_.data(), " ", ier_, name_.size(), 1);
        return bracket_.fail();
    }
    int fail(int code) {
        *ier_ = code;
        return fail();
    }
    // The text need not end in a null character: its length travels with it, both as an argument
    // and as the trailing string length.
    void note(std::string_view text, int level = 4) const {
        const int n = int(text.size());
        dmktwc(&level, name_.data(), text.data(), &n, name_.size(), text.size());
    }
    void note_text(std::string_view text, std::string_view value, int level = 4) const {
        note(std::string(text) + " " + std::string(value), level);
    }
    void note_value(std::string_view text, int value, int level = 4) const {
        note_text(text, std::to_string(value), level);
    }

private:
    host::Name8 name_;
    int* ier_;
    host::Bracket bracket_;
};

// A name refused by the name test or a failing search: 16410 with the routine's code and the
// name as parameters.
int refused(int code, std::string_view name, int* ier) {
    *ier = kBadName;
    // The counts passed to guepar announce one integer, the code, and one text, the name; the
    // count between them is zero, hence its null pointer.
    const int one = 1, none = 0, len = int(name.size());
    guepar(ier, &one, &code, &none, nullptr, &one, &len, name.data(), name.size());
    return 1;
}

bool blank(const char* p, std::size_t n) { return host::rtrim(std::string_view(p, n)).empty(); }

// A declaration of the root "VLKQLMA" as text, value blank-padded to n; false when not declared.
bool declared(const char* key, char* value, std::size_t n) {
    // The key must be null-terminated, as its length is measured here; value has no terminator.
    const int keylen = int(std::strlen(key)), kind = 97;
    int len = 0, rc = 0;
    // Blanks go in first, so bytes the lookup does not write read as padding.
    std::memset(value, ' ', n);
    dclquv("VLKQLMA", key, &keylen, &kind, value, &len, &rc, 7, std::size_t(keylen), n);
    return rc == 0;
}

}  // namespace

extern "C" {

// Starts the session in a fixed order: the declaration pool, the database, the roll, then the
// profiles. An interactive session stops after the roll. A batch session goes on to load the
// projects named by VLKQLMA.PROJECT, unless VLKQLMA.LOADPROF begins with NO. Each step returns at
// its first failure, leaving the earlier steps done.
int gdidba(const char* dbname, const int* ifroll, int* ier, std::size_t dbname_len) {
    Session s("GDIDBA", ier, true);
    // A longer caller field is cut to its first 8 characters, and a shorter one is not read past
    // its end.
    const std::string_view name(dbname, std::min<std::size_t>(dbname_len, 8));
    int level = 0;
    dmqtra(&level);
    if (level > 0) gdtron("PDHOSTIF", &level, 8);
    s.note_text("DBNAME IN", name, 3);
    s.note_value("IFROLL IN", *ifroll, 3);

    int loaded = 0;
    // The return value says whether the query itself failed; whether the pool is present comes
    // back in loaded. An absent pool is loaded, not treated as an error.
    if (dclple("VLKQLMA", &loaded, ier, 7)) return s.fail();
    if (!loaded) {
        s.note("-> DCLOAD POOL VLKQLMA...");
        if (dcload("VLKQLMA", ier, 7)) return s.fail();
        s.note("<- DCLOAD POOL VLKQLMA OK");
    }
    char db[8];
    host::copy_out(name, db, sizeof db);
    // A blank name asks for the default database. It skips the name test, which is meant for a
    // real name, and is passed on with option 1 instead of 0.
    const bool default_db = blank(db, sizeof db);
    if (!default_db) {
        const int eight = 8;
        int cls = 0, sig = 0, code = 0;
        if (crktst(db, &eight, &cls, &sig, &code, sizeof db)) {
            refused(code, std::string_view(db, sizeof db), ier);
            s.note_value("PB KANJI IER=16410 IERK", code);
            return s.fail();
        }
    }
    const int option = default_db ? 1 : 0;
    s.note("-> DMCCDB...");
    if (dmccdb(&option, db, ier, sizeof db)) return s.fail();
    s.note("<- DMCCDB OK");

    s.note("INIT ROLL...");
    // Rolls 1 to 99 are accepted, so 0 and 100 both give 6032 with the rejected number as the
    // message's integer. This test comes after DMCCDB, so a bad roll is reported with the database
    // step already done.
    if (*ifroll < 1 || *ifroll > 99) {
        s.note("IER=6032 PB IFROLL");
        *ier = kBadRoll;
        const int one = 1, none = 0;
        guepar(ier, &one, ifroll, &none, nullptr, &none, nullptr, nullptr, 0);
        return s.fail();
    }
    // The second call runs only when the first returned 0.
    if (dminro(ifroll, ier) || dmsero(ier)) return s.fail();
    s.note("INIT ROLL OK");

    if (host::interactive_session()) {
        s.note("INTERACTIVE MODE: NO PROFILES LOADING");
        return s.ok();
    }
    s.note("BATCH MODE...");
    char profiles[8];
    // Only the first two characters count, so NO and NONE both switch loading off while a
    // lowercase no does not. An absent declaration means that the profiles are loaded.
    if (declared("VLKQLMA.LOADPROF", profiles, sizeof profiles) && std::memcmp(profiles, "NO", 2) == 0) {
        s.note("BATCH MODE: NO PROFILES LOADING");
        return s.ok();
    }
    *ier = 0;
    s.note("BATCH MODE: PROFILES TO BE LOADED");
    char projects[80];
    // A missing project list is not an error: the session starts without profiles, a warning goes
    // to standard output and the routine returns success.
    if (!declared("VLKQLMA.PROJECT", projects, sizeof projects)) {
        s.note("VLKQLMA.PROJECT NOT FOUND");
        std::fputs("*** WARNING VLKQLMA.PROJECT NOT FOUND ***\n", stdout);
        std::fflush(stdout);
        *ier = 0;
        return s.ok();
    }
    s.note_text("S_PROJECT", std::string_view(projects, sizeof projects));

    // Room for 100 names of 27 characters, 2,700 bytes in static storage. The names have no
    // terminator, and each call that gets this far reuses the same table.
    static char names[kMaxProjects][kProjectName];
    const int max = kMaxProjects;
    int count = 0;
    if (dmrcpj2(projects, &max, &names[0][0], &count, &dmcerr(), ier, sizeof projects, kProjectName))
        return s.fail();
    s.note_value("NBR_CONAME", count);
    if (count <= 0) return s.ok();

    // The environment of the first project: its name up to the first ".", or its first 8 characters.
    const int len = kProjectName, one = 1;
    char before[kProjectName], after[kProjectName];
    int blen = 0, alen = 0, found = 0, err = 0;
    // Either a nonzero return or a nonzero err refuses the name; err becomes the integer parameter
    // of the message.
    if (crksrc(names[0], &len, ".", &one, before, &blen, after, &alen, &found, &err, kProjectName, 1, sizeof before,
               sizeof after) ||
        err) {
        refused(err, std::string_view(names[0], kProjectName), ier);
        s.note_value("PB KANJI IER=16410 IERK", err);
        return s.fail();
    }
    char env[8];
    // For a first project of SALES.EMP, before holds SALES and blen is 5, so the environment is
    // SALES. The clamp keeps the view inside before whatever length comes back.
    host::copy_out(found ? std::string_view(before, std::size_t(std::clamp(blen, 0, kProjectName)))
                         : std::string_view(names[0], 8),
                   env, sizeof env);
    if (gdienv(env, ier, sizeof env)) return s.fail();
    const int replace = 0;
    // Starts at 1 because gdienv has dealt with the first project through its environment. With
    // three projects, the second and third are passed here under their full names.
    for (int i = 1; i < std::min(count, kMaxProjects); ++i)
        if (dmccev(&replace, names[i], ier, kProjectName)) return s.fail();
    if (csbmast(ier)) return s.fail();
    return s.ok();
}

// Ends the driver session if there is one and gives back the name of its database. Without a
// connection it succeeds at once. Failures in the clean-up before DBQUCN do not reach the caller;
// only reading the name and ending the session can make it fail.
int gdedba(char* dbname, int* ier, std::size_t dbname_len) {
    Session s("GDEDBA", ier, false);
    host::pad(dbname, dbname_len);
    *ier = 0;
    int connected = 0;
    dbquin(&connected);
    s.note_value("<- DBQUIN IS QLM ON?", connected);
    if (!connected) return s.ok();
    // The results of these two clean-up calls go to local variables, so neither can stop the
    // session from being ended.
    int ignored = 0;
    gpiend(&ignored);
    int freed = 0;
    envfre("DATMGT02", &freed, 8);
    s.note_value("<- ENVFRE(DATMGT02) IER2", freed);
    pdsql::ErrorPair& e = dmcerr();
    e.detail.dbcod = 0;
    e.summary.dbcod = 0;
    char pool[27];
    host::copy_out("%%VELKA", pool, sizeof pool);
    dbsvdr(pool, &e.detail, sizeof pool);
    s.note_value("<- DROP POOL %%VELKA DBCOD", e.detail.dbcod);
    // The pool may be gone already: only the name read and the end are checked.
    e.detail.dbcod = 0;
    char db[8];
    std::memset(db, ' ', sizeof db);
    dbqucn(db, &e.detail, sizeof db);
    // The name is copied out before dbcod is tested, so the caller's field is written even when
    // DBQUCN reports an error.
    host::copy_out(std::string_view(db, sizeof db), dbname, dbname_len);
    s.note_text("<- DBQUCN DBNAME", std::string_view(db, sizeof db));
    if (e.detail.dbcod == 0) {
        dbfin(&e.detail);
        s.note_value("<- DBFIN DBCOD", e.detail.dbcod);
    }
    // One test covers both calls: DBFIN runs only after a clean DBQUCN, so a nonzero dbcod here
    // belongs to whichever failed.
    if (e.detail.dbcod != 0) {
        dmbver(&e, ier);
        s.note_value("<- DMBVER DBCOD", e.detail.dbcod, 1);
        return s.fail();
    }
    return s.ok();
}

// Tests the name, passes it to DMBICA, then to dmccev as a qualified name. gdidba and the model
// write both come through here. At most 8 characters of env are used.
int gdienv(const char* env, int* ier, std::size_t env_len) {
    Session s("GDIENV", ier, true);
    char e[8];
    host::copy_out(std::string_view(env, std::min<std::size_t>(env_len, 8)), e, sizeof e);
    const int eight = 8;
    int cls = 0, sig = 0, code = 0;
    if (crktst(e, &eight, &cls, &sig, &code, sizeof e)) {
        refused(code, std::string_view(e, sizeof e), ier);
        return s.fail();
    }
    if (dmbica(e, &dmcerr(), ier, sizeof e)) return s.fail();
    // The environment and a point: the dictionary's qualified names carry no blank before it.
    char qualified[kProjectName];
    // The blanks are trimmed before the point is added: PROD followed by four blanks becomes PROD.
    // with the point in fifth place.
    host::copy_out(std::string(host::rtrim(std::string_view(e, sizeof e))) + ".", qualified, sizeof qualified);
    const int replace = 0;
    return dmccev(&replace, qualified, ier, sizeof qualified) ? s.fail() : s.ok();
}

int gdiend(int* ier) {
    Session s("GDIEND", ier, false);
    pdsql::ErrorPair& e = dmcerr();
    // Both codes are cleared because the pair is shared; an error left by an earlier routine would
    // otherwise be taken for one from ORENDS.
    e.detail.dbcod = 0;
    e.summary.dbcod = 0;
    const int code = -2;
    orends(&code, &e.detail);
    if (e.detail.dbcod != 0) {
        dmbver(&e, ier);
        s.note_value("<- DMBVER DBCOD", e.detail.dbcod, 1);
        return s.fail();
    }
    return s.ok();
}

// The caller gets no error code: ier is local and the routine returns through ok. Each service is
// offered at most 8 bytes of its field.
int gdcsta(char* dictionary, char* current, char* project, std::size_t dictionary_len, std::size_t current_len,
           std::size_t project_len) {
    int ier = 0;
    Session s("GDCSTA", &ier, false);
    dmqdic(dictionary, std::min<std::size_t>(dictionary_len, 8));
    dmqcma(current, std::min<std::size_t>(current_len, 8));
    dmqcpr(project, std::min<std::size_t>(project_len, 8));
    return s.ok();
}

int gdcnxt(int* flag, int* ier) {
    Session s("GDCNXT", ier, false);
    *ier = 0;
    *flag = std::getenv("PANELV2ODOTOP") ? 1 : 0;
    return s.ok();
}

// The arguments arrive in the opposite order to the pair: second fills the summary and first the
// detail. Both must point to areas at least as large as those structures, since whole structures
// are copied.
int gdcerr(const int* kind, const void* second, const void* first, int* ier) {
    Session s("GDCERR", ier, true);
    if (*kind != 1 && *kind != 2) return s.fail(kBadKind);
    pdsql::ErrorPair& e = dmcerr();
    std::memcpy(&e.detail, first, sizeof e.detail);
    std::memcpy(&e.summary, second, sizeof e.summary);
    // For kind 1 the first four bytes of the identifier are rewritten in the shared copy only; the
    // caller's area stays as it was.
    if (*kind == 1) std::memcpy(e.detail.dbcaid, "DBCB", 4);
    // The pair's own error numbers say whether it reports a failure.
    if (e.detail.dbcod == 0 && e.summary.dbcod == 0) return s.ok();
    dmbver(&e, ier);
    // Here dmbver has the last word: a nonzero dbcod that it turns into ier 0 counts as success,
    // unlike in gdedba and gdiend.
    return *ier != 0 ? s.fail() : s.ok();
}

}  // extern "C"
