#pragma once
// The visualisation mode of a model (HM134): how its elements are shown (3: shaded).
extern "C" {

// The model's mode (1 until set).
int girmvi(const int* model, int* mode, int* ier);
int gicmvi(const int* model, const int* mode, int* ier);

}  // extern "C"

namespace host::model {

void reset_visualisation_modes();

}  // namespace host::model
