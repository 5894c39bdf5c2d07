// Profile selections: the columns a selection profile names, read for a list of objects and
// handed back as fixed-width text lines, one stack element per row.
#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "pdsqlcor/routine_trace.h"
#include "spaceops/cursor.h"
#include "spaceops/profile_selections.h"
#include "spaceops/spaceops.h"

namespace spaceops::profiles {
namespace {

const host::Bound<int(const char*, int*, std::size_t)> gdienv{"PDHOSTIF", "GDIENV"};
const host::Bound<int(const int*, const int*, int*, int*)> csbprln{"PDVARVWS", "CSBPRLN"};
const host::Bound<int(const int*, const int*, char*, int*, int*, std::size_t)> csbprom{"PDVARVWS", "CSBPROM"};
const host::Bound<int(const int*, const int*, const char*, char*, int*, int*, std::size_t, std::size_t)> csbpror{
    "PDVARVWS", "CSBPROR"};
const host::Bound<int(const int*, const void*, const void*, const void*, char*, std::size_t)> csbcvt{"PDVARVWS",
                                                                                                    "CSBCVT"};

constexpr int kNoBuffer = 36, kMaxColumns = 256, kMaxTables = 26, kNoRows = 16201;
constexpr std::size_t kTypes = 0, kLengths = 1024, kIndicators = 2048;
const std::string kNotFound = "***   NOT FOUND  ***";

std::int32_t word(const unsigned char* p) { return std::int32_t(host::load_be32(p)); }

}  // namespace

bool table_entry(int tables, int i, TableEntry* t, int* ier) {
    unsigned char e[64];
    if (!read_element(tables, i, e, ier)) return false;
    t->selection.assign(reinterpret_cast<const char*>(e), 27);
    t->name.assign(reinterpret_cast<const char*>(e + 27), 27);
    t->count = word(e + 56);
    t->first = word(e + 60);
    return true;
}

bool column_entry(int columns, int i, ColumnEntry* c, int* ier) {
    unsigned char e[52];
    if (!read_element(columns, i, e, ier)) return false;
    c->name.assign(reinterpret_cast<const char*>(e), 18);
    c->length = word(e + 36);
    c->type = word(e + 44);
    return true;
}

std::size_t column_room(const ColumnEntry& c) {
    const bool varying = c.type == qdb::kVarchar || c.type == qdb::kVarchar + 1;
    return std::size_t(std::max(c.length, 0)) + (varying ? 2 : 0);
}

int select(const Variant& v, const std::string& env, const int* ids, const int* compids, int* tables, int* columns,
           int* results, int* counts, int* keys, int* ier, pdsql::Trace* trace) {
    Areas& a = areas();
    int row_table = 0;  // the row buffer, a dynamic table of the host
    bool created_lists = false;
    const auto failed = [&] {
        int own = 0;
        if (row_table) detes(&row_table, &own);
        if (!v.given_lists) {
            free_stacks(results, 1, &own);
            if (created_lists) {
                free_stacks(tables, 1, &own);
                free_stacks(columns, 1, &own);
            }
        }
        return 1;
    };
    int size = 0, n = 0;
    if (gusinf(ids, &size, &n, ier) || gdienv(env.data(), ier, 8)) return failed();
    if (trace && trace->level() >= 4)
        std::cout << "   GDIENV --> ENV_NAME : " << env << "<<\n        CSBPROF --> ENV_NAME : " << env
                  << "<<\n                --> VARPROF  : " << v.profile << "<<\n";
    if (!v.given_lists) {
        if (csbprof(env.data(), v.profile.data(), tables, columns, ier, 8, 30)) {
            *tables = *columns = 0;
            return failed();
        }
        created_lists = true;
    }
    int tsize = 0, table_count = 0, csize = 0, column_count = 0;
    if (gusinf(tables, &tsize, &table_count, ier) || gusinf(columns, &csize, &column_count, ier)) return failed();
    TableEntry first;
    if (table_count < 1 || !table_entry(*tables, 1, &first, ier)) {
        if (*ier == 0) *ier = host::post_error(kRefused, {v.profile});
        return failed();
    }
    // The selected columns: the first table's alone, or all of them.
    const int selected = v.first_table_only ? first.count : column_count;
    const int first_column = v.first_table_only ? first.first : 1;
    if (selected < 1 || selected + v.leading > kMaxColumns || table_count > kMaxTables) {
        const int one = 1, zero = 0, bad = selected;
        *ier = kRefused;
        guepar(ier, &one, &bad, &zero, nullptr, &zero, &zero, nullptr, 0);
        return failed();
    }
    if (trace && trace->level() >= 4) {
        std::cout << "TAB_NB : " << table_count << '\n';
        for (int t = 1; t <= table_count; ++t) {
            TableEntry e;
            if (!table_entry(*tables, t, &e, ier)) return failed();
            std::cout << "I : " << t << '!' << e.selection << '!' << e.name << '!' << e.count << '\n';
        }
    }
    int row_len = 0;
    if (csbprln(tables, columns, &row_len, ier)) return failed();
    if (row_len < 1) return *ier = host::post_error(kNoBuffer), failed();
    const int bytes = 0;
    int row_index = 0;
    if (altes(host::table_anchor(), &bytes, &row_len, &row_index, &row_table, ier)) {
        row_table = 0;
        guerjo();
        return *ier = host::post_error(kNoBuffer), failed();
    }
    char* row = host::table_at<char>(host::table_anchor(), row_index, 1);
    const int four = 4, eight = 8;
    if (gusini(&row_len, results, ier)) return failed();
    if (v.counts && (gusini(&four, counts, ier) || gusini(&eight, keys, ier))) return failed();

    const auto work = [&] {
        // The keys bound to the markers, the leading columns and their indicator.
        constexpr std::size_t kLeading = 16, kLeadingInd = 32;
        Cursor c(a.dmcer1[1], a.dmcer1[0], ier, 40, v.cursor);
        qdb::Sqlda* key_da = sqlda(a.dmcda2);
        const int key_vars = v.compid_key || !v.exists.empty() ? 2 : 1;
        set_head(key_da, key_vars);
        const bool compid_first = v.compid_first_of_several && !v.first_table_only && table_count > 1;
        set_entry(key_da, compid_first ? 1 : 0, qdb::kChar, 8, c.at(0), nullptr, "$COID");
        if (v.compid_key) set_entry(key_da, compid_first ? 0 : 1, qdb::kChar, 8, c.at(8), nullptr, "$COMPID");
        else if (!v.exists.empty()) set_entry(key_da, 1, qdb::kChar, 8, c.at(0), nullptr, "$COID");
        if (!c.label(a.dmcda2, key_vars, v.key_label)) return false;

        std::string head = v.declare;
        int len = int(head.size());
        put(a.dmcord, kStatementLen, head);
        if (v.first_table_only) {
            if (refused(first.selection, ier) ||
                csbpror(tables, columns, first.selection.data(), a.dmcord, &len, ier, 27, kStatementLen))
                return false;
        } else if (csbprom(tables, columns, a.dmcord, &len, ier, kStatementLen)) {
            return false;
        }
        std::string tail = v.first_table_only ? " FROM " + first.selection + " WHERE " : " WHERE ";
        std::string key;
        if (v.first_table_only || table_count == 1) {
            key = v.single_key;
        } else {
            key = v.multi_filter;
            for (int k = v.join_from; k <= table_count; ++k)
                key += std::string("A.$COID = ") + char('A' + k - 1) + ".$COID  AND ";
            key += v.multi_key;
        }
        if (!v.exists.empty()) {
            key.erase(key.find_last_of(';'));
            key += " AND " + v.exists + " ;";
        }
        tail += v.filter + key;
        len = std::clamp(len, 0, int(kStatementLen));
        if (std::size_t(len) + tail.size() > kStatementLen) {
            *ier = host::post_error(kRefused, {std::string_view(a.dmcord, std::size_t(len))});
            return false;
        }
        std::memcpy(a.dmcord + len, tail.data(), tail.size());
        std::memset(a.dmcord + len + tail.size(), ' ', kStatementLen - std::size_t(len) - tail.size());
        if (v.show_statement)
            v.show_statement(std::string_view(a.dmcord, std::size_t(len) + tail.size()));
        else if (trace && trace->level() >= 4)
            std::cout << "        <-- VCORAP  : " << std::string_view(a.dmcord, 300) << '\n';
        if (!c.declare_built()) return false;

        qdb::Sqlda* da = sqlda(a.dmcda1);
        const int vars = selected + v.leading;
        set_head(da, vars);
        if (!v.describe.empty() && (!c.label(a.dmcda1, vars, v.row_label) || !c.run(v.describe))) return false;
        for (int k = 0; k < v.leading; ++k)
            set_entry(da, k, qdb::kChar, 8, c.at(kLeading + 8 * std::size_t(k)), c.at(kLeadingInd));
        std::size_t offset = 0;
        for (int j = 0; j < selected; ++j) {
            ColumnEntry col;
            if (!column_entry(*columns, first_column + j, &col, ier)) return false;
            const int length = std::max(col.length, 0);
            const std::size_t room = column_room(col);
            if (offset + room > std::size_t(row_len)) {
                *ier = host::post_error(kNoBuffer);
                return false;
            }
            unsigned char* ind = a.csbdatt + kIndicators + 2 * std::size_t(j);
            set_entry(da, v.leading + j, col.type, length, row + offset, ind);
            host::store_be16(ind, 0);
            host::store_be32(a.csbdatt + kTypes + 4 * std::size_t(j), std::uint32_t(col.type));
            host::store_be32(a.csbdatt + kLengths + 4 * std::size_t(j), std::uint32_t(length));
            offset += room;
        }
        if (v.describe.empty() && !c.label(a.dmcda1, vars, v.row_label)) return false;
        set_head(da, vars);

        for (int i = 1; i <= n; ++i) {
            if (!read_sized(*ids, i, c.at(0), 8, ier)) return false;
            if (v.compid_key && !read_sized(*compids, i, c.at(8), 8, ier)) return false;
            if (!c.run(v.open)) return false;
            int fetched = 0;
            for (;;) {
                std::memset(row, ' ', std::size_t(row_len));
                const int r = c.fetch(v.fetch);
                if (r == 1) return false;
                if (r == 2) break;
                ++fetched;
                csbcvt(&selected, a.csbdatt + kTypes, a.csbdatt + kLengths, a.csbdatt + kIndicators, row,
                       std::size_t(row_len));
                int pos = 0;
                if (v.on_row) {
                    if (!v.on_row(row, reinterpret_cast<const char*>(c.at(kLeading)), i)) return false;
                } else if ((v.counts && guspus(keys, c.at(0), &pos, ier)) || guspus(results, row, &pos, ier)) {
                    return false;
                }
                if (!v.all_rows) break;
            }
            int pos = 0;
            if (v.need_row && fetched == 0) {
                *ier = host::post_error(kNoRows);
                return false;
            }
            if (v.counts) {
                if (!push_int(*counts, fetched, ier)) return false;
            } else if (!v.all_rows && fetched == 0) {
                std::memset(row, ' ', std::size_t(row_len));
                std::memcpy(row, kNotFound.data(), std::min(kNotFound.size(), std::size_t(row_len)));
                if (guspus(results, row, &pos, ier)) return false;
            }
            if (!c.run(v.close)) return false;
        }
        return c.purge(v.purge);
    };
    if (!work()) return failed();
    return detes(&row_table, ier) ? 1 : 0;
}

Variant curs1_variant() {
    Variant v;
    v.cursor = "CURS1";
    v.key_label = "VLK_SQDA2";
    v.row_label = "VLK_SQDA1";
    v.declare = "DECLARE CURS1 CURSOR FOR SELECT ";
    v.open = " OPEN CURS1 USING DESCRIPTOR :VLK_SQDA2 ; ";
    v.fetch = "FETCH CURS1 USING DESCRIPTOR :VLK_SQDA1 ;";
    v.close = " CLOSE CURS1  ; ";
    v.purge = " PURGE CURS1  ; ";
    return v;
}

Variant named_variant(const std::string& name) {
    Variant v;
    v.cursor = name;
    v.key_label = name + "_SQDA2";
    v.row_label = name + "_SQDA1";
    v.declare = "DECLARE " + name + " CURSOR FOR SELECT ";
    v.open = " OPEN " + name + " USING DESCRIPTOR :" + v.key_label + " ; ";
    v.fetch = "FETCH " + name + " USING DESCRIPTOR :" + v.row_label + " ;";
    v.close = " CLOSE " + name + "  ; ";
    v.purge = " PURGE " + name + "  ; ";
    return v;
}

}  // namespace spaceops::profiles

using namespace spaceops;
using namespace spaceops::profiles;

extern "C" {

int csbcon2(const char* env, const int* ids, int* results, int* tables, int* columns, int* ier, std::size_t env_len) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBCON2");
    pdsql::Trace trace(block);
    *results = *tables = *columns = 0;
    *ier = 0;
    if (*ids == 0) return trace.ok();
    static const Variant v = [] {
        Variant x = curs1_variant();
        x.profile = fixed("$RESULT_PART", 30);
        x.first_table_only = true;
        return x;
    }();
    if (select(v, fixed(std::string_view(env, env_len), 8), ids, nullptr, tables, columns, results, nullptr, nullptr,
               ier, &trace))
        return trace.failed(*ier);
    return trace.ok();
}

int csbcon3(const char* profile, const char* env, const int* ids, int* results, int* tables, int* columns, int* ier,
            std::size_t profile_len, std::size_t env_len) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBCON3");
    pdsql::Trace trace(block);
    *results = *tables = *columns = 0;
    *ier = 0;
    if (*ids == 0) return trace.ok();
    Variant v = named_variant("CSBCON3");
    v.profile = fixed(std::string_view(profile, profile_len), 30);
    v.describe = " DESCRIBE CSBCON3 INTO DESCRIPTOR :CSBCON3_SQDA1 ; ";
    if (select(v, fixed(std::string_view(env, env_len), 8), ids, nullptr, tables, columns, results, nullptr, nullptr,
               ier, &trace))
        return trace.failed(*ier);
    return trace.ok();
}

int csbcon8(const char* env, const int* ids, const int* tables, const int* columns, int* results, int* counts,
            const int* compids, int* keys, int* ier, std::size_t env_len) {
    *results = *counts = *keys = 0;
    *ier = 0;
    static const Variant v = [] {
        Variant x = curs1_variant();
        x.given_lists = x.all_rows = x.counts = x.compid_key = true;
        x.single_key = "$COID = ?  AND $COMPID= ? ; ";
        x.multi_key = " B.$COID = ? AND B.$COMPID = ? ; ";
        x.join_from = 2;
        return x;
    }();
    int t = *tables, c = *columns;
    return select(v, fixed(std::string_view(env, env_len), 8), ids, compids, &t, &c, results, counts, keys, ier,
                  nullptr);
}

}  // extern "C"
