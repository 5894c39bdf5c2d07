// The paper-space default viewport, once per file, when the drawing's TILEMODE is 1 and the
// model does not carry that viewport already (as a model read from a file written so does):
// a second one would be added on every pass through a file.
#include "dxf/dnff.h"
#include "kxelib/mda/mda_int.h"

namespace {

bool HasOwn() {
    MDA_ENTITY_LIST* lists = mda__CurModel->entity_lists;
    for (int tfi : {DXF_VIEW_PORT_TFI, DXF_VIEW_PORT_EXT_TFI}) {
        if (lists == nullptr || lists->counts[tfi] <= 0) continue;
        const MDA_PTR keep = lists->cursors[tfi];
        lists->cursors[tfi] = lists->heads[tfi];
        bool found = false;
        for (MDA_PTR p = 0; !found && mda_CycleEntityList(lists, tfi, &p) == 0;) {
            void* e = nullptr;
            if (mda_LockEntity(0, p, &e) != 0) continue;
            const auto* v = static_cast<const dxf_view_port*>(e);
            found = v->id == 1 && v->dxfhdr.space != 0 && !dnff__InBlock(v->dxfhdr);
            mda_UnlockEntity(0, p);
        }
        lists->cursors[tfi] = keep;
        if (found) return true;
    }
    return false;
}

}  // namespace

KXX_CODE dnff__DefaultViewPort() {
    if (dnff__default_viewport_created) return 0;
    const AdProps* tilemode = dnff_g.header->var("$TILEMODE");
    if (tilemode == nullptr || tilemode->integer(70) != 1) return 0;
    if (!HasOwn())
        if (KXX_CODE rc = dnff__FormatPSpaceViewPort(); rc != 0) return rc;
    dnff__default_viewport_created = 1;
    return 0;
}
