// Part types, reference planes by family and from the cache, planes shifted along their normal,
// origin planes, the graphic elements of the parts of a plane, and the parts between planes.
#include <array>
#include <map>
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/kernel/declared.h"
#include "host/lists/lists.h"
#include "host/model/skins.h"
#include "host/ship/plane_queries.h"
#include "host/ship/plate_services.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/tests/module_fixture.h"
#include "hulfreep/tests/ship_fixture.h"

namespace hulfreep_test {
namespace {

// Integers and reals go by pointer, and each character argument adds its length by value at the
// end of the call. One text, as here, means one trailing length; sh2ustyp, with two texts, takes
// two. Lists travel as integer handles and add no length.
inline const host::Bound<int(const int*, char*, int*, std::size_t)> sh2rtyu{"HULFREEP", "SH2RTYU"};
inline const host::Bound<int(const int*, const char*, const char*, const int*, int*, int*, int*, std::size_t,
                             std::size_t)>
    sh2ustyp{"HULFREEP", "SH2USTYP"};
inline const host::Bound<int(const int*, const char*, int*, int*, int*, int*, std::size_t)> sh2srfg{"HULFREEP",
                                                                                                    "SH2SRFG"};
inline const host::Bound<int(const int*, const char*, int*, int*, int*, int*, std::size_t)> sh2slevc{"HULFREEP",
                                                                                                     "SH2SLEVC"};
inline const host::Bound<int(const int*, const char*, const double*, double*, int*, int*, std::size_t)> sh2rrfpn{
    "HULFREEP", "SH2RRFPN"};
inline const host::Bound<int(const int*, const int*, double*, double*, int*)> sh2rnr{"HULFREEP", "SH2RNR"};
inline const host::Bound<int(const int*, const char*, int*, double*, int*, std::size_t)> sh2rref{"HULFREEP",
                                                                                                 "SH2RREF"};
inline const host::Bound<int(const int*, const char*, int*, int*, int*, std::size_t)> sh2rihg{"HULFREEP",
                                                                                              "SH2RIHG"};
inline const host::Bound<int(const int*, const int*, const int*, const char*, const double*, int*, int*, int*,
                             int*, int*, int*, std::size_t)>
    sh2plrfo{"HULFREEP", "SH2PLRFO"};

// The tests first build host objects and declared answers, then call one bound routine and compare
// its outputs. The path from a plane object to its geometry exists only because plane() declares
// it, so a plane made in any other way would have no element for the queries to find.
class PlaneQueries : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        // J7SPLTRF is not in this list: the test of a plane without a known family defines that
        // class itself.
        for (const char* c : {"J7DECKRF", "J7CROSRF", "J7LONGRF", "J7UNSPRF", "J7SURSUP"})
            objects::define_class(c, "F2PLNREF");
        for (const char* c : {"F3DGRAPH", "F2PLAGRR", "J7PLTYPE"}) objects::define_class(c);
        // The group and its one attribute share a name, which is why plane() passes the same word
        // twice when it sets a value. The sequence number is text of 16 characters, although the
        // tests write digits into it.
        objects::define_group("SEQNUM", {{"SEQNUM", objects::Type::kText, 16}});
        objects::define_group("J7COTATI", {{"J7COTATI", objects::Type::kDouble, 0}});
        objects::checkpoint();
    }
    // The PLANNAPA area is deleted after each test so that cached list handles, already freed by
    // the test that wrote them, do not reach the next one. Most tests never write the area, so the
    // result of the delete is not checked; guerjo follows it, as it follows the refused queries in
    // these tests.
    void TearDown() override {
        int ier = 0;
        giadel("PLANNAPA", &ier, 8);
        guerjo();
        ShipFixture::TearDown();
    }
    // A reference plane named and identified, through a plane element at an origin with two axes;
    // seqnum its sequence number ("" for none) and at its position.
    int plane(const char* cls, const char* name, std::array<double, 9> definition, const char* seqnum = "",
              double at = 0.0) {
        // The nine numbers are the origin followed by two axes that span the plane. The normal
        // follows from the order of the axes: x then y, as in deck_at, gives +z, and y then z, as
        // in frame_at, gives +x. Swapping the axes would turn the direction of a positive offset
        // round.
        int ier = 0;
        const int p = objects::create(kModel, cls, &ier, "", name, name);
        int element = 0;
        EXPECT_EQ(host::model::make_plane(*host::model::slot(kModel), definition, &element), 0);
        // The answer to F2RSGR is keyed by the plane's own number written as text, so each plane
        // leads to its own element. The same element is kept in geometry for the tests to compare
        // with.
        host::kernel::Answer a;
        a.ints = {element};
        host::kernel::declare("F2RSGR", std::to_string(p), a);
        geometry[p] = element;
        // An empty seqnum adds no SEQNUM group at all, which is a different state from a group
        // holding a blank or "0". The position group below is added in either case, with 0.0
        // unless the caller gives a value.
        if (*seqnum) {
            int occurrence = 0;
            objects::add_group({kModel, p}, "SEQNUM", &occurrence);
            objects::set_attribute({kModel, p}, "SEQNUM", occurrence, "SEQNUM", std::string(seqnum));
        }
        int occurrence = 0;
        objects::add_group({kModel, p}, "J7COTATI", &occurrence);
        objects::set_attribute({kModel, p}, "J7COTATI", occurrence, "J7COTATI", at);
        objects::checkpoint();
        return p;
    }
    // Element number by plane object number, filled by plane(). The lists that the queries return
    // hold elements in one place and planes in another, and this map tells the two apart.
    std::map<int, int> geometry;
    static std::array<double, 9> deck_at(double z) { return {0, 0, z, 1, 0, 0, 0, 1, 0}; }
    static std::array<double, 9> frame_at(double x) { return {x, 0, 0, 0, 1, 0, 0, 0, 1}; }
    // Reads items 1 to n and strips trailing blanks, so expected values can be written without
    // padding. A handle of 0 or a list that cannot be queried gives an empty vector. The given
    // size must not be smaller than the list's item size, because gusrea is told nothing about the
    // length of the buffer.
    static std::vector<std::string> texts(int list, std::size_t size) {
        std::vector<std::string> out;
        int s = 0, n = 0, ier = 0;
        if (list == 0 || gusinf(&list, &s, &n, &ier)) return out;
        std::vector<char> item(size);
        for (int i = 1; i <= n; ++i) {
            gusrea(&list, &i, item.data(), &ier);
            out.emplace_back(item.data(), host::rtrim({item.data(), size}).size());
        }
        return out;
    }
    // List items that hold a number are stored high byte first whatever the machine's own order,
    // so a number pushed as raw bytes has to be converted here first. For 258 the bytes are 0, 0,
    // 1, 2.
    static std::array<unsigned char, 4> be(int v) {
        std::array<unsigned char, 4> w{};
        host::store_be32(w.data(), static_cast<std::uint32_t>(v));
        return w;
    }
    static int list_of_size(int size) {
        int l = 0, ier = 0;
        gusini(&size, &l, &ier);
        return l;
    }
    // Shorter text is filled with blanks and longer text is cut at size. The size must be the item
    // size the list was made with. Four bytes from be() fill a four-byte item exactly, so no blank
    // gets into a number.
    static void push_text(int list, const std::string& t, std::size_t size) {
        std::vector<char> item(size, ' ');
        std::memcpy(item.data(), t.data(), std::min(size, t.size()));
        int at = 0, ier = 0;
        guspus(&list, item.data(), &at, &ier);
    }
};

TEST_F(PlaneQueries, RecordTypesGiveTheirClass) {
    for (auto [type, cls] : {std::pair{1, "F2PLIMIT"}, {40, "F2BPLATE"}, {37, "F2BAHOLE"}, {13, "        "}}) {
        char out[8];
        // There is no room for a terminator: the class name fills all eight characters, hence the
        // string built with an explicit length. A type without a class, such as 13, gives eight
        // blanks and still succeeds; ier starts at 5 to show that success writes 0.
        int ier = 5;
        EXPECT_EQ(sh2rtyu(&type, out, &ier, 8), 0);
        EXPECT_EQ(std::string(out, 8), cls) << type;
        EXPECT_EQ(ier, 0);
    }
}

TEST_F(PlaneQueries, APlaneIsShiftedAlongItsNormalAndNamesItsFamily) {
    plane("J7DECKRF", "DECK 3", deck_at(5400), "D3", 5400);
    plane("J7UNSPRF", "PLANE X", frame_at(700));
    plane("J7SURSUP", "SURF S", deck_at(0));
    struct Case {
        const char* name;
        double offset;
        int result, ier;
        std::array<double, 9> matrix;
        const char* family;
    };
    // The matrix is interleaved: entries 0, 3 and 6 are the origin, 1, 4 and 7 the first axis, 2,
    // 5 and 8 the second. With offset -100 the deck moves against its +z normal, 5400 - 100 =
    // 5300, in entry 6. The frame plane moves along +x, 700 + 50 = 750, in entry 0.
    const Case cases[] = {
        {"DECK 3", 0.0, 0, 0, {0, 1, 0, 0, 0, 1, 5400, 0, 0}, "DECK"},
        {"DECK 3", -100.0, 0, 0, {0, 1, 0, 0, 0, 1, 5300, 0, 0}, "DECK"},
        // A plane of no family keeps the caller's word.
        {"PLANE X", 50.0, 0, 0, {750, 0, 0, 0, 1, 0, 0, 0, 1}, "xxxx"},
        {"SURF S", 0.0, 1, hulfreep::kQueryRefused, {}, "xxxx"},
    };
    for (const Case& c : cases) {
        const host::Fixed<16> name(c.name);
        std::array<double, 9> m{};
        int family = 0, ier = 0;
        // The family comes back as four characters inside an integer. Filling it with "xxxx"
        // beforehand makes an untouched output visible, both for a plane without a family and for
        // a refused call.
        std::memcpy(&family, "xxxx", 4);
        EXPECT_EQ(sh2rrfpn(&kModel, name.data(), &c.offset, m.data(), &family, &ier, 16), c.result) << c.name;
        EXPECT_EQ(ier, c.ier) << c.name;
        if (c.result == 0) {
            EXPECT_EQ(m, c.matrix) << c.name;
        }
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&family), 4), c.family) << c.name;
        guerjo();
    }
}

// A split plane is of no family the table knows: the plain no of the look-up takes back nothing
// the caller did before.
TEST_F(PlaneQueries, APlaneOfNoKnownFamilyKeepsTheCallersWork) {
    objects::define_class("J7SPLTRF", "F2PLNREF");
    plane("J7SPLTRF", "SPLIT 1", frame_at(700));
    // This object is made after the checkpoint in plane(), so it is the kind of work a return to
    // that checkpoint would lose. Finding it again at the end shows that the query succeeded
    // without undoing anything.
    const int mine = object("F2BPLATE");
    const host::Fixed<16> name("SPLIT 1");
    std::array<double, 9> m{};
    const double offset = 0.0;
    int family = 0, ier = 0;
    std::memcpy(&family, "xxxx", 4);
    ASSERT_EQ(sh2rrfpn(&kModel, name.data(), &offset, m.data(), &family, &ier, 16), 0) << ier;
    EXPECT_EQ(m, (std::array<double, 9>{700, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&family), 4), "xxxx");
    EXPECT_NE(objects::find({kModel, mine}), nullptr);
}

TEST_F(PlaneQueries, APlanesOriginAndNormal) {
    const int p = plane("J7CROSRF", "FR 12", frame_at(1200));
    // The axes y and z of frame_at give the normal (1, 0, 0), so the plane at x = 1200 has both
    // its origin and its normal along x.
    double origin[3], normal[3];
    int ier = 0;
    ASSERT_EQ(sh2rnr(&kModel, &p, origin, normal, &ier), 0) << ier;
    EXPECT_EQ(std::vector<double>(origin, origin + 3), (std::vector<double>{1200, 0, 0}));
    EXPECT_EQ(std::vector<double>(normal, normal + 3), (std::vector<double>{1, 0, 0}));
}

TEST_F(PlaneQueries, PlanesOfAFamilyComeWithTheirNamesAndElements) {
    // Creation order is the order expected in the results, and item i of the names belongs to item
    // i of the elements. The frame plane made next is there to be left out.
    const int d1 = plane("J7DECKRF", "DECK 10", deck_at(0)), d2 = plane("J7DECKRF", "DECK 20", deck_at(2600));
    plane("J7CROSRF", "FR 12", frame_at(1200));
    int count = 0, elements = 0, names = 0, ier = 0;
    ASSERT_EQ(sh2srfg(&kModel, "DECK", &count, &elements, &names, &ier, 4), 0) << ier;
    EXPECT_EQ(count, 2);
    EXPECT_EQ(texts(names, 16), (std::vector<std::string>{"DECK 10", "DECK 20"}));
    const auto e = handles(elements);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e, (std::vector<int>{geometry[d1], geometry[d2]}));
    // Both lists belong to the caller after a successful call and are freed before their variables
    // are used again for the family that is refused.
    free_list(&elements);
    free_list(&names);
    EXPECT_EQ(sh2srfg(&kModel, "KEEL", &count, &elements, &names, &ier, 4), 1);
    EXPECT_EQ(ier, hulfreep::kQueryRefused);
    guerjo();
}

TEST_F(PlaneQueries, TheCacheGivesCopiesOfAFamilysLists) {
    const int d1 = plane("J7DECKRF", "DECK 1", deck_at(0));
    // These lists stand in the cache area by handle only. The query must return copies, because
    // callers free what they receive: a shared handle would destroy the cached list for the next
    // caller. The cached originals are freed separately at the end of the test.
    int cached_elements = list_of({geometry[d1]}), cached_planes = list_of({d1}), cached_names = list_of_size(16);
    push_text(cached_names, "DECK 1", 16);
    // The area is nine big-endian words. For the deck class, word 0 holds the elements, word 1
    // (byte 4) the names and word 6 (byte 24) the planes. The words left at zero mean that no list
    // is cached, which is what the J7CROSRF query below meets.
    std::array<unsigned char, 36> area{};
    host::store_be32(&area[0], static_cast<std::uint32_t>(cached_elements));
    host::store_be32(&area[4], static_cast<std::uint32_t>(cached_names));
    host::store_be32(&area[24], static_cast<std::uint32_t>(cached_planes));
    const int length = static_cast<int>(area.size());
    int ier = 0;
    ASSERT_EQ(giawri("PLANNAPA", &length, area.data(), &ier, 8), 0);
    int planes = 0, elements = 0, names = 0;
    ASSERT_EQ(sh2slevc(&kModel, "J7DECKRF", &planes, &elements, &names, &ier, 8), 0) << ier;
    EXPECT_EQ(handles(planes), (std::vector<int>{d1}));
    EXPECT_EQ(handles(elements), (std::vector<int>{geometry[d1]}));
    EXPECT_EQ(texts(names, 16), (std::vector<std::string>{"DECK 1"}));
    EXPECT_NE(planes, cached_planes);
    for (int* l : {&planes, &elements, &names}) free_list(l);
    // Another class has nothing cached; the transverse lists are not there.
    for (const char* cls : {"J7UNSPRF", "J7CROSRF"}) {
        // The outputs start at 5, so the zeros checked afterwards must have been written by the
        // call. A class with nothing cached is a success with three empty handles, not a refusal.
        planes = elements = names = 5;
        ASSERT_EQ(sh2slevc(&kModel, cls, &planes, &elements, &names, &ier, 8), 0) << cls;
        EXPECT_EQ((std::vector<int>{planes, elements, names}), (std::vector<int>{0, 0, 0})) << cls;
    }
    // The origin plane of a class the cache does not hold: none.
    int origin = 5;
    double at = 5;
    ASSERT_EQ(sh2rref(&kModel, "J7UNSPRF", &origin, &at, &ier, 8), 0);
    EXPECT_EQ(origin, 0);
    EXPECT_EQ(at, 0.0);
    for (int* l : {&cached_elements, &cached_planes, &cached_names}) free_list(l);
}

TEST_F(PlaneQueries, TheOriginPlaneHasSequenceNumberZero) {
    plane("J7UNSPRF", "PLANE 1", frame_at(100), "1");
    // The plane numbered "0" is made second, so taking the first plane of the class would fail the
    // test. Its stored position of 77 is there to be ignored: the expected position for this class
    // is 0.0, while the deck below does return its 1300.
    const int zero = plane("J7UNSPRF", "PLANE 0", frame_at(0), "0", 77.0);
    plane("J7DECKRF", "DECK 1", deck_at(2600), "1", 2600.0);
    const int deck0 = plane("J7DECKRF", "DECK 0", deck_at(1300), "0", 1300.0);
    // Without a SEQNUM group this deck must not count as number zero. It is also the reason the
    // query cannot treat a missing number as 0.
    plane("J7DECKRF", "DECK X", deck_at(9), "");
    struct Case {
        const char* cls;
        int plane;
        double position;
    };
    // An unspecified plane has no position.
    const Case cases[] = {{"J7UNSPRF", zero, 0.0}, {"J7DECKRF", deck0, 1300.0}, {"J7LONGRF", 0, 0.0}};
    for (const Case& c : cases) {
        int found = 5, ier = 0;
        double at = 5;
        ASSERT_EQ(sh2rref(&kModel, c.cls, &found, &at, &ier, 8), 0) << c.cls << ier;
        EXPECT_EQ(found, c.plane) << c.cls;
        EXPECT_EQ(at, c.position) << c.cls;
    }
}

TEST_F(PlaneQueries, ATypeObjectGivesItsRepresentationsElements) {
    // The query walks from the part to its type object over INHERITS, from there to the
    // representation over HAS_GRPH, and over HAS_GRPH again to the drawn element. Each object must
    // be linked and the element adopted as an F3DGRAPH before the checkpoint closes the set-up.
    const int type = object("J7PLTYPE"), representation = object("F2PLAGRR");
    objects::link({kModel, deck}, "HAS", "INHERITS", {kModel, type});
    objects::link({kModel, type}, "HAS", "HAS_GRPH", {kModel, representation});
    const int drawn = element(2);
    objects::adopt({kModel, drawn}, "F3DGRAPH");
    objects::link({kModel, representation}, "HAS", "HAS_GRPH", {kModel, drawn});
    objects::checkpoint();
    int found = 0, result = 0, ier = 0;
    ASSERT_EQ(sh2ustyp(&kModel, "F2BPLATE", "J7PLTYPE", &deck, &found, &result, &ier, 8, 8), 0) << ier;
    EXPECT_EQ(found, type);
    EXPECT_EQ(handles(result), (std::vector<int>{drawn}));
    free_list(&result);
    // A part without a type object.
    EXPECT_EQ(sh2ustyp(&kModel, "F2BPLATE", "J7PLTYPE", &bulkhead, &found, &result, &ier, 8, 8), 1);
    EXPECT_EQ(ier, hulfreep::kQueryRefused);
    EXPECT_EQ(found, 0);
    guerjo();
}

TEST_F(PlaneQueries, TheGraphicElementsOfThePartsOfAPlane) {
    plane("J7DECKRF", "DECK 3", deck_at(5400), "D3", 5400);
    const int d3 = objects::by_name(kModel, "DECK 3").front();
    plane("J7UNSPRF", "PLANE X", frame_at(700));
    const int representation = object("F2PLAGRR");
    objects::link({kModel, deck}, "HAS", "HAS_GRPH", {kModel, representation});
    const int drawn = element(2);
    objects::adopt({kModel, drawn}, "F3DGRAPH");
    objects::link({kModel, representation}, "HAS", "HAS_GRPH", {kModel, drawn});
    // Three parts are attached to the plane, but only deck has a representation with an element.
    // The count is therefore 1 and not 3, and a part without graphics does not make the query
    // fail. PLANE X has no parts set, and that is refused.
    host::ship::set_plane_parts(kModel, d3, {deck, frame1, stiffener});
    objects::checkpoint();
    int count = 0, elements = 0, ier = 0;
    ASSERT_EQ(sh2rihg(&kModel, host::Fixed<16>("DECK 3").data(), &count, &elements, &ier, 16), 0) << ier;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(handles(elements), (std::vector<int>{drawn}));
    free_list(&elements);
    EXPECT_EQ(sh2rihg(&kModel, host::Fixed<16>("PLANE X").data(), &count, &elements, &ier, 16), 1);
    EXPECT_EQ(ier, hulfreep::kQueryRefused);
    guerjo();
}

TEST_F(PlaneQueries, PartsBetweenThePlanesOfTheirFamilyAreSelected) {
    plane("J7DECKRF", "DECK 1", deck_at(1000), "1", 1000);
    plane("J7DECKRF", "DECK 30", deck_at(3000), "2", 3000);
    plane("J7LONGRF", "LONG 0", {0, 0, 0, 1, 0, 0, 0, 0, 1}, "0", 0);
    plane("J7LONGRF", "LONG 5", {0, 5000, 0, 1, 0, 0, 0, 0, 1}, "5", 5000);
    plane("J7CROSRF", "FR 1", frame_at(100), "1", 100);
    plane("J7CROSRF", "FR 2", frame_at(200), "2", 200);
    // The parts, by plane elements of their own, and their names' families.
    struct Part {
        const char* name;
        const char* family;
        std::array<double, 9> at;
    };
    // The bounds are inclusive: P DECK ON lies at 3000, exactly on DECK 30, and P CL lies at 0,
    // exactly on LONG 0. P DECK OUT at 3500 is beyond the upper deck. P OTHER lies at 2000,
    // between the decks, but is left out because it has no family to choose its bounds by.
    const Part parts[] = {
        {"P DECK ON", "DECK", deck_at(3000)},   {"P DECK OUT", "DECK", deck_at(3500)},
        {"P CL", "LONG", {0, 0, 0, 1, 0, 0, 0, 0, 1}}, {"P LONG", "LONG", {0, 2500, 0, 1, 0, 0, 0, 0, 1}},
        {"P FRAME", "CROS", frame_at(150)},  {"P OTHER", "", deck_at(2000)},
    };
    int list = list_of({}), names = list_of_size(16);
    std::vector<int> elements;
    for (const Part& p : parts) {
        int e = 0;
        ASSERT_EQ(host::model::make_plane(*host::model::slot(kModel), p.at, &e), 0);
        elements.push_back(e);
        // The element goes into the list as four big-endian bytes, and its name goes into the
        // second list at the same position. The two lists must stay parallel, since the query
        // reports the name together with the element.
        push_text(list, std::string(reinterpret_cast<const char*>(be(e).data()), 4), 4);
        push_text(names, p.name, 16);
        host::ship::set_named_plane(p.name, p.at, p.family);
    }
    std::string references;
    // Six names of 16 characters are joined into one text of 96, with a single length for the
    // whole. The lower planes of the three families come first and the upper planes follow in the
    // same order, so reference i and reference i + 3 bound one family. The offsets follow the same
    // order.
    for (const char* r : {"DECK 1", "LONG 0", "FR 1", "DECK 30", "LONG 5", "FR 2"})
        references += std::string(host::Fixed<16>(r).raw());
    const double offsets[6] = {0, 0, 0, 0, 0, 0};
    int selected = 0, selected_names = 0, families = 0, centre = 0, count = 0, ier = 0;
    ASSERT_EQ(sh2plrfo(&kModel, &list, &names, references.data(), offsets, &selected, &selected_names, &families,
                       &centre, &count, &ier, references.size()),
              0)
        << ier;
    EXPECT_EQ(count, 4);
    EXPECT_EQ(handles(selected), (std::vector<int>{elements[0], elements[2], elements[3], elements[4]}));
    EXPECT_EQ(texts(selected_names, 16), (std::vector<std::string>{"P DECK ON", "P CL", "P LONG", "P FRAME"}));
    EXPECT_EQ(texts(families, 4), (std::vector<std::string>{"DECK", "LONG", "LONG", "CROS"}));
    // The value 2 is the place of P CL in the selected list, counted from 1. In the input it is
    // third, but P DECK OUT before it was dropped.
    EXPECT_EQ(centre, 2);
    for (int* l : {&list, &names, &selected, &selected_names, &families}) free_list(l);
}

}  // namespace
}  // namespace hulfreep_test

namespace hulfreep_test {
namespace {

// Nothing here is a character argument, since the names come back through a list handle, so the
// call has no trailing length.
inline const host::Bound<int(const int*, int*, int*, int*, int*)> sh2rgrid{"HULFREEP", "SH2RGRID"};

// Element numbers follow the statements (the master workspace is 1).
constexpr std::string_view kSetsModel = R"(model 10000 1
set S1                                    # 2
line 0 0 0 1 0 0                          # 3
set S2                                    # 4
point 1 2 3                               # 5
set S3                                    # 6
line 0 0 0 0 1 0                          # 7
set S4                                    # 8
line 0 0 0 0 0 1                          # 9
)";

TEST_F(PlaneQueries, TheGridsOfAModelAreTheSetsOfAGridLine) {
    std::string why;
    auto m = host::model::build(kSetsModel, &why);
    // The model is moved into its slot just below, so a text that failed to build has to stop the
    // test here, with the reason printed.
    ASSERT_TRUE(m) << why;
    const int model = 2;
    host::model::put(model, std::move(m));
    host::ship::set_grid(model, 3, "GRID A");
    host::ship::set_grid(model, 7, "GRID C");
    host::ship::set_grid(model, 5, "NOT A LINE");
    int count = 0, sets = 0, names = 0, ier = 0;
    ASSERT_EQ(sh2rgrid(&model, &count, &sets, &names, &ier), 0) << ier;
    EXPECT_EQ(count, 2);
    EXPECT_EQ(handles(sets), (std::vector<int>{2, 6}));
    EXPECT_EQ(texts(names, 16), (std::vector<std::string>{"GRID A", "GRID C"}));
    free_list(&sets);
    free_list(&names);
}

}  // namespace
}  // namespace hulfreep_test
