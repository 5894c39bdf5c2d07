// Ship direction words and the host's axis names, sections and the comparison of two limits.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/mmsession/references.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/plate_services.h"
#include "host/ship/ship_axes.h"
#include "host/kernel/matrix_services.h"
#include "host/kernel/reference_patches.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/part_records.h"
#include "hulfreep/solids/solid_work.h"

namespace {

// Six entries take the host's names and the seventh takes "None", so a count of 7 fills the table
// exactly.
constexpr std::size_t kEntries = 7;
constexpr std::size_t kAxisNameLen = 16;
constexpr std::size_t kWordLen = 8;

}  // namespace

extern "C" {

// The table of direction words and axis names, kept for the life of the process: filled from the
// host once, whichever model is current then.
struct ShipAxisTable {
    // Stays 0 until load_axes has filled the names, and is the last thing set there.
    std::int32_t loaded;
    // Read back rather than assumed: entries() bounds it for the lookups, and entry count - 1 is
    // the one that receives "None".
    std::int32_t count;
    // After loading, each name is padded with blanks over its 16 characters and has no terminating
    // zero, so readers must pass the length.
    char names[kEntries][kAxisNameLen];
    // Eight characters with no terminator, so a longer word is held cut: starboard is stored, and
    // must be asked for, as STARBOAR.
    char words[kEntries][kWordLen];
};
// Two 4-byte integers, 7 names of 16 and 7 words of 8: 8 + 112 + 56 = 176, with no padding between
// them. A change of field size or order changes the layout of the exported symbol.
static_assert(sizeof(ShipAxisTable) == 176);

// The words are spelled character by character because C++ refuses a string literal of eight
// characters for a char[8]: its terminating zero would need a ninth.
__attribute__((visibility("default"))) ShipAxisTable sh2ucaxs = {
    0,
    7,
    {"               ", "               ", "               ", "               ", "               ",
     "               ", "               "},
    {{'F', 'R', 'O', 'N', 'T', ' ', ' ', ' '},
     {'A', 'F', 'T', ' ', ' ', ' ', ' ', ' '},
     {'S', 'T', 'A', 'R', 'B', 'O', 'A', 'R'},
     {'P', 'O', 'R', 'T', 'S', 'I', 'D', 'E'},
     {'T', 'O', 'P', ' ', ' ', ' ', ' ', ' '},
     {'B', 'O', 'T', 'T', 'O', 'M', ' ', ' '},
     {'N', 'O', 'N', 'E', ' ', ' ', ' ', ' '}},
};

}  // extern "C"

namespace {

// Which of the host's six names fills each entry of the table.
constexpr std::array<std::size_t, 6> kHostName = {2, 4, 1, 3, 5, 6};

// Blanks the whole field first, so a short name such as "None" leaves nothing of the former
// content behind; a name over 16 characters is cut.
void put_name(std::size_t entry, std::string_view name) {
    char* field = sh2ucaxs.names[entry];
    std::memset(field, ' ', kAxisNameLen);
    std::memcpy(field, name.data(), std::min(name.size(), kAxisNameLen));
}

// Reads the names from the ship of the current model; the table stays unloaded on a failure, so
// that the next call tries again.
int load_axes(int* ier) {
    *ier = 0;
    // Once loaded, the names are not read again, even if another model has become current since.
    if (sh2ucaxs.loaded != 0) return host::kOk;
    int model = 0;
    giunum(&model);
    int ship = 0;
    if (gj0xqp(&model, &ship, ier)) return host::kFailed;
    host::Name8 ship_cls;
    if (hulfreep::class_of(&model, ship, &ship_cls, ier)) return host::kFailed;
    int axes = 0;
    if (gj0xqa(&model, &ship, ship_cls.data(), &axes, ier, 8)) return host::kFailed;
    host::Name8 axes_cls;
    if (hulfreep::class_of(&model, axes, &axes_cls, ier)) return host::kFailed;
    char words[6][kWordLen];
    char names[6][kAxisNameLen];
    if (gj0xra(&model, &axes, axes_cls.data(), &words[0][0], &names[0][0], ier, 8, kWordLen, kAxisNameLen))
        return host::kFailed;
    // kHostName counts from 1, hence the - 1. Entry 0 (FRONT) takes the host's second name, entry
    // 1 (AFT) the fourth, entry 2 (STARBOAR) the first and entry 3 (PORTSIDE) the third.
    for (std::size_t i = 0; i < kHostName.size(); ++i) put_name(i, {names[kHostName[i] - 1], kAxisNameLen});
    const auto count = static_cast<std::size_t>(sh2ucaxs.count);
    // Done after the host names, because with a count under 7 it replaces one of them: a count of
    // 5 puts "None" in entry 4. With 7 it lands beside the word NONE.
    if (count >= 1 && count <= kEntries) put_name(count - 1, "None");
    sh2ucaxs.loaded = 1;
    return host::kOk;
}

// The entries the table holds: its count, bounded by its room.
std::size_t entries() {
    const std::int32_t n = sh2ucaxs.count;
    // A negative count is caught before the cast, which would turn it into a huge unsigned number
    // and let the loops run over all seven entries.
    return n < 0 ? 0 : std::min(static_cast<std::size_t>(n), kEntries);
}

// substr shortens itself at the end of the text, so a text of under three characters gives false
// instead of reading past its end.
bool begins_with_hul(std::string_view s) { return s.substr(0, 3) == "HUL"; }

// An empty text counts as blank too, since no character other than a blank is found in it.
bool is_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// A name or word field of the caller, blank where the caller gave fewer characters.
template <std::size_t N>
host::Fixed<N> field_of(const char* p, std::size_t len) {
    return host::Fixed<N>(std::string_view(p, std::min(len, N)));
}

}  // namespace

extern "C" {

// Writes the axis names one after another, names_len characters apart, so the caller needs room
// for six such fields at a count of 7.
int sh2usaxs(char* names, int* ier, std::size_t names_len) {
    if (load_axes(ier)) return host::kFailed;
    const std::size_t n = entries();
    // i + 1 < n leaves out the last entry, "None". With a count of 4 three names are written and
    // the caller's other fields stay as they were.
    for (std::size_t i = 0; i + 1 < n && i < 6; ++i)
        host::CharOut(names + i * names_len, names_len).assign({sh2ucaxs.names[i], kAxisNameLen});
    return host::succeed(ier);
}

// Mode 1 turns an axis name into its direction word, mode 2 a word into its name. Another mode
// writes neither field and still succeeds, provided the table could be loaded.
int sh2uraxs(const int* mode, char* name, char* word, int* ier, std::size_t name_len, std::size_t word_len) {
    if (load_axes(ier)) return host::kFailed;
    const std::size_t n = entries();
    if (*mode == 1) {
        const auto given = field_of<kAxisNameLen>(name, name_len);
        // Just the first eight characters of a name decide the match. The loop does not stop at a
        // hit, so among entries with the same beginning the last one gives the word.
        const std::string_view key = given.raw().substr(0, kWordLen);
        host::Fixed<kWordLen> found;
        for (std::size_t i = 0; i < n; ++i)
            if (key == std::string_view(sh2ucaxs.names[i], kWordLen))
                found = host::Fixed<kWordLen>(std::string_view(sh2ucaxs.words[i], kWordLen));
        // A name without a word in the table passes through if it starts with HUL, cut to the
        // word's length: HULFRAME01 comes back as HULFRAME. Other unmatched names give a blank
        // word.
        if (is_blank(found.raw()) && begins_with_hul(given.raw())) found = host::Fixed<kWordLen>(key);
        host::CharOut(word, word_len).assign(found.raw());
    } else if (*mode == 2) {
        const auto given = field_of<kWordLen>(word, word_len);
        host::Fixed<kAxisNameLen> found;
        for (std::size_t i = 0; i < n; ++i)
            if (given.raw() == std::string_view(sh2ucaxs.words[i], kWordLen))
                found = host::Fixed<kAxisNameLen>(std::string_view(sh2ucaxs.names[i], kAxisNameLen));
        // The counterpart for mode 2: an unmatched word starting with HUL becomes the name
        // unchanged, padded to 16 characters.
        if (is_blank(found.raw()) && begins_with_hul(given.raw())) found = host::Fixed<kAxisNameLen>(given.raw());
        host::CharOut(name, name_len).assign(found.raw());
    }
    return host::succeed(ier);
}

int sh2vsect(const int* model, const char* identifier, int* is_section, int* ier, std::size_t identifier_len) {
    *is_section = 0;
    *ier = 0;
    // A name that does not resolve only means no section.
    auto none = [&] {
        // The error is dropped together with the object layer's pending changes, and is_section
        // keeps the 0 set on entry.
        gj0rjo();
        hulfreep::forget_error(ier);
        return host::kOk;
    };
    host::Fixed<16> reference;
    // A code left in ier counts as unresolved even when the call itself returned success, and so
    // does a blank reference.
    if (sh2idts(model, identifier, reference.data(), ier, identifier_len, reference.size()) || *ier != 0 ||
        is_blank(reference.raw()))
        return none();
    int kind = 0, element = 0;
    if (hulfreep::records::j70rad0(model, reference.data(), &kind, &element, ier, reference.size()) || *ier != 0 ||
        element == 0)
        return none();
    host::Name8 cls;
    // By now the element exists, so a class that cannot be read is a real failure and goes back to
    // the caller, unlike the unresolved names above.
    if (hulfreep::class_of(model, element, &cls, ier)) {
        gueror(ier);
        return host::kFailed;
    }
    // Class names fill eight characters, so the trailing blank is part of the comparison.
    if (cls.raw() == "F2SECTN ") *is_section = 1;
    return host::succeed(ier);
}

// Compares two planar limits, each shifted along its own normal by its offset. The result is 2
// when the planes are not parallel, 1 when they are but the shifted origins differ, 0 when these
// agree.
int sh2vlim(const int* model, const int* limit1, const double* offset1, const int* limit2, const double* offset2,
            int* result, int* ier) {
    host::Bracket br("SH2VLIM", ier);
    *result = 0;
    double t[5] = {};
    if (girtol(model, &t[0], &t[1], &t[2], &t[3], &t[4], ier)) return br.fail();
    // The same tolerance serves for the cosine and for the coordinates below.
    const double t2 = t[1];
    std::array<double, 3> origin[2], normal[2];
    const int* limits[2] = {limit1, limit2};
    for (int k = 0; k < 2; ++k) {
        host::Name8 cls;
        if (hulfreep::class_of(model, *limits[k], &cls, ier)) return br.fail();
        int geometry = 0;
        if (f2rsgr(model, limits[k], cls.data(), &geometry, ier, cls.size())) return br.fail();
        std::array<double, 9> plane{};
        if (hulfreep::read_plane_data(model, geometry, &plane, ier)) return br.fail();
        // Plane data as definition values: origin, first axis, second axis.
        const std::array<double, 9> v = hulfreep::across(plane.data());
        origin[k] = {v[0], v[1], v[2]};
        const double a[3] = {v[3], v[4], v[5]}, b[3] = {v[6], v[7], v[8]};
        // The normal comes from the plane's two axes, so their order fixes its sense, and with it
        // the side a positive offset leads to.
        parbis(a, b, normal[k].data());
    }
    double cosine = 0;
    // prosca has no ier argument; its return value is the error code and has to be handed to the
    // bracket.
    if (int e = prosca(normal[0].data(), normal[1].data(), &cosine)) return br.fail(e);
    // The absolute value lets opposite normals count as parallel. With a t2 of 0.001, a cosine of
    // -0.9995 passes and one of 0.99 gives 2.
    if (1.0 - std::fabs(cosine) > t2) {
        *result = 2;
        return br.ok();
    }
    const double* offsets[2] = {offset1, offset2};
    std::array<double, 3> p[2];
    // Each offset follows its own limit's normal. Two limits with one origin and opposite normals
    // therefore meet when their offsets are 5 and -5.
    for (int k = 0; k < 2; ++k)
        for (std::size_t i = 0; i < 3; ++i) p[k][i] = origin[k][i] + *offsets[k] * normal[k][i];
    // Each coordinate is tested by itself, so a single one differing by t2 or more is enough for
    // 1.
    for (std::size_t i = 0; i < 3; ++i)
        if (std::fabs(p[0][i] - p[1][i]) >= t2) *result = 1;
    return br.ok();
}

}  // extern "C"
