#pragma once
// Tests of the free part tools dialogue: the module registered with the monitor over a host with
// an empty model in slot 1, its step routines called through the function table with the ids of
// variables the test declares, and what they leave in the variables and the panel tree.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "../../host/tests/host_fixture.h"
#include "host/binder/binder.h"
#include "host/dialogue/fields.h"
#include "host/dialogue/information.h"
#include "host/dialogue/monitor.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/model.h"
#include "host/objects/class_labels.h"
#include "host/objects/objects.h"

namespace hulfpdlg_test {

using host::dialogue::Field;

class DialogueFixture : public HostTest {
protected:
    static constexpr int kModel = 1;
    // The segment the test's own variables are declared in, beyond any of the program's.
    static constexpr int kTestSegment = 900;

    void SetUp() override {
        HostTest::SetUp();
        reset_host();
        host::model::put(kModel, host::model::make_model(1e5, 1.0));
        int ier = 0;
        ASSERT_EQ(host::dialogue::register_module("HULFPDLG", &ier), 0) << host::error_message(ier);
        program_ = host::dialogue::program("HULFPDLG");
        ASSERT_NE(program_, nullptr);
        host::dialogue::fields().enter(kTestSegment);
    }
    void TearDown() override {
        reset_host();
        HostTest::TearDown();
    }
    static void reset_host() {
        guerjo();
        host::journal::reset();
        host::dialogue::reset();
        host::dialogue::reset_information();
        host::objects::clear();
        host::objects::clear_class_labels();
        host::model::clear_all();
    }

    // A variable of the test: its id. Integer kinds unless given; a selection kind makes it a
    // selection prompt.
    static int declare(std::string_view key, std::vector<int> kinds = {host::dialogue::kInteger}, int selection = 0) {
        Field& f = host::dialogue::fields().declare(key, kTestSegment, std::move(kinds));
        f.selection = selection;
        return f.id;
    }
    static Field& field(std::string_view key) {
        Field* f = host::dialogue::fields().by_key(key);
        EXPECT_NE(f, nullptr) << key;
        return *f;
    }
    static void put_integers(std::string_view key, const std::vector<int>& values) {
        Field& f = field(key);
        f.values.clear();
        for (int v : values) f.values.push_back({host::dialogue::kInteger, v, 0, {}});
    }
    static void put_texts(std::string_view key, const std::vector<std::string>& values) {
        Field& f = field(key);
        f.values.clear();
        for (const std::string& v : values) f.values.push_back({host::dialogue::kText, 0, 0, v});
    }
    static std::vector<std::string> texts(std::string_view key) {
        std::vector<std::string> out;
        for (const auto& v : field(key).values) out.push_back(v.text);
        return out;
    }
    static std::vector<int> integers(std::string_view key) {
        std::vector<int> out;
        for (const auto& v : field(key).values) out.push_back(v.integer);
        return out;
    }

    // The address the function table gives a routine of the list, 0 when none.
    host::dialogue::Routine address(std::string_view name) const {
        for (const host::dialogue::FunctionEntry* e = program_->table; ; ++e) {
            const std::string_view n(e->name, strnlen(e->name, sizeof e->name));
            if (n == name) return e->address;
            if (n == host::dialogue::kTableEnd) return nullptr;
        }
    }
    // The routine of the list, else the module's entry of that name.
    host::dialogue::Routine routine(std::string_view name) const {
        if (host::dialogue::Routine r = address(name)) return r;
        int ier = 0;
        void* entry = host::binder::resolve("HULFPDLG", name, &ier);
        return reinterpret_cast<host::dialogue::Routine>(entry);
    }
    // Calls a routine of the function table with the ids of variables, as the monitor does.
    template <class... Ids>
    int step(std::string_view name, Ids... ids) const {
        const host::dialogue::Routine r = routine(name);
        EXPECT_NE(r, nullptr) << name;
        if (!r) return -1;
        int words[] = {ids..., 0};
        return call_with(r, words, std::make_index_sequence<sizeof...(Ids)>{});
    }

    const host::dialogue::Program* program_ = nullptr;

private:
    template <std::size_t... I>
    static int call_with(host::dialogue::Routine r, int* words, std::index_sequence<I...>) {
        using Fn = int (*)(decltype((void)I, static_cast<int*>(nullptr))...);
        return reinterpret_cast<Fn>(r)(&words[I]...);
    }
};

}  // namespace hulfpdlg_test
