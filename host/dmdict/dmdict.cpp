// The data-management dictionary of the host stand-in.
#include "host/dmdict/dmdict.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"

namespace dmdict_store {

// Answers the dictionary routines from one static Dictionary, which the setters at the end fill
// and reset empties. Declarations work as a stack: dmccev makes a qualified name current and may
// keep the one before, dmcrev brings it back, and the query routines split the current name at its
// first dot into owner and table. The other routines look up names, cut and trimmed the way the
// setters store them, and write blank-padded fields of fixed width.
constexpr std::size_t kOwner = 8, kTable = 18, kQualified = 27, kKey = 80, kValue = 16, kDbcod = 8;

struct Dictionary {
    std::string current;              // qualified name, trailing blanks dropped
    std::vector<std::string> kept;    // entries that declarations replaced
    // Each declared name once, in the order of its first declaration; dmcrev takes nothing out.
    std::vector<std::string> registered;
    // Logical name to environment; a name without an entry stands for itself.
    std::map<std::string, std::string> environments;
    std::string project;
    std::map<std::string, std::map<std::string, std::string>> values;
    // Each entry holds three texts, as set_lookup writes them; dmkrpj reads all three without
    // looking at the size.
    std::map<std::string, std::vector<std::string>> lookups;
    // Each id is exactly 8 characters, which the fixed copy in dmklpj relies on.
    std::map<std::string, std::string> objects;
    std::vector<std::string> libraries;
    std::vector<std::string> projects;
    std::map<std::string, std::vector<std::string>> project_environments;
    std::vector<std::pair<std::string, std::string>> databases;
    std::map<std::string, std::string> masters;
};

// The first capacity entries of a list into fields of n characters; count the whole list.
template <class List, class Put>
int list_out(const List& list, const int* capacity, int* count, int* ier, Put put) {
    // Refused before the cast to size_t below, which would turn a negative capacity into a huge
    // one.
    if (*capacity < 0) {
        *ier = host::post_error(host::dmdict::kBadMode, {}, {*capacity});
        return 1;
    }
    *count = int(list.size());
    // With 5 entries and a capacity of 2, two are written and count is 5, so a caller can ask with
    // 0 first and then make room.
    const std::size_t n = std::min(list.size(), std::size_t(*capacity));
    for (std::size_t i = 0; i < n; ++i) put(i, list[i]);
    return host::succeed(ier);
}

Dictionary& dict() {
    static Dictionary d;
    return d;
}

std::string text_of(const char* s, std::size_t n) { return std::string(host::rtrim(std::string_view(s, n))); }
std::string trimmed(std::string_view s) { return std::string(host::trim(s)); }

void put(char* dst, std::size_t n, std::string_view s) {
    std::memset(dst, ' ', n);
    // A longer text is cut and a shorter one keeps the blanks set above. An empty view may have no
    // data pointer, so it does not reach memcpy.
    if (!s.empty()) std::memcpy(dst, s.data(), std::min(n, s.size()));
}

// A failure reported into a DBCA as well as into ier.
int fail_into(void* dbca, int* ier, int code) {
    // The code also goes big-endian into the four bytes at offset 8 of the DBCA; a caller without
    // one passes null.
    if (dbca) host::store_be32(static_cast<char*>(dbca) + kDbcod, std::uint32_t(code));
    return host::fail(ier, code);
}

std::string owner_of(std::string_view qualified) {
    // Without a dot the whole name is the owner, as find then gives npos and substr takes
    // everything.
    const std::size_t dot = qualified.find('.');
    return trimmed(qualified.substr(0, dot));
}

// The routines are defined in here, beside the helpers, with C linkage all the same.
extern "C" int dmbini(int* ier) {
    if (int e = host::journal::enter("DMBINI")) return host::fail(ier, e);
    return host::succeed(ier);
}

extern "C" {

int dmccev(const int* mode, const char* name, int* ier, std::size_t name_len) {
    const std::string q = text_of(name, std::min(name_len, kQualified));
    if (int e = host::journal::enter("DMCCEV", q)) return host::fail(ier, e);
    if (*mode != 0 && *mode != 1) {
        *ier = host::post_error(host::dmdict::kBadMode, {}, {*mode});
        return 1;
    }
    const std::string owner = owner_of(q);
    // The owner must have 1 to 8 characters and no blank inside. The test stands before any
    // change, so a refused name leaves the current one in force.
    if (owner.empty() || owner.size() > kOwner || owner.find(' ') != std::string::npos) {
        *ier = host::post_error(host::dmdict::kBadName, {q});
        return 1;
    }
    Dictionary& d = dict();
    // Only mode 1 keeps the previous name. From A, declaring B and then C with mode 1 and ending
    // twice gives B and then A; mode 0 replaces the current name and leaves the stack alone.
    if (*mode == 1) d.kept.push_back(d.current);
    d.current = q;
    if (std::find(d.registered.begin(), d.registered.end(), q) == d.registered.end()) d.registered.push_back(q);
    return host::succeed(ier);
}

int dmcrev(const int* mode, int* ier) {
    if (int e = host::journal::enter("DMCREV")) return host::fail(ier, e);
    // Callers end a declaration with 1 or with -1.
    if (*mode != 1 && *mode != -1) {
        *ier = host::post_error(host::dmdict::kBadMode, {}, {*mode});
        return 1;
    }
    Dictionary& d = dict();
    // Ending with nothing kept is no error: the current name stays.
    if (!d.kept.empty()) {
        d.current = d.kept.back();
        d.kept.pop_back();
    }
    return host::succeed(ier);
}

int dmcqev(char* name, int* ier, std::size_t name_len) {
    // Blanked before the journal is asked, so a refused call does not leave the caller's old text
    // standing as an answer.
    put(name, std::min(name_len, kQualified), {});
    if (int e = host::journal::enter("DMCQEV")) return host::fail(ier, e);
    put(name, std::min(name_len, kQualified), dict().current);
    return host::succeed(ier);
}

int dmcqow(char* owner, int* ier, std::size_t owner_len) {
    put(owner, std::min(owner_len, kOwner), {});
    if (int e = host::journal::enter("DMCQOW")) return host::fail(ier, e);
    put(owner, std::min(owner_len, kOwner), owner_of(dict().current));
    return host::succeed(ier);
}

int dmgenv(char* environment, char* table, int* ier, std::size_t environment_len, std::size_t table_len) {
    put(environment, std::min(environment_len, kOwner), {});
    put(table, std::min(table_len, kTable), {});
    if (int e = host::journal::enter("DMGENV")) return host::fail(ier, e);
    const std::string& q = dict().current;
    put(environment, std::min(environment_len, kOwner), owner_of(q));
    const std::size_t dot = q.find('.');
    // The table is what follows the first dot; a name without a dot leaves it blank.
    if (dot != std::string::npos) put(table, std::min(table_len, kTable), trimmed(std::string_view(q).substr(dot + 1)));
    return host::succeed(ier);
}

int dmbqms(const char* env, char* name, int* ier, std::size_t env_len, std::size_t name_len) {
    const std::string e = trimmed(std::string_view(env, std::min(env_len, kOwner)));
    host::CharOut(name, name_len).clear();
    if (int code = host::journal::enter("DMBQMS", e)) return host::fail(ier, code);
    if (e.empty()) return *ier = host::post_error(host::dmdict::kBadName, {e}), host::kFailed;
    const auto it = dict().masters.find(e);
    // An environment for which no master table was set answers with PART_LIST.
    host::CharOut(name, name_len).assign(e + "." + (it == dict().masters.end() ? "PART_LIST" : it->second));
    return host::succeed(ier);
}

int dmrcpj2(const char* value, const int* max, char* names, int* count, void* dbca, int* ier, std::size_t value_len,
            std::size_t) {
    *count = 0;
    if (int e = host::journal::enter("DMRCPJ2")) return fail_into(dbca, ier, e);
    const std::string_view v(value, value_len);
    const int room = std::max(*max, 0);
    std::size_t i = 0;
    while (i < v.size()) {
        // Blanks and commas separate alike and in any number, so "A, ,B" holds two names and no
        // empty one.
        if (v[i] == ' ' || v[i] == ',') {
            ++i;
            continue;
        }
        // The last name has no separator after it; find_first_of then gives npos, which the
        // minimum turns into the end of the text.
        const std::size_t end = std::min(v.find_first_of(" ,", i), v.size());
        const std::string_view n = v.substr(i, end - i);
        if (n.size() > kQualified) {
            *ier = host::post_error(host::dmdict::kBadName, {n});
            return fail_into(dbca, ier, *ier);
        }
        // Tested only once a further name is found, so a text with exactly room names passes,
        // trailing blanks included. On failure the names already written stay, and count tells how
        // many.
        if (*count == room) {
            *ier = host::post_error(host::dmdict::kTooManyNames, {}, {room});
            return fail_into(dbca, ier, *ier);
        }
        // The names lie end to end, 27 characters each, so the third starts at offset 54.
        put(names + kQualified * std::size_t(*count), kQualified, n);
        ++*count;
        i = end;
    }
    return host::succeed(ier);
}

int dmbrst(const char* project, const int* n, const char* keys, char* values, void* dbca, int* ier,
           std::size_t project_len, std::size_t, std::size_t) {
    const std::string p = text_of(project, std::min(project_len, kOwner));
    if (int e = host::journal::enter("DMBRST", p)) return fail_into(dbca, ier, e);
    const auto it = dict().values.find(p);
    for (int k = 0; k < *n; ++k) {
        const std::string key = text_of(keys + kKey * std::size_t(k), kKey);
        std::string_view v;
        // An unknown project or key is no error: v stays empty and its 16 characters are written
        // as blanks, so each value keeps the position of its key.
        if (it != dict().values.end()) {
            const auto j = it->second.find(key);
            if (j != it->second.end()) v = j->second;
        }
        put(values + kValue * std::size_t(k), kValue, v);
    }
    return host::succeed(ier);
}

int dmqprl(const int* capacity, const char*, int* count, char* names, int* ier, std::size_t,
           std::size_t names_len) {
    if (int e = host::journal::enter("DMQPRL")) return host::fail(ier, e);
    return list_out(dict().projects, capacity, count, ier,
                    [&](std::size_t i, const std::string& p) { put(names + i * names_len, names_len, p); });
}

int dmqpev(const int* capacity, const char* project, int* count, char* names, int* ier, std::size_t project_len,
           std::size_t names_len) {
    const std::string p = text_of(project, project_len);
    if (int e = host::journal::enter("DMQPEV", p)) return host::fail(ier, e);
    // Static, so that list_out can be given a reference to it; an unknown project answers with
    // count 0 and success.
    static const std::vector<std::string> none;
    const auto it = dict().project_environments.find(p);
    return list_out(it == dict().project_environments.end() ? none : it->second, capacity, count, ier,
                    [&](std::size_t i, const std::string& e) { put(names + i * names_len, names_len, e); });
}

int dmqldb(const int* capacity, int* count, char* names, char* seconds, int* ier, std::size_t names_len,
           std::size_t seconds_len) {
    if (int e = host::journal::enter("DMQLDB")) return host::fail(ier, e);
    return list_out(dict().databases, capacity, count, ier, [&](std::size_t i, const auto& d) {
        put(names + i * names_len, names_len, d.first);
        put(seconds + i * seconds_len, seconds_len, d.second);
    });
}

int dmqdi1(char* name, int* length, int* ier, std::size_t name_len) {
    const std::size_t n = std::min(name_len, kOwner);
    // name is both question and answer, so the logical name is copied out before anything is
    // written. With VELKA set to PROD, name becomes PROD padded to 8 and length 4.
    const std::string logical = trimmed(std::string_view(name, n));
    *length = 0;
    if (int e = host::journal::enter("DMQDI1", logical)) return host::fail(ier, e);
    const auto it = dict().environments.find(logical);
    const std::string env = it == dict().environments.end() ? logical : it->second;
    put(name, n, env);
    *length = int(std::min(env.size(), n));
    return host::succeed(ier);
}

int dmqdi2(const char* qualified, char* environment, int* ier, std::size_t qualified_len,
           std::size_t environment_len) {
    const std::string q = text_of(qualified, std::min(qualified_len, kQualified));
    if (int e = host::journal::enter("DMQDI2", q)) return host::fail(ier, e);
    const std::string owner = q.substr(0, q.find('.'));
    const auto it = dict().environments.find(owner);
    put(environment, std::min(environment_len, kOwner), it == dict().environments.end() ? owner : it->second);
    return host::succeed(ier);
}

int dmqmai(const char* qualified, std::size_t qualified_len) {
    const std::string q = text_of(qualified, std::min(qualified_len, kQualified));
    // There is no ier here: the return value itself is 1 when the journal gives an error and 0
    // otherwise.
    return host::journal::enter("DMQMAI", q) != 0;
}

int dmqdic(char* name, std::size_t name_len) {
    char env[kOwner];
    put(env, kOwner, "VELKA");
    int len = 0, ier = 0;
    // Goes through dmqdi1, so the journal sees DMQDI1. If that call is refused, len is 0 and the
    // name comes out blank.
    dmqdi1(env, &len, &ier, kOwner);
    put(name, std::min(name_len, kOwner), std::string_view(env, std::size_t(len)));
    return 0;
}

int dmqprf(char* owner, int* length, std::size_t owner_len) {
    host::journal::enter("DMQPRF");
    const auto it = dict().environments.find("VELKA");
    const std::string env = it == dict().environments.end() ? std::string("VELKA") : it->second;
    const std::size_t n = std::min(owner_len, kOwner);
    put(owner, n, env);
    *length = int(std::min(env.size(), n));
    return 0;
}

int dmqcma(char* name, std::size_t name_len) {
    int ier = 0;
    // The journal sees DMCQOW; its error ends in the local ier, and the caller gets 0 with a blank
    // name.
    return dmcqow(name, &ier, name_len), 0;
}

int dmqcpr(char* name, std::size_t name_len) {
    // Writes at most 8 characters and makes no journal entry, while dmcqpr enters the journal and
    // fills the whole length of its argument.
    put(name, std::min(name_len, kOwner), dict().project);
    return 0;
}

int dmcqpr(char* project, int* ier, std::size_t project_len) {
    host::pad(project, project_len);
    if (int e = host::journal::enter("DMCQPR")) return host::fail(ier, e);
    put(project, project_len, dict().project);
    return host::succeed(ier);
}

int dmkrpj(const char* key, char* first, char* second, char* third, int* ier, std::size_t key_len, std::size_t,
           std::size_t, std::size_t) {
    const std::string k = text_of(key, std::min(key_len, kOwner));
    if (int e = host::journal::enter("DMKRPJ", k)) return host::fail(ier, e);
    const auto it = dict().lookups.find(k);
    if (it == dict().lookups.end()) return host::fail(ier, host::dmdict::kNoProject);
    put(first, kOwner, it->second[0]);
    put(second, kOwner, it->second[1]);
    put(third, kOwner, it->second[2]);
    return host::succeed(ier);
}

int dmklpj(const char* key, int* handle, int* position, int* ier, std::size_t key_len) {
    const std::string k = text_of(key, std::min(key_len, kOwner));
    *handle = 0;
    *position = 0;
    if (int e = host::journal::enter("DMKLPJ", k)) return host::fail(ier, e);
    const auto it = dict().objects.find(k);
    if (it == dict().objects.end()) return host::fail(ier, host::dmdict::kNoProject);
    const int words = 2, reals = 3;
    int index = 0;
    // position is set only after this succeeds, so on failure it still holds the 0 from above.
    if (altes(host::ensor().bytes().data(), &reals, &words, &index, handle, ier)) return 1;
    unsigned char* at = host::table_at(host::ensor().bytes().data(), index, 8);
    // Sixteen bytes are filled: eight zeros, then the eight characters of the id.
    std::memset(at, 0, 8);
    std::memcpy(at + 8, it->second.data(), 8);
    *position = index;
    return host::succeed(ier);
}

int dmjlnk(const char* previous, char* next, int* flag, std::size_t previous_len, std::size_t next_len) {
    const std::string p = text_of(previous, previous_len);
    int ier = 0;
    if (int e = host::journal::enter("DMJLNK", p)) return host::fail(&ier, e);
    const std::vector<std::string>& all = dict().libraries;
    auto at = all.begin();
    // A blank previous name starts the chain. With libraries A, B and C, blank gives A, A gives B,
    // and C or an unknown name gives blanks.
    if (!p.empty()) {
        at = std::find(all.begin(), all.end(), p);
        if (at != all.end()) ++at;
    }
    put(next, next_len, at == all.end() ? std::string_view{} : std::string_view(*at));
    // flag is written only while another library follows the one given; otherwise the caller's own
    // value stands.
    if (at != all.end() && at + 1 != all.end()) *flag = 0;
    return 0;
}

}  // extern "C"

}  // namespace dmdict_store

namespace host::dmdict {

using dmdict_store::dict;
using dmdict_store::trimmed;
using dmdict_store::Dictionary;

void reset() { dict() = Dictionary{}; }
void set_environment(std::string_view logical, std::string_view environment) {
    // Both sides are trimmed, because the routines look up with the blanks of their fixed-length
    // arguments removed.
    dict().environments[trimmed(logical)] = trimmed(environment);
}
void set_master_table(std::string_view environment, std::string_view table) {
    dict().masters[trimmed(environment)] = trimmed(table);
}
void set_project(std::string_view project) { dict().project = trimmed(project); }
void set_project_value(std::string_view project, std::string_view key, std::string_view value) {
    // The value keeps its blanks, leading ones included; dmbrst cuts it to 16 characters on the
    // way out.
    dict().values[trimmed(project)][trimmed(key)] = std::string(value);
}
void set_projects(std::vector<std::string> projects) { dict().projects = std::move(projects); }
void set_environments(std::string_view project, std::vector<std::string> environments) {
    dict().project_environments[trimmed(project)] = std::move(environments);
}
void set_databases(std::vector<std::pair<std::string, std::string>> databases) {
    dict().databases = std::move(databases);
}
void set_lookup(std::string_view key, std::string_view first, std::string_view second, std::string_view third) {
    dict().lookups[trimmed(key)] = {std::string(first), std::string(second), std::string(third)};
}
void set_libraries(std::vector<std::string> libraries) {
    // dmjlnk compares with trailing blanks removed, so an untrimmed name here would not be found
    // again and would break the chain.
    for (std::string& l : libraries) l = trimmed(l);
    dict().libraries = std::move(libraries);
}
void set_object(std::string_view key, std::string_view id) {
    // Cut and then padded to 8: AB is stored with six blanks after it.
    std::string v(id.substr(0, std::min<std::size_t>(id.size(), 8)));
    v.resize(8, ' ');
    dict().objects[trimmed(key)] = v;
}
std::string current() { return dict().current; }
std::vector<std::string> registered() { return dict().registered; }
// Counts the declarations made with mode 1 and not yet ended; 0 means each of them was closed.
int declarations() { return int(dict().kept.size()); }

}  // namespace host::dmdict
