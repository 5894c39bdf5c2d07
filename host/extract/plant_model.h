#pragma once
// A plant model as its description gives it: what the piping tables, the extraction patterns and
// the setup's disciplines hold, kept in the model's object layer as groups of its objects (the
// statements that write them are in host/model/describe.cpp), and the framework's element entries
// of its representation objects.
#include <string>

namespace host::extract {

// The object-layer groups a plant model keeps its tables in.
inline constexpr const char* kSegmentGroup = "R6SEGMNT";     // PIPE: the pipe holding the segment
inline constexpr const char* kNodeGroup = "R6NODE";          // X Y Z, one occurrence a node
inline constexpr const char* kPointGroup = "R6CONPT";        // KIND NAME X Y Z DX DY DZ NUMBER
inline constexpr const char* kTableGroup = "R6TABLE";        // ATTRIBUTE COLUMN VALUE, in order
inline constexpr const char* kGraphicsGroup = "R6GRAPH";     // VARIANT ELEMENT
inline constexpr const char* kPatternGroup = "O6PATTRN";     // TYPE ATTRIBUTE VALUE
inline constexpr const char* kDisciplineGroup = "O6DISCIP";  // KEY ANSWER

// Fills the piping tables, the patterns and the disciplines from the object layer of a model.
// Gives the setup: the object that holds disciplines (0 when none does); "" or what is wrong in
// why.
int load_plant(int model, std::string* why);
// A new host list of the framework's 28-byte element entries of a discipline (U R P H E C): each
// element of the first variant of each representation object linked under "HAS"/"HAS_GRPH" to a
// plant object of the discipline (piping: pipes, pipe segments and parts; equipment: equipment
// and nozzles; the others any other object).
int plant_entries(int model, char discipline, int* list, int* ier);

}  // namespace host::extract
