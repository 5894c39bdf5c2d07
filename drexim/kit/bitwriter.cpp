// The DWG bit stream and its CRC.
#include "kit/bitwriter.h"

#include <array>
#include <bit>
#include <cstring>

namespace kit {
namespace {

// The CRC's table, and seven more that take a byte on by one to seven bytes further, so that
// eight bytes are taken at a time.
constexpr std::array<std::array<std::uint16_t, 256>, 8> makeCrcTables() {
    std::array<std::array<std::uint16_t, 256>, 8> t{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xA001 : c >> 1;
        t[0][i] = std::uint16_t(c);
    }
    for (std::size_t k = 1; k < 8; ++k)
        for (unsigned i = 0; i < 256; ++i)
            t[k][i] = std::uint16_t((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
    return t;
}
constexpr auto kCrc = makeCrcTables();

std::uint64_t rawDouble(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

}  // namespace

std::uint16_t crc16(std::span<const unsigned char> bytes, std::uint16_t seed) {
    unsigned crc = seed;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        const unsigned char* b = bytes.data() + i;
        crc ^= unsigned(b[0]) | unsigned(b[1]) << 8;
        crc = kCrc[7][crc & 0xFF] ^ kCrc[6][crc >> 8] ^ kCrc[5][b[2]] ^ kCrc[4][b[3]] ^
              kCrc[3][b[4]] ^ kCrc[2][b[5]] ^ kCrc[1][b[6]] ^ kCrc[0][b[7]];
    }
    for (; i < bytes.size(); ++i) crc = (crc >> 8) ^ kCrc[0][(crc ^ bytes[i]) & 0xFF];
    return std::uint16_t(crc);
}

void BitWriter::patchRl(std::size_t at, std::uint32_t v) {
    // Through the buffer, the word stored first and taken back after: the bits may lie in both.
    settle();
    const std::size_t byte = at >> 3;
    // The eight bytes from the patched one may reach past the word's, when the long was last.
    if (buf_.size() < byte + 8) buf_.resize(byte + 8);
    const int off = int(at & 7);
    std::uint64_t cur;
    std::memcpy(&cur, buf_.data() + byte, 8);
    cur &= ~__builtin_bswap64(std::uint64_t(0xFFFFFFFFu) << (32 - off));
    cur |= __builtin_bswap64(swap32(v) << (32 - off));
    std::memcpy(buf_.data() + byte, &cur, 8);
    std::uint64_t word;
    std::memcpy(&word, buf_.data() + at_, 8);
    acc_ = __builtin_bswap64(word);
}

// Short prefixes are written with what follows them, in one go where the two fit.
void BitWriter::rd(double v) {
    const std::uint64_t u = rawDouble(v);
    see(u);
    bits(swap32(std::uint32_t(u)), 32);
    bits(swap32(std::uint32_t(u >> 32)), 32);
}

void BitWriter::bs(std::int32_t v) {
    const auto u = std::uint16_t(v);
    if (u == 0)
        bits(2, 2);
    else if (u == 256)
        bits(3, 2);
    else if (u < 256)
        bits(0x100 | u, 10);
    else
        bits(swap16(u), 18);
}

void BitWriter::bl(std::int32_t v) {
    const auto u = std::uint32_t(v);
    if (u == 0)
        bits(2, 2);
    else if (u < 256)
        bits(0x100 | u, 10);
    else
        bits(swap32(u), 34);
}

void BitWriter::bd(double v) {
    const std::uint64_t u = rawDouble(v);
    see(u);
    if (u == 0) {
        bits(2, 2);
    } else if (v == 1.0) {
        bits(1, 2);
    } else {
        bits(swap32(std::uint32_t(u)), 34);
        bits(swap32(std::uint32_t(u >> 32)), 32);
    }
}

void BitWriter::dd(double v, double dflt) {
    const std::uint64_t a = rawDouble(v), d = rawDouble(dflt);
    see(a);
    if (a == d) {
        bits(0, 2);
    } else if ((a >> 32) == (d >> 32)) {
        bits((std::uint64_t(1) << 32) | swap32(std::uint32_t(a)), 34);
    } else if ((a >> 48) == (d >> 48)) {
        // Bytes 4 and 5 first, then bytes 0 to 3.
        bits((std::uint64_t(2) << 16) | ((a >> 24) & 0xFF00) | ((a >> 40) & 0xFF), 18);
        bits(swap32(std::uint32_t(a)), 32);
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
    // The count is an unsigned 16-bit number; a longer text is not cut but marked, for the file
    // to be refused.
    const std::size_t n = s.size() > 0xFFFF ? (tooLong_ = true, 0) : s.size();
    bs(std::int32_t(n));
    for (std::size_t i = 0; i < n; ++i) rc(static_cast<unsigned char>(s[i]));
}

void BitWriter::h(unsigned code, std::uint64_t value) {
    if (value >= renumberFrom_ && renumber_) [[unlikely]] {
        const auto it = renumber_->find(value);
        value = it == renumber_->end() ? 0 : it->second;
    }
    const int n = value ? (71 - __builtin_clzll(value)) / 8 : 0;  // bytes of the value
    if (n <= 6) {
        bits((std::uint64_t((code << 4) | unsigned(n)) << (8 * n)) | value, 8 + 8 * n);
        return;
    }
    rc((code << 4) | unsigned(n));
    for (int i = n - 1; i >= 0; --i) rc(unsigned(value >> (8 * i)));
}

}  // namespace kit
