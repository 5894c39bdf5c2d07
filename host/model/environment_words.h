#pragma once
// The model environment as a routine reads it (HM026 `girenv`).
extern "C" {
// The current model's slot, its current axis system (0 for the model's own) and its current
// workspace; refused when no model is current.
int girenv(int* model, int* axis, int* workspace, int* ier);
}  // extern "C"
