#pragma once
// What the drafting module and the session tell the view steps before views are computed: the
// memory a computation needs against what the drawing model has, the view-operation interface of
// a view made by a cut, the view lists' synchronisation and the models of the session. Every
// routine goes through the call journal.
//
// The memory model of this host: a computation projects each element of the model into each view
// it computes; it needs 16 bytes of index memory per element and view and 8 bytes of data memory
// per data word and view, given in kilobytes (at least 1). Those two needs are what the update
// record of a view (a10mvi) is then given, so that a first value above 0 asks for a computation.
#include <cstddef>
#include <string_view>

extern "C" {

// The memory of the drawing model in bytes by kind: "I" its index memory, "D" its data memory,
// "O" what its elements use now; the real is the same size. kBadValue for another kind.
int gizmem(const int* n, const char* kind, int* size, double* real, int* ier, std::size_t kind_len);
// The five needs of computing views: the views concerned, the elements projected, 0, the index
// and the data memory (kilobytes). a10me2 for a new view (view -1 or 0) or on an existing one,
// whatever the option words (a host stack of seven 4-byte words: kBadValue for another stack);
// its journal key is the view and the seven words.
int a10me2(const int* n, const int* view, const int* options, int* need1, int* need2, int* need3, int* need4,
           int* need5, int* ier);
// Prepares the view-operation interface; its outputs are zeros and blanks here.
int a1iini(const int* n, int* v1, int* v2, int* v3, int* v4, int* v5, char* text, int* ier, std::size_t text_len);
// The generation operation of a view: the view itself when it holds a cut record, 0 when it has
// none. The mode text is not read (a view without an operation is no error here).
int a1iver(const int* n, const int* view, const char* mode, int* operation, int* ier, std::size_t mode_len);
// The cut of an operation: its case, 2 (a cut the piece count applies to) and 0. 594 when the
// operation holds no cut record.
int a1ectr(const int* n, const int* operation, int* values, int* ier);
// The cut line of an operation: new copies of its elements in a host stack, the caller's to erase
// and free, and a parallel stack of flags, each 0 (this host cuts straight only); two words 0.
int a1ircu(const int* n, const int* operation, const int* which, int* elements, int* flags, int* words, int* ier);
// Synchronises the drafting module's view lists with the model (mode 1); the views live in the
// model here, so there is nothing to carry over.
int a1lsyn(const int* mode, int* ier);
// The host list synchroniser, on status: its two values and the word are not read.
int a1lsml(const int* first, const int* second, const int* word, int* status);

// The models of the session: a new host stack of their numbers, the caller's to free, and count.
int g7mlsm(const int* zero, int* models, int* count, int* ier);
// Flag 1 when the model was read with DRAFT on, else 0; the second value is not read.
int mdldrw(const int* n, const int* one, int* flag, int* ier);
// The model's name (name_len characters, blank-padded) and its length; the other field is blanked.
int g7minf(const int* n, char* name, int* len, char* other, int* ier, std::size_t name_len, std::size_t other_len);

}  // extern "C"

namespace host::drafting {
// The memory of a model slot that gizmem gives (bytes); at start 64 MiB of index, 256 MiB of data.
void set_model_memory(int slot, int index_bytes, int data_bytes);
// The name of a session model and whether it was read with DRAFT on (none, off at start).
void set_session_model(int slot, std::string_view name, bool read_with_draft);
void reset_resources();
// The index and data memory (kilobytes) of computing `views` views of a model.
void computation_needs(int slot, int views, int* index_kb, int* data_kb);
}  // namespace host::drafting

namespace host::drafting {
// The five needs of updating every view of the model, as a10mem gives them for view 0.
int all_views_needs(const int* n, int* need1, int* need2, int* need3, int* need4, int* need5, int* ier);
}  // namespace host::drafting
