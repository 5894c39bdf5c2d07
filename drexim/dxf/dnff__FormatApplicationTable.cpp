#include "dxf/dnff.h"

namespace {
KXX_CODE Fill(const void*, AdTableRec*) {
    return 0;
}
void Store(const void*, AdTableRec* rec) {
    dnff__StoreEntry(rec, adSeekRegapp, adReplaceRegapp, adAddRegapp);
}
}  // namespace

KXX_CODE dnff__FormatApplicationTable(MDA_PTR table) {
    return dnff__FormatTable(table, {adSetDefaultRegapp, Fill, Store, false});
}
