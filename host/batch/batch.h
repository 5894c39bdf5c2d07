#pragma once
// Host batch-request fields (HM003): the keywords of a batch job and their values, as the batch
// entries read them.
//
// A batch request is a text of one keyword a line, followed by its values (words, or texts in
// double quotes with "" for a quote); '#' starts a comment:
//
//   DXFDWG  DXF
//   DXFILE  "/data/out"
//   MEMBER  plan1 plan2 plan3       a list keyword: one value each
//
// Keywords are matched without regard to case, on their first 8 characters; each is given once. The request is read
// from the file named by the setting VELKA_BATCH_REQUEST on the first query (no setting: an
// empty request); tests hand one over with load_text. A request that cannot be read or holds a
// malformed line is refused whole: every query then fails with kBadRequest, naming the file and
// the line.
#include <cstddef>
#include <string>
#include <string_view>

namespace host::batch {
inline constexpr int kNoField = 9730;   // T1 the keyword: not in the batch request
inline constexpr int kBadRequest = 9731;  // T1 what is wrong with the request
inline constexpr int kNoValue = 9732;   // T1 the keyword, I1 the value or position it lacks
// Replaces the request by a text; false, with "line N: ..." in *error, when a line is malformed
// (the request is then empty).
bool load_text(std::string_view text, std::string* error = nullptr);
// Forgets the request: the setting is read again on the next query.
void reset();
// The request's answers to the HM003 routines of the same names below.
int query_id(const int* keylen, const char* key, int* id, int* ier, std::size_t key_len);
int read_value(const int* id, const int* i, int* kind, int* ival, double* rval, int* textlen, char* text,
               int* ier, std::size_t text_len);
int read_pointer(const int* id, int* position, int* count, int* ier);
int set_pointer(const int* id, const int* position, int* ier);
int move_pointer(const int* id, const int* i, int* ier);
int read_text(const int* id, const int* n, int* textlen, char* text, int* ier, std::size_t text_len);
}  // namespace host::batch

extern "C" {

// While a dialogue runs these answer from the dialogue's fields (host/dialogue/fields.h).
// The field id (from 1) of a keyword of keylen characters; kNoField when the request lacks it.
int gmiqid(const int* keylen, const char* key, int* id, int* ier, std::size_t key_len);
// Value i (from 1) of a field: its kind (1 integer, 2 real, 3 text), its integer value (kind 1)
// and real value (kinds 1 and 2, else 0), its text as written with its length (cut to the field).
// kNoField for an unknown id, kNoValue for a value it lacks.
int gmikey(const int* id, const int* i, int* kind, int* ival, double* rval, int* textlen, char* text,
           int* ier, std::size_t text_len);
// A list field: its current position (0: before the first value) and its number of values.
int gmiptr(const int* id, int* position, int* count, int* ier);
// Sets the position of a list field: gmoptr to 0 rewinds it, gmopto to value i (1 to its count);
// kNoValue for a position outside them.
int gmoptr(const int* id, const int* position, int* ier);
int gmopto(const int* id, const int* i, int* ier);
// The text of the value at the current position of a list field (n, the number of values asked
// for, must be 1); kNoValue when the field is not positioned on a value.
int gmikch(const int* id, const int* n, int* textlen, char* text, int* ier, std::size_t text_len);

}  // extern "C"
