#pragma once
// Message manager internals.
#include <cstdarg>
#include <cstdlib>
#include <string>

#include "kxelib/mpm/mpm.h"

extern const char* const mpm___Text[];
extern const KXX_MESSAGE mpm___Message[];

// Name cache: printable names by code, valid until mpm_Terminate.
inline constexpr int kMpmNameLen = 68;
struct MPM_NAME {
    std::int32_t code;
    char name[kMpmNameLen];
};
extern OTM_TREE* mpm__NameCache;

// The name of the open log, for the warning of a log that lost lines.
extern std::string mpm__LogName;

// The compiled-in text of an MPM message, after its marker.
inline const char* mpm__OwnText(KXX_CODE code) {
    return mpm___Text[(code & 0xFFFF) - 1] + 1;
}

// Appends length bytes of part to the allocated text; false (exception 2 raised) when it cannot.
bool mpm__Append(char** text, const char* part, std::size_t length);
bool mpm__Append(char** text, const char* part);
// Raises exception 2 (EXC_MEMORY) with message code 0.
void mpm__NoMemory();
// printf into a newly allocated text of the needed length; none (exception 2 raised) on failure.
char* mpm__Sprintf(const char* format, ...);
char* mpm__VSprintf(const char* format, va_list* args);
int mpm__DefaultOutput(const char* text, std::FILE* stream);

struct MPM__FREE {
    void operator()(char* text) const noexcept { std::free(text); }
};

// A posting, built from the caller's variadic arguments by mpm__Compose. The handlers run only in
// mpm__Deliver, after the caller has ended its argument list, so a handler that throws leaves no
// argument list open.
struct MPM__POST {
    int options = 0;
    KXX_CODE code = 0;
    KXX_CODE severity = 0;
    bool issue = false;   // print at once instead of stacking
    bool allowed = true;  // not refused by a limit
    std::FILE* stream = nullptr;
    char* text = nullptr;  // banner, extra text and message text
    MPM__POST(int options_, KXX_CODE code_, KXX_CODE severity_, bool issue_)
        : options(options_ | mpm__Option), code(code_), severity(severity_), issue(issue_) {}
    MPM__POST(const MPM__POST&) = delete;
    MPM__POST& operator=(const MPM__POST&) = delete;
    ~MPM__POST() { std::free(text); }
};
void mpm__Compose(MPM__POST& post, va_list* args);
KXX_CODE mpm__Deliver(MPM__POST& post);

// A text of the installed table: a new text, or none when the table has none (take the
// compiled-in text); `failed` is set when the text could not be read after its buffer was had
// (exception 2 raised, no text at all).
char* mpm__TableText(int module, long index, bool* failed);
