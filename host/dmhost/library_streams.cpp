// Libraries of stored objects: the look-up of a library key (HM002 ddlib2), the allocation of
// its file (HM065 gifall, gifres) and the file read as a data stream on a unit (HM149 dmpope,
// dmpxxx, dmpclo). The file holds a data stream as the front end writes one in memory; it is
// read whole at open, so its records are read by the memory-stream reader.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/dmhost/data_areas.h"
#include "host/dmhost/dmhost.h"
#include "host/journal/journal.h"

namespace {

// Larger library files are refused rather than read into the host's storage.
constexpr std::uintmax_t kMaxLibrary = std::uintmax_t{64} << 20;
constexpr int kFound = 3, kUnknown = 1, kAllocated = 228, kNotAllocated = 1, kCannotRead = 2, kUnitBusy = 3,
              kNoUnit = 12;

struct Library {
    std::string type, descriptor;
    std::filesystem::path file;
    bool allocated = false;
};
struct Unit {
    host::A32 copy = 0;
    int handle = 0;  // of the memory-stream reader
};
struct State {
    std::map<std::string, Library> libraries;
    std::map<int, Unit> units;
};
State& st() {
    static State s;
    return s;
}

std::string key_of(const char* key, std::size_t len) { return std::string(host::rtrim({key, std::min<std::size_t>(len, 8)})); }

void close_unit(Unit& u) {
    int code = 0;
    if (u.handle != 0) dmmclo(&u.handle, &code);
    if (u.copy != 0) host::arena_free(u.copy);
    u = {};
}

}  // namespace

namespace host::dm {

void set_library(std::string_view key, std::string_view type, std::string_view descriptor,
                 const std::filesystem::path& file) {
    st().libraries[std::string(key)] = {std::string(type), std::string(descriptor), file, false};
}

bool library_allocated(std::string_view key) {
    const auto it = st().libraries.find(std::string(key));
    return it != st().libraries.end() && it->second.allocated;
}

int open_units() { return int(st().units.size()); }

void reset_libraries() {
    for (auto& [n, u] : st().units) close_unit(u);
    st() = State{};
}

}  // namespace host::dm

extern "C" {

int ddlib2(const char* key, const char* type, char* descriptor, char* extra, std::size_t key_len,
           std::size_t type_len, std::size_t descriptor_len, std::size_t extra_len) {
    host::CharOut(descriptor, descriptor_len).assign("");
    host::CharOut(extra, extra_len).assign("");
    const std::string k = key_of(key, key_len);
    if (int e = host::journal::enter("DDLIB2", k)) return e;
    const auto it = st().libraries.find(k);
    if (it == st().libraries.end() || it->second.type != host::rtrim({type, type_len})) return kUnknown;
    host::CharOut(descriptor, descriptor_len).assign(it->second.descriptor);
    return kFound;
}

int gifall(const char* kind, const char* key, const char* disposition, int* ier, std::size_t, std::size_t key_len,
           std::size_t) {
    (void)kind;
    (void)disposition;
    const std::string k = key_of(key, key_len);
    if (int e = host::journal::enter("GIFALL", k)) return host::fail(ier, e);
    const auto it = st().libraries.find(k);
    if (it == st().libraries.end()) return host::fail(ier, kUnknown);
    if (it->second.allocated) return host::fail(ier, kAllocated);
    it->second.allocated = true;
    return host::succeed(ier);
}

int gifres(const char* key, int* ier, std::size_t key_len) {
    const std::string k = key_of(key, key_len);
    if (int e = host::journal::enter("GIFRES", k)) return host::fail(ier, e);
    const auto it = st().libraries.find(k);
    if (it == st().libraries.end() || !it->second.allocated) return host::fail(ier, kNotAllocated);
    it->second.allocated = false;
    return host::succeed(ier);
}

int dmpope(const char* key, const int* unit, int* ier, std::size_t key_len) {
    const std::string k = key_of(key, key_len);
    if (int e = host::journal::enter("DMPOPE", k)) return host::fail(ier, e);
    const auto it = st().libraries.find(k);
    if (it == st().libraries.end() || !it->second.allocated) return host::fail(ier, kNotAllocated);
    if (st().units.count(*unit)) return host::fail(ier, kUnitBusy);
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(it->second.file, ec);
    if (ec || size == 0 || size > kMaxLibrary) return host::fail(ier, kCannotRead);
    Unit u;
    u.copy = host::arena_alloc(std::size_t(size));
    if (u.copy == 0) return host::fail(ier, kCannotRead);
    std::ifstream in(it->second.file, std::ios::binary);
    if (!in.read(static_cast<char*>(host::ptr(u.copy)), std::streamsize(size))) {
        close_unit(u);
        return host::fail(ier, kCannotRead);
    }
    const int len = int(size);
    int code = 0;
    if (dmmope(host::ptr(u.copy), &len, &u.handle, &code)) {
        close_unit(u);
        return host::fail(ier, code);
    }
    st().units[*unit] = u;
    return host::succeed(ier);
}

int dmpxxx(const int* unit, const int* mode, const int*, const int*, const void* base, int* pos, int* len,
           char* letters, int* code, std::size_t letters_len) {
    *pos = 0;
    *len = 0;
    host::CharOut(letters, letters_len).assign("");
    if (int e = host::journal::enter("DMPXXX")) return *code = e, 1;
    const auto it = st().units.find(*unit);
    if (it == st().units.end()) return *code = kNoUnit, 1;
    const int zero = 0, any = 0;
    char kind = ' ', type = ' ';
    // Mode 1 is the next DESC record: the head and the other records are passed over.
    for (;;) {
        int at = 0;
        if (dmmxxx(&it->second.handle, &any, &zero, host::ptr(it->second.copy), &at, len, &kind, &type, code, 1, 1))
            return 1;
        if (*code == 4) return *code = 0, *len = 0, 2;
        // DESC and DBDA records both have the letter D: the tag tells them apart.
        const bool desc =
            type == 'A' && std::memcmp(static_cast<const char*>(host::ptr(it->second.copy)) + (at - 1), "DESC", 4) == 0;
        if (*mode == 1 && !desc) continue;
        // The record's position from the caller's base word, 1 for the word itself.
        *pos = int(std::int64_t(it->second.copy) + at - 1 - std::int64_t(host::a32(base))) + 1;
        if (letters_len >= 1) letters[0] = type;
        if (letters_len >= 2) letters[1] = kind;
        return *code = 0, 0;
    }
}

int dmpclo(const int* unit, int* ier) {
    if (int e = host::journal::enter("DMPCLO")) return host::fail(ier, e);
    const auto it = st().units.find(*unit);
    if (it == st().units.end()) return host::fail(ier, kNoUnit);
    close_unit(it->second);
    st().units.erase(it);
    return host::succeed(ier);
}

}  // extern "C"
