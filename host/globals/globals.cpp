/*
 * Gives access to the host's shared areas, whose numbers are stored big-endian and converted at
 * each read or write. Each area is taken from the arena on first use and then kept, so every
 * HostArea handed out for it views the same bytes. Word 4 of decalv holds an offset into ensor
 * from which switch bytes are counted, so changing the module block changes which byte a switch
 * number means.
 */
#include "host/globals/globals.h"

#include <cstring>

#include "host/callconv.h"
#include "host/endian.h"

namespace host {

// Comparing len with what is left after off avoids a sum that could wrap. In a 16-byte area,
// offset 12 takes length 4 but traps on 5.
unsigned char* HostArea::at(std::size_t off, std::size_t len) const noexcept {
    if (off > n_ || len > n_ - off) trap("host area: access outside the area");
    return p_ + off;
}

// Word 1 is at offset 0 and word 4 at offset 12. Zero is trapped first because n - 1 would wrap.
std::int32_t HostArea::word(std::size_t n) const noexcept {
    if (n == 0) trap("host area: words are counted from 1");
    return int_at(4 * (n - 1));
}
void HostArea::set_word(std::size_t n, std::int32_t v) const noexcept {
    if (n == 0) trap("host area: words are counted from 1");
    set_int_at(4 * (n - 1), v);
}
std::int32_t HostArea::int_at(std::size_t off) const noexcept {
    return static_cast<std::int32_t>(load_be32(at(off, 4)));
}
void HostArea::set_int_at(std::size_t off, std::int32_t v) const noexcept {
    store_be32(at(off, 4), static_cast<std::uint32_t>(v));
}
double HostArea::real_at(std::size_t off) const noexcept {
    return load_be_f64(at(off, 8));
}
void HostArea::set_real_at(std::size_t off, double v) const noexcept {
    store_be_f64(at(off, 8), v);
}
// The result is a view into the area, not a copy: later writes show through it, and no zero byte
// marks its end.
std::string_view HostArea::text(std::size_t off, std::size_t len) const noexcept {
    return {reinterpret_cast<const char*>(at(off, len)), len};
}
void HostArea::set_text(std::size_t off, std::size_t len, std::string_view s) const noexcept {
    copy_out(s, reinterpret_cast<char*>(at(off, len)), len);
}
void HostArea::fill(std::size_t off, std::size_t len, unsigned char v) const noexcept {
    std::memset(at(off, len), v, len);
}

namespace {

// The areas live in the arena for the life of the process, like the host's own.
HostArea make_area(std::size_t n, bool blank_name) noexcept {
    const A32 a = arena_alloc(n);
    if (a == 0) trap("host globals: no room in the arena");
    HostArea area(ptr_as<unsigned char>(a), n);
    // Only gmacer asks for this, since the name's offset belongs to its layout.
    if (blank_name) area.fill(gm::kName, kNameLen, ' ');
    return area;
}

}  // namespace

HostArea gmacer() noexcept {
    static const HostArea area = make_area(gm::kSize, true);
    return area;
}

std::string_view gmacer_name() noexcept {
    return gmacer().text(gm::kName, kNameLen);
}
void set_gmacer_name(std::string_view name) noexcept {
    gmacer().set_text(gm::kName, kNameLen, name);
}

// Resets only the soft error and the three counts; the name and any values already stored stay as
// they are.
void clear_gmacer_params() noexcept {
    const HostArea g = gmacer();
    for (std::size_t off : {gm::kSoftError, gm::kIntCount, gm::kRealCount, gm::kTextCount})
        g.set_int_at(off, 0);
}

HostArea ensor() noexcept {
    static const HostArea area = make_area(kEnsorSize, false);
    return area;
}

HostArea decalv() noexcept {
    static const HostArea area = make_area(4 * kDecalvWords, false);
    return area;
}

namespace {
// Word 4 of decalv: every call of a bound routine reads and sets it twice.
unsigned char* block_word() noexcept {
    // The address is worked out once, at byte 12, and can be kept because the area is never moved
    // or released.
    static unsigned char* const w = decalv().bytes().data() + 4 * (4 - 1);
    return w;
}
}  // namespace

std::int32_t module_block() noexcept {
    return static_cast<std::int32_t>(load_be32(block_word()));
}
void set_module_block(std::int32_t v) noexcept {
    // The sign is tested before the cast, which would turn a negative offset into a huge one.
    // Offsets run from 0 to kEnsorSize - 1.
    if (v < 0 || std::size_t(v) >= kEnsorSize) trap("host globals: module block outside ensor");
    store_be32(block_word(), static_cast<std::uint32_t>(v));
}

namespace {
// Switch 1 is the first byte of the current block: with the block at 100, switch 3 is byte 102 of
// ensor.
std::size_t switch_offset(std::size_t k) noexcept {
    if (k == 0) trap("host globals: switch bytes are counted from 1");
    return std::size_t(module_block()) + k - 1;
}
}  // namespace

unsigned char switch_byte(std::size_t k) noexcept {
    return ensor().byte(switch_offset(k));
}
void set_switch_byte(std::size_t k, unsigned char v) noexcept {
    ensor().set_byte(switch_offset(k), v);
}

// Any nonzero byte counts as on, though the setter stores only 0 or 1.
bool debug_switch() noexcept {
    return switch_byte(kDebugSwitch) != 0;
}
void set_debug_switch(bool on) noexcept {
    set_switch_byte(kDebugSwitch, on ? 1 : 0);
}
bool interactive_session() noexcept {
    return switch_byte(kInteractiveSwitch) != 0;
}
void set_interactive_session(bool on) noexcept {
    set_switch_byte(kInteractiveSwitch, on ? 1 : 0);
}

}  // namespace host
