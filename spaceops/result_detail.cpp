// The result detail of the element the user selected: the columns the environment's profile
// "$RESULT_DETAIL" names for the stored row behind it, handed to the task module for display.
#include <cstring>
#include <string>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/dialogue/information.h"
#include "host/dmdict/dmdict.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/spacereq/tasks.h"
#include "host/strings/strings.h"
#include "pdhostif/pdhostif.h"
#include "spaceops/profile_selections.h"
#include "spaceops/spaceops.h"

namespace spaceops {
namespace {

const host::Bound<decltype(::gdroid)> stored_identity{"PDHOSTIF", "GDROID"};

constexpr int kNoStoredRow = 16125, kNoDetailRow = 21132;

}  // namespace
}  // namespace spaceops

using namespace spaceops;

extern "C" {

int dmdiro() {
    int ier = 0;
    // compids, coids, tables, columns, results, counts, keys
    int stacks[7] = {0, 0, 0, 0, 0, 0, 0};
    int &compids = stacks[0], &coids = stacks[1], &tables = stacks[2], &columns = stacks[3], &results = stacks[4],
        &counts = stacks[5], &keys = stacks[6];
    const auto done = [&](bool failed) {
        int own = 0;
        free_stacks(stacks, 7, &own);
        if (failed) gueror(&ier);
        return 0;
    };
    if (dmbini(&ier)) return done(true);
    const int key_len = 6;
    int field = 0, element = 0, second = 0;
    if (gmiqid(&key_len, "ICUESP", &field, &ier, 6) || gmisel(&field, &element, &second, &ier)) return done(true);
    const int model = 1, kind = 2;
    char coid[8], compid[8], env[8], table[18];
    if (stored_identity(&model, &kind, &element, coid, compid, env, table, &ier, 8, 8, 8, 18)) {
        if (ier == kNoStoredRow) {
            guerjo();
            ier = host::post_error(kNoDetailRow);
        }
        return done(true);
    }
    const int eight = 8;
    int pos = 0;
    if (gusini(&eight, &compids, &ier) || guspus(&compids, compid, &pos, &ier) || gusini(&eight, &coids, &ier) ||
        guspus(&coids, coid, &pos, &ier))
        return done(true);
    const std::string profile = fixed("$RESULT_DETAIL", 30);
    if (profiles::csbprof(env, profile.data(), &tables, &columns, &ier, 8, 30) ||
        csbcon8(env, &coids, &tables, &columns, &results, &counts, &compids, &keys, &ier, 8) ||
        !free_stacks(&counts, 1, &ier) || !free_stacks(&keys, 1, &ier) || !free_stacks(&coids, 1, &ier))
        return done(true);
    const int strip = 3, in_len = 8;
    char name[8];
    int name_len = int(sizeof name), err = 0;
    crksup(&strip, env, &in_len, name, &name_len, &err, 8, 8);
    if (err != 0) return crkgeo(&err, &ier), done(true);
    if (csbppl3(&tables, &columns, &ier) || ibomch("C_IND_PL", &compids, &ier, 8) ||
        ibokch("CUR_ENVI", name, &name_len, &ier, 8, 8) || csbicr(&results, &tables, &columns, &ier))
        return done(true);
    return done(false);
}

}  // extern "C"
