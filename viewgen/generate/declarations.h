#pragma once
// A logical declaration under the root "VLKDRAW", asked with the host's error reporting off.
#include <string_view>

namespace viewgen {
// True with *value set when the root loads and the key is declared as a logical; false otherwise.
bool drawing_switch(std::string_view key, bool* value);
}  // namespace viewgen
