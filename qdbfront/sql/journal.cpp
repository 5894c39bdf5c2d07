// The cursor journal (a repeated FETCH is replayed without analysis) and the purge of cursors and
// prepared statements.
#include <cstring>

#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"

namespace {

using qdb::Dbca;
using qdb::sql::sa;

// Number 2 picks the second journal slot; every other number, 0 included, falls to the first.
qdb::sql::JournalSlot& slot(const int* n) { return sa().journal[*n == 2 ? 1 : 0]; }

}  // namespace

extern "C" {

// Compares exactly 80 characters, so the caller must supply that many whatever the length of the
// statement. A match answers 1 for kind 'F' and 2 for any other kind.
int dbdjuq(const int* n, const char* stmt, int* found, int* answer, std::size_t) {
    const auto& j = slot(n);
    if (std::memcmp(j.stmt, stmt, 80) != 0) {
        *found = *answer = 0;
        return 0;
    }
    *found = 1;
    *answer = j.kind == 'F' ? 1 : 2;
    return 0;
}

int dbdjui(const int* n) {
    auto& j = slot(n);
    j.flag = ' ';
    std::memset(j.label, ' ', 18);
    j.subst = ' ';
    j.kind = 'A';
    j.number = 0;
    std::memset(j.stmt, ' ', 80);
    return 0;
}

// Fills the statement text and the substitution mark only. Kind, flag, label and number keep their
// earlier values until dbdjuw sets them, and dbdjuq draws its answer from that kind.
int dbdjuo(const int* n, const char* stmt, const int* subst, std::size_t) {
    auto& j = slot(n);
    j.subst = *subst ? 'Y' : 'N';
    std::memcpy(j.stmt, stmt, 80);
    return 0;
}

int dbdjuw(const int* n, const char* kind, const char* flag, const char* label, const int* number, std::size_t,
           std::size_t, std::size_t) {
    auto& j = slot(n);
    j.kind = *kind;
    j.flag = *flag;
    std::memcpy(j.label, label, 18);
    j.number = *number;
    return 0;
}

// Any flag but 'N' counts as a label, so the blank flag left by dbdjui gives found = 1 with a
// blank label. The number is handed back in both cases.
int dbdjur(const int* n, const char*, int* found, char* label, int* number, std::size_t, std::size_t) {
    const auto& j = slot(n);
    if (j.flag != 'N') {
        *found = 1;
        std::memcpy(label, j.label, 18);
    } else {
        *found = 0;
        std::memset(label, ' ', 18);
    }
    *number = j.number;
    return 0;
}

// Releases what a cursor slot holds, then resets it. A number outside 0..50 is ignored with irc 0.
// The cursor's state is not looked at here, so a caller that must spare open cursors tests it
// first, as dbpurg does.
int dbpuge(const int* numcur, int* irc, Dbca* dbca) {
    *irc = 0;
    const int n = *numcur;
    if (n < 0 || n > qdb::sql::kMaxCursor) return 0;
    auto& s = sa().cursors.slot[n];
    if (s.cedbso == 'Y') {
        std::int32_t* handles[4] = {&s.stmt_handle, &s.cor_before.handle, &s.cor_after.handle, nullptr};
        // The descriptor area is released for operation types 'I' and 'U' only; otherwise the
        // fourth entry stays null and the loop skips it.
        if (s.optype == 'I' || s.optype == 'U') handles[3] = &s.da_handle;
        for (std::int32_t* h : handles) {
            if (!h || *h == 0 || std::uint32_t(*h) == 0x40404054u) continue;
            // A spare area: the release must not clear an error that the main area holds.
            Dbca& spare = sa().exec_work;
            qdb::sql::give_storage(h, &spare);
            // A failure does not stop the loop: the remaining handles are still tried, irc stays
            // -8 and dbca ends up with the last failure.
            if (spare.dbcod != 0) {
                *irc = -8;
                qdb::sql::copy_dbca(dbca, &spare);
            }
        }
    }
    // Must follow the loop, which reads the handles out of this slot.
    qdb::sql::reset_slot(s);
    if (n < 50) sa().lf_state[n] = 0;  // number 50 has no word of its own
    return 0;
}

// Expects the token table to hold the analysis of this same stmt. The answer is always 0; errors
// go to the secondary area.
int dbpurg(const char* stmt) {
    using namespace qdb::sql;
    const auto& t = sa().tokens;
    Dbca& s2 = sa().secondary;
    char name[18];
    std::memset(name, ' ', 18);
    // State 1 awaits PURGE, 2 a scope word or the name, 3 the name, 4 nothing more. PURGE LOCAL C1
    // runs 1, 2, 3, 4; a further token fits no branch and is reported by dbe105.
    int k = 1, state = 1;
    for (; k <= t.count; ++k) {
        const int kind = t.kind[k - 1];
        if (state == 1 && kind == kwPurge) state = 2;
        else if (state == 2 && (kind == kwLocal || kind == kwGlobal)) state = 3;
        else if ((state == 2 || state == 3) && kind == kName) {
            if (!take_name("DBPURG", token_text(stmt, k), 18, name, &s2)) return 0;
            state = 4;
        } else {
            dbe105(t.start, t.len, &k, stmt, "DBPURG", 2 + kWorkCap, 6);
            return 0;
        }
    }
    if (state != 3 && state != 4) return dbe106("DBPURG", 6), 0;
    int n = 0;
    char st = ' ', op = ' ';
    find_cursor(name, &n, &st, &op);
    if (st == ' ') return report(&s2, "DBPURG", 944, {std::string_view(name, 18)}), 0;
    if (st == 'O') return report(&s2, "DBPURG", 950, {std::string_view(name, 18)}), 0;
    int irc = 0;
    dbpuge(&n, &irc, &s2);
    return 0;
}

}  // extern "C"
