// The drawing database: tables, entity lists, objects and the drawing's own kind numbering.
#include "kit/drawing.h"
#include "kit/codec.h"
#include "kit/tags.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <exception>
#include <iterator>
#include <map>
#include <memory>
#include <unordered_set>

#include <sys/mman.h>
#include <unistd.h>

namespace kit {

std::string upperName(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return u;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = char(x - 32);
        if (y >= 'a' && y <= 'z') y = char(y - 32);
        if (x != y) return false;
    }
    return true;
}

HandleIndex::Entry* HandleIndex::find(std::uint64_t key) noexcept {
    if (key == 0 || count_ == 0) return nullptr;
    const std::size_t mask = places_.size() - 1;
    for (std::size_t i = home(key);; i = (i + 1) & mask) {
        if (places_[i].first == key) return &places_[i];
        if (places_[i].first == 0) return nullptr;
    }
}

std::size_t& HandleIndex::operator[](std::uint64_t key) {
    if (2 * (count_ + 1) > places_.size()) regrow(std::max<std::size_t>(16, 2 * places_.size()));
    const std::size_t mask = places_.size() - 1;
    std::size_t i = home(key);
    for (; places_[i].first != 0; i = (i + 1) & mask)
        if (places_[i].first == key) return places_[i].second;
    places_[i].first = key;
    places_[i].second = 0;
    ++count_;
    return places_[i].second;
}

void HandleIndex::emplace(std::uint64_t key, std::size_t pos) {
    if (find(key)) return;
    (*this)[key] = pos;
}

void HandleIndex::erase(Entry* e) noexcept {
    // The entries after it in its run move back where their own place allows, so that no run
    // is broken by the free place.
    const std::size_t mask = places_.size() - 1;
    std::size_t gap = std::size_t(e - places_.data());
    for (std::size_t j = (gap + 1) & mask; places_[j].first != 0; j = (j + 1) & mask) {
        const std::size_t k = home(places_[j].first);
        const bool stays = gap <= j ? gap < k && k <= j : gap < k || k <= j;
        if (stays) continue;
        places_[gap] = places_[j];
        gap = j;
    }
    places_[gap] = Entry{};
    --count_;
}

void HandleIndex::reserve(std::size_t n) {
    std::size_t want = 16;
    while (want < 2 * n) want *= 2;
    if (want > places_.size()) regrow(want);
}

void HandleIndex::clear() noexcept {
    places_.clear();
    count_ = 0;
}

void HandleIndex::regrow(std::size_t places) {
    // The new places are mapped in one call before they are cleared: left to the clearing, each
    // of their pages costs a fault of its own.
    std::vector<Entry> old;
    old.reserve(places);
    mapForWriting(old.data(), places * sizeof(Entry));
    old.resize(places);
    old.swap(places_);
    shift_ = 64 - std::countr_zero(places);
    const std::size_t mask = places_.size() - 1;
    for (const Entry& e : old)
        if (e.first != 0) {
            std::size_t i = home(e.first);
            while (places_[i].first != 0) i = (i + 1) & mask;
            places_[i] = e;
        }
}

bool HandleIndex::operator==(const HandleIndex& o) const noexcept {
    if (count_ != o.count_) return false;
    auto& other = const_cast<HandleIndex&>(o);
    for (const Entry& e : places_)
        if (e.first != 0) {
            const Entry* f = other.find(e.first);
            if (!f || f->second != e.second) return false;
        }
    return true;
}

namespace {

// A packed entity: kind, a byte of which header fields differ from a new entity's, flags, the
// lengths of its handle, layer and line type, those handles in as many bytes as they need, and
// those fields; then the properties, each with its code, a byte of its type and form, and its
// value in the fewest bytes that hold it exactly. Doubles are compared bit for bit, so that a
// record comes back exactly as it went in.
enum : unsigned {
    kPkOwner = 1,  // an owner other than the list's block
    kPkXdict = 2,
    kPkThickness = 4,
    kPkLtscale = 8,
    kPkLineweight = 16,
    kPkExtrusion = 32,
    kPkColor = 64,
    kPkStreams = 128,  // its flags, count and data streams (the streams are the session's)
};
// A packed entry of kind 0, which no packed entity has, stands for the list's record of the
// number that follows.
constexpr std::int16_t kPkRecordKind = 0;

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
[[gnu::always_inline]] inline bool zeroBits(const AdPoint& p) {
    return sameBits(p.x, 0) && sameBits(p.y, 0) && sameBits(p.z, 0);
}

// The byte after a packed property's code: its type, its dimensions when they are 2 or 3 (else
// a byte of them follows) and whether its value takes the short form: a point of z +0 without
// its z, an integer of 32 bits in 4 bytes, a text of fewer than 256 bytes with a 1-byte length.
enum : unsigned {
    kPkTypeBits = 7,
    kPkDims2 = 8,
    kPkDims3 = 16,
    kPkShort = 32,
};

bool shortForm(const AdProp& p) {
    switch (p.type) {
        case AdProp::Point:
            return sameBits(p.p.z, 0);
        case AdProp::Int:
        case AdProp::Handle:
            return p.i == std::int64_t(std::int32_t(p.i));
        case AdProp::Text:
        case AdProp::Bytes:
            return p.s.size() < 256;
        default:
            return false;
    }
}

unsigned formByte(const AdProp& p) {
    const unsigned dims = p.dims == 2 ? unsigned(kPkDims2) : p.dims == 3 ? unsigned(kPkDims3) : 0u;
    return unsigned(p.type) | dims | (shortForm(p) ? unsigned(kPkShort) : 0u);
}

// The bytes the property takes packed; 0 when it holds more than its type keeps.
std::size_t packedSize(const AdProp& p) {
    const std::size_t head = 3 + (p.dims == 2 || p.dims == 3 ? 0 : 1);
    const bool brief = shortForm(p);
    switch (p.type) {
        case AdProp::Real:
            return sameBits(p.p.y, 0) && sameBits(p.p.z, 0) && p.i == 0 && p.s.empty() ? head + 8 : 0;
        case AdProp::Point:
            return p.i == 0 && p.s.empty() ? head + (brief ? 16 : 24) : 0;
        case AdProp::Int:
        case AdProp::Handle:
            return zeroBits(p.p) && p.s.empty() ? head + (brief ? 4 : 8) : 0;
        case AdProp::Text:
        case AdProp::Bytes:
            return zeroBits(p.p) && p.i == 0 ? head + (brief ? 1 : 4) + p.s.size() : 0;
    }
    return 0;
}

// An entity's data streams packed: a byte of which streams it has and whether its flags and
// count fit in 32 bits each, then those two, then the streams it has.
constexpr unsigned kPkStreamsShort = 16;
unsigned streamForm(const AdEnt& e) {
    unsigned form = 0;
    for (std::size_t i = 0; i < e.blob.size(); ++i)
        if (e.blob[i]) form |= 1u << i;
    if (e.kitflags == long(std::int32_t(e.kitflags)) && e.count == long(std::int32_t(e.count)))
        form |= kPkStreamsShort;
    return form;
}
std::size_t streamBytes(unsigned form) {
    return 1 + (form & kPkStreamsShort ? 2 * 4 : 2 * 8) +
           sizeof(AdBlob) * std::size_t(std::popcount(form & 15u));
}

// The bytes a handle takes packed: none for the null one.
unsigned handleBytes(const AdHandle& h) {
    return unsigned(std::bit_width(h.value()) + 7) / 8;
}

struct PackOut {
    unsigned char* at;
    void raw(const void* p, std::size_t n) {
        std::memcpy(at, p, n);
        at += n;
    }
    template <class T>
    void put(T v) {
        raw(&v, sizeof v);
    }
    void handle(const AdHandle& h, unsigned n) {  // its low n bytes, least significant first
        std::uint64_t v = h.value();
        for (unsigned i = 0; i < n; ++i, v >>= 8) *at++ = static_cast<unsigned char>(v);
    }
};
struct PackIn {
    const unsigned char* at;
    void raw(void* p, std::size_t n) {
        std::memcpy(p, at, n);
        at += n;
    }
    template <class T>
    T get() {
        T v;
        raw(&v, sizeof v);
        return v;
    }
    std::uint64_t handle(unsigned n) {
        std::uint64_t v = 0;
        for (unsigned i = 0; i < n; ++i) v |= std::uint64_t(*at++) << (8 * i);
        return v;
    }
};

}  // namespace

unsigned char* EntityList::chunkFor(std::size_t bytes) {
    if (chunkUsed_ + bytes > chunkRoom_) {
        const std::size_t room =
            std::max(bytes, chunks_.empty() ? kFirstChunk : std::min(kChunk, 2 * chunkRoom_));
        chunks_.push_back(std::make_unique_for_overwrite<unsigned char[]>(room));
        chunkRoom_ = room;
        chunkUsed_ = 0;
        room_ += room;
    }
    return chunks_.back().get() + chunkUsed_;
}

unsigned char* EntityList::claim(std::size_t bytes, std::uint64_t key) {
    try {
        packedAt_.push_back(chunkFor(bytes));
    } catch (const std::exception&) {  // no memory: held as a record, or refused, as before
        return nullptr;
    }
    const std::size_t k = packedAt_.size() - 1;
    if (runOpen_ && (k == 0 || key > runLast_)) {
        runEnd_ = k + 1;
        runLast_ = key;
    } else {
        try {
            if (key != 0) index[key] = items.size() + k;
        } catch (const std::exception&) {
            packedAt_.pop_back();
            return nullptr;
        }
        runOpen_ = false;
    }
    unsigned char* at = chunks_.back().get() + chunkUsed_;
    chunkUsed_ += bytes;
    return at;
}

bool EntityList::packRecord(EntItem&& item) {
    // A VIEWPORT stays among the items, where a save before release 13 looks for one.
    if (packedAt_.empty() || packedEnd_ || item.hdr.enttype == kEntBlock ||
        item.hdr.enttype == kEntViewport || records_.size() >= 0xFFFFFFFFu)
        return false;
    // Room for the record first: once the place is claimed, nothing can fail.
    try {
        if (records_.size() == records_.capacity())
            records_.reserve(std::max<std::size_t>(16, 2 * records_.capacity()));
    } catch (const std::exception&) {
        return false;
    }
    unsigned char* at = claim(kRecordBytes, item.hdr.handle.value());
    if (!at) return false;
    PackOut out{at};
    out.put(kPkRecordKind);
    out.put(static_cast<std::uint32_t>(records_.size()));
    packedEnd_ = item.hdr.enttype == kEntEndblk;
    records_.push_back(std::move(item));
    return true;
}

namespace {
// The header fields an entity of the list holds apart from their defaults.
[[gnu::always_inline]] inline unsigned headerMask(const AdEntHdr& h, const AdHandle& block,
                                                  bool streams) {
    const AdEntHdr fresh;
    unsigned mask = 0;
    if (!(h.owner == block)) mask |= kPkOwner;
    if (!h.xdict.null()) mask |= kPkXdict;
    if (!sameBits(h.thickness, fresh.thickness)) mask |= kPkThickness;
    if (!sameBits(h.ltscale, fresh.ltscale)) mask |= kPkLtscale;
    if (h.lineweight != fresh.lineweight) mask |= kPkLineweight;
    if (!sameBits(h.extrusion.x, fresh.extrusion.x) || !sameBits(h.extrusion.y, fresh.extrusion.y) ||
        !sameBits(h.extrusion.z, fresh.extrusion.z))
        mask |= kPkExtrusion;
    if (h.color != fresh.color) mask |= kPkColor;
    if (streams) mask |= kPkStreams;
    return mask;
}

// Kinds and headers that are never packed; the properties are looked at one by one.
bool packable(const AdEntHdr& h, const AdEnt& e) {
    return !(h.enttype == kEntBlock || h.enttype == kEntViewport || h.enttype <= 0 || h.xdata ||
             h.reactors || h.numreactors != 0 || e.props.items.size() > 0xFFFF);
}

bool hasStreams(const AdEnt& e) {
    bool streams = e.kitflags != 0 || e.count != 0;
    for (AdBlob b : e.blob) streams = streams || b != nullptr;
    return streams;
}

// The most a packed header takes: kind, mask, flags, handle lengths, three handles, every
// optional field, the streams with 64-bit flags and count and all four, and the property count.
constexpr std::size_t kMostHeadBytes =
    2 + 1 + 1 + 2 + 3 * 8 + 8 + 8 + 8 + 8 + 2 + 24 + 2 + 1 + 2 * 8 + 4 * sizeof(AdBlob) + 2;

[[gnu::always_inline]] inline void writeHead(PackOut& out, unsigned mask, const AdEntHdr& h,
                                             const AdEnt& e) {
    out.put(h.enttype);
    out.put(static_cast<std::uint8_t>(mask));
    out.put(h.flags);
    const unsigned nh = handleBytes(h.handle), nl = handleBytes(h.layer), nt = handleBytes(h.ltype);
    out.put(static_cast<std::uint16_t>(nh | nl << 4 | nt << 8));
    out.handle(h.handle, nh);
    out.handle(h.layer, nl);
    out.handle(h.ltype, nt);
    if (mask & kPkOwner) out.raw(h.owner.b.data(), 8);
    if (mask & kPkXdict) out.raw(h.xdict.b.data(), 8);
    if (mask & kPkThickness) out.put(h.thickness);
    if (mask & kPkLtscale) out.put(h.ltscale);
    if (mask & kPkLineweight) out.put(h.lineweight);
    if (mask & kPkExtrusion) out.raw(&h.extrusion, 24);
    if (mask & kPkColor) out.put(h.color);
    if (mask & kPkStreams) {
        const unsigned form = streamForm(e);
        out.put(static_cast<std::uint8_t>(form));
        if (form & kPkStreamsShort) {
            out.put(static_cast<std::int32_t>(e.kitflags));
            out.put(static_cast<std::int32_t>(e.count));
        } else {
            out.put(static_cast<std::int64_t>(e.kitflags));
            out.put(static_cast<std::int64_t>(e.count));
        }
        for (AdBlob b : e.blob)
            if (b) out.put(b);
    }
    out.put(static_cast<std::uint16_t>(e.props.items.size()));
}

void writeProp(PackOut& out, const AdProp& p) {
    out.put(p.code);
    const unsigned form = formByte(p);
    const bool brief = form & kPkShort;
    out.put(static_cast<std::uint8_t>(form));
    if (!(form & (kPkDims2 | kPkDims3))) out.put(p.dims);
    switch (p.type) {
        case AdProp::Real:
            out.put(p.p.x);
            break;
        case AdProp::Point:
            out.raw(&p.p, brief ? 16 : 24);
            break;
        case AdProp::Int:
        case AdProp::Handle:
            brief ? out.put(static_cast<std::int32_t>(p.i)) : out.put(p.i);
            break;
        case AdProp::Text:
        case AdProp::Bytes:
            brief ? out.put(static_cast<std::uint8_t>(p.s.size()))
                  : out.put(static_cast<std::uint32_t>(p.s.size()));
            out.raw(p.s.data(), p.s.size());
            break;
    }
}
}  // namespace

std::size_t EntityList::entityBytes(const AdEntHdr& h, const AdEnt& e, unsigned& mask) const {
    if (!packable(h, e)) return 0;
    const bool streams = hasStreams(e);
    mask = headerMask(h, block, streams);
    std::size_t bytes = 2 + 1 + 1 + 2 + handleBytes(h.handle) + handleBytes(h.layer) +
                        handleBytes(h.ltype) + 2 + (streams ? streamBytes(streamForm(e)) : 0);
    bytes += (mask & kPkOwner ? 8 : 0) + (mask & kPkXdict ? 8 : 0) + (mask & kPkThickness ? 8 : 0) +
             (mask & kPkLtscale ? 8 : 0) + (mask & kPkLineweight ? 2 : 0) +
             (mask & kPkExtrusion ? 24 : 0) + (mask & kPkColor ? 2 : 0);
    for (const AdProp& p : e.props.items) {
        const std::size_t n = packedSize(p);
        if (n == 0) return 0;
        bytes += n;
    }
    return bytes > kChunk / 4 ? 0 : bytes;
}

namespace {
enum class Packing { Done, Refused, Short };
// A property packed as packedSize measures it and writeProp writes it, its type looked at once;
// Short when it may not fit before limit (nothing then counts of what was written).
Packing packProp(PackOut& out, const AdProp& p, const unsigned char* limit) {
    const bool text = p.type == AdProp::Text || p.type == AdProp::Bytes;
    if ((text ? 3 + 1 + 4 + p.s.size() : 3 + 1 + 24) > std::size_t(limit - out.at))
        return Packing::Short;
    const unsigned dims = p.dims == 2 ? unsigned(kPkDims2) : p.dims == 3 ? unsigned(kPkDims3) : 0u;
    auto form = [&](bool brief) {
        return static_cast<std::uint8_t>(unsigned(p.type) | dims | (brief ? unsigned(kPkShort) : 0u));
    };
    out.put(p.code);
    switch (p.type) {
        case AdProp::Real:
            if (!(sameBits(p.p.y, 0) && sameBits(p.p.z, 0) && p.i == 0 && p.s.empty()))
                return Packing::Refused;
            out.put(form(false));
            if (dims == 0) out.put(p.dims);
            out.put(p.p.x);
            return Packing::Done;
        case AdProp::Point: {
            if (!(p.i == 0 && p.s.empty())) return Packing::Refused;
            const bool brief = sameBits(p.p.z, 0);
            out.put(form(brief));
            if (dims == 0) out.put(p.dims);
            out.raw(&p.p, brief ? 16 : 24);
            return Packing::Done;
        }
        case AdProp::Int:
        case AdProp::Handle: {
            if (!(zeroBits(p.p) && p.s.empty())) return Packing::Refused;
            const bool brief = p.i == std::int64_t(std::int32_t(p.i));
            out.put(form(brief));
            if (dims == 0) out.put(p.dims);
            brief ? out.put(static_cast<std::int32_t>(p.i)) : out.put(p.i);
            return Packing::Done;
        }
        case AdProp::Text:
        case AdProp::Bytes: {
            if (!(zeroBits(p.p) && p.i == 0)) return Packing::Refused;
            const bool brief = p.s.size() < 256;
            out.put(form(brief));
            if (dims == 0) out.put(p.dims);
            brief ? out.put(static_cast<std::uint8_t>(p.s.size()))
                  : out.put(static_cast<std::uint32_t>(p.s.size()));
            out.raw(p.s.data(), p.s.size());
            return Packing::Done;
        }
    }
    return Packing::Refused;
}
}  // namespace

std::size_t EntityList::packedOnce(unsigned char* at, std::size_t room, const AdEntHdr& h,
                                   const AdEnt& e, bool& roomShort) const {
    roomShort = false;
    if (!packable(h, e)) return 0;
    if (room < kMostHeadBytes) {
        roomShort = true;
        return 0;
    }
    const unsigned char* const limit = at + room;
    PackOut out{at};
    writeHead(out, headerMask(h, block, hasStreams(e)), h, e);
    for (const AdProp& p : e.props.items) {
        const Packing done = packProp(out, p, limit);
        if (done == Packing::Done) continue;
        roomShort = done == Packing::Short;
        return 0;
    }
    const std::size_t bytes = std::size_t(out.at - at);
    return bytes > kChunk / 4 ? 0 : bytes;
}

bool EntityList::pack(const AdEntHdr& h, const AdEnt& e) {
    if (endsWithEndblk()) return false;
    // Written once, straight into the room left in the last chunk; measured first only where
    // that room may be too short, at the end of a chunk.
    if (!chunks_.empty()) {
        unsigned char* const free = chunks_.back().get() + chunkUsed_;
        bool roomShort = false;
        const std::size_t bytes = packedOnce(free, chunkRoom_ - chunkUsed_, h, e, roomShort);
        if (!roomShort) {
            if (bytes == 0) return false;
            // The chunk has the room, so the place claimed is where the entity stands.
            if (!claim(bytes, h.handle.value())) return false;
            packedEnd_ = h.enttype == kEntEndblk;
            return true;
        }
    }
    unsigned mask = 0;
    const std::size_t bytes = entityBytes(h, e, mask);
    if (bytes == 0) return false;
    unsigned char* at = claim(bytes, h.handle.value());
    if (!at) return false;
    writePacked(at, mask, h, e);
    packedEnd_ = h.enttype == kEntEndblk;
    return true;
}

void EntityList::writePacked(unsigned char* at, unsigned mask, const AdEntHdr& h,
                              const AdEnt& e) const {
    PackOut out{at};
    writeHead(out, mask, h, e);
    for (const AdProp& p : e.props.items) writeProp(out, p);
}

void EntityList::unpacked(std::size_t k, AdEntHdr& h, AdEnt& e) const {
    PackIn in{packedAt_[k]};
    if (in.get<std::int16_t>() == kPkRecordKind) {
        const EntItem& r = records_[in.get<std::uint32_t>()];
        h = r.hdr;
        e = r.ent;
        return;
    }
    in.at = packedAt_[k];
    h = AdEntHdr{};
    // The record's properties keep their room: a writer reading entity after entity into one
    // record allocates nothing for most.
    e.kitflags = 0;
    e.count = 0;
    e.blob = {};
    h.enttype = in.get<std::int16_t>();
    const unsigned mask = in.get<std::uint8_t>();
    h.flags = in.get<std::uint8_t>();
    const unsigned lens = in.get<std::uint16_t>();
    h.handle = AdHandle::of(in.handle(lens & 15));
    h.layer = AdHandle::of(in.handle(lens >> 4 & 15));
    h.ltype = AdHandle::of(in.handle(lens >> 8 & 15));
    h.owner = block;
    if (mask & kPkOwner) in.raw(h.owner.b.data(), 8);
    if (mask & kPkXdict) in.raw(h.xdict.b.data(), 8);
    if (mask & kPkThickness) h.thickness = in.get<double>();
    if (mask & kPkLtscale) h.ltscale = in.get<double>();
    if (mask & kPkLineweight) h.lineweight = in.get<std::int16_t>();
    if (mask & kPkExtrusion) in.raw(&h.extrusion, 24);
    if (mask & kPkColor) h.color = in.get<std::int16_t>();
    if (mask & kPkStreams) {
        const unsigned form = in.get<std::uint8_t>();
        if (form & kPkStreamsShort) {
            e.kitflags = in.get<std::int32_t>();
            e.count = in.get<std::int32_t>();
        } else {
            e.kitflags = static_cast<long>(in.get<std::int64_t>());
            e.count = static_cast<long>(in.get<std::int64_t>());
        }
        for (std::size_t i = 0; i < e.blob.size(); ++i)
            if (form & (1u << i)) e.blob[i] = in.get<AdBlob>();
    }
    std::vector<AdProp>& props = e.props.items;
    props.resize(in.get<std::uint16_t>());
    for (AdProp& p : props) {
        p.code = in.get<std::int16_t>();
        const unsigned form = in.get<std::uint8_t>();
        const bool brief = form & kPkShort;
        p.type = static_cast<AdProp::Type>(form & kPkTypeBits);
        p.dims = form & kPkDims2 ? 2 : form & kPkDims3 ? 3 : in.get<std::uint8_t>();
        p.p = {};
        p.i = 0;
        p.s.clear();
        switch (p.type) {
            case AdProp::Real:
                p.p.x = in.get<double>();
                break;
            case AdProp::Point:
                in.raw(&p.p, brief ? 16 : 24);
                break;
            case AdProp::Int:
            case AdProp::Handle:
                p.i = brief ? in.get<std::int32_t>() : in.get<std::int64_t>();
                break;
            case AdProp::Text:
            case AdProp::Bytes:
                p.s.resize(brief ? in.get<std::uint8_t>() : in.get<std::uint32_t>());
                in.raw(p.s.data(), p.s.size());
                break;
        }
    }
}

// The bytes of the packed entry at `at`.
std::size_t EntityList::entryBytes(const unsigned char* at) {
    PackIn in{at};
    if (in.get<std::int16_t>() == kPkRecordKind) return kRecordBytes;
    const unsigned mask = in.get<std::uint8_t>();
    in.at += 1;
    const unsigned lens = in.get<std::uint16_t>();
    in.at += (lens & 15) + (lens >> 4 & 15) + (lens >> 8 & 15);
    in.at += (mask & kPkOwner ? 8 : 0) + (mask & kPkXdict ? 8 : 0) + (mask & kPkThickness ? 8 : 0) +
             (mask & kPkLtscale ? 8 : 0) + (mask & kPkLineweight ? 2 : 0) +
             (mask & kPkExtrusion ? 24 : 0) + (mask & kPkColor ? 2 : 0);
    if (mask & kPkStreams) in.at += streamBytes(in.get<std::uint8_t>()) - 1;
    for (std::size_t n = in.get<std::uint16_t>(); n > 0; --n) {
        in.at += 2;
        const unsigned form = in.get<std::uint8_t>();
        const bool brief = form & kPkShort;
        if (!(form & (kPkDims2 | kPkDims3))) in.at += 1;
        switch (static_cast<AdProp::Type>(form & kPkTypeBits)) {
            case AdProp::Point:
                in.at += brief ? 16 : 24;
                break;
            case AdProp::Int:
            case AdProp::Handle:
                in.at += brief ? 4 : 8;
                break;
            case AdProp::Text:
            case AdProp::Bytes:
                in.at += brief ? in.get<std::uint8_t>() : in.get<std::uint32_t>();
                break;
            default:
                in.at += 8;
                break;
        }
    }
    return std::size_t(in.at - at);
}

EntItem* EntityList::recordAt(std::size_t k) {
    PackIn in{packedAt_[k]};
    return in.get<std::int16_t>() == kPkRecordKind ? &records_[in.get<std::uint32_t>()] : nullptr;
}

std::int16_t EntityList::kindAt(std::size_t pos) const {
    if (pos < items.size()) return items[pos].hdr.enttype;
    PackIn in{packedAt_[pos - items.size()]};
    const auto kind = in.get<std::int16_t>();
    return kind == kPkRecordKind ? records_[in.get<std::uint32_t>()].hdr.enttype : kind;
}

std::uint64_t EntityList::handleAt(std::size_t pos) const {
    if (pos < items.size()) return items[pos].hdr.handle.value();
    PackIn in{packedAt_[pos - items.size()]};
    if (in.get<std::int16_t>() == kPkRecordKind)
        return records_[in.get<std::uint32_t>()].hdr.handle.value();
    in.at += 2;
    return in.handle(in.get<std::uint16_t>() & 15);
}

void EntityList::entityAt(std::size_t pos, AdEntHdr& hdr, AdEnt& ent) const {
    if (pos < items.size()) {
        hdr = items[pos].hdr;
        ent = items[pos].ent;
    } else {
        unpacked(pos - items.size(), hdr, ent);
    }
}

void EntityList::replace(std::size_t pos, EntItem&& item) {
    if (pos < items.size()) {
        items[pos] = std::move(item);
        return;
    }
    if (item.hdr.enttype == kEntViewport) {  // among the items, as one added is
        unpack();
        items[pos] = std::move(item);
        return;
    }
    const std::size_t k = pos - items.size();
    const bool end = item.hdr.enttype == kEntEndblk;
    // The chunks are the list's own: a packed place may be written anew.
    auto* at = const_cast<unsigned char*>(packedAt_[k]);
    if (EntItem* r = recordAt(k)) {
        *r = std::move(item);
    } else {
        unsigned mask = 0;
        const std::size_t bytes = entityBytes(item.hdr, item.ent, mask);
        if (bytes != 0 && bytes <= entryBytes(at)) {
            writePacked(at, mask, item.hdr, item.ent);
        } else if (bytes != 0) {
            // Longer than it was: packed after the others, its old place left unused.
            unsigned char* fresh = chunkFor(bytes);
            chunkUsed_ += bytes;
            writePacked(fresh, mask, item.hdr, item.ent);
            packedAt_[k] = fresh;
        } else {
            // One that does not pack is held as a record behind its place, as one added is.
            if (records_.size() >= 0xFFFFFFFFu) throw std::bad_alloc();
            records_.push_back(std::move(item));
            PackOut out{at};
            out.put(kPkRecordKind);
            out.put(static_cast<std::uint32_t>(records_.size() - 1));
        }
    }
    if (k + 1 == packedAt_.size()) packedEnd_ = end;
}

void EntityList::unpack() {
    if (packedAt_.empty()) return;
    reserve(packedAt_.size());
    // The packed entities become items at the places they had: their handles join the index.
    indexRun();
    // The items are made in place, so that the list takes the room of its records once only.
    for (std::size_t k = 0; k < packedAt_.size(); ++k) {
        if (PackIn in{packedAt_[k]}; in.get<std::int16_t>() == kPkRecordKind) {
            items.push_back(std::move(records_[in.get<std::uint32_t>()]));
        } else {
            EntItem& it = items.emplace_back();
            unpacked(k, it.hdr, it.ent);
        }
    }
    records_.clear();
    records_.shrink_to_fit();
    packedAt_.clear();
    packedAt_.shrink_to_fit();
    chunks_.clear();
    chunkRoom_ = chunkUsed_ = room_ = 0;
    packedEnd_ = false;
}

void EntityList::indexRun() {
    // Room first: a failure leaves the run as it was.
    index.reserve(index.size() + runEnd_);
    for (std::size_t k = 0; k < runEnd_; ++k) {
        const std::size_t pos = items.size() + k;
        const std::uint64_t key = handleAt(pos);
        if (key == 0) continue;
        // Of two of one handle the index keeps the later; one after the run may be later.
        if (HandleIndex::Entry* e = index.find(key))
            e->second = std::max(e->second, pos);
        else
            index.emplace(key, pos);
    }
    runEnd_ = 0;
    runLast_ = 0;
    runOpen_ = true;
}

std::optional<std::size_t> EntityList::locate(AdHandle h) {
    const std::uint64_t key = h.value();
    if (key == 0) return std::nullopt;
    std::optional<std::size_t> found;
    if (runEnd_ > 0 && key <= runLast_) {
        std::size_t lo = 0, hi = runEnd_;
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (handleAt(items.size() + mid) < key)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo < runEnd_ && handleAt(items.size() + lo) == key) found = items.size() + lo;
    }
    // The index holds the items, ahead of every packed entity, and the packed ones after the
    // run: of two of one handle, the later is found.
    if (const HandleIndex::Entry* at = index.find(key); at && (!found || at->second > *found))
        found = at->second;
    return found;
}

bool EntityList::copyOf(AdHandle h, AdEntHdr* hdr, AdEnt* ent) {
    const std::optional<std::size_t> at = locate(h);
    if (!at) return false;
    if (*at < items.size()) {
        if (hdr) *hdr = items[*at].hdr;
        if (ent) *ent = items[*at].ent;
        return true;
    }
    EntItem it;
    unpacked(*at - items.size(), it.hdr, it.ent);
    if (hdr) *hdr = it.hdr;
    if (ent) *ent = std::move(it.ent);
    return true;
}

void EntityList::reindex() {
    unpack();
    index.clear();
    index.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!items[i].hdr.handle.null()) index[items[i].hdr.handle.value()] = i;
}

EntItem* EntityList::find(AdHandle h) {
    const std::optional<std::size_t> at = locate(h);
    if (at && *at >= items.size()) unpack();
    return at ? &items[*at] : nullptr;
}

void EntityList::reserve(std::size_t more) noexcept {
    try {
        // At least doubled when it grows: a file of many sections reserves once for each, and a
        // list sized to the item each time would be copied whole for every one of them.
        if (const std::size_t want = items.size() + more; want > items.capacity()) {
            const std::size_t room = std::max(want, 2 * items.capacity());
            // The new room is mapped in one call before the items move into it: left to the
            // moves, each of its pages costs a fault of its own.
            std::vector<EntItem> grown;
            grown.reserve(room);
            mapForWriting(grown.data(), want * sizeof(EntItem));
            grown.insert(grown.end(), std::make_move_iterator(items.begin()),
                         std::make_move_iterator(items.end()));
            items.swap(grown);
            index.reserve(room);
            return;
        }
        mapForWriting(items.data() + items.size(), more * sizeof(EntItem));
    } catch (const std::exception&) {  // too many, or no memory: a hint only
    }
}

void mapForWriting(void* p, std::size_t bytes) noexcept {
    // Whole pages inside the range only; a system without the call leaves them to be mapped
    // one by one as they are first written.
    const std::uintptr_t page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = (std::uintptr_t(p) + page - 1) / page * page;
    const std::uintptr_t to = (std::uintptr_t(p) + bytes) / page * page;
#ifdef MADV_POPULATE_WRITE
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#endif
}

// BLOCK and ENDBLK replace the list's own, so each addition costs the same however long the
// list is.
void EntityList::add(EntItem&& item) {
    auto indexAt = [&](std::size_t i) {
        if (!items[i].hdr.handle.null()) index[items[i].hdr.handle.value()] = i;
    };
    auto replaceAt = [&](std::size_t i) {
        HandleIndex::Entry* it = index.find(items[i].hdr.handle.value());
        if (it && it->second == i) index.erase(it);
        items[i] = std::move(item);
        indexAt(i);
    };
    // An ENDBLK after packed entities packs too, and one that does not pack follows them as a
    // record of its own: the list stays packed. A BLOCK goes in front of them as of any; any
    // other item has them unpacked first.
    if (item.hdr.enttype == kEntEndblk && !packedAt_.empty() && !packedEnd_ &&
        pack(item.hdr, item.ent))
        return;
    if (packRecord(std::move(item))) return;
    if (!packedAt_.empty() && item.hdr.enttype != kEntBlock) unpack();
    const bool hasEnd = !items.empty() && items.back().hdr.enttype == kEntEndblk;
    if (items.size() == items.capacity()) reserve(1);
    // The room ahead is mapped a stretch at a time, as the items come, for the same reason.
    if (constexpr std::size_t stretch = 2048; items.size() % stretch == 0)
        mapForWriting(items.data() + items.size(),
                      std::min(stretch, items.capacity() - items.size()) * sizeof(EntItem));
    if (item.hdr.enttype == kEntBlock) {
        if (!items.empty() && items.front().hdr.enttype == kEntBlock) {
            replaceAt(0);
            return;
        }
        items.insert(items.begin(), std::move(item));  // once per list: the front stays a BLOCK
        // Every item moved one place on: the index follows them without being made anew. Of two
        // items of one handle the later is found, as in an index made anew.
        index.forEach([](HandleIndex::Entry& entry) { ++entry.second; });
        if (!items.front().hdr.handle.null()) index.emplace(items.front().hdr.handle.value(), 0);
        return;
    }
    if (hasEnd && item.hdr.enttype != kEntEndblk) {
        items.insert(items.end() - 1, std::move(item));
        indexAt(items.size() - 2);
        indexAt(items.size() - 1);
        return;
    }
    if (hasEnd) {
        replaceAt(items.size() - 1);
        return;
    }
    items.push_back(std::move(item));
    indexAt(items.size() - 1);
}

AdTableRec* Table::find(AdHandle h) {
    auto it = byHandle.find(h.value());
    return it == byHandle.end() ? nullptr : &recs[it->second];
}

AdTableRec* Table::find(std::string_view name) {
    auto it = byName.find(upperName(name));
    return it == byName.end() ? nullptr : &recs[it->second];
}

AdTableRec* Table::findZero() {
    if (zeroAt_ == kUnknown) {
        auto it = byName.find("0");
        zeroAt_ = it == byName.end() ? kNone : it->second;
    }
    return zeroAt_ == kNone ? nullptr : &recs[zeroAt_];
}

std::size_t Table::add(AdTableRec&& rec) {
    zeroAt_ = kUnknown;
    recs.push_back(std::move(rec));
    std::size_t i = recs.size() - 1;
    byHandle.emplace(recs[i].handle.value(), i);  // of one handle, the first is found
    byName.emplace(upperName(recs[i].name), i);
    return i;
}

void Table::reindex() {
    zeroAt_ = kUnknown;
    byHandle.clear();
    byName.clear();
    for (std::size_t i = 0; i < recs.size(); ++i) {
        byHandle.emplace(recs[i].handle.value(), i);
        byName.emplace(upperName(recs[i].name), i);
    }
}

EntityList* Drawing::listOf(AdHandle blockhdr) {
    Table& t = table(kTblBlock);
    auto it = t.byHandle.find(blockhdr.value());
    return it == t.byHandle.end() ? nullptr : lists[it->second].get();
}

EntityList* Drawing::modelSpace() {
    AdTableRec* r = table(kTblBlock).find("*MODEL_SPACE");
    return r ? listOf(r->handle) : nullptr;
}

EntityList* Drawing::paperSpace() {
    AdTableRec* r = table(kTblBlock).find("*PAPER_SPACE");
    return r ? listOf(r->handle) : nullptr;
}

ObjItem* Drawing::object(AdHandle h) {
    auto it = objIndex.find(h.value());
    return it == objIndex.end() ? nullptr : &objects[it->second];
}

void Drawing::addObject(ObjItem&& o) {
    objects.push_back(std::move(o));
    objIndex.emplace(objects.back().hdr.handle.value(), objects.size() - 1);
}

std::size_t Drawing::addBlockHeader(AdTableRec&& rec) {
    rec.table = kTblBlock;
    auto list = std::make_unique<EntityList>();
    list->block = rec.handle;
    std::size_t i = table(kTblBlock).add(std::move(rec));
    lists.push_back(std::move(list));
    return i;
}

bool acceptHandle(AdHandle h) {
    if (Drawing::usable(h)) return true;
    setError(kErrBadValue, "handle " + handleText(h.value()) + " leaves no handle free");
    return false;
}

namespace {
// Whether the reals of a group are all finite; groups of other values have none.
bool finite(const AdProp& p) {
    if (p.type == AdProp::Real) return std::isfinite(p.p.x);
    if (p.type == AdProp::Point)
        return std::isfinite(p.p.x) && std::isfinite(p.p.y) && (p.dims != 3 || std::isfinite(p.p.z));
    return true;
}
}  // namespace

bool acceptReals(const AdProps& props, std::string_view what) {
    for (const AdProp& p : props.items) {
        if (!finite(p)) {
            setError(kErrBadArgument,
                     std::string(what) + ": group " + std::to_string(p.code) + " is not finite");
            return false;
        }
    }
    return true;
}

bool acceptData(AdBlob blob, std::string_view what) {
    if (!blob || !blob->refused) return true;
    setError(kErrBadArgument, std::string(what) + ": a real of its data is not finite");
    return false;
}

bool acceptEntity(const Drawing& d, const AdEntHdr& hdr, const AdEnt& ent) {
    // Nearly every entity is taken: its name, which only a refusal tells, is made for one alone.
    bool taken = std::isfinite(hdr.thickness) && std::isfinite(hdr.ltscale) &&
                 std::isfinite(hdr.extrusion.x) && std::isfinite(hdr.extrusion.y) &&
                 std::isfinite(hdr.extrusion.z) && !(hdr.xdata && hdr.xdata->refused);
    for (const AdProp& p : ent.props.items) taken = taken && finite(p);
    for (AdBlob b : ent.blob) taken = taken && !(b && b->refused);
    if (taken) return true;
    std::string what(entityName(hdr.enttype));
    if (what.empty())
        what = d.kind(hdr.enttype) ? d.kind(hdr.enttype)->cls.dxfname
                                   : "entity of kind " + std::to_string(hdr.enttype);
    const std::pair<int, double> own[] = {{39, hdr.thickness},     {48, hdr.ltscale},
                                          {210, hdr.extrusion.x}, {220, hdr.extrusion.y},
                                          {230, hdr.extrusion.z}};
    for (auto [code, v] : own)
        if (!std::isfinite(v)) {
            setError(kErrBadArgument, what + ": group " + std::to_string(code) + " is not finite");
            return false;
        }
    if (!acceptReals(ent.props, what) || !acceptData(hdr.xdata, what)) return false;
    for (AdBlob b : ent.blob)
        if (!acceptData(b, what)) return false;
    return true;
}

namespace {
// Whether a handle is null, unusable or given twice. Handles are mostly dense from 1 up: a bit
// for each value in their range says so in one pass, where that range is not much wider than
// their count; a sort otherwise.
bool anyTwice(std::vector<std::uint64_t>& all) {
    if (all.empty()) return false;
    const auto [lo, hi] = std::minmax_element(all.begin(), all.end());
    if (*lo == 0 || *hi >= Drawing::kHandleLimit) return true;
    const std::uint64_t first = *lo, span = *hi - *lo;
    if (span / 64 <= all.size()) {
        std::vector<std::uint64_t> seen(std::size_t(span / 64) + 1);
        for (const std::uint64_t h : all) {
            const std::uint64_t at = h - first, bit = std::uint64_t(1) << (at % 64);
            std::uint64_t& word = seen[std::size_t(at / 64)];
            if (word & bit) return true;
            word |= bit;
        }
        return false;
    }
    std::sort(all.begin(), all.end());
    return std::adjacent_find(all.begin(), all.end()) != all.end();
}
}  // namespace

bool Drawing::uniqueHandles() {
    {
        // Most drawings have none to change: a sorted copy of the handles says so quickly, the
        // lists left packed.
        std::vector<std::uint64_t> all;
        std::size_t count = objects.size();
        for (const auto& t : tables) count += 1 + t.recs.size();
        for (const auto& l : lists) count += l->size();
        all.reserve(count);
        for (const auto& t : tables) {
            if (!t.control.null()) all.push_back(t.control.value());
            for (const auto& r : t.recs) all.push_back(r.handle.value());
        }
        for (const auto& l : lists) l->forEachHandle([&](std::uint64_t h) { all.push_back(h); });
        for (const auto& o : objects) all.push_back(o.hdr.handle.value());
        if (!anyTwice(all)) return false;
    }
    unpackAll();
    std::unordered_set<std::uint64_t> seen;
    bool changed = false;
    // An item keeps its handle when it is usable and not taken by an item before it.
    auto own = [&](AdHandle& h) {
        if (!h.null() && usable(h) && seen.insert(h.value()).second) return true;
        h = newHandle();
        seen.insert(h.value());
        changed = true;
        return false;
    };
    // Entries other than blocks come first: items found them by name, under these handles.
    for (int ti = 0; ti < kTblCount; ++ti)
        if (ti != kTblBlock)
            for (auto& rec : table(ti).recs) own(rec.handle);
    for (auto& t : tables) {
        const AdHandle old = t.control;
        if (old.null() || own(t.control)) continue;
        for (auto& rec : t.recs)
            if (rec.owner == old) rec.owner = t.control;
    }
    {
        Table& t = table(kTblBlock);
        for (std::size_t i = 0; i < t.recs.size(); ++i) {
            AdTableRec& rec = t.recs[i];
            const AdHandle old = rec.handle;
            if (own(rec.handle)) continue;
            // The block's entities name it as their owner, its layout as its block.
            EntityList& l = *lists[i];
            l.block = rec.handle;
            for (auto& it : l.items)
                if (it.hdr.owner == old) it.hdr.owner = rec.handle;
            if (ObjItem* layout = object(rec.props.handle(340)))
                if (AdProp* p = layout->obj.props.find(330);
                    p && p->type == AdProp::Handle && p->i == std::int64_t(old.value()))
                    p->i = std::int64_t(rec.handle.value());
        }
    }
    std::vector<Moved<EntItem>> ents;
    std::vector<Moved<ObjItem>> objs;
    for (auto& l : lists)
        for (auto& it : l->items)
            if (const AdHandle old = it.hdr.handle; !own(it.hdr.handle) && !old.null())
                ents.push_back({&it, old.value()});
    for (auto& o : objects)
        if (const AdHandle old = o.hdr.handle; !own(o.hdr.handle) && !old.null())
            objs.push_back({&o, old.value()});
    if (!changed) return false;
    for (auto& t : tables) t.reindex();
    for (auto& l : lists) l->reindex();
    objIndex.clear();
    for (std::size_t i = 0; i < objects.size(); ++i)
        objIndex.emplace(objects[i].hdr.handle.value(), i);
    followMoved(ents, objs);
    return true;
}

namespace {

bool isDictionary(const Drawing& d, const ObjItem& o) {
    const KindName* k = d.kind(o.hdr.objtype);
    return o.hdr.objtype == kObjDictionary || (k && k->cls.dxfname == "ACDBDICTIONARYWDFLT");
}

// A dictionary's entries, name and handle each, and their writing back.
std::vector<std::pair<std::string, std::uint64_t>> entriesOf(const ObjItem& o) {
    std::vector<std::pair<std::string, std::uint64_t>> out;
    if (!o.obj.blob[0]) return out;
    std::size_t pos = 0;
    BlobIn in(o.obj.blob[0]->bytes, pos);
    std::string name;
    std::uint64_t h;
    while (in.str(name) && in.handle(h)) out.emplace_back(name, h);
    return out;
}

void setEntries(ObjItem& o, const std::vector<std::pair<std::string, std::uint64_t>>& es) {
    std::vector<unsigned char>& bytes = o.obj.blob[0]->bytes;
    bytes.clear();
    BlobOut out(bytes);
    for (const auto& [name, h] : es) {
        out.str(name);
        out.handle(h);
    }
}

}  // namespace

// References that can only mean a renumbered item follow it; the others stay with the item that
// kept the handle.
void Drawing::followMoved(const std::vector<Moved<EntItem>>& ents,
                          const std::vector<Moved<ObjItem>>& objs) {
    // The first renumbered object of each handle, and of each handle and owner.
    std::unordered_map<std::uint64_t, ObjItem*> objsByOld;
    std::map<std::pair<std::uint64_t, std::uint64_t>, ObjItem*> objsByOldOwner;
    for (const auto& m : objs) {
        objsByOld.emplace(m.old, m.item);
        objsByOldOwner.emplace(std::pair(m.old, m.item->hdr.owner.value()), m.item);
    }
    auto movedOf = [&](std::uint64_t old, AdHandle owner) -> ObjItem* {
        auto at = objsByOldOwner.find({old, owner.value()});
        return at == objsByOldOwner.end() ? nullptr : at->second;
    };
    for (const auto& m : objs) {
        ObjItem& x = *m.item;
        // Its entries' owners, when it is a dictionary.
        if (isDictionary(*this, x))
            for (const auto& e : entriesOf(x))
                if (ObjItem* c = object(AdHandle::of(e.second)); c && c->hdr.owner.value() == m.old)
                    c->hdr.owner = x.hdr.handle;
        // Its block record's layout, when it is a layout.
        if (const KindName* k = kind(x.hdr.objtype); k && k->cls.dxfname == "LAYOUT")
            if (AdTableRec* r = table(kTblBlock).find(x.obj.props.handle(330));
                r && r->props.handle(340).value() == m.old)
                r->props.setHandle(340, x.hdr.handle);
    }
    // Dictionary entries: the renumbered object the dictionary owns, or the one of its handle when
    // the item that kept it cannot be an entry (it is no object).
    if (!objsByOld.empty())
        for (auto& d : objects) {
            if (!isDictionary(*this, d) || !d.obj.blob[0]) continue;
            auto es = entriesOf(d);
            bool edited = false;
            for (auto& e : es) {
                auto at = objsByOld.find(e.second);
                if (at == objsByOld.end()) continue;
                const ObjItem* kept = object(AdHandle::of(e.second));
                if (kept && kept->hdr.owner == d.hdr.handle) continue;
                if (ObjItem* m = kept ? movedOf(e.second, d.hdr.handle) : at->second) {
                    e.second = m->hdr.handle.value();
                    edited = true;
                }
            }
            if (edited) setEntries(d, es);
        }
    // Extension dictionaries: an item's, when the renumbered dictionary names it its owner.
    auto xdictOf = [&](AdHandle& xdict, AdHandle self) {
        if (ObjItem* m = xdict.null() ? nullptr : movedOf(xdict.value(), self))
            xdict = m->hdr.handle;
    };
    if (!objsByOld.empty()) {
        for (auto& l : lists)
            for (auto& it : l->items) xdictOf(it.hdr.xdict, it.hdr.handle);
        for (auto& o : objects) xdictOf(o.hdr.xdict, o.hdr.handle);
        for (auto& t : tables)
            for (auto& r : t.recs) xdictOf(r.xdict, r.handle);
    }
    // A renumbered entity: its extension dictionary's owner, and the vertices, attributes and
    // end of sequence that follow it and name it.
    std::unordered_map<const EntItem*, std::uint64_t> entOld;
    for (const auto& m : ents) {
        entOld.emplace(m.item, m.old);
        if (ObjItem* c = object(m.item->hdr.xdict); c && c->hdr.owner.value() == m.old)
            c->hdr.owner = m.item->hdr.handle;
    }
    if (!entOld.empty())
        for (auto& l : lists) {
            const EntItem* head = nullptr;
            std::uint64_t old = 0;
            for (auto& it : l->items) {
                const int k = it.hdr.enttype;
                if (k != kEntVertex && k != kEntAttrib && k != kEntSeqend) {
                    auto at = entOld.find(&it);
                    head = at == entOld.end() ? nullptr : &it;
                    old = head ? at->second : 0;
                } else if (head && it.hdr.owner.value() == old) {
                    it.hdr.owner = head->hdr.handle;
                }
            }
        }
}

AdHandle Drawing::freeHandle() {
    if (held.empty()) {
        unpackAll();
        held.push_back(0);
        for (const auto& t : tables) {
            held.push_back(t.control.value());
            for (const auto& r : t.recs) held.push_back(r.handle.value());
        }
        for (const auto& l : lists)
            for (const auto& it : l->items) held.push_back(it.hdr.handle.value());
        for (const auto& o : objects) held.push_back(o.hdr.handle.value());
        std::sort(held.begin(), held.end());
    }
    // The free handles are walked upward once: each is handed out at most once.
    while (freeNext < kHandleLimit) {
        while (heldAt < held.size() && held[heldAt] < freeNext) ++heldAt;
        if (heldAt < held.size() && held[heldAt] == freeNext) {
            ++freeNext;
            continue;
        }
        return AdHandle::of(freeNext++);
    }
    return AdHandle::of(nextHandle++);  // none left: the routines refuse it
}

short Drawing::kindNumber(std::string_view name, const AdClass* cls) {
    if (auto at = kindIndex.find(std::string(name)); at != kindIndex.end()) {
        KindName& k = kinds[at->second];
        if (cls && !k.listed) {
            int n = k.cls.classnum;
            k.cls = *cls;
            k.cls.classnum = n;
            k.listed = true;
        }
        return short(k.cls.classnum);
    }
    // Kind numbers are 16-bit; the kit's own classes always find a number.
    const bool kits = !builtinClass(name).cppname.empty();
    if (!kits && kinds.size() - kitKinds >= kMaxNamedKinds) {
        setError(kErrStructure, "more than " + std::to_string(kMaxNamedKinds) +
                                    " kinds of entity and object of their own names");
        return 0;
    }
    kitKinds += kits;
    KindName k;
    if (cls) k.cls = *cls;
    k.cls.dxfname = name;
    k.cls.classnum = kFirstClassKind + int(kinds.size());
    k.listed = cls != nullptr;
    kindIndex.emplace(k.cls.dxfname, kinds.size());
    kinds.push_back(std::move(k));
    return short(kinds.back().cls.classnum);
}

const KindName* Drawing::kind(int number) const {
    int i = number - kFirstClassKind;
    return i >= 0 && std::size_t(i) < kinds.size() ? &kinds[std::size_t(i)] : nullptr;
}

}  // namespace kit
