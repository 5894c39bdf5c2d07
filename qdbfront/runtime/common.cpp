// The module's areas, output units, formatting helpers and the hooks of later Parts.
#include <cstdio>
#include <new>
#include <utility>

#include "host/arena/arena.h"
#include "qdbfront/runtime/internal.h"

namespace qdb {

namespace {

Areas* make_areas() noexcept {
    const host::A32 a = host::arena_alloc(sizeof(Areas));
    if (a == 0) host::trap("qdbfront: no host storage for the module's areas");
    auto* p = new (host::ptr(a)) Areas;  // zero-filled by the arena
    std::memcpy(p->dbtrac.tag, "*DBTRA2*", 8);
    for (TraceSwitch* s : {&p->dbtrac, &p->dbctra, &p->dbtrag, &p->dbtrai}) s->unit = 6;
    p->ortilf_unit = 6;
    p->dump_unit = 6;
    std::memset(p->module_name, ' ', 8);
    std::memset(p->ckcm_routine, ' ', 8);
    std::memset(p->ckcm_host, ' ', 8);
    return p;
}

OutputSink& sink() {
    // Being local, the sink is constructed on first use, so it can be set or written to during
    // static initialisation.
    static OutputSink s;
    return s;
}

SystemIdSource g_sysid = nullptr;

}  // namespace

Areas* areas_at = nullptr;

Areas& first_areas() noexcept {
    static Areas* a = make_areas();
    // The static makes the areas once; a later call only points areas_at at them again.
    areas_at = a;
    return *a;
}

std::string fmt_i(long long v, int w) {
    std::string s = std::to_string(v);
    // A number too wide for its field becomes asterisks: 12345 in width 4 gives "****", 12 gives
    // two blanks and "12". A minus sign takes one place.
    if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
    return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

std::string fixed(std::string_view s, std::size_t n) {
    std::string r(s.substr(0, std::min(s.size(), n)));
    r.resize(n, ' ');
    return r;
}

std::string quote_doubled(std::string_view s) {
    std::string r;
    for (char c : s) {
        if (c == '\'') r += '\'';
        r += c;
    }
    return r;
}

// memmove allows the two areas to overlap or be the same.
void copy_area(Dbca* to, const Dbca* from) noexcept { std::memmove(static_cast<void*>(to), from, sizeof(Dbca)); }

void put_fixed(char* dst, std::size_t n, std::string_view s) noexcept {
    // Exactly n bytes are written, without a terminator; s must not overlap dst.
    const std::size_t k = std::min(s.size(), n);
    std::memcpy(dst, s.data(), k);
    std::memset(dst + k, ' ', n - k);
}

// The previous sink is returned so that a caller can restore it; an empty one brings back standard
// output.
OutputSink set_output_sink(OutputSink s) { return std::exchange(sink(), std::move(s)); }

bool write_unit(int unit, std::string_view line) {
    if (sink()) return sink()(unit, line);
    // Without a sink the unit number is ignored.
    std::fwrite(line.data(), 1, line.size(), stdout);
    return std::fputc('\n', stdout) != EOF;
}

bool write_list(int unit, std::string_view items) { return write_unit(unit, " " + std::string(items)); }

SystemIdSource set_system_id_source(SystemIdSource src) noexcept { return std::exchange(g_sysid, src); }

bool system_id(char id[8]) { return g_sysid && g_sysid(id); }

}  // namespace qdb
