// Saving a drawing as text or binary DXF, at releases 9 to 2000 (downgraded where needed).
#include <algorithm>
#include <bitset>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "dxf/odio.h"
#include "kit/codec.h"
#include "kit/drawing.h"
#include "kit/dwgwrite.h"
#include "kit/hatch.h"
#include "kit/kinds.h"
#include "kit/tags.h"
#include "kit/temporaries.h"

namespace kit {
namespace {

constexpr std::string_view kTableMarkers[kTblCount] = {
    "AcDbBlockTableRecord",    "AcDbLayerTableRecord",  "AcDbTextStyleTableRecord",
    "AcDbLinetypeTableRecord", "AcDbViewTableRecord",   "AcDbUCSTableRecord",
    "AcDbViewportTableRecord", "AcDbRegAppTableRecord", "AcDbDimStyleTableRecord"};
// Tables in file order.
constexpr int kTableOrder[] = {kTblVport, kTblLtype, kTblLayer,    kTblStyle, kTblView,
                               kTblUcs,   kTblAppid, kTblDimstyle, kTblBlock};

}  // namespace

std::vector<AdXdata> mviewData(const EntItem& it) {
    const AdProps& p = it.ent.props;
    const std::int64_t flags = p.integer(90);
    std::vector<AdXdata> out;
    auto item = [&](int code) -> AdXdata& {
        out.emplace_back();
        out.back().code = std::int16_t(code);
        return out.back();
    };
    auto integer = [&](std::int64_t v) { item(1070).i = v; };
    auto real = [&](double v) { item(1040).p.x = v; };
    auto onOff = [&](std::int64_t bit) { integer((flags & bit) ? 1 : 0); };
    item(1000).s = "MVIEW";
    item(1002).i = '{';
    integer(16);
    item(1010).p = p.point(17);
    item(1010).p = p.point(16, {0, 0, 1});
    real(toDegrees(p.real(51)));
    real(p.real(45, p.real(41, 1)));
    real(p.point(12).x);
    real(p.point(12).y);
    real(p.real(42, 50));
    real(p.real(43));
    real(p.real(44));
    integer(flags & 0x1F);
    integer(p.integer(72, 100));
    onOff(0x80);
    integer((flags >> 5) & 3);
    onOff(0x100);
    onOff(0x200);
    onOff(0x400);
    integer((flags >> 12) & 3);
    real(toDegrees(p.real(50)));
    for (short c : {13, 14, 15}) {
        const AdPoint q = p.point(c, c == 13 ? AdPoint{} : AdPoint{1, 1, 0});
        real(q.x);
        real(q.y);
    }
    onOff(0x800);
    item(1002).i = '{';
    if (AdBlob b = it.ent.blob[0]) {
        std::size_t pos = 0;
        BlobIn in(b->bytes, pos);
        std::uint64_t h;
        while (in.handle(h)) item(1003).i = std::int64_t(h);
    }
    item(1002).i = '}';
    item(1002).i = '}';
    return out;
}

namespace {

bool isSpace(const AdTableRec& rec) {
    const std::string u = upperName(rec.name);
    return u == "*MODEL_SPACE" || u == "*PAPER_SPACE";
}

class Writer {
  public:
    Writer(Drawing& d, const SaveOptions& o)
        : d_(d),
          w_(o.kind == 2, o.version >= 5, o.decimals, o.zeroz, o.negzero),
          v_(o.version),
          r13_(o.version >= 5),
          r12header_(o.r12header) {}

    TagWriter& tags() { return w_; }

    // Room for the whole file at once, so that it is not copied as it grows: a few hundred bytes
    // an item is more than most take, and what is not written is never touched.
    std::size_t roomForAll() const {
        std::size_t items = d_.objects.size();
        for (const auto& l : d_.lists)
            if (l) items += l->size();
        return 64 * 1024 + 256 * items;
    }

    // Writes the whole drawing; false when it holds what no file can (the kit error says what).
    bool run() {
        if (r13_) addStock(d_);
        if (!r13_ && hasViewports()) acadAppid();
        blockEnds();  // everything gets its handle before the header writes the seed
        section("HEADER");
        header();
        endsec();
        if (r13_) {
            section("CLASSES");
            classes();
            endsec();
        }
        section("TABLES");
        for (int t : kTableOrder)
            if (t != kTblBlock || r13_) table(t);
        endsec();
        section("BLOCKS");
        blocks();
        endsec();
        section("ENTITIES");
        if (EntityList* m = d_.modelSpace()) list(*m, false);
        if (EntityList* p = d_.paperSpace()) list(*p, false);
        endsec();
        if (r13_) {
            section("OBJECTS");
            for (auto& o : d_.objects) object(o);
            endsec();
        }
        w_.text(0, "EOF");
        if (w_.nonFinite() >= 0) {
            setError(kErrBadArgument, "group " + std::to_string(w_.nonFinite()) + " of the " +
                                          nonFiniteIn_ + " section is not finite");
            return false;
        }
        return true;
    }

  private:
    bool hasViewports() const {
        for (const auto& l : d_.lists)
            for (const auto& it : l->items)
                if (it.hdr.enttype == kEntViewport) return true;
        return false;
    }

    // The application under which older files keep a viewport's view.
    void acadAppid() {
        Table& t = d_.table(kTblAppid);
        if (t.find("ACAD")) return;
        AdTableRec rec;
        tableDefaults(kTblAppid, rec);
        rec.name = "ACAD";
        rec.handle = d_.newHandle();
        rec.owner = t.control;
        t.add(std::move(rec));
    }

    void section(std::string_view name) {
        if (w_.nonFinite() < 0) nonFiniteIn_ = name;
        w_.text(0, "SECTION");
        w_.text(2, name);
    }
    void endsec() { w_.text(0, "ENDSEC"); }

    std::string_view nameOf(int table, std::uint64_t h) {
        if (AdTableRec* r = d_.table(table).find(AdHandle::of(h))) return r->name;
        return {};
    }

    // The names of the layers and line types entities refer to, as the tables give them: no
    // entry is added while entities are written, and nearly every entity refers to one of a few.
    struct EntryName {
        std::uint64_t handle = 0;
        std::string_view name;
    };
    std::array<EntryName, 64> layerNames_{}, ltypeNames_{};
    std::string_view cachedName(std::array<EntryName, 64>& cache, int table, std::uint64_t h) {
        EntryName& e = cache[h & 63];
        if (e.handle != h || h == 0) e = {h, nameOf(table, h)};
        return e.name;
    }
    std::string_view layerName(std::uint64_t h) { return cachedName(layerNames_, kTblLayer, h); }

    void handle5(int code, AdHandle h) {
        if (r13_) w_.handle(code, h.value());
    }

    void groups(AdBlob reactors, AdHandle xdict) {
        if (!r13_) return;
        if (!xdict.null()) {
            w_.text(102, "{ACAD_XDICTIONARY");
            w_.handle(360, xdict.value());
            w_.text(102, "}");
        }
        if (reactors && !reactors->bytes.empty()) {
            w_.text(102, "{ACAD_REACTORS");
            std::size_t pos = 0;
            BlobIn in(reactors->bytes, pos);
            std::uint64_t h;
            while (in.handle(h)) w_.handle(330, h);
            w_.text(102, "}");
        }
    }

    void xdata(AdBlob blob) {
        if (!blob || blob->bytes.empty()) return;
        std::size_t pos = 0;
        BlobIn in(blob->bytes, pos);
        AdXdata x;
        while (getXdata(in, x)) {
            const int c = x.code;
            if (c == 1001)
                w_.text(c, nameOf(kTblAppid, std::uint64_t(x.i)));
            else if (c == 1003)
                w_.text(c, nameOf(kTblLayer, std::uint64_t(x.i)));
            else if (c == 1005)
                w_.handle(c, std::uint64_t(x.i));
            else if (c == 1002)
                w_.text(c, x.i == '}' ? "}" : "{");
            else if (c >= 1010 && c <= 1013)
                w_.point(c, x.p);
            else if (c >= 1014 && c <= 1059)
                w_.real(c, x.p.x);
            else if (c >= 1060 && c <= 1071)
                w_.integer(c, x.i);
            else if (c == 1004)
                w_.bytes(c, x.s);
            else
                w_.text(c, x.s);
        }
    }

    void prop(const AdProp& p, int refTable) {
        if (p.type == AdProp::Handle && refTable >= 0)
            w_.text(p.code, nameOf(refTable, std::uint64_t(p.i)));
        else if (p.type == AdProp::Handle && !r13_)
            return;  // no handles before release 13
        else
            w_.prop(p);
    }

    // ---- header, classes, tables

    void header() {
        const int level = headerLevel(v_, r12header_);
        static const AdProps kNone;
        for (const auto& r : headerRows()) {
            if (r.first == 0 || level < r.first || level > r.last) continue;
            const AdProps* v = d_.header.var(r.name);
            if (r.noDefault && (!v || v->empty())) continue;
            w_.text(9, r.name);
            headerValue(r, v ? *v : kNone, v != nullptr);
        }
        // Variables the kit does not know pass when the drawing is saved at the release of the
        // file it came from (not one read from a later release).
        const AdProps* ver = d_.header.var("$ACADVER");
        if (v_ != d_.release || !ver || releaseOf(ver->text(1)) != v_) return;
        for (const auto& var : d_.header.vars) {
            if (headerRow(var.name) || var.name.empty() || var.name[0] != '$') continue;
            w_.text(9, var.name);
            for (const auto& p : var.vals.items) prop(p, -1);
        }
    }

    void headerValue(const HeaderRow& r, const AdProps& v, bool held) {
        switch (r.type) {
            case HType::Text:
                if (r.name == "$ACADVER")
                    w_.text(1, acadverOf(v_));
                else
                    w_.text(r.code, held ? v.text(r.code) : r.text);
                return;
            case HType::Real:
                w_.real(r.code, v.real(r.code, r.dflt.x));
                return;
            case HType::Int:
                if (r.name == "$HANDLING")
                    w_.integer(70, r13_ ? 1 : 0);
                else
                    w_.integer(r.code, v.integer(r.code, std::int64_t(r.dflt.x)));
                return;
            case HType::Pt2:
            case HType::Pt3:
                w_.point(10, v.point(10, r.dflt), r.type == HType::Pt3);
                return;
            case HType::Date:
                w_.real(40, joinDate(v));
                return;
            case HType::Seed:
                w_.handle(5, d_.nextHandle);
                return;
            case HType::CodePage:
                w_.text(3, codePageName(int(v.integer(3, kAnsi1252))));
                return;
            case HType::Ref: {
                std::string_view name = refName(d_, r.ref, v.handle(r.code));
                if (name.empty()) name = v.text(r.code);
                if (name.empty() && !r.named) name = r.text;
                w_.text(r.code, name);
                return;
            }
        }
    }

    void classes() {
        for (const auto& k : d_.kinds) {
            if (!k.listed) continue;
            w_.text(0, "CLASS");
            w_.text(1, k.cls.dxfname);
            w_.text(2, k.cls.cppname);
            w_.text(3, k.cls.appname);
            w_.integer(90, k.cls.version);
            w_.integer(280, k.cls.wasproxy);
            w_.integer(281, k.cls.isentity);
        }
    }

    bool keepTableProp(int table, const AdProp& p) {
        if (table == kTblDimstyle) return true;  // see dimstyleProp
        if (r13_) return v_ >= 7 || !(p.code == 290 || p.code == 370 || p.code == 390);
        if (table == kTblLtype && p.code != 49 && p.code >= 44) return false;
        return p.code < 100;
    }

    void table(int t) {
        Table& tb = d_.table(t);
        w_.text(0, "TABLE");
        w_.text(2, tableName(t));
        if (r13_) {
            w_.handle(5, tb.control.value());
            w_.handle(330, 0);
            w_.text(100, "AcDbSymbolTable");
        }
        w_.integer(70, long(tb.recs.size()));
        if (r13_ && t == kTblDimstyle) w_.text(100, "AcDbDimStyleTable");
        for (auto& rec : tb.recs) {
            w_.text(0, tableName(t));
            if (r13_) {
                w_.handle(t == kTblDimstyle ? 105 : 5, rec.handle.value());
                groups(rec.reactors, rec.xdict);
                w_.handle(330, tb.control.value());
                w_.text(100, "AcDbSymbolTableRecord");
                w_.text(100, kTableMarkers[t]);
            }
            w_.text(2, rec.name);
            if (t != kTblBlock) w_.integer(70, rec.flags);
            for (const auto& p : rec.props.items) {
                if (!keepTableProp(t, p)) continue;
                if (t == kTblLayer && p.code == 6 && p.type == AdProp::Handle) {
                    std::string_view lt = nameOf(kTblLtype, std::uint64_t(p.i));
                    w_.text(6, lt.empty() ? "CONTINUOUS" : lt);
                    continue;
                }
                if (t == kTblDimstyle)
                    dimstyleProp(p);
                else if (p.type == AdProp::Real && tableAngle(t, p.code))
                    w_.real(p.code, toDegrees(p.p.x));
                else
                    prop(p, -1);
            }
            xdata(rec.xdata);
        }
        w_.text(0, "ENDTAB");
    }

    // A dimension style's property under the group the release gives it, or none.
    void dimstyleProp(const AdProp& p) {
        const int c = p.code;
        const bool handle = p.type == AdProp::Handle && p.i != 0;
        for (int i = 0; i < 3; ++i) {
            if (c == kDimBlockHandle[i]) {
                // Arrow blocks: handles from release 2000 on, names before.
                if (handle && v_ >= 7)
                    w_.handle(c, std::uint64_t(p.i));
                else if (auto n = handle ? nameOf(kTblBlock, std::uint64_t(p.i)) : ""; !n.empty())
                    w_.text(kDimBlockName[i], n);
                return;
            }
            if (c == kDimBlockName[i]) {
                if (v_ < 7) prop(p, -1);
                return;
            }
        }
        if (c == 340) {  // DIMTXSTY
            if (handle && r13_) w_.handle(c, std::uint64_t(p.i));
            return;
        }
        static constexpr short kR2000[] = {79,  148, 179, 276, 277, 278, 279,
                                           289, 290, 341, 370, 371, 372, 390};
        if (v_ < 7 && std::find(std::begin(kR2000), std::end(kR2000), c) != std::end(kR2000))
            return;
        if (c == 341 && !handle) return;
        if (!r13_ && c >= 270) return;
        AdProp q = p;
        q.code = std::int16_t(dimstyleCodeOut(c, v_));
        prop(q, -1);
    }

    // ---- entities

    void blockEnds() { addBlockEnds(d_, r13_); }

    void blocks() {
        Table& tb = d_.table(kTblBlock);
        for (std::size_t i = 0; i < tb.recs.size(); ++i) {
            AdTableRec& rec = tb.recs[i];
            EntityList& l = *d_.lists[i];
            const bool space = isSpace(rec);
            if (space && !r13_) continue;
            // The BLOCK entity carries the header's name and flags.
            AdProps& bp = l.items.front().ent.props;
            bp.setText(2, rec.name);
            bp.setInt(70, rec.flags);
            bp.setText(3, rec.name);
            if (!bp.has(10)) bp.setPoint(10, {});
            if (space) {
                entity(l.items.front(), l);
                if (l.packedCount() == 0) {
                    entity(l.items.back(), l);
                } else {
                    EntItem last;
                    l.unpacked(l.packedCount() - 1, last);
                    entity(last, l);
                }
            } else {
                list(l, true);
            }
        }
    }

    void list(EntityList& l, bool withMarkers) {
        auto one = [&](EntItem& it) {
            if (!withMarkers && (it.hdr.enttype == kEntBlock || it.hdr.enttype == kEntEndblk))
                return;
            if (!r13_ && !fitsR12(it)) {
                // A sequence of a dropped head goes with it.
                return;
            }
            entity(it, l);
        };
        for (std::size_t i = 0; i < l.items.size(); ++i) one(l.items[i]);
        // The packed ones after them, each made a record in turn in one place.
        EntItem it;
        for (std::size_t k = 0; k < l.packedCount(); ++k) {
            l.unpacked(k, it);
            one(it);
        }
    }

    bool fitsR12(const EntItem& it) {
        if (isLwpolyline(it)) return true;
        if (it.hdr.enttype >= kFirstClassKind) return false;
        const KindLayout* k = layoutOf(it.hdr.enttype);
        return k && k->minRelease <= v_;
    }

    bool isLwpolyline(const EntItem& it) {
        const KindName* k = d_.kind(it.hdr.enttype);
        return k && k->cls.dxfname == "LWPOLYLINE";
    }

    std::string_view kindName(int kind) {
        std::string_view n = entityName(kind);
        // Files of release 12 on know the 3D line only as a LINE with z.
        if (!n.empty()) return kind == kEnt3dLine && headerLevel(v_, r12header_) >= 12 ? "LINE" : n;
        const KindName* k = d_.kind(kind);
        return k ? std::string_view(k->cls.dxfname) : std::string_view("UNKNOWN");
    }

    void common(const EntItem& it, std::string_view name, const EntityList& l) {
        const AdEntHdr& h = it.hdr;
        w_.text(0, name);
        if (r13_) {
            w_.handle(5, h.handle.value());
            groups(h.reactors, h.xdict);
            w_.handle(330, (h.owner.null() ? l.block : h.owner).value());
            w_.sameText(100, "AcDbEntity", entityMarker_);
        }
        if (h.flags & kEntPaperSpace) w_.integer(67, 1);
        std::string_view layer = layerName(h.layer.value());
        w_.text(8, layer.empty() ? "0" : layer);
        if (!h.ltype.null())
            if (auto lt = cachedName(ltypeNames_, kTblLtype, h.ltype.value()); !lt.empty())
                w_.text(6, lt);
        if (h.color != 256) w_.integer(62, h.color);
        if (v_ >= 7 && h.lineweight != -1) w_.integer(370, h.lineweight);
        if (h.ltscale != 1 && r13_) w_.real(48, h.ltscale);
        if (h.flags & kEntInvisible) w_.integer(60, 1);
    }

    void entity(EntItem& it, const EntityList& l) {
        if (isLwpolyline(it)) {
            if (r13_)
                lwpolyline(it, l);
            else
                lwpolylineAsPolyline(it, l);
            return;
        }
        // A hatch whose groups did not follow the hatch layout is kept as read.
        if (const KindName* kn = d_.kind(it.hdr.enttype);
            kn && kn->cls.dxfname == "HATCH" &&
            (it.ent.blob[kHatchPaths] || !it.ent.props.has(92))) {
            common(it, "HATCH", l);
            joinHatch(it.hdr, it.ent, w_, r13_);
            xdata(it.hdr.xdata);
            return;
        }
        if (it.hdr.enttype == kEntViewport) {
            viewport(it, l);
            return;
        }
        common(it, kindName(it.hdr.enttype), l);
        const KindLayout* k = layoutOf(it.hdr.enttype);
        if (!k) {
            for (const auto& p : it.ent.props.items)
                if (r13_ || p.code != 100) prop(p, -1);
            xdata(it.hdr.xdata);
            return;
        }
        const std::bitset<1100>& inLayout = k->codes;
        const AdProps& props = it.ent.props;
        int markers = 0;
        for (const auto& s : k->slots) {
            if (s.code == 100) {
                std::string_view m = s.marker == "*" ? flagMarker(it, markers) : s.marker;
                ++markers;
                if (r13_ && !m.empty()) w_.text(100, m);
                continue;
            }
            if (s.code == 39) {
                if (it.hdr.thickness != 0) w_.real(39, it.hdr.thickness);
                continue;
            }
            if (s.code == 210) {
                if (it.hdr.flags & kEntExtruded) w_.point(210, it.hdr.extrusion);
                blobAfter(it, 210);
                continue;
            }
            const AdProp* p = props.find(s.code);
            if (it.hdr.enttype == kEntMtext && s.code == 1) {
                mtextText(it);
                continue;
            }
            if (it.hdr.enttype == kEntMline && s.code == 2) {
                // The style's name follows its handle; a style of no object keeps its name.
                std::string_view name = mlinestyleName(d_, props.handle(340));
                if (name.empty()) name = props.text(2);
                w_.text(2, name.empty() ? "STANDARD" : name);
                continue;
            }
            if (p && p->type == AdProp::Real && degreeAngle(it.hdr.enttype, p->code)) {
                w_.real(p->code, toDegrees(p->p.x));
            } else if (p) {
                prop(*p, s.ref ? tableOfRef(s.ref) : -1);
            } else if (!s.optional) {
                switch (s.type) {
                    case AdProp::Point:
                        w_.point(s.code, s.dflt);
                        break;
                    case AdProp::Real:
                        w_.real(s.code, s.dflt.x);
                        break;
                    case AdProp::Int:
                        w_.integer(s.code, std::int64_t(s.dflt.x));
                        break;
                    case AdProp::Handle:
                        if (s.ref) w_.text(s.code, "");
                        break;
                    default:
                        w_.text(s.code, s.text);
                        break;
                }
            }
            blobAfter(it, s.code);
        }
        for (const auto& p : props.items) {
            if (std::size_t(p.code) < inLayout.size() && inLayout.test(std::size_t(p.code)))
                continue;
            if (p.type == AdProp::Real && degreeAngle(it.hdr.enttype, p.code))
                w_.real(p.code, toDegrees(p.p.x));
            else
                prop(p, -1);
        }
        xdata(it.hdr.xdata);
    }

    // A viewport: its own properties from release 2000 on; before, its place and size, with the
    // view in the extended data of the application ACAD.
    void viewport(const EntItem& it, const EntityList& l) {
        const AdProps& p = it.ent.props;
        common(it, "VIEWPORT", l);
        if (r13_) w_.text(100, "AcDbViewport");
        static constexpr short kPlace[] = {10, 40, 41, 68, 69};
        static constexpr short kView[] = {12, 13,  14, 15,  16, 17,  42,  43,  44, 45,  50,  51, 72,
                                          90, 340, 1,  281, 71, 110, 111, 112, 79, 146, 345, 346};
        for (short c : kPlace)
            if (const AdProp* q = p.find(c)) prop(*q, -1);
        if (v_ >= 7) {
            for (short c : kView) {
                const AdProp* q = p.find(c);
                if (!q) continue;
                if (q->type == AdProp::Real && (c == 50 || c == 51))
                    w_.real(c, toDegrees(q->p.x));
                else
                    prop(*q, -1);
                if (c == 72) handles(kViewportFrozen, it.ent.blob[0]);
            }
            for (const auto& q : p.items) {
                const bool known =
                    std::find(std::begin(kPlace), std::end(kPlace), q.code) != std::end(kPlace) ||
                    std::find(std::begin(kView), std::end(kView), q.code) != std::end(kView);
                if (!known && q.code != 100) prop(q, -1);
            }
        } else {
            mviewOut(it);
        }
        xdata(it.hdr.xdata);
    }

    void mviewOut(const EntItem& it) {
        w_.text(1001, "ACAD");
        for (const AdXdata& x : mviewData(it)) {
            if (x.code == 1003)
                w_.text(1003, nameOf(kTblLayer, std::uint64_t(x.i)));
            else if (x.code == 1002)
                w_.text(1002, x.i == '}' ? "}" : "{");
            else if (x.code == 1010)
                w_.point(1010, x.p);
            else if (x.code == 1040)
                w_.real(1040, x.p.x);
            else if (x.code == 1070)
                w_.integer(1070, x.i);
            else
                w_.text(x.code, x.s);
        }
    }

    // Subclass markers that depend on the flags of a polyline, a vertex or a dimension.
    std::string_view flagMarker(const EntItem& it, int index) {
        const long f = long(it.ent.props.integer(70));
        switch (it.hdr.enttype) {
            case kEntPolyline:
                if (f & 8) return "AcDb3dPolyline";
                if (f & 16) return "AcDbPolygonMesh";
                if (f & 64) return "AcDbPolyFaceMesh";
                return "AcDb2dPolyline";
            case kEntVertex:
                if ((f & 128) && !(f & 64)) return "AcDbFaceRecord";
                if ((f & 128) && (f & 64)) return "AcDbPolyFaceMeshVertex";
                if (f & 32) return "AcDb3dPolylineVertex";
                if (f & 64) return "AcDbPolygonMeshVertex";
                return "AcDb2dVertex";
            case kEntDimension: {
                static constexpr std::string_view first[] = {
                    "AcDbAlignedDimension",   "AcDbAlignedDimension", "AcDb2LineAngularDimension",
                    "AcDbDiametricDimension", "AcDbRadialDimension",  "AcDb3PointAngularDimension",
                    "AcDbOrdinateDimension"};
                const long type = f & 15;
                if (index == 1) return type <= 6 ? first[type] : "AcDbAlignedDimension";
                return type == 0 ? "AcDbRotatedDimension" : "";
            }
            default:
                return {};
        }
    }

    void handles(int code, AdBlob b) {
        if (!b || !r13_) return;
        std::size_t pos = 0;
        BlobIn in(b->bytes, pos);
        std::uint64_t h;
        while (in.handle(h)) w_.handle(code, h);
    }

    void mtextText(const EntItem& it) {
        std::string_view text = it.ent.props.text(1);
        std::string blobText;
        if (AdBlob b = it.ent.blob[0]) {
            blobText.assign(b->bytes.begin(), b->bytes.end());
            text = blobText;
            // A text handed in with its end stops there.
            text = text.substr(0, text.find('\0'));
        }
        while (text.size() > kMtextInRecord) {
            w_.text(3, text.substr(0, kMtextInRecord));
            text.remove_prefix(kMtextInRecord);
        }
        w_.text(1, text);
    }

    // The variable-length data of a kind, written after the slot of the given code.
    // Every kind's data is in its first blob: an entity without one has none to write.
    void blobAfter(const EntItem& it, int code) {
        if (it.ent.blob[0]) blobData(it, code);
    }
    void blobData(const EntItem& it, int code) {
        AdBlob b = it.ent.blob[0];
        const AdProps& props = it.ent.props;
        switch (it.hdr.enttype) {
            case kEntSpline: {
                if (code != 13 || !b) return;
                std::size_t pos = 0;
                BlobIn in(b->bytes, pos);
                const bool rational = props.integer(70) & 4;
                const auto nk = props.integer(72), nc = props.integer(73), nf = props.integer(74);
                double v;
                for (std::int64_t i = 0; i < nk && in.f64(v); ++i) w_.real(40, v);
                // The weights come before the control points they are kept with: the points
                // are read twice rather than gathered.
                const std::size_t points = pos;
                for (int round = rational ? 0 : 1; round < 2; ++round) {
                    pos = points;
                    for (std::int64_t i = 0; i < nc; ++i) {
                        AdPoint p;
                        if (!in.pt(p)) break;
                        if (round == 1) w_.point(10, p);
                        if (rational && in.f64(v) && round == 0) w_.real(41, v);
                    }
                }
                AdPoint p;
                for (std::int64_t i = 0; i < nf && in.pt(p); ++i) w_.point(11, p);
                return;
            }
            case kEntMline: {
                if (code != 210 || !b) return;
                std::size_t pos = 0;
                BlobIn in(b->bytes, pos);
                AdPoint p;
                // Per vertex: position, direction, miter, then the parameters of each element.
                for (std::int64_t v = 0; v < props.integer(72); ++v) {
                    for (int c = 11; c <= 13; ++c)
                        if (in.pt(p)) w_.point(c, p);
                    for (std::int64_t el = 0; el < props.integer(73); ++el)
                        for (int c : {74, 75}) {
                            std::int16_t n = 0;
                            in.i16(n);
                            w_.integer(c, n);
                            double x = 0;
                            for (std::int16_t k = 0; k < n && in.f64(x); ++k)
                                w_.real(c == 74 ? 41 : 42, x);
                        }
                }
                return;
            }
            case kEntLeader: {
                if (code != 76 || !b) return;
                std::size_t pos = 0;
                BlobIn in(b->bytes, pos);
                AdPoint p;
                while (in.pt(p)) w_.point(10, p);
                return;
            }
            case kEntRegion:
            case kEnt3dSolid:
            case kEntBody: {
                if (code != 70 || !b) return;
                std::size_t pos = 0;
                BlobIn in(b->bytes, pos);
                std::string line;
                while (in.str(line)) {
                    std::string enc = acisEncode(line);
                    std::string_view s = enc;
                    w_.text(1, s.substr(0, 255));
                    for (s.remove_prefix(std::min<std::size_t>(255, s.size())); !s.empty();
                         s.remove_prefix(std::min<std::size_t>(255, s.size())))
                        w_.text(3, s.substr(0, 255));
                }
                return;
            }
            default:
                return;
        }
    }

    void lwpolylineVertices(const EntItem& it, auto&& each) {
        AdBlob b = it.ent.blob[0];
        if (!b) return;
        const long f = it.ent.kitflags;
        std::size_t pos = 0;
        BlobIn in(b->bytes, pos);
        for (long i = 0; i < it.ent.count; ++i) {
            double x = 0, y = 0, bulge = 0, sw = 0, ew = 0;
            if (!in.f64(x) || !in.f64(y)) return;
            if (f & kLwplBulges) in.f64(bulge);
            if (f & kLwplWidths) in.f64(sw) && in.f64(ew);
            each(x, y, bulge, sw, ew);
        }
    }

    void lwpolyline(EntItem& it, const EntityList& l) {
        common(it, "LWPOLYLINE", l);
        const AdProps& props = it.ent.props;
        const long f = it.ent.kitflags;
        w_.text(100, "AcDbPolyline");
        w_.integer(90, it.ent.count);
        w_.integer(70, (f & kLwplClosed ? 1 : 0) | (f & kLwplPlinegen ? 128 : 0));
        if (f & kLwplConstWidth) w_.real(43, props.real(43));
        if (props.has(38)) w_.real(38, props.real(38));
        if (it.hdr.thickness != 0) w_.real(39, it.hdr.thickness);
        lwpolylineVertices(it, [&](double x, double y, double bulge, double sw, double ew) {
            w_.real(10, x);
            w_.real(20, y);
            if (f & kLwplWidths) {
                w_.real(40, sw);
                w_.real(41, ew);
            }
            if (f & kLwplBulges) w_.real(42, bulge);
        });
        if (it.hdr.flags & kEntExtruded) w_.point(210, it.hdr.extrusion);
        xdata(it.hdr.xdata);
    }

    // Files before release 13 hold a light-weight polyline as POLYLINE, VERTEX..., SEQEND.
    void lwpolylineAsPolyline(EntItem& it, const EntityList& l) {
        const long f = it.ent.kitflags;
        const double elev = it.ent.props.real(38);
        common(it, "POLYLINE", l);
        w_.integer(66, 1);
        w_.point(10, {0, 0, elev});
        if (it.hdr.thickness != 0) w_.real(39, it.hdr.thickness);
        w_.integer(70, (f & kLwplClosed ? 1 : 0) | (f & kLwplPlinegen ? 128 : 0));
        if (f & kLwplConstWidth) {
            w_.real(40, it.ent.props.real(43));
            w_.real(41, it.ent.props.real(43));
        }
        if (it.hdr.flags & kEntExtruded) w_.point(210, it.hdr.extrusion);
        xdata(it.hdr.xdata);
        EntItem v;
        v.hdr = it.hdr;
        v.hdr.xdata = nullptr;
        lwpolylineVertices(it, [&](double x, double y, double bulge, double sw, double ew) {
            common(v, "VERTEX", l);
            w_.point(10, {x, y, elev});
            if (f & kLwplWidths) {
                w_.real(40, sw);
                w_.real(41, ew);
            }
            if (bulge != 0) w_.real(42, bulge);
        });
        common(v, "SEQEND", l);
    }

    // ---- objects

    void object(ObjItem& o) {
        const AdObjHdr& h = o.hdr;
        std::string_view name = objectName(h.objtype);
        const KindName* k = name.empty() ? d_.kind(h.objtype) : nullptr;
        if (name.empty()) name = k ? std::string_view(k->cls.dxfname) : std::string_view("UNKNOWN");
        w_.text(0, name);
        w_.handle(5, h.handle.value());
        groups(h.reactors, h.xdict);
        w_.handle(330, h.owner.value());
        const AdProps& props = o.obj.props;
        AdBlob b = o.obj.blob[0];
        std::size_t pos = 0;
        if (h.objtype == kObjDictionary || name == "ACDBDICTIONARYWDFLT") {
            w_.text(100, "AcDbDictionary");
            for (const auto& p : props.items)
                if (p.code != 340) prop(p, -1);
            if (b) {
                BlobIn in(b->bytes, pos);
                std::string entry;
                std::uint64_t eh;
                while (in.str(entry) && in.handle(eh)) {
                    w_.text(3, entry);
                    w_.handle(350, eh);
                }
            }
            if (name == "ACDBDICTIONARYWDFLT") {
                w_.text(100, "AcDbDictionaryWithDefault");
                w_.handle(340, props.handle(340).value());
            }
        } else if (h.objtype == kObjGroup) {
            w_.text(100, "AcDbGroup");
            for (const auto& p : props.items) prop(p, -1);
            handles(340, b);
        } else if (h.objtype == kObjMlinestyle) {
            w_.text(100, "AcDbMlineStyle");
            for (const auto& p : props.items) {
                if (p.code == 71) continue;
                if (p.type == AdProp::Real && mlinestyleAngle(p.code))
                    w_.real(p.code, toDegrees(p.p.x));
                else
                    prop(p, -1);
            }
            w_.integer(71, o.obj.count);
            if (b) {
                BlobIn in(b->bytes, pos);
                AdMlstyleSeg s;
                auto& lts = d_.table(kTblLtype).recs;
                while (in.i16(s.color) && in.i16(s.ltindex) && in.f64(s.offset)) {
                    w_.real(49, s.offset);
                    w_.integer(62, s.color);
                    std::string_view lt = s.ltindex == 32766 ? "BYBLOCK"
                                          : std::size_t(s.ltindex) < lts.size()
                                              ? std::string_view(lts[std::size_t(s.ltindex)].name)
                                              : "BYLAYER";
                    w_.text(6, lt);
                }
            }
        } else {
            for (const auto& p : props.items) prop(p, -1);
        }
        xdata(h.xdata);
    }

    Drawing& d_;
    TagWriter w_;
    std::string entityMarker_;  // an entity's common subclass marker, its lines as written
    std::string nonFiniteIn_;  // the section being written when no real was refused yet
    int v_;
    bool r13_;
    bool r12header_;
};

SaveOptions withVersion(const SaveOptions& o) {
    SaveOptions opts = o;
    if (opts.version < 2 || opts.version > 7) opts.version = 6;
    return opts;
}

}  // namespace

void addBlockEnds(Drawing& d, bool r13) {
    Table& tb = d.table(kTblBlock);
    AdTableRec* zero = d.table(kTblLayer).find("0");
    const AdHandle layer0 = zero ? zero->handle : AdHandle{};
    for (std::size_t i = 0; i < tb.recs.size(); ++i) {
        if (isSpace(tb.recs[i]) && !r13) continue;
        EntityList& l = *d.lists[i];
        const bool hasBegin = !l.items.empty() && l.items.front().hdr.enttype == kEntBlock;
        const bool hasEnd = l.endsWithEndblk();
        if (!hasBegin) {
            EntItem b;
            b.hdr.enttype = kEntBlock;
            b.hdr.handle = d.newHandle();
            b.hdr.layer = layer0;
            l.add(std::move(b));
        }
        if (!hasEnd) {
            EntItem e;
            e.hdr.enttype = kEntEndblk;
            e.hdr.handle = d.newHandle();
            e.hdr.layer = l.items.front().hdr.layer;
            l.add(std::move(e));
        }
    }
}

std::string saveBytes(Drawing& d, const SaveOptions& o) {
    if (o.kind == 0) return dwgImage(d, o.version);
    Writer w(d, withVersion(o));
    w.tags().out().reserve(w.roomForAll());
    if (!w.run()) return {};
    return std::move(w.tags().out());
}

namespace {

// The file a name leads to: links followed to their end, whether that file is made yet or not.
bool targetOf(const char* name, std::filesystem::path& target) {
    target = name;
    std::error_code ec;
    for (int hops = 0; std::filesystem::is_symlink(target, ec); ++hops) {
        std::filesystem::path link = std::filesystem::read_symlink(target, ec);
        if (ec || hops == 40) return false;
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return true;
}

// Writes the bytes and closes the stream; whether all of it, and all before it (ok), reached the
// file.
bool writeOut(std::FILE* f, std::string_view bytes, bool sync, bool ok = true) {
    ok = odiow_fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && ok;
    ok = std::fflush(f) == 0 && ok;
    if (sync) ok = ::fsync(::fileno(f)) == 0 && ok;
    return odiow_fclose(f) == 0 && ok;
}

// The new file, made beside the old one under a short name of its own; it takes the old one's
// place only when complete, and goes away with this unless kept, or with the process when a
// signal ends it first.
class TempFile {
  public:
    TempFile(const std::filesystem::path& target, const struct stat* old) {
        static unsigned serial = 0;
        // What saves of ended processes left here goes first.
        sweepTemporaries(target.parent_path());
        for (int tries = 0; tries < 100 && !f_; ++tries) {
            name_ = temporaryName(target.parent_path(), serial++).string();
            f_ = odiow_fopen(name_.c_str(), "wbx");
            if (!f_ && errno != EEXIST) break;
        }
        if (!f_) {
            why_ = std::strerror(errno);
            return;
        }
        known_.emplace(name_);
        if (old) {
            // The owner first, as a change of owner clears set-id bits; where it cannot be kept
            // (a user without the right), the file is the user's, as a new one would be.
            if (::fchown(::fileno(f_), old->st_uid, old->st_gid) != 0) errno = 0;
            ::fchmod(::fileno(f_), old->st_mode & 07777);
        }
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        const bool made = f_ || closed_;
        if (f_) odiow_fclose(f_);
        if (made && !kept_) std::remove(name_.c_str());
    }
    bool opened() const { return f_ != nullptr; }
    // Why the file could not be made, or written and put in place: the system's reason.
    const std::string& why() const { return why_; }
    // The stretches of the drawing as they are made: after a failed write the rest is dropped,
    // and the failure reported when the drawing is complete.
    static void write(void* self, std::string_view bytes) {
        auto* t = static_cast<TempFile*>(self);
        if (t->ok_) t->ok_ = odiow_fwrite(bytes.data(), 1, bytes.size(), t->f_) == bytes.size();
        if (!t->ok_ && t->why_.empty()) t->why_ = std::strerror(errno);
    }
    // Bytes written already written over (a DWG file's addresses), the file's end kept.
    static void overwrite(void* self, std::size_t at, std::string_view bytes) {
        auto* t = static_cast<TempFile*>(self);
        if (t->ok_)
            t->ok_ = odiow_fseek(t->f_, long(at), SEEK_SET) == 0 &&
                     odiow_fwrite(bytes.data(), 1, bytes.size(), t->f_) == bytes.size() &&
                     odiow_fseek(t->f_, 0, SEEK_END) == 0;
    }
    // The last bytes written, the file made durable and put in the target's place.
    bool finish(std::string_view rest, const std::filesystem::path& target) {
        errno = 0;
        const bool written = writeOut(std::exchange(f_, nullptr), rest, true, ok_);
        if (!written && why_.empty()) why_ = errno != 0 ? std::strerror(errno) : "the file system refused the data";
        closed_ = true;
        kept_ = written && std::rename(name_.c_str(), target.c_str()) == 0;
        if (written && !kept_) why_ = std::strerror(errno);
        if (kept_ && known_) known_->forget();
        return kept_;
    }

  private:
    std::string name_;
    std::FILE* f_ = nullptr;
    bool ok_ = true;
    bool closed_ = false;
    bool kept_ = false;
    std::string why_;
    std::optional<Temporary> known_;
};

// Where a name leads, as far as a save needs to know before it writes.
struct Target {
    enum Kind { File, LinkLoop, NotWritable, Special } kind = File;
    std::filesystem::path path;
    struct stat old {};
    bool exists = false;
    int accessError = 0;  // why it is not writable
};
Target targetFor(const char* name) {
    Target t;
    if (!targetOf(name, t.path)) {
        t.kind = Target::LinkLoop;
        return t;
    }
    t.exists = ::stat(t.path.c_str(), &t.old) == 0;
    if (t.exists && ::access(t.path.c_str(), W_OK) != 0) {
        t.kind = Target::NotWritable;
        t.accessError = errno;
    }
    else if (t.exists && !S_ISREG(t.old.st_mode) && !S_ISDIR(t.old.st_mode))
        t.kind = Target::Special;
    return t;
}

// The whole drawing made first, then the target looked at: a refused drawing is reported before
// anything about the file, and leaves it alone.
bool saveWhole(Drawing& d, const char* name, const SaveOptions& o) {
    std::string bytes = saveBytes(d, o);
    if (bytes.empty()) return false;
    const Target t = targetFor(name);
    switch (t.kind) {
        case Target::LinkLoop:
            setError(kErrOpen, std::string("\"") + name + "\" leads through too many links");
            return false;
        case Target::NotWritable:
            setError(kErrOpen, std::string("\"") + name + "\" is not writable (" + std::strerror(t.accessError) + ")");
            return false;
        case Target::Special: {
            // A pipe or a device is written as it is: it holds no drawing to keep, and is no
            // file to replace.
            std::FILE* f = odiow_fopen(t.path.c_str(), "wb");
            if (!f) {
                setError(kErrOpen, std::string("\"") + name + "\" (" + std::strerror(errno) + ")");
                return false;
            }
            errno = 0;
            if (!writeOut(f, bytes, false)) {
                setError(kErrWrite, std::string("\"") + name + "\": " +
                                        (errno != 0 ? std::strerror(errno) : "the device refused the data"));
                return false;
            }
            return true;
        }
        case Target::File:
            break;
    }
    TempFile temp(t.path, t.exists ? &t.old : nullptr);
    if (!temp.opened()) {
        setError(kErrOpen, std::string("\"") + name + "\" (its folder: " + temp.why() + ")");
        return false;
    }
    if (!temp.finish(bytes, t.path)) {
        setError(kErrWrite, std::string("\"") + name + "\": " + temp.why());
        return false;
    }
    return true;
}

}  // namespace

bool save(Drawing& d, const char* name, const SaveOptions& o) {
    // Only a file that is to be replaced, and whose new file is open, is written as the drawing
    // is made: any other target is looked at, and reported on, once the drawing is accepted.
    if (o.kind == 0 && !dwgWritable(o.version)) return saveWhole(d, name, o);  // refused
    const Target t = targetFor(name);
    if (t.kind != Target::File) return saveWhole(d, name, o);
    std::optional<TempFile> temp(std::in_place, t.path, t.exists ? &t.old : nullptr);
    if (!temp->opened()) {
        temp.reset();
        return saveWhole(d, name, o);
    }
    if (o.kind == 0) {
        if (!dwgStream(d, o.version, {&TempFile::write, &TempFile::overwrite, &*temp})) return false;
        if (!temp->finish({}, t.path)) {
            setError(kErrWrite, std::string("\"") + name + "\"");
            return false;
        }
        return true;
    }
    // The new file is written a stretch at a time; a drawing refused on the way leaves it
    // unfinished, and it goes.
    Writer w(d, withVersion(o));
    w.tags().handTo(&TempFile::write, &*temp);
    if (!w.run()) return false;
    if (!temp->finish(w.tags().out(), t.path)) {
        setError(kErrWrite, std::string("\"") + name + "\": " + temp->why());
        return false;
    }
    return true;
}

}  // namespace kit
