// Named work areas (HM001): byte areas in host storage that outlive the call that made them.
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"

namespace host {

namespace {

struct Area {
    A32 data = 0;
    std::size_t length = 0;
};

// Keyed by the 8-character blank-padded name as the caller gave it: "ABC" and "abc" differ.
std::map<std::string, Area, std::less<>>& areas() noexcept {
    static std::map<std::string, Area, std::less<>> table;
    return table;
}

}  // namespace

std::size_t live_areas() noexcept {
    return areas().size();
}

}  // namespace host

namespace {

// The area's key, or the failure for a blank name or one longer than 8 characters.
std::optional<host::Name8> area_name(const char* name, std::size_t len, int* ier) noexcept {
    const host::CharArg arg(name, len);
    auto key = host::Name8::make(arg.text());
    if (!key || arg.text().empty()) {
        host::refuse(ier, host::err::kBadAreaName, {}, {arg.text()});
        return std::nullopt;
    }
    return key;
}

// The bytes [offset, offset + length) of a named area, or the failure that refuses them.
unsigned char* area_range(const char* name, std::size_t name_len, const int* length,
                          const int* offset, int* ier) noexcept {
    const auto key = area_name(name, name_len, ier);
    if (!key) return nullptr;
    if (*length < 0) {
        host::refuse(ier, host::err::kBadLength, {*length});
        return nullptr;
    }
    auto it = host::areas().find(key->raw());
    if (it == host::areas().end()) {
        host::refuse(ier, host::err::kNoSuchArea, {}, {key->text()});
        return nullptr;
    }
    const host::Area& a = it->second;
    if (*offset < 0 || static_cast<std::size_t>(*offset) > a.length ||
        static_cast<std::size_t>(*length) > a.length - static_cast<std::size_t>(*offset)) {
        host::refuse(ier, host::err::kAreaRange, {*offset, *length, static_cast<int>(a.length)},
                     {key->text()});
        return nullptr;
    }
    return host::ptr_as<unsigned char>(a.data) + *offset;
}

}  // namespace

extern "C" {

int giawri(const char* name, const int* length, const void* buffer, int* ier,
           std::size_t name_len) {
    if (int e = host::journal::enter("GIAWRI", host::rtrim({name, name_len}))) return host::fail(ier, e);
    const auto key = area_name(name, name_len, ier);
    if (!key) return host::kFailed;
    if (*length < 0) return host::refuse(ier, host::err::kBadLength, {*length});
    if (host::areas().contains(key->raw()))
        return host::refuse(ier, host::err::kAreaExists, {}, {key->text()});
    const auto n = static_cast<std::size_t>(*length);
    const host::A32 data = host::arena_alloc(n);
    if (data == 0) return host::refuse(ier, host::err::kNoStorage);
    if (n > 0) std::memcpy(host::ptr(data), buffer, n);
    host::areas().emplace(std::string(key->raw()), host::Area{data, n});
    return host::succeed(ier);
}

int giarea(const char* name, const int* length, const int* offset, void* buffer, int* ier,
           std::size_t name_len) {
    if (int e = host::journal::enter("GIAREA", host::rtrim({name, name_len}))) return host::fail(ier, e);
    const unsigned char* src = area_range(name, name_len, length, offset, ier);
    if (!src) return host::kFailed;
    if (*length > 0) std::memcpy(buffer, src, static_cast<std::size_t>(*length));
    return host::succeed(ier);
}

int giamod(const char* name, const int* length, const int* offset, const void* buffer, int* ier,
           std::size_t name_len) {
    if (int e = host::journal::enter("GIAMOD", host::rtrim({name, name_len}))) return host::fail(ier, e);
    unsigned char* dst = area_range(name, name_len, length, offset, ier);
    if (!dst) return host::kFailed;
    if (*length > 0) std::memmove(dst, buffer, static_cast<std::size_t>(*length));
    return host::succeed(ier);
}

int giaper(const char* name, int* ier, std::size_t name_len) {
    if (int e = host::journal::enter("GIAPER", host::rtrim({name, name_len}))) return host::fail(ier, e);
    if (!area_name(name, name_len, ier)) return host::kFailed;
    return host::succeed(ier);
}

int giadel(const char* name, int* ier, std::size_t name_len) {
    const auto key = area_name(name, name_len, ier);
    if (!key) return host::kFailed;
    auto it = host::areas().find(key->raw());
    if (it == host::areas().end())
        return host::refuse(ier, host::err::kNoSuchArea, {}, {key->text()});
    host::arena_free(it->second.data);
    host::areas().erase(it);
    return host::succeed(ier);
}

}  // extern "C"
