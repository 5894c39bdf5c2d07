#pragma once
// The bit stream of DWG sections and objects: values packed most significant bit first, with
// the format's short encodings of common values, and the CRC that guards each part.
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "kit/records.h"

namespace kit {

// CRC-16 (reflected polynomial 0x8005, no final xor) from a seed.
std::uint16_t crc16(std::span<const unsigned char> bytes, std::uint16_t seed = 0xC0C1);

class BitWriter {
  public:
    // r2000 selects the release 2000 forms of thickness and extrusion.
    explicit BitWriter(bool r2000 = true) : r2000_(r2000) {}

    // Starts again, keeping the room: only the bytes written are zeroed for the next stream.
    void clear() {
        if (!buf_.empty()) std::memset(buf_.data(), 0, std::min(buf_.size(), (pos_ + 7) / 8 + 8));
        pos_ = 0;
    }
    std::size_t bitPos() const { return pos_; }
    // The bytes written, the last one filled with zero bits.
    std::span<const unsigned char> bytes() const { return {buf_.data(), (pos_ + 7) / 8}; }

    // The low n bits of v (1 <= n <= 57), first bit first. They go into the eight bytes from the
    // current one at once: the buffer is kept zeroed past what is written, with bytes to spare.
    void bits(std::uint64_t v, int n) {
        const std::size_t at = pos_ >> 3;
        if (buf_.size() < at + 9) grow(at + 9);
        const int off = int(pos_ & 7);
        const std::uint64_t word = (v & ((std::uint64_t(1) << n) - 1)) << (64 - n - off);
        std::uint64_t cur;
        std::memcpy(&cur, buf_.data() + at, 8);
        cur |= __builtin_bswap64(word);
        std::memcpy(buf_.data() + at, &cur, 8);
        pos_ += std::size_t(n);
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
    // Whether a real written since the writer was made was not finite (no reader takes one).
    bool nonFinite() const { return nonFinite_; }
    // Whether a text written was longer than its count can say (it was left out).
    bool tooLong() const { return tooLong_; }
    // Overwrites 32 bits at a bit position already written (a raw long, as rl writes it).
    void patchRl(std::size_t at, std::uint32_t v);

  private:
    static std::uint64_t swap16(std::uint16_t v) { return std::uint64_t((v >> 8) | ((v & 0xFF) << 8)); }
    static std::uint64_t swap32(std::uint32_t v) { return __builtin_bswap32(v); }
    void grow(std::size_t need) { buf_.resize(std::max(need, buf_.size() * 2), 0); }
    std::vector<unsigned char> buf_;
    std::size_t pos_ = 0;
    bool r2000_;
    bool nonFinite_ = false;
    bool tooLong_ = false;
    void see(std::uint64_t u) { nonFinite_ |= (u & 0x7FF0000000000000ull) == 0x7FF0000000000000ull; }
};

// Byte-wise output of the file frame, little-endian.
struct ByteWriter {
    std::vector<unsigned char>& out;
    void raw(const void* p, std::size_t n) {
        auto c = static_cast<const unsigned char*>(p);
        out.insert(out.end(), c, c + n);
    }
    void rc(unsigned v) { out.push_back(static_cast<unsigned char>(v)); }
    void rs(std::uint16_t v) { rc(v & 0xFF), rc(v >> 8); }
    void rsBe(std::uint16_t v) { rc(v >> 8), rc(v & 0xFF); }
    void rl(std::uint32_t v) { rs(std::uint16_t(v)), rs(std::uint16_t(v >> 16)); }
    void rd(double v) { raw(&v, 8); }
    void bytes(std::span<const unsigned char> b) { out.insert(out.end(), b.begin(), b.end()); }
    void mc(std::int64_t v);   // modular char, signed
    void umc(std::uint64_t v); // modular char, unsigned (read alike by signed readers)
    void ms(std::uint32_t v);  // modular short
    void patchRl(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + std::size_t(i)] = static_cast<unsigned char>(v >> (8 * i));
    }
};

}  // namespace kit
