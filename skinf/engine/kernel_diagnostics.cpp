// Kernel error records turned into numbered errors, with the faulty points and curves drawn; and
// the dump of the face table of the skins worked on.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "host/kernel/error_records.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/model/skin_topology.h"
#include "skinf/engine/engine.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

using host::model::Word;

constexpr char kRecordType[] = "MSP_PR_SOL_V4_R0";
constexpr char kBlanks[] = "                                   ";  // 35
constexpr int kItemPoint = 1, kItemCurve = 3;

struct Kind {
    int number;
    bool groups[2];
    int items;  // the item type drawn
    int style;
};
Kind kind_of(int converti) {
    switch (converti) {
    case 2: return {20051, {true, false}, kItemPoint, 11};
    case 3: return {20053, {true, false}, kItemCurve, 1};
    case 4: return {20052, {true, true}, kItemCurve, 1};
    default: return {0, {false, false}, 0, 1};
    }
}

// A failure at a numbered point of the routine: its parameter, and true.
int failed(int point, int* ier) { return skinf::engine::trace(point * 10000 + *ier, "SKGER1;"); }

// Draws the items of a group's stream (size words) and lists the new elements for clean-up.
// Gives 0 or the failure point; a stream whose items run past it ends the walk there.
int draw_group(const int* model, const Word* words, int size, const Kind& k, int group, int cleanup, int* ier) {
    const int thickness = 5, colour = group == 0 ? 1 : 3;
    if (size < 1) return 0;
    const int items = host::model::get32(words[0], 0);
    int at = 1;  // 0-based word of the next item's header
    for (int i = 0; i < items && at < size; ++i) {
        const int type = host::model::get32(words[at], 0), length = host::model::get32(words[at], 4);
        if (length < 1 || length > size - at) break;
        int elem = 0;
        if (type == kItemCurve && k.items == kItemCurve && length >= 3) {
            const int m = host::model::get32(words[at + 1], 0);
            if (m < 0 || m > length - 3) break;
            const int p = host::model::get32(words[at + 2 + m], 0);
            if (p < 0 || p > length - 3 - m) break;
            const int zero = 0;
            Word w1{}, w2{};
            if (dftcrv(&zero, &w1, &w2, &p, words + at + 3 + m, words + at + 2, &elem, ier)) return 11;
        } else if (type == kItemPoint && k.items == kItemPoint && length >= 5) {
            const double xyz[3] = {host::model::get_real(words[at + 2]), host::model::get_real(words[at + 3]),
                                   host::model::get_real(words[at + 4])};
            const int one = 1;
            if (dftpt(&one, &one, &k.style, xyz, &elem, ier)) return 11;
        }
        if (elem) {
            int ref = 0, pos = 0;
            if (giupla(&elem, &ref, ier)) return 12;
            if (gicthk(model, &elem, &thickness, ier) || giccol(model, &elem, &colour, ier)) return 14;
            if (host::push_handle(cleanup, elem, ier, &pos)) return 15;
        }
        at += length;
    }
    return 0;
}

}  // namespace

namespace skinf::engine {

int hand_to_monitor(int code) {
    int answer = 0, shown = 0;
    // The monitor shows the pending error with the word as its three words.
    giistp(kBlanks, &code, &code, &code, &answer, &shown, 35);
    return shown;
}

}  // namespace skinf::engine

extern "C" {

int skger1(const int* model, const int* kernel_error, int* number, int* ier) {
    using namespace skinf::area;
    *ier = 0;
    *number = 0;
    std::int32_t cleanup = 0;
    if (read(kStacks, stacks::kCleanup, cleanup, ier)) return failed(1, ier);
    skinf::engine::OwnedList numbers_list;
    const int four = 4;
    if (gusini(&four, numbers_list.handle(), ier)) return failed(2, ier);
    std::vector<int> numbers;
    int table = 0, point = 0;
    const auto end = [&](int at) {
        if (table) {
            int dropped = 0;
            detes(&table, &dropped);
            table = 0;
        }
        return at ? failed(at, ier) : 0;
    };
    if (geplvdf() != 0) return end(0);
    int count = 0, record = 0;
    const int walk = 1, pass = 2;
    if ((*ier = gerergf(&count))) return end(3);
    if ((*ier = gemjerf(&walk))) return end(4);
    while (gefnplf(&record) == 0) {
        char type[16];
        int recno = 0;
        if ((*ier = gereerf(&record, type, &recno, sizeof type))) return end(5);
        if (std::string(type, 16) != kRecordType || recno == 0) {
            if ((*ier = gemjerf(&pass))) return end(13);
            continue;
        }
        const int int_code = 4, stream_code = 7;
        int attr = 0, size = 0;
        std::int32_t converti = 0;
        if (sofier(&record, "CONVERTI", &int_code, &attr, &size, ier, 8)) return end(6);
        if (geredof(&record, &attr, &converti, ier)) return end(7);
        const Kind k = kind_of(converti);
        for (int g = 0; g < 2; ++g) {
            const char* name = g == 0 ? "BREP_GR1" : "BREP_GR2";
            if (sofier(&record, name, &stream_code, &attr, &size, ier, 8)) return end(8);
            if (!k.groups[g] || size <= 0) continue;
            int index = 0;
            const int twenty = 20;
            if (soral2(&size, &table, &index, &twenty, ier)) return end(9);
            auto* words = static_cast<Word*>(host::table_data(table));
            if (geredof(&record, &attr, words, ier)) return end(10);
            if ((point = draw_group(model, words, size, k, g, cleanup, ier))) return end(point);
            int dropped = 0;
            detes(&table, &dropped);
            table = 0;
        }
        if ((*ier = gedeerf(&record)) || (*ier = gemjerf(&walk))) return end(16);
        if (k.number && std::find(numbers.begin(), numbers.end(), k.number) == numbers.end()) {
            int pos = 0, n = k.number;
            if (host::push_handle(*numbers_list.handle(), n, ier, &pos)) return end(17);
            numbers.push_back(k.number);
        }
    }
    if (*kernel_error != 0) {
        int e = *kernel_error;
        gueror(&e);
        skinf::engine::hand_to_monitor(e);
    }
    for (int n : numbers) {
        int e = n;
        gueror(&e);
        skinf::engine::hand_to_monitor(e);
        *number = n;
    }
    return end(0);
}

int skgdmp(int* ier) {
    namespace t = host::skin_topology;
    *ier = 0;
    const int skins = t::get(t::word::kSkins);
    if (skins == 0) return 0;
    const char* separator = " +----+--------+-----+\n";
    std::fputs(" +-------------------+\n", stdout);
    std::fputs(" |   PROPAGATIONS    |\n", stdout);
    std::fputs(separator, stdout);
    std::fputs(" | SA | INDARE | CRV |\n", stdout);
    std::fputs(separator, stdout);
    int j = 0;
    for (int s = 1; s <= skins; ++s) {
        std::int32_t faces = 0;
        if (!t::table_int(t::get(t::word::kFaceCount), s, faces)) break;
        for (std::int32_t f = 0; f < faces; ++f) {
            std::int32_t id = 0, elem = 0;
            ++j;
            if (!t::table_int(t::get(t::word::kFaceId), j, id) || !t::table_int(t::get(t::word::kFaceElem), j, elem))
                break;
            std::printf(" |%4d|%8d|%5d|\n", s, id, elem);
        }
        std::fputs(separator, stdout);
    }
    return 0;
}

}  // extern "C"
