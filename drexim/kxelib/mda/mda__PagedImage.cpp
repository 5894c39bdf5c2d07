#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "kxelib/mda/mda_int.h"

// The zero words of a paged block are left out of its image: the exchange's records are mostly
// zeros (a line's 800 bytes hold some 40 that are not), and at a few million entities the paging
// file's size, in the system's file cache as on disk, is what a run pays for most.
// Packing touches up to 8 bytes past an image: mda__ImageBuffer leaves that room.

namespace {
constexpr std::size_t kWord = 8;
constexpr std::size_t kSlack = kWord;
// Beyond this a buffer grown for one large entity is given back after use.
constexpr std::size_t kKeptImageBuffer = std::size_t{1} << 20;

// Images of ordinary entities are made and read in a fixed buffer: writing an entity out then
// takes no memory, as it took none before its image was packed.
constexpr std::size_t kFixedImage = 4 * kMdaSmallBlock;
alignas(16) unsigned char mda__fixed_image[kFixedImage] MDA_LIBRARY_DATA;
std::vector<unsigned char> mda__image MDA_LIBRARY_DATA;

struct Layout {
    std::size_t words;  // whole words of data
    std::size_t tail;   // bytes after them
    std::size_t map;    // bytes of the word map
};
Layout mda__Layout(std::uint32_t size) {
    const std::size_t data = size - kMBlockHdr;
    return {data / kWord, data % kWord, (data / kWord + 7) / 8};
}
}  // namespace

unsigned char* mda__PackBlock(const MDA_MBLOCK* block, unsigned char* out) {
    const Layout l = mda__Layout(block->size);
    const unsigned char* data = reinterpret_cast<const unsigned char*>(block) + kMBlockHdr;
    std::memcpy(out, block, kMBlockHdr);
    unsigned char* map = out + kMBlockHdr;
    unsigned char* at = map + l.map;
    // Every word is stored and a zero one overwritten by the next: no branch on the data.
    for (std::size_t first = 0; first < l.words; first += 8) {
        const std::size_t n = l.words - first < 8 ? l.words - first : 8;
        if (n == 8) {
            // Most runs of eight words are zero whole.
            std::uint64_t w[8];
            std::memcpy(w, data + first * kWord, sizeof w);
            if ((w[0] | w[1] | w[2] | w[3] | w[4] | w[5] | w[6] | w[7]) == 0) {
                map[first / 8] = 0;
                continue;
            }
        }
        unsigned bits = 0;
        for (std::size_t j = 0; j < n; ++j) {
            std::uint64_t v;
            std::memcpy(&v, data + (first + j) * kWord, kWord);
            std::memcpy(at, &v, kWord);
            const unsigned kept = v != 0;
            bits |= kept << j;
            at += kept * kWord;
        }
        map[first / 8] = static_cast<unsigned char>(bits);
    }
    std::memcpy(at, data + l.words * kWord, l.tail);
    return at + l.tail;
}

namespace {
// Set bits of each byte value: the processors the build aims at may lack a population count.
constexpr auto kBitsOf = [] {
    std::array<unsigned char, 256> bits{};
    for (unsigned v = 0; v < 256; ++v) bits[v] = static_cast<unsigned char>(std::popcount(v));
    return bits;
}();
}  // namespace

std::size_t mda__PackedLength(const unsigned char* image, std::size_t available) {
    if (available < kMBlockHdr) return 0;
    MDA_MBLOCK head;
    std::memcpy(&head, image, kMBlockHdr);
    if (head.size < kMBlockHdr || head.size > static_cast<std::uint32_t>(INT32_MAX)) return 0;
    const Layout l = mda__Layout(head.size);
    if (available - kMBlockHdr < l.map) return 0;
    const unsigned char* map = image + kMBlockHdr;
    std::size_t kept = 0;
    for (std::size_t b = 0; b < l.map; ++b) kept += kBitsOf[map[b]];
    // Bits past the last word would stand for words the block does not have.
    if (l.words % 8 != 0 && (map[l.map - 1] >> (l.words % 8)) != 0) return 0;
    const std::size_t rest = available - kMBlockHdr - l.map;
    if (kept > rest / kWord || rest - kept * kWord < l.tail) return 0;
    return kMBlockHdr + l.map + kept * kWord + l.tail;
}

void mda__UnpackBlock(const unsigned char* image, MDA_MBLOCK* block) {
    std::memcpy(block, image, kMBlockHdr);
    const Layout l = mda__Layout(block->size);
    unsigned char* data = reinterpret_cast<unsigned char*>(block) + kMBlockHdr;
    const unsigned char* map = image + kMBlockHdr;
    const unsigned char* from = map + l.map;
    // The data is cleared whole and the kept words put in place: most words are zero.
    std::memset(data, 0, l.words * kWord);
    for (std::size_t b = 0; b < l.map; ++b) {
        for (unsigned bits = map[b]; bits != 0; bits &= bits - 1) {
            std::memcpy(data + (8 * b + static_cast<unsigned>(std::countr_zero(bits))) * kWord,
                        from, kWord);
            from += kWord;
        }
    }
    std::memcpy(data + l.words * kWord, from, l.tail);
}

unsigned char* mda__ImageBuffer(std::size_t bytes) {
    if (bytes > std::numeric_limits<std::size_t>::max() - kSlack) return nullptr;
    if (bytes + kSlack <= kFixedImage) return mda__fixed_image;
    if (mda__image.size() < bytes + kSlack) {
        try {
            mda__image.resize(bytes + kSlack);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    return mda__image.data();
}

void mda__TrimImageBuffer() {
    if (mda__image.size() > kKeptImageBuffer) std::vector<unsigned char>().swap(mda__image);
}
