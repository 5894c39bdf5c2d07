// The end of a sequence: a kit entity of the writer's own, with the header the last item left.
#include "dxf/dnff.h"

KXX_CODE dnff__FormatSeqend() {
    dnff_g.enthdr->enttype = kEntSeqend;
    return dnff_FormatEntity(0);
}
