// Profile selections of every row of each object: sorted on the column "$SORT_RESULT" names, or
// the models of parts filtered by representation type and by the current version's content.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/strings/trim.h"
#include "pdsqlcor/routine_trace.h"
#include "spaceops/cursor.h"
#include "spaceops/profile_selections.h"
#include "spaceops/spaceops.h"

namespace spaceops::profiles {
namespace {

const host::Bound<int(const int*, const char*, char*, int*, std::size_t, std::size_t)> dmparr{"PDVARVWS", "DMPARR"};

constexpr int kMaxItems = 10;

std::string lp(std::string_view s) {
    std::string v(s.size() + 2, ' ');
    host::store_be16(v.data(), std::uint16_t(s.size()));
    std::memcpy(v.data() + 2, s.data(), s.size());
    return v;
}

// The value of a session variable of the global pool (room characters at most), or false (the
// failure dropped).
bool variable(std::string_view name, std::size_t room, std::string* value) {
    int ier = 0;
    if (pool_variable(name, room, value, &ier)) return true;
    guerjo();
    return false;
}

std::string literal8(std::string_view s) {
    std::string out = "'";
    for (char c : fixed(s, 8)) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

}  // namespace

bool pool_variable(std::string_view name, std::size_t room, std::string* value, int* ier) {
    const std::string n = lp(name);
    std::string v(room + 2, ' ');
    const int kind = 2;
    if (dmparr(&kind, n.data(), v.data(), ier, n.size(), v.size())) return false;
    const std::size_t len = std::min<std::size_t>(host::load_be16(v.data()), room);
    *value = v.substr(2, len);
    return true;
}

}  // namespace spaceops::profiles

using namespace spaceops;
using namespace spaceops::profiles;

extern "C" {

int csbcon6(const char* env, int* ids, int* ids2, int* ids3, const int* tables, const int* columns, int* results,
            int* ier, std::size_t env_len) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBCON6");
    pdsql::Trace trace(block);
    *results = 0;
    *ier = 0;
    // The sort key: the first name of "$SORT_RESULT", found among the selected columns.
    std::string key;
    bool sorting = false;
    if (variable("$SORT_RESULT", 200, &key)) {
        key = std::string(host::rtrim(key.substr(0, key.find(','))));
        sorting = !key.empty();
    }
    int key_at = -1, key_len = 0;
    if (sorting) {
        int size = 0, n = 0;
        if (gusinf(columns, &size, &n, ier)) return trace.failed(*ier);
        std::size_t offset = 0;
        for (int j = 1; j <= n && key_at < 0; ++j) {
            ColumnEntry c;
            if (!column_entry(*columns, j, &c, ier)) return trace.failed(*ier);
            if (host::rtrim(c.name) == key) key_at = int(offset), key_len = std::max(c.length, 0);
            offset += column_room(c);
        }
        sorting = key_at >= 0;
    }
    int size = 0, count = 0;
    if (gusinf(ids, &size, &count, ier)) return trace.failed(*ier);
    std::vector<std::string> records(std::size_t(std::max(count, 0)));
    Variant v = named_variant("CSBCON6");
    v.given_lists = v.all_rows = v.need_row = true;
    v.join_from = 2;
    if (sorting)
        // A later row of the same object takes the place of the earlier.
        v.on_row = [&](const char* row, const char*, int i) {
            int row_len = 0, rows_now = 0;
            if (gusinf(results, &row_len, &rows_now, ier)) return false;
            records[std::size_t(i - 1)].assign(row, std::size_t(row_len));
            return true;
        };
    int t = *tables, c = *columns;
    if (select(v, fixed(std::string_view(env, env_len), 8), ids, nullptr, &t, &c, results, nullptr, nullptr, ier,
               &trace))
        return trace.failed(*ier);
    if (!sorting) return trace.ok();
    // The records: the row, then the object's three identifiers, sorted on the key field.
    std::vector<int> order(records.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = int(i) + 1;
    const auto field = [&](int i) {
        const std::string& r = records[std::size_t(i - 1)];
        return std::string_view(r).substr(std::min(std::size_t(key_at), r.size()), std::size_t(key_len));
    };
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return field(x) < field(y); });
    std::vector<std::array<char, 8>> first(records.size()), second(records.size()), third(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const int k = int(i) + 1;
        if (!read_sized(*ids, k, first[i].data(), 8, ier) || (*ids2 && !read_sized(*ids2, k, second[i].data(), 8, ier)) ||
            (*ids3 && !read_sized(*ids3, k, third[i].data(), 8, ier)))
            return trace.failed(*ier);
    }
    if (gusemp(ids, ier) || (*ids2 && gusemp(ids2, ier)) || (*ids3 && gusemp(ids3, ier)) || gusemp(results, ier))
        return trace.failed(*ier);
    for (int k : order) {
        const std::size_t i = std::size_t(k - 1);
        int pos = 0;
        if (guspus(ids, first[i].data(), &pos, ier) || guspus(results, records[i].data(), &pos, ier) ||
            (*ids2 && guspus(ids2, second[i].data(), &pos, ier)) || (*ids3 && guspus(ids3, third[i].data(), &pos, ier)))
            return trace.failed(*ier);
    }
    return trace.ok();
}

int csbcon7(const char* env, const int* ids, const int* tables, const int* columns, const int* nofilter, int* results,
            int* counts, int* compids, int* types, int* keys, int* ier, std::size_t env_len) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBCON7");
    pdsql::Trace trace(block);
    *results = *counts = *compids = *types = *keys = 0;
    *ier = 0;
    const std::string e = fixed(std::string_view(env, env_len), 8);
    const int eight = 8;
    if (gusini(&eight, compids, ier) || gusini(&eight, types, ier)) return trace.failed(*ier);
    int size = 0, table_count = 0, n = 0;
    TableEntry first;
    if (gusinf(tables, &size, &table_count, ier) || gusinf(ids, &size, &n, ier)) return trace.failed(*ier);
    if (table_count >= 1 && !table_entry(*tables, 1, &first, ier)) return trace.failed(*ier);
    const bool several = table_count > 1;

    // Versioned: the models of a part are those its assembly's current version lists.
    char answer[3];
    int indicator = 0;
    const int key_len = 10, answer_len = 3;
    if (csbrdec("VERSIONING", &key_len, &answer_len, answer, &indicator, ier, 10, 3)) return trace.failed(*ier);
    const bool versioned = std::string_view(answer, 3) == "YES";
    char ctx_env[8], ctx_id[8], ctx_name[20], ctx_version[8];
    bool part = false;
    if (versioned) {
        if (csbrpal(ctx_env, ctx_id, ctx_name, ctx_version, ier, 8, 8, 20, 8)) return trace.failed(*ier);
        // The first object's kind chooses the cursor for all of them.
        char id[8], kind[8], t2[8], t3[8];
        if (n > 0 && read_sized(*ids, 1, id, 8, ier)) {
            if (gdgtp1(e.data(), id, kind, t2, t3, ier, 8, 8, 8, 8, 8) == 0) part = std::string_view(kind, 8) == "PARTUI  ";
            *ier = 0;
            guerjo();
        } else if (n > 0) {
            return trace.failed(*ier);
        }
    }
    Variant v = curs1_variant();
    if (part) {
        v.cursor = "CURS2";
        v.key_label = "VLK_SQDA3";
        v.open = " OPEN CURS2 USING DESCRIPTOR :VLK_SQDA3 ; ";
        v.fetch = "FETCH CURS2 USING DESCRIPTOR :VLK_SQDA1 ; ";
        v.close = " CLOSE CURS2 ; ";
        v.purge = " PURGE CURS2  ; ";
        std::string content;
        if (!qualified_table(std::string_view(ctx_env, 8), "VERSION_CONTENT", &content, ier)) return trace.failed(*ier);
        v.exists = "EXISTS (SELECT ITEM_COMPID FROM " + content + " WHERE $COID = " + hex(ctx_id) +
                   " AND ITEM_TYPE = 1 AND VERSION_ID = " + literal8(std::string_view(ctx_version, 8)) +
                   " AND ITEM_ENV = " + literal8(e) + " AND ITEM_COID = ? AND ITEM_COMPID = A.$COMPID)";
    }
    const std::string cursor_head = "DECLARE " + v.cursor + " CURSOR FOR SELECT ";
    if (!several) v.declare = cursor_head + "$COMPID, S_TYPE_REP, ";
    else if (first.selection.find("PART_LIST") != std::string::npos) v.declare = cursor_head + "B.$COMPID,S_TYPE_REP, ";
    else v.declare = cursor_head + "A.$COMPID,S_TYPE_REP, ";
    std::string representations;
    if (*nofilter == 0 && variable("$CSB_REPRESENTATION", 256, &representations)) {
        const std::string text = lp(representations);
        char items[kMaxItems * 18];
        int count = 0, own = 0;
        const int mode = 1, max = kMaxItems;
        if (dmqlst(text.data(), &mode, &max, &count, items, &own, text.size(), 18) == 0 && count > 0) {
            v.filter = "(";
            for (int k = 0; k < count; ++k)
                v.filter += std::string(k ? " OR " : "") + (several ? "B.S_TYPE_REP = " : "S_TYPE_REP = ") +
                            literal8(std::string_view(items + 18 * k, 8));
            v.filter += ") AND ";
        }
    }
    v.given_lists = v.all_rows = v.counts = true;
    v.join_from = 2;
    v.leading = 2;
    v.on_row = [&](const char* row, const char* leading, int i) {
        int row_len = 0, count = 0, pos = 0;
        char id[8];
        return gusinf(results, &row_len, &count, ier) == 0 && read_sized(*ids, i, id, 8, ier) &&
               guspus(compids, leading, &pos, ier) == 0 && guspus(keys, id, &pos, ier) == 0 &&
               guspus(types, leading + 8, &pos, ier) == 0 && guspus(results, row, &pos, ier) == 0;
    };
    int t = *tables, c = *columns;
    if (select(v, e, ids, nullptr, &t, &c, results, counts, keys, ier, &trace)) return trace.failed(*ier);
    return trace.ok();
}

}  // extern "C"
