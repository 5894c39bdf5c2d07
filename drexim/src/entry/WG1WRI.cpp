// The export entry: a host model written as a DXF or DWG file through one translator run.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "aotx/aotx.h"
#include "axtx/axtx_run.h"
#include "entry/entry.h"
#include "host/decl/pool.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"

namespace {

// The run log holds the rest; the user hears at once what went wrong first.
void TellFirstCause(int ier) {
    if (ier != 0 && !mpm__FirstCause.empty())
        std::fprintf(stderr, "First error of the exchange: %s\n", mpm__FirstCause.c_str());
}

constexpr std::size_t kWord = 1024;
constexpr int kWordsWG1WRI = 14;
char g_words_wg1wri[kWordsWG1WRI][kWord];  // module storage, blanked at each call

void PutWG1WRI(int position, const char* text, std::size_t length) {
    char* w = g_words_wg1wri[position - 1];
    std::memset(w, ' ', kWord);
    std::memcpy(w, text, length < kWord ? length : kWord);
}
void PutWG1WRI(int position, const std::string& text) { PutWG1WRI(position, text.data(), text.size()); }

}  // namespace

int entry_ExportError(int status) {
    switch (status) {
        case 0: return 0;
        case 1: return 19901;
        case 2: return 19902;
        case 3: return 286;
        default: return 19904;
    }
}

extern "C" int wg1wri(const int* model, const int* overwrite, const int* length, char* name,
                      int* ier, std::size_t name_len) {
    *ier = 0;
    for (auto& w : g_words_wg1wri) std::memset(w, ' ', kWord);
    const std::size_t len = *length < 0 ? 0 : std::min<std::size_t>(*length, std::min(name_len, kWord));
    // No name leaves its word empty, and the next words would slip into its place.
    if (len == 0) {
        *ier = 19904;
        return 0;
    }
    // The translator takes a "$" for the start of a variable: the file must be written where the
    // caller named it, so "$" goes the way of blanks and quotes.
    for (std::size_t k = 0; k < len; ++k) {
        if (name[k] == ' ' || name[k] == '"' || name[k] == '$') name[k] = '_';
    }
    PutWG1WRI(1, "-d"), PutWG1WRI(2, "export"), PutWG1WRI(3, "-ef"), PutWG1WRI(4, name, len), PutWG1WRI(5, "-t");
    PutWG1WRI(6, len >= 3 ? name + len - 3 : name, len >= 3 ? 3 : len);
    PutWG1WRI(7, "-ov"), PutWG1WRI(8, *overwrite == 1 ? "yes" : "no"), PutWG1WRI(9, "-lf");
    // The base name: after the last "/" at or before position length-4.
    std::size_t base = 0;
    for (std::size_t k = 0; len >= 4 && k + 4 <= len; ++k) {
        if (name[k] == '/') base = k + 1;
    }
    entry_LoadDeclarations();
    std::string log = entry_Declaration("VLKDXF.INITIALIZE.LOG_DIRECTORY") + "/";
    if (len >= 4 && base < len - 4) log.append(name + base, len - 4 - base);
    log += ".log";
    PutWG1WRI(10, log.substr(0, kWord));
    PutWG1WRI(11, "-dl"), PutWG1WRI(12, "<NULL>"), PutWG1WRI(13, "-sos"), PutWG1WRI(14, "1.0");
    static const char routine[] = "WG1WRI  ";
    const int open = 0;
    char flag[16];
    std::memset(flag, ' ', sizeof flag);
    const std::string custom = entry_Declaration("VLKDXF.CUSTOM.FLAG").substr(0, 16);
    std::memcpy(flag, custom.data(), custom.size());
    if (std::memcmp(flag, "CONFIG1", 7) == 0) {
        if (giuace(&open, routine, ier, 8) != 0) return 0;
        double scale = 1.0;
        int pier = 0;
        wg3prp(model, &scale, &pier);
        char text[32];
        std::snprintf(text, sizeof text, "%12.8f", scale);
        PutWG1WRI(14, text);
    } else {
        if (giuace(&open, routine, ier, 8) != 0) return 0;
        const double scale = 1.0;
        int pier = 0;
        wg3det(model, &scale, &pier);
    }
    const int count = kWordsWG1WRI;
    int status = 0;
    axtxmain(&count, &g_words_wg1wri[0][0], model, &status, sizeof g_words_wg1wri);
    if (status == 0) {
        *ier = 0;
        const int done = 1, close = 2;
        giuace(&done, routine, ier, 8);
        giuace(&close, routine, ier, 8);
        dxfwdw(model, ier);
        // Elements left out of the file written (each named in the run log) are a loss the
        // caller must hear of, as an import's are.
        if (*ier == 0 && aotx_ElementsLost > 0) {
            const int lost = static_cast<int>(std::min<long>(aotx_ElementsLost, INT_MAX));
            *ier = host::post_error(host::err::kExchangeLeftOut, {}, {lost});
        }
        TellFirstCause(*ier);
        return 0;
    }
    *ier = entry_ExportError(status);
    TellFirstCause(*ier);
    if (status == 3) {
        const int one = 1, tlen = 80, nr = 0;
        const int ints[1] = {305004};
        const double reals[1] = {0.0};
        char blanks[80];
        std::memset(blanks, ' ', sizeof blanks);
        guepar(ier, &one, ints, &nr, reals, &one, &tlen, blanks, sizeof blanks);
    }
    return 0;
}
