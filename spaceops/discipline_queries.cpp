// Queries over the $EXT rows of the current project: the assembly instances of given disciplines
// (or of none), the instances of given parts, and whether a discipline has links.
#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/spacereq/session_entries.h"
#include "host/spacereq/spacereq.h"
#include "pdsqlcor/routine_trace.h"
#include "spaceops/cursor.h"
#include "spaceops/instances.h"
#include "spaceops/spaceops.h"

namespace spaceops {
namespace {

bool create8(std::initializer_list<int*> stacks, int* ier) {
    const int eight = 8;
    for (int* s : stacks) {
        *s = 0;
        if (gusini(&eight, s, ier)) return false;
    }
    return true;
}
void drop(std::initializer_list<int*> stacks) {
    int own = 0;
    for (int* s : stacks) free_stacks(s, 1, &own);
}

// The start of an instance's name: what stands before the first point among its first nine
// characters (eight at most), else its first eight characters; blank-padded.
std::string name_start(std::string_view name) {
    const std::size_t dot = name.substr(0, 9).find('.');
    return fixed(name.substr(0, dot == std::string_view::npos ? 8 : std::min<std::size_t>(dot, 8)), 8);
}

}  // namespace
}  // namespace spaceops

using namespace spaceops;

extern "C" {

int csbqdis(const int* discs, const int* unassigned, int* instances, int* names, int* parts, int* ier) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBQDIS");
    host::Bracket bracket("CSBQDIS ", ier);
    pdsql::Trace trace(block);
    *ier = 0;
    const auto failed = [&] {
        drop({instances, names, parts});
        return bracket.fail() ? trace.failed(*ier) : 0;
    };
    if (!create8({instances, names, parts}, ier)) return failed();
    // 1: of the disciplines; 2: of the disciplines or of none; 3: of none.
    const bool given = *discs != 0;
    const int which = given && *unassigned == 0 ? 1 : given && *unassigned == 1 ? 2 : !given && *unassigned == 1 ? 3 : 0;
    char project[8], env[8];
    if (csbrpid(project, env, ier, 8, 8)) return failed();
    // The environment stands in its full 8 characters before the point; checked as a name, since
    // it goes into the text.
    const std::string e8(env, 8);
    if (refused(e8, ier)) return failed();
    const std::string table = e8 + "." + fixed("$EXT", 18), p = hex(project);
    const std::string linked = " SELECT $COID_REF FROM " + table + " WHERE $COID = " + p + " AND $TYPE = 'CSBDISCI' ";
    std::string s = "DECLARE CURS1 CURSOR FOR SELECT $COID_REF, $COMPID, $CONAME FROM " + table + " WHERE $COID = " +
                    p + " AND $TYPE = 'VLKASS' ";
    switch (which) {
    case 1:
        s += "  AND $COID_REF IN  (" + linked + " AND $COMPID_FATHER = ? ) ; ";
        break;
    case 2:
        s += "  AND ( $COID_REF IN  (" + linked + " AND $COMPID_FATHER = ? )   OR $COID_REF NOT IN  (" + linked +
             ")) ;";
        break;
    case 3:
        s += "  AND $COID_REF NOT IN  (" + linked + ") ;";
        break;
    default:
        break;
    }
    if (trace.level() >= 4) std::cout << "          VCORAP = " << s.substr(0, 400) << '\n';

    int rows = 0, passes = 0;
    const auto query = [&] {
        Areas& a = areas();
        // The bound discipline, the fetched row (29 bytes for the name: its length, then the text)
        // and the shared indicator.
        constexpr std::size_t kRef = 8, kCompid = 16, kName = 24, kInd = 54;
        Cursor c(a.dmcer1[1], a.dmcer1[0], ier, 56);
        if (!c.declare(s) || !c.label(a.dmcda1, 3, "VLK_SQDA1") ||
            !c.run("DESCRIBE CURS1 INTO DESCRIPTOR :VLK_SQDA1 ; "))
            return false;
        qdb::Sqlda* da = sqlda(a.dmcda1);
        // A name described as fixed-width text comes without its length word.
        const int name_type = da->var[2].sqltype;
        const bool varying = name_type == qdb::kVarchar || name_type == qdb::kVarchar + 1;
        set_entry(da, 0, qdb::kChar, 8, c.at(kRef), c.at(kInd));
        set_entry(da, 1, qdb::kChar, 8, c.at(kCompid), c.at(kInd));
        set_entry(da, 2, varying ? name_type : qdb::kChar, 27, c.at(varying ? kName : kName + 2), c.at(kInd));
        const auto fetch_all = [&] {
            for (;;) {
                std::memset(c.at(kName), ' ', 29);
                if (!varying) host::store_be16(c.at(kName), 27);
                const int r = c.fetch("FETCH CURS1 USING DESCRIPTOR :VLK_SQDA1 ;");
                if (r == 1) return false;
                if (r == 2) return true;
                const std::size_t len = std::min<std::size_t>(host::load_be16(c.at(kName)), 27);
                const std::string start =
                    name_start(std::string_view(reinterpret_cast<const char*>(c.at(kName + 2)), len));
                if (!push(*instances, c.at(kCompid), ier) || !push(*names, start.data(), ier) ||
                    !push(*parts, c.at(kRef), ier))
                    return false;
                ++rows;
            }
        };
        if (which == 1 || which == 2) {
            qdb::Sqlda* key = sqlda(a.dmcda2);
            set_head(key, 1);
            set_entry(key, 0, qdb::kChar, 8, c.at(0), nullptr, "$COMPID_FATHER");
            if (!c.label(a.dmcda2, 1, "VLK_SQDA2")) return false;
            int size = 0;
            if (gusinf(discs, &size, &passes, ier)) return false;
            for (int i = 1; i <= passes; ++i)
                if (!read_sized(*discs, i, c.at(0), 8, ier) || !c.run("OPEN CURS1 USING DESCRIPTOR :VLK_SQDA2 ;") ||
                    !fetch_all() || !c.run("CLOSE CURS1  ;"))
                    return false;
        } else {
            // Of none, or without a discipline condition at all: one pass.
            if (!c.run(" OPEN  CURS1 ;") || !fetch_all() || !c.run("CLOSE CURS1  ;")) return false;
        }
        return c.purge("PURGE CURS1  ; ");
    };
    if (!query()) return failed();
    if (rows == 0) {
        drop({instances, names, parts});
    } else if (passes > 1 && csbxprt(instances, names, parts, ier)) {
        return failed();
    }
    bracket.ok();
    return trace.ok();
}

int csbqins(const int* tags, const int* refs, int* instances, int* tagsout, int* partsout, int* ier) {
    *ier = 0;
    const auto failed = [&] {
        drop({instances, tagsout, partsout});
        return 1;
    };
    char project[8], env[8];
    std::string table;
    if (!create8({instances, tagsout, partsout}, ier) || csbrpid(project, env, ier, 8, 8) ||
        !qualified_table(std::string(env, 8), "$EXT", &table, ier))
        return failed();
    int found = 0;
    const auto query = [&] {
        Areas& a = areas();
        // The bound part, its tag, the fetched instance and its indicator.
        Cursor c(a.dmcer1[1], a.dmcer1[0], ier, 26);
        qdb::Sqlda* key = sqlda(a.dmcda2);
        set_head(key, 1);
        set_entry(key, 0, qdb::kChar, 8, c.at(0), nullptr, "$COID_REF");
        if (!c.label(a.dmcda2, 1, "VLK_SQDA2") ||
            !c.declare("DECLARE CURS1 CURSOR FOR SELECT $COMPID FROM " + table + " WHERE $COID = " + hex(project) +
                       " AND $TYPE = 'VLKASS' AND $COID_REF = ? ;") ||
            !c.label(a.dmcda1, 1, "VLK_SQDA1") || !c.run("DESCRIBE CURS1 INTO DESCRIPTOR :VLK_SQDA1 ; "))
            return false;
        set_entry(sqlda(a.dmcda1), 0, qdb::kChar, 8, c.at(16), c.at(24));
        int size = 0, n = 0;
        if (gusinf(refs, &size, &n, ier)) return false;
        for (int i = 1; i <= n; ++i) {
            if (!read_sized(*refs, i, c.at(0), 8, ier) || !read_sized(*tags, i, c.at(8), 8, ier) ||
                !c.run("OPEN CURS1 USING DESCRIPTOR :VLK_SQDA2 ; "))
                return false;
            for (;;) {
                const int r = c.fetch("FETCH CURS1 USING DESCRIPTOR :VLK_SQDA1 ;");
                if (r == 1) return false;
                if (r == 2) break;
                if (!push(*instances, c.at(16), ier) || !push(*tagsout, c.at(8), ier) || !push(*partsout, c.at(0), ier))
                    return false;
                ++found;
            }
            if (!c.run("CLOSE CURS1  ; ")) return false;
        }
        return c.purge("PURGE CURS1  ; ");
    };
    if (!query()) return failed();
    if (found == 0) drop({instances, tagsout, partsout});
    return 0;
}

int csbqldi(const char* disc, int* linked, int* ier, std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBQLDI");
    host::Bracket bracket("CSBQLDI ", ier);
    pdsql::Trace trace(block);
    *ier = 0;
    char project[8], env[8], name[8], target[18], coid[8], compid[8], own_coid[8], own_compid[8], v1[8], v2[8],
        text[254];
    int position = 1;
    const std::string table = fixed("DISCIPLINE", 18), type = fixed("CSBDISCI", 8);
    if (csbrpid(project, env, ier, 8, 8) ||
        gdqcre(env, table.data(), project, disc, type.data(), name, target, coid, compid, own_coid, own_compid, v1,
               v2, text, &position, ier, 8, 18, 8, 8, 8, 8, 18, 8, 8, 8, 8, 8, 8, 254))
        return bracket.fail() ? trace.failed(*ier) : 0;
    // The first relation of the discipline: none comes back as position -1.
    *linked = position >= 0 ? 1 : 0;
    bracket.ok();
    return trace.ok();
}

}  // extern "C"
