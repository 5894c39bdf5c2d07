#pragma once
// The boundary curves of a support as copies the caller owns.

extern "C" {
// The boundary curves of a face, or those of a skin's faces that no other of its faces shares, as
// new elements (a composite curve with new members) in a new host array of 32-bit handles from
// base: descriptor receives its handle, offset and count (all 0 for no curves; giares frees it).
// kWrongKind for another element.
int gsfgbd(const int* n, const int* support, const void* base, int* descriptor, int* ier);
}
