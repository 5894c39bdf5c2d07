// An external object of the current model (a symbol, a section or an NC tool) stored as an entry
// of the library "DATABASE", with its descriptor and database rows, after the object API
// prepared the write of a detail request.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/dmhost.h"
#include "host/dmhost/code_pages.h"
#include "host/dmhost/data_formats.h"
#include "host/dmhost/library_writes.h"
#include "host/dmhost/model_saving.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/globals/globals.h"
#include "host/lists/lists.h"
#include "host/model/layout.h"
#include "host/model/model_blocks.h"
#include "host/model/routines.h"
#include "host/strings/strings.h"
#include "pdmodsto/bindings.h"
#include "pdmodsto/detail_area.h"
#include "pdmodsto/entry.h"
#include "pdmodsto/entry_descriptors.h"
#include "pdmodsto/pdmodsto.h"
#include "pdsqlcor/areas.h"
#include "qdbfront/dbca.h"

namespace {

namespace hm = host::model;
namespace da = pdmodsto::detail_area;

constexpr int kNotADetailWrite = 16130, kWrongKind = 27, kBadText = 16410, kNoLibraryBlock = 16178;
constexpr int kKeepLibraryError = 110;
constexpr std::size_t kLibrary = 44, kNameExternalObjectWrite = 16, kItem = 8, kQualifiedExternalObjectWrite = 27, kTableExternalObjectWrite = 18, kEnvExternalObjectWrite = 8;

const host::Bound<int(const char*, const char*, const char*, const char*, char*, char*, char*, char*, void*, int*,
                      std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
                      std::size_t)>
    dmbdat{"PDQRYOBJ", "DMBDAT"};

// The one-character data-format code of an external object's kind, and whether the element's
// type and subtype fit it (another kind takes any element and the code of a detail).
struct Kind {
    char format = '1';
    bool fits = true;
};
Kind kind_of(int kind, int type, int subtype) {
    switch (kind) {
        case 1: return {'1', type == hm::kind::kWorkspace && subtype != hm::kind::kMasterForm};
        case 2: return {'1', type == hm::kind::kSymbol};
        case 3: return {'3', type == hm::kind::kTool && subtype == 4};
        case 4: return {'2', type == hm::kind::kSection};
        case 5: return {'4', type == hm::kind::kTool && (subtype == 1 || subtype == 2 || subtype == 8)};
        default: return {'1', true};
    }
}

// A name the host's string test refuses: 16410 with its code and the text.
bool refused_text(const char* text, std::size_t len, int* ier) {
    const int n = int(len);
    int cls = 0, sig = 0, code = 0;
    if (crktst(text, &n, &cls, &sig, &code, len) == 0 && code == 0) return false;
    *ier = host::post_error(kBadText, {host::rtrim({text, len})}, {code});
    return true;
}

// The environment part of a qualified table name (before its first "."), at most 8 characters.
bool environment_of(const char* qualified, char* env, int* ier) {
    const int len = int(kQualifiedExternalObjectWrite), plen = 1;
    char before[kQualifiedExternalObjectWrite], after[kQualifiedExternalObjectWrite];
    int blen = int(kQualifiedExternalObjectWrite), alen = int(kQualifiedExternalObjectWrite), found = 0, code = 0;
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
    if (stamp[6] == ' ') stamp[6] = '0';
    if (level >= 4) std::printf("       C_LASTMOD =>%.14s<= ECRITURE PAR GIAWRI\n", stamp);
    const int len = int(sizeof stamp);
    int e = 0;
    if (giawri("COMCLAST", &len, stamp, &e, 8) == 0) return false;
    if (e != host::err::kAreaExists) return *ier = e, true;
    guerjo();
    if (giadel("COMCLAST", ier, 8) || giawri("COMCLAST", &len, stamp, ier, 8)) return true;
    return false;
}

}  // namespace

extern "C" {

int dmgwfx(const int* kind, const char* library, const char* name, const int* elem, const int* write_flag,
           const char* coid, const char* compid, const int* value3, const int* value4, const int* word2,
           const char* item, void* dbca, int* ier, std::size_t library_len, std::size_t name_len,
           std::size_t coid_len, std::size_t compid_len, std::size_t item_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMGWFX");
    const pdmodsto::Entry t(block, "DMGWEX");
    *ier = 0;
    char lib[kLibrary], entry[kNameExternalObjectWrite], desc[kItem], id[8], comp[8];
    host::copy_out({library, std::min(library_len, kLibrary)}, lib, kLibrary);
    host::copy_out({name, std::min(name_len, kNameExternalObjectWrite)}, entry, kNameExternalObjectWrite);
    host::copy_out({item, std::min(item_len, kItem)}, desc, kItem);
    host::copy_out({coid, std::min<std::size_t>(coid_len, 8)}, id, 8);
    host::copy_out({compid, std::min<std::size_t>(compid_len, 8)}, comp, 8);
    const char format = kind_of(*kind, 0, 0).format;
    if (refused_text(lib, kLibrary, ier) || refused_text(entry, kNameExternalObjectWrite, ier) || refused_text(desc, kItem, ier))
        return t.exit(1, ier);
    // An element that carries a library block is an entry of a library already.
    {
        int at = 0, size = 0;
        const int library_block = kLibraryBlock;
        if (adres1(elem, &library_block, &at, &size) == 1) {
            const int family = -1, number = 11;
            lbmsgs(&family, &number);
            *ier = host::post_error(kNoLibraryBlock, {std::string_view(entry, kNameExternalObjectWrite)});
            return t.exit(1, ier);
        }
    }
    if (dmgwdd(elem, id, comp, word2, desc, &format, dbca, ier, 8, 8, kItem, 1)) return t.exit(1, ier);
    if (dmgwxd(elem, id, comp, value3, value4, desc, dbca, ier, 8, 8, kItem)) return t.exit(1, ier);
    int descriptors = 0, handle = 0;
    if (dmd158(elem, &descriptors, &handle, ier)) return t.exit(1, ier);
    const auto freed = [&] {
        if (handle) {
            int own = 0;
            giares(&handle, &own);
        }
    };
    if (*write_flag != 0) {
        int page = 0, fl = 0, order = 0, differ = 0, spage = 0, sfloat = 0, sorder = 0;
        const int writing = 2;
        if (orcptr(&writing, &page, &fl, &order, &differ, &spage, &sfloat, &sorder, ier)) return freed(), t.exit(1, ier);
        const int codes[6] = {spage, sfloat, sorder, page, fl, order};
        const char on = char(differ ? 1 : 0);
        inicom2(&on, codes);
        char env[kEnvExternalObjectWrite];
        if (environment_of(da::table(), env, ier) || put_last_modification(env, id, comp, dbca, t.level(), ier))
            return freed(), t.exit(1, ier);
        const std::span<const char> catalogue = host::dm::lbbcat();
        int written = lbwelt(catalogue.data(), lib, entry, elem, &dmlwfa, ier, catalogue.size(), kLibrary, kNameExternalObjectWrite);
        if (const int code = da::take_error()) {
            written = 1;
            *ier = code;
            std::memcpy(dbca, da::at(17), 4);
        }
        if (written) return freed(), t.exit(1, ier);
        if (descriptors > 0) {
            // The date of the write joins the element's descriptor data.
            char stamp[16];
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

int dmgwex(const int* kind, const char* name, int* ier, std::size_t name_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMGWEX");
    static char request[8], item1[8], coid[8], compid[8], third[8], item[8], qualified[kQualifiedExternalObjectWrite], owner[8];
    static int model = 0, write_flag = 0, value3 = 0, value4 = 0, ref[3] = {0, 0, 0};
    const pdmodsto::Entry t(block, "DMGWEX");
    *ier = 0;
    // The module's own error pair: the host gives this entry none.
    pdsql::ErrorPair& ca = pdsql::areas().dmcerr;
    char given[kNameExternalObjectWrite];
    host::copy_out({name, std::min(name_len, kNameExternalObjectWrite)}, given, kNameExternalObjectWrite);
    const bool named = host::rtrim({given, kNameExternalObjectWrite}).size() > 0;
    da::set_name({given, kNameExternalObjectWrite}, named);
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
    // The object table of a detail request: the catalogue table its descriptor and dates name.
    const char* table = "VELKA_DETAIL      ";
    for (const char* mode : {"S", "U", "D", "I"})
        if (pdmod::dmgcvu(owner, "$EXT              ", mode, ier, 8, kTableExternalObjectWrite, 1) == 1) return failed();
    if (pdmod::dmgcvu("VELKA   ", "MAP_LIB           ", "S", ier, 8, kTableExternalObjectWrite, 1) == 1 ||
        pdmod::dmgcvu(owner, table, "S", ier, 8, kTableExternalObjectWrite, 1) == 1)
        return failed();

    const std::span<char> catalogue = host::dm::lbbcat();
    host::copy_out("DATABASE", catalogue.data() + host::dm::kCatalogueLibrary, host::dm::kLibraryName);
    da::set_target(coid, third, {qualified, kQualifiedExternalObjectWrite});

    int converted = 0, type = 0, subtype = 0, fourth = 0;
    if (giuchg(&model, ier) || giucnv(&ref[0], &converted, &type, &subtype, &fourth, ier)) return failed();
    if (!kind_of(*kind, type, subtype).fits) {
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
    if (*kind == 1) {
        // The detail's own file write, with its external elements, is not available here.
        *ier = host::post_error(host::err::kRoutineNotFound, {"PDMODSTO", "DMGWFD", "not built"});
        return failed();
    }
    {
        const int release = 1;
        if (pdmod::dmgrop(&release, &ca, ier)) {
            if (const int code = drpobj(&converted)) *ier = code;
            if (*ier == 0) *ier = ca.detail.dbcod;
            return failed();
        }
    }
    report = true;
    if (dmgwfx(kind, catalogue.data() + host::dm::kCatalogueLibrary, ident, &converted, &write_flag, coid, compid,
               &value3, &value4, &ref[1], item, &ca, ier, kLibrary, kNameExternalObjectWrite, 8, 8, 8))
        return failed();
    if (*kind >= 3 && *kind <= 5 &&
        dmgwax(kind, &converted, coid, owner, "PART_LIST         ", ier, 8, 8, kTableExternalObjectWrite))
        return failed();
    report = false;
    giuvdt();
    int w[4] = {0, 0, 0, 0};
    if (dmrdrp(&w[0], &w[1], &w[2], &w[3], ier)) return failed();
    if (w[3] == 0 && dmgwvd(ident, coid, compid, &ca, ier, kNameExternalObjectWrite, 8, 8)) return failed();
    int own = 0;
    envfre("DATMGT01", &own, 8);
    *ier = 0;
    return t.exit(0, ier);
}

}  // extern "C"
