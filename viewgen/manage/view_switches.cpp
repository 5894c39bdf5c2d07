// The steps of the switches panel: the chosen switch as its number, the showing of its elements
// taken away and given again, the fall-back to the first switch when the chosen one shows nothing,
// and which switch choices the view allows.
#include <string_view>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

constexpr std::string_view kSwitchNames[6] = {"UNPJ_SWI", "REPJ_SWI", "UNCU_SWI", "RECU_SWI", "HLR_SWI", "NHR_SWI"};

// The number 1 to 6 of the switch chosen in "SWI1_SEL", 0 when its text names none.
int chosen_switch(int* number, int* ier) {
    *number = 0;
    if (viewgen::read_text("SWI1_SEL", ier)) return host::kFailed;
    const viewgen::DialogueAccess& a = viewgen::a1sapi();
    const std::string_view text = host::rtrim(std::string_view(a.text, std::size_t(a.text_len)));
    for (int i = 0; i < 6; ++i)
        if (text == kSwitchNames[i]) *number = i + 1;
    return host::kOk;
}

// A subroutine that failed has reported its error: the step's own report is not given twice.
int report_step(int* ier, bool reported) {
    if (!reported) gueror(ier);
    return 0;
}

// The number of elements of the view's projection (2) or cut (4) switch list.
int switch_count(int number, int* count, int* ier) {
    *count = 0;
    if (viewgen::read_integer("VAR_VIEW", ier)) return host::kFailed;
    const int view = viewgen::a1sapi().integer;
    int stack = 0, size = 0;
    if ((number == 2 ? a10rsp : a10rss)(&kModel, &view, &stack, ier)) return host::kFailed;
    const int failed = gusinf(&stack, &size, count, ier);
    int ignored = 0;
    gusend(&stack, &ignored);
    return failed;
}

}  // namespace

extern "C" {

int a1tg14() {
    static int ier;
    ier = 0;
    int number = 0;
    bool reported = false;
    if (!chosen_switch(&number, &ier) && !viewgen::write_integer("VAR_SWSL", number ? number : 6, &ier)) {
        const int show = 1;
        reported = a1sg06(&show, &ier) != 0;
    }
    return report_step(&ier, reported);
}

int a1tg12() {
    static int ier;
    // A text that names no switch leaves the number of the previous call.
    static int number;
    ier = 0;
    int chosen = 0;
    bool reported = false;
    if (!chosen_switch(&chosen, &ier)) {
        if (chosen) number = chosen;
        if (!viewgen::write_integer("SWSL_NON", number, &ier)) {
            const int clear = 0;
            reported = a1sg06(&clear, &ier) != 0;
        }
    }
    return report_step(&ier, reported);
}

int a1tg13() {
    static int ier;
    ier = 0;
    bool reported = false;
    if (!viewgen::has_value("VAR_SWSL", &ier) && viewgen::a1sapi().integer > 0) {
        const int clear = 0;
        reported = a1sg06(&clear, &ier) != 0;
    }
    return report_step(&ier, reported);
}

int a1tg10() {
    static int ier;
    ier = 0;
    bool reported = false;
    [&reported] {
        if (viewgen::read_integer("VAR_SWSL", &ier)) return;
        const int number = viewgen::a1sapi().integer;
        if (number == 2 || number == 4) {
            int count = 0;
            if (switch_count(number, &count, &ier)) return;
            if (count == 0) {
                const host::Name8 choice("SWI1_SEL");
                if (viewgen::write_text("SWI1_SEL", "UNPJ_SWI", host::dialogue::kName, &ier) ||
                    hmkhlt(choice.data(), &ier, choice.size()) || viewgen::look_up("SWI1_SEL", &ier) ||
                    gmomdr(&viewgen::a1sapi().id, &ier) || viewgen::write_integer("VAR_SWSL", 1, &ier))
                    return;
            }
        }
        const int show = 1;
        reported = a1sg06(&show, &ier) != 0;
    }();
    return report_step(&ier, reported);
}

int a1tg09() {
    static int ier;
    ier = 0;
    const bool reported = a1sg09(&ier) != 0;
    return report_step(&ier, reported);
}

}  // extern "C"
