// Display states of elements in the current view.
#include "host/drafting/view_display.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace {

struct Display {
    std::map<std::tuple<int, int, int, int>, int> states;  // model, plane, element or group, member
    std::map<std::pair<int, int>, std::vector<int>> groups;
};

Display& display() {
    static Display d;
    return d;
}

// The current background plane of a model; false with ier set when there is no model.
bool current_plane(const int* model, int* plane, int* ier) { return girbpl(model, plane, ier) == 0; }

int read_state(const char* routine, const int* model, int element, int member, int* state, int* ier) {
    *state = -1;
    if (int e = host::journal::enter(routine)) return host::fail(ier, e);
    int plane = 0;
    if (!current_plane(model, &plane, ier)) return host::kFailed;
    *state = host::drafting::display_state(*model, plane, element, member);
    return host::succeed(ier);
}

int write_state(const char* routine, const int* model, int element, int member, int state, int* ier) {
    if (int e = host::journal::enter(routine)) return host::fail(ier, e);
    if (state < -1 || state > 1)
        return host::fail(ier, host::post_error(host::model::err::kBadValue, {}, {state}));
    int plane = 0;
    if (!current_plane(model, &plane, ier)) return host::kFailed;
    display().states[{*model, plane, element, member}] = state;
    return host::succeed(ier);
}

}  // namespace

namespace host::drafting {

void set_group_members(int model, int group, std::initializer_list<int> members) {
    display().groups[{model, group}] = members;
}

int display_state(int model, int bplane, int element, int member) {
    const auto it = display().states.find({model, bplane, element, member});
    return it == display().states.end() ? -1 : it->second;
}

void reset_display() { display() = Display{}; }

}  // namespace host::drafting

extern "C" {

int girdu1(const int* model, const int* element, int* state, int* ier) {
    return read_state("GIRDU1", model, *element, 0, state, ier);
}

int gicshd(const int* model, const int* element, const int* state, int* ier) {
    return write_state("GICSHD", model, *element, 0, *state, ier);
}

int girdug(const int* model, const int* group, const int* member, int* state, int* ier) {
    return read_state("GIRDUG", model, *group, *member, state, ier);
}

int gicdus(const int* model, const int* group, const int* member, const int* state, int* ier) {
    return write_state("GICDUS", model, *group, *member, *state, ier);
}

int gisdul(const int* model, const int* group, const int* previous, int* member, int* end, int* ier) {
    const int after = *previous;
    *member = 0;
    *end = 1;
    if (int e = host::journal::enter("GISDUL")) return host::fail(ier, e);
    const auto it = display().groups.find({*model, *group});
    if (it != display().groups.end()) {
        const std::vector<int>& m = it->second;
        auto at = after == 0 ? m.begin() : std::find(m.begin(), m.end(), after);
        if (after != 0 && at != m.end()) ++at;
        if (at != m.end()) {
            *member = *at;
            *end = 0;
        }
    }
    return host::succeed(ier);
}

}  // extern "C"
