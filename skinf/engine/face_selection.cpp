// Face selection: the skin made of one selected face, chosen among its candidates by the user's
// pick, with the surface standards of the command on its surfaces; a point on an element, from
// the user's pick or in its middle; the display flags of a skin's elements, but those that carry
// its fillet curves, whose curves are recorded.
#include <array>
#include <cstdint>
#include <vector>

#include "host/dialogue/fields.h"
#include "host/drafting/services.h"
#include "host/errors/errors.h"
#include "host/kernel/distances.h"
#include "host/kernel/record_arrays.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "skinf/engine/engine.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

using namespace skinf::area;
using skinf::engine::OwnedList;

constexpr int kFaceSelectedTwice = 20014;
constexpr int kFaceSelectionSurface = 5;

// The elements of a list of 4-byte entries, deleted; each failure ends the routine.
int delete_listed(OwnedList& list, int* ier) {
    const int model = 1;
    int count = 0;
    if (skinf::engine::count_records(list.get(), 4, count, ier)) return 1;
    for (int i = 1; i <= count; ++i) {
        int e = 0;
        if (host::read_handle(*list.handle(), i, &e, ier) || gidelt(&model, &e, ier)) return 1;
    }
    return 0;
}

// Calls f between temporary creation on and off; off also when f fails.
template <class F>
int temporarily(F f, int* ier) {
    const int on = 1, off = 0;
    if (gictmm(&on, ier)) return 1;
    if (f()) {
        int ignored = 0;
        gictmm(&off, &ignored);
        return 1;
    }
    return gictmm(&off, ier);
}

struct FaceSkinChoice {
    int result = 0;
    double best = 0;
};

// A candidate skin measured against the picked element: the least distance of their crossings.
int crossing_distance(int skin, int picked, double start, double& least, int* ier) {
    const int model = 1;
    OwnedList crossings;
    if (temporarily([&] { return gsopob(&model, &skin, &picked, crossings.handle(), ier); }, ier)) return 1;
    least = start;
    int count = 0;
    if (skinf::engine::count_records(crossings.get(), 4, count, ier)) return 1;
    for (int i = 1; i <= count; ++i) {
        int e = 0;
        double d = 0;
        if (host::read_handle(*crossings.handle(), i, &e, ier) || gsoioo(&model, &e, &picked, &d, ier)) return 1;
        if (d < least) least = d;
        if (gidelt(&model, &e, ier)) return 1;
    }
    return 0;
}

int face_skin(int face, int* skin, int* ier) {
    const int model = 1;
    std::int32_t temp = 0, shown = 0, selected = 0;
    std::array<std::int32_t, 3> standards{};
    if (read(kStacks, stacks::kTemp, temp, ier) || read(kStacks, stacks::kColStand, standards, ier) ||
        read(kStacks, stacks::kRadShown, shown, ier) || read(kStacks, stacks::kSelFaces, selected, ier))
        return 1;
    const auto [colour, layer, show_standard] = standards;
    double curve = 0, point = 0, start = 0, sag = 0, distance = 0;
    if (girtol(&model, &curve, &point, &start, &sag, &distance, ier)) return 1;
    int path[3] = {};
    if (girpth(&model, &face, &path[0], &path[1], &path[2], ier)) return 1;
    int found = 0, at = 0;
    if (skgvpf(&selected, &face, &found, ier)) return 1;
    if (found != 0) {
        *ier = kFaceSelectedTwice;
        if (gueror(ier)) return 1;
    } else if (host::push_handle(selected, face, ier, &at)) {
        return 1;
    }
    // The picked element is deleted on every way out.
    skinf::engine::DroppedElement picked(&gidelt);
    OwnedList pieces;
    if (girkrs(&model, &face, pieces.handle(), ier)) return 1;
    int count = 0, picks = 0;
    if (skinf::engine::count_records(pieces.get(), 4, count, ier)) return 1;
    if (count > 1) {
        const int latest = 0, one = 1;
        int words[2] = {};
        if (gmisew(&latest, words, ier)) return 1;
        picks = words[1];
        if (temporarily([&] { return gmiseg(&latest, &picks, &one, &picked.elem, ier); }, ier)) return 1;
    }
    FaceSkinChoice choice{*skin, start};
    bool chosen = false;
    // The candidates made here go again when the routine fails before it answers one.
    skinf::engine::DroppedElement held(&gicdte), trying(&gicdte);
    const auto choose = [&](int candidate, double d) {
        choice = {candidate, d};
        chosen = true;
        held.elem = candidate;
        trying.elem = 0;
    };
    for (int k = 1; k <= count; ++k) {
        int piece = 0, candidate = 0;
        const int made = host::read_handle(*pieces.handle(), k, &piece, ier) || gcwvsf(&model, &path[1], &piece, &candidate, ier);
        trying.elem = candidate;
        if (made) return 1;
        if (count == 1) {
            choose(candidate, start);
        } else if (picks == 1) {
            double d = 0;
            if (crossing_distance(candidate, picked.elem, start, d, ier)) return 1;
            if (!chosen) {
                choose(candidate, d);
            } else if (d < choice.best) {
                if (gicdte(&model, &choice.result, ier)) return 1;
                choose(candidate, d);
            } else {
                if (gicdte(&model, &candidate, ier)) return 1;
                trying.elem = 0;
            }
        } else {
            OwnedList crossings;
            int hits = 0;
            if (temporarily(
                    [&] { return gsoxmb(&model, &picked.elem, &candidate, &hits, crossings.handle(), ier); }, ier))
                return 1;
            if (hits > 0) {
                choose(candidate, start);
                if (delete_listed(crossings, ier)) return 1;
                break;
            }
            if (gicdte(&model, &candidate, ier)) return 1;
            trying.elem = 0;
        }
    }
    // The result is the caller's from here.
    held.elem = 0;
    *skin = choice.result;
    // The surface standards of the command on the result's surfaces.
    const int show = show_standard == -1 ? 0 : 1;
    OwnedList faces, senses, third;
    if (gsfisk(&model, skin, faces.handle(), senses.handle(), third.handle(), ier)) return 1;
    int face_count = 0;
    if (skinf::engine::count_records(faces.get(), 4, face_count, ier)) return 1;
    for (int i = 1; i <= face_count; ++i) {
        int f = 0, basis = 0, type = 0;
        if (host::read_handle(*faces.handle(), i, &f, ier) || girbas(&model, &f, &basis, &type, ier)) return 1;
        if (type != kFaceSelectionSurface) continue;
        if ((layer != -1 && giclay(&model, &basis, &layer, ier)) ||
            (colour != -1 && giccol(&model, &basis, &colour, ier)) || gicsho(&model, &basis, &show, ier) ||
            host::push_handle(shown, basis, ier, &at) || host::push_handle(temp, basis, ier, &at))
            return 1;
    }
    const int one = 1;
    if (giitns(&model, skin, &one, ier)) return 1;
    {
        host::SilentErrors quiet;
        OwnedList curves;
        int dropped = 0;
        if (!skgcas(&model, skin, &one, curves.handle(), &dropped)) {
            int n = 0;
            skinf::engine::count_records(curves.get(), 4, n, &dropped);
            for (int i = 1; i <= n; ++i) {
                int e = 0;
                if (!host::read_handle(*curves.handle(), i, &e, &dropped)) gieras(&model, &e, &dropped);
            }
        }
    }
    return skgapb(&shown, faces.handle(), ier) || skgapb(&temp, faces.handle(), ier);
}

// The user's pick number `which` projected onto a support: the point there. The pick and the
// kernel's second point are erased.
int projected_pick(int support, int which, int* point, int* ier) {
    const int model = 1, latest = 0, one = 1;
    int pick = 0, other = 0;
    double distance = 0;
    if (gmiseg(&latest, &which, &one, &pick, ier)) return 1;
    const int failed = gsoipp(&model, &support, &pick, &distance, point, &other, ier);
    int dropped = 0;
    if (other) gieras(&model, &other, &dropped);
    // On failure the caller gets no point to delete: one a failing projection made goes too.
    if (failed) {
        if (*point) gieras(&model, point, &dropped), *point = 0;
        gieras(&model, &pick, &dropped);
        return 1;
    }
    if (gieras(&model, &pick, ier)) {
        host::KeptError kept;
        gieras(&model, point, &dropped), *point = 0;
        return 1;
    }
    return 0;
}

int point_on(int element, int pick_flag, int* point, int* ier) {
    const int model = 1;
    int type = 0, form = 0, support = element;
    if (girtps(&model, &element, &type, &form, ier)) return 1;
    if (type == host::model::kind::kFace) {
        int basis_type = 0;
        if (girbas(&model, &element, &support, &basis_type, ier)) return 1;
    }
    if (pick_flag) {
        const int latest = 0;
        int words[2] = {};
        if (gmisew(&latest, words, ier)) return 1;
        // One pick or two: the last one counts; any other count gives no point.
        if (words[1] == 1 || words[1] == 2) return projected_pick(support, words[1], point, ier);
        return 0;
    }
    if (type == host::model::kind::kFace) {
        const int none = 0;
        double direction[3] = {};
        return sksbpl(&element, &none, point, direction, ier);
    }
    // The middle of the element between its limits.
    const int whole = 0;
    double t[2] = {};
    int segment[2] = {}, work[2] = {};
    if (gslimp(&model, &element, &whole, t, segment, work, ier)) return 1;
    int at = segment[0];
    double parameter = (t[0] + t[1]) * 0.5;
    if (segment[0] != segment[1]) {
        const double middle = (segment[0] + t[0] + segment[1] + t[1]) * 0.5;
        at = static_cast<int>(middle);
        parameter = middle - at;
    }
    double scratch[4] = {};
    return gseimp(&model, &element, &at, &parameter, &whole, point, scratch, ier);
}

constexpr int kFilletCurvesUnread = 20039;
constexpr int kCurveRecordWords = 5, kCurveKeyWord = 3;

// The fillet-curve records of a skin kept in hedges with a curve made for each edge, then sorted
// by the element that carries the edge and kept once per carrier. stage: where a failure fell.
int fillet_curve_records(int skin, double tolerance, std::vector<int>& records, int& kept, int& stage, int* ier) {
    const int model = 1, one_mode = 1;
    std::int32_t edges = 0;
    int count = 0, work = 0;
    OwnedList table;
    if (read(kStacks, stacks::kEdges, edges, ier)) return 1;
    if (ytcrvi(&skin, &count, table.handle(), &work, ier)) {
        *ier = kFilletCurvesUnread;
        if (gueror(ier)) return 1;
        *ier = 0;
    }
    if (gusemp(&edges, ier) || gictmm(&one_mode, ier)) return 1;
    records.assign(std::size_t(count) * kCurveRecordWords, 0);
    for (int r = 1; r <= count; ++r) {
        int* rec = &records[std::size_t(r - 1) * kCurveRecordWords];
        int curve = 0, parent = 0, at = 0;
        const int one = 1;
        if (gusrea(table.handle(), &r, rec, ier) || gscoed(&model, &rec[2], &tolerance, &curve, ier)) return 1;
        // No word of the entry depends on the carrier: it is listed at once, so that a curve made
        // is in hedges whatever fails after, or is deleted when it cannot be listed.
        unsigned char entry[kEdgeRecordBytes] = {};
        const int values[5] = {curve, rec[2], rec[3], rec[0], rec[1]};
        bool listed = true;
        for (int w = 1; listed && w <= 5; ++w) listed = !skseqw(entry, &w, &values[w - 1], ier);
        if (!listed || guspus(&edges, entry, &at, ier)) {
            host::KeptError kept;
            int dropped = 0;
            gidelt(&model, &curve, &dropped);
            return 1;
        }
        if (girmnp(&model, &rec[2], &one, &parent, ier)) return 1;
        rec[2] = parent;
    }
    const int words = kCurveRecordWords, key = kCurveKeyWord;
    gumsi4(records.data(), &words, &count, &key);
    stage = 1;
    tassi4(records.data(), &words, &count, &key, &kept);
    return 0;
}

int face_flags(int skin, int mode, int* ier) {
    const int model = 1;
    int stage = 0;
    const auto failed = [&](int at) { return skinf::engine::trace(100000 * at + *ier, "SKGFVE;"); };
    double curve = 0, point = 0, infinity = 0, sag = 0, distance = 0;
    if (girtol(&model, &curve, &point, &infinity, &sag, &distance, ier)) return failed(0);
    std::vector<int> records;
    int kept = 0, start = 0;
    const int off = 0;
    if (mode == 1) {
        if (fillet_curve_records(skin, 2 * point, records, kept, stage, ier)) {
            int ignored = 0;
            gictmm(&off, &ignored);
            return failed(stage);
        }
        // Edges that no element carries come first after the sort: they are left out.
        if (kept > 0 && records[kCurveKeyWord - 1] == 0) start = 1, --kept;
    }
    // Temporary creation ends on every way out, so that no later element is made temporary.
    struct CreationOff {
        bool on;
        ~CreationOff() {
            const int off = 0;
            int ignored = 0;
            if (on) gictmm(&off, &ignored);
        }
    } creation{mode == 1};
    OwnedList elements;
    const int two = 2;
    int count = 0;
    if (skgcas(&model, &skin, &two, elements.handle(), ier)) return failed(2);
    if (skinf::engine::count(elements.get(), count, ier)) return failed(3);
    for (int i = 1; i <= count; ++i) {
        int e = 0;
        if (host::read_handle(*elements.handle(), i, &e, ier)) return failed(3);
        if (kept > 0) {
            const int words = kCurveRecordWords, key = kCurveKeyWord;
            int first = 0, last = 0;
            if (seari4(&records[std::size_t(start) * kCurveRecordWords], &words, &kept, &key, &e, &first, &last))
                return *ier = 4, failed(4);
            // An element that carries a fillet curve keeps its flag.
            if (last >= first) {
                start += first;
                kept -= first;
                continue;
            }
        }
        if (giitnp(&model, &e, &mode, ier)) return failed(5);
    }
    creation.on = false;
    if (mode == 1 && gictmm(&off, ier)) return failed(5);
    return 0;
}

}  // namespace

extern "C" {

int skgfsu(const int* face, int* skin, int* ier) {
    *ier = 0;
    return face_skin(*face, skin, ier);
}

int skgfsp(const int* element, const int* pick_flag, int* point, int* ier) {
    *ier = 0;
    *point = 0;
    return point_on(*element, *pick_flag, point, ier);
}

int skgfve(const int* skin, const int* mode, int* ier) {
    *ier = 0;
    return face_flags(*skin, *mode, ier);
}

}  // extern "C"
