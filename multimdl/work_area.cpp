// The work area: the one visu object in which models read from their references are shown
// together, and a model instantiated into it: its zone and model objects made, the model brought in
// as the active model or an overlay, and the new model object taken out again on failure.
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "host/globals/globals.h"
#include "host/lists/lists.h"
#include "host/mmsession/models.h"
#include "host/mmsession/objects.h"
#include "host/mmsession/work_area.h"
#include "host/model/routines.h"
#include "multimdl/graph.h"
#include "multimdl/multimdl.h"

namespace {

const int kKeyWorkArea = mmdl::kAppKey;
constexpr int kReadOnlyKind = 6326;
constexpr int kUnitChanged = 790, kUnitWarning = 285;
constexpr int kSelfKind = 5;

// The part buffer of a part reference: its table and the file it names, both gone at the end.
struct PartBuffer {
    // Filled by mpapre: word 0 is the handle that detes frees, word 1 the index of the buffer in
    // the host table, word 2 its length in characters, and words 3 and on go to mpadel.
    std::array<int, 5> desc{};
    bool held = false;
    // Clearing held first makes a second call do nothing, ier included, so the normal exit and the
    // failing exit can both call it. The file goes before the table, since mpadel still reads the
    // buffer that detes frees.
    void release(int* ier) {
        if (!held) return;
        held = false;
        const char* buffer = host::table_at<const char>(host::table_anchor(), desc[1], 1);
        mpadel(&desc[3], buffer, ier, static_cast<std::size_t>(std::max(desc[2], 0)));
        detes(&desc[0], ier);
    }
};

}  // namespace

extern "C" {

// Recognises the work area by its relations: exactly one, of kind 5, from the visu to itself. The
// scan asks for members 1, 2, 3 and so on until one matches or gmasel sets end. When none matches,
// a new visu is made and linked to itself with that same kind, which is what lets the next call
// find it.
int mwkacre(int* visu, int* ier) {
    mmdl::Frame f("MWKACRE", ier, host::Bracket::kNoName);
    *visu = 0;
    if (mmdl::meta_model(ier) || mmdl::open_application(ier) ||
        mmdl::need_set(mmdl::kVisuSet, "LOOK", "VISU", ier))
        return f.fail();
    static const int members = 3, zero = 0;
    int found = 0;
    for (int n = 1; found == 0; ++n) {
        int v = 0, end = 0, count = 0;
        if (gmasel(&kKeyWorkArea, &mmdl::kVisuSet, &members, &zero, &n, &v, &end, ier)) return f.fail();
        if (end) break;
        if (mmdl::relation_count(v, &count, ier)) return f.fail();
        if (count != 1) continue;
        int target = 0, kind = 0;
        if (mmdl::relation(v, 1, &target, &kind, ier)) return f.fail();
        if (target == v && kind == kSelfKind) found = v;
    }
    if (found == 0) {
        if (mmdl::new_member(mmdl::kVisuSet, &found, ier) ||
            gmalnk(&kKeyWorkArea, &found, &zero, &found, &kSelfKind, ier))
            return f.fail();
    }
    // Written for a found visu as well as for a new one. The caller's visu is set only after this,
    // so a failing call leaves it 0.
    if (mmdl::write_integers(found, 2, &zero, 1, ier)) return f.fail();
    *visu = found;
    return f.ok();
}

int mwkains(int* model_var, const char* method_arg, int* ref_len, char* reference, const int* reuse,
            const int* options, const double* placement, const int* draw_flag, const int* kind, const int* image,
            int* visu, int* model_object, int* ier, std::size_t method_len, std::size_t ref_size) {
    mmdl::Frame f("MWKAINS", ier, host::Bracket::kNoName);
    const mmdl::Trace t("MWKAINS");
    bool created = false;
    PartBuffer part;
    const auto failed = [&]() {
        // The new model object goes; the error that stands is the one that made it go.
        const int code = *ier;
        // mdlodel below may post errors of its own, so the whole error context is copied out first
        // and put back afterwards, along with the code. The cleanup calls report into own, which
        // nobody reads.
        const auto context = host::gmacer().bytes();
        const std::vector<unsigned char> saved(context.begin(), context.end());
        int own = 0;
        if (created) {
            static const int every = 0, remove = 1;
            mdlodel(&every, model_object, &remove, &own);
        }
        std::copy(saved.begin(), saved.end(), context.begin());
        *ier = code;
        part.release(&own);
        t.line("INSTANCIATION KO - IER=", *ier);
        return f.fail();
    };
    *visu = *model_object = 0;
    t.line("INSTANCIATION DANS WORK-AREA");
    slureset();
    const int k = *kind;
    // With 1 in options[0], only kinds 2 and 4 go on; another kind is refused before anything has
    // been made.
    if (k != 2 && k != 4 && options[0] == 1) return (*ier = mmdl::error(kReadOnlyKind, {*model_var})), failed();
    double old_unit = 0;
    // Read before the model comes in, because the check near the end compares it with the unit
    // found then.
    if ((k == 1 || k == 3) && giruni(model_var, &old_unit, ier)) return failed();

    // Kind 4 is handed on as action 2, so kinds 2 and 4 differ only in the tests made on k itself,
    // such as the buffer default below.
    int action[6] = {6, k == 4 ? 2 : k, 0, 0, 0, 0};
    int buffer = k == 2 ? 1 : 0;
    int number = *model_var;
    int memory[4] = {options[0], 0, 0, 0};
    if (mmdl::rolled_out()) {
        number = 1;
        if (memory[0] != 1) memory[0] = 0;
    } else if (options[0] == 2) {
        memory[1] = options[1];
        memory[2] = options[2];
        action[2] = 2;
        action[3] = options[1];
        action[4] = options[2];
    } else if (options[0] == 6) {
        // The four words after the 6 become action words 2 to 5, and the memory word falls back to
        // 0.
        memory[0] = 0;
        std::copy(options + 1, options + 5, action + 2);
    }
    // ldmxrom can override the default taken from the kind: state 1 gives buffer 0, state 2 gives
    // 1, and another state leaves the default.
    if (memory[0] == 1) {
        int state = 0;
        ldmxrom(&state);
        if (state == 1) buffer = 0;
        if (state == 2) buffer = 1;
    }
    int draw = *draw_flag;
    const std::string_view method(method_arg, std::min<std::size_t>(method_len, 4));
    static const int part_action = 2;
    const int* act = action;
    // A part overrides the choices made above: a one-word action of 2 replaces the six-word array,
    // the memory word and the buffer become 1, and drawing is off.
    if (method == "PART") {
        act = &part_action;
        memory[0] = 1;
        buffer = 1;
        draw = 0;
        if (mpapre(ref_len, reference, static_cast<const char*>(host::table_anchor()), part.desc.data(), ier,
                   ref_size, 1))
            return failed();
        part.held = true;
        // mpapre can return 0 and still leave a code. That code is kept as a warning and cleared,
        // so that it does not read as a failure later.
        if (*ier != 0) {
            int own = 0;
            mdlwput(ier, &own);
            *ier = 0;
        }
    }
    int zone = 0;
    if (mrefcre(method_arg, ref_len, reference, reuse, memory, &buffer, &zone, ier, method_len, ref_size))
        return failed();
    if (mdlocre(&zone, &draw, placement, model_object, ier)) return failed();
    // From here on a failure also deletes the model object.
    created = true;

    int state = 0;
    if (mdlam(&number, visu, &state, ier)) return failed();
    // With state 1 the visu that mdlam gave is used as it is; otherwise mwkacre finds or makes the
    // work area.
    if (state == 1) {
        if (k == 1 && (mmdl::work_model(ier) || giuchg(model_var, ier))) return failed();
    } else if (mwkacre(visu, ier)) {
        return failed();
    }
    t.line("AJOUT DU MODELE DANS LA WORK-AREA");
    // The model object's own placement places it; the value is not read.
    static const int no_axis = 0, unread = 0;
    if (mdlochg(visu, model_object, &unread, act, image, &no_axis, &state, ier)) return failed();
    if (state == 0) {
        t.line("INSTANCIATION VISU DANS LA WORK-AREA");
        static const int kill_mode = 1;
        const int negated = -*model_object;
        // Result 1 fails the call, and 2 only leaves a warning. Clearing ier afterwards keeps
        // either remaining result from counting as an error.
        const int born = mdlborn(&number, visu, &kill_mode, &negated, &action[2], &action[3], ier);
        if (born == 1) return failed();
        if (born == 2) {
            int own = 0;
            mdlwput(ier, &own);
        }
        *ier = 0;
    }
    int warning = 0;
    mdlwget(&warning);
    // A unit warning is replaced by message 790 only when the unit really differs from the one
    // read at the start. Its two reals are the new unit, then the old one 8 bytes further on.
    if ((k == 1 || k == 3) && warning == kUnitWarning) {
        double new_unit = 0;
        if (giruni(model_var, &new_unit, ier)) return failed();
        if (new_unit != old_unit) {
            *ier = host::post_error(kUnitChanged);
            host::gmacer().set_int_at(host::gm::kRealCount, 2);
            host::gmacer().set_real_at(host::gm::kReals, new_unit);
            host::gmacer().set_real_at(host::gm::kReals + 8, old_unit);
            int own = 0;
            mdlwput(ier, &own);
            *ier = 0;
        }
    }
    if ((k == -1 || k == 0 || k == 1 || k == 3) && method != "SPOL" && rstrel(model_object, ier)) return failed();
    // A failure to release fails the whole call, and the model object goes with it. held is
    // already false by then, so failed() does not release the part again.
    part.release(ier);
    if (*ier != 0) return failed();
    t.line("INSTANCIATION OK DANS WORK-AREA");
    return f.ok();
}

}  // extern "C"
