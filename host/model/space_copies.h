#pragma once
// Copies of a space detail made in the current workspace as plain elements: made at the detail's
// own coordinates, then moved into place by a placement of 12 values (linear part by columns,
// then the translation). The copy table is a host table of element numbers ended by a 0.
#include <array>
#include <vector>

#include "host/model/model.h"

extern "C" {

// Whether the detail's copy may be scaled: answer 2 when every element of it is a point or a
// line, 1 otherwise; fails for an element that is no space detail.
int pipvdt(const int* detail, int* answer, int* ier);
// The elements of the detail copied into the current workspace with their attributes, on the
// layer of the mode word (255: the layer of each element): the copy table (from base at offset,
// its handle), the count, the workspace they went to, the table of the elements they copy (from
// base2 at offset2, its handle) and a work list of the copies. Nothing is left on failure; an
// element that cannot be moved (neither a point nor a line) is refused with kWrongKind.
int d3tcr1(const int* detail, const int* mode, const int* base, int* offset, int* handle, int* count,
           int* workspace, const int* base2, int* offset2, int* handle2, int* list, int* ier);
// A new copy of the detail's elements at its own coordinates, as d3tcr1 makes them: its table
// (from base at offset, its handle).
int d3tcrc(const int* detail, const int* mode, const int* base, int* offset, int* handle, int* ier);
// Checks of the copies against the elements they copy (first entries, counts): two words for
// uwldex1.
int uwldex0(const int* copies, const int* sources, const int* count1, const int* count2, int* word1, int* word2,
            int* ier);
int uwldex1(const int* word1, const int* word2, int* ier);
// The placement of a copy of the detail at an origin and scale.
int d3timp(const int* detail, const double* origin, const double* scale, double* transformation, int* ier);
// The piping of the copies told of the placement.
int pufpro(const double* transformation, const int* kind, const int* table, const int* workspace, int* ier);
// The copies moved by the placement: every one or, when one would leave the model, none.
int d3trco(const int* table, const int* workspace, const double* transformation, int* ier);
// The copies shown (1) or not.
int d3tvco(const int* show, const int* kind, const int* table, const int* workspace);
// A matrix readied for traels (nothing to do here: the matrix is kept as it is).
int kictr(double* matrix);
// The placement of a copy after a matrix (12 values each; the counts say so): result = matrix
// after placement.
int traels(const int* matrix_kind, const double* matrix, const int* count, const double* placement, double* result,
           int* ier);
// The placement of the pending copy, as the detail space keeps it.
int d3ttrc(double* transformation, int* ier);

}  // extern "C"

namespace host::model {
// Point p of a placement t: A p + t.
std::array<double, 3> placed_point(const double* t, const double* p) noexcept;
// Whether a ditto of `detail` in the workspace `ws` would hold itself: ws is the detail, or a
// detail that `detail` places dittos of, at any depth.
bool holds_itself(const Model& m, int detail, int ws);
// Whether an element of a header and block can be moved by a placement: a point, a line, a
// circle, an ellipse, a polynomial curve, a plane or a space ditto.
bool copy_movable(const Header& h, std::size_t words);
// The block of such an element after a placement; false when it would be singular or leave the
// model, or change the shape of a circle or ellipse (a placement that does not scale alike).
bool moved_copy_block(const Model& m, const Header& h, const double* t, std::vector<Word>& b);
// The space dittos given, each of the detail: replaced by copies of its elements (on the layer of
// the mode, 255: each on its own) handed over as a new element list, or none on failure.
int explode_space_dittos(Model& m, int detail, int mode, const std::vector<int>& dittos, int* made, int* ier);
}  // namespace host::model

extern "C" {

// Explode: dittos replaced by copies of their detail's elements, placed as each ditto places
// them, with the elements' attributes (mode 255: each on its own layer). The elements made are
// handed over as a new host list (the caller frees it). Every ditto or, on failure, none.
int d3tdi1(const int* detail, const int* mode, const int* ditto, const int* replace, int* made, int* ier);
// The same for the dittos of a host list: answer 0 done, 1 failed with ier set, 2 a ditto of the
// list is gone or places another detail.
int d3tdic(const int* detail, const int* mode, const int* dittos, const int* replace, int* made, int* answer,
           int* ier);
// The dittos of a detail (kind 2: space dittos) in a scope (1: the current workspace, else every
// one) appended to a host list.
int ditrec(const int* detail, const int* kind, const int* scope, const int* list, int* ier);
// Whether a user may use a detail for a command (8 characters): answer 0 when the user's
// declarations keep the command from the detail (detail_command_allowed), else 1.
int gmawmb(const int* mode, const int* detail, const char* command, int* answer, int* ier, std::size_t command_len);
// Host stacks of entries of a size (host lists).
int inipil(const int* size, int* stack, int* ier);

}  // extern "C"
