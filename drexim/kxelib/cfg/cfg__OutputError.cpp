#include <algorithm>
#include <cstring>

#include "kxelib/cfg/cfg_int.h"

// Reports are issued at once, without banner, and clear the error stack instead of dumping it.
KXX_CODE cfg__OutputError(int options, KXX_CODE code, ...) {
    constexpr int kIssue = MPM_NOBANNER | MPM_CLEARSTACK;
    if ((options & CFG_SHOW_LINE) && cfg__RecordStart != nullptr) {
        char line[kCfgRecordLen + 1];
        std::size_t n = 0;
        for (const char* p = cfg__RecordStart; *p != '\0' && n < kCfgRecordLen; ++p, ++n) {
            if (cfg__EolLength > 0 && *p == cfg__Eol) break;
            line[n] = *p;
        }
        line[n] = '\0';
        char caret[kCfgRecordLen + 1];
        const std::ptrdiff_t offset =
            cfg__TokenStart != nullptr && cfg__TokenStart > cfg__RecordStart
                ? std::min<std::ptrdiff_t>(cfg__TokenStart - cfg__RecordStart, kCfgRecordLen)
                : 0;
        std::memset(caret, ' ', static_cast<std::size_t>(offset));
        caret[offset] = '\0';
        mpm__IssueError(kIssue, CFG__ERROR_RECORD, MPM_ERROR, static_cast<long>(cfg__Line),
                        cfg__Source == 2 ? "cmd-line" : "file", line);
        mpm__IssueError(kIssue, CFG__ERROR_PTR, MPM_ERROR, caret);
    }
    if (code == 0) return CFG_REPORTED;
    va_list args;
    va_start(args, code);
    mpm__IssueError(kIssue | MPM_TOKENS, code, MPM_ERROR, MPM_TOKEN_ARGS, &args);
    va_end(args);
    return code;
}
