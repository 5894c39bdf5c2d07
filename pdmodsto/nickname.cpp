// The nickname pair (file name and title) a model is to carry on its next storing.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/mmsession/element_models.h"
#include "host/mmsession/nicknames.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "pdmodsto/pdmodsto.h"

namespace {

// dmnick keeps one file name and title for the whole process and moves pairs between that store,
// the caller and the model. Mode 3 only fills the store and returns before the model is touched.
// The other modes first make the model current, then print, read or apply. Mode 4 copies the store
// to the caller and falls through to the apply step.
constexpr std::size_t kFile = 8, kTitle = 80;
char remembered[kFile + kTitle] = {};
bool filled = false;

// Blanks the store on first use, so a mode 4 without an earlier mode 3 gives blanks, not zero
// bytes.
char* pair() {
    if (!filled) std::memset(remembered, ' ', sizeof remembered), filled = true;
    return remembered;
}

// The target is blanked before the copy, so source and target must not overlap.
void put(const char* from, std::size_t n, char* to, std::size_t room) {
    std::memset(to, ' ', room);
    std::memcpy(to, from, std::min(n, room));
}

}  // namespace

extern "C" {

int dmnick(const int* mode, const int* model, char* file, char* title, int* ier, std::size_t file_len,
           std::size_t title_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMNICK");
    const int cls = host::dmtrace::kClass;
    dmtqry(&cls, &block);
    if (block.level > 0) dmtdebu();
    *ier = 0;
    const auto ok = [&] {
        if (block.level > 0) dmtfok();
        return 0;
    };
    const auto failed = [&] {
        if (block.level > 0) dmtfini(ier);
        return 1;
    };
    if (*mode == 3) {
        put(file, file_len, pair(), kFile);
        put(title, title_len, pair() + kFile, kTitle);
        return ok();
    }
    if (giuchg(model, ier)) return failed();
    const int slot = host::model::current();
    const host::mmsession::Nickname now = host::mmsession::nickname(slot);
    if (*mode == 0) {
        std::printf("-DMNICK-> FILE  =%-8.8s<<<\n-DMNICK-> TITLE =%-80.80s<<<\n-DMNICK-> ADDR  =%d\n-DMNICK-> IOF   =%d\n",
                    now.file.c_str(), now.title.c_str(), 40 + 8 * (slot - 1), slot);
        return ok();
    }
    if (*mode < 0) {
        put(now.file.data(), now.file.size(), file, file_len);
        put(now.title.data(), now.title.size(), title, title_len);
        return ok();
    }
    if (*mode == 4) {
        put(pair(), kFile, file, file_len);
        put(pair() + kFile, kTitle, title, title_len);
    }
    // Caller fields may be wider than the model's: a title of 82 is passed on as 80.
    if (ldm3inj(file, title, ier, std::min(file_len, kFile), std::min(title_len, kTitle))) return failed();
    int shown = 0;
    ldmvcur(&shown);
    if (shown == 1) ldm3v2s();
    return ok();
}

}  // extern "C"
