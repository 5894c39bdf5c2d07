// The preset of the key field of the extrapolation: the order that one extrapolation would take.
#include <cstdint>
#include <vector>

#include "host/dialogue/fields.h"
#include "host/endian.h"
#include "host/lists/lists.h"
#include "skinf/engine/engine.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

using namespace skinf::area;

// The value for "KEY_EXTR": 0 for all, an order number, or -1 when none is preset.
int preset_value(int& value, int* ier) {
    value = -1;
    std::int32_t mode = 0, command = 0, kind = 0, orders = 0;
    if (read(kSettings, settings::kExtrapolMode, mode, ier) || read(kSettings, settings::kCommandCode, command, ier) ||
        read(kSelection, selection::kType2, kind, ier) || read(kStacks, stacks::kOrderStack, orders, ier))
        return 1;
    if (mode == 1) return value = 0, 0;
    int n = 0;
    if (skinf::engine::count_records(orders, 12, n, ier)) return 1;
    const bool chained = kind == 24 || kind == 130;
    if (command == 31 || command == 11 || command == 21 || (command == 12 && chained)) {
        if (n == 1) value = 1;
        return 0;
    }
    if (command != 32 && command != 12) return 0;
    // The only order that asks for the first skin, from the last to the first.
    int found = -1;
    for (int i = n; i >= 1; --i) {
        unsigned char rec[12] = {};
        if (gusrea(&orders, &i, rec, ier)) return 1;
        if (host::load_be32(rec + 4) != 1 && host::load_be32(rec + 8) != 1) continue;
        if (found != -1) return 0;
        found = i;
    }
    value = found;
    return 0;
}

}  // namespace

extern "C" {

int skgexa(int* ier) {
    *ier = 0;
    int value = -1;
    if (preset_value(value, ier)) return skinf::engine::trace(*ier + 100000, "SKGEXA;");
    if (value < 0) return 0;
    const int key_len = 8, pos = 1, integer = host::dialogue::kInteger, none = 0;
    const double real = 0;
    int id = 0;
    if (gmiqid(&key_len, "KEY_EXTR", &id, ier, 8) ||
        gmokey(&id, &pos, &integer, &value, &real, &none, " ", ier, 1))
        return skinf::engine::trace(*ier + 100000, "SKGEXA;");
    return 0;
}

}  // extern "C"
