#pragma once
// Byte images that the host keeps in its files beside a model's words: big-endian 32- and 64-bit
// numbers and texts as a count and their bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct ByteWriter {
    std::vector<unsigned char> out;
    void u32(std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>(v >> s));
    }
    void u64(std::uint64_t v) {
        u32(static_cast<std::uint32_t>(v >> 32));
        u32(static_cast<std::uint32_t>(v));
    }
    void f64(double d) {
        std::uint64_t bits;
        std::memcpy(&bits, &d, 8);
        u64(bits);
    }
    void text(std::string_view s) {
        u32(static_cast<std::uint32_t>(s.size()));
        out.insert(out.end(), s.begin(), s.end());
    }
};

// Reads what the image holds and nothing past it: every count is checked against the bytes left
// before anything is made of that size. Once bad, every read gives 0 or "".
struct ByteReader {
    std::span<const unsigned char> in;
    std::size_t at = 0;
    bool bad = false;
    std::size_t left() const { return in.size() - at; }
    std::uint32_t u32() {
        if (bad || left() < 4) {
            bad = true;
            return 0;
        }
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | in[at++];
        return v;
    }
    std::uint64_t u64() {
        const std::uint64_t hi = u32();
        return (hi << 32) | u32();
    }
    double f64() {
        const std::uint64_t bits = u64();
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }
    // A count of items of at least `least` bytes each.
    std::uint32_t count(std::size_t least) {
        const std::uint32_t n = u32();
        if (bad || n > left() / least) {
            bad = true;
            return 0;
        }
        return n;
    }
    std::string text(std::size_t room) {
        const std::uint32_t n = u32();
        if (bad || n > left() || n > room) {
            bad = true;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(in.data() + at), n);
        at += n;
        return s;
    }
};

}  // namespace host
