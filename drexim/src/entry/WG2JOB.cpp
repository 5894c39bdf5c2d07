// The batch import: one translation per member listed in the current batch request, each into a
// scratch host model written under the member's name.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "entry/entry.h"
#include "host/errors/errors.h"

namespace {

constexpr int kWordsWG2JOB = 12;
char g_words_wg2job[kWordsWG2JOB][kEntryWord];

void PutWG2JOB(int position, const std::string& text) { entry_Put(g_words_wg2job[position - 1], text); }

}  // namespace

extern "C" int wg2job() {
    entry_Batch([] {
        for (auto& w : g_words_wg2job) std::memset(w, ' ', kEntryWord);
        const std::string type = entry_Lower(entry_Field("DXFDWG")).substr(0, 3);
        PutWG2JOB(1, "-t"), PutWG2JOB(2, type);
        double tolerance = 0.0;
        entry_Field("CURVE", &tolerance);
        char text[32];
        std::snprintf(text, sizeof text, "%12.8f", tolerance);
        PutWG2JOB(5, "-tol"), PutWG2JOB(6, text);
        const std::string directory = entry_Significant(entry_Field("DXFILE"));
        PutWG2JOB(7, "-ef"), PutWG2JOB(8, directory);
        const std::string library = entry_Field("VLKFILE");
        const bool library_split = entry_Significant(library).find(' ') != std::string::npos;
        PutWG2JOB(9, "-dl"), PutWG2JOB(10, library);
        PutWG2JOB(3, "-d"), PutWG2JOB(4, "import"), PutWG2JOB(11, "-vm");
        entry_ForEachMember([&](const std::string& text) {
            const std::string member = entry_Significant(text);
            // A model, library or type name the translator would take apart, or a model name it
            // would expand, cannot be passed: that member is reported and the next one goes on.
            const std::string name = member + "." + type;
            int failed = 19904;  // the exchange error of a translation that failed
            if (entry_NeedsLink(name) || library_split) {
                gueror(&failed);
                return;
            }
            PutWG2JOB(12, member);
            // A folder the translator would take apart is read through a link.
            const std::string file = directory + "/" + name;
            std::unique_ptr<EntryLink> link;
            if (entry_NeedsLink(file)) link = std::make_unique<EntryLink>(file, name);
            PutWG2JOB(8, link != nullptr ? link->name() : file);
            if (link != nullptr && link->name().empty()) {
                gueror(&failed);
                return;
            }
            entry_TranslateScratch(kWordsWG2JOB, &g_words_wg2job[0][0]);
        });
    });
    return 0;
}
