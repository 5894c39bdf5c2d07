// The view of a plane that the plane definition left in "PLN_NEW1", placed where the user
// indicated in the current view, at angle 0 and the scale of the view of "VAR_VIEW".
#include <cmath>
#include <cstring>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/records.h"
#include "host/drafting/services.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "viewgen/create/creation_course.h"
#include "viewgen/create/half_made.h"
#include "viewgen/create/plane_axes.h"
#include "viewgen/dialogue/plane_areas.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

// Held in single precision by the plane definition.
constexpr double kLeastTurn = 0.0010000000474974513;
constexpr double kDegree = 0.017453292519943295;

using viewgen::PlaneViewRun;

// U and V turned by the plane definition's turn angle, U reversed by its flip.
int turn_as_defined(double* u, double* v, int* ier) {
    viewgen::PlaneWords words{};
    viewgen::PlaneVector vector{};
    const int words_len = sizeof words, vector_len = sizeof vector, start = 0;
    if (giarea(viewgen::kPlaneWordsArea, &words_len, &start, &words, ier, 8) ||
        giarea(viewgen::kPlaneVectorArea, &vector_len, &start, &vector, ier, 8))
        return host::kFailed;
    const double turn = vector.turn;
    if (std::fabs(turn) >= kLeastTurn) {
        const double c = std::cos(turn * kDegree), s = std::sin(turn * kDegree);
        for (int i = 0; i < 3; ++i) {
            const double ui = u[i], vi = v[i];
            u[i] = ui * c + vi * s;
            v[i] = vi * c - ui * s;
        }
    }
    if (int(words.flip) != 0)
        for (int i = 0; i < 3; ++i) u[i] = -u[i];
    return host::kOk;
}

int create_plane_view(PlaneViewRun& r) {
    int& ier = r.ier;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    int plane = 0, second = 0;
    if (viewgen::look_up("PLN_NEW1", &ier) || gmisel(&a.id, &plane, &second, &ier)) return host::kFailed;
    int placed = 0;
    if (ravaro("VLK_AUXVIEW2_FR6", &placed, &ier, 16)) return host::kFailed;
    const char* position_key = "ALL_POSI";
    if (placed == 1) {
        if (viewgen::has_value("SELSPACE", &ier)) return host::kFailed;
        if (a.integer > 0) position_key = "POS_SPCV";
    }
    const bool in_space = std::strcmp(position_key, "POS_SPCV") == 0;

    const int absolute = 0, current_axes = 1;
    double p[2] = {};
    if (viewgen::look_up(position_key, &ier) || viewgen::read_selected_position(a.id, p, &ier)) return host::kFailed;
    int cur[6] = {};
    if (gircur(&kModel, &cur[0], &cur[1], &cur[2], &cur[3], &cur[4], &cur[5], &ier)) return host::kFailed;
    const int current = cur[4];

    double d[9];
    if (gicaxm(&kModel, &current_axes, &ier) || viewgen::read_reals(&kModel, &plane, 9, d, &ier) ||
        gicaxm(&kModel, &absolute, &ier))
        return host::kFailed;
    double u[3] = {d[1], d[4], d[7]}, v[3] = {d[2], d[5], d[8]}, w[3];
    int special = 0;
    if (!in_space) {
        const int keep = 1;
        a1plan(&kModel, &plane, &keep, u, v, w, &special);
        if (turn_as_defined(u, v, &ier)) return host::kFailed;
    }
    const double o[3] = {d[0], d[3], d[6]};

    const viewgen::PlaneViewSpec spec{{o[0], o[1], o[2]}, {u[0], u[1], u[2]}, {v[0], v[1], v[2]},
                                      {u[0], u[1], u[2]}, {v[0], v[1], v[2]}, placed == 1,
                                      {p[0], p[1]}, current, special == 1 ? 4 : 3, {}};
    return viewgen::make_view_on_plane(spec, r);
}

}  // namespace

int viewgen::make_view_on_plane(const PlaneViewSpec& s, PlaneViewRun& r) {
    int& ier = r.ier;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    const int absolute = 0, current_axes = 1;
    const double* o = s.origin;
    const double* p = s.position;
    const int current = s.current;
    if (viewgen::read_integer("VAR_VIEW", &ier)) return host::kFailed;
    const int named = a.integer;
    viewgen::ViewDefinition def;
    if (viewgen::read_view(named, def, &ier)) return host::kFailed;
    int update = 0, axis = 0, quiet = 0;
    girbpl(&kModel, &r.plane_before, &quiet);
    if (gicaxm(&kModel, &current_axes, &ier) ||
        gcdbpl(&kModel, o, s.u, s.v, &update, &r.bplane, &r.created, &axis, &ier))
        return host::kFailed;
    r.identifier = viewgen::pending_identifier();
    if (s.place_plane && gicbpe(&kModel, &r.bplane, o, s.place_u, s.place_v, &ier)) return host::kFailed;
    if (gicaxm(&kModel, &absolute, &ier)) return host::kFailed;
    viewgen::ViewDefinition made;
    if (viewgen::read_view(r.created, made, &ier)) return host::kFailed;
    // This host's views may have no axis element: then their coordinates are their plane's.
    if (int old = viewgen::axis_element(&kModel, made.axis); old != 0) {
        const double zero[2] = {0, 0}, first[2] = {1, 0}, second_axis[2] = {0, 1};
        const int option = 1;
        int axes = 0;
        if (gcdaxi(&kModel, zero, first, second_axis, &option, &axes, &ier) || gieras(&kModel, &old, &ier))
            return host::kFailed;
        if (viewgen::read_view(r.created, made, &ier)) return host::kFailed;
    }
    double angle = 0.0, target[2];
    const int to_draft = 1;
    if (a1scor(&kModel, &to_draft, &current, p, target, &ier)) return host::kFailed;
    double frame[4];
    for (int i = 0; i < 4; ++i) frame[i] = made.frame[i] + target[i / 2] - made.origin[i / 2];
    if (gicdvi(&kModel, &r.created, &made.scale, &made.mirror, &angle, target, frame, &update, &ier))
        return host::kFailed;
    const int one = 1, none = 0;
    int word = 0, code = 0, flag = 0;
    const int kind = s.kind;
    if (gbucoh(&one, &none, &none, &one, &word, &ier) || a1scvp(&r.created, &kind, &angle, &code, &flag, &ier) ||
        gicdvi(&kModel, &r.created, &def.scale, &made.mirror, &angle, target, frame, &flag, &ier))
        return host::kFailed;
    if (s.link && s.link(r.created, &ier)) return host::kFailed;
    if (code == 2 && viewgen::compute_new_view(r.created, &r.marker_removed, &ier)) return host::kFailed;
    r.reported = a1sga0(&r.created, &code, &ier) != 0;
    return host::kOk;
}

extern "C" {

int a1tcv3() {
    PlaneViewRun r;
    // A failure after the view was begun takes it away with all it was given.
    if (create_plane_view(r) && (r.created != 0 || r.bplane != 0))
        viewgen::remove_half_made_view(r.created, r.bplane, nullptr, r.identifier, r.plane_before);
    if (!r.reported) viewgen::report_creation_end(r.ier);
    // Only a marker this step took away comes back: renewing one it never removed would add a point.
    if (r.marker_removed) viewgen::put_marker_back();
    return 0;
}

}  // extern "C"
