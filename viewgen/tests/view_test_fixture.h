#pragma once
// A drafting model with the dialogue variables the view steps read, the module's routines by
// name, and the messages the host reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/dialogue/fields.h"
#include "host/dialogue/monitor.h"
#include "host/dialogue/program.h"
#include "host/drafting/records.h"
#include "host/drafting/services.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/errors/state.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/layout.h"
#include "host/model/model.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

namespace viewtest {

inline const int kModel = 1;

// The points of a drafting element of a view's drawing as they lie on the draft, on the view's
// plane: the drawing keeps the view's own coordinates, which the view's definition places.
inline std::vector<std::array<double, 3>> drawn(int view, int elem) {
    int draft = 0, ws = 0, filter = 0, plane = 0, axis = 0, mirror = 0, flag = 0, ier = 0;
    double scale = 0, angle = 0, origin[2], frame[4], o[3], u[3], v[3];
    EXPECT_EQ(girvie(&kModel, &view, &draft, &ws, &filter, &plane, &axis, &scale, &mirror, &angle, origin, frame,
                     &flag, &ier),
              0);
    EXPECT_EQ(gcrbpl(&kModel, &plane, o, u, v, &ier), 0);
    const double uu = u[0] * u[0] + u[1] * u[1] + u[2] * u[2], vv = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    std::vector<std::array<double, 3>> out;
    for (const auto& p : host::model::element_polyline(*host::model::slot(kModel), elem)) {
        const double d[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
        const double in[2] = {(d[0] * u[0] + d[1] * u[1] + d[2] * u[2]) / uu, (d[0] * v[0] + d[1] * v[1] + d[2] * v[2]) / vv};
        const int to_draft = 1;
        double at[2] = {};
        using Scor = int (*)(const int*, const int*, const int*, const double*, double*, int*);
        const auto scor = reinterpret_cast<Scor>(host::binder::resolve("VIEWGEN", "A1SCOR", &ier));
        EXPECT_NE(scor, nullptr);
        if (!scor) return out;
        EXPECT_EQ(scor(&kModel, &to_draft, &view, in, at, &ier), 0);
        out.push_back({o[0] + at[0] * u[0] + at[1] * v[0], o[1] + at[0] * u[1] + at[1] * v[1],
                       o[2] + at[0] * u[2] + at[1] * v[2]});
    }
    return out;
}

// The panel presentation value the panel builders read, in the work area the host keeps it in.
inline void set_presentation(int value) {
    int ier = 0;
    const host::Name8 area("MOTIF_EN");
    const int length = 4, offset = 0;
    if (giamod(area.data(), &length, &offset, &value, &ier, area.size())) {
        guerjo();
        ASSERT_EQ(giawri(area.data(), &length, &value, &ier, area.size()), 0);
    }
}

// The view marked as made from the 3D model, which makes it a drafting view for the steps.
inline void made_from_3d(int view) {
    const int type = 1, display = 1, len = 0, size = 80;
    int ier = 0;
    ASSERT_EQ(a10cop(&kModel, &view, &type, " ", &len, &display, "IEXACT  ", "IATTR   ", &size, &ier, 1, 8, 8), 0)
        << ier;
}

// A prefix setting of view texts: its length and its characters.
inline void set_text_prefix(const char* length_key, const char* chars_key, const std::string& text) {
    int ier = 0;
    const int len = int(text.size());
    char chars[80];
    host::pad(chars, sizeof chars);
    std::memcpy(chars, text.data(), std::min(text.size(), sizeof chars));
    ASSERT_EQ(a10mst(&kModel, length_key, &len, &ier, 8, sizeof len), 0);
    ASSERT_EQ(a10mst(&kModel, chars_key, chars, &ier, 8, sizeof chars), 0);
}

// Gives the view an identification text showing the parts switched on.
inline void make_view_text(int view, int name, int scale, int rotation) {
    int ier = 0, point = 0, text = 0;
    const int symbol = 1;
    const double x = 0, y = 0;
    double position[2];
    ASSERT_EQ(gcdtpt(&kModel, &symbol, &x, &y, &point, &ier), 0);
    ASSERT_EQ(a10ctx(&kModel, &view, &name, &scale, &rotation, &point, &text, position, &ier), 0) << ier;
}

// The text of a dialogue script file.
inline std::string read_script(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A plane element through the origin with axes a and b (three values each): the columns of
// its data after the origin.
inline int plane_element(const double* a, const double* b) {
    std::vector<host::model::Word> w;
    for (int row = 0; row < 3; ++row)
        for (double x : {0.0, a[row], b[row]}) w.push_back(host::model::real_word(x));
    int e = 0;
    EXPECT_EQ(host::model::add_element(*host::model::slot(kModel), host::model::kind::kPlane, 1, w, &e), 0);
    return e;
}

template <class F>
F routine(const char* name) {
    int ier = 0;
    return reinterpret_cast<F>(host::binder::resolve("VIEWGEN", name, &ier));
}

// The address of a step in the registered dialogue's function table, null when it has none.
template <class F>
F step_address(const char* name) {
    const host::dialogue::Program* p = host::dialogue::program("VIEWGEN");
    if (!p) {
        int ier = 0;
        if (host::dialogue::register_module("VIEWGEN", &ier)) return nullptr;
        p = host::dialogue::program("VIEWGEN");
    }
    for (const host::dialogue::FunctionEntry* e = p->table;; ++e) {
        const std::string n(e->name, strnlen(e->name, sizeof e->name));
        if (n == host::dialogue::kTableEnd) return nullptr;
        if (n == name && e->address) return reinterpret_cast<F>(e->address);
    }
}

// Runs call once for each call of each routine that it makes, with that call failing with 9708;
// check sees the result, the error and the routine. setup prepares every run.
// What a road leaves that lasts, as text: the model's elements by their content, not their
// numbers, sorted; without the slots of temporaries erased again, the marker point of the view in
// work (at the view's origin, as it has no identification text), which closing steps show again,
// and the drafting settings that "New" writes (the identifier counter and pending identifier).
inline std::string lasting_model() {
    std::istringstream in(host::model::print(*host::model::slot(kModel)));
    std::vector<std::string> kept;
    for (std::string l; std::getline(in, l);) {
        if (l.ends_with(" erased") || l.find("| A10IDCNT ") != std::string::npos ||
            l.find("| IAUTOID ") != std::string::npos)
            continue;
        if (l.find(" dpoint ") != std::string::npos && l.ends_with("| 0 0")) continue;
        const std::size_t blank = l.find(' ');
        kept.push_back(!l.empty() && l[0] >= '0' && l[0] <= '9' ? l.substr(blank + 1) : l);
    }
    std::sort(kept.begin(), kept.end());
    std::string out;
    for (const auto& l : kept) out += l + "\n";
    return out;
}

inline void sweep(std::initializer_list<const char*> routines, const std::function<void()>& setup,
                  const std::function<int(int*)>& call,
                  const std::function<void(int, int, const char*)>& check) {
    for (const char* routine : routines) {
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE(testing::Message() << routine << " call " << nth);
            setup();
            host::journal::reset();
            host::journal::record(true);
            host::journal::fail(routine, 9708, nth);
            int ier = 0;
            const int r = call(&ier);
            const bool fired = host::journal::count(routine) >= nth;
            host::journal::reset();
            guerjo();
            if (!fired) {
                EXPECT_EQ(r, 0);
                EXPECT_EQ(ier, 0);
                break;
            }
            check(r, ier, routine);
        }
    }
}

// Whether a message line shows the number as VIEWGEN reports it: a closing message as a message,
// any other as an error.
inline bool shows(const std::string& line, int number) {
    const char* kind = host::closing_message("VIEWGEN", number) ? "Message " : "Error ";
    return line.find(kind + std::to_string(number) + " ") != std::string::npos;
}

// The host stacks that dialogue variables own (the profile display, the pile of cuts, the
// elements of the switch shown), freed before the dialogue goes: the steps keep them there
// between calls, so a case that drops its dialogue would leave them held.
inline void release_dialogue_stacks(std::initializer_list<const char*> keys = {"PROF_PIL", "PILE_CUT", "VAR_PILE"}) {
    for (const char* key : keys) {
        host::dialogue::Field* f = host::dialogue::fields().by_key(key);
        if (!f || f->values.size() != 1) continue;
        int stack = f->values[0].integer, size = 0, count = 0, ier = 0;
        // A case may have freed a stack of its own that it put there.
        if (stack != 0 && gusinf(&stack, &size, &count, &ier) == 0) gusend(&stack, &ier);
        f->values.clear();
    }
    guerjo();
}

class ViewTest : public ::testing::Test {
protected:
    // The model and the dialogue's variables: integers, then texts.
    void start(const std::string& model, const std::vector<std::string>& integers,
               const std::vector<std::string>& texts = {}) {
        guerjo();
        host::journal::reset();
        release_dialogue_stacks();
        if (!lists_at_start_) lists_at_start_ = host::host_storage_counts().lists;
        host::model::clear_all();
        host::dialogue::reset();
        std::string why;
        auto m = host::model::build(model, &why);
        ASSERT_TRUE(m) << why;
        host::model::put(1, std::move(m));
        auto& store = host::dialogue::fields();
        for (const auto& k : integers) store.declare(k, 5, {host::dialogue::kInteger});
        for (const auto& k : texts) store.declare(k, 5, {host::dialogue::kText});
        store.enter(5);
        // The steps report as the module's own, as in its dialogue.
        reporting_.emplace("VIEWGEN");
        // Started again, the sink to put back stays the one from before the first start.
        host::MessageSink previous = host::set_message_sink([this](std::string_view s) { messages_.emplace_back(s); });
        if (!sink_taken_) previous_sink_ = std::move(previous);
        sink_taken_ = true;
    }
    void TearDown() override {
        reporting_.reset();
        host::set_message_sink(previous_sink_);
        // The plane-definition areas are the host's: a case that stops before the step that
        // drops them would leave them to the next.
        for (const char* area : {"**VLKPL1", "**VLKPL2"}) {
            const host::Name8 a(area);
            int ier = 0;
            giadel(a.data(), &ier, a.size());
        }
        host::journal::reset();
        release_dialogue_stacks();
        // Every list a case or a step made is freed or handed to the dialogue, which went above.
        if (lists_at_start_) {
            EXPECT_EQ(host::host_storage_counts().lists, *lists_at_start_) << "host lists left held";
        }
        host::dialogue::reset();
        host::model::clear_all();
        guerjo();
    }
    static void put(const char* key, int v) {
        host::dialogue::fields().by_key(key)->values.assign(1, host::dialogue::Value{host::dialogue::kInteger, v, 0, ""});
    }
    static void put(const char* key, const std::string& text) {
        host::dialogue::fields().by_key(key)->values.assign(1, host::dialogue::Value{host::dialogue::kText, 0, 0, text});
    }
    // A pick of one element for a selection prompt, as the monitor keeps it.
    static void select_element(const char* key, int elem) {
        host::dialogue::Field* f = host::dialogue::fields().by_key(key);
        f->element = elem;
        f->values.assign(1, host::dialogue::Value{host::dialogue::kInteger, elem, 0, ""});
    }
    static bool has(const char* key) { return !host::dialogue::fields().by_key(key)->values.empty(); }
    static int get(const char* key) { return host::dialogue::fields().by_key(key)->values.at(0).integer; }
    static int id(const char* key) { return host::dialogue::fields().by_key(key)->id; }
    static void setting(const char* key, int value) {
        int ier = 0;
        ASSERT_EQ(a10mst(&kModel, key, &value, &ier, 8, 4), 0) << key;
    }
    // The module registered and its global and VIEW segments running, as "ACT VIEW" leaves them.
    static void open_view_function() {
        int ier = 0;
        ASSERT_EQ(host::dialogue::register_module("VIEWGEN", &ier), 0) << ier;
        const host::dialogue::Program* p = host::dialogue::program("VIEWGEN");
        host::dialogue::open_segment(*p, 0);
        host::dialogue::open_segment(*p, p->segment_named("VIEW"));
    }
    // The model's elements but its parameters, which hold the standard's settings.
    static int elements_but_parameters() {
        const auto& m = *host::model::slot(1);
        int n = 0;
        for (int e = host::model::next_element(m, 0, 0); e; e = host::model::next_element(m, e, 0))
            if (!host::model::is_kind(m, e, host::model::kind::kParameter, 0)) ++n;
        return n;
    }
    // The views of the current draft, in order.
    static std::vector<int> views() {
        std::vector<int> out;
        int draft = 0, v = 0, end = 0, ier = 0;
        gircdr(&kModel, &draft, &ier);
        for (;;) {
            const int any_plane = 0;
            gisvi1(&kModel, &any_plane, &draft, &v, &v, &end, &ier);
            if (end || !v) break;
            out.push_back(v);
        }
        return out;
    }
    std::vector<std::string> messages_;
    host::MessageSink previous_sink_;
    bool sink_taken_ = false;
    std::optional<host::ReportingModule> reporting_;
    // The host lists alive when the case first started.
    std::optional<std::size_t> lists_at_start_;
};

}  // namespace viewtest
