/*
 * Frees nodes and objects before the tree that leads to them; null is accepted.
 */
#include <cstdlib>

#include "kxelib/otm/otm_int.h"

KXX_CODE otm_DeleteTree(int /*options*/, OTM_TREE* tree) {
    if (!tree) return 0;
    otm__FreeNodes(tree);
    std::free(tree);
    return 0;
}
