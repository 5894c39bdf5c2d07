// The MPM catalogue and the message manager's start and stop.
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "kxelib/dof/dof.h"
#include "kxelib/mpm/mpm_int.h"

// The message records refer to these texts by position, so both arrays must stay in step:
// OPENERROR has text 9, the line about opening a file. The first character is a marker that
// mpm__GetMessage drops: a plus sign selects the extended format, the blank used here does not.
const char* const mpm___Text[] = {
    " *** Information (%s) ",
    " *** Status (%s) ",
    " *** Warning (%s) ",
    " *** Error (%s) ",
    " *** Fatal (%s) ",
    " ***\n",
    " @%s(%d) ",
    " ..... INVALID MESSAGE .....\n",
    " UNKNOWN",
    " Error opening file %s for write.\n",
    " Error closing file.\n",
    " DOF error %d\n",
    " NOERR",
};

// A record's position plus one is its message number, so OPENERROR is number 10, and a record
// inserted before it would renumber it.
const KXX_MESSAGE mpm___Message[] = {
    {"INFO", KXX_EXC_NONE, 0},        {"STATUS", KXX_EXC_NONE, 1},
    {"WARNING", KXX_EXC_NONE, 2},     {"ERROR", KXX_EXC_NONE, 3},
    {"FATAL", KXX_EXC_NONE, 4},       {"_STARS", KXX_EXC_NONE, 5},
    {"_DEBUG", KXX_EXC_NONE, 6},      {"_INVALIDMESSAGE", KXX_EXC_NONE, 7},
    {"_UNKNOWN", KXX_EXC_NONE, 8},    {"OPENERROR", KXX_EXC_NONE, 9},
    {"CLOSEERROR", KXX_EXC_NONE, 10}, {"DOFERROR", KXX_EXC_NONE, 11},
    {"_NOERR", KXX_EXC_NONE, 12},
};

extern const KXX_MODULE mpm = kxx_Catalogue(MPM_ID, "MPM", mpm___Text, mpm___Message);

namespace {

// Hands back an empty tree, so a repeated start does not carry over earlier handlers, directives
// or names.
OTM_TREE* mpm__Renew(OTM_TREE* tree, std::size_t size, OTM_COMPARE compare) {
    otm_DeleteTree(0, tree);
    return otm_CreateTree(0, size, compare, nullptr);
}

}  // namespace

KXX_CODE mpm_Initialize() {
    kxx__Register(mpm);
    // A table left from an earlier start is closed without writing its index.
    if (mpm__Table != nullptr) dof_Close(0, mpm__Table);
    mpm__Table = nullptr;
    mpm_ClearError();
    // Unbuffered, so that output to both streams appears in the order in which it was written.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    mpm__ExceptionTree = mpm__Renew(mpm__ExceptionTree, sizeof(MPM_EXCEPTION), mpm__ArgnumCompare);
    mpm__SpecTree = mpm__Renew(mpm__SpecTree, sizeof(MPM_SPEC), mpm__SpecCompare);
    mpm__NameCache = mpm__Renew(mpm__NameCache, sizeof(MPM_NAME), mpm__ArgnumCompare);
    // -1 means no limit, as mpm__CheckErrorCount tests it.
    for (int& limit : mpm__MaxErrorLevel) limit = -1;
    if (!mpm__MsgBuffer) {
        mpm__MsgBuffer = static_cast<char*>(std::calloc(kMpmBufferSize + 2, 1));
        if (!mpm__MsgBuffer) mpm__NoMemory();
    }
    return 0;
}
