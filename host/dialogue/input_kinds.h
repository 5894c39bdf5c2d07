#pragma once
// The kind of the dialogue's latest input.

extern "C" {
// Kind 5 when the latest input was a selection that names an element, else 0 (id 0: the
// running dialogue's latest input).
int gminte(const int* id, int* kind, int* ier);
}
