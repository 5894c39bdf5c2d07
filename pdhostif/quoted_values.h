#pragma once
// A value of 512 characters rewritten as a quoted literal for the host's display.
#include <cstddef>

namespace pdhostif {

inline constexpr std::size_t kValueLen = 512;

// The characters from first to last (1-based, as gumchn gives them) between single quotes, each
// quote among them doubled, blank-padded to 512. A value reaching position 510, or one whose quoted
// form would not fit, is left as it is; false then.
bool quote_value(char* value, int first, int last);

}  // namespace pdhostif
