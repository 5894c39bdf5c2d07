// Loading a drawing from a text or binary DXF file.
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dxf/odio.h"
#include "kit/codec.h"
#include "kit/drawing.h"
#include "kit/dwg.h"
#include "kit/dwgread.h"
#include "kit/hatch.h"
#include "kit/kinds.h"
#include "kit/tags.h"

namespace kit {
namespace {

bool isDwg(std::string_view head) {
    return head.substr(0, 4) == "AC10" || head.substr(0, 4) == "AC1." ||
           head.substr(0, 6) == "AC2.10" || (head.size() >= 6 && head.substr(0, 4) == "AC10");
}

// The property type of a group code, looked up for every tag an item has: every valid code's is
// held, made at first use from propType.
AdProp::Type propTypeOf(int code) {
    static const std::array<AdProp::Type, 1077> types = [] {
        std::array<AdProp::Type, 1077> t{};
        for (int c = -5; c <= 1071; ++c) t[std::size_t(c + 5)] = propType(c);
        return t;
    }();
    const unsigned at = unsigned(code + 5);
    return at < types.size() ? types[at] : propType(code);
}

// Common data of an item that are not its own properties.
struct Common {
    AdHandle handle, owner, xdict;
    std::vector<std::uint64_t> reactors;
    std::vector<AdXdata> xdata;
};

class Reader {
  public:
    Reader(Drawing& d, TagReader& in) : d_(d), in_(in) {}

    bool run() {
        Tag t;
        bool sawEof = false;
        while (next(t)) {
            if (t.code == 999) continue;
            if (t.code != 0) return structure("group 0 expected");
            if (t.s == "EOF") {
                sawEof = true;
                break;
            }
            if (t.s != "SECTION") return structure("SECTION expected");
            if (!next(t) || t.code != 2) return structure("section name expected");
            std::string name(t.s);
            bool ok = true;
            if (name == "HEADER")
                ok = header();
            else if (name == "CLASSES")
                ok = classes();
            else if (name == "TABLES")
                ok = tables();
            else if (name == "BLOCKS")
                ok = entities(true);
            else if (name == "ENTITIES")
                ok = entities(false);
            else if (name == "OBJECTS")
                ok = objects();
            else
                ok = skipSection();
            if (!ok) return false;
        }
        if (in_.failed()) return false;
        // A file cut between two sections would otherwise pass for a whole one.
        if (!sawEof) {
            setError(kErrTruncated, "EOF missing");
            return false;
        }
        finish();
        return true;
    }

  private:
    bool next(Tag& t) { return in_.next(t); }
    bool structure(std::string_view what) {
        if (!in_.failed()) setError(kErrStructure, std::string(what));
        return false;
    }

    // A property from a tag; the y and z of a point are taken from the tags that follow.
    void takeProp(AdProps& props, const Tag& t) {
        AdProp& p = props.add(t.code, propTypeOf(t.code));
        switch (p.type) {
            case AdProp::Point: {
                p.p.x = t.r;
                Tag u;
                if (next(u)) {
                    if (u.code == t.code + 10) {
                        p.p.y = u.r;
                        Tag w;
                        p.dims = 2;
                        if (next(w)) {
                            if (w.code == t.code + 20)
                                p.p.z = w.r, p.dims = 3;
                            else
                                in_.pushBack(w);
                        }
                    } else {
                        in_.pushBack(u);
                    }
                }
                break;
            }
            case AdProp::Real:
                p.p.x = t.r;
                break;
            case AdProp::Int:
                p.i = t.i;
                break;
            case AdProp::Handle: {
                std::uint64_t h = 0;
                parseHandle(t.s, h);
                p.i = std::int64_t(h);
                break;
            }
            case AdProp::Text:
            case AdProp::Bytes:
                p.s.assign(t.s);
                break;
        }
    }

    // Extended data from the 1001 tag t to the end of the item.
    void xdata(Tag t, Common& c) {
        for (;;) {
            AdXdata x;
            x.code = std::int16_t(t.code);
            if (t.code == 1001) {
                x.i = std::int64_t(appHandle(t.s).value());
            } else if (t.code == 1003) {
                x.i = std::int64_t(refHandle(kTblLayer, t.s).value());
            } else if (t.code == 1005) {
                std::uint64_t h = 0;
                parseHandle(t.s, h);
                x.i = std::int64_t(h);
            } else if (t.code == 1002) {
                x.i = t.s.find('}') != std::string_view::npos ? '}' : '{';
            } else if (t.code >= 1010 && t.code <= 1013) {
                AdProps tmp;
                takeProp(tmp, t);
                x.p = tmp.items[0].p;
            } else if (t.type == VType::Real) {
                x.p.x = t.r;
            } else if (t.type == VType::Int16 || t.type == VType::Int32) {
                x.i = t.i;
            } else {
                x.s.assign(t.s);
            }
            c.xdata.push_back(std::move(x));
            if (!next(t)) return;
            if (t.code < 1000) {
                in_.pushBack(t);
                return;
            }
        }
    }

    // Reads the tags of one item up to the next group 0 (pushed back). Common data go to c; the
    // rest to props (subclass markers only when keepMarkers).
    bool item(Common& c, AdProps& props, bool keepMarkers, AdEntHdr* eh, std::string_view* layer,
              std::string_view* ltype, std::string* layerBuf, std::string* ltypeBuf) {
        Tag t;
        // Only a 330 ahead of the first subclass marker is the owner; a 330 inside a subclass
        // (a layout's block record) is a property of that subclass.
        bool ownerSeen = false, inSubclass = false;
        // The common groups of an entity are AcDbEntity's: in a subclass of the entity's own
        // kind they are that subclass's data (thickness and extrusion excepted, which kinds the
        // kit knows keep there).
        bool ownSubclass = false;
        while (next(t)) {
            if (t.code == 0) {
                in_.pushBack(t);
                return true;
            }
            if (t.code >= 1000) {
                xdata(t, c);
                continue;
            }
            switch (t.code) {
                case 5:
                    // A DIMSTYLE entry's DIMBLK, by name; inside a subclass once the item has
                    // its handle, data of the item (a sort table's sort handles).
                    if (fiveIsData_ || (inSubclass && !c.handle.null())) {
                        props.add(5, AdProp::Text).s = t.s;
                        continue;
                    }
                    [[fallthrough]];
                case 105: {
                    std::uint64_t h = 0;
                    parseHandle(t.s, h);
                    c.handle = AdHandle::of(h);
                    continue;
                }
                case 102: {
                    std::string group(t.s);
                    while (next(t) && !(t.code == 102)) {
                        if (group == "{ACAD_REACTORS" && t.code == 330) {
                            std::uint64_t h = 0;
                            parseHandle(t.s, h);
                            c.reactors.push_back(h);
                        } else if (group == "{ACAD_XDICTIONARY" && t.code == 360) {
                            std::uint64_t h = 0;
                            parseHandle(t.s, h);
                            c.xdict = AdHandle::of(h);
                        }
                        if (t.code == 0) {
                            in_.pushBack(t);
                            return true;
                        }
                    }
                    continue;
                }
                case 330:
                    if (!ownerSeen && !inSubclass) {
                        std::uint64_t h = 0;
                        parseHandle(t.s, h);
                        c.owner = AdHandle::of(h);
                        ownerSeen = true;
                        continue;
                    }
                    break;
                case 100:
                    inSubclass = true;
                    ownSubclass = ownSubclass || t.s != "AcDbEntity";
                    // The common marker is the writer's; the others stay with items kept as read.
                    if (!keepMarkers || t.s == "AcDbEntity") continue;
                    break;
                case 999:
                    continue;
                default:
                    break;
            }
            if (eh && (!ownSubclass || t.code == 39 || t.code == 210)) {
                switch (t.code) {
                    case 8:
                        layerBuf->assign(t.s);
                        *layer = *layerBuf;
                        continue;
                    case 6:
                        ltypeBuf->assign(t.s);
                        *ltype = *ltypeBuf;
                        continue;
                    case 62:
                        eh->color = std::int16_t(t.i);
                        continue;
                    case 39:
                        eh->thickness = t.r;
                        if (ownSubclass && keptAsRead_) break;  // and written back in its place
                        continue;
                    case 48:
                        eh->ltscale = t.r;
                        continue;
                    case 370:
                        eh->lineweight = std::int16_t(t.i);
                        continue;
                    case 60:
                        if (t.i) eh->flags |= kEntInvisible;
                        continue;
                    case 67:
                        if (t.i) eh->flags |= kEntPaperSpace;
                        continue;
                    case 210: {
                        AdProps tmp;
                        takeProp(tmp, t);
                        eh->extrusion = tmp.items[0].p;
                        if (!(eh->extrusion == AdPoint{0, 0, 1})) eh->flags |= kEntExtruded;
                        if (ownSubclass && keptAsRead_) props.items.push_back(tmp.items[0]);
                        continue;
                    }
                    default:
                        break;
                }
            }
            takeProp(props, t);
        }
        return !in_.failed();
    }

    AdBlob blobOf(const std::vector<unsigned char>& bytes) {
        if (bytes.empty()) return nullptr;
        Blob* b = newBlob(&d_);
        b->bytes = bytes;
        return b;
    }

    AdBlob xdataBlob(const std::vector<AdXdata>& xs) {
        if (xs.empty()) return nullptr;
        Blob* b = newBlob(&d_);
        BlobOut o(b->bytes);
        for (const auto& x : xs) putXdata(o, x);
        return b;
    }

    AdBlob handleBlob(const std::vector<std::uint64_t>& hs) {
        if (hs.empty()) return nullptr;
        Blob* b = newBlob(&d_);
        BlobOut o(b->bytes);
        for (auto h : hs) o.handle(h);
        return b;
    }

    // The common data of an entity or object header; an item without a handle gets one.
    template <class Hdr>
    void takeCommon(Hdr& h, const Common& c) {
        h.handle = c.handle.null() ? d_.newHandle() : c.handle;
        d_.useHandle(h.handle);
        h.owner = c.owner;
        h.xdict = c.xdict;
        h.xdata = xdataBlob(c.xdata);
        h.reactors = handleBlob(c.reactors);
        h.numreactors = long(c.reactors.size());
    }

    // A reference by name: the entry's handle, the entry made when the table lacks it.
    AdHandle refHandle(int table, std::string_view name) {
        Table& tb = d_.table(table);
        if (AdTableRec* r = tb.find(name)) return r->handle;
        if (name.empty()) return {};
        AdTableRec rec;
        tableDefaults(table, rec);
        rec.table = table;
        rec.name = name;
        rec.handle = d_.newHandle();
        rec.owner = tb.control;
        if (table == kTblBlock) {
            d_.addBlockHeader(std::move(rec));
            return d_.table(kTblBlock).recs.back().handle;
        }
        tb.add(std::move(rec));
        return tb.recs.back().handle;
    }

    AdHandle appHandle(std::string_view name) { return refHandle(kTblAppid, name); }

    // ---- sections

    bool skipSection() {
        Tag t;
        while (next(t))
            if (t.code == 0 && t.s == "ENDSEC") return true;
        return structure("ENDSEC missing");
    }

    bool header() {
        Tag t;
        AdProps* cur = nullptr;
        while (next(t)) {
            if (t.code == 0) {
                if (t.s == "ENDSEC") return true;
                return structure("ENDSEC expected in HEADER");
            }
            if (t.code == 9) {
                cur = &headerVar(t.s);
                cur->clear();
                continue;
            }
            if (!cur) continue;
            takeProp(*cur, t);
            if (t.code == 1 && cur == d_.header.var("$ACADVER") && t.s >= "AC1021" && t.s.starts_with("AC"))
                in_.setUtf8(true);
        }
        return structure("HEADER not closed");
    }

    // The header's variable of that name (in any case), added when new: found through an index,
    // so a header of many variables reads in linear time.
    AdProps& headerVar(std::string_view name) {
        name = AdHeader::slotOf(name);
        auto& vars = d_.header.vars;
        if (headerIndex_.empty())
            for (std::size_t i = 0; i < vars.size(); ++i)
                headerIndex_.emplace(upperName(vars[i].name), i);
        auto [at, added] = headerIndex_.try_emplace(upperName(name), vars.size());
        if (added) vars.emplace_back().name = name;
        return vars[at->second].vals;
    }

    bool classes() {
        Tag t;
        while (next(t)) {
            if (t.code != 0) continue;
            if (t.s == "ENDSEC") return true;
            if (t.s != "CLASS") continue;
            AdClass c;
            bool more = false;
            while ((more = next(t)) && t.code != 0) {
                switch (t.code) {
                    case 1:
                        c.dxfname.assign(t.s);
                        break;
                    case 2:
                        c.cppname.assign(t.s);
                        break;
                    case 3:
                        c.appname.assign(t.s);
                        break;
                    case 90:
                        c.version = long(t.i);
                        break;
                    case 280:
                        c.wasproxy = int(t.i);
                        break;
                    case 281:
                        c.isentity = int(t.i);
                        break;
                    default:
                        break;
                }
            }
            if (in_.failed()) return false;
            // At the end of the file t is still the CLASS tag: pushing it back would read it again.
            if (!more) break;
            in_.pushBack(t);
            if (!c.dxfname.empty() && !d_.kindNumber(c.dxfname, &c)) return false;
        }
        return structure("CLASSES not closed");
    }

    bool tables() {
        Tag t;
        int table = -1;
        while (next(t)) {
            if (t.code != 0) return structure("group 0 expected in TABLES");
            if (t.s == "ENDSEC") return true;
            if (t.s == "TABLE") {
                Common c;
                AdProps props;
                if (!next(t) || t.code != 2) return structure("table name expected");
                table = tableOf(t.s);
                if (!item(c, props, false, nullptr, nullptr, nullptr, nullptr, nullptr))
                    return false;
                if (table >= 0) {
                    d_.table(table).control = c.handle;
                    d_.useHandle(c.handle);
                }
                continue;
            }
            if (t.s == "ENDTAB") {
                table = -1;
                continue;
            }
            // An entry.
            int kind = tableOf(t.s);
            Common c;
            AdTableRec rec;
            fiveIsData_ = kind == kTblDimstyle;
            const bool ok = item(c, rec.props, false, nullptr, nullptr, nullptr, nullptr, nullptr);
            fiveIsData_ = false;
            if (!ok) return false;
            if (kind < 0 || (table >= 0 && kind != table)) continue;  // entries of no known table
            rec.table = kind;
            rec.handle = c.handle;
            // Items name these entries while the file is read, so each takes a handle of its
            // own at once: a later entry of a handle taken gets a new one.
            if (rec.handle.null() ||
                (kind != kTblBlock && (!Drawing::usable(rec.handle) || entryOf(rec.handle))))
                rec.handle = d_.newHandle();
            d_.useHandle(rec.handle);
            rec.owner = c.owner;
            rec.xdict = c.xdict;
            rec.xdata = xdataBlob(c.xdata);
            rec.reactors = handleBlob(c.reactors);
            rec.name = std::string(rec.props.text(2));
            rec.flags = std::int16_t(kind == kTblBlock ? 0 : rec.props.integer(70));
            rec.props.remove(2);
            if (kind != kTblBlock) rec.props.remove(70);
            for (auto& p : rec.props.items) {
                if (p.type == AdProp::Real && tableAngle(kind, p.code)) p.p.x = toRadians(p.p.x);
                if (kind == kTblDimstyle)
                    p.code = std::int16_t(dimstyleCodeIn(p.code, fileRelease()));
            }
            // An entry that also carries the group a later one replaces keeps the later one.
            if (kind == kTblDimstyle)
                for (int code : {270, 287})
                    if (std::count_if(rec.props.items.begin(), rec.props.items.end(),
                                      [&](const AdProp& p) { return p.code == code; }) > 1)
                        rec.props.remove(code);
            if (kind == kTblLayer)
                if (const AdProp* p = rec.props.find(6); p && p->type == AdProp::Text)
                    pendingLayerLtypes_ = true;
            if (d_.table(kind).find(rec.name)) continue;  // a second entry of one name is dropped
            // A handle two blocks share says nothing of which block an item belongs to.
            if (kind == kTblBlock && d_.table(kind).find(rec.handle))
                sharedBlocks_.insert(rec.handle.value());
            if (kind == kTblBlock)
                d_.addBlockHeader(std::move(rec));
            else
                d_.table(kind).add(std::move(rec));
        }
        return structure("TABLES not closed");
    }

    // Whether an entry of a table other than the blocks holds the handle.
    bool entryOf(AdHandle h) {
        for (int t = 0; t < kTblCount; ++t)
            if (t != kTblBlock && d_.table(t).find(h)) return true;
        return false;
    }

    void resolveLayerLtypes() {
        for (auto& rec : d_.table(kTblLayer).recs)
            if (AdProp* p = rec.props.find(6); p && p->type == AdProp::Text) {
                std::string name = p->s;
                AdHandle h = refHandle(kTblLtype, name);
                p = rec.props.find(6);
                p->type = AdProp::Handle;
                p->s.clear();
                p->i = std::int64_t(h.value());
            }
        pendingLayerLtypes_ = false;
    }

    // The list of an owner found is kept for the entities after it, which mostly name the same
    // one: a block record, once there, keeps its handle's list while a section is read.
    struct OwnerList {
        AdHandle owner;
        EntityList* list = nullptr;
        bool paper = false;  // the list a paper-space entity goes to; else a model-space one
        bool moved = false;  // the owner is not that list's block
    };
    // An entity of ENTITIES belongs to the space its 67 says: its owner (330) may only say which
    // layout of paper space. An owner that names another block is set aside for the caller.
    EntityList* listFor(const Common& c, AdEntHdr& h, bool inBlocks, OwnerList& last) {
        if (inBlocks) return curBlock_;
        const bool paper = (h.flags & kEntPaperSpace) != 0;
        EntityList* const space = paper ? paper_ : model_;
        if (c.owner.null() || sharedBlocks_.contains(c.owner.value())) return space;
        if (!(last.list && c.owner == last.owner && last.paper == paper)) {
            EntityList* l = d_.listOf(c.owner);
            EntityList* to = space;
            // Layouts after the first keep their entities in blocks "*Paper_Space" and more.
            if (l && l != space && paper && l != model_)
                if (const AdTableRec* r = d_.table(kTblBlock).find(c.owner);
                    r && upperName(r->name).starts_with("*PAPER_SPACE"))
                    to = l;
            last = {c.owner, to, paper, l != to};
        }
        if (last.moved) {
            h.flags |= kEntOwnerMoved;
            d_.ownersRead[h.handle.value()] = c.owner.value();
            h.owner = last.list->block;
        }
        return last.list;
    }

    // The handles of the layer and line type names entities give, kept for the section: a name
    // found, or entered by refHandle, keeps its entry and handle while the file is read. Each
    // name has one place, taken over by the next name met there.
    class NameHandles {
      public:
        AdHandle of(Reader& r, int table, std::string_view name) {
            Kept& k = kept_[place(name)];
            if (!k.held || k.name != name) {
                k.name.assign(name);
                k.handle = r.refHandle(table, name);
                k.held = true;
            }
            return k.handle;
        }

      private:
        static std::size_t place(std::string_view name) noexcept {
            std::size_t h = name.size();
            for (const char ch : name) h = h * 31 + static_cast<unsigned char>(ch);
            return h % kPlaces;
        }
        struct Kept {
            std::string name;
            AdHandle handle;
            bool held = false;
        };
        static constexpr std::size_t kPlaces = 64;
        std::array<Kept, kPlaces> kept_;
    };

    bool entities(bool inBlocks) {
        if (pendingLayerLtypes_) resolveLayerLtypes();
        ensureSpaces();
        Tag t;
        std::string layerBuf, ltypeBuf;
        NameHandles layers, ltypes;
        OwnerList lastOwner;
        EntityList* partOwner = nullptr;  // the list of the INSERT or POLYLINE read last
        AdProps read;  // an entity's properties as they are read
        curBlock_ = nullptr;
        while (next(t)) {
            if (t.code != 0) return structure("group 0 expected");
            if (t.s == "ENDSEC") return true;
            std::string name(t.s);
            short kind = entityKind(name);
            if (!kind) kind = d_.kindNumber(name, nullptr);
            if (!kind) return false;
            EntItem it;
            it.hdr.enttype = kind;
            Common c;
            std::string_view layer = "0", ltype;
            const bool raw = !layoutOf(kind) || kind == kEntViewport;
            // Kinds the kit writes from their groups as read, not from its header.
            const KindName* kn = d_.kind(kind);
            keptAsRead_ = raw && kind != kEntViewport &&
                          !(kn && (kn->cls.dxfname == "LWPOLYLINE" || kn->cls.dxfname == "HATCH"));
            in_.markItem();
            const bool ok = item(c, read, raw, &it.hdr, &layer, &ltype, &layerBuf, &ltypeBuf);
            keptAsRead_ = false;
            if (!ok) return false;
            // Lent to the entity whole: one that packs gives them back below, their room kept for
            // the next; one kept as an item takes them at their number.
            it.ent.props.items.swap(read.items);
            if (kind == kEntViewport) mviewIn(c.xdata, it.ent.props);
            takeCommon(it.hdr, c);
            it.hdr.layer = layers.of(*this, kTblLayer, layer);
            if (!ltype.empty()) it.hdr.ltype = ltypes.of(*this, kTblLtype, ltype);
            split(it);
            if (inBlocks && kind == kEntBlock) {
                std::string bname(it.ent.props.text(2));
                // Old files name the spaces' blocks with a dollar.
                if (upperName(bname) == "$MODEL_SPACE") bname = "*Model_Space";
                if (upperName(bname) == "$PAPER_SPACE") bname = "*Paper_Space";
                AdTableRec* rec = nullptr;
                if (!c.owner.null() && !sharedBlocks_.contains(c.owner.value()))
                    rec = d_.table(kTblBlock).find(c.owner);
                if (!rec) rec = d_.table(kTblBlock).find(bname);
                if (!rec) {
                    // A block of no name is kept as one: the DXF layer names it.
                    AdTableRec nr;
                    tableDefaults(kTblBlock, nr);
                    nr.name = bname;
                    nr.handle = d_.newHandle();
                    nr.owner = d_.table(kTblBlock).control;
                    rec = &d_.table(kTblBlock).recs[d_.addBlockHeader(std::move(nr))];
                }
                rec->flags = std::int16_t(it.ent.props.integer(70));
                if (auto desc = it.ent.props.text(4); !desc.empty()) rec->description = desc;
                curBlock_ = d_.listOf(rec->handle);
                it.hdr.owner = rec->handle;
                restoreEnd(*curBlock_);
                curBlock_->unpack();
                setJoinedAside(*curBlock_);
                // A later definition of the block replaces the earlier one, handles and all.
                curBlock_->items.clear();
                curBlock_->index.clear();
                it.ent.props.items.shrink_to_fit();
                curBlock_->add(std::move(it));
                curDefinition_ = &(definition_[curBlock_] = 1);
                continue;
            }
            // An entity's real that could not be read is taken as 0: the caller is told which.
            if (const int code = in_.itemUnreadCode(); code != 0 && kind != kEntEndblk) {
                it.hdr.flags |= kEntRealUnread;
                d_.unreadReals[it.hdr.handle.value()] = {code, in_.itemUnreadText()};
            }
            // An attribute, vertex or end of sequence is part of the entity it follows and goes
            // where that one went, whatever its own space group says or leaves out.
            const bool part = kind == kEntAttrib || kind == kEntVertex || kind == kEntSeqend;
            EntityList* list = part && !inBlocks && partOwner ? partOwner
                                                              : listFor(c, it.hdr, inBlocks, lastOwner);
            if (!list) {  // outside any block: dropped
                giveBack(read, it);
                continue;
            }
            if (!part) partOwner = kind == kEntInsert || kind == kEntPolyline ? list : nullptr;
            if (part && list == paper_) it.hdr.flags |= kEntPaperSpace;
            if (part && list == model_) it.hdr.flags = std::uint8_t(it.hdr.flags & ~kEntPaperSpace);
            if (it.hdr.owner.null()) it.hdr.owner = list->block;
            put(*list, it, inBlocks);
            giveBack(read, it);
            if (inBlocks && kind != kEntEndblk) ++*curDefinition_;
            if (inBlocks && kind == kEntEndblk) curBlock_ = nullptr;
        }
        return structure("section not closed");
    }

    // An entity of the ENTITIES section is held packed where it packs: a drawing read whole then
    // takes little more than its file. A list's closing ENDBLK is held aside meanwhile, so that
    // the entities can pack after the others, and goes back before the list is looked at again.
    // The blocks' own definitions are held as records.
    // An item kept as one is moved into the list; one packed is left as it was.
    void put(EntityList& list, EntItem& it, bool inBlocks) {
        const int kind = it.hdr.enttype;
        if (!inBlocks && kind != kEntBlock && kind != kEntEndblk && !aside_.contains(&list)) {
            if (list.packedCount() == 0 && list.endsWithEndblk() && !holdEnd(list)) {
                keep(list, it);
                return;
            }
            if (list.pack(it.hdr, it.ent)) return;
            keep(list, it);
            return;
        }
        restoreEnd(list);
        keep(list, it);
    }
    static void keep(EntityList& list, EntItem& it) {
        it.ent.props.items.shrink_to_fit();
        list.add(std::move(it));
    }
    // The properties lent to an entity come back empty, with what room they still have.
    static void giveBack(AdProps& read, EntItem& it) {
        read.items.swap(it.ent.props.items);
        read.clear();
    }

    bool holdEnd(EntityList& list) {
        const std::size_t last = list.items.size() - 1;
        if (const std::uint64_t h = list.items[last].hdr.handle.value(); h != 0) {
            HandleIndex::Entry* e = list.index.find(h);
            if (!e || e->second != last) return false;  // another item of its handle is found
            list.index.erase(e);
        }
        ends_.emplace(&list, std::move(list.items[last]));
        list.items.pop_back();
        return true;
    }

    void restoreEnd(EntityList& list) {
        auto at = ends_.find(&list);
        if (at == ends_.end()) return;
        EntItem end = std::move(at->second);
        ends_.erase(at);
        list.add(std::move(end));
    }

    // A block's list holds its definition (the BLOCK and its own items) at the front, then the
    // items the ENTITIES section gave it, then the ENDBLK. A definition read after such items
    // (a BLOCKS section after the ENTITIES one) must not lose them: they are set aside, each at
    // most once, and go back behind the definition when the file is read.
    void setJoinedAside(EntityList& list) {
        auto& items = list.items;
        const std::size_t from = std::min(definition_[&list], items.size());
        std::size_t to = items.size();
        if (to > from && items.back().hdr.enttype == kEntEndblk) --to;
        if (from == to) return;
        auto& aside = aside_[&list];
        aside.insert(aside.end(), std::make_move_iterator(items.begin() + std::ptrdiff_t(from)),
                     std::make_move_iterator(items.begin() + std::ptrdiff_t(to)));
    }

    void joinAside() {
        for (auto& [list, aside] : aside_) {
            list->unpack();
            auto& items = list->items;
            const std::size_t at = std::min(definition_[list], items.size());
            items.insert(items.begin() + std::ptrdiff_t(at), std::make_move_iterator(aside.begin()),
                         std::make_move_iterator(aside.end()));
            list->reindex();
        }
        aside_.clear();
    }

    bool isAcad(std::int64_t appid) {
        AdTableRec* r = d_.table(kTblAppid).find(AdHandle::of(std::uint64_t(appid)));
        return r && upperName(r->name) == "ACAD";
    }

    // Files before release 2000 keep a viewport's view in the extended data of the application
    // ACAD, led by "MVIEW". They become the viewport's own properties; data that does not follow
    // that layout stay extended data.
    void mviewIn(std::vector<AdXdata>& xs, AdProps& props) {
        std::size_t at = 0;
        while (at + 1 < xs.size() && !(xs[at].code == 1001 && isAcad(xs[at].i) &&
                                       xs[at + 1].code == 1000 && xs[at + 1].s == "MVIEW"))
            ++at;
        if (at + 1 >= xs.size()) return;
        std::size_t end = at + 2;
        while (end < xs.size() && xs[end].code != 1001) ++end;
        // The values in their order: 1070 version, two points, seven reals, eight integers,
        // seven reals, one integer.
        static constexpr std::string_view kLayout = "IPPRRRRRRRIIIIIIIIRRRRRRRI";
        static_assert(kLayout.size() == 26);
        std::vector<const AdXdata*> v;
        std::vector<AdHandle> frozen;
        int depth = 0;
        for (std::size_t k = at + 2; k < end; ++k) {
            const AdXdata& x = xs[k];
            if (x.code == 1002) {
                depth += x.i == '{' ? 1 : -1;
                continue;
            }
            if (depth == 2 && x.code == 1003) {
                frozen.push_back(AdHandle::of(std::uint64_t(x.i)));
                continue;
            }
            if (depth != 1 || v.size() >= kLayout.size()) return;
            const char want = kLayout[v.size()];
            const bool fits = (want == 'I' && x.code == 1070) || (want == 'P' && x.code == 1010) ||
                              (want == 'R' && x.code == 1040);
            if (!fits) return;
            v.push_back(&x);
        }
        if (v.size() != kLayout.size()) return;
        auto integer = [&](std::size_t i) { return v[i]->i; };
        auto real = [&](std::size_t i) { return v[i]->p.x; };
        props.setPoint(12, {real(5), real(6), 0});
        props.find(12)->dims = 2;
        props.setPoint(13, {real(19), real(20), 0});
        props.find(13)->dims = 2;
        props.setPoint(14, {real(21), real(22), 0});
        props.find(14)->dims = 2;
        props.setPoint(15, {real(23), real(24), 0});
        props.find(15)->dims = 2;
        props.setPoint(16, v[2]->p);
        props.setPoint(17, v[1]->p);
        props.setReal(42, real(7));
        props.setReal(43, real(8));
        props.setReal(44, real(9));
        props.setReal(45, real(4));
        props.setReal(50, real(18));  // degrees, as the file form of release 2000
        props.setReal(51, real(3));
        props.setInt(72, integer(11));
        for (AdHandle h : frozen)
            props.add(kViewportFrozen, AdProp::Handle).i = std::int64_t(h.value());
        std::int64_t flags = integer(10) & 0x1F;
        if (integer(12)) flags |= 0x80;
        flags |= (integer(13) & 3) << 5;
        if (integer(14)) flags |= 0x100;
        if (integer(15)) flags |= 0x200;
        if (integer(16)) flags |= 0x400;
        flags |= (integer(17) & 3) << 12;
        if (integer(25)) flags |= 0x800;
        props.setInt(90, flags);
        xs.erase(xs.begin() + std::ptrdiff_t(at), xs.begin() + std::ptrdiff_t(end));
    }

    // Moves the variable-length data of an entity into its blobs.
    void split(EntItem& it) {
        AdEnt& e = it.ent;
        auto& items = e.props.items;
        for (auto& p : items)
            if (p.type == AdProp::Real && degreeAngle(it.hdr.enttype, p.code)) p.p.x *= kPi / 180;
        switch (it.hdr.enttype) {
            case kEntSpline: {
                Blob* b = newBlob(&d_);
                BlobOut o(b->bytes);
                const bool rational = e.props.integer(70) & 4;
                std::vector<AdProp> keep;
                std::vector<double> knots, weights;
                std::vector<AdPoint> ctrl, fit;
                for (auto& p : items) {
                    if (p.code == 40)
                        knots.push_back(p.p.x);
                    else if (p.code == 10)
                        ctrl.push_back(p.p);
                    else if (p.code == 41)
                        weights.push_back(p.p.x);
                    else if (p.code == 11)
                        fit.push_back(p.p);
                    else
                        keep.push_back(std::move(p));
                }
                // Sized once: the blob keeps its room.
                b->bytes.reserve(8 * knots.size() + (rational ? 32 : 24) * ctrl.size() +
                                 24 * fit.size());
                for (double k : knots) o.f64(k);
                for (std::size_t i = 0; i < ctrl.size(); ++i) {
                    o.pt(ctrl[i]);
                    if (rational) o.f64(i < weights.size() ? weights[i] : 1.0);
                }
                for (const auto& f : fit) o.pt(f);
                items = std::move(keep);
                e.props.setInt(72, long(knots.size()));
                e.props.setInt(73, long(ctrl.size()));
                e.props.setInt(74, long(fit.size()));
                e.blob[0] = b;
                break;
            }
            case kEntLeader: {
                std::vector<AdProp> keep;
                Blob* b = newBlob(&d_);
                BlobOut o(b->bytes);
                long n = 0;
                for (auto& p : items) {
                    if (p.code == 10) {
                        o.pt(p.p);
                        ++n;
                    } else {
                        keep.push_back(std::move(p));
                    }
                }
                items = std::move(keep);
                e.props.setInt(76, n);
                e.count = n;
                e.blob[0] = b;
                break;
            }
            case kEntMtext: {
                std::string text;
                std::vector<AdProp> keep;
                for (auto& p : items) {
                    if (p.code == 3 || p.code == 1)
                        text += p.s;
                    else
                        keep.push_back(std::move(p));
                }
                items = std::move(keep);
                if (text.size() > kMtextInRecord) {
                    Blob* b = newBlob(&d_);
                    b->bytes.assign(text.begin(), text.end());
                    e.blob[0] = b;
                } else {
                    e.props.setText(1, text);
                }
                break;
            }
            case kEntMline:
                splitMline(e);
                break;
            case kEntRegion:
            case kEnt3dSolid:
            case kEntBody: {
                std::vector<AdProp> keep;
                Blob* b = newBlob(&d_);
                BlobOut o(b->bytes);
                std::string line;
                bool open = false;
                for (auto& p : items) {
                    if (p.code == 1 || p.code == 3) {
                        if (p.code == 1 && open) o.str(acisDecode(line)), line.clear();
                        line += p.s;
                        open = true;
                    } else {
                        keep.push_back(std::move(p));
                    }
                }
                if (open) o.str(acisDecode(line));
                items = std::move(keep);
                e.blob[0] = b;
                break;
            }
            default:
                if (it.hdr.enttype == kEntViewport) {
                    std::vector<AdProp> keep;
                    std::vector<std::uint64_t> frozen;
                    for (auto& p : items) {
                        if (p.code == kViewportFrozen && p.type == AdProp::Handle) {
                            frozen.push_back(std::uint64_t(p.i));
                            continue;
                        }
                        if (p.type == AdProp::Real && (p.code == 50 || p.code == 51))
                            p.p.x = toRadians(p.p.x);
                        if (p.code != 100) keep.push_back(std::move(p));
                    }
                    items = std::move(keep);
                    e.count = long(frozen.size());
                    e.blob[0] = handleBlob(frozen);
                } else if (const KindName* k = d_.kind(it.hdr.enttype);
                           k && k->cls.dxfname == "LWPOLYLINE") {
                    splitLwpolyline(e);
                } else if (k && k->cls.dxfname == "HATCH") {
                    splitHatch(d_, e);
                }
                break;
        }
    }

    // Per vertex: position, direction and miter, then for each element of the style its
    // parameters (74, 41...) and area-fill parameters (75, 42...). Counts follow the values
    // present and every vertex gets the style's element count, so the data always read in step.
    void splitMline(AdEnt& e) {
        struct Element {
            std::vector<double> params, fills;
        };
        struct Vertex {
            std::array<AdPoint, 3> p{};
            std::vector<Element> el;
        };
        std::vector<Vertex> vs;
        std::vector<AdProp> keep;
        for (auto& p : e.props.items) {
            Vertex* v = vs.empty() ? nullptr : &vs.back();
            switch (p.code) {
                case 11:
                    vs.emplace_back().p[0] = p.p;
                    break;
                case 12:
                case 13:
                    if (v) v->p[std::size_t(p.code - 11)] = p.p;
                    break;
                case 74:
                    if (v) v->el.emplace_back();
                    break;
                case 75:
                    break;
                case 41:
                case 42:
                    if (v && !v->el.empty()) {
                        auto& to = p.code == 42 ? v->el.back().fills : v->el.back().params;
                        if (to.size() < 32767) to.push_back(p.p.x);
                    }
                    break;
                default:
                    keep.push_back(std::move(p));
            }
        }
        e.props.items = std::move(keep);
        std::size_t elements = 0, present = 0;
        for (const auto& v : vs) {
            elements = std::max(elements, v.el.size());
            present += v.el.size();
        }
        if (e.props.has(73))
            elements = std::size_t(std::clamp<std::int64_t>(e.props.integer(73), 0, 1024));
        // The empty elements that pad the vertices stay in proportion to the elements the file
        // holds (a style has at most 16), so a large count over many bare vertices cannot make
        // the data outgrow the file.
        if (!vs.empty()) elements = std::min(elements, 16 + 2 * present / vs.size());
        e.props.setInt(72, std::int64_t(vs.size()));
        e.props.setInt(73, std::int64_t(elements));
        Blob* b = newBlob(&d_);
        BlobOut o(b->bytes);
        const Element none;
        for (const auto& v : vs) {
            for (const auto& p : v.p) o.pt(p);
            for (std::size_t i = 0; i < elements; ++i) {
                const Element& el = i < v.el.size() ? v.el[i] : none;
                for (const auto* list : {&el.params, &el.fills}) {
                    o.i16(std::int16_t(list->size()));
                    for (double x : *list) o.f64(x);
                }
            }
        }
        e.blob[0] = b;
    }

    void splitLwpolyline(AdEnt& e) {
        struct V {
            double x, y, sw = 0, ew = 0, bulge = 0;
        };
        std::vector<V> vs;
        std::vector<AdProp> keep;
        long flags = 0;
        bool widths = false, bulges = false;
        for (auto& p : e.props.items) {
            switch (p.code) {
                case 10:
                    vs.push_back({p.p.x, p.p.y});
                    break;
                case 40:
                    if (!vs.empty()) vs.back().sw = p.p.x, widths = widths || p.p.x != 0;
                    break;
                case 41:
                    if (!vs.empty()) vs.back().ew = p.p.x, widths = widths || p.p.x != 0;
                    break;
                case 42:
                    if (!vs.empty()) vs.back().bulge = p.p.x, bulges = bulges || p.p.x != 0;
                    break;
                case 91:
                    break;
                case 90:
                    break;
                case 70:
                    if (p.i & 1) flags |= kLwplClosed;
                    if (p.i & 128) flags |= kLwplPlinegen;
                    break;
                case 43:
                    flags |= kLwplConstWidth;
                    keep.push_back(std::move(p));
                    break;
                default:
                    keep.push_back(std::move(p));
            }
        }
        if (bulges) flags |= kLwplBulges;
        if (widths) flags |= kLwplWidths;
        Blob* b = newBlob(&d_);
        // Sized once: the blob keeps its room.
        b->bytes.reserve(vs.size() * 8 * (2 + std::size_t(bulges) + 2 * std::size_t(widths)));
        BlobOut o(b->bytes);
        for (const auto& v : vs) {
            o.f64(v.x);
            o.f64(v.y);
            if (bulges) o.f64(v.bulge);
            if (widths) {
                o.f64(v.sw);
                o.f64(v.ew);
            }
        }
        e.props.items = std::move(keep);
        e.kitflags = flags;
        e.count = long(vs.size());
        e.props.setInt(90, long(vs.size()));
        e.blob[0] = b;
    }

    bool objects() {
        Tag t;
        while (next(t)) {
            if (t.code != 0) return structure("group 0 expected in OBJECTS");
            if (t.s == "ENDSEC") return true;
            std::string name(t.s);
            short kind = objectKind(name);
            if (!kind) kind = d_.kindNumber(name, nullptr);
            if (!kind) return false;
            ObjItem o;
            o.hdr.objtype = kind;
            Common c;
            const bool raw = kind >= kFirstClassKind && name != "ACDBDICTIONARYWDFLT";
            if (!item(c, o.obj.props, raw, nullptr, nullptr, nullptr, nullptr, nullptr))
                return false;
            takeCommon(o.hdr, c);
            splitObject(o, name);
            if (d_.objects.empty() && kind == kObjDictionary)
                d_.shadow[kShadowNamedObjects] = o.hdr.handle;
            d_.addObject(std::move(o));
        }
        return structure("OBJECTS not closed");
    }

    void splitObject(ObjItem& o, std::string_view name) {
        auto& items = o.obj.props.items;
        std::vector<AdProp> keep;
        Blob* b = newBlob(&d_);
        BlobOut out(b->bytes);
        long n = 0;
        if (o.hdr.objtype == kObjDictionary || name == "ACDBDICTIONARYWDFLT") {
            std::string entry;
            for (auto& p : items) {
                if (p.code == 3) {
                    entry = p.s;
                } else if (p.code == 350 || p.code == 360) {
                    out.str(entry);
                    out.handle(std::uint64_t(p.i));
                    ++n;
                } else {
                    keep.push_back(std::move(p));
                }
            }
        } else if (o.hdr.objtype == kObjGroup) {
            for (auto& p : items) {
                if (p.code == 340) {
                    out.handle(std::uint64_t(p.i));
                    ++n;
                } else {
                    keep.push_back(std::move(p));
                }
            }
        } else if (o.hdr.objtype == kObjMlinestyle) {
            // Elements: offset 49, colour 62, line type 6 each; the style's own colour 62 comes
            // first.
            bool inElements = false;
            AdMlstyleSeg seg;
            bool open = false;
            auto flush = [&] {
                if (open) {
                    out.i16(seg.color);
                    out.i16(seg.ltindex);
                    out.f64(seg.offset);
                    ++n;
                }
                seg = AdMlstyleSeg{};
                open = false;
            };
            for (auto& p : items) {
                if (p.type == AdProp::Real && mlinestyleAngle(p.code) && !inElements)
                    p.p.x = toRadians(p.p.x);
                if (p.code == 71) {
                    inElements = true;
                    keep.push_back(std::move(p));
                } else if (inElements && p.code == 49) {
                    flush();
                    seg.offset = p.p.x;
                    open = true;
                } else if (inElements && p.code == 62) {
                    seg.color = std::int16_t(p.i);
                } else if (inElements && p.code == 6) {
                    seg.ltindex = ltypeIndex(p.s);
                } else {
                    keep.push_back(std::move(p));
                }
            }
            flush();
        } else {
            return;
        }
        items = std::move(keep);
        o.obj.count = n;
        o.obj.blob[0] = b;
    }

    std::int16_t ltypeIndex(std::string_view name) {
        auto u = upperName(name);
        if (u == "BYLAYER") return 32767;
        if (u == "BYBLOCK") return 32766;
        Table& lt = d_.table(kTblLtype);
        if (auto it = lt.byName.find(u); it != lt.byName.end()) return std::int16_t(it->second);
        refHandle(kTblLtype, name);
        return std::int16_t(lt.recs.size() - 1);
    }

    void ensureSpaces() {
        if (!d_.modelSpace()) refHandle(kTblBlock, "*Model_Space");
        if (!d_.paperSpace()) refHandle(kTblBlock, "*Paper_Space");
        model_ = d_.modelSpace();
        paper_ = d_.paperSpace();
    }

    // After the last section: names become handles, and the optional polyline conversion.
    void finish() {
        while (!ends_.empty()) restoreEnd(*ends_.begin()->first);
        joinAside();
        d_.uniqueHandles();
        if (pendingLayerLtypes_) resolveLayerLtypes();
        ensureSpaces();
        // Only kinds that name table entries have names to resolve: the others stay packed.
        std::unordered_map<int, bool> refers;
        auto mayRefer = [&](int kind) {
            auto [at, fresh] = refers.try_emplace(kind, kind == kEntMline);
            if (fresh && !at->second)
                if (const KindLayout* k = layoutOf(kind))
                    for (const auto& slot : k->slots) at->second = at->second || tableOfRef(slot.ref) >= 0;
            return at->second;
        };
        for (auto& list : d_.lists) list->update([&](EntItem& it) { return resolveRefs(it); }, mayRefer);
        resolveDimstyleBlocks();
        // The code page travels as a number.
        if (AdProps* cp = d_.header.var("$DWGCODEPAGE"))
            if (AdProp* p = cp->find(3); p && p->type == AdProp::Text) {
                const int n = codePageNumber(p->s);
                p->type = AdProp::Int;
                p->i = n < 0 ? kAnsi1252 : n;
                p->s.clear();
            }
        for (const auto& r : headerRows())
            if (r.type == HType::Date)
                if (AdProps* v = d_.header.var(r.name)) splitDate(*v);
        headerDefaults(d_.header);
        findShadows(d_);
        resolveHeaderRefs(d_);
        if (convertPlinesOnLoad()) convertPlines();
    }

    // The release of the file being read, from its header (HEADER comes first).
    int fileRelease() {
        if (release_ < 0) {
            const AdProps* v = d_.header.var("$ACADVER");
            release_ = v ? releaseOf(v->text(1)) : 4;
            if (release_ < 0) release_ = 7;
        }
        return release_;
    }

    // Arrow blocks that a DIMSTYLE entry names become handles once the blocks are known.
    void resolveDimstyleBlocks() {
        for (auto& rec : d_.table(kTblDimstyle).recs)
            for (int i = 0; i < 3; ++i) {
                std::string name(rec.props.text(kDimBlockName[i]));
                if (name.empty()) continue;
                AdTableRec* b = d_.table(kTblBlock).find(name);
                if (!b) continue;  // a stock arrow of no block: the name stays
                rec.props.remove(kDimBlockName[i]);
                rec.props.setHandle(kDimBlockHandle[i], b->handle);
            }
    }

    // A multiline names its style (2); the kit refers to it by the style's handle (340).
    bool resolveMlineStyle(EntItem& it) {
        AdProps& p = it.ent.props;
        if (!p.handle(340).null() && d_.object(p.handle(340))) return false;
        if (!mlstylesMade_)
            for (const auto& o : d_.objects)
                if (o.hdr.objtype == kObjMlinestyle)
                    mlstyles_.emplace(upperName(o.obj.props.text(2)), o.hdr.handle);
        mlstylesMade_ = true;
        if (p.text(2).empty()) return false;
        if (auto it = mlstyles_.find(upperName(p.text(2))); it != mlstyles_.end()) {
            p.setHandle(340, it->second);
            return true;
        }
        return false;
    }

    // Whether it changed the entity.
    bool resolveRefs(EntItem& it) {
        bool changed = it.hdr.enttype == kEntMline && resolveMlineStyle(it);
        const KindLayout* k = layoutOf(it.hdr.enttype);
        if (!k) return changed;
        // A text without a style is in the style STANDARD.
        if (refOf(it.hdr.enttype, 7) == 'S' && !it.ent.props.has(7))
            if (AdTableRec* r = d_.table(kTblStyle).find("STANDARD")) {
                it.ent.props.setHandle(7, r->handle);
                changed = true;
            }
        for (auto& p : it.ent.props.items) {
            if (p.type != AdProp::Text) continue;
            char ref = refOf(it.hdr.enttype, p.code);
            int table = tableOfRef(ref);
            if (table < 0 || p.s.empty()) continue;
            AdTableRec* r = d_.table(table).find(p.s);
            if (!r) continue;  // kept as a name
            p.type = AdProp::Handle;
            p.i = std::int64_t(r->handle.value());
            p.s.clear();
            changed = true;
        }
        return changed;
    }

    // A plain 2D POLYLINE becomes an LWPOLYLINE.
    void convertPlines() {
        short lw = d_.kindNumber("LWPOLYLINE", nullptr);
        for (auto& list : d_.lists) {
            // A list of no polyline is left as it is, packed.
            bool polylines = false;
            for (std::size_t i = 0; i < list->size() && !polylines; ++i)
                polylines = list->kindAt(i) == kEntPolyline;
            if (!polylines) continue;
            list->unpack();
            std::vector<EntItem> out;
            auto& items = list->items;
            for (std::size_t i = 0; i < items.size(); ++i) {
                EntItem& pl = items[i];
                const long f = long(pl.ent.props.integer(70));
                if (pl.hdr.enttype != kEntPolyline || (f & (2 | 4 | 8 | 16 | 64))) {
                    out.push_back(std::move(pl));
                    continue;
                }
                std::size_t j = i + 1;
                EntItem lwp;
                lwp.hdr = pl.hdr;
                lwp.hdr.enttype = lw;
                Blob* b = newBlob(&d_);
                BlobOut o(b->bytes);
                struct V {
                    AdPoint p;
                    double sw, ew, bulge;
                };
                std::vector<V> vs;
                bool widths = false, bulges = false;
                const double dsw = pl.ent.props.real(40), dew = pl.ent.props.real(41);
                for (; j < items.size() && items[j].hdr.enttype == kEntVertex; ++j) {
                    const AdProps& vp = items[j].ent.props;
                    V v{vp.point(10), vp.real(40, dsw), vp.real(41, dew), vp.real(42)};
                    widths = widths || v.sw != 0 || v.ew != 0;
                    bulges = bulges || v.bulge != 0;
                    vs.push_back(v);
                }
                if (j < items.size() && items[j].hdr.enttype == kEntSeqend) ++j;
                long flags = (f & 1 ? kLwplClosed : 0) | (f & 128 ? kLwplPlinegen : 0);
                if (bulges) flags |= kLwplBulges;
                if (widths) flags |= kLwplWidths;
                for (const auto& v : vs) {
                    o.f64(v.p.x);
                    o.f64(v.p.y);
                    if (bulges) o.f64(v.bulge);
                    if (widths) {
                        o.f64(v.sw);
                        o.f64(v.ew);
                    }
                }
                lwp.ent.kitflags = flags;
                lwp.ent.count = long(vs.size());
                lwp.ent.props.setInt(90, long(vs.size()));
                if (double z = pl.ent.props.point(10).z; z != 0) lwp.ent.props.setReal(38, z);
                lwp.ent.blob[0] = b;
                out.push_back(std::move(lwp));
                i = j - 1;
            }
            items = std::move(out);
            list->reindex();
        }
    }

    Drawing& d_;
    TagReader& in_;
    EntityList* curBlock_ = nullptr;
    EntityList* model_ = nullptr;
    EntityList* paper_ = nullptr;
    std::unordered_set<std::uint64_t> sharedBlocks_;
    // By block list: how many items at its front are its definition's, and the items of the
    // ENTITIES section set aside while a later definition is read.
    std::unordered_map<const EntityList*, std::size_t> definition_;
    std::unordered_map<EntityList*, std::vector<EntItem>> aside_;
    std::unordered_map<EntityList*, EntItem> ends_;  // closing ENDBLKs held aside, by list
    // The entry of curBlock_.
    std::size_t* curDefinition_ = nullptr;
    std::unordered_map<std::string, std::size_t> headerIndex_;  // by upper-case name
    std::unordered_map<std::string, AdHandle> mlstyles_;        // by upper-case name, the first
    bool mlstylesMade_ = false;
    bool pendingLayerLtypes_ = false;
    bool fiveIsData_ = false;
    bool keptAsRead_ = false;  // the entity being read is written back from its groups
    int release_ = -1;
};

// The most a file may hold to be read: the machine's memory, or less where the process is
// limited to less.
std::uint64_t readLimit() {
    std::uint64_t limit =
        std::uint64_t(sysconf(_SC_PHYS_PAGES)) * std::uint64_t(sysconf(_SC_PAGESIZE));
    for (int res : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit rl{};
        if (getrlimit(res, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY)
            limit = std::min<std::uint64_t>(limit, rl.rlim_cur);
    }
    return limit;
}

// A file's bytes in room that is not filled before they are read into it: the file is copied
// once, not over zeros first.
class FileBytes {
  public:
    std::string_view view() const noexcept {
        return bytes_ ? std::string_view(bytes_.get(), size_) : std::string_view("", 0);
    }
    std::size_t size() const noexcept { return size_; }
    char* room(std::size_t n) {
        if (n > room_ - size_) {
            // Grown at least twice over, as a file longer than its length is read on.
            const std::size_t want = std::max(size_ + n, 2 * room_);
            auto grown = std::make_unique_for_overwrite<char[]>(want);
            std::copy_n(bytes_.get(), size_, grown.get());
            bytes_ = std::move(grown);
            room_ = want;
        }
        return bytes_.get() + size_;
    }
    void took(std::size_t n) noexcept { size_ += n; }
    void clear() noexcept {
        bytes_.reset();
        size_ = room_ = 0;
    }

  private:
    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0, room_ = 0;
};

// The whole file, read to its end in pieces, so that what is held follows what was read.
bool readAll(const char* name, FileBytes& data) {
    std::FILE* f = odior_fopen(name);
    if (!f) {
        // What the system says of it is what the user can act on.
        const int why = errno;
        setError(kErrOpen, std::string("\"") + name + "\": " + std::strerror(why));
        return false;
    }
    auto refuse = [&](Error e, const std::string& why) {
        odior_fclose(f);
        data.clear();
        setError(e, std::string("\"") + name + "\" " + why);
        return false;
    };
    // A device or a pipe may never end (or never start): only a regular file is read.
    struct stat st {};
    if (fstat(fileno(f), &st) != 0) return refuse(kErrOpen, std::string("cannot be read: ") + std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return refuse(kErrOpen, "is a directory");
    if (!S_ISREG(st.st_mode)) return refuse(kErrOpen, "is not a regular file");
    const std::uint64_t limit = readLimit();
    const long n = odior_flength(f);
    if (n > 0 && std::uint64_t(n) > limit)
        return refuse(kErrMemory, "is larger than the memory the drawing may take");
    try {
        if (n > 0) {
            char* at = data.room(std::size_t(n));
            mapForWriting(at, std::size_t(n));
            data.took(odior_fread(at, 1, std::size_t(n), f));
        }
        // What a file holds beyond its length (one that grows, or of no length).
        std::array<char, 65536> piece;
        while (const std::size_t got = odior_fread(piece.data(), 1, piece.size(), f)) {
            if (data.size() + got > limit)
                return refuse(kErrMemory, "is larger than the memory the drawing may take");
            std::copy_n(piece.data(), got, data.room(got));
            data.took(got);
        }
    } catch (const std::bad_alloc&) {
        return refuse(kErrMemory, "does not fit in memory");
    }
    const bool ok = !std::ferror(f);
    odior_fclose(f);
    if (!ok) setError(kErrOpen, std::string("\"") + name + "\" cannot be read");
    return ok;
}

}  // namespace

std::unique_ptr<Drawing> loadBytes(std::string_view data) {
    auto d = std::make_unique<Drawing>();
    d->release = 4;
    if (isDwg(data.substr(0, 6))) {
        setError(kErrDwgRead);
        return nullptr;
    }
    const bool binary = data.substr(0, kBinarySentinel.size()) == kBinarySentinel;
    d->filekind = binary ? 2 : 1;
    TagReader in(data, binary);
    Reader r(*d, in);
    bool ok = false;
    try {
        ok = r.run();
    } catch (const std::bad_alloc&) {
        setError(kErrMemory);
    }
    if (!ok) {
        freeBlobsOf(d.get());
        return nullptr;
    }
    std::string taken;
    if (in.unreadReals() > 0) {
        taken = std::to_string(in.unreadReals()) + (in.unreadReals() == 1 ? ", " : ", the first ") +
                in.firstUnread() + ".";
        setNotice(kErrRealsTaken, taken);
    }
    if (const AdProps* v = d->header.var("$ACADVER")) {
        std::string_view ver = v->text(1);
        int rel = releaseOf(ver);
        if (rel < 0) {
            rel = 7;
            // The error stays pending: the notice goes with it.
            if (ver > "AC1015")
                setError(kErrNewerRelease,
                         std::string(ver) + (taken.empty() ? "" : std::string("; ") + adErrorStr(kErrRealsTaken)));
        }
        d->release = rel;
    }
    return d;
}

std::unique_ptr<Drawing> load(const char* name, bool) {
    FileBytes data;
    if (!readAll(name, data)) return nullptr;
    const std::string_view head = data.view().substr(0, 6);
    if (dwgReadHere(head)) {
        DwgTags tags;
        if (!dwgTags(name, data.view(), tags)) return nullptr;
        data.clear();
        return dwgDrawing(name, std::move(tags));
    }
    const std::string release(dwgRelease(head));
    if (release.empty() && isDwg(head)) {
        std::string shown(head);
        shown.erase(std::find_if(shown.begin(), shown.end(), [](unsigned char c) { return !std::isprint(c); }),
                    shown.end());
        setError(kErrDwgRead, std::string("\"") + name + "\": a DWG file of release \"" + shown +
                                  "\", which the kit does not read (it reads AC1009 to AC1032).");
        return nullptr;
    }
    if (release.empty()) return loadBytes(data.view());
    std::string dxf, note;
    if (!convertDwg(name, data.view(), dxf, note, readLimit())) {
        setError(kErrDwgRead, note);
        return nullptr;
    }
    data.clear();  // the DWG bytes are not needed beside the DXF text
    std::unique_ptr<Drawing> d = loadBytes(dxf);
    if (!d) {
        setError(kErrDwgRead, std::string("\"") + name + "\": the converter's DXF file cannot be read (" +
                                  adErrorStr(adError()) + ")");
        return nullptr;
    }
    d->filekind = 0;
    const int code = releaseOf(release);
    d->release = code < 0 ? 7 : code;
    std::string told = "release " + release + ", converter " + note + ".";
    // The conversion's notice and the reading's, told together.
    if (adError() == kErrRealsTaken) told += std::string(" ") + adErrorStr(kErrRealsTaken);
    // A release newer than the kit's is the error it is for a DXF file of that release, with the
    // notice in its text; only otherwise is the notice told on its own.
    if (code < 0)
        setError(kErrNewerRelease, release + "; " + adErrorStr(kErrDwgConverted) + " " + told);
    else
        setNotice(kErrDwgConverted, told);
    return d;
}

}  // namespace kit
