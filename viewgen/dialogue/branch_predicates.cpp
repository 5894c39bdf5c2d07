// The predicates that steer the dialogue's branches by the values its variables hold, the callout
// of the view in work, the drawing's declarations and the special plane service: 0 lets the branch
// after the call run, 1 skips it.
#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/view_operations.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "viewgen/dialogue/plane_areas.h"
#include "viewgen/generate/declarations.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

int branch_reported(int* ier) {
    gueror(ier);
    return 1;
}

// The rows a variable (by id) holds and, when it holds one, its first integer.
struct BranchCount {
    int rows = 0;
    int first = 0;
};
int count_branch_rows(const int* id, BranchCount* c, int* ier) {
    if (gmiqva(id, &c->rows, ier)) return host::kFailed;
    if (c->rows > 0) {
        if (viewgen::read_value(id, 1, ier)) return host::kFailed;
        c->first = viewgen::a1sapi().integer;
    }
    return host::kOk;
}

// The level-count predicates share one shape: a test of the rows of "NIVEAUX0" (or of the one
// variable given) and of its first value. A failed read skips the branch.
template <typename Test>
int level_answer(const int* id, Test test) {
    int ier = 0;
    BranchCount c;
    if (count_branch_rows(id, &c, &ier)) return 1;
    return test(c) ? 0 : 1;
}

// The view in "VAR_VIEW" when a drafting view is in work and it has a callout; has says so.
int callout_answer(bool need_type_one, int* ier) {
    int view = 0, type = 0;
    bool drafting = false;
    if (viewgen::current_callout(&view, &type, &drafting, ier)) return branch_reported(ier);
    if (!drafting || type == 0) return 1;
    return need_type_one && type != 1 ? 1 : 0;
}

// The first value of the callout points of the view in work; the two point elements the record
// gives are taken off the display once it is read, whatever the answer. They stay in the model:
// the record holds them and the move of the callout reads them.
int callout_points_answer(bool three, int* ier) {
    if (viewgen::read_integer("VAR_VIEW", ier)) return branch_reported(ier);
    const int view = viewgen::a1sapi().integer;
    double reals[4] = {};
    int points[2] = {}, word = 0;
    if (a10rcp(&kModel, &view, reals, points, &word, ier)) return branch_reported(ier);
    for (int p : points) viewgen::hide_quietly(p);
    return (reals[0] == 3.0) == three ? 0 : 1;
}

// A logical declaration asked of the host's declaration service; only a true value read without
// error counts.
bool declared_true(const char* key) {
    const host::Fixed<27> root("VLKDRAW");
    const host::Fixed<64> k(key), type("LOGICAL");
    const int count = 1;
    int value = 0, ier = 0;
    a1decl(root.data(), k.data(), type.data(), &count, &value, &ier, root.size(), k.size(), type.size(),
           sizeof value);
    return value == 1 && ier == 0;
}

// The filter's two element-picking branches: the flag is cleared only by a true declaration, and
// the branch runs when the flag and the mode agree.
int filter_answer(int mode) {
    bool value = false;
    const int flag = viewgen::drawing_switch("VLKDRAW.AUXVIEW2.FILTER.MSLVUE", &value) && value ? 0 : 1;
    return (flag != 0) == (mode != 0) ? 0 : 1;
}

// Resets the event variable when it holds one value; then runs the hand-over and answers 0.
template <typename HandOver>
int event_answer(const int* event, HandOver hand_over) {
    int ier = 0, rows = 0;
    if (gmiqva(event, &rows, &ier) || rows != 1) return 1;
    if (gmoraz(event, &ier) || hand_over(&ier)) return 1;
    return 0;
}

}  // namespace

extern "C" {

int a1tzve(const int* niveaux0) {
    return level_answer(niveaux0, [](const BranchCount& c) { return c.rows == 0 || c.first < 2; });
}

int a1tzvc(const int* niveaux0) {
    return level_answer(niveaux0, [](const BranchCount& c) { return c.rows > 0 && c.first >= 2; });
}

int a1tzva(const int* niveaux0, const int* arrow_dr) {
    int ier = 0, arrows = 0;
    BranchCount c;
    if (count_branch_rows(niveaux0, &c, &ier)) return 1;
    if (c.rows != 1) return 1;
    if (c.first >= 2) return 0;
    if (gmiqva(arrow_dr, &arrows, &ier)) return 1;
    return arrows == 1 ? 0 : 1;
}

int a1tzv9(const int* niveaux0) {
    return level_answer(niveaux0, [](const BranchCount& c) { return c.rows == 0; });
}

int a1tzv8(const int* variable) {
    return level_answer(variable, [](const BranchCount& c) { return c.rows == 1; });
}

int a1tzv7() {
    int ier = 0;
    if (viewgen::has_value("DROITEMP", &ier)) return 1;
    return viewgen::a1sapi().integer > 0 ? 0 : 1;
}

// The identification of a view once the view command has nothing else in work.
int a1tzv3() {
    static int ier;
    ier = 0;
    const host::Name8 blank("");
    if (hmkcur(blank.data(), &ier, blank.size())) return branch_reported(&ier);
    if (viewgen::has_value("CONTINU5", &ier)) return branch_reported(&ier);
    const int continu5 = viewgen::a1sapi().id;
    if (viewgen::a1sapi().integer == 1 && gmoraz(&continu5, &ier)) return branch_reported(&ier);
    if (viewgen::has_value("VIEW_VLI", &ier)) return branch_reported(&ier);
    if (viewgen::a1sapi().integer == 1) return 1;
    if (viewgen::read_integer("VAR_DRXE", &ier)) return branch_reported(&ier);
    if (viewgen::a1sapi().integer != 1) return 1;
    for (const char* choice : {"VUPDA_C0", "VISOL_C0", "VDELE_C0", "VMOVE_C0", "VLINK_C0", "VPARA_C0", "VDRES_C0",
                               "VPROS_C0", "VROTA_C0", "VCREA_C0", "VSCHE_C0"}) {
        if (viewgen::has_value(choice, &ier)) return branch_reported(&ier);
        if (viewgen::a1sapi().integer == 1) return 1;
    }
    if (gmoevt(&continu5, &ier)) return branch_reported(&ier);
    return 0;
}

int a1tzp1() {
    static int ier;
    ier = 0;
    return callout_answer(true, &ier);
}

int a1tzc1() {
    static int ier;
    ier = 0;
    return callout_answer(true, &ier);
}

int a1tzc0() {
    static int ier;
    ier = 0;
    return callout_answer(false, &ier);
}

int a1tzc3() {
    static int ier;
    ier = 0;
    return callout_points_answer(true, &ier);
}

int a1tzc2() {
    static int ier;
    ier = 0;
    return callout_points_answer(false, &ier);
}

int a1tz94(const int* event_c3, const int* event_c1) {
    return event_answer(event_c3, [event_c1](int* ier) { return gmoevt(event_c1, ier); });
}

int a1tz93(const int* event_c3, const int* entie_c1) {
    return event_answer(event_c3, [entie_c1](int* ier) {
        const int position = 1, kind = host::dialogue::kInteger, zero = 0, text_len = 0;
        const double real = 0.0;
        char text[1] = {' '};
        return gmokey(entie_c1, &position, &kind, &zero, &real, &text_len, text, ier, sizeof text);
    });
}

int a1tz98() { return declared_true("VLKDRAW.AUXVIEW2.MOVE.TWO_POINTS") ? 1 : 0; }

int a1tz99() { return declared_true("VLKDRAW.AUXVIEW2.MOVE.TWO_POINTS") ? 0 : 1; }

int a1tzfv() { return filter_answer(1); }

int a1tzfv1() { return filter_answer(0); }

// After the arrow of a plane is chosen: the turn by a value is offered unless the special plane
// service takes the plane.
int a1tzfd() {
    int ier = 0;
    const host::Name8 area(viewgen::kPlaneWordsArea);
    viewgen::PlaneWords words{};
    const int length = int(sizeof words), offset = 0;
    {
        const host::SilentErrors quiet;
        if (giarea(area.data(), &length, &offset, &words, &ier, area.size())) {
            guerjo();
            return 0;
        }
    }
    int flag = 0;
    double f[3][3];
    a1gfdt(&flag, f[0], f[1], f[2]);
    if (flag != 1) return 0;
    const int plane = words.plane;
    int took = 0;
    double point[3], u[3], v[3];
    if (gt3xop(&kModel, &plane, &took, point, u, v, &ier)) return 0;
    return took == 1 ? 1 : 0;
}

}  // extern "C"
