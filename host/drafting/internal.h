#pragma once
// What the drafting records' files share: the size codes of their model parameters.
namespace host::drafting {
inline constexpr int kIntegers = 4;   // 32-bit integers
inline constexpr int kTextBase = 10;  // texts: 10 + their length
}  // namespace host::drafting
