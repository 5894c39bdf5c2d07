// The steps that open and close the module and its commands, and the test steps that decide
// whether an alternative is offered. A step stops at the first failing host call and leaves the
// host's error pending for the monitor.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "host/decl/decl.h"
#include "host/decl/user_values.h"
#include "host/dialogue/fields.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skin_topology.h"
#include "host/model/skins.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

using namespace skinf::area;
namespace topo = host::skin_topology;

// The stacks of "SKMBDC" with their element sizes, in word order.
constexpr std::array<std::array<int, 2>, 17> kStackSizes{{{stacks::kMnpFaces, 4},
                                                      {stacks::kResultStack, 36},
                                                      {stacks::kOrderStack, 12},
                                                      {stacks::kSymbolStack, 16},
                                                      {stacks::kExtrapDone, 16},
                                                      {stacks::kExtrapStack, 4},
                                                      {stacks::kRadiusStack, 8},
                                                      {stacks::kTemp, 4},
                                                      {stacks::kEdges, kEdgeRecordBytes},
                                                      {stacks::kDesig, 16},
                                                      {stacks::kRadPts, kRadiusPointBytes},
                                                      {stacks::kCleanup, 4},
                                                      {stacks::kCurSkins, 4},
                                                      {stacks::kEndPts, kEndPointBytes},
                                                      {stacks::kRadShown, 4},
                                                      {stacks::kSelFaces, 4},
                                                      {stacks::kEdgesKept, kEdgeRecordBytes}}};

// A deletion of elem1 that fails with this code is not dismissed.
constexpr int kKeepError = 27;
constexpr int kModel = 1;
constexpr char kRoot[28] = "VLKCMD                     ";  // 27 characters

int create(const char* name, int words, int* ier) {
    const std::array<unsigned char, 4 * kStacksWords> zero{};
    const int len = 4 * words;
    return giawri(name, &len, zero.data(), ier, 8);
}

// A logical declaration of the root "VLKCMD"; the answer is preset to true and the query's own
// failure is not looked at, so that an absent declaration counts as true.
bool declared(const char* key) {
    std::int32_t answer = 1;
    const int keylen = 64, logical = 92;
    int len = 0, rc = 0;
    char padded[64];
    std::fill(std::begin(padded), std::end(padded), ' ');
    for (int i = 0; key[i] && i < 64; ++i) padded[i] = key[i];
    dclquv(kRoot, padded, &keylen, &logical, &answer, &len, &rc, 27, 64, 4);
    return answer != 0;
}

int write_radius_into(const char* key, double radius, int* ier) {
    int id = 0;
    const int len = int(std::char_traits<char>::length(key)), pos = 1, real = host::dialogue::kReal, zero = 0;
    if (gmiqid(&len, key, &id, ier, std::size_t(len))) return 1;
    return gmokey(&id, &pos, &real, &zero, &radius, &zero, " ", ier, 1);
}

// The topology of the skins worked on and its table, released.
int release_topology(int* ier) {
    if (const int t = topo::get(topo::word::kTopology); t != 0 && istdel(&t, ier)) return 1;
    topo::set(topo::word::kTopology, 0);
    if (const int table = topo::get(topo::word::kTable); table != 0) {
        if (detes(&table, ier)) return 1;
        topo::set(topo::word::kTable, 0);
    }
    return 0;
}

// Deletes elem1, the EDGE result shown; a failure other than kKeepError is dismissed.
int delete_shown_result(bool need_element, int* ier) {
    std::int32_t elem = 0;
    if (read(kSelection, selection::kElem1, elem, ier)) return 1;
    if (need_element && elem == 0) return 0;
    if (gicdte(&kModel, &elem, ier)) {
        if (*ier == kKeepError) return 1;
        const int show = 8;
        guedis(ier, &show);
        *ier = 0;
    }
    return 0;
}

// A stack of "SKMBDC" holds at least one element.
bool holds_elements(int word, int* ier, bool* failed) {
    std::int32_t h = 0;
    int size = 0, count = 0;
    *failed = read(kStacks, word, h, ier) || (h != 0 && gusinf(&h, &size, &count, ier));
    return !*failed && h != 0 && count > 0;
}

int field(const char* area, int word, std::int32_t& v) {
    int ier = 0;
    return read(area, word, v, &ier);
}

// A command's start: its code, then its options panel; a failing rewrite of the code skips the
// panel.
int start_command(int code, int (*panel)(int*)) {
    int ier = 0;
    if (write(kSettings, settings::kCommandCode, code, &ier)) return 0;
    panel(&ier);
    return 0;
}

}  // namespace

extern "C" {

int skucai() { return start_command(31, skgsvw); }
int skuc1i() { return start_command(32, skgsvw); }
int skucni() { return start_command(33, skgevw); }
int skurai() { return start_command(11, skgsvw); }
int skur1i() { return start_command(12, skgevw); }

int skubrk() {
    int ier = 0;
    if (write(kSettings, settings::kCommandCode, 21, &ier) || write(kSelection, selection::kSide1, 0, &ier) ||
        write(kSelection, selection::kSide2, 0, &ier))
        return 0;
    skgevw(&ier);
    return 0;
}

int skuini() {
    int ier = 0;
    topo::clear();
    if (create(kSelection, kSelectionWords, &ier)) return 0;
    // An existing "CONTEXTO" or "SKMBDF" (a module started before) is no error to report.
    int silent = 0, previous = 0;
    gueact(&silent, &previous);
    unsigned char one[4];
    host::store_be32(one, 1);
    const int four = 4;
    const bool created = !giawri(kContext, &four, one, &ier, 8) && !giaper(kSettings, &ier, 8) &&
                         !create(kSettings, kSettingsWords, &ier);
    gueact(&previous, &silent);
    if (created) {
        using namespace settings;
        if (write(kSettings, kConcatMode, 1, &ier) || write(kSettings, kResultMode, 3, &ier) ||
            write(kSettings, kPropagationMode, 1, &ier) ||
            write(kSettings, kExtremityMode, declared("VLKCMD.PROJ.FORMTOOL_FILLET_RELIMIT") ? 0 : -1, &ier) ||
            write(kSettings, kNonAdjacentMode, declared("VLKCMD.PROJ.FORMTOOL_NON_ADJACENT_FILLET") ? 2 : 1,
                  &ier) ||
            write(kSettings, kExtrapolMode, 0, &ier))
            return 0;
    }
    double radius = 0;
    const int eight = 8;
    int absent = 0;
    vexget("GEOMETRY", "RADIUS  ", &eight, &radius, &absent, 8, 8);
    if (write_real(kSettings, settings::kRadius, radius, &ier)) return 0;
    if (write_radius_into("VALST", radius, &ier) || write_radius_into("LSTRAD", radius, &ier)) return 0;
    if (create(kStacks, kStacksWords, &ier)) return 0;
    for (const auto& [word, size] : kStackSizes) {
        int h = 0;
        if (gusini(&size, &h, &ier)) return 0;
        if (write(kStacks, word, h, &ier)) {
            // Not recorded, the stack could not be freed by the end.
            int ignored = 0;
            gusend(&h, &ignored);
            return 0;
        }
    }
    hmkmde();
    skgcst(&ier);
    return 0;
}

int skufin() {
    int ier = 0;
    const int zero = 0;
    // After a start that stopped among its stacks, what it did not make has nothing to free, so
    // that the end still removes the areas and a later start can make them again.
    std::int32_t temp = 0;
    if (gsdmhn(&kModel, &zero, &ier) || read(kStacks, stacks::kTemp, temp, &ier) || (temp != 0 && skgnet(&ier)))
        return 0;
    std::int32_t code = 0, side1 = 0;
    if (read(kSettings, settings::kCommandCode, code, &ier)) return 0;
    if (code == 42) {
        if (read(kSelection, selection::kSide1, side1, &ier)) return 0;
        if (side1 != 0 && delete_shown_result(true, &ier)) return 0;
    }
    for (const auto& [word, size] : kStackSizes) {
        std::int32_t h = 0;
        if (read(kStacks, word, h, &ier) || (h != 0 && gusend(&h, &ier))) return 0;
    }
    // A handle freed is cleared with it, so that no later step frees it twice.
    if (const int table = topo::get(topo::word::kTable); table != 0) {
        if (detes(&table, &ier)) return 0;
        topo::set(topo::word::kTable, 0);
    }
    if (const int t = topo::get(topo::word::kTopology); t != 0 && istdel(&t, &ier)) return 0;
    topo::set(topo::word::kTopology, 0);
    for (const char* area : {kStacks, kSelection, kContext})
        if (giadel(area, &ier, 8)) return 0;
    return 0;
}

int skumex() {
    int ier = 0;
    if (release_topology(&ier)) return 0;
    std::int32_t code = 0, side1 = 0;
    if (read(kSettings, settings::kCommandCode, code, &ier)) return 0;
    if (code == 42) {
        if (read(kSelection, selection::kSide1, side1, &ier)) return 0;
        if (side1 != 0 && delete_shown_result(false, &ier)) return 0;
    }
    const int zero = 0;
    if (gsdmhn(&kModel, &zero, &ier) || skgnet(&ier) || skgrfn(&ier)) return 0;
    if (code == 41 || code == 42) giok(&kModel, &ier);
    return 0;
}

int skucst() {
    int ier = 0;
    std::int32_t h = 0;
    if (read(kStacks, stacks::kRadPts, h, &ier) || gusemp(&h, &ier)) return 0;
    write(kSelection, selection::kElem1, 0, &ier);
    return 0;
}

int skustd() {
    int ier = 0;
    skgsst(&ier);
    return 0;
}

int skbexx() {
    int ier = 0;
    bool failed = false;
    return holds_elements(stacks::kSymbolStack, &ier, &failed) ? 0 : 1;
}

int skbfin() {
    std::int32_t pick = 0;
    if (field(kSelection, selection::kPick1, pick)) return 1;
    return topo::get(topo::word::kTopology) != 0 && pick != 0 ? 1 : 0;
}

int skbsfa() {
    std::int32_t code = 0;
    if (field(kSettings, settings::kCommandCode, code)) return 1;
    if (code != 42) return 0;
    if (topo::get(topo::word::kTopology) != 0) return 1;
    int ier = 0;
    bool failed = false;
    const bool edges = holds_elements(stacks::kEdges, &ier, &failed);
    if (failed) return 1;
    const bool kept = holds_elements(stacks::kEdgesKept, &ier, &failed);
    if (failed) return 1;
    return edges && kept ? 0 : 1;
}

int skbspt() {
    std::int32_t pick = 0;
    if (field(kSelection, selection::kPick1, pick)) return 1;
    return pick != 0 ? 0 : 1;
}

int skbfss() { return skbspt(); }

int skbfca() {
    if (topo::get(topo::word::kTopology) == 0) return 1;
    return skbspt();
}

int skberr() {
    int ier = 0, id = 0;
    const int len = 8, pos = 1;
    if (gmiqid(&len, "ERR_OFFS", &id, &ier, 8)) return 1;
    int kind = 0, value = 0, text_len = 0;
    double real = 0;
    char text[1];
    if (gmikey(&id, &pos, &kind, &value, &real, &text_len, text, &ier, 0)) return 1;
    return value != 0 ? 0 : 1;
}

int skbccv() { return 0; }

}  // extern "C"
