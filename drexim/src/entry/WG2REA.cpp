// The import entry: a DXF or DWG file read into a host model through one translator run.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "aitx/aitx.h"
#include "axtx/axtx_run.h"
#include "entry/entry.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "host/strings/case.h"
#include "kxelib/mpm/mpm.h"

namespace {

constexpr int kWordsWG2REA = 12;
char g_words_wg2rea[kWordsWG2REA][kEntryWord];  // module storage, blanked at each call

void PutWG2REA(int position, std::string_view text) { entry_Put(g_words_wg2rea[position - 1], text); }

}  // namespace

int entry_ImportError(int status) {
    switch (status) {
        case 0: return 0;
        case 1: return 19901;
        case 2: return 19902;
        case 3: return 19903;
        default: return 19904;
    }
}

extern "C" int wg2rea(const int* model, const int* length, const char* name, int* ier,
                      std::size_t name_len) {
    for (auto& w : g_words_wg2rea) std::memset(w, ' ', kEntryWord);
    PutWG2REA(1, "-d"), PutWG2REA(2, "import"), PutWG2REA(3, "-ef");
    const std::size_t len =
        *length < 0 ? 0 : std::min<std::size_t>(*length, std::min(name_len, kEntryWord));
    const std::string file(name, len);
    // No name leaves its word empty, and the next words would slip into its place.
    if (file.empty()) {
        *ier = 19904;
        return 0;
    }
    // The base name: after the last "/" at or before position length-4.
    std::size_t base = 0;
    for (std::size_t k = 0; len >= 4 && k + 4 <= len; ++k) {
        if (file[k] == '/') base = k + 1;
    }
    std::string work = file.substr(base);
    // A blank anywhere in the name, its folder too, would split its word and let the part after
    // it pass for another argument, and the translator takes a "$" for the start of a variable's
    // name: such a name is read through a link named without them.
    const bool linked = entry_NeedsLink(file);
    std::replace(work.begin(), work.end(), ' ', '_');
    std::replace(work.begin(), work.end(), '$', '_');
    std::unique_ptr<EntryLink> link;
    if (linked) {
        std::replace(work.begin(), work.end(), '/', '_');
        link = std::make_unique<EntryLink>(file, work);
        // Without its link the file cannot be read (the reader's error); an empty word would
        // shift the next ones into its place.
        if (link->name().empty()) {
            *ier = 19904;
            return 0;
        }
        PutWG2REA(4, link->name());
    } else {
        PutWG2REA(4, file);
    }
    // The type as the translator reads it: from the link's name when there is one.
    const std::string& read = linked ? work : file;
    PutWG2REA(5, "-t"), PutWG2REA(6, read.size() >= 3 ? read.substr(read.size() - 3) : read);

    entry_LoadDeclarations();
    std::string units = entry_Declaration("VLKDXF.IMPORT.UNITS", 2);
    units.resize(2, ' ');
    char lower[2] = {' ', ' '};
    const int two = 2;
    tramin(units.data(), &two, lower, 2, 2);
    double factor = 1.0;
    dxfuni(lower, &two, &factor, 2);
    int uier = 0;
    gicuni(model, &factor, &uier);

    // The log is named after the name the translator reads.
    const std::string logged = linked ? work : file.substr(base);
    std::string log = entry_Declaration("VLKDXF.INITIALIZE.LOG_DIRECTORY") + "/";
    if (logged.size() >= 4) log += logged.substr(0, logged.size() - 4);
    log += ".log";
    PutWG2REA(7, "-lf"), PutWG2REA(8, log.substr(0, kEntryWord));
    const std::string dlname = entry_Declaration("VLKDXF.INITIALIZE.DLNAME");
    PutWG2REA(9, "-dl"), PutWG2REA(10, dlname.empty() ? "<NULL>" : dlname);
    PutWG2REA(11, "-sos"), PutWG2REA(12, "1.0");

    const int count = kWordsWG2REA;
    int status = 0;
    axtxmain(&count, &g_words_wg2rea[0][0], model, &status, sizeof g_words_wg2rea);
    *ier = entry_ImportError(status);
    // Entities dropped with a fatal message (the model full, beyond its dimension) are a loss
    // the caller must hear of: the model holds what could be made, with the count posted of
    // every entity the run log names as left out.
    if (*ier == 0 && aitx_EntitiesLost > 0) {
        const int lost = static_cast<int>(std::min<long>(aitx_EntitiesNamed, INT_MAX));
        *ier = host::post_error(host::err::kExchangeLeftOut, {}, {lost});
    }
    // The run log holds the rest; the user hears at once what went wrong first.
    if (*ier != 0 && !mpm__FirstCause.empty())
        std::fprintf(stderr, "First error of the exchange: %s\n", mpm__FirstCause.c_str());
    return 0;
}
