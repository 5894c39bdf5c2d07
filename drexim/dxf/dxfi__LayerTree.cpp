/*
 * Holds the layer tree and a count that tells a new tree from an old one at the same address.
 */
#include "dxf/dxfi.h"

OTM_TREE* dxfi__LayerTree = nullptr;
unsigned dxfi__LayerTreesMade = 0;
