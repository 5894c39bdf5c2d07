// The objects of a DWG file of release 13, 14 or 2000 read back: table controls and entries,
// block headers, entities and the non-graphical objects, each from its data stream and its
// handle stream, written as the tags of its DXF form. Every count is held against the bits its
// object has left, so that a damaged one ends the reading of that object, not of the file.
#include <algorithm>
#include <cmath>

#include "kit/codec.h"
#include "kit/dwgreader.h"
#include "kit/kinds.h"

namespace kit::dwgr {
namespace {

// Radians in one degree. hatch() divides by it to turn the stream's radians into degrees: pi / 2
// divided by kDeg gives 90.
constexpr double kDeg = kPi / 180;
double deg(double rad) {
    return toDegrees(rad);
}
// An exact comparison on purpose of leaving a tag out: group 210 is written unless the normal is
// precisely 0, 0, 1, which is what DXF assumes when the group is absent. A normal that is off by
// the smallest fraction is still written.
bool unitZ(const AdPoint& p) {
    return p.x == 0 && p.y == 0 && p.z == 1;
}
// A count the stream can hold, each item taking at least `bits`; 0 and the stream failed when not.
std::size_t counted(BitReader& r, std::int64_t n, std::size_t bits) {
    // The limit is found by division, so a huge count cannot overflow a product. With 4000 bits
    // left and 8 bits an item the limit is 500: a count of 500 passes, 501 fails the stream and
    // gives 0. A negative count is caught before the cast to an unsigned type. Callers usually
    // read the count in the argument itself, so left() measures what follows it.
    if (n < 0 || std::size_t(n) > r.left() / std::max<std::size_t>(bits, 1)) {
        if (n != 0) r.fail();
        return 0;
    }
    return std::size_t(n);
}

// Numbers 1 to 41 without 9, then 44 to 47, and three single ones. The gap at 42 and 43 matters,
// as 42 is DICTIONARY, which is no entity. Entities of a class, from 500 on, are not known here;
// look() asks classEntity() for those.
bool isFixedEntity(int t) {
    return (t >= tText && t <= tXline && t != 9) || (t >= tMtext && t <= tMline) || t == tOle2frame ||
           t == tLwpolyline || t == tHatch;
}

}  // namespace

// One range from 48 to 71, so the numbers without a name in between, such as 54 and 55, count as
// table types too.
bool isTableType(int t) {
    return t >= tBlockControl && t <= tVx;
}

// The array is indexed by table number, so its order has to stay that of the kTbl constants, and
// table has to be from 0 to kTblCount - 1. The VX table has no place in it.
int tableEntryType(int table) {
    static constexpr int k[kTblCount] = {tBlockHeader, tLayer, tStyle, tLtype, tView,
                                         tUcs,         tVport, tAppid, tDimstyle};
    return k[table];
}

// Moves the pending tags to the end of dxf_ and empties the writer. With nothing pending it adds
// nothing, which is why the item writers can call it first: whatever came before is then out of
// reach of a later discard().
void Reader::commit() {
    dxf_ += w_.out();
    w_.out().clear();
}
// Drops what was written since the last commit() and leaves dxf_ alone. The writers rely on this
// to put out tags while they still read, and to take the whole item back when a stream turns out
// damaged.
void Reader::discard() {
    w_.out().clear();
}

// ---- the first look

void Reader::look(Obj& o) {
    const int t = o.type;
    // Decided before open() is handed the object, so that it gets the object with this already
    // set.
    o.entity = isFixedEntity(t) || classEntity(t);
    Open op;
    // An object that does not open is recorded by bad() and keeps its place in the map with a size
    // of 0. Its owner, next and name are not filled in.
    if (!open(o, op)) {
        bad(o);
        o.bytes = 0;
        return;
    }
    if (o.entity) {
        // Only mode 0 brings an owner of its own. Modes 1 and 2 stand for paper and model space,
        // so the owner is set to 0 there and entity() falls back to the block it is called with.
        o.mode = std::uint8_t(op.mode);
        o.owner = op.mode == 0 ? op.owner : 0;
        o.next = op.next;
        return;
    }
    o.owner = op.owner;
    // Within the table range the odd numbers are entries and the even ones controls: 51 is a
    // layer, 50 its control. The name is the first field of these objects, so it can be taken
    // without reading further. It is copied, as the opened object ends with this call, and emplace
    // keeps the first name if a handle comes twice. Entities refer to these by handle, so the
    // names must be gathered before nameOf() is of use to the writers.
    if ((t >= tBlockHeader && t <= tVx && (t & 1)) || t == tMlinestyle)
        if (std::string_view n = op.d.tv(); !op.d.failed()) names_.emplace(o.handle, std::string(n));
}

// ---- common parts

void Reader::common(Open& op, std::string_view dxfname, std::uint64_t owner, int handleCode) {
    // Group 0 starts a new item in DXF, so this has to come before any other tag of the item. The
    // code of the handle is passed in because DIMSTYLE has its own in group 105, where the others
    // use 5.
    w_.text(0, dxfname);
    w_.handle(handleCode, op.handle);
    // The bracketed group is written just when there is a dictionary; a null handle leaves out the
    // brackets as well.
    if (op.xdict) {
        w_.text(102, "{ACAD_XDICTIONARY");
        w_.handle(360, op.xdict);
        w_.text(102, "}");
    }
    if (!op.reactors.empty()) {
        w_.text(102, "{ACAD_REACTORS");
        for (std::uint64_t r : op.reactors) w_.handle(330, r);
        w_.text(102, "}");
    }
    // The owner comes after the closing bracket of the reactors. Both use group 330, and the
    // bracket is what tells a reactor's handle from the owner's.
    w_.handle(330, owner);
}

// Puts out the tags shared by entities, leaving out values that equal DXF's defaults: colour 256
// (by layer), lineweight -1, line type scale 1 and visible. It uses what open() has stored in op
// and reads neither stream, so it may be called before or after the fields of the entity are read,
// as long as no tag of the entity is written yet.
void Reader::entityCommon(Open& op, std::string_view dxfname, std::uint64_t owner, bool paper) {
    common(op, dxfname, owner, 5);
    w_.text(100, "AcDbEntity");
    if (paper) w_.integer(67, 1);
    const std::string_view layer = nameOf(op.layer);
    // A layer that is null or has no known name becomes "0", the layer every drawing has, so that
    // group 8 is never empty.
    w_.text(8, layer.empty() ? std::string_view("0") : layer);
    // Without group 6 the line type is taken from the layer, so an unresolved handle is simply
    // left out.
    if (op.ltype)
        if (const std::string_view lt = nameOf(op.ltype); !lt.empty()) w_.text(6, lt);
    if (op.color != 256) w_.integer(62, op.color);
    if (r2000_ && op.lineweight != -1) w_.integer(370, op.lineweight);
    if (op.ltscale != 1) w_.real(48, op.ltscale);
    if (op.invisible) w_.integer(60, 1);
}

// Extended data, group by group; a group whose items do not read to its end stops there.
void Reader::xdata(const Open& op) {
    // Writes the groups as they lie in op.eed, one 1001 tag for each application followed by its
    // items. An item's code in the file is its DXF code less 1000, so 40 becomes 1040. An
    // application whose name is not known loses its whole group, since the items mean nothing
    // without the 1001 tag before them.
    for (const auto& [app, bytes] : op.eed) {
        const std::string_view appName = nameOf(app);
        if (appName.empty()) continue;
        w_.text(1001, appName);
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        const std::size_t n = bytes.size();
        std::size_t i = 0;
        // Every read below is preceded by this test, and i moves only over bytes that were tested,
        // so i stays at or below n.
        auto have = [&](std::size_t k) { return i + k <= n; };
        auto rd = [&] {
            double v;
            // Copied byte by byte because the value can start at any offset, and reading a double
            // through a misaligned pointer is undefined.
            std::memcpy(&v, p + i, 8);
            i += 8;
            return v;
        };
        while (i < n) {
            const unsigned code = p[i++];
            if (code == 0) {
                if (!have(3)) break;
                // One byte of length, two bytes that are stepped over, then the text. A text of 5
                // characters takes 1 + 3 + 5 = 9 bytes with its code.
                const std::size_t len = p[i];
                i += 3;
                if (!have(len)) break;
                w_.text(1000, std::string_view(bytes.data() + i, len));
                i += len;
            } else if (code == 2) {
                if (!have(1)) break;
                // A byte of 0 opens a list and any other value closes it.
                w_.text(1002, p[i++] ? "}" : "{");
            } else if (code == 3 || code == 5) {
                if (!have(8)) break;
                std::uint64_t h = 0;
                // Eight bytes, the highest first: ending in 01 2A with zeros before, they give
                // 0x12A. This is the reverse of the order that xrecord() reads. Code 3 is a layer,
                // which DXF names, so it goes through nameOf(); code 5 stays a handle.
                for (int k = 0; k < 8; ++k) h = (h << 8) | p[i++];
                if (code == 3)
                    w_.text(1003, nameOf(h));
                else
                    w_.handle(1005, h);
            } else if (code == 4) {
                // The order of the two tests counts: the length byte may be looked at once the
                // first has shown that it is there.
                if (!have(1) || !have(1 + std::size_t(p[i]))) break;
                const std::size_t len = p[i++];
                w_.bytes(1004, std::string_view(bytes.data() + i, len));
                i += len;
            } else if (code >= 10 && code <= 13) {
                if (!have(24)) break;
                // Three declarators are evaluated from left to right, which keeps x, y and z in
                // the file's order. As arguments of a function call their order would not be
                // fixed.
                const double x = rd(), y = rd(), z = rd();
                w_.point(int(1000 + code), {x, y, z});
            } else if (code >= 40 && code <= 42) {
                if (!have(8)) break;
                w_.real(int(1000 + code), rd());
            } else if (code == 70) {
                if (!have(2)) break;
                // The cast brings back the sign: the bytes FF FF give 65535 and then -1.
                w_.integer(1070, std::int16_t(p[i] | p[i + 1] << 8));
                i += 2;
            } else if (code == 71) {
                if (!have(4)) break;
                // Each byte is widened to an unsigned 32-bit value first, as shifting a promoted
                // int by 24 could run into its sign bit.
                w_.integer(1071, std::int32_t(std::uint32_t(p[i]) | std::uint32_t(p[i + 1]) << 8 |
                                              std::uint32_t(p[i + 2]) << 16 | std::uint32_t(p[i + 3]) << 24));
                i += 4;
            } else {
                // The length of an unknown item cannot be told, so the next one cannot be found.
                // The items before it stay written.
                break;
            }
        }
    }
}

// ---- tables

std::vector<std::uint64_t> Reader::controlEntries(const Obj& o, int table) {
    // Gives the handles of a table's entries in the file's order. An object that does not open, or
    // either stream being damaged, gives an empty list rather than the first part of one.
    std::vector<std::uint64_t> out;
    Open op;
    if (!open(o, op)) return out;
    const bool longCount = table == kTblBlock || table == kTblLayer || table == kTblStyle || table == kTblView;
    // Four tables hold their count as a long, the others as a short. The short is taken as
    // unsigned, so a stored 40000 is not read as a negative number, which counted() would refuse.
    const std::int64_t n = longCount ? op.d.bl() : std::uint16_t(op.d.bs());
    if (op.d.failed()) return out;
    // The count lies in the data but is held against the handle stream, where the entries are. A
    // handle takes at least one byte, hence 8 bits.
    const std::size_t count = counted(op.hs, n, 8);
    out.reserve(count);
    for (std::size_t i = 0; i < count && !op.hs.failed(); ++i)
        if (const std::uint64_t h = op.ref(); h) out.push_back(h);
    if (op.hs.failed()) out.clear();
    return out;
}

// What a block header holds.
struct Reader::BlockHeader {
    std::string name, path, description;
    int flags = 0;
    AdPoint base;
    // 0 when there is none: before release 2000, where it is not read, and when the handle stream
    // is damaged.
    std::uint64_t layout = 0;
    // Stays false when the object did not open or its data stream failed; the fields may then be
    // partly filled.
    bool ok = false;
};

// Opens the object in the caller's op and leaves it open, so that tableEntry() can go on to use
// its owner, reactors and extended data. Fields are read strictly in file order; the streams have
// no marks between fields, so even a value nobody needs has to be read to reach the next.
Reader::BlockHeader Reader::blockHeader(const Obj& o, Open& op) {
    BlockHeader b;
    if (!open(o, op)) return b;
    BitReader& d = op.d;
    b.name = d.tv();
    d.b();
    d.bs();
    const bool xdep = d.b();
    const bool anonymous = d.b(), attribs = d.b(), xref = d.b(), overlaid = d.b();
    if (r2000_) d.b();
    // Puts the bits in the order of group 70, which is not that of the file. An anonymous block
    // with attributes gets 1 + 2 = 3; one that depends on an external reference gets 16.
    b.flags = (anonymous ? 1 : 0) | (attribs ? 2 : 0) | (xref ? 4 : 0) | (overlaid ? 8 : 0) | (xdep ? 16 : 0);
    b.base = d.bd3();
    b.path = d.tv();
    std::size_t inserts = 0;
    // The number of inserts is held as a run of bytes other than 0 with a 0 after it: 1, 1, 1, 0
    // means three. It is kept because as many handles lie before the layout in the handle stream.
    // The test for failure ends the loop when the data runs out before the 0.
    if (r2000_) {
        while (!d.failed() && d.rc() != 0) ++inserts;
        b.description = d.tv();
        const std::int64_t preview = d.bl();
        // The preview picture is not read but jumped over, its size in bytes turned into bits.
        // Through counted() the jump cannot lead past the end of the data.
        const std::size_t bytes = counted(d, preview, 8);
        d.seek(d.bitPos() + bytes * 8);
    }
    BitReader& hs = op.hs;
    // The calls that follow throw most handles away; they are there to bring the stream to the
    // layout, which comes last. Dropping or moving one would make a different handle the layout.
    op.ref();  // the xref block
    op.ref();  // BLOCK
    // The first and last entity of the block, which an external reference or an overlay does not
    // have.
    if (!xref && !overlaid) op.ref(), op.ref();
    op.ref();  // ENDBLK
    if (r2000_) {
        for (std::size_t i = 0; i < inserts && !hs.failed(); ++i) op.ref();
        b.layout = op.ref();
    }
    b.ok = !d.failed();  // a damaged handle stream loses the layout only
    if (hs.failed()) b.layout = 0;
    return b;
}

// The header must be there, while begin may be null. The name, flags and base point come from the
// block header in either case; the BLOCK entity gives just the handle, layer and other common
// tags. Header and entity are opened side by side in hop and op, as each has its own pair of
// streams.
void Reader::blockBegin(const Obj* header, const Obj* begin) {
    commit();
    Open hop;
    const BlockHeader b = blockHeader(*header, hop);
    Open op;
    if (begin && open(*begin, op)) {
        entityCommon(op, "BLOCK", header->handle, op.mode == 1);
    } else {
        // The least that makes a BLOCK without its entity: no handle of its own, layer "0", and
        // the paper space mark when the header is that of paper space.
        w_.text(0, "BLOCK");
        w_.handle(330, header->handle);
        if (header->handle == paperSpace_) w_.integer(67, 1);
        w_.text(8, "0");
    }
    w_.text(2, b.name);
    w_.integer(70, b.flags);
    w_.point(10, b.base);
    // DXF holds the name of a block twice, in groups 2 and 3.
    w_.text(3, b.name);
    if (!b.path.empty()) w_.text(1, b.path);
    if (!b.description.empty()) w_.text(4, b.description);
    if (begin) xdata(op);
    commit();
}

// The counterpart of blockBegin(): the same choice between the entity and a bare form on layer
// "0", to be called once the entities of the block are written.
void Reader::blockEnd(const Obj* header, const Obj* end) {
    commit();
    Open op;
    if (end && open(*end, op)) {
        entityCommon(op, "ENDBLK", header->handle, op.mode == 1);
        xdata(op);
    } else {
        w_.text(0, "ENDBLK");
        w_.handle(330, header->handle);
        if (header->handle == paperSpace_) w_.integer(67, 1);
        w_.text(8, "0");
    }
    commit();
}

// Writes one entry of table t. The steps before the switch are shared: name, dependence on an
// external reference, common tags and the first handle. Each case then reads on in file order and
// writes in DXF order, without testing the streams itself; the end of the method does that for
// them. Blocks go their own way, as blockHeader() reads their fields.
void Reader::tableEntry(int t, const Obj& o) {
    commit();
    Open op;
    if (t == kTblBlock) {
        const BlockHeader b = blockHeader(o, op);
        // Tested before any tag is written, so there is nothing to discard.
        if (!b.ok) return bad(o);
        common(op, "BLOCK_RECORD", op.owner, 5);
        w_.text(2, b.name);
        if (b.layout) w_.handle(340, b.layout);
        xdata(op);
        commit();
        return;
    }
    if (!open(o, op)) return bad(o);
    BitReader& d = op.d;
    const std::string name(d.tv());
    // Two fields that are not written but stand between the name and the external reference bit.
    d.b();
    d.bs();
    int flags = d.b() ? 16 : 0;
    // DIMSTYLE has its handle in group 105 because group 5 there is the name of an arrow block.
    common(op, tableName(t), op.owner, t == kTblDimstyle ? 105 : 5);
    // Has to be read even though it is not used: the handles of the cases below follow it.
    op.ref();  // the xref block
    auto real = [&](int code, double v) { w_.real(code, v); };
    switch (t) {
        case kTblLayer: {
            bool off;
            int lw = -3;
            bool plot = true;
            if (r2000_) {
                // Release 2000 packs the state of a layer into one short. For 117, that is 64 + 32
                // + 16 + 4 + 1, bit 1 sets flag 1 (frozen), bit 4 sets flag 2 (frozen in new
                // viewports), bit 16 means that it plots, and 117 >> 5 = 3 is the lineweight's
                // index. Bit 8, not set here, would be flag 4 (locked).
                const int f = d.bs();
                flags |= (f & 1) | ((f & 4) ? 2 : 0) | ((f & 8) ? 4 : 0);
                // Off is the colour's sign: real files set the flag's bit 2 on layers that are on.
                off = false;
                plot = f & 16;
                lw = lineweightOf(unsigned(f >> 5) & 31);
            } else {
                // Before release 2000 the same states are single bits, in the order frozen, off,
                // frozen in new viewports, locked.
                if (d.b()) flags |= 1;
                off = d.b();
                if (d.b()) flags |= 2;
                if (d.b()) flags |= 4;
            }
            int color = d.bs();
            // A stored -3 means colour 3 and switched off. The colour is made positive here and
            // the sign is put back when group 62 is written, so that the bit of the older releases
            // and the sign end in the same form.
            if (color < 0) off = true, color = -color;
            const std::uint64_t plotstyle = r2000_ ? op.ref() : 0;
            // The plot style lies before the line type in the handle stream, so it has to be read
            // first, and from release 2000 on only.
            const std::uint64_t lt = op.ref();
            w_.text(2, name);
            w_.integer(70, flags);
            w_.integer(62, off ? -color : color);
            const std::string_view ltName = nameOf(lt);
            w_.text(6, ltName.empty() ? std::string_view("CONTINUOUS") : ltName);
            if (r2000_) {
                w_.integer(290, plot ? 1 : 0);
                w_.integer(370, lw);
                if (plotstyle) w_.handle(390, plotstyle);
            }
            break;
        }
        case kTblStyle: {
            // The first bit is vertical text, flag 4, and the second marks a shape file, flag 1.
            if (d.b()) flags |= 4;
            if (d.b()) flags |= 1;
            w_.text(2, name);
            w_.integer(70, flags);
            real(40, d.bd());
            real(41, d.bd());
            real(50, deg(d.bd()));
            w_.integer(71, d.rc());
            real(42, d.bd());
            w_.text(3, d.tv());
            w_.text(4, d.tv());
            break;
        }
        case kTblLtype: {
            w_.text(2, name);
            w_.integer(70, flags);
            w_.text(3, d.tv());
            // Read ahead of the two bytes but written after them, as group 40 follows 72 and 73 in
            // the tags.
            const double length = d.bd();
            w_.integer(72, d.rc());
            const std::size_t n = d.rc();
            w_.integer(73, long(n));
            real(40, length);
            struct Dash {
                double length, x, y, scale, rotation;
                int shape, flags;
            };
            std::vector<Dash> dashes;
            // The dashes are gathered first, because the tags take their fields in another order
            // than the file and mix them with handles from the other stream.
            for (std::size_t i = 0; i < n && !d.failed(); ++i) {
                Dash k{};
                k.length = d.bd();
                k.shape = d.bs();
                k.x = d.rd();
                k.y = d.rd();
                k.scale = d.bd();
                k.rotation = d.bd();
                k.flags = d.bs();
                dashes.push_back(k);
            }
            d.seek(d.bitPos() + 256 * 8);  // the text area
            for (const Dash& k : dashes) {
                // Read for every dash, also for a plain one that does not use it, so that the next
                // dash gets its own handle.
                const std::uint64_t style = op.ref();
                real(49, k.length);
                w_.integer(74, k.flags);
                // Bits 2 and 4 say that the dash holds text or a shape. Without either the dash is
                // just its length and flags, and the other values are not written.
                if (k.flags & 6) {
                    w_.integer(75, k.shape);
                    if (style) w_.handle(340, style);
                    real(46, k.scale);
                    real(50, deg(k.rotation));
                    real(44, k.x);
                    real(45, k.y);
                }
            }
            break;
        }
        case kTblView: {
            const double h = d.bd(), wd = d.bd();
            // The file has the target before the direction, while the tags have the direction in
            // group 11 and the target in 12.
            const AdPoint center = d.rd2(), target = d.bd3(), dir = d.bd3();
            const double twist = d.bd(), lens = d.bd(), front = d.bd(), back = d.bd();
            const int mode = int(d.bits(4));
            const int render = r2000_ ? int(d.rc()) : 0;
            // This bit marks a view of paper space, flag 1.
            if (d.b()) flags |= 1;
            w_.text(2, name);
            w_.integer(70, flags);
            real(40, h);
            w_.point(10, center, false);
            real(41, wd);
            w_.point(11, dir);
            w_.point(12, target);
            real(42, lens);
            real(43, front);
            real(44, back);
            real(50, deg(twist));
            w_.integer(71, mode);
            if (r2000_) {
                w_.integer(281, render);
                // The coordinate system's fields follow in the file only when this bit is set, so
                // they are read inside the condition.
                if (d.b()) {
                    w_.integer(72, 1);
                    w_.point(110, d.bd3());
                    w_.point(111, d.bd3());
                    w_.point(112, d.bd3());
                    real(146, d.bd());
                    w_.integer(79, d.bs());
                }
            }
            break;
        }
        case kTblUcs: {
            w_.text(2, name);
            w_.integer(70, flags);
            w_.point(10, d.bd3());
            w_.point(11, d.bd3());
            w_.point(12, d.bd3());
            if (r2000_) {
                real(146, d.bd());
                w_.integer(79, d.bs());
            }
            break;
        }
        case kTblVport: {
            // The fields up to the snap spacing are read in one go, as the tags start with values
            // from the middle of them. The order of these declarations is the file's layout;
            // moving one shifts every value after it.
            const double h = d.bd(), wd = d.bd();
            const AdPoint center = d.rd2(), target = d.bd3(), dir = d.bd3();
            const double twist = d.bd(), lens = d.bd(), front = d.bd(), back = d.bd();
            const int mode = int(d.bits(4));
            const int render = r2000_ ? int(d.rc()) : 0;
            const AdPoint ll = d.rd2(), ur = d.rd2();
            d.b();  // UCSFOLLOW, a bit of the view mode
            const int zoom = d.bs();
            const bool fast = d.b();
            const unsigned icon = d.bb();
            const bool grid = d.b();
            const AdPoint gridSpacing = d.rd2();
            const bool snap = d.b(), snapStyle = d.b();
            const int isopair = d.bs();
            const double snapAngle = d.bd();
            const AdPoint snapBase = d.rd2(), snapSpacing = d.rd2();
            w_.text(2, name);
            w_.integer(70, flags);
            w_.point(10, ll, false);
            w_.point(11, ur, false);
            w_.point(12, center, false);
            w_.point(13, snapBase, false);
            w_.point(14, snapSpacing, false);
            w_.point(15, gridSpacing, false);
            w_.point(16, dir);
            w_.point(17, target);
            real(40, h);
            // DXF wants the ratio of width to height: 20 by 10 gives 2. A height of 0 gives 1
            // instead of a division by zero.
            real(41, h != 0 ? wd / h : 1);
            real(42, lens);
            real(43, front);
            real(44, back);
            real(50, deg(snapAngle));
            real(51, deg(twist));
            w_.integer(71, mode);
            w_.integer(72, zoom);
            w_.integer(73, fast);
            w_.integer(74, icon);
            w_.integer(75, snap);
            w_.integer(76, grid);
            w_.integer(77, snapStyle);
            w_.integer(78, isopair);
            if (r2000_) {
                w_.integer(281, render);
                // Here reading goes on between the writes, as the order of the rest is the same in
                // the file and in the tags.
                d.b();  // the UCS icon at the origin, a bit of group 74
                w_.integer(65, d.b());
                w_.point(110, d.bd3());
                w_.point(111, d.bd3());
                w_.point(112, d.bd3());
                real(146, d.bd());
                w_.integer(79, d.bs());
            }
            break;
        }
        case kTblAppid:
            d.rc();
            w_.text(2, name);
            w_.integer(70, flags);
            break;
        case kTblDimstyle:
            w_.text(2, name);
            w_.integer(70, flags);
            dimstyle(op);
            break;
        default:
            break;
    }
    // The one test for all the cases above. A stream that failed anywhere takes back the whole
    // entry, including the common tags, so no entry is left half written.
    if (!op.d.failed() && !op.hs.failed()) {
        xdata(op);
        commit();
    } else {
        discard();
        bad(o);
    }
}

// The numbers in the lists serve as names of the fields, and their order is that of the file. It
// differs between release 2000 and the earlier ones, and so does the width of some values. Tags
// are put out while reading, so they follow the file's order too.
void Reader::dimstyle(Open& op) {
    BitReader& d = op.d;
    auto out = [&](int code, double v) {
        // The code in the list is first turned into the one that belongs to this version, and the
        // type of that resulting code decides between a real and an integer tag.
        const int c = dimstyleCodeOut(code, version_);
        if (propType(c) == AdProp::Real)
            w_.real(c, v);
        else
            w_.integer(c, std::int64_t(v));
    };
    auto B = [&](int c) { out(c, d.b() ? 1 : 0); };
    auto BD = [&](int c) { out(c, d.bd()); };
    auto BS = [&](int c) { out(c, d.bs()); };
    auto RC = [&](int c) { out(c, d.rc()); };
    // The first two are for groups 3 and 4. The last three are the names of arrow blocks, which
    // stay empty from release 2000 on, where those blocks come as handles instead.
    std::string texts[5];
    if (r2000_) {
        texts[0] = d.tv(), texts[1] = d.tv();
        for (int c : {40, 41, 42, 43, 44, 45, 46, 47, 48}) BD(c);
        for (int c : {71, 72, 73, 74, 75, 76}) B(c);
        for (int c : {77, 78, 79}) BS(c);
        for (int c : {140, 141, 142, 143, 144, 145, 146, 147, 148}) BD(c);
        B(170);
        BS(171);
        for (int c : {172, 173, 174, 175}) B(c);
        for (int c : {176, 177, 178}) BS(c);
        for (int c : {179, 271, 272, 273, 274, 275, 276, 270, 278, 279, 280}) BS(c);
        B(281), B(282);
        for (int c : {283, 284, 285, 286}) BS(c);
        B(288);
        BS(287);
        BS(371), BS(372);
        d.b();
    } else {
        for (int c : {71, 72, 73, 74, 75, 76, 170, 172, 173, 174, 175}) B(c);
        // Values such as 171, 78 and 77 take a single byte here but a short in release 2000, hence
        // RC in place of BS.
        RC(171), RC(78);
        B(281), B(282);
        RC(283), RC(280), RC(287);
        B(288);
        RC(284), RC(285), RC(286), RC(77);
        for (int c : {270, 275, 271, 272, 273, 274}) BS(c);
        for (int c : {40, 41, 42, 43, 44, 45, 46, 47, 48, 140, 141, 142, 143, 144, 145, 146, 147}) BD(c);
        texts[0] = d.tv(), texts[1] = d.tv();
        for (int i = 0; i < 3; ++i) texts[2 + i] = d.tv();
        for (int c : {176, 177, 178}) BS(c);
        d.b();
    }
    w_.text(3, texts[0]);
    w_.text(4, texts[1]);
    for (int i = 0; i < 3; ++i)
        if (!texts[2 + i].empty()) w_.text(kDimBlockName[i], texts[2 + i]);
    // The text style is the first handle of either release. Release 2000 then has the leader's
    // arrow block and the three of the dimension lines. Each one is read in its turn, and a null
    // one is just not written.
    if (const std::uint64_t txsty = op.ref()) w_.handle(340, txsty);
    if (r2000_) {
        if (const std::uint64_t h = op.ref()) w_.handle(341, h);
        for (int i = 0; i < 3; ++i)
            if (const std::uint64_t h = op.ref()) w_.handle(kDimBlockHandle[i], h);
    }
}

// ---- entities

namespace {

// Text data of TEXT, ATTRIB and ATTDEF.
struct TextData {
    // The starting values are in use: textData() leaves a field as it stands here when the file
    // says that it is not stored. That makes a width of 1 and an upward normal the defaults.
    double elevation = 0, thickness = 0, oblique = 0, rotation = 0, height = 0, width = 1;
    AdPoint ins, align, ext{0, 0, 1};
    std::string text;
    int generation = 0, halign = 0, valign = 0;
    // Becomes false when a file of release 2000 says that it holds no alignment point; the earlier
    // releases store it every time.
    bool hasAlign = true;
};

TextData textData(BitReader& d, bool r2000) {
    TextData t;
    if (r2000) {
        // A set bit means that a field is missing. With 0x03 there is no elevation and no
        // alignment point, while the oblique angle, rotation, width, generation and both
        // alignments are read. The insertion point, normal, thickness, height and text have no bit
        // and are always there.
        const unsigned f = d.rc();
        if (!(f & 0x01)) t.elevation = d.rd();
        t.ins = d.rd2();
        if (!(f & 0x02)) {
            // The alignment point is coded against the insertion point, so ins has to be read
            // before it.
            t.align.x = d.dd(t.ins.x);
            t.align.y = d.dd(t.ins.y);
        } else {
            t.hasAlign = false;
        }
        t.ext = d.be();
        t.thickness = d.bt();
        if (!(f & 0x04)) t.oblique = d.rd();
        if (!(f & 0x08)) t.rotation = d.rd();
        t.height = d.rd();
        if (!(f & 0x10)) t.width = d.rd();
        t.text = d.tv();
        if (!(f & 0x20)) t.generation = d.bs();
        if (!(f & 0x40)) t.halign = d.bs();
        if (!(f & 0x80)) t.valign = d.bs();
    } else {
        t.elevation = d.bd();
        t.ins = d.rd2();
        t.align = d.rd2();
        t.ext = d.bd3();
        t.thickness = d.bd();
        t.oblique = d.bd();
        t.rotation = d.bd();
        t.height = d.bd();
        t.width = d.bd();
        t.text = d.tv();
        t.generation = d.bs();
        t.halign = d.bs();
        t.valign = d.bs();
    }
    return t;
}

// The tags of a hatch's boundary, gathered before its handles are read.
struct Op {
    // One tag to be written later: real tells whether r or i holds the value. Codes that are no
    // real group serve as marks: -1 in hatch() is the place of a path's object handles, and 0 in
    // an MLINE is the end of a vertex.
    short code;
    bool real;
    double r;
    std::int64_t i;
};

}  // namespace

// Writes one entity and returns true, or returns false with nothing of it left in the output.
// Vertices, attributes and SEQEND are entities of their own here, so each takes its own call. The
// cases read their fields in file order, then call start(), then write the rest.
bool Reader::entity(const Obj& o, std::uint64_t block, bool paper) {
    commit();
    const int t = o.type;
    std::string_view cls;
    // From 500 on the number points into the file's class list, so the name of the class decides.
    // LWPOLYLINE and HATCH are the two that can come this way as well as under a fixed number; the
    // rest is counted by name for the notice.
    if (t >= 500) {
        cls = className(t);
        if (cls != "LWPOLYLINE" && cls != "HATCH") {
            leftOut(cls.empty() ? std::string_view("an entity of no class") : cls);
            return false;
        }
    }
    if (t == tOle2frame) {
        leftOut("OLE2FRAME");
        return false;
    }
    Open op;
    if (!open(o, op)) {
        bad(o);
        return false;
    }
    BitReader& d = op.d;
    // The owner from the file is used for an entity that is owned, such as a vertex or an
    // attribute. One that lies directly in paper or model space, or has a null owner, gets the
    // block passed in.
    const std::uint64_t owner = op.mode == 0 && op.owner ? op.owner : block;
    auto real = [&](int code, double v) { w_.real(code, v); };
    auto pt = [&](int code, const AdPoint& p) { w_.point(code, p); };
    auto pt2 = [&](int code, const AdPoint& p) { w_.point(code, p, false); };
    auto thickness = [&](double v) {
        if (v != 0) real(39, v);
    };
    auto extrusion = [&](const AdPoint& e) {
        if (!unitZ(e)) pt(210, e);
    };
    // Has to come before any other tag of the entity, since it writes group 0. It does not read
    // the streams, so the fields may be read before or after it.
    auto start = [&](std::string_view name) { entityCommon(op, name, owner, paper); };
    auto styleName = [&](std::uint64_t h) {
        const std::string_view n = nameOf(h);
        if (!n.empty()) w_.text(7, n);
    };

    if (t == tLwpolyline || cls == "LWPOLYLINE") {
        start("LWPOLYLINE");
        w_.text(100, "AcDbPolyline");
        // The flags tell which of the optional fields follow, and these come in the order below
        // whatever the bit values: width 4, elevation 8, thickness 2, normal 1, then the counts,
        // with bulges 16 and widths 32.
        const int flags = d.bs();
        const double width = (flags & 4) ? d.bd() : 0;
        const double elev = (flags & 8) ? d.bd() : 0;
        const double thick = (flags & 2) ? d.bd() : 0;
        const AdPoint ext = (flags & 1) ? d.bd3() : AdPoint{0, 0, 1};
        // The counts come together ahead of the lists. A point of release 2000 can be as short as
        // two values of 2 bits, hence 4; before that it is two whole doubles, 128 bits. A bulge
        // takes at least 2 bits and a pair of widths 4.
        const std::size_t n = counted(d, d.bl(), r2000_ ? 4 : 128);
        const std::size_t nb = (flags & 16) ? counted(d, d.bl(), 2) : 0;
        const std::size_t nw = (flags & 32) ? counted(d, d.bl(), 4) : 0;
        std::vector<AdPoint> pts;
        pts.reserve(n);
        for (std::size_t i = 0; i < n && !d.failed(); ++i) {
            // The first point is stored in full. Each later one is coded against the point before
            // it, x against x and y against y, so both have to be read before the new point is
            // added and back() changes.
            if (!r2000_ || i == 0) {
                pts.push_back(d.rd2());
            } else {
                const double x = d.dd(pts.back().x);
                pts.push_back({x, d.dd(pts.back().y), 0});
            }
        }
        std::vector<double> bulges, widths;
        for (std::size_t i = 0; i < nb && !d.failed(); ++i) bulges.push_back(d.bd());
        for (std::size_t i = 0; i < 2 * nw && !d.failed(); ++i) widths.push_back(d.bd());
        w_.integer(90, long(pts.size()));
        // The file's bits are not those of DXF: 512 is closed, flag 1, and 256 runs the line type
        // through the vertices, flag 128. A value of 768 gives 129.
        w_.integer(70, ((flags & 512) ? 1 : 0) | ((flags & 256) ? 128 : 0));
        if (flags & 4) real(43, width);
        if (flags & 8) real(38, elev);
        thickness(thick);
        for (std::size_t i = 0; i < pts.size(); ++i) {
            pt2(10, pts[i]);
            // A damaged stream ends the widths and bulges short of their counts.
            if (2 * i + 1 < widths.size()) real(40, widths[2 * i]), real(41, widths[2 * i + 1]);
            if (i < bulges.size() && bulges[i] != 0) real(42, bulges[i]);
        }
        extrusion(ext);
    } else if (t == tHatch || cls == "HATCH") {
        hatch(op, owner, paper);
    } else {
        switch (t) {
            case tText:
            case tAttrib:
            case tAttdef: {
                const TextData x = textData(d, r2000_);
                std::string tag, prompt;
                int aflags = 0;
                // Attributes have their tag, a short that is not written, and their flags after
                // the text data; a definition has its prompt last.
                if (t != tText) {
                    tag = d.tv();
                    d.bs();
                    aflags = d.rc();
                    if (t == tAttdef) prompt = d.tv();
                }
                const std::uint64_t style = op.ref();
                start(t == tText ? "TEXT" : t == tAttrib ? "ATTRIB" : "ATTDEF");
                thickness(x.thickness);
                pt(10, {x.ins.x, x.ins.y, x.elevation});
                real(40, x.height);
                w_.text(1, x.text);
                if (x.rotation != 0) real(50, deg(x.rotation));
                if (x.width != 1) real(41, x.width);
                if (x.oblique != 0) real(51, deg(x.oblique));
                styleName(style);
                if (x.generation) w_.integer(71, x.generation);
                if (x.halign) w_.integer(72, x.halign);
                // Group 11 is written when a justification is set or when the two points differ.
                // Plain text at its insertion point, with both alignments 0, goes without it.
                const bool align = x.hasAlign && (x.halign || x.valign || x.align.x != x.ins.x || x.align.y != x.ins.y);
                if (align) pt(11, {x.align.x, x.align.y, x.elevation});
                extrusion(x.ext);
                if (t != tText) {
                    if (t == tAttdef) w_.text(3, prompt);
                    w_.text(2, tag);
                    w_.integer(70, aflags);
                }
                // The vertical alignment has group 73 in TEXT but 74 in ATTRIB and ATTDEF, where
                // 73 is the field length.
                if (x.valign) w_.integer(t == tText ? 73 : 74, x.valign);
                break;
            }
            case tMtext: {
                const AdPoint ins = d.bd3(), ext = d.bd3(), xdir = d.bd3();
                const double rectWidth = d.bd(), height = d.bd();
                const int attach = d.bs(), dir = d.bs();
                // The height comes first in the file, but the tags have the width in 42 and the
                // height in 43.
                const double extHeight = d.bd(), extWidth = d.bd();
                const std::string text(d.tv());
                int lsStyle = 1;
                double lsFactor = 1;
                if (r2000_) {
                    lsStyle = d.bs();
                    lsFactor = d.bd();
                    d.b();
                }
                const std::uint64_t style = op.ref();
                start("MTEXT");
                pt(10, ins);
                real(40, height);
                real(41, rectWidth);
                w_.integer(71, attach);
                w_.integer(72, dir);
                w_.text(1, text);
                styleName(style);
                extrusion(ext);
                pt(11, xdir);
                real(42, extWidth);
                real(43, extHeight);
                if (r2000_) w_.integer(73, lsStyle), real(44, lsFactor);
                break;
            }
            case tSeqend:
                start("SEQEND");
                break;
            case tBlock:
            case tEndblk:
                // Written with their block header; found elsewhere, they are left out.
                return false;
            case tInsert:
            case tMinsert: {
                const AdPoint ins = d.bd3();
                AdPoint s{1, 1, 1};
                if (r2000_) {
                    // Two bits tell how the scale is stored. 3: all are 1 and nothing follows. 1:
                    // x is 1, and y and z are coded against 1. 2: one value for all three. 0: x in
                    // full, with y and z coded against x. A uniform scale of 2.5 can so be held as
                    // a single number.
                    switch (d.bb()) {
                        case 3: break;
                        case 1: s.y = d.dd(1), s.z = d.dd(1); break;
                        case 2: s.x = s.y = s.z = d.rd(); break;
                        default: s.x = d.rd(), s.y = d.dd(s.x), s.z = d.dd(s.x); break;
                    }
                } else {
                    s = d.bd3();
                }
                const double rot = d.bd();
                const AdPoint ext = d.bd3();
                const bool attribs = d.b();
                int cols = 1, rows = 1;
                double cs = 0, rs = 0;
                // The comma operator keeps the reading order: columns, rows, then the two
                // spacings.
                if (t == tMinsert) cols = d.bs(), rows = d.bs(), cs = d.bd(), rs = d.bd();
                const std::uint64_t blk = op.ref();
                start("INSERT");
                // Announces that ATTRIB entities and a SEQEND follow. They come from other calls
                // of entity().
                if (attribs) w_.integer(66, 1);
                w_.text(2, nameOf(blk));
                pt(10, ins);
                if (s.x != 1) real(41, s.x);
                if (s.y != 1) real(42, s.y);
                if (s.z != 1) real(43, s.z);
                if (rot != 0) real(50, deg(rot));
                if (t == tMinsert) {
                    w_.integer(70, cols), w_.integer(71, rows);
                    real(44, cs), real(45, rs);
                }
                extrusion(ext);
                break;
            }
            case tPolyline2d: {
                const int flags = d.bs(), curve = d.bs();
                const double sw = d.bd(), ew = d.bd(), thick = d.bt(), elev = d.bd();
                const AdPoint ext = d.be();
                start("POLYLINE");
                w_.integer(66, 1);
                // The point carries nothing but the elevation in z; DXF keeps x and y at 0.
                pt(10, {0, 0, elev});
                thickness(thick);
                w_.integer(70, flags);
                if (sw != 0) real(40, sw);
                if (ew != 0) real(41, ew);
                if (curve) w_.integer(75, curve);
                extrusion(ext);
                break;
            }
            case tPolyline3d: {
                // Two single bytes, with the curve type ahead of the flags, which is the reverse
                // of the 2D polyline.
                const int curve = d.rc(), flags = d.rc();
                start("POLYLINE");
                w_.integer(66, 1);
                pt(10, {});
                // The kind of polyline is its type number in the file but a bit of group 70 in
                // DXF: 8 for 3D, 16 for a mesh and 64 for a polyface mesh. The bit has to be added
                // here, or the item would read as a 2D polyline.
                w_.integer(70, flags | 8);
                if (curve) w_.integer(75, curve);
                break;
            }
            case tPolylinePface: {
                const int nv = d.bs(), nf = d.bs();
                start("POLYLINE");
                w_.integer(66, 1);
                pt(10, {});
                w_.integer(70, 64);
                w_.integer(71, nv);
                w_.integer(72, nf);
                break;
            }
            case tPolylineMesh: {
                const int flags = d.bs(), curve = d.bs();
                const int m = d.bs(), n = d.bs(), md = d.bs(), nd = d.bs();
                start("POLYLINE");
                w_.integer(66, 1);
                pt(10, {});
                w_.integer(70, flags | 16);
                w_.integer(71, m), w_.integer(72, n), w_.integer(73, md), w_.integer(74, nd);
                if (curve) w_.integer(75, curve);
                break;
            }
            case tVertex2d: {
                const int flags = d.rc();
                const AdPoint p = d.bd3();
                double sw = d.bd(), ew;
                // A negative start width stands for both widths at once, and no end width follows
                // it: -0.5 gives 0.5 and 0.5. Reading one all the same would shift the bulge and
                // the tangent.
                if (sw < 0)
                    sw = ew = -sw;
                else
                    ew = d.bd();
                const double bulge = d.bd(), tangent = d.bd();
                start("VERTEX");
                pt(10, p);
                if (sw != 0) real(40, sw);
                if (ew != 0) real(41, ew);
                if (bulge != 0) real(42, bulge);
                w_.integer(70, flags);
                if (tangent != 0) real(50, deg(tangent));
                break;
            }
            case tVertex3d:
            case tVertexMesh:
            case tVertexPface: {
                const int flags = d.rc();
                const AdPoint p = d.bd3();
                start("VERTEX");
                pt(10, p);
                // As with the polylines, the type number becomes bits: 32 for a vertex of a 3D
                // polyline, 64 for one of a mesh, and 192 = 128 + 64 for a point of a polyface
                // mesh. A face of such a mesh has 128 alone.
                w_.integer(70, flags | (t == tVertex3d ? 32 : t == tVertexMesh ? 64 : 192));
                break;
            }
            case tVertexFace: {
                int v[4];
                // Numbers of vertices, written with their sign, as a negative one marks an
                // invisible edge in DXF.
                for (int& x : v) x = d.bs();
                start("VERTEX");
                pt(10, {});
                w_.integer(70, 128);
                for (int i = 0; i < 4; ++i) w_.integer(71 + i, v[i]);
                break;
            }
            case tLine: {
                AdPoint a, b;
                if (r2000_) {
                    // Release 2000 interleaves the two ends: x of the start, then x of the end
                    // coded against it, then y likewise. When the first bit is set both ends lie
                    // at z = 0 and no z is stored.
                    const bool flat = d.b();
                    a.x = d.rd();
                    b.x = d.dd(a.x);
                    a.y = d.rd();
                    b.y = d.dd(a.y);
                    if (!flat) a.z = d.rd(), b.z = d.dd(a.z);
                } else {
                    a = d.bd3(), b = d.bd3();
                }
                const double thick = d.bt();
                const AdPoint ext = d.be();
                start("LINE");
                thickness(thick);
                pt(10, a);
                pt(11, b);
                extrusion(ext);
                break;
            }
            case tPoint: {
                const AdPoint p = d.bd3();
                const double thick = d.bt();
                const AdPoint ext = d.be();
                const double angle = d.bd();
                start("POINT");
                pt(10, p);
                thickness(thick);
                extrusion(ext);
                if (angle != 0) real(50, deg(angle));
                break;
            }
            case tCircle:
            case tArc: {
                const AdPoint c = d.bd3();
                const double r = d.bd(), thick = d.bt();
                const AdPoint ext = d.be();
                double a0 = 0, a1 = 0;
                if (t == tArc) a0 = d.bd(), a1 = d.bd();
                start(t == tArc ? "ARC" : "CIRCLE");
                thickness(thick);
                pt(10, c);
                real(40, r);
                extrusion(ext);
                if (t == tArc) real(50, deg(a0)), real(51, deg(a1));
                break;
            }
            case tEllipse: {
                const AdPoint c = d.bd3(), major = d.bd3(), ext = d.bd3();
                const double ratio = d.bd(), s = d.bd(), e = d.bd();
                start("ELLIPSE");
                pt(10, c);
                pt(11, major);
                extrusion(ext);
                real(40, ratio);
                // The start and end of an ellipse are parameters, which DXF has in radians, so
                // they are not turned into degrees as the angles of an arc are.
                real(41, s);
                real(42, e);
                break;
            }
            case tRay:
            case tXline: {
                const AdPoint p = d.bd3(), dir = d.bd3();
                start(t == tRay ? "RAY" : "XLINE");
                pt(10, p);
                pt(11, dir);
                break;
            }
            case tSolid:
            case tTrace: {
                const double thick = d.bt(), elev = d.bd();
                AdPoint c[4];
                // The corners are stored flat and share one elevation, which becomes the z of
                // each.
                for (AdPoint& q : c) q = d.rd2(), q.z = elev;
                const AdPoint ext = d.be();
                start(t == tSolid ? "SOLID" : "TRACE");
                thickness(thick);
                for (int i = 0; i < 4; ++i) pt(10 + i, c[i]);
                extrusion(ext);
                break;
            }
            case t3dFace: {
                AdPoint c[4];
                int flags = 0;
                if (r2000_) {
                    // The second bit covers the z of the first corner only. The other corners
                    // always have theirs, coded against the corner before, so a flat face costs
                    // just a few bits for each. The first bit says that no edge flags follow.
                    const bool noFlags = d.b(), flat = d.b();
                    c[0].x = d.rd();
                    c[0].y = d.rd();
                    if (!flat) c[0].z = d.rd();
                    for (int i = 1; i < 4; ++i) {
                        c[i].x = d.dd(c[i - 1].x);
                        c[i].y = d.dd(c[i - 1].y);
                        c[i].z = d.dd(c[i - 1].z);
                    }
                    if (!noFlags) flags = d.bs();
                } else {
                    for (AdPoint& q : c) q = d.bd3();
                    flags = d.bs();
                }
                start("3DFACE");
                for (int i = 0; i < 4; ++i) pt(10 + i, c[i]);
                if (flags) w_.integer(70, flags);
                break;
            }
            case tShape: {
                const AdPoint ins = d.bd3();
                const double scale = d.bd(), rot = d.bd(), width = d.bd(), obl = d.bd(), thick = d.bd();
                d.bs();  // the shape's number in its file
                const AdPoint ext = d.bd3();
                start("SHAPE");
                thickness(thick);
                pt(10, ins);
                real(40, scale);
                if (rot != 0) real(50, deg(rot));
                if (width != 1) real(41, width);
                if (obl != 0) real(51, deg(obl));
                extrusion(ext);
                break;
            }
            case tSpline: {
                // Scenario 2 is a spline given by fit points with its tolerance and end tangents;
                // any other value is read as knots and control points. The tags are written while
                // reading, which is fine because a failure further on makes entity() discard them.
                const int scenario = d.bl();
                const int degree = d.bl();
                start("SPLINE");
                if (scenario == 2) {
                    const double tol = d.bd();
                    const AdPoint t0 = d.bd3(), t1 = d.bd3();
                    const std::size_t nf = counted(d, d.bl(), 6);
                    w_.integer(70, 0);
                    w_.integer(71, degree);
                    w_.integer(72, 0), w_.integer(73, 0), w_.integer(74, long(nf));
                    real(44, tol);
                    pt(12, t0);
                    pt(13, t1);
                    for (std::size_t i = 0; i < nf && !d.failed(); ++i) pt(11, d.bd3());
                } else {
                    const bool rational = d.b(), closed = d.b(), periodic = d.b();
                    const double ktol = d.bd(), ctol = d.bd();
                    const std::size_t nk = counted(d, d.bl(), 2);
                    // The smallest sizes follow from the coding: a knot is one value of at least 2
                    // bits, a point three of them. Both counts and the bit for the weights come
                    // before the lists.
                    const std::size_t nc = counted(d, d.bl(), 6);
                    const bool weighted = d.b();
                    // Flag 4 is set by either of the two bits, but the weights are there to be
                    // read only when the second one is set.
                    w_.integer(70, (closed ? 1 : 0) | (periodic ? 2 : 0) | (rational || weighted ? 4 : 0));
                    w_.integer(71, degree);
                    w_.integer(72, long(nk)), w_.integer(73, long(nc)), w_.integer(74, 0);
                    real(42, ktol);
                    real(43, ctol);
                    for (std::size_t i = 0; i < nk && !d.failed(); ++i) real(40, d.bd());
                    for (std::size_t i = 0; i < nc && !d.failed(); ++i) {
                        pt(10, d.bd3());
                        if (weighted) real(41, d.bd());
                    }
                }
                break;
            }
            case tRegion:
            case t3dSolid:
            case tBody: {
                start(t == tRegion ? "REGION" : t == t3dSolid ? "3DSOLID" : "BODY");
                w_.integer(70, 1);
                // A set bit means that the solid has no data; the entity is then written without
                // any.
                if (!d.b()) {  // modeler data
                    d.b();
                    const int version = d.bs();
                    std::string sat;
                    for (;;) {
                        // The data comes in blocks, each with its length ahead, and a length of 0
                        // ends them. A length that exceeds the rest also gives 0 from counted(),
                        // with the stream failed, so the loop ends either way.
                        const std::size_t n = counted(d, d.bl(), 8);
                        if (n == 0 || d.failed()) break;
                        for (std::size_t i = 0; i < n; ++i) {
                            const unsigned c = d.rc();
                            // Characters above the space are mirrored around 159: a stored 94
                            // becomes 65, the letter A. The space and control characters, line
                            // ends among them, stay as they are.
                            sat.push_back(char(c > 32 ? 159 - c : c));
                        }
                    }
                    if (version == 1) {
                        // The text is cut into lines, without their CR or LF, and each goes
                        // through acisEncode() into a group 1 of its own. A last line without a
                        // line end is written too, as its end is then that of the text.
                        std::size_t from = 0;
                        while (from < sat.size()) {
                            std::size_t to = sat.find('\n', from);
                            if (to == std::string::npos) to = sat.size();
                            std::string_view line(sat.data() + from, to - from);
                            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
                            w_.text(1, acisEncode(line));
                            from = to + 1;
                        }
                    } else {
                        // Just the data is left out here. The entity itself stays, with its common
                        // tags and group 70.
                        leftOut("ACIS data of a binary form");
                    }
                }
                break;
            }
            case tViewport: {
                const AdPoint center = d.bd3();
                const double width = d.bd(), height = d.bd();
                start("VIEWPORT");
                w_.text(100, "AcDbViewport");
                pt(10, center);
                real(40, width);
                real(41, height);
                // The file holds neither id nor stacking: ids go by the order in paper space,
                // as the first one is the sheet's own.
                const long id = paper ? ++viewports_ : 0;
                // Starts equal to the id and becomes 0 for a viewport that is switched off.
                long stacking = id;
                if (r2000_) {
                    const AdPoint target = d.bd3(), dir = d.bd3();
                    const double twist = d.bd(), vh = d.bd(), lens = d.bd(), front = d.bd(), back = d.bd();
                    const double snapAngle = d.bd();
                    const AdPoint vc = d.rd2(), sb = d.rd2(), ss = d.rd2(), gs = d.rd2();
                    const int zoom = d.bs();
                    // The number of frozen layers is in the data and their handles are in the
                    // other stream, so the count is held against op.hs.
                    const std::size_t frozen = counted(op.hs, d.bl(), 8);
                    const std::int32_t status = d.bl();
                    if (status & 0x20000) stacking = 0;  // off
                    const std::string sheet(d.tv());
                    const int render = d.rc();
                    const bool atOrigin = d.b(), perVp = d.b();
                    const AdPoint uo = d.bd3(), ux = d.bd3(), uy = d.bd3();
                    const double elev = d.bd();
                    const int ortho = d.bs();
                    pt2(12, vc);
                    pt2(13, sb);
                    pt2(14, ss);
                    pt2(15, gs);
                    pt(16, dir);
                    pt(17, target);
                    real(42, lens);
                    real(43, front);
                    real(44, back);
                    real(45, vh);
                    real(50, deg(snapAngle));
                    real(51, deg(twist));
                    w_.integer(72, zoom);
                    // These handles come first in the stream, followed by the clipping entity, the
                    // VX entry and the two coordinate systems. The loop has to take as many as
                    // were counted, or the later ones would be mixed up.
                    for (std::size_t i = 0; i < frozen && !op.hs.failed(); ++i) w_.handle(kViewportFrozen, op.ref());
                    w_.integer(90, status);
                    const std::uint64_t clip = op.ref();
                    if (clip) w_.handle(340, clip);
                    w_.text(1, sheet);
                    w_.integer(281, render);
                    w_.integer(71, perVp);
                    w_.integer(74, atOrigin);
                    pt(110, uo), pt(111, ux), pt(112, uy);
                    w_.integer(79, ortho);
                    real(146, elev);
                    op.ref();  // the VX entry
                    if (const std::uint64_t h = op.ref()) w_.handle(345, h);
                    if (const std::uint64_t h = op.ref()) w_.handle(346, h);
                }
                // A viewport outside paper space has id 0 and gets neither tag.
                if (id) w_.integer(68, stacking), w_.integer(69, id);
                break;
            }
            case tDimOrdinate:
            case tDimLinear:
            case tDimAligned:
            case tDimAng3pt:
            case tDimAng2ln:
            case tDimRadius:
            case tDimDiameter:
                dimension(op, t, owner, paper);
                break;
            case tLeader: {
                d.b();
                const int annotation = d.bs(), path = d.bs();
                const std::size_t n = counted(d, d.bl(), 6);
                std::vector<AdPoint> pts;
                for (std::size_t i = 0; i < n && !d.failed(); ++i) pts.push_back(d.bd3());
                d.bd3();  // the origin
                const AdPoint ext = d.bd3(), xdir = d.bd3(), offset = d.bd3(), endOffset = d.bd3();
                // The releases differ in the fields between here and the arrow: those that are
                // read without being kept are there to hold the place in the stream.
                if (!r2000_) d.bd();
                const double boxHeight = d.bd(), boxWidth = d.bd();
                const bool hook = d.b(), arrow = d.b();
                d.bs();
                int color = 0;
                if (!r2000_) {
                    d.bd();
                    d.b(), d.b();
                    d.bs();
                    color = d.bs();
                    d.b(), d.b();
                } else {
                    d.b(), d.b();
                }
                // The annotation comes before the dimension style in the handle stream.
                const std::uint64_t annot = op.ref(), dimsty = op.ref();
                start("LEADER");
                w_.text(3, nameOf(dimsty));
                w_.integer(71, arrow);
                w_.integer(72, path);
                w_.integer(73, annotation);
                w_.integer(74, hook);
                real(40, boxHeight);
                real(41, boxWidth);
                w_.integer(76, long(pts.size()));
                for (const AdPoint& q : pts) pt(10, q);
                // The colour is read from releases 13 and 14 alone, so the tag is left out for
                // 2000.
                if (!r2000_) w_.integer(77, color);
                if (annot) w_.handle(340, annot);
                extrusion(ext);
                pt(211, xdir);
                pt(212, offset);
                pt(213, endOffset);
                break;
            }
            case tTolerance: {
                // Releases 13 and 14 put three more fields before the insertion point; they are
                // read and dropped.
                if (!r2000_) d.bs(), d.bd(), d.bd();
                const AdPoint ins = d.bd3(), xdir = d.bd3(), ext = d.bd3();
                const std::string text(d.tv());
                const std::uint64_t dimsty = op.ref();
                start("TOLERANCE");
                w_.text(3, nameOf(dimsty));
                pt(10, ins);
                w_.text(1, text);
                extrusion(ext);
                pt(11, xdir);
                break;
            }
            case tMline: {
                const double scale = d.bd();
                const int just = d.rc();
                const AdPoint base = d.bd3(), ext = d.bd3();
                const int flags = d.bs();
                const int lines = d.rc();
                // Each vertex has at least three points of three values, and a value takes 2 bits
                // or more: 3 * 3 * 2 = 18.
                const std::size_t nv = counted(d, d.bs(), 18);
                // The vertices are written as they are read: the style comes first in the tags.
                std::vector<Op> ops;
                std::vector<AdPoint> pts;
                for (std::size_t v = 0; v < nv && !d.failed(); ++v) {
                    // The position of the vertex, the direction of the line and that of the mitre,
                    // so pts grows by three for each vertex.
                    for (int k = 0; k < 3; ++k) pts.push_back(d.bd3());
                    for (int l = 0; l < lines && !d.failed(); ++l)
                        for (int part = 0; part < 2; ++part) {
                            // Every line of the style has two lists at each vertex: a count for
                            // group 74 with values for 41, then one for 75 with values for 42. Two
                            // lines thus give four lists a vertex.
                            const std::size_t n = counted(d, std::uint16_t(d.bs()), 2);
                            ops.push_back({short(74 + part), false, 0, std::int64_t(n)});
                            for (std::size_t k = 0; k < n && !d.failed(); ++k)
                                ops.push_back({short(41 + part), true, d.bd(), 0});
                        }
                    ops.push_back({0, false, 0, 0});  // the end of a vertex
                }
                const std::uint64_t style = op.ref();
                start("MLINE");
                std::string_view sname = nameOf(style);
                w_.text(2, sname.empty() ? std::string_view("STANDARD") : sname);
                if (style) w_.handle(340, style);
                real(40, scale);
                w_.integer(70, just);
                w_.integer(71, flags);
                w_.integer(72, long(nv));
                w_.integer(73, lines);
                pt(10, base);
                extrusion(ext);
                std::size_t k = 0;
                // Vertex v has its points at 3v to 3v + 2. The index k runs on through ops from
                // one vertex to the next: the inner loop stops at the mark with code 0, and the
                // step after it moves past the mark.
                for (std::size_t v = 0; 3 * v + 2 < pts.size(); ++v) {
                    pt(11, pts[3 * v]), pt(12, pts[3 * v + 1]), pt(13, pts[3 * v + 2]);
                    for (; k < ops.size() && ops[k].code != 0; ++k)
                        if (ops[k].real)
                            real(ops[k].code, ops[k].r);
                        else
                            w_.integer(ops[k].code, ops[k].i);
                    ++k;
                }
                break;
            }
            default:
                leftOut(std::string("type ") + std::to_string(t));
                discard();
                return false;
        }
    }
    // The common end of the cases: none of them has to test its streams, since an entity whose
    // data or handles ran out is taken back here as a whole. The extended data comes after the
    // test, as it belongs at the end of the item.
    if (!op.ok()) {
        discard();
        bad(o);
        return false;
    }
    xdata(op);
    commit();
    return true;
}

// Reads the part that all dimensions share, then the points of the given type, then writes. It
// leaves the check of the streams, the extended data and the commit to entity(). The type has to
// be one of the seven from tDimOrdinate to tDimDiameter, since it indexes kType.
void Reader::dimension(Open& op, int t, std::uint64_t owner, bool paper) {
    BitReader& d = op.d;
    const AdPoint ext = d.bd3();
    const AdPoint mid = d.rd2();
    const double elev = d.bd();
    const unsigned f = d.rc();
    const std::string text(d.tv());
    const double textRot = d.bd(), horiz = d.bd();
    // The next two fields are read for their place in the stream and not written.
    d.bd3();
    d.bd();
    int attach = 5, lsStyle = 1;
    double lsFactor = 1, measured = 0;
    if (r2000_) {
        attach = d.bs();
        lsStyle = d.bs();
        lsFactor = d.bd();
        measured = d.bd();
    }
    const AdPoint clone = d.rd2();
    static constexpr int kType[] = {0, 6, 0, 1, 5, 2, 4, 3};  // by type number less 19
    // Bit 1 of f works in reverse: when it is clear, 128 is added. Bit 2 adds 32. A linear
    // dimension with f = 2 gets 0 + 128 + 32 = 160, with f = 3 just 32.
    int flags = kType[t - 19] | ((f & 1) ? 0 : 128) | ((f & 2) ? 32 : 0);
    AdPoint p10, p13, p14, p15, p16;
    double leader = 0, oblique = 0, rotation = 0;
    bool has13 = false, has14 = false, has15 = false, has16 = false, hasLeader = false;
    // Each type stores its points in an order of its own, and they are named after the groups they
    // go to. The has flags keep points that a type lacks from being written as 0, 0, 0.
    switch (t) {
        case tDimOrdinate:
            p10 = d.bd3(), p13 = d.bd3(), p14 = d.bd3();
            // Flag 64 tells an ordinate dimension along x from one along y.
            if (d.rc() & 1) flags |= 64;
            has13 = has14 = true;
            break;
        case tDimLinear:
            p13 = d.bd3(), p14 = d.bd3(), p10 = d.bd3();
            oblique = d.bd(), rotation = d.bd();
            has13 = has14 = true;
            break;
        case tDimAligned:
            p13 = d.bd3(), p14 = d.bd3(), p10 = d.bd3();
            oblique = d.bd();
            has13 = has14 = true;
            break;
        case tDimAng3pt:
            p10 = d.bd3(), p13 = d.bd3(), p14 = d.bd3(), p15 = d.bd3();
            has13 = has14 = has15 = true;
            break;
        case tDimAng2ln:
            // The one point of these that is stored flat, with no z.
            p16 = d.rd2();
            p13 = d.bd3(), p14 = d.bd3(), p15 = d.bd3(), p10 = d.bd3();
            has13 = has14 = has15 = has16 = true;
            break;
        case tDimRadius:
            p10 = d.bd3(), p15 = d.bd3(), leader = d.bd();
            has15 = hasLeader = true;
            break;
        default:  // diameter
            p15 = d.bd3(), p10 = d.bd3(), leader = d.bd();
            has15 = hasLeader = true;
            break;
    }
    const std::uint64_t dimsty = op.ref(), blk = op.ref();
    entityCommon(op, "DIMENSION", owner, paper);
    if (const std::string_view b = nameOf(blk); !b.empty()) w_.text(2, b);
    w_.point(10, p10);
    // The middle of the text has its x and y near the start of the object and its z in the
    // elevation.
    w_.point(11, {mid.x, mid.y, elev});
    if (clone.x != 0 || clone.y != 0) w_.point(12, clone);
    w_.integer(70, flags);
    if (!text.empty()) w_.text(1, text);
    if (r2000_) {
        w_.integer(71, attach);
        w_.integer(72, lsStyle);
        w_.real(41, lsFactor);
        w_.real(42, measured);
    }
    if (textRot != 0) w_.real(53, deg(textRot));
    if (horiz != 0) w_.real(51, deg(horiz));
    if (!unitZ(ext)) w_.point(210, ext);
    if (const std::string_view s = nameOf(dimsty); !s.empty()) w_.text(3, s);
    if (has13) w_.point(13, p13);
    if (has14) w_.point(14, p14);
    if (has15) w_.point(15, p15);
    if (has16) w_.point(16, p16);
    if (hasLeader) w_.real(40, leader);
    // The rotation of a linear dimension is written even when it is 0, unlike the oblique angle
    // below.
    if (t == tDimLinear) w_.real(50, deg(rotation));
    if ((t == tDimLinear || t == tDimAligned) && oblique != 0) w_.real(52, deg(oblique));
}

// Reads the data stream to its end before it writes. The boundary's tags hold handles in their
// midst, so they are gathered in ops and the handles are put in while writing. Like dimension(),
// it leaves the check of the streams and the commit to entity().
void Reader::hatch(Open& op, std::uint64_t owner, bool paper) {
    BitReader& d = op.d;
    const double elev = d.bd();
    const AdPoint ext = d.bd3();
    const std::string pattern(d.tv());
    const bool solid = d.b(), assoc = d.b();
    const std::size_t npaths = counted(d, d.bl(), 4);
    std::vector<Op> ops;
    std::vector<std::size_t> objects;  // boundary objects of each path
    // Set by any path with bit 4. It decides further down whether a pixel size is in the file, so
    // it has to cover all the paths.
    bool derived = false;
    auto I = [&](int c, std::int64_t v) { ops.push_back({short(c), false, 0, v}); };
    auto R = [&](int c, double v) { ops.push_back({short(c), true, v, 0}); };
    // A point becomes two separate tags, y having the code of x plus 10: P(11, ...) gives 11 and
    // 21.
    auto P = [&](int c, const AdPoint& p) { R(c, p.x), R(c + 10, p.y); };
    for (std::size_t i = 0; i < npaths && !d.failed(); ++i) {
        const std::int32_t flags = d.bl();
        if (flags & 4) derived = true;
        I(92, flags);
        // Bit 2 marks a path that is one polyline, with vertices and perhaps bulges; otherwise the
        // path is a list of edges, each with its own type.
        if (flags & 2) {
            const bool bulges = d.b(), closed = d.b();
            const std::size_t n = counted(d, d.bl(), 128);
            I(72, bulges), I(73, closed), I(93, std::int64_t(n));
            for (std::size_t k = 0; k < n && !d.failed(); ++k) {
                P(10, d.rd2());
                if (bulges) R(42, d.bd());
            }
        } else {
            const std::size_t n = counted(d, d.bl(), 8);
            I(93, std::int64_t(n));
            for (std::size_t k = 0; k < n && !d.failed(); ++k) {
                const unsigned type = d.rc();
                I(72, type);
                // The edge types are 1 for a line, 2 for an arc, 3 for an ellipse and 4 for a
                // spline.
                switch (type) {
                    case 1:
                        P(10, d.rd2()), P(11, d.rd2());
                        break;
                    case 2: {
                        P(10, d.rd2());
                        R(40, d.bd());
                        // Angles are in radians in the file and in degrees in the tags. The comma
                        // operator makes sure that the start is read before the end.
                        R(50, d.bd() / kDeg), R(51, d.bd() / kDeg);
                        I(73, d.b());
                        break;
                    }
                    case 3: {
                        P(10, d.rd2()), P(11, d.rd2());
                        R(40, d.bd());
                        R(50, d.bd() / kDeg), R(51, d.bd() / kDeg);
                        I(73, d.b());
                        break;
                    }
                    case 4: {
                        const int degree = d.bl();
                        const bool rational = d.b(), periodic = d.b();
                        const std::size_t nk = counted(d, d.bl(), 2), nc = counted(d, d.bl(), 128);
                        I(94, degree), I(73, rational), I(74, periodic);
                        I(95, std::int64_t(nk)), I(96, std::int64_t(nc));
                        for (std::size_t j = 0; j < nk && !d.failed(); ++j) R(40, d.bd());
                        for (std::size_t j = 0; j < nc && !d.failed(); ++j) {
                            P(10, d.rd2());
                            if (rational) R(42, d.bd());
                        }
                        break;
                    }
                    default:
                        // An edge of another type has a length that cannot be told, so nothing
                        // after it could be read rightly. Failing the stream ends the loops and
                        // makes entity() discard the hatch.
                        d.fail();
                        break;
                }
            }
        }
        // The count of a path's boundary objects is kept by path, as their handles are read when
        // the tags are written. The mark with code -1 holds their place right after group 97.
        objects.push_back(counted(op.hs, d.bl(), 8));
        I(97, std::int64_t(objects.back()));
        I(-1, 0);  // the path's boundary objects go here
    }
    const int style = d.bs(), ptype = d.bs();
    double angle = 0, scale = 1, pixel = 0;
    bool dbl = false;
    std::vector<Op> lines;
    std::size_t nlines = 0;
    if (!solid) {
        angle = d.bd(), scale = d.bd();
        dbl = d.b();
        // A line of the pattern has at least five values of 2 bits: its angle, two for the base
        // and two for the offset. The pattern's fields are missing altogether in a solid hatch.
        nlines = counted(d, std::uint16_t(d.bs()), 10);
        for (std::size_t i = 0; i < nlines && !d.failed(); ++i) {
            lines.push_back({53, true, d.bd() / kDeg, 0});
            const AdPoint base = d.bd2(), off = d.bd2();
            lines.push_back({43, true, base.x, 0}), lines.push_back({44, true, base.y, 0});
            lines.push_back({45, true, off.x, 0}), lines.push_back({46, true, off.y, 0});
            const std::size_t nd = counted(d, std::uint16_t(d.bs()), 2);
            lines.push_back({79, false, 0, std::int64_t(nd)});
            for (std::size_t k = 0; k < nd && !d.failed(); ++k) lines.push_back({49, true, d.bd(), 0});
        }
    }
    // In the file only when a path has bit 4; reading it in other cases would take bits from the
    // seed points.
    if (derived) pixel = d.bd();
    const std::size_t nseeds = counted(d, d.bl(), 128);
    std::vector<AdPoint> seeds;
    for (std::size_t i = 0; i < nseeds && !d.failed(); ++i) seeds.push_back(d.rd2());

    entityCommon(op, "HATCH", owner, paper);
    w_.text(100, "AcDbHatch");
    w_.point(10, {0, 0, elev});
    if (!unitZ(ext)) w_.point(210, ext);
    w_.text(2, pattern);
    w_.integer(70, solid);
    w_.integer(71, assoc);
    w_.integer(91, long(objects.size()));
    std::size_t path = 0;
    for (const Op& x : ops) {
        if (x.code == -1) {
            // The marks are met in the order of the paths, so each path takes its own share of the
            // handle stream.
            for (std::size_t k = 0; k < objects[path] && !op.hs.failed(); ++k) w_.handle(330, op.ref());
            ++path;
        } else if (x.real) {
            w_.real(x.code, x.r);
        } else {
            w_.integer(x.code, x.i);
        }
    }
    w_.integer(75, style);
    w_.integer(76, ptype);
    if (!solid) {
        w_.real(52, angle / kDeg);
        w_.real(41, scale);
        w_.integer(77, dbl);
        w_.integer(78, long(nlines));
        for (const Op& x : lines)
            if (x.real)
                w_.real(x.code, x.r);
            else
                w_.integer(x.code, x.i);
    }
    if (derived) w_.real(47, pixel);
    w_.integer(98, long(seeds.size()));
    for (const AdPoint& s : seeds) w_.point(10, s, false);
}

// ---- objects

void Reader::object(const Obj& o) {
    // Writes one non-graphical object. As in entity(), the tags go out while reading, and the
    // check at the end keeps or drops them together.
    commit();
    const int t = o.type;
    const std::string_view cls = className(t);
    const bool wdflt = cls == "ACDBDICTIONARYWDFLT";
    Open op;
    auto start = [&](std::string_view name) { common(op, name, op.owner, 5); };
    const bool known = t == tDictionary || wdflt || cls == "ACDBPLACEHOLDER" || t == tPlaceholder ||
                       cls == "LAYOUT" || t == tLayout || t == tMlinestyle || t == tGroup ||
                       t == tXrecord || cls == "XRECORD" || cls == "DICTIONARYVAR";
    // Tested before the object is opened, so a kind that is not read counts as left out and not as
    // damaged.
    if (!known) {
        if (t >= 500)
            leftOut(cls.empty() ? std::string_view("an object of no class") : cls);
        else
            leftOut(std::string("type ") + std::to_string(t));
        return;
    }
    if (!open(o, op)) return bad(o);
    BitReader& d = op.d;
    if (t == tDictionary || wdflt) {
        const std::size_t n = counted(d, d.bl(), 2);
        int cloning = 1, hardOwner = 0;
        // The cloning flag is there from release 2000 on and the hard owner flag from 14 on, so a
        // file of release 13 has neither.
        if (r2000_) cloning = d.bs();
        if (!r13_) hardOwner = d.rc();
        std::vector<std::string> names;
        names.reserve(n);
        for (std::size_t i = 0; i < n && !d.failed(); ++i) names.emplace_back(d.tv());
        start(wdflt ? "ACDBDICTIONARYWDFLT" : "DICTIONARY");
        if (!r13_) w_.integer(280, hardOwner);
        if (r2000_) w_.integer(281, cloning);
        // The names lie in the data and the handles in the other stream, so they are matched by
        // position: the first name belongs to the first handle.
        for (std::size_t i = 0; i < names.size() && !op.hs.failed(); ++i) {
            const std::uint64_t h = op.ref();
            w_.text(3, names[i]);
            w_.handle(350, h);
        }
        // A dictionary with a default has the handle of that default after those of its entries.
        if (wdflt)
            if (const std::uint64_t h = op.ref()) w_.handle(340, h);
    } else if (cls == "ACDBPLACEHOLDER" || t == tPlaceholder) {
        start("ACDBPLACEHOLDER");
    } else if (cls == "LAYOUT" || t == tLayout) {
        layout(op);
    } else if (t == tMlinestyle) {
        const std::string name(d.tv()), desc(d.tv());
        const int flags = d.bs(), fill = d.bs();
        const double a0 = d.bd(), a1 = d.bd();
        const std::size_t n = d.rc();
        start("MLINESTYLE");
        w_.text(2, name);
        w_.integer(70, flags);
        w_.text(3, desc);
        w_.integer(62, fill);
        w_.real(51, deg(a0));
        w_.real(52, deg(a1));
        w_.integer(71, long(n));
        for (std::size_t i = 0; i < n && !d.failed(); ++i) {
            w_.real(49, d.bd());
            w_.integer(62, d.bs());
            const int index = d.bs();
            // An element refers to its line type by number: 32767 is by layer, 32766 by block, and
            // another number is a place in ltypeOrder_, where 2 means the third. That list must be
            // filled before this runs. A number outside it, or a line type without a name, becomes
            // BYLAYER.
            std::string_view lt = index == 32767 ? "BYLAYER" : index == 32766 ? "BYBLOCK" : std::string_view();
            if (lt.empty() && index >= 0 && std::size_t(index) < ltypeOrder_.size()) lt = nameOf(ltypeOrder_[std::size_t(index)]);
            w_.text(6, lt.empty() ? std::string_view("BYLAYER") : lt);
        }
    } else if (t == tGroup) {
        const std::string desc(d.tv());
        const int unnamed = d.bs(), selectable = d.bs();
        // The members are handles, so the count from the data is held against the handle stream.
        const std::size_t n = counted(op.hs, d.bl(), 8);
        start("GROUP");
        w_.text(300, desc);
        w_.integer(70, unnamed);
        w_.integer(71, selectable);
        for (std::size_t i = 0; i < n && !op.hs.failed(); ++i) w_.handle(340, op.ref());
    } else if (t == tXrecord || cls == "XRECORD") {
        xrecord(op);
    } else {  // DICTIONARYVAR
        const int schema = d.rc();
        const std::string value(d.tv());
        start("DICTIONARYVAR");
        w_.integer(280, schema);
        w_.text(1, value);
    }
    if (!op.ok()) {
        discard();
        return bad(o);
    }
    xdata(op);
    commit();
}

void Reader::layout(Open& op) {
    BitReader& d = op.d;
    // The fields below are read in the same statement that writes them, so the order of the lines
    // is both the file's layout and the order of the tags. A line moved for tidiness would shift
    // all that follows.
    common(op, "LAYOUT", op.owner, 5);
    w_.text(100, "AcDbPlotSettings");
    w_.text(1, d.tv());
    w_.text(2, d.tv());
    w_.integer(70, d.bs());
    for (int c : {40, 41, 42, 43, 44, 45}) w_.real(c, d.bd());
    w_.text(4, d.tv());
    w_.real(46, d.bd()), w_.real(47, d.bd());
    w_.integer(72, d.bs());
    w_.integer(73, d.bs());
    w_.integer(74, d.bs());
    w_.real(48, d.bd()), w_.real(49, d.bd());
    w_.real(140, d.bd()), w_.real(141, d.bd());
    w_.text(6, d.tv());
    w_.real(142, d.bd());
    w_.real(143, d.bd());
    w_.text(7, d.tv());
    w_.integer(75, d.bs());
    w_.real(147, d.bd());
    w_.real(148, d.bd()), w_.real(149, d.bd());
    // This mark separates the two halves. Groups such as 1 and 70 occur in both with different
    // meanings, and a reader tells them apart by the mark before them.
    w_.text(100, "AcDbLayout");
    w_.text(1, d.tv());
    w_.integer(71, d.bs());
    w_.integer(70, d.bs());
    w_.point(12, d.bd3());
    w_.point(10, d.rd2(), false);
    w_.point(11, d.rd2(), false);
    w_.point(13, d.bd3());
    w_.point(16, d.bd3());
    w_.point(17, d.bd3());
    w_.real(146, d.bd());
    w_.integer(76, d.bs());
    w_.point(14, d.bd3());
    w_.point(15, d.bd3());
    // Handles of the layout half: the first two are written even when null, the last two only when
    // set. This 330 is not the owner, which common() has written before the first mark.
    w_.handle(330, op.ref());
    w_.handle(331, op.ref());
    if (const std::uint64_t h = op.ref()) w_.handle(346, h);
    if (const std::uint64_t h = op.ref()) w_.handle(345, h);
}

// An XRECORD's data: pairs of a group code and a value of that code's type.
void Reader::xrecord(Open& op) {
    BitReader& d = op.d;
    // The count is in bytes. They are copied out because the data need not start on a byte in the
    // bit stream, and the pairs can then be read by plain offsets.
    const std::size_t n = counted(d, d.bl(), 8);
    std::string data(n, '\0');
    for (std::size_t i = 0; i < n; ++i) data[i] = char(d.rc());
    // Stored after the data though its tag comes before, so it is read here, ahead of the writing.
    const int cloning = r2000_ ? d.bs() : 1;
    common(op, "XRECORD", op.owner, 5);
    w_.text(100, "AcDbXrecord");
    if (r2000_) w_.integer(280, cloning);
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    std::size_t i = 0;
    auto have = [&](std::size_t k) { return i + k <= n; };
    auto rd = [&] {
        double v;
        std::memcpy(&v, p + i, 8);
        i += 8;
        return v;
    };
    auto uint = [&](int bytes) {
        std::uint64_t v = 0;
        // The lowest byte comes first: 2A 01 gives 0x012A, or 298. The caller has to test with
        // have() before, as nothing is tested here.
        for (int k = bytes - 1; k >= 0; --k) v = (v << 8) | p[i + std::size_t(k)];
        i += std::size_t(bytes);
        return v;
    };
    // A pair needs at least the two bytes of its code, so a single byte left over ends the loop
    // quietly.
    while (have(2)) {
        // Read as signed, then tested. After an invalid code the length of its value would be
        // unknown, so the pairs before it are kept and the rest is dropped.
        const int code = std::int16_t(uint(2));
        if (!validCode(code)) break;
        // These ranges are tested before valueType() because their size in the file is their own:
        // one byte for 280 to 299, a length byte and data for the binary groups, eight bytes for
        // handles.
        if ((code >= 280 && code <= 299)) {
            if (!have(1)) break;
            w_.integer(code, std::int64_t(uint(1)));
        } else if ((code >= 310 && code <= 319) || code == 1004) {
            if (!have(1) || !have(1 + std::size_t(p[i]))) break;
            const std::size_t len = p[i++];
            w_.bytes(code, std::string_view(data.data() + i, len));
            i += len;
        } else if ((code >= 320 && code <= 369) || (code >= 390 && code <= 399) || code == 1005) {
            if (!have(8)) break;
            // Eight bytes with the lowest first, unlike the handles in xdata().
            w_.handle(code, uint(8));
        } else if (isPointCode(code)) {
            if (!have(24)) break;
            const double x = rd(), y = rd(), z = rd();
            w_.point(code, {x, y, z});
        } else {
            switch (valueType(code)) {
                case VType::Text: {
                    if (!have(3)) break;
                    const std::size_t len = std::size_t(uint(2));
                    i += 1;  // the code page
                    if (!have(len)) {
                        // A break at this point leaves just the switch. Setting i past n is the
                        // signal for the test after the switch, which then ends the loop.
                        i = n + 1;
                        break;
                    }
                    w_.text(code, std::string_view(data.data() + i, len));
                    i += len;
                    break;
                }
                case VType::Real:
                    if (!have(8)) i = n + 1; else w_.real(code, rd());
                    break;
                case VType::Int16:
                    if (!have(2)) i = n + 1; else w_.integer(code, std::int16_t(uint(2)));
                    break;
                case VType::Int32:
                    if (!have(4)) i = n + 1; else w_.integer(code, std::int32_t(uint(4)));
                    break;
                case VType::Int64:
                    if (!have(8)) i = n + 1; else w_.integer(code, std::int64_t(uint(8)));
                    break;
                case VType::Bool:
                    if (!have(1)) i = n + 1; else w_.integer(code, std::int64_t(uint(1)));
                    break;
                default:
                    // Without a known type the size of the value is unknown too, so reading ends
                    // here in the same way.
                    i = n + 1;
                    break;
            }
            if (i > n) break;
        }
    }
}

}  // namespace kit::dwgr
