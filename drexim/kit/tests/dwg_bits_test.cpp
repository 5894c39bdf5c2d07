// The DWG bit stream's encodings, byte for byte as the format gives them.
#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "kit/bitwriter.h"
#include "kit/dwgwrite.h"
#include "kit_test_util.h"

namespace dwg_bits {

std::string hex(std::span<const unsigned char> b) {
    static const char* d = "0123456789ABCDEF";
    std::string s;
    for (unsigned char c : b) {
        if (!s.empty()) s += ' ';
        s += d[c >> 4];
        s += d[c & 15];
    }
    return s;
}

TEST(DwgBits, ModularNumbersAndHandles) {
    const struct {
        long long value;
        const char* bytes;
    } mc[] = {{5, "05"}, {-5, "45"}, {0x43, "C3 00"}, {300, "AC 02"}, {-300, "AC 42"}, {0, "00"}};
    for (const auto& c : mc) {
        std::vector<unsigned char> out;
        kit::ByteWriter{out}.mc(c.value);
        EXPECT_EQ(hex(out), c.bytes) << c.value;
    }
    const struct {
        std::uint32_t value;
        const char* bytes;
    } ms[] = {{0x1234, "34 12"}, {0x8000, "00 80 01 00"}, {0x7FFF, "FF 7F"}};
    for (const auto& c : ms) {
        std::vector<unsigned char> out;
        kit::ByteWriter{out}.ms(c.value);
        EXPECT_EQ(hex(out), c.bytes) << c.value;
    }
    const struct {
        unsigned code;
        std::uint64_t value;
        const char* bytes;
    } hs[] = {{5, 0x1F, "51 1F"}, {2, 0x22D, "22 02 2D"}, {4, 0, "40"},
              {3, 0x0102030405060708ull, "38 01 02 03 04 05 06 07 08"}};
    for (const auto& c : hs) {
        kit::BitWriter w;
        w.h(c.code, c.value);
        EXPECT_EQ(hex(w.bytes()), c.bytes) << c.value;
    }
}

// Values after a bit that puts them across byte boundaries, each in its short form (the bytes
// worked out from the format's definitions of the codes).
TEST(DwgBits, ShortFormsAcrossByteBoundaries) {
    const struct {
        const char* what;
        void (*put)(kit::BitWriter&);
        const char* bytes;
    } cases[] = {
        {"BS 0, 256, 255, 1000", [](kit::BitWriter& w) { w.bs(0), w.bs(256), w.bs(255), w.bs(1000); },
         "DB FE 74 01 80"},
        {"BL 0, 7, 70000", [](kit::BitWriter& w) { w.bl(0), w.bl(7), w.bl(70000); },
         "C8 38 E0 22 02 00"},
        {"BD 0, 1, 0.5", [](kit::BitWriter& w) { w.bd(0), w.bd(1), w.bd(0.5); },
         "C8 00 00 00 00 00 01 C0 7E"},
        {"DD equal, low bytes, full", [](kit::BitWriter& w) { w.dd(2, 2), w.dd(2.0000000000000004, 2), w.dd(-1, 2); },
         "88 08 00 00 06 00 00 00 00 00 01 E1 7E"},
        {"DD of bytes 4 and 5", [](kit::BitWriter& w) { w.dd(2.001, 2); }, "C1 80 46 AB D7 49 20"},
        {"thickness 0, extrusion up", [](kit::BitWriter& w) { w.bt(0), w.be({0, 0, 1}); }, "E0"},
        {"text", [](kit::BitWriter& w) { w.tv("AB"); }, "A0 48 28 40"},
    };
    for (const auto& c : cases) {
        kit::BitWriter w;
        w.b(true);
        c.put(w);
        EXPECT_EQ(hex(w.bytes()), c.bytes) << c.what;
    }
}

// Runs of bits of every length from 1 to 57 at every position in a byte and across many words,
// against the same bits set one by one; the bytes asked for midway, and a stream started again
// over a longer one, hold only what was written since.
TEST(DwgBits, BitsOfEveryLengthInALongStream) {
    std::vector<std::pair<std::uint64_t, int>> runs;
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 600; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        runs.push_back({x, 1 + int(x % 57)});
    }
    auto expected = [&](std::size_t count) {
        std::vector<unsigned char> out;
        std::size_t bit = 0;
        for (std::size_t i = 0; i < count; ++i)
            for (int k = runs[i].second - 1; k >= 0; --k, ++bit) {
                if (bit % 8 == 0) out.push_back(0);
                if ((runs[i].first >> k) & 1) out.back() |= static_cast<unsigned char>(0x80 >> (bit % 8));
            }
        return out;
    };
    kit::BitWriter w;
    for (int pass = 0; pass < 2; ++pass) {
        const std::size_t count = pass == 0 ? runs.size() : 45;
        w.clear();
        std::size_t bits = 0;
        for (std::size_t i = 0; i < count; ++i) {
            w.bits(runs[i].first, runs[i].second);
            bits += std::size_t(runs[i].second);
            if (i % 97 == 0) {
                ASSERT_EQ(hex(w.bytes()), hex(expected(i + 1))) << pass << " " << i;
            }
        }
        EXPECT_EQ(w.bitPos(), bits);
        const std::vector<unsigned char> want = expected(count);
        EXPECT_EQ(hex(w.bytes()), hex(want)) << pass;
    }
}

// A raw long patched in place reads as if written so, wherever it lies: at the start, across
// bytes, and as the last bits of the stream when the stream fills its room.
TEST(DwgBits, APatchedRawLongReadsAsWritten) {
    for (std::size_t before : {0, 3, 8, 61, 480, 483, 1000}) {
        for (int after : {0, 5, 40}) {
            kit::BitWriter patched, direct;
            for (kit::BitWriter* w : {&patched, &direct})
                for (std::size_t i = 0; i < before; ++i) w->b(i % 3 == 0);
            const std::size_t at = patched.bitPos();
            patched.rl(0);
            direct.rl(0x89ABCDEF);
            if (after)
                for (kit::BitWriter* w : {&patched, &direct}) w->bits(0x5A5A5A5A5Aull, after);
            patched.patchRl(at, 0x89ABCDEF);
            EXPECT_EQ(hex(patched.bytes()), hex(direct.bytes())) << before << " " << after;
            EXPECT_EQ(patched.bitPos(), direct.bitPos());
        }
    }
}

// The CRC of the format: its table, and the closing empty page of an object map.
TEST(DwgBits, Crc) {
    const unsigned char one[] = {1};
    EXPECT_EQ(kit::crc16(one, 0), 0xC0C1);
    const unsigned char page[] = {0x00, 0x02};
    EXPECT_EQ(kit::crc16(page), 0x01D0);
    // Eight bytes at a time and one at a time agree, for every length up to a few words.
    std::vector<unsigned char> data;
    for (int i = 0; i < 41; ++i) data.push_back(static_cast<unsigned char>(i * 37 + 11));
    for (std::size_t n = 0; n <= data.size(); ++n) {
        unsigned crc = 0xC0C1;
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char b[] = {data[i]};
            crc = kit::crc16(b, std::uint16_t(crc));
        }
        EXPECT_EQ(kit::crc16({data.data(), n}), crc) << n;
    }
}

// The objects' handles and addresses, logged in the order the objects are written, come out in
// handle order with the addresses they were given: rising runs of every length, handles that fall
// back, sizes of one and of several bytes, and a gap between objects.
TEST(DwgBits, TheObjectMapLogGivesItsEntriesInHandleOrder) {
    std::mt19937 random(7);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> written;
    kit::DwgMapLog log;
    std::uint64_t address = 0x61;
    std::uint32_t handle = 1;
    for (int run = 0; run < 300; ++run) {
        const int length = run % 50 == 0 ? 20000 : int(random() % 9) + 1;
        for (int i = 0; i < length; ++i) {
            const auto bytes = std::uint32_t(random() % 3 == 0 ? 20 + random() % 70000 : 20 + random() % 90);
            log.add(handle, address, bytes);
            written.emplace_back(handle, std::uint32_t(address));
            address += bytes + (i == 3 ? 16 : 0);
            handle += std::uint32_t(random() % 4 + 1);
        }
        handle = std::uint32_t(random() % 0xFFFFFF00u) + 1;
    }
    std::sort(written.begin(), written.end());
    std::vector<std::pair<std::uint32_t, std::uint32_t>> given;
    log.inOrder([&](std::uint32_t h, std::uint32_t at) { given.emplace_back(h, at); });
    EXPECT_EQ(log.count(), written.size());
    ASSERT_EQ(given.size(), written.size());
    EXPECT_TRUE(given == written);
}

}  // namespace dwg_bits
