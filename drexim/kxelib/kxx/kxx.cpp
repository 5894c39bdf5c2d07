// The KXX catalogue and the library's build words.
#include "kxelib/kxx/kxx_int.h"

const char* const kxx___Text[] = {
    " no exception",
    " Memory error",
    " File I/O error",
    " max error reached",
    " Invalid message name %s.\n",
    " Cleanup error in %s at line %d.\n",
    " Error reading from the file '%s'.\n",
    " Invalid or null filename specified.\n",
    " File '%s' does not exist.\n",
    " Error opening the file '%s'.\n",
    " Error closing the file '%s'.\n",
    " The file contains end-of-line delimiters consisting of 3 or more characters.\n",
    " File type could not be determined for the file '%s'.\n",
};

const KXX_MESSAGE kxx___Message[] = {
    {"EXC_NONE", KXX_EXC_NONE, 0},          {"EXC_MEMORY", KXX_EXC_NONE, 1},
    {"EXC_FILEIO", KXX_EXC_NONE, 2},        {"EXC_MAXERROR", KXX_EXC_NONE, 3},
    {"BAD_MSG_NAME", KXX_EXC_NONE, 4},      {"CLEANUP_ERR", KXX_EXC_NONE, 5},
    {"READ_ERROR", KXX_EXC_NONE, 6},        {"BAD_FILENAME", KXX_EXC_NONE, 7},
    {"NOT_FOUND", KXX_EXC_NONE, 8},         {"OPEN_ERROR", KXX_EXC_NONE, 9},
    {"CLOSE_ERROR", KXX_EXC_NONE, 10},      {"BAD_EOL_DELIM", KXX_EXC_NONE, 11},
    {"UNKNOWN_FILETYPE", KXX_EXC_NONE, 12},
};

extern const KXX_MODULE kxx = kxx_Catalogue(KXX_ID, "KXX", kxx___Text, kxx___Message);

const char kxx__Version[] = "KXE/Lib Version 3.2.5, created Wed Apr 04, 2001 at 18:42:38";
const char kxx__BuildOS[] = "KXELIB_BUILD_OS:Unknown";
const char kxx__OSVersion[] = "5.5.1";
const char kxx__CompilerVersion[] = "g++ " __VERSION__;
const char kxx__CompilerOptions[] =
    "C++20"
#ifdef __OPTIMIZE__
    " -O"
#endif
#ifdef NDEBUG
    " -DNDEBUG"
#endif
    ;
