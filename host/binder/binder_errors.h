#pragma once
// Failures of the binder, posted as pending host errors (numbers in host/errors/host_errors.h).
#include <string_view>

#include "host/errors/host_errors.h"

namespace host::binder {

inline constexpr int kErrModuleNotFound = err::kModuleNotFound;
inline constexpr int kErrModuleNotLoadable = err::kModuleNotLoadable;
inline constexpr int kErrBadHeader = err::kBadModuleHeader;
inline constexpr int kErrRoutineNotFound = err::kRoutineNotFound;

// Posts the error with the module and routine names, the reason and the module's file (once it
// was found) as its texts; gives `code`.
int post_binder_error(int code, std::string_view module, std::string_view routine,
                      std::string_view why, std::string_view file = {});

}  // namespace host::binder
