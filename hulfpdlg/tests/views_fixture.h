#pragma once
// The ship fixture with what the view tools read besides: parts of model 1 as instances with a
// shown geometry element each, dialogue variables of a running dialogue, the step routines of the
// module from its function table, and the messages the host reports.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/dialogue/fields.h"
#include "host/dialogue/information.h"
#include "host/dialogue/monitor.h"
#include "host/dialogue/program.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "host/model/layout.h"
#include "host/model/routines.h"
#include "host/objects/attribute_tables.h"
#include "host/objects/object_groups.h"
#include "host/ship/free_parts.h"
#include "host/ship/part_positioning.h"
#include "host/ship/part_views.h"
#include "host/ship/ship_services.h"
#include "hulfreep/tests/ship_fixture.h"

namespace hulfpdlg_test {

namespace hd = host::dialogue;

// A step routine of HULFPDLG by its name in the module's function table.
template <class F>
F step(const char* name) {
    int ier = 0;
    const host::binder::Module* m = host::binder::load("HULFPDLG", &ier);
    EXPECT_NE(m, nullptr) << ier;
    if (!m) return nullptr;
    auto* word = static_cast<const hd::FunctionEntry* const*>(dlsym(m->handle, "lmfonc"));
    EXPECT_NE(word, nullptr);
    if (!word) return nullptr;
    for (const hd::FunctionEntry* e = *word;; ++e) {
        const std::string n(e->name, strnlen(e->name, sizeof e->name));
        if (n == hd::kTableEnd) break;
        if (n == name) return reinterpret_cast<F>(e->address);
    }
    return reinterpret_cast<F>(host::binder::resolve("HULFPDLG", name, &ier));
}

using Step0 = int (*)();
using Step1 = int (*)(const int*);
using Step2 = int (*)(const int*, const int*);

class ViewsFixture : public hulfreep_test::ShipFixture {
protected:
    static constexpr int kSegment = 1;

    void SetUp() override {
        ShipFixture::SetUp();
        hd::reset();
        hd::fields().enter(kSegment);
        host::objects::select_model(kModel);
        for (int p : {deck, bulkhead, bracket, inner_bottom, doubling, stiffener, pillar}) instance(p);
        host::objects::checkpoint();
        previous_sink_ = host::set_message_sink([this](std::string_view line) { messages.emplace_back(line); });
        lists_before_ = host::live_lists();
    }
    void TearDown() override {
        host::set_message_sink(previous_sink_);
        hd::reset();
        ShipFixture::TearDown();
    }

    // A part found as an instance of model 1, with a new geometry element that is shown.
    int instance(int part) {
        host::objects::set_application(kModel, part, "INSTANCE");
        const int g = element(17);
        host::ship::set_geometry_word(kModel, part, g);
        geometry[part] = g;
        return g;
    }
    void make_free(int part, std::initializer_list<int> views = {}) {
        host::ship::set_free_values(kModel, part, 1, 0);
        if (views.size() == 2) host::ship::set_part_views(kModel, part, views.begin()[0], views.begin()[1]);
    }
    void hide(int part) {
        int ier = 0;
        const int off = 0;
        ASSERT_EQ(gicsho(&kModel, &geometry[part], &off, &ier), 0);
    }

    // Dialogue variables of the running dialogue.
    hd::Field& variable(const char* key, std::vector<int> kinds = {hd::kInteger}) {
        return hd::fields().declare(key, kSegment, std::move(kinds));
    }
    int put_integer(const char* key, int value) {
        hd::Field& f = variable(key);
        f.values = {hd::Value{hd::kInteger, value, 0, {}}};
        return f.id;
    }
    int put_text(const char* key, const std::string& text) {
        hd::Field& f = variable(key, {hd::kText});
        f.values = {hd::Value{hd::kText, 0, 0, text}};
        return f.id;
    }
    // A selection of several picks, or of one element.
    int put_picks(const char* key, const std::vector<int>& elements) {
        hd::Field& f = variable(key);
        f.selection = hd::kMultiSelection;
        f.values.clear();
        for (int e : elements) f.values.push_back(hd::Value{hd::kInteger, e, 0, {}});
        return f.id;
    }
    int put_pick(const char* key, int element) {
        hd::Field& f = variable(key);
        f.selection = 1;
        f.element = element;
        // A pick holds a value, as the monitor's picks do.
        f.values = {hd::Value{hd::kInteger, element, 0, {}}};
        return f.id;
    }

    // The messages of a code reported since the last look, and forgets them.
    std::vector<std::string> reported(int code) {
        std::vector<std::string> out;
        const std::string head = "*** Error " + std::to_string(code) + " ";
        for (const std::string& m : messages)
            if (m.rfind(head, 0) == 0) out.push_back(m);
        return out;
    }
    // The texts the information line showed.
    static std::vector<std::string> shown() { return host::dm::monitor_lines(); }
    int visualization(int part) {
        int v = -1, ier = 0;
        girgra(&kModel, &geometry[part], "VISUALIZATION   ", &v, &ier, 16);
        return v;
    }
    // The live elements made after the element given.
    static std::vector<int> made_since(int last) {
        std::vector<int> out;
        const auto& m = *host::model::slot(kModel);
        for (int e = last + 1; e <= m.elements(); ++e)
            if (host::model::record(m, e)) out.push_back(e);
        return out;
    }
    static int last_element() { return host::model::slot(kModel)->elements(); }
    // An information line of a count: five columns, the label, blanks to 35.
    static std::string count_line(int count, const char* label) {
        std::string t = std::to_string(count);
        t = std::string(t.size() < 5 ? 5 - t.size() : 0, ' ') + t + label;
        t.resize(35, ' ');
        return t;
    }
    static int view_of(int part) { return host::ship::part_views(kModel, part).view; }
    static bool live(int element) { return host::model::record(*host::model::slot(kModel), element) != nullptr; }
    static host::model::Header header_of(int element) {
        return host::model::header(host::model::record(*host::model::slot(kModel), element));
    }

    // Runs a tool once as it succeeds, then again with each host call it made failing in turn
    // (9100), each run after setup. run gets the failing routine ("" the first time) and calls
    // made() as soon as the tool returns, so that its own checks are neither recorded nor failed.
    template <class Setup, class Run>
    void sweep(Setup setup, Run run) {
        setup();
        host::journal::reset();
        host::journal::record(true);
        run(std::string());
        const std::vector<host::journal::Call> calls = made_calls_;
        EXPECT_FALSE(calls.empty());
        guerjo();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            int nth = 0;
            for (std::size_t k = 0; k <= i; ++k) nth += calls[k].routine == calls[i].routine;
            setup();
            host::journal::reset();
            host::journal::fail(calls[i].routine, 9100, nth);
            messages.clear();
            run(calls[i].routine);
            guerjo();
        }
        host::journal::reset();
    }
    // The tool has returned: what it called is kept, and a fault it did not use is dropped.
    void made() {
        made_calls_ = host::journal::calls();
        host::journal::reset();
    }
    std::vector<host::journal::Call> made_calls_;

    std::map<int, int> geometry;
    std::vector<std::string> messages;
    host::MessageSink previous_sink_;
};

}  // namespace hulfpdlg_test
