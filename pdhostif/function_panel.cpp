// The database function panel: function texts of 80-character lines that prepare and start a
// batch query run, the run itself, the objects of its result handed out one by one, and the
// attributes of one stored object in the order of the panel's rename lists.
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/panel/panel.h"
#include "host/strings/names.h"
#include "host/strings/strings.h"
#include "pdhostif/frame.h"
#include "pdhostif/pdhostif.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/field_widths.h"
#include "pdstream/pdstream.h"

namespace {

constexpr int kBadText = 16561, kNoTable = 16510, kNoRename = 16565;
constexpr std::size_t kLine = 80, kValueFunctionPanel = 1024, kLabelFunctionPanel = 19;
using pdsql::width::kEnv;
using pdsql::width::kId;
using pdsql::width::kTable;
// Limits for keeping the lines in the scratch: 12 records of 80 characters are 960, which fits its
// 1024.
constexpr int kInPlaceLines = 12, kInPlaceChars = 960;
// Exactly 8 characters, blanks or % included, because the host calls are told a length of 8 for
// these names.
const char kPool[] = "C_BATCH%";
const char kOwnerQlma[] = "C_QLMA  ";
const host::Fixed<19> kNoIdentifier;

// Kinds of objects and their tables; run: a name that "*DBRUN" takes.
struct Kind {
    std::string_view name, table;
    bool run;
};
constexpr Kind kKinds[] = {
    {"MODEL", "VELKA_MODEL", true},
    {"SHEET", "VELKA_PLOT", true},
    {"EXTERNAL_OBJECT", "VELKA_DETAIL", true},
    {"PART", "PART_LIST", true},
    {"VELKA_MODEL", "VELKA_MODEL", false},
    {"VELKA_PLOT", "VELKA_PLOT", false},
    {"PLOT", "VELKA_PLOT", false},
    {"EXTERNAL OBJECT", "VELKA_DETAIL", false},
    {"VELKA_DETAIL", "VELKA_DETAIL", false},
    {"PART_LIST", "PART_LIST", false},
};
// With run set only the flagged names match; without it every row does. SHEET gives VELKA_PLOT
// either way, while PLOT is found only when run is false.
const Kind* kind_of(std::string_view name, bool run) {
    for (const Kind& k : kKinds)
        if ((k.run || !run) && k.name == name) return &k;
    return nullptr;
}

// The trace of a panel routine: the routine's name at entry, its exit or " ERROR " line.
class Trace {
  public:
    explicit Trace(std::string_view name, int* ier) : name_(name), ier_(ier) {
        dmktin(name_.data(), " ", name_.size(), 1);
        dmktqu(&level_);
        *ier_ = 0;
    }
    int ok() {
        dmktou(name_.data(), " ", name_.size(), 1);
        return 0;
    }
    int fail() {
        dmkter(name_.data(), " ERROR ", ier_, name_.size(), 7);
        return 1;
    }
    int fail(int code) {
        *ier_ = code;
        return fail();
    }
    void text(std::string_view v) const {
        if (level_ < 1) return;
        const int from = 1, n = int(v.size());
        dmktwc(&from, name_.data(), v.data(), &n, name_.size(), v.size());
    }
    void value(int v) const {
        if (level_ < 1) return;
        const int from = 1;
        dmktwi(&from, name_.data(), &v, name_.size());
    }

  private:
    host::Name8 name_;
    int* ier_;
    int level_ = 0;
};

// A dynamic table of records of a fixed size, released when the routine ends.
class Table {
  public:
    // Starts empty: at() may be used only after size() has returned true, and its index from 0 is
    // not checked.
    explicit Table(std::size_t record) : record_(record) {}
    ~Table() {
        if (handle_) {
            int e = 0;
            detes(&handle_, &e);
        }
    }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    // Makes or grows the table to n records; 16510 in ier when the host cannot.
    bool size(long long n, int* ier) {
        // altes takes the record size as a negative kind and gets the same handle again on later
        // calls, so the table grows instead of a second one being made. dqnext relies on the
        // records already written staying in place through that growth.
        const int kind = -int(record_);
        int index = 0, e = 0;
        if (n < 1 || n > INT_MAX) return *ier = kNoTable, false;
        const int count = int(n);
        if (altes(host::table_anchor(), &kind, &count, &index, &handle_, &e) ||
            !host::table_data(handle_))
            return *ier = kNoTable, false;
        count_ = count;
        // Growth may move the table, so the address is fetched anew, and callers must take at()
        // again after size().
        data_ = static_cast<char*>(host::table_data(handle_));
        return true;
    }
    char* at(std::size_t i) const { return data_ + i * record_; }
    int count() const { return count_; }
    std::size_t bytes() const { return std::size_t(count_) * record_; }

  private:
    std::size_t record_;
    int handle_ = 0, count_ = 0;
    char* data_ = nullptr;
};

// The routine's scratch (the query-state area of a panel call): the lines of a short text, the
// value field that pool variables are written from, the rest of a split argument.
struct Scratch {
    char lines[1024];
    char value[kValueFunctionPanel];
    char rest[513];
};
// One static area shared by the routines here. pack, pool_write and the formatting in dqrena all
// write the value field, so text needed beyond the next such call has to be copied first.
Scratch& scratch() {
    static Scratch s;
    return s;
}

// A variable of the batch pool read into a field of n characters.
bool pool_read(std::string_view name, char* field, std::size_t n, int* ier) {
    // Direction -1 reads and 1 writes. The field is blanked beforehand, so whatever the read does
    // not fill is blank.
    const int direction = -1;
    int length = -1;
    host::pad(field, n);
    return dmstok(&direction, kPool, name.data(), &length, field, ier, 8, name.size(), n) == 0;
}
// Written from the value field of the scratch, blank-padded, with the length word given.
bool pool_write(std::string_view name, std::string_view value, int word, int* ier) {
    // Callers give the length word as the text length plus 10: SELECTED has 8 characters and goes
    // with 18, CONNECTION has 10 and goes with 20.
    char* v = scratch().value;
    host::copy_out(value, v, kValueFunctionPanel);
    const int direction = 1;
    return dmstok(&direction, kPool, name.data(), &word, v, ier, 8, name.size(),
                  kValueFunctionPanel) == 0;
}

// The panel's name of a list of a kind, in a field of n characters.
bool list_name(int kind, char* name, std::size_t n, int* ier) {
    // Three kinds are used here: 2 for the query text, 3 for the objects found by a run, and 5 for
    // the rename list.
    return dqfcii(&kind, kNoIdentifier.data(), name, ier, kNoIdentifier.size(), n) == 0;
}

// A host string routine that fails is a fault of this system: abnormal end, its code as ier.
bool string_ok(int err, int* ier) {
    if (err == 0) return true;
    dberab();
    *ier = err;
    return false;
}

// The argument packed into the value field: its length (0 for a blank argument), or -1 when the
// string routine failed.
int pack(std::string_view arg, int* ier) {
    char* v = scratch().value;
    host::pad(v, kValueFunctionPanel);
    const int mode = 3, in = int(arg.size());
    // On entry the length is the room in the output field, and on return it is that of the packed
    // text.
    int length = int(kValueFunctionPanel), err = 0;
    crksup(&mode, arg.data(), &in, v, &length, &err, arg.size(), kValueFunctionPanel);
    if (!string_ok(err, ier)) return -1;
    return length;
}

// The first line as a parameter of 16561.
int refuse_line(Trace& t, int* ier, const char* line) {
    *ier = kBadText;
    const int none = 0, one = 1, len = int(kLine);
    guepar(ier, &none, nullptr, &none, nullptr, &one, &len, line, kLine);
    return t.fail();
}

struct Word {
    std::string_view text;
    std::size_t compared;  // the word and the blank that follows it
};
// The order is fixed by the switch in dqqft5, which uses the index found here as its case. The
// compared width is the word plus one blank: *ENV has 4 characters and 5 compared.
constexpr Word kWords[] = {{"*DATABASE", 10}, {"*ENV", 5},       {"*DBQUERY", 9},
                           {"*DBREAD", 8},    {"*DBRENAME", 10}, {"*DBRUN", 7}};

// The function word a record begins with (followed by a blank): its index, or -1.
int word_of(std::string_view record) {
    // The character after the word is read without a length check, so a record must be longer than
    // the longest word; callers pass full 80-character records. The blank test keeps *DBREADX from
    // passing as *DBREAD.
    for (std::size_t i = 0; i < std::size(kWords); ++i) {
        const Word& w = kWords[i];
        if (record.substr(0, w.text.size()) == w.text && record[w.text.size()] == ' ')
            return int(i);
    }
    return -1;
}

// A name longer than the run reads it would name another database or environment there.
int store_setting(Trace& t, int* ier, const char* first, std::string_view arg,
                  std::string_view variable) {
    // Stores the packed name with its length plus 10, so a 5-character name goes with 15. A blank
    // name or one longer than kEnv is refused, with the first line as the parameter.
    const int n = pack(arg, ier);
    if (n < 0) return t.fail();
    if (n == 0 || std::size_t(n) > kEnv) return refuse_line(t, ier, first);
    if (!pool_write(variable, std::string_view(scratch().value, std::size_t(n)), n + 10, ier))
        return t.fail();
    return t.ok();
}

// Splits the argument into a query name of at most 19 characters and an optional second word. For
// Q1 SELECTED, the name is stored with length word 12 and then SELECTED goes to its own variable.
// A different second word is accepted and stores nothing.
int run_query(Trace& t, int* ier, const char* first, std::string_view arg) {
    if (host::rtrim(arg).empty()) return refuse_line(t, ier, first);
    Scratch& s = scratch();
    host::pad(s.value, kValueFunctionPanel);
    host::pad(s.rest, sizeof s.rest);
    const int in = int(arg.size());
    // Both lengths are the rooms of their fields on entry and the lengths found on return.
    int word = int(kValueFunctionPanel), rest = int(sizeof s.rest), err = 0;
    crkchn(arg.data(), &in, s.value, &word, s.rest, &rest, &err, arg.size(), kValueFunctionPanel,
           sizeof s.rest);
    if (!string_ok(err, ier)) return t.fail();
    if (word <= 0 || std::size_t(word) > kLabelFunctionPanel) return refuse_line(t, ier, first);
    if (!pool_write("%CURRENT_TRANSACT", std::string_view(s.value, std::size_t(word)), word + 10,
                    ier))
        return t.fail();
    // With nothing after the name the call is complete, and the option variable is not written.
    if (rest <= 0 || host::rtrim(std::string_view(s.rest, std::size_t(rest))).empty())
        return t.ok();
    const std::string again(s.rest, std::size_t(rest));
    char option[sizeof s.rest], tail[sizeof s.rest];
    const int again_len = int(again.size());
    int option_len = int(sizeof option), tail_len = int(sizeof tail);
    crkchn(again.data(), &again_len, option, &option_len, tail, &tail_len, &err, again.size(),
           sizeof option, sizeof tail);
    if (!string_ok(err, ier)) return t.fail();
    // The length is raised to at least 0 because a negative one would turn into a huge size_t.
    if (std::string_view(option, std::size_t(std::max(option_len, 0))) == "SELECTED" &&
        !pool_write("%SELECT_OPTION", "SELECTED", 18, ier))
        return t.fail();
    return t.ok();
}

// Stores a query text in the panel's list of kind 2, where dqf5ru reads it. An argument of *
// stores the records of this very call, function line included; otherwise the argument names a
// member of SYSEXT, cut to 8 characters.
int read_text(Trace& t, int* ier, const char* first, std::string_view arg, const char* records,
              int count) {
    const int n = pack(arg, ier);
    if (n < 0) return t.fail();
    if (n == 0) return refuse_line(t, ier, first);
    Table member(kLine);
    const char* lines = records;
    int stored = count;
    if (std::string_view(scratch().value, std::size_t(n)) != "*") {
        const host::Fixed<8> name(std::string_view(scratch().value, std::size_t(std::min(n, 8))));
        const int library_mode = 1;
        int capacity = 200;
        if (!member.size(capacity, ier)) return t.fail();
        if (dbclec(&library_mode, "SYSEXT  ", name.data(), &capacity, member.at(0), &stored, ier, 8,
                   8, member.bytes()))
            return t.fail();
        // The read reports how many lines the member has, even beyond the room offered. With 350
        // lines the table grows to 352 and the member is read a second time.
        if (stored > capacity) {
            capacity = stored + 2;
            if (!member.size(capacity, ier)) return t.fail();
            if (dbclec(&library_mode, "SYSEXT  ", name.data(), &capacity, member.at(0), &stored,
                       ier, 8, 8, member.bytes()))
                return t.fail();
        }
        // The second read might report yet another count; the clamp keeps what is stored within
        // the table.
        stored = std::clamp(stored, 0, capacity);
        lines = member.at(0);
    }
    char name[kLine], item[60];
    if (!list_name(2, name, sizeof name, ier)) return t.fail();
    // The length counts units of 8 characters, ten to a line of 80.
    const int mode = 0, length = stored * 10;
    int status = 0;
    if (dmqbwr(&mode, name, &length, item, lines, &status, ier, sizeof name, sizeof item,
               std::size_t(stored) * kLine))
        return t.fail();
    return t.ok();
}

// Appends one line to the rename list: the list is read whole, the argument goes after the last
// line, and the list is written back.
int add_rename(Trace& t, int* ier, std::string_view arg) {
    Table list(kLine);
    int capacity = 20;
    if (!list.size(capacity, ier)) return t.fail();
    char name[kLine];
    if (!list_name(5, name, sizeof name, ier)) return t.fail();
    const int read = -1, write = 1;
    // One record less than the capacity is offered, so a list that fits still leaves space for the
    // new line.
    int count = 0, room = capacity - 1;
    if (dqfren(&read, name, &room, &count, list.at(0), ier, sizeof name, list.bytes())) {
        // Only a list the panel does not have starts afresh: written over, a kept one is lost.
        if (*ier != host::panel::kNoList) return t.fail();
        *ier = 0;
        count = 0;
    } else if (count > capacity - 1) {
        // More lines than offered: with 25 lines kept, the capacity becomes 45 and the list is
        // read again.
        capacity = count + capacity;
        if (!list.size(capacity, ier)) return t.fail();
        if (dqfren(&read, name, &capacity, &count, list.at(0), ier, sizeof name, list.bytes()))
            return t.fail();
    }
    // Keeps the index of the new line inside the table whatever count came back.
    count = std::clamp(count, 0, capacity - 1);
    host::copy_out(arg, list.at(std::size_t(count)), kLine);
    ++count;
    if (dqfren(&write, name, &capacity, &count, list.at(0), ier, sizeof name, list.bytes()))
        return t.fail();
    return t.ok();
}

// Maps the argument to its table, VELKA_MODEL when blank, stores that in the pool and runs the
// query at once. SHEET, for example, stores VELKA_PLOT with length word 20. The database, owner
// and query name must be in the pool already, since dqf5ru reads them from there.
int start_run(Trace& t, int* ier, const char* first, std::string_view arg) {
    std::string_view table = "VELKA_MODEL";
    if (!host::rtrim(arg).empty()) {
        const int n = pack(arg, ier);
        if (n < 0) return t.fail();
        const Kind* k = kind_of(std::string_view(scratch().value, std::size_t(n)), true);
        if (!k) return refuse_line(t, ier, first);
        table = k->table;
    }
    if (!pool_write("%CURRENT_DB_OBJECT", table, int(table.size()) + 10, ier)) return t.fail();
    if (dqf5ru(ier)) return t.fail();
    return t.ok();
}

// The run's tables of conditions and values, static up to 10 conditions and 100 values.
struct RunLists {
    // per holds the number of values of each condition, and the value arrays are flat, with the
    // values of one condition following those of the one before.
    static constexpr int kConditions = 10, kValues = 100, kWidth = 512;
    char names[kConditions][kTable];
    int per[kConditions];
    char first[kValues][4], value_names[kValues][kTable], second[kValues][4],
        values[kValues][kWidth];
    int codes[kValues], lengths[kValues];
};
RunLists& run_lists() {
    static RunLists r;
    return r;
}

// The row read that fills a stream area of an object's stored rows, and the attribute read of it.
using Brda = int(const void*, const char*, const char*, const char*, int*, int*, int*, void*, int*,
                 std::size_t, std::size_t, std::size_t);
const host::Bound<Brda> dmbrda{"PDSTREAM", "DMBRDA"};
const host::Bound<decltype(::dmbida)> bound_dmbida{"PDSTREAM", "DMBIDA"};
const host::Bound<int(const char*, const char*, const char*, int*, std::size_t, std::size_t,
                      std::size_t)>
    dmgcvv{"PDVARVWS", "DMGCVV"};
const host::Bound<int(const int*, const int*, const char*, const int*, const int*, const int*,
                      char*, int*, int*, std::size_t, std::size_t)>
    dmufov{"PDSQLCOR", "DMUFOV"};

// The stream area that DMBRDA allocated, released when the routine ends.
struct Area {
    int handle = 0, start = 0, length = 0;
    ~Area() {
        if (handle) {
            int e = 0;
            detes(&handle, &e);
        }
    }
};

// The rename list of a table is missing: 16565 with "$RENAME_" and the table, the environment and
// the table named (27 each, the environment 8).
int no_rename(Trace& t, int* ier, std::string_view table, std::string_view env,
              std::string_view named) {
    *ier = kNoRename;
    char texts[3][kLine];
    host::copy_out("$RENAME_" + std::string(host::rtrim(table)), texts[0], kLine);
    host::copy_out(env, texts[1], kLine);
    host::copy_out(named, texts[2], kLine);
    const int none = 0, three = 3, lengths[3] = {27, int(kEnv), 27};
    guepar(ier, &none, nullptr, &none, nullptr, &three, lengths, &texts[0][0], kLine);
    return t.fail();
}

}  // namespace

extern "C" {

// Copies the caller's lines into 80-character records, checks them all, then carries out the
// function word of the first record. The later records matter beyond the check only for *DBREAD
// with *, which stores them.
int dqqft5(const char* text, const int* length, const int* count, int* ier, std::size_t text_len) {
    Trace t("DQQFT5", ier);
    t.value(*length);
    t.value(*count);
    const int n = std::max(*count, 0), width = std::max(*length, 0);
    Table big(kLine);
    char* records = scratch().lines;
    host::pad(records, sizeof scratch().lines);
    // Either limit alone sends the text to a table. Ten lines of 100 characters make 1000, over
    // 960, although each is cut to 80 when copied.
    if (n > kInPlaceLines || (long long)width * n > kInPlaceChars) {
        if (!big.size((long long)n + 2, ier)) return t.fail();
        records = big.at(0);
    }
    // A line takes at most its record; what lies past the caller's field stays blank.
    for (std::size_t i = 0; i < std::size_t(n); ++i) {
        char* r = records + i * kLine;
        host::pad(r, kLine);
        const std::size_t from = i * std::size_t(width);
        // Compared before the subtraction below, which would wrap round for a line starting past
        // the caller's field.
        if (from >= text_len) continue;
        const int copied = int(std::min({std::size_t(width), kLine, text_len - from}));
        crccop(text + from, &copied, r, std::size_t(copied), kLine);
    }
    // The whole text is checked before anything is stored, so one unknown function word refuses
    // the call without effect. A line of a lone * passes.
    for (std::size_t i = 0; i < std::size_t(n); ++i) {
        const std::string_view r(records + i * kLine, kLine);
        if (r[0] == '*' && !host::rtrim(r.substr(1)).empty() && word_of(r) < 0)
            return refuse_line(t, ier, r.data());
    }
    if (n == 0) return t.ok();
    const char* first = records;
    const int w = word_of(std::string_view(first, kLine));
    // A text that does not begin with a function word is accepted, and nothing is done with it.
    if (w < 0) return t.ok();
    // The argument starts at the blank after the word and runs to the end of the record. For *ENV
    // that is offset 4 with 76 characters, which ends at 80.
    const std::string_view arg(first + kWords[w].compared - 1, 81 - kWords[w].compared);
    switch (w) {
        case 0:
            return store_setting(t, ier, first, arg, "%CURRENT_DATABASE");
        case 1:
            return store_setting(t, ier, first, arg, "%CURRENT_OWNER");
        case 2:
            return run_query(t, ier, first, arg);
        case 3:
            return read_text(t, ier, first, arg, records, n);
        case 4:
            return add_rename(t, ier, arg);
        default:
            return start_run(t, ier, first, arg);
    }
}

// Runs the prepared query from what is in the pool and the panel. It connects if need be, derives
// a work query from the named one, analyses the stored text into conditions and values, puts each
// condition into the work query and executes it. The name of the result is left in the pool, where
// dqnext looks for it.
int dqf5ru(int* ier) {
    Trace t("DQF5RU", ier);
    RunLists& s = run_lists();
    // The lists are static and may still hold what an earlier run left, so the defaults go in at
    // each call.
    std::fill(std::begin(s.codes), std::end(s.codes), 3);
    std::fill(std::begin(s.lengths), std::end(s.lengths), RunLists::kWidth);

    char database[kEnv];
    if (!pool_read("%CURRENT_DATABASE", database, sizeof database, ier)) return t.fail();
    char connected[10];
    // The variable marks a connection already made in this pool. Any text but CONNECTION fails
    // with 1; a missing variable leads to the connection and then to writing the mark, so a later
    // run skips gdidba.
    if (pool_read("%CONNECT_DATABASE", connected, sizeof connected, ier)) {
        if (std::string_view(connected, sizeof connected) != "CONNECTION") return t.fail(1);
    } else {
        // Only a missing variable means not connected yet; another read error ends the run.
        if (*ier != host::dm::kNoToken) return t.fail();
        *ier = 0;
        const int roll = 7;
        if (gdidba(database, &roll, ier, sizeof database)) return t.fail();
        if (!pool_write("%CONNECT_DATABASE", "CONNECTION", 20, ier)) return t.fail();
    }
    char env[kEnv], query[kLabelFunctionPanel], work[kLabelFunctionPanel];
    if (!pool_read("%CURRENT_OWNER", env, sizeof env, ier)) return t.fail();
    if (gdienv(env, ier, sizeof env)) return t.fail();
    if (!pool_read("%CURRENT_TRANSACT", query, sizeof query, ier)) return t.fail();
    if (dqflpr(env, kOwnerQlma, query, ier, sizeof env, 8, sizeof query)) return t.fail();
    // From here the conditions go into the query named by work, and query is only read again for
    // the execution.
    if (gdqwud(env, kOwnerQlma, query, work, ier, sizeof env, 8, sizeof query, sizeof work))
        return t.fail();

    char name[100], handle[16];
    if (!list_name(2, name, sizeof name, ier)) return t.fail();
    const int mode = 0;
    int index = 0, length = 0, status = 0;
    const void* base = host::table_anchor();
    if (dmqbre(&mode, name, base, &index, &length, handle, &status, ier, sizeof name,
               sizeof handle))
        return t.fail();
    if (status != 0 || length < 1) return t.fail(kNoTable);
    // The length counts ten units to a line, and two lines' worth is taken off: a length of 120
    // gives 10 lines. The max keeps a very short text from giving a negative count.
    const int lines = std::max(length / 10 - 2, 0), width = int(kLine),
              value_width = RunLists::kWidth;
    const char* text = host::table_at<const char>(base, index, 8) + host::panel::kTextHeader;

    int conditions = 0, values = 0, ccap = RunLists::kConditions, vcap = RunLists::kValues;
    char* names = &s.names[0][0];
    int* per = s.per;
    char *first = &s.first[0][0], *value_names = &s.value_names[0][0], *second = &s.second[0][0];
    char* texts = &s.values[0][0];
    int *codes = s.codes, *lengths = s.lengths;
    char work_item[8];
    // Captures by reference, so the second call below works with the enlarged capacities and the
    // new table addresses without being given them.
    const auto analyse = [&] {
        return dbcmaq(&lines, &width, text, &ccap, &vcap, &value_width, &conditions, &values, names,
                      per, first, value_names, second, texts, work_item, ier,
                      std::size_t(ccap) * kTable, std::size_t(vcap) * 4, std::size_t(vcap) * kTable,
                      std::size_t(vcap) * 4, std::size_t(vcap) * std::size_t(value_width)) == 0;
    };
    if (!analyse()) return t.fail();
    // Declared outside the branch because names, per, texts and the other pointers may point into
    // these tables until the routine ends.
    Table t_names(kTable), t_per(4), t_first(4), t_value_names(kTable), t_second(4),
        t_values{std::size_t(value_width)}, t_codes(4), t_lengths(4);
    // The first analysis reports the full counts even when they exceed the room. With 12
    // conditions and 130 values the tables get 22 and 230 records, and the analysis is run again
    // into them.
    if (conditions > ccap || values > vcap) {
        const long long nc = (long long)conditions + 10, nv = (long long)values + 100;
        if (!t_names.size(nc, ier) || !t_per.size(nc, ier) || !t_first.size(nv, ier) ||
            !t_value_names.size(nv, ier) || !t_second.size(nv, ier) || !t_values.size(nv, ier) ||
            !t_codes.size(nv, ier) || !t_lengths.size(nv, ier))
            return t.fail();
        ccap = int(nc);
        vcap = int(nv);
        names = t_names.at(0);
        per = reinterpret_cast<int*>(t_per.at(0));
        first = t_first.at(0);
        value_names = t_value_names.at(0);
        second = t_second.at(0);
        texts = t_values.at(0);
        codes = reinterpret_cast<int*>(t_codes.at(0));
        lengths = reinterpret_cast<int*>(t_lengths.at(0));
        // The defaults were set only in the static arrays, so the new tables need them as well.
        std::fill(codes, codes + vcap, 3);
        std::fill(lengths, lengths + vcap, value_width);
        if (!analyse()) return t.fail();
        // Keeps the loop inside the tables if the second analysis counts higher than the first.
        conditions = std::min(conditions, ccap);
        values = std::min(values, vcap);
    }
    std::size_t k = 0;  // the first value of the condition, from 0
    for (int i = 0; i < conditions; ++i) {
        const int n = per[i];
        // k is the running sum of the counts before this condition: with counts 2 and 3, the
        // second condition starts at value 2 and ends at 4. The check comes before any pointer is
        // built from k.
        if (n < 0 || k + std::size_t(n) > std::size_t(values)) {
            dberab();  // the analysis counted values it did not give
            return t.fail(kNoTable);
        }
        if (gdqwva(work, codes + k, names + std::size_t(i) * kTable, &n, &value_width,
                   value_names + k * kTable, first + k * 4, second + k * 4, lengths + k,
                   texts + k * std::size_t(value_width), ier, sizeof work, kTable, kTable, 4, 4,
                   std::size_t(n) * std::size_t(value_width)))
            return t.fail();
        k += std::size_t(n);
    }
    char result[kLabelFunctionPanel];
    if (gdqeql(query, work, result, ier, sizeof query, sizeof work, sizeof result)) return t.fail();
    // The full 19-character field is stored, blanks included, hence the length word 29.
    if (!pool_write("%CURRENT_INST_RESU", std::string_view(result, sizeof result), 29, ier))
        return t.fail();
    return t.ok();
}

// The checked entry to dqnext: outputs are blanked first, so a refusal hands back no old object. A
// negative position is refused here, although dqnext itself would treat it as 0.
int gdnext(int* position, const char* kind, char* env, char* table, char* coid, char* compid,
           int* remaining, int* ier, std::size_t kind_len, std::size_t env_len,
           std::size_t table_len, std::size_t coid_len, std::size_t compid_len) {
    pdhostif::HostCall r("GDNEXT", "%GDNEXT", ier);
    host::CharOut(env, env_len).clear();
    host::CharOut(table, table_len).clear();
    host::CharOut(coid, coid_len).clear();
    host::CharOut(compid, compid_len).clear();
    *remaining = -1;
    if (*position < 0) return r.refuse("OUT OF RANGE", 80);
    const pdhostif::In<kTable> k(kind, kind_len);
    const std::string_view name = host::rtrim(k.raw());
    // Narrower than the table of kinds, which dqnext searches and which also knows the table names
    // themselves.
    if (name != "MODEL" && name != "EXTERNAL OBJECT" && name != "SHEET" && name != "PART")
        return r.refuse("INCORRECT NATURE", 80);
    if (dqnext(position, k.data(), env, table, coid, compid, remaining, ier, kTable, env_len,
               table_len, coid_len, compid_len))
        return r.fail();
    return r.ok();
}

// Position 0 gathers all objects of the last run and stores them as the panel's list of kind 3;
// higher positions only read that list, so a walk must begin at 0. With three objects, position 0
// gives the first, moves to 1 and leaves 2 remaining; at position 3 nothing is left and remaining
// is -1.
int dqnext(int* position, const char* kind, char* env, char* table, char* coid, char* compid,
           int* remaining, int* ier, std::size_t kind_len, std::size_t env_len,
           std::size_t table_len, std::size_t coid_len, std::size_t compid_len) {
    Trace t("DQNEXT", ier);
    *remaining = 0;
    char name[100];
    Table envs(kEnv), tables(kTable), coids(kId), compids(kId);
    if (*position <= 0) {
        char owner[kEnv];
        // The result name stays in the shared value field through the loop below, so nothing in
        // that loop may call pack or pool_write.
        char* label = scratch().value;
        if (!pool_read("%CURRENT_OWNER", owner, sizeof owner, ier)) return t.fail();
        if (!pool_read("%CURRENT_INST_RESU", label, kValueFunctionPanel, ier)) return t.fail();
        int parts = 0;
        if (gdenip(label, &parts, ier, kLabelFunctionPanel)) return t.fail();
        const pdhostif::In<kTable> k(kind, kind_len);
        const Kind* found = kind_of(host::rtrim(k.raw()), false);
        // A kind that is not in the table is treated as VELKA_MODEL, not refused.
        const host::Fixed<kTable> wanted(found ? found->table : "VELKA_MODEL");
        int total = 0;
        if (!envs.size(99, ier) || !tables.size(99, ier) || !coids.size(99, ier) ||
            !compids.size(99, ier))
            return t.fail();
        for (int p = 1; p <= parts; ++p) {
            char part[kLabelFunctionPanel], names[10][kTable];
            int rows[10] = {}, count = 0;
            const int capacity = 10;
            if (gdeoip(label, &p, part, ier, kLabelFunctionPanel, sizeof part)) return t.fail();
            if (gdenva(part, &capacity, &count, &names[0][0], rows, ier, sizeof part, sizeof names))
                return t.fail();
            int n = 0;
            // Looks for the wanted table among at most ten tables of the part and takes its number
            // of rows. If it is not there, n stays 0 and the part adds nothing.
            for (int i = 0; i < std::min(count, capacity); ++i)
                if (std::string_view(names[i], kTable) == wanted.raw()) {
                    n = std::max(rows[i], 0);
                    break;
                }
            for (int row = 1; row <= n; ++row) {
                // The four tables grow together and keep the same size, so testing one is enough:
                // 99 records at first, then 199.
                if (total == envs.count()) {
                    const long long grown = (long long)total + 100;
                    if (!envs.size(grown, ier) || !tables.size(grown, ier) ||
                        !coids.size(grown, ier) || !compids.size(grown, ier))
                        return t.fail();
                }
                // Asks for two items of 8 characters, which come back side by side in the 16
                // characters of value: the first is the coid, the second the compid.
                const int format = 4, items = 2, width = 8;
                int written = 0, length = 0, reserved = 0;
                char flag = ' ', value[16];
                if (gderva(part, &format, &items, &width, wanted.data(), &row, &written,
                           host::Fixed<kTable>().data(), &flag, &length, &reserved, value, ier,
                           sizeof part, kTable, kTable, 1))
                    return t.fail();
                const std::size_t at = std::size_t(total);
                std::memcpy(envs.at(at), owner, kEnv);
                std::memcpy(tables.at(at), wanted.data(), kTable);
                std::memcpy(coids.at(at), value, kId);
                std::memcpy(compids.at(at), value + kId, kId);
                ++total;
            }
        }
        if (!list_name(3, name, sizeof name, ier)) return t.fail();
        int word = -1;
        if (dqfcne(name, &total, &word, envs.at(0), tables.at(0), coids.at(0), compids.at(0), ier,
                   sizeof name, envs.bytes(), tables.bytes(), coids.bytes(), compids.bytes()))
            return t.fail();
        // A negative position starts the walk like 0.
        *position = 0;
    }
    if (!list_name(3, name, sizeof name, ier)) return t.fail();
    // Only the entries up to the wanted one are asked for. The sum is made in long long so that
    // the largest position does not overflow; size then refuses it with 16510.
    const long long want = (long long)*position + 1;
    if (!envs.size(want, ier) || !tables.size(want, ier) || !coids.size(want, ier) ||
        !compids.size(want, ier))
        return t.fail();
    const int n = int(want);
    int total = 0, word = -1;
    if (dqfrne(name, &n, &total, &word, envs.at(0), tables.at(0), coids.at(0), compids.at(0), ier,
               sizeof name, envs.bytes(), tables.bytes(), coids.bytes(), compids.bytes()))
        return t.fail();
    // total is the length of the stored list, not the number of entries read. Past the end the
    // position and the four name outputs are left as they were.
    if (total > *position) {
        const std::size_t at = std::size_t(*position);
        host::copy_out({envs.at(at), kEnv}, env, env_len);
        host::copy_out({tables.at(at), kTable}, table, table_len);
        host::copy_out({coids.at(at), kId}, coid, coid_len);
        host::copy_out({compids.at(at), kId}, compid, compid_len);
        ++*position;
        *remaining = total - *position;
    } else {
        *remaining = -1;
    }
    return t.ok();
}

// Hands out the attributes of one object in two runs, those listed for the master table first,
// then those for the object's own table. When both lists together exceed capacity, it returns
// normally with the two counts set and no values, so the caller can come back with enough room.
int dqrena(const char* env, const char* table, const char* coid, const char* compid,
           const int* capacity, const int* option, int* count1, int* count2, char* names,
           int* types, int* lengths, int* indicators, char* values, int* ier, std::size_t env_len,
           std::size_t table_len, std::size_t coid_len, std::size_t compid_len, std::size_t,
           std::size_t) {
    Trace t("DQRENA", ier);
    *count1 = *count2 = 0;
    const pdhostif::In<kEnv> e(env, env_len);
    const pdhostif::In<kTable> object(table, table_len);
    const pdhostif::In<kId> co(coid, coid_len), cp(compid, compid_len);
    t.text(e.raw());
    t.text(object.raw());
    t.text(co.raw());
    t.text(cp.raw());
    t.value(*option);
    // The option carries both the width of a value and its form. 513 means 512 characters in mode
    // 1; 258 means 256 characters in mode 2.
    const std::size_t width = *option >= 512 ? 512 : 256;
    const int o = *option;
    const int mode = (o == 0 || o == 256 || o == 512)   ? 0
                     : (o == 1 || o == 257 || o == 513) ? 1
                                                        : 2;

    char qualified[27], owner[kValueFunctionPanel], master[kTable];
    if (dmbqms(e.data(), qualified, ier, kEnv, sizeof qualified)) return t.fail();
    int err = 0;
    if (dbc2ex(qualified, owner, master, &err, sizeof qualified, sizeof owner, sizeof master)) {
        dberab();
        return t.fail(err);
    }
    // 2: the view was defined already, which is no failure.
    if (dmgcvv(e.data(), object.data(), "S", ier, kEnv, kTable, 1) == 1 ||
        dmgcvv(e.data(), master, "S", ier, kEnv, kTable, 1) == 1)
        return t.fail();
    Area area;
    const void* base = host::table_anchor();
    pdsql::ErrorPair& pair = pdsql::areas().dmcerr;
    if (dmbrda(base, co.data(), cp.data(), object.data(), &area.handle, &area.start, &area.length,
               &pair, ier, kId, kId, kTable)) {
        // Database failures come back in the pair; the row read's own codes are kept.
        if (*ier == 0) dmbver(&pair, ier);
        return t.fail();
    }
    Table tables(kTable), counts(4), entries(kTable);
    int table_room = 256, entry_room = 256;
    if (!tables.size(table_room, ier) || !counts.size(table_room, ier) ||
        !entries.size(entry_room, ier))
        return t.fail();
    const int list_width = 16;
    int found = 0, more = 0;
    // Reads the rooms and table addresses at the time of the call, so it can be repeated after the
    // tables have grown.
    const auto ask = [&](const char* who) {
        return dqfpro(e.data(), who, object.data(), &list_width, &table_room, &entry_room, &found,
                      tables.at(0), reinterpret_cast<int*>(counts.at(0)), entries.at(0), &more, ier,
                      kEnv, 8, kTable, tables.bytes(), entries.bytes()) == 0;
    };
    if (!ask(kOwnerQlma)) return t.fail();
    // more is the number of entries that did not fit: with 40 missing, the entry room goes from
    // 256 to 296. The second request goes out under the other owner name.
    if (more != 0) {
        entry_room += more;
        table_room += found;
        if (!tables.size(table_room, ier) || !counts.size(table_room, ier) ||
            !entries.size(entry_room, ier))
            return t.fail();
        if (!ask("P       ")) return t.fail();
        // The lists did not fit even where the panel asked for room.
        if (more != 0) return t.fail(kNoTable);
    }
    const int listed = std::clamp(found, 0, table_room);
    const int* per = reinterpret_cast<const int*>(counts.at(0));
    // The first entry and the count of a table's list; false when the panel has none for it.
    const auto list_of = [&](std::string_view name, long long* from, int* n) {
        // Entry lists follow one another in the order of the tables, so a list starts at the sum
        // of the counts before it. With counts 3 and 5 the second list starts at entry 3.
        long long at = 0;
        for (int i = 0; i < listed; ++i) {
            if (std::string_view(tables.at(std::size_t(i)), kTable) == name) {
                *from = at;
                *n = std::max(per[i], 0);
                // A list that would run past the entry table counts as missing, so the copies
                // below stay inside it.
                return at + *n <= entry_room;
            }
            at += std::max(per[i], 0);
        }
        return false;
    };
    long long first1 = 0, first2 = 0;
    if (!list_of(std::string_view(master, kTable), &first1, count1))
        return no_rename(t, ier, object.raw(), e.raw(),
                         std::string_view(qualified, sizeof qualified));
    const int room = std::max(*capacity, 0);
    // The first list is copied as soon as it fits by itself, so names may be partly filled when
    // the two together do not fit.
    if (*count1 <= room)
        std::memcpy(names, entries.at(std::size_t(first1)), std::size_t(*count1) * kTable);
    if (!list_of(object.raw(), &first2, count2))
        return no_rename(t, ier, object.raw(), e.raw(), object.raw());
    const long long all = (long long)*count1 + *count2;
    if (all <= room)
        std::memcpy(names + std::size_t(*count1) * kTable, entries.at(std::size_t(first2)),
                    std::size_t(*count2) * kTable);
    if (all > room) return t.ok();

    const auto* stream = host::table_at<const unsigned char>(base, area.start, 1);
    const int one = 1;
    for (std::size_t i = 0; i < std::size_t(all); ++i) {
        // The names array holds the master's attributes first, so the index decides which table's
        // row is read from the stream.
        const char* of = i < std::size_t(*count1) ? master : object.data();
        char value[512], found_env[kEnv];
        host::pad(value, sizeof value);
        std::int16_t type = 0, length = 0, indicator = 0;
        if (bound_dmbida(stream, &one, &area.length, of, names + i * kTable, found_env, &type,
                         &length, &indicator, value, ier, kTable, kTable, kEnv, sizeof value, 0))
            return t.fail();
        // The stream read gives 16-bit values; they are widened into the caller's int arrays,
        // which dmufov then reads.
        types[i] = type;
        lengths[i] = length;
        indicators[i] = indicator;
        char* entry = values + i * width;
        if (mode == 0) {
            // Mode 0 hands out the value as stored. At a width of 256 only the first half of the
            // 512-character field is copied.
            std::memcpy(entry, value, width);
            continue;
        }
        char* text = scratch().value;
        int text_length = 0;
        if (dmufov(&mode, &one, value, &types[i], &lengths[i], &indicators[i], text, &text_length,
                   ier, sizeof value, kValueFunctionPanel))
            return t.fail();
        std::memcpy(entry, text, width);
    }
    return t.ok();
}

}  // extern "C"
