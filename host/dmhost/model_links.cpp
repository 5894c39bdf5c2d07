// The host side of the link status of stored models: destinations of the session's models, the
// link writer with its piles, and the date change of link timestamps.
#include "host/dmhost/model_links.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"

namespace {

// Keeps the destinations, links, writer calls and piles of the session's models in one shared
// state, filled through set_destination and set_links. A destination is fetched in three steps:
// g7mcjn turns a model number into a job item, g7mcjo turns that into a destination item, and
// g7mdest reads the text with it. The link writer mdmmml needs phase 0 before phase 1, which
// passes the links on through write_links when the destination is the database.
struct ModelDestination {
    std::string text;  // the 50 bytes that carry the fields
};

struct ModelLinksOf {
    std::vector<host::mml::Item> entities, links;
};

struct LinksState {
    std::map<int, ModelDestination> destinations;
    std::map<int, ModelLinksOf> links;
    std::vector<host::mml::WriterCall> calls;
    std::set<int> piles;
    std::set<int> started;  // models whose writer is between phase 0 and its end
};

LinksState& links_st() {
    static LinksState s;
    return s;
}

// Job and destination items are the model's number with a tag in the high byte.
constexpr int kLinkJobTag = 0x01000000, kLinkDestTag = 0x02000000, kLinkTagMask = 0x7F000000;

// Gives exactly n characters, cut or blank padded, so fields can be joined into fixed-width arrays
// without separators.
std::string fit_field(std::string_view s, std::size_t n) {
    std::string r(s.substr(0, std::min(s.size(), n)));
    r.resize(n, ' ');
    return r;
}

using Sln3 = int(const int*, const int*, const int*, const char*, const char*, const int*, const int*, const char*,
                 int*, std::size_t, std::size_t, std::size_t);
const host::Bound<Sln3> gdvsln3{"PDHOSTIF", "GDVSLN3"};
const host::Bound<int(const int*, int*)> gdvend{"PDHOSTIF", "GDVEND"};

bool leap_year(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

bool valid_link_date(int d) {
    const int y = d / 10000, m = d / 100 % 100, day = d % 100;
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes days below.
    if (d < 0 || y < 1 || y > 9999 || m < 1 || m > 12 || day < 1) return false;
    // 20240229 passes because the leap year raises February's 28 to 29; 20230229 does not.
    return day <= days[m - 1] + (m == 2 && leap_year(y) ? 1 : 0);
}

// 235959 passes, while 126000 fails because its minutes come out as 60.
bool valid_link_time(int t) { return t >= 0 && t / 10000 <= 23 && t / 100 % 100 <= 59 && t % 100 <= 59; }

// The writer's work record.
struct WriterWork {
    std::int32_t pile;
    std::int32_t word;
    char destination[4];
};

// The model's links handed to the confirmation entry, entities first.
int write_links(int model, int* ier) {
    const auto it = links_st().links.find(model);
    // A model with no links set still goes to the entry, with both counts 0.
    const ModelLinksOf none;
    const ModelLinksOf& l = it == links_st().links.end() ? none : it->second;
    std::string keys, nicknames, types;
    std::vector<int> dates, times;
    // The arrays run in parallel: element i has its key at 24*i, its nickname at 80*i and its type
    // at 8*i. With 2 entities and 3 links the counts are 2 and 3, keys holds 120 characters, and
    // the links begin at element 2.
    for (const auto* group : {&l.entities, &l.links}) {
        for (const host::mml::Item& i : *group) {
            keys += fit_field(i.key, 24);
            nicknames += fit_field(i.nickname, 80);
            types += fit_field(i.type, 8);
            dates.push_back(i.date);
            times.push_back(i.time);
        }
    }
    const int c1 = int(l.entities.size()), c2 = int(l.links.size());
    // Empty arrays still hand the entry an address.
    keys.reserve(24);
    nicknames.reserve(80);
    types.reserve(8);
    dates.reserve(1);
    times.reserve(1);
    *ier = 0;
    // On failure ier stays as the entry left it and gdvend is not called.
    if (gdvsln3(&model, &c1, &c2, keys.data(), nicknames.data(), dates.data(), times.data(), types.data(), ier, 24, 80,
                8))
        return 1;
    // gdvend reports into a variable of its own, which reaches ier only when gdvend fails.
    int end_ier = 0;
    if (gdvend(&model, &end_ier)) return host::fail(ier, end_ier);
    return 0;
}

}  // namespace

extern "C" {

int g7mcjn(const int* model, const int*, int* item, const int*, int* ier) {
    *item = 0;
    if (int e = host::journal::enter("G7MCJN")) return host::fail(ier, e);
    // The number must leave the tag bits clear, or it could not be recovered from the item: model
    // 5 becomes 0x01000005.
    if (*model <= 0 || (*model & kLinkTagMask) != 0 || !links_st().destinations.count(*model)) return host::fail(ier, 1);
    *item = *model | kLinkJobTag;
    return host::succeed(ier);
}

int g7mcjo(const int* item, int* second, int* ier) {
    *second = 0;
    if (int e = host::journal::enter("G7MCJO")) return host::fail(ier, e);
    // Only the tag is checked here, so 0x01000005 becomes 0x02000005; g7mdest looks the model up
    // again.
    if ((*item & kLinkTagMask) != kLinkJobTag) return host::fail(ier, 1);
    *second = (*item & ~kLinkTagMask) | kLinkDestTag;
    return host::succeed(ier);
}

int g7mdest(const int* second, const int* room, const void*, const void*, char* text, int* ier, std::size_t,
            std::size_t text_len) {
    if (int e = host::journal::enter("G7MDEST")) return host::fail(ier, e);
    if ((*second & kLinkTagMask) != kLinkDestTag) return host::fail(ier, 1);
    const auto it = links_st().destinations.find(*second & ~kLinkTagMask);
    if (it == links_st().destinations.end()) return host::fail(ier, 1);
    // A negative room counts as 0, and the smaller of room and the text's own length limits the
    // write.
    const std::size_t n = std::min<std::size_t>(std::size_t(std::max(*room, 0)), text_len);
    host::CharOut(text, n).assign(it->second.text);
    return host::succeed(ier);
}

int datchn(const char* input, const int* format, const int*, int* item, char* text, int* status, std::size_t input_len,
           std::size_t text_len) {
    *item = 0;
    if (int e = host::journal::enter("DATCHN")) return *status = e, 1;
    if (*format != 6) return *status = 2, 1;
    // The -1 stays when the input is shorter than 8 bytes and fails the date check, which gives
    // status 1.
    std::int32_t date = -1, time = -1;
    if (input_len >= 8) {
        // input is a character pointer with no promised alignment, so the words are copied out
        // rather than read through an int pointer.
        std::memcpy(&date, input, 4);
        std::memcpy(&time, input + 4, 4);
    }
    if (!valid_link_date(date) || !valid_link_time(time)) return *status = 1, 1;
    // The checked ranges give exactly 19 characters plus the terminator: 20240305 and 70509 become
    // 2024-03-05-07:05:09.
    char s[20];
    std::snprintf(s, sizeof s, "%04d-%02d-%02d-%02d:%02d:%02d", date / 10000, date / 100 % 100, date % 100,
                  time / 10000, time / 100 % 100, time % 100);
    host::CharOut(text, text_len).assign(s);
    *item = 19;
    *status = 0;
    return 0;
}

int uaplim(int* pile, int* ier) {
    if (int e = host::journal::enter("UAPLIM")) return host::fail(ier, e);
    if (*pile == 0) {
        // A pile is a host list, which finpil frees whoever made it.
        static const int word = 4;
        if (gusini(&word, pile, ier)) return host::kFailed;
        // The handle is noted only once gusini has succeeded; a later call with it is then
        // accepted as it is.
        links_st().piles.insert(*pile);
    } else if (!links_st().piles.count(*pile)) {
        return host::fail(ier, 1);
    }
    return host::succeed(ier);
}

int finpil(const int* pile, int* ier) {
    if (int e = host::journal::enter("FINPIL")) return host::fail(ier, e);
    // The pile leaves the set before the list is ended, so live_piles stops counting it even when
    // gusend fails.
    links_st().piles.erase(*pile);
    int ignored = 0;
    if (gusend(pile, &ignored)) return host::fail(ier, 1);
    return host::succeed(ier);
}

int mdmmml(const int* model, const int* value, void* work, const int* phase, int* ier) {
    WriterWork w{};
    // The work record is 12 bytes, with the destination at offset 8. It is copied out, so work
    // needs no alignment, and nothing is written back to it.
    std::memcpy(&w, work, sizeof w);
    const std::string dest(w.destination, 4);
    // The call is noted before the journal and the phase are checked, so refused calls appear in
    // writer_calls too.
    links_st().calls.push_back({*model, *value, *phase, dest});
    if (int e = host::journal::enter("MDMMML", std::to_string(*phase))) return host::fail(ier, e);
    switch (*phase) {
    case 0:
        links_st().started.insert(*model);
        return host::succeed(ier);
    case 1:
        if (!links_st().started.count(*model)) return host::fail(ier, 2);
        // A destination other than DBMS writes nothing and still succeeds. When write_links fails,
        // the model stays started, so phase 1 can be called again without a new phase 0.
        if (dest == "DBMS" && write_links(*model, ier)) return 1;
        links_st().started.erase(*model);
        return host::succeed(ier);
    // Abandoning a model that was not started succeeds as well.
    case 2:
        links_st().started.erase(*model);
        return host::succeed(ier);
    default:
        return host::fail(ier, 3);
    }
}

}  // extern "C"

namespace host::mml {

void set_destination(int model, std::string_view environment, std::string_view table, std::string_view coid,
                     std::string_view compid) {
    // The widths 8, 8, 18, 8 and 8 add up to the 50 bytes, and the blank first field puts the
    // environment at byte 9.
    links_st().destinations[model].text = fit_field("", 8) + fit_field(environment, 8) + fit_field(table, 18) + fit_field(coid, 8) + fit_field(compid, 8);
}

void set_links(int model, std::vector<Item> entities, std::vector<Item> links) {
    // A second call for the same model replaces its earlier lists.
    links_st().links[model] = ModelLinksOf{std::move(entities), std::move(links)};
}

const std::vector<WriterCall>& writer_calls() { return links_st().calls; }
int live_piles() { return int(links_st().piles.size()); }

void reset() { links_st() = LinksState{}; }

}  // namespace host::mml
