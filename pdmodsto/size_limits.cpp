// The sizes a stored model is given when it is loaded: the growth rule with its optional cap,
// the stored sizes of a model file and the sizes a load of a catalogued model will allocate.
#include <algorithm>
#include <cmath>
#include <climits>
#include <cstring>
#include <string_view>

#include "host/callconv.h"
#include "host/decl/variables.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/strings/concat.h"
#include "host/strings/strings.h"
#include "host/strings/trim.h"
#include "pdmodsto/catalogue_columns.h"
#include "pdmodsto/entry.h"
#include "pdmodsto/pdmodsto.h"

namespace pdmodsto {
namespace {

// The two roots go to dclvre beside the full keys below, and each key repeats its root as its
// first part, so the two must be changed together.
constexpr char kQlma[] = "VLKQLMA";
constexpr char kVelka[] = "VELKA";
constexpr std::string_view kCapSwitch = "VLKQLMA.EXPORTVLKMFG";
constexpr std::string_view kCapIndex = "VELKA.MODEL_KBYTES.MAX_ACTIVE_INDEX";
constexpr std::string_view kCapData = "VELKA.MODEL_KBYTES.MAX_ACTIVE_DATA";
constexpr std::string_view kLocalFile = "LOC_VELKA_FILE";

// A single-precision result truncated toward zero, kept within INTEGER.
int truncated(float v) {
    // The negated test also catches NaN, which compares false with everything and so becomes
    // INT_MIN instead of reaching the cast.
    if (!(v > float(INT_MIN))) return INT_MIN;
    // float(INT_MAX) rounds up to 2147483648, so a value that passes is at most 2147483520 and the
    // cast cannot overflow.
    if (!(v < float(INT_MAX))) return INT_MAX;
    return int(v);
}

// A declaration's value of up to 200 characters; false when undeclared.
bool declared(const char* root, std::string_view key, char (&value)[200], int* len) {
    // Blanks first, because dmgsiz compares the whole 200 characters and not just the first len.
    std::memset(value, ' ', sizeof value);
    const int cap = int(sizeof value);
    int e = 0;
    dclvre(root, key.data(), value, &cap, len, &e, std::strlen(root), key.size());
    return e == 0;
}

// The cap in words of a kilobyte key: the INTEGER in the last four bytes of its value.
bool cap_words(std::string_view key, long long* words) {
    char v[200];
    int len = 0;
    // A value shorter than four bytes counts as no cap, since the load would start before the
    // buffer. One kilobyte is 128 words of 8 bytes, so 1000 gives 128000; the product is formed in
    // long long because it can exceed int.
    if (!declared(kVelka, key, v, &len) || len < 4) return false;
    *words = static_cast<long long>(std::int32_t(host::load_be32(v + len - 4))) * 1024 / 8;
    return true;
}

// A grown size above the cap, or below 1, becomes the cap.
void capped(std::string_view key, int* size, const Entry& t, std::string_view label) {
    long long words = 0;
    // With a cap of 128000, a size of 131000 or 0 becomes 128000 and 90000 stays. Without a
    // declared cap the size is left alone, even below 1.
    if (!cap_words(key, &words) || (words >= *size && *size >= 1)) return;
    *size = int(std::clamp<long long>(words, INT_MIN, INT_MAX));
    if (t.level() >= 4) t.value(label, *size);
}

}  // namespace
}  // namespace pdmodsto

using namespace pdmodsto;

extern "C" {

int dmgsiz(const int* index, const int* data, int* new_index, int* new_data) {
    static host::dmtrace::Block block = host::dmtrace::block("DMGSIZ");
    const Entry t(block);
    // Each step rounded to single precision, as the host's sizes always were.
    volatile float fi = float(*index);
    volatile float gi = fi * 1.1f;
    // Both inputs are read before either output is written, because dmgsim passes the same
    // variables for both.
    volatile float fd = float(*data);
    volatile float gd = fd * 1.1f;
    // The volatile steps keep the product and this sum from being fused and rounded only once. An
    // index of 1000 grows to 1100, a data size of 1000 to 7130, and an empty data size still gets
    // 6030.
    volatile float hd = gd + 6030.0f;
    *new_index = truncated(gi);
    *new_data = truncated(hd);
    if (t.level() >= 4) {
        t.value("New index size      ", *new_index);
        t.value("New data size       ", *new_data);
    }
    char v[200];
    int len = 0;
    if (declared(kQlma, kCapSwitch, v, &len) && host::equal(std::string_view(v, sizeof v), "EXPORTVLKMFG")) {
        if (t.level() >= 4) t.text("Size cap mode       ", v, 12);
        capped(kCapIndex, new_index, t, "Capped index size   ");
        capped(kCapData, new_data, t, "Capped data size    ");
    }
    // Nothing here fails: a missing switch or cap just leaves the grown sizes.
    return t.exit(0, nullptr);
}

// Takes the sizes from the header record alone, without reading the pieces. The header counts
// bytes and the results are whole 8-byte words, so 8000 gives 1000.
int dmgsvf(const void*, const char* coid, const char*, const char* datacomp, const char* qualified, int* index,
           int* data, void*, int* ier, std::size_t, std::size_t, std::size_t, std::size_t qualified_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMGSVF");
    const Entry t(block, "DMGSVF");
    *ier = 0;
    char name[27];
    host::copy_out({qualified, std::min<std::size_t>(qualified_len, 27)}, name, sizeof name);
    LongFieldRead lf;
    FileHeader h;
    // The header is read only after a successful open. If it is refused, the destructor of lf
    // closes the field with a code of its own, so ier keeps the first error.
    if (lf.open(coid, datacomp, name, ier) || read_header(lf, &h, ier)) return t.exit(1, ier);
    *index = h.s1 / 8;
    *data = h.s2 / 8;
    // Closed explicitly so that a failing close is reported; the destructor then does nothing.
    if (lf.close(ier)) return t.exit(1, ier);
    return t.exit(0, ier);
}

int dmgsim(const void* descriptor, const char* coid, const char* compid, const char* env, const char* table,
           int* index, int* data, void* dbca, int* ier, std::size_t, std::size_t, std::size_t env_len,
           std::size_t table_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMGSIM");
    const Entry t(block, "DMGSIM");
    *ier = 0;
    char env8[8], table18[18];
    host::copy_out({env, std::min<std::size_t>(env_len, 8)}, env8, sizeof env8);
    host::copy_out({table, std::min<std::size_t>(table_len, 18)}, table18, sizeof table18);

    char trimmed[18];
    const int mode = 3, tl = 18;
    int tn = int(sizeof trimmed), code = 0;
    if (crksup(&mode, table18, &tl, trimmed, &tn, &code, sizeof table18, sizeof trimmed) || code != 0)
        return t.exit(refuse_text(ier, code, table18, 18), ier);
    char view[18];
    // The returned length is clamped to 0 through 18, so the copy stays inside trimmed.
    host::copy_out({trimmed, std::size_t(std::clamp(tn, 0, 18))}, view, sizeof view);
    if (define_views(env8, {std::string_view(view, 18), "PART_LIST"}, ier)) return t.exit(1, ier);

    CatalogueRow row;
    if (row.read(coid, compid, view, dbca, ier)) return t.exit(1, ier);
    ColumnText value;
    if (row.column(view, "C_COMPNAME_DATA", true, &value, ier)) return t.exit(1, ier);
    int cls = 0, sig = 0;
    const int vl = 18;
    code = 0;
    if (crktst(value.text, &vl, &cls, &sig, &code, sizeof value.text) || code != 0)
        return t.exit(refuse_text(ier, code, value.text, 18), ier);

    // For a local file no header is read: index and data must then already hold the caller's
    // sizes, which are grown below.
    if (!host::equal(std::string_view(value.text, sizeof value.text), kLocalFile)) {
        char qualified[27];
        if (qualified_name(env8, value.text, qualified, ier)) return t.exit(1, ier);
        ColumnText datacomp;
        if (row.column(view, "C_COMPID_DATA", false, &datacomp, ier)) return t.exit(1, ier);
        // The stored file is found by the component from the row, not by the model's own compid.
        // The closing numbers are the lengths of the four character arguments.
        if (dmgsvf(descriptor, coid, compid, datacomp.text, qualified, index, data, dbca, ier, 8, 8, 8, 27))
            return t.exit(1, ier);
    }
    dmgsiz(index, data, index, data);
    return t.exit(0, ier);
}

}  // extern "C"
