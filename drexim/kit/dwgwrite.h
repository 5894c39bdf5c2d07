#pragma once
// Saving a drawing as a DWG file of release 12, 13, 14 or 2000.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kit/bitwriter.h"
#include "kit/drawing.h"

namespace kit {

// The 16 bytes that mark where a part of a DWG file begins or ends.
using Sentinel = std::array<unsigned char, 16>;
// Each end sentinel is its begin sentinel's complement.
constexpr Sentinel endOf(const Sentinel& s) noexcept {
    Sentinel e{};
    for (std::size_t i = 0; i < s.size(); ++i) e[i] = static_cast<unsigned char>(~s[i]);
    return e;
}

// A header variable of the drawing as its row of the header table reads it; the row's default
// when the drawing holds none.
double headerReal(const Drawing& d, std::string_view name);
AdPoint headerPoint(const Drawing& d, std::string_view name);
std::string_view headerText(const Drawing& d, std::string_view name);

// Whether the kit writes DWG files of that save version, and the releases it writes, for the
// message of a refused one.
bool dwgWritable(int version);
inline constexpr std::string_view kDwgReleases = "12, 13, 14 and 2000";

// The file image; empty on failure, with the kit error set.
std::string dwgImage(Drawing& d, int version);

// Where a DWG file is made as it is written: the bytes in order, a stretch at a time, and a few
// written over at the end (the addresses and sizes known only then), before the file is complete.
struct DwgSink {
    void (*write)(void* ctx, std::string_view bytes);
    void (*overwrite)(void* ctx, std::size_t at, std::string_view bytes);
    void* ctx;
};
// The file handed to the sink as it is made; false when the drawing is refused (kit error set),
// the file then unfinished.
bool dwgStream(Drawing& d, int version, const DwgSink& sink);

// The bytes of a file being made: those not handed on yet, after the ones that were.
class DwgOut {
  public:
    DwgOut() = default;  // all kept, for an image
    explicit DwgOut(const DwgSink& sink) : sink_(&sink) {}
    std::string data;  // what follows the bytes handed on
    std::size_t size() const { return base_ + data.size(); }
    bool streaming() const { return sink_ != nullptr; }
    // The room to reserve for a stretch: a little over what is handed on at once.
    static constexpr std::size_t kRoom = std::size_t(1) << 20;
    // Hands on what is gathered once it is a stretch.
    void settle() {
        if (sink_ && data.size() >= kStretch) handOn();
    }
    void handOn();
    // Writes over bytes made already, handed on or not.
    void overwrite(std::size_t at, std::string_view bytes);

  private:
    static constexpr std::size_t kStretch = kRoom - (std::size_t(64) << 10);
    const DwgSink* sink_ = nullptr;
    std::size_t base_ = 0;  // bytes handed on
};

// The objects' handles and addresses as they are written, for the object map that follows them
// in handle order: a run of rising handles at a time, each object's step of handle and its size
// in a byte or two, so that the map of millions of objects takes little room until it is made.
class DwgMapLog {
  public:
    void add(std::uint32_t handle, std::uint64_t address, std::uint32_t bytes) {
        if (runs_.empty() || handle <= last_ || address != next_) {
            runs_.push_back({used_, address, 0});
            last_ = 0;
        }
        ++runs_.back().count;
        put(handle - last_);
        put(bytes);
        last_ = handle;
        next_ = address + bytes;
        ++count_;
    }
    std::size_t count() const { return count_; }
    // Each entry to f(handle, address), in handle order (of equal handles, any first).
    template <class F>
    void inOrder(F&& f) const {
        struct Cursor {
            std::uint64_t handle, address;
            std::uint32_t bytes, left;
            std::size_t at;
        };
        std::vector<Cursor> heap;
        heap.reserve(runs_.size());
        auto step = [&](Cursor& c) {
            c.handle += get(c.at);
            c.address += c.bytes;
            c.bytes = std::uint32_t(get(c.at));
            --c.left;
        };
        auto later = [](const Cursor& a, const Cursor& b) { return a.handle > b.handle; };
        for (const Run& r : runs_) {
            Cursor c{0, r.address, 0, r.count, r.at};
            step(c);
            heap.push_back(c);
        }
        std::make_heap(heap.begin(), heap.end(), later);
        while (!heap.empty()) {
            std::pop_heap(heap.begin(), heap.end(), later);
            Cursor& c = heap.back();
            // The run keeps the lead while its handles stay below the others' next ones.
            for (;;) {
                f(std::uint32_t(c.handle), std::uint32_t(c.address));
                if (c.left == 0) {
                    heap.pop_back();
                    break;
                }
                step(c);
                if (heap.size() > 1 && c.handle > heap.front().handle) {
                    std::push_heap(heap.begin(), heap.end(), later);
                    break;
                }
            }
        }
    }

  private:
    struct Run {
        std::size_t at;  // of its first entry in the bytes
        std::uint64_t address;
        std::uint32_t count;
    };
    static constexpr std::size_t kChunk = std::size_t(1) << 16;
    // Seven bits a byte, the last without its top bit.
    void put(std::uint64_t v) {
        for (; v >= 0x80; v >>= 7) byte(static_cast<unsigned char>(v | 0x80));
        byte(static_cast<unsigned char>(v));
    }
    void byte(unsigned char c) {
        if (used_ % kChunk == 0) chunks_.push_back(std::make_unique<unsigned char[]>(kChunk));
        chunks_.back()[used_ % kChunk] = c;
        ++used_;
    }
    std::uint64_t get(std::size_t& at) const {
        std::uint64_t v = 0;
        for (int shift = 0;; shift += 7) {
            const unsigned char c = chunks_[at / kChunk][at % kChunk];
            ++at;
            v |= std::uint64_t(c & 0x7F) << shift;
            if (!(c & 0x80)) return v;
        }
    }
    std::vector<std::unique_ptr<unsigned char[]>> chunks_;  // in chunks: no copy as it grows
    std::size_t used_ = 0;
    std::vector<Run> runs_;
    std::uint32_t last_ = 0;
    std::uint64_t next_ = 0;
    std::size_t count_ = 0;
};

// What the sections and the objects share while a file is made.
struct DwgFile {
    DwgFile(Drawing& drawing, int version, DwgOut& out)
        : d(drawing), version(version), r2000(version >= 7), r13(version == 5), w(version >= 7), out(out),
          data(out.data) {}
    Drawing& d;
    int version;  // 5 R13, 6 R14, 7 R2000
    bool r2000, r13;
    BitWriter w;   // the object being written
    DwgOut& out;   // the file as far as it is made: the objects follow the classes
    std::string& data;  // its bytes not handed on yet
    DwgMapLog map;  // handle and address of each object (both of 32 bits in these files)
    std::uint64_t nextHandle = 1;
    std::uint64_t vxControl = 0;  // the one control object the drawing does not hold
    // The DWG type of each of the drawing's class kinds, and the classes declared.
    std::unordered_map<int, int> classType;
    struct Class {
        int number;
        const AdClass* cls;
        bool entity;
    };
    std::vector<Class> classes;
    std::unordered_map<std::string, int> classByName;  // DXF name to type
    AdHandle plotStyle;  // the layers' plot style (release 2000)
    bool failed = false;
    // Files of these releases number their objects below 2^32 - 1 (the handle seed at most
    // that): the drawing's items from there on are given numbers of the file's own.
    static constexpr std::uint64_t kHandleEnd = 0xFFFFFFFFu;
    BitWriter::Renumbering renumbered;
    std::uint64_t fileHandle(std::uint64_t h) const {
        if (h < kHandleEnd) return h;
        const auto it = renumbered.find(h);
        return it == renumbered.end() ? 0 : it->second;
    }
    // What the release cannot hold: entities and objects of kinds it has no form for (kind
    // name and handle), the objects whose extended data was cut, and arrows (of the header and
    // of dimension styles) of names it cannot give.
    std::vector<std::pair<std::string, std::uint64_t>> leftOut;
    std::vector<std::uint64_t> xdataCut;
    std::vector<std::string> headerNotHeld;

    int typeOfClass(std::string_view dxfname) const {
        auto it = classByName.find(std::string(dxfname));
        return it == classByName.end() ? 0 : it->second;
    }
};

// Every object of the drawing onto f.data, and into f.map (dwgobjects.cpp).
void writeObjects(DwgFile& f);
// The file of release 12 (save version 4) onto out; false when refused (dwgr12.cpp).
bool writeR12(Drawing& d, DwgOut& out);
// The header variables' stream (dwgsections.cpp).
void writeHeaderVars(DwgFile& f, BitWriter& w);

}  // namespace kit
