// The check of a selected skin (its faces meet within the model's point tolerance), the display
// state of a skin's faces and face end points after its radius points, the highlight of a radius
// text with its radius points, and the switch of one radius point between active and inactive.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/endian.h"

#include "host/errors/errors.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skin_topology.h"
#include "host/model/skins.h"
#include "skinf/engine/engine.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

constexpr int kNotContinuous = 20002;

// T(f): the signed topological number of global face f; false when the table has no such entry.
bool face_number_of(int f, std::int32_t& t) {
    namespace topo = host::skin_topology;
    // An index below 1 is refused before the table is asked, so zero or negated face numbers count
    // as missing entries.
    return f >= 1 && topo::table_int(topo::get(topo::word::kFaceId), f, t);
}

}  // namespace

extern "C" {

// Returns 1 when a call fails or *ier is still set at the end. The third list from gsfisk holds
// the gaps as doubles, and senses is not used.
int skgvsk(const int* skin, int* ier) {
    *ier = 0;
    const int model = 1;
    skinf::engine::OwnedList faces, senses, gaps;
    if (gsfisk(&model, skin, faces.handle(), senses.handle(), gaps.handle(), ier)) return 1;
    double tol[5] = {};
    if (girtol(&model, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], ier)) return 1;
    int size = 0, count = 0;
    const int list = gaps.get();
    if (gusinf(&list, &size, &count, ier)) return 1;
    for (int i = 1; i <= count; ++i) {
        double g = 0;
        if (gusrea(&list, &i, &g, ier)) return 1;
        // The sign of a gap does not matter, and a gap equal to the tolerance passes. With tol[1]
        // = 0.01, a gap of -0.02 is reported and one of 0.01 is not.
        if (std::abs(g) > tol[1]) {
            *ier = kNotContinuous;
            // A nonzero answer from gueror ends the check at this gap, while zero lets the loop go
            // on to the next one.
            if (gueror(ier)) break;
        }
    }
    return *ier != 0;
}

// Passes the same value to giihlt for the text and then for each of its radius points. A failure
// returns at once, so elements already handled keep their new state.
int skghtx(const int* text, const int* value, int* ier) {
    using namespace skinf::area;
    *ier = 0;
    int stage = 0;
    const auto failed = [&](int at) {
        stage = at;
        // The stage goes in the thousands and the host code below it, so code 4 at stage 9 is
        // traced as 9004.
        return skinf::engine::trace(1000 * stage + *ier, "SKGHTX;");
    };
    std::int32_t points = 0, ends = 0;
    int n_points = 0, n_ends = 0;
    if (read(kStacks, stacks::kRadPts, points, ier)) return failed(1);
    if (skinf::engine::count_records(points, kRadiusPointBytes, n_points, ier)) return failed(2);
    if (read(kStacks, stacks::kEndPts, ends, ier)) return failed(3);
    if (skinf::engine::count(ends, n_ends, ier)) return failed(4);
    const int model = 1;
    if (giihlt(&model, text, value, ier)) return failed(5);
    skinf::engine::OwnedList indices;
    int skin = 0, n = 0;
    double radius = 0;
    // The indices from skqimp are positions in the radius point list, not elements, so each one is
    // used below to read a record.
    if (skqimp(text, &skin, indices.handle(), &radius, ier)) return failed(6);
    if (skinf::engine::count(indices.get(), n, ier)) return failed(7);
    for (int i = 1; i <= n; ++i) {
        int k = 0;
        unsigned char rec[kRadiusPointBytes] = {};
        if (host::read_handle(*indices.handle(), i, &k, ier)) return failed(8);
        if (gusrea(&points, &k, rec, ier)) return failed(9);
        // Bytes 20 to 23 of a radius point record hold its point element as a big-endian word.
        const int point = static_cast<int>(host::load_be32(rec + 20));
        if (giihlt(&model, &point, value, ier)) return failed(10);
    }
    return 0;
}

// Works in three passes: it collects the topological numbers of the faces that runs of active
// radius points reach, sets highlight and text for each face of the skin, and then sets the end
// points. The later passes depend on the counts from the first. Nothing is undone when a call
// fails part way.
int skgvsa(const int* skin, int* ier) {
    using namespace skinf::area;
    namespace topo = host::skin_topology;
    *ier = 0;
    // The stage is scaled by 10000 here, so code 4 at stage 7 is traced as 70004.
    const auto failed = [&](int stage) { return skinf::engine::trace(10000 * stage + *ier, "SKGVSA;"); };
    // A face or table entry that the topology does not hold.
    const auto damaged = [&](int stage) { return *ier = 4, failed(stage); };
    std::int32_t points = 0, ends = 0, closed = 0;
    int n_points = 0, n_ends = 0;
    if (read(kStacks, stacks::kRadPts, points, ier)) return failed(1);
    if (skinf::engine::count_records(points, kRadiusPointBytes, n_points, ier)) return failed(2);
    if (read(kStacks, stacks::kEndPts, ends, ier)) return failed(3);
    if (skinf::engine::count_records(ends, kEndPointBytes, n_ends, ier)) return failed(4);
    skinf::engine::OwnedList runs, faces;
    const int four = 4, model = 1;
    if (gusini(&four, runs.handle(), ier)) return failed(5);
    if (!topo::table_int(topo::get(topo::word::kClosed), *skin, closed)) return damaged(6);
    // An open skin has one end point more than it has faces: three faces give four end points when
    // open and three when closed.
    const int open_extra = closed == 1 ? 0 : 1;

    // The faces of the runs: each further point of a radius after the first of its run adds the
    // face the run has reached.
    int count = 0, run_code = 0, run_face = 0;
    double run_position = 0;
    // The points of one radius must stand next to each other in the list, because any change of
    // code starts a new run.
    for (int i = 1; i <= n_points; ++i) {
        unsigned char rec[kRadiusPointBytes] = {};
        if (gusrea(&points, &i, rec, ier)) return failed(7);
        // Record layout used here: the radius text at byte 0, the face at 4, the skin at 16, and
        // the position as a double at 24. The face is negated while the point is inactive.
        const int code = static_cast<int>(host::load_be32(rec)), face = static_cast<int>(host::load_be32(rec + 4));
        const int of = static_cast<int>(host::load_be32(rec + 16));
        const double position = host::load_be_f64(rec + 24);
        // Inactive points and points of other skins are left out entirely, so they neither count
        // nor break a run.
        if (face <= 0 || of != *skin) continue;
        ++count;
        // The first point only opens the run and adds no face. A radius with a single point
        // therefore raises count but leaves runs empty, a case the second pass treats separately.
        if (code != run_code) {
            run_code = code;
            run_face = face;
            run_position = position;
            continue;
        }
        // run_position stays that of the first point. A run opened on face 4 at 1.0 moves to face
        // 5 when the next point is on face 5 at 1.0, and also when the next point lies at 0.0, by
        // 4 + 1.
        if (position > 0.5 && run_position > 0.5) run_face = face;
        else if (run_position > 0.5 && position < 0.5) ++run_face;
        std::int32_t t = 0;
        if (!face_number_of(run_face, t)) return damaged(8);
        int at = 0, v = t;
        // The list holds topological numbers rather than face indices, because the second pass
        // searches it by T(f).
        if (host::push_handle(*runs.handle(), v, ier, &at)) return failed(9);
    }
    int n_runs = 0, n_faces = 0;
    if (skinf::engine::count(runs.get(), n_runs, ier)) return failed(10);
    if (skqsaa(skin, faces.handle(), ier)) return failed(11);
    if (skinf::engine::count(faces.get(), n_faces, ier)) return failed(12);
    int first_face = 0;
    for (int k = 1; k <= n_faces; ++k) {
        int f = 0;
        std::int32_t t = 0;
        if (host::read_handle(*faces.handle(), k, &f, ier)) return failed(13);
        // The first face is kept because the end point list is entered through it in the third
        // pass.
        if (k == 1) first_face = f;
        if (!face_number_of(f, t)) return damaged(14);
        // These values stand for a face that no case below picks out, such as one with a negative
        // number.
        int highlight = 0, text = 1;
        // With runs present, a face with a positive number is highlighted, with text 1 if a run
        // reached it and 3 if not.
        if (n_runs > 0) {
            if (t > 0) {
                int found = 0, v = t;
                if (skgvpf(runs.handle(), &v, &found, ier)) return failed(15);
                highlight = 1;
                // For example, if runs holds 5 and 6, face number 5 gets text 1 and face number 7
                // gets text 3.
                text = found ? 1 : 3;
            }
        } else if (count > 0 && t >= 0) {
            highlight = 1;
            text = 3;
        }
        int element = 0, number = t;
        if (skqcia(&number, &element, ier)) return failed(16);
        if (giihlt(&model, &element, &highlight, ier)) return failed(17);
        if (gictxt(&model, &element, &text, ier)) return failed(18);
    }

    // The face end points of the skin, from the entry of its first face on.
    int from = 0;
    for (int k = 1; k <= n_ends && from == 0; ++k) {
        unsigned char entry[kEndPointBytes] = {};
        if (gusrea(&ends, &k, entry, ier)) return failed(19);
        if (static_cast<int>(host::load_be32(entry + 4)) == first_face) from = k;
    }
    // A skin whose first face has no end point entry is finished here, and this counts as success.
    if (from == 0) return 0;
    // The previous entry's face number: an end point is shown inactive between two inactive faces.
    std::int32_t carried = -1;
    // The entries of a skin are taken as consecutive. With from = 5 and three faces, an open skin
    // covers entries 5 to 8 and a closed one 5 to 7.
    for (int k = from; k <= from + n_faces - 1 + open_extra; ++k) {
        unsigned char entry[kEndPointBytes] = {};
        if (gusrea(&ends, &k, entry, ier)) return failed(20);
        const int point = static_cast<int>(host::load_be32(entry)), g = static_cast<int>(host::load_be32(entry + 4));
        std::int32_t t = 0;
        if (!face_number_of(g, t)) return damaged(21);
        // As carried starts at -1, the first end point depends on its own face alone. Face numbers
        // -2, -3, 4, -5 give the flags 1, 1, 0, 0. Without active radius points every flag is 1.
        const int flag = count == 0 || (t < 0 && carried < 0) ? 1 : 0;
        if (giitns(&model, &point, &flag, ier)) return failed(22);
        carried = t;
    }
    return 0;
}

// Switches radius point k by negating its face number, then brings the display of the point and of
// its radius text into line. The record is changed first, since the display steps use the new
// sign.
int skgdip(const int* index, int* ier) {
    using namespace skinf::area;
    *ier = 0;
    const auto failed = [&](int stage) { return skinf::engine::trace(1000 * stage + *ier, "SKGDIP;"); };
    const int model = 1;
    std::int32_t points = 0, ends = 0;
    int n_points = 0, n_ends = 0;
    if (read(kStacks, stacks::kRadPts, points, ier)) return failed(1);
    if (skinf::engine::count_records(points, kRadiusPointBytes, n_points, ier)) return failed(2);
    if (read(kStacks, stacks::kEndPts, ends, ier)) return failed(3);
    if (skinf::engine::count_records(ends, kEndPointBytes, n_ends, ier)) return failed(4);
    const int k = *index;
    // Tested before anything is popped, so a wrong index leaves the radius point list untouched.
    if (k < 1 || k > n_points) return failed(5);
    // Record k changes in place: the records above it wait on a work list meanwhile.
    skinf::engine::OwnedList above;
    const int bytes = kRadiusPointBytes;
    if (gusini(&bytes, above.handle(), ier)) return failed(6);
    // rec holds the record being switched, and moved the one in transit between the two lists.
    unsigned char rec[kRadiusPointBytes] = {}, moved[kRadiusPointBytes] = {};
    int empty = 0, at = 0;
    // A failure while the records are moved puts back what was taken off, so that none is lost.
    bool held = false;
    const auto restore = [&](int stage) {
        int dropped = 0;
        // The record in hand goes back first because it belongs below those still on the work
        // list. Codes from these calls go to dropped, so the first failure stays in *ier.
        if (held) guspus(&points, rec, &at, &dropped);
        for (;;) {
            if (guspop(above.handle(), moved, &empty, &dropped) || empty) break;
            guspus(&points, moved, &at, &dropped);
        }
        return failed(stage);
    };
    // With five records and k = 3, records 5 and 4 are moved, which leaves 4 on top of the work
    // list. Popping it later gives 4 and then 5, the old order.
    for (int i = n_points; i > k; --i) {
        if (guspop(&points, moved, &empty, ier)) return restore(7);
        if (guspus(above.handle(), moved, &at, ier)) {
            // This record has left one list without reaching the other, so it is handed to restore
            // through rec.
            std::copy(std::begin(moved), std::end(moved), std::begin(rec));
            held = true;
            return restore(7);
        }
    }
    if (guspop(&points, rec, &empty, ier)) return restore(8);
    held = true;
    // Negated as an unsigned word: a damaged most negative number stays as it is, without overflow.
    const auto face = static_cast<std::int32_t>(0u - host::load_be32(rec + 4));
    host::store_be32(rec + 4, static_cast<std::uint32_t>(face));
    if (guspus(&points, rec, &at, ier)) return restore(9);
    // Record k is back in the list, and a later restore must not push it a second time.
    held = false;
    for (int i = n_points; i > k; --i) {
        if (guspop(above.handle(), moved, &empty, ier)) return restore(10);
        if (guspus(&points, moved, &at, ier)) {
            std::copy(std::begin(moved), std::end(moved), std::begin(rec));
            held = true;
            return restore(10);
        }
    }
    const int code = static_cast<int>(host::load_be32(rec)), point = static_cast<int>(host::load_be32(rec + 20));
    int type = 0, subtype = 0, made = 0;
    if (girtps(&model, &point, &type, &subtype, &made, ier)) return failed(11);
    // Only a point for which girtps gives 1 here has its own display changed. The radius text is
    // updated in either case.
    if (made == 1) {
        // face already carries the new sign, so a positive value means that the point has just
        // become active.
        const int inactive = face > 0 ? 0 : 1, display = face > 0 ? 7 : 12;
        bool found = false;
        for (int i = 1; i <= n_ends && !found; ++i) {
            unsigned char entry[kEndPointBytes] = {};
            if (gusrea(&ends, &i, entry, ier)) return failed(12);
            found = static_cast<int>(host::load_be32(entry)) == point;
        }
        // A point that is also a face end point is changed through the reference from giucnz, and
        // any other point directly by giitns.
        if (found) {
            int ref = 0;
            if (giucnz(&point, &ref, ier)) return failed(13);
            if (modtys(&ref, &display, ier)) return failed(14);
            if (visele(&ref, ier)) return failed(15);
        } else if (giitns(&model, &point, &inactive, ier)) {
            return failed(16);
        }
    }
    // The radius text stays shown while one of its points is active.
    bool active = false;
    // The scan includes record k with its new sign. If a text has two points with faces 7 and -8
    // and the first is switched off, none is active and the text gets flag 1.
    for (int i = 1; i <= n_points && !active; ++i) {
        if (gusrea(&points, &i, moved, ier)) return failed(17);
        const auto same_text = static_cast<int>(host::load_be32(moved)) == code;
        active = same_text && static_cast<std::int32_t>(host::load_be32(moved + 4)) > 0;
    }
    const int flag = active ? 0 : 1;
    if (giitns(&model, &code, &flag, ier)) return failed(18);
    return 0;
}

}  // extern "C"
