#pragma once
// Host elements made of variable runs (curves, shapes, polyhedral solids and graphic primitives)
// decoded from their data blocks for the export mapping; the host-entity record of such an
// element only counts it.
#include <vector>

#include "aopr/aopr.h"

// A curve: arcs `iarc1` to `iarc2` (from 1) of polynomial arcs, from local parameter `w1` of the
// first to `w2` of the last. Arc coefficients run from the constant term; z is empty for a
// drafting curve.
struct AOPR_CURVE_ARC {
    int ntab = 0, np = 0;
    std::vector<double> x, y, z;
};
struct AOPR_CURVE {
    int iarc1 = 0, iarc2 = 0;
    double w1 = 0.0, w2 = 0.0;
    std::vector<AOPR_CURVE_ARC> arc;
};

// The outline polygons of a shape, x and y of each point.
struct AOPR_SHAPE {
    std::vector<std::vector<double>> polygon;
};

// A polyhedral solid or graphic primitive: its vertices (x, y, z each) and faces of contours of
// vertex numbers from 0.
struct AOPR_FACE {
    double normal[3] = {0.0, 0.0, 0.0};
    std::vector<std::vector<int>> contour;
};
struct AOPR_SOLID {
    std::vector<double> xyz;
    std::vector<AOPR_FACE> face;
};

// Readers: 0 or the code of the host read (VLKGEO_GENERIC_ERROR, MEMORY_ERR). Counts that reach
// past the data block read only what the block holds; a vertex number outside the vertices is
// dropped from its contour.
KXX_CODE aopr_DrawCurve(int element, AOPR_CURVE* curve);
KXX_CODE aopr_SpaceCurve(int element, AOPR_CURVE* curve);
// A drafting curve from its data words as the host packs them (an annotation's curve).
KXX_CODE aopr__DrawCurve(const double* words, int count, AOPR_CURVE* curve);
KXX_CODE aopr_DrawShape(int element, AOPR_SHAPE* shape);
KXX_CODE aopr_Solid(int element, AOPR_SOLID* solid);
