// The objects of a DWG file: table controls and entries, block headers, entities and the
// non-graphical objects, each a bit stream of its data, then its handle references.
#include <algorithm>
#include <array>
#include <cmath>

#include "kit/codec.h"
#include "kit/dwgwrite.h"
#include "kit/hatch.h"
#include "kit/tags.h"

namespace kit {
namespace {

// Fixed type numbers.
enum : int {
    // Names without a number count on from the one before them, so the order here is data: tInsert
    // is 7, tMinsert 8, tArc 17 and tDictionary 42. A name put in the middle of a run shifts the
    // type of those after it; the explicit numbers restart the count where the file's numbering
    // has a gap, such as 9 and 43.
    tText = 1, tAttrib, tAttdef, tBlock, tEndblk, tSeqend, tInsert, tMinsert,
    tVertex2d = 10, tVertex3d, tVertexMesh, tVertexPface, tVertexFace, tPolyline2d, tPolyline3d,
    tArc, tCircle, tLine, tDimOrdinate, tDimLinear, tDimAligned, tDimAng3pt, tDimAng2ln,
    tDimRadius, tDimDiameter, tPoint, t3dFace, tPolylinePface, tPolylineMesh, tSolid, tTrace,
    tShape, tViewport, tEllipse, tSpline, tRegion, t3dSolid, tBody, tRay, tXline, tDictionary,
    tMtext = 44, tLeader, tTolerance, tMline,
    tBlockControl = 48, tBlockHeader, tLayerControl, tLayer, tStyleControl, tStyle,
    tLtypeControl = 56, tLtype, tViewControl = 60, tView, tUcsControl, tUcs, tVportControl, tVport,
    tAppidControl, tAppid, tDimstyleControl, tDimstyle, tVxControl,
    tGroup = 72, tMlinestyle,
    tLwpolyline = 77, tHatch = 78,
};

// Handle reference codes.
enum : unsigned { kSoftOwner = 2, kHardOwner = 3, kSoftPtr = 4, kHardPtr = 5 };

// Indexed by the drawing's table number, so the rows must stay in the order of the kTbl constants.
// There is no range check: t has to lie from 0 to kTblCount - 1, as it does in the loops of run.
int tableType(int t) {
    static constexpr int k[kTblCount] = {tBlockHeader, tLayer,  tStyle, tLtype,   tView,
                                         tUcs,         tVport,  tAppid, tDimstyle};
    return k[t];
}
// Runs parallel to tableType, row for row: the control of a table and its entries must come from
// the same index, or a control would list entries of another type.
int controlType(int t) {
    static constexpr int k[kTblCount] = {tBlockControl, tLayerControl, tStyleControl,
                                         tLtypeControl, tViewControl,  tUcsControl,
                                         tVportControl, tAppidControl, tDimstyleControl};
    return k[t];
}

// Lineweights in hundredths of a millimetre, by their index in a file.
int lineweightIndex(int lw) {
    // A weight between two steps goes to the next heavier one: 27 passes 25 and stops at 30,
    // giving index 8. Anything above 211 takes the last index, 23.
    static constexpr int kWeights[] = {0,  5,  9,  13, 15,  18,  20,  25,  30,  35,  40, 50,
                                       53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    // The named weights sit above the table's indexes: -1 gives 29, -2 gives 30 and other
    // negatives, such as the -3 that layer uses for a missing value, give 31. So the result fits
    // in five bits, which layer relies on when it packs it above its flags.
    if (lw == -1) return 29;
    if (lw == -2) return 30;
    if (lw < 0) return 31;
    for (int i = 0; i < 24; ++i)
        if (kWeights[i] >= lw) return i;
    return 23;
}

// A missing blob gives an empty list, and reading ends at the first handle that cannot be read.
// Callers write the size of this list as a count and later its handles, so both must come from the
// same blob.
std::vector<std::uint64_t> handlesOf(AdBlob b) {
    std::vector<std::uint64_t> out;
    if (!b) return out;
    std::size_t pos = 0;
    BlobIn in(b->bytes, pos);
    std::uint64_t h;
    while (in.handle(h)) out.push_back(h);
    return out;
}

// The place of each entity of a list in its owner's chains.
struct Placed {
    std::uint64_t owner = 0;  // 0: the list's block (no owner written in the spaces)
    // Zero stands for no neighbour: at either end of a chain, and for block markers and sequence
    // parts, which are in no chain of the block.
    std::uint64_t prev = 0, next = 0;
    std::uint64_t first = 0, last = 0, seqend = 0;  // of a head with a sequence
    int vertexType = 0;                             // of a polyline's vertices
};

// Writes one object at a time into the shared bit writer, in a fixed order: begin, the object's
// data, endData, its handles, finish. The members sizeAt_, handle_, entMode_, reactors_ and
// ltypeRef_ carry what the first half of an object decided to its second half, so two objects can
// never be under way at once.
class Objects {
  public:
    // Works out which kind numbers of the drawing can be written. The fixed ones are those that
    // entityName has a name for; LWPOLYLINE and HATCH are classes, whose numbers depend on where
    // the drawing lists them, so they are found by name. Their numbers stay 0 when the drawing
    // does not have the class.
    explicit Objects(DwgFile& f) : f_(f), d_(f.d), w_(f.w) {
        // Starts at 1, so kind 0 stays unwritable; entities passes over it without reporting it.
        for (int k = 1; k < int(fixed_.size()); ++k) fixed_[std::size_t(k)] = !entityName(k).empty();
        for (std::size_t i = 0; i < d_.kinds.size(); ++i) {
            const std::string& n = d_.kinds[i].cls.dxfname;
            if (n == "LWPOLYLINE") lwpolyline_ = int(kFirstClassKind + i);
            if (n == "HATCH") hatch_ = int(kFirstClassKind + i);
        }
    }

    // The order matters at the start: the handles of the two spaces are needed by the block
    // control, which names them apart, and by entities, which marks what lies in them. After that
    // come the controls, the table entries, the entities block by block and last the non-graphical
    // objects.
    void run() {
        AdTableRec* ms = nullptr;
        AdTableRec* ps = nullptr;
        // Names are compared in upper case, since a drawing may spell the spaces in either case
        // while the file gets one fixed spelling in blockHeader.
        for (auto& r : d_.table(kTblBlock).recs) {
            const std::string u = upperName(r.name);
            if (u == "*MODEL_SPACE") ms = &r;
            if (u == "*PAPER_SPACE") ps = &r;
        }
        model_ = ms ? ms->handle.value() : 0;
        paper_ = ps ? ps->handle.value() : 0;
        for (int t = 0; t < kTblCount; ++t) control(t);
        vxControl();
        for (int t = 0; t < kTblCount; ++t)
            for (auto& rec : d_.table(t).recs)
                if (t == kTblBlock)
                    blockHeader(rec);
                else
                    entry(t, rec);
        // Entity list i belongs to block record i. The loop stops at the shorter of the two, so a
        // record without a list simply has no entities written.
        auto& recs = d_.table(kTblBlock).recs;
        for (std::size_t i = 0; i < recs.size() && i < d_.lists.size(); ++i) entities(*d_.lists[i]);
        // An object goes one of three ways: it is written, it is passed over quietly because the
        // older release has no such structure, or it is put in leftOut with its name and handle so
        // that the loss can be reported.
        for (auto& o : d_.objects)
            if (writtenObject(o))
                object(o);
            else if (!releaseStructure(o))
                f_.leftOut.emplace_back(kindName(o.hdr.objtype), o.hdr.handle.value());
    }

    // The name a kind of the drawing goes by in a file.
    std::string kindName(int k) const {
        // A fixed kind goes by its own name, a class by its DXF name, and a number that neither
        // knows by the number itself, as in "kind 600", so the result is never empty.
        if (k > 0 && std::size_t(k) < fixed_.size() && fixed_[std::size_t(k)]) return std::string(entityName(k));
        if (const KindName* kn = d_.kind(k); kn && !kn->cls.dxfname.empty()) return kn->cls.dxfname;
        return "kind " + std::to_string(k);
    }

  private:
    // ---- the frame of one object

    void begin(int type, std::uint64_t handle, AdBlob xdata) {
        // Clears the writer first, so whatever an earlier object left there is gone. Extended data
        // is written from here too, which means that anything to be added to it through extra_
        // must be set before begin is called.
        w_.clear();
        w_.bs(type);
        if (f_.r2000) {
            // In release 2000 the size field comes right after the type. It is written as 0 to
            // hold the place, and endData fills it in at sizeAt_ once the length of the data is
            // known. Older files have the field further on, after the extended data.
            sizeAt_ = w_.bitPos();
            w_.rl(0);
        }
        w_.h(0, handle);
        // Kept for finish, which enters the object in the map under it, and for eedItem, which
        // names the object by it when extended data is cut.
        handle_ = f_.fileHandle(handle);
        eed(xdata);
    }
    // Non-graphical objects: what follows the extended data.
    void objectStart(long reactors) {
        // The older releases have their size field here, after the extended data. Entities do not
        // pass through this method: entityStart places the field for them, one flag bit later.
        if (!f_.r2000) {
            sizeAt_ = w_.bitPos();
            w_.rl(0);
        }
        // This count is what tells a reader how many reactor handles follow the owner, so it must
        // equal the number that objectHandles writes from the same blob.
        w_.bl(std::int32_t(reactors));
    }
    // The handle stream starts here.
    void endData() { w_.patchRl(sizeAt_, std::uint32_t(w_.bitPos())); }
    // The handles every non-graphical object begins its handle stream with, in this order; handles
    // of its own kind follow after the call. The extension dictionary's place is written even when
    // there is none, since the handles after it are told apart only by position.
    void objectHandles(std::uint64_t owner, AdBlob reactors, AdHandle xdict) {
        w_.h(kSoftPtr, owner);
        for (std::uint64_t r : handlesOf(reactors)) w_.h(kSoftPtr, r);
        w_.h(kHardOwner, xdict.value());
    }
    void finish() {
        const auto bytes = w_.bytes();
        std::string& data = f_.data;
        // Both are read before anything is appended: start is where the object begins in the
        // pending data, address where it begins in the file as a whole, and the map needs the
        // latter.
        const std::size_t start = data.size(), address = f_.out.size();
        // The object map holds 32-bit addresses.
        if (address > 0xFFFFFFFFu && !f_.failed) {
            // The error is set once, and an earlier failure keeps its own message. The object is
            // still appended afterwards with its address cut to what the map can take, so the
            // caller has to look at f_.failed before it uses the result.
            setError(kErrBadArgument, "the objects pass the 4 GB a DWG file can address");
            f_.failed = true;
        }
        ByteWriter out{data};
        // The size counts the object's bytes alone, without this field and without the checksum
        // after it.
        out.ms(std::uint32_t(bytes.size()));
        data.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // The checksum runs from the size field to the last byte of the object. Its range is
        // worked out before the checksum itself is appended, so it does not cover itself; the map
        // entry's length on the next line does include it.
        out.rs(crc16(byteSpan(data, start, data.size() - start)));
        f_.map.add(std::uint32_t(handle_), address, std::uint32_t(data.size() - start));
        f_.out.settle();
    }

    // Turns a flat list of items into one group per application. A 1001 item names the application
    // and closes the group before it; items ahead of the first 1001 belong to nobody and are
    // dropped. Each group is gathered in bytes first, because its size has to be written in front
    // of it.
    void eed(AdBlob xdata) {
        std::uint64_t app = 0;
        std::vector<unsigned char> group;
        auto flush = [&] {
            // An application that has no items gets no group. This is needed as well as tidy,
            // because a size of 0 is what ends the whole list.
            if (app && !group.empty()) {
                w_.bs(std::int32_t(group.size()));
                w_.h(kHardPtr, app);
                for (unsigned char c : group) w_.rc(c);
            }
            group.clear();
        };
        if (xdata && !xdata->bytes.empty()) {
            std::size_t pos = 0;
            BlobIn in(xdata->bytes, pos);
            AdXdata x;
            while (getXdata(in, x)) {
                if (x.code == 1001) {
                    flush();
                    app = std::uint64_t(x.i);
                } else if (app) {
                    // The handle goes into the group as eight plain bytes, not as a handle
                    // reference, so it is turned into the file's handle here before eedItem lays
                    // it out.
                    if (x.code == 1005) x.i = std::int64_t(f_.fileHandle(std::uint64_t(x.i)));
                    eedItem(group, x);
                }
            }
            flush();
        }
        // One more group, left by viewport for releases before 2000, goes in after the object's
        // own. The pointer is cleared at once: it points to a local of the caller, and the next
        // object must not get the same data.
        if (extra_) {
            app = extraApp_;
            for (const AdXdata& x : *extra_) eedItem(group, x);
            flush();
            extra_ = nullptr;
        }
        // The size of 0 ends the extended data and is written even when there was none.
        w_.bs(0);
    }

    // A string or binary item of these releases holds at most 255 bytes (its length is one
    // byte), and one application's data at most 32767: what is beyond is cut, and named.
    static constexpr std::size_t kEedText = 255, kEedGroup = 32767;
    // Appends one item to a group as its type byte, the code less 1000, and then its value. A
    // string that is too long is shortened and kept; an item that would push the group past its
    // bound is skipped whole, though a smaller one after it may still fit. Either way the object's
    // handle goes into xdataCut.
    void eedItem(std::vector<unsigned char>& group, const AdXdata& x) {
        const int c = x.code;
        const bool text = c == 1000 || c == 1004;
        const std::size_t n = text ? std::min(x.s.size(), kEedText) : 0;
        // What the item will take, its type byte included. A string has two bytes of code page
        // besides its length byte, so 300 characters are cut to 255 and count as 259; a point is 1
        // + 3 * 8 = 25. The rest are counted as 9, the size of the longest of them, which is more
        // than the short integers and braces take.
        const std::size_t size = text ? n + (c == 1000 ? 4 : 2) : c >= 1010 && c <= 1013 ? 25 : 9;
        if (group.size() + size > kEedGroup || n < x.s.size()) {
            // Objects are written one after another, so comparing with the last entry is enough to
            // name each one once, however many of its items are cut.
            if (f_.xdataCut.empty() || f_.xdataCut.back() != handle_) f_.xdataCut.push_back(handle_);
            if (group.size() + size > kEedGroup) return;
        }
        ByteWriter g{group};
        if (c == 1000) {
            g.rc(0), g.rc(unsigned(n)), g.rsBe(kAnsi1252);
            g.raw(x.s.data(), n);
        } else if (c == 1002) {
            // Braces become one byte: 1 for the closing one, 0 for anything else.
            g.rc(2), g.rc(x.i == '}' ? 1 : 0);
        } else if (c == 1003 || c == 1005) {
            g.rc(unsigned(c - 1000));
            // Highest byte first, unlike the numbers that rl and rs write: handle 1A2 gives six
            // zero bytes, then 01 and A2.
            for (int i = 7; i >= 0; --i) g.rc(unsigned(std::uint64_t(x.i) >> (8 * i)));
        } else if (c == 1004) {
            g.rc(4), g.rc(unsigned(n));
            g.raw(x.s.data(), n);
        } else if (c >= 1010 && c <= 1013) {
            g.rc(unsigned(c - 1000)), g.rd(x.p.x), g.rd(x.p.y), g.rd(x.p.z);
        } else if (c >= 1040 && c <= 1042) {
            g.rc(unsigned(c - 1000)), g.rd(x.p.x);
        } else if (c == 1070) {
            g.rc(70), g.rs(std::uint16_t(x.i));
        } else if (c == 1071) {
            g.rc(71), g.rl(std::uint32_t(x.i));
        }
    }

    // ---- tables

    std::vector<const AdTableRec*> listed(int t) {
        // The entries a control counts and lists. The two spaces and the line types BYBLOCK and
        // BYLAYER are kept out, because control writes their handles in places of their own after
        // the list; left in, they would be named twice and counted.
        std::vector<const AdTableRec*> out;
        for (const auto& r : d_.table(t).recs) {
            const std::string u = upperName(r.name);
            if (t == kTblBlock && (u == "*MODEL_SPACE" || u == "*PAPER_SPACE")) continue;
            if (t == kTblLtype && (u == "BYBLOCK" || u == "BYLAYER")) continue;
            out.push_back(&r);
        }
        return out;
    }

    // Gives 0, the null handle, when the drawing has no line type of that name.
    std::uint64_t ltypeNamed(std::string_view name) {
        AdTableRec* r = d_.table(kTblLtype).find(name);
        return r ? r->handle.value() : 0;
    }

    // Writes the object that heads a table. The count in the data and the handles further down
    // both come from the one entries list, and the records themselves are written later by entry
    // and blockHeader.
    void control(int t) {
        const Table& tb = d_.table(t);
        const auto entries = listed(t);
        begin(controlType(t), tb.control.value(), nullptr);
        objectStart(0);
        // Four of the tables count in the long form and the others in the short one. The two are
        // coded differently in the bit stream, so the wrong one would shift all that follows.
        const bool longCount = t == kTblBlock || t == kTblLayer || t == kTblStyle || t == kTblView;
        if (longCount)
            w_.bl(std::int32_t(entries.size()));
        else
            w_.bs(std::int32_t(entries.size()));
        if (t == kTblDimstyle && f_.r2000) w_.rc(0);
        endData();
        // A control has no owner and no reactors, which agrees with the count of 0 given to
        // objectStart above.
        objectHandles(0, nullptr, {});
        for (const AdTableRec* r : entries) w_.h(kSoftOwner, r->handle.value());
        // These handles are not part of the count: a reader expects exactly two of them after the
        // listed ones, so both are written even if one is null.
        if (t == kTblBlock) {
            w_.h(kHardOwner, model_);
            w_.h(kHardOwner, paper_);
        } else if (t == kTblLtype) {
            w_.h(kHardOwner, ltypeNamed("BYBLOCK"));
            w_.h(kHardOwner, ltypeNamed("BYLAYER"));
        }
        finish();
    }

    // A table with no entries, written for each file although the drawing keeps nothing for it.
    // Its handle therefore comes from f_ and not from a table of the drawing.
    void vxControl() {
        begin(tVxControl, f_.vxControl, nullptr);
        objectStart(0);
        w_.bs(0);
        endData();
        objectHandles(0, nullptr, {});
        finish();
    }

    // The opening that all table entries share. The name is passed apart from the record because
    // blockHeader gives the two spaces another spelling than the record has.
    void recordStart(const AdTableRec& rec, std::string_view name, int type) {
        begin(type, rec.handle.value(), rec.xdata);
        objectStart(long(handlesOf(rec.reactors).size()));
        w_.tv(name);
        w_.b(true);
        w_.bs(rec.xrefindex);
        w_.b((rec.flags & 16) != 0);
    }
    // Closes the data, so an entry's own fields must all be written before this call and its own
    // handles after it. The owner is the control of the entry's table.
    void recordHandles(const AdTableRec& rec, int t) {
        endData();
        objectHandles(d_.table(t).control.value(), rec.reactors, rec.xdict);
        w_.h(kHardPtr, 0);  // xref block
    }

    // Writes one entry of any table but the block table. The opening is written here for all of
    // them, so layer, ltype and dimstyle go on from the entry's own fields; these three also
    // finish the object themselves and return, while the other cases leave the switch for the
    // common finish.
    void entry(int t, const AdTableRec& rec) {
        const AdProps& p = rec.props;
        recordStart(rec, rec.name, tableType(t));
        switch (t) {
            case kTblLayer: layer(rec); return;
            case kTblStyle: {
                w_.b((rec.flags & 4) != 0);
                w_.b((rec.flags & 1) != 0);
                w_.bd(p.real(40));
                w_.bd(p.real(41, 1));
                w_.bd(p.real(50));
                w_.rc(unsigned(p.integer(71)));
                w_.bd(p.real(42, 0.2));
                w_.tv(p.text(3));
                w_.tv(p.text(4));
                recordHandles(rec, t);
                break;
            }
            case kTblLtype: ltype(rec); return;
            case kTblView: {
                w_.bd(p.real(40, 1));
                w_.bd(p.real(41, 1));
                w_.rd2(p.point(10));
                w_.bd3(p.point(12));
                w_.bd3(p.point(11, {0, 0, 1}));
                w_.bd(p.real(50));
                w_.bd(p.real(42, 50));
                w_.bd(p.real(43));
                w_.bd(p.real(44));
                // The lowest four bits go out together as one field; whatever else the group holds
                // is dropped.
                w_.bits(std::uint64_t(p.integer(71)) & 15, 4);
                if (f_.r2000) w_.rc(unsigned(p.integer(281)));
                w_.b((rec.flags & 1) != 0);
                if (f_.r2000) w_.b(false);
                recordHandles(rec, t);
                break;
            }
            case kTblUcs: {
                w_.bd3(p.point(10));
                w_.bd3(p.point(11, {1, 0, 0}));
                w_.bd3(p.point(12, {0, 1, 0}));
                if (f_.r2000) {
                    w_.bd(p.real(146));
                    w_.bs(std::int32_t(p.integer(79)));
                    w_.bs(0);
                }
                recordHandles(rec, t);
                // Two handles that release 2000 has a place for and the kit does not fill. They
                // are written as null so that the handle stream has the length a reader expects.
                if (f_.r2000) w_.h(kHardPtr, 0), w_.h(kHardPtr, 0);
                break;
            }
            case kTblVport: {
                const double height = p.real(40, 10);
                w_.bd(height);
                // Group 41 is a factor of the height and the file wants the product: 1.5 with a
                // height of 10 writes 15.
                w_.bd(p.real(41, 1) * height);
                w_.rd2(p.point(12));
                w_.bd3(p.point(17));
                w_.bd3(p.point(16, {0, 0, 1}));
                w_.bd(p.real(51));
                w_.bd(p.real(42, 50));
                w_.bd(p.real(43));
                w_.bd(p.real(44));
                const auto mode = std::uint64_t(p.integer(71));
                w_.bits(mode & 15, 4);
                if (f_.r2000) w_.rc(unsigned(p.integer(281)));
                w_.rd2(p.point(10));
                w_.rd2(p.point(11, {1, 1, 0}));
                // The bit of value 8 is written a second time, on its own, besides being one of
                // the four above.
                w_.b((mode & 8) != 0);
                w_.bs(std::int32_t(p.integer(72, 100)));
                w_.b(p.integer(73, 1) != 0);
                w_.bb(unsigned(p.integer(74, 3)));
                w_.b(p.integer(76) != 0);
                w_.rd2(p.point(15));
                w_.b(p.integer(75) != 0);
                w_.b(p.integer(77) != 0);
                w_.bs(std::int32_t(p.integer(78)));
                w_.bd(p.real(50));
                w_.rd2(p.point(13));
                w_.rd2(p.point(14, {1, 1, 0}));
                if (f_.r2000) {
                    w_.b(false);
                    w_.b(false);
                    w_.bd3(p.point(110));
                    w_.bd3(p.point(111, {1, 0, 0}));
                    w_.bd3(p.point(112, {0, 1, 0}));
                    w_.bd(p.real(146));
                    w_.bs(std::int32_t(p.integer(79)));
                }
                recordHandles(rec, t);
                if (f_.r2000) w_.h(kHardPtr, 0), w_.h(kHardPtr, 0);
                break;
            }
            case kTblAppid:
                w_.rc(0);
                recordHandles(rec, t);
                break;
            case kTblDimstyle: dimstyle(rec); return;
            default: recordHandles(rec, t); break;
        }
        finish();
    }

    // Goes on from the opening that entry wrote. The two releases carry the same state
    // differently: release 2000 packs it in one number together with the plot flag and the
    // lineweight, older files have four single bits and no place for those two.
    void layer(const AdTableRec& rec) {
        const AdProps& p = rec.props;
        const int color = int(p.integer(62, 7));
        // A negative colour means that the layer is off. The flag is written separately, and the
        // colour itself still goes out with its sign.
        const bool off = color < 0;
        if (f_.r2000) {
            // The record's bits 2 and 4 move up to 4 and 8, since 2 is taken by the off flag. A
            // layer with record flags 4, colour 7, no group 290 and a lineweight of 25 gives 8 +
            // 16 + (7 << 5) = 248.
            int flags = (rec.flags & 1) | (off ? 2 : 0) | ((rec.flags & 2) ? 4 : 0) |
                        ((rec.flags & 4) ? 8 : 0) | (p.integer(290, 1) ? 16 : 0);
            flags |= lineweightIndex(int(p.integer(370, -3))) << 5;
            w_.bs(flags);
        } else {
            w_.b(rec.flags & 1);
            w_.b(off);
            w_.b((rec.flags & 2) != 0);
            w_.b((rec.flags & 4) != 0);
        }
        w_.cmc(color);
        recordHandles(rec, kTblLayer);
        if (f_.r2000) {
            // A layer that names no plot style gets the file's default one.
            const AdHandle ps = p.handle(390);
            w_.h(kHardPtr, (ps.null() ? f_.plotStyle : ps).value());
        }
        // A layer without a line type is given CONTINUOUS; the handle is null only if the drawing
        // lacks that as well.
        AdHandle lt = p.handle(6);
        w_.h(kHardPtr, lt.null() ? ltypeNamed("CONTINUOUS") : lt.value());
        finish();
    }

    // Dashes are not stored as such but as a run of groups: each 49 opens a dash, and the groups
    // after it, up to the next 49, describe that dash. The whole list is gathered before anything
    // is written, because the count comes first and the style handles come last.
    void ltype(const AdTableRec& rec) {
        const AdProps& p = rec.props;
        struct Dash {
            double length = 0, x = 0, y = 0, scale = 1, rotation = 0;
            int shape = 0, flags = 0;
            std::uint64_t style = 0;
        };
        std::vector<Dash> dashes;
        for (const auto& q : p.items) {
            if (q.code == 49) {
                dashes.push_back({});
                dashes.back().length = q.p.x;
                continue;
            }
            // Groups ahead of the first 49 belong to the line type and not to a dash; those that
            // are needed are read by code further down.
            if (dashes.empty()) continue;
            Dash& dsh = dashes.back();
            switch (q.code) {
                case 74: dsh.flags = int(q.i); break;
                case 75: dsh.shape = int(q.i); break;
                case 340: dsh.style = std::uint64_t(q.i); break;
                case 46: dsh.scale = q.p.x; break;
                case 50: dsh.rotation = q.p.x; break;
                case 44: dsh.x = q.p.x; break;
                case 45: dsh.y = q.p.x; break;
                default: break;
            }
        }
        // The count is a single byte. Cutting the list itself, and not just the number, keeps the
        // count, the dash data and the handles after recordHandles in step.
        if (dashes.size() > 255) dashes.resize(255);
        w_.tv(p.text(3));
        w_.bd(p.real(40));
        w_.rc(unsigned(p.integer(72, 65)));
        w_.rc(unsigned(dashes.size()));
        for (const Dash& dsh : dashes) {
            w_.bd(dsh.length);
            w_.bs(dsh.shape);
            w_.rd(dsh.x);
            w_.rd(dsh.y);
            w_.bd(dsh.scale);
            w_.bd(dsh.rotation);
            w_.bs(dsh.flags);
        }
        for (int i = 0; i < 256; ++i) w_.rc(0);
        recordHandles(rec, kTblLtype);
        // One handle for each dash, null where it has no style, since a reader matches handles to
        // dashes by position.
        for (const Dash& dsh : dashes) w_.h(kHardPtr, dsh.style);
        finish();
    }

    // A dimension style's value of a group, else the header's default for it.
    double dimReal(const AdProps& p, int code) {
        // A whole number is converted. Text or a handle under the same code is not taken as a
        // value: the default from the header's table is used then, and 0 if no row has the code.
        if (const AdProp* q = p.find(code); q && q->type != AdProp::Text && q->type != AdProp::Handle)
            return q->type == AdProp::Int ? double(q->i) : q->p.x;
        for (const auto& r : headerRows())
            if (r.dimcode == code) return r.dflt.x;
        return 0;
    }
    // Rounds to the nearest whole number and does not cut: 2.6 gives 3.
    int dimInt(const AdProps& p, int code) { return int(std::lround(dimReal(p, code))); }
    // The view points into p, so it holds only as long as the properties do. A missing group and
    // one that is not text both give an empty view.
    std::string_view dimText(const AdProps& p, int code) {
        const AdProp* q = p.find(code);
        return q && q->type == AdProp::Text ? std::string_view(q->s) : std::string_view();
    }

    // The two releases hold nearly the same variables in another order and partly in another
    // width, so each branch lists the group codes in its file order. The order within the braces
    // is the format: sorting a list or merging two of them would put values in the wrong
    // variables.
    void dimstyle(const AdTableRec& rec) {
        const AdProps& p = rec.props;
        auto B = [&](int c) { w_.b(dimInt(p, c) != 0); };
        auto BD = [&](int c) { w_.bd(dimReal(p, c)); };
        auto BS = [&](int c) { w_.bs(dimInt(p, c)); };
        // The older release keeps its small numbers in one byte where release 2000 uses the short
        // form, which is why codes such as 171 and 280 go through RC in one branch and BS in the
        // other.
        auto RC = [&](int c) { w_.rc(unsigned(dimInt(p, c))); };
        auto TV = [&](int c) { w_.tv(dimText(p, c)); };
        if (f_.r2000) {
            TV(3), TV(4);
            for (int c : {40, 41, 42, 43, 44, 45, 46, 47, 48}) BD(c);
            for (int c : {71, 72, 73, 74, 75, 76}) B(c);
            for (int c : {77, 78, 79}) BS(c);
            for (int c : {140, 141, 142, 143, 144, 145, 146, 147, 148}) BD(c);
            B(170);
            BS(171);
            for (int c : {172, 173, 174, 175}) B(c);
            for (int c : {176, 177, 178}) BS(c);
            // The kit holds DIMLUNIT and DIMATFIT in the groups of DIMUNIT and DIMFIT.
            for (int c : {179, 271, 272, 273, 274, 275, 276, 270, 278, 279, 280}) BS(c);
            B(281), B(282);
            for (int c : {283, 284, 285, 286}) BS(c);
            B(288);
            BS(287);
            BS(371), BS(372);
            w_.b(false);
        } else {
            for (int c : {71, 72, 73, 74, 75, 76, 170, 172, 173, 174, 175}) B(c);
            RC(171), RC(78);
            B(281), B(282);
            RC(283), RC(280), RC(287);
            B(288);
            RC(284), RC(285), RC(286), RC(77);
            for (int c : {270, 275, 271, 272, 273, 274}) BS(c);
            for (int c : {40, 41, 42, 43, 44, 45, 46, 47, 48, 140, 141, 142, 143, 144, 145, 146, 147})
                BD(c);
            TV(3), TV(4);
            // Older files name the three arrow blocks in the data. Release 2000 refers to them by
            // handle, further down.
            for (int i = 0; i < 3; ++i) w_.tv(blockName(p, i));
            for (int c : {176, 177, 178}) BS(c);
            w_.b(false);
        }
        recordHandles(rec, kTblDimstyle);
        // A text style is required here, so a style that names none gets the first one of the
        // table.
        AdHandle txsty = p.handle(340);
        if (txsty.null()) txsty = firstStyle();
        w_.h(kHardPtr, txsty.value());
        if (f_.r2000) {
            w_.h(kHardPtr, p.handle(341).value());
            for (int i = 0; i < 3; ++i) {
                // As in the header: an arrow of no block (a stock name) has no handle to give.
                const AdHandle h = p.handle(kDimBlockHandle[i]);
                if (h.null() && !dimText(p, kDimBlockName[i]).empty())
                    f_.headerNotHeld.push_back("DIMSTYLE " + std::string(rec.name) + " " +
                                               std::string(i == 0 ? "DIMBLK" : i == 1 ? "DIMBLK1" : "DIMBLK2") +
                                               " \"" + std::string(dimText(p, kDimBlockName[i])) + "\"");
                // Written even when null: the three arrow handles are told apart by their order
                // alone.
                w_.h(kHardPtr, h.value());
            }
        }
        finish();
    }

    // The name of the block that the handle leads to wins over the stored text, since the block
    // may be called otherwise by now. The text serves when there is no handle or it leads nowhere.
    std::string_view blockName(const AdProps& p, int i) {
        const AdHandle h = p.handle(kDimBlockHandle[i]);
        if (!h.null())
            if (AdTableRec* r = d_.table(kTblBlock).find(h)) return r->name;
        return dimText(p, kDimBlockName[i]);
    }

    AdHandle firstStyle() {
        auto& recs = d_.table(kTblStyle).recs;
        return recs.empty() ? AdHandle{} : recs.front().handle;
    }

    // ---- blocks and entities

    void blockHeader(const AdTableRec& rec) {
        // The record's index comes from its address, so rec must be the element in the table
        // itself. A copy passed here would give a meaningless index and so another block's
        // entities, or none.
        const std::size_t i = std::size_t(&rec - d_.table(kTblBlock).recs.data());
        EntityList* l = i < d_.lists.size() ? d_.lists[i].get() : nullptr;
        const std::string u = upperName(rec.name);
        // The spaces keep the case files give them.
        std::string_view name = u == "*MODEL_SPACE"   ? "*Model_Space"
                                : u == "*PAPER_SPACE" ? "*Paper_Space"
                                                      : std::string_view(rec.name);
        // The opening has to be written before the locals below are declared: one of them is
        // called begin and hides the method of that name for the rest of this one.
        recordStart(rec, name, tBlockHeader);
        const bool xref = rec.flags & 4, overlaid = rec.flags & 8;
        w_.b(rec.flags & 1);
        w_.b((rec.flags & 2) != 0);
        w_.b(xref);
        w_.b(overlaid);
        if (f_.r2000) w_.b(false);
        AdPoint base;
        std::string_view path;
        std::uint64_t begin = 0, end = 0, first = 0, last = 0;
        if (l && l->size() != 0) {
            // A BLOCK is never packed: it is the list's first record.
            if (!l->items.empty() && l->items.front().hdr.enttype == kEntBlock) {
                const EntItem& b = l->items.front();
                base = b.ent.props.point(10);
                path = b.ent.props.text(1);
                begin = b.hdr.handle.value();
            }
            const std::size_t n = l->size();
            // ENDBLK counts only as the very last record of the list; without one the handle stays
            // null.
            if (l->kindAt(n - 1) == kEntEndblk) end = l->handleAt(n - 1);
            // Finds the two ends of the block's chain with the same test that entities uses to
            // link it, so that the chain's first and last handles agree with the links the
            // entities carry. Only kinds and handles are read, so packed entities need not be
            // unpacked.
            for (std::size_t pos = 0; pos < n; ++pos)
                if (topLevel(l->kindAt(pos))) {
                    if (!first) first = l->handleAt(pos);
                    last = l->handleAt(pos);
                }
        }
        w_.bd3(base);
        w_.tv(path);
        if (f_.r2000) {
            w_.rc(0);  // no inserts listed
            w_.tv(rec.description);
            w_.bl(0);
        }
        recordHandles(rec, kTblBlock);
        w_.h(kHardOwner, begin);
        // A block that stands for another drawing, attached or overlaid, has no place for these
        // two handles, so they are left out altogether and not written as null.
        if (!xref && !overlaid) {
            w_.h(kSoftPtr, first);
            w_.h(kSoftPtr, last);
        }
        w_.h(kHardOwner, end);
        if (f_.r2000) w_.h(kHardPtr, rec.props.handle(340).value());
        finish();
    }

    // The first test matters when the drawing has no such class: the number is then 0 and must not
    // match an entity of kind 0. The same goes for isHatch.
    bool isLwpolyline(const EntItem& it) const { return lwpolyline_ && it.hdr.enttype == lwpolyline_; }
    bool isHatch(const EntItem& it) const { return hatch_ && it.hdr.enttype == hatch_; }

    // Entities of a list's own chain: not the block's markers, nor what a sequence holds.
    bool topLevel(int k) const {
        return k != kEntBlock && k != kEntEndblk && k != kEntAttrib && k != kEntVertex &&
               k != kEntSeqend && writtenKind(k);
    }
    // Kinds a DWG file holds: the fixed ones but the R12 3D line's own, and the classes it knows.
    bool writtenKind(int k) const {
        if (k >= kFirstClassKind) return (lwpolyline_ && k == lwpolyline_) || (hatch_ && k == hatch_);
        return k > 0 && std::size_t(k) < fixed_.size() && fixed_[std::size_t(k)];
    }

    // The bits are tested in the order that polyline tests them, so that a head and its vertices
    // get matching types even if more than one bit is set.
    static int vertexType(long polyFlags) {
        if (polyFlags & 8) return tVertex3d;
        if (polyFlags & 16) return tVertexMesh;
        if (polyFlags & 64) return tVertexPface;
        return tVertex2d;
    }

    // The list's entities in order, each with its place in its owner's chains: the entities are
    // read one at a time (those held packed into one record), and a head's sequence and the next
    // entity of the chain are found ahead by kind and handle alone.
    void entities(EntityList& l) {
        const std::uint64_t block = l.block.value();
        // Entities in the model space are marked 2 and those in the paper space 1, and need no
        // owner handle. For any other block the mark is 0 and entityHandles writes the owner.
        mode_ = block == model_ ? 2 : block == paper_ ? 1 : 0;
        const std::size_t n = l.size();
        EntItem scratch;
        std::size_t seqEnd = 0;    // the positions before it belong to the head before them
        std::size_t nextTop = 0;   // the next entity of the chain found ahead, if after pos
        std::uint64_t prevTop = 0, head = 0;
        int seqVertexType = 0;
        // Finds the handle of the next chain entity at or after a position, or 0 at the end of the
        // list. The place found is remembered and moves only forward, so a long run of unlinked
        // records is walked once and not again for each entity before it.
        auto chainFrom = [&](std::size_t from) {
            if (nextTop < from) {
                nextTop = from;
                while (nextTop < n && !topLevel(l.kindAt(nextTop))) ++nextTop;
            }
            return nextTop < n ? l.handleAt(nextTop) : 0;
        };
        for (std::size_t pos = 0; pos < n; ++pos) {
            const int k = l.kindAt(pos);
            if (!writtenKind(k)) {
                // A kind the release has no form for: left out, and named.
                if (k != 0) f_.leftOut.emplace_back(kindName(k), l.handleAt(pos));
                continue;
            }
            Placed pl;
            // Inside a sequence the owner is the head and not the block. No prev or next is set,
            // because the head names the first and last of its parts itself.
            if (pos < seqEnd) {
                pl.owner = head;
                pl.vertexType = seqVertexType;
            } else if (topLevel(k)) {
                const std::uint64_t self = l.handleAt(pos);
                pl.prev = prevTop;
                prevTop = self;
                std::size_t j = pos + 1;
                // Looks ahead over the parts of a head. With a POLYLINE at 3, vertices at 4 to 6
                // and a SEQEND at 7, first and last are the handles at 4 and 6, seqend is that at
                // 7, seqEnd becomes 8, and the next entity of the chain is sought from 8.
                if (k == kEntInsert || k == kEntPolyline) {
                    const int sub = k == kEntInsert ? kEntAttrib : kEntVertex;
                    for (; j < n && l.kindAt(j) == sub; ++j) {
                        if (!pl.first) pl.first = l.handleAt(j);
                        pl.last = l.handleAt(j);
                    }
                    // A polyline claims its SEQEND even without vertices, an insert only if it has
                    // attributes. One that an insert does not claim is passed over further down as
                    // a part outside a sequence.
                    if (j < n && l.kindAt(j) == kEntSeqend && (pl.first || k == kEntPolyline))
                        pl.seqend = l.handleAt(j++);
                    head = self;
                    seqEnd = j;
                }
                // j is past the whole sequence by now, so the link skips the head's own parts.
                pl.next = chainFrom(j);
            } else if (k == kEntAttrib || k == kEntVertex || k == kEntSeqend) {
                continue;  // sequence parts outside a sequence have no place in a file
            }
            // The list holds its unpacked entities first and the packed ones after them, so with 5
            // unpacked the position 7 is packed entity 2. All packed entities go through the one
            // scratch object, which means that nothing may keep a reference to an entity past its
            // own round.
            EntItem& it = pos < l.items.size() ? l.items[pos] : scratch;
            if (pos >= l.items.size()) l.unpacked(pos - l.items.size(), scratch);
            // The head is written before its vertices, and its flags are known only once it has
            // been unpacked. The type is kept here for the rounds that follow.
            if (!pl.owner && k == kEntPolyline) seqVertexType = vertexType(long(it.ent.props.integer(70)));
            if (!pl.owner && k == kEntInsert) seqVertexType = 0;
            entity(it, pl, block);
        }
    }

    // Writes what all entities share ahead of their own data. The reactors and the line type found
    // here are kept, because entityHandles must write exactly the handles that the counts and bits
    // announce.
    void entityStart(const EntItem& it, int type, const Placed& pl) {
        const AdEntHdr& h = it.hdr;
        begin(type, h.handle.value(), h.xdata);
        w_.b(false);  // no graphics
        if (!f_.r2000) {
            // Older files have the size field at this place, after the extended data and the
            // graphics flag; for release 2000 begin has placed it already.
            sizeAt_ = w_.bitPos();
            w_.rl(0);
        }
        // A part of a sequence is marked 0 even in one of the spaces, since its owner is the head
        // and must be written as a handle.
        const int mode = pl.owner ? 0 : mode_;
        entMode_ = mode;
        w_.bb(unsigned(mode));
        reactors_ = handlesOf(h.reactors);
        w_.bl(std::int32_t(reactors_.size()));
        ltypeRef_ = ltypeRef(h.ltype);
        if (!f_.r2000) w_.b(ltypeRef_ == 0);
        w_.b(false);  // prev and next are written
        w_.cmc(h.color);
        w_.bd(h.ltscale);
        if (f_.r2000) {
            // 3 announces a line type handle in the handle stream and 0 means BYLAYER, with no
            // handle. The older form says the same with the single bit above, which is set for
            // BYLAYER.
            w_.bb(ltypeRef_ ? 3 : 0);
            w_.bb(0);
        }
        w_.bs((h.flags & kEntInvisible) ? 1 : 0);
        if (f_.r2000) w_.rc(unsigned(lineweightIndex(h.lineweight)));
    }

    // The line type handle an entity refers to; 0 for BYLAYER.
    std::uint64_t ltypeRef(AdHandle lt) {
        // A handle that leads to no line type is treated like none at all, so the entity falls
        // back to BYLAYER and the file gets no reference to a missing record.
        if (lt.null()) return 0;
        AdTableRec* r = d_.table(kTblLtype).find(lt);
        if (!r || upperName(r->name) == "BYLAYER") return 0;
        return lt.value();
    }

    // Ends the data and writes the shared handles. The releases differ in order: older files have
    // the layer and line type ahead of the chain links, release 2000 has them after. Handles of a
    // single kind, such as a text style, are added by the caller afterwards, before finish.
    void entityHandles(const EntItem& it, const Placed& pl, std::uint64_t block) {
        endData();
        const AdEntHdr& h = it.hdr;
        // Must follow the same mark that entityStart wrote, since a reader expects an owner handle
        // only for 0.
        if (entMode_ == 0) w_.h(kSoftPtr, pl.owner ? pl.owner : block);
        for (std::uint64_t r : reactors_) w_.h(kSoftPtr, r);
        w_.h(kHardOwner, h.xdict.value());
        // Most entities share a few layers: the last one's answer is kept.
        if (h.layer.value() != layerAsked_ || !layerAsked_) {
            layerAsked_ = h.layer.value();
            layerGiven_ = layerAsked_;
            // A layer that is missing or not in the table is replaced by the one findZero gives.
            // The answer is kept under the handle that was asked for, so a run of entities on one
            // bad layer costs one search; a null handle is looked up each time.
            if (!layerGiven_ || !d_.table(kTblLayer).find(h.layer))
                if (AdTableRec* z = d_.table(kTblLayer).findZero()) layerGiven_ = z->handle.value();
        }
        const std::uint64_t layer = layerGiven_;
        if (!f_.r2000) {
            w_.h(kHardPtr, layer);
            if (ltypeRef_) w_.h(kHardPtr, ltypeRef_);
            w_.h(kSoftPtr, pl.prev);
            w_.h(kSoftPtr, pl.next);
        } else {
            w_.h(kSoftPtr, pl.prev);
            w_.h(kSoftPtr, pl.next);
            w_.h(kHardPtr, layer);
            if (ltypeRef_) w_.h(kHardPtr, ltypeRef_);
        }
    }

    int dimensionType(long flags) {
        // The lowest four bits of the flags choose the type and the higher ones are set aside: 37
        // is 32 + 5 and gives index 5, the three-point angle. Values above 6 are written as
        // linear.
        static constexpr int k[] = {tDimLinear, tDimAligned, tDimAng2ln, tDimDiameter,
                                    tDimRadius, tDimAng3pt,  tDimOrdinate};
        const long t = flags & 15;
        return t <= 6 ? k[t] : tDimLinear;
    }

    // Writes one entity of any kind. The two classes are told first, because their numbers vary
    // between drawings and cannot be case labels. A case that breaks gets the shared handles and
    // finish at the end; a case with handles of its own writes everything itself and returns.
    void entity(EntItem& it, const Placed& pl, std::uint64_t block) {
        const AdProps& p = it.ent.props;
        const AdEntHdr& h = it.hdr;
        const AdPoint ext = h.extrusion;
        const int kind = h.enttype;
        if (isLwpolyline(it)) return lwpolyline(it, pl, block);
        if (isHatch(it)) return hatch(it, pl, block);
        switch (kind) {
            case kEntLine:
            case kEnt3dLine: {
                entityStart(it, tLine, pl);
                const AdPoint a = p.point(10), b = p.point(11);
                if (f_.r2000) {
                    // With both heights 0 a single bit replaces them. The coordinates are written
                    // in pairs, x with x and y with y, so that the end point's can be coded
                    // against the start point's, which takes less room when they are equal or
                    // close.
                    const bool flat = a.z == 0 && b.z == 0;
                    w_.b(flat);
                    w_.rd(a.x);
                    w_.dd(b.x, a.x);
                    w_.rd(a.y);
                    w_.dd(b.y, a.y);
                    if (!flat) w_.rd(a.z), w_.dd(b.z, a.z);
                } else {
                    w_.bd3(a), w_.bd3(b);
                }
                w_.bt(h.thickness);
                w_.be(ext);
                break;
            }
            case kEntPoint:
                entityStart(it, tPoint, pl);
                w_.bd3(p.point(10));
                w_.bt(h.thickness);
                w_.be(ext);
                w_.bd(p.real(50));
                break;
            case kEntCircle:
            case kEntArc:
                entityStart(it, kind == kEntArc ? tArc : tCircle, pl);
                w_.bd3(p.point(10));
                w_.bd(p.real(40, 1));
                w_.bt(h.thickness);
                w_.be(ext);
                if (kind == kEntArc) w_.bd(p.real(50)), w_.bd(p.real(51));
                break;
            case kEntEllipse:
                entityStart(it, tEllipse, pl);
                w_.bd3(p.point(10));
                w_.bd3(p.point(11, {1, 0, 0}));
                w_.bd3(ext);
                w_.bd(p.real(40, 1));
                w_.bd(p.real(41));
                w_.bd(p.real(42, 2 * kPi));
                break;
            case kEntRay:
            case kEntXline:
                entityStart(it, kind == kEntRay ? tRay : tXline, pl);
                w_.bd3(p.point(10));
                w_.bd3(p.point(11, {1, 0, 0}));
                break;
            case kEntSolid:
            case kEntTrace: {
                entityStart(it, kind == kEntSolid ? tSolid : tTrace, pl);
                w_.bt(h.thickness);
                // The four corners are stored flat with one height between them, taken from the
                // first corner.
                w_.bd(p.point(10).z);
                for (int c : {10, 11, 12, 13}) w_.rd2(p.point(c));
                w_.be(ext);
                break;
            }
            case kEnt3dFace: {
                entityStart(it, t3dFace, pl);
                const AdPoint c[4] = {p.point(10), p.point(11), p.point(12), p.point(13)};
                const int flags = int(p.integer(70));
                if (f_.r2000) {
                    w_.b(flags == 0);
                    w_.b(c[0].z == 0);
                    w_.rd(c[0].x), w_.rd(c[0].y);
                    if (c[0].z != 0) w_.rd(c[0].z);
                    // Each corner is coded against the one before it, so a reader must take them
                    // in this order.
                    for (int i = 1; i < 4; ++i)
                        w_.dd(c[i].x, c[i - 1].x), w_.dd(c[i].y, c[i - 1].y), w_.dd(c[i].z, c[i - 1].z);
                    // Present only if the first bit of the face said that the flags are not 0.
                    if (flags != 0) w_.bs(flags);
                } else {
                    for (const AdPoint& q : c) w_.bd3(q);
                    w_.bs(flags);
                }
                break;
            }
            case kEntShape:
                entityStart(it, tShape, pl);
                w_.bd3(p.point(10));
                w_.bd(p.real(40, 1));
                w_.bd(p.real(50));
                w_.bd(p.real(41, 1));
                w_.bd(p.real(51));
                w_.bd(h.thickness);
                w_.bs(std::int32_t(p.integer(2)));
                w_.bd3(ext);
                entityHandles(it, pl, block);
                w_.h(kHardPtr, 0);
                finish();
                return;
            case kEntText:
            case kEntAttrib:
            case kEntAttdef:
                text(it, pl, block);
                return;
            case kEntMtext:
                mtext(it, pl, block);
                return;
            case kEntBlock:
            case kEntEndblk:
            case kEntSeqend:
                entityStart(it, kind == kEntBlock ? tBlock : kind == kEntEndblk ? tEndblk : tSeqend, pl);
                if (kind == kEntBlock) {
                    // The name comes from the block's record, so that the marker and the header
                    // agree; the entity's own text serves only if the record is not found. The two
                    // spaces get the same spelling that blockHeader gives them.
                    const AdTableRec* r = d_.table(kTblBlock).find(l_block(block));
                    std::string n = r ? r->name : std::string(p.text(2));
                    const std::string u = upperName(n);
                    if (u == "*MODEL_SPACE") n = "*Model_Space";
                    if (u == "*PAPER_SPACE") n = "*Paper_Space";
                    w_.tv(n);
                }
                entityHandles(it, pl, block);
                finish();
                return;
            case kEntInsert:
                insert(it, pl, block);
                return;
            case kEntPolyline:
                polyline(it, pl, block);
                return;
            case kEntVertex:
                vertex(it, pl, block);
                return;
            case kEntDimension:
                dimension(it, pl, block);
                return;
            case kEntViewport:
                viewport(it, pl, block);
                return;
            case kEntSpline:
                spline(it, pl);
                break;
            case kEntLeader: {
                entityStart(it, tLeader, pl);
                w_.b(false);
                w_.bs(std::int32_t(p.integer(73, 3)));
                w_.bs(std::int32_t(p.integer(72)));
                std::vector<AdPoint> pts;
                if (AdBlob b = it.ent.blob[0]) {
                    std::size_t pos = 0;
                    BlobIn in(b->bytes, pos);
                    // The points carry no count of their own: they are read until the blob gives
                    // no more, and the count written is that of the points found.
                    AdPoint q;
                    while (in.pt(q)) pts.push_back(q);
                }
                w_.bl(std::int32_t(pts.size()));
                for (const AdPoint& q : pts) w_.bd3(q);
                // The first point is written once more after the list, or the origin if there are
                // no points.
                w_.bd3(pts.empty() ? AdPoint{} : pts.front());
                w_.bd3(ext);
                w_.bd3(p.point(211, {1, 0, 0}));
                w_.bd3(p.point(212));
                w_.bd3(p.point(213));
                if (!f_.r2000) w_.bd(0.09);
                w_.bd(p.real(40));
                w_.bd(p.real(41));
                w_.b(p.integer(74) != 0);
                w_.b(p.integer(71, 1) != 0);
                w_.bs(0);
                if (!f_.r2000) {
                    w_.bd(0.18);
                    w_.b(false), w_.b(false);
                    w_.bs(0);
                    w_.bs(std::int32_t(p.integer(77)));
                    w_.b(false), w_.b(false);
                } else {
                    w_.b(false), w_.b(false);
                }
                entityHandles(it, pl, block);
                w_.h(kSoftOwner, p.handle(340).value());
                w_.h(kHardPtr, dimstyleOf(p));
                finish();
                return;
            }
            case kEntTolerance:
                entityStart(it, tTolerance, pl);
                if (!f_.r2000) w_.bs(0), w_.bd(0.18), w_.bd(0.09);
                w_.bd3(p.point(10));
                w_.bd3(p.point(11, {1, 0, 0}));
                w_.bd3(ext);
                w_.tv(p.text(1));
                entityHandles(it, pl, block);
                w_.h(kHardPtr, dimstyleOf(p));
                finish();
                return;
            case kEntRegion:
            case kEnt3dSolid:
            case kEntBody:
                entityStart(it, kind == kEntRegion ? tRegion : kind == kEnt3dSolid ? t3dSolid : tBody, pl);
                modeler(it);
                break;
            case kEntMline: {
                entityStart(it, tMline, pl);
                const auto nv = p.integer(72), nl = p.integer(73);
                w_.bd(p.real(40, 1));
                w_.rc(unsigned(p.integer(70)));
                w_.bd3(p.point(10));
                w_.bd3(ext);
                w_.bs(std::int32_t(p.integer(71)));
                w_.rc(unsigned(nl));
                w_.bs(std::int32_t(nv));
                std::size_t pos = 0;
                // A missing blob is read as an empty one. The vector is static because the reader
                // goes on using it after this line.
                static const std::vector<unsigned char> none;
                BlobIn in(it.ent.blob[0] ? it.ent.blob[0]->bytes : none, pos);
                // The blob is read and written in one pass. Each vertex has three points and then,
                // for each of the nl elements, two lists of numbers, each with its own count in
                // front. For 2 vertices and 3 elements that makes 6 points and 12 lists.
                for (std::int64_t v = 0; v < nv; ++v) {
                    for (int k = 0; k < 3; ++k) {
                        AdPoint q;
                        in.pt(q);
                        w_.bd3(q);
                    }
                    for (std::int64_t el = 0; el < nl; ++el)
                        for (int part = 0; part < 2; ++part) {
                            std::int16_t n = 0;
                            in.i16(n);
                            w_.bs(n);
                            for (std::int16_t k = 0; k < n; ++k) {
                                double x = 0;
                                in.f64(x);
                                w_.bd(x);
                            }
                        }
                }
                entityHandles(it, pl, block);
                // An entity that names no style is given the one called STANDARD.
                AdHandle style = p.handle(340);
                if (style.null()) style = mlinestyleByName(d_, "STANDARD");
                w_.h(kHardPtr, style.value());
                finish();
                return;
            }
            default:
                return;
        }
        entityHandles(it, pl, block);
        finish();
    }

    static AdHandle l_block(std::uint64_t h) { return AdHandle::of(h); }

    // An entity without a dimension style uses STANDARD; the result is 0 when the drawing lacks
    // that too.
    std::uint64_t dimstyleOf(const AdProps& p) {
        AdHandle h = p.handle(3);
        if (h.null())
            if (AdTableRec* r = d_.table(kTblDimstyle).find("STANDARD")) h = r->handle;
        return h.value();
    }

    // The part that TEXT, ATTRIB and ATTDEF have in common. Release 2000 puts the values in
    // another order and in other number forms, so the two branches cannot be merged.
    void textData(const AdEntHdr& h, const AdProps& p, std::string_view text) {
        const AdPoint ins = p.point(10);
        // Text without an alignment point is given its insertion point for it, which release 2000
        // then codes in the shortest form, as the two are equal.
        const AdPoint al = p.point(11, ins);
        if (f_.r2000) {
            w_.rc(0);
            w_.rd(ins.z);
            w_.rd2(ins);
            w_.dd(al.x, ins.x), w_.dd(al.y, ins.y);
            w_.be(h.extrusion);
            w_.bt(h.thickness);
            w_.rd(p.real(51));
            w_.rd(p.real(50));
            w_.rd(p.real(40, 1));
            w_.rd(p.real(41, 1));
            w_.tv(text);
            w_.bs(std::int32_t(p.integer(71)));
            w_.bs(std::int32_t(p.integer(72)));
            // The last value is found under group 73 for plain text and under 74 for attributes
            // and their definitions.
            w_.bs(std::int32_t(p.integer(h.enttype == kEntText ? 73 : 74)));
        } else {
            w_.bd(ins.z);
            w_.rd2(ins);
            w_.rd2(al);
            w_.bd3(h.extrusion);
            w_.bd(h.thickness);
            w_.bd(p.real(51));
            w_.bd(p.real(50));
            w_.bd(p.real(40, 1));
            w_.bd(p.real(41, 1));
            w_.tv(text);
            w_.bs(std::int32_t(p.integer(71)));
            w_.bs(std::int32_t(p.integer(72)));
            w_.bs(std::int32_t(p.integer(h.enttype == kEntText ? 73 : 74)));
        }
    }

    AdHandle styleOf(const AdProps& p) {
        AdHandle h = p.handle(7);
        if (h.null())
            if (AdTableRec* r = d_.table(kTblStyle).find("STANDARD")) h = r->handle;
        return h;
    }

    // The kind is tested three times over: it chooses the type, the tag fields that attributes add
    // after the shared text data, and the extra text that only a definition has. The style handle
    // has to come after the shared handles.
    void text(EntItem& it, const Placed& pl, std::uint64_t block) {
        const AdProps& p = it.ent.props;
        const int kind = it.hdr.enttype;
        entityStart(it, kind == kEntText ? tText : kind == kEntAttrib ? tAttrib : tAttdef, pl);
        textData(it.hdr, p, p.text(1));
        if (kind != kEntText) {
            w_.tv(p.text(2));
            w_.bs(0);
            w_.rc(unsigned(p.integer(70)));
            if (kind == kEntAttdef) w_.tv(p.text(3));
        }
        entityHandles(it, pl, block);
        w_.h(kHardPtr, styleOf(p).value());
        finish();
    }

    void mtext(EntItem& it, const Placed& pl, std::uint64_t block) {
        const AdProps& p = it.ent.props;
        entityStart(it, tMtext, pl);
        std::string text(p.text(1));
        // Text in the blob replaces that of group 1. It may end in null bytes, and the cut at the
        // first one drops them; with none, find gives npos and the whole text stays.
        if (AdBlob b = it.ent.blob[0]) {
            text.assign(b->bytes.begin(), b->bytes.end());
            text = text.substr(0, text.find('\0'));
        }
        AdPoint xdir = p.point(11, {1, 0, 0});
        // The file holds a direction and not an angle. An entity with only the angle, in radians,
        // gets it converted: 0 gives {1, 0, 0} and a quarter turn gives {0, 1, 0} within rounding.
        // A direction that is present wins.
        if (!p.has(11) && p.has(50)) xdir = {std::cos(p.real(50)), std::sin(p.real(50)), 0};
        w_.bd3(p.point(10));
        w_.bd3(it.hdr.extrusion);
        w_.bd3(xdir);
        w_.bd(p.real(41));
        w_.bd(p.real(40, 1));
        w_.bs(std::int32_t(p.integer(71, 1)));
        w_.bs(std::int32_t(p.integer(72, 1)));
        w_.bd(p.real(43));
        w_.bd(p.real(42));
        w_.tv(text);
        if (f_.r2000) {
            w_.bs(std::int32_t(p.integer(73, 1)));
            w_.bd(p.real(44, 1));
            w_.b(false);
        }
        entityHandles(it, pl, block);
        w_.h(kHardPtr, styleOf(p).value());
        finish();
    }

    void insert(EntItem& it, const Placed& pl, std::uint64_t block) {
        const AdProps& p = it.ent.props;
        const int cols = int(p.integer(70, 1)), rows = int(p.integer(71, 1));
        // More than one column or row makes it another type of object with four more fields;
        // missing counts are taken as 1.
        const bool minsert = cols > 1 || rows > 1;
        entityStart(it, minsert ? tMinsert : tInsert, pl);
        w_.bd3(p.point(10));
        const double sx = p.real(41, 1), sy = p.real(42, 1), sz = p.real(43, 1);
        if (f_.r2000) {
            // 3 says that all three scales are 1 and nothing follows. Otherwise x is written in
            // full and y and z are coded against it, so a uniform scale of 2 costs little more
            // than one number.
            if (sx == 1 && sy == 1 && sz == 1) {
                w_.bb(3);
            } else {
                w_.bb(0);
                w_.rd(sx);
                w_.dd(sy, sx);
                w_.dd(sz, sx);
            }
        } else {
            w_.bd(sx), w_.bd(sy), w_.bd(sz);
        }
        w_.bd(p.real(50));
        w_.bd3(it.hdr.extrusion);
        // The bit in the data and the three handles after the shared ones must depend on the same
        // value, or a reader would look for handles that are not there.
        const bool attribs = pl.first != 0;
        w_.b(attribs);
        if (minsert) {
            w_.bs(cols), w_.bs(rows);
            w_.bd(p.real(44)), w_.bd(p.real(45));
        }
        entityHandles(it, pl, block);
        w_.h(kHardPtr, p.handle(2).value());
        if (attribs) {
            w_.h(kSoftPtr, pl.first);
            w_.h(kSoftPtr, pl.last);
            w_.h(kHardOwner, pl.seqend);
        }
        finish();
    }

    // The flags decide between four types of object, each with its own fields. Vertices are not
    // written here but as objects after this one, and the handles at the end lead to the first,
    // the last and the closing one. They are null for a polyline without vertices.
    void polyline(EntItem& it, const Placed& pl, std::uint64_t block) {
        const AdProps& p = it.ent.props;
        const long flags = long(p.integer(70));
        if (flags & 8) {
            entityStart(it, tPolyline3d, pl);
            w_.rc(unsigned(p.integer(75)));
            w_.rc(unsigned(flags & 0xFF));
        } else if (flags & 16) {
            entityStart(it, tPolylineMesh, pl);
            w_.bs(std::int32_t(flags));
            w_.bs(std::int32_t(p.integer(75)));
            for (int c : {71, 72, 73, 74}) w_.bs(std::int32_t(p.integer(c)));
        } else if (flags & 64) {
            entityStart(it, tPolylinePface, pl);
            w_.bs(std::int32_t(p.integer(71)));
            w_.bs(std::int32_t(p.integer(72)));
        } else {
            entityStart(it, tPolyline2d, pl);
            w_.bs(std::int32_t(flags));
            w_.bs(std::int32_t(p.integer(75)));
            w_.bd(p.real(40));
            w_.bd(p.real(41));
            w_.bt(it.hdr.thickness);
            w_.bd(p.point(10).z);
            w_.be(it.hdr.extrusion);
        }
        entityHandles(it, pl, block);
        w_.h(kSoftPtr, pl.first);
        w_.h(kSoftPtr, pl.last);
        w_.h(kHardOwner, pl.seqend);
        finish();
    }

    void vertex(EntItem& it, const Placed& pl, std::uint64_t block) {
        const AdProps& p = it.ent.props;
        const long flags = long(p.integer(70));
        int type = pl.vertexType ? pl.vertexType : tVertex2d;
        // In a polyface sequence the vertices with bit 64 are points and the rest are faces. A
        // face gets its own type and holds four indexes and no position.
        if (type == tVertexPface && !(flags & 64)) type = tVertexFace;
        entityStart(it, type, pl);
        switch (type) {
            case tVertexFace:
                for (int c : {71, 72, 73, 74}) w_.bs(std::int32_t(p.integer(c)));
                break;
            case tVertex2d: {
                w_.rc(unsigned(flags & 0xFF));
                w_.bd3(p.point(10));
                const double sw = p.real(40), ew = p.real(41);
                w_.bd(sw);
                w_.bd(ew);
                w_.bd(p.real(42));
                w_.bd(p.real(50));
                break;
            }
            default:
                w_.rc(unsigned(flags & 0xFF));
                w_.bd3(p.point(10));
                break;
        }
        entityHandles(it, pl, block);
        finish();
    }

    // The fields up to the group 12 point are the same for all dimension types; the rest depend on
    // the type that dimensionType reads from the flags.
    void dimension(EntItem& it, const Placed& pl, std::uint64_t block) {
        const AdProps& p = it.ent.props;
        const long flags = long(p.integer(70));
        const int type = dimensionType(flags);
        entityStart(it, type, pl);
        const AdPoint mid = p.point(11);
        w_.bd3(it.hdr.extrusion);
        w_.rd2(mid);
        w_.bd(mid.z);
        // Bit 128 goes in turned round, as the file's lowest bit, and bit 32 becomes bit 2. Flags
        // of 0 write 1, 32 writes 3 and 160 writes 2.
        w_.rc(((flags & 128) ? 0 : 1) | ((flags & 32) ? 2 : 0));
        w_.tv(p.text(1));
        w_.bd(p.real(53));
        w_.bd(p.real(51));
        w_.bd3({1, 1, 1});
        w_.bd(0);
        if (f_.r2000) {
            w_.bs(std::int32_t(p.integer(71, 5)));
            w_.bs(std::int32_t(p.integer(72, 1)));
            w_.bd(p.real(41, 1));
            w_.bd(p.real(42));
        }
        w_.rd2(p.point(12));
        // The types hold the same points in different orders, for example 13, 14, 10 for a linear
        // dimension but 10, 13, 14, 15 for a three-point angle. A reader knows them by position
        // alone, so the order within a case must stay.
        switch (type) {
            case tDimOrdinate:
                w_.bd3(p.point(10)), w_.bd3(p.point(13)), w_.bd3(p.point(14));
                w_.rc((flags & 64) ? 1 : 0);
                break;
            case tDimLinear:
                w_.bd3(p.point(13)), w_.bd3(p.point(14)), w_.bd3(p.point(10));
                w_.bd(p.real(52)), w_.bd(p.real(50));
                break;
            case tDimAligned:
                w_.bd3(p.point(13)), w_.bd3(p.point(14)), w_.bd3(p.point(10));
                w_.bd(p.real(52));
                break;
            case tDimAng3pt:
                w_.bd3(p.point(10)), w_.bd3(p.point(13)), w_.bd3(p.point(14)), w_.bd3(p.point(15));
                break;
            case tDimAng2ln:
                w_.rd2(p.point(16));
                w_.bd3(p.point(13)), w_.bd3(p.point(14)), w_.bd3(p.point(15)), w_.bd3(p.point(10));
                break;
            case tDimRadius:
                w_.bd3(p.point(10)), w_.bd3(p.point(15)), w_.bd(p.real(40));
                break;
            case tDimDiameter:
                w_.bd3(p.point(15)), w_.bd3(p.point(10)), w_.bd(p.real(40));
                break;
            default:
                break;
        }
        entityHandles(it, pl, block);
        w_.h(kHardPtr, dimstyleOf(p));
        w_.h(kHardPtr, p.handle(2).value());
        finish();
    }

    void viewport(EntItem& it, const Placed& pl, std::uint64_t block) {
        const AdProps& p = it.ent.props;
        // Before release 2000 the view is extended data of the application ACAD.
        std::vector<AdXdata> view;
        AdTableRec* acad = d_.table(kTblAppid).find("ACAD");
        if (!f_.r2000 && acad) {
            // Must be set before entityStart, which reaches eed through begin: that is where the
            // extra group is written and the pointer cleared. The vector is a local declared
            // above, so it is still there at that point. Without an ACAD application there is no
            // handle to file the data under, and none is added.
            view = mviewData(it);
            extra_ = &view;
            extraApp_ = acad->handle.value();
        }
        entityStart(it, tViewport, pl);
        w_.bd3(p.point(10));
        w_.bd(p.real(40));
        w_.bd(p.real(41));
        // Read once and used twice, as the count in the data and as the handles after the shared
        // ones.
        const std::vector<std::uint64_t> frozen = handlesOf(it.ent.blob[0]);
        if (f_.r2000) {
            w_.bd3(p.point(17));
            w_.bd3(p.point(16, {0, 0, 1}));
            w_.bd(p.real(51));
            // When group 45 is missing the height from group 41 is used, and 1 when that is
            // missing too.
            w_.bd(p.real(45, p.real(41, 1)));
            w_.bd(p.real(42, 50));
            w_.bd(p.real(43));
            w_.bd(p.real(44));
            w_.bd(p.real(50));
            w_.rd2(p.point(12));
            w_.rd2(p.point(13));
            w_.rd2(p.point(14, {1, 1, 0}));
            w_.rd2(p.point(15, {1, 1, 0}));
            w_.bs(std::int32_t(p.integer(72, 100)));
            w_.bl(std::int32_t(frozen.size()));
            w_.bl(std::int32_t(p.integer(90)));
            w_.tv(p.text(1));
            w_.rc(unsigned(p.integer(281)));
            w_.b(p.integer(74) != 0);
            w_.b(p.integer(71) != 0);
            w_.bd3(p.point(110));
            w_.bd3(p.point(111, {1, 0, 0}));
            w_.bd3(p.point(112, {0, 1, 0}));
            w_.bd(p.real(146));
            w_.bs(std::int32_t(p.integer(79)));
        }
        entityHandles(it, pl, block);
        if (f_.r2000) {
            for (std::uint64_t h : frozen) w_.h(kHardPtr, h);
            w_.h(kHardPtr, p.handle(340).value());
            w_.h(kHardPtr, 0);
            w_.h(kHardPtr, p.handle(345).value());
            w_.h(kHardPtr, p.handle(346).value());
        } else {
            w_.h(kHardPtr, 0);
        }
        finish();
    }

    // Unpacks the blob, which holds the knots, then the control points with a weight after each if
    // the curve is rational, then the fit points. Handles and finish are left to entity.
    void spline(EntItem& it, const Placed& pl) {
        const AdProps& p = it.ent.props;
        entityStart(it, tSpline, pl);
        const long flags = long(p.integer(70));
        const auto nk = p.integer(72), nc = p.integer(73), nf = p.integer(74);
        const bool rational = flags & 4;
        std::vector<double> knots;
        std::vector<std::pair<AdPoint, double>> ctrl;
        std::vector<AdPoint> fit;
        if (AdBlob b = it.ent.blob[0]) {
            std::size_t pos = 0;
            BlobIn in(b->bytes, pos);
            double v;
            // The groups give the counts to expect, but a blob that ends early ends the loops.
            // What is written later are the sizes of the lists, so the counts in the file match
            // what follows them.
            for (std::int64_t i = 0; i < nk && in.f64(v); ++i) knots.push_back(v);
            for (std::int64_t i = 0; i < nc; ++i) {
                AdPoint q;
                double wt = 1;
                if (!in.pt(q)) break;
                // A control point whose weight is missing is dropped along with the rest.
                if (rational && !in.f64(wt)) break;
                ctrl.push_back({q, wt});
            }
            AdPoint q;
            for (std::int64_t i = 0; i < nf && in.pt(q); ++i) fit.push_back(q);
        }
        // The file holds one form or the other. Fit points are used only when there are no control
        // points; a curve that has both is written by its control points alone.
        const bool byFit = ctrl.empty() && !fit.empty();
        w_.bl(byFit ? 2 : 1);
        w_.bl(std::int32_t(p.integer(71, 3)));
        if (byFit) {
            w_.bd(p.real(44, 1e-10));
            w_.bd3(p.point(12));
            w_.bd3(p.point(13));
            w_.bl(std::int32_t(fit.size()));
            for (const AdPoint& q : fit) w_.bd3(q);
        } else {
            w_.b(rational);
            w_.b(flags & 1);
            w_.b((flags & 2) != 0);
            w_.bd(p.real(42, 1e-10));
            w_.bd(p.real(43, 1e-10));
            w_.bl(std::int32_t(knots.size()));
            w_.bl(std::int32_t(ctrl.size()));
            // The same bit again, now announcing that a weight follows each control point.
            w_.b(rational);
            for (double k : knots) w_.bd(k);
            for (const auto& [q, wt] : ctrl) {
                w_.bd3(q);
                if (rational) w_.bd(wt);
            }
        }
    }

    // Writes the solid's text, stored as separate lines, as one block with each line ended by a
    // newline. An empty text is marked by the first bit, and then only the two closing bits
    // follow.
    void modeler(const EntItem& it) {
        std::string sat;
        if (AdBlob b = it.ent.blob[0]) {
            std::size_t pos = 0;
            BlobIn in(b->bytes, pos);
            std::string line;
            while (in.str(line)) sat += line + "\n";
        }
        w_.b(sat.empty());
        if (!sat.empty()) {
            w_.b(false);
            w_.bs(1);
            for (char& c : sat) {
                const auto u = static_cast<unsigned char>(c);
                // The file keeps this text in a coded form. Printable characters are mirrored: A,
                // 65, becomes 159 - 65 = 94. Applying it again gives 65 back. Spaces and newlines
                // are left alone, and the length does not change.
                if (u > 32) c = static_cast<char>(159 - u);
            }
            w_.bl(std::int32_t(sat.size()));
            for (char c : sat) w_.rc(static_cast<unsigned char>(c));
            // The text is stored as blocks with a length in front; a length of 0 ends them.
            w_.bl(0);
        }
        w_.b(false);
        w_.b(false);
    }

    void lwpolyline(EntItem& it, const Placed& pl, std::uint64_t block) {
        const AdProps& p = it.ent.props;
        const long kf = it.ent.kitflags;
        struct V {
            double x, y, bulge, sw, ew;
        };
        std::vector<V> vs;
        if (AdBlob b = it.ent.blob[0]) {
            std::size_t pos = 0;
            BlobIn in(b->bytes, pos);
            for (long i = 0; i < it.ent.count; ++i) {
                V v{};
                // A vertex whose position cannot be read ends the list, so a short blob gives
                // fewer vertices than the entity's count says.
                if (!in.f64(v.x) || !in.f64(v.y)) break;
                if (kf & kLwplBulges) in.f64(v.bulge);
                if (kf & kLwplWidths) in.f64(v.sw) && in.f64(v.ew);
                vs.push_back(v);
            }
        }
        if (vs.empty()) {
            // Readers take a count of none for a damaged entity.
            setError(kErrBadArgument, "LWPOLYLINE " + handleText(it.hdr.handle.value()) +
                                          " has no vertices: a DWG file cannot hold it");
            // This fails the whole file and does not just leave the entity out. It comes before
            // entityStart, so no half-written object is left behind.
            f_.failed = true;
            return;
        }
        // Release 2000 has a fixed number for this type. Older files know it as a class, whose
        // number is given by the file's class list.
        entityStart(it, f_.r2000 ? tLwpolyline : f_.typeOfClass("LWPOLYLINE"), pl);
        const double elev = p.real(38);
        int flags = 0;
        // The flags tell a reader which fields follow, so the tests below use them and not the
        // sources. A closed polyline with bulges has 512 + 16 = 528: no width, height, thickness
        // or direction is written, but a count of bulges and the bulges are.
        if (kf & kLwplConstWidth) flags |= 4;
        if (elev != 0) flags |= 8;
        if (it.hdr.thickness != 0) flags |= 2;
        if (it.hdr.flags & kEntExtruded) flags |= 1;
        if (kf & kLwplBulges) flags |= 16;
        if (kf & kLwplWidths) flags |= 32;
        if (kf & kLwplClosed) flags |= 512;
        if (kf & kLwplPlinegen) flags |= 256;
        w_.bs(flags);
        if (flags & 4) w_.bd(p.real(43));
        if (flags & 8) w_.bd(elev);
        if (flags & 2) w_.bd(it.hdr.thickness);
        if (flags & 1) w_.bd3(it.hdr.extrusion);
        // All counts come first and all lists after them. Bulges and widths are kept for each
        // vertex, so their counts equal that of the vertices.
        w_.bl(std::int32_t(vs.size()));
        if (flags & 16) w_.bl(std::int32_t(vs.size()));
        if (flags & 32) w_.bl(std::int32_t(vs.size()));
        for (std::size_t i = 0; i < vs.size(); ++i) {
            // Release 2000 writes the first vertex in full and codes each later one against the
            // one before. Older files have them all in full.
            if (!f_.r2000 || i == 0) {
                w_.rd(vs[i].x), w_.rd(vs[i].y);
            } else {
                w_.dd(vs[i].x, vs[i - 1].x), w_.dd(vs[i].y, vs[i - 1].y);
            }
        }
        if (flags & 16)
            for (const V& v : vs) w_.bd(v.bulge);
        if (flags & 32)
            for (const V& v : vs) w_.bd(v.sw), w_.bd(v.ew);
        entityHandles(it, pl, block);
        finish();
    }

    void hatch(EntItem& it, const Placed& pl, std::uint64_t block) {
        const AdProps& p = it.ent.props;
        entityStart(it, f_.r2000 ? tHatch : f_.typeOfClass("HATCH"), pl);
        auto blob = [&](int which) -> const std::vector<unsigned char>& {
            static const std::vector<unsigned char> none;
            AdBlob b = it.ent.blob[std::size_t(which)];
            return b ? b->bytes : none;
        };
        // Each blob is read through its own position, so the paths, pattern lines and seeds
        // advance independently. Nothing is skipped back over: each value is read in stored order
        // and written straight on.
        std::size_t pp = 0, pls = 0, ps = 0;
        BlobIn paths(blob(kHatchPaths), pp), lines(blob(kHatchLines), pls), seeds(blob(kHatchSeeds), ps);
        const bool solid = p.integer(70) != 0;
        w_.bd(p.point(10).z);
        w_.bd3(it.hdr.extrusion);
        w_.tv(p.text(2));
        w_.b(solid);
        w_.b(p.integer(71) != 0);
        // Without the blob the count is 0, whatever the group says; otherwise the file would
        // promise paths that have no data. Pattern lines and seeds are treated the same way.
        const auto npaths = it.ent.blob[kHatchPaths] ? p.integer(91) : 0;
        w_.bl(std::int32_t(npaths));
        bool derived = false;
        for (std::int64_t i = 0; i < npaths; ++i) {
            std::int32_t flags = 0, count = 0;
            paths.i32(flags);
            // One path with this bit is enough for the value of group 47 to be written after the
            // pattern, so it is remembered across the loop.
            if (flags & 4) derived = true;
            w_.bl(flags);
            // The bit chooses between two layouts: a polyline with one list of vertices, or a list
            // of edges that each begin with their type. The two bits in front of a polyline's
            // count say whether it has bulges and whether it is closed.
            if (flags & 2) {
                std::int16_t bulge = 0, closed = 0;
                paths.i16(bulge), paths.i16(closed), paths.i32(count);
                w_.b(bulge != 0);
                w_.b(closed != 0);
                w_.bl(count);
                for (std::int32_t k = 0; k < count; ++k) {
                    double x = 0, y = 0, b = 0;
                    paths.f64(x), paths.f64(y);
                    w_.rd(x), w_.rd(y);
                    if (bulge) paths.f64(b), w_.bd(b);
                }
            } else {
                paths.i32(count);
                w_.bl(count);
                for (std::int32_t k = 0; k < count; ++k) {
                    unsigned char type = 0;
                    paths.u8(type);
                    w_.rc(type);
                    double v[8] = {};
                    std::int16_t ccw = 1;
                    // The number of values depends on the edge type: 4 for type 1, 5 and a
                    // direction for type 2, 7 and a direction for type 3. Coordinate pairs are
                    // written as plain doubles and the other values in the short form, so reading
                    // and writing are grouped differently.
                    switch (type) {
                        case 1:
                            for (int j = 0; j < 4; ++j) paths.f64(v[j]);
                            for (int j = 0; j < 4; ++j) w_.rd(v[j]);
                            break;
                        case 2:
                            for (int j = 0; j < 5; ++j) paths.f64(v[j]);
                            paths.i16(ccw);
                            w_.rd(v[0]), w_.rd(v[1]);
                            w_.bd(v[2]), w_.bd(v[3]), w_.bd(v[4]);
                            w_.b(ccw != 0);
                            break;
                        case 3:
                            for (int j = 0; j < 7; ++j) paths.f64(v[j]);
                            paths.i16(ccw);
                            for (int j = 0; j < 4; ++j) w_.rd(v[j]);
                            w_.bd(v[4]), w_.bd(v[5]), w_.bd(v[6]);
                            w_.b(ccw != 0);
                            break;
                        case 4: {
                            std::int32_t degree = 0, nk = 0, nc = 0;
                            std::int16_t rational = 0, periodic = 0;
                            paths.i32(degree), paths.i16(rational), paths.i16(periodic);
                            paths.i32(nk), paths.i32(nc);
                            w_.bl(degree);
                            w_.b(rational != 0);
                            w_.b(periodic != 0);
                            w_.bl(nk);
                            w_.bl(nc);
                            double x = 0, y = 0, wt = 0;
                            // Each value is read and written in turn, knots first and then points,
                            // with a weight after each point only if the curve is rational.
                            for (std::int32_t j = 0; j < nk; ++j) paths.f64(x), w_.bd(x);
                            for (std::int32_t j = 0; j < nc; ++j) {
                                paths.f64(x), paths.f64(y);
                                w_.rd(x), w_.rd(y);
                                if (rational) paths.f64(wt), w_.bd(wt);
                            }
                            break;
                        }
                        default:
                            break;
                    }
                }
            }
            std::int32_t nobj = 0;
            // Just the number of source objects of this path. Their handles are not here but
            // together in the handle stream, all paths in a row, so the counts are what divides
            // them.
            paths.i32(nobj);
            w_.bl(nobj);
        }
        w_.bs(std::int32_t(p.integer(75)));
        w_.bs(std::int32_t(p.integer(76, 1)));
        // A solid fill has no angle, scale or pattern lines in the file, so these fields are left
        // out entirely.
        if (!solid) {
            w_.bd(p.real(52));
            w_.bd(p.real(41, 1));
            w_.b(p.integer(77) != 0);
            const auto nlines = it.ent.blob[kHatchLines] ? p.integer(78) : 0;
            w_.bs(std::int32_t(nlines));
            for (std::int64_t i = 0; i < nlines; ++i) {
                double v[5] = {};
                std::int16_t dashes = 0;
                // Each pattern line is five numbers, a count and that many dashes.
                for (double& x : v) lines.f64(x);
                lines.i16(dashes);
                w_.bd(v[0]);
                w_.bd(v[1]), w_.bd(v[2]);
                w_.bd(v[3]), w_.bd(v[4]);
                w_.bs(dashes);
                for (std::int16_t k = 0; k < dashes; ++k) {
                    double dash = 0;
                    lines.f64(dash);
                    w_.bd(dash);
                }
            }
        }
        if (derived) w_.bd(p.real(47));
        const auto nseeds = it.ent.blob[kHatchSeeds] ? p.integer(98) : 0;
        w_.bl(std::int32_t(nseeds));
        for (std::int64_t i = 0; i < nseeds; ++i) {
            double x = 0, y = 0;
            seeds.f64(x), seeds.f64(y);
            w_.rd(x), w_.rd(y);
        }
        entityHandles(it, pl, block);
        // The source objects of all paths, in path order; a reader shares them out by the counts
        // written with the paths.
        for (std::uint64_t h : handlesOf(it.ent.blob[kHatchObjects])) w_.h(kSoftPtr, h);
        finish();
    }

    // ---- objects

    void object(ObjItem& o) {
        const AdObjHdr& h = o.hdr;
        const AdProps& p = o.obj.props;
        // Class kinds are told by their DXF name, since their numbers vary between drawings. For
        // fixed kinds the name stays empty and the number decides.
        const KindName* kn = h.objtype >= kFirstClassKind ? d_.kind(h.objtype) : nullptr;
        const std::string_view cls = kn ? std::string_view(kn->cls.dxfname) : std::string_view();
        // A dictionary with a default entry is written like a plain one, but under its class
        // number and with one more handle at the end.
        const bool wdflt = cls == "ACDBDICTIONARYWDFLT";
        if (h.objtype == kObjDictionary || wdflt) {
            begin(wdflt ? f_.typeOfClass(cls) : tDictionary, h.handle.value(), h.xdata);
            objectStart(long(handlesOf(h.reactors).size()));
            std::vector<std::pair<std::string, std::uint64_t>> items;
            if (AdBlob b = o.obj.blob[0]) {
                std::size_t pos = 0;
                BlobIn in(b->bytes, pos);
                std::string n;
                std::uint64_t eh;
                // An entry that leads to an object the file will not have is dropped, so that no
                // name points at nothing. The list is gathered first because its count comes
                // before the names.
                while (in.str(n) && in.handle(eh))
                    if (written(eh)) items.emplace_back(n, eh);
            }
            w_.bl(std::int32_t(items.size()));
            if (f_.r2000) w_.bs(std::int32_t(p.integer(281, 1)));
            if (!f_.r13) w_.rc(unsigned(p.integer(280)));
            // Names go in the data and handles in the handle stream, both from the same list: a
            // reader pairs them by position.
            for (const auto& [n, eh] : items) w_.tv(n);
            endData();
            objectHandles(h.owner.value(), h.reactors, h.xdict);
            for (const auto& [n, eh] : items) w_.h(kSoftOwner, eh);
            if (wdflt) w_.h(kHardPtr, p.handle(340).value());
            finish();
        } else if (cls == "ACDBPLACEHOLDER") {
            // An object with no data of its own: only the shared frame, owner and reactors.
            begin(f_.typeOfClass(cls), h.handle.value(), h.xdata);
            objectStart(long(handlesOf(h.reactors).size()));
            endData();
            objectHandles(h.owner.value(), h.reactors, h.xdict);
            finish();
        } else if (cls == "LAYOUT") {
            layout(o, f_.typeOfClass(cls));
        } else if (h.objtype == kObjMlinestyle) {
            begin(tMlinestyle, h.handle.value(), h.xdata);
            objectStart(long(handlesOf(h.reactors).size()));
            w_.tv(p.text(2));
            w_.tv(p.text(3));
            w_.bs(std::int32_t(p.integer(70)));
            w_.cmc(int(p.integer(62, 256)));
            w_.bd(p.real(51, kPi / 2));
            w_.bd(p.real(52, kPi / 2));
            std::vector<AdMlstyleSeg> segs;
            if (AdBlob b = o.obj.blob[0]) {
                std::size_t pos = 0;
                BlobIn in(b->bytes, pos);
                AdMlstyleSeg s;
                while (in.i16(s.color) && in.i16(s.ltindex) && in.f64(s.offset)) segs.push_back(s);
            }
            // The count is one byte, so further elements are cut from the list before it is
            // written.
            if (segs.size() > 255) segs.resize(255);
            w_.rc(unsigned(segs.size()));
            for (const auto& s : segs) {
                w_.bd(s.offset);
                w_.cmc(s.color);
                w_.bs(s.ltindex);
            }
            endData();
            objectHandles(h.owner.value(), h.reactors, h.xdict);
            finish();
        } else if (h.objtype == kObjGroup) {
            begin(tGroup, h.handle.value(), h.xdata);
            objectStart(long(handlesOf(h.reactors).size()));
            // The count goes in the data and the members after the shared handles, in the order
            // the group lists them, which they keep.
            const auto members = handlesOf(o.obj.blob[0]);
            w_.tv(p.text(300));
            w_.bs(std::int32_t(p.integer(70)));
            w_.bs(std::int32_t(p.integer(71, 1)));
            w_.bl(std::int32_t(members.size()));
            endData();
            objectHandles(h.owner.value(), h.reactors, h.xdict);
            for (std::uint64_t m : members) w_.h(kHardPtr, m);
            finish();
        }
        // Other objects (kept as a file gave them) have no DWG form here.
    }

    // Whether the object of that handle is in the file. Layouts, plot styles and their
    // dictionaries came with release 2000.
    bool written(std::uint64_t h) {
        ObjItem* o = d_.object(AdHandle::of(h));
        if (!o) return true;  // not an object: an entry or entity, written with the rest
        return writtenObject(*o);
    }
    // Objects that only release 2000 has, which an older file goes without: no loss.
    bool releaseStructure(const ObjItem& o) const {
        if (f_.r2000) return false;
        const AdHandle h = o.hdr.handle;
        // The two dictionaries are plain ones by kind, so they can be known only by their handles;
        // the classes below are known by name.
        if (h == d_.shadow[kShadowLayouts] || h == d_.shadow[kShadowPlotstyles]) return true;
        const KindName* kn = d_.kind(o.hdr.objtype);
        return kn && (kn->cls.dxfname == "ACDBDICTIONARYWDFLT" || kn->cls.dxfname == "ACDBPLACEHOLDER" ||
                      kn->cls.dxfname == "LAYOUT");
    }
    bool writtenObject(const ObjItem& o) {
        const AdHandle h = o.hdr.handle;
        // This must come before the test for dictionaries below, which would otherwise accept
        // these two in an older file.
        if (!f_.r2000 && (h == d_.shadow[kShadowLayouts] || h == d_.shadow[kShadowPlotstyles]))
            return false;
        if (o.hdr.objtype == kObjDictionary || o.hdr.objtype == kObjMlinestyle ||
            o.hdr.objtype == kObjGroup)
            return true;
        const KindName* kn = d_.kind(o.hdr.objtype);
        if (!kn || !f_.r2000) return false;
        // The names have to match the branches of object: a class accepted here without a branch
        // there would be neither written nor reported.
        return kn->cls.dxfname == "ACDBDICTIONARYWDFLT" || kn->cls.dxfname == "ACDBPLACEHOLDER" ||
               kn->cls.dxfname == "LAYOUT";
    }

    // Writes a layout, which is plot settings followed by the layout's own values. The two parts
    // use some of the same group codes, so they are split at the class markers first and then read
    // by code from separate sets.
    void layout(const ObjItem& o, int type) {
        const AdObjHdr& h = o.hdr;
        // The plot settings come first, the layout's own groups after its marker.
        AdProps plot, own;
        bool inOwn = false;
        for (const auto& q : o.obj.props.items) {
            if (q.code == 100) {
                // Group 1 ahead of the AcDbLayout marker ends up in plot and the one after it in
                // own, which is how both can be read below. Any other marker turns back to plot.
                inOwn = q.s == "AcDbLayout";
                continue;
            }
            (inOwn ? own : plot).items.push_back(q);
        }
        begin(type, h.handle.value(), h.xdata);
        objectStart(long(handlesOf(h.reactors).size()));
        w_.tv(plot.text(1));
        w_.tv(plot.text(2));
        w_.bs(std::int32_t(plot.integer(70)));
        for (int c : {40, 41, 42, 43, 44, 45}) w_.bd(plot.real(c));
        w_.tv(plot.text(4));
        w_.bd(plot.real(46)), w_.bd(plot.real(47));
        w_.bs(std::int32_t(plot.integer(72)));
        w_.bs(std::int32_t(plot.integer(73)));
        w_.bs(std::int32_t(plot.integer(74)));
        w_.bd(plot.real(48)), w_.bd(plot.real(49));
        w_.bd(plot.real(140)), w_.bd(plot.real(141));
        w_.tv(plot.text(6));
        w_.bd(plot.real(142, 1));
        w_.bd(plot.real(143, 1));
        w_.tv(plot.text(7));
        w_.bs(std::int32_t(plot.integer(75)));
        w_.bd(plot.real(147, 1));
        w_.bd(plot.real(148)), w_.bd(plot.real(149));
        w_.tv(own.text(1));
        w_.bs(std::int32_t(own.integer(71)));
        w_.bs(std::int32_t(own.integer(70, 1)));
        w_.bd3(own.point(12));
        w_.rd2(own.point(10));
        w_.rd2(own.point(11));
        w_.bd3(own.point(13));
        w_.bd3(own.point(16, {1, 0, 0}));
        w_.bd3(own.point(17, {0, 1, 0}));
        w_.bd(own.real(146));
        w_.bs(std::int32_t(own.integer(76)));
        w_.bd3(own.point(14));
        w_.bd3(own.point(15));
        endData();
        objectHandles(h.owner.value(), h.reactors, h.xdict);
        // These four handles follow the shared ones and are told apart by their order, so a null
        // one still takes its place.
        w_.h(kSoftPtr, own.handle(330).value());
        w_.h(kSoftPtr, own.handle(331).value());
        w_.h(kHardPtr, own.handle(346).value());
        w_.h(kHardPtr, own.handle(345).value());
        finish();
    }

    // The drawing and the bit writer below belong to this same file object, so f must outlive the
    // writer and nothing else may use its bit writer while objects are written.
    DwgFile& f_;
    Drawing& d_;
    BitWriter& w_;
    // The bit position of the current object's size field, set by begin, objectStart or
    // entityStart according to the release, and used by endData.
    std::size_t sizeAt_ = 0;
    std::uint64_t handle_ = 0;
    std::uint64_t model_ = 0, paper_ = 0;
    // mode_ holds for a whole entity list; entMode_ is what the current entity was marked with,
    // which differs for the parts of a sequence.
    int mode_ = 0, entMode_ = 0;
    std::uint64_t ltypeRef_ = 0;
    std::vector<std::uint64_t> reactors_;
    std::array<bool, 64> fixed_{};  // the fixed kinds, by number
    int lwpolyline_ = 0, hatch_ = 0;  // the drawing's numbers of these class kinds
    std::uint64_t layerAsked_ = 0, layerGiven_ = 0;
    const std::vector<AdXdata>* extra_ = nullptr;  // a group of extended data added to the next
    std::uint64_t extraApp_ = 0;
};

}  // namespace

// Nothing is returned: the objects, their map, the names of what was left out or cut, and the
// failed mark are all left in f, and a failure does not stop the run.
void writeObjects(DwgFile& f) {
    Objects(f).run();
}

}  // namespace kit
