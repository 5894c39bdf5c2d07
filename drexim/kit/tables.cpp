// Symbol-table routines.
#include <string>

#include "kit/codec.h"
#include "kit/drawing.h"
#include "kit/tags.h"

using namespace kit;

namespace {

// Gives callers access to the symbol tables through one set of helpers, which a macro wraps in
// named functions for each table kind. A walk starts with start() and goes on with get(), using a
// cursor kept in the table itself, so two walks of one table share their place. Records are copied
// in and out, but their blob pointers are shared by both copies. Calls that fail return 0 and
// leave the reason as the pending error.
int start(AdDrawing d, int t) {
    if (!d) return setError(kErrBadArgument), 0;
    d->table(t).cursor = 0;
    return 1;
}

long count(AdDrawing d, int t) {
    return d ? long(d->table(t).recs.size()) : 0;
}

int get(AdDrawing d, int t, AdTableRec* rec) {
    if (!d || !rec) return setError(kErrBadArgument), 0;
    Table& tb = d->table(t);
    // The end of the walk is no error: 0 comes back and the pending error stays as it was.
    if (tb.cursor >= tb.recs.size()) return 0;
    *rec = tb.recs[tb.cursor++];
    return 1;
}

// With rec null the call only places the walk: a handle found at index 2 sets the cursor to 3, so
// the next get() gives the fourth entry. An unknown handle leaves the cursor alone.
int seek(AdDrawing d, int t, const AdHandle* h, AdTableRec* rec) {
    if (!d || !h) return setError(kErrBadArgument), 0;
    Table& tb = d->table(t);
    auto it = tb.byHandle.find(h->value());
    if (it == tb.byHandle.end()) {
        setError(kErrNotFound, "handle " + handleText(h->value()));
        return 0;
    }
    if (rec) *rec = tb.recs[it->second];
    // A seek moves the walk to just after the entry found.
    tb.cursor = it->second + 1;
    return 1;
}

// Leaves the walk where it is. With h null it just tells whether the name exists.
int find(AdDrawing d, int t, const char* name, AdHandle* h) {
    if (!d || !name) return setError(kErrBadArgument), 0;
    AdTableRec* r = d->table(t).find(name);
    if (!r) {
        setError(kErrNotFound, std::string("\"") + name + "\"");
        return 0;
    }
    if (h) *h = r->handle;
    return 1;
}

// A table entry the drawing may take: its reals finite, its data streams whole.
bool acceptEntry(const AdTableRec& rec) {
    const std::string what = "table entry \"" + rec.name + "\"";
    return acceptReals(rec.props, what) && acceptData(rec.xdata, what);
}

// The order matters: the record is checked, then given a handle if it has none, then compared with
// the table, and only an entry that will be taken has its handle reported to the drawing.
int add(AdDrawing d, int t, AdTableRec* rec) {
    if (!d || !rec) return setError(kErrBadArgument), 0;
    if (!acceptEntry(*rec)) return 0;
    Table& tb = d->table(t);
    // Written into the caller's own record, which is how the caller learns the new handle.
    if (rec->handle.null()) rec->handle = d->newHandle();
    if (!acceptHandle(rec->handle)) return 0;
    if (tb.find(rec->handle) || tb.find(rec->name)) {
        setError(kErrDuplicate, "\"" + rec->name + "\"");
        return 0;
    }
    d->useHandle(rec->handle);
    // Table and owner are set on a copy, so the caller's record keeps its own values for them.
    AdTableRec copy = *rec;
    copy.table = t;
    copy.owner = tb.control;
    if (t == kTblBlock)
        d->addBlockHeader(std::move(copy));
    else
        tb.add(std::move(copy));
    return 1;
}

// The handle picks the entry, and the record given replaces it whole, its owner included; only the
// table number is set here.
int replace(AdDrawing d, int t, const AdTableRec* rec) {
    if (!d || !rec) return setError(kErrBadArgument), 0;
    if (!acceptEntry(*rec)) return 0;
    Table& tb = d->table(t);
    auto it = tb.byHandle.find(rec->handle.value());
    if (it == tb.byHandle.end()) {
        setError(kErrNotFound, "handle " + handleText(rec->handle.value()));
        return 0;
    }
    tb.recs[it->second] = *rec;
    tb.recs[it->second].table = t;
    // The new record may bear another name, so lookups need their index rebuilt.
    tb.reindex();
    return 1;
}

}  // namespace

// T is the singular and NUM the plural used in the names: the line for Layer makes
// adStartLayerGet, adNumLayers, adGetLayer, adSeekLayer, adFindLayerByName, adAddLayer and
// adReplaceLayer.
#define AD_TABLE(T, NUM, ID)                                            \
    void adStart##T##Get(AdDrawing d) {                                 \
        start(d, ID);                                                   \
    }                                                                   \
    long adNum##NUM(AdDrawing d) {                                      \
        return count(d, ID);                                            \
    }                                                                   \
    int adGet##T(AdDrawing d, AdTableRec* rec) {                        \
        return get(d, ID, rec);                                         \
    }                                                                   \
    int adSeek##T(AdDrawing d, const AdHandle* h, AdTableRec* rec) {    \
        return seek(d, ID, h, rec);                                     \
    }                                                                   \
    int adFind##T##ByName(AdDrawing d, const char* name, AdHandle* h) { \
        return find(d, ID, name, h);                                    \
    }                                                                   \
    int adAdd##T(AdDrawing d, AdTableRec* rec) {                        \
        return add(d, ID, rec);                                         \
    }                                                                   \
    int adReplace##T(AdDrawing d, const AdTableRec* rec) {              \
        return replace(d, ID, rec);                                     \
    }
AD_TABLE(Layer, Layers, kTblLayer)
AD_TABLE(Linetype, Linetypes, kTblLtype)
AD_TABLE(Shapefile, Shapefiles, kTblStyle)
AD_TABLE(Regapp, Regapps, kTblAppid)
AD_TABLE(Ucs, Ucs, kTblUcs)
AD_TABLE(Vport, Vports, kTblVport)
AD_TABLE(View, Views, kTblView)
AD_TABLE(Dimstyle, Dimstyles, kTblDimstyle)
AD_TABLE(Blockheader, Blockheaders, kTblBlock)
#undef AD_TABLE

void adSetDefaultLayer(AdDrawing d, AdTableRec* rec) {
    // Leaves line type 6 as a null handle, which is replaced only if the drawing holds a
    // CONTINUOUS line type.
    tableDefaults(kTblLayer, *rec);
    if (d)
        if (AdTableRec* c = d->table(kTblLtype).find("CONTINUOUS"))
            rec->props.setHandle(6, c->handle);
}

void adSetDefaultDimstyle(AdDrawing d, AdTableRec* rec) {
    // Adds no properties for this kind, so 340 below is the record's first.
    tableDefaults(kTblDimstyle, *rec);
    // The text style is the drawing's first, or none.
    AdHandle style;
    if (d && !d->table(kTblStyle).recs.empty()) style = d->table(kTblStyle).recs.front().handle;
    rec->props.setHandle(340, style);
}

// Each header row with a dimension style code sets one property, from the header variable if it is
// there and from the row's default otherwise.
void adSetDefaultDimstyleFromHeader(AdDrawing d, AdTableRec* rec) {
    adSetDefaultDimstyle(d, rec);
    if (!d || !rec) return;
    // The dimension variables that files before release 2000 know come from the header; the
    // release 2000 ones take the kit's defaults.
    AdProps& out = rec->props;
    for (const auto& r : headerRows()) {
        if (!r.dimcode) continue;
        const AdProps* v = r.first < 15 ? d->header.var(r.name) : nullptr;
        switch (r.type) {
            // A reference that is null in the header counts as not set. For 340 that keeps the
            // style chosen by adSetDefaultDimstyle(); for other codes a null handle is stored.
            case HType::Ref:
                if (v && !v->handle(r.code).null())
                    out.setHandle(r.dimcode, v->handle(r.code));
                else if (r.dimcode != 340)  // the text style stays the default one
                    out.setHandle(r.dimcode, {});
                break;
            case HType::Text:
                out.setText(r.dimcode, v ? v->text(r.code) : r.text);
                break;
            case HType::Real:
                out.setReal(r.dimcode, v ? v->real(r.code, r.dflt.x) : r.dflt.x);
                break;
            default:
                // Row defaults are held as reals, so an integer's default is cut to a whole
                // number.
                out.setInt(r.dimcode,
                           v ? v->integer(r.code, std::int64_t(r.dflt.x)) : std::int64_t(r.dflt.x));
                break;
        }
    }
}

void adSetDefaultLinetype(AdTableRec* rec) {
    tableDefaults(kTblLtype, *rec);
}
void adSetDefaultShapefile(AdTableRec* rec) {
    tableDefaults(kTblStyle, *rec);
}
void adSetDefaultRegapp(AdTableRec* rec) {
    tableDefaults(kTblAppid, *rec);
}
void adSetDefaultUcs(AdTableRec* rec) {
    tableDefaults(kTblUcs, *rec);
}
void adSetDefaultVport(AdTableRec* rec) {
    tableDefaults(kTblVport, *rec);
}
void adSetDefaultView(AdTableRec* rec) {
    tableDefaults(kTblView, *rec);
}
void adSetDefaultBlockheader(AdTableRec* rec) {
    tableDefaults(kTblBlock, *rec);
}

// A nonzero model asks for model space, zero for paper space, by the block names that addStock()
// gives them. On failure *h is not written.
int adGetBlockHandle(AdDrawing d, AdHandle* h, int model) {
    if (!d) return setError(kErrBadArgument), 0;
    AdTableRec* r = d->table(kTblBlock).find(model ? "*MODEL_SPACE" : "*PAPER_SPACE");
    if (!r) {
        setError(kErrNotFound, model ? "model space" : "paper space");
        return 0;
    }
    *h = r->handle;
    return 1;
}
