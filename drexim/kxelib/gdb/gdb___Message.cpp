// The GDB message catalogue.
#include "kxelib/gdx/gdx_messages.h"

const char* const gdb___Text[] = {
    " No more memory available\n",
};

const KXX_MESSAGE gdb___Message[] = {
    {"NOMEMORY", KXX_EXC_MEMORY, 0},
};

// A namespace-scope const defaults to internal linkage; extern lets gdb_Initialize link to this
// object.
extern const KXX_MODULE gdb = kxx_Catalogue(23, "GDB", gdb___Text, gdb___Message);
