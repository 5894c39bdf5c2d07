#include "dxf/dxfi.h"

KXX_CODE dxfi__SetCurModel(int model) {
    dxfi__CurModelInfo = dxfi__ModelInfo(model);
    return 0;
}
