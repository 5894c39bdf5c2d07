// Command streams: the command language's command text, one command (up to ";;") at a time, from
// a command file or a labelled area, with quotes, comments, sub-command counts, texts pushed in
// front of the rest, and the trace directive.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/sql.h"
#include "qdbfront/streams/areas.h"
#include "qdbfront/streams/streams.h"

namespace {

using namespace qdb::streams;

constexpr int kFileMain = 1, kMemoryMain = 2, kFileLevel = 4, kMemoryLevel = 5;
constexpr int kEnd = -1;  // the level text is exhausted
constexpr int kMaxBuffer = 32767;

std::string key_of(const char* n, std::size_t len) {
    const std::string_view s(n, len);
    if (!s.empty() && s[0] == ':') return qdb::fixed(s.substr(1, 18), 18);
    return qdb::fixed(s.substr(0, 18), 18);
}

// The entry line of an entry, from trace level `from` (COPEN traces from 5, the others from 1).
void start(const std::string& key, const char* routine, int from = 1) {
    trace_at(from, [&] { return std::string(" ") + routine + ": CDDNME = -" + key + "-"; });
    qdb::put_fixed(areas().gsperr.text[0], 80, key);
    kind_report(routine, 0);
}

// The exit line of an entry with the stream's main unit (0 when it has none) and the result;
// after a failure, from trace level `dump_from`, the registry entry of the unit.
int finish(qdb::Dbca* dbca, const char* routine, int main, int from = 1, int dump_from = 99) {
    const int unit = main < 0 ? 0 : main;
    trace_at(from, [&] {
        return std::string(" ") + routine + ": ILUNIT = " + std::to_string(unit) + " DBCODE = " +
               std::to_string(reg().result.dbcod);
    });
    if (reg().result.dbcod != 0 && qdb::trace_level() >= dump_from) woropr(&unit);
    qdb::copy_area(dbca, &reg().result);
    return 0;
}

// The entry and exit lines of the open and close routines of a kind, from trace level 1.
void trace_kind(const char* routine, const std::string& key, int main) {
    trace_at(1, [&] { return std::string(" ") + routine + ": CDDNAM = -" + key + "- ILUNIT = " + std::to_string(main); });
}
int kind_done(const char* routine, int level, int rc) {
    trace_at(1, [&] {
        return std::string(" ") + routine + ": ILUNIT = " + std::to_string(level) + " IRETCO = " + std::to_string(rc);
    });
    return rc;
}

int find_entry(const std::string& key, char suffix) {
    for (int u = reg().iunmin; u <= reg().iunmax; ++u)
        if (std::memcmp(reg().cdname[u], key.data(), 18) == 0 && reg().cdname[u][18] == suffix) return u;
    return -1;
}

int free_unit() {
    for (int u = reg().iunmin; u <= reg().iunmax; ++u)
        if (reg().ifcopn[u] == 0) return u;
    return -1;
}

// The current level (highest digit) and the number of levels.
int current_level(const std::string& key, int* count) {
    int level = -1;
    *count = 0;
    for (char digit = '0'; digit <= '9'; ++digit) {
        const int u = find_entry(key, digit);
        if (u < 0) break;
        level = u;
        ++*count;
    }
    return level;
}

void claim(int u, const std::string& key, char suffix, int kind) {
    free_slot(u);
    reg().ifcopn[u] = kind;
    std::memcpy(reg().cdname[u], key.data(), 18);
    reg().cdname[u][18] = suffix;
}

// Frees an entry and its storage; false (work DBCA copied) when the storage cannot be released.
bool release(int u) {
    Woroco& w = reg();
    if (w.numalo[u] != 0) {
        int handle = w.numalo[u];
        dbdete(&handle, &w.work);
        if (w.work.dbcod != 0) {
            pass_work();
            return false;
        }
    }
    free_slot(u);
    return true;
}

// Storage of n bytes for the entry, keeping its content; false with the error reported.
bool grow(int u, int n) {
    if (grow_storage(u, n)) return true;
    pass_work();
    return false;
}

// The command being assembled in the main entry's buffer: a 2-byte length, then the text.
struct Assembly {
    int main;
    int level;
    bool file;
    int len = 0;  // bytes of command text
    std::vector<std::pair<int, int>> quoted;  // quoted texts, quotes included: [from, to)
    char* text() const { return unit_storage(main) + 2; }
};

// Appends a byte to the command text, growing the buffer; gives 0 or the error reported.
int append(Assembly& a, char c) {
    Woroco& w = reg();
    const int need = a.len + 3;
    if (need > w.ilbufr[a.main]) {
        const int have = w.ilbufr[a.main];
        if (have >= kMaxBuffer) return kind_report(a.file ? "VOCDES" : "ZOCDES", 326);
        int n = have == 0 ? (a.file ? 80 : 2048) : have * 2;
        if (n > kMaxBuffer) n = kMaxBuffer;
        if (!grow(a.main, n)) return w.result.dbcod;
    }
    a.text()[a.len++] = c;
    return 0;
}

// Takes the next byte of the level: 0 with the byte, kEnd when the text is exhausted, or the
// error reported.
int take(Assembly& a, char* c) {
    Woroco& w = reg();
    const int l = a.level;
    if (!a.file) {
        if (w.iposbf[l] + w.ildata[l] >= w.ilbufr[l]) return kEnd;
        w.ildata[l] = w.ildata[l] + 1;
        *c = unit_storage(l)[w.iposbf[l] + w.ildata[l] - 1];
        return append(a, *c);
    }
    if (w.iposbf[l] >= w.ildata[l]) {
        const std::string name(slot_name(l));
        for (;;) {
            int cap = w.ilbufr[l], got = 0;
            foread(&l, name.data(), &cap, unit_storage(l), &got, &w.work, 18, static_cast<std::size_t>(cap));
            if (w.work.dbcod == kEndOfFile) return kEnd;
            if (w.work.dbcod != kInProgress) return pass_work();
            if (got < cap) {
                w.iposfc[l] = w.iposfc[l] + 1;
                w.iposbf[l] = 0;
                w.ildata[l] = got;
                break;
            }
            if (cap >= kMaxBuffer) return kind_report("VOCDES", 326);
            const int bigger = 2 * cap - 1 > kMaxBuffer ? kMaxBuffer : 2 * cap - 1;
            if (!grow(l, bigger)) return w.result.dbcod;
            foback(&l, name.data(), &w.work, 18);
            if (w.work.dbcod != kInProgress) return pass_work();
        }
    }
    *c = unit_storage(l)[w.iposbf[l]];
    w.iposbf[l] = w.iposbf[l] + 1;
    return append(a, *c);
}

void upper(Assembly& a, int from, int to) {
    if (to > from) host::upper_in_place(a.text() + from, static_cast<std::size_t>(to - from));
}

int digit(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

// The SET TRACE directive of a complete command; gives true when it was applied. A directive
// inside a quoted text is data of the command, not a directive, and so is one whose fixed fields
// would reach into a quoted text.
bool trace_directive(Assembly& a) {
    const std::string_view t(a.text(), static_cast<std::size_t>(a.len));
    // Whether [p, end) meets a quoted text.
    const auto in_quote = [&](std::size_t p, std::size_t end) {
        for (const auto& [from, to] : a.quoted)
            if (p < static_cast<std::size_t>(to) && end > static_cast<std::size_t>(from)) return true;
        return false;
    };
    auto p = t.find("SET TRACE ( ");
    while (p != std::string_view::npos && in_quote(p, p + 1)) p = t.find("SET TRACE ( ", p + 1);
    if (p == std::string_view::npos || p + 14 > t.size()) return false;
    auto at = [&](std::size_t i) { return i < t.size() ? t[i] : ' '; };
    const int level = digit(at(p + 12));
    if (level < 0) return false;
    int unit = -1;
    std::size_t span = 17;
    if (at(p + 13) != ' ') {
        if (at(p + 16) == ' ') {
            unit = digit(at(p + 15));
            span = 20;
        } else {
            unit = digit(at(p + 15)) < 0 || digit(at(p + 16)) < 0 ? -1 : digit(at(p + 15)) * 10 + digit(at(p + 16));
            span = 21;
        }
        if (unit < 0) return false;
    }
    if (in_quote(p, std::min(p + span, t.size()))) return false;
    qdb::Areas& q = qdb::areas();
    q.dbtrac.level = level;
    if (unit >= 0) q.dbtrac.unit = unit;
    q.dbctra.level = q.dbtrac.level;
    q.dbctra.unit = q.dbtrac.unit;
    std::memset(a.text() + p, ' ', std::min(span, t.size() - p));
    return true;
}

// The end of the level text: an unfinished command, or the level exhausted and released.
int end_of_text(Assembly& a, char quote, int nonblank) {
    const char* routine = a.file ? "VOCDES" : "ZOCDES";
    if (quote != ' ') return kind_report(routine, 306);
    if (nonblank != 0) return kind_report(routine, 303);
    Woroco& w = reg();
    const int l = a.level;
    const int records = a.file ? static_cast<int>(w.iposfc[l]) : 0;
    if (a.file) {
        const std::string name(slot_name(l));
        foclos(&l, name.data(), &w.work, 18);
        if (w.work.dbcod != kInProgress) return pass_work();
    }
    if (!release(l)) return w.result.dbcod;
    return kind_report(routine, 610, {pnum(records)});
}

// Assembles the next command of the level; gives 0 or the number reported.
int assemble(int main, int level, const char* cbase, int* ixcdes, int* nbsbcm) {
    Woroco& w = reg();
    Assembly a{main, level, w.ifcopn[level] == kFileLevel, 0, {}};
    if (!a.file) w.ildata[level] = 0;
    char quote = ' ';
    int nonblank = 0, nb = 0, seg = 0;
    char c = ' ';
    int rc = 0;
    // Takes a byte into c; leaves the assembly with the end-of-text rule or an error.
#define TAKE()                                                      \
    do {                                                            \
        rc = take(a, &c);                                           \
        if (rc == kEnd) return end_of_text(a, quote, nonblank);     \
        if (rc != 0) return rc;                                     \
    } while (0)
    for (;;) {
        TAKE();
        if (c != ' ') ++nonblank;
        if (c == ';') {
            ++nb;
            TAKE();
            if (c == ';') break;  // otherwise that byte only meets the quote and comment rules
        }
        if (c == '\'' || c == '"') {
            upper(a, seg, a.len);
            const char q = c;
            const int from = a.len - 1;
            quote = q;
            do TAKE();
            while (c != q);
            quote = ' ';
            seg = a.len;
            a.quoted.emplace_back(from, a.len);
        } else if (c == '/') {
            TAKE();
            if (c == '*') {
                quote = '/';
                --nonblank;
                bool star = false;
                for (;;) {
                    TAKE();
                    if (star && c == '/') break;
                    star = c == '*';
                }
                quote = ' ';
            }
        }
    }
#undef TAKE
    upper(a, seg, a.len);
    if (trace_directive(a)) --nb;
    char* buffer = unit_storage(main);
    host::store_be16(buffer, static_cast<std::uint16_t>(a.len));
    const host::A32 at = host::a32(buffer);
    int off = 0;
    tsadr(cbase, &at, &off);
    *ixcdes = off + 1;
    *nbsbcm = nb;
    w.ildata[main] = nb;
    w.iposfc[main] = w.iposfc[main] + 1;
    if (!a.file) {
        w.iposbf[level] = w.iposbf[level] + w.ildata[level];
        w.ildata[level] = 0;
    }
    return 0;
}

int open_memory_work(const std::string& key, int main, int* level_out);
int open_memory(const std::string& key, int main) {
    trace_kind("ZOOPEN", key, main);
    int level = -1;
    const int rc = open_memory_work(key, main, &level);
    return kind_done("ZOOPEN", level, rc);
}
int open_memory_work(const std::string& key, int main, int* level_out) {
    Woroco& w = reg();
    claim(main, key, ' ', kMemoryMain);
    const int level = free_unit();
    if (level < 0) {
        release(main);
        return kind_report("ZOOPEN", 620, {pnum(w.iunmax)});
    }
    const std::string label = ":" + key;
    host::A32 addr = 0;
    int len = 0;
    dblabr(label.data(), &addr, &len, &w.work, 19);
    if (w.work.dbcod != 0) {
        release(main);
        return kind_report("ZOOPEN", 840);
    }
    claim(level, key, '0', kMemoryLevel);
    *level_out = level;
    if (addr == 0 || len < 0) len = 0;
    // An empty area has no text to hold: the first read finds the level exhausted (610).
    if (len > 0 && !grow(level, len)) {
        const int rc = w.result.dbcod;
        release(level);
        release(main);
        return rc;
    }
    if (len > 0) std::memcpy(unit_storage(level), host::ptr(addr), static_cast<std::size_t>(len));
    dump_at(3, unit_storage(level), len);
    return 0;
}

int open_file_work(const std::string& key, int main, int* level_out);
int open_file(const std::string& key, int main) {
    trace_kind("VOOPEN", key, main);
    int level = -1;
    const int rc = open_file_work(key, main, &level);
    return kind_done("VOOPEN", level, rc);
}
int open_file_work(const std::string& key, int main, int* level_out) {
    Woroco& w = reg();
    claim(main, key, ' ', kFileMain);
    w.iposbf[main] = 2;
    const int level = free_unit();
    if (level < 0) {
        release(main);
        return kind_report("VOOPEN", 620, {pnum(w.iunmax)});
    }
    int open = 0;
    foinqu(&level, key.data(), &open, &w.work, 18);
    if (w.work.dbcod != kInProgress || open) {
        const int rc = open ? kind_report("VOOPEN", 680) : pass_work();
        release(main);
        return rc;
    }
    foopen(&level, key.data(), "CSR-----", &w.work, 18, 8);
    if (w.work.dbcod != kInProgress) {
        const int rc = pass_work();
        release(main);
        return rc;
    }
    claim(level, key, '0', kFileLevel);
    *level_out = level;
    if (!grow(level, 81)) {
        const int rc = w.result.dbcod;
        qdb::Dbca scratch;
        foclos(&level, key.data(), &scratch, 18);
        release(level);
        release(main);
        return rc;
    }
    return 0;
}

// Releases every level and the main entry; gives 0 or the number reported.
int close_stream_work(const std::string& key, int main);
int close_stream(const std::string& key, int main) {
    const char* routine = reg().ifcopn[main] == kFileMain ? "VOCLOS" : "ZOCLOS";
    trace_kind(routine, key, main);
    return kind_done(routine, main, close_stream_work(key, main));
}
int close_stream_work(const std::string& key, int main) {
    Woroco& w = reg();
    for (char digit = '0'; digit <= '9'; ++digit) {
        const int l = find_entry(key, digit);
        if (l < 0) break;
        if (w.ifcopn[l] == kFileLevel) {
            foclos(&l, key.data(), &w.work, 18);
            if (w.work.dbcod != kInProgress) return pass_work();
        }
        if (!release(l)) return w.result.dbcod;
    }
    if (!release(main)) return w.result.dbcod;
    return 0;
}

}  // namespace

extern "C" {

int copen(const char* cddnme, qdb::Dbca* dbca, size_t cddnme_len) {
    const std::string key = key_of(cddnme, cddnme_len);
    start(key, "COPEN", 5);
    Woroco& w = reg();
    if (const int u = find_entry(key, ' '); u >= 0) {
        kind_report("COPEN", 635, {pnum(w.ifcopn[u])});
        return finish(dbca, "COPEN", u, 5, 6);
    }
    const int main = free_unit();
    if (main < 0) {
        kind_report("COPEN", 620, {pnum(w.iunmax)});
        return finish(dbca, "COPEN", main, 5, 6);
    }
    const bool memory = cddnme_len > 0 && cddnme[0] == ':';
    if ((memory ? open_memory(key, main) : open_file(key, main)) != 0) return finish(dbca, "COPEN", main, 5, 6);
    int count = 0, ix = 0, nb = 0;
    const int level = current_level(key, &count);
    const int rc = assemble(main, level, w.cbufer, &ix, &nb);
    if (rc != 0) {
        close_stream(key, main);
        kind_report("COPEN", rc);
    }
    return finish(dbca, "COPEN", main, 5, 6);
}

int rcdes(const char* cddnme, const char* cbase, int* ixcdes, int* nbsbcm, qdb::Dbca* dbca, size_t cddnme_len,
          size_t) {
    const std::string key = key_of(cddnme, cddnme_len);
    *nbsbcm = 0;
    start(key, "RCDES");
    Woroco& w = reg();
    const int main = find_entry(key, ' ');
    if (main < 0) {
        kind_report("RCDES", 9980);
        return finish(dbca, "RCDES", main, 1, 2);
    }
    if (w.ifcopn[main] != kFileMain && w.ifcopn[main] != kMemoryMain) {
        kind_report("RCDES", 9880);
        return finish(dbca, "RCDES", main, 1, 2);
    }
    for (;;) {
        int count = 0;
        const int level = current_level(key, &count);
        if (w.iposfc[main] == 1) {
            const host::A32 at = host::a32(unit_storage(main));
            int off = 0;
            tsadr(cbase, &at, &off);
            *ixcdes = off + 1;
            *nbsbcm = w.ildata[main];
            w.iposfc[main] = 2;
            break;
        }
        if (level < 0) {
            kind_report("RCDES", 610, {pnum(0)});
            break;
        }
        if (w.ifcopn[level] != kFileLevel && w.ifcopn[level] != kMemoryLevel) {
            kind_report("RCDES", 9880);
            break;
        }
        const int rc = assemble(main, level, cbase, ixcdes, nbsbcm);
        if (rc == 610 && count > 1) {
            kind_report("RCDES", 0);
            continue;
        }
        break;
    }
    return finish(dbca, "RCDES", main, 1, 2);
}

int wcdes(const char* cddnme, const char* cbase, const int* ixcdes, const int* handle, const int* length,
          qdb::Dbca* dbca, size_t cddnme_len, size_t) {
    std::string key;
    if (cddnme_len > 0 && cddnme[0] == ':') key = qdb::fixed(std::string_view(cddnme + 1, std::min<std::size_t>(cddnme_len - 1, 18)), 18);
    else key = qdb::fixed(std::string_view(cddnme, std::min<std::size_t>(cddnme_len, 18)), 18);
    start(key, "WCDES");
    Woroco& w = reg();
    const int main = find_entry(key, ' ');
    if (main < 0) {
        kind_report("WCDES", 9980);
        return finish(dbca, "WCDES", main);
    }
    int count = 0;
    current_level(key, &count);
    if (count >= 10) {
        kind_report("WCDES", 640);
        return finish(dbca, "WCDES", main);
    }
    const int u = free_unit();
    if (u < 0) {
        kind_report("WCDES", 620, {pnum(w.iunmax)});
        return finish(dbca, "WCDES", main);
    }
    claim(u, key, static_cast<char>('0' + count), kMemoryLevel);
    const std::int64_t at = static_cast<std::int64_t>(host::a32(cbase)) + *ixcdes - 1;
    w.idecal[u] = static_cast<std::int32_t>(at - host::a32(w.cbufer) + 1);
    w.numalo[u] = *handle;
    w.ilbufr[u] = *length < 0 ? 0 : *length;
    return finish(dbca, "WCDES", main);
}

int cclos(const char* cddnme, qdb::Dbca* dbca, size_t cddnme_len) {
    const std::string key = key_of(cddnme, cddnme_len);
    start(key, "CCLOS");
    const int main = find_entry(key, ' ');
    if (main < 0) kind_report("CCLOS", 9980);
    else if (reg().ifcopn[main] != kFileMain && reg().ifcopn[main] != kMemoryMain) kind_report("CCLOS", 9880);
    else close_stream(key, main);
    return finish(dbca, "CCLOS", main);
}

}  // extern "C"
