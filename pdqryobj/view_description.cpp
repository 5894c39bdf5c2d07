// The description of a table's selection view, shared by the column lists and type look-ups.
#include "pdqryobj/view_description.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/strings/names.h"
#include "host/strings/strings.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/areas.h"

namespace pdqry {

ViewDescription describe_selection_view(const char* env, const char* table, void* dbca, int* ier) {
    constexpr std::size_t kEnv = 8, kName = 18, kStatement = 50;
    pdsql::TextWork& w = pdsql::areas().dmstrk;
    char* view_text = w.text[2];
    int view_len = 0, e = 0;
    if (dbc2vu(table, "S", view_text, &view_len, &e, kName, 1, sizeof w.text[2]) != 0 || e != 0) {
        *ier = e;
        return ViewDescription::kTextFailed;
    }
    w.word[2] = view_len;
    // The statement has 50 characters: a longer view text is cut, and the end marker with it.
    char statement[kStatement];
    std::memset(statement, ' ', kStatement);
    constexpr std::string_view head = "SELECT * FROM ", tail = " ;;";
    std::size_t at = head.size();
    std::memcpy(statement, head.data(), at);
    const std::size_t view = std::min<std::size_t>(std::size_t(std::max(view_len, 0)), kStatement - at);
    std::memcpy(statement + at, view_text, view);
    at += view;
    std::memcpy(statement + at, tail.data(), std::min(tail.size(), kStatement - at));
    if (dmcrib(env, table, statement, dbca, ier, kEnv, kName, kStatement)) return ViewDescription::kDescriptionFailed;
    return ViewDescription::kDone;
}

bool described_name(const qdb::SqlVar& v, char (&name)[kDescribedName], int* err) {
    std::memset(name, ' ', kDescribedName);
    const int n = std::clamp<int>(v.namelen, 0, int(std::min(kDescribedName, sizeof v.name)));
    int moved = 0;
    return crkcop(v.name, &n, name, &moved, err, sizeof v.name, kDescribedName) == 0 && *err == 0;
}

}  // namespace pdqry
