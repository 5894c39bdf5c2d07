// Every group of the model into the new drawing, listed in its group dictionary.
#include <vector>

#include "dxf/dnff.h"
#include "kxelib/mpm/mpm.h"

// Relies on the marks in dnff_g.written, so the entities must have been written before. Each group
// is built in the shared object records, added to the drawing, then entered in the dictionary
// under its name.
KXX_CODE dnff__DispatchGroupObjects() {
    const std::vector<MDA_PTR> items = dnff__EntitiesOfKind(DXF_GROUP_OBJECT_TFI);
    if (items.empty()) return 0;
    DNFF_DICTIONARY dict(kShadowGroups);
    KXX_CODE result = 0;
    for (MDA_PTR ptr : items) {
        void* e = nullptr;
        if (KXX_CODE rc = mda_LockEntity(0, ptr, &e); rc != 0) {
            result = rc;
            // Leaves the loop rather than the function, so that Store() still closes the
            // dictionary's item stream and saves the groups entered so far.
            break;
        }
        const auto* g = static_cast<const dxf_group_object*>(e);
        AdObjHdr& hdr = *dnff_g.objhdr;
        AdObj& obj = *dnff_g.obj;
        hdr.objtype = kObjGroup;
        adSetObjectDefaults(dnff_g.dwg, &hdr, &obj);
        dnfp__CheckKit();
        KXX_CODE rc = dnff__GetObjhandleFromPtr(ptr, &hdr.handle);
        if (rc == 0) {
            hdr.owner = dict.handle;
            // The reactor stream holds one handle, the dictionary's, which is why the count is 1.
            hdr.reactors = dict.Reactor();
            hdr.numreactors = 1;
            obj.props.setInt(70, static_cast<std::int16_t>(g->name_flag));
            obj.props.setInt(71, static_cast<std::int16_t>(g->select_flag));
            obj.props.setText(300, g->description);
            obj.blob[0] = adCreateBlobEx(4096);
            dnfp__CheckKit();
            AdBlobCursor out = adStartBlobWrite(obj.blob[0]);
            dnfp__CheckKit();
            // Counts the handles really put in the stream, not num_ent: a group of 5 with 2
            // members unwritten is stored with a count of 3.
            obj.count = 0;
            for (MDA_COUNT i = 0; rc == 0 && i < g->num_ent; ++i) {
                // Only members the drawing received are listed: any other handle would name
                // nothing in the file.
                std::uint32_t written = 0;
                if (g->group_ent[i] == 0 || !mda_IsValidDbptr(g->group_ent[i]) ||
                    mda_ReadAppData(dnff_g.written, g->group_ent[i], &written) != 0 || written != 1)
                    continue;
                AdHandle member;
                rc = dnff__GetObjhandleFromPtr(g->group_ent[i], &member);
                if (rc != 0) break;
                adWriteBlobObjhandle(out, &member);
                dnfp__CheckKit();
                ++obj.count;
            }
            // The stream is ended even when a member's handle failed and cut the loop short; the
            // group itself is then not added.
            adEndBlobWrite(out);
            dnfp__CheckKit();
        }
        if (rc == 0) {
            adAddObject(dnff_g.dwg, &hdr, &obj);
            dnfp__CheckKit();
            dict.Add(g->name, hdr.handle);
        }
        if (mda_UnlockEntity(0, ptr) != 0) {
            result = mpm__SetError(0, 6, MPM_ERROR, "dnff__DispatchGroupObjects", __LINE__);
            break;
        }
        // Looked at only after the unlock, so a failed group doesn't stay locked.
        if (rc != 0) {
            result = rc;
            break;
        }
    }
    dict.Store();
    return result;
}
