// Pieces of the course every creation step follows.
#include "viewgen/create/creation_course.h"

#include "host/callconv.h"
#include "host/drafting/records.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace viewgen {

int reference_point(const ViewDefinition& d, double* p, int* ier) {
    // Set first, so that a view without an axis element gets (0, 0).
    p[0] = p[1] = 0.0;
    const int axis = axis_element(&kModel, d.axis);
    if (axis == 0) return host::kOk;
    double data[6] = {};
    if (read_reals(&kModel, &axis, 6, data, ier)) return host::kFailed;
    // The first four of the six reals are the two axis vectors, which a1stra hands on to gcdaxi;
    // the origin comes last.
    p[0] = data[4];
    p[1] = data[5];
    return host::kOk;
}

// The marker is still removed on return, on success too, so the caller has to call
// put_marker_back.
int compute_new_view(int view, bool* marker_removed, int* ier) {
    const int remove = 0, two = 2;
    *marker_removed = true;
    if (a1sg07(&remove, ier)) return host::kFailed;
    DialogueAccess& a = a1sapi();
    if (read_integer("IND_NEC", ier)) return host::kFailed;
    // Copied before DAT_NEC is read, which replaces a.integer.
    const int indicator = a.integer;
    if (read_integer("DAT_NEC", ier)) return host::kFailed;
    const int date = a.integer;
    a10mvi(&kModel, &view, &indicator, &date, ier);
    int status = 0, ignored = 0;
    a10msg(&status);
    // A failed update mark stands before the computation's own error.
    a10com(&kModel, &two, &status, *ier ? &ignored : ier);
    return *ier != 0 ? host::kFailed : host::kOk;
}

int read_position_point(int point, bool temporary, double* p, int* ier) {
    const int absolute = 0;
    // The absolute system is made current before the read and stays current afterwards; a caller
    // that needs another one must set it again.
    const bool read = gicaxm(&kModel, &absolute, ier) == 0 && read_reals(&kModel, &point, 2, p, ier) == 0;
    if (temporary) {
        int failed = 0;
        // The element is erased even when the read failed, but that erasure's error then goes to a
        // spare word so that the read's error survives.
        if (gieras(&kModel, &point, read ? ier : &failed) && read) return host::kFailed;
    }
    return read ? host::kOk : host::kFailed;
}

int read_selected_position(int selector, double* p, int* ier) {
    int temporary = 0, point = 0;
    if (a1sptd(&kModel, &selector, &temporary, &point, ier)) return host::kFailed;
    return read_position_point(point, temporary == 1, p, ier);
}

void report_creation_end(int ier) {
    // Zero shows nothing, so this can be called without testing the error word first.
    if (ier >= 20100 && ier <= 20115) {
        const int eight = 8;
        guedis(&ier, &eight);
    } else if (ier != 0) {
        gueror(&ier);
    }
}

void put_marker_back() {
    const int show = 1;
    // A local error word leaves the caller's own error untouched on failure paths.
    int again = 0;
    a1sg07(&show, &again);
}

}  // namespace viewgen
