// The frame of a DWG file: the file header with its section locators, the header variables,
// the classes, the objects, the object map, the second header and the measurement section.
#include <algorithm>
#include <cmath>

#include "kit/codec.h"
#include "kit/dwgwrite.h"
#include "kit/tags.h"

namespace kit {

// Turns a Drawing into the bytes of a DWG file, kept as one string or handed to a sink as it
// grows. dwgImage and dwgStream check the version, complete the drawing with prepareDwg and call
// writeR12 for version 4, writeR13 for 5 to 7. writeR13 settles handle numbers first, because the
// header, the objects and the second header all write them; the object map follows the objects,
// whose addresses it lists. DwgFile carries what these steps share: the seed, the renumbering, the
// classes and the lists of losses. The file header's locators stay zero until the sections have
// their places, and are overwritten last.
double headerReal(const Drawing& d, std::string_view name) {
    const HeaderRow* r = headerRow(name);
    const AdProps* v = d.header.var(name);
    const double dflt = r ? r->dflt.x : 0;
    if (!v || !r) return dflt;
    const AdProp* p = v->find(r->code);
    if (!p) return dflt;
    return p->type == AdProp::Int ? double(p->i) : p->type == AdProp::Real ? p->p.x : dflt;
}

// The point is read from group 10 whatever code the row names. An absent variable gives the row's
// default, and a name without a row a default-made point.
AdPoint headerPoint(const Drawing& d, std::string_view name) {
    const HeaderRow* r = headerRow(name);
    const AdProps* v = d.header.var(name);
    const AdPoint dflt = r ? r->dflt : AdPoint{};
    return v ? v->point(10, dflt) : dflt;
}

// The row's text stands in when the variable is absent. Once the variable is there, what is found
// under the row's code is returned without that fallback.
std::string_view headerText(const Drawing& d, std::string_view name) {
    const HeaderRow* r = headerRow(name);
    const AdProps* v = d.header.var(name);
    if (!v || !r) return r ? r->text : std::string_view();
    return v->text(r->code);
}

namespace {

constexpr Sentinel kFileHeaderEnd = {0x95, 0xA0, 0x4E, 0x28, 0x99, 0x82, 0x1A, 0xE5,
                                     0x5E, 0x41, 0xE0, 0x5F, 0x9D, 0x3A, 0x4D, 0x00};
constexpr Sentinel kHeaderBegin = {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
                                   0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
constexpr Sentinel kClassesBegin = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                    0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};
constexpr Sentinel kPreviewBegin = {0x1F, 0x25, 0x6D, 0x07, 0xD4, 0x36, 0x28, 0x28,
                                    0x9D, 0x57, 0xCA, 0x3F, 0x9D, 0x44, 0x10, 0x2B};
constexpr Sentinel kSecondBegin = {0xD4, 0x7B, 0x21, 0xCE, 0x28, 0x93, 0x9F, 0xBF,
                                   0x53, 0x24, 0x40, 0x09, 0x12, 0x3C, 0xAA, 0x01};

// The page's CRC is not counted. objectMap closes a page once its size exceeds 2020, which keeps
// 12 bytes free for the two differences of the last entry: 2020 + 12 = 2032.
constexpr int kMapPage = 2032;  // the most bytes of an object-map page, its size included

// ---- header variables

class HeaderVars {
  public:
    HeaderVars(DwgFile& f, BitWriter& w) : f_(f), d_(f.d), w_(w) {}

    double real(std::string_view name) const { return headerReal(d_, name); }
    // Rounds to the nearest whole number, halves away from zero, so a variable held as the real
    // 2.5 is written as 3.
    int integer(std::string_view name) const { return int(std::lround(real(name))); }
    AdPoint point(std::string_view name) const { return headerPoint(d_, name); }
    std::string_view text(std::string_view name) const {
        return headerText(d_, name);
    }
    // A current entry's handle, else the entry of the default name.
    std::uint64_t ref(std::string_view name, int table, std::string_view dflt) const {
        const HeaderRow* r = headerRow(name);
        const AdProps* v = d_.header.var(name);
        AdHandle h = v && r ? v->handle(r->code) : AdHandle{};
        // With a table given, a stored handle counts if that table still has an entry for it; a
        // stale one falls through to the default name. A negative table skips this check, so the
        // caller has to verify the handle itself.
        if (!h.null() && (table < 0 || d_.table(table).find(h))) return h.value();
        if (table >= 0 && !dflt.empty())
            if (AdTableRec* e = d_.table(table).find(dflt)) return e->handle.value();
        return 0;
    }
    void date(std::string_view name) {
        double jd = 0;
        if (const AdProps* v = d_.header.var(name)) jd = joinDate(*v);
        // The bound keeps the day within 32 bits and makes the casts below defined; a value that
        // is not finite, negative or above 1e9 is written as day 0, millisecond 0.
        if (!std::isfinite(jd) || jd < 0 || jd > 1e9) jd = 0;
        // A date goes out as whole days and milliseconds of the day: 2451545.25 gives 2451545 and
        // 0.25 * 86400000 = 21600000.
        const double day = std::floor(jd);
        w_.bl(std::int32_t(day));
        w_.bl(std::int32_t(std::llround((jd - day) * 86400000.0)));
    }

    void B(std::string_view n) { w_.b(integer(n) != 0); }
    void BS(std::string_view n) { w_.bs(integer(n)); }
    void RC(std::string_view n) { w_.rc(unsigned(integer(n))); }
    void BD(std::string_view n) { w_.bd(real(n)); }
    void P3(std::string_view n) { w_.bd3(point(n)); }
    void P2(std::string_view n) { w_.rd2(point(n)); }
    void TV(std::string_view n) { w_.tv(text(n)); }
    // The fold over the comma operator runs strictly left to right, so the fields are written in
    // the order of the names. The lists in run() rely on that.
    template <class F, class... N>
    void each(F f, N... names) {
        (f(names), ...);
    }

    // The fields carry no names or tags in the stream: a reader knows them by position alone.
    // Moving, adding or dropping one shifts all that follows, so each release's branch has to keep
    // its exact order and field types.
    void run() {
        const bool r2000 = f_.r2000, old = !f_.r2000;
        auto Bs = [&](auto... n) { each([&](std::string_view x) { B(x); }, n...); };
        auto BSs = [&](auto... n) { each([&](std::string_view x) { BS(x); }, n...); };
        auto BDs = [&](auto... n) { each([&](std::string_view x) { BD(x); }, n...); };
        auto RCs = [&](auto... n) { each([&](std::string_view x) { RC(x); }, n...); };
        w_.bd(412148564080.0), w_.bd(1), w_.bd(1), w_.bd(1);
        w_.tv("m"), w_.tv(""), w_.tv(""), w_.tv("");
        w_.bl(24), w_.bl(0);
        if (old) w_.bs(0);
        w_.h(5, 0);
        Bs("$DIMASO", "$DIMSHO");
        if (old) B("$DIMSAV");
        Bs("$PLINEGEN", "$ORTHOMODE", "$REGENMODE", "$FILLMODE", "$QTEXTMODE", "$PSLTSCALE",
           "$LIMCHECK");
        if (old) B("$BLIPMODE");
        Bs("$USRTIMER", "$SKPOLY", "$ANGDIR", "$SPLFRAME");
        if (old) Bs("$ATTREQ", "$ATTDIA");
        Bs("$MIRRTEXT", "$WORLDVIEW");
        if (old) w_.b(false);
        Bs("$TILEMODE", "$PLIMCHECK", "$VISRETAIN");
        if (old) B("$DELOBJ");
        Bs("$DISPSILH", "$PELLIPSE");
        BS("$PROXYGRAPHICS");
        if (old) BS("$DRAGMODE");
        BSs("$TREEDEPTH", "$LUNITS", "$LUPREC", "$AUNITS", "$AUPREC");
        if (old) BS("$OSMODE");
        BS("$ATTMODE");
        if (old) BS("$COORDS");
        BS("$PDMODE");
        if (old) BS("$PICKSTYLE");
        BSs("$USERI1", "$USERI2", "$USERI3", "$USERI4", "$USERI5", "$SPLINESEGS", "$SURFU",
            "$SURFV", "$SURFTYPE", "$SURFTAB1", "$SURFTAB2", "$SPLINETYPE", "$SHADEDGE",
            "$SHADEDIF", "$UNITMODE", "$MAXACTVP", "$ISOLINES", "$CMLJUST", "$TEXTQLTY");
        BDs("$LTSCALE", "$TEXTSIZE", "$TRACEWID", "$SKETCHINC", "$FILLETRAD", "$THICKNESS",
            "$ANGBASE", "$PDSIZE", "$PLINEWID", "$USERR1", "$USERR2", "$USERR3", "$USERR4",
            "$USERR5", "$CHAMFERA", "$CHAMFERB", "$CHAMFERC", "$CHAMFERD", "$FACETRES",
            "$CMLSCALE", "$CELTSCALE");
        TV("$MENU");
        date("$TDCREATE");
        date("$TDUPDATE");
        date("$TDINDWG");
        date("$TDUSRTIMER");
        w_.cmc(integer("$CECOLOR"));
        // The seed is written here, before any object, so nextHandle must already be past the
        // numbers given to the view control and to renumbered items.
        w_.h(0, f_.nextHandle);
        w_.h(5, ref("$CLAYER", kTblLayer, "0"));
        w_.h(5, ref("$TEXTSTYLE", kTblStyle, "STANDARD"));
        w_.h(5, ref("$CELTYPE", kTblLtype, "BYLAYER"));
        w_.h(5, ref("$DIMSTYLE", kTblDimstyle, "STANDARD"));
        // Multiline styles are objects and not entries of a symbol table, so ref is called without
        // one and the handle is checked against the drawing's objects here. A missing or dangling
        // one gives way to the style named STANDARD.
        std::uint64_t mls = ref("$CMLSTYLE", -1, {});
        if (!mls || !d_.object(AdHandle::of(mls))) mls = mlinestyleByName(d_, "STANDARD").value();
        w_.h(5, mls);
        if (r2000) BD("$PSVPSCALE");
        // Paper space comes first, then model space: the prefix "$P" makes "$PINSBASE" and "$"
        // makes "$INSBASE". Both calls write the same fields in the same order.
        space("$P");
        space("$");
        if (r2000) TV("$DIMPOST"), TV("$DIMAPOST");
        // Looked up once because the two layouts put it in different places: in the middle of the
        // dimension variables before release 2000, after $DIMFIT in it.
        const std::uint64_t txsty = ref("$DIMTXSTY", kTblStyle, "STANDARD");
        if (old) {
            Bs("$DIMTOL", "$DIMLIM", "$DIMTIH", "$DIMTOH", "$DIMSE1", "$DIMSE2", "$DIMALT",
               "$DIMTOFL", "$DIMSAH", "$DIMTIX", "$DIMSOXD");
            RCs("$DIMALTD", "$DIMZIN");
            Bs("$DIMSD1", "$DIMSD2");
            RCs("$DIMTOLJ", "$DIMJUST", "$DIMFIT");
            B("$DIMUPT");
            RCs("$DIMTZIN", "$DIMALTZ", "$DIMALTTZ", "$DIMTAD");
            BSs("$DIMUNIT", "$DIMAUNIT", "$DIMDEC", "$DIMTDEC", "$DIMALTU", "$DIMALTTD");
            w_.h(5, txsty);
        }
        BDs("$DIMSCALE", "$DIMASZ", "$DIMEXO", "$DIMDLI", "$DIMEXE", "$DIMRND", "$DIMDLE",
            "$DIMTP", "$DIMTM");
        if (r2000) {
            Bs("$DIMTOL", "$DIMLIM", "$DIMTIH", "$DIMTOH", "$DIMSE1", "$DIMSE2");
            BSs("$DIMTAD", "$DIMZIN", "$DIMAZIN");
        }
        BDs("$DIMTXT", "$DIMCEN", "$DIMTSZ", "$DIMALTF", "$DIMLFAC", "$DIMTVP", "$DIMTFAC",
            "$DIMGAP");
        if (old) {
            TV("$DIMPOST"), TV("$DIMAPOST");
            TV("$DIMBLK"), TV("$DIMBLK1"), TV("$DIMBLK2");
        } else {
            BD("$DIMALTRND");
            B("$DIMALT");
            BS("$DIMALTD");
            Bs("$DIMTOFL", "$DIMSAH", "$DIMTIX", "$DIMSOXD");
        }
        BSs("$DIMCLRD", "$DIMCLRE", "$DIMCLRT");
        if (r2000) {
            // DIMLUNIT and DIMATFIT are held in the places of DIMUNIT and DIMFIT.
            BSs("$DIMADEC", "$DIMDEC", "$DIMTDEC", "$DIMALTU", "$DIMALTTD", "$DIMAUNIT",
                "$DIMFRAC", "$DIMUNIT", "$DIMDSEP", "$DIMTMOVE", "$DIMJUST");
            Bs("$DIMSD1", "$DIMSD2");
            BSs("$DIMTOLJ", "$DIMTZIN", "$DIMALTZ", "$DIMALTTZ");
            B("$DIMUPT");
            BS("$DIMFIT");
            w_.h(5, txsty);
            // Arrows by the handle of their block alone: a name no block of the drawing has
            // (the built-in "_CLOSED" of a drawing made here) cannot be given.
            for (std::string_view n : {"$DIMLDRBLK", "$DIMBLK", "$DIMBLK1", "$DIMBLK2"}) {
                // A handle stored for the arrow is tried first, then a block with the name the
                // variable holds. If both fail, handle 0 is written and a name that is not empty
                // is kept for the notice that notHeld words. Each run appends to that list, so a
                // second run on the same DwgFile would name the arrows twice.
                const std::uint64_t h = ref(n, kTblBlock, text(n));
                if (h == 0 && !text(n).empty())
                    f_.headerNotHeld.push_back(std::string(n) + " \"" + std::string(text(n)) + "\"");
                w_.h(5, h);
            }
            BSs("$DIMLWD", "$DIMLWE");
        }
        for (int t = 0; t < kTblCount; ++t) w_.h(3, d_.table(t).control.value());
        w_.h(3, f_.vxControl);
        w_.h(5, d_.shadow[kShadowGroups].value());
        w_.h(5, d_.shadow[kShadowMlinestyles].value());
        w_.h(5, d_.shadow[kShadowNamedObjects].value());
        if (r2000) {
            w_.bs(1), w_.bs(70);
            TV("$HYPERLINKBASE"), TV("$STYLESHEET");
            w_.h(5, d_.shadow[kShadowLayouts].value());
            w_.h(5, 0);
            w_.h(5, d_.shadow[kShadowPlotstyles].value());
            const int celweight = integer("$CELWEIGHT");
            // Negative line weights have codes of their own: -1 gives 29, -2 gives 30 and any
            // other 31. Weights from 0 up become an index into the table below.
            int lw = celweight == -1 ? 29 : celweight == -2 ? 30 : celweight < 0 ? 31 : 0;
            if (celweight >= 0) {
                // The search stops at the first weight not below the wanted one, so sizes in
                // between round up: 25 gives index 7, 27 gives index 8 (30). The bound of 23 keeps
                // the index in the table, and anything above 211 takes the last entry.
                static constexpr int kWeights[] = {0,  5,  9,  13, 15,  18,  20,  25,
                                                   30, 35, 40, 50, 53,  60,  70,  80,
                                                   90, 100, 106, 120, 140, 158, 200, 211};
                while (lw < 23 && kWeights[lw] < celweight) ++lw;
            }
            // The weight code shares one number with the flags. The 0x200 bit is inverted: it is
            // set when $LWDISPLAY is zero. With $CELWEIGHT -1, $LWDISPLAY 1 and $PSTYLEMODE 1 the
            // value is 0x1D | 0x800 | 0x2000 = 0x281D.
            w_.bl(lw | 0x800 | (integer("$LWDISPLAY") ? 0 : 0x200) | (integer("$PSTYLEMODE") ? 0x2000 : 0));
            BS("$INSUNITS");
            w_.bs(0);
            TV("$FINGERPRINTGUID"), TV("$VERSIONGUID");
        }
        // From here on this lambda hides the member function of the same name used above: it looks
        // up a block's handle, 0 if there is none, and writes nothing itself.
        auto space = [&](std::string_view n) {
            AdTableRec* r = d_.table(kTblBlock).find(n);
            return r ? r->handle.value() : 0;
        };
        w_.h(5, space("*PAPER_SPACE"));
        w_.h(5, space("*MODEL_SPACE"));
        for (std::string_view n : {"BYLAYER", "BYBLOCK", "CONTINUOUS"}) {
            AdTableRec* r = d_.table(kTblLtype).find(n);
            w_.h(5, r ? r->handle.value() : 0);
        }
        if (f_.version >= 6)
            for (int i = 0; i < 4; ++i) w_.bs(0);
    }

  private:
    // A space's base, extents, limits, elevation and UCS: paper space's names begin with $P.
    void space(std::string_view prefix) {
        // The joined name is a temporary that lives until the end of the call it is passed to.
        // That is enough, as P3, P2 and BD look the variable up at once and keep no view of it.
        auto name = [&](std::string_view n) { return std::string(prefix) + std::string(n); };
        for (const char* n : {"INSBASE", "EXTMIN", "EXTMAX"}) P3(name(n));
        P2(name("LIMMIN")), P2(name("LIMMAX"));
        BD(name("ELEVATION"));
        for (const char* n : {"UCSORG", "UCSXDIR", "UCSYDIR"}) P3(name(n));
        w_.h(5, 0);  // the named UCS
        if (f_.r2000) {
            w_.h(5, 0);  // the orthographic reference
            w_.bs(0);
            w_.h(5, 0);  // the base UCS
            for (int i = 0; i < 6; ++i) w_.bd3({});
        }
    }

    DwgFile& f_;
    Drawing& d_;
    BitWriter& w_;
};

// A section of sentinels, size, data and CRC.
void framedSection(ByteWriter<std::string>& out, const Sentinel& begin, std::span<const unsigned char> data) {
    out.raw(begin.data(), begin.size());
    // The CRC starts at the size field, so it covers size and data but not the sentinel. The size
    // itself counts the data alone.
    const std::size_t from = out.out.size();
    out.rl(std::uint32_t(data.size()));
    out.bytes(data);
    out.rs(crc16(byteSpan(out.out, from, out.out.size() - from)));
    const Sentinel end = endOf(begin);
    out.raw(end.data(), end.size());
}

void objectMap(ByteWriter<std::string>& out, DwgOut& file, const DwgMapLog& map) {
    std::vector<unsigned char> page;
    ByteWriter p{page};
    auto flush = [&] {
        // The size counts its own two bytes and the entries, not the CRC after them. The CRC is
        // taken over size and entries together, which is why the page is first put together in a
        // buffer of its own.
        const std::size_t size = page.size() + 2;
        std::vector<unsigned char> all;
        ByteWriter a{all};
        a.rsBe(std::uint16_t(size));
        a.bytes(page);
        const std::uint16_t crc = crc16(all);
        out.bytes(all);
        out.rsBe(crc);
        page.clear();
        file.settle();
    };
    std::uint64_t lastHandle = 0;
    std::int64_t lastAddress = 0;
    map.inOrder([&](std::uint32_t h, std::uint32_t at) {
        const std::int64_t address = at;
        // A new page once this one holds more than its bound allows another entry.
        if (page.size() + 2 > kMapPage - 12) {
            flush();
            lastHandle = 0;
            lastAddress = 0;
        }
        // Handles have to arrive in rising order, since their difference is written unsigned and
        // would wrap. Addresses may go back, so theirs is signed: (5, 1000) then (7, 900) is
        // written as 5, 1000, 2, -100.
        p.umc(h - lastHandle);
        p.mc(address - lastAddress);
        lastHandle = h;
        lastAddress = address;
    });
    if (!page.empty()) flush();
    // A page of size 2 with no entries ends the map. It is written even when the map has no
    // entries at all.
    flush();  // the closing empty page
}

// The drawing's items whose handles a file of these releases cannot hold, in order, get the
// numbers after the highest it can, then the one control object the drawing lacks, then the
// seed; where those would reach the end, the numbers no item holds from 1 on. False (with the kit
// error) when no numbers are left.
bool numberForFile(DwgFile& f) {
    Drawing& d = f.d;
    std::vector<std::uint64_t> high, low;
    // Visits the handles of the table controls, the table entries, the lists and the objects. The
    // same handle may be seen twice or be 0, which the users of this lambda allow for.
    auto each = [&](auto see) {
        for (int t = 0; t < kTblCount; ++t) {
            see(d.table(t).control.value());
            for (const AdTableRec& r : d.table(t).recs) see(r.handle.value());
        }
        for (const auto& l : d.lists)
            if (l) l->forEachHandle(see);
        for (const ObjItem& o : d.objects) see(o.hdr.handle.value());
    };
    std::uint64_t top = 0;
    each([&](std::uint64_t h) {
        if (h >= DwgFile::kHandleEnd)
            high.push_back(h);
        else
            top = std::max(top, h);
    });
    std::sort(high.begin(), high.end());
    high.erase(std::unique(high.begin(), high.end()), high.end());
    const std::size_t wanted = high.size() + 1;  // and the control object
    std::vector<std::uint64_t> given;
    given.reserve(wanted);
    // The plain case counts on from the highest number in use: with top 10 and two handles too
    // high, 11 and 12 go to the items, 13 to the control object, and the seed becomes 14.
    if (top + wanted < DwgFile::kHandleEnd) {
        for (std::size_t i = 0; i < wanted; ++i) given.push_back(++top);
    } else {
        each([&](std::uint64_t h) {
            if (h != 0 && h < DwgFile::kHandleEnd) low.push_back(h);
        });
        std::sort(low.begin(), low.end());
        std::uint64_t next = 1;
        for (std::size_t i = 0; given.size() < wanted && next < DwgFile::kHandleEnd;) {
            // Steps over numbers in use; max keeps next from going back when low holds duplicates.
            // With 1, 2 and 5 in use and three numbers wanted, the result is 3, 4 and 6.
            if (i < low.size() && low[i] <= next) {
                next = std::max(next, low[i++] + 1);
                continue;
            }
            given.push_back(next++);
        }
        if (given.size() < wanted) {
            setError(kErrBadArgument,
                     "the drawing holds more items than a DWG file of release 13 to 2000 can number");
            return false;
        }
    }
    // Both lists are sorted, so renumbered items keep their order among themselves. The last
    // number is left over for the control object and replaces the one vxControl had before.
    for (std::size_t i = 0; i < high.size(); ++i) f.renumbered.emplace(high[i], given[i]);
    f.vxControl = given.back();
    // The seed must lie above old and new numbers alike: when gaps were filled, the highest number
    // in use may still be an old one.
    f.nextHandle = std::max(top, given.back()) + 1;
    return true;
}

struct Locator {
    int number;
    std::uint32_t address, size;
};

}  // namespace

// The seed, vxControl and the renumbering of f have to be final before this is called. It also
// adds to f.headerNotHeld, which the notice is made from once the file is written.
void writeHeaderVars(DwgFile& f, BitWriter& w) {
    HeaderVars(f, w).run();
}

namespace {

// What the file cannot hold, in words: the items by kind and handle, a few of each.
std::string notHeld(const DwgFile& f) {
    constexpr std::size_t kNamed = 8;
    const char* release = f.version == 5 ? "13" : f.version == 6 ? "14" : "2000";
    std::string out;
    auto part = [&out](const std::string& s) { out += (out.empty() ? "" : "; ") + s; };
    // Long lists are cut after eight names: eleven items give eight and then ", and 3 more".
    auto more = [](std::size_t n) { return n > kNamed ? ", and " + std::to_string(n - kNamed) + " more" : std::string(); };
    if (!f.leftOut.empty()) {
        std::string s = std::to_string(f.leftOut.size()) + " entities and objects of kinds a release " + release +
                        " DWG file has no form for, left out (";
        for (std::size_t i = 0; i < f.leftOut.size() && i < kNamed; ++i)
            s += (i ? ", " : "") + f.leftOut[i].first + " " + handleText(f.leftOut[i].second);
        part(s + more(f.leftOut.size()) + ")");
    }
    if (!f.xdataCut.empty()) {
        std::string s = "the extended data of " + std::to_string(f.xdataCut.size()) +
                        " objects, cut to 255 bytes a string and 32767 an application (";
        for (std::size_t i = 0; i < f.xdataCut.size() && i < kNamed; ++i)
            s += (i ? ", " : "") + handleText(f.xdataCut[i]);
        part(s + more(f.xdataCut.size()) + ")");
    }
    if (!f.headerNotHeld.empty()) {
        std::string s = "the arrows";
        // The arrows are listed in full, since run() adds at most four: three of them read as "a,
        // b and c".
        for (std::size_t i = 0; i < f.headerNotHeld.size(); ++i)
            s += (i == 0 ? " " : i + 1 == f.headerNotHeld.size() ? " and " : ", ") + f.headerNotHeld[i];
        part(s + ", of no block of the drawing: a release " + release +
             " DWG file gives arrows by their blocks alone, and leaves them empty");
    }
    return out;
}

}  // namespace

bool dwgWritable(int version) {
    // Version 4 is release 12, 5 is 13, 6 is 14 and 7 is 2000.
    return version >= 4 && version <= 7;
}

namespace {

// The file of release 13, 14 or 2000 onto out; false when refused.
bool writeR13(Drawing& d, int version, DwgOut& file) {
    // The header is changed in place, unchecked: a real no file can hold is refused here.
    for (const AdHeaderVar& v : d.header.vars)
        if (!acceptReals(v.vals, v.name)) return false;
    DwgFile f(d, version, file);
    f.nextHandle = d.nextHandle;
    // The control object takes the drawing's next free number and the seed moves one further. If
    // the seed would then pass kHandleEnd, numberForFile works out both anew along with the
    // handles that are too high.
    f.vxControl = f.nextHandle++;
    if (f.nextHandle > DwgFile::kHandleEnd && !numberForFile(f)) return false;
    // Each writer that puts out handles needs this map, so it must be filled before the first one
    // is written; hw gets the same one below. The class writer writes no handles and goes without.
    f.w.renumber(DwgFile::kHandleEnd, &f.renumbered);
    if (ObjItem* ps = d.object(d.shadow[kShadowPlotstyles]))
        f.plotStyle = ps->obj.props.handle(340);

    // The classes: those of the objects the kit writes, and before release 2000 the two entity
    // kinds that had no fixed type yet.
    std::vector<std::string_view> names = {"ACDBDICTIONARYWDFLT", "ACDBPLACEHOLDER", "LAYOUT"};
    if (version < 7) names = {"LWPOLYLINE", "HATCH"};
    std::vector<AdClass> own;
    own.reserve(names.size());
    for (std::string_view n : names) {
        auto it = d.kindIndex.find(std::string(n));
        // A class the drawing itself lists is written with its own names and flags; otherwise the
        // built-in one of that name serves.
        const bool held = it != d.kindIndex.end() && d.kinds[it->second].listed;
        own.push_back(held ? d.kinds[it->second].cls : builtinClass(n));
    }
    for (std::size_t i = 0; i < own.size(); ++i) {
        const int number = 500 + int(i);
        // f.classes keeps pointers into own, so own must not grow or move from here until the file
        // is done. Numbers follow the order of names from 500 on: LAYOUT, third at release 2000,
        // becomes 502.
        f.classes.push_back({number, &own[i], own[i].isentity != 0});
        f.classByName[own[i].dxfname] = number;
    }

    // The header and the classes are made first, and the objects written after them in the
    // same buffer; what the objects refuse is reported before what the header does.
    BitWriter hw(f.r2000);
    hw.renumber(DwgFile::kHandleEnd, &f.renumbered);
    writeHeaderVars(f, hw);
    BitWriter cw(f.r2000);
    for (const auto& c : f.classes) {
        cw.bs(c.number);
        cw.bs(0);
        cw.tv(c.cls->appname);
        cw.tv(c.cls->cppname);
        cw.tv(c.cls->dxfname);
        cw.b(false);
        cw.bs(c.entity ? 0x1F2 : 0x1F3);
    }
    const auto headerBytes = hw.bytes(), classBytes = cw.bytes();

    std::string& out = f.data;
    // Kept whole, the file takes some 60 bytes an entity; handed on, a stretch.
    std::size_t items = d.objects.size();
    for (const auto& l : d.lists) items += l ? l->size() : 0;
    out.reserve((file.streaming() ? DwgOut::kRoom : 60 * items) + headerBytes.size() + classBytes.size() + 4096);
    ByteWriter o{out};
    const char* acadver = version == 5 ? "AC1012" : version == 6 ? "AC1014" : "AC1015";
    o.raw(acadver, 6);
    for (int i = 0; i < 5; ++i) o.rc(0);
    const unsigned maint = version == 7 ? 15 : 0;
    const unsigned dwgver = version == 5 ? 0x13 : version == 6 ? 0x15 : 0x17;
    o.rc(maint);
    o.rc(1);
    const std::size_t previewAt = out.size();
    o.rl(0);
    o.rc(dwgver);
    o.rc(0);
    o.rs(kAnsi1252);
    constexpr int kLocators = 5;
    o.rl(kLocators);
    // Each locator takes nine bytes: one for the number, four for the address, four for the size.
    // They start at byte 25, so crcAt is 25 + 5 * 9 = 70.
    const std::size_t locatorsAt = out.size();
    for (int i = 0; i < kLocators * 9; ++i) o.rc(0);
    const std::size_t crcAt = out.size();
    o.rs(0);
    o.raw(kFileHeaderEnd.data(), kFileHeaderEnd.size());

    // An empty preview.
    o.patchRl(previewAt, std::uint32_t(out.size()));
    o.raw(kPreviewBegin.data(), 16);
    o.rl(1);
    o.rc(0);
    const Sentinel previewEnd = endOf(kPreviewBegin);
    o.raw(previewEnd.data(), 16);

    std::array<Locator, kLocators> loc{};
    for (int i = 0; i < kLocators; ++i) loc[std::size_t(i)].number = i;

    // Nothing has been handed on yet, so the buffer's size is still the position in the file.
    loc[0].address = std::uint32_t(out.size());
    framedSection(o, kHeaderBegin, headerBytes);
    loc[0].size = std::uint32_t(out.size()) - loc[0].address;
    loc[1].address = std::uint32_t(out.size());
    framedSection(o, kClassesBegin, classBytes);
    loc[1].size = std::uint32_t(out.size()) - loc[1].address;
    o.rl(0x0DCA);

    // The copy has to be taken now: with a sink the start of the buffer may be gone once the
    // objects are written, yet the CRC at the end needs these 70 bytes together.
    const std::string fileHead = out.substr(0, crcAt);  // the locators still to come
    const std::uint32_t objectsAt = std::uint32_t(out.size());
    // With a sink, part of the file may already have left the buffer when one of the checks below
    // refuses the drawing. A false result therefore does not mean that the sink received nothing.
    writeObjects(f);
    if (f.failed) return false;
    if (f.w.nonFinite()) {
        setError(kErrBadArgument, "a real of an object is not finite");
        return false;
    }
    if (f.w.tooLong()) {
        setError(kErrBadArgument, "a text of an object is too long for a DWG file (65535 bytes at most)");
        return false;
    }
    if (hw.nonFinite()) {
        setError(kErrBadArgument, "a real of the header is not finite");
        return false;
    }
    if (hw.tooLong()) {
        setError(kErrBadArgument, "a text of the header is too long for a DWG file (65535 bytes at most)");
        return false;
    }
    if (cw.tooLong()) {
        setError(kErrBadArgument, "a class name is too long for a DWG file (65535 bytes at most)");
        return false;
    }

    // From here on positions come from file.size() and not out.size(), since the buffer may no
    // longer begin at the start of the file.
    loc[2].address = std::uint32_t(file.size());
    objectMap(o, file, f.map);
    loc[2].size = std::uint32_t(file.size()) - loc[2].address;
    file.settle();
    // Release 2000 leaves this locator's address and size at zero; the earlier ones fill it in
    // below.
    loc[3] = {3, 0, 0};
    if (version < 7) {
        // Free space of the objects: the counts readers of these releases expect.
        loc[3].address = std::uint32_t(file.size());
        o.rl(0);
        o.rl(std::uint32_t(f.map.count()));
        o.rl(0), o.rl(0);
        o.rl(objectsAt);
        o.rc(4);
        for (std::uint32_t v : {0x32u, 0x64u, 0x200u, 0xFFFFFFFFu}) o.rl(v), o.rl(0);
        loc[3].size = std::uint32_t(file.size()) - loc[3].address;
    }

    // The second header repeats the locators and the drawing's main handles.
    {
        const std::uint32_t at = std::uint32_t(file.size());
        o.raw(kSecondBegin.data(), 16);
        BitWriter sw(f.r2000);
        // Holds the place of the size, which is patched into the first four bytes once the body's
        // length is known. It has to stay the first field, where it is aligned to whole bytes.
        sw.rl(0);
        sw.bl(std::int32_t(at));
        for (int i = 0; i < 11; ++i) sw.rc(i < 6 ? static_cast<unsigned char>(acadver[i]) : 0);
        sw.rc(maint);
        sw.rc(1);
        sw.bs(std::int32_t(dwgver));
        sw.rs(kAnsi1252);
        sw.bs(kLocators);
        loc[4] = {4, 0, 4};  // placed below; copied here as real files do, address 0
        for (const Locator& l : loc) {
            sw.rc(unsigned(l.number));
            sw.bl(std::int32_t(l.number >= 3 ? 0 : l.address));
            sw.bl(std::int32_t(l.number >= 3 ? 0 : l.size));
        }
        std::array<std::uint64_t, 14> hs{};
        hs[0] = f.nextHandle;
        // The tables take the slots from 1 on and slots 10 to 13 are set after them, so there is
        // room for nine tables at most.
        for (int t = 0; t < kTblCount; ++t) hs[std::size_t(t) + 1] = d.table(t).control.value();
        hs[10] = f.vxControl;
        hs[11] = d.shadow[kShadowNamedObjects].value();
        hs[12] = d.shadow[kShadowMlinestyles].value();
        hs[13] = d.shadow[kShadowGroups].value();
        // These handles are written byte by byte and not through the bit writer's own handle call,
        // so the renumbering has to be applied here.
        for (std::uint64_t& h : hs) h = f.fileHandle(h);
        sw.bs(14);
        for (std::size_t i = 0; i < hs.size(); ++i) {
            // A handle is written as its byte count, its slot and its bytes, highest first: 0x1A2
            // in slot 3 gives 2, 3, 0x01, 0xA2. A zero handle has count 0 and no bytes.
            int n = 0;
            for (std::uint64_t v = hs[i]; v; v >>= 8) ++n;
            sw.rc(unsigned(n));
            sw.rc(unsigned(i));
            for (int k = n - 1; k >= 0; --k) sw.rc(unsigned(hs[i] >> (8 * k)));
        }
        const auto swBytes = sw.bytes();
        std::vector<unsigned char> body(swBytes.begin(), swBytes.end());
        const std::size_t trailer = version >= 6 ? 8 : 0;
        // The size takes in the body with its size field, the CRC and the trailer, but not the
        // sentinels: a body of 200 bytes gives 210 at release 14 and 202 at release 13. It must be
        // patched in before the CRC is taken, which covers it.
        const std::uint32_t size = std::uint32_t(body.size() + 2 + trailer);
        for (int i = 0; i < 4; ++i) body[std::size_t(i)] = static_cast<unsigned char>(size >> (8 * i));
        const std::uint16_t crc = crc16(body);
        o.bytes(body);
        o.rs(crc);
        static constexpr unsigned char kTrailer[8] = {0x21, 0x80, 0xAE, 0x74, 0xD0, 0x43, 0x95, 0x98};
        if (trailer) o.raw(kTrailer, 8);
        const Sentinel secondEnd = endOf(kSecondBegin);
        o.raw(secondEnd.data(), 16);
    }

    loc[4].address = std::uint32_t(file.size());
    o.rs(0);
    // HeaderVars serves just to read the variable here: integer() writes nothing to hw, whose
    // bytes are already in the file.
    o.rs(std::uint16_t(HeaderVars(f, hw).integer("$MEASUREMENT")));
    loc[4].size = 4;
    // What is left in the buffer has to reach the sink here, as nothing after this hands it on;
    // the file header is then corrected through overwrite.
    file.handOn();

    // The locators and the file header's CRC, now that every part has its place.
    std::string head = fileHead;
    for (int i = 0; i < kLocators; ++i) {
        const Locator& l = loc[std::size_t(i)];
        // Numbers go in lowest byte first. Locator 2 starts at 25 + 18 = 43, with its address in
        // bytes 44 to 47 and its size in 48 to 51.
        const std::size_t at = locatorsAt + std::size_t(i) * 9;
        head[at] = static_cast<char>(l.number);
        for (int k = 0; k < 4; ++k) {
            head[at + 1 + std::size_t(k)] = static_cast<char>(l.address >> (8 * k));
            head[at + 5 + std::size_t(k)] = static_cast<char>(l.size >> (8 * k));
        }
    }
    // The CRC covers the 70 bytes with the locators filled in, so it comes after the loop. Its two
    // bytes make head 72 long and replace the zero written at crcAt.
    const std::uint16_t crc = crc16(byteSpan(head, 0, crcAt));
    head.push_back(static_cast<char>(crc & 0xFF));
    head.push_back(static_cast<char>(crc >> 8));
    file.overwrite(0, head);
    // Losses do not make the write fail: the file is complete without them, and the caller learns
    // of them through the notice.
    if (std::string lost = notHeld(f); !lost.empty()) setNotice(kErrNotHeld, std::move(lost));
    return true;
}

}  // namespace

void DwgOut::handOn() {
    // Without a sink the data stays here and becomes the result of dwgImage. With one, base_
    // counts the bytes that have gone, so a file position is base_ plus an index into data.
    if (!sink_ || data.empty()) return;
    sink_->write(sink_->ctx, data);
    base_ += data.size();
    data.clear();
}

void DwgOut::overwrite(std::size_t at, std::string_view bytes) {
    // What is still here is written over in place, what was handed on through the sink.
    if (at + bytes.size() > base_) {
        // The range may lie across the border: with base_ 100, four bytes at 98 put the last two
        // at the start of data and send the first two to the sink. It must lie within what was
        // already written, as data is not made longer.
        const std::size_t from = std::max(at, base_);
        std::copy(bytes.begin() + std::ptrdiff_t(from - at), bytes.end(), data.begin() + std::ptrdiff_t(from - base_));
    }
    if (at < base_) sink_->overwrite(sink_->ctx, at, bytes.substr(0, std::min(bytes.size(), base_ - at)));
}

// Before it is written, a drawing gets what every file holds: the stock entries and objects, and
// each block's markers (the spaces' too from release 13 on).
void prepareDwg(Drawing& d, int version) {
    addStock(d);
    addBlockEnds(d, version >= 5);
}

std::string dwgImage(Drawing& d, int version) {
    if (!dwgWritable(version)) {
        setError(kErrDwgWrite, "(save version " + std::to_string(version) +
                                   "): DWG files are written at releases " + std::string(kDwgReleases) + ".");
        return {};
    }
    // This changes the caller's drawing, and the additions stay in it even if the write is then
    // refused.
    prepareDwg(d, version);
    DwgOut out;
    if (!(version == 4 ? writeR12(d, out) : writeR13(d, version, out))) return {};
    return std::move(out.data);
}

bool dwgStream(Drawing& d, int version, const DwgSink& sink) {
    // For a version that cannot be written, dwgImage sets the error and returns an empty string,
    // so the result is false and the sink is left untouched.
    if (!dwgWritable(version)) return !dwgImage(d, version).empty();
    prepareDwg(d, version);
    DwgOut out(sink);
    return version == 4 ? writeR12(d, out) : writeR13(d, version, out);
}

}  // namespace kit
