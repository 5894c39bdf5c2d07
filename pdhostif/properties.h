#pragma once
// What the project-property routines share: the property session word, the checkpoint and the
// labels of the property memory's tables.
#include <cstddef>
#include <string_view>

#include "host/binder/binder.h"

namespace pdhostif {

inline constexpr int kNoLabel = 16600;     // a label could not be prepared
inline constexpr int kEmptyProject = 16620;
inline constexpr int kNoSession = 16628;
inline constexpr int kNoTypes = 16636;     // the project has no property types: no failure

// pmcsas: open sessions, toolkit started, attribute instance held (1), released (-1), never (0).
struct SessionWord {
    int load = 0;
    int toolkit = 0;
    int instance = 0;
};
SessionWord& pmcsas();

// A property session exists once one was opened (the toolkit stays started) or while one holds
// the attribute instance.
inline bool session_exists() { return pmcsas().instance == 1 || pmcsas().toolkit == 1; }

// Prepares the labels of parts under prefix (12) with DMUGLB, both flags and mode 0, into
// labels (19 each); a failure gives 16600 with DMUGLB's code as parameter.
bool prepare_labels(std::string_view prefix, std::initializer_list<std::string_view> parts, char (*labels)[19],
                    int* ier);

inline const host::Bound<int()> dmtkin{"PDSTREAM", "DMTKIN"};

}  // namespace pdhostif
