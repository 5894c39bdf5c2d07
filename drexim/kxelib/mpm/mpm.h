#pragma once
// Stable interface: the message manager (posting, the error stack, counters, exceptions, message
// output and the extended format with formatting directives).
//
// Texts handed to or returned by these routines are allocated with std::malloc; their owner frees
// them with std::free.
//
// Leaving a handler: an exception handler that must not return (the exchange core's memory and
// file handlers) leaves by throwing MPM_JUMP, never by longjmp. The throw unwinds every frame
// between the posting and the recovery point with its destructors; the recovery point catches
// MPM_JUMP. The message manager stays consistent on that path: a posting is on the stack or freed.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>

#include "kxelib/kxx/kxx.h"
#include "kxelib/olm/olm.h"
#include "kxelib/otm/otm.h"

// Severities (a severity is passed as its full code) and the other MPM messages.
inline constexpr KXX_CODE MPM_INFO = 0x10001;
inline constexpr KXX_CODE MPM_STATUS = 0x10002;
inline constexpr KXX_CODE MPM_WARNING = 0x10003;
inline constexpr KXX_CODE MPM_ERROR = 0x10004;
inline constexpr KXX_CODE MPM_FATAL = 0x10005;
inline constexpr KXX_CODE MPM__STARS = 0x10006;
inline constexpr KXX_CODE MPM__DEBUG = 0x10007;
inline constexpr KXX_CODE MPM__INVALIDMESSAGE = 0x10008;
inline constexpr KXX_CODE MPM__UNKNOWN = 0x10009;
inline constexpr KXX_CODE MPM_OPENERROR = 0x1000a;
inline constexpr KXX_CODE MPM_CLOSEERROR = 0x1000b;
inline constexpr KXX_CODE MPM_DOFERROR = 0x1000c;
inline constexpr KXX_CODE MPM__NOERR = 0x1000d;

// Option bits, OR-ed with mpm__Option into every posting, printing and formatting call.
enum : int {
    MPM_NOBANNER = 0x10,         // no banner before the text
    MPM_NONEWLINE = 0x20,        // printing: no newline after the text
    MPM_CLEARSTACK = 0x40,       // mpm__IssueError clears the stack instead of dumping it
    MPM_ISSUENOW = 0x80,         // mpm__SetError issues at once instead of stacking
    MPM_RAWTEXT = 0x100,         // catalogue text without marker, unformatted
    MPM_TEXTINDEX = 0x200,       // negative text index i taken as |i + 1|
    MPM_NOCONSOLE = 0x400,       // do not write to the console stream
    MPM_NOLOG = 0x800,           // do not write to the log
    MPM_TOKENS = 0x1000,         // a token list comes first in the variable arguments
    MPM_NOCOUNT = 0x2000,        // mpm__SetError neither counts nor limits
    MPM_KEEPSTACK = 0x20000000,  // mpm__IssueError leaves the stack unchanged
    MPM_EXTENDED = 0x40000000,   // format a blank-marked text as an extended format
};

// Dump options of mpm_DumpStack.
enum : int { MPM_DUMP_OLDEST = 1, MPM_DUMP_NEWEST = 2, MPM_DUMP_ALL = 4 };

// Token list (option MPM_TOKENS), read from the start of the variable arguments.
enum : int {
    MPM_TOKEN_END = 1,      // format arguments follow
    MPM_TOKEN_ARGS = 2,     // va_list*: the format arguments are taken from that list
    MPM_TOKEN_TEXT = 4,     // char* (malloc'ed, taken over, may be none): extra text after banner
    MPM_TOKEN_SOURCE = 8,   // const char* file, int line
    MPM_TOKEN_STREAM = 16,  // std::FILE*: console stream for this message
};

inline constexpr int kMpmLevels = 5;         // INFO .. FATAL
inline constexpr int kMpmBufferSize = 8192;  // characters of the message buffer

// Settings.
using MPM_OUTPUT = int (*)(const char* text, std::FILE* stream);
extern int mpm__Option;
extern int mpm__MaxError;                   // limit given to a new counter; -1 none
extern int mpm__MaxErrorLevel[kMpmLevels];  // limit per severity; -1 none
extern int mpm__LineWidth;
extern int mpm__LeftMargin;
extern int mpm__RightMargin;
extern unsigned char mpm__Justify;  // 1 left, 2 right, 3 centred; other values left
extern MPM_OUTPUT mpm__Output;      // std::fputs by default
extern std::FILE* mpm__Stream;      // the log; none when closed
// The first error or fatal message printed since the last clear, on one line: what a caller tells
// the user first when the log is where the rest went.
extern std::string mpm__FirstCause;
void mpm__NoteCause(KXX_CODE severity, const char* text);

// State.
extern KXX_CODE mpm__LastError;
extern KXX_CODE mpm__LastErrorLevel;
extern const char* mpm__File;
extern int mpm__Line;
extern int mpm__LastLine;  // 1 while the output routine gets the last line of a message
extern int mpm__ErrorLevelCount[kMpmLevels];
extern char* mpm__MsgBuffer;  // 8192 characters, a newline and a terminator
extern int mpm__Count;

// Error stack: newest record first.
struct MPM_ERROR_RECORD {
    KXX_CODE severity;
    KXX_CODE code;
    char* text;  // owned by the record
};
extern OLM_LIST* mpm__ErrorStack;

// Counter tree, by code.
struct MPM_ERROR_COUNT {
    std::int32_t code;
    std::int32_t limit;
    std::int32_t count;
    std::int32_t total;
};
extern OTM_TREE* mpm__ErrorTree;
extern MPM_ERROR_COUNT* mpm__ErrorCountPtr;  // cursor for summary walks

// Exception handlers, by exception code (1 to 4, a message code, or a severity).
// Register: mpm__Exception.exception = code; then store the handler in the record that
// otm_AddObject(0, mpm__ExceptionTree, &mpm__Exception) returns.
using MPM_HANDLER = int (*)(KXX_CODE exception, KXX_CODE code);
struct MPM_EXCEPTION {
    std::int32_t exception;
    MPM_HANDLER handler;
};
extern OTM_TREE* mpm__ExceptionTree;
extern MPM_EXCEPTION mpm__Exception;

// Thrown by a handler that leaves for the recovery point (see the top of this file).
struct MPM_JUMP {
    KXX_CODE exception;
    KXX_CODE code;
};

// One conversion of an extended format, as a directive receives it.
struct MPM_CONVERSION {
    std::int32_t argnum;  // from 1
    const char* flags;
    std::int32_t nflags;
    std::int32_t width;      // -1 absent; a "*" width holds its argument by the time of the call
    std::int32_t precision;  // -1 absent
    char length;             // 'l', 'L', 'h' or 0
    const char* name;        // conversion character or directive name, in the format text
    std::int32_t namelen;
    char* result;  // malloc'ed text the directive appends to; none until produced
};

// A directive takes exactly its own arguments from *args and appends to conv->result.
using MPM_DIRECTIVE = int (*)(int options, MPM_CONVERSION* conv, va_list* args);
inline constexpr int kMpmSpecName = 32;
struct MPM_SPEC {
    char name[kMpmSpecName];  // zero-terminated, at most 31 characters
    MPM_DIRECTIVE directive;
};
// Register: copy the name into mpm__Spec, then store the routine in the record that
// otm_AddObject(0, mpm__SpecTree, &mpm__Spec) returns.
extern OTM_TREE* mpm__SpecTree;
extern MPM_SPEC mpm__Spec;

// Message-table file: a paging file whose texts replace the compiled-in ones. The embedding
// program installs one by opening it (dof_Open), reading the 1024-byte index at position 0 into
// mpm__Index and setting mpm__Table. On the file every 32-bit word is big-endian: the index (256
// positions, -1 for a module without texts), at each module's position one entry {position,
// length} per text index, and the texts themselves, marker first, unterminated.
struct DOF_HANDLE;
inline constexpr int kMpmIndexEntries = 256;
inline constexpr int kMpmIndexBytes = 4 * kMpmIndexEntries;
extern DOF_HANDLE* mpm__Table;                     // none: the compiled-in texts
extern std::int32_t mpm__Index[kMpmIndexEntries];  // in the machine's order once installed
enum : int { MPM_WRITEINDEX = 0x10000000 };        // mpm_CloseTable: write the index back first
KXX_CODE mpm_CloseTable(int options);

// Catalogues and names.
KXX_CODE mpm__ValidateMessage(int options, KXX_CODE code, std::int16_t* module,
                              std::int16_t* number);
char* mpm__GetText(int options, int module, int number);
const char* mpm_GetMsgName(KXX_CODE code);

// Posting and printing.
KXX_CODE mpm__SetError(int options, KXX_CODE code, KXX_CODE severity, ...);
KXX_CODE mpm__IssueError(int options, KXX_CODE code, KXX_CODE severity, ...);
KXX_CODE mpm_IssueMessage(int options, KXX_CODE code, ...);
KXX_CODE mpm_GetMessage(int options, KXX_CODE code, char** text, ...);
KXX_CODE mpm__GetMessage(int options, KXX_CODE code, char** text, va_list* args);
KXX_CODE mpm__IssueMessage(int options, std::FILE* stream, char* text);  // frees text
KXX_CODE mpm__PutString(int options, const char* line, std::FILE* stream);
KXX_CODE mpm__GetBanner(int options, KXX_CODE code, KXX_CODE severity, char** text);
int mpm__CheckErrorCount(KXX_CODE code, KXX_CODE severity);
KXX_CODE mpm__RaiseException(int options, KXX_CODE exception, KXX_CODE code);
KXX_CODE mpm__SetGlobal(int options, KXX_CODE code, KXX_CODE severity);
KXX_CODE mpm_ParseToken(int options, va_list* args, char** extra, const char** file, int* line,
                        std::FILE** stream);
KXX_CODE mpm_DumpStack(int options);
KXX_CODE mpm_ClearStack(int options);
KXX_CODE mpm_ClearError();
KXX_CODE mpm_OpenLog(int options, const char* name);
KXX_CODE mpm_CloseLog();
KXX_CODE mpm_Initialize();
KXX_CODE mpm_Terminate();

// Extended format.
KXX_CODE mpm__FormatMessage(int options, char** text, va_list* args);
char* mpm__ExtendedPrint(int options, const char* format, va_list* args);
int mpm_Printf(const char* format, ...);
int mpm_Fprintf(std::FILE* stream, const char* format, ...);
int mpm__SpecCompare(const void* a, const void* b);
int mpm__ArgnumCompare(const void* a, const void* b);

// The boundary of a public routine: runs its body, and when an allocation inside fails, posts
// nomemory (the routine's own code, fatal unless the component says otherwise) and gives it as the
// routine's result. The body's frames have freed what they took by then; the failure never
// reaches the caller as an exception.
template <class F>
KXX_CODE mpm__NoMemoryGuard(KXX_CODE nomemory, F&& body, KXX_CODE severity = MPM_FATAL) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return mpm__SetError(0, nomemory, severity);
    }
}

extern const KXX_MODULE mpm;
