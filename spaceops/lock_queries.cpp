// The model locks of an environment: all of them grouped by locked object, whether given pairs
// are locked, and the locked models with their configuration rows and owners.
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "spaceops/cursor.h"
#include "spaceops/instances.h"
#include "spaceops/profile_selections.h"
#include "spaceops/spaceops.h"

namespace spaceops {
namespace {

const std::string kModelLock = "'" + fixed("VELKA_MODEL", 18) + "'";

using Id = std::array<char, 8>;

bool push(int* stack, const void* e, int* ier) {
    int pos = 0;
    return guspus(stack, e, &pos, ier) == 0;
}

// Frees the stacks of the list that exist and clears their handles.
void drop(std::initializer_list<int*> stacks) {
    int own = 0;
    for (int* s : stacks) free_stacks(s, 1, &own);
}

}  // namespace
}  // namespace spaceops

using namespace spaceops;

extern "C" {

int csbqmlo(const char* env, int* models, int* counts, int* refs, int* locks, int* owners, int* ier,
            std::size_t env_len) {
    host::Bracket bracket("CSBQMLO", ier);
    *ier = 0;
    *models = *counts = *refs = *locks = *owners = 0;
    struct Row {
        Id coid, ref, lock, owner;
    };
    std::vector<Row> rows;
    const auto failed = [&] {
        drop({models, counts, refs, locks, owners});
        return bracket.fail();
    };
    std::string table;
    if (!qualified_table(fixed(std::string_view(env, env_len), 8), "$LOCK", &table, ier)) return failed();
    const auto read = [&] {
        Areas& a = areas();
        Cursor c(a.dmcer1[1], a.dmcer1[0], ier, 34);
        if (!c.declare(" DECLARE CURS1 CURSOR FOR  SELECT  $COID , $COMPREF , $COMPID, C_RESPONSIBLE  FROM    " +
                       table + " WHERE  C_COMPNAME = " + kModelLock + ";") ||
            !c.label(a.dmcda1, 4, "VLK_SQDA1") || !c.run("DESCRIBE CURS1 INTO DESCRIPTOR :VLK_SQDA1 ; ") ||
            !c.run(" OPEN  CURS1 ; "))
            return false;
        for (int k = 0; k < 4; ++k) set_entry(sqlda(a.dmcda1), k, qdb::kChar, 8, c.at(8 * std::size_t(k)), c.at(32));
        for (;;) {
            const int r = c.fetch("FETCH CURS1 USING DESCRIPTOR :VLK_SQDA1 ;");
            if (r == 1) return false;
            if (r == 2) break;
            Row row;
            std::memcpy(row.coid.data(), c.at(0), 8);
            std::memcpy(row.ref.data(), c.at(8), 8);
            std::memcpy(row.lock.data(), c.at(16), 8);
            std::memcpy(row.owner.data(), c.at(24), 8);
            rows.push_back(row);
        }
        return c.close(" CLOSE CURS1  ; ", " PURGE CURS1  ; ");
    };
    if (!read()) return failed();
    if (rows.empty()) return bracket.ok();
    // The rows of each object together, the objects in the order of their first row; grouped
    // through an index so that the cost stays linear in the number of locks.
    std::map<Id, std::size_t> group_of;
    std::vector<std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto [it, fresh] = group_of.emplace(rows[i].coid, groups.size());
        if (fresh) groups.emplace_back();
        groups[it->second].push_back(i);
    }
    const int four = 4, eight = 8;
    if (gusini(&four, counts, ier) || gusini(&eight, models, ier) || gusini(&eight, refs, ier) ||
        gusini(&eight, locks, ier) || gusini(&eight, owners, ier))
        return failed();
    for (const auto& g : groups) {
        if (!push(models, rows[g.front()].coid.data(), ier)) return failed();
        for (std::size_t i : g)
            if (!push(refs, rows[i].ref.data(), ier) || !push(locks, rows[i].lock.data(), ier) ||
                !push(owners, rows[i].owner.data(), ier))
                return failed();
        if (!push_int(*counts, int(g.size()), ier)) return failed();
    }
    return bracket.ok();
}

int csbqlo1(const char* env, const int* coids, const int* comprefs, int* found, int* lockids, int* owners, int* ier,
            std::size_t env_len) {
    host::Bracket bracket("CSBQLO1", ier);
    *ier = 0;
    const int four = 4, eight = 8;
    if (*found == 0 && (gusini(&four, found, ier) || gusini(&eight, lockids, ier) || gusini(&eight, owners, ier)))
        return bracket.fail();
    // Stacks handed in to append to take elements of the sizes pushed, no wider.
    if (!sized(*found, 4, ier) || !sized(*lockids, 8, ier) || !sized(*owners, 8, ier)) return bracket.fail();
    int size = 0, n = 0;
    if (gusinf(coids, &size, &n, ier)) return bracket.fail();
    std::string table;
    if (!qualified_table(fixed(std::string_view(env, env_len), 8), "$LOCK", &table, ier)) return bracket.fail();
    const auto query = [&] {
        Areas& a = areas();
        // The pair bound to the markers, then the fetched lock row and owner and their indicator.
        Cursor c(a.dmcer1[1], a.dmcer1[0], ier, 34);
        qdb::Sqlda* key = sqlda(a.dmcda2);
        set_head(key, 2);
        set_entry(key, 0, qdb::kChar, 8, c.at(0), nullptr, "$COID");
        set_entry(key, 1, qdb::kChar, 8, c.at(8), nullptr, "$COMPREF");
        if (!c.label(a.dmcda2, 2, "VLK_SQDA2") ||
            !c.declare(" DECLARE CURS1 CURSOR FOR SELECT $COMPID, C_RESPONSIBLE FROM " + table +
                       " WHERE  $COID =  ?  AND    C_COMPNAME = " + kModelLock + " AND    $COMPREF = ? ;") ||
            !c.label(a.dmcda1, 2, "VLK_SQDA1") || !c.run("DESCRIBE CURS1 INTO DESCRIPTOR :VLK_SQDA1 ; "))
            return false;
        set_entry(sqlda(a.dmcda1), 0, qdb::kChar, 8, c.at(16), c.at(32));
        set_entry(sqlda(a.dmcda1), 1, qdb::kChar, 8, c.at(24), c.at(32));
        for (int i = 1; i <= n; ++i) {
            if (!read_sized(*coids, i, c.at(0), 8, ier) || !read_sized(*comprefs, i, c.at(8), 8, ier) ||
                !c.run("OPEN CURS1 USING DESCRIPTOR :VLK_SQDA2 ; "))
                return false;
            const int r = c.fetch("FETCH CURS1 USING DESCRIPTOR :VLK_SQDA1 ;");
            if (r == 1) return false;
            if (!push_int(*found, r == 0 ? 1 : 0, ier)) return false;
            if (r == 0 && (!push(lockids, c.at(16), ier) || !push(owners, c.at(24), ier))) return false;
            if (!c.run("CLOSE CURS1  ; ")) return false;
        }
        return c.purge("PURGE CURS1  ; ");
    };
    return query() ? bracket.ok() : bracket.fail();
}

int csblmlo(const char* env, int* tables, int* columns, int* rows, int* models, int* counts, int* locks, int* ier,
            std::size_t env_len) {
    host::Bracket bracket("CSBLMLO", ier);
    *ier = 0;
    *rows = *models = *counts = *locks = 0;
    const std::string e = fixed(std::string_view(env, env_len), 8);
    int q_models = 0, q_counts = 0, q_refs = 0, q_locks = 0, q_owners = 0, inst = 0;
    int c_rows = 0, c_counts = 0, c_compids = 0, c_types = 0, c_keys = 0;
    const auto work = {&q_models, &q_counts, &q_refs, &q_locks, &q_owners, &inst,
                       &c_rows,   &c_counts, &c_compids, &c_types, &c_keys};
    const auto failed = [&] {
        for (int* s : work) drop({s});
        drop({rows, models, counts, locks});
        return bracket.fail();
    };
    if (csbqmlo(e.data(), &q_models, &q_counts, &q_refs, &q_locks, &q_owners, ier, 8)) return failed();
    if (q_models == 0) return bracket.ok();
    const std::string profile = fixed("$RESULT_MODEL", 30);
    const int nofilter = 1;
    if (csbtsti(e.data(), &q_models, &inst, ier) ||
        profiles::csbprof(e.data(), profile.data(), tables, columns, ier, 8, 30) ||
        csbcon7(e.data(), &inst, tables, columns, &nofilter, &c_rows, &c_counts, &c_compids, &c_types, &c_keys, ier, 8))
        return failed();

    // The locks of each locked model: where they start among the lock stacks, and how many.
    int size = 0, n_models = 0, n_inst = 0, row_size = 0, n_rows = 0;
    if (gusinf(&q_models, &size, &n_models, ier) || gusinf(&inst, &size, &n_inst, ier) ||
        gusinf(&c_rows, &row_size, &n_rows, ier))
        return failed();
    std::map<Id, std::pair<int, int>> locks_of;
    for (int m = 1, first = 1; m <= n_models; ++m) {
        Id id;
        int k = 0;
        if (!read_element(q_models, m, id.data(), ier) || !read_int(q_counts, m, &k, ier)) return failed();
        locks_of.emplace(id, std::pair{first, k});
        first += k;
    }
    const int combined = row_size + 8;
    if (gusini(&combined, rows, ier)) return failed();
    const int four = 4, eight = 8;
    if (gusini(&eight, models, ier) || gusini(&four, counts, ier) || gusini(&eight, locks, ier)) return failed();
    std::string row(std::size_t(combined), ' ');
    for (int x = 1, cursor = 1; x <= n_inst; ++x) {
        Id model;
        int c = 0;
        if (!read_element(inst, x, model.data(), ier) || !read_int(c_counts, x, &c, ier)) return failed();
        const auto it = locks_of.find(model);
        // The rows a lock names, each with the first lock that names it, grouped by their type in
        // the order of its first appearance.
        struct Match {
            std::string row;
            Id lock;
        };
        std::vector<std::pair<Id, std::vector<Match>>> by_type;
        for (int r = cursor; r < cursor + c && it != locks_of.end(); ++r) {
            Id compid, type;
            if (!read_element(c_compids, r, compid.data(), ier) || !read_element(c_types, r, type.data(), ier) ||
                !read_element(c_rows, r, row.data(), ier))
                return failed();
            for (int l = it->second.first; l < it->second.first + it->second.second; ++l) {
                Id ref, owner, lock;
                if (!read_element(q_refs, l, ref.data(), ier)) return failed();
                if (ref != compid) continue;
                if (!read_element(q_owners, l, owner.data(), ier) || !read_element(q_locks, l, lock.data(), ier))
                    return failed();
                std::memcpy(row.data() + row_size, owner.data(), 8);
                auto g = std::find_if(by_type.begin(), by_type.end(), [&](const auto& t) { return t.first == type; });
                if (g == by_type.end()) g = by_type.insert(by_type.end(), {type, {}});
                g->second.push_back({row, lock});
                break;
            }
        }
        for (const auto& [type, matches] : by_type) {
            for (const Match& m : matches)
                if (!push(rows, m.row.data(), ier) || !push(locks, m.lock.data(), ier)) return failed();
            if (!push(models, model.data(), ier) || !push_int(*counts, int(matches.size()), ier)) return failed();
        }
        cursor += c;
    }
    // The owner as one more table and column of the profile.
    int n_columns = 0;
    if (gusinf(columns, &size, &n_columns, ier)) return failed();
    unsigned char table_entry[64], column_entry[52];
    std::memset(table_entry, ' ', sizeof table_entry);
    std::memcpy(table_entry, "$LOCK", 5);
    table_entry[54] = table_entry[55] = 0;
    host::store_be32(table_entry + 56, 1);
    host::store_be32(table_entry + 60, std::uint32_t(n_columns + 1));
    std::memset(column_entry, ' ', 36);
    std::memcpy(column_entry, "LOCK", 4);
    host::store_be32(column_entry + 36, 8);
    host::store_be32(column_entry + 40, 8);
    host::store_be32(column_entry + 44, qdb::kChar);
    host::store_be32(column_entry + 48, 0);
    if (!push(tables, table_entry, ier) || !push(columns, column_entry, ier)) return failed();
    for (int* s : work) drop({s});
    return bracket.ok();
}

}  // extern "C"
