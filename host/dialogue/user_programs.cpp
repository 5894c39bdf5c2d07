// User programs of workspaces: their lists, what they are told and their runs.
#include "host/dialogue/user_programs.h"

#include <algorithm>
#include <map>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"

namespace {

// Keeps the programs, the hand-overs not yet run and the finished runs in one static state. A list
// made by uaplid carries program numbers; the uapwd routines gather words and data under that
// list's handle, and uapexe turns them into one Run for each entry and drops the hand-over. The
// entry points go through the journal before they touch this state, and an error from it ends the
// call.
struct ProgramsState {
    std::vector<std::pair<int, std::string>> programs;  // workspace, name; an entry's number is its index + 1
    std::map<int, host::user_programs::Run> told;       // by list: what the next run takes
    std::vector<host::user_programs::Run> runs;
};

ProgramsState& programs_st() {
    static ProgramsState s;
    return s;
}

// The list's pending hand-over, or nullptr with ier set for a list that is none.
host::user_programs::Run* told_of(const int* list, int* ier) {
    // gusinf serves as the test that the list exists. Only then does the index below create an
    // empty hand-over for a list told something for the first time.
    int size = 0, count = 0;
    if (gusinf(list, &size, &count, ier)) return nullptr;
    return &programs_st().told[*list];
}

}  // namespace

namespace host::user_programs {

void add(int workspace, std::string name) { programs_st().programs.emplace_back(workspace, std::move(name)); }
const std::vector<Run>& runs() { return programs_st().runs; }
void reset() { programs_st() = ProgramsState{}; }

}  // namespace host::user_programs

extern "C" {

int uaplid(const int* workspace, int* list, int* ier) {
    *list = 0;
    if (const int e = host::journal::enter("UAPLID", std::to_string(*workspace))) return host::fail(ier, e);
    const int four = 4;
    int l = 0;
    if (gusini(&four, &l, ier)) return host::kFailed;
    const auto& p = programs_st().programs;
    for (std::size_t k = 0; k < p.size(); ++k) {
        if (p[k].first != *workspace) continue;
        // Numbers count the programs of every workspace: with programs on workspaces 5, 7 and 5,
        // asking for 5 lists 1 and 3.
        const int number = int(k) + 1;
        int at = 0, ignored = 0;
        // The half-built list is freed with its own error variable, so ier keeps the error of the
        // push.
        if (host::push_handle(l, number, ier, &at)) return gusend(&l, &ignored), host::kFailed;
    }
    // A handle may have served an earlier list; words still held under it must not reach the new
    // one.
    programs_st().told.erase(l);
    *list = l;
    return host::succeed(ier);
}

int uapwdc(const int* list, const int* workspace, const int* detail, int* ier) {
    if (const int e = host::journal::enter("UAPWDC")) return host::fail(ier, e);
    auto* t = told_of(list, ier);
    if (!t) return host::kFailed;
    t->words.push_back(*workspace);
    t->words.push_back(*detail);
    return host::succeed(ier);
}

int uapwdj(const int* list, const int* word, int* ier) {
    if (const int e = host::journal::enter("UAPWDJ")) return host::fail(ier, e);
    auto* t = told_of(list, ier);
    if (!t) return host::kFailed;
    t->words.push_back(*word);
    return host::succeed(ier);
}

int uapwdx(const int* list, const void* data, const int* count, int* ier) {
    if (const int e = host::journal::enter("UAPWDX", std::to_string(*count))) return host::fail(ier, e);
    // A negative count is refused before b + *count is formed; zero adds nothing and succeeds.
    if (*count < 0) return host::fail(ier, 1);
    auto* t = told_of(list, ier);
    if (!t) return host::kFailed;
    const auto* b = static_cast<const std::uint8_t*>(data);
    t->data.insert(t->data.end(), b, b + *count);
    return host::succeed(ier);
}

int uapexe(const int* list, const char* entry, const int* len, int* ier, std::size_t entry_len) {
    // The smaller of the two lengths counts, and a negative len gives an empty name: len 8 with 6
    // characters passed reads 6.
    const std::string name(entry, std::min<std::size_t>(std::size_t(std::max(*len, 0)), entry_len));
    if (const int e = host::journal::enter("UAPEXE", name)) return host::fail(ier, e);
    int size = 0, count = 0;
    if (gusinf(list, &size, &count, ier)) return host::kFailed;
    auto& s = programs_st();
    // The copy is taken before the erase and given to each program alike. Running the same list
    // again starts with nothing told.
    const host::user_programs::Run told = s.told[*list];
    s.told.erase(*list);
    for (int i = 1; i <= count; ++i) {
        int number = 0;
        if (host::read_handle(*list, i, &number, ier)) return host::kFailed;
        host::user_programs::Run r = told;
        r.program = s.programs[std::size_t(number) - 1].second;
        r.entry = name;
        s.runs.push_back(std::move(r));
    }
    return host::succeed(ier);
}

}  // extern "C"
