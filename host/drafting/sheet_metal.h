#pragma once
// The sheet-metal application's answers about a part's flat pattern, and the links the drafting
// module keeps between a part and its flat pattern view. The unfolding lies outside this host:
// each call answers what a test declared for it (host/kernel/declared.h), by its integer inputs.

extern "C" {

// The current sheet-metal part and a flag that there is one (declared integers: part, flag).
int a8part(const int* n, int* part, int* flag, int* ier);
// The plane element of the part's flat pattern (made by the call) and a second result, 0 when the
// part has no flat pattern (declared integers: plane, second).
int a8plvw(const int* n, const int* part, int* plane, int* second, int* ier);
// Links the flat pattern of the second result to the new view.
int a8cpvw(const int* n, const int* second, const int* view, int* ier);
// The drafting module's plane of a part (made by the call) and a status, 0 or less when it has one
// (declared integers: plane, status).
int a10smp(const int* n, const int* element, int* plane, int* status, int* ier);
// Links the part to the new view in the drafting module.
int a10smw(const int* n, const int* part, const int* view, int* ier);
// The sheet-metal type test of an element: answer 1 when it is a sheet-metal part, else 0
// (declared integer: answer).
int a8smty(const int* n, const int* element, int* answer, int* ier);

}  // extern "C"
