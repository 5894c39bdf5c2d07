// The graphism of a host text, as its first line has it.
#include "axtx/axtx_utils.h"
#include "host/callconv.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE axtx__GetTextGraphism(int model, int element, char* name) {
    const int select[4] = {0, 0, 1, 1};  // string 1 of line 1
    int line = 0, string = 0, ier = 0;
    host::Fixed<16> field;
    double height = 0.0, width = 0.0;
    name[0] = '\0';
    if (gyraxg(&model, &element, select, &line, &string, field.data(), &height, &width, &ier,
               field.size()) != 0 ||
        ier != 0) {
        return mpm__SetError(MPM_ISSUENOW, AXTX_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, "gyraxg",
                             "axtx__GetTextGraphism");
    }
    axtx_FortranStringToC(field.data(), 16, name);
    return 0;
}
