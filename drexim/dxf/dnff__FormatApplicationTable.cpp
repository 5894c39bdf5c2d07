/*
 * Writes application names through the shared table routine; the filler is empty because nothing
 * is set beyond the defaults here.
 */
#include "dxf/dnff.h"

namespace {
KXX_CODE FillApplicationTable(const void*, AdTableRec*) {
    return 0;
}
void StoreApplicationTable(const void*, AdTableRec* rec) {
    dnff__StoreEntry(rec, adSeekRegapp, adReplaceRegapp, adAddRegapp);
}
}  // namespace

KXX_CODE dnff__FormatApplicationTable(MDA_PTR table) {
    return dnff__FormatTable(table, {adSetDefaultRegapp, FillApplicationTable, StoreApplicationTable, false});
}
