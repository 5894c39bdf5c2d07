// Reading a DWG file of release 13, 14 or 2000: the file header and its section locators, the
// header variables, the classes and the object map; each object is looked at once to learn what
// it is and where it belongs, then the drawing's items are written as tags in the order of a DXF
// file (header, classes, tables, blocks, entities, objects). Every address, size and count is
// held against the file's own size; a part whose CRC does not match is read as it is and named
// in the notice.
#include "kit/dwgread.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "kit/bitwriter.h"
#include "kit/codec.h"
#include "kit/dwgreader.h"

namespace kit {
namespace dwgr {
namespace {

using Sentinel = std::array<unsigned char, 16>;
// framed() compares these sixteen bytes with the ones at the address the header section's locator
// gives; a single differing byte makes run() refuse the file.
constexpr Sentinel kHeaderBegin = {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
                                   0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
constexpr Sentinel kClassesBegin = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                    0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};

// Built byte by byte, so neither the host's byte order nor the alignment of p matters. Four bytes
// must be readable at p; the callers check that against the file or section size first.
std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

std::string hex(std::uint64_t h) {
    return handleText(h);
}

// A header variable as the file gives it, written once the tables' names are known.
struct HVar {
    // The kind says which member holds the value: Num and Date use x, Pt uses p and flat, Text
    // uses s, Ref and Seed use h. A Ref is turned into a name when it is written, while a Seed is
    // written as the handle itself.
    enum Kind : char { Num, Pt, Text, Ref, Date, Seed };
    HVar(std::string_view n, Kind k) : name(n), kind(k) {}
    // This is a view and not a copy, so the characters must outlive the list of variables: a
    // string literal or the name of a HeaderRow will do, a string built on the spot will not.
    std::string_view name;
    Kind kind;
    double x = 0;
    AdPoint p;
    std::string s;
    std::uint64_t h = 0;
    bool flat = false;  // a point of two coordinates
};

}  // namespace

// Turns a stored lineweight index into the weight itself: 5 gives 18 and 23 gives 211, while 29,
// 30 and 31 give the special values -1, -2 and -3. An entity passes a whole byte, so an index of
// 32 or more can come in too; it ends at the last line as 0.
int lineweightOf(unsigned index) {
    static constexpr int kWeights[] = {0,  5,  9,  13, 15,  18,  20,  25,  30,  35,  40, 50,
                                       53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    if (index < 24) return kWeights[index];
    if (index == 29) return -1;
    if (index == 30) return -2;
    if (index == 31) return -3;
    return 0;  // 24 to 28 name no weight: read as LibreDWG reads them
}

// The bytes of the file are viewed and not copied, so they must outlive the Reader. The version is
// 5, 6 or 7, as dwgTags() maps it: 5 sets r13_, 7 sets r2000_, and 6 leaves both false.
Reader::Reader(std::string_view name, std::string_view file, int version)
    : name_(name),
      file_(reinterpret_cast<const unsigned char*>(file.data()), file.size()),
      version_(version),
      r2000_(version >= 7),
      r13_(version == 5),
      w_(true, true, 0) {}

// Binary search, which is right only once run() has sorted objs_ by handle and removed the
// repeats. The pointer leads into objs_ and holds as long as that vector does not change. An
// object whose frame was unusable is still found, with a type of 0 and no bytes, so callers have
// to check the type.
const Obj* Reader::find(std::uint64_t h) const {
    if (h == 0) return nullptr;
    auto it = std::lower_bound(objs_.begin(), objs_.end(), h,
                               [](const Obj& o, std::uint64_t v) { return o.handle < v; });
    return it != objs_.end() && it->handle == h ? &*it : nullptr;
}

// Counts the damaged objects but keeps just the handle of the first, which is what the notice at
// the end of run() names.
void Reader::bad(const Obj& o) {
    if (badObjects_++ == 0) firstBadObject_ = o.handle;
}

// Types from 500 up index the classes: 503 is classes_[3]. The result is empty for a lower type,
// for one past the last class, and for a gap in the numbering, where a default Class stands.
std::string_view Reader::className(int type) const {
    if (type < 500 || std::size_t(type - 500) >= classes_.size()) return {};
    return classes_[std::size_t(type - 500)].dxfname;
}
bool Reader::classEntity(int type) const {
    return type >= 500 && std::size_t(type - 500) < classes_.size() &&
           classes_[std::size_t(type - 500)].entity;
}
// The reverse of className(): a linear search that returns 500 plus the index of the first class
// of that name, or -1 when the file declares none.
int Reader::classType(std::string_view dxfname) const {
    for (std::size_t i = 0; i < classes_.size(); ++i)
        if (classes_[i].dxfname == dxfname) return 500 + int(i);
    return -1;
}

// Opens an object: its common part, entity or not, and the common handles.
bool Reader::open(const Obj& o, Open& op) {
    // The bytes run from just after the object's size words to just before its CRC; run() has set
    // data and bytes so before any object is opened.
    const std::span<const unsigned char> bytes = file_.subspan(o.data, o.bytes);
    // An Open that is used again must not keep the reactors, extended data or handles of the
    // object before.
    op = Open{};
    op.d = BitReader(bytes);
    op.d.r2000 = r2000_;
    BitReader& d = op.d;
    // The handles start at the bit the object's size in bits gives: at its start in release
    // 2000, after the extended data (and an entity's graphics) before.
    auto handlesAt = [&](std::uint32_t bit) {
        // Two readers work on the same bytes: hs starts at the given bit and reads the handles,
        // while d is limited to end there, so that data fields cannot run on into the handles.
        op.hs = BitReader(bytes, bit);
        op.hs.r2000 = r2000_;
        d.limit(bit);
    };
    op.type = d.bs();
    // In release 2000 the bit size comes straight after the type, before the object's own handle.
    // Releases 13 and 14 have it further on, so each of the two branches below reads it at its own
    // place.
    if (r2000_) handlesAt(d.rl());
    unsigned code = 0;
    op.handle = d.h(code);
    // Extended data: groups of a size, an application and the size's bytes.
    for (;;) {
        // The size is taken as unsigned, so a group of 40000 bytes does not turn into a negative
        // number. A size of 0 closes the list.
        const std::size_t n = std::uint16_t(d.bs());
        if (n == 0 || d.failed()) break;
        const std::uint64_t app = d.ref(op.handle);
        // Checked before anything is allocated or skipped: n is in bytes and left() in bits, hence
        // the factor of 8.
        if (n * 8 > d.left()) {
            d.fail();
            break;
        }
        const std::size_t at = d.bitPos();
        // On a byte boundary the group can be viewed in place: at bit 80 it starts at byte 10. The
        // reader must then be moved over it by hand, since nothing has been read through d.
        if ((at & 7) == 0) {
            op.eed.emplace_back(app, std::string_view(reinterpret_cast<const char*>(bytes.data()) + at / 8, n));
            d.seek(at + 8 * n);
        } else {
            // Off a byte boundary each byte straddles two bytes of the file, so the group is put
            // together again in a string. The view stored in eed points into that string, so
            // copies has to keep its strings in place for as long as eed is used.
            std::string& s = op.copies.emplace_back(n, '\0');
            for (std::size_t i = 0; i < n; ++i) s[i] = char(d.rc());
            op.eed.emplace_back(app, std::string_view(s));
        }
    }
    if (o.entity) {
        if (d.b()) {  // graphics of a proxy: skipped
            // Held in 64 bits so that the multiplication by 8 cannot wrap for a damaged 32-bit
            // size and slip past the check.
            const std::uint64_t n = d.rl();
            if (n * 8 > d.left()) d.fail(); else d.seek(d.bitPos() + std::size_t(n) * 8);
        }
        if (!r2000_) handlesAt(d.rl());
        // Tells where the entity belongs: 0 means that an owner handle is stored, 1 paper space
        // and 2 model space. run() groups the entities by it.
        op.mode = d.bb();
        const std::int32_t reactors = d.bl();
        if (!r2000_) op.bylayer = d.b();
        op.nolinks = d.b();
        op.color = d.bs();
        op.ltscale = d.bd();
        if (r2000_) {
            op.ltflags = d.bb();
            op.psflags = d.bb();
        }
        op.invisible = d.bs();
        if (r2000_) op.lineweight = lineweightOf(d.rc());
        BitReader& hs = op.hs;
        // The handles have no tags and are known by their order alone: owner if stored, reactors,
        // extension dictionary, then the rest. A handle read when it is absent, or passed over
        // when present, would shift all that follow.
        if (op.mode == 0) op.owner = op.ref();
        // The count comes from the file and may be huge in a damaged object; stopping at the first
        // failed read keeps the loop from running to it. A negative count reads nothing.
        for (std::int32_t i = 0; i < reactors && !hs.failed(); ++i) op.reactors.push_back(op.ref());
        op.xdict = op.ref();
        auto links = [&] {
            if (op.nolinks) {
                // With this bit set no links are stored, and the neighbours are the handles just
                // before and after: entity 0x52 gets 0x51 and 0x53. ordered() in run() later
                // follows next.
                op.prev = op.handle - 1, op.next = op.handle + 1;
            } else {
                op.prev = op.ref();
                op.next = op.ref();
            }
        };
        // The two forms order their handles differently: release 13 and 14 give layer, linetype
        // and links, release 2000 gives links, layer, linetype and plot style.
        if (!r2000_) {
            op.layer = op.ref();
            if (!op.bylayer) op.ltype = op.ref();
            links();
        } else {
            links();
            op.layer = op.ref();
            // Two bits choose the linetype: 3 means a handle is stored, 1 and 2 stand for the
            // header's by-block and continuous linetypes, and 0 means by layer. Just the value 3
            // takes a handle from the stream.
            if (op.ltflags == 3) op.ltype = op.ref();
            if (op.psflags == 3) op.plotstyle = op.ref();
            if (op.ltflags == 1) op.ltype = ltByBlock_;
            if (op.ltflags == 2) op.ltype = ltContinuous_;
            op.bylayer = op.ltflags == 0;
        }
        // A linetype given by the handle of the by-layer entry is brought to 0, the same value as
        // one that is not stored, so later code has a single form to test for.
        if (op.ltype == ltByLayer_) op.ltype = 0;
    } else {
        if (!r2000_) handlesAt(d.rl());
        const std::int32_t reactors = d.bl();
        op.owner = op.ref();
        for (std::int32_t i = 0; i < reactors && !op.hs.failed(); ++i) op.reactors.push_back(op.ref());
        op.xdict = op.ref();
    }
    return op.ok();
}

namespace {

// The header variables in file order; release 13 and 14 hold some that release 2000 does not,
// and the other way round.
class HeaderReader {
  public:
    // Version 5 sets old_ alone, 6 sets old_ and v14_, and 7 sets r2000_ and v14_. The reader and
    // the list are held by reference and must outlive this object.
    HeaderReader(BitReader& r, int version, std::vector<HVar>& out)
        : r_(r), r2000_(version >= 7), old_(version < 7), v14_(version >= 6), out_(out) {}

    // The stream has no names or positions: a value is known just by how many were read before it.
    // Each call below therefore advances the reader by one field, and a call added, dropped or
    // moved shifts everything after it. Failure is not tested here; the caller checks the reader
    // once run() is done.
    void run() {
        // Values that become no variable are still read, to bring the reader to the next field.
        r_.bd(), r_.bd(), r_.bd(), r_.bd();
        r_.tv(), r_.tv(), r_.tv(), r_.tv();
        r_.bl(), r_.bl();
        if (old_) r_.bs();
        h();  // the current viewport's entity header
        B("$DIMASO"), B("$DIMSHO");
        if (old_) B("$DIMSAV");
        for (auto n : {"$PLINEGEN", "$ORTHOMODE", "$REGENMODE", "$FILLMODE", "$QTEXTMODE",
                       "$PSLTSCALE", "$LIMCHECK"})
            B(n);
        if (old_) B("$BLIPMODE");
        for (auto n : {"$USRTIMER", "$SKPOLY", "$ANGDIR", "$SPLFRAME"}) B(n);
        if (old_) B("$ATTREQ"), B("$ATTDIA");
        B("$MIRRTEXT"), B("$WORLDVIEW");
        if (old_) r_.b();
        B("$TILEMODE"), B("$PLIMCHECK"), B("$VISRETAIN");
        if (old_) B("$DELOBJ");
        B("$DISPSILH"), B("$PELLIPSE");
        BS("$PROXYGRAPHICS");
        if (old_) BS("$DRAGMODE");
        for (auto n : {"$TREEDEPTH", "$LUNITS", "$LUPREC", "$AUNITS", "$AUPREC"}) BS(n);
        if (old_) BS("$OSMODE");
        BS("$ATTMODE");
        if (old_) BS("$COORDS");
        BS("$PDMODE");
        if (old_) BS("$PICKSTYLE");
        for (auto n : {"$USERI1", "$USERI2", "$USERI3", "$USERI4", "$USERI5", "$SPLINESEGS", "$SURFU",
                       "$SURFV", "$SURFTYPE", "$SURFTAB1", "$SURFTAB2", "$SPLINETYPE", "$SHADEDGE",
                       "$SHADEDIF", "$UNITMODE", "$MAXACTVP", "$ISOLINES", "$CMLJUST", "$TEXTQLTY"})
            BS(n);
        for (auto n : {"$LTSCALE", "$TEXTSIZE", "$TRACEWID", "$SKETCHINC", "$FILLETRAD", "$THICKNESS",
                       "$ANGBASE", "$PDSIZE", "$PLINEWID", "$USERR1", "$USERR2", "$USERR3", "$USERR4",
                       "$USERR5", "$CHAMFERA", "$CHAMFERB", "$CHAMFERC", "$CHAMFERD", "$FACETRES",
                       "$CMLSCALE", "$CELTSCALE"})
            BD(n);
        TV("$MENU");
        for (auto n : {"$TDCREATE", "$TDUPDATE", "$TDINDWG", "$TDUSRTIMER"}) date(n);
        BS("$CECOLOR");
        {
            unsigned code = 0;
            const std::uint64_t seed = r_.h(code);
            // Kept apart from the Ref kind because the seed is the next free handle and not that
            // of an object; looking up its name would find nothing.
            HVar v{"$HANDSEED", HVar::Seed};
            v.h = seed;
            out_.push_back(v);
        }
        for (auto n : {"$CLAYER", "$TEXTSTYLE", "$CELTYPE", "$DIMSTYLE", "$CMLSTYLE"}) ref(n);
        if (r2000_) BD("$PSVPSCALE");
        // Paper space is stored before model space, each with the same run of fields.
        space("$P");
        space("$");
        if (r2000_) TV("$DIMPOST"), TV("$DIMAPOST");
        // Releases 13 and 14 keep these dimension variables together, here and partly as single
        // bytes. Release 2000 has the same names further down, in another order and often as a
        // bit-coded short, so the two lists cannot be merged.
        if (old_) {
            for (auto n : {"$DIMTOL", "$DIMLIM", "$DIMTIH", "$DIMTOH", "$DIMSE1", "$DIMSE2", "$DIMALT",
                           "$DIMTOFL", "$DIMSAH", "$DIMTIX", "$DIMSOXD"})
                B(n);
            RC("$DIMALTD"), RC("$DIMZIN");
            B("$DIMSD1"), B("$DIMSD2");
            RC("$DIMTOLJ"), RC("$DIMJUST"), RC("$DIMFIT");
            B("$DIMUPT");
            for (auto n : {"$DIMTZIN", "$DIMALTZ", "$DIMALTTZ", "$DIMTAD"}) RC(n);
            for (auto n : {"$DIMUNIT", "$DIMAUNIT", "$DIMDEC", "$DIMTDEC", "$DIMALTU", "$DIMALTTD"}) BS(n);
            ref("$DIMTXSTY");
        }
        for (auto n : {"$DIMSCALE", "$DIMASZ", "$DIMEXO", "$DIMDLI", "$DIMEXE", "$DIMRND", "$DIMDLE",
                       "$DIMTP", "$DIMTM"})
            BD(n);
        if (r2000_) {
            for (auto n : {"$DIMTOL", "$DIMLIM", "$DIMTIH", "$DIMTOH", "$DIMSE1", "$DIMSE2"}) B(n);
            BS("$DIMTAD"), BS("$DIMZIN"), BS("$DIMAZIN");
        }
        for (auto n : {"$DIMTXT", "$DIMCEN", "$DIMTSZ", "$DIMALTF", "$DIMLFAC", "$DIMTVP", "$DIMTFAC",
                       "$DIMGAP"})
            BD(n);
        if (old_) {
            for (auto n : {"$DIMPOST", "$DIMAPOST", "$DIMBLK", "$DIMBLK1", "$DIMBLK2"}) TV(n);
        } else {
            BD("$DIMALTRND");
            B("$DIMALT");
            BS("$DIMALTD");
            for (auto n : {"$DIMTOFL", "$DIMSAH", "$DIMTIX", "$DIMSOXD"}) B(n);
        }
        BS("$DIMCLRD"), BS("$DIMCLRE"), BS("$DIMCLRT");
        if (r2000_) {
            for (auto n : {"$DIMADEC", "$DIMDEC", "$DIMTDEC", "$DIMALTU", "$DIMALTTD", "$DIMAUNIT",
                           "$DIMFRAC", "$DIMLUNIT", "$DIMDSEP", "$DIMTMOVE", "$DIMJUST"})
                BS(n);
            B("$DIMSD1"), B("$DIMSD2");
            for (auto n : {"$DIMTOLJ", "$DIMTZIN", "$DIMALTZ", "$DIMALTTZ"}) BS(n);
            B("$DIMUPT");
            BS("$DIMATFIT");
            ref("$DIMTXSTY");
            for (auto n : {"$DIMLDRBLK", "$DIMBLK", "$DIMBLK1", "$DIMBLK2"}) ref(n);
            BS("$DIMLWD"), BS("$DIMLWE");
        }
        // The order in the file is also the index: run() copies these to controls_ and picks a
        // table's control by its kTbl constant, so the constants have to follow this order.
        for (std::uint64_t& c : controls) c = h();
        groups = h(), mlinestyles = h(), nod = h();
        if (r2000_) {
            r_.bs(), r_.bs();
            TV("$HYPERLINKBASE"), TV("$STYLESHEET");
            layouts = h();
            h();
            plotstyles = h();
            // One word packs eight variables. With 0x23D the low five bits are 29, which gives a
            // $CELWEIGHT of -1; bits 5 and 6 give an $ENDCAPS of 1, and bits 7 and 8 a $JOINSTYLE
            // of 0. $LWDISPLAY and $XEDIT are stored inverted: here 0x200 is set and gives 0,
            // while 0x400 is clear and gives 1.
            const std::uint32_t flags = std::uint32_t(r_.bl());
            num("$CELWEIGHT", lineweightOf(flags & 0x1F));
            num("$ENDCAPS", (flags >> 5) & 3);
            num("$JOINSTYLE", (flags >> 7) & 3);
            num("$LWDISPLAY", (flags & 0x200) ? 0 : 1);
            num("$XEDIT", (flags & 0x400) ? 0 : 1);
            num("$EXTNAMES", (flags >> 11) & 1);
            num("$PSTYLEMODE", (flags >> 13) & 1);
            num("$OLESTARTUP", (flags >> 14) & 1);
            BS("$INSUNITS");
            const int ps = r_.bs();
            num("$CEPSNTYPE", ps);
            // A handle follows for the value 3 alone; it is not kept, but the texts after it would
            // be misread if it were not passed over.
            if (ps == 3) h();
            TV("$FINGERPRINTGUID"), TV("$VERSIONGUID");
        }
        paper = h(), model = h();
        byLayer = h(), byBlock = h(), continuous = h();
        if (v14_) r_.bs(), r_.bs(), r_.bs(), r_.bs();
    }

    std::uint64_t controls[10] = {};
    std::uint64_t groups = 0, mlinestyles = 0, nod = 0, layouts = 0, plotstyles = 0;
    std::uint64_t paper = 0, model = 0, byLayer = 0, byBlock = 0, continuous = 0;

  private:
    std::uint64_t h() {
        unsigned code = 0;
        return r_.h(code);
    }
    void num(std::string_view n, double x) {
        HVar v{n, HVar::Num};
        v.x = x;
        out_.push_back(v);
    }
    void B(std::string_view n) { num(n, r_.b() ? 1 : 0); }
    void BS(std::string_view n) { num(n, r_.bs()); }
    void RC(std::string_view n) { num(n, r_.rc()); }
    void BD(std::string_view n) { num(n, r_.bd()); }
    void TV(std::string_view n) {
        HVar v{n, HVar::Text};
        v.s = r_.tv();
        out_.push_back(v);
    }
    // Stores the handle and not a name, since the objects that carry the names have not been
    // looked at when the header is read.
    void ref(std::string_view n) {
        HVar v{n, HVar::Ref};
        v.h = h();
        out_.push_back(v);
    }
    void pt(std::string_view n, AdPoint p, bool flat) {
        HVar v{n, HVar::Pt};
        v.p = p;
        v.flat = flat;
        out_.push_back(v);
    }
    void date(std::string_view n) {
        // Both counts are taken as unsigned: whole days, then milliseconds of the day. 43200000
        // milliseconds make half a day, so day 2451545 becomes 2451545.5.
        const double day = std::uint32_t(r_.bl()), ms = std::uint32_t(r_.bl());
        HVar v{n, HVar::Date};
        v.x = day + ms / 86400000.0;
        out_.push_back(v);
    }
    // A space's base, extents, limits, elevation and UCS: paper space's names begin with $P.
    void space(std::string_view prefix) {
        // The prefix chooses the names alone; the fields and their order are the same for both
        // spaces.
        const bool p = prefix == "$P";
        pt(p ? "$PINSBASE" : "$INSBASE", r_.bd3(), false);
        pt(p ? "$PEXTMIN" : "$EXTMIN", r_.bd3(), false);
        pt(p ? "$PEXTMAX" : "$EXTMAX", r_.bd3(), false);
        pt(p ? "$PLIMMIN" : "$LIMMIN", r_.rd2(), true);
        pt(p ? "$PLIMMAX" : "$LIMMAX", r_.rd2(), true);
        BD(p ? "$PELEVATION" : "$ELEVATION");
        pt(p ? "$PUCSORG" : "$UCSORG", r_.bd3(), false);
        pt(p ? "$PUCSXDIR" : "$UCSXDIR", r_.bd3(), false);
        pt(p ? "$PUCSYDIR" : "$UCSYDIR", r_.bd3(), false);
        ref(p ? "$PUCSNAME" : "$UCSNAME");
        if (r2000_) {
            ref(p ? "$PUCSORTHOREF" : "$UCSORTHOREF");
            BS(p ? "$PUCSORTHOVIEW" : "$UCSORTHOVIEW");
            ref(p ? "$PUCSBASE" : "$UCSBASE");
            for (auto n : {"ORGTOP", "ORGBOTTOM", "ORGLEFT", "ORGRIGHT", "ORGFRONT", "ORGBACK"}) {
                // The joined name lives just for this round of the loop, while HVar keeps a view,
                // so the name is taken from the row found. Without a row the name is empty: the
                // point is still read to keep the reader in step, and run() passes over it when
                // writing.
                const std::string full = std::string(p ? "$PUCS" : "$UCS") + n;
                const HeaderRow* row = headerRow(full);
                pt(row ? row->name : std::string_view(), r_.bd3(), false);
            }
        }
    }

    BitReader& r_;
    bool r2000_, old_, v14_;
    std::vector<HVar>& out_;
};

}  // namespace

bool Reader::run(DwgTags& out) {
    const std::string file = "\"" + std::string(name_) + "\"";
    // The damage met before is told with the reason: it is often its cause.
    auto refuse = [&](const std::string& why) {
        std::string text = file + ": " + why;
        for (const std::string& d : damage_) text += "; " + d;
        setError(kErrDwgRead, text + ".");
        return false;
    };
    const std::size_t size = file_.size();
    const unsigned char* f = file_.data();
    // The fixed part of 25 bytes, a CRC of 2 and a sentinel of 16 are the least there can be. The
    // check comes first because the reads at 0x13 and 0x15 rely on it.
    if (size < 0x19 + 2 + 16) return refuse("the file ends inside its header");
    const std::uint32_t locators = le32(f + 0x15);
    // A locator takes 9 bytes, so six of them need 25 + 54 + 2 + 16 = 97 bytes. The first three
    // sections are needed below, hence the lower bound; the upper one keeps a damaged count from
    // being believed.
    if (locators < 3 || locators > 16 || 0x19 + 9 * std::size_t(locators) + 2 + 16 > size)
        return refuse("its header names " + std::to_string(locators) + " sections, which it cannot hold");
    struct Loc {
        std::uint32_t address = 0, size = 0;
        bool present = false;
    };
    // Indexed by section number. Entries start as not present, numbers from 8 up are ignored, and
    // of a number given twice the later locator is kept.
    std::array<Loc, 8> loc{};
    for (std::uint32_t i = 0; i < locators; ++i) {
        const unsigned char* p = f + 0x19 + 9 * i;
        const unsigned number = p[0];
        const std::uint32_t a = le32(p + 1), n = le32(p + 5);
        if (number >= loc.size()) continue;
        // Added in 64 bits, as two 32-bit values could wrap to a small sum. Every section kept in
        // loc lies inside the file from here on, and the code below counts on it.
        if (std::uint64_t(a) + n > size)
            return refuse("section " + std::to_string(number) + " lies past the end of the file (at " +
                          std::to_string(a) + ", " + std::to_string(n) + " bytes, in a file of " +
                          std::to_string(size) + ")");
        loc[number] = {a, n, true};
    }
    const std::size_t headerEnd = 0x19 + 9 * std::size_t(locators);
    // A wrong CRC is noted and reading goes on, unlike a wrong address or size, which refuses the
    // file.
    if (crc16(file_.first(headerEnd)) != le16(f + headerEnd)) damage_.push_back("the file header's CRC does not match");
    const int codepage = le16(f + 0x13);

    // A section framed by sentinels, a size and a CRC: its data.
    auto framed = [&](const Loc& l, const Sentinel& begin, const char* what,
                      std::span<const unsigned char>& data) {
        // Sentinel, size, CRC and closing sentinel take 38 bytes even around empty data.
        if (!l.present || l.size < 16 + 4 + 2 + 16)
            return refuse(std::string("its ") + what + " section is missing");
        if (std::memcmp(f + l.address, begin.data(), 16) != 0)
            return refuse(std::string("its ") + what + " section does not start where its header says (at " +
                          std::to_string(l.address) + ")");
        const std::uint32_t n = le32(f + l.address + 16);
        if (std::uint64_t(n) + 16 + 4 + 2 > l.size)
            return refuse(std::string("its ") + what + " section says it holds " + std::to_string(n) +
                          " bytes, more than its " + std::to_string(l.size));
        data = file_.subspan(l.address + 20, n);
        // The CRC covers the size word as well as the data, which is why it starts 4 bytes before
        // the data and runs over n + 4.
        if (crc16(file_.subspan(l.address + 16, n + 4)) != le16(f + l.address + 20 + n))
            damage_.push_back(std::string("the CRC of the ") + what + " section does not match");
        return true;
    };
    std::span<const unsigned char> headerData, classData;
    if (!framed(loc[0], kHeaderBegin, "header", headerData)) return false;
    if (!framed(loc[1], kClassesBegin, "classes", classData)) return false;

    // The classes: a number, flags, names, a zombie bit and the item class id, to the end.
    {
        BitReader c(classData);
        // A rest of 18 bits or fewer is too short for another class and is taken as the end, so
        // that padding is not reported as a broken class.
        while (c.left() > 18 && !c.failed()) {
            const int number = c.bs();
            Class k;
            k.proxy = c.bs();
            k.appname = c.tv();
            k.cppname = c.tv();
            k.dxfname = c.tv();
            k.zombie = c.b();
            k.entity = c.bs() == 0x1F2;
            if (c.failed()) break;
            // Numbers outside 500 to 33267 are passed over. All fields of the class have been read
            // by now, so the next one still starts at the right bit.
            if (number < 500 || number >= 500 + 32768) continue;
            const std::size_t at = std::size_t(number - 500);
            // Numbers are given in order; a gap or a repeat still finds its class.
            if (at >= classes_.size()) {
                // A number far beyond the last one would make the vector grow for nothing, so a
                // jump of more than 4096 entries is ignored. Smaller gaps are filled with empty
                // classes, whose empty dxfname keeps them out of the CLASSES section.
                if (at > classes_.size() + 4096) continue;
                classes_.resize(at + 1);
            }
            classes_[at] = std::move(k);
        }
        if (c.failed()) damage_.push_back("the classes section ends inside a class");
    }

    // The object map: pages of handle and address deltas, each with its CRC.
    if (!loc[2].present || loc[2].size < 2) return refuse("its object map is missing");
    {
        std::size_t at = loc[2].address;
        const std::size_t end = std::size_t(loc[2].address) + loc[2].size;
        bool badPage = false, ended = false;
        while (at + 2 <= end) {
            // The map's page sizes and CRCs have their high byte first, unlike the other numbers
            // here. The size counts its own two bytes but not the CRC, so 2 means an empty page,
            // which closes the map.
            const std::size_t page = std::size_t(f[at]) << 8 | f[at + 1];
            if (page == 2) {
                ended = true;
                break;
            }
            // Without a believable size the start of the next page is unknown, so the map ends
            // here with what was gathered. A page with a wrong CRC is different: it is noted and
            // its entries are read all the same.
            if (page < 2 || page > 2040 || at + page + 2 > end) {
                badPage = true;
                break;
            }
            const std::uint16_t crc = std::uint16_t(f[at + page] << 8 | f[at + page + 1]);
            if (crc16(file_.subspan(at, page)) != crc) badPage = true;
            // Both running sums start again at 0 on each page, so damage in one page does not
            // shift the entries of the next.
            std::uint64_t handle = 0;
            std::int64_t address = 0;
            std::size_t p = at + 2;
            const std::size_t stop = at + page;
            // Seven bits to a byte, lowest first, with the high bit set while more follow. In a
            // signed number the last byte gives six bits and 0x40 is the sign: 0x81 0x42 is 1 + (2
            // << 7) = 257, made negative. Unsigned, 0x82 0x24 is 2 + (36 << 7) = 4610.
            auto modular = [&](bool sign) -> std::int64_t {
                std::uint64_t v = 0;
                for (int shift = 0; p < stop && shift < 63; shift += 7) {
                    const unsigned char b = f[p++];
                    if (!(b & 0x80)) {
                        if (sign) {
                            v |= std::uint64_t(b & 0x3F) << shift;
                            return (b & 0x40) ? -std::int64_t(v) : std::int64_t(v);
                        }
                        v |= std::uint64_t(b & 0x7F) << shift;
                        return std::int64_t(v);
                    }
                    v |= std::uint64_t(b & 0x7F) << shift;
                }
                // The number had no last byte before the page's end or within nine bytes; the rest
                // of the page cannot be split into entries any more and is given up.
                badPage = true;
                p = stop;
                return 0;
            };
            while (p < stop) {
                handle += std::uint64_t(modular(false));
                address += modular(true);
                if (p > stop) break;
                // An entry that points outside the file is dropped, but its deltas stay in the
                // sums, as the entries after it are counted from there.
                if (address < 0 || std::uint64_t(address) >= size || handle == 0) {
                    badPage = true;
                    continue;
                }
                Obj o;
                o.handle = handle;
                // For now this is the address of the object's size words; the frame step below
                // moves it on to the data.
                o.data = std::uint32_t(address);
                objs_.push_back(o);
            }
            at += page + 2;
        }
        if (badPage) damage_.push_back("the object map is damaged (a page's CRC or size does not match)");
        if (!ended && !badPage) damage_.push_back("the object map has no closing page");
        if (objs_.empty()) return refuse("its object map holds no object");
        // A stable sort keeps the map's order among equal handles, so the entry given first is the
        // one that unique() keeps. find() and ordered() both depend on this order.
        std::stable_sort(objs_.begin(), objs_.end(),
                         [](const Obj& a, const Obj& b) { return a.handle < b.handle; });
        const auto dup = std::unique(objs_.begin(), objs_.end(),
                                     [](const Obj& a, const Obj& b) { return a.handle == b.handle; });
        if (dup != objs_.end()) {
            damage_.push_back(std::to_string(objs_.end() - dup) + " handles stand twice in the object map");
            objs_.erase(dup, objs_.end());
        }
    }

    // Each object's frame: its size, its CRC, and where its handles start. Objects lie back to
    // back: one whose bytes begin inside another's is a copy or a stray entry, left out, so that
    // no byte is read for two objects.
    std::size_t outside = 0, shared = 0;
    // Sorts indices and not the objects, because objs_ has to stay in handle order for find().
    std::vector<std::uint32_t> byAddress(objs_.size());
    for (std::uint32_t i = 0; i < byAddress.size(); ++i) byAddress[i] = i;
    std::stable_sort(byAddress.begin(), byAddress.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return objs_[a].data < objs_[b].data; });
    std::size_t taken = 0;  // the end of the last object's bytes
    for (std::uint32_t i : byAddress) {
        Obj& o = objs_[i];
        std::size_t at = o.data;
        std::uint32_t n = 0;
        bool sized = false;
        // The size takes one or two words of 15 bits, the low part first, and the high bit says
        // that another follows: 0x8005 and 0x0001 give 5 + (1 << 15) = 32773. A second word that
        // still has the high bit set leaves the object without a size.
        for (int word = 0; word < 2 && at + 2 <= size; ++word) {
            const std::uint16_t v = le16(f + at);
            at += 2;
            n |= std::uint32_t(v & 0x7FFF) << (15 * word);
            if (!(v & 0x8000)) {
                sized = true;
                break;
            }
        }
        // The object stays in objs_ with no bytes, so that the indices in byAddress keep their
        // meaning; the later loops test bytes before they read one.
        if (!sized || n == 0 || at + std::size_t(n) + 2 > size) {
            ++outside;
            o.type = 0;
            o.bytes = 0;
            continue;
        }
        // Objects come in order of address, so comparing with the end of the last accepted one is
        // enough. Of two at the same address the one with the lower handle is kept, as the sort is
        // stable.
        if (o.data < taken) {
            ++shared;
            o.type = 0;
            o.bytes = 0;
            continue;
        }
        taken = at + std::size_t(n) + 2;
        // The CRC covers the size words and the data. This has to be worked out while o.data still
        // points at the size words, before it is moved on below.
        if (crc16(file_.subspan(o.data, at - o.data + n)) != le16(f + at + n)) {
            if (badCrc_++ == 0) firstBadCrc_ = o.handle;
        }
        o.data = std::uint32_t(at);
        o.bytes = n;
        // The type is the first field of an object; open() reads it again from the same place.
        o.type = std::uint16_t(BitReader(file_.subspan(at, n)).bs());
    }
    if (outside) damage_.push_back(std::to_string(outside) + " objects of the map lie outside the file");
    if (shared)
        damage_.push_back(std::to_string(shared) + " objects of the map share their bytes with another and are left out");

    // The header variables: the handles that lead to everything else.
    std::vector<HVar> vars;
    BitReader hr(headerData);
    hr.r2000 = r2000_;
    HeaderReader header(hr, version_, vars);
    header.run();
    // Fatal, unlike a wrong CRC: the handles of the tables and of the two spaces come near the end
    // of the header, and without them nothing can be placed.
    if (hr.failed()) return refuse("its header variables end before their last one");
    std::copy(std::begin(header.controls), std::end(header.controls), controls_);
    nod_ = header.nod;
    modelSpace_ = header.model;
    paperSpace_ = header.paper;
    // open() compares and fills in linetypes from these three, so they must be set before an
    // entity is opened.
    ltByLayer_ = header.byLayer;
    ltByBlock_ = header.byBlock;
    ltContinuous_ = header.continuous;

    for (Obj& o : objs_)
        if (o.bytes) look(o);

    // Where each entity belongs: the entities of each owner, in handle order.
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> members;
    for (std::uint32_t i = 0; i < objs_.size(); ++i) {
        const Obj& o = objs_[i];
        if (!o.entity) continue;
        // Entities of the two spaces are filed under the handle of the space's block header, so a
        // space can be treated like any other block from here on.
        const std::uint64_t owner = o.mode == 2 ? modelSpace_ : o.mode == 1 ? paperSpace_ : o.owner;
        // Indices are added in rising order, so each list is in handle order; the binary search in
        // ordered() needs that.
        members[owner].push_back(i);
    }
    // Each owner's entities in the order of their links, those of no link after in handle order.
    auto ordered = [&](std::uint64_t owner, std::vector<std::uint32_t>& begin,
                       std::vector<std::uint32_t>& end, std::vector<std::uint32_t>& seqend) {
        std::vector<std::uint32_t> out;
        auto it = members.find(owner);
        if (it == members.end()) return out;
        std::vector<std::uint32_t>& all = it->second;
        std::vector<std::uint32_t> chain;
        chain.reserve(all.size());
        for (std::uint32_t i : all) {
            const int t = objs_[i].type;
            // The entities that open or close a block or a sequence are handed back apart, because
            // the callers write them at fixed places and not where the links would put them. The
            // three lists are added to, not cleared.
            if (t == tBlock) begin.push_back(i);
            else if (t == tEndblk) end.push_back(i);
            else if (t == tSeqend) seqend.push_back(i);
            else chain.push_back(i);
        }
        // Gives the position in this owner's chain, or -1 when the handle is 0, unknown or belongs
        // to another owner.
        auto at = [&](std::uint64_t h) -> std::ptrdiff_t {
            auto p = std::lower_bound(chain.begin(), chain.end(), h,
                                      [&](std::uint32_t i, std::uint64_t v) { return objs_[i].handle < v; });
            return p != chain.end() && objs_[*p].handle == h ? p - chain.begin() : -1;
        };
        std::vector<std::int32_t> nextAt(chain.size(), -1);
        std::vector<char> led(chain.size(), 0), done(chain.size(), 0);
        for (std::size_t k = 0; k < chain.size(); ++k) {
            const std::ptrdiff_t n = at(objs_[chain[k]].next);
            // A link counts if it leads to another entity of the same owner that no earlier link
            // has claimed. Each entity thus has at most one before it, and the links form separate
            // runs or rings.
            if (n >= 0 && std::size_t(n) != k && !led[std::size_t(n)]) {
                nextAt[k] = std::int32_t(n);
                led[std::size_t(n)] = 1;
            }
        }
        out.reserve(chain.size());
        // The first pass starts from the entities that nothing leads to; the second takes what is
        // left, which are rings. If entity 0 leads to 2 and 2 to 1, the first pass writes 0, 2, 1.
        // The done marks stop a ring after one round, so every entity comes out exactly once,
        // however damaged the links are.
        for (int pass = 0; pass < 2; ++pass)
            for (std::size_t k = 0; k < chain.size(); ++k) {
                if (done[k] || (pass == 0 && led[k])) continue;
                for (std::int32_t c = std::int32_t(k); c >= 0 && !done[std::size_t(c)]; c = nextAt[std::size_t(c)]) {
                    done[std::size_t(c)] = 1;
                    out.push_back(chain[std::size_t(c)]);
                }
            }
        return out;
    };

    // ---- the tags
    commit();  // the binary file's first bytes
    w_.text(0, "SECTION");
    w_.text(2, "HEADER");
    w_.text(9, "$ACADVER");
    w_.text(1, acadverOf(version_));
    w_.text(9, "$DWGCODEPAGE");
    w_.text(3, codePageName(codepage));
    if (loc[4].present && loc[4].size >= 4) {
        // The template: a description of a 16-bit length, then the measurement.
        const std::size_t a = loc[4].address;
        const std::size_t n = le16(f + a);
        // The description's length comes from the file, so the two bytes after it are read only if
        // they still lie within the section.
        if (a + 2 + n + 2 <= std::size_t(loc[4].address) + loc[4].size) {
            w_.text(9, "$MEASUREMENT");
            w_.integer(70, le16(f + a + 2 + n));
        }
    }
    for (const HVar& v : vars) {
        const HeaderRow* row = v.name.empty() ? nullptr : headerRow(v.name);
        if (!row) continue;
        w_.text(9, v.name);
        switch (v.kind) {
            case HVar::Num:
                // Numbers are all held as doubles; the variable's row decides how they are
                // written. The integers read are of 32 bits at most, which a double holds exactly.
                if (row->type == HType::Real)
                    w_.real(row->code, v.x);
                else
                    w_.integer(row->code, std::int64_t(v.x));
                break;
            case HVar::Pt:
                w_.point(10, v.p, !v.flat);
                break;
            case HVar::Text:
                w_.text(row->code, v.s);
                break;
            case HVar::Date:
                w_.real(40, v.x);
                break;
            case HVar::Seed:
                w_.handle(5, v.h);
                break;
            case HVar::Ref:
                w_.text(row->code, nameOf(v.h));
                break;
        }
    }
    w_.text(0, "ENDSEC");

    w_.text(0, "SECTION");
    w_.text(2, "CLASSES");
    for (const Class& k : classes_) {
        if (k.dxfname.empty()) continue;
        w_.text(0, "CLASS");
        w_.text(1, k.dxfname);
        w_.text(2, k.cppname);
        w_.text(3, k.appname);
        w_.integer(90, k.proxy);
        w_.integer(280, k.zombie);
        w_.integer(281, k.entity);
    }
    w_.text(0, "ENDSEC");

    // Tables, in the order of a DXF file, each entry as its control lists it.
    w_.text(0, "SECTION");
    w_.text(2, "TABLES");
    // The order in which the tables are written, not that of controls_, which is indexed by the
    // constants. Blocks come last, and their pass also gathers the list the BLOCKS section works
    // from.
    static constexpr int kOrder[] = {kTblVport, kTblLtype, kTblLayer, kTblStyle, kTblView,
                                     kTblUcs,   kTblAppid, kTblDimstyle, kTblBlock};
    std::vector<std::uint64_t> blockHeaders;
    for (int t : kOrder) {
        const Obj* control = find(controls_[t]);
        std::vector<std::uint64_t> entries;
        if (control) entries = controlEntries(*control, t);
        if (t == kTblBlock) {
            // The two spaces are put first from the header's handles and then skipped among the
            // control's entries, so they are written once whether or not the control lists them.
            std::vector<std::uint64_t> all{modelSpace_, paperSpace_};
            for (std::uint64_t h : entries)
                if (h != modelSpace_ && h != paperSpace_) all.push_back(h);
            entries = std::move(all);
        }
        if (t == kTblLtype) {
            // The same for the by-block and by-layer linetypes.
            std::vector<std::uint64_t> all{ltByBlock_, ltByLayer_};
            for (std::uint64_t h : entries)
                if (h != ltByBlock_ && h != ltByLayer_) all.push_back(h);
            entries = std::move(all);
        }
        w_.text(0, "TABLE");
        w_.text(2, tableName(t));
        w_.handle(5, controls_[t]);
        w_.handle(330, 0);
        std::vector<const Obj*> held;
        const int want = tableEntryType(t);
        for (std::uint64_t h : entries) {
            const Obj* e = find(h);
            // Handles that are 0, lead nowhere or lead to an object of another type are dropped
            // before the count is written, so that the count agrees with the entries that follow.
            if (e && e->type == want) held.push_back(e);
        }
        w_.integer(70, long(held.size()));
        if (t == kTblLtype)
            for (const Obj* e : held) ltypeOrder_.push_back(e->handle);
        for (const Obj* e : held) {
            tableEntry(t, *e);
            if (t == kTblBlock) blockHeaders.push_back(e->handle);
        }
        w_.text(0, "ENDTAB");
    }
    w_.text(0, "ENDSEC");

    // Blocks: each definition's BLOCK, its entities (but the spaces'), its ENDBLK.
    std::vector<std::uint32_t> begin, end, seqend;
    // Writes an entity and, for inserts and polylines, the entities it owns, such as attributes or
    // vertices, with the closing SEQEND last. If the entity itself is not written, its parts are
    // not either. Erasing them from members marks them as placed.
    auto entityWithParts = [&](std::uint32_t i, std::uint64_t block, bool paper) {
        const Obj& o = objs_[i];
        if (!entity(o, block, paper)) return;
        if (o.type != tInsert && o.type != tMinsert && o.type != tPolyline2d && o.type != tPolyline3d &&
            o.type != tPolylinePface && o.type != tPolylineMesh)
            return;
        std::vector<std::uint32_t> b, e, s;
        for (std::uint32_t p : ordered(o.handle, b, e, s)) entity(objs_[p], block, paper);
        if (!s.empty()) entity(objs_[s.front()], block, paper);
        members.erase(o.handle);
    };
    w_.text(0, "SECTION");
    w_.text(2, "BLOCKS");
    for (std::uint64_t h : blockHeaders) {
        // ordered() adds to these lists, so those of the block before must be cleared, or its
        // BLOCK and ENDBLK would be taken for this one's.
        begin.clear(), end.clear(), seqend.clear();
        const bool space = h == modelSpace_ || h == paperSpace_;
        const std::vector<std::uint32_t> list = ordered(h, begin, end, seqend);
        const Obj* hdr = find(h);
        blockBegin(hdr, begin.empty() ? nullptr : &objs_[begin.front()]);
        // For the two spaces just the BLOCK and ENDBLK are written here. Their entities stay in
        // members, since the ENTITIES section below takes them from there.
        if (!space) {
            for (std::uint32_t i : list) entityWithParts(i, h, false);
            members.erase(h);
        }
        blockEnd(hdr, end.empty() ? nullptr : &objs_[end.front()]);
    }
    w_.text(0, "ENDSEC");

    w_.text(0, "SECTION");
    w_.text(2, "ENTITIES");
    for (std::uint64_t h : {modelSpace_, paperSpace_}) {
        begin.clear(), end.clear(), seqend.clear();
        for (std::uint32_t i : ordered(h, begin, end, seqend)) entityWithParts(i, h, h == paperSpace_);
        members.erase(h);
    }
    w_.text(0, "ENDSEC");
    // Whatever is still in members was claimed by no block, space or parent entity written above.
    // BLOCK and ENDBLK are not counted, as they are no items of the drawing.
    for (const auto& [owner, list] : members)
        for (std::uint32_t i : list)
            if (objs_[i].type != tBlock && objs_[i].type != tEndblk) ++orphans_;

    // The objects: the named object dictionary first (the reader takes the first dictionary for
    // it), then the others in handle order.
    w_.text(0, "SECTION");
    w_.text(2, "OBJECTS");
    if (const Obj* n = find(nod_); n && n->type == tDictionary) object(*n);
    // Leaves out the objects without a usable frame, the entities, the named object dictionary and
    // the table objects, the last two having had their own places.
    for (const Obj& o : objs_)
        if (o.bytes && !o.entity && o.handle != nod_ && !isTableType(o.type)) object(o);
    w_.text(0, "ENDSEC");
    w_.text(0, "EOF");

    // These counts are complete only after all objects have been written, so their notices are
    // made here and follow those about the file's structure.
    if (badCrc_)
        damage_.push_back(std::to_string(badCrc_) + (badCrc_ == 1 ? " object does" : " objects do") +
                          " not match its CRC (the first of handle " + hex(firstBadCrc_) + ")");
    if (badObjects_)
        damage_.push_back(std::to_string(badObjects_) + (badObjects_ == 1 ? " object is" : " objects are") +
                          " damaged past reading and left out (the first of handle " +
                          hex(firstBadObject_) + ")");
    if (orphans_)
        damage_.push_back(std::to_string(orphans_) + (orphans_ == 1 ? " entity belongs" : " entities belong") +
                          " to no block and " + (orphans_ == 1 ? "is" : "are") + " left out");
    if (!unknown_.empty()) damage_.push_back(leftOutNotice({unknown_.begin(), unknown_.end()}));
    if (w_.nonFinite() >= 0) damage_.push_back("reals that are not finite were taken as 0");
    commit();
    // The text is moved out, not copied, so this has to come after the last commit().
    out.dxf = std::move(dxf_);
    out.release = version_;
    for (const std::string& s : damage_) out.damage += (out.damage.empty() ? "" : "; ") + s;
    return true;
}

}  // namespace dwgr

std::string leftOutNotice(std::vector<std::pair<std::string, std::size_t>> kinds) {
    // The list is taken by value and sorted here, so the notice reads the same whatever order the
    // kinds come in. Given B with 2 and A with 1 it ends in "(A 1, B 2)" and counts 3 items.
    std::sort(kinds.begin(), kinds.end());
    std::string s;
    std::size_t total = 0;
    for (const auto& [k, n] : kinds) {
        s += (s.empty() ? "" : ", ") + k + " " + std::to_string(n);
        total += n;
    }
    return std::to_string(total) + (total == 1 ? " item" : " items") + " of kinds the kit does not read " +
           (total == 1 ? "is" : "are") + " left out (" + s + ")";
}

bool dwgReadHere(std::string_view head) {
    // Heads shorter than six bytes are allowed; they match none of the four names.
    head = head.substr(0, 6);
    return head == "AC1009" || head == "AC1012" || head == "AC1014" || head == "AC1015";
}

bool dwgTags(std::string_view name, std::string_view file, DwgTags& out) {
    const std::string_view head = file.substr(0, 6);
    if (head == "AC1009") return dwg12Tags(name, file, out);
    // AC1012, AC1014 and AC1015 become 5, 6 and 7, the numbers the Reader compares against. AC1009
    // has gone to its own reader above, and anything else gives 0 and is refused.
    const int version = head == "AC1012" ? 5 : head == "AC1014" ? 6 : head == "AC1015" ? 7 : 0;
    if (!version) {
        setError(kErrDwgRead, "\"" + std::string(name) + "\": not a DWG file of release 13, 14 or 2000.");
        return false;
    }
    // How much is allocated depends on the file, so running out of memory is reported as an
    // ordinary error and does not escape to the caller.
    try {
        dwgr::Reader r(name, file, version);
        return r.run(out);
    } catch (const std::bad_alloc&) {
        setError(kErrMemory, "\"" + std::string(name) + "\" does not fit in memory");
        return false;
    }
}

// Loads the tag text that dwgTags() made as if it were a drawing file of its own, then sets what
// that text cannot tell. On failure the result is null and the error is set.
std::unique_ptr<Drawing> dwgDrawing(std::string_view name, DwgTags&& tags) {
    std::unique_ptr<Drawing> d = loadBytes(tags.dxf);
    // The text can be large and is not needed once loaded, so its memory is given back at once.
    // The Drawing must not keep views into it.
    tags.dxf.clear();
    tags.dxf.shrink_to_fit();
    if (!d) {
        // The loader's error is read while this message is being built, before setError() replaces
        // it.
        setError(kErrDwgRead, "\"" + std::string(name) + "\": its drawing cannot be read (" +
                                  adErrorStr(adError()) + ")");
        return nullptr;
    }
    // The loader saw just the tags, so the kind and release of the file they came from are put in
    // here.
    d->filekind = 0;
    d->release = tags.release;
    // Damage that did not stop the reading becomes a notice and not an error: the drawing is
    // returned all the same.
    if (!tags.damage.empty())
        setNotice(kErrDwgDamaged, "\"" + std::string(name) + "\": " + tags.damage + ".");
    return d;
}

}  // namespace kit
