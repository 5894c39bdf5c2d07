// The model area of a model read turned into the current host model: its global block, index and
// data areas, date, name, codes and origin; the area freed on every return. A failing load puts
// the model back as it was.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "host/callconv.h"
#include "host/decl/variables.h"
#include "host/dmhost/code_pages.h"
#include "host/dmhost/data_formats.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/lists/lists.h"
#include "host/mmsession/element_models.h"
#include "host/mmsession/mmsession.h"
#include "host/mmsession/model_load.h"
#include "host/mmsession/references.h"
#include "host/mmsession/update_state.h"
#include "host/model/model.h"
#include "pdmodsto/entry.h"
#include "pdmodsto/model_area.h"
#include "pdmodsto/pdmodsto.h"

namespace pdmodsto {
namespace {

namespace hm = host::model;

constexpr int kNoCodeRow = 5020;
constexpr std::size_t kKeptBytes = 28;

// The switch block of the current model: its byte k (from 1) in `ensor`.
void set_switches(std::size_t from, std::size_t to, unsigned char v) {
    for (std::size_t k = from; k <= to; ++k) host::set_switch_byte(35 + k, v);
}

// The 287 of a model that does not fit: the sizes in words and in units of 128 words.
int no_fit(int index, int wi, int data, int wd, int* ier) {
    *ier = err::kNoFit;
    const auto units = [](long long n) { return int((n + 127) / 128); };
    const int ints[6] = {index, wi, data, wd, units(hm::kDefaultIndexEntries) , units(hm::kDefaultDataWords)};
    char texts[4 * 8 + 1];
    const int four[4] = {index, wi, data, wd};
    for (int i = 0; i < 4; ++i) {
        char one[16];
        std::snprintf(one, sizeof one, "=%7d", std::min(units(four[i]), 9999999));
        std::memcpy(texts + 8 * i, one, 8);
    }
    const int ni = 6, nr = 0, nt = 4, tl = 8;
    guepar(ier, &ni, ints, &nr, nullptr, &nt, &tl, texts, 32);
    return 1;
}

int damaged(int* ier) {
    *ier = err::kBadArea;
    const int ni = 1, two = 2, nr = 0, nt = 0, tl = 0;
    guepar(ier, &ni, &two, &nr, nullptr, &nt, &tl, "", 0);
    return 1;
}

}  // namespace
}  // namespace pdmodsto

using namespace pdmodsto;

extern "C" {

int dmwcat(const void*, const int*, const std::int64_t* model, const char* base, const int* size,
           const int* handle, const int* offset, int* ier, std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("DMWCAT");
    const Entry t(block, "DMWCAT");
    char mark[16] = {};
    ldmwdeb(mark);
    *ier = 0;
    int number = 0;
    ldmvcur(&number);
    hm::Model* m = hm::slot(hm::current());
    std::optional<hm::Model> before;
    // The area is freed and, on a failure, the model put back as it was.
    const auto finish = [&](int r) {
        int own = *handle, e = 0;
        if (own != 0) detes(&own, &e);
        if (r) {
            if (before && m) {
                m->ges = std::move(before->ges);
                m->indexe = std::move(before->indexe);
                m->data = std::move(before->data);
            }
            if (number != 2) set_switches(1, 2, 1);
            ldmwfin(mark);
        } else {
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
    if (!m) return finish(no_fit(0, wi, 0, wd, ier));
    if (s0 > int(m->ges.size() * 8)) return finish(damaged(ier));
    // The room of the current model.
    const long long index_room = m->g(hm::ges::kIndexSize), data_room = m->g(hm::ges::kDataSize);
    if (index_room < wi || data_room < wd) return finish(no_fit(int(index_room), wi, int(data_room), wd, ier));

    before = *m;
    // The model keeps its own first words and the sizes of its areas.
    unsigned char* ges = reinterpret_cast<unsigned char*>(m->ges.data());
    const hm::Word sizes[2] = {m->ges[hm::ges::kDataSize - 1], m->ges[hm::ges::kIndexSize - 1]};
    unsigned char kept[kKeptBytes];
    std::memcpy(kept, ges, kKeptBytes);
    std::memcpy(ges, a + area::kPieces, std::size_t(s0));
    std::memcpy(ges, kept, kKeptBytes);
    m->ges[hm::ges::kDataSize - 1] = sizes[0];
    m->ges[hm::ges::kIndexSize - 1] = sizes[1];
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
    ldm3inj("        ", nickname, 8, 80);

    int lengths[3], codes[3];
    for (int i = 0; i < 3; ++i) {
        lengths[i] = std::int32_t(host::load_be32(a + area::kCodeLengths + 4 * i));
        codes[i] = std::int32_t(host::load_be32(a + area::kCodes + 4 * i));
    }
    const int error = std::int32_t(host::load_be32(a + area::kCodeError));
    if (error != 0 && error != kNoCodeRow) return *ier = error, finish(1);
    int stored[3] = {codes[0], codes[1], codes[2]};
    if (error == kNoCodeRow || lengths[0] == -2) {
        int indicator = 0;
        if (orcpmd(&indicator, ier)) return finish(1);
        const int defaults[2][3] = {{2, 1, 1}, {1, 2, 1}};
        std::copy_n(defaults[indicator == 1 ? 0 : 1], 3, stored);
    }
    int differ = 0, local[3];
    if (orcptr(&one, &stored[0], &stored[1], &stored[2], &differ, &local[0], &local[1], &local[2], ier))
        return finish(1);
    if (differ && (trccds(stored, local, ier) || vlkamem(ier))) return finish(1);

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
    if (number != 2) set_switches(1, 4, 1);
    ovlacc(&zero);
    return finish(0);
}

}  // extern "C"
