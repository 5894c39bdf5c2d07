// The ship axis service: the ship object of a model and the names of its six axis directions.
#include "host/ship/ship_axes.h"

#include <map>
#include <string>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"

namespace {

// Holds one declaration of a ship and its axis system per model, and answers three linked queries
// from it. gj0xqp gives the ship object, gj0xqa takes that object to its axis system object, and
// gj0xra takes the axis system object to six words and names. The later two compare the object
// number they are given with the declared one, and a mismatch is refused as not declared.
std::map<int, host::ship::ShipAxes>& ship_axes_declared() {
    static std::map<int, host::ship::ShipAxes> d;
    return d;
}

int axes_refused(int* ier, std::string_view routine, int key) {
    return host::fail(ier, host::post_error(host::kernel::kNotDeclared, {routine, std::to_string(key)}));
}

// The declaration whose axis system object is axes, or none.
const host::ship::ShipAxes* of_axes(int model, int axes) {
    // Zero is the value of an axis system that was never set, so it must not match: without the
    // test against 0, a query for object 0 would find a declaration that has a ship but no axes.
    const auto it = ship_axes_declared().find(model);
    return it != ship_axes_declared().end() && it->second.axes == axes && axes != 0 ? &it->second : nullptr;
}

}  // namespace

namespace host::ship {

// A second declaration for a model replaces the first one whole; its fields are not merged.
void set_ship_axes(int model, const ShipAxes& axes) { ship_axes_declared()[model] = axes; }
void reset_ship_axes() { ship_axes_declared().clear(); }

}  // namespace host::ship

extern "C" {

int gj0xqp(const int* model, int* ship, int* ier) {
    *ship = 0;
    if (int e = host::journal::enter("GJ0XQP")) return host::fail(ier, e);
    const auto it = ship_axes_declared().find(*model);
    if (it == ship_axes_declared().end() || it->second.ship == 0) return axes_refused(ier, "GJ0XQP", *model);
    *ship = it->second.ship;
    return host::succeed(ier);
}

int gj0xqa(const int* model, const int* ship, const char*, int* axes, int* ier, std::size_t) {
    *axes = 0;
    if (int e = host::journal::enter("GJ0XQA", std::to_string(*ship))) return host::fail(ier, e);
    const auto it = ship_axes_declared().find(*model);
    if (it == ship_axes_declared().end() || it->second.ship != *ship || it->second.axes == 0)
        return axes_refused(ier, "GJ0XQA", *ship);
    *axes = it->second.axes;
    return host::succeed(ier);
}

int gj0xra(const int* model, const int* axes, const char*, char* words, char* names, int* ier, std::size_t,
           std::size_t words_len, std::size_t names_len) {
    // The outputs are two character arrays of six elements laid end to end, each element as long
    // as its hidden length argument. With names_len 16 the third name starts at byte 32. All six
    // are blanked before anything can be refused.
    for (std::size_t k = 0; k < 6; ++k) {
        host::CharOut(words + k * words_len, words_len).clear();
        host::CharOut(names + k * names_len, names_len).clear();
    }
    if (int e = host::journal::enter("GJ0XRA", std::to_string(*axes))) return host::fail(ier, e);
    const host::ship::ShipAxes* a = of_axes(*model, *axes);
    if (!a) return axes_refused(ier, "GJ0XRA", *axes);
    for (std::size_t k = 0; k < 6; ++k) {
        host::CharOut(words + k * words_len, words_len).assign(a->words[k]);
        host::CharOut(names + k * names_len, names_len).assign(a->names[k]);
    }
    return host::succeed(ier);
}

}  // extern "C"
