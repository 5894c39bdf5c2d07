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
// model; their count and a new stack of 4-byte handles.
int gj0esm(const int* model, const int* object, const char* cls, int* count, int* stack, int* ier,
           std::size_t cls_len);

}  // extern "C"
