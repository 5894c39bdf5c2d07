// Versions of a space-request object: a new VERSION row made the current version of the session's
// assembly context, with the content rows of its basis version copied into it.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/dbdriver/driver.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "host/spacereq/tasks.h"
#include "spaceops/cursor.h"
#include "spaceops/spaceops.h"

namespace spaceops {
namespace {

const host::Bound<int(char*, std::size_t)> dmsysi_versions{"PDSQLCOR", "DMSYSI"};
constexpr int kNoBasis = 20706, kVersionStands = 101063, kEmptyColumn = 101064;
constexpr std::size_t kInsertLen = 8192;

// A text as a string literal: between quotes, each quote in it doubled.
std::string literal(std::string_view s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// The buffer of the content insert, in host storage as every statement text handed on.
char* insert_buffer() {
    static char* b = [] {
        const host::A32 a = host::arena_alloc(kInsertLen);
        if (!a) host::trap("SPACEOPS version insert buffer");
        return host::ptr_as<char>(a);
    }();
    return b;
}

struct Item {
    char coid[8], compid[8], env[8], info[8];
    int type = 0;
};

}  // namespace
}  // namespace spaceops

using namespace spaceops;

extern "C" {

int csbins(const char* prefix, const int* plen, const char* coid, const char* compid, const char* version,
           const int* itemtype, const char* itemcompid, const char* itemenv, const char* itemcoid, const char* iteminfo,
           void* dbca, std::size_t prefix_len, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
           std::size_t, std::size_t) {
    const std::size_t l = std::size_t(std::clamp(*plen, 0, 8180));
    // The stored item type is four characters wide: a wider one is not written as another.
    if (*itemtype < -999 || *itemtype > 9999) return 1;
    char type[8];
    std::snprintf(type, sizeof type, "%4d", *itemtype);
    // The item's environment and information go between quotes: a quote in them is doubled.
    const std::string s = "INSERT INTO " + std::string(prefix, std::min(l, prefix_len)) +
                          ".VERSION_CONTENT ($COID,$COMPID,VERSION_ID,ITEM_TYPE,ITEM_COMPID,ITEM_ENV,ITEM_COID,"
                          "ITEM_INFO) VALUES (" +
                          hex(coid) + "," + hex(compid) + "," + hex(version) + "," + fixed(type, 20) + "," +
                          hex(itemcompid) + "," + literal(std::string_view(itemenv, 8)) + "," + hex(itemcoid) + "," +
                          literal(std::string_view(iteminfo, 8)) + ");";
    char* b = insert_buffer();
    put(b, kInsertLen, s);
    return dmexec(b, dbca, kInsertLen) == 1 ? 1 : 0;
}

int csbcnv(const int* based_on, const char* coid, const char* newid, const char* description, const char* basis,
           void* dbca, int* ier, std::size_t, std::size_t newid_len, std::size_t description_len,
           std::size_t basis_len) {
    *ier = 0;
    auto* pair = static_cast<Pair*>(dbca);
    char compid[8];
    dmsysi_versions(compid, 8);
    const std::string coid_hex = hex(coid);
    char env_field[8], master[18];
    int flag = 0;
    // Without the master environment there is no version to write: a failure, not a commit.
    if (csbrmst(env_field, master, &flag, ier, 8, 18)) return 1;
    const std::string env(host::rtrim(std::string_view(env_field, 8)));
    const std::string desc(host::rtrim(std::string_view(description, std::min<std::size_t>(description_len, 80))));
    std::string version_table, content_table;
    if (!qualified_table(env, "VERSION", &version_table, ier) ||
        !qualified_table(env, "VERSION_CONTENT", &content_table, ier))
        return 1;
    Areas& a = areas();
    // Identifiers shorter than eight characters are blank-padded, never read past.
    const std::string basis_text = fixed(std::string_view(basis, basis_len), 8),
                      new_text = fixed(std::string_view(newid, newid_len), 8);
    // 0 when the object has a version of the identifier, 2 when it has none, 1 when the look failed.
    const auto version_of = [&](const std::string& identifier) {
        Cursor c(*pair, a.dmcer1[0], ier, 8, "PBICURS");
        if (!c.declare("DECLARE PBICURS CURSOR FOR SELECT $COID FROM " + version_table + " WHERE $COID = " + coid_hex +
                       " AND IDENTIFIER = " + literal(identifier) + " ;") ||
            !c.label(a.sqlda6, 1, "DBA1", true) || !c.run("DESCRIBE PBICURS INTO DESCRIPTOR :DBA1;"))
            return 1;
        set_entry(sqlda(a.sqlda6), 0, qdb::kChar, 8, c.at(0), nullptr);
        if (!c.run("OPEN PBICURS;")) return 1;
        const int r = c.fetch("FETCH PBICURS USING DESCRIPTOR :DBA1;");
        if (r == 1) return 1;
        if (!c.close("CLOSE PBICURS;", "PURGE PBICURS;")) return 1;
        return r;
    };
    if (*based_on != 0) {
        const int r = version_of(basis_text);
        if (r == 1) return 1;
        if (r == 2) return *ier = host::post_error(kNoBasis), 1;
    }
    // A second version of one identifier would take the first one's content as its own. Two calls
    // for one new version at once are serialised on its key from the look on, so the second finds
    // the first one's row.
    {
        std::string key = "VERSION " + env + ' ';
        key.append(coid, 8).append(new_text);
        if (qdb::drv::lock_object_key(key, &a.dmcer1[1].primary)) return dmbver(&a.dmcer1[1], ier), 1;
        const int r = version_of(new_text);
        if (r == 1) return 1;
        if (r == 0) return *ier = host::post_error(kVersionStands, {std::string(host::rtrim(new_text))}), 1;
    }
    // The basis rows are read in full before anything is written: a row that cannot be copied
    // leaves no version behind, and the cursor never meets a row of its own copy.
    std::vector<Item> items;
    if (*based_on != 0) {
        Cursor c(*pair, a.dmcer1[0], ier, 48 + 12, "PBICURS");
        if (!c.declare("DECLARE PBICURS CURSOR FOR SELECT $COID, ITEM_TYPE, ITEM_COMPID, ITEM_ENV, ITEM_COID, "
                       "ITEM_INFO FROM " + content_table + " WHERE $COID = " + coid_hex + " AND VERSION_ID = " +
                       literal(basis_text) + " ;") ||
            !c.label(a.sqlda6, 6, "DBA1", true) || !c.run("DESCRIBE PBICURS INTO DESCRIPTOR :DBA1;"))
            return 1;
        qdb::Sqlda* da = sqlda(a.sqlda6);
        const auto indicator = [&](int k) { return c.at(48 + 2 * std::size_t(k)); };
        set_entry(da, 0, qdb::kChar, 8, c.at(0), indicator(0));
        set_entry(da, 1, qdb::kInteger, 4, c.at(8), indicator(1));
        for (int k = 2; k < 6; ++k) set_entry(da, k, qdb::kChar, 8, c.at(8 * std::size_t(k)), indicator(k));
        if (!c.run("OPEN PBICURS;")) return 1;
        static constexpr const char* kContentColumns[6] = {"$COID",    "ITEM_TYPE", "ITEM_COMPID",
                                                           "ITEM_ENV", "ITEM_COID", "ITEM_INFO"};
        for (;;) {
            for (int k = 0; k < 6; ++k) std::memset(indicator(k), 0, 2);
            const int r = c.fetch("FETCH PBICURS USING DESCRIPTOR :DBA1;");
            if (r == 1) return 1;
            if (r == 2) break;
            for (int k = 0; k < 6; ++k)
                if (std::int16_t(host::load_be16(indicator(k))) < 0) {
                    *ier = host::post_error(kEmptyColumn, {kContentColumns[k]});
                    return 1;
                }
            Item it;
            it.type = std::int32_t(host::load_be32(c.at(8)));
            std::memcpy(it.compid, c.at(16), 8);
            std::memcpy(it.env, c.at(24), 8);
            std::memcpy(it.coid, c.at(32), 8);
            std::memcpy(it.info, c.at(40), 8);
            if (it.type < -999 || it.type > 9999) {
                refuse(0, std::to_string(it.type), ier);
                return 1;
            }
            items.push_back(it);
        }
        if (!c.close("CLOSE PBICURS;", "PURGE PBICURS;")) return 1;
    }
    char names[10 * 18];
    int count = 0;
    const int two = 2, ten = 10;
    if (gddesc(env.data(), "VERSION", "C_", &two, &ten, names, &count, ier, env.size(), 7, 2, sizeof names)) return 1;
    const auto has = [&](std::string_view n) {
        for (int i = 0; i < count; ++i)
            if (host::rtrim(std::string_view(names + 18 * i, 18)) == n) return true;
        return false;
    };
    std::string columns = "$COID,$COMPID,DESCRIPTION,BASED_ON_VERSION,IDENTIFIER", values;
    values = coid_hex + "," + hex(compid) + "," + literal(desc) + "," + literal(basis_text) + "," + literal(new_text);
    for (const auto& [column, value] : {std::pair<const char*, const char*>{"C_RESPONSIBLE", "USER"},
                                        {"C_CREATE", "CURRENT TIMESTAMP"},
                                        {"C_CREATE_USER", "USER"}})
        if (has(column)) columns += std::string(",") + column, values += std::string(",") + value;

    char ctx_env[8], ctx_id[8], ctx_name[20], ctx_version[8];
    if (csbrpal(ctx_env, ctx_id, ctx_name, ctx_version, ier, 8, 8, 20, 8) ||
        csbwcp2(ctx_id, ctx_env, ctx_name, new_text.data(), ier, 8, 8, 20, 8))
        return 1;
    {
        Cursor c(*pair, a.dmcer1[0], ier);
        if (!c.run("INSERT INTO " + version_table + " (" + columns + ") VALUES (" + values + ") ;")) return 1;
    }
    if (*based_on != 0) {
        const int env_len = int(env.size());
        for (const Item& it : items) {
            char row[8];
            dmsysi_versions(row, 8);
            if (csbins(env.data(), &env_len, coid, row, new_text.data(), &it.type, it.compid, it.env, it.coid, it.info, dbca,
                       env.size(), 8, 8, 8, 8, 8, 8, 8)) {
                dmbver(pair, ier);
                return 1;
            }
        }
    }
    Cursor c(*pair, a.dmcer1[0], ier);
    return c.run("COMMIT WORK;") ? 0 : 1;
}

}  // extern "C"
