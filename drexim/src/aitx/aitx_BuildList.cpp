// The sorting walk of an import: drawing entities outside blocks into the working lists by space,
// viewports into the viewport list and layer records into the layer list.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "aitx/aitx.h"
#include "axtx/axtx_map.h"
#include "axtx/axtx_run.h"
#include "dxf/dnfp.h"
#include "dxf/dxfi.h"
#include "kxelib/mda/mda_int.h"
#include "kxelib/mpm/mpm.h"

// Sorts drawing entities into the working lists one at a time, and reports those that no list
// takes. aitx_BuildList locks an entity, chooses its list by type, block flag, space and the space
// and view options, and raises this counter for paper-space entities it turns away.
// aitx__LayoutsLeftOut has to run after that walk: it turns the counter into one warning and sets
// it back to zero. It then goes through the blocks of the further layouts, whose members the walk
// put in no list because they belong to a block.
long aitx_PaperEntitiesLeftOut = 0;

namespace {
void Add(OLM_LIST* list, MDA_PTR ptr) {
    if (list != nullptr) olm_AddObject(0, list, OLM_LAST, &ptr);
}

// The overall viewport of a layout is its sheet, no entity drawn on it.
bool IsSheetViewport(const void* e) {
    // The upper 16 bits of the TF are the type. The type test comes first because id may be read
    // only once the entity is known to be a viewport.
    return dxfi__Header(const_cast<void*>(e))->TF >> 16 == DXF_VIEW_PORT_TF >> 16 &&
           static_cast<const dxf_view_port*>(e)->id == 1;
}

// A paper-space entity the declarations do not import: named, and counted for its layout.
void PaperLeftOut(MDA_PTR ptr) {
    aitx__LeftOut(ptr, false);
    aitx__CountSpaceEntity(ptr, false);
    ++aitx_PaperEntitiesLeftOut;
}

// An owner the file gave that is not the entity's space, named with both.
void OwnerNotItsSpace(const void* e) {
    const DXF_HDR& h = dxfi__Entity(const_cast<void*>(e))->dxfhdr;
    const DNFP_ENTITY_NOTE* n = dnfp__EntityNote(h.handle);
    const MDA_TF tf = dxfi__Header(const_cast<void*>(e))->TF;
    const int k = ddf_FindTF(dxfi_ddf.typeforms, dxfi_ddf.tf_count, tf);
    // The owner reads "?" without a note for the handle, "the block NAME" when the note has a
    // name, and "no block" when the name is empty.
    const std::string owner = n == nullptr ? "?" : n->owner_name[0] != '\0' ? std::string("the block ") + n->owner_name
                                                                           : std::string("no block");
    const char* space = h.space != 0 ? "paper space" : "model space";
    mpm__SetError(MPM_ISSUENOW, AITX_OWNER_NOT_ITS_SPACE, MPM_WARNING, k >= 0 ? dxfi_ddf.ent_descs[k] : "?",
                  h.handle, owner.c_str(), n != nullptr ? n->owner_handle : "?", space, space);
}
}  // namespace

// Returns 0 on every path, also for an entity that cannot be locked. Each path that took the lock
// gives it back once.
int aitx_BuildList(MDA_PTR ptr) {
    void* e = nullptr;
    if (mda_LockEntity(0, ptr, &e) != 0) return 0;
    const MDA_TF tf = dxfi__Header(e)->TF;
    // For example, a TF of 0x012c0001 gives 0x012c, which is 300, the low end of the range tested
    // below.
    const unsigned type = tf >> 16;
    // Asked only of viewports and paper space entities.
    const auto spaces = [] { return aitx__IsSpaceOptionSet() || aitx_IsViewOptionSet(); };
    // An attribute definition outside a block is a text of its space (constant) or left out.
    const bool attdef = tf == DXF_ATTRIBUTE_DEFINITION_TF;
    // Guards the reads of the entity header, which a layer record must not reach. It is wider than
    // the test that fills the lists: an attribute instance is checked here but put in no list.
    const bool entity = (type >= 300 && type <= 399) || type == 700 || attdef ||
                        tf == DXF_PROXY_TF || tf == DXF_ATTRIBUTE_INSTANCE_TF;
    if (entity) {
        const DXF_HDR& h = dxfi__Entity(e)->dxfhdr;
        // Noted for entities inside blocks too, while the owner check below is limited to those
        // outside.
        if (h.entflags & kEntRealUnread) aitx__NoteUnread(ptr);
        if ((h.entflags & kEntOwnerMoved) && h.block_flag == 0) OwnerNotItsSpace(e);
    }
    if ((type >= 300 && type <= 399) || type == 700 || attdef) {
        const DXF_HDR& h = dxfi__Entity(e)->dxfhdr;
        if (h.block_flag == 0) {
            // The order of the cases matters. With an option set, a viewport goes to the viewport
            // list whatever its space; without one it is treated like other entities, and a
            // layout's sheet viewport is passed over uncounted.
            if (type == 700 && spaces()) {
                Add(axtx_ViewportList, ptr);
            } else if (h.space == 0) {
                Add(type == (DXF_LEADER_TF >> 16) ? axtx_ModelLeaderList : axtx_ModelEntityList,
                    ptr);
            } else if (h.space == 1 && spaces()) {
                Add(axtx_PaperEntityList, ptr);
            } else if (h.space == 1 && !IsSheetViewport(e)) {
                // Unlocked here because the early return skips the unlock at the end of the
                // function.
                mda_UnlockEntity(0, ptr);
                PaperLeftOut(ptr);
                return 0;
            }
        }
    } else if (tf == DXF_PROXY_TF) {
        // Entities of classes no reader models (images, among others) reach no list.
        const DXF_HDR& h = dxfi__Entity(e)->dxfhdr;
        if (h.block_flag == 0) {
            // Read before the unlock, since h refers into the locked entity. With an option set
            // the proxy is still reported, but not added to the count of a layout that is itself
            // imported.
            const bool paper = h.space != 0 && !spaces();
            mda_UnlockEntity(0, ptr);
            aitx__LeftOut(ptr, false);
            aitx__CountSpaceEntity(ptr, false);
            if (paper) ++aitx_PaperEntitiesLeftOut;
            return 0;
        }
    } else if (tf == DXF_LAYER_TABLE_DATA_TF) {
        const auto* l = static_cast<const dxf_layer_table_data*>(e);
        AITX_LAYER record{};
        record.layer = ptr;
        const bool known = axtx_LayerTable != nullptr &&
                           axtx__HasAttribute(axtx_LayerTable, AXTX_TF_LAYER, l->entry_name);
        record.mapped = known ? 1 : 0;
        // DXF marks a layer that is off by a negative colour number and a frozen one by bit 1 of
        // the flag. Colour -7 with flag 0 gives 1; colour 7 with flag 4 gives 0.
        record.hidden = (l->color_num < 0 || (l->flag & 1)) ? 1 : 0;
        if (axtx_LayerTable != nullptr) {
            const void* host = axtx__GetAttribute(AXTX_MAP_IMPORT, axtx_LayerTable, AXTX_TF_LAYER,
                                                  l->entry_name);
            // Without a host layer for the name, host keeps the 0 it was initialised with.
            if (host != nullptr) record.host = *static_cast<const std::int32_t*>(host);
        }
        if (axtx_LayerList != nullptr) olm_AddObject(0, axtx_LayerList, OLM_LAST, &record);
    }
    mda_UnlockEntity(0, ptr);
    return 0;
}

namespace {

bool IsLayoutBlock(const char* name) {
    static constexpr char kPaper[] = "*paper_space";
    // Compares the 12 characters before the terminator, ignoring case, so "*Paper_Space0" matches
    // as well. A shorter name fails at its own terminator and is not read past it.
    for (std::size_t k = 0; k + 1 < sizeof kPaper; ++k)
        if (std::tolower(static_cast<unsigned char>(name[k])) != kPaper[k]) return false;
    return true;
}

// The layouts of the drawing that draw on a block of the model, and their names.
struct Layout {
    MDA_PTR block;
    std::string name;
};
std::vector<Layout> Layouts() {
    std::vector<Layout> out;
    MDA_ENTITY_LIST* lists = mda__Model[axtx_DXFModel].entity_lists;
    const DDF* dict = mda__Model[axtx_DXFModel].ddf;
    // Null lists give -1, so the next test returns before lists is dereferenced.
    const int tfi = lists != nullptr ? ddf_FindTF(dict->typeforms, dict->tf_count, DXF_LAYOUT_OBJECT_TF) : -1;
    if (tfi < 0 || lists->counts[tfi] <= 0) return out;
    // The cycle goes on from the cursor kept in the lists, so it is put back to the head first.
    lists->cursors[tfi] = lists->heads[tfi];
    for (MDA_PTR ptr = 0; mda_CycleEntityList(lists, tfi, &ptr) == 0;) {
        void* e = nullptr;
        if (mda_LockEntity(0, ptr, &e) != 0) continue;
        const auto* l = static_cast<const dxf_layout_object*>(e);
        out.push_back({l->pspaceblock, l->name});
        mda_UnlockEntity(0, ptr);
    }
    return out;
}

// The first layout on the block that has a name wins; an unnamed one is passed over, and dflt is
// the answer when none is left.
std::string LayoutName(const std::vector<Layout>& layouts, MDA_PTR block, const char* dflt) {
    for (const Layout& l : layouts)
        if (l.block == block && !l.name.empty()) return l.name;
    return dflt;
}

}  // namespace

void aitx__LayoutsLeftOut() {
    const bool spaces = aitx__IsSpaceOptionSet() || aitx_IsViewOptionSet();
    const char* reason = spaces ? "the import takes the first layout of paper space only"
                                : "paper space is imported with MODEL_SPACE \"space\" or \"view\" only";
    std::vector<Layout> layouts;
    bool looked = false;
    const auto name = [&](MDA_PTR block, const char* dflt) {
        // The layouts are collected at the first warning that needs a name. The flag, not an empty
        // vector, records this, so a drawing without layouts is not searched again for each block.
        if (!looked) layouts = Layouts(), looked = true;
        return LayoutName(layouts, block, dflt);
    };
    if (aitx_PaperEntitiesLeftOut > 0) {
        const std::string first = dnfp__PaperLayoutName.empty() ? "*Paper_Space" : dnfp__PaperLayoutName;
        mpm__SetError(MPM_ISSUENOW, AITX_LAYOUT_LEFT_OUT, MPM_WARNING, static_cast<int>(aitx_PaperEntitiesLeftOut),
                      first.c_str(), reason);
        aitx_PaperEntitiesLeftOut = 0;
    }
    // The other layouts' entities are read as those of their blocks, which no insert uses.
    MDA_ENTITY_LIST* lists = mda__Model[axtx_DXFModel].entity_lists;
    const DDF* dict = mda__Model[axtx_DXFModel].ddf;
    const int tfi = lists != nullptr ? ddf_FindTF(dict->typeforms, dict->tf_count, DXF_BLOCK_TF) : -1;
    if (tfi < 0 || lists->counts[tfi] <= 0) return;
    std::vector<std::pair<MDA_PTR, std::string>> blocks;
    lists->cursors[tfi] = lists->heads[tfi];
    for (MDA_PTR ptr = 0; mda_CycleEntityList(lists, tfi, &ptr) == 0;) {
        void* e = nullptr;
        if (mda_LockEntity(0, ptr, &e) != 0) continue;
        const auto* b = static_cast<const dxf_block*>(e);
        // Index 12 is the character after "*paper_space". "*Paper_Space" ends there and is
        // skipped, being the first layout, counted above; "*Paper_Space0" has '0' there and is
        // kept.
        if (IsLayoutBlock(b->bname) && b->bname[12] != '\0') blocks.emplace_back(ptr, b->bname);
        mda_UnlockEntity(0, ptr);
    }
    for (const auto& [block, bname] : blocks) {
        std::vector<MDA_PTR> members;
        void* e = nullptr;
        if (mda_LockEntity(0, block, &e) != 0) continue;
        const auto* b = static_cast<const dxf_block*>(e);
        // The members are copied out so that the block is unlocked before they are locked and
        // reported one by one. A null array adds none.
        for (MDA_COUNT k = 0; b->ent_ptr != nullptr && k < b->num_ent; ++k) members.push_back(b->ent_ptr[k]);
        for (MDA_COUNT k = 0; b->att_def != nullptr && k < b->num_attr; ++k) members.push_back(b->att_def[k]);
        mda_UnlockEntity(0, block);
        long count = 0;
        for (MDA_PTR m : members) {
            void* me = nullptr;
            if (mda_LockEntity(0, m, &me) != 0) continue;
            const bool sheet = IsSheetViewport(me);
            mda_UnlockEntity(0, m);
            if (sheet) continue;
            aitx__LeftOut(m, false);
            aitx__CountSpaceEntity(m, false);
            ++count;
        }
        // A block with its sheet viewport and three lines is reported with 3; one holding nothing
        // but the sheet gives no warning.
        if (count > 0)
            mpm__SetError(MPM_ISSUENOW, AITX_LAYOUT_LEFT_OUT, MPM_WARNING, static_cast<int>(count),
                          name(block, bname.c_str()).c_str(), reason);
    }
}
