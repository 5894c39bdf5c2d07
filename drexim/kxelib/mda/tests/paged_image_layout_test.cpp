#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "kxelib/mda/mda_int.h"
#include "gtest/gtest.h"

namespace {
// A block of `size` bytes whose data words are each zero with the given chance, the others
// random and non-zero in any of their bytes.
std::vector<unsigned char> RandomBlock(std::uint32_t size, double zeros, std::mt19937_64& random) {
    std::vector<unsigned char> bytes(size, 0);
    MDA_MBLOCK head{};
    head.size = size;
    std::memcpy(head.magic, kMdaMagic, sizeof head.magic);
    head.type = MDA_MBLOCK_PLAIN;
    std::memcpy(bytes.data(), &head, kMBlockHdr);
    std::bernoulli_distribution zero(zeros);
    const std::size_t words = (size - kMBlockHdr) / 8;
    for (std::size_t i = 0; i < words; ++i) {
        if (zero(random)) continue;
        std::uint64_t v = random();
        if (const int keep = static_cast<int>(random() % 4); keep != 0)
            v >>= 8 * (8 - 2 * keep);  // a few bytes set only
        if (v == 0) v = 1;
        std::memcpy(bytes.data() + kMBlockHdr + 8 * i, &v, 8);
    }
    for (std::size_t b = kMBlockHdr + 8 * words; b < size; ++b)
        bytes[b] = static_cast<unsigned char>(random());
    return bytes;
}

// The image as the paging file stores it: the header, a bit per data word (low bit first) set
// for the words that are not zero, those words in order, then the bytes after the last word.
std::vector<unsigned char> ImageOf(const std::vector<unsigned char>& block) {
    const std::size_t words = (block.size() - kMBlockHdr) / 8;
    std::vector<unsigned char> image(block.begin(), block.begin() + kMBlockHdr);
    std::vector<unsigned char> map((words + 7) / 8, 0), kept;
    for (std::size_t i = 0; i < words; ++i) {
        const unsigned char* w = block.data() + kMBlockHdr + 8 * i;
        std::uint64_t v;
        std::memcpy(&v, w, 8);
        if (v == 0) continue;
        map[i / 8] = static_cast<unsigned char>(map[i / 8] | (1u << (i % 8)));
        kept.insert(kept.end(), w, w + 8);
    }
    image.insert(image.end(), map.begin(), map.end());
    image.insert(image.end(), kept.begin(), kept.end());
    image.insert(image.end(), block.begin() + kMBlockHdr + 8 * words, block.end());
    return image;
}
}  // namespace

// Sizes on both sides of a run of eight words and of eight map bytes, sparse and dense: each
// image is the stated layout byte for byte, takes its whole length, and reads back as its block.
TEST(PagedImageLayout, EachImageIsTheBlockLaidOutWordByWord) {
    const std::uint32_t sizes[] = {32,  33,  40,  88,  95,  96,  97,  103, 104, 105,
                                   543, 544, 551, 552, 560, 608, 808, 1056, 1061, 4128};
    const double zeros[] = {0.0, 0.3, 0.9, 1.0};
    std::mt19937_64 random(20270101);
    for (const std::uint32_t size : sizes) {
        for (const double z : zeros) {
            for (int round = 0; round < 4; ++round) {
                SCOPED_TRACE(testing::Message() << size << " bytes, zeros " << z << ", " << round);
                const std::vector<unsigned char> block = RandomBlock(size, z, random);
                const std::vector<unsigned char> expected = ImageOf(block);
                std::vector<unsigned char> image(size + size / 64 + 16, 0xee);
                const auto length = static_cast<std::size_t>(
                    mda__PackBlock(reinterpret_cast<const MDA_MBLOCK*>(block.data()),
                                   image.data()) -
                    image.data());
                ASSERT_EQ(length, expected.size());
                EXPECT_TRUE(std::equal(expected.begin(), expected.end(), image.begin()));
                EXPECT_EQ(mda__PackedLength(image.data(), image.size()), length);
                EXPECT_EQ(mda__PackedLength(image.data(), length - 1), 0u);
                std::vector<unsigned char> back(size, 0xcc);
                mda__UnpackBlock(image.data(), reinterpret_cast<MDA_MBLOCK*>(back.data()));
                EXPECT_EQ(back, block);
            }
        }
    }
}

// Every count of words up to eighteen map bytes, each with and without bytes after the words,
// and words that are zero in one half only: packed into a buffer of exactly the room the store
// gives an image (its block, a map byte per 64 bytes and one, and 8 bytes of slack) and read
// back into a block of exactly its size, so that a sanitizer build sees any access past either.
// A map bit past the last word is refused.
TEST(PagedImageLayout, EveryMapLengthPacksWithinTheStoresRoom) {
    std::mt19937_64 random(20270102);
    const std::uint64_t halves[] = {0x00000000ffffffffu, 0xffffffff00000000u,
                                    0x8000000000000000u, 0x0000000100000000u, 1u};
    for (std::size_t words = 0; words <= 8 * 18; ++words) {
        for (const std::size_t tail : {0, 1, 7}) {
            const auto size = static_cast<std::uint32_t>(kMBlockHdr + 8 * words + tail);
            for (int pattern = 0; pattern < 3; ++pattern) {
                SCOPED_TRACE(testing::Message() << words << " words, " << tail << " after them, "
                                                << "pattern " << pattern);
                std::vector<unsigned char> block = RandomBlock(size, pattern == 0 ? 1.0 : 0.5,
                                                               random);
                if (pattern == 2) {
                    for (std::size_t i = 0; i < words; ++i) {
                        const std::uint64_t v = i % 3 == 0 ? 0 : halves[random() % 5];
                        std::memcpy(block.data() + kMBlockHdr + 8 * i, &v, 8);
                    }
                }
                const std::vector<unsigned char> expected = ImageOf(block);
                const std::size_t room = size + size / 64 + 1 + 8;
                auto image = std::make_unique<unsigned char[]>(room);
                const auto length = static_cast<std::size_t>(
                    mda__PackBlock(reinterpret_cast<const MDA_MBLOCK*>(block.data()),
                                   image.get()) -
                    image.get());
                ASSERT_EQ(length, expected.size());
                EXPECT_TRUE(std::equal(expected.begin(), expected.end(), image.get()));

                auto exact = std::make_unique<unsigned char[]>(length);
                std::memcpy(exact.get(), image.get(), length);
                ASSERT_EQ(mda__PackedLength(exact.get(), length), length);
                auto back = std::make_unique<unsigned char[]>(size);
                mda__UnpackBlock(exact.get(), reinterpret_cast<MDA_MBLOCK*>(back.get()));
                EXPECT_TRUE(std::equal(block.begin(), block.end(), back.get()));

                if (words % 8 != 0) {
                    exact[kMBlockHdr + words / 8] |= static_cast<unsigned char>(1u << (words % 8));
                    EXPECT_EQ(mda__PackedLength(exact.get(), length), 0u);
                }
            }
        }
    }
}
