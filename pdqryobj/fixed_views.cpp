/*
 * Resolves a fixed logical environment name, then requests one table's select view under the
 * result.
 */
#include "pdqryobj/fixed_views.h"

#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "pdqryobj/bindings.h"

namespace pdqry {

int fixed_view(const char* table, int* ier) {
    constexpr std::size_t kEnv = 8, kTable = 18;
    char env[kEnv];
    host::copy_out("VELKA", env, kEnv);
    int len = 0;
    // Rewrites env in place, so it must precede the view call.
    if (dmqdi1(env, &len, ier, kEnv)) return 1;
    return dmgcvu(env, table, "S", ier, kEnv, kTable, 1);
}

}  // namespace pdqry
