#pragma once
// What the view tools share: new lists, the routines of the other ship modules bound by name,
// the visible parts of the model and the information line.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "host/binder/binder.h"
#include "hulfpdlg/host_list.h"

namespace hulfpdlg::views {

inline constexpr int kModel = 1;
inline constexpr int kDesign = 1, kManufacturing = 2;
inline constexpr std::size_t kInfoLen = 35;

inline const host::Bound<int(const int*, const int*, int*, int*)> sh2gdup{"HULGMT", "SH2GDUP"};
inline const host::Bound<int(const int*, const int*, int*)> sh2dpsw{"HULGMT", "SH2DPSW"};
inline const host::Bound<int(const int*, int*, const char*, int*, std::size_t)> sh2del{"HULPARTS", "SH2DEL"};
inline const host::Bound<int(const int*, const int*, int*, int*, int*)> j70upts{"HULFREEP", "J70UPTS"};

// A new list of 4-byte entries.
int new_stack(HostList& list, int* ier);

// The instances in model 1 of the classes ("F8MEMPHY", "F2BPLATE") whose geometry element exists
// and is shown. A part whose geometry cannot be read is rolled back and skipped.
int visible_parts(std::initializer_list<const char*> classes, std::vector<int>& parts, int* ier);

// The picks of a multi-selection field in order, read one after the other with the element read
// last as the cursor. A pick of an element read before ends the reading: the cursor would only
// come round to it again.
int read_picks(const int* field, std::vector<int>& picks, int* ier);

// The count in a five-column field followed by the label, blank-padded to 35 characters.
std::string count_text(int count, std::string_view label);
// Shows a 35-character text on the dialogue's information line (the words 0, b, 0).
int show_info(const std::string& text, int b, int* ier);

// The failure trace of a step routine when the ship-structure debug switch is on.
void trace_failure(const char* routine, int ier);

}  // namespace hulfpdlg::views
