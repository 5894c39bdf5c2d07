// The statements that set or clear six volume columns of a row, and the reference box of a part.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "host/callconv.h"
#include "host/lists/lists.h"
#include "pdsqlcor/routine_trace.h"
#include "spaceops/frame.h"
#include "spaceops/spaceops.h"

namespace spaceops {
namespace {

// Builds the SQL text that fills or nulls six columns of a row, and reads such sextets back as
// numbers. The two builders blank the caller's buffer, check the names, look for the row and then
// write an UPDATE or an INSERT; they hand the text back without running it. The two readers bind
// the key to a parameter marker, select the six columns at once and pass the fetched values and
// indicators through take_six. Columns and values are paired by position throughout, and box
// readers expect the order minimum, maximum for each axis in turn.
constexpr std::size_t kColumn = 18;

// Names lie end to end in the caller's array, len characters apart, and name k is cut or
// blank-padded to 18. With len 30, name 2 starts at offset 60 and its first 18 characters are
// taken.
std::string column(const char* columns, std::size_t len, int k) {
    return fixed(std::string_view(columns + std::size_t(k) * len, std::min(len, kColumn)), kColumn);
}

// Whether the row is there: PART_LIST and $EXT rows are taken to exist; others are looked for.
bool row_exists(const std::string& coid_hex, const std::string& compid_hex, const std::string& env,
                const std::string& table, int* ier) {
    const std::string_view t = host::rtrim(table);
    // For these two tables no select is run, so the builders below always produce an UPDATE for
    // them and never an INSERT.
    if (t == "PART_LIST" || t == "$EXT") return true;
    const std::string cond = fixed("WHERE $COID=" + coid_hex + " AND $COMPID=" + compid_hex, 256);
    const std::string col = fixed("$COMPID", kColumn), tab = fixed(table, 30);
    // The length 63 is the used part of the padded condition: 12 and 13 characters of fixed text
    // plus two literals of 19 characters each, a literal being a two-character prefix, 16 digits
    // and a closing quote.
    const int mode = 1, count = 1, len = 63, spare = 0, max = 1;
    int rows = 0, values = 0, indicators = 0;
    csbtsel(&mode, env.data(), tab.data(), col.data(), &count, cond.data(), &len, &spare, &max, &rows, &values,
            &indicators, ier, 8, tab.size(), col.size(), cond.size());
    if (rows != 1) return false;
    // The stacks of the select serve only to prove the row and are released here. The separate
    // status keeps the release from overwriting ier.
    int own = 0;
    free_stacks(&values, 1, &own);
    free_stacks(&indicators, 1, &own);
    return true;
}

}  // namespace

// Success and the answer are separate: false means that the select failed, with found false and
// ier as the select left it, while a select without rows returns true with found still false. The
// condition goes in at its full size, trailing blanks included.
bool any_row(const std::string& env, std::string_view table, const std::string& condition, bool* found, int* ier) {
    *found = false;
    const std::string col = fixed("$COMPID", kColumn), tab = fixed(table, 30);
    const int mode = 1, count = 1, len = int(condition.size()), spare = 0, max = 1;
    int rows = 0, values = 0, indicators = 0;
    if (csbtsel(&mode, env.data(), tab.data(), col.data(), &count, condition.data(), &len, &spare, &max, &rows,
                &values, &indicators, ier, 8, tab.size(), col.size(), condition.size()))
        return false;
    *ier = 0;
    if (rows > 0) {
        *found = true;
        int own = 0;
        free_stacks(&values, 1, &own);
        free_stacks(&indicators, 1, &own);
    }
    return true;
}

namespace {

// The names that go into the statement, checked; the built statement into the buffer and its end.
struct Target {
    std::string coid, compid, env, table;
    bool ok = false;
};
// The row's table and the six column names, each checked before it goes into a statement.
Target target(const char* coid, const char* compid, const char* env, const char* table, const char* columns,
              std::size_t env_len, std::size_t table_len, std::size_t column_len, int* ier) {
    // The names become part of the SQL text and cannot be bound as parameters, so a single refused
    // name ends the work with ok still false. The key literals are made last and are empty in a
    // refused target, which is why callers must test ok first.
    Target t;
    t.env = fixed(std::string_view(env, env_len), 8);
    t.table = fixed(std::string_view(table, table_len), 18);
    if (refused(t.env, ier) || refused(t.table, ier)) return t;
    for (int k = 0; k < 6; ++k)
        if (refused(column(columns, column_len, k), ier)) return t;
    t.coid = hex(coid);
    t.compid = hex(compid);
    t.ok = true;
    return t;
}

// The end is the length of the text, which is also the 1-based position of its last character,
// capped at the buffer size: 300 characters for a buffer of 512 give 300.
int finish(const std::string& s, char* statement, std::size_t statement_len, int* end) {
    put(statement, statement_len, s);
    *end = int(std::min(s.size(), statement_len));
    return 0;
}

}  // namespace
}  // namespace spaceops

using namespace spaceops;

extern "C" {

int csbbvuc(const char* coid, const char* compid, const char* env, const char* table, const char* columns,
            const double* values, char* statement, int* end, int* ier, std::size_t, std::size_t, std::size_t env_len,
            std::size_t table_len, std::size_t column_len, std::size_t statement_len) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBBVUC");
    pdsql::Trace trace(block);
    *ier = 0;
    *end = 0;
    // Blanking comes before any check, so a call that fails returns an empty statement with end 0
    // instead of text from an earlier call.
    host::pad(statement, statement_len);
    const Target t = target(coid, compid, env, table, columns, env_len, table_len, column_len, ier);
    if (!t.ok) return trace.failed(*ier);
    // E19.12 has no form for an infinity or a NaN: written, it would read back as a number.
    for (int k = 0; k < 6; ++k)
        if (!std::isfinite(values[k])) {
            refuse(0, host::rtrim(column(columns, column_len, k)), ier);
            return trace.failed(*ier);
        }
    std::string s;
    // The choice rests on the row's presence at this moment. Since the statement is run later by
    // someone else, a row added or deleted in between would make the chosen form the wrong one.
    if (row_exists(t.coid, t.compid, t.env, t.table, ier)) {
        s = "EXECUTE IMMEDIATE UPDATE " + t.env + "." + t.table + " SET ";
        // The comma goes before each item but the first, so nothing has to be trimmed before
        // WHERE. Each number is padded to 25 characters, which keeps the assignments at a constant
        // width.
        for (int k = 0; k < 6; ++k)
            s += (k ? "," : "") + column(columns, column_len, k) + "=" + fixed(e19(values[k]), 25);
        s += " WHERE $COID=" + t.coid + " AND $COMPID=" + t.compid + " ;";
    } else {
        s = "EXECUTE IMMEDIATE INSERT INTO " + t.env + "." + t.table + " ( $COID, $COMPID, ";
        // The column list and the value list must run in the same order, keys first and then k
        // from 0 to 5, because INSERT matches them by position alone.
        for (int k = 0; k < 6; ++k) s += (k ? ", " : "") + column(columns, column_len, k);
        s += " ) VALUES ( " + t.coid + ", " + t.compid;
        for (int k = 0; k < 6; ++k) s += ", " + fixed(e19(values[k]), 25);
        s += " ) ;";
    }
    finish(s, statement, statement_len, end);
    trace.ok();
    return 0;
}

int csbbvnc(const char* coid, const char* compid, const char* env, const char* table, const char* columns,
            const char* option, char* statement, int* end, int* ier, std::size_t, std::size_t, std::size_t env_len,
            std::size_t table_len, std::size_t column_len, std::size_t option_len, std::size_t statement_len) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBBVNC");
    pdsql::Trace trace(block);
    *ier = 0;
    *end = 0;
    host::pad(statement, statement_len);
    const Target t = target(coid, compid, env, table, columns, env_len, table_len, column_len, ier);
    if (!t.ok) return trace.failed(*ier);
    std::string s;
    if (row_exists(t.coid, t.compid, t.env, t.table, ier)) {
        s = "EXECUTE IMMEDIATE UPDATE " + t.env + "." + t.table + " SET ";
        // Each assignment ends in a comma here, and exactly one trailing comma must remain when
        // the loop and the optional block are done, because the last one is removed before WHERE.
        for (int k = 0; k < 6; ++k) s += column(columns, column_len, k) + "=NULL,";
        // Option 'R' counts only for an existing BOUNDING_BOX row, which is then also marked valid
        // and loses its $DATA. Each pair of steps swaps the trailing comma for a new item that
        // ends in one, so the rule on the last comma still holds.
        if (host::rtrim(t.table) == "BOUNDING_BOX" && option_len > 0 && option[0] == 'R') {
            s.pop_back();
            s += ", VALID = 'V',";
            s.pop_back();
            s += ", $DATA = NULL,";
        }
        s.pop_back();
        s += " WHERE $COID=" + t.coid + " AND $COMPID=" + t.compid + " ;";
    } else {
        // A new row gets its keys only. The columns left out take their defaults, which in SQL is
        // null unless the table declares another, and the option plays no part here.
        s = "EXECUTE IMMEDIATE INSERT INTO " + t.env + "." + t.table + " ( $COID, $COMPID ) VALUES ( " + t.coid +
            ", " + t.compid + " ) ;";
    }
    finish(s, statement, statement_len, end);
    trace.ok();
    return 0;
}

// Two sources are combined: the six items selected from the given table, and the extremes over the
// project's BOUNDING_BOX rows of a type other than 'P'. The null flag starts at 1 and drops to 0
// only when one of them yields six values without a null, so box is meaningful only when the flag
// is 0.
int csbcref(const int* mode, const char* coid, const char* env, const char* table, const char* items,
            const char* cond, const int* cond_len, double* box, int* null, int* ier, std::size_t, std::size_t env_len,
            std::size_t table_len, std::size_t item_len, std::size_t cond_size) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBCREF");
    pdsql::Trace trace(block);
    *null = 1;
    const KeyInput key({{"$COID", coid}});
    const std::string e = fixed(std::string_view(env, env_len), 8);
    // The leading text takes 15 characters, so 241 more fill the 256 of the condition exactly. A
    // negative length counts as 0, and a length beyond the caller's string is cut to that string.
    const std::size_t further = std::size_t(std::clamp(std::min(*cond_len, 241), 0, int(cond_size)));
    const std::string first_cond = fixed("WHERE $COID= ? " + std::string(cond, further), 256);
    const std::string models = fixed(std::string_view(table, std::min<std::size_t>(table_len, 18)), 30);
    std::string list;
    for (int k = 0; k < 6; ++k) list += column(items, item_len, k);
    const int six = 6, one = 1, spare = 0, len = 256, key_len = int(key.size());
    int rows = 0, values[6] = {}, indicators[6] = {};
    if (csbtsel1(mode, e.data(), models.data(), list.data(), &six, first_cond.data(), &len, &spare, &one, &rows, values,
                 indicators, ier, key.area(), &key_len, 8, models.size(), kColumn, first_cond.size(), key.size()) == 0 &&
        rows == 1) {
        bool any_null = false;
        if (!take_six(values, indicators, box, &any_null, ier)) return trace.failed(*ier);
        *null = any_null ? 1 : 0;
    }
    static const std::string recorded_items = fixed("MIN(REF_XMIN)", 18) + fixed("MAX(REF_XMAX)", 18) +
                                              fixed("MIN(REF_YMIN)", 18) + fixed("MAX(REF_YMAX)", 18) +
                                              fixed("MIN(REF_ZMIN)", 18) + fixed("MAX(REF_ZMAX)", 18);
    const std::string second_cond = fixed("WHERE $COID= ?  AND TYPE IS NOT NULL AND TYPE <> 'P'", 256);
    const std::string boxes = fixed("BOUNDING_BOX", 30);
    double recorded[6] = {};
    bool present = false;
    rows = 0;
    if (csbtsel1(mode, e.data(), boxes.data(), recorded_items.data(), &six, second_cond.data(), &len, &spare, &one,
                 &rows, values, indicators, ier, key.area(), &key_len, 8, boxes.size(), kColumn, second_cond.size(),
                 key.size()) == 0 &&
        rows == 1) {
        // An aggregate over no rows still returns one row, filled with nulls. The row count alone
        // therefore does not prove a recorded box; the null test does.
        bool any_null = false;
        if (!take_six(values, indicators, recorded, &any_null, ier)) return trace.failed(*ier);
        present = !any_null;
    }
    // Six zeros are treated as a box never filled in when there is another to merge with. Merged
    // as they stand, they would stretch an x range of 5 to 10 into 0 to 10.
    const bool all_zero = std::all_of(recorded, recorded + 6, [](double v) { return v == 0.0; });
    if (*null == 1 && present) {
        // With no box from the first source the recorded one is taken as it is, even when all its
        // values are zero.
        std::copy(recorded, recorded + 6, box);
        *null = 0;
    } else if (*null == 0 && present && !all_zero) {
        // Even positions hold minima and odd ones maxima, hence the step of two. A range of -5 to
        // 10 merged with 2 to 20 becomes -5 to 20.
        for (int k = 0; k < 6; k += 2) {
            box[k] = std::min(box[k], recorded[k]);
            box[k + 1] = std::max(box[k + 1], recorded[k + 1]);
        }
    }
    trace.ok();
    return 0;
}

int csbgetv(const int* mode, const char* coid, const char* compid, const char* env, const char* table,
            const char* columns, double* values, int* null, int* ier, std::size_t, std::size_t, std::size_t env_len,
            std::size_t table_len, std::size_t column_len) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBGETV");
    pdsql::Trace trace(block);
    *ier = 0;
    const KeyInput key({{"$COID", coid}, {"$COMPID", compid}});
    const std::string e = fixed(std::string_view(env, env_len), 8);
    const std::string t = fixed(std::string_view(table, table_len), 30);
    const std::string cond = "WHERE $COID= ? AND $COMPID= ? ";
    std::string list;
    for (int k = 0; k < 6; ++k) list += column(columns, column_len, k);
    const int six = 6, one = 1, spare = 0, len = int(cond.size()), key_len = int(key.size());
    int rows = 0, v[6] = {}, ind[6] = {};
    const int r = csbtsel1(mode, e.data(), t.data(), list.data(), &six, cond.data(), &len, &spare, &one, &rows, v, ind,
                           ier, key.area(), &key_len, 8, t.size(), kColumn, cond.size(), key.size());
    // Set before the result is tested, so a failed select or a missing row leaves six zeros and
    // the null flag at 1 instead of stale numbers.
    std::fill(values, values + 6, 0.0);
    *null = 1;
    if (r != 0 || *ier != 0) return trace.failed(*ier);
    // A missing row is no error: the call succeeds and only the null flag tells it from a row
    // whose six values are really zero.
    if (rows == 0) return trace.ok();
    bool any_null = false;
    if (!take_six(v, ind, values, &any_null, ier)) return trace.failed(*ier);
    *null = any_null ? 1 : 0;
    return trace.ok();
}

}  // extern "C"
