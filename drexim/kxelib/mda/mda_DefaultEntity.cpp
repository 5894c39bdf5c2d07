#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "kxelib/mda/mda_int.h"
#include "kxelib/mda/mda_plan_int.h"

namespace {
// What the field walk writes into the fixed part of a kind whose fields the records alone place
// and that has nothing held in a slot: the bytes of the defaults, and where they go. Such an
// entity is defaulted by copying them; any other kind is walked.
struct DefaultRun {
    std::size_t offset;
    std::size_t length;
};
struct DefaultPlan {
    bool usable = false;
    std::vector<unsigned char> image;
    std::vector<DefaultRun> runs;
};
MdaKindPlans<DefaultPlan> mda__DefaultPlans;

// The bytes the default of one element writes, found by writing it over two different fills.
void mda__PlanElement(const DDF_FIELD* rec, std::size_t offset, std::size_t esize,
                      std::vector<unsigned char>& image, std::vector<bool>& written) {
    std::vector<unsigned char> low(esize, 0x00), high(esize, 0xFF);
    ddf_GetFieldDefault(rec, low.data());
    ddf_GetFieldDefault(rec, high.data());
    if (image.size() < offset + esize) {
        image.resize(offset + esize, 0);
        written.resize(offset + esize, false);
    }
    for (std::size_t i = 0; i < esize; ++i) {
        if (low[i] != high[i]) continue;
        image[offset + i] = low[i];
        written[offset + i] = true;
    }
}

// Follows the walk over one entity's or sub-entity's records from `offset`, as mda__DefaultEntity
// sees them; false where the records alone do not tell or the walk would allocate.
bool mda__PlanDefaults(const DDF* dict, const DDF_FIELD* rec, std::size_t& offset,
                       std::vector<unsigned char>& image, std::vector<bool>& written, int level) {
    if (level > 16) return false;
    for (;;) {
        const int type = rec->type;
        if (type == DDF_ENDENT || type == DDF_DERIVED) return true;
        if (type == DDF_UNION || type == DDF_ENDUNION || type == DDF_METHOD ||
            type == DDF_ENDSTRUCT) {
            ++rec;
            continue;
        }
        if (type == DDF_STRUCT || type == DDF_LET) return false;
        const std::size_t esize = ddf__ElementSize(rec);
        if (type == DDF_SUBENT) {
            if (rec->key >= 0 && rec->key < dict->subent_count) {
                const int tfi = dict->subent_tfis[rec->key];
                std::size_t inner = offset;
                if (!mda__PlanDefaults(dict, dict->fld_data + dict->fld_indices[tfi], inner, image,
                                       written, level + 1))
                    return false;
            }
            offset += rec->count + rec->offset;
            ++rec;
            continue;
        }
        if (type == DDF_COUNT) {
            mda__PlanElement(rec, offset, esize, image, written);
            offset += sizeof(MDA_COUNT) + rec->offset;
            ++rec;
            continue;
        }
        if (type < DDF_SHORT || type > DDF_PTR) {
            ++rec;
            continue;
        }
        if (!(rec->flags & DDF_ARRAY)) {
            mda__PlanElement(rec, offset, esize, image, written);
            offset += esize + rec->offset;
        } else if (!(rec->flags & (DDF_PTRFIXED | DDF_VARIABLE))) {
            if (!mda__FixedDims(rec)) return false;
            const MDA_COUNT count = std::max<MDA_COUNT>(mda__FieldCount(rec, nullptr), 0);
            for (MDA_COUNT i = 0; i < count; ++i)
                mda__PlanElement(rec, offset + esize * static_cast<std::size_t>(i), esize, image,
                                 written);
            offset += esize * static_cast<std::size_t>(count) + rec->offset;
        } else {
            return false;
        }
        ++rec;
    }
}

void mda__BuildDefaults(const DDF* dict, int tfi, DefaultPlan& plan) {
    std::size_t offset = 0;
    std::vector<bool> written;
    plan.usable = mda__PlanDefaults(dict, dict->fld_data + dict->fld_indices[tfi], offset,
                                    plan.image, written, 0);
    if (!plan.usable) return;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (!written[i]) continue;
        if (!plan.runs.empty() && plan.runs.back().offset + plan.runs.back().length == i) {
            ++plan.runs.back().length;
        } else {
            plan.runs.push_back({i, 1});
        }
    }
}
}  // namespace

KXX_CODE mda_DefaultEntity(int /*options*/, void* entity) {
    if (entity != nullptr) {
        const auto* header = static_cast<MDA_ENTITY_HEADER*>(entity);
        const int model = mda_PtrModel(header->db_ptr);
        const DDF* dict = model >= 1 && model <= kMdaMaxModels ? mda__Model[model].ddf : nullptr;
        if (dict != nullptr && header->TFI < static_cast<std::uint32_t>(dict->tf_count)) {
            const int tfi = static_cast<int>(header->TFI);
            // Without room for the plan the entity is walked instead.
            const DefaultPlan* plan = nullptr;
            try {
                plan = &mda__DefaultPlans.Of(
                    dict, tfi, [&](DefaultPlan& p) { mda__BuildDefaults(dict, tfi, p); });
            } catch (const std::bad_alloc&) {
            }
            if (plan != nullptr && plan->usable) {
                auto* data = static_cast<unsigned char*>(entity) + sizeof(MDA_ENTITY_HEADER);
                for (const DefaultRun& run : plan->runs)
                    std::memcpy(data + run.offset, plan->image.data() + run.offset, run.length);
                return 0;
            }
        }
    }
    return mda_TraverseEntity(MDA_WALK_ALLOCATE, entity, mda__DefaultEntity);
}
