/*
 * Pairs the flat item list of a structure parameter with the notices of the field walk. The first
 * begin notice goes to cfg__BeginStruct, which finds the parameter, settles the number of elements
 * and activates cfg__Struct. From then on the begin, member and end notices move one item cursor,
 * so the order of the walk decides which member gets which item. The state goes inactive once the
 * last element has ended.
 */
#include <cstring>

#include "kxelib/cfg/cfg_int.h"

namespace {

// Returns the stop code, so a caller can report a malformed list and end the walk in one return.
KXX_CODE cfg__StructError(const CFG_PARAM* param) {
    cfg__OutputError(0, CFG_PS_ERROR, param->name);
    return KXX_STATUS_STOP;
}

// A structure parameter: its brace groups fill the elements, members by position.
KXX_CODE cfg__BeginStruct(void* entity, const DDF_FIELD* field) {
    CFG_PARAM* param = cfg__FindParam(cfg__Params, ddf__Current->fld_names[field->name_index]);
    if (param == nullptr) return 0;  // the members take their defaults by their own names
    std::int32_t elements = 1;
    if (field->flags & DDF_ARRAY) {
        void* stored = nullptr;
        if ((field->flags & (DDF_PTRFIXED | DDF_VARIABLE)) && mda__TraverseAddr != nullptr) {
            std::memcpy(&stored, mda__TraverseAddr, sizeof stored);
        }
        std::uint32_t dims[kMdaMaxDims] = {};
        int ndims = 0;
        if (mda_GetFieldDims(field, stored, dims, &ndims) != 0) {
            cfg__OutputError(0, CFG__DIM_ERROR, param->name);
            return KXX_STATUS_STOP;
        }
        if (ndims >= 2) {
            cfg__OutputError(0, CFG_MULT_DIM_ARRAY, static_cast<long>(param->line), param->name);
            return KXX_STATUS_STOP;
        }
        elements = static_cast<std::int32_t>(dims[0]);
        // An UNSIZED array has no length of its own: the number of structures in the text replaces
        // dims[0].
        if ((field->flags & DDF_UNSIZED) &&
            cfg__ProcessStructArray(entity, field, param, &elements) != 0) {
            return KXX_STATUS_STOP;
        }
    }
    OLM_NODE* first = param->values->first;
    if (first == nullptr) return cfg__StructError(param);
    const bool empty = cfg__Item(first)->type == CFG_ITEM_EMPTY;
    // The cursor starts on the opening item, not on a value, because member notices advance before
    // they read. For OPEN 1 2 CLOSE it stands on OPEN, and the first member moves it to 1.
    cfg__Struct = CFG_STRUCT_STATE{true, param, elements, 0, first, !empty, empty, false};
    param->used = 1;
    return 0;
}

}  // namespace

KXX_CODE cfg__ProcessStruct(void* entity, MDA_COUNT count, int code, void* address,
                            const DDF_FIELD* field) {
    CFG_STRUCT_STATE& s = cfg__Struct;
    if (!s.active) return cfg__BeginStruct(entity, field);
    switch (code) {
        case MDA_WALK_BEGIN_STRUCT:  // a further element
            if (s.exhausted) return 0;
            if (!s.in_group) {
                s.item = s.item->next;
                if (s.item == nullptr) {
                    // The cursor is null from here on; this flag keeps the later notices from
                    // following it, and the remaining elements are stored without items.
                    s.exhausted = true;
                } else {
                    s.empty_element = cfg__Item(s.item)->type == CFG_ITEM_EMPTY;
                    s.in_group = !s.empty_element;
                }
                return 0;
            }
            do {
                s.item = s.item->next;
                if (s.item == nullptr) return cfg__StructError(s.param);
            } while (cfg__Item(s.item)->type != CFG_ITEM_OPEN);
            s.empty_element = false;
            return 0;
        case MDA_WALK_END_STRUCT:
            ++s.index;
            // The cursor is left on the closing item, from which the next begin notice steps to
            // the following group. After the last element no skip is needed, as nothing reads on.
            if (s.index < s.elements && !s.exhausted && s.in_group) {
                // Items of a group beyond the members are dropped.
                while (cfg__Item(s.item)->type != CFG_ITEM_CLOSE) {
                    s.item = s.item->next;
                    if (s.item == nullptr) return cfg__StructError(s.param);
                }
                s.in_group = s.empty_element = false;
            }
            if (s.index >= s.elements) s.active = false;
            return 0;
        case DDF_INT:
        case DDF_DOUBLE:
        case DDF_VSTRING:
        case MDA_WALK_COUNT: {
            // A group shorter than its structure ends at CLOSE, and the cursor then stays there.
            // With members a and b, OPEN 3 CLOSE gives 3 to a and zero to b.
            if (!s.exhausted && s.in_group && !s.empty_element) {
                s.item = s.item->next;
                if (s.item == nullptr) return cfg__StructError(s.param);
                if (cfg__Item(s.item)->type == CFG_ITEM_CLOSE) s.empty_element = true;
            }
            if (count > 1) {
                cfg__OutputError(0, CFG_ST_ARRAY, ddf__Current->fld_names[field->name_index],
                                 s.param->name, static_cast<long>(s.param->line));
                return KXX_STATUS_STOP;
            }
            // Tested after the cursor has moved, so a member without storage still uses up its
            // item and the later ones keep their positions.
            if (count < 1 || address == nullptr) return 0;
            const CFG_VALUE* item = s.empty_element || s.exhausted ? nullptr : cfg__Item(s.item);
            // Stored as DDF_COUNT, so that the limit on counts applies.
            const int type = code == MDA_WALK_COUNT ? DDF_COUNT : code;
            return cfg__StoreItem(entity, type, address, item, s.param);
        }
        default:
            return 0;
    }
}
