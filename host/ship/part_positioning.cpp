// Declared answers of the ship services that position a part in a view.
#include "host/ship/part_positioning.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/solid_sections.h"
#include "host/lists/lists.h"

namespace {

using Key = std::pair<int, int>;

// Serves view-positioning calls from declared answers. The set_ functions and gicgra write into
// one static Positioning, and the extern "C" lookups find their answer there by model number and
// handles. The journaled lookups share a pattern: preset the outputs, pass the journal, which may
// refuse the call with an error code, then read the table. A missing entry means different things:
// success with a default, the curve itself in j70xapp, or an error in sh2gtra. gbsspc hands the
// work to gbssac unless a refusal is declared.
struct Positioning {
    std::map<Key, std::pair<int, int>> type_flags;
    bool generation = false;
    std::map<std::tuple<int, int, int>, std::string> references;
    std::map<Key, int> straight, transformations, transformed, approximations;
    std::map<Key, std::pair<int, int>> developments;
    std::map<std::tuple<int, int, int, int>, std::vector<int>> marks;
    std::map<Key, std::pair<int, std::vector<int>>> exact;
    std::map<Key, int> refusals;
    std::map<std::tuple<int, int, std::string>, int> attributes;
};

Positioning& positioning() {
    static Positioning p;
    return p;
}

// The declared value, or the fallback.
int declared(const std::map<Key, int>& table, int model, int key, int fallback) {
    const auto it = table.find({model, key});
    return it == table.end() ? fallback : it->second;
}

// A new list of 4-byte big-endian words (0 for none).
int words_list(const std::vector<int>& values, int* list, int* ier) {
    const int four = 4;
    if (gusini(&four, list, ier)) return host::kFailed;
    for (int v : values) {
        const host::be_i32 w(v);
        int at = 0;
        if (guspus(list, &w, &at, ier)) {
            // The error from guspus is already in ier, so gusend reports into own. Zeroing the
            // handle afterwards keeps the caller from freeing the list a second time.
            int own = 0;
            gusend(list, &own);
            *list = 0;
            return host::kFailed;
        }
    }
    return host::succeed(ier);
}

}  // namespace

extern "C" {

int gj7tfp(const int* model, const int* part, int* flag, int* second, int* ier) {
    *flag = *second = 0;
    if (int e = host::journal::enter("GJ7TFP")) return host::fail(ier, e);
    const auto& t = positioning().type_flags;
    if (const auto it = t.find({*model, *part}); it != t.end()) {
        *flag = it->second.first;
        *second = it->second.second;
    }
    return host::succeed(ier);
}

// Bypasses the journal and has no ier, so it cannot be refused; the return value is the answer
// itself, not an error code as in the routines around it.
int sh2tgen() { return positioning().generation ? 1 : 0; }

int j70xrp5(const int* model, const void* entry, char* name, int* ier, std::size_t name_len) {
    host::copy_out("", name, name_len);
    if (int e = host::journal::enter("J70XRP5")) return host::fail(ier, e);
    const auto* w = static_cast<const unsigned char*>(entry);
    // The entry is raw bytes holding big-endian words, so it goes through load_be32 and not a cast
    // to int: bytes 00 00 01 02 give 258. The first two words are read here, so entry must hold at
    // least 8 bytes.
    const int part = static_cast<int>(host::load_be32(w)), linked = static_cast<int>(host::load_be32(w + 4));
    const auto& t = positioning().references;
    if (const auto it = t.find({*model, part, linked}); it != t.end()) host::copy_out(it->second, name, name_len);
    return host::succeed(ier);
}

// Status starts at 1, the answer for an element with no declared development. A declared one
// brings its own status, 0 unless the setter was given another.
int dvgtde(const int* model, const int* element, int* development, int* status, int* ier) {
    *development = 0;
    *status = 1;
    if (int e = host::journal::enter("DVGTDE")) return host::fail(ier, e);
    const auto& t = positioning().developments;
    if (const auto it = t.find({*model, *element}); it != t.end()) {
        *development = it->second.first;
        *status = it->second.second;
    }
    return host::succeed(ier);
}

int lectra(const int* model, const int* development, int* transformation, int* ier) {
    *transformation = 0;
    if (int e = host::journal::enter("LECTRA")) return host::fail(ier, e);
    *transformation = declared(positioning().transformations, *model, *development, 0);
    return host::succeed(ier);
}

int sh2gtra(const int* model, const int* element, const int* /*transformation*/, const int* /*options*/, int* result,
            int* ier) {
    *result = 0;
    if (int e = host::journal::enter("SH2GTRA")) return host::fail(ier, e);
    *result = declared(positioning().transformed, *model, *element, 0);
    // A result of 0 becomes an error that carries the element, whether nothing was declared or 0
    // was.
    if (*result == 0) return host::fail(ier, host::post_error(host::ship::kNotTransformed, {}, {*element}));
    return host::succeed(ier);
}

// The curve is its own fallback, so with nothing declared approximation equals curve and no new
// element exists. A caller that erased the result as a temporary would erase the curve.
int j70xapp(const int* model, const int* curve, int* approximation, int* ier) {
    *approximation = 0;
    if (int e = host::journal::enter("J70XAPP")) return host::fail(ier, e);
    *approximation = declared(positioning().approximations, *model, *curve, *curve);
    return host::succeed(ier);
}

int f2rligr2(const int* model, const int* support, const char*, const int* part, const char*, const int* companion,
             const char*, int* curves, int* ier, std::size_t, std::size_t, std::size_t) {
    *curves = 0;
    if (int e = host::journal::enter("F2RLIGR2")) return host::fail(ier, e);
    const auto& t = positioning().marks;
    const auto it = t.find({*model, *support, *part, *companion});
    // An undeclared combination gives 0, while marks declared as an empty vector give a new empty
    // list that has to be freed.
    if (it == t.end()) return host::succeed(ier);
    return words_list(it->second, curves, ier);
}

int sh2csex2(const int* model, const int* part, const int* /*mode*/, int* element, int* items, int* ier) {
    *element = *items = 0;
    if (int e = host::journal::enter("SH2CSEX2")) return host::fail(ier, e);
    const auto& t = positioning().exact;
    const auto it = t.find({*model, *part});
    if (it == t.end()) return host::succeed(ier);
    *element = it->second.first;
    // Unlike the mark curves, an empty item list comes back as 0, so there is nothing to free.
    if (it->second.second.empty()) return host::succeed(ier);
    return words_list(it->second.second, items, ier);
}

int sh2csex(const int* model, const int* part, int* element, int* ier) {
    *element = 0;
    if (int e = host::journal::enter("SH2CSEX")) return host::fail(ier, e);
    const auto& t = positioning().exact;
    if (const auto it = t.find({*model, *part}); it != t.end()) *element = it->second.first;
    return host::succeed(ier);
}

int gbsspc(const int* n, const int* solid, const int* plane, int* results, int* ier) {
    *results = 0;
    if (int e = host::journal::enter("GBSSPC")) return host::fail(ier, e);
    // Refusals are declared by model and solid, so n stands in the place of the model number in
    // this lookup. Code 0 means no refusal, so declaring 0 for a solid lifts an earlier one.
    if (const int code = declared(positioning().refusals, *n, *solid, 0); code != 0)
        return host::fail(ier, host::post_error(code, {}, {*solid}));
    return gbssac(n, solid, plane, results, ier);
}

int girgra(const int* model, const int* element, const char* name, int* value, int* ier, std::size_t name_len) {
    *value = 0;
    if (int e = host::journal::enter("GIRGRA")) return host::fail(ier, e);
    const auto& t = positioning().attributes;
    // The name is converted exactly as in gicgra, so a written value is found again. A 0 can mean
    // either never written or written as 0.
    if (const auto it = t.find({*model, *element, host::CharArg(name, name_len).str()}); it != t.end())
        *value = it->second;
    return host::succeed(ier);
}

int gicgra(const int* model, const int* element, const char* name, const int* value, int* ier,
           std::size_t name_len) {
    if (int e = host::journal::enter("GICGRA")) return host::fail(ier, e);
    // Creates the entry or overwrites it, without checking that the model or element exists. The
    // value stays until reset_positioning.
    positioning().attributes[{*model, *element, host::CharArg(name, name_len).str()}] = *value;
    return host::succeed(ier);
}

}  // extern "C"

namespace host::ship {

void set_type_flag(int model, int part, int flag, int second) { positioning().type_flags[{model, part}] = {flag, second}; }
void set_generation(bool on) { positioning().generation = on; }
void set_link_reference(int model, int part, int linked, std::string_view name) {
    positioning().references[{model, part, linked}] = std::string(name);
}
void set_straight_line(int model, int curve, int line) { positioning().straight[{model, curve}] = line; }
// The bool separates a declared line of 0 from no declaration; line is left untouched when the
// result is false.
bool declared_straight_line(int model, int curve, int* line) {
    const auto it = positioning().straight.find({model, curve});
    if (it == positioning().straight.end()) return false;
    *line = it->second;
    return true;
}
void set_development(int model, int element, int development, int status) {
    positioning().developments[{model, element}] = {development, status};
}
void set_transformation(int model, int development, int transformation) {
    positioning().transformations[{model, development}] = transformation;
}
void set_transformed(int model, int element, int result) { positioning().transformed[{model, element}] = result; }
void set_approximation(int model, int curve, int approximation) {
    positioning().approximations[{model, curve}] = approximation;
}
void set_mark_curves(int model, int support, int part, int companion, std::vector<int> curves) {
    positioning().marks[{model, support, part, companion}] = std::move(curves);
}
void set_exact_solid(int model, int part, int element, std::vector<int> items) {
    positioning().exact[{model, part}] = {element, std::move(items)};
}
void refuse_plane_section(int model, int solid, int code) { positioning().refusals[{model, solid}] = code; }
// Assigning a fresh state also turns the generation switch off and drops the attributes written
// through gicgra.
void reset_positioning() { positioning() = Positioning(); }

}  // namespace host::ship
