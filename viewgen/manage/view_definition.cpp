// The steps that follow the definition of a new view: the name panel shown, the kind chosen in the
// view-kind list told to the dialogue and described on panel 16, and the quadrant of the point
// the user indicated beside the defining view.
#include <cmath>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

constexpr int kUnknownKind = 21008;

// The view returned points into the shared dialogue buffer, so the next read into that buffer
// changes what it shows. A caller that needs the text longer must copy it.
std::string_view block_text() {
    const viewgen::DialogueAccess& a = viewgen::a1sapi();
    return host::rtrim(std::string_view(a.text, sizeof a.text));
}

// The event a chosen row raises: its type key, and for a projection its number.
const char* kind_event(std::string_view row, int number) {
    static const char* const kProjections[5] = {"VIEW_PRI", "VIEW_AUX", "VIEW_ISO", "VIEW_PRM", "VIEW_SHM"};
    const std::string_view key = row.substr(0, 8);
    // Only a projection row uses the number: 4 gives VIEW_PRM, while 0 or 6 gives null, which
    // a1tgv1 turns into kUnknownKind.
    if (key == "VIEW_PRO") return number >= 1 && number <= 5 ? kProjections[number - 1] : nullptr;
    for (std::string_view k : {"VIEW_SAM", "VIEW_SEC", "VIEW_COU", "VIEW_DET", "VIEW_MUL"})
        if (key == k) return "VIEW_VLI";
    return nullptr;
}

// Finds the row of VIEW_CLI that equals the choice in VIEW_VLI, then copies the row of the same
// number from VIEW_COL into INFO_VUE and shows PANEL16.
int kind_information(int* ier) {
    if (viewgen::has_value("C0M_LAEC", ier)) return host::kFailed;
    if (viewgen::a1sapi().integer == 1) return host::kOk;
    if (viewgen::look_up("VIEW_CLI", ier)) return host::kFailed;
    // The id is copied because a later look_up puts another variable's id in the same shared
    // block.
    const int names = viewgen::a1sapi().id;
    int last = 0, rows = 0;
    if (gmiptr(&names, &last, &rows, ier) || viewgen::read_text("VIEW_VLI", ier)) return host::kFailed;
    // This must be an owned copy: the loop below reads each row into the buffer that block_text
    // views.
    const std::string chosen(block_text());
    int found = 0;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    // Rows count from 1, which leaves 0 in found free to mean that no row matched.
    for (int i = 1; i <= last && !found; ++i) {
        a.position = 1;
        if (gmoptr(&names, &i, ier) || gmikch(&names, &a.position, &a.text_len, a.text, ier, sizeof a.text))
            return host::kFailed;
        if (block_text() == chosen) found = i;
    }
    if (!found) {
        *ier = kUnknownKind;
        return host::kFailed;
    }
    if (viewgen::look_up("VIEW_COL", ier)) return host::kFailed;
    const int texts = a.id;
    a.position = 1;
    if (gmoptr(&texts, &found, ier) || gmikch(&texts, &a.position, &a.text_len, a.text, ier, sizeof a.text))
        return host::kFailed;
    // The clamp keeps the length within the 80 characters of prompt, whatever length the read
    // gave.
    const std::string text(a.text, std::size_t(std::clamp(a.text_len, 0, 80)));
    char prompt[80];
    host::pad(prompt, sizeof prompt);
    host::copy_out(text, prompt, sizeof prompt);
    const int len = int(text.size());
    if (viewgen::look_up("INFO_VUE", ier) || gmopro(&a.id, prompt, &len, ier, sizeof prompt)) return host::kFailed;
    const host::Name8 panel("PANEL16");
    const int show = 1;
    if (hmkhlt(panel.data(), ier, panel.size())) return host::kFailed;
    return hmkobv(panel.data(), &show, ier, panel.size());
}

// The quadrant of direction a (degrees, 0 to 360) from the view's reference point.
int quadrant_of(double a) {
    // Each quadrant is centred on an axis direction and includes its lower bound: 45 gives 2 and
    // 225 gives 4, while 44.9 and 315 both give 1.
    if (a >= 45 && a < 135) return 2;
    if (a >= 135 && a < 225) return 3;
    if (a >= 225 && a < 315) return 4;
    return 1;
}

int indicated_quadrant(const int* indicated, const int* creation, const int* modification, const int* quadrant,
                       int* ier) {
    if (viewgen::read_integer("VAR_VIEW", ier)) return host::kFailed;
    const int view = viewgen::a1sapi().integer;
    const int absolute = 0;
    int draft = 0, ws = 0, filter = 0, plane = 0, axis = 0, mirror = 0, flag = 0;
    double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
    if (gicaxm(&kModel, &absolute, ier) || girvie(&kModel, &view, &draft, &ws, &filter, &plane, &axis, &scale,
                                                  &mirror, &angle, origin, frame, &flag, ier))
        return host::kFailed;
    int word = 0;
    double point[2] = {};
    if (gmiind(indicated, &word, point, ier)) return host::kFailed;
    // A view without an axis element has its reference point at its plane's origin.
    double reference[2] = {0, 0};
    if (viewgen::axis_element(&kModel, axis) != 0) {
        double data[6];
        if (viewgen::read_reals(&kModel, &axis, 6, data, ier)) return host::kFailed;
        reference[0] = data[4];
        reference[1] = data[5];
    }
    // quadrant_of never returns 0, so when QUADRANT holds no single value the comparison at the
    // end picks the creation event.
    int previous = 0;
    if (viewgen::has_value("QUADRANT", ier)) return host::kFailed;
    if (viewgen::a1sapi().integer == 1) {
        if (viewgen::read_integer("QUADRANT", ier)) return host::kFailed;
        previous = viewgen::a1sapi().integer;
    }
    const double dx = point[0] - reference[0], dy = point[1] - reference[1];
    // A point exactly on the reference has no direction; it keeps 45 and so falls in quadrant 2,
    // whatever the view's angle.
    double a = 45;
    if (dx != 0 || dy != 0) {
        // asin(1) is half of pi, so the factor turns radians into degrees. With dx 0, dy -5 and a
        // view angle of 30, the sum is -60, which becomes 300 and gives quadrant 4.
        a = std::atan2(dy, dx) * 90 / std::asin(1.0) + angle;
        if (a < 0) a += 360;
        a = std::fmod(a, 360);
    }
    const int q = quadrant_of(a);
    viewgen::DialogueAccess& acc = viewgen::a1sapi();
    acc.position = 1;
    acc.kind = host::dialogue::kInteger;
    acc.integer = q;
    // The result goes to the variable the caller passed; QUADRANT keeps the earlier value until
    // a1tgv5 replaces it.
    if (gmokey(quadrant, &acc.position, &acc.kind, &acc.integer, &acc.real, &acc.text_len, acc.text, ier,
               sizeof acc.text))
        return host::kFailed;
    return gmoevt(q != previous ? creation : modification, ier);
}

}  // namespace

extern "C" {

// Unlike the other steps here, this one returns 1 on failure, after reporting the error.
int a1tgvi() {
    static int ier;
    ier = 0;
    const host::Name8 panel("PANEL21");
    const int show = 1;
    if (hmkobv(panel.data(), &show, &ier, panel.size())) {
        gueror(&ier);
        return 1;
    }
    return 0;
}

int a1tgv0() {
    static int ier;
    ier = 0;
    // The return value can be dropped because ier carries the failure to gueror.
    kind_information(&ier);
    gueror(&ier);
    return 0;
}

int a1tgv1() {
    static int ier;
    ier = 0;
    // The lambda lets every early exit still reach the single gueror call below.
    [] {
        if (viewgen::read_integer("VIEW_NUM", &ier)) return;
        // Taken before the next read, which works through the same shared block.
        const int number = viewgen::a1sapi().integer;
        if (viewgen::read_text("VIEW_VLI", &ier)) return;
        const char* event = kind_event(block_text(), number);
        if (!event) {
            ier = kUnknownKind;
            return;
        }
        viewgen::raise_event(event, &ier);
    }();
    gueror(&ier);
    return 0;
}

int a1tgv2(const int* indicated, const int* creation, const int* modification, const int* quadrant) {
    static int ier;
    ier = 0;
    indicated_quadrant(indicated, creation, modification, quadrant, &ier);
    gueror(&ier);
    return 0;
}

// Moves the current quadrant to QUAD_NON before the new one overwrites it: with QUADRANT at 2 and
// 3 passed in, QUAD_NON becomes 2 and QUADRANT 3. When QUADRANT holds no single value, QUAD_NON is
// left alone.
int a1tgv5(const int* quadrant) {
    static int ier;
    ier = 0;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    if (viewgen::has_value("QUADRANT", &ier)) return 0;
    if (a.integer == 1) {
        if (viewgen::read_integer("QUADRANT", &ier)) return 0;
        if (viewgen::write_integer("QUAD_NON", a.integer, &ier)) return 0;
    }
    a.position = 1;
    if (gmikey(quadrant, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, &ier, sizeof a.text)) return 0;
    viewgen::write_integer("QUADRANT", a.integer, &ier);
    return 0;
}

}  // extern "C"
