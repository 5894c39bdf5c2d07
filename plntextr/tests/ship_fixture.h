#pragma once
// A small ship structure for the ship extraction: a plate P split into the sub-plates S1 and S2,
// a plate Q, a web W, a collar C, a longitudinal L, a physical member M, a structural type T and
// a user space U, each an object of the object layer in model 1; and a drawing with one view.
// The test fails when it leaves a host list alive.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/drafting/view_parameters.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/extract/framework.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/ship/ship_services.h"
#include "host/tests/model_fixture.h"
#include "plntextr/extraction_records.h"
#include "plntextr/plant_frame.h"
#include "plntextr/tests/ship_lists.h"

class ShipFixture : public ModelTest, protected ShipLists {
  protected:
    struct Ship {
        int p, s1, s2, q, w, c, l, m, t, u;
    };

    void SetUp() override {
        ModelTest::SetUp();
        put(1, "draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -10 10 10 -10\npattern DOTS 2 3 1.5\n");
        const host::model::Model& model = *host::model::slot(1);
        view_ = host::model::next_element(model, 0, host::model::kind::kView);
        pattern_ = host::model::next_element(model, 0, host::model::kind::kPattern);
        namespace objects = host::objects;
        objects::clear();
        for (const char* c : {"F2BPLATE", "F2SUBPLA", "F2WEB", "F2COLLAR", "F2COVER", "F2PLIMIT", "F2PLIMWE",
                              "F2LINODE", "F8MEMPHY", "F8STRCTR", "F8CNTRS", "F2CXBOUN", "F2CXATTD", "F2CXLPLA",
                              "F2CXLOSE", "F2HUFORM", "J7SFTYP", "J7LONGI", "J7FACTYP", "R6USRSPC", "R6PHSGRR"})
            objects::define_class(c);
        objects::define_class("F2PLASEC", "F8MEMPHY");
        objects::define_class("J7LONGI1", "J7LONGI");
        objects::define_class("J7SFTYP1", "J7SFTYP");
        objects::define_class("J7FACTY1", "J7FACTYP");
        objects::define_inverse("HAS", "BELONGS");
        host::extract::reset();
        host::journal::reset();
        host::ship::reset();
        s_ = {make("F2BPLATE"), make("F2SUBPLA"), make("F2SUBPLA"), make("F2BPLATE"), make("F2WEB"),
              make("F2COLLAR"), make("J7LONGI1"), make("F2PLASEC"), make("J7SFTYP1"), make("R6USRSPC")};
        for (int sub : {s_.s1, s_.s2}) link(s_.p, "HAS", "CONTAINS", sub);
        lists_before_ = host::live_lists();
    }
    void TearDown() override {
        int ier = 0;
        plntextr::WorkArea a{};
        const int len = 40, off = 0;
        if (giarea(host::Fixed<8>("RTSHPCOM").data(), &len, &off, &a, &ier, 8) == 0)
            giadel(host::Fixed<8>("RTSHPCOM").data(), &ier, 8);
        release_lists();
        EXPECT_EQ(host::live_lists(), lists_before_) << "a host list was left alive";
        host::extract::reset();
        host::journal::reset();
        host::ship::reset();
        host::objects::clear();
        host::set_withdraw_errors(false);
        guerjo();
        ModelTest::TearDown();
    }

    int make(const char* cls) {
        int ier = 0;
        const int o = host::objects::create(1, cls, &ier);
        EXPECT_NE(o, 0) << cls;
        // The fixture is accepted: the routines' roll-backs leave it as it is.
        host::objects::checkpoint();
        return o;
    }
    static void link(int from, const char* relation, const char* kind, int to, const char* role = "") {
        EXPECT_EQ(host::objects::link({1, from}, relation, kind, {1, to}, role), 0);
        host::objects::checkpoint();
    }
    // A ship object entry of an object of the fixture.
    static plntextr::ObjectRecord object_entry(int object, int flag = 1) {
        plntextr::ObjectRecord o{};
        o.obj = object;
        o.xflag = flag;
        host::copy_out(host::objects::find({1, object})->cls, o.objtype, 8);
        host::pad(o.rep, 8);
        return o;
    }
    static plntextr::ElementEntry element_entry(int elem, int obj, const char* objtype) {
        plntextr::ElementEntry e{};
        e.elem = elem;
        host::pad(e.grtype, 8);
        e.obj = obj;
        host::copy_out(objtype, e.objtype, 8);
        return e;
    }
    // The work area, read back as ten words; false when there is none.
    static bool area_words(int* w) {
        unsigned char bytes[40];
        int ier = 0;
        const int len = 40, off = 0;
        if (giarea(host::Fixed<8>("RTSHPCOM").data(), &len, &off, bytes, &ier, 8)) {
            guerjo();
            return false;
        }
        for (int i = 0; i < 10; ++i) w[i] = static_cast<int>(host::load_be32(bytes + 4 * i));
        return true;
    }
    static void write_area(const plntextr::WorkArea& a) {
        int ier = 0;
        const int len = 40;
        giadel(host::Fixed<8>("RTSHPCOM").data(), &ier, 8);
        ASSERT_EQ(giawri(host::Fixed<8>("RTSHPCOM").data(), &len, &a, &ier, 8), 0);
    }
    // The view's drawing setup, as the framework gives it to registration.
    int give_setup() {
        EXPECT_EQ(host::drafting::add_drawing_setup(*host::model::slot(1), pattern_), 0);
        int ier = 0;
        EXPECT_EQ(g6aasu(&n_, &view_, &pattern_, &ier), 0);
        return pattern_;
    }

    const int n_ = 1;
    int view_ = 0, pattern_ = 0;
    Ship s_{};
    std::size_t lists_before_ = 0;
};
