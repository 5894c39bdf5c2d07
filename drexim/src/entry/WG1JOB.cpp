// The batch export: one translation per member listed in the current batch request.
#include <cstring>
#include <string>

#include "axtx/axtx_run.h"
#include "entry/entry.h"
#include "host/batch/batch.h"
#include "host/errors/errors.h"
#include "host/strings/case.h"
#include "host/strings/strings.h"

namespace {

constexpr std::size_t kWord = 1024;
constexpr int kWords = 18;
char g_words[kWords][kWord];

void Put(int position, const std::string& text) {
    char* w = g_words[position - 1];
    std::memset(w, ' ', kWord);
    std::memcpy(w, text.data(), std::min(text.size(), kWord));
}

struct Failed {
    int ier;
};
void Check(int result, int ier) {
    if (result != 0 || ier != 0) throw Failed{ier != 0 ? ier : 1};
}

// The text value of a keyword, as written.
std::string Field(const char* key) {
    const int keylen = static_cast<int>(std::strlen(key)), one = 1;
    int id = 0, ier = 0, kind = 0, ival = 0, textlen = 0;
    double rval = 0;
    static char text[kWord];
    Check(gmiqid(&keylen, key, &id, &ier, std::strlen(key)), ier);
    Check(gmikey(&id, &one, &kind, &ival, &rval, &textlen, text, &ier, sizeof text), ier);
    return std::string(text, static_cast<std::size_t>(std::max(textlen, 0)));
}
std::string Lower(const std::string& text) {
    if (text.empty()) return text;
    std::string out(text.size(), ' ');
    const int len = static_cast<int>(text.size());
    tramaj(text.data(), &len, out.data(), text.size(), out.size());
    return out;
}
std::string YesNo(const std::string& text) {
    const std::string l = Lower(text);
    return !l.empty() && l[0] == 'y' ? "yes" : "no";
}
std::string Significant(const std::string& text) {
    if (text.empty()) return text;
    const int len = static_cast<int>(text.size());
    int start = 0, siglen = 0;
    crcchn(text.data(), &len, &start, &siglen, text.size());
    return siglen > 0 ? text.substr(static_cast<std::size_t>(start - 1), siglen) : std::string();
}

}  // namespace

extern "C" int wg1job() {
    try {
        for (auto& w : g_words) std::memset(w, ' ', kWord);
        Put(1, "-d"), Put(2, "export");
        const std::string type = Lower(Field("DXFDWG"));
        Put(3, "-t"), Put(4, type);
        Put(5, "-av"), Put(6, Lower(Field("VERSION")).rfind("v13", 0) == 0 ? "13" : "12");
        Put(7, "-pnp"), Put(8, YesNo(Field("PICK")));
        Put(9, "-pns"), Put(10, YesNo(Field("SHOW")));
        Put(11, "-pud"), Put(12, YesNo(Field("UNUSED")));
        const std::string directory = Significant(Field("DXFILE"));
        Put(13, "-ef"), Put(14, directory);
        Put(15, "-dl"), Put(16, Field("VLKFILE"));
        Put(17, "-vm");
        const int keylen = 6, one = 1;
        int id = 0, ier = 0, position = 0, count = 0;
        Check(gmiqid(&keylen, "MEMBER", &id, &ier, 6), ier);
        Check(gmiptr(&id, &position, &count, &ier), ier);
        const int zero = 0;
        Check(gmoptr(&id, &zero, &ier), ier);
        for (int i = 1; i <= count; ++i) {
            Check(gmopto(&id, &i, &ier), ier);
            static char text[kWord];
            int textlen = 0;
            Check(gmikch(&id, &one, &textlen, text, &ier, sizeof text), ier);
            const std::string member = Lower(std::string(text, static_cast<std::size_t>(std::max(textlen, 0))));
            Put(18, member);
            Put(14, directory + "/" + Significant(member) + "." + type.substr(0, 3));
            const int words = kWords, scratch = -1;
            int status = 0;
            axtxmain(&words, &g_words[0][0], &scratch, &status, sizeof g_words);
        }
    } catch (const Failed& f) {
        int ier = f.ier;
        gueror(&ier);
    }
    return 0;
}
