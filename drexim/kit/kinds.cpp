// Entity kinds: names, codes and DXF layouts.
#include "kit/kinds.h"

#include <array>
#include <charconv>
#include <string>

#include "kit/drawing.h"
#include "kit/tags.h"

namespace kit {
namespace {

struct KindName_ {
    short kind;
    std::string_view name;
};
constexpr std::array<KindName_, 31> kEntityNames{{
    {1, "LINE"},    {2, "POINT"},      {3, "CIRCLE"},    {4, "SHAPE"},      {5, "ELLIPSE"},
    {6, "SPLINE"},  {7, "TEXT"},       {8, "ARC"},       {9, "TRACE"},      {10, "REGION"},
    {11, "SOLID"},  {12, "BLOCK"},     {13, "ENDBLK"},   {14, "INSERT"},    {15, "ATTDEF"},
    {16, "ATTRIB"}, {17, "SEQEND"},    {19, "POLYLINE"}, {20, "VERTEX"},    {21, "3DLINE"},
    {22, "3DFACE"}, {23, "DIMENSION"}, {24, "VIEWPORT"}, {25, "3DSOLID"},   {26, "RAY"},
    {27, "XLINE"},  {28, "MTEXT"},     {29, "LEADER"},   {30, "TOLERANCE"}, {31, "MLINE"},
    {35, "BODY"},
}};

// Layouts in a compact form: "code[=default][?][@ref]" separated by blanks; "100=Marker" is a
// subclass marker. 39 and 210 stand for the header's thickness and extrusion.
struct LayoutText {
    short kind;
    int minRelease;
    const char* slots;
};
constexpr LayoutText kLayouts[] = {
    {1, 0, "100=AcDbLine 39? 10 11 210?"},
    {21, 0, "100=AcDbLine 39? 10 11 210?"},
    {2, 0, "100=AcDbPoint 10 39? 210? 50?"},
    {3, 0, "100=AcDbCircle 39? 10 40=1 210?"},
    {8, 0, "100=AcDbCircle 39? 10 40=1 210? 100=AcDbArc 50 51"},
    {4, 0, "100=AcDbShape 39? 10 40=1 2 50? 41? 51? 210?"},
    {5, 5, "100=AcDbEllipse 10 11=1 210? 40=1 41 42=6.283185307179586"},
    {7, 0, "100=AcDbText 39? 10 40=1 1 50? 41? 51? 7?@S 71? 72? 11? 210? 100=AcDbText 73?"},
    {15, 0,
     "100=AcDbText 39? 10 40=1 1 50? 41? 51? 7?@S 71? 72? 11? 210? 100=AcDbAttributeDefinition 3 2 "
     "70 73? 74?"},
    {16, 0,
     "100=AcDbText 39? 10 40=1 1 50? 41? 51? 7?@S 71? 72? 11? 210? 100=AcDbAttribute 2 70 73? 74?"},
    {14, 0, "100=AcDbBlockReference 66? 2@B 10 41? 42? 43? 50? 70? 71? 44? 45? 210?"},
    {17, 0, ""},
    {19, 0, "100=* 66=1 10 39? 70? 40? 41? 71? 72? 73? 74? 75? 210?"},
    {20, 0, "100=AcDbVertex 100=* 10 40? 41? 42? 70? 50? 71? 72? 73? 74?"},
    {22, 0, "100=AcDbFace 10 11 12 13 70?"},
    {9, 0, "100=AcDbTrace 39? 10 11 12 13 210?"},
    {11, 0, "100=AcDbTrace 39? 10 11 12 13 210?"},
    {12, 0, "100=AcDbBlockBegin 2 70 10 3 1?"},
    {13, 0, "100=AcDbBlockEnd"},
    {23, 0,
     "100=AcDbDimension 2?@B 10 11 12? 70 1? 71? 72? 41? 42? 53? 51? 210? 3?@D 100=* 13? 14? 15? "
     "16? 40? 50? 52? 100=*"},
    {26, 5, "100=AcDbRay 10 11=1"},
    {27, 5, "100=AcDbXline 10 11=1"},
    {28, 5, "100=AcDbMText 10 40=1 41? 46? 71? 72? 1? 7?@S 210? 11? 42? 43? 50? 73? 44?"},
    {29, 5, "100=AcDbLeader 3@D 71? 72? 73? 74? 75? 40? 41? 76? 77? 340? 210? 211? 212? 213?"},
    {30, 5, "100=AcDbFcf 3@D 10 1 210? 11?"},
    {6, 5, "100=AcDbSpline 210? 70 71=3 72 73 74 42? 43? 44? 12? 13?"},
    {10, 5, "100=AcDbModelerGeometry 70=1"},
    {25, 5, "100=AcDbModelerGeometry 70=1"},
    {35, 5, "100=AcDbModelerGeometry 70=1"},
    {31, 5, "100=AcDbMline 2 340? 40=1 70 71 72 73 10 210?"},
    {24, 0, "100=AcDbViewport"},
};

std::vector<KindLayout> buildLayouts() {
    std::vector<KindLayout> out;
    for (const auto& lt : kLayouts) {
        KindLayout k{lt.kind, entityName(lt.kind), lt.minRelease, {}, {}};
        std::string_view s = lt.slots;
        while (!s.empty()) {
            auto sp = s.find(' ');
            std::string_view w = s.substr(0, sp);
            s = sp == std::string_view::npos ? std::string_view() : s.substr(sp + 1);
            if (w.empty()) continue;
            Slot slot;
            auto at = w.find('@');
            if (at != std::string_view::npos) {
                slot.ref = w[at + 1];
                w = w.substr(0, at);
            }
            if (!w.empty() && w.back() == '?') {
                slot.optional = true;
                w.remove_suffix(1);
            }
            std::string_view dflt;
            auto eq = w.find('=');
            if (eq != std::string_view::npos) {
                dflt = w.substr(eq + 1);
                w = w.substr(0, eq);
            }
            int code = 0;
            std::from_chars(w.data(), w.data() + w.size(), code);
            slot.code = short(code);
            slot.type = slot.ref ? AdProp::Handle : propType(code);
            if (code == 100) {
                slot.marker = dflt;
                slot.type = AdProp::Text;
            } else if (slot.type == AdProp::Text) {
                slot.text = dflt;
            } else if (!dflt.empty()) {
                double v = 0;
                std::from_chars(dflt.data(), dflt.data() + dflt.size(), v);
                slot.dflt.x = v;
            }
            k.slots.push_back(slot);
        }
        for (const Slot& slot : k.slots) k.codes.set(std::size_t(slot.code));
        out.push_back(std::move(k));
    }
    return out;
}

}  // namespace

short entityKind(std::string_view name) {
    for (const auto& k : kEntityNames)
        if (k.name == name) return k.kind;
    return 0;
}

std::string_view entityName(int kind) {
    for (const auto& k : kEntityNames)
        if (k.kind == kind) return k.name;
    return {};
}

short objectKind(std::string_view name) {
    if (name == "DICTIONARY") return kObjDictionary;
    if (name == "MLINESTYLE") return kObjMlinestyle;
    if (name == "GROUP") return kObjGroup;
    return 0;
}

std::string_view objectName(int kind) {
    switch (kind) {
        case kObjDictionary:
            return "DICTIONARY";
        case kObjMlinestyle:
            return "MLINESTYLE";
        case kObjGroup:
            return "GROUP";
        default:
            return {};
    }
}

AdProp::Type propType(int code) {
    if (isPointCode(code)) return AdProp::Point;
    switch (valueType(code)) {
        case VType::Real:
            return AdProp::Real;
        case VType::Int16:
        case VType::Int32:
        case VType::Int64:
        case VType::Bool:
            return AdProp::Int;
        case VType::Bytes:
            return AdProp::Bytes;
        case VType::Handle:
            return AdProp::Handle;
        case VType::Text:
            return AdProp::Text;
    }
    return AdProp::Text;
}

const KindLayout* layoutOf(int kind) {
    // Asked for every item read and written: the fixed kinds find theirs at their number, the
    // first of the kind as a walk of the layouts would.
    struct Layouts {
        std::vector<KindLayout> all = buildLayouts();
        std::array<const KindLayout*, kFirstClassKind> byKind{};
        Layouts() {
            for (const auto& k : all)
                if (k.kind >= 0 && k.kind < kFirstClassKind && !byKind[std::size_t(k.kind)])
                    byKind[std::size_t(k.kind)] = &k;
        }
    };
    static const Layouts layouts;
    if (kind >= 0 && kind < kFirstClassKind) return layouts.byKind[std::size_t(kind)];
    for (const auto& k : layouts.all)
        if (k.kind == kind) return &k;
    return nullptr;
}

bool degreeAngle(int kind, int code) {
    return code >= 50 && code <= 58 && kind != kEntMtext && kind != kEntViewport &&
           kind < kFirstClassKind && layoutOf(kind) != nullptr;
}

char refOf(int kind, int code) {
    if (const KindLayout* k = layoutOf(kind))
        for (const auto& s : k->slots)
            if (s.code == code && s.ref) return s.ref;
    return 0;
}

}  // namespace kit
