// A stored external object (a detail, a symbol, a section or an NC tool) brought from the
// database library "DATABASE" into the current model: its row, the library read through the
// model-file read callback, the element placed and named, its nested external objects identified
// and its descriptor recorded. A failure leaves the model as it was.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/element_descriptors.h"
#include "host/dmhost/external_reads.h"
#include "host/dmhost/library_reads.h"
#include "host/dmhost/library_writes.h"
#include "host/dmhost/model_follow_ups.h"
#include "host/dmhost/stored_links.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/kernel/error_records.h"
#include "host/model/axis_systems.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/mmsession/screens.h"
#include "host/strings/names.h"
#include "pdmodsto/bindings.h"
#include "pdmodsto/catalogue_columns.h"
#include "pdmodsto/detail_area.h"
#include "pdmodsto/entry.h"
#include "pdmodsto/model_loading.h"
#include "pdmodsto/model_storage.h"
#include "pdmodsto/pdmodsto.h"
#include "pdsqlcor/areas.h"

namespace {

namespace hm = host::model;
namespace da = pdmodsto::detail_area;

constexpr int kIntegerColumn = 496;
constexpr int kOtherName = 16173, kNoElementName = 16180, kSomeNotFound = 16106;
const char* const kKindNames[] = {"Detail", "Symbol", "NC Lathe", "Section", "NC Mill", "Detail"};

const host::Bound<int(char*, int*, std::size_t)> dbqdbe_read{"QDBFRONT", "DBQDBE"};

// The object reader's type check of each kind.
template <int K>
int external_read_type(const int* elem, int* ier) {
    int ref = 0, type = 0, form = 0, fourth = 0;
    if (giucnv(elem, &ref, &type, &form, &fourth, ier)) return 1;
    if (pdmod::kind_of(K, type, form).fits) return *ier = 0, 0;
    *ier = host::post_error(27, {}, {*elem, type, form});
    return 1;
}
ObjectTypeRoutine* external_read_type_of(int kind) {
    switch (kind) {
        case 2: return &external_read_type<2>;
        case 3: return &external_read_type<3>;
        case 4: return &external_read_type<4>;
        default: return &external_read_type<5>;
    }
}

// What a failed read gave the element it read is taken back with the model's words.
void forget_external_read(int elem) {
    if (elem <= 0) return;
    hm::set_identifier(elem, "");
    if (hm::Model* m = hm::slot(hm::current())) hm::remove_element_block(*m, elem, kLibraryBlock);
    host::dm::forget_element_object(elem);
    host::dm::set_element_descriptors(elem, {});
}

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

}  // namespace

extern "C" {

int dmgrex(const int* model, const int* kind, const char* coid_arg, const char* compid_arg, const char* env_arg,
           const char* table_arg, int* elem, const void*, int* ier, std::size_t coid_len, std::size_t compid_len,
           std::size_t env_len, std::size_t table_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMGREX");
    const pdmodsto::Entry t(block, "DMGREX");
    *ier = 0;
    *elem = 0;
    const bool parametrized = *kind == 6;
    if (parametrized && t.level() >= 3) t.comment("Parametrized Object TRUE");
    char coid[8], compid[8], env[8], table[18];
    host::copy_out({coid_arg, std::min<std::size_t>(coid_len, 8)}, coid, 8);
    host::copy_out({compid_arg, std::min<std::size_t>(compid_len, 8)}, compid, 8);
    host::copy_out(upper({env_arg, std::min<std::size_t>(env_len, 8)}), env, 8);
    host::copy_out({table_arg, std::min<std::size_t>(table_len, 18)}, table, 18);

    int read = 0, warning = 0;
    bool declared = false;
    const auto bookkeeping = [&] {
        dmdtda();
        dmdtdc();
        dmdtex();
    };
    const auto failed = [&] {
        if (declared) {
            const int one = 1;
            int own = 0;
            dmcrev(&one, &own);
        }
        forget_external_read(read);
        *elem = 0;
        bookkeeping();
        host::set_gmacer_name("DMGREX");
        return t.exit(1, ier);
    };
    if (*kind < 1 || *kind > 6) return *ier = host::post_error(27, {}, {*kind}), failed();
    char db[8];
    int db_kind = 0;
    dbqdbe_read(db, &db_kind, sizeof db);
    const int zero = 0, seven = 7;
    if (dmlolb(&zero, &seven, ier)) return failed();
    if (pdmodsto::define_views(env, {"PART_LIST", "VELKA_DETAIL", "$EXT"}, ier) ||
        pdmodsto::define_views("VELKA   ", {"MAP_LIB"}, ier))
        return failed();

    // The stored row, read in the environment the call names: where the object's data lies, and
    // its name.
    const int one = 1;
    char object_table[27];
    if (pdmodsto::qualified_name(env, table, object_table, ier) || dmccev(&one, object_table, ier, 27)) return failed();
    declared = true;
    pdmodsto::CatalogueRow row;
    pdsql::ErrorPair& ca = pdsql::areas().dmcerr;
    if (row.read(coid, compid, table, &ca, ier) || dmstda(ier)) return failed();
    pdmodsto::ColumnText data_name, data_id, nickname, type, version;
    if (row.column(table, "C_COMPNAME_DATA", false, &data_name, ier) ||
        row.column(table, "C_VERSION", false, &version, ier) ||
        row.column(table, "C_COMPID_DATA", false, &data_id, ier) ||
        row.column(table, "C_NICKNAME", false, &nickname, ier) || row.column(table, "C_TYPE", false, &type, ier))
        return failed();
    // The version the element's descriptor keeps, which an update compares with the row's.
    const int stored_version =
        (version.type & ~1) == kIntegerColumn ? std::int32_t(host::load_be32(version.text)) : 0;
    char qualified[27];
    const std::string_view stored = host::rtrim({data_name.text, 256});
    if (stored.find('.') != std::string_view::npos) {
        char denv[8], dtable[18];
        int split = 0;
        if (stored.size() > 27 || dbc2ex(stored.data(), denv, dtable, &split, stored.size(), 8, 18))
            return pdmodsto::refuse_text(ier, split, stored.data(), int(std::min<std::size_t>(stored.size(), 27))),
                   failed();
        host::copy_out(std::string(host::rtrim({denv, 8})) + "." + std::string(host::rtrim({dtable, 18})), qualified,
                       27);
    } else {
        char dtable[18];
        if (stored.size() > 18) return pdmodsto::refuse_text(ier, 0, stored.data(), 18), failed();
        host::copy_out(stored, dtable, 18);
        if (pdmodsto::qualified_name(env, dtable, qualified, ier, true)) return failed();
    }
    da::set_target(coid, data_id.text, {qualified, 27});
    // The element's name: the nickname upper-cased, cut to 16.
    const std::string_view nick = host::rtrim({nickname.text, 80});
    if (nick.empty()) return *ier = host::post_error(kNoElementName, {nick}), failed();
    char name[16];
    host::copy_out(upper(nick.substr(0, std::min<std::size_t>(nick.size(), 16))), name, 16);

    if (giuchg(model, ier) || giutas(model, kind, ier) || dmnobj(name, ier, 16)) return failed();
    hm::Model* m = hm::slot(hm::current());
    if (!m) return *ier = host::post_error(hm::err::kBadSlot, {}, {*model}), failed();
    pdmodsto::ModelBackup words(m);
    words.take();
    char gid[42];
    int existing = 0;
    if (pdmod::dmugid(coid, compid, env, table, gid, ier, 8, 8, 8, 18, 42) || dmscang(gid, &existing, ier, 42))
        return failed();

    // The library read, its data taken from the database by the model-file read callback.
    char* catalogue = host::dm::lbbcat().data();
    host::copy_out("DATABASE", catalogue + host::dm::kCatalogueLibrary, host::dm::kLibraryName);
    const std::span<const char> cat = host::dm::lbbcat();
    const char* library = cat.data() + host::dm::kCatalogueLibrary;
    if (t.level() >= 4) t.text("<LOC: kind          >", kKindNames[*kind - 1]);
    const bool detail = *kind == 1 || *kind == 6;
    const int library_failed =
        detail ? (lbiini(nullptr, &one, ier) ||
                  lbro01(cat.data(), library, name, &dmgrfd, &read, ier, cat.size(), host::dm::kLibraryName, 16))
               : lbro00(cat.data(), library, name, external_read_type_of(*kind), &dmgrfd, &read, ier, cat.size(),
                        host::dm::kLibraryName, 16);
    if (library_failed) {
        read = 0;
        glberr(ier);
        if (t.level() >= 2) t.comment("error in library software");
        return failed();
    }
    char ident[16];
    std::memset(ident, ' ', sizeof ident);
    int len = 0;
    lecide(&read, &len, ident, sizeof ident);
    if (std::memcmp(ident, name, 16) != 0)
        return *ier = host::post_error(kOtherName, {std::string_view(ident, 16), std::string_view(name, 16)}),
               failed();

    // Placed and named; an element that carried the object before gives way to it. The library
    // block's first two words are the entry's date and time, which the read does not give: blank,
    // they take the default when the detail is next brought up to date. The name is the identifier.
    int placed = 0;
    char library_text[64];
    std::memset(library_text, ' ', sizeof library_text);
    std::memcpy(library_text + 16, library, host::dm::kLibraryName);
    const int name_len = int(host::rtrim({name, 16}).size());
    if (giuvi2(ier)) return failed();
    giuvdt();
    if ((existing ? giurec(&existing, &placed, ier) : giupla(&read, &placed, ier)) || supd36(&read, ier) ||
        gicide(model, &read, &name_len, name, ier, 16) || (existing && gieras(model, &existing, ier)) ||
        ajod36(&read, library_text, ier, sizeof library_text) || dmgeot(&read, coid, compid, env, table, ier, 8, 8, 8, 18))
        return failed();
    // Nested external objects not all found are a warning: the element stands.
    if (dmcdda(&read, coid, compid, env, table, ier, 8, 8, 8, 18)) return failed();
    if (*ier == kSomeNotFound) {
        warning = kSomeNotFound;
        if (t.level() >= 2) t.comment("not all nested external objects were found");
    }

    // The element's descriptor names the stored object it came from.
    const char format = pdmod::kind_of(*kind, 0, 0).format;
    if (dmgrxd(&read, coid, compid, ier, 8, 8) || dmlrxd(&read, coid, compid, ier, 8, 8) ||
        dmgrud(&read, &format, coid, compid, env, object_table, &stored_version, ier, 1, 8, 8, 8, 27))
        return failed();
    if (parametrized && (supd36(&read, ier) || uapini(ier) || uapgen(&read, ier) ||
                         ajod36(&read, library_text, ier, sizeof library_text)))
        return failed();

    bookkeeping();
    declared = false;
    if (dmcrev(&one, ier)) return failed();
    words.keep();
    *elem = read;
    *ier = warning;
    host::set_gmacer_name("DMGREX");
    return t.exit(0, ier);
}

}  // extern "C"
