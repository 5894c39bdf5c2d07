#pragma once
// Look-up indexes over the elements of a model, so that a routine called once for each element of
// a drawing (a text's parameters, a logical colour, the explosion of a ditto or of a symbol
// occurrence, the dittos of a detail, the occurrences of a symbol) takes steps in what it finds
// rather than a walk of the whole model each time.
#include <vector>

#include "host/model/model.h"

namespace host::model {

// Each gives the live elements of one group, in element order.
// The elements of a workspace (the workspace of their headers), of any type.
std::vector<int> workspace_elements(const Model& m, int ws);
// The parameter records owned by an element (0: the model's own parameters).
std::vector<int> owned_parameters(const Model& m, int owner);
// The component records owned by a text or dimension (one while it lives).
std::vector<int> owned_components(const Model& m, int owner);
// The identifier record owned by an element, 0 when it has none.
int owned_identifier(const Model& m, int owner);
// The curve-data chain the host made for a curve and owned by it, 0 when it has none.
int owned_curve_chain(const Model& m, int owner);
// The dittos (drafting and space) that place a detail, or the occurrences of a symbol.
std::vector<int> placements(const Model& m, int placed);
// Makes the next placements read what each ditto or occurrence places again: a placement changed
// in place through the data area is not seen otherwise.
void reread_placements() noexcept;
// The colour assignments of the model.
std::vector<int> colour_assignments(const Model& m);
// The dimension set that lists an element among its members, 0 when none and for a set (a set
// listed by a set is walked on its own). Members are reached through their set, so the walks of
// planes and sets pass them by.
int containing_set(const Model& m, int elem);
// Makes the next containing_set read the sets' lists again: lists written in place through the
// data area (members taken out, moved or added) are not seen otherwise.
void reread_set_lists() noexcept;

}  // namespace host::model
