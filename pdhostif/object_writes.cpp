// Object writes of the host's data-management interface: each name and text of the object passes
// the host's text check before the object layer writes it; link rows go to the host's relation
// writer.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/panel/panel.h"
#include "host/strings/names.h"
#include "host/strings/strings.h"
#include "pdhostif/frame.h"
#include "pdhostif/pdhostif.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/field_widths.h"

namespace {

using host::dmtrace::Block;
using pdhostif::Frame;

// These signatures are taken from the declarations through decltype, so a changed declaration
// shows up as a compile error at the calls. dmstob and dmparr below are spelled out by hand and
// have no such check.
const host::Bound<decltype(dmggwm)> dmggwm_{"PDQRYOBJ", "DMGGWM"};
const host::Bound<decltype(dmggwz)> dmggwz_{"PDQRYOBJ", "DMGGWZ"};
const host::Bound<decltype(dmggwd)> dmggwd_{"PDQRYOBJ", "DMGGWD"};
const host::Bound<decltype(dmggwc)> dmggwc_{"PDQRYOBJ", "DMGGWC"};
const host::Bound<decltype(dmgwz)> dmgwz_{"PDQRYOBJ", "DMGWZ"};
const host::Bound<decltype(dmgwdo2)> dmgwdo2_{"PDQRYOBJ", "DMGWDO2"};
const host::Bound<decltype(dmgwdo)> dmgwdo_{"PDQRYOBJ", "DMGWDO"};
const host::Bound<int(const char*, const char*, const char*, const char*, const char*, const char*, const char*,
                      std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t)>
    dmstob{"PDSQLCOR", "DMSTOB"};
const host::Bound<int(const int*, const char*, char*, int*, std::size_t, std::size_t)> dmparr{"PDVARVWS", "DMPARR"};

constexpr std::size_t kTextObjectWrites = 512;
using pdsql::width::kName;
using pdsql::width::kPlace;
// 16410 is not limited to names: a negative text length in gdwrre uses it, and gdpwmo falls back
// on it when the name look-up fails without a code of its own.
constexpr int kRefusedName = 16410, kRefusedPosition = 16411, kRefusedText = 16412, kRefusedKind = 16420;
// Eight characters with their padding, because the writers are told a length of 8 for this text.
constexpr char kStore[] = "B       ";

// The result is the address of a single member of the shared areas, so all writers here pass the
// same error area and not one of their own.
void* dmcerr() { return &pdsql::areas().dmcerr; }

// A name that the check refuses: 16410 with the check's code and the name.
bool name_passes(const char* name, int len, int* ier) {
    // The length is passed twice, by address as an argument and by value as the trailing text
    // length. A return of 0 means accepted; of the three results only code goes into the message.
    int cls = 0, sig = 0, code = 0;
    if (crktst(name, &len, &cls, &sig, &code, std::size_t(len)) == 0) return true;
    *ier = host::post_error(kRefusedName, {std::string_view(name, std::size_t(len))}, {code});
    return false;
}

// Which columns a writer tests, and how.
enum class Columns { kNamesAndTexts, kNamesOnly };

// Every column whose name does not begin with "$": its name, then (when asked) its text, which a
// refusal reports as 16412 with the check's code.
bool columns_pass(int nmas, int nobj, const char* names, const char* texts, Columns what, int* ier) {
    // Master columns come first and object columns follow in the same arrays: with nmas 2 and nobj
    // 3, k = 2 is the first object column. The sum is made in long long so that two large counts
    // cannot overflow an int.
    for (long long k = 0; k < (long long)nmas + nobj; ++k) {
        const char* name = names + std::size_t(k) * kName;
        // The skip applies to kNamesAndTexts alone, and it passes over the text as well as the
        // name. Under kNamesOnly a name beginning with "$" is tested like the others.
        if (what == Columns::kNamesAndTexts && name[0] == '$') continue;
        // The first refusal ends the check, so one call reports one column and those behind it
        // remain untested.
        if (!name_passes(name, int(kName), ier)) return false;
        if (what == Columns::kNamesOnly) continue;
        int code = 0;
        if (host::text_refused(texts + std::size_t(k) * kTextObjectWrites, int(kTextObjectWrites),
                               &code)) {
            *ier = host::post_error(kRefusedText, {}, {code});
            return false;
        }
    }
    return true;
}

bool tables_pass(const char* master, const char* object, int* ier) {
    // The master name is tested first, so it is the one reported when both would be refused.
    return name_passes(master, int(kName), ier) && name_passes(object, int(kName), ier);
}

// The object kind of an external element by its host type and form; blank for any other.
const char* object_kind(int type, int form) {
    // Each result is exactly 8 characters, the length that gdwpex gives for it. For type 78 the
    // form decides: 4 gives NCM_TOOL, 1, 2 or 8 gives NCL_TOOL, and a form such as 3 falls through
    // to blanks.
    if (type == 94) return "SYMBOL  ";
    if (type == 79) return "SECTION ";
    if (type == 78 && form == 4) return "NCM_TOOL";
    if (type == 78 && (form == 1 || form == 2 || form == 8)) return "NCL_TOOL";
    if (type == 0 && (form == 36 || form == 37)) return "DETAIL  ";
    return "        ";
}

void trace_place(const Frame& f, const char* place) {
    // The place is traced only from level 4 up. The 17 in the call below is the length of the
    // label text and must change with it.
    if (f.level() < 4) return;
    const int len = int(kPlace);
    dmtwch(&len, place, "REPOSITORY(1:263)", kPlace, 17);
}


// ---- the model write a query panel described
constexpr int kNoDescription = 16554, kNoWorkTable = 16510, kSectionsNotFound = 16568;
// These are the capacities told to the splitting routine in gdpwmo, and they also size the arrays
// and work tables that it fills. Both uses have to stay equal.
constexpr int kSections = 2, kEntries = 100, kLine = 80;

// A host work table of kEntries records, given back when the call ends.
class WorkTable {
  public:
    explicit WorkTable(std::size_t record) : record_(record) {}
    // The release code is kept in a local so that it cannot replace the error being reported. A
    // table that was never made has handle 0 and is left alone.
    ~WorkTable() {
        if (handle_ == 0) return;
        int e = 0;
        detes(&handle_, &e);
    }
    // Copying is ruled out because both objects would give back the same handle.
    WorkTable(const WorkTable&) = delete;
    WorkTable& operator=(const WorkTable&) = delete;
    bool make() {
        // The record size is passed negated: records of 512 characters are asked for as -512, with
        // 100 as the count.
        const int kind = -int(record_), count = kEntries;
        int index = 0, e = 0;
        // A return code, an error value or a missing data address each count as failure. If the
        // host had already set a handle by then, the destructor still gives it back.
        if (altes(host::table_anchor(), &kind, &count, &index, &handle_, &e) || e != 0 || !host::table_data(handle_))
            return false;
        data_ = static_cast<char*>(host::table_data(handle_));
        return true;
    }
    char* data() const { return data_; }
    // This is the full size of the table, told to the routine that fills it: 512 characters times
    // 100 records make 51200.
    std::size_t bytes() const { return record_ * kEntries; }

  private:
    std::size_t record_;
    int handle_ = 0;
    char* data_ = nullptr;
};

// The trace of the preparation, which has no routine bracket.
class Preparation {
  public:
    // The constructor opens the trace, but there is no destructor to close it. Each return path
    // after this point has to go through ok or fail, once.
    Preparation(int* ier) : ier_(ier) { dmktin("%GDPWMO", " ", 7, 1); }
    int ok() const {
        dmktou("%GDPWMO", " ", 7, 1);
        return 0;
    }
    // Without a code, ier keeps what the failing routine put there. The code has to be stored
    // before the trace call, which reads it through ier_.
    int fail(int code = 0) const {
        if (code != 0) *ier_ = code;
        dmkter("%GDPWMO", " ERROR ", ier_, 7, 7);
        return 1;
    }

  private:
    int* ier_;
};

}  // namespace

extern "C" {

// The trailing text lengths have no names because they are not looked at. The caller's fields must
// have the fixed widths used below: kName for each column name, 512 for each text, 8 for the owner
// and kPlace for the place.
int gdwpmo(const int* model, const int* nmas, const int* nobj, const char* names, const char* texts,
           const char* owner, const char* master, const char* object, const char* place, int* flags, char* coid,
           char* compid, int* ier, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
           std::size_t, std::size_t) {
    static Block b = host::dmtrace::block("GDWPMO");
    Frame f(b, ier, Frame::kBracketAndTrace, host::Bracket::kNameAtExit);
    if (giuchg(model, ier)) return f.fail();
    // The owner is tested before it is made the environment. That switch comes before the table
    // and column tests, so a refusal there leaves the new environment current.
    if (!name_passes(owner, 8, ier) || gdienv(owner, ier, 8) || !tables_pass(master, object, ier) ||
        !columns_pass(*nmas, *nobj, names, texts, Columns::kNamesAndTexts, ier))
        return f.fail();
    trace_place(f, place);
    if (dmggwm_(model, nmas, nobj, names, texts, owner, master, object, kStore, place, flags, coid,
                compid, dmcerr(), ier, kName, kTextObjectWrites, 8, kName, kName, 8, kPlace, 8, 8))
        return f.fail();
    return f.ok();
}

int gdpwmo(const char* table_arg, const int* capacity, char* master, char* object, int* nbmst, int* nbobj,
           char* values, char* place, int* ier, std::size_t table_len, std::size_t master_len, std::size_t object_len,
           std::size_t values_len, std::size_t place_len) {
    const Preparation p(ier);
    *ier = 0;
    // The outputs are blanked and the counts set to 0 before anything can fail, so an early return
    // does not leave old contents in them. The shorter copies further down also rely on this
    // padding.
    std::memset(master, ' ', master_len);
    std::memset(object, ' ', object_len);
    std::memset(place, ' ', place_len);
    *nbmst = *nbobj = 0;
    char table[kName];
    // The table name is brought to exactly kName characters, blank-filled and without a
    // terminator, because it is later compared with the section names over that full width.
    std::memset(table, ' ', kName);
    std::memcpy(table, table_arg, std::min(table_len, kName));

    char owner[8];
    {
        const int read = -1;
        int length = -1;
        std::memset(owner, ' ', sizeof owner);
        // The owner is optional: when the look-up fails, its error is cleared and the current
        // environment stays as it is. An owner that is found but cannot be made current does end
        // the call.
        if (dmstok(&read, "C_BATCH%", "%CURRENT_OWNER", &length, owner, ier, 8, 14, sizeof owner) == 0) {
            if (gdienv(owner, ier, sizeof owner)) return p.fail();
        } else {
            *ier = 0;
        }
    }

    // The stored description of the write.
    const auto no_description = [&] {
        // The identifier is padded to 80 characters for the message. fail is then called without a
        // code, so that the one just posted stays in ier.
        std::string text = "INTERNAL IDENTIFIER FOR WRITE";
        text.resize(80, ' ');
        *ier = host::post_error(kNoDescription, {text});
        return p.fail();
    };
    const int kind = 6;
    char name[100];
    const std::string blank(30, ' ');
    if (dqfcii(&kind, blank.data(), name, ier, blank.size(), sizeof name)) {
        // A missing list is reported as a missing description, 16554; other failures keep the code
        // of the routine.
        if (*ier == host::panel::kNoList) return no_description();
        return p.fail();
    }
    const int mode = 0;
    const void* base = host::table_anchor();
    int index = 0, length = 0, status = 0;
    char handle[16];
    if (dmqbre(&mode, name, base, &index, &length, handle, &status, ier, sizeof name, sizeof handle)) return p.fail();
    // Ten units of length count as one line, and two lines are taken off. A length of 70 gives 5
    // lines, while 29 gives 0 and is treated as no description.
    if (status != 0 || length / 10 - 2 <= 0) return no_description();

    WorkTable first(4), value_names(kName), second(4), texts(kTextObjectWrites);
    // The || stops at the first table that cannot be made, and the destructors give back those
    // made before it.
    if (!first.make() || !value_names.make() || !second.make() || !texts.make()) return p.fail(kNoWorkTable);
    const int lines = std::max(length / 10 - 2, 0), width = kLine, ccap = kSections,
              vcap = kEntries, vwidth = int(kTextObjectWrites);
    // The index counts units of 8 bytes from the table anchor, and the lines begin behind a header
    // that is skipped here.
    const char* text = host::table_at<const char>(base, index, 8) + host::panel::kTextHeader;
    char names[kSections][kName];
    int per[kSections] = {}, sections = 0, total = 0;
    char work[8];
    // The routine splits the lines into named sections: a name and a value count for each section,
    // and one common run of values in texts. The sizes passed at the end are the real sizes of the
    // receiving areas.
    if (dbcmaq(&lines, &width, text, &ccap, &vcap, &vwidth, &sections, &total, &names[0][0], per, first.data(),
               value_names.data(), second.data(), texts.data(), work, ier, sizeof names, first.bytes(),
               value_names.bytes(), second.bytes(), texts.bytes()))
        return p.fail();
    // The counts reported are cut to the capacities, because they bound the loops over names and
    // per and the reads from texts.
    sections = std::min(sections, kSections);
    total = std::min(total, kEntries);

    char current[8], qualified[27], env[8], master_name[kName];
    // Three steps lead to the master table: the current name, its qualified form, and that form
    // split into environment and table. The table part is compared with the section names below.
    if (dmcqow(current, ier, sizeof current) || dmbqms(current, qualified, ier, sizeof current, sizeof qualified))
        return p.fail();
    int err = 0;
    // When the split fails without setting err, 16410 stands in, so the caller does not get a
    // failure with code 0.
    if (dbc2ex(qualified, env, master_name, &err, sizeof qualified, sizeof env, sizeof master_name)) {
        dberab();
        return p.fail(err != 0 ? err : kRefusedName);
    }
    // One section names the table, the other the master table, in either order.
    int object_at = -1, master_at = -1;
    // With the master table in section 0 and the wanted table in section 1, object_at becomes 1
    // and master_at 0. Two different sections are required, so a description with a single one
    // ends with 16568.
    for (int i = 0; i < sections; ++i)
        for (int j = 0; j < sections; ++j)
            if (i != j && std::memcmp(names[i], table, kName) == 0 && std::memcmp(names[j], master_name, kName) == 0)
                object_at = i, master_at = j;
    if (object_at < 0) return p.fail(kSectionsNotFound);

    std::memcpy(master, master_name, std::min(master_len, kName));
    std::memcpy(object, table, std::min(object_len, kName));
    *nbmst = per[master_at];
    *nbobj = per[object_at];
    // The values of a section follow those of the sections before it.
    const auto first_of = [&](int section) { return section == 0 ? 0 : per[0]; };
    // Room is counted in whole values and is the smaller of what the caller states and what the
    // buffer holds: a capacity of 10 with 3072 characters gives 6. The counts already returned are
    // not lowered to it.
    const std::size_t room =
        std::min<std::size_t>(std::size_t(std::max(*capacity, 0)), values_len / kTextObjectWrites);
    std::size_t written = 0;
    // Master values are delivered first, whichever order the description has. With counts 3 and 2
    // and the master in section 1, values 3 and 4 are copied before 0, 1 and 2.
    for (const int section : {master_at, object_at}) {
        for (int k = 0; k < per[section]; ++k) {
            if (written == room) return p.ok();
            const int at = first_of(section) + k;
            // The section counts may add up to more than the values held, so nothing at or past
            // total is read.
            if (at >= total) break;
            std::memcpy(values + written * kTextObjectWrites,
                        texts.data() + std::size_t(at) * kTextObjectWrites, kTextObjectWrites);
            ++written;
        }
    }

    // The storage place of the model's data.
    const int global = 2;
    char pool_name[50], value[1024];
    // The variable name is blank-filled to its full 50 characters, since the routine is told that
    // length and no terminator is written.
    std::memset(pool_name, ' ', sizeof pool_name);
    std::memcpy(pool_name, "0 $REPOSITORY", 13);
    std::memset(value, ' ', sizeof value);
    if (dmparr(&global, pool_name, value, ier, sizeof pool_name, sizeof value) == 0) {
        // Only the value's own characters: what the field holds behind them is not the place.
        const int n = std::clamp<int>(std::int16_t(host::load_be16(value)), 0, int(sizeof value) - 2);
        // The value starts with a 2-byte length, high byte first. The copy is limited by that
        // length, by kPlace and by the caller's field, and the rest of place keeps the blanks set
        // at the start.
        std::memcpy(place, value + 2, std::min({place_len, kPlace, std::size_t(n)}));
    } else {
        *ier = 0;
        // A failed look-up is not an error here: ier was cleared, and this fixed place is
        // returned, cut if the caller's field is shorter than its 7 characters.
        std::memcpy(place, "LF00001", std::min<std::size_t>(place_len, 7));
    }
    return p.ok();
}

int gdwppr(const int* nmas, const int* nobj, const char* names, const char* texts, const char* owner,
           const char* master, const char* object, int* flags, char* coid, char* compid, int* ier, std::size_t,
           std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t) {
    static Block b = host::dmtrace::block("GDWPPR");
    Frame f(b, ier, Frame::kBracketAndTrace, host::Bracket::kNameAtExit);
    // The checks run in the same order as in gdwpmo, but there is neither a model to select nor a
    // storage place to pass on.
    if (!name_passes(owner, 8, ier) || gdienv(owner, ier, 8) || !tables_pass(master, object, ier) ||
        !columns_pass(*nmas, *nobj, names, texts, Columns::kNamesAndTexts, ier))
        return f.fail();
    if (dmggwz_(nmas, nobj, names, texts, owner, master, object, flags, coid, compid, dmcerr(), ier,
                kName, kTextObjectWrites, 8, kName, kName, 8, 8))
        return f.fail();
    return f.ok();
}

int gdwpdo(const int* nmas, const int* nobj, const char* names, const char* texts, const char* owner,
           const char* master, const char* object, const char* place, int* flags, char* coid, char* compid, int* ier,
           std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t) {
    static Block b = host::dmtrace::block("GDWPDO");
    Frame f(b, ier, Frame::kBracketAndTrace, host::Bracket::kNameAtExit);
    // A document's texts are not tested: only its names.
    if (!name_passes(owner, 8, ier) || !tables_pass(master, object, ier) ||
        !columns_pass(*nmas, *nobj, names, texts, Columns::kNamesOnly, ier) || gdienv(owner, ier, 8))
        return f.fail();
    trace_place(f, place);
    // By now all names have passed and the environment has been switched. gdienv stands last in
    // the condition above, so a refused name leaves the environment untouched.
    if (dmggwc_(nmas, nobj, names, texts, owner, master, object, kStore, place, flags, coid, compid,
                dmcerr(), ier, kName, kTextObjectWrites, 8, kName, kName, 8, kPlace, 8, 8))
        return f.fail();
    return f.ok();
}

int gdwpex(const int* model, const int* element, const int* nmas, const int* nobj, const char* names,
           const char* texts, const char* owner, const char* master, const char* object, const char* place,
           int* flags, char* coid, char* compid, int* ier, std::size_t, std::size_t, std::size_t, std::size_t,
           std::size_t, std::size_t, std::size_t, std::size_t) {
    static Block b = host::dmtrace::block("GDWPEX");
    Frame f(b, ier, Frame::kBracketAndTrace, host::Bracket::kNameAtExit);
    char work[kPlace];
    host::pad(work, sizeof work);
    // This loop differs from columns_pass: columns beginning with "$" are tested too, and a
    // refused text is reported as 16411 with its position counted from 1. With nmas 2, a bad text
    // in the first object column is reported as 3.
    for (long long k = 0; k < (long long)*nmas + *nobj; ++k) {
        if (!name_passes(names + std::size_t(k) * kName, int(kName), ier)) return f.fail();
        int code = 0;
        if (host::text_refused(texts + std::size_t(k) * kTextObjectWrites, int(kTextObjectWrites),
                               &code))
            return f.fail(host::post_error(kRefusedPosition, {}, {int(k + 1)}));
    }
    if (!name_passes(owner, 8, ier) || !tables_pass(master, object, ier)) return f.fail();
    // A storage place the check refuses does not stop the write.
    int code = 0;
    // The check's code is received but not passed on, and ier is not set from it.
    if (host::text_refused(place, int(kPlace), &code)) guerjo();
    // The model and the environment are switched only after all names and texts have passed, so a
    // refusal above changes neither.
    if (giuchg(model, ier) || gdienv(owner, ier, 8)) return f.fail();
    std::memcpy(work, place, kPlace);
    if (dmggwd_(model, element, nmas, nobj, names, texts, owner, master, object, kStore, work,
                flags, coid, compid, dmcerr(), ier, kName, kTextObjectWrites, 8, kName, kName, 8,
                kPlace, 8, 8))
        return f.fail();
    int ref = 0, type = 0, form = 0, fourth = 0;
    // The element's type and form are needed only for the entry made below, so they are fetched
    // after the write call has succeeded. A failure here is therefore reported after that call.
    if (giucnv(element, &ref, &type, &form, &fourth, ier)) return f.fail();
    char id[16], text[80], blank44[44];
    host::pad(id, sizeof id);
    host::pad(text, sizeof text);
    host::pad(blank44, sizeof blank44);
    int len = 0;
    lecide(&ref, &len, id, sizeof id);
    // The reported length is held between 0 and 16, the size of id, before it is used. The rest of
    // the 80-character text keeps its padding.
    std::memcpy(text, id, std::size_t(std::clamp(len, 0, 16)));
    // Elements that object_kind does not know are passed on with a blank kind. The lengths at the
    // end follow the order of the seven texts.
    dmstob(object_kind(type, form), owner, object, blank44, text, coid, compid, 8, 8, kName, 44, 80, 8, 8);
    return f.ok();
}

int gdwrre(const char* env, const char* table, const char* coid, const char* compid, const char* env2,
           const char* table2, const char* coid2, const char* compid2, const char* kind, const int* text_len,
           const char* text, const char* f1, const char* f2, const char* f3, int* ier, std::size_t, std::size_t,
           std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
           std::size_t text_size, std::size_t, std::size_t, std::size_t) {
    static Block b = host::dmtrace::block("GDWRRE");
    Frame f(b, ier, Frame::kBracketAndTrace, host::Bracket::kNameAtExit);
    char body[256];
    host::pad(body, sizeof body);
    const std::string_view given(text, text_size);
    // A length of 0 or an all-blank text leaves body as padded. The test for a negative length is
    // made only when there is text to take.
    if (*text_len != 0 && !host::rtrim(given).empty()) {
        if (*text_len < 0) return f.fail(host::post_error(kRefusedName, {"LEN USER"}));
        // What follows the 2-byte length holds 254 characters: a longer length is cut to them.
        const std::size_t n = std::min<std::size_t>({given.size(), std::size_t(*text_len), 254});
        // The length goes in front, high byte first. A text of 300 with length 300 is cut to 254
        // and stored as 0 and 254; an 80-character field with length 100 gives 80.
        body[0] = char(n >> 8);
        body[1] = char(n & 0xff);
        std::memcpy(body + 2, text, n);
    }
    const std::string_view k(kind, 8);
    // The first three kinds are refused in any case, VLKASS only when no positive text length
    // comes with it. The comparison covers 8 characters, so kind must arrive blank-padded to that
    // width.
    if (k == "VLKMD   " || k == "VLKDD   " || k == "VLKPM   " || (k == "VLKASS  " && *text_len <= 0))
        return f.fail(host::post_error(kRefusedKind, {k}));
    // Only the first environment is made current; env2 is handed to the relation writer as a plain
    // argument.
    if (gdienv(env, ier, 8)) return f.fail();
    if (dmwrre(env, table, coid, compid, env2, table2, coid2, compid2, kind, body, f1, f2, f3, dmcerr(), ier, 8, 18,
               8, 8, 8, 18, 8, 8, 8, sizeof body, 8, 8, 8))
        return f.fail();
    return f.ok();
}

int gdwprt(int* ier) {
    static Block b = host::dmtrace::block("GDWPRT");
    Frame f(b, ier, Frame::kBracketAndTrace, host::Bracket::kNameAtExit);
    return dmgwz_(dmcerr(), ier) ? f.fail() : f.ok();
}

}  // extern "C"

namespace {

// The body that both document entries share; only the second passes the last record's length.
int document(bool second, const int* records, const int* length, const int* last, void* data, int* ier) {
    static Block b = host::dmtrace::block("GDWDOC");
    Frame f(b, ier, Frame::kBracketAndTrace, host::Bracket::kNameAtExit);
    // last reaches the object layer only through DMGWDO2. The first entry passes null for it, and
    // the DMGWDO branch does not use it. Both entries are traced under the one name GDWDOC.
    const int r = second ? dmgwdo2_(records, length, last, data, nullptr, ier) : dmgwdo_(records, length, data, nullptr, ier);
    return r ? f.fail() : f.ok();
}

}  // namespace

extern "C" {

int gdwdoc(const int* records, const int* length, void* data, const void* unused, int* ier) {
    (void)unused;
    return document(false, records, length, nullptr, data, ier);
}

int gdwdoc2(const int* records, const int* length, const int* last, void* data, const void* unused, int* ier) {
    (void)unused;
    return document(true, records, length, last, data, ier);
}

}  // extern "C"
