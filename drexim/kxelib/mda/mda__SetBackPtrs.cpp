#include <cstring>
#include <new>
#include <vector>

#include "kxelib/mda/mda_int.h"
#include "kxelib/mda/mda_plan_int.h"

namespace {
KXX_CODE mda__BackPtrFailure = 0;  // first failure met inside the walk

KXX_CODE mda__AddChildren(void* entity, MDA_COUNT count, int code, void* address,
                          const DDF_FIELD* /*field*/) {
    if (code != DDF_PTR || address == nullptr) return 0;
    const MDA_PTR parent = static_cast<MDA_ENTITY_HEADER*>(entity)->db_ptr;
    const auto* children = static_cast<const MDA_PTR*>(address);
    for (MDA_COUNT i = 0; i < count; ++i) {
        if (children[i] == MDA_NULL_PTR) continue;
        if (KXX_CODE rc = mda_AddPtr(parent, children[i], nullptr); rc != 0) {
            mda__BackPtrFailure = rc;
            return KXX_STATUS_STOP;
        }
    }
    return 0;
}

// Where a kind keeps its references, read off its field records once: the references of its
// fixed part by offset, in the order the field walk meets them, and the slots whose blocks
// could hold more. An entity whose slots are all empty has its references there and nowhere
// else; one with a block in such a slot, or a kind whose fixed part the records alone do not
// place (a structure or union held in place, a counted array, a computed count), is walked.
struct PtrRun {
    std::size_t offset;
    MDA_COUNT count;
};
struct PtrPlan {
    bool usable = false;
    std::vector<PtrRun> runs;
    std::vector<std::size_t> slots;
};
MdaKindPlans<PtrPlan> mda__PtrPlans;

// Follows the walk over one entity's or sub-entity's records from `offset`; false where the
// records alone do not tell.
bool mda__PlanFields(const DDF* dict, const DDF_FIELD* rec, std::size_t& offset, PtrPlan& plan,
                     int level) {
    if (level > 16) return false;
    for (;;) {
        const int type = rec->type;
        if (type == DDF_ENDENT || type == DDF_DERIVED) return true;
        if (type == DDF_UNION || type == DDF_ENDUNION || type == DDF_METHOD ||
            type == DDF_ENDSTRUCT) {
            ++rec;
            continue;
        }
        const bool in_slot = (rec->flags & (DDF_PTRFIXED | DDF_VARIABLE)) != 0;
        const std::size_t esize = ddf__ElementSize(rec);
        if (type == DDF_STRUCT) {
            if (!in_slot) return false;
            const DDF_FIELD* end = rec + rec->count;
            plan.slots.push_back(offset);
            offset += kDdfSlot + end->offset;
            rec = end + 1;
            continue;
        }
        if (type == DDF_SUBENT) {
            if (rec->key >= 0 && rec->key < dict->subent_count) {
                const int tfi = dict->subent_tfis[rec->key];
                std::size_t inner = offset;
                if (!mda__PlanFields(dict, dict->fld_data + dict->fld_indices[tfi], inner, plan,
                                     level + 1))
                    return false;
            }
            offset += rec->count + rec->offset;
            ++rec;
            continue;
        }
        if (type == DDF_COUNT) {
            offset += sizeof(MDA_COUNT) + rec->offset;
            ++rec;
            continue;
        }
        if (type == DDF_LET) return false;
        if (type < DDF_SHORT || type > DDF_PTR) {
            ++rec;
            continue;
        }
        if (!(rec->flags & DDF_ARRAY)) {
            if (type == DDF_PTR) plan.runs.push_back({offset, 1});
            offset += esize + rec->offset;
        } else if (!in_slot) {
            if (!mda__FixedDims(rec)) return false;
            const MDA_COUNT count = mda__FieldCount(rec, nullptr);
            const MDA_COUNT shown = count > 0 ? count : 0;
            if (type == DDF_PTR && shown > 0) plan.runs.push_back({offset, shown});
            offset += esize * static_cast<std::size_t>(shown) + rec->offset;
        } else {
            if (type == DDF_PTR) plan.slots.push_back(offset);
            offset += kDdfSlot + rec->offset;
        }
        ++rec;
    }
}

const PtrPlan& mda__PlanOf(const DDF* dict, int tfi) {
    return mda__PtrPlans.Of(dict, tfi, [&](PtrPlan& plan) {
        std::size_t offset = 0;
        plan.usable =
            mda__PlanFields(dict, dict->fld_data + dict->fld_indices[tfi], offset, plan, 0);
    });
}

}  // namespace

bool mda__PlannedRefs(const DDF* dict, void* entity, MdaRefVisitor each, KXX_CODE* failure) {
    const auto* header = static_cast<MDA_ENTITY_HEADER*>(entity);
    if (header->TFI >= static_cast<std::uint32_t>(dict->tf_count)) return false;
    // Without room for the plan the entity is walked instead.
    const PtrPlan* found = nullptr;
    try {
        found = &mda__PlanOf(dict, static_cast<int>(header->TFI));
    } catch (const std::bad_alloc&) {
        return false;
    }
    const PtrPlan& plan = *found;
    if (!plan.usable) return false;
    const auto* data = static_cast<const unsigned char*>(entity) + sizeof(MDA_ENTITY_HEADER);
    for (std::size_t at : plan.slots) {
        void* stored = nullptr;
        std::memcpy(&stored, data + at, sizeof stored);
        if (stored != nullptr) return false;
    }
    for (const PtrRun& run : plan.runs) {
        for (MDA_COUNT i = 0; i < run.count; ++i) {
            MDA_PTR child = MDA_NULL_PTR;
            std::memcpy(&child, data + run.offset + sizeof child * static_cast<std::size_t>(i),
                        sizeof child);
            if (child == MDA_NULL_PTR) continue;
            if (KXX_CODE rc = each(header->db_ptr, child); rc != 0) {
                *failure = rc;
                return true;
            }
        }
    }
    return true;
}

KXX_CODE mda__SetBackPtrs(int /*options*/, MDA_PTR ptr) {
    void* entity = nullptr;
    if (KXX_CODE rc = mda_LockEntity(0, ptr, &entity); rc != 0) return rc;
    const DDF* dict = mda__Model[mda_PtrModel(ptr)].ddf;
    const auto* header = static_cast<MDA_ENTITY_HEADER*>(entity);
    mda__BackPtrFailure = 0;
    if (dict->ent_info[header->TFI] & DDF_INFO_HASPTRS) {
        // Every entity made is entered here: its kind's records are read once, not walked for
        // each entity.
        const MdaRefVisitor add = [](MDA_PTR parent, MDA_PTR child) {
            return mda_AddPtr(parent, child, nullptr);
        };
        if (header->db_ptr != ptr || !mda__PlannedRefs(dict, entity, add, &mda__BackPtrFailure))
            mda_TraverseEntity(0, entity, mda__AddChildren);
    }
    const KXX_CODE failure = mda__BackPtrFailure;
    const KXX_CODE unlocked = mda_UnlockEntity(0, ptr);
    return failure != 0 ? failure : unlocked;
}
