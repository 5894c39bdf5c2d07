#pragma once
// Further readers of the object layer's relations, in the host calling convention: whether two
// objects are related by a word, and the occurrences of an object. Each passes through the call
// journal under its name.
#include <cstddef>

extern "C" {

// flag 1 when a link between the two objects (either way) has the word as its relation or link kind.
int gj0rre(const int* model, const int* object, const char* cls, const int* other, const char* other_cls,
           const char* word, int* flag, int* ier, std::size_t cls_len, std::size_t other_cls_len,
           std::size_t word_len);
// The occurrences of an object: the object itself, then the other objects of its name in the
// model (for an object another model shares, the name declared for it); their count and a new
// stack of 4-byte handles.
int gj0esm(const int* model, const int* object, const char* cls, int* count, int* stack, int* ier,
           std::size_t cls_len);

// The first object related to an object under a relation (any link kind), 0 when none.
int gj0rrp(const int* model, const int* object, const char* relation, int* related, int* ier,
           std::size_t relation_len);
// The objects related to an object under a relation, in every model, with their classes: two new
// stacks of 4-byte handles and 8-byte names (0 when none).
int gj0rsc1(const int* model, const int* object, const char* cls, const char* relation, int* objects, int* classes,
            int* ier, std::size_t cls_len, std::size_t relation_len);

}  // extern "C"
