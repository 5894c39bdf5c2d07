// The DWG bit stream and its CRC.
#include "kit/bitwriter.h"

#include <array>
#include <bit>

namespace kit {
namespace {

constexpr std::array<std::uint16_t, 256> makeCrcTable() {
    std::array<std::uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xA001 : c >> 1;
        t[i] = std::uint16_t(c);
    }
    return t;
}
constexpr auto kCrcTable = makeCrcTable();

std::uint64_t rawDouble(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

}  // namespace

std::uint16_t crc16(std::span<const unsigned char> bytes, std::uint16_t seed) {
    unsigned crc = seed;
    for (unsigned char b : bytes) crc = (crc >> 8) ^ kCrcTable[(crc ^ b) & 0xFF];
    return std::uint16_t(crc);
}

void BitWriter::bits(std::uint64_t v, int n) {
    // Room for the bits and a spare byte, zeroed, so that bits are or-ed in place.
    const std::size_t need = (pos_ + std::size_t(n) + 7) / 8 + 8;
    if (buf_.size() < need) buf_.resize(std::max(need, buf_.size() * 2), 0);
    while (n > 0) {
        const int free = 8 - int(pos_ & 7);
        const int k = n < free ? n : free;
        const unsigned part = unsigned(v >> (n - k)) & ((1u << k) - 1);
        buf_[pos_ >> 3] |= static_cast<unsigned char>(part << (free - k));
        pos_ += std::size_t(k);
        n -= k;
    }
}

void BitWriter::patchRl(std::size_t at, std::uint32_t v) {
    const std::size_t keep = pos_;
    for (std::size_t i = at; i < at + 32; ++i) buf_[i >> 3] &= static_cast<unsigned char>(~(0x80u >> (i & 7)));
    pos_ = at;
    rl(v);
    pos_ = keep;
}

void BitWriter::rd(double v) {
    const std::uint64_t u = rawDouble(v);
    rl(std::uint32_t(u));
    rl(std::uint32_t(u >> 32));
}

void BitWriter::bs(std::int32_t v) {
    const auto u = std::uint16_t(v);
    if (u == 0)
        bits(2, 2);
    else if (u == 256)
        bits(3, 2);
    else if (u < 256)
        bits(1, 2), rc(u);
    else
        bits(0, 2), rs(u);
}

void BitWriter::bl(std::int32_t v) {
    const auto u = std::uint32_t(v);
    if (u == 0)
        bits(2, 2);
    else if (u < 256)
        bits(1, 2), rc(u);
    else
        bits(0, 2), rl(u);
}

void BitWriter::bd(double v) {
    if (rawDouble(v) == 0)
        bits(2, 2);
    else if (v == 1.0)
        bits(1, 2);
    else
        bits(0, 2), rd(v);
}

void BitWriter::dd(double v, double dflt) {
    const std::uint64_t a = rawDouble(v), d = rawDouble(dflt);
    if (a == d) {
        bits(0, 2);
    } else if ((a >> 32) == (d >> 32)) {
        bits(1, 2);
        for (int i = 0; i < 4; ++i) rc(unsigned(a >> (8 * i)));
    } else if ((a >> 48) == (d >> 48)) {
        bits(2, 2);
        rc(unsigned(a >> 32)), rc(unsigned(a >> 40));
        for (int i = 0; i < 4; ++i) rc(unsigned(a >> (8 * i)));
    } else {
        bits(3, 2);
        rd(v);
    }
}

void BitWriter::bt(double v) {
    if (!r2000_) return bd(v);
    if (rawDouble(v) == 0) return b(true);
    b(false);
    bd(v);
}

void BitWriter::be(const AdPoint& p) {
    if (!r2000_) return bd3(p);
    if (p.x == 0 && p.y == 0 && p.z == 1) return b(true);
    b(false);
    bd3(p);
}

void BitWriter::tv(std::string_view s) {
    const std::size_t n = std::min<std::size_t>(s.size(), 0x7FFF);
    bs(std::int32_t(n));
    for (std::size_t i = 0; i < n; ++i) rc(static_cast<unsigned char>(s[i]));
}

void BitWriter::h(unsigned code, std::uint64_t value) {
    int n = 0;
    for (std::uint64_t v = value; v; v >>= 8) ++n;
    rc((code << 4) | unsigned(n));
    for (int i = n - 1; i >= 0; --i) rc(unsigned(value >> (8 * i)));
}

void ByteWriter::mc(std::int64_t v) {
    const bool neg = v < 0;
    std::uint64_t m = neg ? std::uint64_t(-v) : std::uint64_t(v);
    while (m >= 0x40) {
        rc(unsigned(m & 0x7F) | 0x80);
        m >>= 7;
    }
    rc(unsigned(m) | (neg ? 0x40 : 0));
}

void ByteWriter::umc(std::uint64_t v) {
    // The last byte keeps bit 6 clear, so that a signed reading gives the same value.
    mc(std::int64_t(v));
}

void ByteWriter::ms(std::uint32_t v) {
    while (v >= 0x8000) {
        rs(std::uint16_t((v & 0x7FFF) | 0x8000));
        v >>= 15;
    }
    rs(std::uint16_t(v));
}

}  // namespace kit
