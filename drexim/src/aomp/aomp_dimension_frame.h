#pragma once
// The frame every DIMENSION mapping follows: the dimension's block made by exploding it, the
// points its mapping computes from the component records, the DIMENSION of style "STANDARD" with
// the element's attributes and overrides, listed and counted.
#include "aomp/aomp.h"

// What a DIMENSION mapping computes: its type, definition and text points, the extension-line
// origins and the vertex or far point it gives (none for the others), the rotation of the
// dimension line (radians) and the extensions' oblique angle (degrees).
struct AOMP_DIMENSION {
    int type = 0;
    double def[3] = {}, mid[3] = {};
    double p1[3] = {}, p2[3] = {}, p3[3] = {};
    const double* df1 = nullptr;
    const double* df2 = nullptr;
    const double* df3 = nullptr;
    double rotation = 0.0, oblique = 0.0;
    // Rewrites the composed dimension text in place (a prefix the DIMENSION type already shows).
    void (*edit_text)(char* text) = nullptr;
};
using AOMP_DIM_COMPUTE = KXX_CODE (*)(int element, OLM_LIST* map_info, void* data,
                                      AOMP_DIMENSION* dim);

// The frame around `compute`; with a counting kind the element is counted once the DIMENSION
// stands. `source` names the mapping for the cleanup report.
KXX_CODE aomp__DimensionFrame(int element, OLM_LIST* map_info, const char* source,
                              AOMP_DIM_COMPUTE compute, void* data, MDA_TF count_kind);
// How many extension lines, dimension lines and texts the records of the annotation hold.
int aomp__ExtLineCount();
int aomp__DimLineCount();
int aomp__DimTextCount();
// Point k (0 to 2) of a component's six doubles, z 0.
void aomp__DimPoint(const double* def_pnts, int k, double* p);
