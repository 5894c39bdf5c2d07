// The commands of the data-management database: its schema made (database-create), a model stored,
// found, read back and measured (model-store, model-find, model-volume), and the front end's
// command language run (db-commands).
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/arena/arena.h"
#include "host/dbdriver/dbca.h"
#include "host/dbdriver/driver.h"
#include "host/dmhost/dmhost.h"
#include "host/dmhost/model_descriptions.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/endian.h"
#include "host/files.h"
#include "host/mmsession/models.h"
#include "host/mmsession/session_start.h"
#include "host/mmsession/update_state.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/strings/strings.h"
#include "host/vlkhost/commands.h"

namespace vlkhost {

namespace {

// ---- The data-management database

// The database a blank name opens, and the environment its rows belong to.
constexpr std::string_view kDefaultDatabase = "VLKCON";
// The dictionary's environment, which holds the table of projects.
constexpr std::string_view kDictionary = "VELKA";

using Pair = std::array<qdb::Dbca, 2>;
Pair fresh_pair() {
    Pair p{};
    for (qdb::Dbca& d : p) std::memcpy(d.dbcaid, "DBCA", 4);
    return p;
}

// The site's access module, which the environment's description names (database.decl): its exit
// names the table where the layer keeps what it knows of each long field, the system's LF_INFO,
// without which no long field can be written.
int site_long_field_table(const char*, const char*, const int*, char* owner, char* table, qdb::Dbca*, std::size_t,
                          std::size_t) {
    std::memcpy(owner, "QLMSYS  ", 8);
    std::memcpy(table, "LF_INFO           ", 18);
    return 0;
}
// The symbols the module serves, as the front end asks them at connect.
int site_symbols(int* count, char* symbols, char* entries, std::size_t symbol_len, std::size_t entry_len) {
    if (*count < 1) return *count = 0, 0;
    *count = 1;
    std::memcpy(symbols, host::Fixed<18>("ORQILF").data(), std::min<std::size_t>(symbol_len, 18));
    std::memcpy(entries, host::Fixed<8>("SITEQI").data(), std::min<std::size_t>(entry_len, 8));
    return 0;
}
void register_site_module() {
    host::binder::register_routine("HMQ01L", "DBENTRY", reinterpret_cast<void*>(&site_symbols));
    host::binder::register_routine("HMQ01L", "SITEQI", reinterpret_cast<void*>(&site_long_field_table));
}

const host::Bound<int(const char*, const int*, int*, std::size_t)> gdidba{"PDHOSTIF", "GDIDBA"};
const host::Bound<int(char*, int*, std::size_t)> gdedba{"PDHOSTIF", "GDEDBA"};
const host::Bound<int(int*)> dmbcw{"PDSQLCOR", "DMBCW"}, dmbrw{"PDSQLCOR", "DMBRW"};

// The data-management session on the default database, open for the life of the scope; what it
// did is committed only when the caller says so, and rolled back otherwise.
const qdb::drv::HostEntries* driver_library();

class DatabaseSession {
  public:
    // Opened, the database it works on said first (say), or why it could not be opened. A session
    // that only reads makes no database.
    bool open(int* ier, bool say = true, bool reads = false) {
        register_site_module();
        if (const qdb::drv::HostEntries* drv = driver_library()) drv->only_reads(reads);
        static const host::Fixed<8> blank("");
        const int roll = 1;
        open_ = gdidba(blank.data(), &roll, ier, blank.size()) == 0;
        const qdb::drv::HostEntries* drv = driver_library();
        if (!open_) {
            // The driver's reason is the cause; the number's own text would come first and mislead
            // (a mistyped kind is no "session not remote").
            if (drv && !drv->connect_refusal().empty()) {
                std::fprintf(stderr, "vlkhost: database %s: %s\n", drv->database_shown().c_str(),
                             drv->connect_refusal().c_str());
                guerjo();
            } else {
                report(*ier);
            }
            *ier = 0;
        } else if (say && drv) {
            std::printf("database %s\n", drv->database_shown().c_str());
        }
        return open_;
    }
    static std::string shown() {
        const qdb::drv::HostEntries* drv = driver_library();
        return drv ? drv->database_shown() : std::string();
    }
    bool commit(int* ier) { return dmbcw(ier) == 0 && (committed_ = true); }
    ~DatabaseSession() {
        if (!open_) return;
        int own = 0;
        if (!committed_) dmbrw(&own);
        char db[8];
        gdedba(db, &own, sizeof db);
    }

  private:
    bool open_ = false, committed_ = false;
};

std::string hex(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string h;
    for (unsigned char c : bytes) h += {digits[c >> 4], digits[c & 15]};
    return h;
}

// The driver library, loaded by the first command that asks it for something of its own: the
// modules reach the database through the driver modules, which the binder loads when they are
// first called, so that a command without a database loads none of it.
const qdb::drv::HostEntries* driver_library() {
    static const qdb::drv::HostEntries* entries = []() -> const qdb::drv::HostEntries* {
        void* lib = ::dlopen("libqdbdrv.so", RTLD_NOW);
        using Entries = const qdb::drv::HostEntries* (*)();
        auto* get = lib ? reinterpret_cast<Entries>(::dlsym(lib, "qdbdrv_host_entries")) : nullptr;
        if (!get) std::fprintf(stderr, "vlkhost: the database driver cannot be loaded: %s\n", ::dlerror());
        return get ? get() : nullptr;
    }();
    return entries;
}

// What of the schema is missing, made in one unit of work: the describe service's tables and the
// environment's as the driver ships them, the stored model as a component type of its part and
// model rows, and a table of projects in the dictionary's environment holding one project of the
// default database's environment, which makes that environment one the session may work in.
// Gives 0 when made, 1 when nothing was made; `made` names a database file the connect made.
int make_schema(const qdb::drv::HostEntries& drv, std::string& made) {
    int ier = 0;
    DatabaseSession session;
    drv.allow_new_database(true);
    const bool opened = session.open(&ier, false);
    drv.allow_new_database(false);
    made = drv.made_database();
    if (!opened) return 1;
    static const host::Bound<int(char*, std::size_t)> dmsysi{"PDSQLCOR", "DMSYSI"};
    char id[8];
    if (dmsysi(id, sizeof id)) return report(0);
    std::vector<qdb::drv::SchemaPart> parts = drv.schema_parts(std::string(kDefaultDatabase));
    parts.push_back({"SELECT $COID FROM " + std::string(kDictionary) + ".CONAME WHERE 1 = 0", false,
                     "CREATE TABLE &ENV.CONAME ($COID CHAR(8) NOT NULL, S_CONAME CHAR(27));\n"
                     "INSERT INTO &ENV.CONAME ($COID, S_CONAME) VALUES (X'" + hex({id, sizeof id}) + "', '" +
                         std::string(kDefaultDatabase) + ".');\n",
                     std::string(kDictionary)});
    qdb::Dbca ca{};
    const int parts_made = drv.make_missing(parts, &ca);
    if (parts_made < 0) {
        std::fprintf(stderr, "vlkhost: the schema cannot be made (database error %d, SQL code %d); nothing made\n",
                     int(ca.dbcod), int(ca.sqlca.sqlcode));
        return 1;
    }
    if (parts_made == 0) {
        std::fprintf(stderr, "vlkhost: the database already has the schema\n");
        return 1;
    }
    if (!session.commit(&ier)) return report(ier);
    made.clear();
    std::printf("database %s made for environment %.*s\n", DatabaseSession::shown().c_str(),
                int(kDefaultDatabase.size()), kDefaultDatabase.data());
    return 0;
}

}  // namespace

int database_create() {
    const qdb::drv::HostEntries* drv = driver_library();
    if (!drv) return 1;
    std::string made;
    const int rc = make_schema(*drv, made);
    // A database file the failed command made goes with it (its session is closed by now).
    if (rc != 0 && !made.empty()) {
        std::error_code ec;
        std::filesystem::remove(made, ec);
        std::filesystem::remove(made + "-journal", ec);
    }
    return rc;
}

// The model read into the session and written through a database reference of its own name: the
// session opened, the write prepared from the model's description (one given to a model that has
// none), the host's save of the model into the database (its model file, and the catalogue rows
// the write queued), and all of it committed.
int model_store(const char* library, const char* name) {
    if (!model_name_fits(name)) return 1;
    int ier = 0, number = 0;
    if (!read_into_session(library, name, &number, &ier)) return 1;
    // The part number and the nickname are the model's name, refused when too long for them.
    const std::string_view part(name);
    int made = 0;
    if (dmgnda(&number, kDefaultDatabase.data(), part.data(), part.data(), &made, &ier, kDefaultDatabase.size(),
               part.size(), part.size()))
        return report(ier);
    // Its transactions write: each waits its turn behind another store's.
    const qdb::drv::HostEntries* drv = driver_library();
    if (!drv) return 1;
    drv->transactions_write(true);
    // No user waits at the host: the old model file goes only once the commit has succeeded.
    host::set_execution_mode(5);
    DatabaseSession session;
    if (!session.open(&ier)) return 1;
    const std::string reference(name);
    const int zone = 0, replace = 1, length = static_cast<int>(reference.size());
    if (g7mwri(&number, &zone, "DBMS", &length, reference.data(), &replace, &ier, 4, reference.size()) || ier)
        return report(ier);
    static const host::Bound<int(int*, const int*, const int*, void*, int*)> dmgwem{"PDMODSTO", "DMGWEM"};
    Pair pair = fresh_pair();
    const int keep = 0, option = 0;
    if (dmgwem(&number, &keep, &option, pair.data(), &ier) || !session.commit(&ier)) return report(ier);
    std::printf("model %s stored in the database with its model file%s\n", name,
                made ? " and a description of its own" : "");
    return 0;
}

namespace {

// The stream's commands as the front end cuts them: each ends at ";;" outside a quoted text
// (in ' or ") and a /* comment */; the byte after a lone ';' or '/' is taken with it.
std::vector<std::string> command_texts(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0, i = 0;
    const auto next = [&]() -> int { return i < text.size() ? static_cast<unsigned char>(text[i++]) : -1; };
    for (int c; (c = next()) != -1;) {
        if (c == ';') {
            if ((c = next()) == -1) break;
            if (c == ';') {
                out.emplace_back(host::trim(text.substr(start, i - 2 - start)));
                start = i;
                continue;
            }
        }
        if (c == '\'' || c == '"') {
            for (int q = c; (c = next()) != -1 && c != q;) {
            }
        } else if (c == '/' && (c = next()) == '*') {
            for (bool star = false; (c = next()) != -1 && !(star && c == '/');) star = c == '*';
        }
    }
    if (start < text.size() && !host::trim(text.substr(start)).empty()) out.emplace_back(host::trim(text.substr(start)));
    return out;
}

// Whether the command's first words are these, in any case.
bool starts_with_words(std::string_view c, std::initializer_list<std::string_view> words) {
    for (std::string_view w : words) {
        c = host::trim(c);
        if (c.size() < w.size()) return false;
        for (std::size_t i = 0; i < w.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(c[i])) != w[i]) return false;
        if (c.size() > w.size() && c[w.size()] != ' ') return false;
        c.remove_prefix(w.size());
    }
    return true;
}

// What the front end's numbers that a command stream meets mean, and what to do.
std::string_view command_error_text(int number) {
    static constexpr std::pair<int, std::string_view> texts[] = {
        {172, "a long field already stands under that name: nothing was written"},
        {303, "the command is not closed by \";;\""},
        {306, "the file ends inside a quote or a comment"},
        {310, "the command ends before it is complete"},
        {311, "this word is not expected here"},
        {312, "no such command: check its spelling"},
        {315, "a quote is not closed"},
        {326, "a command reaches 32767 bytes"},
        {327, "a name is longer than the database allows"},
        {350, "an identifier column is given twice in the WHERE clause"},
        {352, "a WHERE column is not an identifier column"},
        {353, "an identifier column cannot be set"},
        {354, "an identifier column is missing from the column list"},
        {356, "the numbers of columns and values differ"},
        {358, "give at least 2 columns and 2 values"},
        {380, "this command cannot follow the one before in one command"},
        {390, "the macro expands to nothing or to more than 131072 characters"},
        {410, "the database refused the statement"},
        {730, "the variable's value does not fit"},
        {740, "\"&\" must follow a blank or a delimiter"},
        {750, "no variable of that name: ASSIGN sets one"},
        {767, "a variable reference is longer than 64 characters"},
    };
    for (const auto& [n, text] : texts)
        if (n == number) return text;
    return {};
}

// The words of a command: blanks part them, and "(", "." and ";" stand as words of their own; a
// quoted name is one word, as written.
std::vector<std::string> command_words(std::string_view c) {
    std::vector<std::string> out;
    std::string w;
    bool quoted = false;
    for (const char ch : c) {
        if (ch == '"') quoted = !quoted;
        if (quoted || ch == '"') {
            w += ch;
            continue;
        }
        const bool own = ch == '(' || ch == '.' || ch == ';';
        if (ch == ' ' || own) {
            if (!w.empty()) out.push_back(std::move(w));
            w.clear();
            if (own) out.emplace_back(1, ch);
        } else {
            w += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
    }
    if (!w.empty()) out.push_back(std::move(w));
    return out;
}

// What a refusal of the front end's grammar means for this command, where its words show it:
// EXECUTE IMMEDIATE takes a statement, and an insert, update or delete there names its table
// with its owner.
std::string grammar_cause(std::string_view command) {
    std::vector<std::string> w = command_words(command);
    // The command language's own INSERT, UPDATE and DELETE take no table.
    if (w.size() < 2 || w[0] != "EXECUTE" || w[1] != "IMMEDIATE") return {};
    const std::size_t i = 2;
    if (i >= w.size() || w[i] == ";") return "EXECUTE IMMEDIATE is given no statement: write the statement after it";
    std::size_t t = 0;
    if (i + 2 < w.size() && ((w[i] == "DELETE" && w[i + 1] == "FROM") || (w[i] == "INSERT" && w[i + 1] == "INTO")))
        t = i + 2;
    else if (i + 1 < w.size() && w[i] == "UPDATE")
        t = i + 1;
    if (!t || w[t] == ";" || w[t] == "(" || w[t] == "." || (t + 1 < w.size() && w[t + 1] == ".")) return {};
    return "the table " + w[t] + " is written without its owner: write OWNER." + w[t] + ", such as " +
           std::string(kDefaultDatabase) + "." + w[t];
}

// A command that changes nothing a rollback could take back.
bool reads_only(std::string_view c) {
    return starts_with_words(c, {"ASSIGN"}) || starts_with_words(c, {"SELECT"}) ||
           starts_with_words(c, {"EXECUTE", "IMMEDIATE", "SELECT"});
}

}  // namespace

// A stream of the front end's command language run in a session of the default database: the
// file's commands (its lines joined, those starting with '#' left out) bound to a label, declared
// as a stream, then fetched and executed one by one, each outcome printed; a refused command lets
// the stream go on. What the commands leave uncommitted is rolled back at the end, and said so,
// and the run then ends with 1.
int db_commands(const char* file) {
    std::string text, why;
    if (!host::read_regular_file(file, text, &why, std::size_t(1) << 20)) {
        std::fprintf(stderr, "vlkhost: %s cannot be read (%s)\n", file, why.c_str());
        return 1;
    }
    std::string commands;
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        // A file written with CRLF line ends reads as one with LF ones.
        if (line.ends_with('\r')) line.remove_suffix(1);
        line = host::trim(line);
        if (!line.empty() && line.front() != '#') commands += std::string(line) + " ";
        rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
    }
    const std::vector<std::string> each = command_texts(commands);
    int ier = 0;
    DatabaseSession session;
    if (!session.open(&ier, true, true)) return 1;
    static const host::Bound<int(const char*, void*, const int*, qdb::Dbca*, std::size_t)> dblabw{"QDBFRONT", "DBLABW"};
    static const host::Bound<int(const char*, qdb::Dbca*, std::size_t)> dblabd{"QDBFRONT", "DBLABD"};
    using Entry = int(const char*, qdb::Dbca*, qdb::Dbca*, std::size_t);
    static const host::Bound<Entry> dbxdec{"QDBFRONT", "DBXDEC"}, dbxfet{"QDBFRONT", "DBXFET"},
        dbxexe{"QDBFRONT", "DBXEXE"}, dbxclo{"QDBFRONT", "DBXCLO"};
    const host::A32 at = host::arena_alloc(commands.size() + 1);
    if (!at) return report(host::err::kNoStorage);
    std::memcpy(host::ptr(at), commands.data(), commands.size());
    const host::Fixed<18> label(":COMMANDS");
    const host::Fixed<19> stream(":COMMANDS");
    const int length = static_cast<int>(commands.size());
    qdb::Dbca x{};
    int status = 0, uncommitted = 0;
    // The front end's two areas: the outcome of an entry, and the details of a refusal. The
    // lengths are the areas' own words, held to their fields: a refusal may leave them unset.
    const auto field = [](const char* text, int len, std::size_t cap) {
        const std::string_view f(text, static_cast<std::size_t>(std::clamp<int>(len, 0, int(cap))));
        return std::string(host::trim(f.substr(0, f.find('\xFF'))));
    };
    const auto outcome = [&field](const qdb::Dbca& d, std::string_view command = {}) {
        std::string param = field(d.dbparm.text, d.dbparm.len, qdb::kDbcaTextCap);
        // A statement the database refused: its code and the first name it gave.
        if (param.empty() && d.sqlca.sqlcode != 0) {
            const std::string name = field(d.sqlca.sqlerrmc, d.sqlca.sqlerrml, sizeof d.sqlca.sqlerrmc);
            param = "SQL code " + std::to_string(int(d.sqlca.sqlcode)) + (name.empty() ? "" : ": " + name);
        }
        std::string what(command_error_text(int(d.dbcod)));
        // Said for this command where its words show the cause.
        if (const std::string cause = d.dbcod == 310 || d.dbcod == 311 ? grammar_cause(command) : std::string();
            !cause.empty())
            what = cause;
        else if (d.dbcod == 312 && param == ";")
            what = "a command is empty here: remove the \";\" (one \";\" ends a statement, \";;\" the command)";
        else if (d.dbcod == 410 && d.sqlca.sqlcode == -204)
            what = "the database has no table or view of that name: check its owner and name";
        return "error " + std::to_string(int(d.dbcod)) + (param.empty() ? "" : " (" + param + ")") +
               (what.empty() ? "" : ": " + what);
    };
    if (dblabw(label.data(), host::ptr(at), &length, &x, label.size()) || x.dbcod) {
        std::fprintf(stderr, "vlkhost: the commands cannot be bound to a label: %s\n", outcome(x).c_str());
        host::arena_free(at);
        return 1;
    }
    qdb::Dbca a{}, b{};
    dbxdec(stream.data(), &a, &b, stream.size());
    const bool declared = a.dbcod == 0;
    if (!declared) {
        std::fprintf(stderr, "vlkhost: the command stream cannot be declared: %s\n", outcome(b).c_str());
        status = 1;
    }
    // Fetched until the stream says it has no command left (40).
    for (int n = 1; declared; ++n) {
        a = {}, b = {};
        dbxfet(stream.data(), &a, &b, stream.size());
        if (a.dbcod == 40) break;
        if (a.dbcod) {
            std::printf("command %d cannot be fetched: %s\n", n, outcome(b).c_str());
            status = 1;
            break;
        }
        a = {}, b = {};
        dbxexe(stream.data(), &a, &b, stream.size());
        if (a.dbcod) status = 1;
        const std::string_view command = std::size_t(n) <= each.size() ? std::string_view(each[std::size_t(n) - 1]) : "";
        std::printf("command %d: %s\n", n, a.dbcod ? ("refused, " + outcome(b, command)).c_str() : "done");
        if (a.dbcod == 0 && std::size_t(n) <= each.size()) {
            const std::string_view c = each[std::size_t(n) - 1];
            if (starts_with_words(c, {"COMMIT"}) || starts_with_words(c, {"ROLLBACK"})) uncommitted = 0;
            else if (!reads_only(c)) ++uncommitted;
        }
    }
    // The session ends by rolling back: what the commands left uncommitted is lost, which their
    // "done" did not say.
    if (uncommitted > 0) {
        std::printf("rolled back: %d command%s not committed\n", uncommitted, uncommitted == 1 ? "" : "s");
        status = 1;
    }
    a = {}, b = {};
    dbxclo(stream.data(), &a, &b, stream.size());
    dblabd(label.data(), &x, label.size());
    host::arena_free(at);
    return status;
}

namespace {

// The text between apostrophes with each apostrophe doubled: a value in a condition.
std::string quoted(std::string_view text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("''") : std::string(1, c);
    return q + "'";
}

// The stored model (coid, compid) read from the database into a new host model, which is written
// into the library as `into`.
int read_back(const char* coid, const char* compid, const char* library, const char* into) {
    int ier = 0;
    host::Name8 ddn;
    if (!library_ddn(library, ddn, &ier)) return ier ? report(ier) : 1;
    const int n = 1, one = 1;
    host::model::put(n, host::model::make_model(100000.0, 1.0, true));
    std::int64_t area = 0;
    if (mdabeg(&area, &ier)) return report(ier);
    const struct {
        const char* key;
        std::string value;
    } attributes[] = {{"COID", std::string(coid, 8)},
                      {"COMP", std::string(compid, 8)},
                      {"ENV ", std::string(host::Fixed<8>(kDefaultDatabase).raw())},
                      {"TAB ", std::string(host::Fixed<18>("VELKA_MODEL").raw())}};
    for (const auto& a : attributes) {
        const int len = static_cast<int>(a.value.size());
        if (mdacre(&area, a.key, "C", &one, &len, a.value.data(), &ier, 4, 1, a.value.size())) {
            int own = 0;
            mdaend(&area, &own);
            return report(ier);
        }
    }
    static const host::Bound<int(const void*, const std::int64_t*, int*)> dmgrem{"PDMODSTO", "DMGREM"};
    const int read = dmgrem(nullptr, &area, &ier);
    int own = 0;
    mdaend(&area, &own);
    // 16106: read, but not every external object of the model was found again.
    if (read) return report(ier);
    if (ier != 0) guerjo();
    const host::Fixed<host::kModelNameLen> model(into);
    // Not in the middle of another command's read and write of the model.
    LibraryHold hold;
    if (!hold_library(library, hold)) return 1;
    if (gimwri(&n, ddn.data(), model.data(), &one, &one, &ier, ddn.size(), model.size())) return report(ier);
    std::printf("read back model %s from the database into %s: %d elements\n", into, library,
                host::model::slot(n)->elements());
    return 0;
}

// The identifiers of the part stored under the model's name and of its model row of that
// nickname, in an open session; false (said) when there is not exactly one.
bool stored_ids(const char* name, char (&coid)[8], char (&compid)[8]) {
    int ier = 0;
    static const host::Bound<int(const char*, const char*, const int*, const char*, const int*, char*, char*, int*,
                                 std::size_t, std::size_t, std::size_t, std::size_t, std::size_t)>
        gdroid2{"PDHOSTIF", "GDROID2"};
    const host::Fixed<8> env(kDefaultDatabase);
    const std::string part = "S_PART_NUMBER = " + quoted(name), model = "C_NICKNAME = " + quoted(name);
    const int part_len = static_cast<int>(part.size()), model_len = static_cast<int>(model.size());
    if (gdroid2(env.data(), part.data(), &part_len, model.data(), &model_len, coid, compid, &ier, env.size(),
                part.size(), model.size(), sizeof coid, sizeof compid)) {
        report(ier);
        return false;
    }
    if (ier == 2) std::printf("model %s is not in the database (model-store stores it)\n", name);
    if (ier == 1)
        std::printf("model %s is in the database more than once (more than one part or model row has its name)\n", name);
    return ier == 0;
}

}  // namespace

// The part stored under the model's name and its model row of that nickname; with a library and
// a model name, the stored model read back into a new host model of that name.
int model_find(const char* name, const char* library, const char* into) {
    if (!model_name_fits(name) || (into && !model_name_fits(into))) return 1;
    int ier = 0;
    DatabaseSession session;
    if (!session.open(&ier, true, true)) return 1;
    char coid[8], compid[8];
    if (!stored_ids(name, coid, compid)) return 1;
    static const host::Bound<int(const char*, const char*, const char*, char*, int*, char*, char*, char*, void*, int*,
                                 std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
                                 std::size_t)>
        dmbrid{"PDQRYOBJ", "DMBRID"};
    const std::string table_name = std::string(kDefaultDatabase) + ".VELKA_MODEL";
    const host::Fixed<27> table(table_name);
    char nickname[80], type[1], data_id[8], data_table[18];
    int version = 0;
    Pair pair = fresh_pair();
    if (dmbrid(coid, compid, table.data(), nickname, &version, type, data_id, data_table, pair.data(), &ier,
               sizeof coid, sizeof compid, table.size(), sizeof nickname, sizeof type, sizeof data_id,
               sizeof data_table))
        return report(ier);
    std::printf("found model %.*s in the database: part X'%s', model X'%s', version %d\n",
                int(host::rtrim({nickname, sizeof nickname}).size()), nickname, hex({coid, 8}).c_str(),
                hex({compid, 8}).c_str(), version);
    return library ? read_back(coid, compid, library, into) : 0;
}

namespace {

// The six volume columns of the model row, as the update wrote them: "x XMIN to XMAX ..." or, for
// a column the database holds no value in, "none".
int print_volume(const char* name, const char (&coid)[8], const char (&compid)[8]) {
    static const host::Bound<int(const int*, const char*, const char*, const char*, const int*, const char*,
                                 const int*, const int*, const int*, int*, int*, int*, int*, std::size_t, std::size_t,
                                 std::size_t, std::size_t)>
        csbtsel{"SPACEOPS", "CSBTSEL"};
    static const char* const names[6] = {"C_XMIN", "C_XMAX", "C_YMIN", "C_YMAX", "C_ZMIN", "C_ZMAX"};
    std::string columns;
    for (const char* c : names) columns += std::string(host::Fixed<18>(c).raw());
    const std::string cond_text = "WHERE $COID=X'" + hex({coid, 8}) + "' AND $COMPID=X'" + hex({compid, 8}) + "'";
    const host::Fixed<256> cond(cond_text);
    const host::Fixed<8> env(kDefaultDatabase);
    const host::Fixed<30> table("VELKA_MODEL");
    const int mode = 0, count = 6, len = static_cast<int>(cond_text.size()), spare = 0, max = 1;
    int rows = 0, values[6] = {}, indicators[6] = {}, ier = 0;
    if (csbtsel(&mode, env.data(), table.data(), columns.data(), &count, cond.data(), &len, &spare, &max, &rows,
                values, indicators, &ier, env.size(), table.size(), 18, cond.size()) ||
        ier != 0)
        return report(ier);
    if (rows != 1) {
        std::printf("model %s: its model row holds no volume\n", name);
        return 1;
    }
    std::string line = "volume:";
    const int first = 1;
    int nulls = 0;
    for (int i = 0; i < 6; ++i) {
        unsigned char v[8] = {}, ind[4] = {};
        int own = 0;
        gusrea(&values[i], &first, v, &own);
        gusrea(&indicators[i], &first, ind, &own);
        const bool null = static_cast<std::int32_t>(host::load_be32(ind)) < 0;
        nulls += null;
        char buf[40];
        *std::to_chars(buf, buf + sizeof buf - 1, host::load_be_f64(v)).ptr = 0;
        line += (i % 2 ? std::string(" to ") : std::string(i ? ", " : " ") + "xyz"[i / 2] + " ") +
                (null ? std::string("none") : std::string(buf));
    }
    for (int i = 0; i < 6; ++i) {
        int own = 0;
        gusend(&values[i], &own);
        gusend(&indicators[i], &own);
    }
    // A model of drafting alone has no extent in space: said so, rather than six empty bounds.
    if (nulls == 6) line = "volume: none, the model holds no element that measures in space";
    std::printf("%s\n", line.c_str());
    return 0;
}

}  // namespace

// The volume of a stored model, written into the volume columns of its model row and its reference
// box by the space requests' update, and committed. With a library, the update measures the model
// of the library it was stored from; without, it reads the stored model from the database itself
// and then brings the part's own volumes (its row of PART_LIST) up to date.
int model_volume(const char* library, const char* name) {
    host::Name8 ddn;
    if (library) {
        if (!read_model(library, name, ddn)) return 1;
    } else {
        // The update reads the model into a session of its own work area.
        host::mmsession::start_session();
    }
    int ier = 0;
    DatabaseSession session;
    if (!session.open(&ier, true, true)) return 1;
    char coid[8], compid[8];
    if (!stored_ids(name, coid, compid)) return 1;
    using Update = int(const char*, const char*, const char*, const char*, int*, std::size_t, std::size_t,
                       std::size_t, std::size_t);
    static const host::Bound<Update> csbubb{"SPACEOPS", "CSBUBB"};
    static const host::Bound<int(const int*, const char*, const char*, const char*, const char*, int*, std::size_t,
                                 std::size_t, std::size_t, std::size_t)>
        csbubb1{"SPACEOPS", "CSBUBB1"};
    const host::Fixed<8> env(kDefaultDatabase);
    const host::Fixed<18> table("VELKA_MODEL"), parts("PART_LIST");
    const int n = 1;
    const int r = library ? csbubb1(&n, coid, compid, env.data(), table.data(), &ier, sizeof coid, sizeof compid,
                                    env.size(), table.size())
                          : csbubb(coid, compid, env.data(), table.data(), &ier, sizeof coid, sizeof compid,
                                   env.size(), table.size());
    if (r || ier) return report(ier);
    if (!library && (csbubb(coid, compid, env.data(), parts.data(), &ier, sizeof coid, sizeof compid, env.size(),
                            parts.size()) ||
                     ier))
        return report(ier);
    if (!session.commit(&ier)) return report(ier);
    std::printf("volume of model %s written into its model row%s\n", name,
                library ? "" : ", and its part's volumes into the part's row");
    return print_volume(name, coid, compid);
}

}  // namespace vlkhost
