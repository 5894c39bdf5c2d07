#pragma once
// The bit stream of DWG sections and objects: values packed most significant bit first, with
// the format's short encodings of common values, and the CRC that guards each part.
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kit/records.h"

namespace kit {

// CRC-16 (reflected polynomial 0x8005, no final xor) from a seed.
std::uint16_t crc16(std::span<const unsigned char> bytes, std::uint16_t seed = 0xC0C1);

class BitWriter {
  public:
    // r2000 selects the release 2000 forms of thickness and extrusion.
    explicit BitWriter(bool r2000 = true) : r2000_(r2000) {}

    // Starts again, keeping the room.
    void clear() { at_ = 0, acc_ = 0, fill_ = 0; }
    std::size_t bitPos() const { return at_ * 8 + std::size_t(fill_); }
    // The bytes written, the last one filled with zero bits.
    std::span<const unsigned char> bytes() {
        settle();
        return {buf_.data(), at_ + std::size_t(fill_ + 7) / 8};
    }

    // The low n bits of v (1 <= n <= 57), first bit first. They gather in a word, whose whole
    // bytes are stored eight at a time once it is full.
    [[gnu::always_inline]] void bits(std::uint64_t v, int n) {
        if (fill_ + n > 64) [[unlikely]]
            spill();
        acc_ |= (v & ((std::uint64_t(1) << n) - 1)) << (64 - n - fill_);
        fill_ += n;
    }
    void b(bool v) { bits(v ? 1 : 0, 1); }
    void bb(unsigned v) { bits(v & 3, 2); }
    void rc(unsigned v) { bits(v & 0xFF, 8); }
    void rs(std::uint16_t v) { bits(swap16(v), 16); }
    void rl(std::uint32_t v) { bits(swap32(v), 32); }
    void rd(double v);
    void rd2(const AdPoint& p) { rd(p.x), rd(p.y); }
    void rd3(const AdPoint& p) { rd(p.x), rd(p.y), rd(p.z); }
    void bs(std::int32_t v);
    void bl(std::int32_t v);
    void bd(double v);
    void bd2(const AdPoint& p) { bd(p.x), bd(p.y); }
    void bd3(const AdPoint& p) { bd(p.x), bd(p.y), bd(p.z); }
    void dd(double v, double dflt);
    void bt(double v);
    void be(const AdPoint& p);
    void tv(std::string_view s);
    void cmc(int color) { bs(color); }
    // A handle reference: code, then the value's bytes, most significant first.
    void h(unsigned code, std::uint64_t value);
    // Handles from `from` on are written as the map gives them (0 for one it does not hold).
    using Renumbering = std::unordered_map<std::uint64_t, std::uint64_t>;
    void renumber(std::uint64_t from, const Renumbering* map) { renumberFrom_ = from, renumber_ = map; }
    // Whether a real written since the writer was made was not finite (no reader takes one).
    bool nonFinite() const { return nonFinite_; }
    // Whether a text written was longer than its count can say (it was left out).
    bool tooLong() const { return tooLong_; }
    // Overwrites 32 bits at a bit position already written (a raw long, as rl writes it).
    void patchRl(std::size_t at, std::uint32_t v);

  private:
    static std::uint64_t swap16(std::uint16_t v) { return std::uint64_t((v >> 8) | ((v & 0xFF) << 8)); }
    static std::uint64_t swap32(std::uint32_t v) { return __builtin_bswap32(v); }
    // The word's bytes stored at the end of the buffer, with room for eight.
    void settle() {
        if (buf_.size() < at_ + 8) [[unlikely]]
            grow();
        const std::uint64_t word = __builtin_bswap64(acc_);
        std::memcpy(buf_.data() + at_, &word, 8);
    }
    [[gnu::noinline]] void grow() { buf_.resize(std::max(at_ + 64, buf_.size() * 2)); }
    // The word's whole bytes into the buffer; fewer than eight bits stay in it (shifted in two
    // steps, as a shift by the word's width is not defined).
    void spill() {
        settle();
        const int whole = fill_ >> 3;
        at_ += std::size_t(whole);
        acc_ = (acc_ << (4 * whole)) << (4 * whole);
        fill_ &= 7;
    }
    std::vector<unsigned char> buf_;
    std::size_t at_ = 0;     // bytes stored
    std::uint64_t acc_ = 0;  // the bits after them, from the top
    int fill_ = 0;           // how many
    bool r2000_;
    std::uint64_t renumberFrom_ = ~std::uint64_t(0);
    const Renumbering* renumber_ = nullptr;
    bool nonFinite_ = false;
    bool tooLong_ = false;
    void see(std::uint64_t u) { nonFinite_ |= (u & 0x7FF0000000000000ull) == 0x7FF0000000000000ull; }
};

// Byte-wise output of the file frame, little-endian, onto a vector of bytes or a string.
template <class Buf>
struct ByteWriter {
    explicit ByteWriter(Buf& b) : out(b) {}
    Buf& out;
    using Byte = typename Buf::value_type;
    void raw(const void* p, std::size_t n) {
        auto c = static_cast<const unsigned char*>(p);
        out.insert(out.end(), c, c + n);
    }
    void rc(unsigned v) { out.push_back(static_cast<Byte>(v)); }
    void rs(std::uint16_t v) { rc(v & 0xFF), rc(v >> 8); }
    void rsBe(std::uint16_t v) { rc(v >> 8), rc(v & 0xFF); }
    void rl(std::uint32_t v) { rs(std::uint16_t(v)), rs(std::uint16_t(v >> 16)); }
    void rd(double v) { raw(&v, 8); }
    void bytes(std::span<const unsigned char> b) { out.insert(out.end(), b.begin(), b.end()); }
    // Modular char, signed.
    void mc(std::int64_t v) {
        const bool neg = v < 0;
        std::uint64_t m = neg ? std::uint64_t(-v) : std::uint64_t(v);
        while (m >= 0x40) {
            rc(unsigned(m & 0x7F) | 0x80);
            m >>= 7;
        }
        rc(unsigned(m) | (neg ? 0x40 : 0));
    }
    // Modular char, unsigned: the last byte keeps bit 6 clear, so that a signed reading gives
    // the same value.
    void umc(std::uint64_t v) { mc(std::int64_t(v)); }
    // Modular short.
    void ms(std::uint32_t v) {
        while (v >= 0x8000) {
            rs(std::uint16_t((v & 0x7FFF) | 0x8000));
            v >>= 15;
        }
        rs(std::uint16_t(v));
    }
    void patchRl(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + std::size_t(i)] = static_cast<Byte>(v >> (8 * i));
    }
};

// The bytes of a string, as the CRC takes them.
inline std::span<const unsigned char> byteSpan(const std::string& s, std::size_t from, std::size_t n) {
    return {reinterpret_cast<const unsigned char*>(s.data()) + from, n};
}

}  // namespace kit
