// The name of a host graphism by its number, as dimensions keep their graphisms.
#include "axtx/axtx_utils.h"
#include "host/callconv.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE axtx__GetDimGraphism(int number, char* name) {
    const int selector = 3;
    host::Fixed<16> field;
    int ier = 0;
    name[0] = '\0';
    if (gyrpn1(&selector, &number, field.data(), &ier, field.size()) != 0 || ier != 0) {
        return mpm__SetError(MPM_ISSUENOW, AXTX_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, "gyrpn1",
                             "axtx__GetDimGraphism");
    }
    axtx_FortranStringToC(field.data(), 16, name);
    return 0;
}
