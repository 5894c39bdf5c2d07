#pragma once
// The drawing database behind the kit routines.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kit/ad.h"

namespace kit {

// Kit error codes.
enum Error : int {
    kErrNone = 0,
    kErrNotStarted,
    kErrOpen,
    kErrDwgRead,
    kErrDwgWrite,
    kErrNotDxf,
    kErrTruncated,
    kErrGroupCode,
    kErrBadValue,
    kErrStructure,
    kErrNotFound,
    kErrDuplicate,
    kErrBadArgument,
    kErrWrite,
    kErrNewerRelease,
    kErrMemory,
    kErrDwgConverted,  // a notice: pending only until its text is read
    kErrRealsTaken,    // a notice: reals that could not be read were taken as 0
    kErrDwgDamaged,    // a notice: a DWG file was read past damage, or without items, which the text names
    kErrNotHeld,       // a notice: what the file's release cannot hold, left out or cut
    kErrCount
};
void setError(Error e);
void setError(Error e, std::string detail);  // the text names what went wrong
void setError(Error e, const char* what, std::uint64_t handle);  // detail: what, then the handle
void setNotice(Error e, std::string detail);  // cleared once its text is handed out

std::string upperName(std::string_view s);
bool sameName(std::string_view a, std::string_view b);  // without regard to case

struct Blob {
    std::vector<unsigned char> bytes;
    const Drawing* owner = nullptr;  // freed with that drawing; null = kit-wide
    bool refused = false;            // an item written to it was refused
};
Blob* newBlob(const Drawing* owner = nullptr);
void freeBlobsOf(const Drawing* dwg);

struct BlobCursor {
    Blob* blob = nullptr;
    std::size_t pos = 0;
    bool writing = false;
};
BlobCursor* newCursor(Blob* blob, bool writing);
void freeCursor(BlobCursor* c);
bool convertPlinesOnLoad();

// Typed items of a blob, little-endian; texts carry a 32-bit length.
class BlobOut {
  public:
    explicit BlobOut(std::vector<unsigned char>& b) : b_(b) {}
    void u8(unsigned v) { b_.push_back(static_cast<unsigned char>(v)); }
    void i16(std::int16_t v) { raw(&v, 2); }
    void i32(std::int32_t v) { raw(&v, 4); }
    void f64(double v) { raw(&v, 8); }
    void pt(const AdPoint& p) {
        f64(p.x);
        f64(p.y);
        f64(p.z);
    }
    void handle(std::uint64_t h) { raw(AdHandle::of(h).b.data(), 8); }
    void str(std::string_view s) {
        i32(std::int32_t(s.size()));
        raw(s.data(), s.size());
    }
    void raw(const void* p, std::size_t n) {
        auto c = static_cast<const unsigned char*>(p);
        b_.insert(b_.end(), c, c + n);
    }

  private:
    std::vector<unsigned char>& b_;
};

class BlobIn {
  public:
    BlobIn(const std::vector<unsigned char>& b, std::size_t& pos) : b_(b), pos_(pos) {}
    bool more() const { return pos_ < b_.size(); }
    bool raw(void* p, std::size_t n) {
        if (pos_ + n > b_.size()) return false;
        std::copy_n(b_.data() + pos_, n, static_cast<unsigned char*>(p));
        pos_ += n;
        return true;
    }
    bool u8(unsigned char& v) { return raw(&v, 1); }
    bool i16(std::int16_t& v) { return raw(&v, 2); }
    bool i32(std::int32_t& v) { return raw(&v, 4); }
    bool f64(double& v) { return raw(&v, 8); }
    bool pt(AdPoint& p) { return f64(p.x) && f64(p.y) && f64(p.z); }
    bool handle(std::uint64_t& h) {
        AdHandle x;
        if (!raw(x.b.data(), 8)) return false;
        h = x.value();
        return true;
    }
    bool str(std::string& s) {
        std::int32_t n;
        if (!i32(n) || n < 0 || pos_ + std::size_t(n) > b_.size()) return false;
        s.assign(reinterpret_cast<const char*>(b_.data() + pos_), std::size_t(n));
        pos_ += std::size_t(n);
        return true;
    }

  private:
    const std::vector<unsigned char>& b_;
    std::size_t& pos_;
};

// Extended data items.
void putXdata(BlobOut& out, const AdXdata& x);
bool getXdata(BlobIn& in, AdXdata& x);

struct EntItem {
    AdEntHdr hdr;
    AdEnt ent;
};

// Positions of a list's items by handle, in one array (open addressing): a list of many entities
// costs no allocation and no chase from node to node for each, neither as it is filled nor when
// it goes. Handle 0 is never entered.
class HandleIndex {
  public:
    struct Entry {
        std::uint64_t first = 0;  // the handle; 0 marks a free place
        std::size_t second = 0;   // the item's position
    };
    Entry* find(std::uint64_t key) noexcept;           // null when not held
    std::size_t& operator[](std::uint64_t key);        // entered at 0 when new
    void emplace(std::uint64_t key, std::size_t pos);  // a held handle keeps its position
    void erase(Entry* e) noexcept;
    void reserve(std::size_t n);
    void clear() noexcept;
    std::size_t size() const noexcept { return count_; }
    template <class F>
    void forEach(F f) {
        for (Entry& e : places_)
            if (e.first != 0) f(e);
    }
    bool operator==(const HandleIndex& o) const noexcept;

  private:
    // Handles are spread sixteen at a time, by the top bits of the product of the rest: handles
    // that differ only in their high bits, or share their low ones, still fall on places of
    // their own, while consecutive handles, as most lists hold, share a few lines of memory
    // rather than each taking one of its own. Within its sixteen places a handle is turned by
    // the product too, so that handles sixteen apart do not all start at one place.
    std::size_t home(std::uint64_t key) const noexcept {
        const std::size_t spread = std::size_t(((key >> 4) * 0x9E3779B97F4A7C15u) >> shift_);
        return (spread & ~std::size_t(15)) | ((std::size_t(key) + spread) & 15);
    }
    void regrow(std::size_t places);
    std::vector<Entry> places_;  // a power of two of them, at most half held; or none
    std::size_t count_ = 0;
    int shift_ = 0;  // 64 less the bits of a place, set with the places
};

// An entity list: the items as records, then, in order after them, the entities added through
// the kit's routine that are held packed (a drawing of a million lines held as records takes
// several times its file). Whatever works on `items` has the list unpacked first; the text
// writer and a seek read packed entities one at a time.
struct EntityList {
    AdHandle block;
    std::vector<EntItem> items;
    HandleIndex index;
    std::size_t cursor = 0;
    void reindex();
    EntItem* find(AdHandle h);  // unpacks the list when the entity is packed
    bool holds(AdHandle h) { return locate(h).has_value(); }
    // The position of the entity of that handle, packed or not (of two of one handle, the
    // later); none when the list holds none.
    std::optional<std::size_t> locate(AdHandle h);
    // A copy of the entity of that handle, packed or not; false when the list holds none.
    bool copyOf(AdHandle h, AdEntHdr* hdr, AdEnt* ent);
    void add(EntItem&& item);  // BLOCK to the front, others before a closing ENDBLK
    // Room for that many more items; without the memory, the list grows as it is added to.
    void reserve(std::size_t more) noexcept;

    // Packs the entity after the others when it is one that packs (no BLOCK nor VIEWPORT, without
    // extended data or reactors, properties of plain values; its data streams stay the session's;
    // a kind of the drawing's numbering keeps its number) and the list does not end with an
    // ENDBLK; false, and nothing done, when not.
    bool pack(const AdEntHdr& hdr, const AdEnt& ent);
    std::size_t packedCount() const noexcept { return packedAt_.size(); }
    std::size_t packedRoom() const noexcept { return room_; }  // bytes held for them
    std::size_t size() const noexcept { return items.size() + packedAt_.size(); }
    // The packed entity k, as a record.
    void unpacked(std::size_t k, AdEntHdr& hdr, AdEnt& ent) const;
    void unpacked(std::size_t k, EntItem& out) const { unpacked(k, out.hdr, out.ent); }
    // The entity at a place of the list (items first, then the packed ones), packed or not; a
    // walk reads them one at a time without unpacking the list.
    std::int16_t kindAt(std::size_t pos) const;
    std::uint64_t handleAt(std::size_t pos) const;
    void entityAt(std::size_t pos, AdEntHdr& hdr, AdEnt& ent) const;
    template <class F>
    void forEachHandle(F f) const {
        for (std::size_t i = 0; i < size(); ++i) f(handleAt(i));
    }
    // The entity at that place becomes the item given, which keeps its handle; a packed one is
    // packed anew in its place (after the others when it has grown, as a record behind its
    // place when it no longer packs). Throws std::bad_alloc without the memory.
    void replace(std::size_t pos, EntItem&& item);
    // Every entity, in order, as a record given to f, which says whether it changed it (its
    // handle kept); the changed packed ones are packed anew, the list left packed.
    template <class F>
    void update(F f) {
        update(f, [](int) { return true; });
    }
    // The same for the entities of the kinds `wants` gives true for: a packed entity of another
    // kind is passed over as it is held.
    template <class F, class W>
    void update(F f, W wants) {
        for (EntItem& it : items)
            if (wants(it.hdr.enttype)) f(it);
        EntItem scratch;
        for (std::size_t k = 0; k < packedAt_.size(); ++k) {
            if (EntItem* r = recordAt(k)) {
                if (wants(r->hdr.enttype)) f(*r);
                continue;
            }
            if (!wants(kindAt(items.size() + k))) continue;
            unpacked(k, scratch.hdr, scratch.ent);
            if (f(scratch)) replace(items.size() + k, std::move(scratch));
        }
    }
    void unpack();  // every packed entity moved into the items, in order
    bool endsWithEndblk() const noexcept {
        return packedAt_.empty() ? !items.empty() && items.back().hdr.enttype == kEntEndblk
                                 : packedEnd_;
    }

  private:
    // A list's first chunk holds a few entities, each next one twice the last up to a cap: a
    // block of a few entities takes little, a long list few allocations.
    static constexpr std::size_t kFirstChunk = 512;
    static constexpr std::size_t kChunk = std::size_t(1) << 20;
    std::vector<std::unique_ptr<unsigned char[]>> chunks_;
    std::size_t chunkRoom_ = 0;                   // bytes of the last chunk
    std::size_t chunkUsed_ = 0;                   // bytes used of the last chunk
    std::size_t room_ = 0;                        // bytes of all chunks
    std::vector<const unsigned char*> packedAt_;  // where each packed entity starts
    bool packedEnd_ = false;                      // the last packed entity is an ENDBLK
    // The packed entities up to runEnd_ have handles each above the one before (as the kit gives
    // them out, and as files hold them): they are found by a search of the entities themselves
    // and take no room of the index. From the first that is not (a list's closing ENDBLK, most
    // often), the handles go into the index.
    std::size_t runEnd_ = 0;
    std::uint64_t runLast_ = 0;  // the handle of the last of them
    bool runOpen_ = true;        // none has broken the run yet
    void indexRun();             // the handles of the run moved into the index
    // Entities that do not pack, added after packed ones: each held as a record here, behind a
    // packed entry of its kind and number, so that the list stays packed.
    std::vector<EntItem> records_;
    static constexpr std::size_t kRecordBytes = 2 + 4;
    // The place of a new packed entity of that size and handle; null, and nothing done, without
    // the memory.
    unsigned char* claim(std::size_t bytes, std::uint64_t key);
    unsigned char* chunkFor(std::size_t bytes);  // room at the end of the chunks; may throw
    // The bytes of the entity packed, with the mask of its header fields; 0 when it does not pack.
    std::size_t entityBytes(const AdEntHdr& h, const AdEnt& e, unsigned& mask) const;
    void writePacked(unsigned char* at, unsigned mask, const AdEntHdr& h, const AdEnt& e) const;
    // The entity packed at `at` in one pass, as entityBytes measures and writePacked writes it,
    // within `room` bytes: its bytes, or 0 when it does not pack or, with roomShort, when the
    // room may not hold it.
    std::size_t packedOnce(unsigned char* at, std::size_t room, const AdEntHdr& h, const AdEnt& e,
                           bool& roomShort) const;
    static std::size_t entryBytes(const unsigned char* at);
    EntItem* recordAt(std::size_t k);  // the record behind packed entry k; null when packed
    bool packRecord(EntItem&& item);  // false, and the item left, when it is not taken
};

struct Table {
    std::vector<AdTableRec> recs;
    std::unordered_map<std::uint64_t, std::size_t> byHandle;
    std::unordered_map<std::string, std::size_t> byName;  // upper-cased
    std::size_t cursor = 0;
    AdHandle control;
    AdTableRec* find(AdHandle h);
    AdTableRec* find(std::string_view name);
    // The entry named "0", as find gives it: every new entity asks for layer 0, and the answer
    // holds until an entry is added or the table indexed anew.
    AdTableRec* findZero();
    std::size_t add(AdTableRec&& rec);
    void reindex();

  private:
    static constexpr std::size_t kUnknown = std::size_t(-1), kNone = std::size_t(-2);
    std::size_t zeroAt_ = kUnknown;
};

struct ObjItem {
    AdObjHdr hdr;
    AdObj obj;
};

// A kind of the drawing's own numbering: its number is kFirstClassKind plus its index.
struct KindName {
    AdClass cls;
    bool listed = false;  // a class of the CLASSES section
};

struct Drawing {
    int release = 7;   // release code
    int filekind = 1;  // 0 DWG, 1 text DXF, 2 binary DXF
    AdHeader header;
    std::array<Table, kTblCount> tables;
    std::vector<std::unique_ptr<EntityList>> lists;  // parallel to the block-header table
    std::vector<ObjItem> objects;
    std::unordered_map<std::uint64_t, std::size_t> objIndex;
    std::size_t objCursor = 0;
    std::vector<KindName> kinds;
    std::unordered_map<std::string, std::size_t> kindIndex;  // by name
    std::size_t kitKinds = 0;                                // kinds of the kit's own classes
    // Kind numbers run from kFirstClassKind to 32767: as many as that less the kit's own classes
    // may have names of a file's or a caller's choosing.
    static constexpr std::size_t kKitClasses = 7;
    static constexpr std::size_t kMaxNamedKinds = 32767 - kFirstClassKind + 1 - kKitClasses;
    std::size_t classCursor = 0;
    std::array<AdHandle, kShadowCount> shadow{};
    std::uint64_t nextHandle = 1;
    // Of the entities a load flagged (kEntRealUnread, kEntOwnerMoved), by handle: the group and
    // text of the first real not read, and the owner the file named.
    struct UnreadReal {
        int code;
        std::string text;
    };
    std::unordered_map<std::uint64_t, UnreadReal> unreadReals;
    std::unordered_map<std::uint64_t, std::uint64_t> ownersRead;

    // Handles from this one on are never given to an item, so that new handles never run out
    // (or wrap to 0): a file's item there is renumbered, a routine refuses it.
    static constexpr std::uint64_t kHandleLimit = 0xFFFFFFFF00000000u;
    static bool usable(AdHandle h) { return h.value() < kHandleLimit; }
    // A handle no item holds: the next above them all, or, once those run out, one of the
    // handles below that no item holds.
    AdHandle newHandle() {
        return nextHandle < kHandleLimit ? AdHandle::of(nextHandle++) : freeHandle();
    }
    AdHandle freeHandle();
    std::vector<std::uint64_t> held;  // the items' handles, sorted, when the free ones were sought
    std::size_t heldAt = 0;
    std::uint64_t freeNext = 1;
    void useHandle(AdHandle h) {
        if (usable(h) && h.value() >= nextHandle) nextHandle = h.value() + 1;
    }
    Table& table(int t) { return tables[std::size_t(t)]; }
    void unpackAll() {
        for (auto& l : lists)
            if (l) l->unpack();
    }
    EntityList* listOf(AdHandle blockhdr);
    EntityList* modelSpace();
    EntityList* paperSpace();
    ObjItem* object(AdHandle h);
    void addObject(ObjItem&& o);
    std::size_t addBlockHeader(AdTableRec&& rec);
    // Every item its own handle: the later of two items of one handle, and an item whose handle
    // is not usable, get new ones. Gives whether any changed.
    bool uniqueHandles();
    template <class Item>
    struct Moved {
        Item* item;
        std::uint64_t old;  // the handle it had
    };
    void followMoved(const std::vector<Moved<EntItem>>& ents,
                     const std::vector<Moved<ObjItem>>& objs);
    // The number of a named kind, registered (as a class when cls is given) when new; 0 with
    // the kit error when no number is left.
    short kindNumber(std::string_view name, const AdClass* cls = nullptr);
    const KindName* kind(int number) const;
};

// Has the system map the pages of a buffer about to be filled in one go: each page written first
// otherwise costs a fault of its own, which on some systems takes longer than filling it.
void mapForWriting(void* p, std::size_t bytes) noexcept;

// Whether a routine may give an item that handle; sets the kit error when not.
bool acceptHandle(AdHandle h);
// Whether a drawing may take the item: every real finite (no file can hold another) and no
// data stream with a refused item. Sets the kit error naming `what` and the group when not.
bool acceptReals(const AdProps& props, std::string_view what);
bool acceptData(AdBlob blob, std::string_view what);
bool acceptEntity(const Drawing& d, const AdEntHdr& hdr, const AdEnt& ent);

// Kind of entity and object names.
short entityKind(std::string_view name);  // 0 when the name is not one of the fixed kinds
std::string_view entityName(int kind);
short objectKind(std::string_view name);
std::string_view objectName(int kind);

// Stock contents.
void addStock(Drawing& d);     // what a new drawing holds; fills what is missing
void findShadows(Drawing& d);  // the drawing's own dictionaries, from the named-object one
void entityDefaults(Drawing& d, AdEntHdr& hdr, AdEnt& ent);
void tableDefaults(int table, AdTableRec& rec);

// Load and save (text and binary DXF).
inline constexpr std::size_t kMtextInRecord = 250;  // a longer MTEXT text travels in a blob
std::unique_ptr<Drawing> load(const char* name, bool convertPlines);
std::unique_ptr<Drawing> loadBytes(std::string_view data);
// How a drawing is saved: kind 0 DWG, 1 text DXF, 2 binary DXF; save version 2 to 7; reals of
// text files with that many decimals (0 = shortest exact form); -0 written as it is or as 0; z
// written when it is 0; at save version 4, the R12 or the R11 header.
struct SaveOptions {
    int kind = 1;
    int version = 7;
    int decimals = 6;
    bool negzero = false;
    bool zeroz = true;
    bool r12header = true;
};
// The view of a viewport as files before release 2000 keep it: extended data of the
// application ACAD (1001 left out).
std::vector<AdXdata> mviewData(const EntItem& it);
// Every block header's list begins with a BLOCK and ends with an ENDBLK entity (the spaces' too
// from release 13 on).
void addBlockEnds(Drawing& d, bool r13);
// The file image of a drawing; empty on failure (kit error set).
std::string saveBytes(Drawing& d, const SaveOptions& o);
bool save(Drawing& d, const char* name, const SaveOptions& o);

}  // namespace kit
