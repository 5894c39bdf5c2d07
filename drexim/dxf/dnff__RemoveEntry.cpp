/*
 * Takes an entity out of one list of dnff__EntityList and returns the outcome.
 */
#include "dxf/dnff.h"

KXX_CODE dnff__RemoveEntry(int list, MDA_PTR ptr) {
    return mda_RemoveFromEntityList(dnff__EntityList, list, ptr);
}
