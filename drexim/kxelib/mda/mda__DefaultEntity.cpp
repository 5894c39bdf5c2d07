#include "kxelib/mda/mda_int.h"

KXX_CODE mda__DefaultEntity(void* /*entity*/, MDA_COUNT count, int code, void* address,
                            const DDF_FIELD* field) {
    if (count <= 0 || address == nullptr || field == nullptr) return 0;
    if (code == MDA_WALK_BEGIN_UNION) {
        const std::uint16_t selector = 0;
        std::memcpy(address, &selector, sizeof selector);
        return 0;
    }
    if (code < DDF_SHORT || code > MDA_WALK_COUNT) return 0;
    const std::size_t size = ddf__ElementSize(field);
    auto* element = static_cast<unsigned char*>(address);
    for (MDA_COUNT i = 0; i < count; ++i, element += size) ddf_GetFieldDefault(field, element);
    return 0;
}
