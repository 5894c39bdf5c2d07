// The message manager's settings and process-wide state.
#include "kxelib/mpm/mpm_int.h"

// Options set here are ORed into each call's own options, so a bit set here cannot be switched off
// by a single call.
int mpm__Option = 0;
// With -1 no limit applies, while 0 refuses even the first counted posting.
int mpm__MaxError = -1;
int mpm__MaxErrorLevel[kMpmLevels] = {-1, -1, -1, -1, -1};
int mpm__LineWidth = 80;
int mpm__LeftMargin = 0;
int mpm__RightMargin = 0;
unsigned char mpm__Justify = 1;
MPM_OUTPUT mpm__Output = mpm__DefaultOutput;
std::FILE* mpm__Stream = nullptr;
std::string mpm__LogName;
std::string mpm__FirstCause;

KXX_CODE mpm__LastError = 0;
KXX_CODE mpm__LastErrorLevel = 0;
const char* mpm__File = nullptr;
int mpm__Line = 0;
int mpm__LastLine = 0;
int mpm__ErrorLevelCount[kMpmLevels] = {};
char* mpm__MsgBuffer = nullptr;
int mpm__Count = 0;

OLM_LIST* mpm__ErrorStack = nullptr;
OTM_TREE* mpm__ErrorTree = nullptr;
MPM_ERROR_COUNT* mpm__ErrorCountPtr = nullptr;
OTM_TREE* mpm__ExceptionTree = nullptr;
MPM_EXCEPTION mpm__Exception = {};
OTM_TREE* mpm__SpecTree = nullptr;
MPM_SPEC mpm__Spec = {};
OTM_TREE* mpm__NameCache = nullptr;

int mpm__DefaultOutput(const char* text, std::FILE* stream) {
    return std::fputs(text, stream);
}

void mpm__NoteCause(KXX_CODE severity, const char* text) {
    // The first cause stays until the string is cleared, so later messages cannot replace it.
    if (!mpm__FirstCause.empty() || text == nullptr) return;
    if (severity != MPM_ERROR && severity != MPM_FATAL) return;
    // Banner and text on one line, without the line ends the log breaks them at.
    std::string line;
    for (const char* c = text; *c != '\0'; ++c) {
        // A line end becomes a single blank, except at the start, after a blank or as the last
        // character: "*** Error (X) ***\nInvalid size = 3\n" becomes "*** Error (X) *** Invalid
        // size = 3".
        if (*c != '\n') {
            line += *c;
        } else if (!line.empty() && line.back() != ' ' && c[1] != '\0') {
            line += ' ';
        }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    mpm__FirstCause = std::move(line);
}
