// An external object of the model (a symbol, a section or an NC tool read from the database
// library "DATABASE") brought up to date with its stored row: the element is replaced from the
// library when the row changed since. A failure leaves the model and the element's descriptor as
// they were.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/element_descriptors.h"
#include "host/dmhost/external_reads.h"
#include "host/dmhost/library_reads.h"
#include "host/dmhost/library_writes.h"
#include "host/dmhost/model_follow_ups.h"
#include "host/dmhost/stored_links.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/model/axis_systems.h"
#include "host/model/indexes.h"
#include "host/model/model.h"
#include "host/model/model_blocks.h"
#include "host/model/routines.h"
#include "host/strings/names.h"
#include "pdmodsto/bindings.h"
#include "pdmodsto/catalogue_columns.h"
#include "pdmodsto/detail_area.h"
#include "pdmodsto/entry.h"
#include "pdmodsto/entry_descriptors.h"
#include "pdmodsto/model_loading.h"
#include "pdmodsto/model_storage.h"
#include "pdmodsto/pdmodsto.h"
#include "pdsqlcor/areas.h"

namespace {

namespace hm = host::model;
namespace da = pdmodsto::detail_area;

constexpr int kNoToolList = 8164, kNoTool = 8157, kNoKeyUpdate = 16187, kWrongKindUpdate = 27;
constexpr int kToolUpToDate = 8167, kSymbolUpToDate = 5631, kUpToDate = 7432, kReplacedWithRemark = 7434;
constexpr int kOtherLibrary = 6010, kNoUses = 5630, kNoToolBlock = 5632;
constexpr int kToolDataBlock = 5, kToolLengths = 4;

const host::Bound<int(const char*, const char*, const char*, char*, int*, char*, char*, char*, void*, int*,
                      std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t)>
    dmbrid_update{"PDQRYOBJ", "DMBRID"};

bool is_tool(int kind) { return kind == 3 || kind == 5; }

// The error with the element as its parameter.
int refuse_element(int* ier, int code, int elem) {
    *ier = host::post_error(code, {}, {elem});
    return 1;
}

// A tool's lengths are stored in the unit of the model it was written from: brought to this one's.
bool rescale_tool(int old_elem, int fetched, int* ier) {
    hm::Model* m = hm::slot(hm::current());
    int at = 0, size = 0;
    // A fetched element without a tool data block leaves the old element's tool data as it is, and
    // the function still goes on to the library block.
    if (m && hm::element_block_at(*m, fetched, kToolDataBlock, &at, &size)) {
        std::vector<hm::Word> w(hm::data_words(at, size).begin(), hm::data_words(at, size).end());
        const std::span<const hm::Word> toler = hm::toler();
        // The unit's place among the tolerance words is counted from 1, hence the range test and
        // the unit - 1 below. A place outside the table gives 0, which leaves the lengths
        // unscaled.
        const std::size_t unit = std::size_t(hm::decale(5)) + 14;
        const double here = unit >= 1 && unit <= toler.size() ? hm::get_real(toler[unit - 1]) : 0.0;
        // Dividing by here / stored converts a length: with here 2 and stored 1, a length of 10
        // becomes 5. Only the first four words are scaled; the words after them go over unchanged.
        const double stored = da::unit();
        // A unit not given leaves the lengths as stored.
        if (std::isfinite(here) && std::isfinite(stored) && here > 0 && stored > 0)
            for (std::size_t i = 0; i < std::min<std::size_t>(kToolLengths, w.size()); ++i)
                hm::set_real(w[i], hm::get_real(w[i]) / (here / stored));
        const int number = kToolDataBlock, words = int(w.size());
        if (moddat(&old_elem, &number, &words, w.data(), ier)) return true;
    }
    if (!m || !hm::element_block_at(*m, old_elem, kLibraryBlock, &at, &size))
        return refuse_element(ier, kNoToolBlock, old_elem), true;
    // The old element's library block is written back with the words it already held, so what it
    // says of its library entry does not come from the fetched element.
    const std::vector<hm::Word> library(hm::data_words(at, size).begin(), hm::data_words(at, size).end());
    const int number = kLibraryBlock, words = int(library.size());
    if (moddat(&old_elem, &number, &words, library.data(), ier)) return true;
    return supele(&fetched, ier) != 0;
}

}  // namespace

extern "C" {

// Fetches the stored object as a new element and puts it in place of the given one. The
// catalogue's library name and the detail area's target must be set before, as dmguex does,
// because lbfobj gets its data through the callback dmgrfd. On success elem is the fetched element
// for a symbol or a section. For a tool it is unchanged, since the old element's blocks are
// rewritten in place.
int dmgufx(const int* kind, int* elem, const char* name_arg, int* ier, std::size_t name_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMGUFX");
    const pdmodsto::Entry t(block);
    *ier = 0;
    char name[16];
    host::copy_out({name_arg, std::min<std::size_t>(name_len, 16)}, name, 16);
    int ref = 0;
    if (giurec(elem, &ref, ier)) return t.exit(1, ier);
    char member[8], second[8], library[44];
    if (lbrd36(&ref, member, second, library, ier, 8, 8, 44)) return t.exit(1, ier);
    const std::span<const char> cat = host::dm::lbbcat();
    const char* named = cat.data() + host::dm::kCatalogueLibrary;
    // dmguex has put "DATABASE" in the catalogue, so an element read from another library is
    // refused with 6010 here, before anything is fetched.
    if (std::memcmp(library, named, 44) != 0) {
        *ier = host::post_error(kOtherLibrary, {std::string_view(name, 16), std::string_view(library, 44)});
        return t.exit(1, ier);
    }
    if (*kind == 2 || *kind == 4) {
        int uses = 0;
        if (lbcnus(&ref, &uses, ier)) return t.exit(1, ier);
        if (uses < 1) return refuse_element(ier, kNoUses, ref), t.exit(1, ier);
    }
    // Without keep(), the backup puts the model's words back when it goes out of scope, so a
    // return before that call undoes the fetch.
    pdmodsto::ModelBackup words(hm::slot(hm::current()));
    words.take();
    // A tool's blocks are rewritten: put back with the words on failure.
    const pdmodsto::ElementBlocksAt tool_blocks(hm::slot(hm::current()), ref, {kToolDataBlock, kLibraryBlock});
    int fetched = 0;
    const auto failed = [&] {
        // The fetched element goes with the model's words put back: so does its name.
        if (fetched) hm::set_identifier(fetched, "");
        tool_blocks.put_back();
        hm::reread_placements();
        return t.exit(1, ier);
    };
    if (lbfobj(cat.data(), named, name, &dmgrfd, &fetched, ier, cat.size(), host::dm::kLibraryName, 16))
        return t.exit(1, ier);
    // An error left in the detail area by the read need not make lbfobj fail. The call then
    // returns 0 with the element not replaced, and dmguex takes the error right after and undoes
    // the fetch with its own backup.
    if (da::error() != 0) return words.keep(), t.exit(0, ier);
    if (is_tool(*kind)) {
        if (rescale_tool(ref, fetched, ier)) return failed();
        hm::set_identifier(fetched, "");
    } else if (*kind == 2 || *kind == 4) {
        if (lb00me(*kind == 2 ? "CH-SYMBD" : "CH-SECTN", ier, 8)) {
            glberr(ier);
            return failed();
        }
        const int replaced = *kind == 2 ? sylrep(&ref, &fetched, ier) : sxlrep(&ref, &fetched, ier);
        // For a section, 7434 from sxlrep means replaced with a remark: it counts as success and
        // goes back in ier with a return of 0.
        if (replaced && !(*kind == 4 && *ier == kReplacedWithRemark)) return failed();
        *elem = fetched;
        if (replaced) {
            guerjo();
            *ier = kReplacedWithRemark;
        }
    }
    words.keep();
    return t.exit(0, ier);
}

// The checks come first, then the version test, and only a changed row leads to the replacement in
// dmgufx. An element already up to date also ends through failed(): the call returns 1 with an
// up-to-date code in ier, and elem keeps the number it had.
int dmguex(const int* model, int* elem, const int* kind, const void*, const void*, const void*, int* ier) {
    static host::dmtrace::Block block = host::dmtrace::block("DMGUEX");
    const pdmodsto::Entry t(block);
    host::clear_gmacer_params();
    *ier = 0;
    const int zero = 0, seven = 7, one = 1;
    host::copy_out("DATABASE", host::dm::lbbcat().data() + host::dm::kCatalogueLibrary, host::dm::kLibraryName);
    if (dmlolb(&zero, &seven, ier)) return t.exit(1, ier);
    char saved[27];
    if (dmcqev(saved, ier, 27)) return t.exit(1, ier);
    const int given = *elem;
    int replaced = 0;
    hm::Model* m = nullptr;
    std::vector<host::dm::ElementDescriptor> descriptors;
    bool changed_env = false;
    std::optional<pdmodsto::ModelBackup> words;
    const auto bookkeeping = [] {
        dmdtda();
        dmdtdc();
        dmdtex();
    };
    // Undoes only what was reached. The words go back before the placements are reread and the
    // descriptors set, and the outcome of restoring the environment goes to a local, so ier keeps
    // the error that led here.
    const auto failed = [&] {
        if (changed_env) {
            int own = 0;
            dmccev(&one, saved, &own, 27);
        }
        if (words) {
            words.reset();
            hm::reread_placements();
            host::dm::set_element_descriptors(given, descriptors);
            // After a symbol or section was exchanged, replaced is another element than the given
            // one. It goes with the words put back, so its name and descriptors are cleared as
            // well.
            if (replaced && replaced != given) {
                hm::set_identifier(replaced, "");
                host::dm::set_element_descriptors(replaced, {});
            }
            *elem = given;
        }
        bookkeeping();
        return t.exit(1, ier);
    };
    if (is_tool(*kind)) {
        if (cngeot(model, ier)) return failed();
        if (rech39(ier)) return *ier = host::post_error(kNoToolList), failed();
    } else if (giuchg(model, ier)) {
        return failed();
    }
    m = hm::slot(hm::current());
    if (!m) return *ier = host::post_error(hm::err::kBadSlot, {}, {*model}), failed();
    words.emplace(m);
    words->take();
    descriptors = host::dm::element_descriptors(given);

    int ref = 0, type = 0, form = 0, fourth = 0;
    if (giucnv(elem, &ref, &type, &form, &fourth, ier)) return failed();
    const pdmod::Kind k = pdmod::kind_of(*kind, type, form);
    if (*kind < 2 || *kind > 5 || !k.fits)
        return *ier = host::post_error(kWrongKindUpdate, {}, {*elem, type, form}), failed();
    if (is_tool(*kind)) {
        int found = 0;
        // The list answers its entries in turn: at most once for each element of the model.
        for (int tries = 0; found != ref && tries <= m->elements(); ++tries)
            if (recesc(&ref, &found, ier)) return refuse_element(ier, kNoTool, ref), failed();
        if (found != ref) return refuse_element(ier, kNoTool, ref), failed();
    }
    char ident[16];
    std::memset(ident, ' ', sizeof ident);
    int len = 0;
    lecide(&ref, &len, ident, sizeof ident);
    // The key is 17 characters, the format and then the blank-filled identifier: a section named
    // BOLT gives '2', BOLT and 12 blanks.
    const std::string key = std::string(1, k.format) + std::string(ident, 16);
    pdmod::EntryDescriptor d;
    const int at = pdmod::find_entry_descriptor(&ref, key, &d, ier);
    if (at < 0) return failed();
    if (at == 0) return *ier = host::post_error(kNoKeyUpdate, {key}), failed();

    char env[8], table[18];
    int split = 0;
    // The object is looked up in the environment its descriptor names, which need not be the one
    // in force. changed_env is set only after the switch worked, so failed() does not restore what
    // was never changed.
    if (dmccev(&one, d.table2, ier, 27)) return failed();
    changed_env = true;
    if (dbc2ex(d.table2, env, table, &split, 27, 8, 18))
        return *ier = host::post_error(pdmodsto::err::kText, {std::string_view(d.table2, 27)}, {split}), failed();
    if (pdmodsto::define_views(env, {"VELKA_DETAIL", "PART_LIST", "PART_LIST_EXT"}, ier) ||
        pdmodsto::define_views("VELKA   ", {"MAP_LIB"}, ier))
        return failed();
    char nickname[80], ctype[1], datacomp[8], datatable[18];
    int version = 0;
    pdsql::ErrorPair& ca = pdsql::areas().dmcerr;
    char coid[8], compid[8];
    std::memcpy(coid, d.record + 16, 8);
    std::memcpy(compid, d.record + 24, 8);
    if (dmbrid_update(coid, compid, "&$VIEWS_VELKA_DETAIL       ", nickname, &version, ctype, datacomp, datatable, &ca,
                      ier, 8, 8, 27, 80, 1, 8, 18))
        return failed();
    // The longest name fits exactly: 8 characters of environment, the point and 18 of table make
    // 27.
    char qualified[27];
    host::copy_out(std::string(host::rtrim({env, 8})) + "." + std::string(host::rtrim({datatable, 18})), qualified,
                   27);
    da::set_target(coid, datacomp, {qualified, 27});
    // d.value is the version the descriptor recorded. Any difference counts as a change, a lower
    // number in the row too.
    if (version == d.value) {
        const int code = is_tool(*kind) ? kToolUpToDate : *kind == 2 ? kSymbolUpToDate : kUpToDate;
        *ier = host::post_error(code, {std::string_view(ident, 16)}, {ref});
        return failed();
    }
    replaced = ref;
    // With replaced back at 0, failed() does not clear the name and descriptors of an element that
    // was not exchanged.
    if (dmgufx(kind, &replaced, ident, ier, 16)) return replaced = 0, failed();
    // The remark is noted now, because the calls that follow write their own outcome into ier.
    const int remark = *ier == kReplacedWithRemark ? kReplacedWithRemark : 0;
    if (const int left = da::take_error()) return *ier = left, failed();
    pdmodsto::CatalogueRow row;
    const std::string object_table = "VELKA_DETAIL      ";
    if (dmgrxd(&replaced, coid, compid, ier, 8, 8) || row.read(coid, compid, object_table.data(), &ca, ier) ||
        dmstda(ier))
        return failed();
    // The replacing element takes the descriptor, with the row's version.
    if (replaced != ref) host::dm::set_element_descriptors(replaced, host::dm::element_descriptors(ref));
    // The row's version goes into the descriptor, so the next update finds the two equal, as long
    // as the row stays the same, and answers up to date.
    if (dmgrud(&replaced, &k.format, coid, compid, env, d.table2, &version, ier, 1, 8, 8, 8, 27)) return failed();
    // Cleared before the restore: should that fail, failed() does not try it a second time.
    changed_env = false;
    if (dmccev(&one, saved, ier, 27)) return failed();
    words->keep();
    *elem = replaced;
    *ier = remark;
    bookkeeping();
    return t.exit(0, ier);
}

}  // extern "C"
