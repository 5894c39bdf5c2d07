// Model files: the three areas of a model, byte for byte, behind a short header and followed by
// a checksum; written to a temporary name and renamed when complete.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "host/endian.h"
#include "host/model/model.h"

namespace host::model {

namespace {

constexpr char kMagic[8] = {'V', 'L', 'K', 'M', 'O', 'D', 'E', 'L'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHead = 40;
constexpr std::size_t kSum = 8;

std::uint64_t fnv1a(std::span<const unsigned char> b) noexcept {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : b) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

}  // namespace

std::vector<unsigned char> image(const Model& m) {
    const std::size_t words = m.ges.size() + m.indexe.size() + m.data.size();
    std::vector<unsigned char> out(kHead + words * sizeof(Word) + kSum);
    std::memcpy(out.data(), kMagic, 8);
    store_be32(&out[8], kVersion);
    store_be64(&out[16], m.ges.size());
    store_be64(&out[24], m.indexe.size());
    store_be64(&out[32], m.data.size());
    unsigned char* p = out.data() + kHead;
    for (const auto* area : {&m.ges, &m.indexe, &m.data}) {
        if (!area->empty()) std::memcpy(p, area->data(), area->size() * sizeof(Word));
        p += area->size() * sizeof(Word);
    }
    store_be64(p, fnv1a({out.data(), static_cast<std::size_t>(p - out.data())}));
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
    if (load_be32(&b[8]) != kVersion || load_be32(&b[12]) != 0) return fail("unknown format version");
    const std::uint64_t n[3] = {load_be64(&b[16]), load_be64(&b[24]), load_be64(&b[32])};
    // The counts must account for the file's bytes exactly; checked before anything is allocated.
    const std::uint64_t room = (b.size() - kHead - kSum);
    if (room % sizeof(Word) != 0) return fail("truncated or extended");
    const std::uint64_t words = room / sizeof(Word);
    if (n[0] > words || n[1] > words - n[0] || n[2] != words - n[0] - n[1])
        return fail("word counts do not match the file size");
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
    return m;
}

std::unique_ptr<Model> read_file(const std::string& path, std::string* why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (why) *why = "not a file";
        return nullptr;
    }
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (!f && !f.eof()) {
        if (why) *why = "cannot be read";
        return nullptr;
    }
    return read_image(bytes, why);
}

std::string write_file(const Model& m, const std::string& path) {
    const std::vector<unsigned char> bytes = image(m);
    std::string tmp = path + ".XXXXXX";
    const int fd = mkstemp(tmp.data());
    if (fd < 0) return std::strerror(errno);
    ::fchmod(fd, 0644);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            const std::string e = w < 0 ? std::strerror(errno) : "nothing written";
            ::close(fd);
            ::unlink(tmp.c_str());
            return e;
        }
        done += static_cast<std::size_t>(w);
    }
    const bool synced = ::fsync(fd) == 0;
    const int sync_errno = errno;
    if (::close(fd) != 0 || !synced) {
        const std::string e = std::strerror(synced ? errno : sync_errno);
        ::unlink(tmp.c_str());
        return e;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        const std::string e = std::strerror(errno);
        ::unlink(tmp.c_str());
        return e;
    }
    return {};
}

}  // namespace host::model
