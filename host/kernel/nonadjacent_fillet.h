#pragma once
// The non-adjacent fillet kernel and the services around it: the topology operation it runs in,
// the elements of the operation, their deletion and references, and the kernel's error in the
// host's terms. The kernel and the operation's element answer through declared results.

#include <cstddef>

extern "C" {
// Opens and closes the topology operation (journal entries and fault injection only).
int istocr(int* kernel_error);
int istodl();
// The non-adjacent fillet (key "a2 a3 a12 a13 a14 a16"): the result element (declared integer,
// or made(1)) and the kernel's error word (second declared integer, 0 when all went well).
int yttnfi(const int* a1, const int* a2, const int* a3, const int* a4, const int* a5, const int* a6, const int* a7,
           const int* a8, const int* a9, const int* a10, const int* a11, const int* a12, const int* a13,
           const int* a14, const int* a15, const int* a16, const int* a17, const int* mode, int* result,
           int* kernel_error);
// An element of the topology operation (key "operation"): one declared integer.
int istqjv(const int* operation, int* element, int* ier);
// A new reference made from the first: a copy of its element.
int soxvox(const int* reference, int* copy, int* ier);
// The last kernel error in the host's terms (key ""): a word, the host error code and the error
// number (three declared integers).
int soperr(const char* name, int* word, int* code, int* number, std::size_t name_len);
}
