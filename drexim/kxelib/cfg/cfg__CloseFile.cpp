#include <cstdio>
#include <cstdlib>

#include "kxelib/cfg/cfg_int.h"

// Closes the file being parsed and frees its text; a failed close is reported and ignored.
KXX_CODE cfg__CloseFile() {
    if (cfg__File != nullptr && std::fclose(cfg__File) != 0) {
        cfg__OutputError(0, CFG_CLOSE_ERROR, cfg__FileName != nullptr ? cfg__FileName : "");
    }
    cfg__File = nullptr;
    std::free(cfg__FileBuffer);
    cfg__FileBuffer = nullptr;
    cfg__FileName = nullptr;
    return 0;
}
