// The attributes a profile names, read for a list of models: each fetched row as one text line,
// with the model's representation type and its part beside it.
#include <iostream>
#include <string>

#include "host/callconv.h"
#include "host/lists/lists.h"
#include "pdsqlcor/routine_trace.h"
#include "spaceops/instances.h"
#include "spaceops/profile_selections.h"
#include "spaceops/spaceops.h"

using namespace spaceops;
using namespace spaceops::profiles;

extern "C" int csbqmda(const char* env, const int* ptables, const int* pcols, const int* compids, const int* coids,
                       int* rows, int* permodel, int* types, int* parts, int* ier, std::size_t env_len) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBQMDA");
    pdsql::Trace trace(block);
    *ier = 0;
    *rows = *permodel = *types = *parts = 0;
    const auto failed = [&] {
        int own = 0;
        for (int* s : {rows, permodel, types, parts}) free_stacks(s, 1, &own);
        return trace.failed(*ier);
    };
    const int four = 4, eight = 8;
    if (gusini(&four, permodel, ier) || gusini(&eight, parts, ier) || gusini(&eight, types, ier)) return failed();
    static const Variant v = [] {
        Variant x = curs1_variant();
        x.declare = "DECLARE CURS1 CURSOR FOR SELECT S_TYPE_REP, ";
        x.given_lists = x.all_rows = x.compid_key = x.compid_first_of_several = true;
        x.leading = 1;
        x.single_key = "$COID = ? AND $COMPID = ? ; ";
        // Every table of a join has a $COMPID: the model's is the first table's.
        x.multi_filter = "A.$COMPID = ? AND ";
        x.join_from = 2;
        return x;
    }();
    Variant q = v;
    q.on_row = [&](const char* row, const char* leading, int i) {
        char part[8];
        int pos = 0;
        return read_sized(*coids, i, part, 8, ier) && guspus(parts, part, &pos, ier) == 0 &&
               guspus(types, leading, &pos, ier) == 0 && guspus(rows, row, &pos, ier) == 0;
    };
    // The statement alone is traced, with its length; not the profile's listing.
    q.show_statement = [&](std::string_view s) {
        if (trace.level() >= 4)
            std::cout << "  <-- LVCORAP : " << s.size() << " ET VOICI VCORAP /\n" << s << "<<<\n";
    };
    int t = *ptables, c = *pcols;
    if (select(q, fixed(std::string_view(env, env_len), 8), coids, compids, &t, &c, rows, nullptr, nullptr, ier,
               nullptr))
        return failed();
    // One word per model asked for, whatever number of rows it had.
    int size = 0, n = 0;
    if (gusinf(coids, &size, &n, ier)) return failed();
    for (int i = 0; i < n; ++i)
        if (!push_int(*permodel, 1, ier)) return failed();
    return trace.ok();
}
