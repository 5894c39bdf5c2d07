#pragma once
// The host calling convention, and the one set of helpers every module uses for it.
//
// A host-style routine (DMEXEC, symbol `dmexec`) is extern "C" and
//   - takes every argument by reference (pointer), inputs as pointers to const;
//   - passes character arguments as blank-padded fixed-length fields with no terminating NUL;
//     their lengths (std::size_t) follow all the other arguments, in the order of the fields;
//   - keeps the error number `ier` as the last argument before the lengths (0 = all well);
//   - returns an int that is 1 (kFailed) when the routine failed, 0 otherwise.
//
//   extern "C" int giawri(const char* name, const int* len, const void* buf, int* ier,
//                         std::size_t name_len);
//
//   int ier = 0;
//   host::Name8 name("MYAREA");
//   if (giawri(name.data(), &len, buf, &ier, name.size())) return host::fail(ier_out, ier);
//
// Inside a routine, wrap incoming fields in CharArg / CharOut instead of touching bytes by hand:
//
//   host::CharArg file(file_ptr, file_len);      // file.text() drops the trailing blanks
//   host::CharOut msg(msg_ptr, msg_len);         // msg.assign("...") copies and blank-pads
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// Field widths the host fixes.
inline constexpr std::size_t kNameLen = 8;        // modules, routines, work areas, families
inline constexpr std::size_t kStandardLen = 16;   // graphism and dimension-standard names
inline constexpr std::size_t kDeclRootLen = 27;   // declaration roots
inline constexpr std::size_t kLibraryLen = 44;    // library names
inline constexpr std::size_t kDeclKeyLen = 64;    // declaration keys and type names
inline constexpr std::size_t kModelNameLen = 80;  // model names
inline constexpr std::size_t kMessageLen = 80;    // message texts

// Results of a host-style routine.
inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;

// Sets ier and gives the failure result: `return host::fail(ier, 591);`.
inline int fail(int* ier, int code) noexcept {
    *ier = code;
    return kFailed;
}
// Clears ier and gives the success result.
inline int succeed(int* ier) noexcept {
    *ier = 0;
    return kOk;
}

constexpr bool is_pad(char c) noexcept { return c == ' ' || c == '\0'; }

// The significant part of a blank-padded field: trailing blanks (and NULs) removed.
constexpr std::string_view rtrim(std::string_view s) noexcept {
    while (!s.empty() && is_pad(s.back())) s.remove_suffix(1);
    return s;
}
// Leading and trailing blanks removed.
constexpr std::string_view trim(std::string_view s) noexcept {
    s = rtrim(s);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}

constexpr char to_upper(char c) noexcept { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
constexpr char to_lower(char c) noexcept { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
std::string upper(std::string_view s);
std::string lower(std::string_view s);
void upper_in_place(char* p, std::size_t n) noexcept;

// Fills n bytes with blanks.
void pad(char* dst, std::size_t n) noexcept;

// Copies src into a field of n bytes and blank-pads it. Gives false when src was longer than the
// field and had to be cut (the field then holds its first n bytes).
bool copy_out(std::string_view src, char* dst, std::size_t n) noexcept;

// Compares two texts as the host compares fields: as if the shorter were blank-padded to the
// longer. Negative, zero or positive like memcmp.
int compare(std::string_view a, std::string_view b) noexcept;
inline bool equal(std::string_view a, std::string_view b) noexcept { return compare(a, b) == 0; }
// The same, without regard to the case of letters (names of routines, modules and keys).
bool iequal(std::string_view a, std::string_view b) noexcept;

// Read-only view of an incoming character argument.
class CharArg {
public:
    constexpr CharArg(const char* p, std::size_t n) noexcept : p_(p), n_(p ? n : 0) {}
    constexpr std::string_view raw() const noexcept { return {p_, n_}; }
    constexpr std::string_view text() const noexcept { return rtrim(raw()); }
    std::string str() const { return std::string(text()); }
    constexpr std::size_t size() const noexcept { return n_; }
    bool operator==(std::string_view s) const noexcept { return equal(raw(), s); }

private:
    const char* p_;
    std::size_t n_;
};

// View of an outgoing character argument.
class CharOut {
public:
    constexpr CharOut(char* p, std::size_t n) noexcept : p_(p), n_(p ? n : 0) {}
    // Copies s and blank-pads; false when s did not fit and was cut.
    bool assign(std::string_view s) const noexcept { return copy_out(s, p_, n_); }
    void clear() const noexcept { pad(p_, n_); }
    constexpr char* data() const noexcept { return p_; }
    constexpr std::size_t size() const noexcept { return n_; }
    constexpr std::string_view raw() const noexcept { return {p_, n_}; }
    constexpr std::string_view text() const noexcept { return rtrim(raw()); }

private:
    char* p_;
    std::size_t n_;
};

// A blank-padded field of N characters owned by the caller, to pass to a host routine.
template <std::size_t N>
class Fixed {
public:
    constexpr Fixed() noexcept { c_.fill(' '); }
    // Text longer than the field is cut; use make() where that must be refused.
    constexpr explicit Fixed(std::string_view s) noexcept {
        c_.fill(' ');
        for (std::size_t i = 0; i < s.size() && i < N; ++i) c_[i] = s[i];
    }
    // The field for s, or nothing when s (without trailing blanks) is longer than N.
    static std::optional<Fixed> make(std::string_view s) {
        if (rtrim(s).size() > N) return std::nullopt;
        return Fixed(rtrim(s));
    }
    constexpr char* data() noexcept { return c_.data(); }
    constexpr const char* data() const noexcept { return c_.data(); }
    static constexpr std::size_t size() noexcept { return N; }
    constexpr std::string_view raw() const noexcept { return {c_.data(), N}; }
    constexpr std::string_view text() const noexcept { return rtrim(raw()); }
    // The same field in upper case (the form names take in headers and tables).
    constexpr Fixed upper() const noexcept {
        Fixed f = *this;
        for (char& ch : f.c_) ch = to_upper(ch);
        return f;
    }
    constexpr bool operator==(const Fixed&) const noexcept = default;

private:
    std::array<char, N> c_{};
};

// The 8-character names of modules, routines, work areas and message families.
using Name8 = Fixed<kNameLen>;

}  // namespace host
