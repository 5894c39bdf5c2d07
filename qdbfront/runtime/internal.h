#pragma once
// Shared pieces of the front end's runtime services: the module's process-wide areas, VARCHAR
// access, output units and small formatting helpers. Not for other modules.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/endian.h"
#include "host/dbdriver/dbca.h"

namespace qdb {

// ---- VARCHAR ----------------------------------------------------------------------------------
// A VARCHAR area of declared size d: signed 16-bit length (most significant byte first), then the
// text. Its capacity is d - 2.
inline int vc_capacity(std::size_t d) noexcept {
    return d < 2 ? 0 : static_cast<int>(d - 2 > 32767 ? 32767 : d - 2);
}
inline int vc_prefix(const char* v) noexcept { return static_cast<std::int16_t>(host::load_be16(v)); }
inline void vc_set_prefix(char* v, int n) noexcept { host::store_be16(v, static_cast<std::uint16_t>(n)); }
inline bool vc_is_literal(const char* v, std::size_t d) noexcept {
    return d >= 2 && v[0] == '0' && v[1] == ' ';
}
// The length of an argument that honours the "0 " literal convention. A stored length beyond
// the area's capacity marks a damaged VARCHAR, like a negative one: -1.
inline int vc_length(const char* v, std::size_t d) noexcept {
    if (vc_is_literal(v, d)) return vc_capacity(d);
    const int n = vc_prefix(v);
    return n > vc_capacity(d) ? -1 : n;
}
inline char* vc_text(char* v) noexcept { return v + 2; }
inline const char* vc_text(const char* v) noexcept { return v + 2; }
// Long VARCHAR: signed 32-bit length, then the text.
inline int lvc_prefix(const char* v) noexcept { return static_cast<std::int32_t>(host::load_be32(v)); }
inline void lvc_set_prefix(char* v, int n) noexcept { host::store_be32(v, static_cast<std::uint32_t>(n)); }

// A string routine's refusal: the code set, the failure result given.
inline int refuse(int* code, int c) noexcept {
    *code = c;
    return 1;
}

// A VARCHAR built in C++ for a call (prefix + text, declared size cap + 2).
class Varchar {
public:
    explicit Varchar(int cap) : b_(static_cast<std::size_t>(cap) + 2, ' ') { set_length(0); }
    Varchar(int cap, std::string_view s) : Varchar(cap) { assign(s); }
    void assign(std::string_view s) noexcept {
        const std::size_t n = s.size() < size() - 2 ? s.size() : size() - 2;
        std::memcpy(b_.data() + 2, s.data(), n);
        set_length(static_cast<int>(n));
    }
    char* data() noexcept { return b_.data(); }
    const char* data() const noexcept { return b_.data(); }
    std::size_t size() const noexcept { return b_.size(); }
    int length() const noexcept { return vc_prefix(b_.data()); }
    void set_length(int n) noexcept { vc_set_prefix(b_.data(), n); }
    std::string_view text() const noexcept {
        const int n = length();
        return {b_.data() + 2, n < 0 ? 0 : static_cast<std::size_t>(n)};
    }

private:
    std::string b_;
};

// Whether the n characters at p are all of the single-byte range (below X'80').
bool single_byte(const char* p, int n) noexcept;

// The length of a field without its trailing blanks and NULs, as host::rtrim counts it; fields
// mostly padded are passed over eight characters at a time.
std::size_t significant(const char* p, std::size_t n) noexcept;

// The report of DBERD2 with its parameters as texts: each without its trailing blanks and NULs,
// then cut at 80 characters. `routine` is the routine's name as DBERD2 receives it.
void report_texts(Dbca* dbca, std::string_view routine, int ierr, std::span<const std::string_view> params);

// Copies one whole communication area. The library's copy, out of line: where the compiler sees
// two distinct areas it makes its inline string-move form of the fixed 720-byte copy, which is
// several times slower.
void copy_area(Dbca* to, const Dbca* from) noexcept;

// While it lives (an executor's statement), an initialisation from a made image leaves the work
// image of the reports to be written when a report first needs it: the statement's summary writes
// it anew at its end, and most statements report nothing before. It is written at the latest when
// the outermost one ends.
class DeferredWorkImage {
public:
    DeferredWorkImage() noexcept;
    ~DeferredWorkImage();
    DeferredWorkImage(const DeferredWorkImage&) = delete;
    DeferredWorkImage& operator=(const DeferredWorkImage&) = delete;

private:
    bool outer_;
};

// ---- Formatting ---------------------------------------------------------------------------------
// A Fortran integer edit descriptor Iw: right-aligned in w columns, asterisks when it overflows.
std::string fmt_i(long long v, int w);
// A fixed text of n characters: s cut or blank padded.
std::string fixed(std::string_view s, std::size_t n);
// Writes s into a field of n bytes, blank padded.
void put_fixed(char* dst, std::size_t n, std::string_view s) noexcept;
// s for the inside of a quoted SQL literal: every quote doubled.
std::string quote_doubled(std::string_view s);

// ---- Output units -------------------------------------------------------------------------------
// Numbered output units: 6 is the standard output. Every line goes through the sink; the default
// sink writes all units to the standard output. Gives false when the line could not be written.
using OutputSink = std::function<bool(int unit, std::string_view line)>;
OutputSink set_output_sink(OutputSink sink);
bool write_unit(int unit, std::string_view line);
// A list-directed line: a blank in column 1, then the items.
bool write_list(int unit, std::string_view items);

// ---- Trace switches -----------------------------------------------------------------------------
struct TraceSwitch {
    char tag[8];
    std::int32_t level;
    std::int32_t unit;
};

// The SQL layer's error block and the driver's SQL communication area, the parts of it that the
// runtime services read and write.
struct Areas {
    Dbca work;                 // work image of the initialisers and reporters
    Dbca coroutine_work;       // work image of the coroutine diagnostic
    Dbca sql_current;          // the SQL layer's current area
    Sqlca driver_sqlca;        // written by the driver calls
    char module_name[8];       // module at work (coroutines)
    char ckcm_routine[8];      // string routine that failed (dbckcm)
    char ckcm_host[8];         // host routine that failed it
    TraceSwitch dbtrac;        // general trace
    TraceSwitch dbctra;        // error trace
    TraceSwitch dbtrag;        // identification trace
    TraceSwitch dbtrai;        // step trace
    std::int32_t ortilf_level; // long-field interface trace
    std::int32_t ortilf_unit;
    std::int32_t vartrace;     // variable trace flag
    std::int32_t dump_unit;    // dump output unit of the environment
    char vartrace_work[4096];  // variable-trace work area (also the buffer of the standard dumps)
};

// The module's areas, in host storage, set up on first use. Asked for many times in every
// statement: after the first use a load of the kept address, without a call.
Areas& first_areas() noexcept;
extern Areas* areas_at;
inline Areas& areas() noexcept {
    Areas* a = areas_at;
    return a ? *a : first_areas();
}

// ---- Hooks of Parts built later ---------------------------------------------------------------
// The 8-byte system identifier (DBSYSI of the session); null until the session supplies it.
using SystemIdSource = bool (*)(char id[8]);
SystemIdSource set_system_id_source(SystemIdSource src) noexcept;
bool system_id(char id[8]);

}  // namespace qdb
