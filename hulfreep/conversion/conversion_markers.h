#pragma once
// The markers between the entries of a conversion result list, as the conversion writes them and
// its report reads them.
namespace hulfreep {

inline constexpr int kEndOfPart = -1;  // closes the entries of one converted part
inline constexpr int kSplit = -2;      // the entries that follow are the parts split from it
inline constexpr int kReplaced = -3;   // the entry that follows is the object that replaced it

}  // namespace hulfreep
