// The links missing around a part: a plate's unconnected limit edges, a member's connectors when
// none is physically linked; and the face test of an existing part that relies on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host/objects/objects.h"
#include "host/ship/ship_services.h"
#include "host_fixture.h"

namespace physical_links_test {

namespace objects = host::objects;

const host::Bound<int(const int*, const int*, int*, int*, int*)> sh2vlp{"HULPARTS", "SH2VLP"};
const host::Bound<int(const int*, const int*, int*, int*)> sh2proct{"HULPARTS", "SH2PROCT"};
// The trailing size_t is the length of the character argument, passed by value after the pointers:
// both calls below give 8 for "F8MEMPHY".
const host::Bound<int(const int*, const int*, const char*, const int*, int*, int*, std::size_t)> gj7tfa1{
    "HULPARTS", "GJ7TFA1"};

// Copies words 1 to n of a list, counted from 1, into a vector. A zero handle, or a list whose
// size query returns non-zero, gives an empty vector, so callers that must tell "no list" from
// "empty list" have to look at the handle itself. The list is not freed here.
std::vector<int> words_of(int s) {
    std::vector<int> out;
    int size = 0, n = 0, ier = 0;
    if (!s || gusinf(&s, &size, &n, &ier)) return out;
    for (int i = 1; i <= n; ++i) {
        // The word is fetched as bytes and decoded as big-endian, so the result does not depend on
        // the byte order of the machine running the test.
        unsigned char w[4];
        gusrea(&s, &i, w, &ier);
        out.push_back(static_cast<int>(host::load_be32(w)));
    }
    return out;
}

class MissingLinks : public hulparts_test::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        for (const char* c : {"F2BPLATE", "F8MEMPHY", "F2PLIMIT", "F2CTRGR2", "F2CXLPLA", "F2CXBOUN", "F2CONNEC",
                              "J7LONGI", "J7FACTY0", "J7SHETY0"})
            objects::define_class(c);
        // These are defined under classes from the loop above, so that loop has to come first. A
        // plate section is thereby also a kind of F8MEMPHY, which is why it needs a case of its
        // own in the member test.
        objects::define_class("F2PLASEC", "F8MEMPHY");
        objects::define_class("J7LONGI1", "J7LONGI");
        objects::define_class("J7FACTY1", "J7FACTY0");
        objects::define_inverse("HAS", "BELONGS");
        // Taken last, so that lists made by the set-up itself are not counted as leaks of the
        // test.
        lists_before_ = host::live_lists();
    }
    void TearDown() override {
        // Compared before the base fixture is torn down, so the count is what the test left
        // behind. A test must therefore free each list it receives.
        EXPECT_EQ(host::live_lists(), lists_before_);
        HostFixture::TearDown();
    }
    int object(const char* cls) {
        int ier = 0;
        const int o = objects::create(kModel, cls, &ier);
        EXPECT_NE(o, 0) << cls;
        return o;
    }
    // A deck plate with four limit edges: one master of a boundary connection, one plain, one
    // holding its contour group, one whose ninth design word says it is done.
    struct Plate {
        int part = 0, master = 0, plain = 0, grouped = 0, done = 0;
    };
    Plate deck() {
        Plate p;
        p.part = object("F2BPLATE");
        p.master = object("F2PLIMIT");
        p.plain = object("F2PLIMIT");
        p.grouped = object("F2PLIMIT");
        p.done = object("F2PLIMIT");
        const int boundary = object("F2CXBOUN");
        objects::link({kModel, boundary}, "HAS", "LOG_LINK", {kModel, p.master}, "MASTER");
        objects::link({kModel, p.grouped}, "HAS", "HAS_GRPH", {kModel, object("F2CTRGR2")});
        // The words are indexed from 0 here, so index 8 is the ninth word.
        std::array<int, 9> words{};
        words[8] = 1;
        host::ship::set_design_words(kModel, p.done, 3, words);
        host::ship::set_sides(kModel, p.part, {object("F2BPLATE")}, {p.master, p.plain, p.grouped, p.done});
        // Closes the set-up's changes, so that the later check for no pending changes concerns
        // only the call under test.
        objects::checkpoint();
        return p;
    }
    // A stiffener of a type with two connectors, the second physically linked when asked.
    struct Member {
        int part = 0;
        std::vector<int> connectors;
    };
    // It is the last connector that gets the link, so linked requires at least one connector:
    // back() on an empty vector is undefined.
    Member stiffener(const char* cls, const char* type, int connectors, bool linked) {
        Member m;
        m.part = object(cls);
        host::ship::set_part_type(kModel, m.part, type);
        for (int i = 0; i < connectors; ++i) {
            const int c = object("F2CONNEC");
            objects::link({kModel, m.part}, "CONNECTR", "", {kModel, c});
            m.connectors.push_back(c);
        }
        if (linked) objects::link({kModel, object("F2CXLPLA")}, "HAS", "PHS_LINK", {kModel, m.connectors.back()});
        objects::checkpoint();
        return m;
    }
    // The count starts at -1, a value no case expects, so an output left unwritten shows up as a
    // failure.
    struct Listed {
        int count = -1;
        std::vector<int> list;
        bool made = false;
    };
    // Runs SH2VLP on the part, copies and frees its list, then asks SH2PROCT about the same part.
    // The two must agree: a count of 2 goes with found 1, a count of 0 with found 0.
    Listed listed(int part) {
        Listed r;
        int list = -1, ier = -1;
        EXPECT_EQ(sh2vlp(&kModel, &part, &r.count, &list, &ier), 0);
        EXPECT_EQ(ier, 0);
        // Recorded before the list is freed, since an empty vector alone would not show whether a
        // list was made.
        r.made = list != 0;
        r.list = words_of(list);
        if (list) gusend(&list, &ier);
        int found = -1;
        EXPECT_EQ(sh2proct(&kModel, &part, &found, &ier), 0);
        EXPECT_EQ(found, r.count != 0 ? 1 : 0);
        return r;
    }
    std::size_t lists_before_ = 0;
};

// The count is of entries, not of edges: the single plain edge gives 2. The master, grouped and
// done edges must each stay out.
TEST_F(MissingLinks, APlateListsEachUnconnectedEdgeTwice) {
    const Plate p = deck();
    const Listed r = listed(p.part);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.list, (std::vector<int>{p.plain, p.plain}));
}

TEST_F(MissingLinks, MembersListTheirConnectorsOnlyWhenNoneIsLinked) {
    struct Case {
        const char* name;
        const char* cls;
        const char* type;
        int connectors;
        bool linked;
        // Whether a list is expected at all. With no connectors none is linked either, yet no list
        // is to be made.
        bool listed;
    };
    const std::vector<Case> cases = {
        {"no connector linked", "F8MEMPHY", "J7SHETY0", 2, false, true},
        {"one connector linked", "F8MEMPHY", "J7SHETY0", 2, true, false},
        {"no connectors", "F8MEMPHY", "J7SHETY0", 0, false, false},
        {"longitudinal", "F8MEMPHY", "J7LONGI1", 2, false, false},
        {"plate section", "F2PLASEC", "J7SHETY0", 2, false, false},
        {"neither plate nor member", "F2CONNEC", "J7SHETY0", 0, false, false},
    };
    // Nothing is removed between cases, so the parts pile up in one model; each case asks only
    // about the part it has just made.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Member m = stiffener(c.cls, c.type, c.connectors, c.linked);
        const Listed r = listed(m.part);
        EXPECT_EQ(r.count, c.listed ? c.connectors : 0);
        EXPECT_EQ(r.made, c.listed);
        EXPECT_EQ(r.list, c.listed ? m.connectors : std::vector<int>{});
        // The plate-section "no" of the host leaves no pending error.
        int pending = 0;
        EXPECT_EQ(gueror(&pending), 0);
    }
}

// Both parts are chosen to give a count of 2 on success, the plate by one edge entered twice and
// the member by two connectors, so one set of expectations serves both.
TEST_F(MissingLinks, AFailingHostCallFreesEverythingAndFails) {
    const Plate p = deck();
    const Member m = stiffener("F8MEMPHY", "J7SHETY0", 2, false);
    for (int part : {p.part, m.part}) {
        each_call_failing([&](const std::string& routine, int) {
            const std::size_t lists = host::live_lists();
            int count = -1, list = -1, ier = -1;
            const int r = sh2vlp(&kModel, &part, &count, &list, &ier);
            call_made();
            SCOPED_TRACE(routine);
            // The roll-back after the host's plate-section "no" cannot fail.
            if (routine.empty() || routine == "GJ0RJO") {
                EXPECT_EQ(r, 0);
                EXPECT_EQ(count, 2);
                int e = 0;
                // The successful run hands its list to the caller, so it is freed here, before the
                // live lists are compared below. After a failure the handle must be 0 and there is
                // nothing to free.
                gusend(&list, &e);
            } else {
                EXPECT_EQ(r, 1);
                EXPECT_EQ(ier, 9100);
                EXPECT_EQ(list, 0);
                EXPECT_EQ(count, 0);
            }
            EXPECT_EQ(host::live_lists(), lists);
            EXPECT_EQ(objects::pending_changes(), 0u);
        });
    }
}

// With the right type and no link missing, the mode decides: mode 0 wants a non-zero count, mode 1
// a zero one, mode 2 accepts the count of 3 and mode 5 refuses it. The last two rows keep mode 2
// and count 3, which would otherwise give 1, so the 0 can only come from the type or the link.
TEST_F(MissingLinks, AnExistingPartIsAFaceByTypeLinksAndMode) {
    struct Case {
        const char* name;
        const char* type;
        bool missing;
        int count, mode, is_face;
    };
    const std::vector<Case> cases = {
        {"mode 0, count 3", "J7FACTY1", false, 3, 0, 1},
        {"mode 0, count 0", "J7FACTY1", false, 0, 0, 0},
        {"mode 1, count 3", "J7FACTY1", false, 3, 1, 0},
        {"mode 1, count 0", "J7FACTY1", false, 0, 1, 1},
        {"mode 2", "J7FACTY1", false, 3, 2, 1},
        {"mode 5", "J7FACTY1", false, 3, 5, 0},
        {"not a face type", "J7SHETY0", false, 3, 2, 0},
        {"a link missing", "J7FACTY1", true, 3, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With a single connector, leaving it unlinked means that none is linked, the condition
        // under which the member's connectors count as missing.
        const Member m = stiffener("F8MEMPHY", c.type, 1, !c.missing);
        host::ship::set_support_reference(kModel, m.part, c.count);
        int face = -1, ier = -1;
        EXPECT_EQ(gj7tfa1(&kModel, &m.part, "F8MEMPHY", &c.mode, &face, &ier, 8), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(face, c.is_face);
    }
}

// The part, count 3 and mode 0 repeat the first row of the table above, where the answer is 1; a
// face of 0 here is therefore due to the failure.
TEST_F(MissingLinks, AFailingPartQueryFailsTheFaceTestWithNoFace) {
    const Member m = stiffener("F8MEMPHY", "J7FACTY1", 1, true);
    host::ship::set_support_reference(kModel, m.part, 3);
    for (const char* routine : {"GJ7RPTYP", "GJ0ERX", "GJ7RPRF"}) {
        SCOPED_TRACE(routine);
        host::journal::fail(routine, 9100);
        const int mode = 0;
        int face = -1, ier = -1;
        EXPECT_EQ(gj7tfa1(&kModel, &m.part, "F8MEMPHY", &mode, &face, &ier, 8), 1);
        EXPECT_EQ(ier, 9100);
        EXPECT_EQ(face, 0);
        guerjo();
        // Withdraws the failure set for this routine, so that the next round fails only its own.
        host::journal::reset();
    }
}

}  // namespace physical_links_test
