#include <cstring>

#include "kxelib/mda/mda_int.h"
#include "kxelib/mda/mda_sm_int.h"

std::uint64_t (*mda__WalkElementLimit)() = nullptr;

namespace {
// One open structure or union of a walk level.
struct MDA_WALKLEVEL {
    const DDF_FIELD* rec;  // the structure record
    const DDF_FIELD* end;  // its end record
    bool in_slot;          // PTRFIXED or VARIABLE storage
    bool is_union;
    unsigned char* after_slot;
    unsigned char* elem;      // current element
    unsigned char* elem_end;  // end of the current union element
    std::size_t esize;
    MDA_COUNT remaining;
    void* saved_addr;  // mda__TraverseAddr to restore
};

void* mda__SlotValue(const unsigned char* slot) {
    void* value = nullptr;
    std::memcpy(&value, slot, sizeof value);
    return value;
}

// Brings a slot's block to `count` elements as the walk options ask; returns the block.
KXX_CODE mda__SizeSlot(int options, void* entity, const DDF_FIELD* field, unsigned char* slot,
                       MDA_COUNT count, std::size_t esize) {
    if ((options & 7) == 0) return 0;
    const bool array = (field->flags & DDF_VARIABLE) != 0;
    void* stored = mda__SlotValue(slot);
    const int free_options = array ? MDA_FREE_ARRAY : 0;
    const bool beyond = mda__WalkElementLimit != nullptr &&
                        static_cast<std::uint64_t>(count) > mda__WalkElementLimit();
    if (count < 1 || beyond) {
        // A block left chained behind a null slot would come back at the next read.
        if (stored != nullptr) mda_Free(free_options, entity, stored);
        std::memset(slot, 0, sizeof(void*));
        return 0;
    }
    std::uint32_t dims[kMdaMaxDims] = {};
    int ndims = 1;
    if (array) mda_GetFieldDims(field, stored, dims, &ndims);
    if ((options & MDA_WALK_REALLOC) && stored != nullptr) {
        return array
                   ? mda__ReallocArray(0, entity, stored, esize, ndims, dims, slot)
                   : mda_Realloc(0, entity, stored, static_cast<std::size_t>(count) * esize, slot);
    }
    if (stored != nullptr) {
        mda_Free(free_options, entity, stored);
        std::memset(slot, 0, sizeof(void*));
    }
    return array ? mda__MallocArray(0, entity, esize, ndims, dims, slot)
                 : mda_Malloc(0, entity, static_cast<std::size_t>(count) * esize, slot);
}

// Count of elements a slot's block really holds: never more than its bytes allow.
MDA_COUNT mda__ClampCount(const DDF_FIELD* field, void* stored, MDA_COUNT count,
                          std::size_t esize) {
    if (stored == nullptr || count < 1) return 0;
    const std::size_t room = esize == 0 ? 0 : mda__StoredBytes(field, stored) / esize;
    return static_cast<std::size_t>(count) > room ? static_cast<MDA_COUNT>(room) : count;
}
}  // namespace

KXX_CODE mda__TraverseEntity(int options, void* entity, void* address, const DDF_FIELD* field,
                             MDA_WALK_CALLBACK callback) {
    MDA_COUNT counters[kMdaCounters] = {};
    MDA_COUNT* const saved_counters = ddf__Counters;
    void* const saved_addr = mda__TraverseAddr;
    ddf__Counters = counters;
    MDA_WALKLEVEL stack[kMdaStructDepth];
    int depth = 0;
    const DDF* dict = ddf__Current;
    auto* addr = static_cast<unsigned char*>(address);
    const DDF_FIELD* rec = field;
    KXX_CODE result = 0;

    auto stop = [&](KXX_CODE code) {
        ddf__Counters = saved_counters;
        mda__TraverseAddr = saved_addr;
        return code;
    };
    // After a direct member of a union, the other members are passed over.
    auto next_record = [&](const DDF_FIELD* done) {
        if (depth > 0 && stack[depth - 1].is_union) return stack[depth - 1].end;
        return done + 1;
    };
    auto union_member = [&](MDA_WALKLEVEL& lv) -> const DDF_FIELD* {
        std::uint16_t selector = 0;
        std::memcpy(&selector, lv.elem, sizeof selector);
        lv.elem_end = lv.elem + lv.esize;
        addr = lv.elem + 2 + lv.rec->let_index;
        const DDF_FIELD* member = lv.rec + selector + 1;
        return member < lv.end ? member : lv.end;  // a bad selector walks no member
    };

    for (;;) {
        const int type = rec->type;
        if (type == DDF_ENDENT || type == DDF_DERIVED) {
            callback(entity, 0, MDA_WALK_END, nullptr, nullptr);
            return stop(0);
        }
        if (type == DDF_ENDSTRUCT && depth > 0) {
            MDA_WALKLEVEL& lv = stack[depth - 1];
            const int end_code = lv.is_union ? MDA_WALK_END_UNION : MDA_WALK_END_STRUCT;
            const int begin_code = lv.is_union ? MDA_WALK_BEGIN_UNION : MDA_WALK_BEGIN_STRUCT;
            if (--lv.remaining > 0) {
                if (callback(entity, 0, end_code, nullptr, nullptr) == KXX_STATUS_STOP)
                    return stop(KXX_STATUS_STOP);
                if (lv.is_union) {
                    lv.elem = lv.elem_end;
                } else {
                    addr += rec->offset;
                    lv.elem = addr;
                }
                if (callback(entity, 1, begin_code, lv.elem, lv.rec) == KXX_STATUS_STOP)
                    return stop(KXX_STATUS_STOP);
                rec = lv.is_union ? union_member(lv) : lv.rec + 1;
                if (!lv.is_union) addr = lv.elem;
                continue;
            }
            if (lv.in_slot) {
                addr = lv.after_slot + rec->offset;
            } else if (lv.is_union) {
                addr = lv.elem_end;
            } else {
                addr += lv.rec->offset;
            }
            if (callback(entity, 0, end_code, nullptr, nullptr) == KXX_STATUS_STOP)
                return stop(KXX_STATUS_STOP);
            mda__TraverseAddr = lv.saved_addr;
            --depth;
            rec = next_record(rec);
            continue;
        }
        if (type == DDF_UNION || type == DDF_ENDUNION || type == DDF_METHOD ||
            type == DDF_ENDSTRUCT) {
            rec = next_record(rec);
            continue;
        }
        const bool in_slot = (rec->flags & (DDF_PTRFIXED | DDF_VARIABLE)) != 0;
        const std::size_t esize = ddf__ElementSize(rec);

        if (type == DDF_STRUCT) {
            const bool is_union = (rec->flags & DDF_UNIONFLAG) != 0;
            const int begin_code = is_union ? MDA_WALK_BEGIN_UNION : MDA_WALK_BEGIN_STRUCT;
            const int end_code = is_union ? MDA_WALK_END_UNION : MDA_WALK_END_STRUCT;
            const DDF_FIELD* end = rec + rec->count;
            void* const outer_addr = mda__TraverseAddr;
            mda__TraverseAddr = addr;
            MDA_COUNT count = mda__FieldCount(rec, in_slot ? mda__SlotValue(addr) : nullptr);
            bool announced = false;
            if (count <= 0) {
                announced = true;
                if (callback(entity, 0, begin_code, nullptr, rec) == KXX_STATUS_STOP)
                    return stop(KXX_STATUS_STOP);
                count = mda__FieldCount(rec, in_slot ? mda__SlotValue(addr) : nullptr);
            }
            unsigned char* elem = addr;
            if (count > 0 && in_slot) {
                if (!(rec->flags & DDF_UNSIZED)) {
                    if (KXX_CODE rc = mda__SizeSlot(options, entity, rec, addr, count, esize);
                        rc != 0)
                        return stop(rc);
                }
                void* stored = mda__SlotValue(addr);
                count = mda__ClampCount(rec, stored, count, esize);
                elem = mda__FirstElement(rec, stored);
            }
            if (count <= 0 || depth >= kMdaStructDepth) {
                // A counted structure without a block is announced empty, so that every end
                // notice has its begin notice.
                if (!announced && callback(entity, 0, begin_code, nullptr, rec) == KXX_STATUS_STOP)
                    return stop(KXX_STATUS_STOP);
                if (callback(entity, 0, end_code, nullptr, end) == KXX_STATUS_STOP)
                    return stop(KXX_STATUS_STOP);
                mda__TraverseAddr = outer_addr;
                addr += (in_slot ? kDdfSlot : 0) + end->offset;
                rec = next_record(end);
                continue;
            }
            MDA_WALKLEVEL& lv = stack[depth++];
            lv = MDA_WALKLEVEL{rec,  end,  in_slot, is_union, addr + kDdfSlot + rec->offset,
                               elem, elem, esize,   count,    outer_addr};
            if (!announced) {
                if (callback(entity, 1, begin_code, elem, rec) == KXX_STATUS_STOP)
                    return stop(KXX_STATUS_STOP);
                const MDA_COUNT again =
                    mda__FieldCount(rec, in_slot ? mda__SlotValue(addr) : nullptr);
                if (again > 0 && !in_slot) lv.remaining = again;
            }
            if (is_union) {
                rec = union_member(lv);
            } else {
                addr = elem;
                rec = rec + 1;
            }
            continue;
        }

        if (type == DDF_SUBENT) {
            const KXX_CODE r = callback(entity, 1, MDA_WALK_SUBENT, addr, rec);
            if (r == KXX_STATUS_STOP) return stop(KXX_STATUS_STOP);
            if (r != KXX_STATUS_SKIP && rec->key >= 0 && rec->key < dict->subent_count) {
                const int tfi = dict->subent_tfis[rec->key];
                result = mda__TraverseEntity(options, entity, addr,
                                             dict->fld_data + dict->fld_indices[tfi], callback);
                if (result != 0) return stop(result);
            }
            addr += rec->count + rec->offset;
            rec = next_record(rec);
            continue;
        }
        if (type == DDF_COUNT) {
            if (callback(entity, 1, MDA_WALK_COUNT, addr, rec) == KXX_STATUS_STOP)
                return stop(KXX_STATUS_STOP);
            MDA_COUNT value = 0;
            std::memcpy(&value, addr, sizeof value);
            if (rec->dims[0].a < 0 && -rec->dims[0].a < kMdaCounters)
                counters[-rec->dims[0].a] = value;
            addr += sizeof(MDA_COUNT) + rec->offset;
            rec = next_record(rec);
            continue;
        }
        if (type == DDF_LET) {
            MDA_COUNT value = 0;
            std::memcpy(&value, addr, sizeof value);
            if (ddf__ComputeLet(dict->opcodes + rec->let_index, &value) == 0)
                std::memcpy(addr, &value, sizeof value);
            addr += sizeof(MDA_COUNT) + rec->offset;
            rec = next_record(rec);
            continue;
        }
        if (type < DDF_SHORT || type > DDF_PTR) {  // nothing this walk knows how to visit
            rec = next_record(rec);
            continue;
        }
        if (!(rec->flags & DDF_ARRAY)) {
            if (callback(entity, 1, type, addr, rec) == KXX_STATUS_STOP)
                return stop(KXX_STATUS_STOP);
            addr += esize + rec->offset;
        } else if (!in_slot) {
            const MDA_COUNT count = mda__FieldCount(rec, nullptr);
            const MDA_COUNT shown = count > 0 ? count : 0;
            if (callback(entity, shown, type, addr, rec) == KXX_STATUS_STOP)
                return stop(KXX_STATUS_STOP);
            addr += esize * static_cast<std::size_t>(shown) + rec->offset;
        } else {
            mda__TraverseAddr = addr;
            MDA_COUNT count = mda__FieldCount(rec, mda__SlotValue(addr));
            if (KXX_CODE rc = mda__SizeSlot(options, entity, rec, addr, count, esize); rc != 0)
                return stop(rc);
            void* stored = mda__SlotValue(addr);
            count = mda__ClampCount(rec, stored, count, esize);
            if (callback(entity, count, type, mda__FirstElement(rec, stored), rec) ==
                KXX_STATUS_STOP)
                return stop(KXX_STATUS_STOP);
            addr += kDdfSlot + rec->offset;
        }
        rec = next_record(rec);
    }
}
