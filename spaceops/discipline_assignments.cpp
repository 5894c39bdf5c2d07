// Parts assigned to and withdrawn from disciplines, the names of the session entries that hold a
// model, and the access modes of objects as the application's exit gives them.
#include <cstring>
#include <string>

#include "host/binder/user_exits.h"
#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/spacereq/session_entries.h"
#include "host/spacereq/spacereq.h"
#include "pdhostif/pdhostif.h"
#include "pdsqlcor/routine_trace.h"
#include "spaceops/frame.h"
#include "spaceops/instances.h"
#include "spaceops/spaceops.h"

namespace spaceops {
namespace {

const host::Bound<decltype(::gdwrre)> link_writer{"PDHOSTIF", "GDWRRE"};

const std::string kDisciplines = fixed("DISCIPLINE", 18), kParts = fixed("PART_LIST", 18);
constexpr char kAssigned[] = "CSBDISCI", kPartRow[] = "00000000";
constexpr int kModeCount = 101043, kBadMode = 101044, kNoDiscipline = 101062;

}  // namespace
}  // namespace spaceops

using namespace spaceops;

extern "C" {

int csbwrdm(const int* add, const int* remove, const char* name, const char* part, int* ier, std::size_t name_len,
            std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBWRDM");
    host::Bracket bracket("CSBWRDM", ier);
    pdsql::Trace trace(block);
    *ier = 0;
    const auto failed = [&] { return bracket.fail() ? trace.failed(*ier) : 0; };
    char project[8], env[8];
    if (csbrpid(project, env, ier, 8, 8)) return failed();
    const std::string name8 = fixed(std::string_view(name, name_len), 8);
    if (*add != 0) {
        int size = 0, n = 0;
        if (!sized(*add, 8, ier) || gusinf(add, &size, &n, ier)) return failed();
        const std::string text(254, ' ');
        const int no_text = 0, zero = 0;
        char coid[8], compid[8];
        // A link to a discipline that has no row would stand for nothing the project knows: every
        // discipline is looked for before the first link is written.
        for (int i = 1; i <= n; ++i) {
            char d[8];
            bool found = false;
            if (!read_element(*add, i, d, ier) ||
                !any_row(std::string(env, 8), "DISCIPLINE", "WHERE $COID=" + hex(project) + " AND $COMPID=" + hex(d),
                         &found, ier))
                return failed();
            if (!found) {
                *ier = host::post_error(kNoDiscipline, {hex(d)});
                return failed();
            }
        }
        for (int i = 1; i <= n; ++i) {
            char d[8];
            if (!read_element(*add, i, d, ier) ||
                link_writer(env, kDisciplines.data(), project, d, name8.data(), kParts.data(), part, kPartRow,
                            kAssigned, &no_text, text.data(), reinterpret_cast<const char*>(&zero), coid, compid,
                            ier, 8, 18, 8, 8, 8, 18, 8, 8, 8, text.size(), 8, 8, 8))
                return failed();
        }
    }
    if (*remove != 0) {
        int size = 0, n = 0;
        if (!sized(*remove, 8, ier) || gusinf(remove, &size, &n, ier)) return failed();
        for (int i = 1; i <= n; ++i) {
            char d[8];
            if (!read_element(*remove, i, d, ier)) return failed();
            for (int pos = 1;;) {
                char link_name[8], table[18], coid[8], compid[8], own_coid[8], own_compid[8], v1[8], v2[8],
                    text[254];
                if (gdqcre(env, kDisciplines.data(), project, d, kAssigned, link_name, table, coid, compid, own_coid,
                           own_compid, v1, v2, text, &pos, ier, 8, 18, 8, 8, 8, 8, 18, 8, 8, 8, 8, 8, 8, 254))
                    return failed();
                if (pos != -1 && std::memcmp(coid, part, 8) == 0) {
                    if (gddere(env, own_coid, own_compid, ier, 8, 8, 8)) return failed();
                    break;
                }
                if (pos <= 0) break;
            }
        }
    }
    bracket.ok();
    return trace.ok();
}

int csbsses(const void* spare, int* names, int* ier) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBSSES");
    host::Bracket bracket("CSBSSES", ier);
    pdsql::Trace trace(block);
    *ier = 0;
    const auto failed = [&] {
        int own = 0;
        free_stacks(names, 1, &own);
        return bracket.fail() ? trace.failed(*ier) : 0;
    };
    *names = 0;
    const int eight = 8;
    if (gusini(&eight, names, ier) || csbqass(spare, ier)) return failed();
    int entry = 0, end = 0, pushed = 0;
    for (int previous = 0;; previous = entry) {
        if (dmzsgr(&previous, &entry, &end, ier)) return failed();
        if (end == 1) break;
        int model = 0, model_end = 0;
        const int first = 0;
        if (dmzsmo(&entry, &first, &model, &model_end, ier)) return failed();
        if (model_end == 1) continue;
        char name[8];
        double placement[12], extra = 0;
        int pos = 0;
        if (dmzrgr(&entry, &model, name, placement, &extra, ier, 8) || guspus(names, name, &pos, ier))
            return failed();
        ++pushed;
    }
    if (pushed == 0 && !free_stacks(names, 1, ier)) return failed();
    bracket.ok();
    return trace.ok();
}

int csbrwro(const void* p1, const void* p2, void* a, void* b, int* list, void* c, int* modes, int* ier) {
    host::Bracket bracket("CSBRWRO", ier);
    *ier = 0;
    const auto failed = [&] {
        int own = 0;
        free_stacks(modes, 1, &own);
        return bracket.fail();
    };
    int status = 0, second = 0;
    *modes = 0;
    char process[4][8];
    const int before = 1, after = 2, four = 4;
    if (girpro(process[0], process[1], process[2], process[3], ier, 8, 8, 8, 8) ||
        ibzuip(&before, &status, p1, p2, &second, ier) || gusini(&four, modes, ier))
        return failed();
    int objects = 0, size = 0;
    if (gusinf(list, &size, &objects, ier)) return failed();
    const int seven = 7;
    void* const args[7] = {process[2], a, b, list, c, modes, &second};
    gulmcs("HM801   CSERWRO ", &status, &seven, args, 16);
    bool fallback = status == host::kNoExit || status == host::kExitNotCalled;
    if (!fallback && *modes == 0) {
        // The exit freed the stack: a new one takes the default modes.
        fallback = true;
        if (gusini(&four, modes, ier)) return failed();
    }
    int count = 0;
    if (!fallback) {
        if (gusinf(modes, &size, &count, ier)) return failed();
        if (size != 4) {
            // Another element size cannot hold the modes: the defaults replace it.
            if (!free_stacks(modes, 1, ier) || gusini(&four, modes, ier)) return failed();
            warn(kBadMode, ier);
            fallback = true;
        } else if (count == 0) {
            fallback = true;
        } else if (count != objects) {
            warn(kModeCount, ier);
            fallback = true;
        } else {
            for (int i = 1; i <= count && !fallback; ++i) {
                char m[4];
                if (!read_element(*modes, i, m, ier)) return failed();
                if (std::memcmp(m, " RW ", 4) != 0 && std::memcmp(m, " RO ", 4) != 0) {
                    warn(kBadMode, ier);
                    fallback = true;
                }
            }
        }
    }
    if (ibzuip(&after, &status, p1, p2, &second, ier)) return failed();
    if (fallback) {
        if (gusemp(modes, ier)) return failed();
        for (int i = 1; i <= objects; ++i) {
            int pos = 0;
            if (guspus(modes, " RW ", &pos, ier)) return failed();
        }
    }
    return bracket.ok();
}

}  // extern "C"
