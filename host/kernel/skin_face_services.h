#pragma once
// Faces of skins and the edges of faces as the structure tools read them.

extern "C" {
// The number of faces of a skin, and their handles with one real each (the face's orientation);
// x is not read.
int gsskrf(const int* n, const int* skin, int* count, int* ier);
int gsskfa(const int* n, const int* skin, const int* count, int* faces, double* values, int* x, int* ier);
// The edges of n faces: m pairs (face, edge), each boundary curve once, in a new host array of
// 2m 4-byte items addressed from base (descriptor: handle and offset, the second member of pair i
// at offset + 2i); the second descriptor an array of the m faces alone. x and y are not read; the
// caller releases both arrays with giares.
int ytlkf2b(const int* n, const int* faces, const int* x, int* m, int* descriptor, const void* base,
            int* second, const int* y, int* ier);
}

// The boundary items of a face one by one: cursor 0 gives the first in next, a cursor the one
// after it; last 1 comes with the final item (next 0 and last 1 for a face without any).
int gislim(const int* n, const int* face, const int* cursor, int* next, int* last, int* ier);
