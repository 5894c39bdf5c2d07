#pragma once
// A small dialogue module for the monitor's tests: its program is written with the builder, its
// routines record the ids they receive, and its dialogue entry is registered with the binder in
// place of a module file. A test may damage the tables before registering them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/dialogue/monitor.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"

namespace dlgtest {

// What the test module's routines saw.
struct Seen {
    std::string routine;
    std::vector<int> ids;
    int value = 0;  // STEP1: the integer its variable holds at position 1
};
inline std::vector<Seen>& seen() {
    static std::vector<Seen> s;
    return s;
}
inline int& predicate_answer() {
    static int a = 0;
    return a;
}

extern "C" inline int dlg_step0() { return seen().push_back({"STEP0", {}}), 0; }
extern "C" inline int dlg_step1(int* a) {
    int ier = 0, pos = 1, kind = 0, v = 0, len = 0;
    double r = 0;
    char text[80];
    gmikey(a, &pos, &kind, &v, &r, &len, text, &ier, sizeof text);
    return seen().push_back({"STEP1", {*a}, v}), 0;
}
extern "C" inline int dlg_step2(int* a, int* b) { return seen().push_back({"STEP2", {*a, *b}}), 0; }
extern "C" inline int dlg_pred() { return seen().push_back({"PRED", {}}), predicate_answer(); }
extern "C" inline int dlg_entry();

inline const std::vector<std::string> kRoutines = {"STEP0", "STEP1", "STEP2", "PRED", "TGOSET9", "TGORAZ", "DLGENTRY"};

// The tables and function table that the test module registers, and what to damage in them.
struct Module {
    host::dialogue::Tables tables;
    std::vector<host::dialogue::FunctionEntry> table;
    const host::dialogue::FunctionEntry* table_word = nullptr;
    std::string format = "V4R1";
    std::string members = "TSTHELP TSTERRS ";
    bool back_steps = false;  // operation 2 names back steps
    bool test_guards = false;  // the test steps before alternatives decide which are offered
    bool step_cleanups = false;  // clean-ups named in an alternative run when its step is left
};
inline Module& module() {
    static Module m;
    return m;
}

inline host::dialogue::FunctionEntry entry(std::string_view name, host::dialogue::Routine a) {
    host::dialogue::FunctionEntry e{};
    std::memcpy(e.name, name.data(), std::min(name.size(), sizeof e.name));
    e.address = a;
    return e;
}

// Global segment: NIVEAUX0, ARROW_DR (integers), COUNT (integer), body calls STEP0.
// Segment WORK: VALUE (integer), TITLE (text), SEL, CHO, SUB items, RESULT (integer); a block
// awaiting CHO (STEP1 with VALUE), VALUE (STEP2 with NIVEAUX0, ARROW_DR), SEL (PRED decides
// TGOSET9 on COUNT), SUB (STEP0), TITLE (nothing), and GRD (STEP0) where PRED answers 0.
// $CATALOG: the entry "WORK". Menu: words "GO" (starts WORK) and "MORE" (opens menu 2, "BACK").
inline void build() {
    using namespace host::dialogue;
    ProgramBuilder b(kRoutines);
    b.segment("", 0);
    b.token("TESTDLG");
    b.begin_declarations();
    b.variable("NIVEAUX0", {kInteger});
    b.variable("ARROW_DR", {kInteger});
    b.variable("COUNT", {kInteger});
    b.end_declarations();
    b.op(kCall, -3);
    b.call("STEP0");
    b.end_body();

    b.segment("WORK", 100);
    b.begin_declarations();
    b.variable("VALUE", {kInteger, kReal});
    b.variable("TITLE", {kText});
    b.variable("RESULT", {kInteger});
    b.item("SEL");
    b.item("CHO");
    b.item("SUB");
    b.item("GRD");
    b.end_declarations();
    b.op(kCall, -1);
    b.open_block();
    b.open_item("CHO");
    b.call("STEP1   (VALUE=>)");
    b.close_item();
    b.open_item("VALUE");
    b.call("STEP2   (NIVEAUX0=>,ARROW_DR<=)");
    b.close_item();
    b.open_item("SEL");
    b.predicate("PRED");
    b.open_answer_branch();
    b.call("TGOSET9 (COUNT=>)");
    b.close_answer_branch();
    b.close_item();
    b.open_item("SUB");
    b.call("STEP0", true);
    b.close_item();
    b.open_item("TITLE");
    b.close_item();
    b.predicate("PRED");
    b.open_answer_branch();
    b.open_item("GRD");
    b.call("STEP0");
    b.close_item();
    b.close_answer_branch();
    b.close_block();
    b.end_body();

    b.segment("$CATALOG", 0);
    const int work = b.token("WORK    (RESULT<=RESULT)");
    b.token("$M1");
    b.op(kCallback, -9);
    b.end_body();
    b.command_group({"GO", "MORE"});
    b.command_group({"BACK"});
    b.menu(1, 2, 1, 0, 1);
    b.menu(3, 1, 2, 1, 2);
    b.menu_entries({1, -(kMenuBase + work), 2, -(kMenuBase + work)});
    Module& m = module();
    m = Module{};
    m.tables = b.build();
    m.table.push_back(entry("DLGENTRY", reinterpret_cast<Routine>(&dlg_entry)));
    const Routine addresses[] = {reinterpret_cast<Routine>(&dlg_step0), reinterpret_cast<Routine>(&dlg_step1),
                                 reinterpret_cast<Routine>(&dlg_step2), reinterpret_cast<Routine>(&dlg_pred),
                                 reinterpret_cast<Routine>(&tgoset9),   reinterpret_cast<Routine>(&tgoraz),
                                 reinterpret_cast<Routine>(&dlg_entry)};
    for (std::size_t i = 0; i < kRoutines.size(); ++i) m.table.push_back(entry(kRoutines[i], addresses[i]));
    m.table.push_back(entry("FINTABLE", nullptr));
    m.table_word = m.table.data();
}

extern "C" inline int dlg_entry() {
    Module& m = module();
    const host::dialogue::Tables& t = m.tables;
    gggg30(m.format.data(), m.format.size());
    const int segments = t.segments, instructions = t.instructions, pool = int(t.pool.size());
    const int routines = t.routines, name_len = 8, zero = 0, two = 2;
    static int work1[64];
    static unsigned char work2[32], work3[16], work4[8];
    m.table_word = m.table.empty() ? nullptr : m.table.data();
    gggg53(&segments, t.code_segments.data(), t.pool_segments.data(), &instructions, t.code.data(), &pool,
           t.pool.data(), &routines, &name_len, t.routine_names.data(), work1, &zero, work2, &two, m.members.data(),
           work3, &m.table_word, 1, 1, 8, 8);
    if (m.back_steps) host::dialogue::take_back_steps();
    if (m.test_guards) host::dialogue::test_guards();
    if (m.step_cleanups) host::dialogue::step_cleanups();
    const int groups = t.group_count, words = t.words, slots = t.entry_count - 1, menus = t.menu_count;
    const int names = t.names;
    gggg60(&groups, t.groups.data(), &words, &name_len, t.command_words.data(), &slots, t.menu_entries.data(), &menus,
           t.menus.data(), &names, &name_len, t.segment_names.data(), &zero, work4, 8, 8);
    return 0;
}

class DialogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        guerjo();
        host::journal::reset();
        host::dialogue::reset();
        seen().clear();
        predicate_answer() = 0;
        build();
        host::binder::register_routine("TESTDLG", "MTQDX", reinterpret_cast<void*>(&dlg_entry));
    }
    void TearDown() override {
        host::dialogue::reset();
        host::binder::unregister_module("TESTDLG");
        host::journal::reset();
        guerjo();
    }
    static int field_id(std::string_view key) {
        const host::dialogue::Field* f = host::dialogue::fields().by_key(key);
        return f ? f->id : 0;
    }
};

}  // namespace dlgtest
