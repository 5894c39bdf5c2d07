#pragma once
// The services a view's new layer filter calls on: the copy of an element shown from another
// model into the current one (HM288's multi-model copy) and the refresh of a plane's views after
// a change of filter (HM350). Both lie in applications outside this host: they answer what a test
// declared for them (host/kernel/declared.h), by their integer inputs.
extern "C" {

// The copy of an element into the current model (declared integer: the copy, made by the call).
int b3mmcop(const int* element, int* copy, int* ier);
// The views of a plane drawn again with their filters.
int o6samd(const int* n, const int* bplane, int* ier);

}  // extern "C"
