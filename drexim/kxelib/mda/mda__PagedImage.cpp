#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Set bits of each byte value: the processors the build aims at may lack a population count.
constexpr auto kBitsOf = [] {
    std::array<unsigned char, 256> bits{};
    for (unsigned v = 0; v < 256; ++v) bits[v] = static_cast<unsigned char>(std::popcount(v));
    return bits;
}();

// For each map byte, the place of each of its eight words among the words kept: a zero word's
// place is the next kept word's, which overwrites it.
constexpr auto kPlaceOf = [] {
    std::array<std::array<unsigned char, 8>, 256> places{};
    for (unsigned v = 0; v < 256; ++v) {
        unsigned kept = 0;
        for (unsigned j = 0; j < 8; ++j) {
            places[v][j] = static_cast<unsigned char>(kept);
            kept += (v >> j) & 1u;
        }
    }
    return places;
}();

#if defined(__SSE2__)
// Bits 0 and 1 set for the zero words of the two in `x`.
inline unsigned mda__ZeroPair(__m128i x) {
    const __m128i halves = _mm_cmpeq_epi32(x, _mm_setzero_si128());
    const __m128i whole = _mm_and_si128(halves, _mm_shuffle_epi32(halves, _MM_SHUFFLE(2, 3, 0, 1)));
    return static_cast<unsigned>(_mm_movemask_pd(_mm_castsi128_pd(whole)));
}
#endif

inline std::uint64_t mda__Word(const unsigned char* at) {
    std::uint64_t v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// Stores a word where the image has got to, and moves on past it unless it is zero.
inline unsigned char* mda__PutWord(unsigned char* at, std::uint64_t v, unsigned j, unsigned& bits) {
    std::memcpy(at, &v, kWord);
    const unsigned kept = v != 0;
    bits |= kept << j;
    return at + kept * kWord;
}
}  // namespace

unsigned char* mda__PackBlock(const MDA_MBLOCK* block, unsigned char* out) {
    const Layout l = mda__Layout(block->size);
    const unsigned char* data = reinterpret_cast<const unsigned char*>(block) + kMBlockHdr;
    std::memcpy(out, block, kMBlockHdr);
    unsigned char* map = out + kMBlockHdr;
    unsigned char* at = map + l.map;
    // Every word is stored and a zero one overwritten by the next: no branch on the data but
    // whether a run of eight words is zero whole, as most are.
    const std::size_t runs = l.words / 8;
    const unsigned char* from = data;
    for (std::size_t r = 0; r < runs; ++r, from += 8 * kWord) {
#if defined(__SSE2__)
        const auto* run = reinterpret_cast<const __m128i*>(from);
        const __m128i a = _mm_loadu_si128(run), b = _mm_loadu_si128(run + 1),
                      c = _mm_loadu_si128(run + 2), d = _mm_loadu_si128(run + 3);
        const __m128i any = _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xffff) {
            map[r] = 0;
            continue;
        }
        const unsigned zeros = mda__ZeroPair(a) | mda__ZeroPair(b) << 2 | mda__ZeroPair(c) << 4 |
                               mda__ZeroPair(d) << 6;
        const unsigned bits = ~zeros & 0xffu;
#else
        unsigned bits = 0;
        for (unsigned j = 0; j < 8; ++j) bits |= unsigned{mda__Word(from + j * kWord) != 0} << j;
        if (bits == 0) {
            map[r] = 0;
            continue;
        }
#endif
        // Each word goes to its place, in order, so that a kept word overwrites the zero ones
        // before it.
        const unsigned char* place = kPlaceOf[bits].data();
#pragma GCC unroll 8
        for (unsigned j = 0; j < 8; ++j)
            std::memcpy(at + place[j] * kWord, from + j * kWord, kWord);
        at += kBitsOf[bits] * kWord;
        map[r] = static_cast<unsigned char>(bits);
    }
    if (const std::size_t n = l.words % 8; n != 0) {
        unsigned bits = 0;
        for (unsigned j = 0; j < n; ++j) at = mda__PutWord(at, mda__Word(from + j * kWord), j, bits);
        map[runs] = static_cast<unsigned char>(bits);
    }
    std::memcpy(at, data + l.words * kWord, l.tail);
    return at + l.tail;
}

std::size_t mda__PackedLength(const unsigned char* image, std::size_t available) {
    if (available < kMBlockHdr) return 0;
    MDA_MBLOCK head;
    std::memcpy(&head, image, kMBlockHdr);
    if (head.size < kMBlockHdr || head.size > static_cast<std::uint32_t>(INT32_MAX)) return 0;
    const Layout l = mda__Layout(head.size);
    if (available - kMBlockHdr < l.map) return 0;
    const unsigned char* map = image + kMBlockHdr;
    std::size_t kept = 0;
    std::size_t b = 0;
    // Eight map bytes at a time, their bits summed within the word.
    for (; b + 8 <= l.map; b += 8) {
        std::uint64_t x;
        std::memcpy(&x, map + b, sizeof x);
        x -= (x >> 1) & 0x5555555555555555u;
        x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
        x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fu;
        kept += static_cast<std::size_t>((x * 0x0101010101010101u) >> 56);
    }
    for (; b < l.map; ++b) kept += kBitsOf[map[b]];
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
    std::size_t b = 0;
    // Eight map bytes at a time, bit k of the word standing for word k: a long block's map is
    // mostly zero bytes.
    for (; std::endian::native == std::endian::little && b + 8 <= l.map; b += 8) {
        std::uint64_t bits;
        std::memcpy(&bits, map + b, sizeof bits);
        for (; bits != 0; bits &= bits - 1) {
            std::memcpy(data + (8 * b + static_cast<unsigned>(std::countr_zero(bits))) * kWord,
                        from, kWord);
            from += kWord;
        }
    }
    for (; b < l.map; ++b) {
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
