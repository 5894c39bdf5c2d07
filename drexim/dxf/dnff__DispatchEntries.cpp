// The order of writing: stock objects, classes, line types, the other tables, default tables,
// header, entities, blocks, inserts.
#include "dxf/dnff.h"
#include "kxelib/mpm/mpm.h"

namespace {

// One bit for each table kind. Tables() sets them as it writes, and the clear ones show afterwards
// which defaults are due.
enum : unsigned { kLtype = 1, kLayer = 2, kStyle = 4, kView = 8, kUcs = 16, kVport = 32,
                  kAppid = 64, kDimstyle = 128 };

void Restart(int list) {
    dnff__EntityList->cursors[list] = dnff__EntityList->heads[list];
}

// Walks the table list from its head and hands each table to the writer for its form, adding that
// kind's bit to `written`. With `ltype_only` the other forms are passed over, which lets line
// types reach the drawing before the layers that refer to them.
KXX_CODE Tables(bool ltype_only, unsigned& written) {
    Restart(DNFF_TABLES);
    MDA_PTR ptr = 0;
    while (mda_CycleEntityList(dnff__EntityList, DNFF_TABLES, &ptr) == 0) {
        int type = 0, form = 0;
        mda_ReadTypeForm(ptr, &type, &form);
        if (ltype_only && form != 1) continue;
        KXX_CODE rc = 0;
        switch (form) {
            case 1:
                rc = dnff__FormatLineTypeTable(ptr);
                written |= kLtype;
                break;
            case 2:
                rc = dnff__FormatLayerTable(ptr);
                written |= kLayer;
                break;
            case 3:
                rc = dnff__FormatTextStyleTable(ptr);
                written |= kStyle;
                break;
            case 4:
                rc = dnff__FormatViewTable(ptr);
                written |= kView;
                break;
            case 6:
                rc = dnff__FormatViewPortTable(ptr);
                written |= kVport;
                break;
            case 9:
                rc = dnff__FormatDimensionStyleTable(ptr);
                written |= kDimstyle;
                break;
            case 5:
                rc = dnff__FormatUCSTable(ptr);
                written |= kUcs;
                break;
            case 8:
                rc = dnff__FormatApplicationTable(ptr);
                written |= kAppid;
                break;
            // Form 10 is accepted but nothing is written for it.
            case 10:
                break;
            default:
                // An unknown form is reported, but rc stays 0, so the walk goes on with the next
                // table.
                mpm__SetError(0, DNFF_INVALID_ENTRY, MPM_ERROR, long(type), long(form));
                break;
        }
        if (rc != 0) return rc;
    }
    return 0;
}

// Calls the writer for each entity of a list, in order, and stops at the first result that isn't
// 0.
KXX_CODE Walk(int list, KXX_CODE (*write)(MDA_PTR)) {
    Restart(list);
    MDA_PTR ptr = 0;
    while (mda_CycleEntityList(dnff__EntityList, list, &ptr) == 0)
        if (KXX_CODE rc = write(ptr); rc != 0) return rc;
    return 0;
}

}  // namespace

// Each step up to the inserts ends the write when it fails, with its result handed to the caller.
// The steps build on one another: entities refer to table entries, and inserts to blocks.
KXX_CODE dnff__DispatchEntries() {
    dnff__RegisterStockObjects();
    if (KXX_CODE rc = dnff__DispatchClasses(0); rc != 0) return rc;
    unsigned written = 0;
    if (KXX_CODE rc = Tables(true, written); rc != 0) return rc;
    if (KXX_CODE rc = Tables(false, written); rc != 0) return rc;
    // Table pointer 0 asks for the kind's default entry. If the model had only line types and
    // layers, `written` is 1 | 2 = 3, and the dimension style, text style and application defaults
    // are written.
    if (!(written & kLtype))
        if (KXX_CODE rc = dnff__FormatLineTypeTable(0); rc != 0) return rc;
    if (!(written & kLayer))
        if (KXX_CODE rc = dnff__FormatLayerTable(0); rc != 0) return rc;
    if (!(written & kDimstyle))
        if (KXX_CODE rc = dnff__FormatDimensionStyleTable(0); rc != 0) return rc;
    if (!(written & kStyle))
        if (KXX_CODE rc = dnff__FormatTextStyleTable(0); rc != 0) return rc;
    if (!(written & kAppid))
        if (KXX_CODE rc = dnff__FormatApplicationTable(0); rc != 0) return rc;
    if (dnff_g.header_ptr != 0)
        if (KXX_CODE rc = dnff__FormatHeader(dnff_g.header_ptr); rc != 0) return rc;
    const int drawable = dnff__EntityList->counts[DNFF_DRAWABLE];
    if (KXX_CODE rc = Walk(DNFF_DRAWABLE, dnff__FormatEntityData); rc != 0) return rc;
    if (KXX_CODE rc = dnff__DefaultViewPort(); rc != 0) return rc;
    if (KXX_CODE rc = dnff__DispatchBlocks(); rc != 0) return rc;
    // Inserts come after the blocks, so the definitions they name are already in the drawing.
    if (dnff__EntityList->counts[DNFF_INSERTS] > 0) {
        if (KXX_CODE rc = Walk(DNFF_INSERTS, dnff__FormatInsert); rc != 0) return rc;
    } else if (drawable == 0) {
        // The export refuses a drawing with nothing to draw before it gets here: a drawing of
        // blocks alone was asked for, and its empty section is no failure.
        mpm__SetError(0, DNFF_NO_ENTITY_FOUND, MPM_WARNING);
    }
    // Their results do not stop the write.
    dnff__DispatchGroupObjects();
    dnff__DispatchMlineStyleObjects();
    mda_FreeEntityList(dnff__EntityList);
    // Cleared because the pointer would otherwise outlive the list it named.
    dnff__EntityList = nullptr;
    return 0;
}
