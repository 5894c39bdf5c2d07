#pragma once
// The routines of other modules that this module calls, by name.
#include <cstddef>

#include "host/binder/binder.h"

namespace mmdl {

// The exchange module's export of a host model to a DXF or DWG file.
inline const host::Bound<int(const int*, const int*, const int*, const char*, int*, std::size_t)> wg1wri{
    "DREXIM", "WG1WRI"};

// The data-management interface: the session opened, and a model's catalogue row written.
inline const host::Bound<int(const char*, const int*, int*, std::size_t)> gdidba{"PDHOSTIF", "GDIDBA"};
inline const host::Bound<int(const int*, int*, char*, char*, int*, std::size_t, std::size_t)> gdwpm2{"PDHOSTIF",
                                                                                                     "GDWPM2"};

}  // namespace mmdl
