// What a new drawing holds, and the defaults of records.
#include "kit/codec.h"
#include "kit/drawing.h"
#include "kit/kinds.h"

namespace kit {
namespace {

// Fills a drawing with what it must hold before use, and gives new table records and entities
// their default values. addStock() works in order: control handles, table entries, classes, the
// root dictionary, then the dictionaries and objects under it, each step using handles made by the
// ones before. The helpers look up a name first and make the item only when it is lacking, so a
// drawing that already holds some of the stock keeps its own items and gets just the rest. Items
// refer to one another by handle, since adding an object can move the others in memory.
AdHandle entry(Drawing& d, int table, std::string_view name, auto&& fill) {
    Table& tb = d.table(table);
    if (AdTableRec* r = tb.find(name)) return r->handle;
    AdTableRec rec;
    tableDefaults(table, rec);
    rec.name = name;
    rec.handle = d.newHandle();
    rec.owner = tb.control;
    fill(rec.props);
    if (table == kTblBlock) {
        d.addBlockHeader(std::move(rec));
        return d.table(kTblBlock).recs.back().handle;
    }
    tb.add(std::move(rec));
    return tb.recs.back().handle;
}

// The reference points into d.objects and holds until the next object is added. A caller that
// makes a second object must keep the handle and look the first one up again.
ObjItem& newObject(Drawing& d, std::int16_t kind, AdHandle owner) {
    ObjItem o;
    o.hdr.objtype = kind;
    o.hdr.handle = d.newHandle();
    o.hdr.owner = owner;
    d.addObject(std::move(o));
    return d.objects.back();
}

// The entry of a dictionary, made by make() when the dictionary lacks it.
AdHandle dictEntry(Drawing& d, AdHandle dict, std::string_view name, auto&& make) {
    // Without the dictionary nothing is made and the null handle comes back, so no object is left
    // without an entry that names it.
    ObjItem* o = d.object(dict);
    if (!o) return {};
    if (!o->obj.blob[0]) o->obj.blob[0] = newBlob(&d);
    {
        std::size_t pos = 0;
        BlobIn in(o->obj.blob[0]->bytes, pos);
        std::string n;
        std::uint64_t h;
        // Entries are pairs of a name and a handle, read until a pair is incomplete. Names are
        // compared in upper case, so "Standard" in the drawing answers for "STANDARD" and is not
        // added twice.
        while (in.str(n) && in.handle(h))
            if (upperName(n) == upperName(name)) return AdHandle::of(h);
    }
    AdHandle h = make(dict);
    o = d.object(dict);  // make() may have moved the objects
    // The new pair has the same layout as the loop above reads, and the count has to grow with it.
    BlobOut out(o->obj.blob[0]->bytes);
    out.str(name);
    out.handle(h.value());
    ++o->obj.count;
    return h;
}

AdHandle dictionary(Drawing& d, AdHandle owner) {
    ObjItem& o = newObject(d, kObjDictionary, owner);
    o.obj.props.setInt(281, 1);
    return o.hdr.handle;
}

// Built with add() and not with the setters, because codes 1, 70 and 100 occur twice, once in each
// subclass: setText(1, name) would overwrite the first 1, of the plot settings, and leave the
// layout without its name. The order of the calls is the order of the properties.
void layoutProps(AdProps& p, std::string_view name, int order, AdHandle block) {
    p.clear();
    p.add(100, AdProp::Text).s = "AcDbPlotSettings";
    p.add(1, AdProp::Text);
    p.add(2, AdProp::Text).s = "none_device";
    p.add(4, AdProp::Text);
    p.add(6, AdProp::Text);
    for (int c : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 140, 141}) p.add(c, AdProp::Real);
    p.add(142, AdProp::Real).p.x = 1;
    p.add(143, AdProp::Real).p.x = 1;
    p.add(70, AdProp::Int).i = order == 0 ? 1024 : 0;
    p.add(72, AdProp::Int);
    p.add(73, AdProp::Int);
    p.add(74, AdProp::Int).i = 5;
    p.add(7, AdProp::Text);
    p.add(75, AdProp::Int).i = 16;
    p.add(147, AdProp::Real).p.x = 1;
    p.add(148, AdProp::Real);
    p.add(149, AdProp::Real);
    p.add(100, AdProp::Text).s = "AcDbLayout";
    p.add(1, AdProp::Text).s = name;
    p.add(70, AdProp::Int).i = 1;
    p.add(71, AdProp::Int).i = order;
    p.add(10, AdProp::Point);
    p.add(11, AdProp::Point).p = {420, 297, 0};
    p.add(12, AdProp::Point);
    // The point of 14 lies above that of 15 in every coordinate, so as corners of a box the two
    // enclose nothing.
    p.add(14, AdProp::Point).p = {1e20, 1e20, 1e20};
    p.add(15, AdProp::Point).p = {-1e20, -1e20, -1e20};
    p.add(146, AdProp::Real);
    p.add(13, AdProp::Point);
    p.add(16, AdProp::Point).p = {1, 0, 0};
    p.add(17, AdProp::Point).p = {0, 1, 0};
    p.add(76, AdProp::Int).i = 1;
    // The layout names its block here; addStock() sets the way back, 340 in the block's entry.
    p.add(330, AdProp::Handle).i = std::int64_t(block.value());
}

}  // namespace

// Resets the whole record, so a name, handle or blob set earlier is lost: callers fill those in
// afterwards, as entry() does. Kinds without a case of their own, such as dimension styles and
// application names, end with no properties.
void tableDefaults(int table, AdTableRec& rec) {
    rec = AdTableRec{};
    rec.table = table;
    AdProps& p = rec.props;
    switch (table) {
        case kTblLayer:
            p.setInt(62, 7);
            // A null handle holds the place of the line type. The drawing isn't known here, so the
            // caller puts in the handle of CONTINUOUS.
            p.setHandle(6, {});
            break;
        case kTblLtype:
            p.setText(3, "");
            p.setInt(72, 65);
            p.setInt(73, 0);
            p.setReal(40, 0);
            break;
        case kTblStyle:
            p.setReal(40, 0);
            p.setReal(41, 1);
            p.setReal(50, 0);
            p.setInt(71, 0);
            p.setReal(42, 2.5);
            p.setText(3, "txt");
            p.setText(4, "");
            break;
        case kTblVport:
            p.setPoint(10, {0, 0, 0});
            p.setPoint(11, {1, 1, 0});
            p.setPoint(12, {0, 0, 0});
            p.setPoint(13, {0, 0, 0});
            p.setPoint(14, {0.5, 0.5, 0});
            p.setPoint(15, {0.5, 0.5, 0});
            p.setPoint(16, {0, 0, 1});
            p.setPoint(17, {0, 0, 0});
            p.setReal(40, 10);
            p.setReal(41, 1);
            p.setReal(42, 50);
            p.setReal(43, 0);
            p.setReal(44, 0);
            p.setReal(50, 0);
            p.setReal(51, 0);
            // Gives 72 = 100, 73 = 1 and 74 = 3; the other codes become 0.
            for (int c : {71, 72, 73, 74, 75, 76, 77, 78})
                p.setInt(c, c == 72 ? 100 : c == 73 ? 1 : c == 74 ? 3 : 0);
            break;
        case kTblView:
            p.setReal(40, 1);
            p.setPoint(10, {});
            p.setReal(41, 1);
            p.setPoint(11, {0, 0, 1});
            p.setPoint(12, {});
            for (int c : {42, 43, 44, 50}) p.setReal(c, c == 42 ? 50 : 0);
            p.setInt(71, 0);
            break;
        case kTblUcs:
            p.setPoint(10, {});
            p.setPoint(11, {1, 0, 0});
            p.setPoint(12, {0, 1, 0});
            break;
        case kTblBlock:
            break;
        default:
            break;
    }
}

// Only the kind in hdr.enttype is taken from the caller; the rest of both records is reset. The
// layer stays null when findZero() finds none, and a kind without a layout gets no properties.
void entityDefaults(Drawing& d, AdEntHdr& hdr, AdEnt& ent) {
    const std::int16_t kind = hdr.enttype;
    hdr = AdEntHdr{};
    hdr.enttype = kind;
    if (AdTableRec* l = d.table(kTblLayer).findZero()) hdr.layer = l->handle;
    // The record is reset for each entity written: its properties keep their room.
    std::vector<AdProp> room = std::move(ent.props.items);
    // Clearing a vector keeps its capacity, so moving it out and back saves an allocation for each
    // entity.
    room.clear();
    ent = AdEnt{};
    ent.props.items = std::move(room);
    if (const KindLayout* k = layoutOf(kind)) {
        for (const auto& s : k->slots) {
            // Thickness (39) and extrusion (210) have fields in the header record, and 100 only
            // marks a subclass. Optional properties stay absent until someone sets them.
            if (s.code == 100 || s.code == 39 || s.code == 210 || s.optional) continue;
            AdProp& p = ent.props.add(s.code, s.type);
            if (s.type == AdProp::Text)
                p.s = s.text;
            else if (s.type == AdProp::Int)
                p.i = std::int64_t(s.dflt.x);
            else if (s.type != AdProp::Handle)
                p.p = s.dflt;
        }
    }
}

// Takes the handles of the well-known dictionaries from the root dictionary's entries. A name that
// isn't there leaves its shadow as it was, and of two equal names the later one counts.
void findShadows(Drawing& d) {
    ObjItem* root = d.object(d.shadow[kShadowNamedObjects]);
    if (!root || !root->obj.blob[0]) return;
    std::size_t pos = 0;
    BlobIn in(root->obj.blob[0]->bytes, pos);
    std::string n;
    std::uint64_t h;
    while (in.str(n) && in.handle(h)) {
        const std::string u = upperName(n);
        if (u == "ACAD_GROUP")
            d.shadow[kShadowGroups] = AdHandle::of(h);
        else if (u == "ACAD_MLINESTYLE")
            d.shadow[kShadowMlinestyles] = AdHandle::of(h);
        else if (u == "ACAD_LAYOUT")
            d.shadow[kShadowLayouts] = AdHandle::of(h);
        else if (u == "ACAD_PLOTSTYLENAME")
            d.shadow[kShadowPlotstyles] = AdHandle::of(h);
    }
}

void addStock(Drawing& d) {
    // Control handles come first because entry() copies them into the owner of each record it
    // makes.
    for (auto& t : d.tables)
        if (t.control.null()) t.control = d.newHandle();
    auto none = [](AdProps&) {};
    entry(d, kTblLtype, "BYBLOCK", none);
    entry(d, kTblLtype, "BYLAYER", none);
    AdHandle cont =
        entry(d, kTblLtype, "CONTINUOUS", [](AdProps& p) { p.setText(3, "Solid line"); });
    entry(d, kTblLayer, "0", [&](AdProps& p) { p.setHandle(6, cont); });
    entry(d, kTblStyle, "STANDARD", none);
    entry(d, kTblVport, "*ACTIVE", none);
    entry(d, kTblAppid, "ACAD", none);
    entry(d, kTblDimstyle, "STANDARD", none);
    AdHandle ms = entry(d, kTblBlock, "*MODEL_SPACE", none);
    AdHandle ps = entry(d, kTblBlock, "*PAPER_SPACE", none);
    // Entries that were in the tables before may name another owner; this pass puts all of them
    // under their table's control handle.
    for (auto& t : d.tables)
        for (auto& r : t.recs) r.owner = t.control;

    // The classes are handed over before the layout and plot-style objects below ask for their
    // kind numbers by name alone.
    for (const char* c : {"ACDBDICTIONARYWDFLT", "ACDBPLACEHOLDER", "LAYOUT"}) {
        AdClass cls = builtinClass(c);
        d.kindNumber(c, &cls);
    }

    AdHandle& root = d.shadow[kShadowNamedObjects];
    if (root.null() || !d.object(root)) {
        root = dictionary(d, {});
        // The named-object dictionary comes first.
        std::rotate(d.objects.begin(), d.objects.end() - 1, d.objects.end());
        // Moving the last object to the front shifts the rest by one: A, B, root becomes root, A,
        // B. Each position in objIndex is then out of date and is written anew.
        for (std::size_t i = 0; i < d.objects.size(); ++i)
            d.objIndex[d.objects[i].hdr.handle.value()] = i;
    }
    d.shadow[kShadowGroups] =
        dictEntry(d, root, "ACAD_GROUP", [&](AdHandle o) { return dictionary(d, o); });
    d.shadow[kShadowMlinestyles] =
        dictEntry(d, root, "ACAD_MLINESTYLE", [&](AdHandle o) { return dictionary(d, o); });
    // The style has two elements, at offsets 0.5 and -0.5, both with colour and line type BYLAYER.
    // Each is written as colour, line type index and offset, and count must agree with the number
    // written.
    dictEntry(d, d.shadow[kShadowMlinestyles], "STANDARD", [&](AdHandle o) {
        ObjItem& m = newObject(d, kObjMlinestyle, o);
        AdProps& p = m.obj.props;
        p.setText(2, "STANDARD");
        p.setInt(70, 0);
        p.setText(3, "");
        p.setInt(62, 256);
        p.setReal(51, kPi / 2);
        p.setReal(52, kPi / 2);
        m.obj.blob[0] = newBlob(&d);
        BlobOut out(m.obj.blob[0]->bytes);
        for (double off : {0.5, -0.5}) {
            out.i16(256);
            out.i16(32767);
            out.f64(off);
        }
        m.obj.count = 2;
        return m.hdr.handle;
    });
    d.shadow[kShadowLayouts] =
        dictEntry(d, root, "ACAD_LAYOUT", [&](AdHandle o) { return dictionary(d, o); });
    const short layoutKind = d.kindNumber("LAYOUT");
    auto layout = [&](std::string_view name, int order, AdHandle block) {
        // Needs the layouts dictionary set just above. A layout already held under the name is
        // returned with its properties untouched.
        return dictEntry(d, d.shadow[kShadowLayouts], name, [&](AdHandle o) {
            ObjItem& m = newObject(d, layoutKind, o);
            layoutProps(m.obj.props, name, order, block);
            return m.hdr.handle;
        });
    };
    AdHandle ml = layout("Model", 0, ms);
    AdHandle pl = layout("Layout1", 1, ps);
    d.table(kTblBlock).find(ms)->props.setHandle(340, ml);
    d.table(kTblBlock).find(ps)->props.setHandle(340, pl);
    d.shadow[kShadowPlotstyles] = dictEntry(d, root, "ACAD_PLOTSTYLENAME", [&](AdHandle o) {
        const short wd = d.kindNumber("ACDBDICTIONARYWDFLT");
        ObjItem& w = newObject(d, wd, o);
        w.obj.props.setInt(281, 1);
        // The handle is kept because the placeholder made next may move the dictionary object and
        // leave w dangling; wo is looked up afresh for the same reason.
        AdHandle wh = w.hdr.handle;
        const short ph = d.kindNumber("ACDBPLACEHOLDER");
        AdHandle normal = newObject(d, ph, wh).hdr.handle;
        ObjItem* wo = d.object(wh);
        // The placeholder is both the dictionary's default (340) and its one entry, "Normal".
        wo->obj.props.setHandle(340, normal);
        wo->obj.blob[0] = newBlob(&d);
        BlobOut out(wo->obj.blob[0]->bytes);
        out.str("Normal");
        out.handle(normal.value());
        wo->obj.count = 1;
        return wh;
    });
}

}  // namespace kit
