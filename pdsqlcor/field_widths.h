#pragma once
// The widths of the fixed texts that the data-management routines take and hand back, and the
// code of a text they cannot use.
#include <cstddef>

namespace pdsql::width {

inline constexpr std::size_t kEnv = 8;    // environment
inline constexpr std::size_t kName = 18;  // table or column
inline constexpr std::size_t kId = 8;     // object identifier
inline constexpr std::size_t kTable = 18;
inline constexpr std::size_t kLiteral = 19;    // an identifier as a hexadecimal literal
inline constexpr std::size_t kQualified = 27;  // owner-qualified name
inline constexpr std::size_t kPlace = 263;     // placement of a part
inline constexpr std::size_t kValue = 512;
inline constexpr int kBadString = 16410;

}  // namespace pdsql::width
