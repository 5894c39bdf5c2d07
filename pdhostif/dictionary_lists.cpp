// The projects, environments and databases of the dictionary as the host asks for them: a count
// that leaves the list in a work area, then the list copied out of it.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "pdhostif/frame.h"
#include "pdhostif/pdhostif.h"

namespace {

constexpr std::size_t kProject = 80, kEnvName = 27;
constexpr int kNoStorage = 16109, kNoList = 16800;
constexpr int kAreaExists = 591, kNoAreaDictionaryLists = 594;
// Records the static arrays hold. For projects and environments a longer list moves to a host
// table; databases stop at their ten.
constexpr int kProjectRoom = 20, kEnvRoom = 40, kDbRoom = 10;

const host::Bound<int(const void*, const int*, const int*, int*, int*)> oralte{"QDBFRONT", "ORALTE"};
const host::Bound<int(int*)> ordete{"QDBFRONT", "ORDETE"};

void say(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The list into the work area, replacing one left by an earlier count.
bool keep(const char* area, const void* data, int bytes, int* ier) {
    const host::Name8 name(area);
    int status = 0;
    // The write is tried first, and only status 591, an area of that name already there, leads to
    // a delete and a second write. Another status goes to ier as it is.
    giawri(name.data(), &bytes, data, &status, name.size());
    if (status == 0) return true;
    if (status != kAreaExists) return *ier = status, false;
    if (giadel(name.data(), ier, name.size())) return false;
    return giawri(name.data(), &bytes, data, ier, name.size()) == 0;
}

// The list of the count routine copied out of its area, which is then deleted.
int list_out(const char* counter, const char* lister, const char* area, int count, std::size_t width, char* names,
             pdhostif::Frame& f) {
    // A count of 0 or less copies nothing and leaves the area in place; the next count routine
    // replaces it.
    if (count <= 0) return 0;
    const host::Name8 name(area);
    // A count past what a length word holds asks for more than any area has, without wrapping.
    const int bytes = int(std::min<long long>(INT_MAX, 1LL * count * int(width))), offset = 0;
    int* ier = f.ier();
    if (giarea(name.data(), &bytes, &offset, names, ier, name.size())) {
        // Code 594 becomes 16800, with the two routine names as 6-character parameters: the count
        // routine that has to run first, then the list routine that was called. Other codes are
        // passed on unchanged.
        if (*ier != kNoAreaDictionaryLists) return 1;
        *ier = kNoList;
        const int none = 0, two = 2, lens[2] = {6, 6};
        char texts[12];
        std::memcpy(texts, counter, 6);
        std::memcpy(texts + 6, lister, 6);
        guepar(ier, &none, nullptr, &none, nullptr, &two, lens, texts, 6);
        return 1;
    }
    // Deleting the area makes the list readable once: a second list call needs a new count first.
    return giadel(name.data(), ier, name.size());
}

// The environments of the last project asked, kept while the module is loaded.
struct EnvCache {
    char project[kProject];
    int count = 0;
    char names[kEnvRoom][kEnvName];
    int handle = 0, index = 0;
    EnvCache() {
        // Blanks mark a cache that holds no project, the same state gdqnev goes back to before it
        // asks the dictionary again.
        std::memset(project, ' ', sizeof project);
        std::memset(names, ' ', sizeof names);
    }
    // Lists of up to 40 names stay in the array; a longer one lives in the overflow table, and a
    // handle other than 0 tells which applies. The address is worked out at each call, not kept.
    const char* first() const {
        return handle ? host::table_at<const char>(host::table_anchor(), index, kEnvName) : &names[0][0];
    }
    void release() {
        if (handle) ordete(&handle);
        handle = index = count = 0;
    }
    // The end of the database session releases the layer's storage: the overflow table is asked
    // for again at its size, and one no longer there answers for no project.
    bool usable() {
        if (!handle) return true;
        // A negative kind gives the record size in bytes, here -27 for one environment name.
        const int kind = -int(kEnvName);
        return oralte(host::table_anchor(), &kind, &count, &index, &handle) == 0;
    }
};
EnvCache& gdqnevc() {
    static EnvCache c;
    return c;
}

}  // namespace

extern "C" {

// Asks twice when needed. The first call offers room for 20 names; with 33 projects the count
// comes back as 33, a table of 33 records is made and the list is read again into it. The result
// goes to the work area that gdqlpr empties.
int gdqnpr(int* count, int* ier) {
    static host::dmtrace::Block block = host::dmtrace::block("GDQNPR");
    static char names[kProjectRoom][kProject];
    pdhostif::Frame f(block, ier, pdhostif::Frame::kBracketAndTrace, host::Bracket::kNone);
    *count = 0;
    const host::Fixed<kProject> all;
    int room = kProjectRoom;
    if (dmqprl(&room, all.data(), count, &names[0][0], ier, kProject, kProject)) return f.fail();
    const char* list = &names[0][0];
    int handle = 0;
    // Frees the overflow table on every way out. It is declared before the table is made and runs
    // at scope end, so keep has already copied the names by then.
    struct Free {
        int& h;
        ~Free() {
            int e = 0;
            if (h) detes(&h, &e);
        }
    } release{handle};
    if (*count > kProjectRoom) {
        const int kind = -int(kProject);
        int index = 0, e = 0;
        if (altes(host::table_anchor(), &kind, count, &index, &handle, &e)) return f.fail(kNoStorage);
        char* table = host::table_at<char>(host::table_anchor(), index, kProject);
        room = *count;
        if (dmqprl(&room, all.data(), count, table, ier, kProject, kProject)) return f.fail();
        list = table;
    }
    if (!keep("GDQCPR", list, *count * int(kProject), ier)) return f.fail();
    if (f.level() >= 3) say("GDQNPR OUT NBPRJ=" + std::to_string(*count));
    return f.ok();
}

// names must have room for count times 80 characters, with the count as gdqnpr gave it.
int gdqlpr(const int* count, char* names, int* ier, std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("GDQLPR");
    pdhostif::Frame f(block, ier, pdhostif::Frame::kBracketAndTrace, host::Bracket::kNone);
    if (f.level() >= 3) say("GDQLPR IN NBPRJ=" + std::to_string(*count));
    if (list_out("GDQNPR", "GDQLPR", "GDQCPR", *count, kProject, names, f)) return f.fail();
    if (f.level() >= 5)
        for (int i = 0; i < *count; ++i)
            say("-GDQLPR PROJECT(" + std::to_string(i + 1) + ")=" +
                std::string(names + std::size_t(i) * kProject, kProject) + "==");
    return f.ok();
}

int gdqnev(const char* project_arg, int* count, int* ier, std::size_t project_len) {
    static host::dmtrace::Block block = host::dmtrace::block("GDQNEV");
    pdhostif::Frame f(block, ier, pdhostif::Frame::kBracketAndTrace, host::Bracket::kNone);
    const pdhostif::In<kProject> in(project_arg, project_len);
    const char* project = in.data();
    const std::string_view asked = in.raw();
    if (f.level() >= 3) say("GDQNEV IN PROJECT==" + std::string(asked) + "==");
    EnvCache& c = gdqnevc();
    // The project is compared first, so the overflow table is asked for again only when its
    // contents would be used.
    if (std::string_view(c.project, kProject) == asked && c.usable()) {
        if (f.level() >= 3) say("GDQNEV SAME PROJECT==");
        *count = c.count;
    } else {
        // Forgotten before the dictionary is asked: a failure below leaves no project cached.
        c.release();
        std::memset(c.project, ' ', sizeof c.project);
        int room = kEnvRoom;
        if (dmqpev(&room, project, count, &c.names[0][0], ier, kProject, kEnvName)) return f.fail();
        if (*count > kEnvRoom) {
            const int kind = -int(kEnvName);
            // No table was made, so the handle is cleared here instead of going through release,
            // which would try to delete it.
            if (oralte(host::table_anchor(), &kind, count, &c.index, &c.handle)) {
                c.handle = c.index = 0;
                return f.fail(kNoStorage);
            }
            room = *count;
            char* table = host::table_at<char>(host::table_anchor(), c.index, kEnvName);
            // A count above the room on this second read means the list grew between the two
            // calls. ier can still be 0 then, which is why 16109 is supplied.
            if (dmqpev(&room, project, count, table, ier, kProject, kEnvName) || *count > room) {
                c.release();
                return *ier ? f.fail() : f.fail(kNoStorage);
            }
        }
        // Named only once the list is complete, so a project in the cache stands for a list that
        // was read in full.
        std::memcpy(c.project, project, kProject);
        c.count = *count;
    }
    // Written again on a cache hit too, because gdqlev deletes the area after copying it out.
    if (!keep("GDQCEV", c.first(), *count * int(kEnvName), ier)) return f.fail();
    if (f.level() >= 3) say("GDQNEV OUT NBENV=" + std::to_string(*count));
    return f.ok();
}

int gdqlev(const int* count, char* names, int* ier, std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("GDQLEV");
    pdhostif::Frame f(block, ier, pdhostif::Frame::kBracketAndTrace, host::Bracket::kNone);
    if (f.level() >= 3) say("GDQLEV IN NBENV=" + std::to_string(*count));
    if (list_out("GDQNEV", "GDQLEV", "GDQCEV", *count, kEnvName, names, f)) return f.fail();
    return f.ok();
}

// Returns a host stack of 26-byte elements, 18 characters of the first name followed by 8 of the
// second. On success the stack is left to the caller; if a push fails it is deleted here and both
// outputs go back to 0.
int gdqldb(int* stack, int* elements, int* ier) {
    static host::dmtrace::Block block = host::dmtrace::block("GDQLDB");
    static char names[kDbRoom][18], seconds[kDbRoom][8];
    pdhostif::Frame f(block, ier, pdhostif::Frame::kBracketAndTrace, host::Bracket::kNone);
    *stack = 0;
    *elements = 0;
    int room = kDbRoom, count = 0;
    if (dmqldb(&room, &count, &names[0][0], &seconds[0][0], ier, 18, 8)) return f.fail();
    if (f.level() >= 4) say("GDQLDB NBOUT:" + std::to_string(count));
    // The count may exceed the room offered, and the loop must stay inside the two static arrays
    // of ten.
    count = std::min(count, kDbRoom);
    const int size = 26;
    if (gusini(&size, stack, ier)) return f.fail();
    for (int i = 0; i < count; ++i) {
        char element[26];
        std::memcpy(element, names[i], 18);
        std::memcpy(element + 18, seconds[i], 8);
        if (f.level() >= 4)
            say("GDQLDB PILE(" + std::to_string(i + 1) + ")=" + std::string(element, sizeof element) + "==");
        if (guspus(stack, element, elements, ier)) {
            int e = 0;
            gusend(stack, &e);
            *stack = 0;
            *elements = 0;
            return f.fail();
        }
    }
    if (f.level() >= 3)
        say("GDQLDB OUT NUMPIL=" + std::to_string(*stack) + " NBELE=" + std::to_string(*elements));
    return f.ok();
}

}  // extern "C"
