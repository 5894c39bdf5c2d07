/*
 * Sets the entity header's extrusion; an all-zero vector becomes the Z axis, (0, 0, 1).
 */
#include "dxf/dnff.h"

KXX_CODE dnff__FormatExtrusions(const DXF_HDR* hdr) {
    const double* e = hdr->extrusion;
    dnff_g.enthdr->extrusion = e[0] == 0.0 && e[1] == 0.0 && e[2] == 0.0 ? AdPoint{0, 0, 1}
                                                                         : dnfp__Point(e);
    return 0;
}
