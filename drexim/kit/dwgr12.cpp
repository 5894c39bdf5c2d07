// DWG files of release 12 (AC1009): byte records, no object map. Tables are arrays of fixed-size
// records that entities name by index, sequences and block definitions are tied by file offset.
// The file carries no handles: the readers in use lose every entity of a file whose entities have
// them. What release 12 has no kind for is left out, as in the release 12 DXF file.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "kit/codec.h"
#include "kit/dwgwrite.h"

namespace kit {
namespace r12 {
namespace {

constexpr Sentinel kEntitiesBegin = {0xC4, 0x6E, 0x68, 0x54, 0xF8, 0x6E, 0x33, 0x30,
                                     0x63, 0x3E, 0xC1, 0x85, 0x2A, 0xDC, 0x94, 0x01};
constexpr Sentinel kTableBegin[10] = {
    {0xDB, 0xEF, 0xB3, 0xF0, 0xC7, 0x3E, 0x6D, 0xA6, 0xC9, 0xB6, 0x24, 0x5C, 0x4C, 0x6F, 0x32, 0xCB},
    {0x0E, 0xC4, 0x64, 0x6F, 0xBB, 0x1D, 0xD3, 0x8B, 0x00, 0x49, 0xC2, 0xEF, 0x18, 0xEA, 0x6F, 0xFB},
    {0xE2, 0x3E, 0xC1, 0x82, 0x43, 0x9F, 0x61, 0x77, 0x50, 0xAB, 0xC7, 0x66, 0x96, 0x00, 0x06, 0x18},
    {0xAC, 0x90, 0x1A, 0xCA, 0x1C, 0xBD, 0x95, 0x15, 0x16, 0x16, 0x4C, 0x14, 0xCE, 0x18, 0x88, 0xAF},
    {0xC1, 0x3C, 0xAA, 0x56, 0x68, 0xF4, 0xB4, 0x1E, 0x4B, 0x74, 0xF4, 0x08, 0x42, 0x4D, 0xBF, 0xA5},
    {0x60, 0x4A, 0xFA, 0x3D, 0x84, 0x90, 0xCC, 0x5B, 0xEF, 0xE7, 0xD6, 0xA5, 0x7F, 0x1E, 0x61, 0xCD},
    {0xF6, 0xED, 0x44, 0x61, 0x2A, 0xDC, 0xE4, 0x7B, 0x4E, 0xB9, 0x2B, 0xBB, 0x66, 0x60, 0x63, 0x8D},
    {0xE1, 0x25, 0xC2, 0x50, 0x36, 0x68, 0x6C, 0x0C, 0x3B, 0xD3, 0x5D, 0x56, 0xC1, 0x79, 0x1C, 0x3A},
    {0xB4, 0x18, 0x3E, 0x42, 0xC9, 0x9F, 0xFF, 0xE5, 0xB6, 0xE2, 0xCB, 0xB3, 0x75, 0xC3, 0xC3, 0xB0},
    {0xE0, 0xCA, 0x36, 0x7C, 0xCE, 0xE7, 0x58, 0x6F, 0x2B, 0x7D, 0x74, 0x55, 0x05, 0xF1, 0x44, 0x7F}};
constexpr Sentinel kBlockEntitiesBegin = {0x72, 0x2B, 0x7D, 0xEC, 0x3E, 0x8C, 0x88, 0x6C,
                                          0x7A, 0x72, 0x0A, 0xFD, 0xC8, 0x6C, 0x84, 0x26};
constexpr Sentinel kExtraEntitiesBegin = {0xD5, 0xF9, 0xD3, 0xBB, 0x0A, 0xA9, 0x69, 0xA6,
                                          0xCD, 0x1C, 0x87, 0xC7, 0xEE, 0x80, 0x4B, 0x17};
constexpr Sentinel kAuxBegin = {0x29, 0x8D, 0xD1, 0x49, 0xA9, 0x73, 0x1F, 0xEA,
                                0x99, 0xDE, 0x32, 0xF9, 0x4D, 0x0A, 0xE0, 0x19};
// The tables in file order, their record sizes and their ids in the AuxHeader.
enum { rBlock, rLayer, rStyle, rLtype, rView, rUcs, rVport, rAppid, rDimstyle, rVx, rCount };
constexpr std::uint16_t kRecordSize[rCount] = {45, 41, 198, 191, 153, 109, 253, 37, 324, 43};
constexpr std::uint16_t kAuxId[rCount] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11};
constexpr std::size_t kHeaderEnd = 0x6BD;                  // where the header's CRC is
constexpr std::uint32_t kEntitiesStart = kHeaderEnd + 2 + 16;
constexpr std::uint32_t kBlockFlag = 0x40000000, kExtraFlag = 0x80000000;
constexpr std::uint16_t kByLayer = 0x7FFF, kByBlock = 0x7FFE;

// Entity types.
enum : unsigned {
    eLine = 1, ePoint, eCircle, eText = 7, eArc, eTrace, eSolid = 11, eBlock, eEndblk, eInsert,
    eAttdef, eAttrib, eSeqend, ePolyline = 19, eVertex, e3dFace = 22, eDimension
};

// Little-endian bytes into a string.
struct Bytes {
    std::string& s;
    void rc(unsigned v) { s.push_back(static_cast<char>(v & 0xFF)); }
    void rs(unsigned v) { rc(v), rc(v >> 8); }
    void rl(std::uint32_t v) { rs(v & 0xFFFF), rs(v >> 16); }
    void rd(double v) {
        std::uint64_t u;
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i) rc(unsigned(u >> (8 * i)));
    }
    void rd2(const AdPoint& p) { rd(p.x), rd(p.y); }
    void rd3(const AdPoint& p) { rd(p.x), rd(p.y), rd(p.z); }
    void text(std::string_view t) {
        rs(unsigned(t.size()));
        s.append(t);
    }
    void fixed(std::string_view t, std::size_t n) {  // NUL-padded, a NUL kept at the end
        t = t.substr(0, n - 1);
        s.append(t);
        s.append(n - t.size(), '\0');
    }
    void raw(const Sentinel& x) { s.append(reinterpret_cast<const char*>(x.data()), 16); }
};

void putRs(std::string& s, std::size_t at, unsigned v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void putRl(std::string& s, std::size_t at, std::uint32_t v) {
    putRs(s, at, v & 0xFFFF);
    putRs(s, at + 2, v >> 16);
}
void putRd(std::string& s, std::size_t at, double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i) s[at + std::size_t(i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
}
void appendCrc(std::string& s, std::size_t from) {
    const std::uint16_t crc = crc16(byteSpan(s, from, s.size() - from));
    s.append(2, '\0');
    putRs(s, s.size() - 2, crc);
}

// A record name as these files hold it: upper case, of letters, digits, '$', '-' and '_' (a
// leading '*' kept), at most 31 bytes, unique in its table.
class Names {
  public:
    std::string take(std::string_view name) {
        std::string n;
        for (std::size_t i = 0; i < name.size() && n.size() < 31; ++i) {
            const unsigned char c = static_cast<unsigned char>(name[i]);
            const bool ok = std::isalnum(c) || c == '$' || c == '-' || c == '_' || (c == '*' && i == 0);
            n.push_back(ok && c < 0x80 ? static_cast<char>(std::toupper(c)) : '_');
        }
        if (n.empty()) n = "_";
        std::string u = n;
        for (int k = 1; !used_.insert(u).second; ++k) {
            const std::string tail = "_" + std::to_string(k);
            u = n.substr(0, 31 - tail.size()) + tail;
        }
        return u;
    }

  private:
    std::unordered_set<std::string> used_;
};

// Attribute tags hold no blanks nor '!'.
std::string tagOf(std::string_view t) {
    std::string s;
    for (char c : t) s.push_back(c == ' ' || c == '!' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return s;
}

class R12 {
  public:
    R12(Drawing& d, DwgOut& out) : d_(d), out_(out) {}

    bool run() {
        for (const AdHeaderVar& v : d_.header.vars)
            if (!acceptReals(v.vals, v.name)) return false;
        for (int t = 0; t < kTblCount; ++t)
            for (const AdTableRec& r : d_.table(t).recs)
                if (!acceptReals(r.props, r.name)) return false;
        index();
        // Indices are signed words, and the line type codes 0x7FFE and 0x7FFF name BYBLOCK and BYLAYER.
        for (int t = 0; t < rCount; ++t)
            if (count(t) > kByBlock) {
                setError(kErrBadArgument, "a table of over 32,766 records: a DWG file of release 12 cannot hold it");
                return false;
            }
        Bytes o{out_.data};
        // A stretch at a time when the file is handed on as it is made: room for one, kept.
        if (out_.streaming()) out_.data.reserve(DwgOut::kRoom);
        out_.data.assign(kHeaderEnd + 2, '\0');
        o.raw(kEntitiesBegin);
        block_ = false;
        if (model_) entities(*model_);
        if (EntityList* ps = d_.paperSpace(); ps && !failed_) {
            paper_ = true;
            entities(*ps);
            paper_ = false;
        }
        if (failed_) return false;
        const std::uint32_t entitiesEnd = std::uint32_t(out_.size());
        o.raw(endOf(kEntitiesBegin));
        for (int t = 0; t < rCount; ++t) {
            o.raw(kTableBegin[t]);
            tableAt_[t] = std::uint32_t(out_.size());
            records(t);
            o.raw(endOf(kTableBegin[t]));
            out_.settle();
        }
        o.raw(kBlockEntitiesBegin);
        blockStart_ = std::uint32_t(out_.size());
        block_ = true;
        for (const Def& b : blocks_) {
            blockAt_.push_back(std::uint32_t(out_.size()) - blockStart_);
            currentBlock_ = b.name;
            entities(*b.list);
            if (failed_) return false;
        }
        const std::uint32_t blockBytes = std::uint32_t(out_.size()) - blockStart_;
        o.raw(endOf(kBlockEntitiesBegin));
        if (out_.size() >= kBlockFlag) {
            setError(kErrBadArgument, "the drawing is over 1 GiB: a DWG file of release 12 cannot hold it");
            return false;
        }
        o.raw(kExtraEntitiesBegin);
        const std::uint32_t extraStart = std::uint32_t(out_.size());
        o.raw(endOf(kExtraEntitiesBegin));
        // The block records' offsets, known now: written over where the records are.
        for (std::size_t i = 0; i < blocks_.size(); ++i) {
            std::string rec;
            blockRecord(i, rec);
            out_.overwrite(tableAt_[rBlock] + i * kRecordSize[rBlock], rec);
        }
        aux(entitiesEnd, extraStart);
        std::string head;
        header(head, entitiesEnd, blockBytes, extraStart);
        out_.handOn();
        out_.overwrite(0, head);
        return true;
    }

  private:
    struct Def {
        const AdTableRec* rec;
        EntityList* list;
        std::string name;
    };
    Drawing& d_;
    DwgOut& out_;
    EntityList* model_ = nullptr;
    std::vector<Def> blocks_;
    std::vector<std::uint32_t> blockAt_;
    // Each table's records in file order, and the index of a record by handle.
    std::array<std::vector<const AdTableRec*>, rCount> recs_{};
    std::array<std::vector<std::string>, rCount> names_{};
    std::array<std::unordered_map<std::uint64_t, int>, rCount> at_{};
    std::array<std::uint32_t, rCount> tableAt_{};
    std::uint32_t blockStart_ = 0;
    bool block_ = false;
    bool paper_ = false;  // the paper space's entities being written
    bool failed_ = false;
    bool defpoints_ = false;  // a layer of that name is to be added
    std::string rec_;         // the record being made

    static constexpr int kTable[rCount] = {kTblBlock, kTblLayer, kTblStyle, kTblLtype, kTblView,
                                           kTblUcs,   kTblVport, kTblAppid, kTblDimstyle, -1};

    std::uint32_t count(int t) const {
        return std::uint32_t(recs_[std::size_t(t)].size() + (t == rLayer && defpoints_ ? 1 : 0));
    }

    // Records in file order: the one readers expect first ahead of the others.
    void index() {
        Table& blocks = d_.table(kTblBlock);
        for (std::size_t i = 0; i < blocks.recs.size() && i < d_.lists.size(); ++i) {
            const std::string u = upperName(blocks.recs[i].name);
            if (u == "*MODEL_SPACE")
                model_ = d_.lists[i].get();
            else if (u != "*PAPER_SPACE" && !u.starts_with("*PAPER_SPACE"))
                blocks_.push_back({&blocks.recs[i], d_.lists[i].get(), {}});
        }
        for (int t = rLayer; t < rVx; ++t) {
            std::string_view first = t == rLayer   ? "0"
                                     : t == rStyle ? "STANDARD"
                                     : t == rLtype ? "CONTINUOUS"
                                     : t == rAppid ? "ACAD"
                                     : t == rVport ? "*ACTIVE"
                                                   : "";
            Table& tb = d_.table(kTable[t]);
            std::vector<const AdTableRec*>& v = recs_[std::size_t(t)];
            if (!first.empty())
                if (const AdTableRec* r = tb.find(first)) v.push_back(r);
            for (const AdTableRec& r : tb.recs) {
                if (!first.empty() && upperName(r.name) == first) continue;
                if (t == rLtype && (upperName(r.name) == "BYLAYER" || upperName(r.name) == "BYBLOCK")) continue;
                if (t == rVport) continue;  // the active viewport alone
                v.push_back(&r);
            }
        }
        for (int t = rLayer; t < rVx; ++t) {
            Names names;
            for (std::size_t i = 0; i < recs_[std::size_t(t)].size(); ++i) {
                const AdTableRec* r = recs_[std::size_t(t)][i];
                names_[std::size_t(t)].push_back(names.take(r->name));
                at_[std::size_t(t)][r->handle.value()] = int(i);
            }
            if (t == rLayer) {
                bool dims = false;
                auto see = [&](EntityList& l) {
                    for (std::size_t p = 0; p < l.size() && !dims; ++p) dims = l.kindAt(p) == kEntDimension;
                };
                if (model_) see(*model_);
                for (const Def& b : blocks_) see(*b.list);
                if (dims && !d_.table(kTblLayer).find("DEFPOINTS")) {
                    defpoints_ = true;
                    names_[rLayer].push_back(names.take("DEFPOINTS"));
                }
            }
        }
        for (const AdTableRec& r : d_.table(kTblLtype).recs) {
            const std::string u = upperName(r.name);
            ltypes_[r.handle.value()] = u == "BYLAYER"   ? kByLayer
                                        : u == "BYBLOCK" ? kByBlock
                                                         : unsigned(indexOf(rLtype, r.handle, 0));
        }
        Names names;
        for (std::size_t i = 0; i < blocks_.size(); ++i) {
            blocks_[i].name = names.take(blocks_[i].rec->name);
            recs_[rBlock].push_back(blocks_[i].rec);
            at_[rBlock][blocks_[i].rec->handle.value()] = int(i);
        }
    }

    int indexOf(int t, AdHandle h, int dflt = 0) const {
        const auto& m = at_[std::size_t(t)];
        const auto it = m.find(h.value());
        return it == m.end() ? dflt : it->second;
    }
    // An entity's line type: its index, or the codes of BYLAYER and BYBLOCK.
    unsigned ltypeOf(AdHandle h) const {
        const auto it = ltypes_.find(h.value());
        return it == ltypes_.end() ? kByLayer : it->second;
    }
    std::unordered_map<std::uint64_t, unsigned> ltypes_;

    // ---- tables

    void common(Bytes& o, int flags, std::string_view name) {
        o.rc(unsigned(flags));
        o.fixed(name, 32);
        o.rs(0xFFFF);  // used
    }

    void blockRecord(std::size_t i, std::string& s) {
        Bytes o{s};
        const AdTableRec& r = *blocks_[i].rec;
        int flags = r.flags & 0x07;
        for (std::size_t p = 0; p < blocks_[i].list->size(); ++p)
            if (blocks_[i].list->kindAt(p) == kEntAttdef) flags |= 2;
        common(o, flags, blocks_[i].name);
        o.rl(kBlockFlag + (i < blockAt_.size() ? blockAt_[i] : 0));
        o.rs(0xFFFF), o.rs(0xFFFF);
        appendCrc(s, 0);
    }

    void records(int t) {
        for (std::uint32_t i = 0; i < count(t); ++i) {
            rec_.clear();
            Bytes o{rec_};
            const AdTableRec* r = i < recs_[std::size_t(t)].size() ? recs_[std::size_t(t)][i] : nullptr;
            static const AdProps none;
            const AdProps& p = r ? r->props : none;
            if (t == rBlock) {
                blockRecord(i, rec_);
                out_.data += rec_;
                continue;
            }
            const std::string& name = names_[std::size_t(t)][i];
            switch (t) {
                case rLayer: {
                    common(o, r ? r->flags & 0x07 : 0, name);
                    int color = int(p.integer(62, 7));
                    if (color == 0 || std::abs(color) > 255) color = color < 0 ? -7 : 7;
                    o.rs(unsigned(color));
                    AdHandle lt = p.handle(6);
                    o.rs(unsigned(lt.null() ? 0 : indexOf(rLtype, lt, 0)));
                    break;
                }
                case rStyle:
                    common(o, r->flags & 0x05, name);
                    o.rd(p.real(40));
                    o.rd(p.real(41, 1));
                    o.rd(p.real(50));
                    o.rc(unsigned(p.integer(71)));
                    o.rd(p.real(42, 0.2));
                    o.fixed(fontName(p.text(3)), 64);
                    o.fixed(fontName(p.text(4)), 64);
                    break;
                case rLtype: {
                    common(o, r->flags & 0x07, name);
                    o.fixed(p.text(3), 48);
                    o.rc(65);
                    std::vector<double> dashes;
                    for (const AdProp& q : p.items)
                        if (q.code == 49 && dashes.size() < 12) dashes.push_back(q.p.x);
                    o.rc(unsigned(dashes.size()));
                    double length = 0;
                    for (double x : dashes) length += std::fabs(x);
                    o.rd(dashes.empty() ? p.real(40) : length);
                    for (std::size_t k = 0; k < 12; ++k) o.rd(k < dashes.size() ? dashes[k] : 0);
                    break;
                }
                case rView:
                    common(o, r->flags & 0x01, name);
                    o.rd(p.real(40, 1));
                    o.rd2(p.point(10));
                    o.rd(p.real(41, 1));
                    o.rd3(p.point(11, {0, 0, 1}));
                    o.rs(0);
                    o.rd3(p.point(12));
                    o.rs(unsigned(p.integer(71)));
                    o.rd(p.real(42, 50));
                    o.rd(p.real(43));
                    o.rd(p.real(44));
                    o.rd(p.real(50));
                    break;
                case rUcs:
                    common(o, r->flags & 0x01, name);
                    o.rd3(p.point(10));
                    o.rd3(p.point(11, {1, 0, 0}));
                    o.rd3(p.point(12, {0, 1, 0}));
                    break;
                case rVport:
                    common(o, 0, name);
                    o.rd2(p.point(10));
                    o.rd2(p.point(11, {1, 1, 0}));
                    o.rd3(p.point(17));
                    o.rd3(p.point(16, {0, 0, 1}));
                    o.rd(p.real(51));
                    o.rd(p.real(40, 10));
                    o.rd2(p.point(12));
                    o.rd(p.real(41, 1));
                    o.rd(p.real(42, 50));
                    o.rd(p.real(43));
                    o.rd(p.real(44));
                    o.rs((p.integer(71) & 8) ? 1 : 0);  // UCSFOLLOW, of the view mode
                    o.rs(unsigned(p.integer(72, 100)));
                    o.rs(unsigned(p.integer(73, 1)));
                    o.rs(unsigned(p.integer(74, 3)));
                    o.rs(unsigned(p.integer(75)));
                    o.rs(unsigned(p.integer(76)));
                    o.rs(unsigned(p.integer(77)));
                    o.rs(unsigned(p.integer(78)));
                    o.rd(p.real(50));
                    o.rd2(p.point(13));
                    o.rd2(p.point(14, {1, 1, 0}));
                    o.rd2(p.point(15));
                    break;
                case rAppid:
                    common(o, 0, name);
                    break;
                case rDimstyle:
                    common(o, r->flags & 0x01, name);
                    dimstyle(o, p);
                    break;
                default:
                    break;
            }
            appendCrc(rec_, 0);
            out_.data += rec_;
        }
    }

    static std::string fontName(std::string_view f) {
        std::string s(f);
        if (s.size() > 4 && (upperName(s.substr(s.size() - 4)) == ".SHX" || upperName(s.substr(s.size() - 4)) == ".TTF"))
            s.resize(s.size() - 4);
        return s;
    }

    // A dimension style's value of a group, else the header's value for it.
    double dimReal(const AdProps& p, int code) const {
        if (const AdProp* q = p.find(code); q && (q->type == AdProp::Int || q->type == AdProp::Real))
            return q->type == AdProp::Int ? double(q->i) : q->p.x;
        for (const auto& row : headerRows())
            if (row.dimcode == code) return real(row.name);
        return 0;
    }
    std::string dimText(const AdProps& p, int code) const {
        const AdProp* q = p.find(code);
        return q && q->type == AdProp::Text ? q->s : std::string();
    }
    void dimstyle(Bytes& o, const AdProps& p) {
        for (int c : {40, 41, 42, 43, 44, 45, 46, 47, 48, 140, 141, 142, 143, 144, 145}) o.rd(dimReal(p, c));
        for (int c : {71, 72, 73, 74, 75, 76, 77, 78, 170, 171, 172, 173, 174, 175})
            o.rc(unsigned(std::lround(dimReal(p, c))));
        o.fixed(dimText(p, 3), 16);
        o.fixed(dimText(p, 4), 16);
        o.fixed(dimText(p, 5), 16);
        o.fixed(dimText(p, 6), 16);
        o.fixed(dimText(p, 7), 66);
        for (int c : {176, 177, 178}) o.rs(unsigned(std::lround(dimReal(p, c))));
        o.rc(unsigned(std::lround(dimReal(p, 288))));
        o.rd(dimReal(p, 146));
        o.rd(dimReal(p, 147));
    }

    // ---- entities

    // The record's start; the data follows, then finish() puts in its size and CRC.
    void start(unsigned type, const AdEntHdr& h, unsigned flags, double elevation, unsigned dataFlags) {
        rec_.clear();
        Bytes o{rec_};
        unsigned f = flags;
        const bool color = h.color >= 0 && h.color <= 255;
        const unsigned lt = ltypeOf(h.ltype);
        if (color) f |= 1;
        if (lt != kByLayer) f |= 2;
        if (elevation != 0) f |= 4;
        if (h.thickness != 0) f |= 8;
        // Paper space is told by the extra byte's flag; the byte says nothing more follows.
        const bool paper = !block_ && (paper_ || (h.flags & kEntPaperSpace));
        if (paper) f |= 0x40;
        o.rc(type);
        o.rc(f);
        o.rs(0);  // size
        layerAt_ = rec_.size();
        o.rs(unsigned(indexOf(rLayer, h.layer, 0)));
        dataFlagsAt_ = rec_.size();
        o.rs(dataFlags);
        if (paper) o.rc(0);
        if (color) o.rc(unsigned(h.color));
        if (lt != kByLayer) o.rs(lt);
        if (f & 4 && type != eLine && type != ePoint && type != e3dFace) o.rd(elevation);
        if (f & 8) o.rd(h.thickness);
    }
    void dataFlags(unsigned v) { putRs(rec_, dataFlagsAt_, v); }
    // The record put after those written; its address, as a sequence end gives it.
    std::uint32_t finish() {
        if (rec_.size() + 2 > 0xFFFF) {
            setError(kErrBadArgument, "an entity over 65,535 bytes: a DWG file of release 12 cannot hold it");
            failed_ = true;
            return 0;
        }
        putRs(rec_, 2, unsigned(rec_.size() + 2));
        appendCrc(rec_, 0);
        const std::uint32_t at = std::uint32_t(out_.size());
        out_.data += rec_;
        out_.settle();
        return block_ ? kBlockFlag + (at - blockStart_) : at;
    }

    std::size_t layerAt_ = 0, dataFlagsAt_ = 0;

    static bool extruded(const AdEntHdr& h) { return (h.flags & kEntExtruded) != 0; }

    void entities(EntityList& l) {
        const std::size_t n = l.size();
        EntItem it;
        std::uint32_t head = 0;  // the address of the sequence's head, while in one
        int sub = 0;             // the kind a sequence holds
        auto closeSequence = [&](const AdEntHdr& h) {
            if (!sub) return;
            start(eSeqend, h, 0, 0, 0);
            Bytes{rec_}.rl(head);
            finish();
            sub = 0;
        };
        AdEntHdr headHdr;
        for (std::size_t pos = 0; pos < n && !failed_; ++pos) {
            const int k = l.kindAt(pos);
            if (sub && k != sub) {
                closeSequence(headHdr);
                if (k == kEntSeqend) continue;
            }
            if (!sub && (k == kEntAttrib || k == kEntVertex || k == kEntSeqend)) continue;
            // The spaces' own markers: the sections bound the spaces here.
            if (!block_ && (k == kEntBlock || k == kEntEndblk)) continue;
            l.entityAt(pos, it.hdr, it.ent);
            if (!finite(it)) return;
            if (isLwpolyline(it)) {
                lwpolyline(it);
                continue;
            }
            if (k == kEntInsert || k == kEntPolyline) {
                const bool follows = pos + 1 < n && l.kindAt(pos + 1) == (k == kEntInsert ? kEntAttrib : kEntVertex);
                head = entity(it, follows || k == kEntPolyline);
                headHdr = it.hdr;
                if (follows || k == kEntPolyline) sub = k == kEntInsert ? kEntAttrib : kEntVertex;
                continue;
            }
            entity(it, false);
        }
        if (sub) closeSequence(headHdr);
    }

    // A real that is not finite no reader takes: the drawing is refused.
    bool finite(const EntItem& it) {
        if (acceptEntity(d_, it.hdr, it.ent)) return true;
        failed_ = true;
        return false;
    }

    bool isLwpolyline(const EntItem& it) const {
        const KindName* k = d_.kind(it.hdr.enttype);
        return k && k->cls.dxfname == "LWPOLYLINE";
    }

    void lwpolyline(const EntItem& it) {
        const long f = it.ent.kitflags;
        const AdProps& p = it.ent.props;
        const double elev = p.real(38);
        unsigned o = 1;
        if (f & kLwplConstWidth) o |= 2 | 4;
        if (extruded(it.hdr)) o |= 8;
        start(ePolyline, it.hdr, 0x80, elev, o);
        Bytes b{rec_};
        b.rc((f & kLwplClosed ? 1 : 0) | (f & kLwplPlinegen ? 128 : 0));
        if (o & 2) b.rd(p.real(43)), b.rd(p.real(43));
        if (o & 8) b.rd3(it.hdr.extrusion);
        const std::uint32_t head = finish();
        AdEntHdr vh = it.hdr;
        if (AdBlob blob = it.ent.blob[0]) {
            std::size_t pos = 0;
            BlobIn in(blob->bytes, pos);
            for (long i = 0; i < it.ent.count && !failed_; ++i) {
                double x = 0, y = 0, bulge = 0, sw = 0, ew = 0;
                if (!in.f64(x) || !in.f64(y)) break;
                if (f & kLwplBulges) in.f64(bulge);
                if (f & kLwplWidths) in.f64(sw) && in.f64(ew);
                const unsigned vo = ((f & kLwplWidths) ? 3u : 0u) | (bulge != 0 ? 4u : 0u);
                start(eVertex, vh, 0, elev, vo);
                Bytes v{rec_};
                v.rd2({x, y, 0});
                if (vo & 1) v.rd(sw), v.rd(ew);
                if (vo & 4) v.rd(bulge);
                finish();
            }
        }
        start(eSeqend, vh, 0, 0, 0);
        Bytes{rec_}.rl(head);
        finish();
    }

    // Optional fields, each with its data flag when it differs from its default.
    struct Opt {
        std::string& s;
        unsigned& o;
        void rd(unsigned bit, double v, double dflt) {
            if (v == dflt) return;
            o |= bit;
            Bytes{s}.rd(v);
        }
    };

    std::uint32_t entity(EntItem& it, bool sequence) {
        const AdProps& p = it.ent.props;
        const AdEntHdr& h = it.hdr;
        unsigned o = 0;
        Opt opt{rec_, o};
        auto ext = [&](unsigned bit) {
            if (extruded(h)) o |= bit, Bytes{rec_}.rd3(h.extrusion);
        };
        Bytes b{rec_};
        switch (h.enttype) {
            case kEntLine:
            case kEnt3dLine: {
                const AdPoint a = p.point(10), e = p.point(11);
                const bool flat = a.z == 0 && e.z == 0;
                start(eLine, h, flat ? 4 : 0, 0, 0);
                if (flat)
                    b.rd2(a), b.rd2(e);
                else
                    b.rd3(a), b.rd3(e);
                ext(1);
                break;
            }
            case kEntPoint: {
                const AdPoint a = p.point(10);
                start(ePoint, h, a.z == 0 ? 4 : 0, 0, 0);
                b.rd(a.x), b.rd(a.y);
                if (a.z != 0) b.rd(a.z);
                ext(1);
                opt.rd(2, p.real(50), 0);
                break;
            }
            case kEntCircle:
            case kEntArc: {
                const AdPoint c = p.point(10);
                start(h.enttype == kEntArc ? eArc : eCircle, h, 0, c.z, 0);
                b.rd2(c);
                b.rd(p.real(40, 1));
                if (h.enttype == kEntArc) b.rd(p.real(50)), b.rd(p.real(51));
                ext(1);
                break;
            }
            case kEntSolid:
            case kEntTrace:
                start(h.enttype == kEntSolid ? eSolid : eTrace, h, 0, p.point(10).z, 0);
                for (int c : {10, 11, 12, 13}) b.rd2(p.point(c));
                ext(1);
                break;
            case kEnt3dFace: {
                const AdPoint c[4] = {p.point(10), p.point(11), p.point(12), p.point(13)};
                const bool flat = c[0].z == 0 && c[1].z == 0 && c[2].z == 0 && c[3].z == 0;
                start(e3dFace, h, flat ? 4 : 0, 0, 0);
                for (const AdPoint& q : c)
                    if (flat)
                        b.rd2(q);
                    else
                        b.rd3(q);
                if (p.integer(70) != 0) o |= 1, b.rs(unsigned(p.integer(70)));
                break;
            }
            case kEntText:
                start(eText, h, 0, p.point(10).z, 0);
                b.rd2(p.point(10));
                b.rd(p.real(40, 1));
                b.text(p.text(1));
                opt.rd(1, p.real(50), 0);
                opt.rd(2, p.real(41, 1), 1);
                opt.rd(4, p.real(51), 0);
                textTail(it, o, {8, 16, 32, 64, 128, 256}, 73);
                break;
            case kEntAttrib:
            case kEntAttdef:
                start(h.enttype == kEntAttrib ? eAttrib : eAttdef, h, 0, p.point(10).z, 0);
                b.rd2(p.point(10));
                b.rd(p.real(40, 1));
                b.text(p.text(1));
                if (h.enttype == kEntAttdef) b.text(p.text(3));
                b.text(tagOf(p.text(2)));
                b.rc(unsigned(p.integer(70)));
                opt.rd(2, p.real(50), 0);
                opt.rd(4, p.real(41, 1), 1);
                opt.rd(8, p.real(51), 0);
                textTail(it, o, {16, 32, 64, 128, 0x100, 0x200}, 74);
                break;
            case kEntBlock: {
                const AdPoint base = p.point(10);
                start(eBlock, h, 0, base.z, 0);
                o |= 4;
                b.rd2(base);
                b.text(currentBlock_);
                break;
            }
            case kEntEndblk:
                start(eEndblk, h, 0, 0, 0);
                break;
            case kEntInsert: {
                start(eInsert, h, sequence ? 0x80 : 0, p.point(10).z, 0);
                b.rs(unsigned(indexOf(rBlock, p.handle(2), -1)));  // -1: no block, not the first
                b.rd2(p.point(10));
                opt.rd(1, p.real(41, 1), 1);
                opt.rd(2, p.real(42, 1), 1);
                opt.rd(4, p.real(50), 0);
                opt.rd(8, p.real(43, 1), 1);
                const int cols = int(p.integer(70, 1)), rows = int(p.integer(71, 1));
                if (cols > 1) o |= 16, b.rs(unsigned(cols));
                if (rows > 1) o |= 32, b.rs(unsigned(rows));
                if (cols > 1) opt.rd(64, p.real(44), 0);
                if (rows > 1) opt.rd(128, p.real(45), 0);
                ext(0x100);
                break;
            }
            case kEntPolyline: {
                start(ePolyline, h, 0x80, p.point(10).z, 0);
                o |= 1;
                b.rc(unsigned(p.integer(70)) & 0xFF);
                opt.rd(2, p.real(40), 0);
                opt.rd(4, p.real(41), 0);
                ext(8);
                int bit = 16;
                for (int c : {71, 72, 73, 74}) {
                    if (p.integer(c) != 0) o |= unsigned(bit), b.rs(unsigned(p.integer(c)));
                    bit <<= 1;
                }
                if (p.integer(75) != 0) o |= 0x100, b.rs(unsigned(p.integer(75)));
                break;
            }
            case kEntVertex: {
                const AdPoint v = p.point(10);
                start(eVertex, h, 0, v.z, 0);
                const long vf = long(p.integer(70));
                const bool face = (vf & 128) && !(vf & 64);
                if (!face) b.rd2(v);
                opt.rd(1, p.real(40), 0);
                opt.rd(2, p.real(41), 0);
                opt.rd(4, p.real(42), 0);
                if (vf) o |= 8, b.rc(unsigned(vf) & 0xFF);
                opt.rd(16, p.real(50), 0);
                if (face) {
                    o |= 0x4000;
                    int bit = 0x20;
                    for (int c : {71, 72, 73, 74}) {
                        if (p.integer(c) != 0) o |= unsigned(bit), b.rs(unsigned(p.integer(c)));
                        bit <<= 1;
                    }
                }
                break;
            }
            case kEntDimension:
                dimension(it, o);
                break;
            default:
                return 0;  // no release 12 form: left out, as in the DXF file of the release
        }
        dataFlags(o);
        return finish();
    }

    // A text's style, generation, alignment, alignment point, extrusion and vertical alignment,
    // under the bits of its kind.
    void textTail(const EntItem& it, unsigned& o, std::array<unsigned, 6> bits, int vcode) {
        const AdProps& p = it.ent.props;
        Bytes b{rec_};
        const AdHandle st = p.handle(7);
        const int style = st.null() ? 0 : indexOf(rStyle, st, 0);
        if (style > 0xFF) {  // a byte names the style
            setError(kErrBadArgument, "a text of a style past the first 256 styles: a DWG file of release 12 cannot hold it");
            failed_ = true;
        }
        if (style != 0) o |= bits[0], b.rc(unsigned(style));
        if (p.integer(71) != 0) o |= bits[1], b.rc(unsigned(p.integer(71)));
        const int ha = int(p.integer(72)), va = int(p.integer(vcode));
        if (ha != 0) o |= bits[2], b.rc(unsigned(ha));
        if (ha != 0 || va != 0) o |= bits[3], b.rd2(p.point(11, p.point(10)));
        if (extruded(it.hdr)) o |= bits[4], b.rd3(it.hdr.extrusion);
        if (va != 0) o |= bits[5], b.rc(unsigned(va));
    }

    void dimension(const EntItem& it, unsigned& o) {
        const AdProps& p = it.ent.props;
        const AdEntHdr& h = it.hdr;
        const int type = int(p.integer(70)) & 7;
        start(eDimension, h, 0, 0, 0);
        Bytes b{rec_};
        b.rs(unsigned(indexOf(rBlock, p.handle(2), -1)));
        b.rd3(p.point(10));
        b.rd2(p.point(11));
        if (p.has(12)) o |= 1, b.rd2(p.point(12));
        const int dtype = int(p.integer(70)) & (0x07 | 64 | 128);
        if (dtype != 0) o |= 2, b.rc(unsigned(dtype));
        if (!p.text(1).empty()) o |= 4, b.text(p.text(1));
        auto pt3 = [&](unsigned bit, int c) { o |= bit, b.rd3(p.point(c)); };
        switch (type) {
            case 0:
                pt3(8, 13), pt3(16, 14);
                if (p.real(50) != 0) o |= 0x100, b.rd(p.real(50));
                if (p.real(52) != 0) o |= 0x200, b.rd(p.real(52));
                break;
            case 1:
                pt3(8, 13), pt3(16, 14);
                if (p.real(52) != 0) o |= 0x100, b.rd(p.real(52));
                break;
            case 2:
                pt3(8, 13), pt3(16, 14), pt3(32, 15);
                o |= 64, b.rd2(p.point(16));
                break;
            case 3:
            case 4:
                pt3(32, 15);
                if (p.real(40) != 0) o |= 128, b.rd(p.real(40));
                break;
            case 5:
                pt3(8, 13), pt3(16, 14), pt3(32, 15);
                break;
            case 6:
                pt3(8, 13), pt3(16, 14);
                break;
            default:
                break;
        }
        if (p.real(53) != 0) o |= 0x400, b.rd(p.real(53));
        if ((type == 0 || type == 3 || type == 4) && extruded(h)) o |= 0x4000, b.rd3(h.extrusion);
        AdHandle ds = p.handle(3);
        const int style = ds.null() ? -1 : indexOf(rDimstyle, ds, -1);
        if (style >= 0) o |= 0x8000, b.rs(unsigned(style));
    }

    std::string currentBlock_;

    // ---- the header and the AuxHeader

    double real(std::string_view name) const { return headerReal(d_, name); }
    int integer(std::string_view name) const { return int(std::lround(real(name))); }
    AdPoint point(std::string_view name) const { return headerPoint(d_, name); }
    std::string text(std::string_view name) const { return std::string(headerText(d_, name)); }
    int refIndex(std::string_view name, int t) const {
        const HeaderRow* r = headerRow(name);
        const AdProps* v = d_.header.var(name);
        const AdHandle h = v && r ? v->handle(r->code) : AdHandle{};
        return h.null() ? 0 : indexOf(t, h, 0);
    }

    void tableHeader(std::string& s, std::size_t at, int t) {
        putRs(s, at, kRecordSize[t]);
        putRs(s, at + 2, count(t));
        putRs(s, at + 4, 0);
        putRl(s, at + 6, tableAt_[std::size_t(t)]);
    }

    void header(std::string& s, std::uint32_t entitiesEnd, std::uint32_t blockBytes, std::uint32_t extraStart) {
        s.assign(kHeaderEnd, '\0');
        std::memcpy(s.data(), "AC1009", 6);
        s[0x0C] = 1;
        putRs(s, 0x0D, 3);
        putRs(s, 0x0F, 5);
        putRs(s, 0x11, 205);
        putRl(s, 0x14, kEntitiesStart);
        putRl(s, 0x18, entitiesEnd);
        putRl(s, 0x1C, blockStart_);
        putRl(s, 0x20, kBlockFlag + blockBytes);
        putRl(s, 0x24, extraStart);
        putRl(s, 0x28, kExtraFlag);
        for (int t = 0; t < 5; ++t) tableHeader(s, 0x2C + std::size_t(t) * 10, t);
        tableHeader(s, 0x3EF, rUcs);
        tableHeader(s, 0x500, rVport);
        tableHeader(s, 0x512, rAppid);
        tableHeader(s, 0x522, rDimstyle);
        tableHeader(s, 0x69F, rVx);

        auto rd = [&](std::size_t at, std::string_view n) { putRd(s, at, real(n)); };
        auto rds = [&](std::size_t at, std::initializer_list<std::string_view> ns) {
            for (std::string_view n : ns) rd(at, n), at += 8;
        };
        auto rs = [&](std::size_t at, std::initializer_list<std::string_view> ns) {
            for (std::string_view n : ns) putRs(s, at, unsigned(integer(n))), at += 2;
        };
        auto rc = [&](std::size_t at, std::initializer_list<std::string_view> ns) {
            for (std::string_view n : ns) s[at++] = static_cast<char>(integer(n));
        };
        auto p3 = [&](std::size_t at, const AdPoint& q) { putRd(s, at, q.x), putRd(s, at + 8, q.y), putRd(s, at + 16, q.z); };
        auto p2 = [&](std::size_t at, const AdPoint& q) { putRd(s, at, q.x), putRd(s, at + 8, q.y); };
        auto str = [&](std::size_t at, std::size_t n, std::string_view t) {
            t = t.substr(0, n - 1);
            std::memcpy(s.data() + at, t.data(), t.size());
        };

        const AdProps* vp = recs_[rVport].empty() ? nullptr : &recs_[rVport].front()->props;
        static const AdProps none;
        const AdProps& v = vp ? *vp : none;
        p3(0x5E, point("$INSBASE"));
        rs(0x76, {"$PLINEGEN"});
        p3(0x78, point("$EXTMIN"));
        p3(0x90, point("$EXTMAX"));
        p2(0xA8, point("$LIMMIN"));
        p2(0xB8, point("$LIMMAX"));
        const AdPoint centre = v.point(12);
        p3(0xC8, {centre.x, centre.y, 0});
        putRd(s, 0xE0, v.real(40, 10));
        putRs(s, 0xE8, unsigned(v.integer(75)));
        p2(0xEA, v.point(14, {1, 1, 0}));
        p2(0xFA, v.point(13));
        putRd(s, 0x10A, v.real(50));
        putRs(s, 0x112, unsigned(v.integer(77)));
        putRs(s, 0x114, unsigned(v.integer(78)));
        putRs(s, 0x116, unsigned(v.integer(76)));
        p2(0x118, v.point(15));
        rs(0x128, {"$ORTHOMODE", "$REGENMODE", "$FILLMODE", "$QTEXTMODE", "$DRAGMODE"});
        rds(0x132, {"$LTSCALE", "$TEXTSIZE", "$TRACEWID"});
        putRs(s, 0x14A, unsigned(refIndex("$CLAYER", rLayer)));
        putRl(s, 0x14C, 15);
        putRs(s, 0x156, unsigned(integer("$PSLTSCALE")));
        putRs(s, 0x158, unsigned(integer("$TREEDEPTH")));
        putRd(s, 0x15C, v.real(41, 1));
        rs(0x164, {"$LUNITS", "$LUPREC", "$AXISMODE"});
        p2(0x16A, point("$AXISUNIT"));
        rds(0x17A, {"$SKETCHINC", "$FILLETRAD"});
        rs(0x18A, {"$AUNITS", "$AUPREC"});
        putRs(s, 0x18E, unsigned(refIndex("$TEXTSTYLE", rStyle)));
        rs(0x190, {"$OSMODE", "$ATTMODE"});
        const std::string menu = text("$MENU");
        str(0x194, 16, menu.substr(0, std::min<std::size_t>(menu.size(), 15)));
        if (menu.size() > 15) str(0x1FB, 47, menu.substr(15));
        rds(0x1A3, {"$DIMSCALE", "$DIMASZ", "$DIMEXO", "$DIMDLI", "$DIMEXE", "$DIMTP", "$DIMTM", "$DIMTXT",
                    "$DIMCEN", "$DIMTSZ"});
        rc(0x1F3, {"$DIMTOL", "$DIMLIM", "$DIMTIH", "$DIMTOH", "$DIMSE1", "$DIMSE2", "$DIMTAD", "$LIMCHECK"});
        rds(0x229, {"$ELEVATION", "$THICKNESS"});
        p3(0x239, v.point(16, {0, 0, 1}));
        rs(0x2E3, {"$BLIPMODE"});
        rc(0x2E5, {"$DIMZIN"});
        rds(0x2E6, {"$DIMRND", "$DIMDLE"});
        str(0x2F6, 33, text("$DIMBLK"));
        putRs(s, 0x317, unsigned(v.integer(72, 100)));
        rs(0x319, {"$COORDS", "$CECOLOR"});
        {
            const HeaderRow* r = headerRow("$CELTYPE");
            const AdProps* cv = d_.header.var("$CELTYPE");
            const AdHandle h = cv && r ? cv->handle(r->code) : AdHandle{};
            putRs(s, 0x31D, ltypeOf(h));
        }
        std::size_t at = 0x31F;
        for (std::string_view n : {"$TDCREATE", "$TDUPDATE", "$TDINDWG", "$TDUSRTIMER"}) {
            double jd = 0;
            if (const AdProps* dv = d_.header.var(n)) jd = joinDate(*dv);
            if (!std::isfinite(jd) || jd < 0 || jd > 1e9) jd = 0;
            const double day = std::floor(jd);
            putRl(s, at, std::uint32_t(day));
            putRl(s, at + 4, std::uint32_t(std::lround((jd - day) * 86400000.0)));
            at += 8;
        }
        rs(0x33F, {"$USRTIMER", "$FASTZOOM", "$SKPOLY"});
        rd(0x353, "$ANGBASE");
        rs(0x35B, {"$ANGDIR", "$PDMODE"});
        rds(0x35F, {"$PDSIZE", "$PLINEWID"});
        rs(0x36F, {"$USERI1", "$USERI2", "$USERI3", "$USERI4", "$USERI5"});
        rds(0x379, {"$USERR1", "$USERR2", "$USERR3", "$USERR4", "$USERR5"});
        rc(0x3A1, {"$DIMALT", "$DIMALTD", "$DIMASO", "$DIMSHO"});
        str(0x3A5, 16, text("$DIMPOST"));
        str(0x3B5, 16, text("$DIMAPOST"));
        rds(0x3C5, {"$DIMALTF", "$DIMLFAC"});
        rs(0x3D5, {"$SPLINESEGS", "$SPLFRAME", "$ATTREQ", "$ATTDIA"});
        rds(0x3DD, {"$CHAMFERA", "$CHAMFERB"});
        rs(0x3ED, {"$MIRRTEXT"});
        rs(0x3F9, {"$DWGCODEPAGE"});
        p3(0x3FB, point("$UCSORG"));
        p3(0x413, point("$UCSXDIR"));
        p3(0x42B, point("$UCSYDIR"));
        p3(0x443, v.point(17));
        putRd(s, 0x45B, v.real(42, 50));
        putRd(s, 0x463, v.real(51));
        putRd(s, 0x46B, v.real(43));
        putRd(s, 0x473, v.real(44));
        putRs(s, 0x47B, unsigned(v.integer(71)));
        rc(0x47D, {"$DIMTOFL"});
        str(0x47E, 33, text("$DIMBLK1"));
        str(0x49F, 33, text("$DIMBLK2"));
        rc(0x4C0, {"$DIMSAH", "$DIMTIX", "$DIMSOXD"});
        rd(0x4C3, "$DIMTVP");
        // HANDLING and HANDSEED stay 0: no entity carries a handle.
        rs(0x4F6, {"$SURFU", "$SURFV", "$SURFTYPE", "$SURFTAB1", "$SURFTAB2"});
        rs(0x50A, {"$FLATLAND", "$SPLINETYPE", "$UCSICON"});
        putRs(s, 0x510, 0xFFFF);
        rs(0x51C, {"$WORLDVIEW"});
        putRs(s, 0x51E, 5);
        putRs(s, 0x520, 1);
        putRs(s, 0x52C, 0xFFFF);
        rs(0x531, {"$DIMCLRD", "$DIMCLRE", "$DIMCLRT", "$SHADEDGE", "$SHADEDIF"});
        rs(0x53D, {"$UNITMODE"});
        static constexpr unsigned char kRatio[8] = {0x00, 0x00, 0x1C, 0x00, 0x7E, 0xFD, 0x57, 0x42};
        std::memcpy(s.data() + 0x53F, kRatio, 8);
        for (std::size_t k = 1; k < 4; ++k) putRd(s, 0x53F + 8 * k, 1.0);
        str(0x55F, 32, "m");
        rd(0x5DF, "$DIMTFAC");
        p3(0x5E7, point("$PUCSORG"));
        p3(0x5FF, point("$PUCSXDIR"));
        p3(0x617, point("$PUCSYDIR"));
        putRs(s, 0x62F, 0xFFFF);
        rs(0x631, {"$TILEMODE"});
        rs(0x633, {"$PLIMCHECK"});
        p3(0x637, point("$PEXTMIN"));
        p3(0x64F, point("$PEXTMAX"));
        p2(0x667, point("$PLIMMIN"));
        p2(0x677, point("$PLIMMAX"));
        p3(0x687, point("$PINSBASE"));
        rs(0x6A9, {"$MAXACTVP"});
        rds(0x6AB, {"$DIMGAP", "$PELEVATION"});
        rs(0x6BB, {"$VISRETAIN"});
        appendCrc(s, 0);
    }

    void aux(std::uint32_t entitiesEnd, std::uint32_t extraStart) {
        Bytes o{out_.data};
        const std::uint32_t at = std::uint32_t(out_.size());
        o.raw(kAuxBegin);
        const std::size_t from = out_.data.size();
        o.rs(16);
        o.rs(138);
        o.rl(kEntitiesStart);
        o.rl(entitiesEnd);
        o.rl(blockStart_);
        o.rl(extraStart);
        o.rs(0);  // HANDLING
        for (int i = 0; i < 8; ++i) o.rc(0);
        o.rs(rCount);
        for (int t = 0; t < rCount; ++t) {
            o.rs(kAuxId[t]);
            o.rs(kRecordSize[t]);
            o.rs(count(t));
            o.rl(tableAt_[std::size_t(t)]);
        }
        o.rl(at);
        appendCrc(out_.data, from);
        o.raw(endOf(kAuxBegin));
    }
};

}  // namespace
}  // namespace r12

bool writeR12(Drawing& d, DwgOut& out) {
    r12::R12 w(d, out);
    return w.run();
}

}  // namespace kit
