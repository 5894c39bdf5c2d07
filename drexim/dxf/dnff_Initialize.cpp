#include "dxf/dnff.h"

KXX_CODE dnff_Initialize() {
    return 0;
}
