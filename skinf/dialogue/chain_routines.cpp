// The edge fillet's chain routines: how far a chain of faces of the skin topology runs, the
// conditions at its ends and its radius law. Tables are positions in the host's data area, as the
// topology kernel gives them; a set's ten values are those of istfas (skin_topology_kernels.h).
#include <cstdint>
#include <vector>

#include "host/drafting/services.h"
#include "host/errors/errors.h"
#include "host/kernel/distances.h"
#include "host/kernel/skin_kernels.h"
#include "host/kernel/skin_topology_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skin_topology.h"
#include "skinf/engine/engine.h"
#include "skinf/engine/fillet_records.h"
#include "skinf/engine/radius_points.h"
#include "skinf/work_areas.h"
#include "skinf/skinf.h"

namespace {
namespace topo = host::skin_topology;
constexpr int kChainBadTable = 4;

// The values of a face set that the chain walk reads.
struct ChainSet {
    std::int32_t list = 0, entries = 0, ends[2] = {};
    bool is_end(std::int32_t number) const noexcept { return number == ends[0] || number == ends[1]; }
};
ChainSet chain_set_of(const int* values) noexcept { return {values[0], values[1], {values[2], values[3]}}; }

// The face set of a face and its values; false when a query fails (its error dropped).
bool chain_set_of_face(std::int32_t number, ChainSet& out) {
    int ier = 0, set = 0, second = 0, element = 0;
    const int mode = host::kernel::kSetTopology;
    std::int32_t values[10] = {};
    skinf::engine::OwnedList list;
    if (istlar(&number, &element, &set, &second, &ier) || istfas(&mode, &set, values, list.handle(), &ier)) {
        guerjo();
        return false;
    }
    out = chain_set_of(values);
    return true;
}

// The host element and sense of the face at a position of a face list; true on failure.
bool chain_face_at(int faces, int at, std::int32_t& element, std::int32_t& sense, int* ier) {
    std::int32_t number = 0;
    int face = 0;
    if (!topo::table_int(faces, at, number)) return *ier = kChainBadTable, true;
    int magnitude = number < 0 ? -number : number;
    if (skqas2(&magnitude, &face, ier)) return true;
    if (!topo::table_int(topo::get(topo::word::kFaceElem), face, element) ||
        !topo::table_int(topo::get(topo::word::kFaceSense), face, sense))
        return *ier = kChainBadTable, true;
    return false;
}

// Where a face number stands in the face table of the topology: 0 none, 1 pending, -1 done.
int chain_face_state(int face_ids, std::int32_t number) {
    const int n = topo::get(topo::word::kFaces);
    const std::int32_t want = number < 0 ? -number : number;
    for (int i = 1; i <= n; ++i) {
        std::int32_t id = 0;
        if (!topo::table_int(face_ids, i, id)) return 0;
        if (id == want) return 1;
        if (id == -want) return -1;
    }
    return 0;
}
}  // namespace

extern "C" {

int sktfc1(const int* set, const int* reference, const int* faces, const int* face_ids, const int* start,
           const int* direction, int* result, int* ier) {
    *ier = 0;
    *result = *start;
    const ChainSet own = chain_set_of(set);
    const int step = *direction < 0 ? -1 : 1;
    const int bound = step < 0 ? 1 : own.entries;
    if (*result == bound) return 0;
    const auto number_at = [&](int at, std::int32_t& number) { return topo::table_int(*faces, at, number); };
    bool stopped = false;
    for (int at = *start + step; step < 0 ? at >= bound : at <= bound; at += step) {
        std::int32_t number = 0;
        if (!number_at(at, number)) return 0;
        const int state = chain_face_state(*face_ids, number);
        if (state < 0) {
            stopped = true;
            break;
        }
        if (state > 0) {
            *result = at;
            continue;
        }
        int first = 0, second = 0, element = 0, dropped = 0;
        if (istlar(&number, &element, &first, &second, &dropped)) {
            guerjo();
            return 0;
        }
        if (first <= *reference && second <= *reference) {
            stopped = true;
            break;
        }
    }
    if (!stopped) *result = bound;
    // Then along the extremities of the face sets met on the way.
    ChainSet current;
    for (int pass = 1; *result != bound; ++pass) {
        std::int32_t number = 0;
        if (!number_at(*result, number)) return 0;
        if (pass > 1 && current.is_end(number)) return 0;
        if (!chain_set_of_face(number, current)) return 0;
        int next = 0;
        for (int at = *result + step; step < 0 ? at >= bound : at <= bound; at += step) {
            std::int32_t n = 0;
            if (!number_at(at, n)) return 0;
            if (current.is_end(n)) {
                next = at;
                break;
            }
        }
        if (next == 0) return 0;
        *result = next;
    }
    return 0;
}

int sktfc2(const int* set, const int* faces, const int* first_table, const int* second_table, const int* third_table,
           const int* first, const int* last, int* ier) {
    (void)set, (void)third_table;
    *ier = 0;
    const int model = 1, whole = 1;
    int point = 0;
    const auto erase_point = [&](int* e) {
        if (point == 0) return 0;
        const int failed = gieras(&model, &point, e);
        point = 0;
        return failed;
    };
    const auto failed = [&](int step) {
        int dropped = 0;
        erase_point(&dropped);
        return skinf::engine::trace(10000 * step + *ier, "SKTFC2;");
    };
    const int n = *last - *first + 1;
    for (const int at : {*last, *first}) {
        std::int32_t number = 0, end_element = 0, side_flag = 0;
        if (!topo::table_int(*faces, at, number) || !topo::table_int(*first_table, at, end_element) ||
            !topo::table_int(*second_table, at, side_flag))
            return *ier = kChainBadTable, failed(1);
        int face = 0;
        int magnitude = number < 0 ? -number : number;
        if (skqas2(&magnitude, &face, ier)) {
            // A face the topology does not place leaves its end as it is.
            guerjo();
            *ier = 0;
            continue;
        }
        std::int32_t element = 0;
        if (!topo::table_int(topo::get(topo::word::kFaceElem), face, element)) return *ier = kChainBadTable, failed(1);
        if (element == end_element) continue;
        if (n == 1) {
            if (!topo::set_table_int(*first_table, at, element)) return *ier = kChainBadTable, failed(1);
            continue;
        }
        int adjacent[2] = {};
        if (skgext(&magnitude, adjacent, ier)) return failed(1);
        double t[2] = {};
        int segments[2] = {}, flags[2] = {};
        if (gslimp(&model, &end_element, &whole, t, segments, flags, ier)) return failed(2);
        int side = at == *last ? 1 : 2;
        if (side_flag == -1) side = 3 - side;
        if (erase_point(ier)) return failed(3);
        double work[4] = {};
        if (gseimp(&model, &end_element, &segments[side - 1], &t[side - 1], &whole, &point, work, ier)) return failed(4);
        int on_first = 0, on_second = 0;
        if (gsoiee(&model, &point, &adjacent[0], &on_first, ier)) return failed(5);
        if (gsoiee(&model, &point, &adjacent[1], &on_second, ier)) return failed(6);
        if ((on_first == 1 || on_second == 1) && !topo::set_table_int(*first_table, at, element))
            return *ier = kChainBadTable, failed(1);
    }
    if (erase_point(ier)) return failed(3);
    return 0;
}

int sktfc3(const int* set, const int* faces, const int* first_table, const int* second_table, const int* third_table,
           const int* first, const int* last, int* fillet, int* law, int* ier) {
    (void)set, (void)third_table;
    using namespace skinf::area;
    *ier = 0;
    *fillet = 0;
    *law = 0;
    const auto failed = [&](int step) { return skinf::engine::trace(10000 * step + *ier, "SKTFC3;"); };
    const auto shown = [&](int step) {
        const int number = *ier, how = 8;
        guedis(&number, &how);
        *ier = number;
        return failed(step);
    };
    std::int32_t points = 0;
    if (read(kStacks, stacks::kRadPts, points, ier)) return failed(1);

    // The radius points of the chain's faces, each once.
    skinf::engine::OwnedList merged, table;
    const int four = 4;
    if (gusini(&four, merged.handle(), ier)) return failed(2);
    std::vector<int> indices;
    for (int at = *first; at <= *last; ++at) {
        std::int32_t number = 0;
        if (!topo::table_int(*faces, at, number)) return *ier = kChainBadTable, failed(3);
        skinf::engine::OwnedList on_face;
        std::vector<int> found;
        if (skqim3(&number, on_face.handle(), ier)) return failed(4);
        if (skinf::engine::list_items(on_face.get(), found, ier)) return failed(5);
        for (int k : found) {
            int place = 0, pushed = 0;
            if (skgvpf(merged.handle(), &k, &place, ier)) return failed(6);
            if (place) continue;
            if (host::push_handle(*merged.handle(), k, ier, &pushed)) return failed(7);
            indices.push_back(k);
        }
    }
    if (indices.empty()) return 0;

    const int model = 1, whole = 1;
    const std::int32_t face_ids = topo::get(topo::word::kFaceId);
    int collected = 0;
    double first_radius = 0;
    bool constant = true;
    for (int k : indices) {
        skinf::engine::RadiusPoint r;
        if (skinf::engine::read_radius_point(points, k, r, ier)) return failed(8);
        const int index = r.face < 0 ? -r.face : r.face;
        std::int32_t id = 0;
        if (!topo::table_int(face_ids, index, id)) return *ier = kChainBadTable, failed(9);
        const std::int32_t magnitude = id < 0 ? -id : id;
        int at = 0;
        for (int p = *first; p <= *last && at == 0; ++p) {
            std::int32_t number = 0;
            if (!topo::table_int(*faces, p, number)) return *ier = kChainBadTable, failed(9);
            if ((number < 0 ? -number : number) == magnitude) at = p;
        }
        double position = r.position;
        if (id < 0) {
            // A reversed face: a point at one of its ends belongs to the neighbour on that side.
            if (position == 0.0) --at;
            else if (position == 1.0) ++at;
            position = 1.0 - position;
        }
        if (at < *first || at > *last) continue;
        std::int32_t entry = 0, side_flag = 0;
        if (!topo::table_int(*first_table, at, entry) || !topo::table_int(*second_table, at, side_flag))
            return *ier = kChainBadTable, failed(9);
        double u = 0;
        if (sksepm(&model, &entry, &position, &u, ier)) return failed(10);
        std::int32_t element = 0, sense = 1;
        if (chain_face_at(*faces, at, element, sense, ier)) return failed(11);
        if (sense == -1) u = 1.0 - u;
        double t[2] = {};
        int segments[2] = {}, flags[2] = {};
        if (gslimp(&model, &element, &whole, t, segments, flags, ier)) return failed(12);
        const double middle = 0.5 * (t[0] + t[1]);
        double split = 0;
        if (sksepm(&model, &element, &middle, &split, ier)) return failed(13);
        int side = u > split ? 2 : 1;
        double radius = 0;
        if (skgsar(&r.skin, &side, &radius, ier)) return failed(14);
        if (side_flag == -1) u = 1.0 - u;
        const int place = at - *first + 1;
        if (istfst(&place, &u, &radius, &collected, table.handle(), ier)) return shown(15);
        if (collected == 1) first_radius = radius;
        else constant = constant && radius == first_radius;
    }
    if (collected == 0) return *ier = kChainBadTable, failed(16);
    if (constant) {
        if (isgofc(&first_radius, law, ier)) return shown(17);
    } else {
        // A chain's law runs open, from its first face.
        std::int32_t element = 0, sense = 1;
        const int closed = 0;
        if (chain_face_at(*faces, *first, element, sense, ier)) return failed(18);
        if (isgofv(&element, &sense, &closed, table.handle(), law, ier)) return shown(18);
    }
    *fillet = 1;
    return 0;
}

}  // extern "C"
