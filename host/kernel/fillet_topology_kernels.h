#pragma once
// The topology kernels of the edge fillet's computation, answering through declared results
// (declared.h): the kernel's reference values, the fillet of a chain of faces, the pieces it
// creates and their check, the update of the topology, its non-adjacent mode, and the last call
// on a shown result.

extern "C" {
// The three reference values of a topology (key "topology"): three declared integers.
int istqna(const int* topology, int* first, int* second, int* third, int* ier);
// Fillets a chain of a face set (key "topology chain length extremity mode law", the chain its
// first signed face number): the topology error word (declared integer, 0 when the kernel went
// through). Its code is a failure of the call itself.
int istfil(const int* topology, const int* chain, const int* length, const int* extremity, const int* mode,
           const int* law, int* topology_error, int* ier);
// The pieces of the last fillet (key "flag topology"): a new list of 4-byte elements (declared
// list, its entries made(k) for what the call creates).
int istcre(const int* curves, const int* topology, int* pieces, int* ier);
// Checks the pieces of a list (key "mode"): the answer (declared integer, 0 when they hold).
int istver(const int* mode, const int* pieces, int* answer, int* ier);
// Updates the topology after a fillet (key "topology"; only its code).
int istmaj(const int* topology, int* ier);
// Switches a built topology to the non-adjacent mode (key "topology"; only its code).
int istch22(const int* topology, int* ier);
// Hands a shown result to the host (journal entry and fault injection only).
int ytfcmm(const int* result, int* ier);
}
