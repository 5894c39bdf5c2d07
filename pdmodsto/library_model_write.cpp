// The library details of a model being stored: the elements that came from the database
// library, each written back as a library model (its descriptor header, value descriptor and
// collection record).
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/element_descriptors.h"
#include "host/dmhost/library_writes.h"
#include "host/dmhost/model_saving.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/globals/globals.h"
#include "host/mmsession/session_roll.h"
#include "host/model/axis_systems.h"
#include "host/model/model.h"
#include "host/model/model_blocks.h"
#include "host/model/routines.h"
#include "host/strings/names.h"
#include "host/strings/strings.h"
#include "host/strings/trim.h"
#include "pdmodsto/bindings.h"
#include "pdmodsto/entry.h"
#include "pdmodsto/entry_descriptors.h"
#include "pdmodsto/model_storage.h"
#include "pdmodsto/pdmodsto.h"
#include "pdstream/trace.h"

namespace {

namespace hm = host::model;

constexpr int kWritten = 0, kNotWritten = 1, kFailed = 2;
constexpr int kHeaderRefused = 16118, kNoDescriptorBlock = 30116, kNoProjectLibraryModelWrite = 16602;
constexpr std::size_t kIdent = 16, kLibraryOfModelWrite = 48, kWord = 8, kQualified = 27, kTable = 18, kEnv = 8;
constexpr std::string_view kDatabase = "DATABASE";

bool is_database(std::string_view library) { return host::rtrim(library) == kDatabase; }

// The 64-character descriptor header, the element's two words and the library, as the element's
// library block: replaced where the element has one, made where it has none.
bool write_header(const int* elem, const char* word1, const char* word2, const char* ident, int* ier) {
    char header[64];
    std::memcpy(header, word1, kWord);
    std::memcpy(header + kWord, word2, kWord);
    host::copy_out(kDatabase, header + 2 * kWord, kLibraryOfModelWrite);
    const int library = kLibraryBlock, words = int(sizeof header / 8);
    int at = 0, size = 0;
    const bool has = adres1(elem, &library, &at, &size) == 1;
    int own = 0;
    if ((has ? moddat : ajodat)(elem, &library, &words, header, &own) == 0) return false;
    guerjo();
    *ier = host::post_error(kHeaderRefused, {std::string_view(ident, kIdent), kDatabase});
    return true;
}

}  // namespace

extern "C" {

int dmlwdm(const char* ident, const int* state, const char* library, const char* word1, const char* word2,
           const int* elem, const char* item, const int* block_index, const int* request, const char* format,
           void* dbca, int* ier, std::size_t ident_len, std::size_t library_len, std::size_t word1_len,
           std::size_t word2_len, std::size_t item_len, std::size_t format_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMLWDM");
    const pdstream::Traced t(block);
    *ier = 0;
    const auto answer = [&](int a) {
        t.exit(a == kWritten ? 0 : 1, ier);
        return a;
    };
    char id[kIdent], lib[kLibraryOfModelWrite], w1[kWord], w2[kWord], desc[kWord];
    host::copy_out({ident, std::min(ident_len, kIdent)}, id, kIdent);
    host::copy_out({library, std::min(library_len, kLibraryOfModelWrite)}, lib, kLibraryOfModelWrite);
    host::copy_out({word1, std::min(word1_len, kWord)}, w1, kWord);
    host::copy_out({word2, std::min(word2_len, kWord)}, w2, kWord);
    host::copy_out({item, std::min(item_len, kWord)}, desc, kWord);
    const char code = format_len > 0 ? format[0] : ' ';
    (void)block_index;

    int drop[4] = {0, 0, 0, 0};
    char env[kEnv], table[kTable];
    if (dmrdrp(&drop[0], &drop[1], &drop[2], &drop[3], ier) || dmgenv(env, table, ier, kEnv, kTable))
        return answer(kFailed);

    char qualified[kQualified];
    if (is_database({lib, kLibraryOfModelWrite})) {
        // The stored object of a library element is the one its descriptor of the same key names.
        const std::string key = std::string(1, code) + std::string(id, kIdent);
        pdmod::EntryDescriptor d;
        const int at = pdmod::find_entry_descriptor(elem, key, &d, ier);
        if (at < 0) return answer(kFailed);
        if (at == 0) {
            *ier = host::post_error(host::dm::kNoDescriptors, {key});
            return answer(kNotWritten);
        }
        std::memcpy(qualified, d.table2, kQualified);
        int len = int(kQualified), err = 0;
        if (crktas(qualified, &len, &err, kQualified) || err != 0 || len == 0) {
            *ier = host::post_error(pdmodsto::err::kText, {std::string_view(d.table2, kQualified)}, {err});
            return answer(kFailed);
        }
    } else {
        char owner[kEnv];
        int project = 0;
        if (dmcqow(owner, ier, kEnv)) return answer(kFailed);
        if (pdmod::gpiqpt(owner, &project, ier, kEnv)) {
            if (*ier != kNoProjectLibraryModelWrite) return answer(kFailed);
            guerjo();
            *ier = 0;
        }
        int at = 0, size = 0;
        const int descriptor_block = kModelRecordBlock;
        if (adres1(elem, &descriptor_block, &at, &size) != 1) {
            *ier = host::post_error(kNoDescriptorBlock, {std::string_view(id, kIdent)});
            return answer(kFailed);
        }
        // This host's model store keeps a descriptor block for no element: an element of another
        // library cannot be written from one.
        *ier = host::post_error(host::err::kRoutineNotFound, {"PDMODSTO", "DMLWDM", "element descriptor block"});
        return answer(kFailed);
    }

    if (write_header(elem, w1, w2, id, ier)) return answer(kFailed);

    char tenv[kEnv], ttable[kTable];
    int err = 0;
    if (dbc2ex(qualified, tenv, ttable, &err, kQualified, kEnv, kTable)) {
        *ier = host::post_error(pdmodsto::err::kText, {std::string_view(qualified, kQualified)}, {err});
        return answer(kFailed);
    }
    const std::string declared = std::string(host::rtrim({tenv, kEnv})) + ".";
    const int declare = 1;
    if (dmccev(&declare, declared.c_str(), ier, declared.size())) return answer(kFailed);
    {
        const auto release = [&] {
            int own = 0;
            dmcrev(&declare, &own);
        };
        for (const char* view : {"VELKA_DETAIL      ", "PART_LIST         "})
            if (pdmod::dmgcvu(tenv, view, "S", ier, kEnv, kTable, 1) == 1) return release(), answer(kFailed);
        if (dmgwvd(id, w1, w2, dbca, ier, kIdent, kWord, kWord)) return release(), answer(kFailed);
        if (dmcrev(&declare, ier)) return answer(kFailed);
    }

    // The collection record: the identifier, the two words, the library and the descriptor item;
    // its tables the environment's "." form and the qualified table, the latter where the entry's
    // descriptor has it, for a later write to find it again.
    char record[48], table1[kQualified], table2[kQualified], text[256];
    std::memcpy(record, id, kIdent);
    std::memcpy(record + 16, w1, kWord);
    std::memcpy(record + 24, w2, kWord);
    host::copy_out(kDatabase, record + 32, kWord);
    std::memcpy(record + 40, desc, kWord);
    std::memcpy(table2, qualified, kQualified);
    {
        const int len = int(kQualified), plen = 1;
        char before[kQualified], after[kQualified];
        int blen = int(kQualified), alen = int(kQualified), found = 0, scode = 0;
        if (crksrc(qualified, &len, ".", &plen, before, &blen, after, &alen, &found, &scode, kQualified, 1,
                   kQualified, kQualified) ||
            scode != 0 || !found || blen < 1) {
            *ier = host::post_error(pdmodsto::err::kText, {std::string_view(qualified, kQualified)}, {scode});
            return answer(kFailed);
        }
        host::copy_out(std::string(before, std::size_t(blen)) + ".", table1, kQualified);
    }
    std::memset(text, ' ', sizeof text);
    text[0] = 0;
    text[1] = char(pdmod::kKeyLen);
    text[2] = code;
    std::memcpy(text + 3, id, kIdent);
    const int replace = 2;
    if (dmgudc(elem, &replace, record, table1, table2, state, request, text, ier, sizeof record, sizeof table1,
               sizeof table2, sizeof text))
        return answer(kFailed);
    return answer(kWritten);
}

int dmgwdm(const char*, const int* word, const int* option, int* rolled_out, void* dbca, int* ier, std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("DMGWDM");
    pdstream::Traced t(block);
    host::set_gmacer_name("DMGWDM");
    host::clear_gmacer_params();
    *ier = 0;
    *rolled_out = 0;
    const int model = hm::current();
    const hm::Model* m = hm::slot(model);
    const int elements = m ? m->elements() : 0;
    for (int j = 1; j <= elements; ++j) {
        if (hm::get_int(hm::slot(model)->indexe[std::size_t(j - 1)]) <= 0) continue;
        int at = 0, size = 0;
        const int data_block = kDataBlock;
        if (adres1(&j, &data_block, &at, &size) != 1) continue;
        char ident[kIdent];
        std::memset(ident, ' ', kIdent);
        int ilen = 0, type = 0, subtype = 0;
        lecide(&j, &ilen, ident, kIdent);
        lectyp(&j, &type, &subtype);
        const char code = pdmod::format_code(type, subtype);
        // The element's library of origin and its two words, as the model store keeps them.
        int kind = 0;
        char w1[kWord], w2[kWord], origin[44];
        if (glrdat(&model, &j, &kind, w1, w2, origin, ier, kWord, kWord, sizeof origin)) return t.exit(1, ier);
        if (kind != 1 || !is_database({origin, sizeof origin})) continue;
        if (*rolled_out == 0) {
            if (rolout(ier)) return t.exit(1, ier);
            *rolled_out = 1;
        }
        char lib[kLibraryOfModelWrite];
        host::copy_out({origin, sizeof origin}, lib, kLibraryOfModelWrite);
        const int state = 0;
        const int r = dmlwdm(ident, &state, lib, w1, w2, &j, "        ", &at, word, &code, dbca, ier, kIdent, kLibraryOfModelWrite,
                             kWord, kWord, kWord, 1);
        if (r == kWritten) continue;
        if (r == kNotWritten && *option != 0) {
            if (const int e = drpobj(&j)) return *ier = e, t.exit(1, ier);
            guerjo();
            *ier = 0;
            continue;
        }
        return t.exit(1, ier);
    }
    *ier = 0;
    return t.exit(0, ier);
}

}  // extern "C"

namespace pdmod {

char format_code(int type, int subtype) {
    if (type == hm::kind::kSection) return '2';
    if (type == hm::kind::kTool && subtype == 4) return '3';
    if (type == hm::kind::kTool && (subtype == 1 || subtype == 2 || subtype == 8)) return '4';
    return '1';
}

}  // namespace pdmod
