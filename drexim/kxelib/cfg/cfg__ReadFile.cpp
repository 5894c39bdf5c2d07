#include <cstdio>
#include <cstdlib>

#include "kxelib/cfg/cfg_int.h"

// Reads the whole file in chunks of 32000 bytes into cfg__FileBuffer, terminated; the file stays
// open until cfg__CloseFile.
KXX_CODE cfg__ReadFile(const char* name) {
    int type = 0;
    if (KXX_CODE rc = cfg__GetFileType(0, name, &type); rc != 0) return rc;
    cfg__File = std::fopen(name, "r");
    if (cfg__File == nullptr) return cfg__OutputError(0, CFG_OPEN_ERROR, name);
    cfg__FileName = name;
    std::size_t size = kCfgChunk;
    std::size_t used = 0;
    cfg__FileBuffer = static_cast<char*>(std::malloc(size + 1));
    if (cfg__FileBuffer == nullptr) {
        cfg__CloseFile();
        return cfg__OutputError(0, CFG_MALLOC_ERROR);
    }
    for (;;) {
        used += std::fread(cfg__FileBuffer + used, 1, size - used, cfg__File);
        if (std::ferror(cfg__File) != 0) {
            cfg__CloseFile();
            return cfg__OutputError(0, CFG_READ_ERROR, name);
        }
        if (std::feof(cfg__File) != 0) break;
        if (used < size) continue;
        size += kCfgChunk;
        char* grown = static_cast<char*>(std::realloc(cfg__FileBuffer, size + 1));
        if (grown == nullptr) {
            cfg__CloseFile();
            return cfg__OutputError(0, CFG_MALLOC_ERROR);
        }
        cfg__FileBuffer = grown;
    }
    cfg__FileBuffer[used] = '\0';
    return 0;
}
