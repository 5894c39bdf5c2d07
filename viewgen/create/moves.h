#pragma once
// The steps that move a view in its draft.

extern "C" {

// By an indicated position ("ALL_POSI"), by a typed displacement ("POSI_DXY"), at right angles to
// a line of the view onto a second element ("MOVE_VU1", "MOVE_VU2"), along the line of alignment
// with the view it was made from (the indicated point and the created view), along a temporary
// line ("DROITEMP"), and through the drawing-extraction framework when the choice is 2.
int a1tmv2();
int a1tmv9();
int a1tmv7();
int a1tmvp(const int* indicated, const int* created);
int a1tmva(const int* indicated);
int a1tmv8(const int* choice);
// Moves the view of "VAR_VIEW" so that the point picked in "ALL_POSI" comes onto the point or line
// picked in "MOVE_VU2", each placed by the view it lies in.
int a1tm10();
// Moves the view's identification text to the position indicated in "TXT_POSI".
int a1tmt0();

}  // extern "C"
