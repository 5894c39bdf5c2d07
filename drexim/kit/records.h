#pragma once
// The kit's records: the buffers in which the kit hands out and takes one drawing item.
//
// Items are described by their DXF group codes: an item's own properties sit in an AdProps,
// keyed by group code, in the order of the item's DXF layout. Variable-length data (vertices,
// knots, entries, extended data) travels in blobs, in the item orders the DXF layer relies on.
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kit {
struct Drawing;
struct EntityList;
struct Blob;
struct BlobCursor;
}  // namespace kit

using AdDrawing = kit::Drawing*;
using AdEntityList = kit::EntityList*;
using AdBlob = kit::Blob*;
using AdBlobCursor = kit::BlobCursor*;

// An object handle: 8 bytes, most significant first, so that byte order is numeric order.
struct AdHandle {
    std::array<unsigned char, 8> b{};

    // The bytes taken as one word and turned, not one at a time: handles are read and made for
    // every entity.
    static constexpr AdHandle of(std::uint64_t v) noexcept {
        if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
        return AdHandle{std::bit_cast<std::array<unsigned char, 8>>(v)};
    }
    constexpr std::uint64_t value() const noexcept {
        const auto v = std::bit_cast<std::uint64_t>(b);
        if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(v);
        return v;
    }
    constexpr bool null() const noexcept { return value() == 0; }
    constexpr bool operator==(const AdHandle&) const noexcept = default;
};

struct AdPoint {
    double x = 0, y = 0, z = 0;
    constexpr bool operator==(const AdPoint&) const noexcept = default;
};

// One property: a group code and its value. Which member holds the value follows from `type`.
struct AdProp {
    enum Type : std::uint8_t { Real, Point, Int, Text, Handle, Bytes };
    std::int16_t code = 0;
    Type type = Real;
    std::uint8_t dims = 3;  // a Point of 2 coordinates is written without z
    AdPoint p;              // Real (in p.x) and Point
    std::int64_t i = 0;     // Int and Handle
    std::string s;          // Text and Bytes
};

// The properties of one item, by group code, in the item's DXF order. A code may be held twice
// with different types (a header entry's handle and its name): text() and handle() find the
// property of their type.
class AdProps {
  public:
    const AdProp* find(int code) const noexcept;
    AdProp* find(int code) noexcept;
    bool has(int code) const noexcept { return find(code) != nullptr; }

    double real(int code, double dflt = 0) const noexcept;
    AdPoint point(int code, AdPoint dflt = {}) const noexcept;
    std::int64_t integer(int code, std::int64_t dflt = 0) const noexcept;
    std::string_view text(int code) const noexcept;
    AdHandle handle(int code) const noexcept;

    // Setters replace the first property of the code, or add one at the end.
    void setReal(int code, double v);
    void setPoint(int code, AdPoint v);
    void setInt(int code, std::int64_t v);
    void setText(int code, std::string_view v);
    void setHandle(int code, AdHandle v);
    void remove(int code) noexcept;
    void clear() noexcept { items.clear(); }
    bool empty() const noexcept { return items.empty(); }

    // Always appends (repeated codes). In line: the reader adds one for nearly every tag.
    AdProp& add(int code, AdProp::Type type) {
        AdProp& p = items.emplace_back();
        p.code = std::int16_t(code);
        p.type = type;
        return p;
    }

    std::vector<AdProp> items;

  private:
    AdProp& slot(int code, AdProp::Type type);
};

// Entity header flag bits.
inline constexpr std::uint8_t kEntPaperSpace = 1;  // 67
inline constexpr std::uint8_t kEntExtruded = 2;    // extrusion is not (0,0,1)
inline constexpr std::uint8_t kEntInvisible = 4;   // 60
// Set by a load: a real of the entity (not of its extended data) could not be read and was
// taken as 0; its owner (330) named another block than the space the entity was read into.
inline constexpr std::uint8_t kEntRealUnread = 8;
inline constexpr std::uint8_t kEntOwnerMoved = 16;

struct AdEntHdr {
    std::int16_t enttype = 0;
    AdHandle handle, owner, layer, ltype, xdict;
    std::int16_t color = 256;  // BYLAYER
    double thickness = 0;
    double ltscale = 1;
    std::int16_t lineweight = -1;  // BYLAYER
    AdPoint extrusion{0, 0, 1};
    std::uint8_t flags = 0;
    AdBlob xdata = nullptr;
    AdBlob reactors = nullptr;
    long numreactors = 0;
};

// LWPOLYLINE flag word.
inline constexpr long kLwplClosed = 0x200;
inline constexpr long kLwplPlinegen = 0x100;
inline constexpr long kLwplConstWidth = 4;
inline constexpr long kLwplBulges = 16;
inline constexpr long kLwplWidths = 32;

struct AdEnt {
    AdProps props;
    long kitflags = 0;
    long count = 0;                // items in blob[0] where the kind counts them
    std::array<AdBlob, 4> blob{};  // the kind's variable-length data
};

// Table kinds, in the order of the control-object handles.
enum AdTable : int {
    kTblBlock,
    kTblLayer,
    kTblStyle,
    kTblLtype,
    kTblView,
    kTblUcs,
    kTblVport,
    kTblAppid,
    kTblDimstyle,
    kTblCount
};

struct AdTableRec {
    int table = 0;
    AdHandle handle, owner, xdict;
    std::string name;
    std::int16_t flags = 0;
    std::int16_t xrefindex = 0;
    std::uint8_t purged = 0;
    std::uint8_t overlaid = 0;
    std::string description;  // block headers, release 2000
    AdBlob xdata = nullptr;
    AdBlob reactors = nullptr;
    AdProps props;  // the entry's own properties (a layer's line type 6 is a handle)
};

// Object kinds.
inline constexpr std::int16_t kObjDictionary = 32;
inline constexpr std::int16_t kObjMlinestyle = 33;
inline constexpr std::int16_t kObjGroup = 36;

struct AdObjHdr {
    std::int16_t objtype = 0;
    AdHandle handle, owner, xdict;
    AdBlob xdata = nullptr;
    AdBlob reactors = nullptr;
    long numreactors = 0;
};

struct AdObj {
    AdProps props;
    long count = 0;  // dictionary entries, group members, style elements
    std::array<AdBlob, 2> blob{};
};

struct AdClass {
    int classnum = 0;
    std::string dxfname;  // 1
    std::string cppname;  // 2
    std::string appname;  // 3
    long version = 0;     // 90
    int wasproxy = 0;     // 280
    int isentity = 0;     // 281
};

// Header variables, by DXF name, in file order.
struct AdHeaderVar {
    std::string name;
    AdProps vals;
};
struct AdHeader {
    const AdProps* var(std::string_view name) const noexcept;
    AdProps* var(std::string_view name) noexcept;
    AdProps& set(std::string_view name);  // the variable, added empty when new
    void remove(std::string_view name) noexcept;
    // The name under which a variable is held: $DIMATFIT, $DIMLUNIT and $SAVEIMAGES share the
    // places of $DIMFIT, $DIMUNIT and $PROXYGRAPHICS.
    static std::string_view slotOf(std::string_view name) noexcept;
    std::vector<AdHeaderVar> vars;
};

// One extended-data record: a group code and its value.
struct AdXdata {
    std::int16_t code = 0;
    AdPoint p;           // 1010-1013 (and 1040-1042 in p.x)
    std::int64_t i = 0;  // 1070, 1071, 1002 ('{' or '}'), handles of 1001, 1003, 1005
    std::string s;       // 1000, 1004
};

struct AdDicItem {
    std::string name;
    AdHandle handle;
};

struct AdMlstyleSeg {
    std::int16_t color = 256;
    std::int16_t ltindex = 32767;  // 0-based line type index; 32767 BYLAYER, 32766 BYBLOCK
    double offset = 0;
};
