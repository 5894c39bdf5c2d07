#pragma once
// What the object search of the generic object writer fetched last, for the writers after it.
#include <cstddef>
#include <cstdint>

#include "host/endian.h"

namespace pdqry {

// In host storage, as the layer writes the fetched columns there.
struct ObjectFetch {
    host::be_i32 version;     // C_VERSION
    char compid[8];           // $COMPID
    host::be_i16 compname_len;  // C_COMPNAME_DATA, a text of up to 18 characters
    char compname[18];
    char compid_data[8];      // C_COMPID_DATA
    char responsible[8];      // C_RESPONSIBLE
};
static_assert(offsetof(ObjectFetch, compname) == offsetof(ObjectFetch, compname_len) + 2);

ObjectFetch& object_fetch();

}  // namespace pdqry
