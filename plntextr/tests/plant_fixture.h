/*
 * Builds the plant in the host's object store before each test and takes it all down afterwards,
 * so that no state passes from one test to the next. Tests hang graphics on the plant objects
 * through representation(), describe them to the callbacks as lists built from entry() records,
 * and read results back with read_list() and area(). List handles are plain integers that someone
 * must release: the fixture does so for those it made, those given to own() and those still held
 * in a discipline's work area.
 */
#pragma once
// A small plant for the extraction callbacks: a pipe run of two segments with a flange and a
// valve, a nozzle on an equipment, a support (no extraction) and a cable tray, each plant object
// with its representation objects under "HAS"/"HAS_GRPH" and their elements in the tables.
#include <initializer_list>
#include <string>
#include <vector>

#include "host/extract/framework.h"
#include "host/extract/piping_tables.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/tests/model_fixture.h"
#include "plntextr/extraction_records.h"
#include "plntextr/plant_frame.h"
#include "plntextr/plntextr.h"

// Setup and teardown both reset the host's global tables, so a derived fixture must call SetUp()
// here before it adds classes or patterns, and TearDown() here last.
class PlantFixture : public ModelTest {
  protected:
    struct Plant {
        int pipe, seg1, seg2, flange, valve, equip, nozzle, support, tray;
    };

    void SetUp() override {
        ModelTest::SetUp();
        put(1, "draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -10 10 10 -10\n");
        namespace objects = host::objects;
        // Clearing comes before the definitions because the class table is global; PIPEPART is
        // then defined ahead of FLANGE and VALVE, which name it as their parent.
        objects::clear();
        for (const char* c : {"PIPE", "SEGMNTPI", "NOZZLE", "EQUIP", "SUPPORT", "CABLETRY", "CATALOG", "R6PHSGRR",
                              "R6INSGRR", "SKETCHGR", "SOLIDGR"})
            objects::define_class(c);
        objects::define_class("PIPEPART");
        for (const char* s : {"SEGMNTBE", "SEGMNTMI", "SEGMNTST"}) objects::define_class(s, "SEGMNTPI");
        objects::define_class("FLANGE", "PIPEPART");
        objects::define_class("VALVE", "PIPEPART");
        objects::define_group("INSIDATA", {{"THICK", objects::Type::kDouble, 0}});
        host::extract::reset();
        host::extract::reset_piping_tables();
        host::journal::reset();
        // The initializers follow the field order of Plant and run left to right, so a field added
        // or moved there must be matched here.
        p_ = {make("PIPE"),  make("SEGMNTPI"), make("SEGMNTPI"), make("FLANGE"), make("VALVE"),
              make("EQUIP"), make("NOZZLE"),   make("SUPPORT"),  make("CABLETRY")};
        host::extract::set_segment_pipe(1, p_.seg1, p_.pipe);
        host::extract::set_segment_pipe(1, p_.seg2, p_.pipe);
        for (const char* type : {"PIPE", "SEGMNTPI", "FLANGE", "VALVE", "EQUIP", "NOZZLE", "CABLETRY"})
            host::extract::declare_pattern(type, "O6XTRACT", 1);
        // The support is the one plant object whose pattern turns extraction off, which gives
        // tests an object that must be passed over.
        host::extract::declare_pattern("SUPPORT", "O6XTRACT", 0);
    }
    void TearDown() override {
        // A test may stop with a discipline's area still in place. The lists are released before
        // the area is deleted, since their handles are stored only there; a name without an area
        // skips straight to the deletion.
        for (const char* name : {"RTUSRCOM", "RTARWCOM", "RTPIPCOM", "RTHVCCOM", "RTEQTCOM", "RTACDCOM"}) {
            int ier = 0;
            plntextr::WorkArea a{};
            const int len = 40, off = 0;
            if (giarea(host::Fixed<8>(name).data(), &len, &off, &a, &ier, 8) == 0) {
                for (host::be_i32* w : {&a.objstk, &a.stk4, &a.patstk, &a.grpstk, &a.pcestk, &a.valstk}) {
                    // release() takes a native int, so the stored word is copied first; only the
                    // copy is zeroed, which is enough as the area is deleted next.
                    int h = *w;
                    release(&h);
                }
            }
            giadel(host::Fixed<8>(name).data(), &ier, 8);
        }
        for (int& h : lists_) release(&h);
        lists_.clear();
        host::extract::reset();
        host::extract::reset_piping_tables();
        host::journal::reset();
        host::objects::clear();
        guerjo();
        ModelTest::TearDown();
    }

    int make(const char* cls) {
        int ier = 0;
        const int o = host::objects::create(1, cls, &ier);
        EXPECT_NE(o, 0) << cls;
        return o;
    }
    // A representation object of a type on a plant object, with its elements for a variant.
    int representation(int object, const char* type, std::initializer_list<int> elements, int variant = 1) {
        const int rep = make(type);
        EXPECT_EQ(host::objects::link({1, object}, "HAS", "HAS_GRPH", {1, rep}), 0);
        host::extract::set_representation_elements(1, rep, type, variant, elements);
        return rep;
    }
    // The discipline's work area as registration leaves it when the setup enables the discipline.
    void active_area(const char* name) {
        // Everything but setup and active stays zero, so the area starts with no lists and
        // teardown has none to release unless a callback makes some.
        plntextr::WorkArea a{};
        a.setup = 5;
        a.active = 1;
        const int len = 40;
        int ier = 0;
        // Any earlier area of that name is dropped first, and its error code is ignored because
        // there may be none.
        giadel(host::Fixed<8>(name).data(), &ier, 8);
        ASSERT_EQ(giawri(host::Fixed<8>(name).data(), &len, &a, &ier, 8), 0);
    }
    plntextr::WorkArea area(const char* name) {
        plntextr::WorkArea a{};
        const int len = 40, off = 0;
        int ier = 0;
        EXPECT_EQ(giarea(host::Fixed<8>(name).data(), &len, &off, &a, &ier, 8), 0);
        return a;
    }
    static plntextr::ElementEntry entry(int elem, int grobj, const char* grtype, int obj, const char* objtype) {
        plntextr::ElementEntry e{};
        e.elem = elem;
        e.grobj = grobj;
        host::copy_out(grtype, e.grtype, 8);
        e.obj = obj;
        host::copy_out(objtype, e.objtype, 8);
        return e;
    }
    // A list of records, released at the end of the test.
    template <class T>
    int list_of(const std::vector<T>& items) {
        // The record size comes from T, so T must be laid out exactly as the callback reads it.
        int size = sizeof(T), handle = 0, ier = 0, at = 0;
        EXPECT_EQ(gusini(&size, &handle, &ier), 0);
        for (const T& t : items) EXPECT_EQ(guspus(&handle, &t, &at, &ier), 0);
        lists_.push_back(handle);
        return handle;
    }
    // Copies the records out and leaves the list alive: the caller still has to release it or pass
    // it to own(). A zero handle or a failed query gives an empty vector. T must match the stored
    // record, as the size the list reports is not compared with it.
    template <class T>
    static std::vector<T> read_list(int handle) {
        std::vector<T> out;
        int size = 0, count = 0, ier = 0;
        if (handle == 0 || gusinf(&handle, &size, &count, &ier)) return out;
        // Positions in a host list count from 1 up to and including count.
        for (int i = 1; i <= count; ++i) {
            T t{};
            gusrea(&handle, &i, &t, &ier);
            out.push_back(t);
        }
        return out;
    }
    // Zero means no list. The handle is zeroed after release, so a second call on the same
    // variable does nothing.
    static void release(int* handle) {
        int ier = 0;
        if (*handle != 0) gusend(handle, &ier);
        *handle = 0;
    }
    // A list the test took over from a callback.
    void own(int handle) {
        // Each handle belongs here once, and not while an area still holds it, or teardown would
        // pass it to gusend twice.
        if (handle != 0) lists_.push_back(handle);
    }

    const int n_ = 1;
    Plant p_{};
    std::vector<int> lists_;
};
