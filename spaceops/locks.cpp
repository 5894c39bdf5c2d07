// Locks of models and of assembly-instance links: rows of the environment's $LOCK table taken for
// an owner, and a model lock released by its owner. A model or link held by one owner is refused to
// another.
#include <algorithm>
#include <cstring>
#include <string>

#include "host/callconv.h"
#include "host/dbdriver/driver.h"
#include "host/dmdict/dmdict.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/strings/case.h"
#include "pdsqlcor/routine_trace.h"
#include "spaceops/cursor.h"
#include "spaceops/instances.h"
#include "spaceops/spaceops.h"

namespace spaceops {
namespace {

constexpr int kEight = 8;

const host::Bound<int(char*, std::size_t)> dmsysi_locks{"PDSQLCOR", "DMSYSI"};
const host::Bound<int(int*)> dmbcw{"PDSQLCOR", "DMBCW"};
const host::Bound<int(char*, char*, int*, std::size_t, std::size_t)> orretm{"QDBFRONT", "ORRETM"};

constexpr int kNotOwner = 16294;

std::string doubled(std::string_view s) {
    std::string out;
    for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out;
}

// The name upper-cased into 8 characters, as a lock's owner is compared.
bool upper8(std::string_view name, char* out, int* ier) {
    const std::string n = fixed(name, 8);
    int out_len = 0;
    std::memset(out, ' ', 8);
    return kjmaju(n.data(), &kEight, out, &out_len, ier, 8, 8) == 0;
}

// The database's current user, as CSBDLOK reads it; 16410 for a user that is no name.
bool database_user(std::string& name, int* ier) {
    char ts[26], user[16];
    std::memset(user, 0, sizeof user);
    if (orretm(ts, user, ier, sizeof ts, sizeof user) || *ier != 0) return false;
    const int len = std::clamp<int>(std::int16_t(host::load_be16(user)), 0, 14);
    name.assign(user + 2, std::size_t(len));
    return !refused(fixed(name, 8), ier);
}

// The owner of a link lock on (coid, compref), as CSBRLOK reads a model lock's.
bool link_holder(const std::string& env8, const char* coid, const char* compref, int* found, char* holder, int* ier) {
    std::string table;
    if (!qualified_table(env8, "$LOCK", &table, ier)) return true;
    Areas& a = areas();
    Cursor c(a.dmcer1[1], a.dmcer1[0], ier, 24);
    if (!c.declare(" DECLARE CURS1 CURSOR FOR  SELECT  $COMPID, C_RESPONSIBLE  FROM    " + table +
                   " WHERE  $COID =  " + hex(coid) + " AND    C_COMPNAME = '" + fixed("$EXT", 18) +
                   "' AND    $COMPREF = " + hex(compref) + " ; ") ||
        !c.label(a.dmcda1, 2, "VLK_SQDA1") || !c.run(" DESCRIBE CURS1 INTO DESCRIPTOR :VLK_SQDA1 ; ") ||
        !c.run(" OPEN  CURS1 ; "))
        return true;
    qdb::Sqlda* da = sqlda(a.dmcda1);
    set_entry(da, 0, qdb::kChar, 8, c.at(0), c.at(16));
    set_entry(da, 1, qdb::kChar, 8, c.at(8), c.at(16));
    const int r = c.fetch(" FETCH CURS1 USING DESCRIPTOR :VLK_SQDA1 ;");
    if (r == 1) return true;
    *found = r == 0 ? 1 : 0;
    if (r == 0) std::memcpy(holder, c.at(8), 8);
    return !c.close(" CLOSE CURS1  ; ", " PURGE CURS1  ; ");
}

// A model or link held by another owner is refused with the holder's name. Two owners taking it
// at once are serialised on its key, so the second finds the first one's row.
bool held_by_another(bool link, const std::string& env8, const char* coid, const char* compref, const char* resp,
                     std::size_t resp_len, int* ier) {
    Areas& a = areas();
    std::string key = (link ? "$LOCK $EXT " : "$LOCK ") + env8;
    key.append(coid, 8).append(compref, 8);
    if (qdb::drv::lock_object_key(key, &a.dmcer1[1].primary)) {
        dmbver(&a.dmcer1[1], ier);
        return true;
    }
    int found = 0;
    char lockid[8], holder[8];
    std::memset(holder, ' ', 8);
    if (link ? link_holder(env8, coid, compref, &found, holder, ier)
             : csbrlok(env8.data(), coid, compref, &found, lockid, holder, ier, 8, 8, 8, 8, 8) != 0)
        return true;
    if (found == 0) return false;
    std::string taker;
    if (resp)
        taker.assign(resp, std::min<std::size_t>(resp_len, 8));
    else if (!database_user(taker, ier))
        return true;
    char mine[8], theirs[8];
    if (!upper8(taker, mine, ier) || !upper8(std::string_view(holder, 8), theirs, ier)) return true;
    if (std::memcmp(mine, theirs, 8) == 0) return false;
    *ier = host::post_error(kNotOwner, {fixed(std::string_view(holder, 8), 80)});
    return true;
}

// The lock row of a model (link false) or of a link, owned by the owner given or, without one,
// by the database user; a link lock is committed at once.
int take(const char* name, bool link, const char* resp, std::size_t resp_len, const char* env, std::size_t env_len,
         const char* coid, const char* compref, int* ier) {
    static host::dmtrace::Block model_block = host::dmtrace::block("CSBLOCK");
    static host::dmtrace::Block link_block = host::dmtrace::block("CSBLLNK");
    host::Bracket bracket(name, ier);
    pdsql::Trace trace(link ? link_block : model_block);
    *ier = 0;
    const auto failed = [&] { return bracket.fail() ? trace.failed(*ier) : 0; };
    char lock[8];
    dmsysi_locks(lock, 8);
    std::string table;
    const std::string env8 = fixed(std::string_view(env, env_len), 8);
    if (!qualified_table(env8, "$LOCK", &table, ier)) return failed();
    if (held_by_another(link, env8, coid, compref, resp, resp_len, ier)) {
        // A link lock's call ends its own transaction: the refusal leaves nothing of it pending.
        if (link) {
            int own = 0;
            dmbrw(&own);
        }
        return failed();
    }
    const std::string owner = resp ? "' , '" + doubled(fixed(std::string_view(resp, resp_len), 8)) + "', CURRENT TIMESTAMP) ; "
                                   : "' , USER,CURRENT TIMESTAMP) ; ";
    const std::string s = " EXECUTE IMMEDIATE INSERT INTO " + table +
                          " ($COID, $COMPID, $LOCKTYPE, $COMPREF, C_COMPNAME, C_RESPONSIBLE, C_CREATE ) VALUES ( " +
                          hex(coid) + "," + hex(lock) + ", 'U' ," + hex(compref) + ", '" +
                          fixed(link ? "$EXT" : "VELKA_MODEL", 18) + owner;
    trace.chars(4, "order", s.data(), int(std::min<std::size_t>(s.size(), 300)));
    Areas& a = areas();
    Cursor c(a.dmcer1[1], a.dmcer1[0], ier);
    if (!c.run(s)) {
        if (link) {
            int own = 0;
            dmbrw(&own);
        }
        return failed();
    }
    if (link && dmbcw(ier)) return failed();
    bracket.ok();
    return trace.ok();
}

}  // namespace
}  // namespace spaceops

using namespace spaceops;

extern "C" {

int csblock(const char* env, const char* coid, const char* compref, int* ier, std::size_t env_len, std::size_t,
            std::size_t) {
    return take("CSBLOCK", false, nullptr, 0, env, env_len, coid, compref, ier);
}

int csblck2(const char* resp, const char* env, const char* coid, const char* compref, int* ier, std::size_t resp_len,
            std::size_t env_len, std::size_t, std::size_t) {
    return take("CSBLOCK", false, resp, resp_len, env, env_len, coid, compref, ier);
}

int csbllnk(const char* env, const char* coid, const char* compref, int* ier, std::size_t env_len, std::size_t,
            std::size_t) {
    return take("CSBLLNK", true, nullptr, 0, env, env_len, coid, compref, ier);
}

int csbllk2(const char* resp, const char* env, const char* coid, const char* compref, int* ier, std::size_t resp_len,
            std::size_t env_len, std::size_t, std::size_t) {
    return take("CSBLLNK", true, resp, resp_len, env, env_len, coid, compref, ier);
}

int csbdelk(const char* env, const char* coid, const char* lockid, int* ier, std::size_t env_len, std::size_t,
            std::size_t) {
    *ier = 0;
    const std::string e = fixed(std::string_view(env, env_len), 8);
    std::string table;
    if (!qualified_table(e, "$LOCK", &table, ier)) return gueror(ier), 1;
    const std::string current = fixed(std::string(host::rtrim(e)) + ".PART_LIST", 27);
    const int one = 1;
    if (dmccev(&one, current.data(), ier, current.size())) return gueror(ier), 1;
    // The dictionary's entry is given back whatever the delete's outcome.
    const auto restore = [&] {
        int own = 0;
        dmcrev(&one, &own);
    };
    for (const char* t : {"$LOCK", "$LOCK_D"}) {
        const std::string t18 = fixed(t, 18);
        if (dmgcvu(e.data(), t18.data(), "D", ier, 8, 18, 1) == 1) return restore(), gueror(ier), 1;
    }
    *ier = 0;
    Areas& a = areas();
    put(a.dmcord, kStatementLen,
        "EXECUTE IMMEDIATE DELETE FROM " + fixed("&$VIEWD_$LOCK_D", 34) + " WHERE $COID = " + hex(coid) +
            " AND $COMPID = " + hex(lockid) + " ; ");
    if (dmexec(a.dmcord, &a.dmcer1[0], kStatementLen) == 1) {
        dmbver(&a.dmcer1[0], ier);
        restore();
        gueror(ier);
        return 1;
    }
    restore();
    return 0;
}

int csbdlok(const char* env, const char* coid, const char* compref, int* ier, std::size_t env_len, std::size_t,
            std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBDLOK");
    host::Bracket bracket("CSBDLOK", ier);
    pdsql::Trace trace(block);
    *ier = 0;
    const auto failed = [&] {
        int own = 0;
        dmbrw(&own);
        return bracket.fail() ? trace.failed(*ier) : 0;
    };
    const std::string e = fixed(std::string_view(env, env_len), 8);
    int found = 0;
    char lockid[8], owner[8];
    std::memset(owner, ' ', 8);
    if (csbrlok(e.data(), coid, compref, &found, lockid, owner, ier, 8, 8, 8, 8, 8)) return failed();
    if (found == 0) {
        bracket.ok();
        return trace.ok();
    }
    char ts[26], user[16];
    std::memset(user, 0, sizeof user);
    if (orretm(ts, user, ier, sizeof ts, sizeof user) || *ier != 0) return failed();
    const int len = std::clamp<int>(std::int16_t(host::load_be16(user)), 0, 14);
    const std::string name(user + 2, std::size_t(len));
    if (refused(fixed(name, 8), ier)) return failed();
    char upper[8];
    int up_len = 0;
    const int eight = std::min(len, 8);
    std::memset(upper, ' ', 8);
    if (kjmaju(name.data(), &eight, upper, &up_len, ier, name.size(), 8)) return failed();
    trace.chars(4, "user sgbd", upper, 8);
    trace.chars(4, "user lock", owner, 8);
    // A lock taken under the database's user holds the user as the database spells it.
    char owner_upper[8];
    int owner_len = 0;
    std::memset(owner_upper, ' ', 8);
    if (kjmaju(owner, &kEight, owner_upper, &owner_len, ier, 8, 8)) return failed();
    if (std::memcmp(upper, owner_upper, 8) != 0) {
        *ier = host::post_error(kNotOwner, {fixed(std::string_view(owner, 8), 80)});
        return failed();
    }
    if (csbdelk(e.data(), coid, lockid, ier, 8, 8, 8)) return failed();
    bracket.ok();
    return trace.ok();
}

}  // extern "C"
