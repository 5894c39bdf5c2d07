/*
 * Converts one parsed item to the type of a field and writes it to the element. The field type
 * selects the branch and the item type the conversion: integers and reals turn into each other
 * with a report, and other mismatches are reported and leave zero or a null string. Only a failed
 * string copy returns a stop code, so a wrong value costs one element and the walk goes on.
 */
#include <cmath>
#include <cstring>

#include "kxelib/cfg/cfg_int.h"

namespace {

// Toward zero, limited to the 32-bit range.
std::int32_t cfg__Truncate(double value) {
    // NaN would pass both comparisons below, and casting it is undefined. Otherwise 2.9 gives 2,
    // -2.9 gives -2 and 3e9 gives 2147483647.
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return 2147483647;
    // Written as a difference because 2147483648 does not fit an int literal.
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<std::int32_t>(value);
}

KXX_CODE cfg__Report(KXX_CODE code, const CFG_PARAM* param) {
    return cfg__OutputError(0, code, static_cast<long>(param->line), param->name);
}

}  // namespace

KXX_CODE cfg__StoreItem(void* entity, int type, void* element, const CFG_VALUE* item,
                        const CFG_PARAM* param) {
    // A missing item counts as an empty one: both store zero or null without a report.
    const std::int32_t kind = item != nullptr ? item->type : CFG_ITEM_EMPTY;
    switch (type) {
        case DDF_INT:
        case DDF_COUNT: {
            std::int32_t v = 0;
            if (kind == CFG_ITEM_INTEGER) {
                v = item->value.i;
            } else if (kind == CFG_ITEM_REAL) {
                cfg__Report(CFG_D_TO_I, param);
                v = cfg__Truncate(item->value.d);
            } else if (kind != CFG_ITEM_EMPTY) {
                cfg__Report(CFG_INVALID_COMBO, param);
            }
            // A count member sizes the arrays that read its counter: no more elements than the
            // text has characters.
            if (type == DDF_COUNT && cfg__CountBeyondText(v)) {
                // For a text of 100 characters the limit is the floor: 4096 is kept, 4097 becomes
                // 0. Negative values pass this test.
                cfg__Report(CFG_INVALID_COUNT, param);
                v = 0;
            }
            std::memcpy(element, &v, sizeof v);
            return 0;
        }
        case DDF_DOUBLE: {
            double v = 0.0;
            if (kind == CFG_ITEM_REAL) {
                v = item->value.d;
            } else if (kind == CFG_ITEM_INTEGER) {
                cfg__Report(CFG_I_TO_D, param);
                v = item->value.i;
            } else if (kind != CFG_ITEM_EMPTY) {
                cfg__Report(CFG_INVALID_COMBO, param);
            }
            std::memcpy(element, &v, sizeof v);
            return 0;
        }
        case DDF_VSTRING: {
            // The copy belongs to the entity; the element is its slot.
            char* none = nullptr;
            // Cleared first, so the slot holds null when no string follows.
            std::memcpy(element, &none, sizeof none);
            if (kind == CFG_ITEM_STRING) {
                if (mda_Strdup(0, entity, item->value.s, element) != 0) {
                    cfg__OutputError(0, CFG_MALLOC_ERROR);
                    return KXX_STATUS_STOP;
                }
            } else if (kind != CFG_ITEM_EMPTY) {
                cfg__Report(CFG_INVALID_COMBO, param);
            }
            return 0;
        }
        default:
            return 0;
    }
}
