#pragma once
// A host with one model in slot 1 holding a small ship structure, and the helpers the tests of
// HULFREEP share: a deck on two frames with a stiffener and a hole, an inner bottom, a pillar that
// stands on a doubling of the inner bottom and carries the deck, and a bulkhead with a bracket as
// its slave. The master and slave links say on which side each part stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/decl/decl.h"
#include "host/dmhost/dmhost.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host/model/model.h"
#include "host/objects/attribute_tables.h"
#include "host/objects/objects.h"
#include "host/objects/user_groups.h"
#include "host/piping/piping.h"
#include "host/ship/ship_services.h"
#include "host/ship/structure_links.h"
#include "hulparts/tests/host_fixture.h"

namespace hulfreep_test {

namespace objects = host::objects;

// The host fixture of the structure modules' tests (one model, the journal's sweeps), with what
// the free-part services read besides: declarations, file areas, user groups.
class ShipFixture : public hulparts_test::HostFixture {
protected:
    void SetUp() override {
        reset_free_part_host();
        HostFixture::SetUp();
        for (const char* c : {"F2BPLATE", "F8MEMPHY", "F2PLNREF", "F2CXBOUN", "F2CXATTD", "F2CXLPLA", "J7PILLA0",
                              "J7DOUBL0", "J7STIFF0"})
            objects::define_class(c);
        objects::define_class("F2PLASEC", "F2BPLATE");
        objects::define_class("F2BAHOLE", "F2BPLATE");
        objects::define_class("J7PILLA1", "J7PILLA0");
        objects::define_class("J7DOUBL1", "J7DOUBL0");
        objects::define_inverse("HAS", "BELONGS");
        build_ship();
        objects::checkpoint();
        lists_before_ = host::live_lists();
    }
    void TearDown() override {
        EXPECT_EQ(host::live_lists(), lists_before_);
        HostFixture::TearDown();
        reset_free_part_host();
    }
    static void reset_free_part_host() {
        host::objects::clear_user_groups();
        host::objects::clear_attribute_tables();
        host::piping::reset_file_areas();
        host::dm::reset();
        host::decl::reset();
    }

    int object(const char* cls, const char* identifier = "", const char* type = nullptr) {
        int ier = 0;
        const int o = objects::create(kModel, cls, &ier, {}, {}, identifier);
        EXPECT_NE(o, 0) << cls;
        if (type) host::ship::set_part_type(kModel, o, type);
        return o;
    }
    // A master and slave link between parts (or a connection of another class), each part with
    // its side (0: the others are its masters).
    int dependency(std::initializer_list<std::pair<int, int>> sides, const char* cls = "F2CXLPLA") {
        const int l = object(cls);
        for (auto [part, side] : sides) {
            objects::link({kModel, l}, "HAS", "LOG_LINK", {kModel, part});
            host::ship::set_link_value(kModel, l, part, side);
        }
        return l;
    }
    int connection(const char* cls, std::initializer_list<int> parts) {
        const int c = object(cls);
        for (int p : parts) objects::link({kModel, c}, "HAS", "LOG_LINK", {kModel, p});
        return c;
    }

    void build_ship() {
        frame1 = object("F2PLNREF", "FR10");
        frame2 = object("F2PLNREF", "FR20");
        deck = object("F2BPLATE", "DECK 2", "J7DECK");
        hole = object("F2BAHOLE", "DECK 2 HOLE");
        stiffener = object("F8MEMPHY", "DECK 2 L1", "J7STIFF0");
        inner_bottom = object("F2BPLATE", "INNER BOTTOM");
        doubling = object("F2PLASEC", "DOUBLING 1", "J7DOUBL1");
        pillar = object("F8MEMPHY", "PILLAR 1", "J7PILLA1");
        bulkhead = object("F2BPLATE", "BULKHEAD FR20");
        bracket = object("F2BPLATE", "BRACKET 1");
        // The deck spans the two frames.
        connection("F2CXBOUN", {deck, frame1});
        connection("F2CXBOUN", {deck, frame2});
        stiffener_link = dependency({{deck, 1}, {stiffener, 0}, {hole, 0}});
        dependency({{inner_bottom, 1}, {doubling, 0}});
        dependency({{deck, 1}, {pillar, 0}});
        dependency({{bulkhead, 1}, {bracket, 0}});
        // The pillar stands on the doubling (end 1) and carries the deck (end 2).
        host::ship::set_pillar_end(kModel, pillar, 1, 0, doubling);
        host::ship::set_pillar_end(kModel, pillar, 2, 0, deck);
        attachment = object("F2CXATTD");
        objects::link({kModel, attachment}, "HAS", "LOG_LINK", {kModel, doubling}, "MASTER");
        objects::link({kModel, attachment}, "HAS", "LOG_LINK", {kModel, inner_bottom}, "SLAVE");
        doubling_bound = connection("F2CXBOUN", {doubling});
        objects::link({kModel, doubling_bound}, "CONNECTR", "", {kModel, pillar});
        pillar_bound = connection("F2CXBOUN", {pillar, deck});
    }

    // The handles of a host list of 4-byte entries (none for handle 0), and a new such list.
    static std::vector<int> handles(int list) {
        std::vector<int> out;
        int size = 0, n = 0, ier = 0;
        if (list == 0 || gusinf(&list, &size, &n, &ier)) return out;
        for (int i = 1; i <= n; ++i) {
            unsigned char w[4];
            gusrea(&list, &i, w, &ier);
            out.push_back(static_cast<int>(host::load_be32(w)));
        }
        return out;
    }
    static int list_of(std::initializer_list<int> values) {
        int list = 0, ier = 0;
        const int four = 4;
        gusini(&four, &list, &ier);
        for (int v : values) {
            unsigned char w[4];
            host::store_be32(w, static_cast<std::uint32_t>(v));
            int at = 0;
            guspus(&list, w, &at, &ier);
        }
        return list;
    }
    static void free_list(int* list) {
        int ier = 0;
        if (*list > 0) gusend(list, &ier);
        *list = 0;
    }

    int frame1 = 0, frame2 = 0, deck = 0, hole = 0, stiffener = 0, inner_bottom = 0, doubling = 0, pillar = 0,
        bulkhead = 0, bracket = 0, attachment = 0, doubling_bound = 0, pillar_bound = 0, stiffener_link = 0;
    std::size_t lists_before_ = 0;
};

}  // namespace hulfreep_test
