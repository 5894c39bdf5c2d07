// The piping set-ups and plant data of the stand-in, declared by a test's fixture.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/objects/objects.h"
#include "host/piping/piping.h"

namespace {

// State behind the services below, filled by the setters and read by the extern "C" functions.
// Set-up kinds and weld types are stored without trailing blanks, so a lookup must trim its key
// the same way. The transparent std::less<> lets find take a string_view without building a
// string.
struct PipingSetups {
    std::map<std::string, host::piping::Setup, std::less<>> setups;
    std::map<int, std::variant<int, std::string>> plant_data;
    std::map<std::string, double, std::less<>> weld_gaps;
};

// Built on first use, so a setter may run before any service has been called. reset_setups assigns
// over the same object, so this reference stays good, but pointers and iterators into the maps do
// not.
PipingSetups& piping_setups() {
    static PipingSetups s;
    return s;
}

// Decides which argument pladata stores when writing. Reading does not consult it: item 9 set by
// set_plant_integer still comes back as an integer.
bool text_item(int item) { return item == 1 || item == 9 || item == 22; }

// On a miss this posts the error and fills ier itself, so callers just return kFailed. The pointer
// goes into the map and holds until the entry is removed or the set-ups are reset.
const host::piping::Setup* setup_of(std::string_view kind, int* ier) {
    const auto& s = piping_setups().setups;
    const auto it = s.find(host::rtrim(kind));
    if (it == s.end()) {
        host::fail(ier, host::post_error(host::piping::kNoSetup, {host::rtrim(kind)}));
        return nullptr;
    }
    return &it->second;
}

}  // namespace

namespace host::piping {
// Setting a kind again replaces its earlier set-up.
void set_setup(std::string_view kind, Setup setup) { piping_setups().setups[std::string(rtrim(kind))] = setup; }
void set_plant_integer(int item, int value) { piping_setups().plant_data[item] = value; }
void set_plant_text(int item, std::string_view value) { piping_setups().plant_data[item] = std::string(value); }
void reset_setups() { piping_setups() = PipingSetups(); }
void set_weld_gap(std::string_view weld_type, double gap) { piping_setups().weld_gaps[std::string(rtrim(weld_type))] = gap; }
}  // namespace host::piping

extern "C" {

// The outputs are cleared before anything can fail, so a refused call leaves three zeros rather
// than values from an earlier call.
int psussm(const int* /*mode*/, const char* kind, int* first, int* document, int* third, int* ier,
           std::size_t kind_len) {
    *first = *document = *third = 0;
    const host::CharArg k(kind, kind_len);
    // A nonzero result from the journal becomes the error of the call, and the set-ups are then
    // not looked at.
    if (int e = host::journal::enter("PSUSSM", k.str())) return host::fail(ier, e);
    const host::piping::Setup* s = setup_of(k.text(), ier);
    if (!s) return host::kFailed;
    *first = s->first;
    *document = s->document;
    *third = s->third;
    return host::succeed(ier);
}

// Lists the objects in the set-up's document whose class derives from cls, as four-byte handles.
// With no match, objects stays 0 and the call still succeeds, so a caller must test for 0 before
// using the list.
int psursd(const int* /*mode*/, const char* kind, const char* cls, int* objects, int* ier, std::size_t kind_len,
           std::size_t cls_len) {
    *objects = 0;
    const host::CharArg k(kind, kind_len), c(cls, cls_len);
    if (int e = host::journal::enter("PSURSD", c.str())) return host::fail(ier, e);
    const host::piping::Setup* s = setup_of(k.text(), ier);
    if (!s) return host::kFailed;
    for (int h : host::objects::objects_of(s->document)) {
        const host::objects::Object* o = host::objects::find({s->document, h});
        if (!o || !host::objects::derives_from(o->cls, c.text())) continue;
        const int four = 4;
        // The list is made at the first match; a nonzero objects means it exists already. Three
        // matches thus make one list with three items.
        if (*objects == 0 && gusini(&four, objects, ier)) {
            *objects = 0;
            return host::kFailed;
        }
        // The handle is stored high byte first, so handle 258 is written as the bytes 0, 0, 1, 2
        // whatever the byte order of the machine.
        unsigned char word[4];
        host::store_be32(word, static_cast<std::uint32_t>(h));
        int at = 0;
        if (guspus(objects, word, &at, ier)) {
            // The half-filled list is released with a status of its own, so that gusend cannot
            // overwrite the error already in ier.
            int own = 0;
            gusend(objects, &own);
            *objects = 0;
            return host::kFailed;
        }
    }
    return host::succeed(ier);
}

int psusam(const int* /*mode*/, const char* kind, int* element, int* ier, std::size_t kind_len) {
    *element = 0;
    const host::CharArg k(kind, kind_len);
    if (int e = host::journal::enter("PSUSAM", k.str())) return host::fail(ier, e);
    const host::piping::Setup* s = setup_of(k.text(), ier);
    if (!s) return host::kFailed;
    *element = s->model_element;
    return host::succeed(ier);
}

// Mode 3 writes an item and mode 2 reads it. A read fills either value or text, according to what
// was stored, and leaves the other untouched.
int pladata(const int* mode, const int* item, int* value, char* text, int* ier, std::size_t text_len) {
    if (int e = host::journal::enter("PLADATA", std::to_string(*item))) return host::fail(ier, e);
    auto& data = piping_setups().plant_data;
    if (*mode == 3) {
        // Assigning to the variant replaces the kind as well as the value, so a text item set
        // earlier as an integer becomes a text here.
        if (text_item(*item)) data[*item] = std::string(host::CharArg(text, text_len).raw());
        else data[*item] = *value;
        return host::succeed(ier);
    }
    if (*mode != 2) return host::fail(ier, host::post_error(host::piping::kBadMode, {}, {*mode}));
    const auto it = data.find(*item);
    if (it == data.end()) return host::fail(ier, host::post_error(host::piping::kNoPlantData, {}, {*item}));
    // With the string ruled out, int is the one alternative left, so std::get cannot throw.
    if (const auto* s = std::get_if<std::string>(&it->second)) host::CharOut(text, text_len).assign(*s);
    else *value = std::get<int>(it->second);
    return host::succeed(ier);
}

// A weld type with no gap set is no error: it gives 0.0 and success, unlike a missing set-up. The
// other inputs do not affect the gap.
int gt1wgap(const int* /*context*/, const int* /*first*/, const int* /*second*/, const int* /*parts*/,
            const int* /*connectors*/, const char* weld_type, double* gap, int* ier, std::size_t weld_type_len) {
    *gap = 0.0;
    const host::CharArg w(weld_type, weld_type_len);
    if (int e = host::journal::enter("GT1WGAP", w.text())) return host::fail(ier, e);
    const auto& gaps = piping_setups().weld_gaps;
    if (const auto it = gaps.find(w.text()); it != gaps.end()) *gap = it->second;
    return host::succeed(ier);
}

}  // extern "C"
