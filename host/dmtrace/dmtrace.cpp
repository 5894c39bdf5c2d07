#include "host/dmtrace/dmtrace.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"

namespace host::dmtrace {

namespace {

struct State {
    int level = 0;
    int call_level = 0;
    const Block* current = nullptr;
    Sink sink;
    int abends = 0;
    int format_error = 0;
    Switches switches;
};

State& st() {
    static State s;
    return s;
}

void line(const std::string& s) {
    State& t = st();
    if (t.sink) {
        t.sink(s);
    } else {
        std::fwrite(s.data(), 1, s.size(), stdout);
        std::fputc('\n', stdout);
    }
}

std::string routine() {
    const Block* b = st().current;
    return b ? std::string(rtrim(std::string_view(b->routine, 8))) : std::string("?");
}

std::string field(const char* p, std::size_t n) { return p ? std::string(p, n) : std::string(); }

// The error number at byte 8 of a communication area.
int dbcod(const unsigned char* area) { return std::int32_t(load_be32(area + 8)); }

// The first parameter of a refusal in the area (its parameters each end with X'FF').
std::string refusal_word(const unsigned char* area) {
    const int len = std::clamp<int>(std::int16_t(load_be16(area + 56)), 0, 254);
    const std::string_view all(reinterpret_cast<const char*>(area + 58), std::size_t(len));
    return std::string(trim(all.substr(0, all.find('\xFF'))));
}

// The number the database driver answers for every statement it or the database refused.
constexpr int kDriverRefused = 410;

// What the database said of a refusal, from the area's SQLCA: its code and state, then its
// message tokens (the database's own words last).
std::string refusal_reason(const unsigned char* area) {
    const int sqlcode = std::int32_t(load_be32(area + 596));
    const int len = std::clamp<int>(std::int16_t(load_be16(area + 600)), 0, 70);
    std::string out = "SQL code " + std::to_string(sqlcode);
    const std::string_view state(reinterpret_cast<const char*>(area + 715), 5);
    if (state.find_first_not_of(" 0") != std::string_view::npos) out += " (" + std::string(state) + ")";
    std::string_view tokens(reinterpret_cast<const char*>(area + 602), std::size_t(len));
    while (!tokens.empty()) {
        const std::size_t ff = std::min(tokens.find('\xFF'), tokens.size());
        if (const std::string_view t = trim(tokens.substr(0, ff)); !t.empty()) out += ": " + std::string(t);
        tokens.remove_prefix(std::min(ff + 1, tokens.size()));
    }
    return out;
}

}  // namespace

Block block(std::string_view name) noexcept {
    Block b;
    copy_out(name, b.routine, sizeof b.routine);
    return b;
}

void set_level(int level) noexcept { st().level = level; }
void set_call_level(int level) noexcept { st().call_level = level; }
int level() noexcept { return st().level; }
void set_switches(Switches s) noexcept { st().switches = s; }

Sink set_sink(Sink sink) {
    Sink old = std::move(st().sink);
    st().sink = std::move(sink);
    return old;
}

int abends() noexcept { return st().abends; }
int last_format_error() noexcept { return st().format_error; }

}  // namespace host::dmtrace

using namespace host::dmtrace;

extern "C" {

int dmtqry(const int* cls, void* block) {
    auto* b = static_cast<Block*>(block);
    b->level = *cls == kClass ? st().level : 0;
    st().current = b;
    return 0;
}

int dmtdebu() {
    line("DMT -> " + routine());
    return 0;
}

int dmtdeb2() {
    line("DMT -> " + routine() + " (pool)");
    return 0;
}

int dmtfok() {
    line("DMT <- " + routine() + " OK");
    return 0;
}

int dmtfini(const int* code) {
    line("DMT <- " + routine() + " ERROR " + std::to_string(*code));
    return 0;
}

int dmtwch(const int* length, const char* value, const char* label, std::size_t value_len, std::size_t label_len) {
    const std::size_t n = std::min<std::size_t>(value_len, std::size_t(std::max(0, *length)));
    line("DMT    " + field(label, label_len) + " = '" + field(value, n) + "'");
    return 0;
}

int dmtwi4(const int* value, const char* label, std::size_t label_len) {
    line("DMT    " + field(label, label_len) + " = " + std::to_string(*value));
    return 0;
}

int dmtwr8(const double* value, const char* label, std::size_t label_len) {
    char text[32];
    std::snprintf(text, sizeof text, "%.12E", *value);
    line("DMT    " + field(label, label_len) + " = " + text);
    return 0;
}

int dmtwhx(const void* value, const char* label, std::size_t value_len, std::size_t label_len) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto* b = static_cast<const unsigned char*>(value);
    std::string hex;
    for (std::size_t i = 0; i < std::min<std::size_t>(value_len, 8); ++i) hex += {kDigits[b[i] >> 4], kDigits[b[i] & 15]};
    line("DMT    " + field(label, label_len) + " = X'" + hex + "'");
    return 0;
}

int dmtwco(const char* text, std::size_t text_len) {
    line("DMT    " + std::string(host::rtrim(std::string_view(text, text_len))));
    return 0;
}

int dmtrqe(int* unit, int* in, int* out, int* loc, int* dump) {
    const Switches& s = st().switches;
    *unit = kTraceUnit;
    *in = s.in, *out = s.out, *loc = s.loc, *dump = s.dump;
    return 0;
}

int dmdump(const void* area, const int* length, const char* title, std::size_t title_len) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    line("DMP    " + std::string(host::rtrim(std::string_view(title, std::min<std::size_t>(title_len, 30)))));
    const auto* b = static_cast<const unsigned char*>(area);
    const int n = std::max(0, *length);
    for (int at = 0; at < n; at += 32) {
        std::string hex = "DMP    " + std::to_string(at) + " ";
        for (int i = at; i < std::min(n, at + 32); ++i) hex += {kDigits[b[i] >> 4], kDigits[b[i] & 15]};
        line(hex);
    }
    return 0;
}

int dmlolb(const int* first, const int* second, int* ier) {
    if (int e = host::journal::enter("DMLOLB", std::to_string(*first) + " " + std::to_string(*second)))
        return host::fail(ier, e);
    return host::succeed(ier);
}

int dmtrak(const int* second, const int* first, int* ier, const int* kind) {
    if (int e = host::journal::enter("DMTRAK")) return *ier = e, 1;
    *ier = 0;
    if (st().level > 0)
        line("DMT    TRACK " + std::to_string(*kind) + " " + std::to_string(*first) + " " + std::to_string(*second));
    return 0;
}

int dmktin(const char* routine, const char* mark, std::size_t routine_len, std::size_t mark_len) {
    if (st().call_level > 0) line("DMK -> " + field(routine, routine_len) + field(mark, mark_len));
    return 0;
}

int dmktou(const char* routine, const char* mark, std::size_t routine_len, std::size_t mark_len) {
    if (st().call_level > 0) line("DMK <- " + field(routine, routine_len) + field(mark, mark_len) + " OK");
    return 0;
}

int dmkter(const char* routine, const char* text, const int* ier, std::size_t routine_len, std::size_t text_len) {
    if (st().call_level > 0)
        line("DMK <- " + field(routine, routine_len) + field(text, text_len) + std::to_string(*ier));
    return 0;
}

int dmktqu(int* level) {
    *level = st().call_level;
    return 0;
}

int dmktwc(const int* level, const char* routine, const char* value, const int* length, std::size_t routine_len,
           std::size_t value_len) {
    if (st().call_level >= *level) {
        const std::size_t n = std::min<std::size_t>(value_len, std::size_t(std::max(0, *length)));
        line("DMK    " + field(routine, routine_len) + " '" + field(value, n) + "'");
    }
    return 0;
}

int dmktwi(const int* level, const char* routine, const int* value, std::size_t routine_len) {
    if (st().call_level >= *level) line("DMK    " + field(routine, routine_len) + " " + std::to_string(*value));
    return 0;
}

int dmbver(const void* pair, int* ier) {
    const auto* p = static_cast<const unsigned char*>(pair);
    const int detail = dbcod(p), summary = dbcod(p + 720);
    *ier = detail != 0 ? detail : summary != 0 ? summary : 1;
    // A refusal of the database is reported with the database's reason.
    const unsigned char* area = detail != 0 ? p : p + 720;
    if (*ier == kDriverRefused) {
        host::post_error(*ier, {refusal_reason(area)});
    } else if (const std::string word = refusal_word(area); !word.empty()) {
        // The front end's own refusal, with the words it names first (such as those not expected).
        host::post_error(*ier, {word});
    }
    host::journal::enter("DMBVER", std::to_string(*ier));
    return 0;
}

int dberab() {
    ++st().abends;
    host::journal::enter("DBERAB");
    line("DBERAB: ABNORMAL END REQUESTED");
    return 0;
}

int dmg105(const void*, const void*, const void*, const void*, const void*, int* ier) {
    st().format_error = 105;
    *ier = 0;
    return 0;
}

int dmg106(const char*, int* ier, std::size_t) {
    st().format_error = 106;
    *ier = 0;
    return 0;
}

int dmqtra(int* level) {
    *level = st().level;
    return 0;
}

int gdtron(const char*, const int* level, std::size_t) {
    st().level = *level;
    return 0;
}

int dminro(const int* ifroll, int* ier) {
    if (int e = host::journal::enter("DMINRO")) return host::fail(ier, e);
    if (*ifroll < 1 || *ifroll > 99) return host::fail(ier, kBadRoll);
    return host::succeed(ier);
}

int dmsero(int* ier) {
    if (int e = host::journal::enter("DMSERO")) return host::fail(ier, e);
    return host::succeed(ier);
}

}  // extern "C"
