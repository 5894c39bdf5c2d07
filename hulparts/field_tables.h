#pragma once
// The constant tables of the part-data field dictionary.
#include <array>
#include <cstddef>
#include <string_view>

namespace hulparts {

inline constexpr int kFields = 266;
inline constexpr int kLabels = 350;
inline constexpr std::size_t kDescriptorLen = 36;
inline constexpr std::size_t kLabelLen = 80;        // the text of a label
inline constexpr std::size_t kLabelEntryLen = 90;   // an entry of the table: the text and 10 blanks
inline constexpr std::size_t kLabelBufferBytes = std::size_t{kLabels} * kLabelLen;

// Descriptor of field f at kDescriptors[f - 1] (empty for a field without one).
extern const std::array<std::string_view, kFields> kDescriptors;

struct Label {
    enum Kind { kText, kBlank, kZero };  // kZero: an entry of zero bytes
    std::string_view text;
    Kind kind;
};
// Label n at kLabelTable[n - 1].
extern const std::array<Label, kLabels> kLabelTable;

}  // namespace hulparts
