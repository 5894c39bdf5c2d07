// The user profile: the rows of the describe service's profile table for the connected user,
// loaded as symbolic variables into pool "$QLMI" when the environment's description asks for it.
#include <algorithm>
#include <cstring>
#include <string>

#include "host/arena/arena.h"
#include "host/endian.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/queries.h"
#include "qdbfront/sql/sql.h"

namespace qdb::sql {
namespace {

// Reads the connected user's profile through a cursor driven by statement text and stores each row
// as a symbolic variable. A descriptor in host storage is registered under a label, which lets the
// DESCRIBE and FETCH texts refer to it by name. dbglpr runs each statement through dbexec, passes
// every fetched pair to dbsvwr, then purges the cursor and drops the label even after a failure.
// Errors from that cleanup reach the caller's dbca only when nothing went wrong before them.
constexpr int kAttrCap = 18, kValueCap = 64;

// The descriptor area of the two columns and their values, in host storage (the descriptor holds
// the values' addresses).
struct ProfileRow {
    char da[kSqldaHead + 2 * kSqlvarSize];
    // Both buffers are laid out as VARCHAR: a two-byte length prefix, then the text, which
    // therefore starts at offset 2.
    char attr[2 + kAttrCap];
    char value[2 + kValueCap];
    char ind[2][2];
};

// The row's storage, given back on every path.
class RowStorage {
public:
    explicit RowStorage(Dbca* dbca) {
        void* p = nullptr;
        // row_ is set only when storage was obtained, so the destructor gives back nothing after a
        // failed request.
        if (take_storage(int(sizeof(ProfileRow)), &p, &handle_, dbca)) row_ = static_cast<ProfileRow*>(p);
    }
    ~RowStorage() {
        // The outcome of the release goes to a throwaway area, so it cannot overwrite the result
        // already left for the caller.
        Dbca ignored{};
        if (row_) give_storage(&handle_, &ignored);
    }
    // A copy would give the same handle back twice.
    RowStorage(const RowStorage&) = delete;
    RowStorage& operator=(const RowStorage&) = delete;
    ProfileRow* get() const { return row_; }

private:
    ProfileRow* row_ = nullptr;
    std::int32_t handle_ = 0;
};

// Writes only when the trace level is strictly above the threshold: line(2, ...) needs level 3 or
// more.
void line(int above, const std::string& s) {
    const auto& t = areas().dbtrac;
    if (t.level > above) write_list(t.unit, s);
}

}  // namespace
}  // namespace qdb::sql

using namespace qdb::sql;
using qdb::Dbca;

extern "C" {

int dbglpr(Dbca* dbca) {
    // dbexec fills two areas: success is judged on first, while the codes traced and copied to the
    // caller come from second.
    Dbca first{}, second{};
    bool problem = false;
    const auto copy_error = [&] {
        copy_dbca(dbca, &second);
        problem = true;
    };
    const auto run = [&](const std::string& s) {
        // The longest statement, the DECLARE, takes 8 + 19 + 11 + 120 + 2 = 160 characters, so its
        // closing semicolon fits in the 250. A longer query must keep within that.
        char field[250];
        qdb::put_fixed(field, sizeof field, s);
        dbexec(field, &first, &second, sizeof field);
        return int(first.dbcod) == 0;
    };
    char owner[8], table[18];
    dbcsta(owner, table, 8, 18);
    char query[120];
    qdb::put_fixed(query, sizeof query,
                   "SELECT $ATTRIBUTE, $VALUE FROM " + std::string(owner, 8) + ".$PROFILE WHERE $USERID = USER");
    line(2, "DBGLPR  : ORDRE  = " + std::string(query, sizeof query));
    char label[18];
    qdb::put_fixed(label, 18, "$QLM_DBGLPR_SQLD");
    // The name is padded to 18 characters plus one separating blank, so the next keyword can be
    // appended directly.
    const std::string cursor = "$QLM_DBGLPR_C      ";
    const auto trouble = [&](const char* what, const std::string& stmt, std::size_t shown) {
        line(2, std::string("DBGLPR  : PB ") + what + " ORDRE = " + stmt.substr(0, shown) +
                    " DBCOD =" + std::to_string(int(second.dbcod)));
    };

    RowStorage storage(dbca);
    ProfileRow* row = storage.get();
    if (!row) return 0;
    std::memset(row, 0, sizeof *row);
    auto* da = reinterpret_cast<qdb::Sqlda*>(row->da);
    std::memcpy(da->sqldaid, "SQLDA   ", 8);
    da->sqldabc = std::int32_t(sizeof row->da);
    da->sqln = 2;
    da->sqld = 2;
    const int dalen = int(sizeof row->da);
    // The label has to exist before DESCRIBE and FETCH run, since they know the descriptor only by
    // this name.
    dblabw(label, da, &dalen, &second, 18);
    if (second.dbcod != 0) {
        line(2, "DBGLPR  : PB AU LABW LABEL > " + std::string(label, 18) + "< DBCOD" + std::to_string(int(second.dbcod)));
        copy_error();
    } else {
        // Each statement is ended by its semicolon, which the executor needs to find its end.
        const std::string declare = "DECLARE " + cursor + "CURSOR FOR " + std::string(query, sizeof query) + " ;";
        const std::string describe = "DESCRIBE " + cursor + "INTO DESCRIPTOR :" + std::string(label, 18) + " ;";
        const std::string open = "OPEN $QLM_DBGLPR_C     ;";
        const std::string fetch = "FETCH " + cursor + "USING DESCRIPTOR :" + std::string(label, 18) + " ;";
        bool close_it = false;
        if (!run(declare)) {
            trouble("DECLARE", declare, 250);
            copy_error();
        } else {
            if (!run(describe)) {
                trouble("DESCRIBE", describe, 60);
                copy_error();
            } else if (!run(open)) {
                // Set after a failed OPEN too: the CLOSE is still attempted, and its own error is
                // then ignored because problem is already true.
                close_it = true;
                trouble("OPEN", open, 60);
                copy_error();
            } else {
                close_it = true;
                // Done after DESCRIBE so that these types, lengths and addresses are the ones
                // FETCH finds. sqllen counts the text only, 18 or 64, without the prefix.
                for (int i = 0; i < 2; ++i) {
                    qdb::SqlVar& v = da->var[i];
                    v.sqltype = 448;
                    v.sqllen = std::int16_t(i == 0 ? kAttrCap : kValueCap);
                    v.sqldata = host::a32(i == 0 ? row->attr : row->value);
                    v.sqlind = host::a32(row->ind[i]);
                }
                int rows = 0;
                char pool[27];
                qdb::put_fixed(pool, 27, "$QLMI");
                for (;;) {
                    // A NULL leaves its field unwritten: without this it would keep the row before.
                    std::memset(row->attr, 0, 2);
                    std::memset(row->value, 0, 2);
                    if (run(fetch)) {
                        ++rows;
                        // The clamp keeps the string inside its buffer whatever the prefix holds.
                        const int la = std::clamp(qdb::vc_prefix(row->attr), 0, kAttrCap);
                        const int lv = std::clamp(qdb::vc_prefix(row->value), 0, kValueCap);
                        const std::string att(row->attr + 2, std::size_t(la)), val(row->value + 2, std::size_t(lv));
                        line(3, "DBGLPR, FETCH : ATT >" + att + "< VAL >" + val + "<");
                        Dbca w{};
                        dbsvwr(pool, att.data(), &la, val.data(), &lv, &w, 27, att.size(), val.size());
                        if (w.dbcod != 0) {
                            line(2, "DBGLPR  : PB DBSVWR DBCOD =" + std::to_string(int(w.dbcod)));
                            // A row that cannot be stored does not stop the load: the first such
                            // failure is kept for the caller and the following rows are still
                            // tried.
                            if (!problem) {
                                copy_dbca(dbca, &w);
                                problem = true;
                            }
                        }
                        continue;
                    }
                    trouble("FETCH", fetch, 60);
                    // Code 430 ends the loop. After three rows it is the normal end and adds no
                    // error; on the very first fetch it means an empty profile, reported as 1650.
                    if (second.dbcod == 430 && rows > 0) break;
                    if (second.dbcod == 430) {
                        problem = true;
                        dberin(dbca, "LOAD USER PROFILE", 17);
                        report(dbca, "DBGLPR", 1650);
                    } else {
                        copy_error();
                    }
                    break;
                }
            }
            if (close_it) {
                const std::string close = "CLOSE $QLM_DBGLPR_C     ;";
                // run comes first in the condition, so the CLOSE is executed even when a problem
                // is already recorded; the same holds for the PURGE below.
                if (!run(close) && !problem) {
                    trouble("CLOSE", close, 60);
                    copy_error();
                }
            }
        }
        const std::string purge = "PURGE $QLM_DBGLPR_C     ;";
        if (!run(purge) && !problem) {
            trouble("PURGE", purge, 60);
            copy_error();
        }
        Dbca d{};
        // The label goes before the storage it points to, which is given back only when the
        // function returns.
        dblabd(label, &d, 18);
        if (d.dbcod != 0 && !problem) {
            line(2, "DBCLFR  : PB DROP LABEL 1  DBCOD =" + std::to_string(int(d.dbcod)));
            copy_dbca(dbca, &d);
        }
    }
    line(1, std::string("DBGLPR, SORTIE. PB ? >") + (problem ? "T" : "F") + "<");
    return 0;
}

}  // extern "C"
