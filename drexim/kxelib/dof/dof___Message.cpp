// The DOF message catalogue.
#include "kxelib/dof/dof_int.h"

// Entries are found by position from dof___Message, so inserting or reordering one shifts the
// texts.
const char* const dof___Text[] = {
    " Error allocating memory.\n",
    " Error reallocating memory.\n",
    " Error opening file %s.\n",
    " Error reading from file %s.\n",
    " Error writing to file %s.\n",
    " Error closing file %s.\n",
    " Error seeking in file %s.\n",
    " Bad block size requested in file %s.\n",
    " Bad offset specified into file %s.\n",
    " Bad slot is passed in.\n",
};

// The last number is a zero-based index into dof___Text: SEEK_ERR has 6, the seventh text.
const KXX_MESSAGE dof___Message[] = {
    {"MALLOC_ERR", KXX_EXC_MEMORY, 0}, {"REALLOC_ERR", KXX_EXC_MEMORY, 1},
    {"OPEN_ERR", KXX_EXC_FILEIO, 2},   {"READ_ERR", KXX_EXC_FILEIO, 3},
    {"WRITE_ERR", KXX_EXC_FILEIO, 4},  {"CLOSE_ERR", KXX_EXC_FILEIO, 5},
    {"SEEK_ERR", KXX_EXC_FILEIO, 6},   {"BAD_SIZE", KXX_EXC_NONE, 7},
    {"BAD_OFFSET", KXX_EXC_NONE, 8},   {"BAD_SLOT", KXX_EXC_NONE, 9},
};

// A const at namespace scope has internal linkage by default; extern lets other files link to it.
extern const KXX_MODULE dof = kxx_Catalogue(DOF_ID, "DOF", dof___Text, dof___Message);
