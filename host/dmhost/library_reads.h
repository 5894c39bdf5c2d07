#pragma once
// What the host does to read an external object of a library into the current model, as the
// model storage calls it: the object reader hands the caller's callback the positions the entry's
// words go to, then makes them an element of the model. Every routine enters the call journal
// under its own name, the library as the key, so that a test can make it fail.
#include <cstddef>

extern "C" {

// The readers' callback for the words of one entry (the model-file reader's form): the first six
// words of piece 1 (out), the index and data positions (from 1) the words go to, the index and
// data words read (out); true on failure.
using LibraryReadCallback = int(const void*, const void*, const void*, const void*, const void*, int* piece1,
                                const int* index_position, const int* data_position, int* index_words,
                                int* data_words, int* ier);
// The object type's routine of a reader: refuses (true, with its code) an element that is not of
// the kind read.
using ObjectTypeRoutine = int(const int* elem, int* ier);

// Reads the entry name (16) of the library (44) the catalogue area names into the current model
// as one element (elem, out), its words through the callback, its kind checked by the type
// routine, and given the entry's name as its identifier. The entry is one element alone: one
// index entry and its record. kNoSuchLibrary as the
// writers; a damaged entry gives kDamagedEntry; any failure leaves the model as it was.
int lbro00(const char* catalogue, const char* library, const char* name, ObjectTypeRoutine* type,
           LibraryReadCallback* callback, int* elem, int* ier, std::size_t catalogue_len, std::size_t library_len,
           std::size_t name_len);

// The same for an object fetched to replace one of the model (no type check), which is given
// the library block of the entry and the library.
int lbfobj(const char* catalogue, const char* library, const char* name, LibraryReadCallback* callback, int* elem,
           int* ier, std::size_t catalogue_len, std::size_t library_len, std::size_t name_len);
// Prepares the reading of details (the library's type routine and a value, not used here).
int lbiini(const void* routine, const int* value, int* ier);
// Reads the detail entry name (16) of the library (44) the catalogue area names into the current
// model, its words through the callback: the writer's model file, of which the detail of that
// name (its workspace's name, case not counted) is read in, with what lies in it and the records
// those own, and the rest of the file left out. Its elements get the numbers after the model's;
// every reference they hold is renumbered, a reference to the writer's master becoming one to
// this model's. elem (out) is the detail, given the entry's name as its identifier. A file whose
// words do not hold together, without such a detail, or whose detail refers to an element
// outside it gives kDamagedEntry; any failure leaves the model as it was.
int lbro01(const char* catalogue, const char* library, const char* name, LibraryReadCallback* callback, int* elem,
           int* ier, std::size_t catalogue_len, std::size_t library_len, std::size_t name_len);

}  // extern "C"

namespace host::dm {

inline constexpr int kDamagedEntry = 9822;  // T1 the entry's name

}  // namespace host::dm
