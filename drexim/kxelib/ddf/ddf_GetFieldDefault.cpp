/*
 * Writes the default value of one element, chosen by the field's type and key. Integers and
 * characters take the key itself, reals go through the default map, and strings, pointers and
 * counts become empty or zero.
 */
#include <cstring>

#include "kxelib/ddf/ddf_int.h"

namespace {
// Keys 50 to 54 index the map from 0, so key 52 gives entry 2, which is pi.
double ddf__DefaultReal(int key) {
    if (key >= DDF_DEFAULT_MAP_FIRST && key < DDF_DEFAULT_MAP_FIRST + DDF_DEFAULT_MAP_COUNT)
        return ddf__DefaultMap[key - DDF_DEFAULT_MAP_FIRST];
    return 0.0;  // key 0; other keys occur in no dictionary
}
}  // namespace

// The element must have room for the type's storage; memcpy makes no demand on its alignment.
// Types without a case leave it unchanged and still return 0.
KXX_CODE ddf_GetFieldDefault(const DDF_FIELD* field, void* element) {
    const int key = field->key;
    switch (field->type) {
        case DDF_SHORT: {
            const auto v = static_cast<std::int16_t>(key);
            std::memcpy(element, &v, sizeof v);
            break;
        }
        case DDF_INT:
        case DDF_LONG: {
            const auto v = static_cast<std::int32_t>(key);
            std::memcpy(element, &v, sizeof v);
            break;
        }
        case DDF_FLOAT: {
            const auto v = static_cast<float>(ddf__DefaultReal(key));
            std::memcpy(element, &v, sizeof v);
            break;
        }
        case DDF_DOUBLE: {
            const double v = ddf__DefaultReal(key);
            std::memcpy(element, &v, sizeof v);
            break;
        }
        case DDF_CHAR:
            *static_cast<char*>(element) = static_cast<char>(key & 0xFF);
            break;
        // Only the first character is written; the rest of the string keeps its old bytes.
        case DDF_FSTRING:
            *static_cast<char*>(element) = '\0';
            break;
        case DDF_VSTRING: {
            char* none = nullptr;
            std::memcpy(element, &none, sizeof none);
            break;
        }
        case DDF_PTR:
        case DDF_COUNT: {
            const std::uint32_t zero = 0;
            std::memcpy(element, &zero, sizeof zero);
            break;
        }
        default:
            break;
    }
    return 0;
}
