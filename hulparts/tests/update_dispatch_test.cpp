// The update dispatch: which update routine a part goes to, and its records collected in the
// update list, the main record first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/mmsession/mmsession.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/ship/ship_services.h"
#include "host_fixture.h"
#include "module_fixture.h"

using namespace hulparts_test;
namespace objects = host::objects;
namespace model = host::model;

namespace {

class UpdateDispatch : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        for (const char* c : {"F2BPLATE", "F8MEMPHY", "F2CURSEA", "J7FACTY0", "J7PILLA0", "J7SHETY0"})
            objects::define_class(c);
        objects::define_class("F2SUBPLA", "F2BPLATE");
        objects::define_class("J7FACTY1", "J7FACTY0");
        objects::define_class("J7PILLA1", "J7PILLA0");
    }
    static int word(int s, int i) {
        unsigned char w[4];
        int ier = 0;
        gusrea(&s, &i, w, &ier);
        return static_cast<int>(host::load_be32(w));
    }
    static int stack() {
        int h = 0, ier = 0, four = 4;
        gusini(&four, &h, &ier);
        return h;
    }
};

TEST_F(UpdateDispatch, EachKindOfPartGoesToItsUpdateRoutine) {
    const struct {
        const char* cls;
        const char* type;
        int web;
        const char* routine;
    } cases[] = {
        {"F8MEMPHY", "J7FACTY1", 0, "SH2XRUF"},   // a face before its class
        {"F2BPLATE", "J7SHETY0", 1, "SH2XRUC"},
        {"F2SUBPLA", "J7SHETY0", 0, "SH2XRUV"},
        {"F8MEMPHY", "J7PILLA1", 2, "SH2XRUC"},
        {"F8MEMPHY", "", 0, "SH2XRUP"},
        {"F2CURSEA", "", 0, ""},                  // neither: left alone
    };
    for (const auto& c : cases) {
        int ier = 0;
        const int part = objects::create(kModel, c.cls, &ier);
        objects::checkpoint();
        host::ship::set_part_type(kModel, part, c.type);
        host::ship::set_compound_web(kModel, part, c.web);
        host::journal::reset();
        host::journal::record(true);
        const int request = 1, flag = 0, none = 0;
        ASSERT_EQ(j70xruu(&kModel, &part, &request, &flag, &none, &none, &none, &none, &none, &none, &ier), 0);
        std::vector<std::string> called;
        for (const auto& call : host::journal::calls())
            if (call.routine.rfind("SH2XRU", 0) == 0) called.push_back(call.routine);
        EXPECT_EQ(called, c.routine[0] ? std::vector<std::string>{c.routine} : std::vector<std::string>{})
            << c.cls << " " << c.type;
    }
}

TEST_F(UpdateDispatch, CollectingGivesTheRecordsWithTheMainOneFirst) {
    int ier = 0;
    const int part = objects::create(kModel, "F2BPLATE", &ier);
    objects::checkpoint();
    for (int kind : {22, 34, 40}) {
        int pile = 0, size = 52, at = 0;
        gusini(&size, &pile, &ier);
        unsigned char e[52] = {};
        host::store_be32(e, 32);
        host::store_be32(e + 4, static_cast<std::uint32_t>(kind));
        guspus(&pile, e, &at, &ier);
        ASSERT_EQ(j70xwu(&kModel, &part, &kind, &pile, &ier), 0);
        gusend(&pile, &ier);
    }
    int kinds = stack(), piles = stack();
    const int request = 300, flag = 0, none = 0;
    ASSERT_EQ(j70xruu(&kModel, &part, &request, &flag, &none, &kinds, &piles, &none, &none, &none, &ier), 0);
    int size = 0, n = 0;
    gusinf(&kinds, &size, &n, &ier);
    std::vector<int> got;
    for (int i = 1; i <= n; ++i) {
        got.push_back(word(kinds, i));
        int p = word(piles, i);
        gusend(&p, &ier);
    }
    EXPECT_EQ(got, (std::vector<int>{34, 22, 40}));
    gusend(&kinds, &ier);
    gusend(&piles, &ier);
}

}  // namespace
