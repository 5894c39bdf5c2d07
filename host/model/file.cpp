// Model files: the three areas of a model, byte for byte, behind a short header and followed by
// a checksum; written to a temporary name and renamed when complete.
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "host/endian.h"
#include "host/files.h"
#include "host/model/model.h"

namespace host::model {

namespace {

constexpr char kMagic[8] = {'V', 'L', 'K', 'M', 'O', 'D', 'E', 'L'};
constexpr std::uint32_t kVersion = 1;
// Version 1 + n holds the first n sections.
constexpr std::uint32_t kLastVersion = kVersion + kSections;
constexpr const char* kSectionNames[kSections] = {"objects", "records", "blocks"};
constexpr std::size_t kHead = 40;
constexpr std::size_t kSum = 8;

constexpr std::uint64_t kFnvBasis = 0xcbf29ce484222325ull;

std::uint64_t fnv1a(std::span<const unsigned char> b, std::uint64_t h = kFnvBasis) noexcept {
    for (unsigned char c : b) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

using Head = std::array<unsigned char, kHead>;

Head head_of(const Model& m, std::uint32_t version) noexcept {
    Head h{};
    std::memcpy(h.data(), kMagic, 8);
    store_be32(&h[8], version);
    store_be64(&h[16], m.ges.size());
    store_be64(&h[24], m.indexe.size());
    store_be64(&h[32], m.data.size());
    return h;
}

// The bytes of a model file before its checksum: the header, then the three areas as held.
std::array<std::span<const unsigned char>, 4> parts_of(const Model& m, const Head& h) noexcept {
    const auto bytes = [](const std::vector<Word>& area) {
        return std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(area.data()),
                                              area.size() * sizeof(Word));
    };
    return {std::span<const unsigned char>(h), bytes(m.ges), bytes(m.indexe), bytes(m.data)};
}

SectionHooks& hooks(Section s) noexcept {
    static std::array<SectionHooks, kSections> h;
    return h[static_cast<std::size_t>(s)];
}

// The sections of a model file up to the last one not empty, each as its byte count and its
// bytes, and the version that holds them.
std::vector<unsigned char> sections_of(const Model& m, std::uint32_t* version) {
    std::array<std::vector<unsigned char>, kSections> kept;
    std::size_t used = 0;
    for (std::size_t i = 0; i < kSections; ++i) {
        const SectionHooks& h = hooks(static_cast<Section>(i));
        kept[i] = h.save ? h.save(m) : m.kept[i];
        if (!kept[i].empty()) used = i + 1;
    }
    *version = kVersion + static_cast<std::uint32_t>(used);
    std::vector<unsigned char> out;
    for (std::size_t i = 0; i < used; ++i) {
        const std::size_t at = out.size();
        out.resize(at + 8);
        store_be64(&out[at], kept[i].size());
        out.insert(out.end(), kept[i].begin(), kept[i].end());
    }
    return out;
}

}  // namespace

void set_section_hooks(Section s, SectionHooks h) { hooks(s) = std::move(h); }
const SectionHooks& section_hooks(Section s) noexcept { return hooks(s); }

void placing(int slot, const Model* m) {
    for (std::size_t i = 0; i < kSections; ++i)
        if (const auto& placed = hooks(static_cast<Section>(i)).placed) placed(slot, m);
}

void cutting(const Model& m, int elements) {
    for (std::size_t i = 0; i < kSections; ++i)
        if (const auto& cut = hooks(static_cast<Section>(i)).cut) cut(m, elements);
}

std::vector<unsigned char> image(const Model& m) {
    std::uint32_t version = kVersion;
    const std::vector<unsigned char> sections = sections_of(m, &version);
    const Head h = head_of(m, version);
    std::vector<unsigned char> out;
    out.reserve(kHead + (m.ges.size() + m.indexe.size() + m.data.size()) * sizeof(Word) + sections.size() + kSum);
    for (const auto part : parts_of(m, h)) out.insert(out.end(), part.begin(), part.end());
    out.insert(out.end(), sections.begin(), sections.end());
    out.resize(out.size() + kSum);
    seal(out);
    return out;
}

void seal(std::vector<unsigned char>& b) {
    if (b.size() < kHead + kSum) return;
    const std::size_t end = b.size() - kSum;
    store_be64(&b[end], fnv1a({b.data(), end}));
}

std::unique_ptr<Model> read_image(std::span<const unsigned char> b, std::string* why) {
    const auto fail = [why](std::string s) {
        if (why) *why = std::move(s);
        return nullptr;
    };
    if (b.size() < kHead + kSum) return fail("shorter than a model file header");
    if (std::memcmp(b.data(), kMagic, 8) != 0) return fail("not a model file");
    const std::uint32_t version = load_be32(&b[8]);
    if (version < kVersion || version > kLastVersion || load_be32(&b[12]) != 0) return fail("unknown format version");
    const std::uint64_t n[3] = {load_be64(&b[16]), load_be64(&b[24]), load_be64(&b[32])};
    // The counts must account for the file's bytes exactly; checked before anything is allocated.
    const std::uint64_t room = (b.size() - kHead - kSum);
    if (version == kVersion && room % sizeof(Word) != 0) return fail("truncated or extended");
    const std::uint64_t words = room / sizeof(Word);
    if (n[0] > words || n[1] > words - n[0] || n[2] > words - n[0] - n[1] ||
        (version == kVersion && n[2] != words - n[0] - n[1]))
        return fail("word counts do not match the file size");
    const std::uint64_t area_bytes = (n[0] + n[1] + n[2]) * sizeof(Word);
    // Each section's count within what is left; the last one not empty and ending at the checksum.
    std::span<const unsigned char> kept[kSections];
    std::uint64_t at = kHead + area_bytes;
    const std::uint64_t end_of_sections = kHead + room;
    for (std::uint32_t i = 0; i < version - kVersion; ++i) {
        if (end_of_sections - at < 8) return fail("truncated or extended");
        const std::uint64_t count = load_be64(&b[at]);
        at += 8;
        if (count > end_of_sections - at) return fail("truncated or extended");
        kept[i] = b.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(count));
        at += count;
    }
    if (at != end_of_sections || (version > kVersion && kept[version - kVersion - 1].empty()))
        return fail("truncated or extended");
    const std::size_t end = b.size() - kSum;
    if (load_be64(&b[end]) != fnv1a(b.first(end))) return fail("checksum mismatch");
    auto m = std::make_unique<Model>();
    const unsigned char* p = b.data() + kHead;
    std::vector<Word>* areas[3] = {&m->ges, &m->indexe, &m->data};
    for (int i = 0; i < 3; ++i) {
        areas[i]->resize(static_cast<std::size_t>(n[i]));
        if (n[i]) std::memcpy(areas[i]->data(), p, static_cast<std::size_t>(n[i]) * sizeof(Word));
        p += n[i] * sizeof(Word);
    }
    if (std::string bad = check(*m); !bad.empty()) return fail(bad);
    for (std::size_t i = 0; i < kSections; ++i) {
        if (kept[i].empty()) continue;
        if (const auto& check_kept = hooks(static_cast<Section>(i)).check)
            if (std::string bad = check_kept(*m, kept[i]); !bad.empty())
                return fail(std::string(kSectionNames[i]) + ": " + bad);
        m->kept[i].assign(kept[i].begin(), kept[i].end());
    }
    return m;
}

std::unique_ptr<Model> read_file(const std::string& path, std::string* why) {
    std::string bytes;
    // No model file is larger than one of a model filled to the largest capacity.
    constexpr std::size_t kLargest =
        kHead + (kGesWords + kDefaultIndexEntries + kDefaultDataWords) * sizeof(Word) + kSum + (std::size_t{1} << 30);
    if (!host::read_regular_file(path.c_str(), bytes, why, kLargest)) return nullptr;
    return read_image(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), why);
}

std::string write_all(int fd, std::span<const unsigned char> b) {
    std::size_t done = 0;
    while (done < b.size()) {
        const ssize_t w = ::write(fd, b.data() + done, b.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return w < 0 ? std::strerror(errno) : "nothing written";
        done += static_cast<std::size_t>(w);
    }
    return {};
}

std::string replace_file(const std::string& path, bool replace, const std::function<std::string(int)>& write) {
    std::string tmp = path + ".XXXXXX";
    const int fd = mkstemp(tmp.data());
    if (fd < 0) return std::strerror(errno);
    ::fchmod(fd, 0644);
    if (std::string e = write(fd); !e.empty()) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return e;
    }
    const bool synced = ::fsync(fd) == 0;
    const int sync_errno = errno;
    if (::close(fd) != 0 || !synced) {
        const std::string why = std::strerror(synced ? errno : sync_errno);
        ::unlink(tmp.c_str());
        return why;
    }
    // Without leave to replace, the link fails on a file that is there, even one made meanwhile.
    const bool placed = replace ? std::rename(tmp.c_str(), path.c_str()) == 0 : ::link(tmp.c_str(), path.c_str()) == 0;
    if (!placed) {
        const std::string why = errno == EEXIST ? kExistsReason : std::strerror(errno);
        ::unlink(tmp.c_str());
        return why;
    }
    if (!replace) ::unlink(tmp.c_str());
    return {};
}

std::string write_file(const Model& m, const std::string& path) {
    return replace_file(path, true, [&m](int fd) {
        // The areas go out as they are held, the checksum taken on the way, without an image of
        // the whole file in memory.
        std::uint32_t version = kVersion;
        const std::vector<unsigned char> sections = sections_of(m, &version);
        const Head h = head_of(m, version);
        std::uint64_t sum = kFnvBasis;
        for (const auto part : parts_of(m, h)) {
            sum = fnv1a(part, sum);
            if (std::string e = write_all(fd, part); !e.empty()) return e;
        }
        sum = fnv1a(sections, sum);
        if (std::string e = write_all(fd, sections); !e.empty()) return e;
        std::array<unsigned char, kSum> tail{};
        store_be64(tail.data(), sum);
        return write_all(fd, tail);
    });
}

}  // namespace host::model
