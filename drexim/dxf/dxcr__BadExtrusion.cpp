#include "dxf/dxcr.h"

bool dxcr__BadExtrusion(const double* extrusion) {
    return extrusion == nullptr ||
           (extrusion[0] == 0.0 && extrusion[1] == 0.0 && extrusion[2] == 0.0);
}
