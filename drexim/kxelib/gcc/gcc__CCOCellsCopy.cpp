/*
 * Copies one cell by assignment; both cells then name the same curves.
 */
#include "kxelib/gcc/gcc.h"

KXX_CODE gcc__CCOCellsCopy(int /*options*/, const CCO_CELL* from, CCO_CELL* to) {
    *to = *from;
    return 0;
}
