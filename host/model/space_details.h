#pragma once
// The detail core of the detail space (space details and their dittos) on the host model: the
// detail list, the choice of a detail, ditto placement and the decoders of an interaction.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/model/model.h"

namespace host::model {

// A space detail and its 16-character name.
struct DetailEntry {
    int element = 0;
    std::string name;
};
// An entry of a detail list: five 4-byte words, the element then 16 characters.
struct DetailListItem {
    std::int32_t element;
    char name[16];
};
static_assert(sizeof(DetailListItem) == 20);

// The name of a detail (16 characters at most, trailing blanks dropped), empty for an element
// that is none.
std::string detail_name_of(const Model& m, int detail);
// The space details of a model, in element order.
std::vector<DetailEntry> space_details(const Model& m);
// A new host list of detail entries (the caller frees it); nothing is left behind on failure.
int detail_list_of(const std::vector<DetailEntry>& details, int* list, int* ier);
// The host's authorisation of the detail commands, which the user declares: the declaration
// "VELKA.DETAIL_REFUSED." + command (8 characters, "D_DITTO", "D_COPY", ..., trailing blanks
// dropped) under the root "VELKA" lists the names of the details the command may not use;
// every other use is allowed. gmawmb answers by it and d3talu1 lists only the details the
// command may use.
inline constexpr std::string_view kDetailRefusalRoot = "VELKA";
inline constexpr std::string_view kDetailRefusalKey = "VELKA.DETAIL_REFUSED.";
bool detail_command_allowed(const Model& m, int detail, std::string_view command);
// The 12 values of a space ditto's data block (linear part by columns, then the translation).
std::array<double, 12> ditto_matrix(std::span<const Word> block);

}  // namespace host::model

extern "C" {

int d3talu1(const char* command, int* list, int* count, int* ier, std::size_t command_len);
int dtlsor(const int* list, int* ier);
int d3thoi(const int* list, int* entry, int* ier);
// 0 chosen, 1 a menu was picked, 2 given up.
int d3tho1(const int* list, int* entry, int* ier);
int detfen(const int* mode);
int dtgatt(int* answer);
int d3tcd1(const double* origin, const int* detail, const int* mode, const double* scale, int* ditto,
           double* transformation, int* ier);
int d3tsdr(const int* ditto, const double* ratio, int* ier);
int d3ttrd(const int* ditto, double* transformation, int* ier);
int decpt(int* answer, double* point);
int decln(int* answer, double* line);
int decvec(int* answer, double* vector);
// A picked plane (nine values: origin, first and second axis as columns of three rows), its unit
// normal, and where a line element meets a plane element (answer 0, else a host message).
int decpl(int* answer, double* plane);
int eqcarp(const double* plane, double* normal);
int xlnpln(const int* line, const int* plane, int* answer, double* point);
int decdit(int* answer);
int modpos(const int* elem, const char* operation, int* code, std::size_t operation_len);
int dpimov(const int* elem);
int recdim(const int* ditto);
int recdi3(const int* ditto, const int* count, const double* matrix);
// A ditto's placement after a matrix (point p goes to M (P p)): in place, or on a duplicate made
// with the ditto's detail and attributes; a duplicate scaled by a factor about the ditto's origin.
// kBadValue for a result that is singular or not finite, kOutsideDimension beyond the model.
int d3ttdr(const int* ditto, const double* matrix, int* ier);
int d3ttdd(const int* ditto, const double* matrix, int* duplicate, int* ier);
int d3tsdd(const int* ditto, const double* factor, int* duplicate, int* ier);
// The intersection of two lines: answer 3 and the point where they meet (within the point
// tolerance), 1 for parallel lines, 2 for lines that do not meet; 0 when an element is no line.
int xlnln(const int* first, const int* second, int* answer, double* point);

int rechds(int* answer);
int rececc(const int* elem, int* workspace, int* ier);
int lecdpa(const int* ditto, int* detail, int* ier);
int lecchn(const int* anchor, const int* chain, const int* after, int* next, int* ier);
int lelsel(const int* elem, int* answer);
int d3tho3(const int* list, int* entry, int* ier);
int dtchom(const int* list, int* chosen, int* ier);
// The number of dittos that place a detail.
int dtuses(const int* detail, int* uses);
int mbueff(const int* elem, int* ier);
int d3tecd(const int* detail, int* ier);
int dpidel(const int* detail, int* ier);
int topelf(const int* elem, int* ier);
int dtcocn(const int* detail);
int txneff(const int* detail);
int dtsotm(const int* a, const int* b);
int d3treg();
int dtl3dt(const int* mode, const int* detail);
int visua();
int modniv(const int* elem, const int* layer, int* ier);
int detucl(const int* ditto, const int* kind);
int veride(const char* text, const int* len, const int* a, const int* type, int* code, int* elem,
           std::size_t text_len);
int msgkym(const int* length);
int place(const int* a, const int* b, int* answer1, int* answer2, int* err);
int d3tcrt(const char* name, const int* len, const char* comment, const int* kind, int* detail, int* ier,
           std::size_t name_len, std::size_t comment_len);
int d3trec(const int* workspace, int* ier);
int d3tltd();
int giuwsp(int* workspace);
int vifirp(int* ier);
int flipds();
int d3talc(int* list, int* count, int* ier);
int d3talc1(const char* command, const int* kind, int* list, int* count, int* ier, std::size_t command_len);
int detans();
int d3tho4(const int* list, int* entry, int* ier);
int d3tlat(const int* detail, const int* scope, const int* layer, int* ier);


// Whether an element carries a chain of a kind: next is its first member (here: the element itself
// when it holds a data block of that code), 0 for none.
int recchn(const int* elem, const int* chain, int* next, int* ier);
// Whether a space detail holds an element of a type: 1 when it does, 0 otherwise (and for an
// element that is no space detail).
int dtrcel(const int* detail, const int* type);
// What the host does with an element of type 16 or 17 of a detail whose dittos go.
int dtsoef(const int* elem, const int* detail);
// The stack of the details a deletion took out: dtrpat makes it (4-byte entries) with the first
// detail, dtupat adds one; the caller frees it with finpil.
int dtrpat(const int* detail, int* stack, int* ier);
int dtupat(const int* stack, const int* detail, int* ier);
// Pushes a record onto a pile.
int empile(const int* pile, const void* record, int* ier);

}  // extern "C"
