#pragma once
// The join of parts by a connection, as PTBMML1 makes it and PTBCCN2 completes one passed in.
#include <cstddef>

namespace pipspc {

// Joins the parts at their connectors by a connection of the class: a new one, or, with given,
// the connection passed in, which is kept. A site that forbids joins between models leaves parts
// of different models unjoined with kind 1; kind 3 becomes 2 for a join across models, else 1.
// The first part and connector are kept in the panel variables; a join across models sets the
// plant data of the current pipeline. 0, or 1 with ier set and the failure point in *point.
int join_parts(const int* context, int* kind, const int* n, const int* parts, const int* connectors,
               int* connection, const char* cls, std::size_t cls_len, bool given, int* point, int* ier);

}  // namespace pipspc
