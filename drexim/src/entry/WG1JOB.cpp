// The batch export: one translation per member listed in the current batch request.
#include <cstring>
#include <string>

#include "entry/entry.h"

namespace {

constexpr int kWords = 18;
char g_words[kWords][kEntryWord];

// Positions count from 1, so position 18 lands in g_words[17], the last word.
void Put(int position, const std::string& text) { entry_Put(g_words[position - 1], text); }

std::string YesNo(const std::string& text) {
    const std::string l = entry_Lower(text);
    // Only the first character decides: "Yes" and "y" give "yes", while "no" and an empty field
    // both give "no".
    return !l.empty() && l[0] == 'y' ? "yes" : "no";
}

}  // namespace

extern "C" int wg1job() {
    entry_Batch([] {
        for (auto& w : g_words) std::memset(w, ' ', kEntryWord);
        Put(1, "-d"), Put(2, "export");
        const std::string type = entry_Lower(entry_Field("DXFDWG"));
        Put(3, "-t"), Put(4, type);
        // A field starting with "V13", in either case, passes "13"; other text or an empty field
        // passes "12".
        Put(5, "-av"), Put(6, entry_Lower(entry_Field("VERSION")).rfind("v13", 0) == 0 ? "13" : "12");
        Put(7, "-pnp"), Put(8, YesNo(entry_Field("PICK")));
        Put(9, "-pns"), Put(10, YesNo(entry_Field("SHOW")));
        Put(11, "-pud"), Put(12, YesNo(entry_Field("UNUSED")));
        const std::string directory = entry_Significant(entry_Field("DXFILE"));
        Put(13, "-ef"), Put(14, directory);
        Put(15, "-dl"), Put(16, entry_Field("VLKFILE"));
        Put(17, "-vm");
        entry_ForEachMember([&](const std::string& text) {
            const std::string member = entry_Lower(text);
            Put(18, member);
            // Replaces the bare directory in word 14: "/out", member "part1" and type "dxf" give
            // "/out/part1.dxf". Only words 14 and 18 are written again for each member.
            Put(14, directory + "/" + entry_Significant(member) + "." + type.substr(0, 3));
            entry_TranslateScratch(kWords, &g_words[0][0]);
        });
    });
    return 0;
}
