#pragma once
// Records attached to a surface (parameter records, kind 249) and the records below those (faces,
// kind 6): the host keeps them as chains beside the elements. Records are elements; a record's
// kind is its element type.
#include "host/model/model.h"

namespace host::model {

// Chains a record to a surface, or a record below a record (in that order).
void attach_record(const Model& m, int surface, int record);
void attach_below(const Model& m, int record, int below);
void reset_attached_records() noexcept;
// The number of records attached to an element.
int attached_count(const Model& m, int elem);

}  // namespace host::model

extern "C" {

// The record at a position (1-based) of the chain attached to a surface, and its kind; record 0
// past the end.
int recfil(const int* ref, const int* position, int* record, int* kind, int* ier);
// The record at a position of the chain below a record, and its kind; record 0 past the end.
int recfit(const int* record, const int* position, int* below, int* kind, int* ier);
// Where a description of a kind of a record lies (kind 2: its values): answer 0 with the first
// word and the size, 1 for a record that is not there, 2 for one without that description.
int adress(const int* ref, const int* kind, int* index, int* size);
// Deletes a record's description of a kind (none: nothing to do).
int supdes(const int* ref, const int* kind, int* ier);
// Brings what hangs on a surface's reversed parameter records in line with the reversal.
int s2s1inv(const int* n, const int* ref, int* ier);

}  // extern "C"
