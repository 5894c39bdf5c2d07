// The DNFP message family.
#include "dxf/dnfp.h"

// The position of a text is its number in dnfp___Message below, so a new one goes at the end or
// the numbers must move with it. The %s places are filled in order by the arguments of
// mpm__IssueError: text 14 takes the label and then the handle from dnfp__WarnIncomplete.
extern const char* const dnfp___Text[] = {
    " Unexpected NULL memory pointer.\n",
    " Error allocating memory.\n",
    " Error reallocating memory.\n",
    " Invalid argument.\n",
    " Invalid combination of options.\n",
    " Error using OTM tree.\n",
    " Error initializing the dnfp subsystem:\n%s\n",
    " Error reading from the file '%s'.\n",
    " Entity of unknown type could not be processed.\n",
    " The 'ATTRIB' token found is not valid.\n",
    " The %s name from the %s table was not found.  Defaulting to %s.\n",
    (" The handle, %s, is duplicated within the given input file. The entity with the duplicate "
     "handle will be created without the duplicated handle.\n"),
    " Invalid Extended Entity Data has been detected and will be ignored\n",
    " The polyline with handle, %s, has either one or no vertices and will be deleted.\n",
    " Data is incomplete for entity/object type %s (handle %s).\n",
};
// The last value of each entry is the index of its text: DUPLICATE_HANDLE has 11, the text built
// from two joined literals. The extern is needed because a const at namespace scope is otherwise
// local to its file.
extern const KXX_MESSAGE dnfp___Message[] = {
    {"NULL_MEMPTR", KXX_EXC_NONE, 0},       {"MALLOC_ERR", KXX_EXC_MEMORY, 1},
    {"REALLOC_ERR", KXX_EXC_MEMORY, 2},     {"INVALID_ARG", KXX_EXC_NONE, 3},
    {"INVALID_OPTIONS", KXX_EXC_NONE, 4},   {"TREE_ERR", KXX_EXC_NONE, 5},
    {"INITIALIZE_ERROR", KXX_EXC_NONE, 6},  {"READ_ERROR", KXX_EXC_NONE, 7},
    {"INVALID_ENTITY", KXX_EXC_NONE, 8},    {"ATTRIBUTE_FOUND", KXX_EXC_NONE, 9},
    {"NAME_NOT_FOUND", KXX_EXC_NONE, 10},   {"DUPLICATE_HANDLE", KXX_EXC_NONE, 11},
    {"INVALID_XDATA_APPID", KXX_EXC_NONE, 12}, {"INVALID_POLYLINE", KXX_EXC_NONE, 13},
    {"INCOMPLETE_DATA", KXX_EXC_NONE, 14},
};
extern const KXX_MODULE dnfp = kxx_Catalogue(DNFP_ID, "DNFP", dnfp___Text, dnfp___Message);

// Shared by the readers, which find the current table record, object and extended data group here,
// so one import at a time can use it.
DNFP_STATE dnfp_g{};
OTM_TREE* dnfp__EntPtrTree = nullptr;
OTM_TREE* dnfp__HandStyleTree = nullptr;
OLM_LIST* dnfp__BlockList = nullptr;
int dnfp__CurStyle = 1;
// When not 0, dnfp__ReadExtEntData keeps only the application named ACAD.
int dnfp__OnlyAcadXdata = 0;
int dnfp__MultiPspaces = 0;
DXFI_ENTITY_FUNC dnfp__DNFPFunc = nullptr;
int dnfp__BlockFlag = 0;
int dnfp__ReadAhead = 0;
long dnfp__Skipped[kDnfpSkipSlots] = {};
