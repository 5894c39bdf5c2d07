/*
 * Issues the duplicate-entry error, passing the handle for both message arguments.
 */
#include "kxelib/mda/mda_int.h"

KXX_CODE mda__DuplicateLink(MDA_PTR ptr) {
    return mpm__IssueError(0, MDA_DUPLICATE_ENTLIST_ENTRY, kMdaSeverity, ptr, ptr);
}
