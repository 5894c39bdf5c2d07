#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "host/files.h"
#include "kxelib/cfg/cfg_int.h"

// Reads the whole file into cfg__FileBuffer, terminated. Only a regular file is read, within its
// size: a table named by a setting may be a device or a pipe that never ends.
KXX_CODE cfg__ReadFile(const char* name) {
    if (name == nullptr || *name == '\0') return cfg__OutputError(0, CFG_INVALID_NAME);
    std::string text;
    try {
        if (!host::read_regular_file(name, text)) return cfg__OutputError(0, CFG_OPEN_ERROR, name);
    } catch (const std::bad_alloc&) {
        return cfg__OutputError(0, CFG_MALLOC_ERROR);
    }
    int type = 0;
    if (KXX_CODE rc = cfg__GetFileType(0, name, &type); rc != 0) return rc;
    cfg__FileName = name;
    cfg__FileBuffer = static_cast<char*>(std::malloc(text.size() + 1));
    if (cfg__FileBuffer == nullptr) return cfg__OutputError(0, CFG_MALLOC_ERROR);
    std::memcpy(cfg__FileBuffer, text.data(), text.size());
    cfg__FileBuffer[text.size()] = '\0';
    return 0;
}
