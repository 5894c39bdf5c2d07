// The EVM catalogue; the module registers it and nothing else.
#include "kxelib/evm/evm.h"

// Texts are found by the index that ends each entry below, so inserting one means renumbering:
// EVM_CHECK_NOT_FOUND, 0xc0003, is the third entry, with index 2.
const char* const evm___Text[] = {
    " Invalid database pointer.\n",
    " Unexpected NULL memory pointer.\n",
    " Check %s not found in validation table.\n",
};

const KXX_MESSAGE evm___Message[] = {
    {"INVALID_PTR", KXX_EXC_NONE, 0},
    {"NULL_MEMPTR", KXX_EXC_NONE, 1},
    {"CHECK_NOT_FOUND", KXX_EXC_NONE, 2},
};

extern const KXX_MODULE evm = kxx_Catalogue(EVM_ID, "EVM", evm___Text, evm___Message);

KXX_CODE evm_Initialize() {
    kxx__Register(evm);
    return 0;
}
