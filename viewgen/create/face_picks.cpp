// The face or solid behind a drawn element picked in a view, for the dressing and filter picks.
#include <algorithm>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/face_reader.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/kernel/skin_kernels.h"
#include "host/model/routines.h"
#include "host/model/solid_topology.h"
#include "viewgen/create/solid_picks.h"
#include "viewgen/viewgen.h"

namespace viewgen {

// The lookup leaves the list's id in the shared a1sapi() block, and the selection is read through
// that id straight away, before another lookup can replace it. The element is zeroed first, so a
// failed lookup hands back 0.
int picked_element(const char* key, int* elem, int* ier) {
    *elem = 0;
    if (look_up(key, ier)) return host::kFailed;
    int second = 0;
    return gmisel(&a1sapi().id, elem, &second, ier);
}

// The lookup replaces a1sapi().id, so a caller that still needs an earlier list's id has to copy
// it before calling, as a1tmu2 does.
int select_element(const char* key, int elem, int* ier) {
    if (look_up(key, ier)) return host::kFailed;
    return gmosel(&a1sapi().id, &elem, ier);
}

int element_type(int elem, int* type, int* ier) {
    int form = 0;
    return girtps(&kModel, &elem, type, &form, ier);
}

// kSolidElement is not in this table, which is why a1tms1 tests for it separately and finds the
// solid through the face's path.
bool is_solid_type(int type) noexcept {
    static constexpr int kTypes[] = {5, 6, 13, 16, 17, 18, 27, 28, 35, 63, 64};
    return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

// Ends in an error on each path: a10r3d's own when it fails, otherwise one of two chosen by its
// flag.
int nothing_behind(int elem, int source, int* ier) {
    int flag = 0;
    if (a10r3d(&kModel, &elem, &source, &flag, ier)) return host::kFailed;
    return host::fail(ier, flag == 1 ? kSourceNotAvailable : kNothingBehindThePick);
}

}  // namespace viewgen

namespace {

using viewgen::kModel;

// What a pick leads to: kind 1 a face, 2 an edge, 0 nothing; the drafting element's source.
struct PickedTopology {
    // The source can be set while kind and elem stay 0: it was found but is neither a face nor an
    // edge, and nothing_behind still needs it to choose its error.
    int kind = 0, elem = 0, source = 0;
};

// A pick of type 36 is a face as it is; otherwise its source, when it is a face or an edge.
int face_or_edge(int pick, PickedTopology& t, int* ier) {
    t = {};
    int type = 0, view = 0;
    if (viewgen::element_type(pick, &type, ier)) return host::kFailed;
    if (type == viewgen::kSolidElement) {
        t = {1, pick, 0};
        return host::kOk;
    }
    if (a10lss(&kModel, &pick, &t.source, &view, ier)) return host::kFailed;
    // No source is not a failure here: kind stays 0 and each caller decides which error that
    // means.
    if (t.source <= 0) return host::kOk;
    if (viewgen::element_type(t.source, &type, ier)) return host::kFailed;
    if (type != viewgen::kSolidElement) return host::kOk;
    int form = 0, kind = 0;
    if (girfst(&kModel, &t.source, &form, &kind, ier)) return host::kFailed;
    if (form == host::model::kFaceForm) t.kind = 1;
    if (form == host::model::kEdgeForm) t.kind = 2;
    if (t.kind != 0) t.elem = t.source;
    return host::kOk;
}

int face_class(int face, int* value, int* ier) {
    int surface = 0;
    double geometry[12];
    return a1iicl(&kModel, &face, &surface, geometry, value, ier);
}

// The face of an edge its two faces' classes choose; 0 when the pair chooses none.
int face_by_classes(int edge, int* face, int* ier) {
    *face = 0;
    int f1 = 0, f2 = 0, c1 = 0, c2 = 0;
    if (girefs(&kModel, &edge, &f1, &f2, ier) || face_class(f1, &c1, ier) || face_class(f2, &c2, ier))
        return host::kFailed;
    // In a mixed pair the face of class 30 wins in either order: classes 30 and 10 give f1, 10 and
    // 30 give f2. Equal pairs of 10 or 30 give f1. A class 20 on either side leaves 0, which
    // a1tmu3 reports as kNotACandidate.
    if ((c1 == 10 && c2 == 10) || (c1 == 30 && c2 == 10) || (c1 == 30 && c2 == 30)) *face = f1;
    if (c1 == 10 && c2 == 30) *face = f2;
    return host::kOk;
}

// The run of a step: its error, cleared on entry, reported at the end.
template <class Body>
int picking_step(Body body) {
    // Each step passes its own lambda type, so each gets its own instance of this template and its
    // own error word. Being static, the word outlives the call and must be cleared before the body
    // runs.
    static int ier;
    ier = 0;
    body(&ier);
    if (ier != 0) gueror(&ier);
    return 0;
}

}  // namespace

extern "C" {

int a1tmu3() {
    return picking_step([](int* ier) {
        int pick = 0, face = 0;
        PickedTopology t;
        if (viewgen::picked_element("DRAW_EL1", &pick, ier) || face_or_edge(pick, t, ier)) return;
        if (t.kind == 1) face = t.elem;
        if (t.kind == 2 && face_by_classes(t.elem, &face, ier)) return;
        // Reached with 0 both when the pick led to neither a face nor an edge and when the edge's
        // classes chose no face.
        if (face == 0) {
            host::fail(ier, viewgen::kNotACandidate);
            return;
        }
        viewgen::select_element("FSURENDU", face, ier);
    });
}

int a1tmu1() {
    return picking_step([](int* ier) {
        int pick = 0;
        PickedTopology t;
        if (viewgen::picked_element("DRAW_EL1", &pick, ier) || face_or_edge(pick, t, ier)) return;
        if (t.kind == 1) {
            // A face needs no second pick: it goes to the list a1tmu2 reads, which takes it as it
            // is when FEDG_EL1 is empty.
            viewgen::select_element("DRAW_EL2", t.elem, ier);
        } else if (t.kind == 2) {
            // The edge waits for the second pick, which decides between its faces.
            if (viewgen::select_element("FEDG_EL1", t.elem, ier) == host::kOk) *ier = viewgen::kTwoCandidates;
        } else {
            viewgen::nothing_behind(pick, t.source, ier);
        }
    });
}

int a1tmu2() {
    return picking_step([](int* ier) {
        int pick = 0, kept_values = 0, kept = 0, g1 = 0, g2 = 0;
        if (viewgen::picked_element("DRAW_EL2", &pick, ier) || viewgen::look_up("FEDG_EL1", ier)) return;
        // Copied because select_element below looks up another key and overwrites the shared id,
        // while this list is still to be cleared at the end.
        const int kept_id = viewgen::a1sapi().id;
        if (gmiqva(&kept_id, &kept_values, ier)) return;
        if (kept_values == 1) {
            int second = 0;
            if (gmisel(&kept_id, &kept, &second, ier)) return;
            if (kept > 0 && girefs(&kModel, &kept, &g1, &g2, ier)) return;
        }
        int kind = 0, result = 0, h1 = 0, h2 = 0;
        if (kept <= 0) {
            result = pick;
        } else {
            int looked = pick, type = 0, view = 0;
            if (viewgen::element_type(pick, &type, ier)) return;
            if (type != viewgen::kSolidElement) {
                if (a10lss(&kModel, &pick, &looked, &view, ier)) return;
                if (looked > 0 && viewgen::element_type(looked, &type, ier)) return;
            }
            // When no source was found, type still holds the pick's own type, so looked has to be
            // tested as well.
            if (looked > 0 && type == viewgen::kSolidElement) {
                int form = 0, surface = 0;
                if (girfst(&kModel, &looked, &form, &surface, ier)) return;
                if (form == host::model::kFaceForm) {
                    kind = 1;
                    result = looked;
                } else if (form == host::model::kEdgeForm) {
                    kind = 2;
                    if (girefs(&kModel, &looked, &h1, &h2, ier)) return;
                }
            }
        }
        int face = 0;
        // The face wanted is the one both edges share. With kept faces 7 and 9 and a second edge
        // between 9 and 12, only 9 borders both, so 9 is chosen. The same edge picked twice has
        // both faces in common and chooses none.
        const auto borders = [&](int g) { return g == h1 || g == h2; };
        if (kept_values == 0 && result > 0)
            face = result;
        else if (kind == 2 && borders(g1) && !borders(g2))
            face = g1;
        else if (kind == 2 && borders(g2) && !borders(g1))
            face = g2;
        else if (kind == 1 && (result == g1 || result == g2))
            face = result;
        if (face == 0) {
            host::fail(ier, viewgen::kNotACandidate);
            return;
        }
        if (viewgen::select_element("FSURENDU", face, ier)) return;
        // The kept edge is cleared only once the face is stored; a refused second pick returns
        // earlier and leaves it for another try.
        if (kept_values > 0) gmoraz(&kept_id, ier);
    });
}

int a1tms1() {
    return picking_step([](int* ier) {
        int pick = 0, type = 0, result = 0, source = 0;
        if (viewgen::picked_element("DRAW_ELT", &pick, ier) || viewgen::element_type(pick, &type, ier)) return;
        if (viewgen::is_solid_type(type)) {
            result = pick;
        } else {
            int view = 0;
            if (a10lss(&kModel, &pick, &source, &view, ier)) return;
            if (source > 0) {
                if (viewgen::element_type(source, &type, ier)) return;
                if (type == viewgen::kSolidElement) {
                    // The solid on the face's path: its first word, else its second.
                    int p = 0, q = 0, word = 0;
                    if (girpth(&kModel, &source, &p, &q, &word, ier)) return;
                    // Only -1 passes the choice on to the second word: p = -1 and q = 42 give 42.
                    // If q is -1 too, the test for a positive result below turns it into an error.
                    result = p != -1 ? p : q;
                } else if (viewgen::is_solid_type(type)) {
                    result = source;
                }
            }
        }
        if (result > 0)
            viewgen::select_element("ELTRENDU", result, ier);
        else
            viewgen::nothing_behind(pick, source, ier);
    });
}

}  // extern "C"
