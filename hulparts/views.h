#pragma once
// Views by number: a view number counts the model's views in the order of the host's walk over
// all of them (1 the first); there is no view 0.

namespace hulparts {

// The number of views of the model.
int view_count(const int* model, int* count, int* ier);
// The view of a number, 0 when there is none of it.
int numbered_view(const int* model, int number, int* view, int* ier);

}  // namespace hulparts
