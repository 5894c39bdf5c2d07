#pragma once
// Storage layout of a dictionary kind for a given pointer width.
//
// Dictionaries list their fields in source; this pass computes what the field walk relies on:
// each record's Offset (the padding after its storage), the element size (key) of structures and
// unions, a union's member offset (let_index), and the kind's size. Every field is aligned to its
// own size (1, 2, 4 or 8; slots and vstrings to the pointer width), a structure to its widest
// member, a union's members start 8 bytes into its element, and an entity is padded to 8.
// Run with the build's pointer width for the tables the store uses, and with 4 to check sizes
// that were stated for the original 32-bit build.
//
//   constexpr auto kCurve = [] { auto r = kCurveFields; ddf_LayoutKind(r.data()); return r; }();
//
// ddf_Describe then makes the dictionary's descriptor from its tables.
#include <cstddef>
#include <cstdint>
#include <span>

#include "kxelib/ddf/ddf.h"

struct DDF_SPAN {
    std::size_t size;
    std::size_t align;
};

constexpr std::size_t ddf__RoundUp(std::size_t value, std::size_t align) {
    return (value + align - 1) / align * align;
}

// Elements of an in-place field: the product of its constant dimensions.
constexpr std::size_t ddf__InPlaceCount(const DDF_FIELD& r) {
    if (!(r.flags & DDF_ARRAY)) return 1;
    const int n = r.ndims - (r.type == DDF_FSTRING ? 1 : 0);
    std::size_t count = 1;
    for (int k = 0; k < n; ++k) count *= static_cast<std::size_t>(r.dims[k].a);
    return count;
}

constexpr DDF_SPAN ddf__LayoutSeq(DDF_FIELD* recs, int first, int end, std::size_t base,
                                  std::size_t final_align, std::size_t ptr);

// Storage and alignment of the field at recs[i]; lays out a structure's members on the way.
constexpr DDF_SPAN ddf__LayoutField(DDF_FIELD* recs, int i, std::size_t ptr) {
    DDF_FIELD& r = recs[i];
    const bool in_slot = (r.flags & (DDF_PTRFIXED | DDF_VARIABLE)) != 0;
    if (r.type == DDF_STRUCT) {
        const int end = i + r.count;
        std::size_t esize = 0;
        std::size_t align = 1;
        if (r.flags & DDF_UNIONFLAG) {
            std::size_t widest = 0;
            for (int j = i + 1; j < end;) {
                const DDF_SPAN member = ddf__LayoutField(recs, j, ptr);
                recs[j].offset = 0;
                widest = member.size > widest ? member.size : widest;
                j = recs[j].type == DDF_STRUCT ? j + recs[j].count + 1 : j + 1;
            }
            r.let_index = 6;  // members start 8 bytes into the element, after the selector
            align = 8;
            esize = ddf__RoundUp(8 + widest, 8);
        } else {
            const DDF_SPAN inner = ddf__LayoutSeq(recs, i + 1, end, 0, 0, ptr);
            esize = inner.size;
            align = inner.align;
        }
        r.key = static_cast<std::int16_t>(esize);
        recs[end].offset = 0;
        if (in_slot) return {ptr, ptr};
        return {esize * ddf__InPlaceCount(r), align};
    }
    if (r.type == DDF_SUBENT) return {static_cast<std::size_t>(r.count), 8};
    if ((r.flags & DDF_ARRAY) && in_slot) return {ptr, ptr};
    std::size_t es = 0;
    std::size_t align = 1;
    switch (r.type) {
        case DDF_SHORT:
            es = align = 2;
            break;
        case DDF_INT:
        case DDF_LONG:
        case DDF_FLOAT:
        case DDF_PTR:
        case DDF_COUNT:
        case DDF_LET:
            es = align = 4;
            break;
        case DDF_DOUBLE:
            es = align = 8;
            break;
        case DDF_CHAR:
            es = 1;
            break;
        case DDF_FSTRING:
            es = static_cast<std::size_t>(r.dims[r.ndims > 0 ? r.ndims - 1 : 0].a);
            break;
        case DDF_VSTRING:
        case DDF_METHOD:
            es = align = ptr;
            break;
        default:
            return {0, 1};
    }
    return {es * ddf__InPlaceCount(r), align};
}

// Lays out the records first..end-1 from `base`; each record's Offset pads to the next one, the
// last to `final_align` (0: the sequence's own alignment). Returns the size from base.
constexpr DDF_SPAN ddf__LayoutSeq(DDF_FIELD* recs, int first, int end, std::size_t base,
                                  std::size_t final_align, std::size_t ptr) {
    constexpr int kMaxItems = 512;
    int index[kMaxItems] = {};
    DDF_SPAN span[kMaxItems] = {};
    int n = 0;
    std::size_t widest = 1;
    for (int i = first; i < end && n < kMaxItems;) {
        const DDF_FIELD& r = recs[i];
        if (r.type == DDF_ENDENT || r.type == DDF_DERIVED) break;
        span[n] = ddf__LayoutField(recs, i, ptr);
        index[n++] = i;
        widest = span[n - 1].align > widest ? span[n - 1].align : widest;
        i = r.type == DDF_STRUCT ? i + r.count + 1 : i + 1;
    }
    const std::size_t tail = final_align != 0 ? final_align : widest;
    std::size_t at = base;
    for (int k = 0; k < n; ++k) {
        at += span[k].size;
        const std::size_t next = k + 1 < n ? span[k + 1].align : tail;
        const std::size_t padded = ddf__RoundUp(at, next);
        recs[index[k]].offset = static_cast<std::int8_t>(padded - at);
        at = padded;
    }
    if (n == 0) at = ddf__RoundUp(at, tail);
    return {at - base, widest};
}

// Lays out one kind (its records from the first through its endent record) and returns its
// entity size, header included; for a sub-entity kind, the size of its fields alone.
constexpr std::size_t ddf_LayoutKind(DDF_FIELD* recs, bool subentity = false,
                                     std::size_t ptr = sizeof(void*)) {
    int end = 0;
    while (recs[end].type != DDF_ENDENT) ++end;
    const std::size_t base = subentity ? 0 : 16;
    const DDF_SPAN seq = ddf__LayoutSeq(recs, 0, end, base, 8, ptr);
    return base + seq.size;
}

// The descriptor of a dictionary compiled from source, from its name and release, its kinds
// (`kinds` entries of each per-kind table, in the order of `typeforms`) and its field tables.
// The optional tables (attributes, pointer groups, value descriptions, derived counts,
// sub-entities) stay empty for the caller to add.
constexpr DDF ddf_Describe(const char* name, std::int32_t version, std::int32_t release,
                           std::int32_t kinds, const MDA_TF* typeforms,
                           std::span<const char* const> fld_names,
                           std::span<const char* const> fld_descs, const DDF_FIELD* fld_data,
                           const std::int16_t* fld_indices, const std::int16_t* ent_fldcnts,
                           const char* const* ent_names, const char* const* ent_descs,
                           const std::uint32_t* ent_uattrs, const std::uint16_t* ent_sizes,
                           const std::uint8_t* ent_info) {
    DDF d{};
    for (std::size_t i = 0; name[i] != '\0' && i + 1 < sizeof d.name; ++i) d.name[i] = name[i];
    d.version = version;
    d.release = release;
    d.tf_count = kinds;
    d.typeforms = typeforms;
    d.fld_name_count = static_cast<std::int32_t>(fld_names.size());
    d.fld_names = fld_names.data();
    d.fld_desc_count = static_cast<std::int32_t>(fld_descs.size());
    d.fld_descs = fld_descs.data();
    d.fld_data = fld_data;
    d.fld_indices = fld_indices;
    d.ent_names = ent_names;
    d.ent_fldcnts = ent_fldcnts;
    d.ent_descs = ent_descs;
    d.ent_uattrs = ent_uattrs;
    d.ent_sizes = ent_sizes;
    d.ent_info = ent_info;
    return d;
}
