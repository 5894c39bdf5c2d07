// Model files: the three areas of a model, byte for byte, behind a short header and followed by
// a checksum; written to a temporary name and renamed when complete.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/endian.h"
#include "host/files.h"
#include "host/model/layout.h"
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

Head head_of(std::size_t ges, std::size_t indexe, std::size_t data, std::uint32_t version) noexcept {
    Head h{};
    std::memcpy(h.data(), kMagic, 8);
    store_be32(&h[8], version);
    store_be64(&h[16], ges);
    store_be64(&h[24], indexe);
    store_be64(&h[32], data);
    return h;
}
Head head_of(const Model& m, std::uint32_t version) noexcept {
    return head_of(m.ges.size(), m.indexe.size(), m.data.size(), version);
}

// The bytes of a model file before its checksum: the header, then the three areas.
std::array<std::span<const unsigned char>, 4> parts_of(std::span<const Word> ges, std::span<const Word> indexe,
                                                       std::span<const Word> data, const Head& h) noexcept {
    const auto bytes = [](std::span<const Word> area) {
        return std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(area.data()), area.size_bytes());
    };
    return {std::span<const unsigned char>(h), bytes(ges), bytes(indexe), bytes(data)};
}
std::array<std::span<const unsigned char>, 4> parts_of(const Model& m, const Head& h) noexcept {
    return parts_of(m.ges, m.indexe, m.data, h);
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

// What a file of a model holds of its areas. Erased elements at the end of the index that were
// numbered after the model was read are left out, with their records when those end the data
// area: their numbers were never in a file, and none is left out that a word of ges or of a record
// kept may name, so that a later reader can give the numbers out again. What other layers keep
// with the model is in forms of their own: beside it, nothing is left out. The model itself keeps
// its numbers.
struct Areas {
    std::vector<Word> ges;
    std::span<const Word> indexe, data;
};

Areas areas_to_write(const Model& m, std::span<const unsigned char> sections) {
    Areas a{m.ges, m.indexe, m.data};
    if (!sections.empty()) return a;
    const auto entry = [&m](int e) { return get_int(m.indexe[static_cast<std::size_t>(e) - 1]); };
    int first = m.elements() + 1;  // the first element left out
    while (first - 1 > std::max(m.read_elements, 0) && entry(first - 1) < 0) --first;
    if (first > m.elements()) return a;
    // A number that something kept names stays, and every one below it.
    const auto named = [&first, &m](std::int64_t v) {
        if (v >= first && v <= m.elements()) first = static_cast<int>(v) + 1;
    };
    const auto words = [&named](std::span<const Word> ws) {
        for (const Word& w : ws) {
            named(get_int(w));
            named(get32(w, 0));
            named(get32(w, 4));
        }
    };
    // The area counts are the store's own, and are written anew.
    for (std::size_t w = 1; w <= m.ges.size(); ++w)
        if (w != ges::kDataSize && w != ges::kIndexSize && w != ges::kDataUsed && w != ges::kIndexUsed)
            words({&m.ges[w - 1], 1});
    // A record names elements by its workspace and owner word and its data block; its first two
    // words are its kind, length and attributes.
    for (int e = 1; e < first; ++e)
        if (const Word* r = record(m, e)) words({r + 2, kHeaderWords - 2 + header(r).length});
    if (first > m.elements()) return a;
    // The records left out go with them when they end the data area, one after the other.
    struct Extent {
        std::uint64_t start, end;
    };
    std::vector<Extent> out;
    for (int e = first; e <= m.elements(); ++e) {
        const auto at = static_cast<std::uint64_t>(-entry(e) - 1);
        out.push_back({at, at + kHeaderWords + static_cast<std::uint32_t>(get32(m.data[at], 4))});
    }
    std::sort(out.begin(), out.end(), [](const Extent& x, const Extent& y) { return x.start < y.start; });
    std::uint64_t data_end = m.data.size();
    bool contiguous = out.back().end == data_end;
    for (std::size_t i = 1; i < out.size(); ++i) contiguous = contiguous && out[i - 1].end == out[i].start;
    if (contiguous) data_end = out.front().start;
    a.indexe = a.indexe.first(static_cast<std::size_t>(first) - 1);
    a.data = a.data.first(static_cast<std::size_t>(data_end));
    set_int(a.ges[ges::kIndexUsed - 1], static_cast<std::int64_t>(a.indexe.size()));
    set_int(a.ges[ges::kDataUsed - 1], static_cast<std::int64_t>(a.data.size()));
    return a;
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
    m->read_elements = m->elements();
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

namespace {

// A file being written is named after its place, this mark and its writer's process: the next
// write into the folder takes away those of writers that are gone (killed part way).
constexpr std::string_view kWritingMark = ".~vlknew.";

void sweep_dead_writers(const std::string& folder) {
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return;
    std::vector<std::string> gone;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        const std::size_t at = name.rfind(kWritingMark);
        if (at == std::string_view::npos || at == 0) continue;
        const std::string_view digits = name.substr(at + kWritingMark.size());
        if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        const long pid = std::strtol(std::string(digits).c_str(), nullptr, 10);
        if (pid <= 0 || pid == ::getpid() || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;
        gone.emplace_back(name);
    }
    ::closedir(d);
    for (const std::string& name : gone) {
        const std::string file = (folder.empty() ? std::string() : folder + "/") + name;
        struct stat st{};
        // Only a file of this user's, as its writer left it.
        if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) ::unlink(file.c_str());
    }
}

}  // namespace

std::string replace_file(const std::string& path, bool replace, const std::function<std::string(int)>& write) {
    const std::size_t slash = path.rfind('/');
    sweep_dead_writers(slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash));
    // The new file keeps the mode of the one it replaces; a new one is everyone's to read.
    struct stat was{};
    const mode_t mode = ::stat(path.c_str(), &was) == 0 && S_ISREG(was.st_mode) ? (was.st_mode & 0777) : 0644;
    const std::string tmp = path + std::string(kWritingMark) + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
        // One this process left (a write it could not take away).
        ::unlink(tmp.c_str());
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    }
    if (fd < 0) return std::strerror(errno);
    ::fchmod(fd, mode);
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

std::string write_file(const Model& m, const std::string& path, int* written) {
    int elements = 0;
    std::string why = replace_file(path, true, [&m, &elements](int fd) {
        // The areas go out as they are held, the checksum taken on the way, without an image of
        // the whole file in memory.
        std::uint32_t version = kVersion;
        const std::vector<unsigned char> sections = sections_of(m, &version);
        const Areas a = areas_to_write(m, sections);
        elements = static_cast<int>(a.indexe.size());
        const Head h = head_of(a.ges.size(), a.indexe.size(), a.data.size(), version);
        std::uint64_t sum = kFnvBasis;
        for (const auto part : parts_of(a.ges, a.indexe, a.data, h)) {
            sum = fnv1a(part, sum);
            if (std::string e = write_all(fd, part); !e.empty()) return e;
        }
        sum = fnv1a(sections, sum);
        if (std::string e = write_all(fd, sections); !e.empty()) return e;
        std::array<unsigned char, kSum> tail{};
        store_be64(tail.data(), sum);
        return write_all(fd, tail);
    });
    if (why.empty() && written) *written = elements;
    return why;
}

}  // namespace host::model
