#pragma once
// Small routines the drivers and mapping routines of both directions share: host character
// fields, current-state parameters of host elements, the detail and ditto stacks of an export and
// the block order.
#include <cstddef>

#include "axtx/axtx.h"
#include "kxelib/olm/olm.h"

// The host model of the run, and the export stacks (detail numbers, and placement matrices of
// 12 doubles), the most recent first.
extern int axtx_VlkModel;
extern OLM_LIST* axtx_DetailStack;
extern OLM_LIST* axtx_DittoStack;

// Copies at most n characters of a text into a field of n and fills the rest with blanks.
int axtx_CStringToFortran(const char* text, int n, char* field);
// The first n characters of a field as a text cut at its first blank; `out` (n + 1 characters)
// may be the field itself.
int axtx_FortranStringToC(const char* field, int n, char* out);

// Graphism names (up to 16 characters into name[17]): the graphism of a number, and that of a
// host text's first line.
KXX_CODE axtx__GetDimGraphism(int number, char* name);
KXX_CODE axtx__GetTextGraphism(int model, int element, char* name);

// A named current-state parameter of a host element, as doubles or integers: at most `max`
// values into `values`, their number into `count`.
KXX_CODE axtx_ElemReadDoubleCurStateParam(int element, const char* name, double* values, int max,
                                          int* count, int model);
KXX_CODE axtx_ElemReadIntCurStateParam(int element, const char* name, int* values, int max,
                                       int* count, int model);

KXX_CODE axtx__PushDetailStack(int detail);
// Removes the top detail and makes the new top current in the host, or the master workspace
// when no detail is left.
KXX_CODE axtx__PopDetailStack();
// Puts the working matrix of a ditto's placement on top of the ditto stack.
KXX_CODE axtx__PushDittoStack(const double* placement);
KXX_CODE axtx__PopDittoStack();

// Orders block objects (16 bytes) by their fourth 32-bit word.
int axtx_CmpBlock(const void* a, const void* b);

// The object coordinate system of a DXF extrusion direction (the arbitrary-axis rule): the
// direction is made a unit vector in place and `matrix` (3x4) gets the rows X axis, Y axis and
// the direction, without translation, so that it maps world points into the object system.
// 0 or the code of a direction too short to use.
KXX_CODE axtx_ArbitraryAxisAlgorithm(double* extrusion, double* matrix);
// 1 when an extrusion direction is the Z axis either way up, else 0; the direction's Z is made
// positive and the direction a unit vector in place.
int axtx__IsXYPlanar(double* extrusion);
