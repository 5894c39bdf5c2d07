#pragma once
// The dialogue side of the form tools: the compiled program that the module registers with the
// host's dialogue monitor, and its routine-name list.
#include "host/dialogue/program.h"

namespace skinf::dialogue {

inline constexpr int kRoutines = 110;
extern const char* const kRoutineNames[kRoutines];

// The dialogues the catalogue segment names.
inline constexpr int kCatalogueEntries = 10;

// The compiled dialogue program with its menu, built once.
const host::dialogue::Tables& program_tables();
// The number of menu items the menu arguments announce (the item table also holds its root
// entry and two trailing zeros).
inline constexpr int kMenuItems = 13;

}  // namespace skinf::dialogue
