#pragma once
// Stored curve data of elements: the data chain (kind 247) that holds a curve's values, and the
// services that rebuild a curve element from it or from a composite curve's blocks.
//
// A curve-data chain is an element of type 247 (form 1): word 0 the lengths n2 and n3 of its
// blocks 2 and 3 (BE32 at 0 and 4); word 1 whether block 75 is present (BE32 at 0); then block 2
// (n2 words: the words of the rebuilt curve's block) and block 3 (n3 >= 1 words, word 0 the count
// of curve words of block 2, BE32 at 0). adres1 gives blocks 2 and 3 of a chain, and answers
// block 75 by its presence. lecchn(122, element, 0, chain) gives an element's chain.
#include "host/model/model.h"

namespace host::model {
namespace kind {
inline constexpr int kCurveChain = 247;
}  // namespace kind

// The curve-data chain of an element (0: none); reset forgets them.
void set_curve_chain(const Model& m, int elem, int chain);
int curve_chain(const Model& m, int elem) noexcept;
// The chain the host reads a curve's values from. A curve made here keeps its words in its own
// record: its chain (block 75 present) is made from them when first asked for, owned by the
// curve and erased with it. 0 for any other element without a chain, and for a curve without
// values; a code of the store when the chain cannot be made.
int curve_data_chain(Model& m, int elem, int* chain);
// The extent of an element's curve data: its chain when it has one, else the words of a curve's
// own record (0: no curve data).
int curve_data_extent(const Model& m, int elem) noexcept;
// Erases the chain made for a curve with the curve.
void erase_own_chain(Model& m, int elem);
void reset_curve_chains() noexcept;
// adres1 for a chain: true when the block is there (index counted from 1 in the data area).
bool chain_block(const Model& m, int chain, int code, int* index, int* size) noexcept;

}  // namespace host::model

extern "C" {
// The two data blocks of a composite curve (their data indices) and a value a passed on to the
// curve makers: declared integers a, first, second.
int ccvpo2(const int* identifier, int* a, int* first, int* second, int* e, int* ier);
// A new curve (3:1) whose block is the first n words at block1 (block2 and flag are not read).
int defcrv(const int* value, const int* n, const void* block1, const void* block2, const int* flag, int* elem,
           int* ier);
// Logical answers about an element (declared: verli1 one integer, recare one integer 0, 1 or 2).
int verli1(const int* reference, int* flag);
int recare(const int* reference, const int* code, const int* zero, int* a, int* b);
// The curve values of a chain's blocks 2 and 3 in a new table of 8-byte items from base: item k
// the count n, items k + 1 to k + n the curve words; freed with detes. A count that runs past
// block 2 (into block 3) is refused.
int embour(const void* block2, const void* block3, const int* a, const int* b, const int* count,
           const double* tolerance, const void* base, int* table, int* k, int* x, int* ier);
// Prepares the values at item k (nothing to do here) and gives their length (the count at k).
int voiles(const void* values, int* ier);
int loncrb(const void* values, int* length);
// The curve values of a chain's blocks 2 (n2 words) and 3 (n3 words) written into a table of
// capacity 8-byte items at values: item 0 the count n that block 3 names, items 1 to n the curve
// words. A count outside block 2 or the table is refused.
int resat1(const void* block2, const int* n2, const void* block3, const int* n3, void* values, const int* capacity,
           int* ier);
}
