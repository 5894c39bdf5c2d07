#pragma once
// Failures of the binder, posted as pending host errors.
#include <string_view>

namespace host::binder {

inline constexpr int kErrModuleNotFound = 9101;     // no such module in the module path
inline constexpr int kErrModuleNotLoadable = 9102;  // the file exists but cannot be loaded
inline constexpr int kErrBadHeader = 9103;          // the module header is missing or damaged
inline constexpr int kErrRoutineNotFound = 9104;    // the module has no such routine

// Posts the error with the module and routine names and the reason as its text; gives `code`.
int post_binder_error(int code, std::string_view module, std::string_view routine,
                      std::string_view why);

}  // namespace host::binder
