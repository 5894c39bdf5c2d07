// Queries between the numbering of the skin topology and the records of the stacks.
#include <cmath>
#include <cstdint>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skin_topology.h"
#include "host/model/skins.h"
#include "skinf/engine/engine.h"
#include "skinf/engine/radius_points.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

namespace topo = host::skin_topology;
using skinf::engine::OwnedList;
using skinf::engine::trace;

// Reported both when the face number is unknown to the topology and when no edge record matches,
// so a caller of skqcia cannot tell the two apart by the code.
constexpr int kNoEdgeRecord = 20036;

// An integer of a topology table; a table outside the data area reads as nothing there.
bool table(int word, int i, std::int32_t& v) { return topo::table_int(topo::get(word), i, v); }

// The global face indices first..last of skin s (1-based); false when its counts cannot be read
// or promise more faces than the topology has, or than its table of face numbers holds.
bool skin_range(int s, int& first, int& last) {
    const std::int64_t faces = topo::get(topo::word::kFaces);
    // Global index of the first face of skin k. With face counts 3, 2 and 4, skin 2 starts at 4
    // and ends at 5. The sum is 64-bit, so large counts cannot overflow before they are compared
    // with the total.
    std::int64_t next = 1;
    std::int32_t n = 0, id = 0;
    for (int k = 1; k <= s; ++k) {
        if (!table(topo::word::kFaceCount, k, n) || n < 0 || next + n - 1 > faces) return false;
        if (k < s) next += n;
    }
    // Reading the last entry proves that the table of face numbers reaches that far. An empty skin
    // skips this and yields last = first - 1, so a loop over its range does nothing.
    if (n > 0 && !table(topo::word::kFaceId, static_cast<int>(next + n - 1), id)) return false;
    first = static_cast<int>(next);
    last = static_cast<int>(next + n - 1);
    return true;
}

// The skin and global face index of the first face whose topological number is number (without
// its sign when unsigned_match); false when none is.
bool find_face(int number, bool unsigned_match, int& skin, int& face) {
    const int skins = topo::get(topo::word::kSkins);
    // Runs on across the skins without a reset, which makes it the global index. An unreadable
    // count or number ends the search, because later indices could no longer be relied on.
    int j = 0;
    for (int s = 1; s <= skins; ++s) {
        std::int32_t n = 0;
        if (!table(topo::word::kFaceCount, s, n) || n < 0) return false;
        for (std::int32_t k = 0; k < n; ++k) {
            std::int32_t id = 0;
            if (!table(topo::word::kFaceId, ++j, id)) return false;
            // Widened to 64 bits before abs, since the smallest 32-bit integer has no positive
            // counterpart in 32 bits.
            if ((unsigned_match ? std::abs(static_cast<std::int64_t>(id)) : id) == number) {
                skin = s;
                face = j;
                return true;
            }
        }
    }
    return false;
}

int push_skin_queries(int list, int value, int* ier) {
    int at = 0;
    return host::push_handle(list, value, ier, &at);
}

// skqasa and skqas2: the skin or the global face index of a face.
int locate(int number, int& skin, int& face, int* ier) {
    *ier = 0;
    int status = 0;
    // Numbers below 1 are refused because the match ignores the sign of the table entry and
    // compares with a positive value. The outputs are written only when a face is found.
    if (number < 1) status = 1;
    else if (!find_face(number, true, skin, face)) status = 2;
    if (status) {
        *ier = 1000 * status + *ier;
        return trace(*ier, "SKQASA;");
    }
    return 0;
}


// The criterion also decides which status numbers collect reports for a failed read or push.
enum class ByRadius { kCode, kSkin, kFace };

// skqimp, skqim2 and skqim3: which records of hradpts to collect, by entry.
int collect(ByRadius by, int key, int* skin, double* radius, int* stack, int* ier) {
    using namespace skinf::area;
    *ier = 0;
    *stack = 0;
    if (by == ByRadius::kCode) {
        *skin = 0;
        *radius = 0.0;
    }
    OwnedList out;
    int status = 0, count = 0;
    std::int32_t points = 0;
    const int four = 4;
    if (read(kStacks, stacks::kRadPts, points, ier) ||
        skinf::engine::count_records(points, kRadiusPointBytes, count, ier))
        status = 2;
    else if (gusini(&four, out.handle(), ier)) status = 3;
    // A number without a face clears any, which skips the loop: the caller gets an empty stack and
    // success, not an error.
    int face = 0, face_skin = 0;
    bool any = true;
    if (status == 0 && by == ByRadius::kFace) {
        int ignored = 0;
        any = find_face(key, true, ignored, face);
        if (any && skqasa(&key, &face_skin, ier)) status = 8;
    }
    for (int i = 1; status == 0 && any && i <= count; ++i) {
        unsigned char rec[kRadiusPointBytes] = {};
        const int read_status = by == ByRadius::kCode ? 4 : by == ByRadius::kSkin ? 6 : 9;
        if (gusrea(&points, &i, rec, ier)) {
            status = read_status;
            break;
        }
        const auto p = skinf::engine::RadiusPoint::from(rec);
        switch (by) {
        case ByRadius::kCode:
            // This break leaves only the switch, so the scan goes on. Each match overwrites skin
            // and radius, hence the last one stands; without a match they stay 0.
            if (p.text != key) break;
            *skin = p.skin;
            *radius = p.radius;
            if (push_skin_queries(out.get(), i, ier)) status = 5;
            break;
        case ByRadius::kSkin:
            // The push comes last in the condition, so it runs only for a record of this skin that
            // lies on a face.
            if (p.skin == key && p.face > 0 && push_skin_queries(out.get(), i, ier)) status = 7;
            break;
        case ByRadius::kFace:
            // Besides the records on the face itself, the end of the previous face (position 1.0)
            // and the start of the next (0.0) count, as they touch its ends. Global indices run on
            // across skins, so the skin must agree too: if face 4 opens skin 2, a record on face 3
            // belongs to skin 1 and is left out.
            if (p.face == face) {
                if (push_skin_queries(out.get(), i, ier)) status = 10;
            } else if (p.face == face - 1 && p.skin == face_skin && p.position == 1.0) {
                if (push_skin_queries(out.get(), i, ier)) status = 11;
            } else if (p.face == face + 1 && p.skin == face_skin && p.position == 0.0) {
                if (push_skin_queries(out.get(), i, ier)) status = 12;
            }
            break;
        }
    }
    // The failing step is put in front of the host's code: step 7 with host code 5 gives 70005.
    // The stack handle is handed over only after this test, so a failed call leaves it 0.
    if (status) {
        *ier = 10000 * status + *ier;
        return trace(*ier, "SKQIMP;");
    }
    *stack = out.release();
    return 0;
}

// skqci2 and skqcia: word 1 of the first edge record standing for an element.
int edge_mark(int elem, int* mark, int* ier) {
    using namespace skinf::area;
    const int model = 1, parent_mode = 1;
    int type = 0, form = 0, parent = 0;
    if (girtps(&model, &elem, &type, &form, ier)) return 1;
    // An element of this type is replaced by its parent, if it has one, before the comparison. The
    // parameter is a copy, so the caller's element is unchanged.
    if (type == 12) {
        if (girmnp(&model, &elem, &parent_mode, &parent, ier)) return 1;
        if (parent != 0) elem = parent;
    }
    std::int32_t edges = 0;
    int count = 0;
    if (read(kStacks, stacks::kEdges, edges, ier) ||
        skinf::engine::count_records(edges, kEdgeRecordBytes, count, ier))
        return 1;
    for (int i = 1; i <= count; ++i) {
        unsigned char rec[kEdgeRecordBytes] = {};
        if (gusrea(&edges, &i, rec, ier)) return 1;
        const int first = static_cast<int>(host::load_be32(rec)), second = static_cast<int>(host::load_be32(rec + 4)),
                  third = static_cast<int>(host::load_be32(rec + 8));
        int of = 0;
        if (girmnp(&model, &second, &parent_mode, &of, ier)) return 1;
        // When the record's second word has a parent, only that parent is compared; otherwise the
        // second or third word itself may match.
        if (of == 0 ? (second == elem || third == elem) : of == elem) {
            *mark = first;
            return 0;
        }
    }
    *ier = kNoEdgeRecord;
    return gueror(ier);
}

}  // namespace

extern "C" {

int skqsaa(const int* skin, int* stack, int* ier) {
    *ier = 0;
    *stack = 0;
    int status = 0, first = 0, last = 0;
    const int four = 4;
    if (*skin < 1 || *skin > topo::get(topo::word::kSkins) || !skin_range(*skin, first, last)) status = 1;
    else if (gusini(&four, stack, ier)) status = 2;
    // The status test also covers a refused skin, for which no stack exists to push to. An empty
    // skin returns a valid, empty stack.
    for (int j = first; status == 0 && j <= last; ++j)
        if (push_skin_queries(*stack, j, ier)) status = 3;
    // A stack made before a failure is the caller's.
    if (status) {
        *ier = 1000 * status + *ier;
        return trace(*ier, "SKQSAA;");
    }
    return 0;
}

int skqasa(const int* face_number, int* skin, int* ier) {
    int face = 0;
    return locate(*face_number, *skin, face, ier);
}

int skqas2(const int* face_number, int* face_index, int* ier) {
    int skin = 0;
    return locate(*face_number, skin, *face_index, ier);
}

int skqimp(const int* code, int* skin, int* stack, double* radius, int* ier) {
    return collect(ByRadius::kCode, *code, skin, radius, stack, ier);
}

// The null pointers are fine here and in skqim3, since collect writes skin and radius only when
// selecting by code.
int skqim2(const int* skin, int* stack, int* ier) {
    return collect(ByRadius::kSkin, *skin, nullptr, nullptr, stack, ier);
}

int skqim3(const int* face_number, int* stack, int* ier) {
    return collect(ByRadius::kFace, *face_number, nullptr, nullptr, stack, ier);
}

int skqci2(const int* element, int* mark, int* ier) {
    *ier = 0;
    *mark = 0;
    return edge_mark(*element, mark, ier);
}

int skqcia(const int* face_number, int* mark, int* ier) {
    *ier = 0;
    *mark = 0;
    int skin = 0, face = 0;
    std::int32_t elem = 0;
    // The sign counts here, unlike in skqasa: a face stored as -7 is found by -7 and not by 7. The
    // global index found then selects the face's element, which edge_mark looks up.
    if (!find_face(*face_number, false, skin, face) || !table(topo::word::kFaceElem, face, elem)) {
        *ier = kNoEdgeRecord;
        return gueror(ier);
    }
    return edge_mark(elem, mark, ier);
}

}  // extern "C"
