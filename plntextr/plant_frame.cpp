// The disciplines, the error context pairs and the frame every callback runs in.
#include "plntextr/plant_frame.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "host/errors/errors.h"
#include "host/errors/members.h"
#include "host/errors/modes.h"
#include "host/extract/framework.h"
#include "host/lists/lists.h"
#include "host/objects/routines.h"
#include "plntextr/plntextr.h"

namespace plntextr {

// The word goes into error messages with its exact length, so the trailing blank of the raceway's
// word counts. Raceway and conveyor share one registration routine, and HVAC and ship one setup
// name.
const Discipline kUser{'U', "User", "userdis", "ALLAPPL", "RTUSRCOM", rtudti, rtiuerr, rtzuerr};
const Discipline kRaceway{'R', "Raceway ", "raceway", "ARWSETUP", "RTARWCOM", rtcdti, rtirerr, rtzrerr};
const Discipline kPiping{'P', "Piping", "piping", "PIPEDES", "RTPIPCOM", rtpdti, rtiperr, rtzperr};
const Discipline kHvac{'H', "HVAC", "hvac", "HVACPRVT", "RTHVCCOM", rthdti, rtiherr, rtzherr};
const Discipline kEquipment{'E', "Equipment", "equipmen", "EQUIP", "RTEQTCOM", rtedti, rtieerr, rtzeerr};
const Discipline kConveyor{'C', "Conveyor", "conveyor", "ACDSET", "RTACDCOM", rtcdti, rticerr, rtzcerr};
const Discipline kShip{'B', "SHIP", "ship", "HVACPRVT", "RTSHPCOM", rtbdti, rtiberr, rtzberr};

namespace {

// A failed family selection: ier at or below 0 counts as success; else the host's verdict.
int family_failure(int* ier) {
    // Used when selecting a message family fails. If gueror returns non-zero the code stays for
    // the caller; otherwise it is cleared and the call succeeds.
    if (*ier <= 0) return host::succeed(ier);
    if (gueror(ier)) return host::kFailed;  // ier kept
    return host::succeed(ier);
}

// Saves the caller's family and modes before switching to the callbacks' family. The order
// matters: after the switch the host would report the new context, and closing could not bring the
// old one back.
int open_error_context(char* family, int* modes, int* ier, std::size_t family_len) {
    *ier = 0;
    // All three counts are zero, so the arrays only give the call valid addresses.
    const int zero = 0;
    int ints[1] = {0}, lens[1] = {0};
    double reals[1] = {0};
    char text[kTextLen];
    std::memset(text, ' ', sizeof text);
    guepar(ier, &zero, ints, &zero, reals, &zero, lens, text, kTextLen);
    int arrays[5][5] = {};
    guemod(family, arrays[0], arrays[1], arrays[2], arrays[3], arrays[4], family_len);
    // The five arrays lie one after the other: item 3 of array 2 is word 13. The closing routine
    // reads the words back by the same layout.
    for (int k = 0; k < 5; ++k)
        for (int i = 0; i < 5; ++i) modes[5 * k + i] = arrays[k][i];
    const host::Fixed<8> own("RTEXTERR");
    if (gueuse(own.data(), ier, own.size())) return family_failure(ier);
    return host::kOk;
}

// Selects the saved family again and then restores its modes. With a blank saved family there is
// none to select, and only the modes are restored.
int close_error_context(char* family, int* modes, int* ier, std::size_t family_len) {
    *ier = 0;
    const host::CharArg saved(family, family_len);
    if (!saved.text().empty()) {
        if (gueuse(family, ier, family_len)) return family_failure(ier);
    }
    const int unset = 0;
    // Each call takes one word from each of the five saved arrays: for i = 1 these are words 1, 6,
    // 11, 16 and 21.
    for (int i = 0; i < 5; ++i) gueini(&unset, &modes[i], &modes[i + 5], &modes[i + 10], &modes[i + 15], &modes[i + 20]);
    *ier = 0;
    return host::kOk;
}

}  // namespace

// The state outlives the frame, so what an earlier call left is cleared here: the open mark and
// the error counts. The work area copy is kept. The frame only borrows the state, the discipline
// and the pointers, which must live as long as it does.
CallbackFrame::CallbackFrame(const Discipline& d, const int* model, std::string_view routine, CallbackState& st,
                             int* ier)
    : d_(d), model_(model), routine_(routine), st_(st), ier_(ier) {
    *ier_ = 0;
    st_.opened = 0;
    st_.errrec.nint = st_.errrec.nreal = st_.errrec.ntext = 0;
}

// The mark is set only after the context has opened, so that end does not close one that never
// did.
bool CallbackFrame::open() {
    if (d_.open(model_, st_.errsav.family, st_.errsav.modes, ier_, sizeof st_.errsav.family)) return false;
    st_.opened = 1;
    return true;
}

// The rollback comes before the code is stored. This only prepares the error; survivable or fatal
// must follow to report it.
void CallbackFrame::raise(int code) {
    gj0rjo();
    *ier_ = code;
    ErrorRecord& r = st_.errrec;
    r.ntext = 1;
    r.ltext[0] = static_cast<int>(d_.word.size());
    host::copy_out(d_.word, r.text[0], kTextLen);
}

// A failure that g6auerr settles leaves no code behind and drops the discipline word, so the
// callback can go on and end returns success.
bool CallbackFrame::survivable() {
    ErrorRecord& r = st_.errrec;
    if (g6auerr(model_, ier_, routine_.data(), &r.nint, r.ipar, &r.nreal, r.rpar, &r.ntext, r.ltext, r.text[0],
                routine_.size(), kTextLen))
        return true;
    *ier_ = 0;
    r.ntext = 0;
    return false;
}

// The code stays in place after the report, and that is what makes end return failure.
void CallbackFrame::fatal() {
    ErrorRecord& r = st_.errrec;
    o6error(model_, ier_, routine_.data(), &r.nint, r.ipar, &r.nreal, r.rpar, &r.ntext, r.ltext, r.text[0],
            routine_.size(), kTextLen);
}

// The mark is cleared before closing, so a second call closes nothing. The closing code goes to
// the scratch word and cannot replace the callback's own result.
int CallbackFrame::end() {
    if (st_.opened) {
        st_.opened = 0;
        d_.close(model_, st_.errsav.family, st_.errsav.modes, &st_.scratch, sizeof st_.errsav.family);
    }
    return *ier_ != 0 ? host::kFailed : host::kOk;
}

// The views need not end in a zero byte, so their lengths are passed as precisions. A name such as
// rtbrpla, with 7 characters, is padded by one blank.
void print_failure_line(std::string_view routine, std::string_view text, int code) {
    std::printf(" %-8.*s%.*s %d\n", static_cast<int>(routine.size()), routine.data(), static_cast<int>(text.size()),
                text.data(), code);
    std::fflush(stdout);
}

// The state is made on first use and then lives until the program ends. Adding entries to a map
// does not move the others, so references handed out earlier stay valid. Nested calls under one
// name share one state.
CallbackState& callback_state(std::string_view routine) {
    static std::map<std::string, CallbackState, std::less<>> states;
    auto it = states.find(routine);
    if (it == states.end()) it = states.emplace(std::string(routine), CallbackState{}).first;
    return it->second;
}

bool CallbackFrame::write_back_area() {
    const auto name = area_name(d_);
    const int length = kWorkAreaLen, offset = 0;
    int code = 0;
    if (giamod(name.data(), &length, &offset, &st_.area, &code, name.size()) == 0) return true;
    // An error the callback already had outranks the failed write: the write's code is stored only
    // for the report, and the earlier one is put back afterwards.
    const int earlier = *ier_;
    *ier_ = code;
    // The counts are cleared so that parameters collected for another error are not reported with
    // this one.
    st_.errrec.nint = st_.errrec.nreal = st_.errrec.ntext = 0;
    fatal();
    if (earlier != 0) *ier_ = earlier;
    return false;
}

// The code lands in the callback's own error word, so a failure here also makes end return failure
// unless it is cleared first.
int CallbackFrame::read_area() {
    const auto name = area_name(d_);
    const int length = kWorkAreaLen, offset = 0;
    giarea(name.data(), &length, &offset, &st_.area, ier_, name.size());
    return *ier_;
}

}  // namespace plntextr

extern "C" {

// Each pair differs only in name. The unused model argument is there to match the ErrorPair
// signature through which the frame calls them.
#define PLNTEXTR_ERROR_PAIR(open_name, close_name)                                                   \
    int open_name(const int*, char* family, int* modes, int* ier, std::size_t family_len) {        \
        return plntextr::open_error_context(family, modes, ier, family_len);                                  \
    }                                                                                                \
    int close_name(const int*, char* family, int* modes, int* ier, std::size_t family_len) {       \
        return plntextr::close_error_context(family, modes, ier, family_len);                                 \
    }

// These are the functions named in the discipline table above, one opening and one closing routine
// for each discipline.
PLNTEXTR_ERROR_PAIR(rtiuerr, rtzuerr)
PLNTEXTR_ERROR_PAIR(rtirerr, rtzrerr)
PLNTEXTR_ERROR_PAIR(rtiperr, rtzperr)
PLNTEXTR_ERROR_PAIR(rtiherr, rtzherr)
PLNTEXTR_ERROR_PAIR(rtieerr, rtzeerr)
PLNTEXTR_ERROR_PAIR(rticerr, rtzcerr)
PLNTEXTR_ERROR_PAIR(rtiberr, rtzberr)

#undef PLNTEXTR_ERROR_PAIR

// The trivial callbacks: no error context, no work area, false.
#define PLNTEXTR_TRIVIAL_CL(name)                                                    \
    int name(const int*, const int*, const int*, const int*, int* ier) {            \
        return host::succeed(ier);                                                   \
    }
#define PLNTEXTR_TRIVIAL_IF(name)                                                    \
    int name(const int*, const int*, const int*, int* output, int* ier) {           \
        *output = 0;                                                                 \
        return host::succeed(ier);                                                   \
    }
#define PLNTEXTR_TRIVIAL_HA(name)                                                    \
    int name(const int*, const int*, const int* input, int* output, int* ier) {     \
        *output = *input;                                                            \
        return host::succeed(ier);                                                   \
    }
#define PLNTEXTR_TRIVIAL_EF(name)                                                    \
    int name(const int*, const int*, const int*, int* third, int* fourth, int* ier) { \
        *third = 0;                                                                  \
        *fourth = 0;                                                                 \
        return host::succeed(ier);                                                   \
    }

PLNTEXTR_TRIVIAL_CL(rtaurcl)
PLNTEXTR_TRIVIAL_CL(rtauhcl)
PLNTEXTR_TRIVIAL_CL(rtauccl)
PLNTEXTR_TRIVIAL_IF(rtaurif)
PLNTEXTR_TRIVIAL_IF(rtauhif)
PLNTEXTR_TRIVIAL_IF(rtaucif)
PLNTEXTR_TRIVIAL_HA(rtaurha)
PLNTEXTR_TRIVIAL_HA(rtauhha)
PLNTEXTR_TRIVIAL_HA(rtaucha)
PLNTEXTR_TRIVIAL_EF(rtauref)
PLNTEXTR_TRIVIAL_EF(rtauhef)
PLNTEXTR_TRIVIAL_EF(rtaucef)
PLNTEXTR_TRIVIAL_IF(rtaubif)
PLNTEXTR_TRIVIAL_HA(rtaubha)
PLNTEXTR_TRIVIAL_EF(rtaubef)

#undef PLNTEXTR_TRIVIAL_CL
#undef PLNTEXTR_TRIVIAL_IF
#undef PLNTEXTR_TRIVIAL_HA
#undef PLNTEXTR_TRIVIAL_EF

}  // extern "C"
