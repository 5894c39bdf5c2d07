/*
 * Nothing is released here; the options are ignored.
 */
#include "kxelib/ddf/ddf_int.h"

KXX_CODE ddf_Terminate(int /*options*/) {
    return 0;
}
