// The view copy: the view of "VAR_VIEW" copied by the drafting module to another place of the
// draft, with a new identification, computed at once when the user asked for it.
#include <algorithm>
#include <cstring>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/records.h"
#include "host/drafting/services.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "viewgen/create/creation_course.h"
#include "viewgen/create/half_made.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

// State that create_view_copy fills in step by step and a1tcvi reads afterwards to undo a failed
// copy. A zero handle means that step was not reached, so each field must be set as soon as its
// step succeeds.
struct CopyRun {
    int ier = 0, source = 0, copy = 0, copy_plane = 0, identifier = 0, plane_before = 0;
    bool automatic_set = false, marker_removed = false, reported = false, shown = false;
};

// Whether the variable holds a value (GMIMDQ); its id is left in the access block.
int copy_placement_given(const char* key, bool* given, int* ier) {
    int flag = 0;
    if (viewgen::look_up(key, ier) || gmimdq(&viewgen::a1sapi().id, &flag, ier)) return host::kFailed;
    *given = flag == 1;
    return host::kOk;
}

// The placement in the source view's coordinates: the offset "POSI_DXY", the position "ALL_POS2"
// or the indicated point "PTD_POSI", the first that holds a value.
int copy_placement(double* p, int* ier) {
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    bool given = false;
    if (copy_placement_given("POSI_DXY", &given, ier)) return host::kFailed;
    if (given) {
        int found = 0;
        return viewgen::read_reals("POSI_DXY", 2, p, &found, ier);
    }
    if (copy_placement_given("ALL_POS2", &given, ier)) return host::kFailed;
    // a.id still names ALL_POS2, because copy_placement_given looked it up last; another look_up
    // in between would make this read a different variable.
    if (given) return viewgen::read_selected_position(a.id, p, ier);
    int point = 0;
    if (viewgen::look_up("PTD_POSI", ier) || gmiind(&a.id, &point, p, ier)) return host::kFailed;
    // A bare position is taken as it came.
    return point == 0 ? host::kOk : viewgen::read_position_point(point, true, p, ier);
}

int create_view_copy(CopyRun& r) {
    int& ier = r.ier;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    if (viewgen::read_integer("VAR_VIEW", &ier)) return host::kFailed;
    // Kept in the run because the access block is shared and the next read_integer overwrites
    // a.integer.
    r.source = a.integer;
    double p[2] = {};
    if (copy_placement(p, &ier)) return host::kFailed;

    int options[4] = {};
    if (a10rop(&kModel, &r.source, options, &ier)) return host::kFailed;
    char text[80];
    std::memset(text, ' ', sizeof text);
    int length = 2;
    // Must be read before IAUTOID is set below, since a1tcvi writes this value back when the copy
    // fails.
    r.identifier = viewgen::pending_identifier();
    if (options[0] != 0) {
        const int one = 1, chain = 2;
        if (viewgen::look_up("IDENT_ST", &ier) || gmikch(&a.id, &one, &a.text_len, a.text, &ier, sizeof a.text))
            return host::kFailed;
        std::memcpy(text, a.text, sizeof text);
        // The text buffer holds 80 characters, so a length outside 0 to 80 is cut to that range
        // before gumkhn and a10cvd use it.
        length = std::clamp(a.text_len, 0, int(sizeof text));
        if (gumkhn(&chain, text, &length, &ier, sizeof text)) return host::kFailed;
    } else {
        const int on = 1;
        if (a10mst(&kModel, "IAUTOID ", &on, &ier, 8, sizeof on)) return host::kFailed;
        r.automatic_set = true;
    }

    const int take = 0;
    // Set before the call, so that a1tcvi puts the marker back even when the removal itself fails.
    r.marker_removed = true;
    if (a1sg07(&take, &ier)) return host::kFailed;
    const bool copied = a10cvd(&kModel, &r.source, text, &length, &r.copy, &ier, sizeof text) == 0;
    // Put back before the result is tested, so that both outcomes leave the marker in place.
    viewgen::put_marker_back();
    r.marker_removed = false;
    if (!copied) return host::kFailed;
    viewgen::ViewDefinition made;
    if (viewgen::read_view(r.copy, made, &ier)) return host::kFailed;
    r.copy_plane = made.bplane;
    if (a10smc(&kModel, &r.source, &r.copy, &ier) || a1side(&r.copy, &ier)) return host::kFailed;

    viewgen::ViewDefinition def;
    const int to_draft = 1;
    // The placement in draft coordinates, which becomes the origin of the copy. With a source at
    // origin (100, 50), scale 2 and angle 0, p = (10, 5) gives target (120, 60).
    double target[2];
    if (viewgen::read_view(r.source, def, &ier) || a1scor(&kModel, &to_draft, &r.source, p, target, &ier))
        return host::kFailed;
    double frame[4];
    // Shifts the source frame by the same amount as the origin: i / 2 picks x for the first two
    // values and y for the last two. Moving from (100, 50) to (120, 60) turns the frame 60, 140,
    // 20, 70 into 80, 160, 30, 80.
    for (int i = 0; i < 4; ++i) frame[i] = def.frame[i] + target[i / 2] - def.origin[i / 2];
    int flag = def.flag;
    if (gicdvi(&kModel, &r.copy, &def.scale, &def.mirror, &def.angle, target, frame, &flag, &ier))
        return host::kFailed;

    if (viewgen::read_integer("VAR_UPDA", &ier)) return host::kFailed;
    const int update = a.integer;
    int copy_options[4] = {};
    if (a10rop(&kModel, &r.copy, copy_options, &ier)) return host::kFailed;
    int code = 1;
    // The copy is computed here only when its first option is set and VAR_UPDA is 2. With the
    // option set but another update value, the view is defined again with flag 1; without the
    // option it stays as defined above. Both of those report code 1.
    if (copy_options[0] != 0 && update == 2) {
        if (viewgen::compute_new_view(r.copy, &r.marker_removed, &ier)) {
            if (ier >= 20100 && ier <= 20115) {
                viewgen::report_creation_end(ier);
                // The error has been displayed, so a1tcvi must not show it again; the step still
                // fails and the copy is removed.
                r.shown = true;
            }
            return host::kFailed;
        }
        code = 2;
    } else if (copy_options[0] != 0) {
        flag = 1;
        if (gicdvi(&kModel, &r.copy, &def.scale, &def.mirror, &def.angle, target, frame, &flag, &ier))
            return host::kFailed;
    }
    // A nonzero answer keeps a1tcvi from calling gueror for the same error word.
    r.reported = a1sga0(&r.copy, &code, &ier) != 0;
    return host::kOk;
}

}  // namespace

extern "C" {

int a1tcvi() {
    CopyRun r;
    if (create_view_copy(r)) {
        // Nothing of a copy that could not be finished stays behind, and the standard's automatic
        // identification is as it was.
        if (r.copy != 0 && r.copy_plane == 0) {
            // The copy exists but its plane was never learned, so it is read again for the
            // removal. A separate error word keeps the first failure in r.ier.
            host::SilentErrors silent;
            viewgen::ViewDefinition made;
            int quiet = 0;
            if (viewgen::read_view(r.copy, made, &quiet) == 0) r.copy_plane = made.bplane;
            guerjo();
        }
        if (r.copy != 0)
            viewgen::remove_half_made_view(r.copy, r.copy_plane, nullptr, r.identifier, r.plane_before);
        // The step set IAUTOID to 1, so a previous value of 1 needs no restoring.
        if (r.automatic_set && r.identifier != 1) {
            host::SilentErrors silent;
            int quiet = 0;
            a10mst(&kModel, "IAUTOID ", &r.identifier, &quiet, 8, sizeof r.identifier);
        }
    }
    // Also reached after a successful computation, because compute_new_view leaves the marker
    // removed.
    if (r.marker_removed) viewgen::put_marker_back();
    if (!r.reported && !r.shown && r.ier > 0) gueror(&r.ier);
    return 0;
}

}  // extern "C"
