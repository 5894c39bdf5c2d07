// Whole long-field operations over the storage routines: the records of an object's long-field
// component written, read back into the caller's buffers, and its access row deleted.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/propmem/zones.h"
#include "host/strings/concat.h"
#include "host/strings/names.h"
#include "host/strings/strings.h"
#include "pdsqlcor/pdsqlcor.h"
#include "pdsqlcor/routine_trace.h"

namespace {

constexpr int kBadString = 16410, kCopyFailed = 16608, kEndOfField = 16554, kBadWords = 16621, kNoLongField = 16607;
constexpr std::size_t kQualified = 27;

const host::Bound<int(const char*, const char*, const char*, char*, int*, std::size_t, std::size_t, std::size_t,
                      std::size_t)>
    dmcompi{"PDQRYOBJ", "DMCOMPI"};
const host::Bound<int(const char*, int*, std::size_t)> gdienv{"PDHOSTIF", "GDIENV"};
const host::Bound<int(const char*, const char*, const int*, const char*, const char*, int*, char*, char*, char*, int*,
                      std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t)>
    dmwlof{"PDQRYOBJ", "DMWLOF"};
const host::Bound<int(const char*, const char*, const char*, const char*, char*, int*, int*, std::size_t,
                      std::size_t, std::size_t, std::size_t, std::size_t)>
    dmlien{"PDQRYOBJ", "DMLIEN"};

// environment + ".$EXT_LF", 27 characters, joined by the host's concatenation; 16410 with its
// code and the environment when that fails. The environment goes without its trailing blanks: the
// storage routines refuse a qualified name with blanks inside.
bool access_table(const char* environment, char* qualified, int* ier) {
    static const char kTail[] = ".$EXT_LF           ";
    const int le = int(host::rtrim({environment, 8}).size()), lt = 19;
    int out = 0, err = 0;
    if (crkcct(environment, &le, kTail, &lt, qualified, &out, &err, 8, 19, kQualified) != 0 || err != 0) {
        *ier = host::post_error(kBadString, {std::string_view(environment, 8)}, {err});
        return false;
    }
    return true;
}

// The zone last read for a row, with the name that tells it from a later zone at the same address.
struct ZoneCache {
    char identifier[42];
    int handle = 0;
    char name[8];
    void clear() {
        std::memset(identifier, ' ', sizeof identifier);
        std::memset(name, ' ', sizeof name);
        handle = 0;
    }
    ZoneCache() { clear(); }
};
ZoneCache& dmcvvz() {
    static ZoneCache c;
    return c;
}
// A row's long field changed: its cached zone holds the old words and must not serve again.
void forget_zone(const char* identifier) {
    if (std::memcmp(dmcvvz().identifier, identifier, 42) == 0) dmcvvz().clear();
}

constexpr int kStaticWords = 500, kNoTable = 16609;

// A count of words that the record's 4-byte length in bytes can hold.
bool words_in_range(int words) { return words >= 1 && words <= 0x7fffffff / 8; }

// The words of a small long field: in host storage, where the layer writes.
char* static_words() {
    static char* p = [] {
        const host::A32 a = host::arena_alloc(kStaticWords * 8);
        if (a == 0) host::trap("pdsqlcor: no host storage for the zone buffer");
        return host::ptr_as<char>(a);
    }();
    return p;
}

// The zone's name and size; false when it is gone.
bool zone_described(int handle, char* name, int* words, int* ier) {
    int kind = 0, w3 = 0, w4 = 0, w5 = 0;
    return dmzque(&handle, name, &kind, words, &w3, &w4, &w5, ier, 8) == 0;
}

}  // namespace

extern "C" {

int dmwlon(const char* coid, const char* component, const char* environment, const int* records,
           const int* addresses, const int* lengths, int* ier, std::size_t, std::size_t, std::size_t) {
    static host::dmtrace::Block b = host::dmtrace::block("DMWLON");
    pdsql::Trace t(b);
    *ier = 0;
    char qualified[kQualified];
    if (!access_table(environment, qualified, ier)) return t.failed(*ier);
    if (dmbiwf(coid, component, qualified, ier, 8, 8, kQualified)) return t.failed(*ier);
    for (int i = 0; i < *records; ++i)
        if (dmbwlf(&addresses[i], &lengths[i], ier)) {
            int own = 0;
            dmbpl2(&own);
            return t.failed(*ier);
        }
    if (dmbplf(ier)) return t.failed(*ier);
    *ier = 0;
    return t.ok();
}

int dmrlof(const char* coid, const char* compid, const char* environment, const char* /*table*/, const int* buffers,
           const int* addresses, const int* rooms, int* count, int* overflow, int* ier, std::size_t, std::size_t,
           std::size_t, std::size_t) {
    *overflow = 0;
    *ier = 0;
    bool open = false;
    const auto failed = [&] {
        if (open) {
            int own = 0;
            dmbplf(&own);
        }
        return 1;
    };
    char component[8], qualified[kQualified];
    if (dmcompi(coid, compid, environment, component, ier, 8, 8, 8, 8)) return 1;
    if (!access_table(environment, qualified, ier)) return 1;
    int largest = 0;
    if (dmbqrf(coid, component, qualified, count, &largest, ier, 8, 8, kQualified)) return 1;
    *overflow = *count > *buffers ? 1 : 0;
    if (dmbirf(coid, component, qualified, ier, 8, 8, kQualified)) return 1;
    open = true;
    // The records past the last buffer are left unread: the caller learns them from the count.
    for (int i = 0; i < *buffers; ++i) {
        int length = 0;
        if (dmbrlf(&addresses[i], &rooms[i], &length, ier)) {
            if (*ier == kEndOfField) break;
            return failed();
        }
    }
    *ier = 0;
    return dmbplf(ier);
}

int dmvdlf(const char* identifier, int* found, int* ier, std::size_t) {
    *found = 0;
    forget_zone(identifier);
    char coid[8], compid[8], environment[8], table[18], child[8];
    int env_len = 0, table_len = 0;
    if (dmuqid(identifier, coid, compid, environment, &env_len, table, &table_len, ier, 42, 8, 8, 8, 18)) return 1;
    char declared[kQualified];
    host::pad(declared, kQualified);
    std::memcpy(declared, environment, std::size_t(std::clamp(env_len, 0, 8)));
    declared[8] = '.';
    const int one = 1;
    if (dmccev(&one, declared, ier, kQualified)) return 1;
    int none = 1;
    if (dmlien(coid, compid, environment, "$EXT_LF           ", child, &none, ier, 8, 8, 8, 18, 8)) {
        int scratch = 0;
        dmcrev(&one, &scratch);
        return 1;
    }
    if (dmcrev(&one, ier)) return 1;
    if (none) return 0;
    *found = 1;
    char qualified[kQualified];
    host::pad(qualified, kQualified);
    const int n = std::clamp(env_len, 0, 8);
    int moved = 0, err = 0;
    if (crkcop(environment, &n, qualified, &moved, &err, 8, kQualified) != 0 || err != 0) {
        *ier = host::post_error(kCopyFailed, {}, {err});
        return 1;
    }
    std::memcpy(qualified + 8, ".$EXT_LF", 8);
    return dmbdlf(coid, child, qualified, ier, 8, 8, kQualified);
}

int gdrlof(const char* coid, const char* compid, const char* environment, const char* table, const int* buffers,
           const int* addresses, const int* rooms, int* count, int* overflow, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t environment_len, std::size_t table_len) {
    host::Bracket b("GDRLOF", ier, host::Bracket::kNameAtExit);
    if (gdienv(environment, ier, environment_len)) return b.fail();
    if (dmrlof(coid, compid, environment, table, buffers, addresses, rooms, count, overflow, ier, coid_len, compid_len,
               environment_len, table_len))
        return b.fail();
    return b.ok();
}

int gdplof(const char* coid, const char* compid, const char* environment, const char* /*table*/, int* count,
           int* largest, int* ier, std::size_t, std::size_t, std::size_t environment_len, std::size_t) {
    host::Bracket b("GDPLOF", ier, host::Bracket::kKeepParams | host::Bracket::kNameAtExit);
    dmktin("GDPLOF  ", " ", 8, 1);
    const auto failed = [&] {
        dmkter("GDPLOF  ", " ", ier, 8, 1);
        return b.fail();
    };
    char env[8], component[8], qualified[kQualified];
    host::copy_out({environment, std::min<std::size_t>(environment_len, 8)}, env, 8);
    if (gdienv(env, ier, 8)) return failed();
    if (dmcompi(coid, compid, env, component, ier, 8, 8, 8, 8)) return failed();
    if (dmowtb(env, "$EXT_LF", qualified, ier, 8, 7, kQualified)) return failed();
    if (dmbqrf(coid, component, qualified, count, largest, ier, 8, 8, kQualified)) return failed();
    dmktou("GDPLOF  ", " ", 8, 1);
    return b.ok();
}

int dmvrlf(const char* identifier, const int* words, void* buffer, int* ier, std::size_t) {
    *ier = 0;
    if (!words_in_range(*words)) return *ier = host::post_error(kBadWords), 1;
    char coid[8], compid[8], environment[8], table[18];
    int env_len = 0, table_len = 0;
    if (dmuqid(identifier, coid, compid, environment, &env_len, table, &table_len, ier, 42, 8, 8, 8, 18)) return 1;
    const int one = 1, address = int(host::a32(buffer)), room = *words * 8;
    int count = 0, overflow = 0;
    return gdrlof(coid, compid, environment, table, &one, &address, &room, &count, &overflow, ier, 8, 8, 8, 18);
}

int dmvplf(const char* identifier, int* words, int* ier, std::size_t) {
    *ier = 0;
    *words = 0;
    char coid[8], compid[8], environment[8], table[18];
    int env_len = 0, table_len = 0, count = 0, largest = 0;
    if (dmuqid(identifier, coid, compid, environment, &env_len, table, &table_len, ier, 42, 8, 8, 8, 18)) return 1;
    if (gdplof(coid, compid, environment, table, &count, &largest, ier, 8, 8, 8, 18)) return 1;
    if (count >= 1) {
        *words = (largest + 7) / 8;
        return 0;
    }
    *ier = host::post_error(kNoLongField, {std::string_view(identifier, 42)});
    return 1;
}

int gdwlof(const char* environment, const char* table, const int* n, const char* names, const char* values,
           const int* mode, const int* records, const int* addresses, const int* lengths, char* coid, char* compid,
           int* ier, std::size_t environment_len, std::size_t table_len, std::size_t names_len, std::size_t values_len,
           std::size_t, std::size_t) {
    host::Bracket b("GDWLOF", ier, host::Bracket::kNameAtExit);
    dmktin("%GDWLOF ", " ", 8, 1);
    char env[8], component[8];
    host::copy_out({environment, std::min<std::size_t>(environment_len, 8)}, env, 8);
    int m = *mode;
    if (gdienv(env, ier, 8) ||
        dmwlof(env, table, n, names, values, &m, coid, compid, component, ier, 8, table_len, names_len, values_len, 8,
               8, 8) ||
        dmwlon(coid, component, env, records, addresses, lengths, ier, 8, 8, 8)) {
        dmkter("%GDWLOF ", " ERROR ", ier, 8, 7);
        return b.fail();
    }
    dmktou("%GDWLOF ", " ", 8, 1);
    return b.ok();
}

int dmvwlf(const char* identifier, const void* buffer, const int* words, int* ier, std::size_t) {
    *ier = 0;
    if (!words_in_range(*words)) return *ier = host::post_error(kBadWords), 1;
    forget_zone(identifier);
    char coid[8], compid[8], environment[8], table[18];
    int env_len = 0, table_len = 0;
    if (dmuqid(identifier, coid, compid, environment, &env_len, table, &table_len, ier, 42, 8, 8, 8, 18)) return 1;
    char names[2 * 18], values[2 * 512];
    host::copy_out("$COID", names, 18);
    host::copy_out("$COMPID", names + 18, 18);
    host::pad(values, sizeof values);
    const int eight = 8;
    int moved = 0, err = 0;
    if (crkcop(coid, &eight, values, &moved, &err, 8, 512) != 0 || err != 0 ||
        crkcop(compid, &eight, values + 512, &moved, &err, 8, 512) != 0 || err != 0) {
        *ier = host::post_error(kCopyFailed, {}, {err});
        return 1;
    }
    const int two = 2, mode = 2, one = 1, address = int(host::a32(buffer)), length = *words * 8;
    char out_coid[8], out_compid[8];
    return gdwlof(environment, table, &two, names, values, &mode, &one, &address, &length, out_coid, out_compid, ier, 8,
                  18, sizeof names, sizeof values, 8, 8);
}

int dmvwvz(const char* identifier, const int* zone, int* ier, std::size_t) {
    *ier = 0;
    if (*zone < 1) return *ier = host::post_error(kBadWords), 1;
    char name[8];
    int words = 0;
    if (!zone_described(*zone, name, &words, ier)) return 1;
    return dmvwlf(identifier, host::ptr(host::A32(*zone)), &words, ier, 42);
}

int dmvrvz(const char* identifier, int* zone, int* ier, std::size_t) {
    *ier = 0;
    *zone = 0;
    ZoneCache& c = dmcvvz();
    // The zone read before serves while it stands: the caller may have deleted it since, and its
    // address may hold another zone now.
    if (std::memcmp(c.identifier, identifier, 42) == 0 && c.handle != 0) {
        char name[8];
        int words = 0, own = 0;
        if (zone_described(c.handle, name, &words, &own) && std::memcmp(name, c.name, 8) == 0) {
            *zone = c.handle;
            return 0;
        }
    }
    int words = 0, own = 0;
    dmvplf(identifier, &words, &own, 42);
    if (words <= 0) {
        c.clear();
        return 0;
    }
    char* buffer = static_words();
    int table = 0;
    const auto release = [&] {
        int scratch = 0;
        if (table != 0) detes(&table, &scratch);
    };
    if (words > kStaticWords) {
        const int real8 = 3;
        int index = 0, e = 0;
        if (altes(buffer, &real8, &words, &index, &table, &e)) {
            release();
            return *ier = host::post_error(kNoTable), 1;
        }
        buffer += std::ptrdiff_t(index - 1) * 8;
    }
    if (dmvrlf(identifier, &words, buffer, ier, 42)) return release(), 1;
    const int zero = 0;
    int handle = 0;
    if (dmzcop(&handle, &zero, &words, buffer, ier)) return release(), 1;
    release();
    char name[8];
    int size = 0;
    if (!zone_described(handle, name, &size, &own)) std::memset(name, ' ', 8);
    std::memcpy(c.identifier, identifier, 42);
    std::memcpy(c.name, name, 8);
    c.handle = handle;
    *zone = handle;
    return 0;
}

}  // extern "C"

extern "C" int dmwlfx(const char* coid, const char* compid, const char* environment, const char* table,
                      const char* reference, int* ier, std::size_t, std::size_t, std::size_t, std::size_t,
                      std::size_t reference_len) {
    *ier = 0;
    char identifier[42];
    if (dmugid(coid, compid, environment, table, identifier, ier, 8, 8, 8, 18, sizeof identifier)) return 1;
    // A reference too short for its kind and name names no element.
    if (reference_len < 19) return *ier = host::post_error(host::model::err::kBadValue, {}, {int(reference_len)}), 1;
    const char kind = reference[2];
    const char* name = reference + 3;
    if (kind < '1' || kind > '4') return *ier = host::post_error(host::model::err::kBadValue, {}, {int(kind)}), 1;
    const int one = 1, sixteen = 16;
    int code = kind == '1' ? 1000 : kind == '2' ? 79 : 78, ref = 0;
    if (girad1(&one, &code, &sixteen, name, &ref, ier, 16) && kind == '1') {
        *ier = 0;
        code = 94;
        girad1(&one, &code, &sixteen, name, &ref, ier, 16);
    }
    if (*ier) return 1;
    int elem = 0, type = 0, form = 0, fourth = 0;
    if (giucnv(&ref, &elem, &type, &form, &fourth, ier)) return 1;
    const int block = kPropertyBlock;
    int index = 0, size = 0;
    if (!adres1(&elem, &block, &index, &size)) return 0;
    // A block found but holding no words of the data area is refused, as a write of no words is.
    const auto words = host::model::data_words(index, size);
    if (words.empty()) return *ier = host::post_error(kBadWords), 1;
    // The storage routines take host addresses: the block goes through a zone of its own.
    int zone = 0, own = 0;
    const int zero = 0;
    if (dmzcop(&zone, &zero, &size, words.data(), ier)) return 1;
    const int failed = dmvwlf(identifier, host::ptr_as<char>(host::A32(zone)), &size, ier, sizeof identifier);
    dmzdel(&zone, &own);
    return failed;
}
