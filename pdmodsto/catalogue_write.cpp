// The model area of a model read turned into the current host model: its global block, index and
// data areas, date, name, codes and origin; the area freed on every return. A failing load puts
// the model back as it was.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/decl/variables.h"
#include "host/dmhost/code_pages.h"
#include "host/dmhost/data_formats.h"
#include "host/dmhost/dmhost.h"
#include "host/dmhost/model_saving.h"
#include "host/dmhost/stored_links.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/lists/lists.h"
#include "host/mmsession/element_models.h"
#include "host/mmsession/mmsession.h"
#include "host/mmsession/model_load.h"
#include "host/mmsession/nicknames.h"
#include "host/mmsession/references.h"
#include "host/mmsession/update_state.h"
#include "host/mmsession/models.h"
#include "host/model/model.h"
#include "host/model/model_blocks.h"
#include "host/model/routines.h"
#include "pdmodsto/entry.h"
#include "pdmodsto/model_area.h"
#include "pdmodsto/model_loading.h"
#include "pdmodsto/pdmodsto.h"

namespace pdmodsto {
namespace {

const host::Bound<int(const unsigned char*, const int*, const int*, int*, int*, int*, int*)> dmbima_record{"PDSTREAM",
                                                                                                         "DMBIMA"};

namespace hm = host::model;

constexpr int kExternalObjectsMissing = 16106;

// Whether the model's external objects are identified again: unless the declaration says "NO".
bool identifies_external_objects() {
    static constexpr std::string_view kKey = "VLKQLMA.LIBRARY_DETAIL";
    const int key_len = int(kKey.size()), cap = 200;
    char value[200];
    host::pad(value, sizeof value);
    int len = 0, e = 0;
    if (g7aquv(kKey.data(), &key_len, "STRING", value, &cap, &len, &e, kKey.size(), 6, sizeof value) || e) {
        guerjo();
        return false;
    }
    return std::string_view(value, 2) != "NO";
}

// A 4-byte INTEGER attribute of the model-attribute record.
bool attribute_int(const std::int64_t* model, const char* key, int* value, int* ier) {
    char v[4];
    int found = 0;
    if (mdaval(model, key, v, &found, ier, 4, sizeof v)) return true;
    std::memcpy(value, v, sizeof v);
    return false;
}

// The number of models in the host's table.
int models_held() {
    int n = 0;
    for (int k = 1; k <= hm::kSlots; ++k) n += hm::slot(k) != nullptr;
    return n;
}

// The new model's number not found or not made current: no model there.
int no_new_model(int* ier) {
    *ier = hm::err::kBadSlot;
    return 1;
}

int damaged(int* ier) {
    *ier = err::kBadArea;
    const int ni = 1, two = 2, nr = 0, nt = 0, tl = 0;
    guepar(ier, &ni, &two, &nr, nullptr, &nt, &tl, "", 0);
    return 1;
}

// A block of the model as a whole, added or replaced: bytes of it given, words of 8 bytes.
bool put_block(int number, const unsigned char* bytes, int n, int words, int* ier) {
    std::vector<hm::Word> w(static_cast<std::size_t>(words), 0);
    std::memcpy(w.data(), bytes, std::min<std::size_t>(std::size_t(n), w.size() * 8));
    const int directory = 0;
    int index = 0, size = 0;
    return adres1(&directory, &number, &index, &size) ? moddat(&directory, &number, &words, w.data(), ier) != 0
                                                      : ajodat(&directory, &number, &words, w.data(), ier) != 0;
}

// The catalogue record (R bytes) as block 140, its last word filled up so that no byte is cut
// (the model's descriptor area follows it from then on); its texts tested, and what the test
// found recorded in the model's workspace. code on a failure.
bool store_block(int number, const unsigned char* bytes, int r, int code, int* ier) {
    if (r <= 0) return false;
    const int directory = 0;
    int answer = 0, index = 0, size = 0;
    lecila(&directory, &answer, &index, &size);
    if (answer != 1 || put_block(number, bytes, r, (r + 7) / 8, ier)) return *ier = code, true;
    const int start = 1;
    int flag = 0, valid = 1, position = 0;
    // A record that is no stream fails; a text test that could not run has reported through the
    // database error report (ier 0) and leaves nothing to record.
    if (dmbima_record(bytes, &start, &r, &flag, &valid, &position, ier)) {
        if (*ier != 0) return true;
        guerjo();
        flag = 0;
    }
    if (flag != 0 && ajolng(&directory, &valid, ier)) return *ier = code, true;
    return false;
}

// The links block (L bytes) as block 142 of L / 8 + 1 words; a head that holds no links of
// version 1 removes the block.
bool store_links(const unsigned char* bytes, int l, int* ier) {
    if (l < 1) return false;
    const int version = std::int32_t(host::load_be32(bytes)), count = l >= 20 ? std::int32_t(host::load_be32(bytes + 16)) : 0;
    const int directory = 0, number = kModelLinksBlock;
    int index = 0, size = 0;
    if (version != 1 && count < 1) {
        if (adres1(&directory, &number, &index, &size) && supdat(&directory, &number, ier)) return *ier = err::kLinks, true;
        return false;
    }
    // The host prepares the links before they are stored, and may report a value of them.
    std::vector<unsigned char> links(std::size_t(l / 8 + 1) * 8, 0);
    std::memcpy(links.data(), bytes, std::size_t(l));
    const int words = l / 8 + 1;
    int value = 0;
    if (dmv142(links.data(), &words, &value, ier)) return true;
    if (put_block(number, links.data(), int(links.size()), words, ier)) return *ier = err::kLinks, true;
    if (value != 0 && ajolng(&directory, &value, ier)) return *ier = err::kLinks, true;
    return false;
}

}  // namespace
}  // namespace pdmodsto

using namespace pdmodsto;

extern "C" {

int dmwcat(const void* descriptor, const int* mode, const std::int64_t* model, const char* base, const int* size,
           const int* handle, const int* offset, int* ier, std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("DMWCAT");
    const Entry t(block, "DMWCAT");
    char mark[16] = {};
    ldmwdeb(mark);
    *ier = 0;
    int number = 0;
    ldmvcur(&number);
    const int entry_slot = hm::current();
    hm::Model* m = hm::slot(entry_slot);
    ModelBackup before(m);
    // The memory of a model this call created, deleted again on a failure.
    std::optional<int> created;
    // A model the memory given already held: loaded into, and put back on a failure.
    std::optional<ModelBackup> reused;
    // The new-model path was taken: the entry's current model is made current again on a failure.
    bool switched = false;
    // The area is freed and, on a failure, the model put back as it was.
    const auto finish = [&](int r) {
        int own = *handle, e = 0;
        if (own != 0) detes(&own, &e);
        if (r) {
            if (number != 2) set_switches(1, 2, 1);
            if (created) mdldal(&*created, &e);
            if (switched) hm::make_current(entry_slot);
            ldmwfin(mark);
        } else {
            before.keep();
            if (reused) reused->keep();
            ldmwok(mark);
        }
        return t.exit(r, ier);
    };
    char value[18];
    int found = 0;
    for (const char* key : {"COID", "COMP", "ENV ", "TAB "})
        if (mdaval(model, key, value, &found, ier, 4, sizeof value)) return finish(1);

    const unsigned char* a = reinterpret_cast<const unsigned char*>(base) + *offset;
    int w[5];
    for (int i = 0; i < 5; ++i) w[i] = std::int32_t(host::load_be32(a + 4 * i));
    const long long total = 200LL + w[0] + w[1] + w[2] + w[3] + w[4];
    if (*std::min_element(w, w + 5) < 0 || total > *size) return finish(damaged(ier));
    const int s0 = w[0], s1 = w[1], s2 = w[2], wi = s1 / 8, wd = s2 / 8;
    // The host's largest model, in units of 128 words, for the error of a model that does not fit.
    const auto no_room = [&](int index_size, int data_size) {
        int largest[4] = {0, 0, 0, 0}, own = 0;
        ldmxini(&largest[0], &largest[1], &largest[2], &largest[3], &own);
        return finish(no_fit({index_size, wi, data_size, wd, largest[0] / 128, largest[1] / 128}, ier));
    };
    int exists = 0;
    if (mdaexi(model, "JMEM", &exists, ier, 4)) return finish(1);
    if (exists) {
        // A new model in the memory given, of the sizes asked for, made current: the current
        // one stays as it was.
        int memory = 0, sizes[2] = {wi, wd};
        if (attribute_int(model, "JMEM", &memory, ier)) return finish(1);
        for (int k = 0; k < 2; ++k) {
            if (mdaexi(model, k == 0 ? "LIMX" : "LDMX", &exists, ier, 4)) return finish(1);
            if (exists && attribute_int(model, k == 0 ? "LIMX" : "LDMX", &sizes[k], ier)) return finish(1);
        }
        if (sizes[0] < wi || sizes[1] < wd)
            return no_room(sizes[0], sizes[1]);
        const int grow_index = wi + 1, grow_data = wd + 1;
        dmgsiz(&grow_index, &grow_data, &sizes[0], &sizes[1]);
        std::int64_t work = 0;
        if (mdabeg(&work, ier)) return finish(1);
        const int held = models_held();
        switched = true;
        const int r = mdlmal(&sizes[0], &sizes[1], &work, &memory, ier);
        int e = 0;
        mdaend(&work, &e);
        if (r) return finish(1);
        // Only a model made here is deleted on a failure; one the memory held stays.
        if (models_held() > held) created = memory;
        ldm2met();
        const int made = ldm2mem(&memory);
        if (made == 0 || ldmvswa(&made)) return finish(no_new_model(ier));
        ldmvcur(&number);
        m = hm::slot(hm::current());
        if (!created) reused.emplace(m);
    }
    if (!m) return no_room(0, 0);
    if (s0 > int(m->ges.size() * 8)) return finish(damaged(ier));
    // The room of the current model.
    const long long index_room = m->g(hm::ges::kIndexSize), data_room = m->g(hm::ges::kDataSize);
    if (index_room < wi || data_room < wd)
        return no_room(int(index_room), int(data_room));

    // A model created here is deleted on a failure: nothing to keep.
    if (reused) reused->take();
    else if (!created) before.take();
    put_global_block(*m, a + area::kPieces, std::size_t(s0));
    m->indexe.assign(std::size_t(wi), 0);
    std::memcpy(m->indexe.data(), a + area::kPieces + s0, std::size_t(wi) * 8);
    m->data.assign(std::size_t(wd), 0);
    std::memcpy(m->data.data(), a + area::kPieces + s0 + s1, std::size_t(wd) * 8);
    // Words that do not hold together would break every later walk of the model.
    if (!hm::check(*m).empty()) return finish(damaged(ier));

    char nickname[80], date[14];
    std::memcpy(nickname, a + area::kNickname, 80);
    std::memcpy(date, a + area::kDate, 14);
    const int one = 1, fourteen = 14;
    if (mdacre(model, "DATE", "C", &one, &fourteen, date, ier, 4, 1, 14)) return finish(1);
    const int zero = 0;
    giuvir(&zero);
    if (ldm3inj("        ", nickname, ier, 8, 80)) return finish(1);

    int lengths[3], codes[3];
    for (int i = 0; i < 3; ++i) {
        lengths[i] = std::int32_t(host::load_be32(a + area::kCodeLengths + 4 * i));
        codes[i] = std::int32_t(host::load_be32(a + area::kCodes + 4 * i));
    }
    if (convert_codes(lengths, codes, std::int32_t(host::load_be32(a + area::kCodeError)), ier)) return finish(1);

    if (number != 3) {
        const host::Fixed<27> root("VLKQLMA");
        char v[200];
        int len = 0, e = 0;
        const int cap = int(sizeof v);
        dclvre(root.data(), "VLKQLMA.VERLNG", v, &cap, &len, &e, 27, 14);
        const bool declared = e == 0 && len >= 4;
        if (declared) {
            std::string marked(v, std::size_t(len));
            host::store_be32(marked.data() + len - 4, 1);
            dclvwr(root.data(), "VLKQLMA.VERLNG", marked.data(), &len, &e, 27, 14);
        }
        const int r = ldm2mla("DBMS", &zero, ier, 4);
        if (declared) dclvwr(root.data(), "VLKQLMA.VERLNG", v, &len, &e, 27, 14);
        if (r) return finish(1);
        if (number != 2) {
            ldm3v2s();
            set_switches(31, 40, 0);
        }
    }
    const unsigned char* record = a + 200 + s0 + s1 + s2;
    if (*mode == 1 && (store_block(kModelRecordBlock, record, w[3], err::kRecord, ier) ||
                       store_links(record + w[3], w[4], ier)))
        return finish(1);
    if (number != 2) set_switches(1, 4, 1);
    // The model's file name becomes "C"; a caller that gives no descriptor means the model loaded.
    const int loaded = hm::current(), apply = 1;
    const int* described = descriptor ? static_cast<const int*>(descriptor) : &loaded;
    char file[8] = {'C', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    if (dmnick(&apply, described, file, nickname, ier, sizeof file, sizeof nickname)) return finish(1);
    bool missing = false;
    if (*mode == 1 && identifies_external_objects()) {
        char coid[8], compid[8], env[8], table[18];
        mdaval(model, "COID", coid, &found, ier, 4, 8);
        mdaval(model, "COMP", compid, &found, ier, 4, 8);
        mdaval(model, "ENV ", env, &found, ier, 4, 8);
        mdaval(model, "TAB ", table, &found, ier, 4, 18);
        if (dmcmda(coid, compid, env, table, ier, 8, 8, 8, 18)) return finish(1);
        if (*ier == kExternalObjectsMissing) {
            if (t.level() >= 2) t.comment("WARNING 16106 ext obj not found");
            missing = true;
            *ier = 0;
        }
    }
    if (*mode == 1) {
        int drop[4] = {0, 0, 0, 0};
        dmrdrp(&drop[0], &drop[1], &drop[2], &drop[3], ier);
        const bool none = std::all_of(drop, drop + 4, [](int v) { return v == 0; });
        if (none ? dmscan(described, ier) : dmsca2(described, drop, ier)) return finish(1);
    }
    ovlacc(&zero);
    const int r = finish(0);
    if (missing) *ier = kExternalObjectsMissing;
    return r;
}

}  // extern "C"
