#pragma once
// The host global areas `gmacer`, `ensor` and `decalv`.
//
// They are byte areas in the host arena, read by byte offset. Integers in them are 32-bit
// big-endian words, doubles 8-byte big-endian. Two ways of counting are used, one each:
//   - bytes by offset from 0 (byte(47) is the 48th byte);
//   - words from 1, as the host counts them: word(4) is bytes 12 to 15.
// The older notation `decalv(3)` for the module's block word indexes from 0 and names the same
// word as word(4); all code reaches that word through module_block() only.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "host/arena/arena.h"

namespace host {

// A view of one host area with checked, typed access. Out-of-range access traps.
class HostArea {
  public:
    HostArea(unsigned char* p, std::size_t n) noexcept : p_(p), n_(n) {}

    std::span<unsigned char> bytes() const noexcept { return {p_, n_}; }
    std::size_t size() const noexcept { return n_; }
    A32 address() const noexcept { return a32(p_); }

    unsigned char byte(std::size_t off) const noexcept { return *at(off, 1); }
    void set_byte(std::size_t off, unsigned char v) const noexcept { *at(off, 1) = v; }

    // Word n counted from 1.
    std::int32_t word(std::size_t n) const noexcept;
    void set_word(std::size_t n, std::int32_t v) const noexcept;
    // A 32-bit word or an 8-byte double at a byte offset.
    std::int32_t int_at(std::size_t off) const noexcept;
    void set_int_at(std::size_t off, std::int32_t v) const noexcept;
    double real_at(std::size_t off) const noexcept;
    void set_real_at(std::size_t off, double v) const noexcept;
    // len characters at a byte offset; set_text blank-pads (and cuts) to len.
    std::string_view text(std::size_t off, std::size_t len) const noexcept;
    void set_text(std::size_t off, std::size_t len, std::string_view s) const noexcept;
    void fill(std::size_t off, std::size_t len, unsigned char v) const noexcept;

  private:
    unsigned char* at(std::size_t off, std::size_t len) const noexcept;
    unsigned char* p_;
    std::size_t n_;
};

// ---- gmacer: the error context ----------------------------------------------------------------
// Its layout is the host's; the words named here are the ones the modules read and clear.
namespace gm {
inline constexpr std::size_t kName = 0;        // 8 characters: the routine at work
inline constexpr std::size_t kPending = 8;     // word 3: number of the pending error, 0 for none
inline constexpr std::size_t kSoftError = 12;  // word 4: the soft-error word (a detail number)
inline constexpr std::size_t kIntCount = 16;   // word 5: count of integer parameters ...
inline constexpr std::size_t kInts = 20;       // ... the integers, words 6 to 17
inline constexpr std::size_t kMaxInts = 12;
inline constexpr std::size_t kRealCount = 68;  // word 18: count of real parameters ...
inline constexpr std::size_t kReals = 72;      // ... the reals, 8 bytes each
inline constexpr std::size_t kMaxReals = 12;
inline constexpr std::size_t kTextCount = 168;  // word 43: count of text parameters ...
inline constexpr std::size_t kTextLens = 172;   // ... their significant lengths, words 44 to 48
inline constexpr std::size_t kTexts = 192;      // ... and the texts, 80 characters each
inline constexpr std::size_t kMaxTexts = 5;
inline constexpr std::size_t kTextLen = 80;
inline constexpr std::size_t kSize = kTexts + kMaxTexts * kTextLen;  // 592
static_assert(kInts + 4 * kMaxInts == kRealCount && kReals + 8 * kMaxReals == kTextCount);
static_assert(kTextLens + 4 * kMaxTexts == kTexts && kSize == 592);
}  // namespace gm

HostArea gmacer() noexcept;

// The routine name in the first 8 characters.
std::string_view gmacer_name() noexcept;
void set_gmacer_name(std::string_view name) noexcept;
// Clears the words that hold the current error's detail and parameter counts (words 4, 5, 18
// and 43), as a routine does at entry.
void clear_gmacer_params() noexcept;

// ---- ensor and decalv --------------------------------------------------------------------------
inline constexpr std::size_t kEnsorSize = std::size_t{4} << 20;
inline constexpr std::size_t kDecalvWords = 64;

HostArea ensor() noexcept;
HostArea decalv() noexcept;

// The running module's block in `ensor`: word 4 of `decalv` (V). The module's switch bytes are
// counted from 1 after it, so switch_byte(k) is the byte at offset V + k - 1 of `ensor`.
std::int32_t module_block() noexcept;
void set_module_block(std::int32_t v) noexcept;
unsigned char switch_byte(std::size_t k) noexcept;
void set_switch_byte(std::size_t k, unsigned char v) noexcept;

inline constexpr std::size_t kDebugSwitch = 48;  // offset 47 + V: the module's debug switch
inline constexpr std::size_t kInteractiveSwitch =
    53;  // offset 52 + V: interactive session (0: batch)

bool debug_switch() noexcept;
void set_debug_switch(bool on) noexcept;
bool interactive_session() noexcept;
void set_interactive_session(bool on) noexcept;

}  // namespace host
