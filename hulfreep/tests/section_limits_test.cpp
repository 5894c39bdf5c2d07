// The six limits of a section, by family and coordinate, with the offsets of the limit objects,
// and the support surface of a free part built from its support faces.
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/kernel/declared.h"
#include "host/ship/support_objects.h"
#include "hulfreep/tests/module_fixture.h"
#include "hulfreep/tests/ship_fixture.h"
#include "hulfreep/functional/neighbour_parts.h"
#include "hulfreep/queries/object_layer.h"
#include "host/model/routines.h"
#include "host/model/skins.h"

namespace hulfreep_test {
namespace {

inline const host::Bound<int(const int*, const int*, const char*, int*, int*, int*, std::size_t)> f2rslim{
    "HULFREEP", "F2RSLIM"};
inline const host::Bound<int(const int*, const int*, const int*, int*, int*, int*, int*)> sh2gfsu{"HULFREEP",
                                                                                                   "SH2GFSU"};

// The set-up mirrors the path the query follows: a section is linked to its definition, each limit
// object is linked to that definition, and each limit refers to a plane whose point is declared.
// The planes vector keeps the planes in order of creation, because the query answers with planes
// and not with limit objects.
class SectionLimits : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        for (const char* c : {"F2SECTN", "F2SECDEF", "J7CROSRF", "J7LONGRF", "J7DECKRF", "J7UNSPRF", "F2CXBOUS"})
            objects::define_class(c);
        for (const char* g : {"F2LOPOOF", "F2LOREOF"}) objects::define_group(g, {{g, objects::Type::kDouble, 0}});
        new_section();
        objects::checkpoint();
    }
    // Clearing planes makes index 0 the first limit of the new section. Limits made later attach
    // to the new definition, since limit() reads the current one from the member.
    void new_section() {
        section = object("F2SECTN");
        definition = object("F2SECDEF");
        objects::link({kModel, section}, "HAS", "GROUPS", {kModel, definition});
        planes.clear();
    }
    // A limit object of the definition whose first limit is a plane of a class at a point, its
    // offset kept under a role.
    int limit(const char* plane_cls, double x, double y, double z, double offset, const char* role = "F2LOREOF") {
        const int plane = object(plane_cls);
        const int l = object("F2CXLPLA");
        objects::link({kModel, l}, "HAS", "LOG_LINK", {kModel, definition});
        // The plane is placed first in the limit's reference context, and its point is declared
        // under the plane's own number. That point supplies the coordinate by which two limits of
        // one family are put in order.
        host::ship::set_reference_context(kModel, l, {{plane, "", 0}});
        int occurrence = 0;
        objects::add_group({kModel, l}, role, &occurrence);
        objects::set_attribute({kModel, l}, role, occurrence, role, offset);
        host::kernel::Answer a;
        a.reals = {x, y, z};
        host::kernel::declare("F2ALEV", host::kernel::key_of({plane}), a);
        planes.push_back(plane);
        return l;
    }
    // The six offsets all differ, so each can be traced to its limit even where two planes have
    // the same coordinate. One of them is kept under F2LOPOOF and the others under F2LOREOF, which
    // shows that the offset is found under either role.
    void six_limits() {
        limit("J7CROSRF", 10, 0, 0, 1.0);
        limit("J7CROSRF", 5, 0, 0, 2.0);
        limit("J7LONGRF", 0, -3, 0, 3.0, "F2LOPOOF");
        limit("J7LONGRF", 0, 4, 0, 4.0);
        limit("J7DECKRF", 0, 0, 7, 5.0);
        limit("J7DECKRF", 0, 0, 7, 6.0);
        objects::checkpoint();
    }
    static std::vector<double> doubles(int list) {
        std::vector<double> out;
        int size = 0, n = 0, ier = 0;
        if (list == 0 || gusinf(&list, &size, &n, &ier)) return out;
        for (int i = 1; i <= n; ++i) {
            unsigned char w[8];
            gusrea(&list, &i, w, &ier);
            // A real is stored as two big-endian words, the high one first. They are joined as an
            // integer and then copied into the double, which works whatever the machine's byte
            // order. For 1.0 the words are 0x3FF00000 and 0.
            const std::uint64_t bits = (std::uint64_t{host::load_be32(w)} << 32) | host::load_be32(w + 4);
            double d = 0;
            std::memcpy(&d, &bits, sizeof d);
            out.push_back(d);
        }
        return out;
    }
    int section = 0, definition = 0;
    std::vector<int> planes;
};

TEST_F(SectionLimits, EachFamilyFillsItsTwoSlotsTheLesserFirst) {
    six_limits();
    const auto& p = planes;
    // The query accepts the section or its definition and must give the same answer for both. The
    // class is a text of exactly eight characters, so F2SECTN carries a trailing blank.
    for (auto [part, cls] : {std::pair{section, "F2SECTN "}, std::pair{definition, "F2SECDEF"}}) {
        int limits = 0, offsets = 0, ier = 0;
        ASSERT_EQ(f2rslim(&kModel, &part, cls, &limits, &offsets, &ier, 8), 0) << cls << ier;
        // The second transverse limit lies aft of the first: it takes slot 1. Equal decks: the
        // second takes slot 5 and the first stays in slot 6.
        EXPECT_EQ(handles(limits), (std::vector<int>{p[1], p[0], p[2], p[3], p[5], p[4]})) << cls;
        EXPECT_EQ(doubles(offsets), (std::vector<double>{2.0, 1.0, 3.0, 4.0, 6.0, 5.0})) << cls;
        free_list(&limits);
        free_list(&offsets);
    }
}

TEST_F(SectionLimits, AFamilyWithoutLimitsAndLimitsOfNoFamilyLeaveEmptySlots) {
    limit("J7DECKRF", 0, 0, 2, 1.0);
    limit("J7DECKRF", 0, 0, 9, 2.0);
    // These four belong to no family that has slots, yet they are needed: with the two decks they
    // bring the total to six, and the query refuses a section with five. The decks go to slots 5
    // and 6 by their z of 2 and 9, and slots 1 to 4 hold 0 in both lists.
    for (int i = 0; i < 4; ++i) limit("J7UNSPRF", 0, 0, 0, 3.0);
    int limits = 0, offsets = 0, ier = 0;
    ASSERT_EQ(f2rslim(&kModel, &section, "F2SECTN ", &limits, &offsets, &ier, 8), 0) << ier;
    EXPECT_EQ(handles(limits), (std::vector<int>{0, 0, 0, 0, planes[0], planes[1]}));
    EXPECT_EQ(doubles(offsets), (std::vector<double>{0, 0, 0, 0, 1.0, 2.0}));
    free_list(&limits);
    free_list(&offsets);
}

TEST_F(SectionLimits, WhatIsNoWholeSectionFailsWithBothListsReleased) {
    struct Case {
        const char* name;
        int limits;
        bool plate;
        int ier;
    };
    const Case cases[] = {
        {"five limits", 5, false, hulfreep::kQueryRefused},
        {"a part of no section class", 6, true, hulfreep::kQueryRefused},
    };
    for (const Case& c : cases) {
        // Each case needs its own section. Otherwise the second case would add its six limits to
        // the five already there.
        new_section();
        for (int i = 0; i < c.limits; ++i) limit("J7CROSRF", i, 0, 0, 0.0);
        // The handles start at 7, so the zeros checked below show that the refused call cleared
        // both outputs and left the caller nothing to free.
        int limits = 7, offsets = 7, ier = 0;
        const int part = c.plate ? deck : section;
        EXPECT_EQ(f2rslim(&kModel, &part, c.plate ? "F2BPLATE" : "F2SECTN ", &limits, &offsets, &ier, 8), 1)
            << c.name;
        EXPECT_EQ(ier, c.ier) << c.name;
        EXPECT_EQ(limits, 0) << c.name;
        EXPECT_EQ(offsets, 0) << c.name;
        guerjo();
    }
}

TEST_F(SectionLimits, AFailingHostCallFailsTheCallAndLeavesNoList) {
    six_limits();
    // The function runs once with no failure, when the name is empty, and again with a named host
    // routine failing at its nth call. call_made() stands directly after the call under test,
    // before handles and free_list use the host themselves.
    each_call_failing([&](const std::string& failing, int nth) {
        int limits = 0, offsets = 0, ier = 0;
        const int r = f2rslim(&kModel, &section, "F2SECTN ", &limits, &offsets, &ier, 8);
        call_made();
        // The trace labels fail nothing.
        if (failing.empty() || failing == "IBBDBT") {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(handles(limits).size(), 6u);
        } else {
            EXPECT_EQ(r, 1) << failing << nth;
            EXPECT_EQ(ier, 9100) << failing << nth;
            EXPECT_EQ(limits, 0) << failing << nth;
            EXPECT_EQ(offsets, 0) << failing << nth;
        }
        free_list(&limits);
        free_list(&offsets);
    });
}

class SupportSurface : public ShipFixture {
protected:
    // Numbers run from 1 to elements() inclusive, and a number without a record is not counted. An
    // element that was made and then erased therefore leaves the result unchanged, which
    // elements() alone would not show.
    static int live_elements() {
        host::model::Model& m = *host::model::slot(kModel);
        int n = 0;
        for (int e = 1; e <= m.elements(); ++e) n += host::model::record(m, e) != nullptr;
        return n;
    }
    // Part data whose frames are declared, and its support faces with the flag the host gives.
    int part_data(int flag, std::vector<int> faces) {
        const int data = element(18);
        host::kernel::Answer frames;
        frames.reals.assign(24, 0.0);
        host::kernel::declare("GIRSCF", host::kernel::key_of({data}), frames);
        host::ship::set_support_faces(kModel, data, flag, std::move(faces));
        return data;
    }
    // The skin that the next call joins its surfaces into takes the next free number, after the
    // count of elements the call makes first.
    static void join_faces(int count) {
        host::kernel::Answer joined;
        // The number is a prediction: with 40 elements in the model and a count of 0, the skin is
        // expected as 41. It is read at this moment, so this call must come after all elements of
        // the test are made and directly before the call that joins them.
        joined.ints = {host::model::slot(kModel)->elements() + count + 1, 0};
        host::kernel::declare("GSFMSK", "", joined);
    }
    // A face whose surfaces each make one surface of the part (a new element, or, with joinable,
    // a face on a surface of the model, which a skin can be made of).
    int face(int part, int surfaces, bool joinable = false) {
        const int f = element(18);
        host::kernel::Answer pieces;
        pieces.lists.emplace_back();
        for (int i = 0; i < surfaces; ++i) {
            // Each piece is a surface of the face, and what the host makes of it is declared under
            // the pair of part and piece. The part given here must be the same solid that is later
            // passed to the query, or the answer will not be found.
            const int piece = element(5);
            pieces.lists.back().push_back(piece);
            host::kernel::Answer made;
            if (joinable) {
                int made_face = 0;
                // A joinable face exists in the model before the query runs, and the declared
                // answer only names it. In the other branch the element comes into being during
                // the call, which is what the test of erasing after a failure needs.
                EXPECT_EQ(host::model::make_face(*host::model::slot(kModel), element(5), {}, &made_face), 0);
                made.ints = {made_face};
            } else {
                made.creates.push_back({5, 1, {0, 0}});
            }
            host::kernel::declare("GCWVSF", host::kernel::key_of({part, piece}), made);
        }
        host::kernel::declare("GIRKRS", host::kernel::key_of({f}), pieces);
        return f;
    }
};

TEST_F(SupportSurface, OneSurfaceIsTheSupportAndSeveralMakeOneSkin) {
    const int solid = element(17);
    // One face with one surface gives the support directly, so its type is 5. The second half has
    // two faces with 1 + 2 = 3 surfaces, which have to be joined, and the result is a skin of type
    // 13.
    const int data_one = part_data(1, {face(solid, 1)});
    int faces = 0, support = 0, ier = 0, flag = 0;
    ASSERT_EQ(sh2gfsu(&kModel, &solid, &data_one, &flag, &faces, &support, &ier), 0) << ier;
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(handles(faces).size(), 1u);
    int type = 0, form = 0;
    ASSERT_EQ(girtps(&kModel, &support, &type, &form, &ier), 0);
    EXPECT_EQ(type, 5);
    free_list(&faces);

    const int data_two = part_data(1, {face(solid, 1, true), face(solid, 2, true)});
    // The count is 0 because the joinable faces already exist, so the call makes no element before
    // the skin.
    join_faces(0);
    ASSERT_EQ(sh2gfsu(&kModel, &solid, &data_two, &flag, &faces, &support, &ier), 0) << ier;
    ASSERT_NE(support, 0);
    ASSERT_EQ(girtps(&kModel, &support, &type, &form, &ier), 0);
    EXPECT_EQ(type, 13);
    free_list(&faces);
}

TEST_F(SupportSurface, APartNotOnFacesHasNoSupport) {
    const int solid = element(17);
    const int data = part_data(2, {face(solid, 1)});
    // The support starts at 5 to show that it is set to 0. A flag other than 1 is not an error
    // here: the call succeeds, passes the flag 2 on and gives no support.
    int faces = 0, support = 5, ier = 0, flag = 0;
    ASSERT_EQ(sh2gfsu(&kModel, &solid, &data, &flag, &faces, &support, &ier), 0) << ier;
    EXPECT_EQ(flag, 2);
    EXPECT_EQ(support, 0);
    free_list(&faces);
}

TEST_F(SupportSurface, AFailingHostCallErasesWhatWasBuilt) {
    const int solid = element(17);
    const int data = part_data(1, {face(solid, 1)});
    // The count is taken after the whole set-up, so any difference later comes from the call under
    // test.
    const int before = live_elements();
    each_call_failing([&](const std::string& failing, int nth) {
        int faces = 0, support = 0, ier = 0, flag = 0;
        const int r = sh2gfsu(&kModel, &solid, &data, &flag, &faces, &support, &ier);
        call_made();
        if (failing.empty()) {
            EXPECT_EQ(r, 0);
            EXPECT_NE(support, 0);
            int e = 0;
            const int one = 1;
            // On the run without a failure the support is meant to remain, so the test erases it
            // itself. Without this the count below would be one too high, and the later runs would
            // start from a changed model.
            hulfreep::conv_sh2eras(&kModel, &support, &one, &e);
        } else {
            EXPECT_EQ(r, 1) << failing << nth;
            EXPECT_EQ(support, 0) << failing << nth;
        }
        free_list(&faces);
        EXPECT_EQ(live_elements(), before) << failing << nth;
    });
}

}  // namespace
}  // namespace hulfreep_test
