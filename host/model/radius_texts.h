#pragma once
// Radius texts of the edge fillet: a text element of the 3D store showing a radius at a place.
// Data block (host words): the place (three reals), then the radius shown (one real).
#include "host/model/model.h"

namespace host::model::kind {
inline constexpr int kRadiusText = 1010;
}  // namespace host::model::kind

extern "C" {
// Makes the text showing a radius at the place of an element's numeric data (its first three
// reals, as girmat gives them) when text is 0, and answers it; an existing text takes the new
// radius and keeps its place. Made temporary while the model's temporary mode is on.
int gicast(const int* n, const double* radius, const void* data, int* text, int* ier);
}
