// Questions about the current project's assemblies and the session: whether the current session
// entry is a model of the current project, which models the project's assemblies instance, whether
// a model has a representation of a type, and which listed entries are loaded in the session.
#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/spacereq/session_entries.h"
#include "host/spacereq/spacereq.h"
#include "host/strings/strings.h"
#include "pdsqlcor/routine_trace.h"
#include "spaceops/cursor.h"
#include "spaceops/spaceops.h"

namespace spaceops {
namespace {

// csbqass posts this in two cases: the session has no current entry, or the current entry's model
// belongs to another project or environment.
constexpr int kNotOfProject = 20003;
// Counts the characters of $CONAME only. The two length bytes in front of them are extra, so the
// text starts at byte 2 of the row storage and ends at byte 28.
constexpr std::size_t kCompName = 27;

}  // namespace

}  // namespace spaceops

using namespace spaceops;

extern "C" {

// Goes from the current session entry to its model and compares the model's identifiers with those
// of the current project. csbeinl calls it first and does nothing when it fails.
int csbqass(const void*, int* ier) {
    host::Bracket bracket("CSBQASS", ier);
    *ier = 0;
    // These fields have no terminating null, so each call passes their lengths by value and the
    // comparison below uses memcmp over 8 bytes.
    char project[8], env[8];
    if (csbrpid(project, env, ier, 8, 8)) return bracket.fail();
    int entry = 0;
    if (dmzrgh(&entry, ier)) {
        // Only the code for a missing current entry is turned into kNotOfProject. Any other
        // failure of dmzrgh goes out with its own code.
        if (*ier != host::spacereq::kNoCurrentEntry) return bracket.fail();
        guerjo();
        return bracket.fail(host::post_error(kNotOfProject));
    }
    int model = 0;
    char name[8], coid[8], compid[8], model_env[8], table[18];
    double placement[12], extra = 0;
    // The order matters: dmzrgr yields the model handle that dmzrpi needs, and the short circuit
    // keeps dmzrpi from running on a handle that was not set.
    if (dmzrgr(&entry, &model, name, placement, &extra, ier, 8) ||
        dmzrpi(&model, coid, compid, model_env, table, ier, 8, 8, 8, 18))
        return bracket.fail();
    // Both must match. The same project identifier in another environment is still refused.
    if (std::memcmp(coid, project, 8) != 0 || std::memcmp(model_env, env, 8) != 0)
        return bracket.fail(host::post_error(kNotOfProject));
    return bracket.ok();
}

// Fills two new stacks of 8-byte elements from the project's VLKASS rows: refs takes $COID_REF,
// names the part of $CONAME before the first dot. DISTINCT works on the pair, so one $COID_REF can
// come back with several names.
int csbqalp(int* names, int* refs, int* ier) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBQALP");
    host::Bracket bracket("CSBQALP", ier);
    pdsql::Trace trace(block);
    *ier = 0;
    // A failed call leaves no stack with the caller.
    const auto failed = [&] {
        // Freeing reports into its own variable, so the code of the failure that led here stays in
        // *ier.
        int own = 0;
        free_stacks(names, 1, &own);
        free_stacks(refs, 1, &own);
        return bracket.fail() ? trace.failed(*ier) : 0;
    };
    *names = *refs = 0;
    const int eight = 8;
    // Both handles were zeroed before this, so failed() can tell an uncreated stack from a real
    // one when the first or second creation fails.
    if (gusini(&eight, names, ier) || gusini(&eight, refs, ier)) return failed();
    char project[8], env[8];
    if (csbrpid(project, env, ier, 8, 8)) return failed();
    std::string table;
    if (!qualified_table(fixed(std::string_view(env, 8), 8), "$EXT", &table, ier)) return failed();
    const auto read = [&] {
        Areas& a = areas();
        // The name: two length bytes and 27 characters; the identifier; one indicator each.
        Cursor c(a.dmcer1[1], a.dmcer1[0], ier, 48);
        // The steps depend on each other: the descriptor gets its label before DESCRIBE refers to
        // it by that label, and the cursor is open before the first FETCH.
        if (!c.declare("DECLARE CURS1 CURSOR FOR SELECT DISTINCT $CONAME, $COID_REF FROM " + table +
                       " WHERE $COID = " + hex(project) + " AND $TYPE = 'VLKASS' ;") ||
            !c.label(a.dmcda1, 2, "VLK_SQDA1") || !c.run("DESCRIBE CURS1 INTO DESCRIPTOR :VLK_SQDA1 ; ") ||
            !c.run(" OPEN  CURS1 ; "))
            return false;
        qdb::Sqlda* da = sqlda(a.dmcda1);
        // Done after DESCRIBE, so that FETCH uses these types, lengths and addresses. The + 1
        // selects the nullable form of a type, which goes with the indicators at bytes 40 and 42
        // of the 48.
        set_entry(da, 0, qdb::kVarchar + 1, int(kCompName), c.at(0), c.at(40));
        set_entry(da, 1, qdb::kChar + 1, 8, c.at(32), c.at(42));
        for (;;) {
            // A null column leaves its field as it was: blank it, so that no row takes the values
            // of the one before it.
            std::memset(c.at(0), 0, 2);
            std::memset(c.at(2), ' ', kCompName);
            std::memset(c.at(32), ' ', 8);
            const int r = c.fetch("FETCH CURS1 USING DESCRIPTOR :VLK_SQDA1 ;");
            // A result of 1 is an error, 2 the end of the rows; otherwise a row has been read.
            if (r == 1) return false;
            if (r == 2) break;
            int pos = 0;
            if (guspus(refs, c.at(32), &pos, ier)) return false;
            // The length is stored big-endian: bytes 00 0C give 12. The cap keeps the split inside
            // the 27 characters, and a null name has length 0 because its length bytes were
            // cleared before the fetch.
            const int len = std::min<int>(host::load_be16(c.at(0)), int(kCompName));
            const char* text = reinterpret_cast<const char*>(c.at(2));
            char before[kCompName], after[kCompName], name[8];
            int beflen = 0, aftlen = 0, found = 0, err = 0;
            const int one = 1;
            if (crksrc(text, &len, ".", &one, before, &beflen, after, &aftlen, &found, &err, std::size_t(len), 1,
                       kCompName, kCompName) ||
                err != 0)
                return refuse(err, std::string_view(text, std::size_t(len)), ier), false;
            // For ABC.1 the split gives a beflen of 3 and the name becomes ABC in an 8-character
            // field. The clamp keeps the view inside before whatever length comes back.
            put(name, 8, std::string_view(before, std::size_t(std::clamp(beflen, 0, int(kCompName)))));
            if (guspus(names, name, &pos, ier)) return false;
        }
        return c.close(" CLOSE CURS1  ; ", " PURGE CURS1  ; ");
    };
    if (!read()) return failed();
    bracket.ok();
    return trace.ok();
}

// Sets *found to 1 when at least one row of the model has the given type. A missing row is a
// normal answer: the call succeeds with *found at 0.
int csbexrp(const char* env, const char* coid, const char* reptype, int* found, int* ier, std::size_t env_len,
            std::size_t, std::size_t reptype_len) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBEXRP");
    pdsql::Trace trace(block);
    *ier = 0;
    *found = 0;
    const std::string type = fixed(std::string_view(reptype, reptype_len), 8);
    // A checked name holds no quote: it cannot end the literal it is written into.
    std::string table;
    // The type is checked before the statement is built, because it goes between quotes there.
    // coid needs no such check, as it is written in hex.
    if (refused(type, ier) ||
        !qualified_table(fixed(std::string_view(env, env_len), 8), "VELKA_MODEL", &table, ier))
        return trace.failed(*ier);
    const auto read = [&] {
        Areas& a = areas();
        // Ten bytes hold the 8 of $COMPID and a 2-byte indicator at offset 8.
        Cursor c(a.dmcer1[1], a.dmcer1[0], ier, 10);
        if (!c.declare("DECLARE CURS1 CURSOR FOR SELECT $COMPID FROM " + table + " WHERE $COID = " + hex(coid) +
                       " AND S_TYPE_REP = '" + type + "' ; ") ||
            !c.label(a.dmcda1, 1, "VLK_SQDA1") || !c.run("DESCRIBE CURS1 INTO DESCRIPTOR :VLK_SQDA1 ; ") ||
            !c.run(" OPEN  CURS1 ; "))
            return false;
        set_entry(sqlda(a.dmcda1), 0, qdb::kChar, 8, c.at(0), c.at(8));
        // One fetch is enough, since only the existence of a row counts and the value read is not
        // used.
        const int r = c.fetch("FETCH CURS1 USING DESCRIPTOR :VLK_SQDA1 ;");
        if (r == 1) return false;
        if (r == 0) *found = 1;
        return c.close(" CLOSE CURS1  ; ", " PURGE CURS1  ; ");
    };
    if (!read()) return trace.failed(*ier);
    return trace.ok();
}

// Reduces three parallel lists to the positions whose name is loaded in the session. It first
// requires, through csbqass, that the current entry is a model of the current project.
int csbeinl(const void* spare, int* names, int* b, int* c, int* ier) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBEINL");
    host::Bracket bracket("CSBEINL", ier);
    pdsql::Trace trace(block);
    *ier = 0;
    int work[4] = {0, 0, 0, 0};  // the loaded names, then the kept names, B and C
    const auto failed = [&] {
        int own = 0;
        free_stacks(work, 4, &own);
        return bracket.fail() ? trace.failed(*ier) : 0;
    };
    if (csbqass(spare, ier)) return failed();
    int size = 0, count = 0;
    // A zero handle is not queried: count stays 0 and the call ends successfully below, with b and
    // c untouched.
    if (*names != 0 && gusinf(names, &size, &count, ier)) return failed();
    if (count == 0) {
        if (!free_stacks(names, 1, ier)) return failed();
        bracket.ok();
        return trace.ok();
    }
    // The elements are read into 8-byte buffers further down, so a list with another element size
    // must be stopped here.
    if (!sized(*names, 8, ier) || !sized(*b, 8, ier) || !sized(*c, 8, ier)) return failed();
    const int eight = 8;
    if (gusini(&eight, &work[0], ier)) return failed();
    std::set<std::string> loaded;
    int entry = 0, end = 0;
    // Walks the session entries: 0 asks for the first one, each entry found is the starting point
    // for the next, and end becomes 1 after the last.
    for (int previous = 0;; previous = entry) {
        if (dmzsgr(&previous, &entry, &end, ier)) return failed();
        if (end == 1) break;
        int type = 0;
        if (dmzrg2(&entry, &type, ier)) return failed();
        // Entries of type -1 do not count as loaded, so a name that occurs only on such entries is
        // dropped from the lists.
        if (type == -1) continue;
        int model = 0, pos = 0;
        char name[8];
        double placement[12], extra = 0;
        if (dmzrgr(&entry, &model, name, placement, &extra, ier, 8) || guspus(&work[0], name, &pos, ier))
            return failed();
        // The length is given because name has no terminator. Trailing blanks are part of the key,
        // and the lookup below builds its key in the same way.
        loaded.emplace(name, 8);
    }
    for (int k = 1; k < 4; ++k)
        if (gusini(&eight, &work[k], ier)) return failed();
    int kept = 0;
    for (int i = 1; i <= count; ++i) {
        char name[8], vb[8], vc[8];
        if (!read_element(*names, i, name, ier)) return failed();
        if (!loaded.count(std::string(name, 8))) continue;
        int pos = 0;
        // b and c are read at the same index as the name, so the values of position i are kept or
        // dropped together with it.
        if (!read_element(*b, i, vb, ier) || !read_element(*c, i, vc, ier) || guspus(&work[1], name, &pos, ier) ||
            guspus(&work[2], vb, &pos, ier) || guspus(&work[3], vc, &pos, ier))
            return failed();
        ++kept;
    }
    // With nothing kept, only names is freed; b and c stay as they came in.
    if (kept == 0) {
        if (!free_stacks(names, 1, ier)) return failed();
    } else {
        // The three lists change together or not at all: a copy failing part-way puts back what
        // they held.
        int* targets[3] = {names, b, c};
        int saved[3] = {0, 0, 0};
        // Empties each target before copying into it. Called with &work[1], it takes work[1] for
        // names, work[2] for b and work[3] for c.
        const auto refill = [&](const int* from, int* err) {
            for (int k = 0; k < 3; ++k)
                if (gusemp(targets[k], err) || egcpil(&from[k], targets[k], err)) return false;
            return true;
        };
        bool ok = true;
        // All three copies must exist before refill empties the first target, otherwise there
        // would be nothing to put back.
        for (int k = 0; k < 3 && ok; ++k) ok = egcpil(targets[k], &saved[k], ier) == 0;
        if (ok && !refill(&work[1], ier)) {
            // Putting the lists back reports into its own variable, so the caller still gets the
            // code of the copy that failed.
            int own = 0;
            refill(saved, &own);
            ok = false;
        }
        int own = 0;
        free_stacks(saved, 3, &own);
        if (!ok) return failed();
    }
    if (!free_stacks(work, 4, ier)) return failed();
    bracket.ok();
    return trace.ok();
}

}  // extern "C"
