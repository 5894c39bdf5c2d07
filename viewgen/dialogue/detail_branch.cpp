// The detail view's branch of the dialogue: the predicates that offer its prompts while the
// profile is picked, and the callback that takes the profile back when the branch is left.
#include "viewgen/dialogue/detail_branch.h"

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

// The answer of a predicate on a variable's count: 0 when `offered` holds of it.
template <class Offered>
int detail_answer(const char* key, Offered offered) {
    int ier = 0;
    if (viewgen::has_value(key, &ier)) {
        gueror(&ier);
        return 1;
    }
    return offered(viewgen::a1sapi().integer) ? 0 : 1;
}

int profile_rows(int* rows, int* ier) {
    if (viewgen::read_integer("VAR_VIEW", ier) || viewgen::look_up("PROF_LST", ier)) return host::kFailed;
    int position = 0;
    return gmiptr(&viewgen::a1sapi().id, &position, rows, ier);
}

// Deletes the profile's points one by one from the last row up, each row taken off the list; a
// profile whose display cannot be removed keeps its points.
int take_back_profile(int* ier) {
    if (viewgen::look_up("PROF_LST", ier)) return host::kFailed;
    const int id = viewgen::a1sapi().id;
    const int remove = 1, kind = 2;
    // The display's removal answers 0 whatever happens and reports its own failure: its error
    // word tells, and is not reported again.
    int display = 0;
    a1sclp(&remove, &kind, &id, &display);
    if (display == 0 && viewgen::empty_profile_list(id, true, ier)) return host::kFailed;
    if (gmomdr(&id, ier) || viewgen::has_value("FSUR_DR0", ier)) return host::kFailed;
    if (viewgen::a1sapi().integer == 1) {
        const int face = viewgen::a1sapi().id;
        if (gmoraz(&face, ier) || gmomdr(&face, ier)) return host::kFailed;
    }
    return host::kOk;
}

}  // namespace

int viewgen::empty_profile_list(int id, bool delete_points, int* ier) {
    int position = 0, rows = 0;
    if (gmiptr(&id, &position, &rows, ier) || gmoptr(&id, &rows, ier)) return host::kFailed;
    for (int i = 0; i < rows; ++i) {
        int elem = 0, second = 0;
        if (gmisel(&id, &elem, &second, ier)) return host::kFailed;
        if (delete_points) {
            host::SilentErrors quiet;
            int ignored = 0;
            gidelt(&viewgen::kModel, &elem, &ignored);
        }
        if (gmoraz(&id, ier)) return host::kFailed;
    }
    return host::kOk;
}

extern "C" {

int a1tzk2() {
    return detail_answer("FSUR_DR0", [](int count) { return count != 1; });
}

int a1tzk1() {
    return detail_answer("PROF_LST", [](int count) { return count != 1; });
}

int a1tzvd() {
    int ier = 0, rows = 0;
    if (profile_rows(&rows, &ier)) {
        gueror(&ier);
        return 1;
    }
    return rows >= 2 ? 0 : 1;
}

int a1tblk() {
    int ier = 0;
    if (take_back_profile(&ier) && ier != 0) gueror(&ier);
    return 0;
}

}  // extern "C"
