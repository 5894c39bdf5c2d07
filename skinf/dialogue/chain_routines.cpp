// The edge fillet's chain routines: the end conditions of a chain of faces of the skin topology.
// Tables are positions in the host's data area, as the topology kernel gives them.
#include <cstdint>

#include "host/drafting/services.h"
#include "host/errors/errors.h"
#include "host/kernel/distances.h"
#include "host/kernel/skin_kernels.h"
#include "host/model/routines.h"
#include "host/model/skin_topology.h"
#include "skinf/engine/engine.h"
#include "skinf/skinf.h"

namespace {
namespace topo = host::skin_topology;
constexpr int kChainBadTable = 4;
}  // namespace

extern "C" {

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

}  // extern "C"
