#pragma once
// Layouts of a kind read off its dictionary's field records once, not walked for each entity.
// Each is kept with the records it was read off, so that a dictionary met again at the address
// of another is read anew.
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "kxelib/mda/mda_int.h"

template <class Plan>
class MdaKindPlans {
  public:
    // The kind's plan; `build(plan)` reads it off the records the first time it is asked for.
    // Without memory for it the answer is a plan that is not usable, and the caller walks the
    // entity; a plan is kept only once it is read whole.
    template <class Build>
    const Plan& Of(const DDF* dict, int tfi, Build&& build) noexcept {
        static const Plan none{};
        try {
            Dict* plans = nullptr;
            for (Dict& p : dicts_)
                if (p.dict == dict) plans = &p;
            if (plans == nullptr) plans = &dicts_.emplace_back();
            const auto kinds = static_cast<std::size_t>(dict->tf_count);
            if (plans->dict != dict || plans->fields != dict->fld_data ||
                plans->starts != dict->fld_indices || plans->kinds.size() != kinds)
                *plans = Dict{dict, dict->fld_data, dict->fld_indices, std::vector<Entry>(kinds)};
            Entry& entry = plans->kinds[static_cast<std::size_t>(tfi)];
            if (!entry.built) {
                Plan plan;
                build(plan);
                entry.plan = std::move(plan);
                entry.built = true;
            }
            return entry.plan;
        } catch (const std::bad_alloc&) {
            return none;
        }
    }

  private:
    struct Entry {
        bool built = false;
        Plan plan;
    };
    struct Dict {
        const DDF* dict = nullptr;
        const DDF_FIELD* fields = nullptr;
        const std::int16_t* starts = nullptr;
        std::vector<Entry> kinds;
    };
    std::vector<Dict> dicts_;
};

// An array held in place whose size the records alone give: no computed or counted dimension.
inline bool mda__FixedDims(const DDF_FIELD* rec) {
    const int n = mda__ArrayDims(rec);
    if (rec->flags & DDF_UNSIZED) return false;
    for (int k = 0; k < n && k < 4; ++k)
        if (rec->dims[k].a < 0 || rec->dims[k].b < 0) return false;
    return n <= 4;
}

// The references of an entity's fixed part, in the order the field walk meets them, when the
// records of its kind place them all and its slots hold no block: `each(parent, child)` for every
// one that is not null, until one fails, whose code goes to *failure. False when the entity has
// to be walked instead.
using MdaRefVisitor = KXX_CODE (*)(MDA_PTR parent, MDA_PTR child);
bool mda__PlannedRefs(const DDF* dict, void* entity, MdaRefVisitor each, KXX_CODE* failure);
