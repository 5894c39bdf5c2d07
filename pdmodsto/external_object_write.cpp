// An external object of the current model (a detail, a symbol, a section or an NC tool) stored as
// an entry of the library "DATABASE", with its descriptor and database rows, after the object API
// prepared the write of a detail request; a detail's external elements are written before it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/dmhost.h"
#include "host/dmhost/code_pages.h"
#include "host/dmhost/detail_queries.h"
#include "host/dmhost/data_formats.h"
#include "host/dmhost/library_writes.h"
#include "host/dmhost/model_saving.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/globals/globals.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/mmsession/session_roll.h"
#include "host/model/axis_systems.h"
#include "host/model/layout.h"
#include "host/model/model.h"
#include "host/model/model_blocks.h"
#include "host/model/routines.h"
#include "host/strings/strings.h"
#include "pdmodsto/bindings.h"
#include "pdmodsto/detail_area.h"
#include "pdmodsto/entry.h"
#include "pdmodsto/entry_descriptors.h"
#include "pdmodsto/model_storage.h"
#include "pdmodsto/pdmodsto.h"
#include "pdsqlcor/areas.h"
#include "host/dbdriver/dbca.h"

namespace {

namespace hm = host::model;
namespace da = pdmodsto::detail_area;

constexpr int kNotADetailWrite = 16130, kWrongKind = 27, kBadText = 16410, kNoLibraryBlock = 16178;
constexpr int kKeepLibraryError = 110, kNoProjectExternalObjectWrite = 16602, kListFull = 16182, kSomeUnwritten = 16186;
constexpr int kStateThree = 16643, kStateZero = 16644;
// A list entry is 16 characters of identifier and 4 bytes of code, which makes 20. kLibraryField
// is the 48-character field dmlwdm is given, wider than the 44 characters of a library name.
constexpr std::size_t kListEntry = 20, kLibraryField = 48;
// The object table of a detail request: the catalogue table its descriptor and dates name.
constexpr const char* kObjectTable = "VELKA_DETAIL      ";
constexpr std::size_t kLibrary = 44, kNameExternalObjectWrite = 16, kItem = 8, kQualifiedExternalObjectWrite = 27, kTableExternalObjectWrite = 18, kEnvExternalObjectWrite = 8;

const host::Bound<int(const char*, const char*, const char*, const char*, char*, char*, char*, char*, void*, int*,
                      std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
                      std::size_t)>
    dmbdat{"PDQRYOBJ", "DMBDAT"};

// A name the host's string test refuses: 16410 with its code and the text.
bool refused_text(const char* text, std::size_t len, int* ier) {
    const int n = int(len);
    int cls = 0, sig = 0, code = 0;
    // A text is accepted only when crktst returns 0 and leaves code at 0; a nonzero return with
    // code 0 is refused as well.
    if (crktst(text, &n, &cls, &sig, &code, len) == 0 && code == 0) return false;
    *ier = host::post_error(kBadText, {host::rtrim({text, len})}, {code});
    return true;
}

// The environment part of a qualified table name (before its first "."), at most 8 characters.
bool environment_of(const char* qualified, char* env, int* ier) {
    const int len = int(kQualifiedExternalObjectWrite), plen = 1;
    char before[kQualifiedExternalObjectWrite], after[kQualifiedExternalObjectWrite];
    int blen = int(kQualifiedExternalObjectWrite), alen = int(kQualifiedExternalObjectWrite), found = 0, code = 0;
    // The split must give 1 to 8 characters before the point: "PROJ.VELKA_DETAIL" yields "PROJ"
    // with blen 4, while a name without a point, one that begins with it, or a part of 9
    // characters is refused.
    if (crksrc(qualified, &len, ".", &plen, before, &blen, after, &alen, &found, &code, kQualifiedExternalObjectWrite, 1, kQualifiedExternalObjectWrite,
               kQualifiedExternalObjectWrite) ||
        code != 0 || !found || blen < 1 || blen > int(kEnvExternalObjectWrite)) {
        *ier = host::post_error(kBadText, {std::string_view(qualified, kQualifiedExternalObjectWrite)}, {code});
        return true;
    }
    host::copy_out({before, std::size_t(blen)}, env, kEnvExternalObjectWrite);
    return false;
}

// The last modification of the stored object, as the host's library writer reads it from the
// work area "COMCLAST": 6 characters of date and 8 of time, blank when there is no row.
bool put_last_modification(const char* env, const char* coid, const char* compid, void* dbca, int level, int* ier) {
    char cdate[6], ctime[8], stamp[14];
    std::memset(stamp, ' ', sizeof stamp);
    int own = 0;
    // No row leaves the value blank: its outcome is not the write's.
    dmbdat(env, "VELKA_DETAIL      ", coid, compid, cdate, ctime, stamp, stamp + 6, dbca, &own, kEnvExternalObjectWrite, kTableExternalObjectWrite, 8, 8, 6,
           8, 6, 8);
    guerjo();
    // Position 6 is the first character of the time. A blank there becomes '0', so a time that
    // starts with " 9" is written as "09". A stamp still all blank, as when there is no row, gets
    // that one '0' too.
    if (stamp[6] == ' ') stamp[6] = '0';
    if (level >= 4) std::printf("       C_LASTMOD =>%.14s<= ECRITURE PAR GIAWRI\n", stamp);
    const int len = int(sizeof stamp);
    int e = 0;
    if (giawri("COMCLAST", &len, stamp, &e, 8) == 0) return false;
    // An area left by an earlier write is expected: it is deleted and written anew with this
    // object's stamp. Any other error ends the write.
    if (e != host::err::kAreaExists) return *ier = e, true;
    guerjo();
    if (giadel("COMCLAST", ier, 8) || giawri("COMCLAST", &len, stamp, ier, 8)) return true;
    return false;
}

// The list of a detail's external elements that were not written: 20-character entries, the
// element's identifier and the 4 bytes of the code it was refused with.
struct Unwritten {
    // The buffer and the count are the caller's, so entries added by dmlwed stay visible after a
    // failing return. The capacity is in bytes: 100 hold five entries.
    char* buffer;
    int capacity;
    int* count;
};

// The file write of a detail (mode 1, with its external elements, through the detail writer) or
// of another external object of a kind (mode 0, through the element writer).
int file_write(int mode, int kind, const char* library, const char* name, const int* elem, RollRoutine* roll_in,
               RollRoutine* roll_out, const int* write_flag, const char* coid, const char* compid, const int* value3,
               const int* value4, const int* word2, const char* item, const Unwritten* list, void* dbca, int* ier,
               std::size_t library_len, std::size_t name_len, std::size_t coid_len, std::size_t compid_len,
               std::size_t item_len) {
    // The order is fixed: a detail's external elements, the descriptor, the database rows, then
    // the library entry. A step that fails returns 1 with its code in ier and keeps the later
    // steps from running.
    static host::dmtrace::Block fd = host::dmtrace::block("DMGWFD"), fx = host::dmtrace::block("DMGWFX");
    const pdmodsto::Entry t(mode ? fd : fx, "DMGWEX");
    *ier = 0;
    char lib[kLibrary], entry[kNameExternalObjectWrite], desc[kItem], id[8], comp[8];
    host::copy_out({library, std::min(library_len, kLibrary)}, lib, kLibrary);
    host::copy_out({name, std::min(name_len, kNameExternalObjectWrite)}, entry, kNameExternalObjectWrite);
    host::copy_out({item, std::min(item_len, kItem)}, desc, kItem);
    host::copy_out({coid, std::min<std::size_t>(coid_len, 8)}, id, 8);
    host::copy_out({compid, std::min<std::size_t>(compid_len, 8)}, comp, 8);
    const char format = mode ? '1' : pdmod::kind_of(kind, 0, 0).format;
    if (refused_text(lib, kLibrary, ier) || refused_text(entry, kNameExternalObjectWrite, ier) || refused_text(desc, kItem, ier))
        return t.exit(1, ier);
    // An element that carries a library block is an entry of a library already: a detail as
    // much as another object.
    {
        int at = 0, size = 0;
        const int library_block = kLibraryBlock;
        // adres1 answers 1 when the element has the block. Code 16178 is posted here for a block
        // that is present, and in dmlwed for one that is absent.
        if (adres1(elem, &library_block, &at, &size) == 1) {
            const int family = -1, number = 11;
            lbmsgs(&family, &number);
            *ier = host::post_error(kNoLibraryBlock, {std::string_view(entry, kNameExternalObjectWrite)});
            return t.exit(1, ier);
        }
    }
    // A detail's external elements go first: one not written leaves the detail unwritten.
    if (mode && dmlwed(elem, desc, value3, list->buffer, &list->capacity, list->count, dbca, ier, kItem,
                       std::size_t(std::max(list->capacity, 0))))
        return t.exit(1, ier);
    if (dmgwdd(elem, id, comp, word2, desc, &format, dbca, ier, 8, 8, kItem, 1)) return t.exit(1, ier);
    {
        // A detail's rows change the long-field context of a project's object: it is set back.
        int project = 0;
        // project stays 0 for an object other than a detail, and for an owner the query answers
        // with 16602; the long-field context is then neither read nor restored.
        if (mode) {
            char owner[kEnvExternalObjectWrite];
            if (dmcqow(owner, ier, kEnvExternalObjectWrite)) return t.exit(1, ier);
            if (pdmod::gpiqpt(owner, &project, ier, kEnvExternalObjectWrite)) {
                if (*ier != kNoProjectExternalObjectWrite) return t.exit(1, ier);
                guerjo();
                *ier = 0;
                project = 0;
            }
        }
        static pdmod::LongField context;
        if (project != 0 && context.read(ier)) return t.exit(1, ier);
        // Set back whatever the rows' outcome; their failure is the one reported.
        const bool rows_failed = dmgwxd(elem, id, comp, value3, value4, desc, dbca, ier, 8, 8, kItem) != 0;
        // When the rows have failed, the restore's own error goes to a local, so ier still holds
        // theirs. A failed restore is reported only after rows that went well.
        if (project != 0) {
            int own = 0;
            if (context.restore(rows_failed ? &own : ier) && !rows_failed) return t.exit(1, ier);
        }
        if (rows_failed) return t.exit(1, ier);
    }
    int descriptors = 0, handle = 0;
    // dmd158 runs only in mode 0, so a detail keeps descriptors at 0 and skips the date step at
    // the end.
    if (!mode && dmd158(elem, &descriptors, &handle, ier)) return t.exit(1, ier);
    // A return from here on has to pass through freed, which releases the handle if one was given.
    // Its outcome is dropped so that the write's own stays in ier.
    const auto freed = [&] {
        if (handle) {
            int own = 0;
            giares(&handle, &own);
        }
    };
    // With a write flag of 0 the descriptor and the rows are written but no library entry, and the
    // result is still 0.
    if (*write_flag != 0) {
        int page = 0, fl = 0, order = 0, differ = 0, spage = 0, sfloat = 0, sorder = 0;
        const int writing = 2;
        if (orcptr(&writing, &page, &fl, &order, &differ, &spage, &sfloat, &sorder, ier)) return freed(), t.exit(1, ier);
        const int codes[6] = {spage, sfloat, sorder, page, fl, order};
        const char on = char(differ ? 1 : 0);
        inicom2(&on, codes);
        char env[kEnvExternalObjectWrite];
        // The environment comes from the table that external_write gave to da::set_target. The
        // stamp has to be in COMCLAST before lbwdet or lbwelt runs.
        if (environment_of(da::table(), env, ier) || put_last_modification(env, id, comp, dbca, t.level(), ier))
            return freed(), t.exit(1, ier);
        const std::span<const char> catalogue = host::dm::lbbcat();
        int written = mode ? lbwdet(catalogue.data(), lib, entry, elem, &dmlwfd, roll_in, roll_out, ier,
                                    catalogue.size(), kLibrary, kNameExternalObjectWrite)
                           : lbwelt(catalogue.data(), lib, entry, elem, &dmlwfa, ier, catalogue.size(), kLibrary,
                                    kNameExternalObjectWrite);
        // An error left in the detail area during the write counts even when the library writer
        // returned 0. The first four bytes of the caller's error pair are then filled from the
        // area as well.
        if (const int code = da::take_error()) {
            written = 1;
            *ier = code;
            std::memcpy(dbca, da::at(17), 4);
        }
        if (written) return freed(), t.exit(1, ier);
        if (descriptors > 0) {
            // The date of the write joins the element's descriptor data.
            char stamp[16];
            // Two words of 8 bytes hold the 14 characters and two trailing blanks. The outcome of
            // giarea is not tested, so the stamp is blanked first and the write goes on with
            // whatever it then holds.
            std::memset(stamp, ' ', sizeof stamp);
            const int len = 14, at = 0, words = 2, kind158 = kPropertyBlock;
            int own = 0;
            giarea("COMCLAST", &len, &at, stamp, &own, 8);
            if (ajodat(elem, &kind158, &words, stamp, ier)) return freed(), t.exit(1, ier);
        }
    }
    *ier = 0;
    freed();
    return t.exit(0, ier);
}

}  // namespace

extern "C" {

// Walks a detail's external elements and has dmlwdm write each one. A refused element is listed
// and the walk goes on, so one call can report several refusals, and it ends with 1 and code
// 16186. Other errors, a full list among them, stop the walk with their own code. Entries already
// in the list stay, and new ones follow them.
int dmlwed(const int* detail, const char* item, const int* value3, char* list, const int* capacity, int* count,
           void* dbca, int* ier, std::size_t item_len, std::size_t list_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMLWED");
    const pdstream::Traced t(block);
    *ier = 0;
    // The list holds what the buffer holds, and a count below 0 counts nothing yet.
    const int room = int(std::min<std::size_t>(std::size_t(std::max(*capacity, 0)), list_len));
    if (*count < 0) *count = 0;
    int handle = 0, n = 0;
    if (dmgexd(detail, &handle, &n, ier)) return t.exit(1, ier);
    const auto done = [&](int r) {
        if (handle) {
            int own = 0;
            gusend(&handle, &own);
        }
        return t.exit(r, ier);
    };
    char desc[kItem];
    host::copy_out({item, std::min(item_len, kItem)}, desc, kItem);
    int stored = 0;
    for (int i = 1; i <= n; ++i) {
        int elem = 0;
        if (host::read_handle(handle, i, &elem, ier)) return done(1);
        char ident[kNameExternalObjectWrite];
        std::memset(ident, ' ', kNameExternalObjectWrite);
        int ilen = 0;
        lecide(&elem, &ilen, ident, kNameExternalObjectWrite);
        int at = 0, size = 0;
        const int library_block = kLibraryBlock;
        if (adres1(&elem, &library_block, &at, &size) != 1) {
            *ier = host::post_error(kNoLibraryBlock, {std::string_view(ident, kNameExternalObjectWrite)});
            return done(1);
        }
        // The block: the element's two words, then its library name.
        char head[64], lib[kLibraryField], w1[8], w2[8];
        // Blanks come first, so a block shorter than 64 bytes reads as blank past its end. The two
        // words lie at 0 and 8, and the library name at 16 to 59.
        std::memset(head, ' ', sizeof head);
        const std::span<const hm::Word> words = hm::data_words(at, size);
        std::memcpy(head, words.data(), std::min(sizeof head, words.size() * 8));
        std::memcpy(w1, head, 8);
        std::memcpy(w2, head + 8, 8);
        host::copy_out(host::trim({head + 16, kLibrary}), lib, kLibraryField);
        int type = 0, subtype = 0;
        lectyp(&elem, &type, &subtype);
        const char format = pdmod::format_code(type, subtype);
        // state becomes 1 only for an element of format '1' whose owner has a project, whose
        // stored state is 1 and whose data block is not empty. Otherwise dmlwdm gets 0, also when
        // the stored state cannot be determined.
        int state = 0;
        if (format == '1') {
            char owner[kEnvExternalObjectWrite];
            int project = 0;
            if (dmcqow(owner, ier, kEnvExternalObjectWrite)) return done(1);
            if (pdmod::gpiqpt(owner, &project, ier, kEnvExternalObjectWrite) || project == 0) {
                if (*ier != 0 && *ier != kNoProjectExternalObjectWrite) return done(1);
                guerjo();
                *ier = 0;
            } else {
                int own = 0, stored_state = 0, self = 0;
                const int own_mode = 1;
                if (giurec(&elem, &self, &own) || dmgeoc(&self, &own_mode, &stored_state, &own)) {
                    guerjo();
                } else if (stored_state == 1) {
                    int dat = 0, dsize = 0;
                    const int data_block = kDataBlock;
                    if (adres1(&elem, &data_block, &dat, &dsize) == 1 && dsize > 0) state = 1;
                }
            }
        }
        const int r = dmlwdm(ident, &state, lib, w1, w2, &elem, desc, &at, value3, &format, dbca, ier, kNameExternalObjectWrite,
                             kLibraryField, 8, 8, kItem, 1);
        if (r == 0) continue;
        // A result of 2 stops the walk, as does any refusal when the caller gave no room; ier then
        // keeps the element's own code. external_write relies on this for a detail written without
        // a list.
        if (r == 2 || *capacity == 0) return done(1);
        // The list full counts no entry more: the count stays what the list holds.
        if ((std::int64_t(*count) + 1) * std::int64_t(kListEntry) > room) {
            *ier = host::post_error(kListFull, {std::string_view(ident, kNameExternalObjectWrite)}, {*capacity});
            return done(1);
        }
        // With a room of 50 bytes, entries go to offsets 0 and 20; a third would need 60 and has
        // been refused above.
        ++*count;
        char* e = list + std::size_t(*count - 1) * kListEntry;
        std::memcpy(e, ident, kNameExternalObjectWrite);
        // The code must be copied before ier is cleared for the next element. It is stored as the
        // bytes of an int, in the machine's order.
        std::memcpy(e + kNameExternalObjectWrite, ier, 4);
        guerjo();
        *ier = 0;
        ++stored;
    }
    // The return of 1 keeps file_write from writing the detail itself; external_write turns it
    // into a return of 0 for a caller with a list.
    if (stored > 0) {
        *ier = kSomeUnwritten;
        return done(1);
    }
    *ier = 0;
    return done(0);
}

int dmgwfd(const char* library, const char* name, const int* elem, RollRoutine* roll_in, RollRoutine* roll_out,
           const int* write_flag, const char* coid, const char* compid, const int* value3, const int* value4,
           const int* word2, const char* item, char* list, const int* capacity, int* count, void* dbca, int* ier,
           std::size_t library_len, std::size_t name_len, std::size_t coid_len, std::size_t compid_len,
           std::size_t item_len, std::size_t list_len) {
    // The room is the smaller of the stated capacity and the buffer's length, and 0 for a negative
    // capacity. dmlwed measures its entries against it.
    const int room = int(std::min<std::size_t>(std::size_t(std::max(*capacity, 0)), list_len));
    const Unwritten l{list, room, count};
    return file_write(1, 1, library, name, elem, roll_in, roll_out, write_flag, coid, compid, value3, value4, word2,
                      item, &l, dbca, ier, library_len, name_len, coid_len, compid_len, item_len);
}

int dmgwfx(const int* kind, const char* library, const char* name, const int* elem, const int* write_flag,
           const char* coid, const char* compid, const int* value3, const int* value4, const int* word2,
           const char* item, void* dbca, int* ier, std::size_t library_len, std::size_t name_len,
           std::size_t coid_len, std::size_t compid_len, std::size_t item_len) {
    return file_write(0, *kind, library, name, elem, nullptr, nullptr, write_flag, coid, compid, value3, value4, word2,
                      item, nullptr, dbca, ier, library_len, name_len, coid_len, compid_len, item_len);
}

}  // extern "C"

namespace {

// The part-list attributes of a detail written: the environment of the request's qualified table
// and the object table.
bool part_list_attributes(int model, int elem, const char* coid, const char* compid, const char* qualified,
                          void* dbca, int* ier) {
    char env[kEnvExternalObjectWrite];
    if (environment_of(qualified, env, ier)) return true;
    return dmgwam(&model, &elem, coid, compid, env, "PART_LIST         ", kObjectTable, dbca, ier, 8, 8, kEnvExternalObjectWrite,
                  kTableExternalObjectWrite, kTableExternalObjectWrite) != 0;
}

// The write of a detail with its external elements (mode 1, a list given) or of an external
// object of a kind (mode 0) that the object API prepared a detail write request for.
int external_write(int mode, int kind_arg, const char* name, std::size_t name_len, const Unwritten* list, int* ier) {
    static host::dmtrace::Block fb = host::dmtrace::block("DMGWEXB"), fx = host::dmtrace::block("DMGWEX");
    const int* kind = &kind_arg;
    // Static storage keeps these fields between calls, so two runs of external_write must not
    // overlap. dmgric and dmcqow fill them again on each call, before their first use.
    static char request[8], item1[8], coid[8], compid[8], third[8], item[8], qualified[kQualifiedExternalObjectWrite], owner[8];
    static int model = 0, write_flag = 0, value3 = 0, value4 = 0, ref[3] = {0, 0, 0};
    const pdmodsto::Entry t(mode ? fb : fx, "DMGWEX");
    *ier = 0;
    // The module's own error pair: the host gives this entry none.
    pdsql::ErrorPair& ca = pdsql::areas().dmcerr;
    char given[kNameExternalObjectWrite];
    host::copy_out({name, std::min(name_len, kNameExternalObjectWrite)}, given, kNameExternalObjectWrite);
    const bool named = host::rtrim({given, kNameExternalObjectWrite}).size() > 0;
    // A name of blanks only is passed on as not given. The entry written takes its name from the
    // element's identifier further down, not from this argument.
    da::set_name({given, kNameExternalObjectWrite}, named);
    // report decides whether failed() hands the error to glberr: it is on while the request is
    // read and while the object is written, and off during the checks between and the steps after.
    // Code 110 is left out even when it is on.
    bool report = false;
    const auto failed = [&] {
        if (report && *ier != kKeepLibraryError) glberr(ier);
        int own = 0;
        envfre("DATMGT01", &own, 8);
        host::set_gmacer_name("DMGWEX");
        return t.exit(1, ier);
    };
    {
        const int first = 0, second = 7;
        if (dmlolb(&first, &second, ier)) return failed();
    }
    std::memset(qualified, ' ', sizeof qualified);
    report = true;
    if (pdmod::dmgric(&model, &write_flag, &value3, &value4, request, ref, item1, coid, compid, third, item, qualified,
                      ier, 8, 8, 8, 8, 8, 8, kQualifiedExternalObjectWrite))
        return failed();
    if (std::memcmp(request, "WRTDETAI", 8) != 0) {
        *ier = host::post_error(kNotADetailWrite, {std::string_view(request, 8)});
        return failed();
    }
    report = false;
    if (dmcqow(owner, ier, 8)) return failed();
    const char* table = kObjectTable;
    // Only an answer of 1 from dmgcvu is a failure. The loop's mode is the access letter and hides
    // the int parameter of that name inside the loop.
    for (const char* mode : {"S", "U", "D", "I"})
        if (pdmod::dmgcvu(owner, "$EXT              ", mode, ier, 8, kTableExternalObjectWrite, 1) == 1) return failed();
    if (pdmod::dmgcvu("VELKA   ", "MAP_LIB           ", "S", ier, 8, kTableExternalObjectWrite, 1) == 1 ||
        pdmod::dmgcvu(owner, table, "S", ier, 8, kTableExternalObjectWrite, 1) == 1)
        return failed();

    const std::span<char> catalogue = host::dm::lbbcat();
    host::copy_out("DATABASE", catalogue.data() + host::dm::kCatalogueLibrary, host::dm::kLibraryName);
    // This has to precede the write: file_write takes the environment for the last-modification
    // stamp from this target's table.
    da::set_target(coid, third, {qualified, kQualifiedExternalObjectWrite});

    int converted = 0, type = 0, subtype = 0, fourth = 0;
    if (giuchg(&model, ier) || giucnv(&ref[0], &converted, &type, &subtype, &fourth, ier)) return failed();
    // Only a call for a given kind is tested against the element; mode 1 goes on whatever type
    // giucnv gives.
    if (!mode && !pdmod::kind_of(*kind, type, subtype).fits) {
        int shown = 0, shown_sub = 0, own = 0;
        giuuty(&converted, &shown, &shown_sub, &own);
        *ier = host::post_error(kWrongKind, {}, {converted, type, subtype});
        return failed();
    }
    char ident[kNameExternalObjectWrite];
    std::memset(ident, ' ', kNameExternalObjectWrite);
    int ilen = 0;
    if (dmscan(&model, ier)) return failed();
    lecide(&converted, &ilen, ident, kNameExternalObjectWrite);
    const bool detail = mode || *kind == 1;
    if (!mode && *kind == 1) {
        // The project check of a detail: no current project, or none for the owner, lets it go
        // on; otherwise the element of the model that carries the stored object decides by its
        // state.
        int project = 0;
        if (pdmod::gpiqpt(owner, &project, ier, 8)) {
            if (*ier != kNoProjectExternalObjectWrite) return failed();
            guerjo();
            *ier = 0;
        } else if (project != 0) {
            char global[42];
            int carrier = 0, unused = 0, state = 0;
            const int any = 0;
            // The stored object's global identifier leads to the element of the model that carries
            // it. When none is found, carrier stays 0 and there is no state to check.
            if (pdmod::dmugid(coid, compid, owner, table, global, ier, 8, 8, 8, kTableExternalObjectWrite, sizeof global) ||
                dmgeos(&model, &converted, global, &carrier, &unused, ier, sizeof global))
                return failed();
            if (carrier != 0) {
                if (dmgeoc(&carrier, &any, &state, ier)) return failed();
                // States 3 and 0 refuse the write with 16643 and 16644, states 1 and 2 go on
                // through g3qlm, and another value passes without a further test.
                if (state == 3 || state == 0) {
                    *ier = host::post_error(state == 3 ? kStateThree : kStateZero);
                    return failed();
                }
                const int take = 3;
                if ((state == 1 || state == 2) && g3qlm(&model, &carrier, &take, ier)) return failed();
            }
        }
    }
    {
        const int release = 1;
        // After a failed dmgrop, drpobj still runs on the element. ier then holds drpobj's code if
        // it gives one, else what dmgrop set, else the database code of the error pair.
        if (pdmod::dmgrop(&release, &ca, ier)) {
            if (const int code = drpobj(&converted)) *ier = code;
            if (*ier == 0) *ier = ca.detail.dbcod;
            return failed();
        }
    }
    report = true;
    char* lib = catalogue.data() + host::dm::kCatalogueLibrary;
    if (detail) {
        da::set_named(mode || !host::interactive_session());
        // A detail written without a caller's list gets one of capacity 0: dmlwed then ends at the
        // first refused element with that element's code and writes nothing to the buffer.
        char none[kListEntry];
        int empty = 0;
        const Unwritten nothing{none, 0, &empty};
        const Unwritten* l = mode ? list : &nothing;
        if (dmgwfd(lib, ident, &converted, &rollin, &rolout, &write_flag, coid, compid, &value3, &value4, &ref[1],
                   item, l->buffer, &l->capacity, l->count, &ca, ier, kLibrary, kNameExternalObjectWrite, 8, 8, 8,
                   std::size_t(l->capacity))) {
            // Some external elements were not written: the caller's list names them and the
            // detail itself waits.
            if (mode && *ier == kSomeUnwritten) {
                // The return is 0 with ier 0 although the detail is not written, so the caller of
                // dmgwexb has to look at the count to tell this outcome from a finished write.
                guerjo();
                int own = 0;
                envfre("DATMGT01", &own, 8);
                *ier = 0;
                return t.exit(0, ier);
            }
            return failed();
        }
    } else if (dmgwfx(kind, lib, ident, &converted, &write_flag, coid, compid, &value3, &value4, &ref[1], item, &ca,
                      ier, kLibrary, kNameExternalObjectWrite, 8, 8, 8)) {
        return failed();
    }
    // Kinds 3 to 5 are the two tools and the section; a symbol, kind 2, skips this step.
    if (!mode && *kind >= 3 && *kind <= 5 &&
        dmgwax(kind, &converted, coid, owner, "PART_LIST         ", ier, 8, 8, kTableExternalObjectWrite))
        return failed();
    report = false;
    giuvdt();
    int w[4] = {0, 0, 0, 0};
    if (dmrdrp(&w[0], &w[1], &w[2], &w[3], ier)) return failed();
    // The last word from dmrdrp must be 0 for the two steps below. The part-list attributes are
    // written for kind 1 in mode 0 only, so a detail stored through dmgwexb does not get them
    // here.
    if (w[3] == 0) {
        if (dmgwvd(ident, coid, compid, &ca, ier, kNameExternalObjectWrite, 8, 8)) return failed();
        if (!mode && *kind == 1 && part_list_attributes(model, converted, coid, compid, qualified, &ca, ier))
            return failed();
    }
    int own = 0;
    envfre("DATMGT01", &own, 8);
    *ier = 0;
    return t.exit(0, ier);
}

}  // namespace

extern "C" {

int dmgwexb(char* list, const int* capacity, int* count, const char* name, int* ier, std::size_t list_len,
            std::size_t name_len) {
    // list_len is cut to the int range before it is narrowed. A capacity of 100 with a 60-byte
    // list gives 60, room for three entries, and a negative capacity ends as 0.
    const int room = std::min(*capacity, int(std::min<std::size_t>(list_len, std::size_t(INT32_MAX))));
    const Unwritten l{list, std::max(room, 0), count};
    return external_write(1, 1, name, name_len, &l, ier);
}

int dmgwex(const int* kind, const char* name, int* ier, std::size_t name_len) {
    return external_write(0, *kind, name, name_len, nullptr, ier);
}

}  // extern "C"

namespace pdmod {

// Maps a kind to its library format and tells whether an element's type and subtype fit it. Kinds
// 1 and 2 share format '1', so the format alone does not give the kind back. Callers that want
// only the format pass 0 for type and subtype and ignore fits.
Kind kind_of(int kind, int type, int subtype) {
    switch (kind) {
        case 1: return {'1', type == hm::kind::kWorkspace && subtype != hm::kind::kMasterForm};
        case 2: return {'1', type == hm::kind::kSymbol};
        case 3: return {'3', type == hm::kind::kTool && subtype == 4};
        case 4: return {'2', type == hm::kind::kSection};
        case 5: return {'4', type == hm::kind::kTool && (subtype == 1 || subtype == 2 || subtype == 8)};
        // Kind 6 lands here, as does any number out of range, and any element fits; dmguex
        // therefore tests the range of the kind beside fits.
        default: return {'1', true};
    }
}

}  // namespace pdmod
