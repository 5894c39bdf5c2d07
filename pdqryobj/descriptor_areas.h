#pragma once
// The module's three 256-entry descriptor areas: the column descriptions of selects and the
// input descriptor of the generic query (dmcfda), the table descriptions (dmcda3) and the output
// descriptor of the generic query's fetch (dmcefb). They lie in host storage, since the SQL layer
// is handed their addresses, and live as long as the module.
#include <cstddef>

#include "host/dbdriver/sqlda.h"

namespace pdqry {

inline constexpr int kAreaEntries = 256;
// Registered over the head and entries 1 to 255: the last entry is never handed to the layer.
inline constexpr int kLabelledEntries = 255;
inline constexpr int kLabelledSize = int(qdb::sqlda_size(kLabelledEntries));

struct DescriptorAreas {
    alignas(8) unsigned char dmcfda[11294];
    alignas(8) unsigned char dmcda3[11294];
    alignas(8) unsigned char dmcefb[11292];
};
static_assert(qdb::sqlda_size(kAreaEntries) <= 11292 && kLabelledSize == 11236);

// Zero when first asked for.
DescriptorAreas& descriptor_areas() noexcept;

inline qdb::Sqlda* da(unsigned char* area) noexcept { return reinterpret_cast<qdb::Sqlda*>(area); }

}  // namespace pdqry
