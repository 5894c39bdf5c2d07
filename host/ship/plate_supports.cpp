// What the structure application answers about a plate's supports and limits: named planes,
// support surfaces, the construction plane of a record, limit geometry and the reference objects
// made for limits.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/objects/objects.h"
#include "host/ship/part_refresh.h"
#include "host/ship/plate_services.h"
#include "host/ship/plate_state.h"

namespace hm = host::model;
namespace hk = host::kernel;

namespace host::ship::plates {

// The one State lives in this function and is built on the first call. Every declaration, lookup
// and reset goes through this reference, so a set_ call is seen by the next service call. It has
// no lock.
State& state() {
    static State s;
    return s;
}

// Names arrive padded with blanks from fixed-length arguments, so trailing blanks are dropped
// before a name is stored or looked up: "P1   " and "P1" meet under the same key. A map filled
// without this key would not be found by the services.
std::string name_key(std::string_view name) { return std::string(host::rtrim(name)); }

// Null when the name is not declared. The pointer goes straight into the map: it survives further
// declarations of other names, but not reset_plates.
const NamedPlane* named_plane(std::string_view name) {
    const auto it = state().planes.find(name_key(name));
    return it == state().planes.end() ? nullptr : &it->second;
}

// A declared definition gives the origin, then the axes.
int make_plane(const int* model, const std::array<double, 9>& definition, int* plane, int* ier) {
    const auto record = host::model::plane_record(host::model::origin_then_axes(definition));
    return giwpln(model, record.data(), plane, ier);
}

// Works in three steps: a plane from the declared definition, the surface's name put on it, then
// the name handed to the caller. The name is given last, so a failure in an earlier step leaves
// the caller's name buffer as it was.
int support_surface(const int* model, int support, char* name, std::size_t name_len, int* surface, int* ier) {
    const auto it = state().surfaces.find({*model, support});
    if (it == state().surfaces.end()) return not_declared(ier, "SH2RPFC", std::to_string(support));
    if (make_plane(model, it->second.definition, surface, ier)) return host::kFailed;
    const std::string& n = it->second.name;
    const int length = static_cast<int>(n.size());
    if (gicide(model, surface, &length, n.data(), ier, n.size())) {
        // A plane that could not be named is erased again and its handle zeroed, so the caller
        // never holds a half-made surface. The erase reports into scratch to keep the naming error
        // in ier.
        int scratch = 0;
        gieras(model, surface, &scratch);
        *surface = 0;
        return host::kFailed;
    }
    host::CharOut(name, name_len).assign(n);
    return host::succeed(ier);
}

// Posts the error with the routine and the key as its texts, and returns the failure so that a
// caller can end with it in one statement.
int not_declared(int* ier, std::string_view routine, std::string_view key) {
    return host::fail(ier, host::post_error(hk::kNotDeclared, {routine, key}));
}

// Plays a declared answer in the model of a slot: 0 with the outputs, or the failure with ier set.
int play(const int* model, std::string_view routine, const std::string& key, hk::Played& p, int* ier) {
    hm::Model* m = hm::model_arg(model, ier);
    if (!m) return host::kFailed;
    if (int e = hk::play(routine, key, *m, p)) return host::fail(ier, e);
    // Comes before the test of the code, so the lists of an answer declared to fail are dealt with
    // too. The callers in this file read only the made elements and integers of p; J70RCAH, which
    // keeps the lists, calls the kernel's play itself.
    hk::give_lists(p, {});
    if (p.code) return host::fail(ier, p.code);
    return host::kOk;
}

// A made element wins over a declared integer: made {7, 9} with ints {3} gives 7, ints {3} alone
// gives 3, and neither gives 0.
int first_made(const hk::Played& p) { return !p.made.empty() ? p.made.front() : !p.ints.empty() ? p.ints.front() : 0; }

// Six significant digits without trailing zeros: 12.5 gives "12.5", 100.0 gives "100" and
// 0.1234567 gives "0.123457". Two reals that differ only beyond the sixth digit therefore share a
// key.
std::string real_key(double v) {
    char t[32];
    std::snprintf(t, sizeof t, "%g", v);
    return t;
}

}  // namespace host::ship::plates

namespace plates = host::ship::plates;

namespace {

constexpr int kPlateRecordPlaneKey = 40, kPlateRecordPlaneField = 11, kPlateRecordOffsetField = 228;
// A record entry is a 4-byte field number followed by a slot of 48 bytes, 52 in all; a plane name
// is only the first 16 bytes of that slot.
constexpr std::size_t kPlateRecordLen = 52, kPlateSlotLen = 48, kPlateReferenceLen = 16;

// Entries are counted from 1 and held big-endian. The buffer takes exactly 4 bytes, so the list
// must be one of 4-byte entries. The value is written only when the read succeeds.
int plate_read_be(const int* stack, int i, int* value, int* ier) {
    unsigned char w[4];
    if (gusrea(stack, &i, w, ier)) return host::kFailed;
    *value = static_cast<int>(host::load_be32(w));
    return host::kOk;
}

// Entry 1 of key 40: its text of field 11 and its real of field 228 (blank and 0 when absent).
int record_construction_plane(const int* pile, const int* stack, std::string& text, double* real, int* ier) {
    // Cleared before anything can fail, so blank and 0 mean absent and no value of an earlier call
    // shows through.
    text.clear();
    *real = 0;
    int size = 0, n = 0;
    if (gusinf(pile, &size, &n, ier)) return host::kFailed;
    // The two lists run side by side: entry i of the pile is a key, and entry i of the stack is
    // the handle of the list of values for that key. The first entry with the wanted key ends the
    // search; later ones with the same key are not read.
    for (int i = 1; i <= n; ++i) {
        int key = 0, values = 0;
        if (plate_read_be(pile, i, &key, ier)) return host::kFailed;
        if (key != kPlateRecordPlaneKey) continue;
        if (plate_read_be(stack, i, &values, ier)) return host::kFailed;
        int vsize = 0, count = 0;
        if (gusinf(&values, &vsize, &count, ier)) return host::kFailed;
        // The length is checked before any entry is read, because each one is copied into a fixed
        // buffer of 52 bytes.
        if (vsize != static_cast<int>(kPlateRecordLen)) return host::fail(ier, host::post_error(host::err::kBadLength, {}, {vsize}));
        // The first entry of each field counts and repeats are ignored. Flags are needed because a
        // blank text or a real of 0 can itself be the recorded value.
        bool have_text = false, have_real = false;
        for (int k = 1; k <= count; ++k) {
            unsigned char e[kPlateRecordLen];
            if (gusrea(&values, &k, e, ier)) return host::kFailed;
            const int field = static_cast<int>(host::load_be32(e));
            if (field == kPlateRecordPlaneField && !have_text) {
                // The value starts after the field number: a text takes bytes 4 to 51 with its
                // padding, a real only bytes 4 to 11.
                text.assign(reinterpret_cast<const char*>(e + 4), kPlateSlotLen);
                have_text = true;
            } else if (field == kPlateRecordOffsetField && !have_real) {
                *real = host::load_be_f64(e + 4);
                have_real = true;
            }
        }
        return host::kOk;
    }
    // No entry with the key is no error: the caller gets the empty text and 0 with success.
    return host::kOk;
}

// Shared by the three J70XRP services, which have already cleared the name and entered the
// journal. An empty text gives a blank name.
int record_plane_name(const int* pile, const int* stack, char* name, std::size_t name_len, double* real, int* ier) {
    std::string text;
    if (record_construction_plane(pile, stack, text, real, ier)) return host::kFailed;
    host::CharOut(name, name_len).assign(std::string_view(text).substr(0, std::min(text.size(), kPlateReferenceLen)));
    return host::kOk;
}

// A reference object of a class with a generated name, for an element.
int made_reference_object(const int* model, const char* cls, std::size_t cls_len, const int* element, int* object,
                     int* ier) {
    const std::string c(host::CharArg(cls, cls_len).text());
    // The counter is shared by all models and classes and moves on even when the creation fails,
    // so generated names do not repeat until reset_plates sets it back to 0.
    const int n = ++plates::state().generated;
    char name[32];
    // At most 8 characters of the class go into the name, so a long class cannot crowd out the
    // number: class "ABCDEFGHIJ" at count 3 gives "ABCDEFGH-3".
    std::snprintf(name, sizeof name, "%.8s-%d", c.c_str(), n);
    *object = host::objects::create(*model, c, ier, {}, name, name, *element);
    return *object ? host::succeed(ier) : host::kFailed;
}

}  // namespace

namespace host::ship {

// Declaring a name again replaces the earlier plane, since the key is the name without its
// trailing blanks.
void set_named_plane(std::string_view name, const std::array<double, 9>& definition, std::string_view family) {
    plates::state().planes[plates::name_key(name)] = {definition, std::string(family)};
}
void set_plane_element(std::string_view name, int element) { plates::state().plane_elements[plates::name_key(name)] = element; }
void set_support_surface(int model, int support, std::string_view surface_name,
                         const std::array<double, 9>& definition) {
    plates::state().surfaces[{model, support}] = {std::string(surface_name), definition};
}
void set_limit_support(int model, int part, int support, double distance) {
    plates::state().limit_supports[{model, part}] = {support, distance};
}
void set_connection_word(std::string_view limit_name, std::string_view word) {
    plates::state().words[plates::name_key(limit_name)] = std::string(word);
}
// The three words are joined into one key, each without trailing blanks: "P1  ", "AB " and "CD"
// give "P1|AB|CD". A lookup must build the key in the same way. Declaring the same turn twice
// changes nothing.
void set_side_turn(std::string_view name, std::string_view start_word, std::string_view support_word) {
    plates::state().side_turns.insert(plates::name_key(name) + "|" + std::string(host::rtrim(start_word)) + "|" +
                                      std::string(host::rtrim(support_word)));
}
void set_part_type_code(std::string_view type, int code) { plates::state().type_codes[plates::name_key(type)] = code; }
void set_plate_contour(int type, std::initializer_list<int> lines) { plates::state().contours[type] = lines; }
// Puts a fresh State in place of the old one, which also restarts the numbering of generated names
// at 1. Answers declared to the kernel are held elsewhere and are not touched here.
void reset_plates() { plates::state() = {}; }

}  // namespace host::ship

extern "C" {

int j70xrpc2(const int* pile, const int* stack, char* name, double* real, int* ier, std::size_t name_len) {
    // Outputs are cleared before the journal is entered, since the journal can refuse the call;
    // the caller then finds a blank name and 0 rather than old contents. The other services here
    // keep the same order.
    host::CharOut(name, name_len).clear();
    *real = 0;
    if (int e = host::journal::enter("J70XRPC2")) return host::fail(ier, e);
    if (record_plane_name(pile, stack, name, name_len, real, ier)) return host::kFailed;
    return host::succeed(ier);
}

int j70xrpc(const int* pile, const int* stack, char* name, int* ier, std::size_t name_len) {
    host::CharOut(name, name_len).clear();
    if (int e = host::journal::enter("J70XRPC")) return host::fail(ier, e);
    // The reading always writes the real, so it needs a place here although this service does not
    // give it.
    double real = 0;
    if (record_plane_name(pile, stack, name, name_len, &real, ier)) return host::kFailed;
    return host::succeed(ier);
}

int j70xrp4(const int* model, const int* pile, const int* stack, char* name, int* plane, int* ier, std::size_t name_len) {
    host::CharOut(name, name_len).clear();
    *plane = 0;
    if (int e = host::journal::enter("J70XRP4")) return host::fail(ier, e);
    double real = 0;
    if (record_plane_name(pile, stack, name, name_len, &real, ier)) return host::kFailed;
    // The plane declared for the name, as a copy made for the call.
    const auto it = plates::state().plane_elements.find(plates::name_key(host::CharArg(name, name_len).text()));
    // A name with no declared plane still succeeds, with the name filled and the plane 0, so a
    // caller must test the plane. The copy goes through J70XDUP, which enters the journal under
    // its own name as well.
    if (it != plates::state().plane_elements.end() && j70xdup(model, &it->second, plane, ier)) return host::kFailed;
    return host::succeed(ier);
}

int f2rsgr(const int* model, const int* element, const char*, int* geometry, int* ier, std::size_t) {
    *geometry = 0;
    // Undeclared: the element a support object was made of.
    if (!host::kernel::is_declared("F2RSGR", std::to_string(*element))) {
        // This is the way back from F2CLEV and GJ7CLS: they store the element in the object they
        // create, and asking for the geometry of that object returns the element. A declared
        // answer takes precedence over it.
        const host::objects::Object* o = host::objects::find({*model, *element});
        if (o && o->element != 0) {
            // This branch does not reach plates::play, so it enters the journal itself.
            if (int e = host::journal::enter("F2RSGR", std::to_string(*element))) return host::fail(ier, e);
            *geometry = o->element;
            return host::succeed(ier);
        }
    }
    host::kernel::Played p;
    if (plates::play(model, "F2RSGR", std::to_string(*element), p, ier)) return host::kFailed;
    *geometry = plates::first_made(p);
    return host::succeed(ier);
}

int j70xdup(const int* model, const int* element, int* copy, int* ier) {
    *copy = 0;
    if (int e = host::journal::enter("J70XDUP", std::to_string(*element))) return host::fail(ier, e);
    int pairs = 0;
    const int option = 1;
    if (gcwdup(model, element, &option, &pairs, ier)) return host::kFailed;
    int size = 0, n = 0;
    const int second = 2;
    // The list holds originals and copies in turn, so entry 2 is the copy of the element asked
    // for. The tests stop at the first failure; a list of fewer than 2 entries fails without
    // setting ier.
    const int r = gusinf(&pairs, &size, &n, ier) || n < 2 || host::read_handle(pairs, second, copy, ier);
    int scratch = 0;
    if (r) {
        // The copies made go again (a read refused is tried once more).
        for (int i = 2; i <= n; i += 2) {
            int made = 0;
            if (host::read_handle(pairs, i, &made, &scratch) == 0 || host::read_handle(pairs, i, &made, &scratch) == 0)
                gieras(model, &made, &scratch);
        }
    }
    // The list of pairs is ended on success and failure alike. Its result goes to scratch, so ier
    // still tells what went wrong in the reading.
    gusend(&pairs, &scratch);
    if (r) {
        *copy = 0;
        // When ier is still 0 the list was too short, and an error naming the element is posted so
        // that a failure never comes back with ier 0.
        return *ier ? host::kFailed : host::fail(ier, host::post_error(hm::err::kNoSuchElement, {}, {*element}));
    }
    host::ship::copy_arc_angle(*model, *element, *copy);
    return host::succeed(ier);
}

// Each call makes a new plane element from the definition, so two calls with the same name give
// two elements.
int j70xpd2(const int* model, const char* name, int* plane, int* ier, std::size_t name_len) {
    *plane = 0;
    const std::string n = plates::name_key(host::CharArg(name, name_len).text());
    if (int e = host::journal::enter("J70XPD2", n)) return host::fail(ier, e);
    const plates::NamedPlane* p = plates::named_plane(n);
    if (!p) return plates::not_declared(ier, "J70XPD2", n);
    if (plates::make_plane(model, p->definition, plane, ier)) return host::kFailed;
    return host::succeed(ier);
}

int j70rcah(const int* model, const int*, const char*, const char*, const double*, const int* element, int* count,
            int* stacks, int* ier, std::size_t, std::size_t) {
    *count = *stacks = 0;
    host::kernel::Played p;
    hm::Model* m = hm::model_arg(model, ier);
    if (!m) return host::kFailed;
    // Calls the kernel's play directly because plates::play would give up the lists, which are the
    // result here.
    if (int e = host::kernel::play("J70RCAH", std::to_string(*element), *m, p)) return host::fail(ier, e);
    // The lists of curves go into one stack of their handles, the caller's.
    const int four = 4;
    int outer = 0;
    if (gusini(&four, &outer, ier)) {
        host::kernel::give_lists(p, {});
        return host::kFailed;
    }
    for (int& list : p.lists) {
        int at = 0;
        if (host::push_handle(outer, list, ier, &at)) {
            int scratch = 0;
            for (int& l : p.lists) gusend(&l, &scratch);
            gusend(&outer, &scratch);
            return host::kFailed;
        }
        // Once pushed, the handle belongs to the outer stack, so p lets go of it.
        list = 0;
    }
    *stacks = outer;
    *count = static_cast<int>(p.lists.size());
    // The code is looked at last, so an answer declared to fail still hands over its stack and
    // count. With no lists the caller receives an empty stack and a count of 0.
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int sh2lclf(const int* model, const int*, const int*, const int* limit, const char*, int* geometry, int* ier,
            std::size_t) {
    *geometry = 0;
    host::kernel::Played p;
    if (plates::play(model, "SH2LCLF", std::to_string(*limit), p, ier)) return host::kFailed;
    *geometry = plates::first_made(p);
    return host::succeed(ier);
}

int gj7cslim(const int* model, const char* name, const double*, const double* offset, const int*, int* word,
             int* geometry, int* ier, std::size_t name_len) {
    *geometry = *word = 0;
    host::kernel::Played p;
    // The answer is declared under the name and the offset together: name "P1  " with offset 12.5
    // looks up "P1 12.5".
    const std::string key = plates::name_key(host::CharArg(name, name_len).text()) + " " + plates::real_key(*offset);
    if (plates::play(model, "GJ7CSLIM", key, p, ier)) return host::kFailed;
    *geometry = plates::first_made(p);
    return host::succeed(ier);
}

// Does the same as GJ7CLS but under its own journal name. The object keeps the element, which
// F2RSGR can give back.
int f2clev(const int* model, const char* cls, const void*, const int* element, int* object, int* ier,
           std::size_t cls_len) {
    *object = 0;
    if (int e = host::journal::enter("F2CLEV", std::to_string(*element))) return host::fail(ier, e);
    return made_reference_object(model, cls, cls_len, element, object, ier);
}

int gj7cls(const int* model, const char* cls, const int* element, int* object, int* ier, std::size_t cls_len) {
    *object = 0;
    if (int e = host::journal::enter("GJ7CLS", std::to_string(*element))) return host::fail(ier, e);
    return made_reference_object(model, cls, cls_len, element, object, ier);
}

int gj0lgn(const int* model, const int* object, const int*, char* long_name, char* short_name, int* ier,
           std::size_t long_len, std::size_t short_len) {
    host::CharOut(long_name, long_len).clear();
    host::CharOut(short_name, short_len).clear();
    if (int e = host::journal::enter("GJ0LGN", std::to_string(*object))) return host::fail(ier, e);
    const host::objects::Object* o = host::objects::find({*model, *object});
    if (!o) return host::fail(ier, host::post_error(hm::err::kNoSuchElement, {}, {*object}));
    // An object without an identifier gives its name as the long name too, so both outputs then
    // agree.
    host::CharOut(long_name, long_len).assign(o->identifier.empty() ? o->name : o->identifier);
    host::CharOut(short_name, short_len).assign(o->name);
    return host::succeed(ier);
}

int sh2idts(const int*, const char* long_name, char* identifier, int* ier, std::size_t long_len,
            std::size_t identifier_len) {
    host::CharOut(identifier, identifier_len).clear();
    if (int e = host::journal::enter("SH2IDTS")) return host::fail(ier, e);
    const std::string_view l = host::trim(host::CharArg(long_name, long_len).raw());
    // Blanks are trimmed before the cut, so leading ones do not use up the 16 characters: "
    // ABCDEFGHIJKLMNOPQRST" gives "ABCDEFGHIJKLMNOP".
    host::CharOut(identifier, identifier_len).assign(l.substr(0, std::min(l.size(), kPlateReferenceLen)));
    return host::succeed(ier);
}

int sh2lfsf(const int* model, const int*, const int*, const int* part, const int*, const char*, int* geometry,
            int* second, int* ier, std::size_t) {
    *geometry = *second = 0;
    host::kernel::Played p;
    if (plates::play(model, "SH2LFSF", std::to_string(*part), p, ier)) return host::kFailed;
    // Only made elements count here, not declared integers. With a single one the second output
    // stays 0.
    if (p.made.size() > 0) *geometry = p.made[0];
    if (p.made.size() > 1) *second = p.made[1];
    return host::succeed(ier);
}

int gj7rsup(const int* model, const int* part, int* support, double* distance, int* word, int* ier) {
    *support = *word = 0;
    *distance = 0;
    if (int e = host::journal::enter("GJ7RSUP", std::to_string(*part))) return host::fail(ier, e);
    const auto it = plates::state().limit_supports.find({*model, *part});
    // A part with no declared support is no error: the call succeeds with support 0 and distance
    // 0, so the caller must test the support before using the distance.
    if (it != plates::state().limit_supports.end()) {
        *support = it->second.first;
        *distance = it->second.second;
    }
    return host::succeed(ier);
}

}  // extern "C"
