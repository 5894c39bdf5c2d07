// The header variables: one table of every variable the kit holds, with its group code, type,
// the releases whose files carry it, its default and, for a dimension variable, its group code
// in a DIMSTYLE entry. It drives reading, writing, defaults and the dimension style made from
// the header.
#include <array>
#include <cmath>

#include "kit/codec.h"
#include "kit/drawing.h"

namespace kit {
namespace {

constexpr double kBig = 1e20;

constexpr HeaderRow row(std::string_view name, HType type, short code, int first, int last,
                        AdPoint dflt = {}, std::string_view text = {}, short dimcode = 0) {
    HeaderRow r;
    r.name = name;
    r.type = type;
    r.code = code;
    r.first = std::int8_t(first);
    r.last = std::int8_t(last);
    r.dflt = dflt;
    r.text = text;
    r.dimcode = dimcode;
    return r;
}
// Integers, reals and texts of every release from `first` on.
constexpr HeaderRow I(std::string_view n, double v, int first = 9, int last = 15, short dim = 0,
                      short code = 70) {
    return row(n, HType::Int, code, first, last, {v, 0, 0}, {}, dim);
}
constexpr HeaderRow R(std::string_view n, double v, int first = 9, int last = 15, short dim = 0,
                      short code = 40) {
    return row(n, HType::Real, code, first, last, {v, 0, 0}, {}, dim);
}
constexpr HeaderRow T(std::string_view n, std::string_view v, int first = 9, int last = 15,
                      short dim = 0, short code = 1) {
    return row(n, HType::Text, code, first, last, {}, v, dim);
}
constexpr HeaderRow P2(std::string_view n, double x, double y, int first = 9, int last = 15) {
    return row(n, HType::Pt2, 10, first, last, {x, y, 0});
}
constexpr HeaderRow P3(std::string_view n, double x, double y, double z, int first = 9,
                       int last = 15) {
    return row(n, HType::Pt3, 10, first, last, {x, y, z});
}
constexpr HeaderRow D(std::string_view n, int first = 9) {
    return row(n, HType::Date, 40, first, 15);
}
// A current entry: a handle in the kit, a name in the file. `named` entries keep the name too.
constexpr HeaderRow Ref(std::string_view n, short code, int table, std::string_view dflt, int first,
                        int last = 15, short dim = 0, bool named = false) {
    HeaderRow r = row(n, HType::Ref, code, first, last, {}, dflt, dim);
    r.ref = table;
    r.named = named;
    return r;
}
// A variable of a later name that the kit holds in the slot of an earlier one.
constexpr HeaderRow Alias(HeaderRow r) {
    r.alias = true;
    return r;
}
constexpr HeaderRow NoDefault(HeaderRow r) {
    r.noDefault = true;
    return r;
}

// Files carry none of the rows of level 0: the kit holds them for the drawing's own settings.
constexpr int kKitOnly = 0;

const HeaderRow kRows[] = {
    row("$ACADVER", HType::Text, 1, 9, 15, {}, "AC1015"),
    I("$ACADMAINTVER", 0, 14),
    row("$DWGCODEPAGE", HType::CodePage, 3, 12, 15, {kAnsi1252, 0, 0}),
    P3("$INSBASE", 0, 0, 0),
    P3("$EXTMIN", kBig, kBig, kBig),
    P3("$EXTMAX", -kBig, -kBig, -kBig),
    P2("$LIMMIN", 0, 0),
    P2("$LIMMAX", 12, 9),
    P2("$VIEWCTR", 0, 0, 9, 12),
    R("$VIEWSIZE", 1, 9, 12),
    I("$SNAPMODE", 0, 9, 12),
    P2("$SNAPUNIT", 1, 1, 9, 12),
    P2("$SNAPBASE", 0, 0, 9, 12),
    R("$SNAPANG", 0, 9, 12, 0, 50),
    I("$SNAPSTYLE", 0, 9, 12),
    I("$SNAPISOPAIR", 0, 9, 12),
    I("$GRIDMODE", 0, 9, 12),
    P2("$GRIDUNIT", 0, 0, 9, 12),
    I("$ORTHOMODE", 0),
    I("$REGENMODE", 1),
    I("$FILLMODE", 1),
    I("$QTEXTMODE", 0),
    I("$MIRRTEXT", 1),
    I("$DRAGMODE", 2, 9, 14),
    R("$LTSCALE", 1),
    I("$OSMODE", 0, 9, 14),
    I("$ATTMODE", 1),
    R("$TEXTSIZE", 0.2),
    R("$TRACEWID", 0.05),
    Ref("$TEXTSTYLE", 7, kTblStyle, "STANDARD", 9),
    Ref("$CLAYER", 8, kTblLayer, "0", 9),
    Ref("$CELTYPE", 6, kTblLtype, "BYLAYER", 9),
    I("$CECOLOR", 256, 9, 15, 0, 62),
    R("$CELTSCALE", 1, 13),
    I("$DISPSILH", 0, 13),
    R("$DIMSCALE", 1, 9, 15, 40),
    R("$DIMASZ", 0.18, 9, 15, 41),
    R("$DIMEXO", 0.0625, 9, 15, 42),
    R("$DIMDLI", 0.38, 9, 15, 43),
    R("$DIMRND", 0, 9, 15, 45),
    R("$DIMDLE", 0, 9, 15, 46),
    R("$DIMEXE", 0.18, 9, 15, 44),
    R("$DIMTP", 0, 9, 15, 47),
    R("$DIMTM", 0, 9, 15, 48),
    R("$DIMTXT", 0.18, 9, 15, 140),
    R("$DIMCEN", 0.09, 9, 15, 141),
    R("$DIMTSZ", 0, 9, 15, 142),
    I("$DIMTOL", 0, 9, 15, 71),
    I("$DIMLIM", 0, 9, 15, 72),
    I("$DIMTIH", 1, 9, 15, 73),
    I("$DIMTOH", 1, 9, 15, 74),
    I("$DIMSE1", 0, 9, 15, 75),
    I("$DIMSE2", 0, 9, 15, 76),
    I("$DIMTAD", 0, 9, 15, 77),
    I("$DIMZIN", 0, 9, 15, 78),
    Ref("$DIMBLK", 1, kTblBlock, "", 9, 15, 342, true),
    I("$DIMASO", 1),
    I("$DIMSHO", 1),
    T("$DIMPOST", "", 9, 15, 3),
    T("$DIMAPOST", "", 9, 15, 4),
    I("$DIMALT", 0, 9, 15, 170),
    I("$DIMALTD", 2, 9, 15, 171),
    R("$DIMALTF", 25.4, 9, 15, 143),
    R("$DIMLFAC", 1, 9, 15, 144),
    I("$DIMTOFL", 0, 9, 15, 172),
    R("$DIMTVP", 0, 9, 15, 145),
    I("$DIMTIX", 0, 9, 15, 174),
    I("$DIMSOXD", 0, 9, 15, 175),
    I("$DIMSAH", 0, 9, 15, 173),
    Ref("$DIMBLK1", 1, kTblBlock, "", 9, 15, 343, true),
    Ref("$DIMBLK2", 1, kTblBlock, "", 9, 15, 344, true),
    Ref("$DIMSTYLE", 2, kTblDimstyle, "STANDARD", 11),
    I("$DIMCLRD", 0, 11, 15, 176),
    I("$DIMCLRE", 0, 11, 15, 177),
    I("$DIMCLRT", 0, 11, 15, 178),
    R("$DIMTFAC", 1, 11, 15, 146),
    R("$DIMGAP", 0.09, 11, 15, 147),
    I("$DIMJUST", 0, 13, 15, 280),
    I("$DIMSD1", 0, 13, 15, 281),
    I("$DIMSD2", 0, 13, 15, 282),
    I("$DIMTOLJ", 1, 13, 15, 283),
    I("$DIMTZIN", 0, 13, 15, 284),
    I("$DIMALTZ", 0, 13, 15, 285),
    I("$DIMALTTZ", 0, 13, 15, 286),
    I("$DIMFIT", 3, 13, 14, 287),
    I("$DIMUPT", 0, 13, 15, 288),
    I("$DIMUNIT", 2, 13, 14, 270),
    I("$DIMDEC", 4, 13, 15, 271),
    I("$DIMTDEC", 4, 13, 15, 272),
    I("$DIMALTU", 2, 13, 15, 273),
    I("$DIMALTTD", 2, 13, 15, 274),
    Ref("$DIMTXSTY", 7, kTblStyle, "STANDARD", 13, 15, 340),
    I("$DIMAUNIT", 0, 13, 15, 275),
    // Release 2000: a dimension style made from the header takes these defaults.
    I("$DIMADEC", 0, 15, 15, 179),
    R("$DIMALTRND", 0, 15, 15, 148),
    I("$DIMAZIN", 0, 15, 15, 79),
    I("$DIMDSEP", 46, 15, 15, 278),
    Alias(I("$DIMATFIT", 3, 15)),
    I("$DIMFRAC", 0, 15, 15, 276),
    Ref("$DIMLDRBLK", 1, kTblBlock, "", 15, 15, 341, true),
    Alias(I("$DIMLUNIT", 2, 15)),
    I("$DIMLWD", -2, 15, 15, 371),
    I("$DIMLWE", -2, 15, 15, 372),
    I("$DIMTMOVE", 0, 15, 15, 279),
    I("$LUNITS", 2),
    I("$LUPREC", 4),
    R("$SKETCHINC", 0.1),
    R("$FILLETRAD", 0),
    I("$AUNITS", 0),
    I("$AUPREC", 0),
    T("$MENU", "."),
    R("$ELEVATION", 0),
    R("$PELEVATION", 0, 11),
    R("$THICKNESS", 0),
    I("$LIMCHECK", 0),
    I("$BLIPMODE", 1, 9, 12),
    R("$CHAMFERA", 0),
    R("$CHAMFERB", 0),
    R("$CHAMFERC", 0, 13),
    R("$CHAMFERD", 0, 13),
    I("$SKPOLY", 0),
    D("$TDCREATE"),
    D("$TDUCREATE", 15),
    D("$TDUPDATE"),
    D("$TDUUPDATE", 15),
    D("$TDINDWG"),
    D("$TDUSRTIMER"),
    I("$USRTIMER", 1),
    R("$ANGBASE", 0, 9, 15, 0, 50),
    I("$ANGDIR", 0),
    I("$PDMODE", 0),
    R("$PDSIZE", 0),
    R("$PLINEWID", 0),
    I("$COORDS", 1, 9, 14),
    I("$SPLFRAME", 0),
    I("$SPLINETYPE", 6),
    I("$SPLINESEGS", 8),
    I("$ATTDIA", 0, 9, 14),
    I("$ATTREQ", 1, 9, 14),
    I("$HANDLING", 1, 9, 14),
    row("$HANDSEED", HType::Seed, 5, 13, 15),
    I("$SURFTAB1", 6),
    I("$SURFTAB2", 6),
    I("$SURFTYPE", 6),
    I("$SURFU", 6),
    I("$SURFV", 6),
    Ref("$UCSBASE", 2, kTblUcs, "", 15),
    Ref("$UCSNAME", 2, kTblUcs, "", 10, 15, 0, true),
    P3("$UCSORG", 0, 0, 0, 10),
    P3("$UCSXDIR", 1, 0, 0, 10),
    P3("$UCSYDIR", 0, 1, 0, 10),
    Ref("$UCSORTHOREF", 2, kTblUcs, "", 15),
    I("$UCSORTHOVIEW", 0, 15),
    P3("$UCSORGTOP", 0, 0, 0, 15),
    P3("$UCSORGBOTTOM", 0, 0, 0, 15),
    P3("$UCSORGLEFT", 0, 0, 0, 15),
    P3("$UCSORGRIGHT", 0, 0, 0, 15),
    P3("$UCSORGFRONT", 0, 0, 0, 15),
    P3("$UCSORGBACK", 0, 0, 0, 15),
    Ref("$PUCSBASE", 2, kTblUcs, "", 15),
    Ref("$PUCSNAME", 2, kTblUcs, "", 11),
    P3("$PUCSORG", 0, 0, 0, 11),
    P3("$PUCSXDIR", 1, 0, 0, 11),
    P3("$PUCSYDIR", 0, 1, 0, 11),
    Ref("$PUCSORTHOREF", 2, kTblUcs, "", 15),
    I("$PUCSORTHOVIEW", 0, 15),
    P3("$PUCSORGTOP", 0, 0, 0, 15),
    P3("$PUCSORGBOTTOM", 0, 0, 0, 15),
    P3("$PUCSORGLEFT", 0, 0, 0, 15),
    P3("$PUCSORGRIGHT", 0, 0, 0, 15),
    P3("$PUCSORGFRONT", 0, 0, 0, 15),
    P3("$PUCSORGBACK", 0, 0, 0, 15),
    I("$USERI1", 0),
    I("$USERI2", 0),
    I("$USERI3", 0),
    I("$USERI4", 0),
    I("$USERI5", 0),
    R("$USERR1", 0),
    R("$USERR2", 0),
    R("$USERR3", 0),
    R("$USERR4", 0),
    R("$USERR5", 0),
    I("$WORLDVIEW", 1, 10),
    I("$SHADEDGE", 3, 11),
    I("$SHADEDIF", 70, 11),
    I("$TILEMODE", 1, 11),
    I("$MAXACTVP", 64, 11),
    P3("$PINSBASE", 0, 0, 0, 15),
    I("$PLIMCHECK", 0, 11),
    P3("$PEXTMIN", kBig, kBig, kBig, 11),
    P3("$PEXTMAX", -kBig, -kBig, -kBig, 11),
    P2("$PLIMMIN", 0, 0, 11),
    P2("$PLIMMAX", 12, 9, 11),
    I("$UNITMODE", 0, 11),
    I("$VISRETAIN", 1, 11),
    I("$PLINEGEN", 0, 11),
    I("$PSLTSCALE", 1, 11),
    I("$TREEDEPTH", 3020, 13),
    Ref("$CMLSTYLE", 2, kRefMlinestyle, "STANDARD", 13),
    I("$CMLJUST", 0, 13),
    R("$CMLSCALE", 1, 13),
    I("$PROXYGRAPHICS", 1, 14),
    Alias(I("$SAVEIMAGES", 1, 13, 13)),
    I("$MEASUREMENT", 0, 14),
    I("$CELWEIGHT", -1, 15, 15, 0, 370),
    I("$ENDCAPS", 0, 15, 15, 0, 280),
    I("$JOINSTYLE", 0, 15, 15, 0, 280),
    I("$LWDISPLAY", 0, 15, 15, 0, 290),
    I("$INSUNITS", 0, 15),
    T("$HYPERLINKBASE", "", 15),
    T("$STYLESHEET", "", 15),
    I("$XEDIT", 1, 15, 15, 0, 290),
    I("$CEPSNTYPE", 0, 15, 15, 0, 380),
    I("$PSTYLEMODE", 1, 15, 15, 0, 290),
    NoDefault(T("$FINGERPRINTGUID", "", 15, 15, 0, 2)),
    NoDefault(T("$VERSIONGUID", "", 15, 15, 0, 2)),
    I("$EXTNAMES", 1, 15, 15, 0, 290),
    R("$PSVPSCALE", 0, 15),
    I("$OLESTARTUP", 0, 15, 15, 0, 290),
    // The drawing's own settings, which files keep elsewhere (in the active viewport) or not.
    I("$AXISMODE", 0, kKitOnly),
    P2("$AXISUNIT", 0, 0, kKitOnly),
    I("$FASTZOOM", 1, kKitOnly),
    I("$FLATLAND", 0, kKitOnly),
    P3("$VIEWDIR", 0, 0, 1, kKitOnly),
    R("$VIEWTWIST", 0, kKitOnly),
    P3("$TARGET", 0, 0, 0, kKitOnly),
    R("$LENSLENGTH", 50, kKitOnly),
    R("$FRONTZ", 0, kKitOnly),
    R("$BACKZ", 0, kKitOnly),
    I("$UCSICON", 3, kKitOnly),
    I("$UCSFLAG", 0, kKitOnly),
    I("$CYCLECURR", 0, kKitOnly),
    I("$CYCLEKEEP", 0, kKitOnly),
    I("$DELOBJ", 1, kKitOnly),
    I("$ISOLINES", 4, kKitOnly),
    I("$TEXTQLTY", 50, kKitOnly),
    R("$FACETRES", 0.5, kKitOnly),
    I("$PELLIPSE", 0, kKitOnly),
    I("$PICKSTYLE", 1, kKitOnly),
};

AdProp& addProp(AdProps& v, int code, AdProp::Type type) {
    return v.add(code, type);
}

void setDefault(AdProps& v, const HeaderRow& r) {
    switch (r.type) {
        case HType::Text:
            addProp(v, r.code, AdProp::Text).s = r.text;
            break;
        case HType::Ref:
            if (!r.text.empty() || r.named) addProp(v, r.code, AdProp::Text).s = r.text;
            break;
        case HType::Real:
            addProp(v, r.code, AdProp::Real).p.x = r.dflt.x;
            break;
        case HType::Int:
        case HType::CodePage:
            addProp(v, r.code, AdProp::Int).i = std::int64_t(r.dflt.x);
            break;
        case HType::Pt2:
        case HType::Pt3: {
            AdProp& p = addProp(v, r.code, AdProp::Point);
            p.p = r.dflt;
            p.dims = r.type == HType::Pt2 ? 2 : 3;
            break;
        }
        case HType::Date:
            addProp(v, 40, AdProp::Int);
            addProp(v, 41, AdProp::Int);
            break;
        case HType::Seed:
            addProp(v, r.code, AdProp::Handle);
            break;
    }
}

}  // namespace

std::span<const HeaderRow> headerRows() {
    return kRows;
}

const HeaderRow* headerRow(std::string_view name) {
    for (const auto& r : kRows)
        if (sameName(r.name, name)) return &r;  // as a file's variables are found
    return nullptr;
}

int headerLevel(int version, bool r12) {
    switch (version) {
        case 3:
            return 10;
        case 4:
            return r12 ? 12 : 11;
        case 5:
            return 13;
        case 6:
            return 14;
        case 7:
            return 15;
        default:
            return version < 3 ? 9 : 15;
    }
}

void headerDefaults(AdHeader& h) {
    for (const auto& r : kRows) {
        if (r.alias || r.noDefault || h.var(r.name)) continue;
        setDefault(h.set(r.name), r);
    }
}

void splitDate(AdProps& v) {
    const AdProp* p = v.find(40);
    if (!p || p->type != AdProp::Real) return;
    double jd = p->p.x;
    if (!std::isfinite(jd) || jd < 0 || jd > 1e9) jd = 0;
    auto day = std::int64_t(std::floor(jd));
    auto ms = std::int64_t(std::llround((jd - double(day)) * 86400000.0));
    if (ms >= 86400000) ++day, ms -= 86400000;
    v.clear();
    v.add(40, AdProp::Int).i = day;
    v.add(41, AdProp::Int).i = ms;
}

double joinDate(const AdProps& v) {
    const AdProp* p = v.find(40);
    if (p && p->type == AdProp::Real) return p->p.x;  // as a file holds it
    return double(v.integer(40)) + double(v.integer(41)) / 86400000.0;
}

std::string_view mlinestyleName(Drawing& d, AdHandle h) {
    if (h.null()) return {};
    ObjItem* o = d.object(h);
    return o && o->hdr.objtype == kObjMlinestyle ? o->obj.props.text(2) : std::string_view();
}

AdHandle mlinestyleByName(Drawing& d, std::string_view name) {
    if (name.empty()) return {};
    const std::string u = upperName(name);
    for (const auto& o : d.objects)
        if (o.hdr.objtype == kObjMlinestyle && upperName(o.obj.props.text(2)) == u)
            return o.hdr.handle;
    return {};
}

std::string_view refName(Drawing& d, int ref, AdHandle h) {
    if (h.null()) return {};
    if (ref == kRefMlinestyle) return mlinestyleName(d, h);
    AdTableRec* r = d.table(ref).find(h);
    return r ? std::string_view(r->name) : std::string_view();
}

AdHandle refByName(Drawing& d, int ref, std::string_view name) {
    if (name.empty()) return {};
    if (ref == kRefMlinestyle) return mlinestyleByName(d, name);
    AdTableRec* r = d.table(ref).find(name);
    return r ? r->handle : AdHandle{};
}

void resolveHeaderRefs(Drawing& d) {
    for (const auto& r : kRows) {
        if (r.type != HType::Ref) continue;
        AdProps* v = d.header.var(r.name);
        if (!v || !v->handle(r.code).null()) continue;
        AdHandle h = refByName(d, r.ref, v->text(r.code));
        if (h.null()) continue;  // the name stays: a file may name what it does not define
        if (!r.named) v->remove(r.code);
        AdProp p;
        p.code = r.code;
        p.type = AdProp::Handle;
        p.i = std::int64_t(h.value());
        v->items.insert(v->items.begin(), std::move(p));
    }
}

}  // namespace kit
