#pragma once
// The detail core's side of a transfer of elements into a space detail: the element-type table,
// the marks of the elements to transfer, their collection and their move, the offer of a target
// detail and the axis element of a workspace.
#include <cstddef>

namespace host::model {
// Words of the element-type table (bit t mod 32, from the most significant, of word t / 32).
inline constexpr int kTypeTableWords = 32;
}  // namespace host::model

extern "C" {

// The types whose elements a pick names alone (points and axis systems): they never ask for a
// confirmation of the transfer.
int viifty(int* table);
// A new selection: the marks are cleared.
int detdeb();
// Marks: one element, the elements of a workspace multi-selection (the keyed values), every
// element of the current workspace that can go into a detail; an element unmarked.
int d3tfam(const int* elem);
int d3tfag();
int d3tall();
int mdodtt(const int* elem);
// The axis element of a workspace; 0 when it keeps the model's own axes.
int d2rere(const int* workspace, int* axis, int* ier);
// The marked elements pushed onto the element pile (4-byte entries), their count; the
// replacement pile stays empty (count2 0) until the move. status 0, 1 a pile failed, 2 another
// host error (in ier), 3 a marked element cannot go into the detail (not a point, a line or a
// ditto of another detail, or already in it).
int d3tcet(const int* detail, const int* pile, const int* replacement, int* count, int* count2, const int* replace,
           int* status, int* ier);
// The elements of the pile moved into the detail by the ditto matrix, each keeping its
// attributes; with replace, a ditto of the detail placed in the workspace where they were (it is
// pushed onto the replacement pile). Every element or, on failure, none.
int d3tmul(const int* detail, const int* pile, const double* matrix, const int* replace, const int* context,
           int* ier);
// The offer of the details of a list (5 words an entry) as targets: status 0 and the entry
// chosen, 1 a menu was picked, 2 a new name keyed (in name, 16), 3 YES to go on with the last
// target (offered with the continuation flag only).
int d3tho2(const int* list, const int* continuation, char* name, int* entry, int* status, std::size_t name_len);
// Whether a target detail already holds elements (then YES:ALL is not offered for it).
int d3tnpd(const int* detail, const int* list, int* existing);
// The host's refresh after elements of types 16 and 17 were moved or given back.
int dtsot0(int* ier);

}  // extern "C"
