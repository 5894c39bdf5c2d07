// The resource check before views are computed: what the operation will need against the
// drawing model's memory, the needs published for the computation, and warnings about NURBS
// elements in the drawing and session models read with DRAFT on. With the piece counts of a
// section cut being defined and of an existing view's cut.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/resources.h"
#include "host/drafting/sections.h"
#include "host/drafting/view_operations.h"
#include "host/errors/errors.h"
#include "host/errors/members.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "viewgen/generate/declarations.h"
#include "viewgen/generate/resource_check.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

constexpr int kMemoryShort = 21181;
constexpr int kNurbsInDrawing = 21213;
constexpr int kDraftModels = 21215;
// operation_options takes this code as a plain answer, not a failure: it is never put in deferred,
// so it is never reported.
constexpr int kNoCutOfOperation = 594;

// The memory check is made unless the declaration says otherwise.
bool big_check_wanted() {
    // Only a nonzero return from drawing_switch with the value false turns the check off; on a
    // zero return the value is not looked at and the check is made.
    bool on = true;
    return !viewgen::drawing_switch("VLKDRAW.AUXVIEW2.BIGACT", &on) || on;
}

// The option words of a creation handed to the host, and the view it is asked about.
struct CreationOptions {
    int view = 0;
    // a1tgmm pushes these onto a host list in index order, so a word's place matters. Words 0, 1
    // and 6 go together for a cut, with the piece count in word 6; words left at zero are passed
    // as zero.
    int words[7] = {};
};

// A view made from the cut of the current view's operation counts that cut's pieces.
void operation_options(int current, CreationOptions* o, int* deferred, int* ier) {
    int v[5] = {};
    char text[8];
    if (a1iini(&kModel, &v[0], &v[1], &v[2], &v[3], &v[4], text, ier, sizeof text)) return;
    int operation = 0;
    // With no operation behind the view, the words stay as creation_options set them, which for
    // kind 4 means word 4 alone.
    if (a1iver(&kModel, &current, "NOERR", &operation, ier, 5) || operation == 0) return;
    int kind[6] = {};
    if (a1irop(&kModel, &operation, kind, ier)) return;
    int cut[3] = {};
    {
        // The cut is read with an error code of its own, so a failure here does not stop the
        // resource check. It is kept in deferred, which a1tgmm reports at the end if nothing else
        // is left to report.
        const host::SilentErrors quiet;
        int cier = 0;
        if (a1ectr(&kModel, &operation, cut, &cier) && cier != kNoCutOfOperation) *deferred = cier;
        if (cier == kNoCutOfOperation) guerjo();
    }
    // The same three words that kinds 2 and 3 fill, but with the pieces counted from the stored
    // operation instead of the dialogue.
    if (kind[0] == 1 && cut[1] == 2) {
        o->words[0] = 1;
        o->words[1] = kind[1];
        o->words[6] = nbsscp(&kModel, &operation);
    }
}

// Turns the chosen kind into a view and option words. Kinds 1 to 4 ask about view -1, kinds 5 to 8
// about the current view; any other kind leaves view 0 and zero words.
int creation_options(int kind, const int* creation, CreationOptions* o, int* deferred, int* ier) {
    int count = 0;
    if (gmiqva(creation, &count, ier)) return host::kFailed;
    int current = 0;
    // For kinds 5 to 8 the current view is read only when creation holds exactly one value;
    // otherwise it stays 0 and is passed on as view 0.
    if (count == 1 || kind == 4) {
        if (viewgen::read_integer("VAR_VIEW", ier)) return host::kFailed;
        current = viewgen::a1sapi().integer;
    }
    switch (kind) {
        case 1: o->view = -1; break;
        case 2:
        case 3:
            o->view = -1;
            o->words[0] = 1;
            o->words[1] = kind == 3 ? 1 : 0;
            // nbsscp0 keeps its errors to itself and answers 1 when the dialogue cannot be read,
            // so this step cannot fail the evaluation.
            o->words[6] = nbsscp0();
            break;
        case 4:
            o->view = -1;
            o->words[4] = 1;
            if (current != 0) operation_options(current, o, deferred, ier);
            // operation_options returns nothing, so its failure shows only in ier.
            if (*ier) return host::kFailed;
            break;
        case 5: o->view = current; o->words[4] = 1; break;
        case 6: o->view = current; o->words[5] = 1; break;
        case 7: o->view = current; o->words[2] = 1; break;
        case 8: o->view = current; o->words[3] = 1; break;
        default: break;
    }
    return host::kOk;
}

// The session's models read with DRAFT on, one line each on standard output; -1 on a failure.
int draft_models(int* ier) {
    std::vector<std::string> lines;
    // The lines are gathered before the first is printed, so a failure partway prints nothing.
    if (viewgen::draft_model_lines(&lines, ier)) return -1;
    for (const std::string& line : lines) std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
    return int(lines.size());
}

// Gives the pieces of a cut from the straight-cut flags of its elements 2 to N (flags[k - 2] for
// element k): a run of straight elements starts a piece, and the element after it another.
int pieces_of(const std::vector<int>& flags) {
    // Each straight element adds a piece, and so does the first other element after a run. Flags
    // 1, 1, 0, 0 give 2, 3, then 4; the loop ends before the last flag, which does not enter the
    // count. With no flags or one, the answer is 1.
    int count = 1;
    bool open = false;
    const std::size_t n = flags.size() + 1;
    for (std::size_t k = 2; k < n; ++k) {
        // A flag outside 0 and 1 counts as not straight, so it also closes an open run.
        const int v = flags[k - 2] < 0 || flags[k - 2] > 1 ? 0 : flags[k - 2];
        if (v == 1) {
            open = true;
            ++count;
        } else if (open) {
            open = false;
            ++count;
        }
    }
    return count;
}

}  // namespace

int viewgen::draft_model_lines(std::vector<std::string>* lines, int* ier) {
    int list = 0, count = 0;
    const int zero = 0;
    if (g7mlsm(&zero, &list, &count, ier)) return host::kFailed;
    int failed = host::kOk;
    for (int k = 1; k <= count && !failed; ++k) {
        int model = 0, flag = 0;
        const int one = 1;
        failed = host::read_handle(list, k, &model, ier) || mdldrw(&model, &one, &flag, ier);
        // After a failure this continue reaches the loop condition, which ends the loop; the list
        // is still freed below.
        if (failed || flag != 1) continue;
        char name[80], other[256];
        int len = 0;
        failed = g7minf(&model, name, &len, other, ier, sizeof name, sizeof other);
        if (!failed)
            lines->push_back(" Be carefull, " + std::string(name, std::size_t(std::clamp(len, 0, 80))) + " is " +
                             " read with DRAFT to ON !");
    }
    int own = 0;
    // The list is freed on both paths. After a failure the release writes its code to own, so the
    // first error stays in ier; otherwise a failed release becomes the result.
    return gusend(&list, failed ? &own : ier) || failed;
}

extern "C" {

// Counts the pieces from the dialogue. A positive PREM_SEL gives the position in LIST_ELT,
// provided SWI1_CUT reads DROI_SWI; otherwise the straight flags of INFO_ELT are counted. Failures
// give 1.
int nbsscp0() {
    int ier = 0;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    if (viewgen::has_value("PREM_SEL", &ier)) return 1;
    if (a.integer > 0) {
        if (viewgen::read_text("SWI1_CUT", &ier)) return 1;
        if (!host::equal(std::string_view(a.text, sizeof a.text), "DROI_SWI")) return 1;
        if (viewgen::look_up("LIST_ELT", &ier)) return 1;
        int position = 0, rows = 0;
        if (gmiptr(&a.id, &position, &rows, &ier)) return 1;
        return position;
    }
    if (viewgen::look_up("INFO_ELT", &ier)) return 1;
    // The id is copied because the dialogue record is shared and the reads in the loop below go
    // through it again.
    const int info = a.id;
    int last = 0, rows = 0;
    if (gmiptr(&info, &last, &rows, &ier)) return 1;
    std::vector<int> flags;
    for (int k = 2; k <= last; ++k) {
        // A row that cannot be read ends the walk, and the flags gathered so far are still
        // counted.
        if (gmoptr(&info, &k, &ier) || viewgen::read_value(&info, 3, &ier)) break;
        flags.push_back(a.integer);
    }
    // The walk moved the list's current row; this puts it back where it was found.
    if (last > 0) gmoptr(&info, &last, &ier);
    return pieces_of(flags);
}

int nbsscp(const int* model, const int* operation) {
    int ier = 0, elements = 0, flags = 0, words[2] = {};
    const int one = 1;
    if (a1ircu(model, operation, &one, &elements, &flags, words, &ier)) return 1;
    int size = 0, count = 0;
    gusinf(&elements, &size, &count, &ier);
    std::vector<int> read;
    for (int k = 1; k <= count; ++k) {
        int e = 0, flag = 0;
        if (host::read_handle(elements, k, &e, &ier)) continue;
        // The first element has no flag to count, but is still read so that it can be erased.
        if (k >= 2 && !host::read_handle(flags, k, &flag, &ier)) read.push_back(flag);
        gieras(model, &e, &ier);
    }
    gusend(&elements, &ier);
    gusend(&flags, &ier);
    return pieces_of(read);
}

int a1tgmm(const int* evaluation, const int* creation) {
    static int ier;
    static int options;
    ier = 0;
    options = 0;
    bool stands = false;
    int deferred = 0;
    // Inside this lambda a return ends only the check; the freeing of options and the final report
    // below it still run.
    [&] {
        int count = 0;
        // Unless evaluation holds exactly one value, nothing is checked.
        if (gmiqva(evaluation, &count, &ier) || count != 1 || viewgen::read_value(evaluation, 1, &ier)) return;
        const int kind = viewgen::a1sapi().integer;
        const bool check = big_check_wanted();
        int need[5] = {};
        // Kind 0 asks about the current view and kind 9 about view 0, without option words; the
        // other kinds go through creation_options.
        if (kind == 0 || kind == 9) {
            int view = 0;
            if (kind == 0) {
                if (viewgen::read_integer("VAR_VIEW", &ier)) return;
                view = viewgen::a1sapi().integer;
            }
            if (a10mem(&kModel, &view, &need[0], &need[1], &need[2], &need[3], &need[4], &ier)) return;
        } else {
            CreationOptions o;
            if (creation_options(kind, creation, &o, &deferred, &ier)) return;
            const int four = 4;
            if (gusini(&four, &options, &ier)) return;
            for (int w : o.words) {
                int at = 0;
                if (host::push_handle(options, w, &ier, &at)) return;
            }
            if (a10me2(&kModel, &o.view, &options, &need[0], &need[1], &need[2], &need[3], &need[4], &ier)) return;
            int own = 0;
            gusend(&options, &own);
            // Zeroed so that the cleanup after the lambda does not free the list a second time.
            options = 0;
        }
        int size[3] = {};
        double real = 0;
        for (int k = 0; k < 3; ++k)
            if (gizmem(&kModel, &"IDO"[k], &size[k], &real, &ier, 1)) return;
        // The division rounds down: a size of 2047 gives 1, which is short of a need of 2.
        const int index_kb = size[0] / 1024, data_kb = size[1] / 1024;
        // A memory warning, once shown, stands for the step's error: the NURBS search waits for
        // a check that found enough.
        const bool short_of_memory = check && (index_kb < need[3] || data_kb < need[4]);
        if (short_of_memory) {
            const host::Name8 member("VGNERRS");
            if (gueuse(member.data(), &ier, member.size())) return;
            ier = kMemoryShort;
            const int four = 4, none = 0, values[4] = {index_kb, data_kb, need[3], need[4]};
            guepar(&ier, &four, values, &none, nullptr, &none, nullptr, nullptr, 80);
            stands = gueror(&ier) != 0;
            // Cleared once shown, so that the needs are still published and the later steps run;
            // stands keeps the outcome.
            ier = 0;
        }
        // A failed publication ends the check without a message of its own, since its code never
        // reaches ier.
        int wier = 0;
        if (viewgen::write_integer("IND_NEC", need[3], &wier) || viewgen::write_integer("DAT_NEC", need[4], &wier)) {
            guerjo();
            return;
        }
        if (ier == 0 && !short_of_memory) {
            int found = 0, sier = 0;
            {
                const host::SilentErrors quiet;
                const int n = 5, one = 1, zero = 0;
                // A failed search counts as nothing found.
                if (gumsel(&kModel, &n, "*NRBS", &one, &one, &zero, &zero, &found, &sier, 5)) {
                    found = 0;
                    guerjo();
                }
            }
            if (found != 0) {
                int own = 0;
                // Only the existence of a match matters, so the selection is freed before the
                // warning.
                gusend(&found, &own);
                ier = kNurbsInDrawing;
                const int none = 0;
                guepar(&ier, &none, nullptr, &none, nullptr, &none, nullptr, nullptr, 80);
                stands = gueror(&ier) != 0 || stands;
                ier = 0;
            }
        }
        const int drafts = draft_models(&ier);
        if (drafts < 0) {
            // A failure while listing the session's models is the step's answer, without a message.
            guerjo();
            ier = 0;
            stands = true;
            return;
        }
        if (drafts > 0) {
            // Left in ier, unlike the earlier warnings: the report after the lambda shows it, and
            // it takes precedence over a deferred error.
            ier = kDraftModels;
            const int none = 0;
            guepar(&ier, &none, nullptr, &none, nullptr, &none, nullptr, nullptr, 80);
        }
    }();
    if (options != 0) {
        int own = 0;
        gusend(&options, &own);
        options = 0;
    }
    if (ier == 0 && deferred != 0) ier = deferred;
    // gueror stands first in the expression so that the message is shown even when stands is
    // already true.
    if (ier > 0) stands = gueror(&ier) != 0 || stands;
    return stands ? 1 : 0;
}

}  // extern "C"
