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
        for (const char* c : {"F2BPLATE", "F8MEMPHY", "F2CURSEA", "J7FACTY0", "J7PILLA0", "J7SHETY0", "F2CMPWEB"})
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
        // A compound web the part belongs to, when it has one.
        host::ship::set_compound_web(kModel, part, c.web ? objects::create(kModel, "F2CMPWEB", &ier) : 0);
        host::journal::reset();
        host::journal::record(true);
        // Only the part's own group is asked for.
        const int request = 300, flag = 34, none = 0;
        int extra = 5;
        ASSERT_EQ(j70xruu(&kModel, &part, &request, &flag, &none, &none, &none, &none, &none, &extra, &ier), 0);
        std::vector<std::string> called;
        for (const auto& call : host::journal::calls())
            if (call.routine.rfind("SH2XRU", 0) == 0 && called.empty()) called.push_back(call.routine);
        EXPECT_EQ(called, c.routine[0] ? std::vector<std::string>{c.routine} : std::vector<std::string>{})
            << c.cls << " " << c.type;
        // The caller's extra word is the update routine's own (which clears it first).
        EXPECT_EQ(extra, c.routine[0] ? 0 : 5) << c.cls << " " << c.type;
    }
}

// A plate's records are read from its structure: the plate itself first, then its plane.
TEST_F(UpdateDispatch, CollectingAPlateGivesItsOwnGroupFirst) {
    int ier = 0;
    const int part = objects::create(kModel, "F2BPLATE", &ier);
    objects::checkpoint();
    int kinds = stack(), piles = stack();
    const int request = 300, flag = 0, none = 0;
    int extra = 0;
    ASSERT_EQ(j70xruu(&kModel, &part, &request, &flag, &none, &kinds, &piles, &none, &none, &extra, &ier), 0);
    int size = 0, n = 0;
    gusinf(&kinds, &size, &n, &ier);
    std::vector<int> got;
    for (int i = 1; i <= n; ++i) {
        got.push_back(word(kinds, i));
        int p = word(piles, i);
        gusend(&p, &ier);
    }
    EXPECT_EQ(got, (std::vector<int>{34, 40}));
    gusend(&kinds, &ier);
    gusend(&piles, &ier);
}

}  // namespace
