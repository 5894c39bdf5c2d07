// The EDGE fillet's designations of a face (all its edges) and of an edge: the faces marked, a
// radius text made with the current radius and the two end points recorded as radius points; the
// keyed radius given to the current text's radius points; and the back step of a designation.
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/dialogue/fields.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/kernel/curve_evaluation.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/radius_texts.h"
#include "host/model/routines.h"
#include "skinf/dialogue/dialogue.h"
#include "skinf/engine/engine.h"
#include "skinf/engine/fillet_records.h"
#include "skinf/engine/radius_points.h"
#include "skinf/work_areas.h"

namespace {

using namespace skinf::area;

// The value -1 stands apart from the other entries of the shown list, which sknimp uses as
// positions of radius points.
constexpr int kFaceHasNoEdge = 20036, kShownMarked = -1;

// Reads the field VALST and not the radius kept in the settings; skuini fills both with the same
// value at the start.
int current_radius(double& v, int* ier) {
    int id = 0, kind = 0, integer = 0, len = 0;
    const int five = 5, position = 1;
    char text[1];
    return gmiqid(&five, "VALST", &id, ier, 5) || gmikey(&id, &position, &kind, &integer, &v, &len, text, ier, 0);
}

// The start common to both designations: the current text, the radius, the marking mode, and the
// place of the pick point, which is erased.
struct DesignationStart {
    std::int32_t text = 0, mode = 0;
    double radius = 0;
    // Stays zero when no pick point was recorded.
    host::model::Word place[3] = {};
};
int start_designation(DesignationStart& d, bool unlight_now, int* ier) {
    const int model = 1, off = 0;
    std::int32_t shown = 0, pick2 = 0;
    if (read(kSelection, selection::kPick1, d.text, ier)) return 1;
    // sktdfa turns the old text off here; sktdct passes false and does it itself once the new
    // designation has succeeded.
    if (unlight_now && d.text && skghtx(&d.text, &off, ier)) return 1;
    if (current_radius(d.radius, ier)) return 1;
    // Emptied at each start, so the list that sknimp walks holds only what was noted since the
    // latest designation began.
    if (read(kStacks, stacks::kRadShown, shown, ier) || gusemp(&shown, ier)) return 1;
    if (read(kSettings, settings::kPropagationMode, d.mode, ier)) return 1;
    if (read(kSelection, selection::kPick2, pick2, ier)) return 1;
    if (pick2 == 0) return 0;
    const int words = 3;
    // The coordinates have to be read before the point is erased; pick2 is then cleared so that no
    // later step uses the erased element.
    if (girmat(&model, &pick2, &words, d.place, ier) || gieras(&model, &pick2, ier)) return 1;
    return write(kSelection, selection::kPick2, 0, ier);
}

// One edge designated: its faces marked, its two end points recorded as radius points of the
// text, and the designation recorded.
int designate_edge(int edge, const DesignationStart& d, int& text, const host::model::Word* place, int* ier) {
    const int model = 1, record_only = 1;
    std::int32_t shown = 0, designations = 0;
    if (read(kStacks, stacks::kRadShown, shown, ier) || read(kStacks, stacks::kDesig, designations, ier)) return 1;
    int number = 0, skin = 0, marked = 0, at = 0;
    if (skgcsa(&edge, &d.mode, &number, &skin, &marked, ier)) return 1;
    if (marked == 1) {
        const int minus = kShownMarked;
        // sknimp answers each of these markers by popping one designation record.
        if (host::push_handle(shown, minus, ier, &at)) return 1;
    }
    int ends[2] = {};
    if (skgext(&number, ends, ier)) return 1;
    host::model::Word here[3] = {};
    if (place) {
        std::memcpy(here, place, sizeof here);
    } else {
        int point = 0;
        const double along = 0.0;
        const int words = 3;
        // With no place given, a temporary point is made from the edge and its two ends, read for
        // its coordinates and erased. This gives each edge of a face a text place of its own in
        // sktdfa.
        if (gsoooc(&model, &edge, &ends[0], &ends[1], &along, &model, &point, ier)) return 1;
        const int failed = girmat(&model, &point, &words, here, ier) || gieras(&model, &point, ier);
        if (failed) return 1;
    }
    // Zero on entry asks for a new text, whereas sktimp passes the number of an existing one
    // through the same argument.
    text = 0;
    double radius = d.radius;
    if (gicast(&model, &radius, here, &text, ier)) return 1;
    int first = 0, second = 0;
    // Both end points are given the same text number, which is what sktimp later matches to find
    // the points whose radius changes.
    if (skgcip(&skin, &ends[0], &record_only, &radius, &text, &first, ier)) return 1;
    if (skgcip(&skin, &ends[1], &record_only, &radius, &text, &second, ier)) return 1;
    unsigned char rec[16];
    // Four 4-byte words fill the 16-byte element of the designation stack. sknimp reads the number
    // back from the first word with load_be32, so position and byte order must agree on both
    // sides.
    const int words[4] = {number, d.mode, first, second};
    for (int k = 0; k < 4; ++k) host::store_be32(rec + 4 * k, std::uint32_t(words[k]));
    if (guspus(&designations, rec, &at, ier)) return 1;
    return skgvsa(&skin, ier);
}

}  // namespace

extern "C" {

// Every edge of the face gets its own text and designation, but only the last text becomes
// current. A radius keyed afterwards therefore goes to the points carrying that text.
int sktdfa() {
    return skinf::dialogue::debug_step([](int* ier) {
        const auto failed = [&](int call) { skinf::engine::trace(10000 * call + *ier, "SKTDFA;"); };
        DesignationStart d;
        if (start_designation(d, true, ier)) return failed(1);
        std::int32_t face = 0, edges = 0;
        std::vector<std::vector<int>> records;
        if (read(kSelection, selection::kElem2, face, ier) || read(kStacks, stacks::kEdges, edges, ier)) return failed(2);
        if (skinf::engine::stack_records(edges, 5, records, ier)) return failed(3);
        std::vector<int> curves;
        for (const auto& r : records)
            if (r[3] == face || r[4] == face) curves.push_back(r[0]);
        // Starting from the old text makes an unchanged value mean that no curve of the list
        // touches the face.
        int last = d.text;
        for (int c : curves) {
            int text = 0;
            if (designate_edge(c, d, text, nullptr, ier)) return failed(4);
            last = text;
        }
        const int on = 1;
        if (write(kSelection, selection::kPick1, last, ier)) return failed(5);
        if (last && skghtx(&last, &on, ier)) return failed(6);
        // With old text 40 and no matching curve, last is still 40: pick1 is rewritten with 40,
        // the text is lit again after being turned off at the start, and error 20036 is raised.
        if (last == d.text) {
            *ier = kFaceHasNoEdge;
            gueror(ier);
        }
    });
}

int sktdct() {
    return skinf::dialogue::debug_step([](int* ier) {
        const auto failed = [&](int call) { skinf::engine::trace(10000 * call + *ier, "SKTDCT;"); };
        DesignationStart d;
        if (start_designation(d, false, ier)) return failed(1);
        const int model = 1, on = 1, off = 0;
        std::int32_t picked = 0;
        if (read(kSelection, selection::kElem2, picked, ier)) return failed(2);
        int edge = picked, type = 0, form = 0, code = 0;
        if (girtps(&model, &picked, &type, &form, &code, ier)) return failed(3);
        // Only code 0 needs skqci2 to find the edge; with any other code the picked element is
        // used as it is.
        if (code == 0 && skqci2(&picked, &edge, ier)) return failed(4);
        int text = 0;
        if (designate_edge(edge, d, text, d.place, ier)) return failed(5);
        // Done after the designation, so a failure there leaves the old text both current and lit.
        if (d.text && skghtx(&d.text, &off, ier)) return failed(6);
        if (write(kSelection, selection::kPick1, text, ier)) return failed(7);
        if (skghtx(&text, &on, ier)) return failed(8);
    });
}

// Builds a second stack with the changed radii and exchanges it for the old one at the end, so a
// failure during the copying leaves the recorded points as they were. Without a current text there
// is nothing to change.
int sktimp() {
    return skinf::dialogue::debug_step([](int* ier) {
        const auto failed = [&](int call) { skinf::engine::trace(10000 * call + *ier, "SKTIMP;"); };
        std::int32_t text = 0, points = 0;
        if (read(kSelection, selection::kPick1, text, ier)) return failed(1);
        if (text == 0) return;
        double v = 0;
        if (current_radius(v, ier)) return failed(2);
        if (read(kStacks, stacks::kRadPts, points, ier)) return failed(3);
        skinf::engine::OwnedList fresh;
        const int bytes = kRadiusPointBytes, model = 1;
        int n = 0;
        if (gusini(&bytes, fresh.handle(), ier)) return failed(4);
        if (skinf::engine::count_records(points, bytes, n, ier)) return failed(5);
        // The order must be kept, because points are referred to by position. With texts 40, 40,
        // 52 and current text 40, the first two records take the new radius and the third is
        // copied unchanged.
        for (int i = 1; i <= n; ++i) {
            skinf::engine::RadiusPoint r;
            int at = 0;
            if (skinf::engine::read_radius_point(points, i, r, ier)) return failed(6);
            if (r.text == text) r.radius = v;
            if (skinf::engine::push_radius_point(fresh.get(), r, at, ier)) return failed(7);
        }
        const host::model::Word zeros[3] = {};
        int t = text;
        if (gicast(&model, &v, zeros, &t, ier)) return failed(8);
        if (write(kStacks, stacks::kRadPts, fresh.get(), ier)) return failed(9);
        // Once the stack word names the new list, ownership is given up so that it is not freed on
        // return. Only then is the old stack freed, and a failure of that is ignored.
        fresh.release();
        int dropped = 0;
        gusend(&points, &dropped);
    });
}

int sknimp() {
    return skinf::dialogue::debug_step([](int* ier) {
        const auto failed = [&](int call) { skinf::engine::trace(10000 * call + *ier, "SKNIMP;"); };
        const int off = 0, on = 1;
        std::int32_t text = 0, shown = 0, points = 0, designations = 0;
        if (read(kSelection, selection::kPick1, text, ier)) return failed(1);
        if (text && skghtx(&text, &off, ier)) return failed(2);
        if (read(kStacks, stacks::kRadShown, shown, ier) || read(kStacks, stacks::kRadPts, points, ier) ||
            read(kStacks, stacks::kDesig, designations, ier))
            return failed(3);
        std::vector<int> listed, skins;
        int records = 0;
        if (skinf::engine::list_items(shown, listed, ier)) return failed(4);
        if (skinf::engine::count_records(designations, 16, records, ier)) return failed(4);
        // Walks backwards so that the latest entry is undone first, in step with the designations,
        // which are popped from the top of their stack.
        for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
            int skin = 0;
            if (*it == kShownMarked) {
                unsigned char rec[16] = {};
                int empty = 0;
                if (guspop(&designations, rec, &empty, ier)) return failed(5);
                if (empty) continue;
                const auto number = static_cast<std::int32_t>(host::load_be32(rec));
                // The recorded number may carry a sign; -12 and 12 both stand for face 12 here.
                const int face = number < 0 ? -number : number;
                if (skqasa(&face, &skin, ier)) return failed(6);
                if (skgmsa(&skin, ier)) return failed(7);
            } else {
                int h = *it;
                skinf::engine::RadiusPoint r;
                if (skgdip(&h, ier)) return failed(8);
                // The record is read after skgdip, at the same position, to learn which skin it
                // belongs to.
                if (skinf::engine::read_radius_point(points, h, r, ier)) return failed(9);
                skin = r.skin;
            }
            // Each skin is listed once, so skgvsa runs once per skin, after all entries are
            // undone, even when a marker and two points share it.
            if (!skinf::engine::in(skins, skin)) skins.push_back(skin);
        }
        for (int s : skins)
            if (skgvsa(&s, ier)) return failed(10);
        // A second back step without a new designation finds an empty list and undoes nothing
        // more.
        if (gusemp(&shown, ier)) return failed(11);
        int n = 0, current = 0;
        if (skinf::engine::count_records(points, kRadiusPointBytes, n, ier)) return failed(12);
        // The current text becomes that of the last point whose face is positive. With faces 7, 9,
        // 0, 0 the search passes positions 4 and 3 and takes the text at 2, going on further down
        // if that text is zero.
        for (int i = n; i >= 1 && current == 0; --i) {
            skinf::engine::RadiusPoint r;
            if (skinf::engine::read_radius_point(points, i, r, ier)) return failed(13);
            if (r.face > 0) current = r.text;
        }
        if (current && skghtx(&current, &on, ier)) return failed(14);
        // Zero is written when no such point remains; sktimp then does nothing and skbspt answers
        // 1.
        if (write(kSelection, selection::kPick1, current, ier)) return failed(15);
    });
}

}  // extern "C"
