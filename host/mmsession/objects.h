#pragma once
// The multi-model objects of the meta model: the relation service (HM036), the data records
// (HM073) and the visualisation numbers of their graphic elements. Every call takes the
// application key first: the meta model's number.
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

extern "C" {

// Opens an application ("MULTIMOD", or another whose user data the records of host-model
// elements then are); relation and record calls before it are refused. gmappl does the same.
int gmuppl(const char* application, int* ier, std::size_t application_len);
int gmappl(const char* application, int* ier, std::size_t application_len);

// Relations of an element: an ordered list counted from 1, each a target and a kind. With the
// number of a host model as the key, gmarel, gmarln, gmalnk and gmaunl keep the links of that
// model's application elements (kApplicationElement) the same way; for its other elements they
// answer as before.
int gmarel(const int* key, const int* elem, int* count, int* ier);
int gmarln(const int* key, const int* elem, const int* position, int* target, int* kind, int* ier);
// The first position of target among elem's relations (0 when absent) and its kind.
int gmatln(const int* key, const int* elem, const int* target, int* position, int* kind, int* ier);
// The next element after `previous` (0: the first) with a relation to elem; end 1 when none.
// With the number of a host model as the key it is a pick in a view (0: any) instead:
// gmasln(model, pick word, view, element out, end out, error word out, ier), the pick word being
// the element picked (0 or below: the user ended); the error word is kNoSuchObject when that is
// no application element of the model or the view is none. The fourth word is then written.
int gmasln(const int* key, const int* elem, const int* reserved, const int* previous, int* found, int* end,
           int* ier);
int gmasub(const int* key, const int* elem, const int* position, const int* target, int* ier);
// Inserts a relation after position `after` (0: first; the count: last).
int gmalnk(const int* key, const int* elem, const int* after, const int* target, const int* kind, int* ier);
int gmaunl(const int* key, const int* elem, const int* position, int* ier);
// Whether a set exists in a structure (missing 1 when not).
int gmasst(const int* key, const int* structure, const int* reserved, const int* set, int* missing, int* ier);
// The n-th element of a set (kind 1: the zone object `set` itself, when it is live); end 1 when none.
// With the number of a host model as the key: the next application element of the element `set`
// after the element in the fourth word (0: the first) whose code is kind (0: any); n is not read.
int gmasel(const int* key, const int* set, const int* kind, const int* reserved, const int* n, int* elem,
           int* end, int* ier);
// Creates an application element of a host model (its number as the key) under an element of it,
// with a code (its form, 1 to 32767) and count links (elements[i], kinds[i]), in that order.
// gmares answers the element it was made under.
int gmacel(const int* key, const int* owner, const int* code, const int* count, const int* elements,
           const int* kinds, int* elem, int* ier);
// Creates a set of a structure with its 4-character identifier and element kind.
int gmacst(const int* key, const int* structure, const int* set, const char* identifier, const char* kind, int* ier,
           std::size_t identifier_len, std::size_t kind_len);
// Creates an element: mode 1 in a zone object (its container), mode 2 as a member of a set.
int gmaces(const int* key, const int* container, const int* mode, const int* reserved1, const int* reserved2,
           const int* reserved3, int* elem, int* ier);
// The zone object of an element: the container it was made in; for an element of a host model
// (its number as the key), the element it was made under.
int gmares(const int* key, const int* elem, int* zone, int* ier);

// Data records: integers, reals, doubles and 8-character texts. The key is the application key
// for elements of the meta model, or the number of the host model whose element it is. On a read
// each count gives the room of its array and comes back as the record's count; a record larger
// than the room is refused with nothing copied. exists comes back 1 when the record is there (counts 0 if not).
int gmdrdv(const int* key, const int* elem, const int* record, int* exists, int* ni, int* ints, int* nr,
           float* reals, int* nd, double* doubles, int* nt, char* texts, int* ier, std::size_t texts_len);
int gmdwri(const int* key, const int* elem, const int* record, const int* ni, const int* ints, const int* nr,
           const float* reals, const int* nd, const double* doubles, const int* nt, const char* texts, int* ier,
           std::size_t texts_len);
int gmdrdl(const int* key, const int* elem, const int* record, int* exists, int* ni, int* nr, int* nd, int* nt,
           int* ier);
// The record numbers of an element, in increasing order: count gives the room of numbers and comes
// back as the element's record count (only the first room numbers written).
int gmdrds(const int* key, const int* elem, int* count, int* numbers, int* ier);
// The number of records of an element.
int gmdrnd(const int* key, const int* elem, int* count, int* ier);
// Deletes a record (kBadRecord when the element has none of that number).
int gmddel(const int* key, const int* elem, const int* record, int* ier);

// Visualisation numbers of graphic elements of the meta model (0 until one is applied).
int lecivi(const int* graphic, int* visualisation, int* ier);
int modvis(const int* graphic, const int* visualisation, int* ier);
// The visualisation of a visualisation number.
int defvis(const int* number, const int* mode, int* visualisation, int* ier);
// Resets the selection of the current operation.
int slureset();

// Placements of 12 doubles: three rows, the images of the x, y and z axes (the layout of an axis
// system), then the translation; a point p goes to p R + t. c := a then b, that is
// x -> (x Ra + ta) Rb + tb; fmat3 inverts a into b, true (b the identity) when a is singular or
// its inverse is not finite.
int fmat4(const double* a, const double* b, double* c);
int fmat3(const double* a, double* b);
// Applies a placement to a point: out := p R + t (out may be p).
int fmat6(const double* matrix, const double* point, double* out);
// ynmnmr: answer 1 when the rotation part of the matrix is of the class asked (4355: an
// isometry, 4353: the identity); wnmnmr makes the rotation part orthonormal in place.
int ynmnmr(const int* dimension, const int* count, const int* matrix_class, const double* matrix, int* answer);
int wnmnmr(const int* dimension, double* matrix);

}  // extern "C"

namespace host::mmsession {

// The host type of application elements of host models.
inline constexpr int kApplicationElement = 130;

namespace err {
inline constexpr int kBadKey = 9780;         // I1 the key
inline constexpr int kNotOpen = 9781;        // the application is not open
inline constexpr int kNoSuchObject = 9782;   // I1 the element
inline constexpr int kBadPosition = 9783;    // I1 the position, I2 the element, I3 its count
inline constexpr int kRecordRoom = 9784;     // I1 the record, I2 the element
inline constexpr int kBadRecord = 9785;      // I1 the record, I2 the count refused
inline constexpr int kNoHostModel = 9786;    // I1 the model number or element
inline constexpr int kOverlaysFull = 9787;   // I1 the model number
inline constexpr int kNoDescriptorArea = 9788;
inline constexpr int kNoMetaModel = 9789;    // the meta model or the work model cannot be made current
inline constexpr int kSessionStep = 9790;    // T1 the host's session step that failed
inline constexpr int kBadPlacement = 9791;   // I1 the record, I2 the element: not finite, or no inverse
}  // namespace err

// A new object in the meta model (made when needed): an element of the type and subtype, a
// member of the set (0: none) in the structure, made in the container (its zone object, 0: none).
int make_object(int type, int subtype, int set = 0, int structure = 0, int container = 0);
// Declares a set of a structure, as gmasst then finds it.
void make_set(int structure, int set);
// Appends a relation, as gmalnk after the last one.
void add_relation(int elem, int target, int kind);
// The relations of an object as (target, kind) pairs (empty for an unknown one).
std::vector<std::pair<int, int>> relations(int elem);
// A record's doubles and integers (empty when absent).
std::vector<int> record_ints(int elem, int record);
std::vector<double> record_doubles(int elem, int record);
void write_record(int elem, int record, std::span<const int> ints, std::span<const double> doubles);
bool has_record(int elem, int record);
void erase_record(int elem, int record);
// The data records of an element of a host model given to another (a copy of it), under every
// application that holds some.
void copy_element_records(int model, int from, int to);
// The visualisation of an object's graphic element, as lecivi reads it.
void set_visualisation(int elem, int visualisation);
// The zone object an element was made in (0: none, or the element is not live).
int container_of(int elem);
// Whether the element of the meta model is live.
bool object_live(int elem);

}  // namespace host::mmsession
