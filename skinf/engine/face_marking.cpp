// Face marking of the edge fillet: the two elements of a designated edge curve, one designation
// marking the faces of its skin through the host topology (or adding its skin), the back-out of
// a designation, and the fillet's radius on a skin, constant or as a law handed to the kernel.
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "host/drafting/services.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/kernel/curve_evaluation.h"
#include "host/kernel/skin_kernels.h"
#include "host/kernel/skin_topology_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/marked_points.h"
#include "host/model/routines.h"
#include "host/model/skin_topology.h"
#include "host/model/skins.h"
#include "skinf/engine/engine.h"
#include "skinf/engine/fillet_records.h"
#include "skinf/engine/radius_points.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

namespace topo = host::skin_topology;

// A topology failure code from 1 to 40 is reported as 20100 plus that code; everything else falls
// back to 20040.
constexpr int kEdgeNotListed = 20036, kTopologyFailed = 20040, kTopologyCodes = 20100;
constexpr int kMarkingBadTable = 4, kFaultyPointKind = 12, kEndPointKind = 13, kMostFaultyPoints = 35;
constexpr int kDesignationWords = 4;

// The global faces of skin s (1-based): the first index and the count; false on a damaged table.
bool skin_face_range(int s, int& first, int& count) {
    // The faces of all skins share one numbering from 1, skin after skin. With face counts 3, 2
    // and 4, skin 2 gets first 4 and count 2, skin 3 gets first 6 and count 4. The sum is kept in
    // 64 bits so that the limit check below sees the true value instead of an overflowed one.
    std::int64_t start = 1;
    count = 0;
    for (int k = 1; k <= s; ++k) {
        std::int32_t c = 0;
        if (!topo::table_int(topo::get(topo::word::kFaceCount), k, c) || c < 0) return false;
        if (k < s) start += c;
        else count = c;
    }
    // The skin's last face must have a global number too.
    if (start + count > std::numeric_limits<std::int32_t>::max()) return false;
    first = int(start);
    return true;
}

// The sign of a face's number is its mark: -5 is face number 5 marked, 5 is the same face
// unmarked. Code that compares or returns face numbers must therefore take the magnitude first.
bool face_mark(int f, std::int32_t& id) { return topo::table_int(topo::get(topo::word::kFaceId), f, id); }
bool set_face_mark(int f, std::int32_t id) { return topo::set_table_int(topo::get(topo::word::kFaceId), f, id); }
// Widened to 64 bits before the negation, because the smallest 32-bit value has no positive
// counterpart in 32 bits.
std::int64_t magnitude(std::int32_t v) { return v < 0 ? -std::int64_t(v) : v; }

// The display state of a skin's face end points after its marks.
int show_end_points(int skin, int* ier) {
    using namespace skinf::area;
    int first = 0, count = 0;
    std::int32_t ends = 0, closed = 0;
    if (!skin_face_range(skin, first, count) || !topo::table_int(topo::get(topo::word::kClosed), skin, closed))
        return *ier = kMarkingBadTable, 1;
    if (read(kStacks, stacks::kEndPts, ends, ier)) return 1;
    std::vector<std::vector<int>> records;
    if (skinf::engine::stack_records(ends, 2, records, ier)) return 1;
    // skgcs1 pushes the points of a skin face by face, so they lie in a row that begins at the
    // record naming the skin's first face.
    std::size_t start = 0;
    while (start < records.size() && records[start][1] != first) ++start;
    // A skin without recorded points, or without faces, has nothing to show and counts as success.
    if (start == records.size() || count == 0) return 0;
    // On a closed skin the last face ends where the first one starts, so there is one point per
    // face. An open skin has one more, for the far end of its last face.
    const int points = count + (closed == 1 ? 0 : 1);
    std::int32_t previous = -1;
    const int model = 1;
    for (int j = 0; j < points && start + std::size_t(j) < records.size(); ++j) {
        std::int32_t mark = 0;
        // The extra point of an open skin has no face starting at it, so the index is held at the
        // last face.
        if (!face_mark(first + std::min(j, count - 1), mark)) return *ier = kMarkingBadTable, 1;
        // A point gets state 1 only when the faces on both sides of it are marked. On an open skin
        // with the marks -1, -2, 3 the four points get 1, 1, 0, 0.
        const int state = mark < 0 && previous < 0 ? 1 : 0, point = records[start + std::size_t(j)][0];
        if (giitns(&model, &point, &state, ier)) return 1;
        previous = mark;
    }
    return 0;
}

// A topology failure of a designation: the edge and the faulty points highlighted and listed for
// the next designation to clear, the error reported; gives the error.
int report_marking_failure(int edge, int* ier) {
    using namespace skinf::area;
    const int model = 1, on = 1, capacity = kMostFaultyPoints;
    std::int32_t cleanup = 0;
    int at = 0, code = 0;
    skinf::engine::OwnedList points;
    {
        // The calls in this block put their errors into dropped, so a failure to highlight or list
        // something cannot replace the topology failure being reported.
        host::KeptError kept;
        int dropped = 0;
        if (!read(kStacks, stacks::kCleanup, cleanup, &dropped)) {
            // The sign tells the next skgcsa what to do with an entry: a negative one only loses
            // its highlight, a positive one is deleted. The edge must outlive the clean-up and
            // goes in negative; the points are created here and go in positive.
            const int minus = -edge;
            if (!giihlt(&model, &edge, &on, &dropped)) host::push_handle(cleanup, minus, &dropped, &at);
            if (!isterr(&code, points.handle(), &dropped, &capacity)) {
                int n = 0;
                skinf::engine::count(points.get(), n, &dropped);
                for (int i = 1; i <= n; ++i) {
                    double xyz[3] = {};
                    int p = 0;
                    const int kind = kFaultyPointKind;
                    // A point that cannot be read or created is passed over, and the remaining
                    // ones are still shown.
                    if (gusrea(points.handle(), &i, xyz, &dropped) || gcwtpt(&model, &kind, xyz, &p, &dropped))
                        continue;
                    giihlt(&model, &p, &on, &dropped);
                    host::push_handle(cleanup, p, &dropped, &at);
                }
            }
        }
    }
    // Code 7 becomes 20107. Code 0, which is left when the clean-up stack could not be read,
    // becomes 20040.
    guerjo();
    *ier = code > 0 && code < 41 ? kTopologyCodes + code : kTopologyFailed;
    // gueror is handed ier itself, so the code is saved before the call and put back for the
    // caller.
    const int reported = *ier;
    gueror(ier);
    *ier = reported;
    return reported;
}

// The marks of a skin's faces taken from a marking list: a face whose signed number is minus an
// entry takes the entry's sign.
int apply_marking(int skin, int list, int* ier) {
    std::vector<int> marking;
    int first = 0, count = 0;
    if (skinf::engine::list_items(list, marking, ier)) return 1;
    if (!skin_face_range(skin, first, count)) return *ier = kMarkingBadTable, 1;
    for (int f = first; f < first + count; ++f) {
        std::int32_t id = 0;
        if (!face_mark(f, id)) return *ier = kMarkingBadTable, 1;
        // An entry -5 turns face 5 into -5 and marks it; an entry 5 turns -5 into 5 and unmarks
        // it. Faces that the list does not name, or names with the sign they already have, stay as
        // they are.
        if (skinf::engine::in(marking, -id) && !set_face_mark(f, -id)) return *ier = kMarkingBadTable, 1;
    }
    return 0;
}

}  // namespace

extern "C" {

// Searches the edge stack for the first record whose first word is the edge; the next two words
// are its faces. An unlisted edge leaves both faces 0, reports 20036 and returns 1.
int skq2ec(const int* edge, int* face1, int* face2, int* ier) {
    using namespace skinf::area;
    *ier = 0;
    *face1 = *face2 = 0;
    std::int32_t edges = 0;
    std::vector<std::vector<int>> records;
    if (read(kStacks, stacks::kEdges, edges, ier)) return 1;
    if (skinf::engine::stack_records(edges, 5, records, ier)) return 1;
    for (const auto& r : records) {
        if (r[0] != *edge) continue;
        *face1 = r[1];
        *face2 = r[2];
        return 0;
    }
    *ier = kEdgeNotListed;
    const int reported = *ier;
    gueror(ier);
    *ier = reported;
    return 1;
}

// Finds the skin that holds either face of the edge, then changes the marks of that skin only:
// mode 1 clears them all, any other mode takes them from the list istfas returns. When no skin
// holds the edge, skgcs1 adds one.
int skgcsa(const int* edge, const int* mode, int* faceno, int* skin, int* marked, int* ier) {
    using namespace skinf::area;
    *ier = 0;
    *faceno = *skin = *marked = 0;
    // The traced number carries the step and the error: step 5 with error 4 gives 50004. The error
    // must be in ier before the call, hence the assignments ahead of the comma in the returns
    // below.
    const auto failed = [&](int step) { return skinf::engine::trace(10000 * step + *ier, "SKGCSA;"); };
    const int model = 1;
    std::int32_t cleanup = 0;
    if (read(kStacks, stacks::kCleanup, cleanup, ier)) return failed(1);
    // What the previous designation showed for a failure: with error reporting off, so that one
    // failing removal does not keep the others.
    skinf::engine::drain_records(cleanup, true, [&](const unsigned char* rec) {
        // An entry 812 deletes element 812, while -812 switches off the highlight of element 812
        // and keeps it.
        const int e = skinf::engine::list_entry(rec), target = e < 0 ? -e : e, lit = 0;
        int dropped = 0;
        if (e > 0) gidelt(&model, &target, &dropped);
        else giihlt(&model, &target, &lit, &dropped);
    }, ier);
    int f1 = 0, f2 = 0, parent = 0;
    const int one = 1;
    if (skq2ec(edge, &f1, &f2, ier)) return failed(3);
    if (girmnp(&model, &f1, &one, &parent, ier)) return failed(4);
    // The face table is searched for the parent when there is one. skgcs1 makes the same
    // replacement before it adds a skin, so both look for the same element.
    if (parent) f1 = parent;

    const int nskins = topo::get(topo::word::kSkins);
    int found = 0, first = 0, count = 0;
    for (int s = 1; s <= nskins && found == 0; ++s) {
        if (!skin_face_range(s, first, count)) return *ier = kMarkingBadTable, failed(5);
        for (int f = first; f < first + count && found == 0; ++f) {
            std::int32_t e = 0, id = 0;
            if (!topo::table_int(topo::get(topo::word::kFaceElem), f, e) || !face_mark(f, id))
                return *ier = kMarkingBadTable, failed(5);
            if (e != f1 && e != f2) continue;
            // The outputs are taken before the marks change, so marked tells the state in which
            // this designation found the face.
            found = f;
            *skin = s;
            *faceno = int(magnitude(id));
            *marked = id < 0 ? 1 : 0;
        }
    }
    if (found == 0) {
        // skgcs1 has already traced or reported its own failure, so the 1 is passed on without
        // another trace.
        if (skgcs1(edge, mode, faceno, skin, ier)) return 1;
        *marked = 1;
        return 0;
    }
    if (!skin_face_range(*skin, first, count)) return *ier = kMarkingBadTable, failed(6);
    if (*mode == 1) {
        // Writing the magnitude back removes the mark and keeps the face number.
        for (int f = first; f < first + count; ++f) {
            std::int32_t id = 0;
            if (!face_mark(f, id) || !set_face_mark(f, std::int32_t(magnitude(id))))
                return *ier = kMarkingBadTable, failed(6);
        }
    } else {
        std::int32_t element = 0;
        int a = 0, b = 0;
        skinf::engine::OwnedList marking;
        // The result needs no check, as the search above already read this same entry.
        topo::table_int(topo::get(topo::word::kFaceElem), found, element);
        if (istlar(faceno, &element, &a, &b, ier)) return report_marking_failure(*edge, ier), 1;
        if (istfas(mode, &element, topo::skmtop().data(), marking.handle(), ier))
            return report_marking_failure(*edge, ier), 1;
        if (apply_marking(*skin, marking.get(), ier)) return failed(7);
    }
    // This has to follow the marking, since the state of each point is derived from the signs just
    // written.
    if (show_end_points(*skin, ier)) return failed(8);
    return 0;
}

// Lets istfas add the skin of the edge's first face to the topology, sets the marks of the new
// faces and pushes their end points for show_end_points. The new skin is the last one, so its
// number is the skin count after the call.
int skgcs1(const int* edge, const int* mode, int* faceno, int* skin, int* ier) {
    using namespace skinf::area;
    *ier = 0;
    *faceno = *skin = 0;
    const auto failed = [&](int step) { return skinf::engine::trace(10000 * step + *ier, "SKGCS1;"); };
    const int model = 1, one = 1;
    std::int32_t ends = 0;
    if (read(kStacks, stacks::kEndPts, ends, ier)) return failed(1);
    int f1 = 0, f2 = 0, parent = 0;
    if (skq2ec(edge, &f1, &f2, ier)) return failed(2);
    if (girmnp(&model, &f1, &one, &parent, ier)) return failed(3);
    if (parent) f1 = parent;
    // Must be read before istfas adds faces: with 5 faces so far, the new skin has to start at
    // face 6, which is checked below.
    const int before = topo::get(topo::word::kFaces);
    skinf::engine::OwnedList unused, marking;
    if (istfas(&one, &f1, topo::skmtop().data(), unused.handle(), ier)) return report_marking_failure(*edge, ier), 1;
    *skin = topo::get(topo::word::kSkins);
    // Only mode 0 asks for a marking list. In other modes marks stays empty and the faces keep the
    // signs they were given when added.
    if (*mode == 0 && istfas(mode, &f1, topo::skmtop().data(), marking.handle(), ier))
        return report_marking_failure(*edge, ier), 1;
    std::vector<int> marks;
    if (marking.get() && skinf::engine::list_items(marking.get(), marks, ier)) return failed(4);
    int first = 0, count = 0;
    std::int32_t closed = 0;
    if (!skin_face_range(*skin, first, count) || first != before + 1 ||
        !topo::table_int(topo::get(topo::word::kClosed), *skin, closed))
        return *ier = kMarkingBadTable, failed(4);
    for (int f = first; f < first + count; ++f) {
        std::int32_t e = 0, id = 0;
        if (!topo::table_int(topo::get(topo::word::kFaceElem), f, e) || !face_mark(f, id))
            return *ier = kMarkingBadTable, failed(4);
        if (e == f1 || e == f2) *faceno = int(magnitude(id));
        // Unlike in apply_marking, absence from the list is what marks a face here: with faces 6,
        // 7, 8 and a list holding only 6, faces 7 and 8 become -7 and -8. An empty list changes
        // nothing.
        if (!marks.empty() && !skinf::engine::in(marks, id) && id > 0 && !set_face_mark(f, -id))
            return *ier = kMarkingBadTable, failed(4);
    }
    // The face end points: each face's start in its sense, and the last face's end when open.
    for (int f = first; f < first + count; ++f) {
        std::int32_t e = 0, sense = 1;
        if (!topo::table_int(topo::get(topo::word::kFaceElem), f, e) ||
            !topo::table_int(topo::get(topo::word::kFaceSense), f, sense))
            return *ier = kMarkingBadTable, failed(5);
        double t[2] = {};
        int segments[2] = {}, flags[2] = {}, type = 0, form = 0;
        if (gslimp(&model, &e, &one, t, segments, flags, ier)) return failed(5);
        if (girtps(&model, &e, &type, &form, ier)) return failed(5);
        // For these two types the limits are converted from degrees to radians before gseipm
        // evaluates them, so 180 becomes pi.
        if (type == 20 || type == 21) t[0] *= std::numbers::pi / 180, t[1] *= std::numbers::pi / 180;
        const int ends_here = f + 1 == first + count && closed != 1 ? 2 : 1;
        for (int k = 0; k < ends_here; ++k) {
            // Limit 0 is the start of a face with sense 1, limit 1 the start of a face with sense
            // -1. The second round, for the last face of an open skin, takes the opposite limit.
            const int side = (sense == -1) != (k == 1) ? 1 : 0;
            double xyz[3] = {};
            int p = 0, at = 0;
            const int kind = kEndPointKind;
            if (gseipm(&model, &e, &segments[side], &t[side], xyz, ier)) return failed(6);
            if (gcwtpt(&model, &kind, xyz, &p, ier)) return failed(7);
            unsigned char rec[skinf::area::kEndPointBytes];
            host::store_be32(rec, std::uint32_t(p));
            // The closing point of an open skin repeats the number of the last face: faces 6 and 7
            // give records with 6, 7 and 7.
            host::store_be32(rec + 4, std::uint32_t(f));
            // Without its record nothing would refer to the new point again, so it is deleted,
            // with the error of the push left in ier.
            if (guspus(&ends, rec, &at, ier)) {
                int dropped = 0;
                gidelt(&model, &p, &dropped);
                return failed(8);
            }
        }
    }
    if (show_end_points(*skin, ier)) return failed(9);
    return 0;
}

// Rebuilds the marks of a skin from nothing: every face is marked first, then the designations
// still on the stack that belong to this skin are run again through skgcsa in stack order. If none
// belongs to it, all its faces stay marked.
int skgmsa(const int* skin, int* ier) {
    using namespace skinf::area;
    *ier = 0;
    const auto failed = [&](int step) { return skinf::engine::trace(10000 * step + *ier, "SKGMSA;"); };
    if (*skin < 1 || *skin > topo::get(topo::word::kSkins)) return *ier = kMarkingBadTable, failed(2);
    int first = 0, count = 0;
    if (!skin_face_range(*skin, first, count)) return *ier = kMarkingBadTable, failed(2);
    for (int f = first; f < first + count; ++f) {
        std::int32_t id = 0;
        if (!face_mark(f, id) || !set_face_mark(f, -std::int32_t(magnitude(id)))) return *ier = kMarkingBadTable, failed(2);
    }
    std::int32_t designations = 0;
    std::vector<std::vector<int>> records;
    if (read(kStacks, stacks::kDesig, designations, ier)) return failed(3);
    if (skinf::engine::stack_records(designations, kDesignationWords, records, ier)) return failed(3);
    for (const auto& r : records) {
        for (int f = first; f < first + count; ++f) {
            // Read anew for each designation, because the skgcsa call of an earlier one may have
            // changed the signs. The comparison by magnitude finds the face either way.
            std::int32_t id = 0;
            if (!face_mark(f, id)) return *ier = kMarkingBadTable, failed(3);
            if (magnitude(id) != r[0]) continue;
            int edge = 0, faceno = 0, s = 0, marked = 0;
            // The face's own signed number: every face is marked by now.
            const int number = id, mode = r[1];
            if (skqcia(&number, &edge, ier)) return failed(3);
            if (skgcsa(&edge, &mode, &faceno, &s, &marked, ier)) return failed(4);
        }
    }
    return 0;
}

// Collects the radius points of the skin into a table. If all radii are equal, that radius is the
// answer and no law is built; otherwise the table becomes a law that sksero receives.
int skgsar(const int* skinref, const int* option, double* radius, int* ier) {
    using namespace skinf::area;
    *ier = 0;
    *radius = 0.0;
    const auto failed = [&](int step) { return skinf::engine::trace(10000 * step + *ier, "SKGSAR;"); };
    const auto shown = [&](int step) {
        // guedis gets a copy of the error number, and ier is set again afterwards so that the
        // trace carries the original code.
        const int number = *ier, how = 8;
        guedis(&number, &how);
        *ier = number;
        return failed(step);
    };
    std::int32_t points = 0;
    skinf::engine::OwnedList faces, on_skin, table;
    if (read(kStacks, stacks::kRadPts, points, ier)) return failed(1);
    if (skqsaa(skinref, faces.handle(), ier)) return failed(1);
    if (skqim2(skinref, on_skin.handle(), ier)) return failed(1);
    std::vector<int> face_list, indices;
    if (skinf::engine::list_items(faces.get(), face_list, ier) || skinf::engine::list_items(on_skin.get(), indices, ier))
        return failed(1);
    // The law further down takes its element and sense from the first face, so an empty list has
    // to stop here.
    if (face_list.empty()) return *ier = kMarkingBadTable, failed(1);
    int collected = 0;
    double first_radius = 0;
    bool constant = true;
    for (int k : indices) {
        skinf::engine::RadiusPoint r;
        int place = 0;
        if (skinf::engine::read_radius_point(points, k, r, ier)) return failed(2);
        // istfst takes the position of the face within the skin's face list, not the face itself.
        if (skgvpf(faces.handle(), &r.face, &place, ier)) return failed(2);
        if (istfst(&place, &r.position, &r.radius, &collected, table.handle(), ier)) return shown(10);
        // The radii are compared exactly: 5, 5, 5 is constant, while 5, 5, 8 needs a law.
        if (collected == 1) first_radius = r.radius;
        else constant = constant && r.radius == first_radius;
    }
    // A skin without any collected radius point is an error, not a radius of 0.
    if (collected == 0) return *ier = kMarkingBadTable, failed(11);
    *radius = first_radius;
    if (constant) return 0;
    std::int32_t element = 0, sense = 1, closed = 0;
    if (!topo::table_int(topo::get(topo::word::kFaceElem), face_list.front(), element) ||
        !topo::table_int(topo::get(topo::word::kFaceSense), face_list.front(), sense) ||
        !topo::table_int(topo::get(topo::word::kClosed), *skinref, closed))
        return *ier = kMarkingBadTable, failed(12);
    int law = 0;
    if (isgofv(&element, &sense, &closed, table.handle(), &law, ier)) return shown(12);
    const int model = 1;
    const int handed = sksero(&model, &law, option, radius, ier);
    // isgdou writes to the same ier, so the outcome of sksero is saved first. The law goes to
    // isgdou even when sksero failed, and if both fail, the error of isgdou is the one returned.
    const int handed_ier = *ier;
    if (isgdou(&law, ier)) return shown(14);
    if (handed) return *ier = handed_ier, failed(13);
    return 0;
}

}  // extern "C"
