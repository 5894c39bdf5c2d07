#pragma once
// Records the extraction callbacks exchange through host lists; big-endian, packed, at the
// offsets the framework reads.
#include <cstddef>

#include "host/endian.h"

namespace plntextr {

struct ElementEntry {
    host::be_i32 elem, grobj;
    char grtype[8];
    host::be_i32 obj;
    char objtype[8];
};
static_assert(sizeof(ElementEntry) == 28 && offsetof(ElementEntry, obj) == 16 && offsetof(ElementEntry, objtype) == 20);

struct ObjectRecord {
    host::be_i32 obj, xflag;
    char objtype[8];
    char rep[8];
    host::be_i32 members;
};
static_assert(sizeof(ObjectRecord) == 28 && offsetof(ObjectRecord, rep) == 16 && offsetof(ObjectRecord, members) == 24);

struct MemberRecord {
    host::be_i32 elem, drawn, aux1, aux2;
    char grtype[8];
    host::be_i32 grobj;
};
static_assert(sizeof(MemberRecord) == 28 && offsetof(MemberRecord, grtype) == 16 && offsetof(MemberRecord, grobj) == 24);

struct ReplacementPair {
    host::be_i32 elem, drawn;
};
static_assert(sizeof(ReplacementPair) == 8);

struct PieceEntry {
    ElementEntry element;
    host::be_i32 piece, vis, pval1, pval2;
};
static_assert(sizeof(PieceEntry) == 44 && offsetof(PieceEntry, piece) == 28 && offsetof(PieceEntry, pval2) == 40);

struct PieceRecord {
    host::be_i32 piece, pval1, pval2;
};
static_assert(sizeof(PieceRecord) == 12);

// The piping symbol list's record: its first three words are elements of the symbol; the rest
// is the host symbol services'.
struct SymbolRecord {
    host::be_i32 elements[3];
    unsigned char rest[108];
};
static_assert(sizeof(SymbolRecord) == 120);

// Entries of the lists of changed representation objects.
struct LineModeEntry {
    host::be_i32 object, previous;
};
struct FlagEntry {
    host::be_i32 object;
};
static_assert(sizeof(LineModeEntry) == 8 && sizeof(FlagEntry) == 4);

// The piping standards a view uses: the standard's name and its ends and end-symbol tables.
struct StandardRecord {
    char name[40];
    host::be_i32 ends, symbols;
};
static_assert(sizeof(StandardRecord) == 48);
struct EndRecord {
    char end[40], rating[40], size[40];
    host::be_f64 diameter, thickness, offset;
};
static_assert(sizeof(EndRecord) == 144);
struct EndSymbolRecord {
    char symname[40], end[40], vwtrue[40], vwrolled[40];
};
static_assert(sizeof(EndSymbolRecord) == 160);

}  // namespace plntextr
