// A library detail of the model brought up to date with its stored version: the host reads the
// detail again through the detail read callback, the detail takes the stored row's date, and the
// model's external objects are identified again. A failure leaves the model, the detail's
// descriptor and the database as they were.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/data_areas.h"
#include "host/dmhost/detail_updates.h"
#include "host/dmhost/dmhost.h"
#include "host/dmhost/element_descriptors.h"
#include "host/dmhost/external_reads.h"
#include "host/dmhost/library_writes.h"
#include "host/dmhost/model_follow_ups.h"
#include "host/dmhost/model_saving.h"
#include "host/mmsession/screens.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/lists/lists.h"
#include "host/model/axis_systems.h"
#include "host/model/indexes.h"
#include "host/model/model.h"
#include "host/model/model_blocks.h"
#include "host/model/routines.h"
#include "host/propmem/propmem.h"
#include "host/strings/names.h"
#include "pdmodsto/bindings.h"
#include "pdmodsto/catalogue_columns.h"
#include "pdmodsto/detail_area.h"
#include "pdmodsto/entry.h"
#include "pdmodsto/entry_descriptors.h"
#include "pdmodsto/model_loading.h"
#include "pdmodsto/pdmodsto.h"
#include "pdsqlcor/areas.h"

namespace {

namespace hm = host::model;
namespace da = pdmodsto::detail_area;

constexpr int kDetailInUse = 16116, kNoDescriptorData = 16125, kDateNotWritten = 16154, kSomeNotFound = 16106;
constexpr int kUpdatedWithWarning = 5618;
constexpr std::string_view kDefaultDate = "  65.170", kDefaultTime = "02.00.00";

const host::Bound<int(const char*, char*, int*, std::size_t, std::size_t)> dmtim1_update{"PDSQLCOR", "DMTIM1"};

// The project-property services a parametrized detail is valued through.
constexpr std::size_t kValuedRow = 42, kValuedName = 18, kValuedText = 512;
const host::Bound<int(int*)> gpinit_update{"PDHOSTIF", "GPINIT"};
const host::Bound<int(int*)> gpiend_update{"PDHOSTIF", "GPIEND"};
const host::Bound<int(const char*, const char*, const char*, const char*, char*, int*, std::size_t, std::size_t,
                      std::size_t, std::size_t, std::size_t)>
    gdugid_update{"PDHOSTIF", "GDUGID"};
const host::Bound<int(const int*, char*, char*, int*, int*, int*, std::size_t, std::size_t)> gpipvd_update{"PDHOSTIF",
                                                                                                         "GPIPVD"};
const host::Bound<int(const int*, const int*, const int*, char*, char*, int*, int*, int*, int*, std::size_t,
                      std::size_t)>
    gpirvd_update{"PDHOSTIF", "GPIRVD"};
const host::Bound<int(const char*, const int*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)>
    gpicvv_update{"PDHOSTIF", "GPICVV"};

bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// The identifier the host keeps for an element ("" for none).
std::string kept_identifier(int elem) {
    char ident[80];
    int len = 0;
    lecide(&elem, &len, ident, sizeof ident);
    return std::string(ident, std::size_t(std::clamp(len, 0, int(sizeof ident))));
}

// What the update changes beside the model's words, put back when it fails.
struct DetailUpdateState {
    int detail = 0;
    std::vector<host::dm::ElementDescriptor> descriptors;
    std::string identifier;
    std::vector<std::pair<int, std::string>> ditto_names;
    // The detail's library and date blocks, rewritten by the update.
    std::optional<pdmodsto::ElementBlocksAt> blocks;
    void take(const hm::Model& m, int d) {
        detail = d;
        descriptors = host::dm::element_descriptors(d);
        identifier = kept_identifier(d);
        for (const int p : hm::placements(m, d)) ditto_names.emplace_back(p, kept_identifier(p));
        blocks.emplace(&m, d, std::initializer_list<int>{kLibraryBlock, kPropertyBlock});
    }
    // After the model's words were put back: the detail's own again, and nothing of the new one.
    void put_back(hm::Model& m, int fresh) const {
        if (fresh && fresh != detail) {
            hm::remove_element_block(m, fresh, kLibraryBlock);
            hm::remove_element_block(m, fresh, kPropertyBlock);
            host::dm::set_element_descriptors(fresh, {});
            host::dm::move_element_object(fresh, detail);
            hm::set_identifier(fresh, "");
            // The name the update gave the new version names the old detail again.
            hm::set_element_name(m, hm::kind::kWorkspace, identifier, detail);
        }
        if (blocks) blocks->put_back();
        host::dm::set_element_descriptors(detail, descriptors);
        hm::set_identifier(detail, identifier);
        for (const auto& [p, name] : ditto_names) hm::set_identifier(p, name);
        hm::reread_placements();
    }
};

// A blank date or time of the detail's library block takes the default.
bool default_detail_date(const int* detail, int* ier) {
    int present = 0;
    char date[8], time[8], text[44];
    if (dmjdat(detail, &present, date, time, text, ier, 8, 8, 44)) return true;
    if (!present || (!blank({date, 8}) && !blank({time, 8}))) return false;
    if (blank({date, 8})) std::memcpy(date, kDefaultDate.data(), 8);
    if (blank({time, 8})) std::memcpy(time, kDefaultTime.data(), 8);
    const hm::Model* m = hm::slot(hm::current());
    int at = 0, size = 0;
    if (!m || !hm::element_block_at(*m, *detail, kLibraryBlock, &at, &size)) return false;
    std::vector<hm::Word> w(hm::data_words(at, size).begin(), hm::data_words(at, size).end());
    // A block too short to hold them is left as it is.
    if (w.size() < 2) return false;
    std::memcpy(w.data(), date, 8);
    std::memcpy(reinterpret_cast<char*>(w.data()) + 8, time, 8);
    const int number = kLibraryBlock, words = int(w.size());
    return moddat(detail, &number, &words, w.data(), ier) != 0;
}

// The columns of a descriptor area (host words) that the update reads.
struct StoredIdentity {
    char coid[8], compid[8], env[8];
    pdmodsto::ColumnText type, nickname;
};
bool read_stored_identity(const int* model, const int* detail, StoredIdentity* s, int* ier) {
    int size = 0;
    if (dmgsds(model, detail, &size, ier)) {
        guerjo();
        return *ier = host::post_error(kNoDescriptorData), true;
    }
    pdmodsto::HostBuffer area(std::size_t(std::max(size, 1)) * 8);
    if (!area.ok()) return *ier = host::post_error(host::err::kNoStorage), true;
    if (dmgrds(model, detail, area.data(), &size, ier)) return true;
    const char* table = "VELKA_DETAIL      ";
    pdmodsto::ColumnText coid, compid;
    const int length = size * 8;
    std::memset(s->env, ' ', sizeof s->env);
    if (pdmodsto::area_column(area.data(), 1, length, table, "$COID", false, &coid, ier, s->env) ||
        pdmodsto::area_column(area.data(), 1, length, table, "$COMPID", false, &compid, ier) ||
        pdmodsto::area_column(area.data(), 1, length, table, "C_TYPE", false, &s->type, ier) ||
        pdmodsto::area_column(area.data(), 1, length, table, "C_NICKNAME", false, &s->nickname, ier))
        return true;
    std::memcpy(s->coid, coid.text, 8);
    std::memcpy(s->compid, compid.text, 8);
    return false;
}

// The stored row's last modification joins the detail's descriptor data (kind 158), its date and
// time as the detail write keeps them: after the property values a parametrized detail's block
// begins with, in place of the date an earlier update left there.
bool write_detail_date(const int* detail, const pdmodsto::CatalogueRow& row, int* ier) {
    pdmodsto::ColumnText lastmod;
    if (row.column("VELKA_DETAIL      ", "C_LASTMOD", false, &lastmod, ier)) return true;
    char stamp[16];
    std::memset(stamp, ' ', sizeof stamp);
    int bad = 0;
    if (dmtim1_update(lastmod.text, stamp, &bad, 26, 14) || bad != 0) {
        guerjo();
        return *ier = host::post_error(kDateNotWritten, {std::string_view(lastmod.text, 26)}), true;
    }
    int at = 0, size = 0;
    const hm::Model* m = hm::slot(hm::current());
    const bool has = m && hm::element_block_at(*m, *detail, kPropertyBlock, &at, &size);
    std::vector<hm::Word> block;
    if (has) {
        const auto old = hm::data_words(at, size);
        const std::size_t values =
            host::propmem::packed_words({reinterpret_cast<const unsigned char*>(old.data()), old.size() * 8});
        block.assign(old.begin(), old.begin() + std::ptrdiff_t(values));
    }
    block.resize(block.size() + 2);
    std::memcpy(block.data() + block.size() - 2, stamp, sizeof stamp);
    const int number = kPropertyBlock, words = int(block.size());
    if (has ? moddat(detail, &number, &words, block.data(), ier) : ajodat(detail, &number, &words, block.data(), ier)) {
        guerjo();
        return *ier = host::post_error(kDateNotWritten, {std::string_view(stamp, 14)}), true;
    }
    return false;
}

// A parametrized detail's instance attributes, read before the update and set as the valuation of
// its stored row, so that the detail read back is valued as the one in the model.
bool value_parametrized_detail(const pdmodsto::Entry& t, const int* detail, const StoredIdentity& s, int* ier) {
    if (t.level() >= 3) t.comment("--> Generate int det id");
    // The detail's valuation is the stored object's under any of the environments "VLK*" names.
    char row[kValuedRow];
    if (gdugid_update(s.coid, s.compid, "VLK*    ", "VELKA_DETAIL      ", row, ier, 8, 8, 8, 18, kValuedRow))
        return true;
    if (t.level() >= 3) t.comment("Getting nb of inst attr");
    char attribute[70], link[8];
    int count = 0, second = 0;
    if (gpipvd_update(detail, attribute, link, &count, &second, ier, sizeof attribute, sizeof link)) return true;
    if (t.level() >= 3) t.text("<LOC: Number of attributes>", std::to_string(count));
    if (count < 1) return false;
    pdmodsto::HostBuffer names(std::size_t(count) * kValuedName), texts(std::size_t(count) * kValuedText),
        numbers(std::size_t(count) * 3 * sizeof(int));
    if (!names.ok() || !texts.ok() || !numbers.ok()) return *ier = host::post_error(host::err::kNoStorage), true;
    if (t.level() >= 3) t.comment("Getting inst attr value");
    int* lengths = reinterpret_cast<int*>(numbers.data());
    const int stored_mode = 3;
    if (gpirvd_update(detail, &stored_mode, &count, reinterpret_cast<char*>(names.data()),
                      reinterpret_cast<char*>(texts.data()), lengths, lengths + count, lengths + 2 * count, ier,
                      kValuedName, kValuedText))
        return true;
    if (t.level() >= 3) t.comment("Prepare detail valuation");
    return gpicvv_update(row, &count, reinterpret_cast<const char*>(names.data()),
                         reinterpret_cast<const char*>(texts.data()), ier, kValuedRow, kValuedName, kValuedText) != 0;
}

// A parametrized detail's workspace name: its nickname in capitals.
std::string detail_workspace_name(const StoredIdentity& s) {
    std::string name(host::rtrim({s.nickname.text, 80}).substr(0, 16));
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// The detail renamed with its library block taken off, and put back once what runs in between
// (if anything) has run.
template <class Between>
bool rename_detail(const int* model, const int* detail, const std::string& name, Between between, int* ier) {
    char member[8], other[8], library[44];
    if (lbrd36(detail, member, other, library, ier, 8, 8, 44)) return true;
    char block[64];
    std::memcpy(block, member, 8);
    std::memcpy(block + 8, other, 8);
    std::memcpy(block + 16, library, 44);
    std::memset(block + 60, ' ', 4);
    const int name_len = int(name.size());
    return supd36(detail, ier) || gicide(model, detail, &name_len, name.data(), ier, name.size()) || between() ||
           ajod36(detail, block, ier, sizeof block);
}

// Before the update the parametrized detail takes its workspace name, which the stored row's name
// is compared with when it is read again.
bool name_parametrized_detail(const pdmodsto::Entry& t, const int* model, const int* detail,
                              const StoredIdentity& s, int* ier) {
    const std::string name = detail_workspace_name(s);
    if (t.level() >= 3) t.text("<LOC: new det wsp name>", name);
    return rename_detail(model, detail, name, [] { return false; }, ier) || dmscan(model, ier);
}

// After the update the parametrized detail gets its element object, its user-attribute program and
// its library block again, under its workspace name, which then is its identifier (72).
bool finish_parametrized_detail(const int* model, int* detail, const StoredIdentity& s, char* ident, int* ier) {
    const std::string name = detail_workspace_name(s);
    const int one = 1, workspace = hm::kind::kWorkspace, name_len = int(name.size());
    int found = 0;
    if (girad1(&one, &workspace, &name_len, name.data(), &found, ier, name.size())) return true;
    *detail = found;
    if (dmgeot(detail, s.coid, s.compid, s.env, "VELKA_DETAIL      ", ier, 8, 8, 8, 18)) return true;
    const auto user_attributes = [&] {
        if (uapini(ier) == 0 && uapgen(detail, ier) == 0) return false;
        guerjo();
        *ier = host::post_error(kNoDescriptorData);
        return true;
    };
    if (rename_detail(model, detail, name, user_attributes, ier)) return true;
    int len = 0;
    return giride(model, detail, &len, ident, ier, 72) || dmscan(model, ier);
}

// The model's own stored object, as its descriptor data names it.
bool model_stored_object(const int* model, char* coid, char* compid, char* env, int* ier) {
    int size = 0;
    if (dmgsda(model, &size, ier)) return true;
    pdmodsto::HostBuffer area(std::size_t(std::max(size, 1)) * 8);
    if (!area.ok()) return *ier = host::post_error(host::err::kNoStorage), true;
    if (dmgrda(model, area.data(), &size, ier)) return true;
    pdmodsto::ColumnText c;
    const int length = size * 8;
    if (pdmodsto::area_column(area.data(), 1, length, "VELKA_MODEL       ", "$COID", false, &c, ier, env)) return true;
    std::memcpy(coid, c.text, 8);
    if (pdmodsto::area_column(area.data(), 1, length, "VELKA_MODEL       ", "$COMPID", false, &c, ier)) return true;
    std::memcpy(compid, c.text, 8);
    return false;
}

}  // namespace

extern "C" {

int dmgued(const int* model, const int* detail_arg, const void* a1, const void* a2, const void* a3, const void* a4,
           int* ier) {
    static host::dmtrace::Block block = host::dmtrace::block("DMGUED");
    const pdmodsto::Entry t(block, "DMGUED");
    *ier = 0;
    const int one = 1;
    int detail = *detail_arg;
    char saved[27];
    bool env_saved = false, env_declared = false, properties_open = false;
    hm::Model* m = hm::slot(hm::current());
    std::optional<pdmodsto::ModelBackup> words;
    DetailUpdateState before;
    int fresh = 0;
    const auto bookkeeping = [] {
        dmdtda();
        dmdtdc();
        dmdtex();
    };
    const auto failed = [&] {
        if (env_declared) {
            int own = 0;
            dmcrev(&one, &own);
        }
        if (env_saved) {
            int own = 0;
            dmccev(&one, saved, &own, 27);
        }
        if (properties_open) {
            int own = 0;
            gpiend_update(&own);
        }
        if (words) {
            words.reset();
            before.put_back(*m, fresh);
        }
        bookkeeping();
        host::set_gmacer_name("DMGUED");
        return t.exit(1, ier);
    };

    // A detail stored outside the model and placed there cannot be read over its dittos.
    char ident[72];
    std::memset(ident, ' ', sizeof ident);
    int len = 0, uses = 0;
    if (giride(model, &detail, &len, ident, ier, sizeof ident) || dtluse(&detail, &uses, ier)) return failed();
    if (uses > 0) {
        int outside = 0;
        if (girext(model, &detail, &outside, ier)) return failed();
        if (outside == 1) return *ier = host::post_error(kDetailInUse, {host::rtrim({ident, 16})}), failed();
    }
    m = hm::slot(hm::current());
    if (!m) return *ier = host::post_error(hm::err::kBadSlot, {}, {hm::current()}), failed();
    words.emplace(m);
    words->take();
    before.take(*m, detail);
    if (default_detail_date(&detail, ier)) return failed();

    const int zero = 0, seven = 7;
    if (dmlolb(&zero, &seven, ier) || dmcqev(saved, ier, 27)) return failed();
    env_saved = true;
    const std::span<char> cat = host::dm::lbbcat();
    host::copy_out("DATABASE", cat.data() + host::dm::kCatalogueLibrary, host::dm::kLibraryName);

    if (t.level() >= 3) t.comment("Reading db id of detail");
    StoredIdentity stored;
    if (read_stored_identity(model, &detail, &stored, ier)) return failed();
    if (t.level() >= 3) t.comment("Reading type of detail");
    if (t.level() >= 4) {
        t.text("<LOC: type          >", {stored.type.text, 1});
        t.text("<LOC: nickname      >", host::rtrim({stored.nickname.text, 80}));
    }
    const bool parametrized = stored.type.text[0] == 'G';
    if (parametrized) {
        if (t.level() >= 3) t.comment("--> Parametrized detail");
        if (gpinit_update(ier)) return failed();
        properties_open = true;
        if (name_parametrized_detail(t, model, &detail, stored, ier) ||
            value_parametrized_detail(t, &detail, stored, ier))
            return failed();
    }

    char rename_value[8];
    std::memset(rename_value, ' ', sizeof rename_value);
    const std::string key = "VLKQLMA.RENAME_UPDATED_DITTOS";
    const int key_len = int(key.size()), cap = 8;
    int value_len = 0, undeclared = 0;
    g7aquv(key.data(), &key_len, "STRING", rename_value, &cap, &value_len, &undeclared, key.size(), 6, 8);
    if (undeclared) guerjo();
    const int rename = undeclared == 0 && std::string_view(rename_value, 2) == "NO" ? 0 : 1;
    if (t.level() >= 3) t.comment(rename ? "Update Ext-Obj (dittos renamed)" : "Update Ext-Obj (dittos not renamed)");

    // The host reads the stored detail again through the detail read callback.
    const char* library = cat.data() + host::dm::kCatalogueLibrary;
    fresh = detail;
    if (glmdt2(cat.data(), library, &fresh, &dmgrf2, a1, a2, a3, a4, &rename, ier, cat.size(), host::dm::kLibraryName)) {
        fresh = 0;
        if (*ier != kUpdatedWithWarning) return failed();
        guerjo();
        *ier = 0;
        fresh = detail;
    }
    if (const int left = da::take_error()) return *ier = left, failed();
    detail = fresh;
    if (parametrized) {
        // The detail now goes by its workspace name: its stored object is found under that.
        if (finish_parametrized_detail(model, &detail, stored, ident, ier)) return failed();
        properties_open = false;
        if (gpiend_update(ier)) return failed();
    }

    // The updated detail takes its stored row's date.
    const std::string detail_key = "1" + std::string(ident, 16);
    pdmod::EntryDescriptor d;
    const int at = pdmod::find_entry_descriptor(&detail, detail_key, &d, ier);
    if (at < 0) return failed();
    if (at == 0) return *ier = host::post_error(kNoDescriptorData, {detail_key}), failed();
    char env[8], table[18];
    int split = 0;
    if (dbc2ex(d.table2, env, table, &split, 27, 8, 18))
        return pdmodsto::refuse_text(ier, split, d.table2, 27), failed();
    if (dmccev(&one, d.table2, ier, 27)) return failed();
    env_declared = true;
    if (pdmodsto::define_views(env, {"VELKA_DETAIL", "PART_LIST"}, ier)) return failed();
    pdmodsto::CatalogueRow row;
    pdsql::ErrorPair& ca = pdsql::areas().dmcerr;
    if (row.read(stored.coid, stored.compid, "VELKA_DETAIL      ", &ca, ier)) return failed();
    env_declared = false;
    if (dmcrev(&one, ier)) return failed();
    if (write_detail_date(&detail, row, ier)) return failed();

    // The model's external objects identified again against its own stored object.
    if (giuchg(model, ier)) return failed();
    char mcoid[8], mcompid[8], menv[8];
    if (model_stored_object(model, mcoid, mcompid, menv, ier)) return failed();
    if (dmcmda(mcoid, mcompid, menv, "VELKA_MODEL       ", ier, 8, 8, 8, 18)) return failed();
    if (*ier == kSomeNotFound) {
        if (t.level() >= 2) t.comment("not all external objects of the model were found");
        *ier = 0;
    }

    // The details the updated one holds are brought into the model.
    int list[3] = {}, relations[3] = {};
    const int graph = dtladet(&detail, host::table_anchor(), host::table_anchor(), list, relations, ier);
    const auto free_graph = [&] {
        int scratch = 0;
        for (int* h : {&list[0], &relations[0]})
            if (*h) detes(h, &scratch);
    };
    if (graph) return free_graph(), failed();
    std::vector<int> nested;
    for (int i = 0; i < list[2]; ++i) {
        const int n = host::table_at<std::int32_t>(host::table_anchor(), list[1], 4)[i];
        if (n != detail) nested.push_back(n);
    }
    free_graph();
    for (const int n : nested) {
        int ref = 0;
        if (giurec(&n, &ref, ier) || dmsca3(&ref, ier)) return failed();
    }

    bookkeeping();
    env_saved = false;
    if (dmccev(&one, saved, ier, 27)) return failed();
    words->keep();
    words.reset();
    *ier = 0;
    return t.exit(0, ier);
}

}  // extern "C"
