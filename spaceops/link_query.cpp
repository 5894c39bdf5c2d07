// The data-management links of a model the user picks: the models it points toward, those that
// point to it and the instances it points toward, as the host's relation queries give them.
#include <cstring>
#include <string>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/dmhost/dmhost.h"
#include "host/dmhost/storage_references.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/ship/ship_services.h"
#include "host/spacereq/spacereq.h"
#include "pdsqlcor/bindings.h"
#include "spaceops/frame.h"
#include "spaceops/spaceops.h"

namespace spaceops {
namespace {

constexpr const char* kRelations[] = {"POINTS_TOWARD.MODEL", "POINTED_BY.MODEL", "POINTS_TOWARD.INSTANCE"};
constexpr std::size_t kRow = 32, kReference = 50;

}  // namespace
}  // namespace spaceops

using namespace spaceops;

extern "C" {

int csbqlin(int* a0, int* a1, int* a2, int* a3, int* a4, int* a5, int* a6, int* ier) {
    host::Bracket bracket("CSBQLIN", ier);
    *ier = 0;
    Dbca dbca{};
    std::memcpy(dbca.dbcaid, "DBCA", 4);
    char query[8];
    bool open = false;
    int* stacks[7] = {a5, a0, a1, a6, a2, a3, a4};
    // A failed call closes its query and leaves no stack with the caller.
    const auto failed = [&] {
        if (open) {
            Dbca spare{};
            gdmoq2(query, &spare, sizeof query, sizeof spare);
        }
        for (int* s : stacks) {
            int own = 0;
            free_stacks(s, 1, &own);
        }
        gueror(ier);
        return bracket.fail();
    };
    // A failing relation query leaves its code in the routine's own area; a query still open is
    // closed all the same.
    const auto query_failed = [&] {
        *ier = code(dbca);
        return failed();
    };
    for (int* s : stacks) *s = 0;
    const int sizes[7] = {8, 8, 8, 8, 20, 44, 8};
    for (int k = 0; k < 7; ++k)
        if (gusini(&sizes[k], stacks[k], ier)) return failed();
    char project[8], env[8];
    if (csbrpid(project, env, ier, 8, 8)) return failed();
    // The picked element, its model and that model's data-management object.
    const int key_len = 7, host_model = 1;
    int selector = 0, element = 0, work = 0, first = 0, picked = 0, object = 0;
    if (gmiqid(&key_len, "A_MODEL", &selector, ier, 7) || gmisel(&selector, &element, &work, ier) ||
        girele(&host_model, &element, &first, &picked, ier) || ldmdov2(&host_model, &picked, &object, ier))
        return failed();
    char reference[kReference];
    std::memset(reference, ' ', sizeof reference);
    if (pdsql::dbqucn(reference, &dbca, 8)) return *ier = code(dbca), failed();
    put(reference + 16, 18, "VELKA_MODEL");
    for (const char* relation : kRelations) {
        const std::string name = fixed(relation, 30), selection = fixed(";", 20);
        if (gdmoqr(&host_model, &object, name.data(), selection.data(), query, &dbca, name.size(), selection.size(),
                   sizeof query))
            return query_failed();
        open = true;
        for (;;) {
            char row[kRow];
            int end = 0;
            if (gdmoq1(query, row, &end, &dbca, sizeof query, sizeof row, sizeof dbca)) return query_failed();
            if (end == 1) break;
            std::memcpy(reference + 8, row, 8);
            std::memcpy(reference + 34, row + 8, 8);
            std::memcpy(reference + 42, row + 16, 8);
            const int len = int(kReference), zero = 0;
            int skip_work = 0, answer = 0;
            if (g7mqry("DBMS", &len, reference, &zero, &skip_work, &answer, ier, 4, sizeof reference))
                return failed();
            if (answer == 1) continue;
            for (int f = 0; f < 4; ++f) {
                int pos = 0;
                if (guspus(stacks[f], row + 8 * f, &pos, ier)) return failed();
            }
        }
        open = false;
        if (gdmoq2(query, &dbca, sizeof query, sizeof dbca)) return query_failed();
    }
    return bracket.ok();
}

}  // extern "C"
