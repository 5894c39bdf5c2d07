// The start-up steps, the part-type lists of the chooser, the transfer of the chosen type, the
// guard of the conversion and the release of a selection stack.
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/dialogue/information.h"
#include "host/dialogue/named_lists.h"
#include "host/dialogue/interface_values.h"
#include "host/dialogue/variable_names.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/mmsession/references.h"
#include "host/objects/application_start.h"
#include "host/objects/class_labels.h"
#include "host/objects/routines.h"
#include "hulfpdlg/hulfpdlg.h"

namespace {

// The object-layer context the tools work in.
constexpr int kContext = 1;
constexpr int kName8 = 8;
constexpr int kClassText = 80;
constexpr int kLabelLen = 72;

// The working words of the steps, kept between calls.
struct StartWork {
    int ier = 0;
    int number = 0;
} g_start;
struct LayerWork {
    int ier = 0;
    int list1 = 0, list2 = 0, setups = 0;
} g_layer;
struct ValueWork {
    int ier = 0;
    int list = 0;
} g_value;

constexpr std::array<const char*, 4> kPlanarTypes = {"J7PLPTY0", "J7BRACY0", "J7FACTY0", "J7WEBTY0"};
constexpr std::array<const char*, 3> kSurfaceTypes = {"J7CUPTY0", "J7SHETY0", "J7FACTY0"};

// Frees a list the step made, if any; its own error word, so that the step's stays as it is.
void free_list(int* list) {
    if (*list <= 0) return;
    int ier = 0;
    gusend(list, &ier);
    *list = 0;
}

// The values a field holds, by its id; false when asking fails.
bool count_of(const int* id, int* count, int* ier) { return gmiqva(id, count, ier) == host::kOk; }

// The field of a name and the number of values it holds.
bool named_count(const char* name, int* id, int* count, int* ier) {
    return gmiqid(&kName8, name, id, ier, kName8) == host::kOk && count_of(id, count, ier);
}

// The part-type list PARTTYPE of the chooser, emptied and filled with the classes in order.
template <std::size_t N>
int fill_part_types(const std::array<const char*, N>& classes) {
    int& ier = g_value.ier;
    ier = 0;
    int id = 0;
    if (gmiqid(&kName8, "PARTTYPE", &id, &ier, kName8) || gmoral(&id, &ier) ||
        iboraz(&kName8, "PARTTYPE", &ier, kName8))
        return host::kFailed;
    for (const char* cls : classes) {
        char text[kClassText];
        host::copy_out(cls, text, sizeof text);
        if (ibokch("PARTTYPE", text, &kName8, &ier, kName8, sizeof text)) return host::kFailed;
    }
    return host::kOk;
}

// Reports the pending error of a step and fails.
int report(int* ier) {
    gueror(ier);
    return host::kFailed;
}

}  // namespace

extern "C" {

int shhin() {
    int& ier = g_start.ier;
    ier = 0;
    if (giunum(&g_start.number)) return host::kFailed;
    gj7init(&g_start.number, &ier);
    // Started: the host leaves 591 for the ship-structure objects' work area.
    if (ier != host::err::kAreaExists) return host::kFailed;
    ier = 0;
    guerjo();
    gj0rjo();
    return host::kOk;
}

int shhfpin() {
    LayerWork& w = g_layer;
    w.ier = 0;
    const bool failed = gj0wce(&kContext, &w.ier) ||
                        gj0slc(&kContext, "USER", "QWT", &w.setups, "PNX", &w.ier, 4, 3, 3) ||
                        gj0srm(&kContext, "APPLICAT", "PNX", "SHARED", &w.list1, &w.list2, &w.ier, 8, 3, 6) ||
                        gj7trac(&kContext, &w.ier);
    if (failed) gueror(&w.ier);
    free_list(&w.list1);
    free_list(&w.list2);
    free_list(&w.setups);
    return failed ? host::kFailed : host::kOk;
}

int shhvtfp() { return fill_part_types(kPlanarTypes); }
int shhvtfs() { return fill_part_types(kSurfaceTypes); }

int shhfcuo(const int* chosen, const int* target) {
    int& ier = g_value.ier;
    ier = 0;
    int count = 0;
    if (!count_of(chosen, &count, &ier)) return ier ? report(&ier) : host::kFailed;
    char cls[kClassText];
    host::pad(cls, sizeof cls);
    if (count > 0) {
        const int first = 1, text_len = kClassText;
        int kind = host::dialogue::kText, integer = 0, len = text_len;
        double real = 0;
        if (gmikey(chosen, &first, &kind, &integer, &real, &len, cls, &ier, sizeof cls))
            return ier ? report(&ier) : host::kFailed;
    }
    const std::string_view name = host::rtrim(std::string_view(cls, kName8));
    if (name.empty()) return host::kOk;
    char label[kLabelLen];
    if (gj0puo(cls, label, &ier, kName8, sizeof label)) return ier ? report(&ier) : host::kFailed;
    const int first = 1, kind = host::dialogue::kText, integer = 0, len = kLabelLen;
    const double real = 0;
    if (gmokey(target, &first, &kind, &integer, &real, &len, label, &ier, sizeof label))
        return ier ? report(&ier) : host::kFailed;
    return host::kOk;
}

int shhokc() {
    ValueWork& w = g_value;
    w.ier = 0;
    w.list = 0;
    auto hold = [] {
        free_list(&g_value.list);
        return host::kFailed;
    };
    int id = 0, count = 0;
    if (!named_count("COLM_JEL", &id, &count, &w.ier)) return hold();
    std::vector<int> elements;
    if (count > 0 && (ibimi4(&kName8, "COLM_JEL", &w.list, &w.ier, kName8) ||
                      host::read_handles(w.list, elements, &w.ier)))
        return hold();
    // A plain solid, or a user part, has no part type of its own: the conversion needs one given.
    bool needs_type = false;
    for (int element : elements) {
        int object = 0;
        if (gj2pre(&kContext, &element, &object, &w.ier)) return hold();
        if (object == 0) {
            needs_type = true;
            continue;
        }
        char cls[kName8], type[kName8];
        int user_part = 0;
        if (gj0erx(&kContext, &object, cls, type, &w.ier, sizeof cls, sizeof type) ||
            gj0pto("R6USRPRT", cls, &user_part, &w.ier, kName8, sizeof cls))
            return hold();
        if (user_part == 1) needs_type = true;
    }
    int planar = 0, surface = 0;
    if (!named_count("PART_TY1", &id, &planar, &w.ier) || !named_count("PART_TY2", &id, &surface, &w.ier))
        return hold();
    free_list(&w.list);
    return needs_type && planar == 0 && surface == 0 ? host::kFailed : host::kOk;
}

int shhrpil(const int* stack_field) {
    int& ier = g_value.ier;
    ier = 0;
    int count = 0;
    if (!count_of(stack_field, &count, &ier)) return report(&ier);
    if (count == 0) return host::kOk;
    char name[kName8];
    int held = 0, stack = 0;
    if (gminam(stack_field, name, &ier, sizeof name) || ibiki4(&kName8, name, &held, &stack, &ier, sizeof name))
        return report(&ier);
    if (stack == 0) return host::kOk;
    // A stack already gone is no failure of the step.
    if (gusend(&stack, &ier)) {
        ier = 0;
        guerjo();
    }
    return host::kOk;
}

}  // extern "C"
