#include "kxelib/cfg/cfg_int.h"

// A list left by an earlier start is forgotten, not freed: its models went with the model table.
KXX_CODE cfg_Initialize() {
    kxx__Register(cfg);
    cfg__Models = nullptr;
    cfg__Eol = '\0';
    cfg__EolLength = 0;
    return 0;
}
