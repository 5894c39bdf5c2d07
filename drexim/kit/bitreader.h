#pragma once
// Reading the bit stream of DWG sections and objects: the counterpart of bitwriter.h. Every read
// stays inside the bytes it was given; one that would pass their end gives 0 (or an empty text)
// and marks the reader failed, so that a damaged object is found out once, after its fields.
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "kit/records.h"

namespace kit {

class BitReader {
  public:
    BitReader() = default;
    // The stream of the bytes, from bit `from` to bit `end` (at most the bytes' own end).
    BitReader(std::span<const unsigned char> bytes, std::size_t from = 0, std::size_t end = ~std::size_t(0))
        : p_(bytes.data()), bytes_(bytes.size()), pos_(from), end_(std::min(end, bytes.size() * 8)) {
        if (pos_ > end_) fail();
    }
    bool r2000 = true;  // the release 2000 forms of thickness and extrusion

    std::size_t bitPos() const { return pos_; }
    std::size_t bitEnd() const { return end_; }
    std::size_t left() const { return end_ - pos_; }
    bool failed() const { return failed_; }
    void fail() {
        failed_ = true;
        pos_ = end_;
    }
    // Moves to a bit position inside the stream.
    void seek(std::size_t bit) {
        if (bit > end_) return fail();
        pos_ = bit;
    }
    // The stream ends at that bit (the start of an object's handles).
    void limit(std::size_t bit) {
        if (bit < end_) end_ = bit;
        if (pos_ > end_) fail();
    }

    // The next n bits (1 <= n <= 57), first bit highest.
    std::uint64_t bits(int n) {
        if (std::size_t(n) > end_ - pos_) {
            fail();
            return 0;
        }
        const std::size_t byte = pos_ >> 3;
        std::uint64_t word = 0;
        if (byte + 8 <= bytes_) {
            std::memcpy(&word, p_ + byte, 8);
            word = __builtin_bswap64(word);
        } else {
            for (std::size_t i = 0; i < 8; ++i)
                word = (word << 8) | (byte + i < bytes_ ? p_[byte + i] : 0);
        }
        const int off = int(pos_ & 7);
        pos_ += std::size_t(n);
        return (word << off) >> (64 - n);
    }
    bool b() { return bits(1) != 0; }
    unsigned bb() { return unsigned(bits(2)); }
    unsigned rc() { return unsigned(bits(8)); }
    std::uint16_t rs() {
        const auto v = std::uint16_t(bits(16));
        return std::uint16_t((v >> 8) | (v << 8));
    }
    std::uint32_t rl() { return __builtin_bswap32(std::uint32_t(bits(32))); }
    double rd() {
        const std::uint64_t lo = rl(), hi = rl();
        return std::bit_cast<double>(lo | (hi << 32));
    }
    AdPoint rd2() {
        const double x = rd();
        return {x, rd(), 0};
    }
    AdPoint rd3() {
        const double x = rd(), y = rd();
        return {x, y, rd()};
    }
    std::int16_t bs() {
        switch (bb()) {
            case 0: return std::int16_t(rs());
            case 1: return std::int16_t(rc());
            case 2: return 0;
            default: return 256;
        }
    }
    std::int32_t bl() {
        switch (bb()) {
            case 0: return std::int32_t(rl());
            case 1: return std::int32_t(rc());
            case 2: return 0;
            default:
                fail();  // no such form
                return 0;
        }
    }
    double bd() {
        switch (bb()) {
            case 0: return rd();
            case 1: return 1.0;
            case 2: return 0.0;
            default:
                fail();
                return 0;
        }
    }
    AdPoint bd2() {
        const double x = bd();
        return {x, bd(), 0};
    }
    AdPoint bd3() {
        const double x = bd(), y = bd();
        return {x, y, bd()};
    }
    double dd(double dflt) {
        const std::uint64_t d = std::bit_cast<std::uint64_t>(dflt);
        switch (bb()) {
            case 0: return dflt;
            case 1: return std::bit_cast<double>((d & 0xFFFFFFFF00000000ull) | rl());
            case 2: {
                const std::uint64_t b4 = rc(), b5 = rc();
                const std::uint64_t low = rl();
                return std::bit_cast<double>((d & 0xFFFF000000000000ull) | (b5 << 40) | (b4 << 32) | low);
            }
            default: return rd();
        }
    }
    double bt() {
        if (r2000 && b()) return 0;
        return bd();
    }
    AdPoint be() {
        if (r2000 && b()) return {0, 0, 1};
        return bd3();
    }
    // A text: its count, then its bytes, which must all be there.
    std::string_view tv() {
        const std::size_t n = std::uint16_t(bs());
        if (n == 0 || failed_) return {};
        if (n * 8 > end_ - pos_) {
            fail();
            return {};
        }
        if ((pos_ & 7) == 0) {
            std::string_view s(reinterpret_cast<const char*>(p_) + (pos_ >> 3), n);
            pos_ += n * 8;
            return s;
        }
        text_.resize(n);
        for (std::size_t i = 0; i < n; ++i) text_[i] = char(rc());
        return {text_.data(), n};
    }
    // A handle reference: code and value (at most eight bytes of it).
    std::uint64_t h(unsigned& code) {
        const unsigned first = rc();
        code = first >> 4;
        const unsigned n = first & 15;
        if (n > 8) {
            fail();
            return 0;
        }
        std::uint64_t v = 0;
        for (unsigned i = 0; i < n; ++i) v = (v << 8) | rc();
        return v;
    }
    // A reference resolved against the handle of the object that holds it.
    std::uint64_t ref(std::uint64_t self) {
        unsigned code = 0;
        const std::uint64_t v = h(code);
        switch (code) {
            case 6: return self + 1;
            case 8: return self - 1;
            case 0xA: return self + v;
            case 0xC: return self - v;
            default: return v;
        }
    }

  private:
    const unsigned char* p_ = nullptr;
    std::size_t bytes_ = 0;
    std::size_t pos_ = 0, end_ = 0;
    bool failed_ = false;
    std::string text_;  // a text that does not start on a byte
};

}  // namespace kit
