// Plates and the parts around them as the host's ship services give them: the plate an object
// belongs to, the parts depending on a plate, the masters a connection holds for a slave, and the
// connection's values for a part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/ship/plate_family.h"
#include "host/ship/ship_services.h"
#include "host/tests/host_fixture.h"

namespace {

namespace objects = host::objects;

// Drives the ship services through their pointer-based entry points against a small object graph
// built afresh for each test. The graph is a plate holding two sub-plates; tests add collars,
// limits, connections and planes to it, then declare side values through the host::ship setters.
// Answers that come back as list handles are decoded by words and names, and most are given back
// through release. Objects, ship declarations and models are global state, so set-up clears them
// before building and tear-down clears them again.
class PlateFamily : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        host::model::clear_all();
        host::model::put(1, host::model::make_model(1e5, 1.0));
        objects::clear();
        for (const char* c : {"F2BPLATE", "F2SUBPLA", "F2COLLAR", "F2CXBOUN", "F2PLIMIT", "F2CXLOCR", "F2PLNREF"})
            objects::define_class(c);
        // F2CXLOCS is defined under F2CXLOCR, which the loop above has already defined.
        objects::define_class("F2CXLOCS", "F2CXLOCR");
        objects::define_inverse("HAS", "BELONGS");
        host::ship::reset();
        plate_ = make("F2BPLATE");
        s1_ = make("F2SUBPLA");
        s2_ = make("F2SUBPLA");
        // The sons test expects the sub-plates in this order, s1_ before s2_.
        objects::link({1, plate_}, "HAS", "CONTAINS", {1, s1_});
        objects::link({1, plate_}, "HAS", "CONTAINS", {1, s2_});
    }
    void TearDown() override {
        objects::clear();
        host::ship::reset();
        host::journal::reset();
        guerjo();
        host::model::clear_all();
        HostTest::TearDown();
    }
    int make(const char* cls) {
        int ier = 0;
        return objects::create(1, cls, &ier);
    }
    // Flattens a list into 32-bit integers. Entries are numbered from 1 and hold big-endian words,
    // so the caller gives the width of the list's entries: 8 yields two integers per entry, 4
    // yields one. A zero handle or a failed gusinf gives an empty vector, so no list and an empty
    // list look alike here.
    static std::vector<int> words(int stack, std::size_t width = 4) {
        std::vector<int> out;
        int size = 0, n = 0, ier = 0;
        if (stack == 0 || gusinf(&stack, &size, &n, &ier)) return out;
        std::vector<unsigned char> e(width);
        for (int i = 1; i <= n; ++i) {
            gusrea(&stack, &i, e.data(), &ier);
            for (std::size_t k = 0; k + 4 <= width; k += 4) out.push_back(static_cast<int>(host::load_be32(&e[k])));
        }
        return out;
    }
    // Reads entries as eight characters with no terminator and trims the trailing blanks, with the
    // same empty result as words for a zero handle.
    static std::vector<std::string> names(int stack) {
        std::vector<std::string> out;
        int size = 0, n = 0, ier = 0;
        if (stack == 0 || gusinf(&stack, &size, &n, &ier)) return out;
        for (int i = 1; i <= n; ++i) {
            char c[8];
            gusrea(&stack, &i, c, &ier);
            out.emplace_back(host::rtrim({c, 8}));
        }
        return out;
    }
    // Zeroes the caller's handle after ending the list, so a second release does nothing and a
    // later check for 0 starts from a known value.
    static void release(int* s) {
        int ier = 0;
        if (*s) gusend(s, &ier);
        *s = 0;
    }
    // The model number, kept as a member because the services take it by address; it matches the 1
    // in the object references.
    const int n_ = 1;
    int plate_ = 0, s1_ = 0, s2_ = 0;
};

TEST_F(PlateFamily, TheEnclosingPlateOfAnObject) {
    const int collar = make("F2COLLAR"), owner = make("F2BPLATE");
    // No HAS link joins the collar to this plate, so the answer can come only from the
    // declaration.
    host::ship::set_plate_owner(1, collar, owner);
    struct Case {
        const char* what;
        int object, plate;
        const char* cls;
    };
    // plate_ has neither a containing plate nor a declared owner, so it must give 0 and a blank
    // class, which trims to an empty string.
    const Case cases[] = {
        {"a sub-plate: the plate that contains it", s1_, plate_, "F2BPLATE"},
        {"a declared owner", collar, owner, "F2BPLATE"},
        {"a plate of its own: none", plate_, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting at -1 shows that an expected 0 was written by the call and not left over.
        int plate = -1, ier = -1;
        char cls[8];
        // The trailing 8s are the lengths of the two character arguments, passed last by value as
        // in Fortran calls; cls gets no terminator.
        EXPECT_EQ(j70rfed(&n_, &c.object, "        ", &plate, cls, &ier, 8, 8), 0);
        EXPECT_EQ(plate, c.plate);
        EXPECT_EQ(std::string(host::rtrim({cls, 8})), c.cls);
    }
}

TEST_F(PlateFamily, TheSonsOfAPlateAreItsSubPlatesThenItsDependentParts) {
    const int collar = make("F2COLLAR");
    host::ship::set_dependent_parts(1, plate_, {collar});
    int sons = 0, classes = 0, ier = 0;
    ASSERT_EQ(j70rson(&n_, &plate_, "        ", &sons, &classes, &ier, 8), 0);
    // Each entry is a pair, the son and then its plate, so three sons read at width 8 give six
    // words.
    EXPECT_EQ(words(sons, 8), (std::vector<int>{s1_, plate_, s2_, plate_, collar, plate_}));
    // The class list runs parallel to the sons, one name per entry in the same order.
    EXPECT_EQ(names(classes), (std::vector<std::string>{"F2SUBPLA", "F2SUBPLA", "F2COLLAR"}));
    release(&sons);
    release(&classes);
    host::journal::fail("J70RSON", 77);
    EXPECT_EQ(j70rson(&n_, &plate_, "        ", &sons, &classes, &ier, 8), 1);
    // Both handles were zeroed by release, and the failing call must leave them so.
    EXPECT_EQ(sons + classes, 0);
}

TEST_F(PlateFamily, AConnectionHoldsItsMastersForTheSlaveAndItsValuesForAPart) {
    const int limit = make("F2PLIMIT"), x = make("F2CXBOUN");
    objects::link({1, x}, "HAS", "CNX_LINK", {1, s1_}, "SLAVE");
    objects::link({1, x}, "HAS", "CNX_LINK", {1, plate_}, "MASTER");
    objects::link({1, x}, "HAS", "CNX_LINK", {1, limit}, "MASTER");
    // Linked under another relation and without a role, s2_ must not appear among the masters
    // expected below.
    objects::link({1, x}, "HAS", "HAS_GRPH", {1, s2_});
    const int word = 0, two = 2;
    int connections = 0, classes = 0, masters = 0, master_classes = 0, ier = 0;
    // The class argument packs two eight-character names with no separator, which is why the count
    // passed is two while its length argument stays 8.
    ASSERT_EQ(gj7rcxms(&n_, &s1_, "F2SUBPLA", &word, &two, "F2CXBOUNF2CXATTD", "SLAVE   ", &connections, &classes,
                       &masters, &master_classes, &ier, 8, 8, 8),
              0);
    EXPECT_EQ(words(connections), std::vector<int>{x});
    // masters and master_classes are lists of lists: each word read here is itself the handle of
    // an inner list belonging to one connection.
    const auto held = words(masters), held_classes = words(master_classes);
    // An assertion and not an expectation, because held[0] is indexed next.
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(words(held[0]), (std::vector<int>{plate_, limit}));
    EXPECT_EQ(names(held_classes[0]), (std::vector<std::string>{"F2BPLATE", "F2PLIMIT"}));
    release(&connections);
    release(&classes);
    // The nested lists are given to finppl by their outer handles; the inner ones are not ended
    // one by one.
    finppl(&masters, &ier);
    finppl(&master_classes, &ier);

    // Values are kept per connection and part: this pair has two, while the same connection asked
    // about limit has none and gives handle 0 with a normal return.
    host::ship::set_connection_values(1, x, plate_, {0.5, 1.5});
    int value = 0, values = 0;
    ASSERT_EQ(gj2xrc(&n_, &x, "F2CXBOUN", &plate_, "F2BPLATE", &value, &values, &ier, 8, 8), 0);
    std::vector<double> read;
    int size = 0, n = 0;
    ASSERT_EQ(gusinf(&values, &size, &n, &ier), 0);
    for (int i = 1; i <= n; ++i) {
        host::be_f64 d;
        gusrea(&values, &i, &d, &ier);
        read.push_back(d);
    }
    EXPECT_EQ(read, (std::vector<double>{0.5, 1.5}));
    release(&values);
    ASSERT_EQ(gj2xrc(&n_, &x, "F2CXBOUN", &limit, "F2PLIMIT", &value, &values, &ier, 8, 8), 0);
    EXPECT_EQ(values, 0) << "no list where no values are declared";
}

// Support and offset can come from different places. For s1_ the declaration says other with 12.5,
// but its location connection leads to plane, so the answer is plane with the declared 12.5. s2_
// has no connection and gets its declaration whole, other with -3.0. plate_ has neither and gets 0
// and 0.0, still with a normal return.
TEST_F(PlateFamily, APartsCurrentSupportIsWhatItsLocationConnectionJoinsItTo) {
    const int plane = make("F2PLNREF"), other = make("F2PLNREF");
    // A bounding connection joined to another plane is no location.
    const int bound = make("F2CXBOUN");
    objects::link({1, bound}, "HAS", "LOG_LINK", {1, s1_});
    objects::link({1, bound}, "CONNECTR", "", {1, other});
    const int located = make("F2CXLOCS");
    objects::link({1, located}, "HAS", "LOG_LINK", {1, s1_});
    objects::link({1, located}, "CONNECTR", "", {1, plane});
    host::ship::set_current_support(1, s1_, other, 12.5);
    host::ship::set_current_support(1, s2_, other, -3.0);
    const struct {
        int part, support;
        double offset;
    } cases[] = {{s1_, plane, 12.5}, {s2_, other, -3.0}, {plate_, 0, 0.0}};
    for (const auto& c : cases) {
        int support = -1, word = -1, ier = -1;
        double offset = -1;
        const int option = 2;
        ASSERT_EQ(gj7rsup2(&n_, &c.part, &option, &support, &offset, &word, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(support, c.support) << c.part;
        EXPECT_EQ(offset, c.offset) << c.part;
        EXPECT_EQ(word, 0);
    }
    // A number well past the handful of objects made here, so that the lookup finds none and
    // reports kNoSuchObject.
    const int missing = plate_ + 50, option = 0;
    int support = 0, word = 0, ier = 0;
    double offset = 0;
    EXPECT_EQ(gj7rsup2(&n_, &missing, &option, &support, &offset, &word, &ier), 1);
    EXPECT_EQ(ier, objects::err::kNoSuchObject);
    guerjo();
    host::journal::fail("GJ7RSUP2", 77);
    EXPECT_EQ(gj7rsup2(&n_, &s1_, &option, &support, &offset, &word, &ier), 1);
    EXPECT_EQ(ier, 77);
    EXPECT_EQ(support, 0);
}

}  // namespace
