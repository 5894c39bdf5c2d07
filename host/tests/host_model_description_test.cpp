#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <functional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "host/errors/errors.h"
#include "host/extract/plant_model.h"
#include "host/kernel/patch_surfaces.h"
#include "host/model/annotation_data.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/objects/objects.h"
#include "host/tests/model_fixture.h"

namespace {

using host::model::build;

TEST(ModelDescription, MalformedLineIsNamedAndNoModelMade) {
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        {"point 1 2", "line 1: point takes 3 values, 2 given"},
        {"dpoint 1 2\n\nbogus 1", "line 3: unknown statement \"bogus\""},
        {"point 1 2 x", "line 1: \"x\" is not a number"},
        {"point 1 2 3 layer=256", "line 1: \"256\" is outside 0 to 255"},
        {"point 1 2 3 weight=2", "line 1: unknown attribute weight"},
        // Of two unknown attributes, the first by name is named, wherever it stands.
        {"point 1 2 3 zone=1 colour=2 weight=2", "line 1: unknown attribute weight"},
        {"point 1 2 3 weight=2 alpha=1", "line 1: unknown attribute alpha"},
        {"point 1 2 3 colour=2 colour=3", "line 1: attribute colour given twice"},
        {"point 1 2 3 show=0 4", "line 1: \"4\" after the attributes"},
        // The first name given again, in the line's order; a repeat before a stray value comes first.
        {"point 1 2 3 b=1 a=1 b=2 a=2", "line 1: attribute b given twice"},
        {"point 1 2 3 a=1 a=2 4", "line 1: attribute a given twice"},
        {"point 1 2 3 a=1 b=2 4 a=3", "line 1: \"4\" after the attributes"},
        {"point 1e300 0 0", "line 1: a coordinate lies outside the model dimension"},
        {"dcurve 1 2 0 1 arc 0 0 1 2 vol 0 0 0 1e39", "line 1: \"1e39\" is outside the range of a drafting value"},
        {"dcurve 1 2 0 1 arc 0 0 1 2 vol -3.5e38 0 0 0", "line 1: \"-3.5e38\" is outside the range of a drafting value"},
        {"dline 1 1 1 1", "line 1: the two points are equal"},
        {"point 0 0 0\nmodel 10 1", "line 2: model must be the first statement"},
        {"view 1 0 0 0 -1 1 -1 1", "line 1: no current draft"},
        {"draft A\nview 1 0 0 0 -1 1 -1 1", "line 2: no current background plane"},
        {"draft ABCDEFGHIJKLMNOPQ", "line 1: name longer than 16 characters"},
        {"linestring 0 0 1", "line 1: linestring takes pairs of coordinates"},
        // One point past what the count word holds: refused, not stored with its count wrapped.
        {"linestring" + [] {
             std::string points;
             for (int i = 0; i < 32768; ++i) points += " 1 2";
             return points;
         }(),
         "line 1: more than 32767 points"},
        {"text 0 0 \"A\"", "line 1: text takes 4 values, 3 given"},
        {"dline 0 0 1 @w", "line 1: label w is not given before"},
        {"w: dline 0 0 1 1\nw: dline 0 0 2 2", "line 2: label w given twice"},
        {"9w: dline 0 0 1 1", "line 1: \"9w\" is no label name"},
        {"w: layer 3", "line 1: label w: the statement makes no element"},
        {"w:", "line 1: label w labels no statement"},
        {"dline 0 0 1 @", "line 1: \"@\": @ names no label"},
        // Run into a number, a label would silently give another one.
        {"w: dline 0 0 1 1\ndline 0 0 1 1@w", "line 2: \"1@w\": @NAME stands inside a word"},
        {"w: dline 0 0 1 1\ndline 0 0 1 @w@w", "line 2: \"@w@w\": @NAME stands inside a word"},
        {"w: dline 0 0 1 1\ndline 0 0 1 @w.5", "line 2: \"@w.5\": @NAME stands inside a word"},
        {"draft A\nbplane 0 0 0 1 0 0 0 1 0\nw: dline 0 0 1 1\noccurrence @w 0 0",
         "line 4: element 4 is not a symbol"},
        {"symbol S\noccurrence 2 0 0 0 0", "line 2: the angle is a number and the scale above 0"},
        {"symbol S\noccurrence 2 0", "line 2: occurrence takes a symbol, a point, and an angle and a scale"},
        {"detail D form=4\ndditto 2 0 0", "line 2: element 2 is not a drafting detail"},
        {"dimension 1 0", "line 1: dimension takes 3 values, 2 given"},
        {"text 0 0 0 A", "line 1: the text is written in double quotes"},
        {"text 0 0 0 \"" + std::string(133, 'X') + "\"", "line 1: text longer than 132 characters"},
        {"element 2", "line 1: \"2\" is not TYPE:FORM"},
        {"element 30:1", "line 1: type 30:1 is made by its own statement"},
        {"element 102:1 s:1,2,3", "line 1: \"s:1,2,3\" needs four 2-byte integers"},
        {"element 102:1 x:12", "line 1: \"x:12\" is not a word of 16 hexadecimal digits"},
        {"param P text 4 \"ABCDE\"", "line 1: text longer than 4"},
        {"param P text 4 \"AB", "line 1: unterminated text"},
        {"param P int 1\nparam P int 2", "line 2: parameter P set twice"},
        {"filter F 0 5-3", "line 1: layer range 5-3 runs backwards"},
        {"filter F 0 1 view", "line 1: no current view"},
        {"layer 5\nset S\nline 0 0 0 1 1 1 start=2", "line 3: \"2\" is outside 0 to 1"},
        {"plane 0 0 0 1 0 0 0 1", "line 1: plane takes 9 values, 8 given"},
        {"set S\nline 0 0 0 1 0 0\nface 3 3", "line 3: element 3 is not a plane or surface"},
        {"set S\nplane 0 0 0 1 0 0 0 1 0\nface 3 3", "line 3: element 3 is not a line, circle, ellipse or curve"},
        {"set S\nplane 0 0 0 1 0 0 0 1 0\nface 3", "line 3: face takes its basis and its boundary curves"},
        {"set S\nplane 0 0 0 1 0 0 0 1 0\nskin -3", "line 3: element 3 is not a face"},
        {"skin closed", "line 1: skin takes its faces"},
        // A face's readers take its basis from its first word.
        {"element 6:1", "line 1: data block too short"},
        {"cylinder 0 0 0 0 0 1 1 0 0 5", "line 1: cylinder takes 11 values, 10 given"},
        {"cylinder 0 0 0 0 0 1 0 0 3 5 10",
         "line 1: a cylinder needs an axis, a reference direction across it, and a radius and a height above 0"},
        {"cylinder 0 0 0 1 1 1 2 2 2 5 10",
         "line 1: a cylinder needs an axis, a reference direction across it, and a radius and a height above 0"},
        {"cylinder 0 0 0 0.3 0.7 0.1 0.6 1.4 0.2 5 10",
         "line 1: a cylinder needs an axis, a reference direction across it, and a radius and a height above 0"},
        {"cylinder 0 0 0 0 0 0 1 0 0 5 10",
         "line 1: a cylinder needs an axis, a reference direction across it, and a radius and a height above 0"},
        {"cylinder 0 0 0 0 0 1 1 0 0 0 10",
         "line 1: a cylinder needs an axis, a reference direction across it, and a radius and a height above 0"},
        {"cylinder 0 0 0 0 0 1 1 0 0 5 -1",
         "line 1: a cylinder needs an axis, a reference direction across it, and a radius and a height above 0"},
        {"cylinder 0 0 99995 0 0 1 1 0 0 5 10", "line 1: a coordinate lies outside the model dimension"},
        {"patches 1 1 patch 2 2 3 3 0 0 0 1 0 0 0 1 0", "line 1: a patch of 2 x 2 poles takes 12 coordinates, 9 given"},
        {"patches 2 1 patch 1 1 1 1 0 0 0", "line 1: patches 2 1 takes 2 patches, 1 given"},
        {"patches 1 1 patch 1 1 1 1 0 0 0 patch 1 1 1 1 0 0 0", "line 1: more patches than NU x NV"},
        {"patches 1 1 patch 0 1 1 1", "line 1: \"0\" is outside 1 to 32767"},
        {"patches 1 1 patch 32767 32767 1 1 0 0 0",
         "line 1: a patch of 32767 x 32767 poles takes 3221028867 coordinates, 3 given"},
        {"object DSCNONE", "line 1: class DSCNONE is not declared"},
        {"class DSCA DSCNOPAR", "line 1: class DSCNOPAR is not declared"},
        {"class DSCLONGNAME", "line 1: class \"DSCLONGNAME\" is empty or longer than 8 characters"},
        {"point 1 2 3\nvalue 2 G A 1", "line 2: element 2 is not an object"},
        {"class DSCB\nobject DSCB\nvalue 2 G A x", "line 3: \"x\" is no number and no text in quotes"},
        {"class DSCB\nobject DSCB\nvalue 2 G A 1 occurrence=3", "line 3: occurrence 3 of G: the next is 1"},
        // A text the model file's object section could not read back.
        {"class DSCB\nobject DSCB\nvalue 2 G A \"" + std::string(4097, 'X') + "\"",
         "line 3: a text of more than 4096 characters"},
        {"class DSCB\nobject DSCB\nextraction 2 T A \"" + std::string(4097, 'X') + "\"",
         "line 3: a text of more than 4096 characters"},
        {"class DSCB\nobject DSCB id=P1\nobject DSCB id=P1", "line 3: identifier P1 is the object 2's"},
        {"class DSCB\nobject DSCB element=9", "line 2: element 9 does not exist"},
        {"class DSCB\nobject DSCB\nlink 2 HAS LOG_LINK 3", "line 3: element 3 is not an object"},
        {"graphic C_CYL 0 0", "line 1: graphic takes its kind and 1 to 64 points of three coordinates"},
        {"graphic C_CYLINDER 0 0 0", "line 1: kind \"C_CYLINDER\" is empty or longer than 8 characters"},
        {"class DSCB\nobject DSCB\nsegment 2 2 0 0 0 1 0 0 2", "line 3: segment takes its pipe and two or three nodes"},
        {"class DSCB\nobject DSCB\nsegment 2 2 0 0 0 1 0 0\nsegment 2 2 0 0 0 1 0 0", "line 4: segment 2 given twice"},
        {"class DSCB\nobject DSCB\nconnection 2 CONNECTR C 0 0 0 0 0 0", "line 3: a connection point's direction is not 0"},
        {"class DSCB\nobject DSCB\nrepresent 2 2 3 1", "line 3: \"3\" is outside 1 to 2"},
        {"class DSCB\nobject DSCB\nrepresent 2 2 1 9", "line 3: element 9 does not exist"},
        {"class DSCB\nobject DSCB\nextraction 2 T A x", "line 3: \"x\" is no number and no text in quotes"},
        {"discipline 2 piping 1", "line 1: element 2 is not an object"},
        {"graphic C_CYL 0 0 0 1e6 0 0 0 1 0", "line 1: a coordinate lies outside the model dimension"},
        {"graphic L_LIN" + [] {
             std::string points;
             for (int i = 0; i < 65; ++i) points += " 0 0 0";
             return points;
         }(),
         "line 1: graphic takes its kind and 1 to 64 points of three coordinates"},
        {"class DSCB\nobject DSCB\nsegment 2 2 0 0 0 1e6 0 0", "line 3: a coordinate lies outside the model dimension"},
        {"class DSCB\nobject DSCB\nsizes 2 PIPESIZE PIPEOD" + [] {
             std::string values;
             for (int i = 0; i < 32768; ++i) values += " 1";
             return values;
         }(),
         "line 3: too many R6TABLE"},
        {"class DSCB\nobject DSCB\nobject DSCB\ngraphic L_LIN 0 0 0 1 0 0\nrepresent 2 3 1 4\nrepresent 2 3 1 4",
         "line 6: element 4 is in variant 1 of the representation 3 already"},
        {"class DSCB\nobject DSCB\nobject DSCB\ngraphic L_LIN 0 0 0 1 0 0\nrepresent 2 3 2 4 4",
         "line 5: element 4 is in variant 2 of the representation 3 already"},
        {"dpoint 0 0\nleader 1 0 0 1 1", "line 2: element 1 is not a text"},
        {"leader 1 0 0 1", "line 1: leader takes a text and two or more points"},
        {"tolerance 0 0 0 7", "line 1: no tolerance symbol of that code, or a value over 255 characters"},
        {"tolerance 0 0 0 12 0.05", "line 1: the texts are written in double quotes"},
        {"roughness 0 0 0 \"K\" \"1\" \"2\" \"3\"",
         "line 1: roughness takes a point, an angle, a code letter and four texts"},
        {"roughness 0 0 0 \"\" \"1\" \"2\" \"3\" \"4\"",
         "line 1: an empty code letter or a text over 132 characters"},
        {"roughness 0 0 0 \"Z\" \"1\" \"2\" \"3\" \"4\"", "line 1: the code letter is one of A to K"},
        {"roughness 0 0 0 \"AB\" \"1\" \"2\" \"3\" \"4\"", "line 1: the code letter is one of A to K"},
        {"roughness 0 0 0 \"L\" \"1\" \"2\" \"3\" \"4\"", "line 1: the code letter is one of A to K"},
        {"roughness 0 0 0 \"@\" \"1\" \"2\" \"3\" \"4\"", "line 1: the code letter is one of A to K"},
        {"tolerance 0 0 0 12 \"" + std::string(256, 'X') + "\"",
         "line 1: no tolerance symbol of that code, or a value over 255 characters"},
        {"draft A\nbplane 0 0 0 1 0 0 0 1 0\ntext 0 0 0 \"N\"\nleader 4 0 0 1e6 0",
         "line 4: a coordinate lies outside the model dimension"},
        // A conic's plane is its origin, first and second axis as the columns of three rows.
        {"circle 0 1 0 0 0 0 0 0 0 20 20 0 5 0 360", "line 1: the plane's axes are zero or parallel"},
        {"ellipse 0 1 1 0 0 0 0 0 0 40 20 0 6 3 0 0 360", "line 1: the plane's axes are zero or parallel"},
        {"hyperbola 0 0 0 1 0 0 0 1 0 80 20 0 2 1 0 -1 1", "line 1: the plane's axes are zero or parallel"},
        // A plane, a planar surface and a background plane are an origin and two axes.
        {"plane 0 0 0 0 0 0 0 1 0", "line 1: the plane's axes are zero or parallel"},
        {"surface 0 0 0 1 2 3 -2 -4 -6", "line 1: the plane's axes are zero or parallel"},
        {"draft A\nbplane 0 0 0 1 0 0 3 0 0", "line 2: the plane's axes are zero or parallel"},
        {"draft A\nbplane 0 0 0 1 0 0 0 0 0", "line 2: the plane's axes are zero or parallel"},
        {"parabola 0 1 0 0 0 1 0 0 0 60 20 0 0 0 -1 1", "line 1: the focus is not above 0"},
        // A plane, a planar surface and a background plane take an origin and two axes that
        // span a plane.
        {"plane 0 0 0 1 0 0 2 0 0", "line 1: the plane's axes are zero or parallel"},
        {"plane 0 0 0 0 0 0 0 1 0", "line 1: the plane's axes are zero or parallel"},
        {"surface 0 0 0 1 1 0 -1 -1 0", "line 1: the plane's axes are zero or parallel"},
        {"surface 0 0 0 1 0 0 0 nan 0", "line 1: \"nan\" is not a number"},
        {"draft A\nbplane 0 0 0 0 1 0 0 0 0", "line 2: the plane's axes are zero or parallel"},
        {"draft A\nbplane 0 0 0 1 0 0 1 1e-14 0", "line 2: the plane's axes are zero or parallel"},
        {"circle 0 1 0 0 0 1 0 0 0 20 20 1e6 5 0 360", "line 1: a coordinate lies outside the model dimension"},
        {"dcircle 50 50 0 0 360", "line 1: the radius is not above 0"},
        {"dellipse 10 10 5 -1 0 0 360", "line 1: a semi-axis is not above 0"},
        {"dhyperbola 0 0 -2 1 0 -1 1", "line 1: the distance is not above 0"},
        {"dparabola 1e6 0 1 0 -1 1", "line 1: a coordinate lies outside the model dimension"},
        // What is made current is of its kind and there; a filter's words are all there.
        {"p: point 0 0 0\ncurrent view @p", "line 2: element 2 is not a view"},
        {"p: point 0 0 0\ncurrent filter @p view", "line 2: element 2 is not a layer filter"},
        {"filter F 0 1\nerased\ncurrent filter 3", "line 3: element 3 is not a layer filter"},
        {"filter F 0 1\ncurrent filter 2 view", "line 2: no current view"},
        {"current view 0 view", "line 1: current takes view V, filter F or filter F view"},
        {"element 251:1 i:0,0", "line 1: data block too short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        EXPECT_EQ(build(c.text, &why), nullptr);
        EXPECT_EQ(why, c.why);
    }
}

// A line of very many attributes is read in n log n: at 200,000 names, taking each into its
// place in turn would move some 10^10 entries.
TEST(ModelDescription, ALineOfManyAttributesIsReadWhole) {
    for (const bool repeated : {false, true}) {
        std::string text = "point 1 2 3";
        for (int k = 200000; k > 0; --k) text += " a" + std::to_string(k) + "=1";
        if (repeated) text += " a7=2";
        std::string why;
        EXPECT_EQ(build(text, &why), nullptr);
        EXPECT_EQ(why, repeated ? "line 1: attribute a7 given twice" : "line 1: unknown attribute a1");
    }
}

TEST(ModelDescription, ListingShowsEveryElementWithItsAttributesAndData) {
    std::string why;
    const auto m = build(
        "model 1000 10\n"
        "draft A3\n"
        "bplane 0 0 0 1 0 0 0 1 0\n"
        "layer 4\n"
        "dpoint 1.5 2 colour=3 pick=0\n"
        "linestring 0 0 1 0\n"
        "element 102:1 s:1,0,0,0 0.5 i:-1,2\n"
        "param UMIRUL int 3\n",
        &why);
    ASSERT_TRUE(m) << why;
    EXPECT_EQ(host::model::print(*m),
              "model 1000 10\n"
              "tolerances 0.01 0.001 1000 0.01 0.001\n"
              "frame 0 0 0 0\n"
              "standard ISO axis 1\n"
              "arrowstyle 0 0 0\n"
              "current workspace 1 draft 2 view 0 plane 3 set 0 layer 4 filter 0\n"
              "1 1000:1 master colour=1 linetype=1 layer=0 thickness=1 show=1 pick=1 in 0/0 | MASTER\n"
              "2 1001:1 draft colour=1 linetype=1 layer=0 thickness=1 show=1 pick=1 in 1/0 | A3\n"
              "3 4:24 bplane colour=1 linetype=1 layer=0 thickness=1 show=1 pick=1 in 1/0 | 0 0 0 1 0 0 0 1 0 state 1\n"
              "4 80:1 dpoint colour=3 linetype=1 layer=4 thickness=1 show=1 pick=0 in 1/3 | 1.5 2\n"
              "5 110:1 linestring colour=1 linetype=1 layer=4 thickness=1 show=1 pick=1 in 1/3 | points 2: 0 0 1 0\n"
              "6 102:1 shape colour=1 linetype=1 layer=4 thickness=1 show=1 pick=1 in 1/3 | "
              "x:0001000000000000 x:3fe0000000000000 x:ffffffff00000002\n"
              "7 1003:1 param colour=1 linetype=1 layer=4 thickness=1 show=1 pick=1 in 1/0 | "
              "UMIRUL size 4 count 1: x:0000000300000000\n");
}

// A name holding a zero byte or another control character is listed with it shown, and every
// element after it is listed too.
TEST_F(ModelTest, AControlCharacterInANameIsShownAndTheListingGoesOn) {
    std::string why;
    auto m = host::model::build("model 1000 10\nset GEO\npoint 1 2 3\nset LAST\npoint 4 5 6\n", &why);
    ASSERT_TRUE(m) << why;
    const std::string before = host::model::print(*m);
    const std::size_t at = before.find(" | GEO\n");
    ASSERT_NE(at, std::string::npos) << before;
    const int set = std::stoi(before.substr(before.rfind('\n', at) + 1));
    host::model::set_text(host::model::block(host::model::record(*m, set)).first(2), std::string("G\0O\x1b", 4));
    const std::string listing = host::model::print(*m);
    EXPECT_EQ(listing.find('\0'), std::string::npos);
    EXPECT_NE(listing.find(" | G\\x00O\\x1B\n"), std::string::npos) << listing;
    EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), std::count(before.begin(), before.end(), '\n'));
    EXPECT_NE(listing.find(" | LAST\n"), std::string::npos) << listing;
}

// The number of the first element whose listing line holds what, 0 for none.
int listed(const std::string& listing, const std::string& what) {
    const std::size_t at = listing.find(what);
    if (at == std::string::npos) return 0;
    return std::stoi(listing.substr(listing.rfind('\n', at) + 1));
}

// Symbols placed and drafting dittos made by their statements, labels naming the elements later
// statements take, and a quoted text left as it is.
TEST_F(ModelTest, OccurrencesAndDittosArePlacedByLabelledElements) {
    put(1,
        "tree: detail TREE\n"
        "bplane 0 0 0 1 0 0 0 1 0\n"
        "dcircle 0 0 5 0 360\n"
        "master\n"
        "draft A3\n"
        "bplane 0 0 0 1 0 0 0 1 0\n"
        "view 1 0 0 0 -500 500 -400 400\n"
        "trees: symbol TREES detail=@tree\n"
        "occurrence @trees 20 100\n"
        "occurrence @trees 40 100 90 2 layer=5\n"
        "dditto @tree 230 20 180 1.5 flip=1\n"
        "wall: dline 0 0 40 0\n"
        "dimension @wall 20 -8\n"
        "note: text 0 50 0 \"@wall\"\n"
        "dpoint @note 0\n");
    const host::model::Model& m = *host::model::slot(1);
    const std::string listing = host::model::print(m);
    EXPECT_NE(listing.find(" 94:1 symbol colour=1 linetype=1 layer=0 thickness=1 show=1 pick=1 in 1/0 | TREES detail 2\n"),
              std::string::npos) << listing;
    EXPECT_NE(listing.find(" 95:1 occurrence colour=1 linetype=1 layer=0 thickness=1 show=1 pick=1 in 1/6 | "
                           "symbol 8 placement 1 0 0 1 20 100\n"),
              std::string::npos) << listing;
    EXPECT_NE(listing.find(" 95:1 occurrence colour=1 linetype=1 layer=5 thickness=1 show=1 pick=1 in 1/6 | "
                           "symbol 8 placement 0 2 -2 0 40 100\n"),
              std::string::npos) << listing;
    // Turned half a turn and flipped: the x axis goes to (1.5, 0), the y axis to (0, -1.5).
    const int ditto = listed(listing, " 90:1 ");
    ASSERT_GT(ditto, 0) << listing;
    const auto b = host::model::block(host::model::record(m, ditto));
    ASSERT_EQ(b.size(), 9u);
    EXPECT_EQ(host::model::get32(b[0], 0), 2);
    const double want[8] = {-1, 1.5, 1.5, 0, 0, -1.5, 230, 20};
    for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(host::model::get_real(b[k + 1]), want[k]) << k;
    // The dimension measures the labelled line (its value word 2 its length); the text keeps "@wall".
    const int dimension = listed(listing, " 98:2 ");
    ASSERT_GT(dimension, 0) << listing;
    EXPECT_EQ(host::model::get_real(host::model::block(host::model::record(m, dimension))[2]), 40.0);
    const int n = 1, text = listed(listing, " 98:1 "), first = 1;
    ASSERT_GT(text, 0) << listing;
    int kind = 0, count = 0, pnt = 0, ints[4] = {}, more[4] = {}, colour = 0, a = 0, ier = 0;
    char chars[16] = {}, font[8];
    double refs[4] = {}, geometry[5] = {};
    ASSERT_EQ(gygaxg(&n, &text, &first, &kind, &count, chars, font, &pnt, refs, geometry, ints, more, &colour, &a,
                     &ier, sizeof chars, sizeof font), 0) << ier;
    EXPECT_EQ(std::string(chars, count), "@wall");
    // A text's label is its annotation's number, not that of the parameters made after it.
    const int point = listed(listing, " 80:1 ");
    ASSERT_GT(point, 0) << listing;
    EXPECT_EQ(host::model::get_real(host::model::block(host::model::record(m, point))[0]), text);
}

TEST_F(ModelTest, TextsAndDimensionsAreMadeAsTheHostRoutinesMakeThem) {
    put(1, "draft A\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 -50 50\n"
           "dline 0 0 40 0\ntext 5 10 30 \"NORTH \"\"WALL\"\"\" layer=6\ndimension 5 20 -8 colour=3\n");
    const int n = 1, first = 1;
    // Each carries its own current-state parameters, so they are found by kind.
    const std::string listing = host::model::print(*host::model::slot(n));
    const int text = listed(listing, " 98:1 element colour=1 linetype=1 layer=6 ");
    const int dim = listed(listing, " 98:2 element colour=3 ");
    ASSERT_GT(text, 5) << listing;
    ASSERT_GT(dim, text) << listing;
    int kind = 0, count = 0, pnt = 0, ints[4] = {}, more[4] = {}, colour = 0, a = 0, ier = 0;
    char chars[32] = {}, font[8];
    double refs[4] = {}, geometry[5] = {};
    ASSERT_EQ(gygaxg(&n, &text, &first, &kind, &count, chars, font, &pnt, refs, geometry, ints, more, &colour,
                     &a, &ier, sizeof chars, sizeof font), 0) << ier;
    EXPECT_EQ(std::string(chars, count), "NORTH \"WALL\"");
    EXPECT_EQ(refs[2], 5.0);
    EXPECT_EQ(refs[3], 10.0);
    EXPECT_EQ(geometry[4], 30.0);
    int parents[5] = {}, types[5] = {};
    ASSERT_EQ(gyxapa(&n, &dim, parents, types, &ier), 0) << ier;
    EXPECT_EQ(parents[0], 5);
    EXPECT_EQ(parents[1], 0);
}

// A leader and a tolerance symbol described are those the host routines make, word for word.
TEST_F(ModelTest, LeadersAndTolerancesAreMadeAsTheHostRoutinesMakeThem) {
    const std::string head = "draft A\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 -50 50\ntext 5 10 0 \"NOTE\"\n";
    put(1, head + "leader 5 2 9 -5 20 -20 20\ntolerance 10 -10 30 13 \"0.05\" \"A\"\n");
    put(2, head);
    const int n = 2, text = 5, three = 3, side = 3, one = 1, two = 2, code = 13, z = 0, row = 1, none = 1, mod = 0;
    const int four = 4, l1 = 1;
    const int b3[3] = {1, 3, 1}, b2[2] = {1, 0};
    const double pts[6] = {2, 9, -5, 20, -20, 20}, angle = 30, at[2] = {10, -10}, zero = 0;
    int leader = 0, symbol = 0, ier = 0;
    ASSERT_EQ(gyatlp(&n, &text, &three, pts, &side, &one, &two, &leader, &ier), 0) << ier;
    ASSERT_EQ(gyctgn(&n, b3, &z, &angle, b2, at, &zero, &z, &code, &symbol, &ier), 0) << ier;
    ASSERT_EQ(gyatgt(&n, &symbol, &row, &one, &four, "0.05", &none, &mod, &ier, 4), 0) << ier;
    ASSERT_EQ(gyatgr(&n, &symbol, &row, &l1, "A", &none, &mod, &ier, 1), 0) << ier;
    // The routines replace the component record at each step: the records are compared, not the
    // element numbers.
    namespace hm = host::model;
    const auto& described = *hm::slot(1);
    const auto& made = *hm::slot(2);
    const int tolerance = listed(hm::print(described), " 98:2 element ");
    ASSERT_GT(tolerance, 0);
    for (const auto& [d, m] : {std::pair{text, text}, std::pair{tolerance, symbol}}) {
        SCOPED_TRACE(d);
        const auto db = hm::block(hm::record(described, d)), mb = hm::block(hm::record(made, m));
        EXPECT_TRUE(std::equal(db.begin(), db.end(), mb.begin(), mb.end()));
        EXPECT_EQ(hm::encode(hm::load_annotation(described, d)), hm::encode(hm::load_annotation(made, m)));
    }
    EXPECT_EQ(hm::load_annotation(described, tolerance).cells.size(), 3u);
}

// The texts of a tolerance symbol take the height of the current tolerance texts, those of a
// roughness symbol the current text height.
TEST_F(ModelTest, TolerancesAndRoughnessSymbolsTakeTheCurrentHeights) {
    put(1, "draft A\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 -50 50\nparam IAFHAU real 5\n"
           "param UGEHAU real 2\ntolerance 0 0 0 12 \"0.05\" layer=5\n"
           "roughness 10 20 0 \"K\" \"1\" \"2\" \"3\" \"4\" layer=6\n");
    const int n = 1;
    const std::string listing = host::model::print(*host::model::slot(n));
    for (const auto& [symbol, height] : {std::pair{listed(listing, " 98:2 element colour=1 linetype=1 layer=5 "), 5.0},
                                         std::pair{listed(listing, " 98:2 element colour=1 linetype=1 layer=6 "), 2.0}}) {
        SCOPED_TRACE(symbol);
        ASSERT_GT(symbol, 0) << listing;
        int kind = 0, count = 0, pnt = 0, ints[4] = {}, more[4] = {}, colour = 0, a = 0, ier = 0;
        const int first = 1;
        char chars[32] = {}, font[8];
        double refs[4] = {}, geometry[5] = {};
        ASSERT_EQ(gygaxg(&n, &symbol, &first, &kind, &count, chars, font, &pnt, refs, geometry, ints, more,
                         &colour, &a, &ier, sizeof chars, sizeof font), 0) << ier;
        EXPECT_EQ(geometry[1], height);
    }
}

// A roughness symbol is an annotation of its kind holding its code letter and four texts, turned
// with it and laid out about the mark's tip at its point: the second text under the bar, the third
// over it, the fourth left of the mark, the fifth (about which the mark is drawn) right of the tip.
TEST_F(ModelTest, RoughnessSymbolHoldsItsCodeAndTexts) {
    put(1, "draft A\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 -50 50\nparam UGEHAU real 2\n"
           "roughness 10 20 90 \"K\" \"1.6\" \"3.2\" \"MILLED\" \"0.8\" layer=6\n");
    const int n = 1;
    const std::string listing = host::model::print(*host::model::slot(n));
    const int symbol = listed(listing, " 98:2 element colour=1 linetype=1 layer=6 ");
    ASSERT_GT(symbol, 0) << listing;
    int type = 0, ier = 0;
    ASSERT_EQ(gyratp(&n, &symbol, &type, &ier), 0) << ier;
    EXPECT_EQ(type, 16);
    const char* want[] = {"K", "1.6", "3.2", "MILLED", "0.8"};
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        int kind = 0, count = 0, pnt = 0, ints[4] = {}, more[4] = {}, colour = 0, a = 0;
        char chars[32] = {}, font[8];
        double refs[4] = {}, geometry[5] = {};
        ASSERT_EQ(gygaxg(&n, &symbol, &k, &kind, &count, chars, font, &pnt, refs, geometry, ints, more, &colour, &a,
                         &ier, sizeof chars, sizeof font), 0) << ier;
        EXPECT_EQ(std::string(chars, count), want[k - 1]);
        // Across and up the symbol turned by 90 degrees, in text heights.
        const double u = (refs[3] - 20.0) / 2.0, v = (10.0 - refs[2]) / 2.0;
        switch (k) {
            case 1: EXPECT_NEAR(u, 0.0, 1e-12); EXPECT_NEAR(v, 0.0, 1e-12); break;
            case 2: EXPECT_GT(u, 1.9); EXPECT_NEAR(v, 2.2, 1e-12); break;
            case 3: EXPECT_GT(u, 1.9); EXPECT_NEAR(v, 3.8, 1e-12); break;
            case 4: EXPECT_LT(u, -0.6); EXPECT_NEAR(v, 0.869, 1e-12); break;
            case 5: EXPECT_NEAR(u, 2.74, 1e-12); EXPECT_NEAR(v, 0.869, 1e-12); break;
        }
        EXPECT_EQ(geometry[4], 90.0);
    }
}

TEST(ModelDescription, TextOrDimensionTheHostRefusesMakesNoModel) {
    const char* head = "draft A\nbplane 0 0 0 1 0 0 0 1 0\ndline 0 0 40 0\n";
    for (const char* bad : {"text 1e6 0 0 \"FAR\"",      // beyond the model dimension
                            "dimension 2 0 -5",          // the plane is no drafting line
                            "dimension 99 0 -5"}) {      // no such element
        SCOPED_TRACE(bad);
        std::string why;
        EXPECT_EQ(build(std::string(head) + bad + "\n", &why), nullptr);
        EXPECT_NE(why.find("line 4: "), std::string::npos) << why;
        EXPECT_GT(why.size(), std::string("line 4: ").size());
        EXPECT_EQ(host::pending_error(), 0) << "the refusal is left pending";
    }
}

TEST_F(ModelTest, HostReadsTheParameterADescriptionSets) {
    put(1, "param UNMSTD text 8 \"DIN\"\nparam STEXEP real 0.5 0.7\n");
    const host::Fixed<8> std_name("UNMSTD"), th("STEXEP");
    const int n = 1, code = 18, eight = 8, two = 2;
    int ier = 0, nread = 0;
    char text[9] = {};
    ASSERT_EQ(gyrcpn(&n, std_name.data(), &code, &n, text, &nread, &ier, std_name.size()), 0);
    EXPECT_STREQ(text, "DIN     ");
    double d[2] = {};
    ASSERT_EQ(gyrcpn(&n, th.data(), &eight, &two, d, &nread, &ier, th.size()), 0);
    EXPECT_EQ(d[1], 0.7);
}

// Planes, surfaces, faces and skins are made as the skin store keeps them and listed by their
// parts: a face's basis and boundary, a skin's faces with the turned ones signed.
TEST(ModelDescription, FacesAndSkinsAreMadeFromTheirPartsAndListedInWords) {
    std::string why;
    const auto m = build(
        "set S\n"
        "line 0 0 0 10 0 0\nline 10 0 0 10 10 0\nline 10 10 0 0 10 0\nline 0 10 0 0 0 0\n"
        "plane 0 0 0 1 0 0 0 1 0\n"
        "face 7 3 4 5 6\n"
        "surface 0 0 0 1 0 0 0 0 1 layer=4\n"
        "face 9 3\n"
        "skin 8 -10 closed\n"
        "skin 10\n",
        &why);
    ASSERT_TRUE(m) << why;
    std::vector<host::model::SkinFace> faces;
    ASSERT_TRUE(host::model::skin_faces(*m, 11, faces));
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[0].face, 8);
    EXPECT_EQ(faces[0].sense, 1);
    EXPECT_EQ(faces[1].face, 10);
    EXPECT_EQ(faces[1].sense, -1);
    int basis = 0;
    std::vector<int> boundary;
    ASSERT_TRUE(host::model::face_parts(*m, 8, basis, boundary));
    EXPECT_EQ(basis, 7);
    EXPECT_EQ(boundary, (std::vector<int>{3, 4, 5, 6}));
    const std::string listing = host::model::print(*m);
    for (const char* line : {
             "7 4:1 plane colour=1 linetype=1 layer=0 thickness=1 show=1 pick=1 in 1/2 | origin 0 0 0 u 1 0 0 v 0 1 0\n",
             "8 6:1 face colour=1 linetype=1 layer=0 thickness=1 show=1 pick=1 in 1/2 | basis 7 boundary 3 4 5 6\n",
             "9 5:1 surface colour=1 linetype=1 layer=4 thickness=1 show=1 pick=1 in 1/2 | origin 0 0 0 u 1 0 0 v 0 0 1\n",
             "11 13:1 skin colour=1 linetype=1 layer=0 thickness=1 show=1 pick=1 in 1/2 | faces 8 -10 closed\n",
             "12 13:1 skin colour=1 linetype=1 layer=0 thickness=1 show=1 pick=1 in 1/2 | faces 10 open\n"})
        EXPECT_NE(listing.find(line), std::string::npos) << line << listing;
}

// A plane or planar surface written as origin, first axis and second axis is kept as the plane
// record that girmat reads (x, y and z in turn of the origin and the two axes) and listed as it
// was written.
TEST(ModelDescription, PlanesAreKeptAsTheirRecordAndListedAsWritten) {
    std::string why;
    const auto m = build("plane 1 2 3 0.6 0.8 0 0 0 1\nsurface 4 5 6 0 0 1 1 0 0\n", &why);
    ASSERT_TRUE(m) << why;
    namespace hm = host::model;
    const struct {
        int element;
        std::array<double, 9> record;
        const char* listed;
    } cases[] = {{hm::next_element(*m, 0, hm::kind::kPlane), {1, 0.6, 0, 2, 0.8, 0, 3, 0, 1},
                  "| origin 1 2 3 u 0.6 0.8 0 v 0 0 1\n"},
                 {hm::next_element(*m, 0, hm::kind::kSurface), {4, 0, 1, 5, 0, 0, 6, 1, 0},
                  "| origin 4 5 6 u 0 0 1 v 1 0 0\n"}};
    const std::string listing = host::model::print(*m);
    for (const auto& c : cases) {
        ASSERT_NE(c.element, 0);
        const auto b = host::model::block(host::model::record(*m, c.element));
        ASSERT_EQ(b.size(), 9u);
        for (std::size_t k = 0; k < 9; ++k) EXPECT_EQ(host::model::get_real(b[k]), c.record[k]) << c.element << " " << k;
        EXPECT_NE(listing.find(c.listed), std::string::npos) << listing;
    }
}

// Half a turn of a cylinder closed by a plane across it: the cylinder keeps unit directions, the
// reference square to the axis, and is listed by its parts; the faces and the skin on it are made
// and listed as those on planes are, and all of it survives the model's file.
TEST(ModelDescription, CylindersWithTheirFacesAndSkinsAreMadeAndListedInWords) {
    std::string why;
    const auto m = build(
        "set S\n"
        "cylinder 0 0 0 0 0 2 1 0 1 5 10\n"
        "circle 0 1 0 0 0 1 0 0 0 0 0 0 5 0 180\ncircle 0 1 0 0 0 1 0 0 0 0 0 10 5 0 180\n"
        "line 5 0 0 5 0 10\nline -5 0 0 -5 0 10\n"
        "face 3 4 6 5 7\n"
        "line 5 0 0 -5 0 0\nline 5 0 10 -5 0 10\n"
        "plane 0 0 0 1 0 0 0 0 1\n"
        "face 11 9 6 10 7\n"
        "skin 8 -12 closed colour=3\n",
        &why);
    ASSERT_TRUE(m) << why;
    ASSERT_TRUE(host::model::is_kind(*m, 3, host::model::kind::kSurface, host::model::kind::kCylinderForm));
    int basis = 0;
    std::vector<int> boundary;
    ASSERT_TRUE(host::model::face_parts(*m, 8, basis, boundary));
    EXPECT_EQ(basis, 3);
    EXPECT_EQ(boundary, (std::vector<int>{4, 6, 5, 7}));
    std::vector<host::model::SkinFace> faces;
    ASSERT_TRUE(host::model::skin_faces(*m, 13, faces));
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[1].face, 12);
    EXPECT_EQ(faces[1].sense, -1);
    const std::string listing = host::model::print(*m);
    for (const char* line : {
             "3 5:3 cylinder colour=1 linetype=1 layer=0 thickness=1 show=1 pick=1 in 1/2 | "
             "centre 0 0 0 axis 0 0 1 reference 1 0 0 radius 5 height 10\n",
             "8 6:1 face colour=1 linetype=1 layer=0 thickness=1 show=1 pick=1 in 1/2 | basis 3 boundary 4 6 5 7\n",
             "13 13:1 skin colour=3 linetype=1 layer=0 thickness=1 show=1 pick=1 in 1/2 | faces 8 -12 closed\n"})
        EXPECT_NE(listing.find(line), std::string::npos) << line << listing;
    const auto back = host::model::read_image(host::model::image(*m), &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(host::model::print(*back), listing);

    // An axis off the model's axes is kept as its unit vector.
    const auto tilted = build("cylinder 1 2 3 0 3 4 1 0 0 2 5\n", &why);
    ASSERT_TRUE(tilted) << why;
    EXPECT_NE(host::model::print(*tilted).find("| centre 1 2 3 axis 0 0.6 0.8 reference 1 0 0 radius 2 height 5\n"),
              std::string::npos)
        << host::model::print(*tilted);
    // Directions are directions however long their components are.
    const auto scaled = build("cylinder 0 0 0 0 0 1e200 1e-200 0 0 2 5\n", &why);
    ASSERT_TRUE(scaled) << why;
    EXPECT_NE(host::model::print(*scaled).find("| centre 0 0 0 axis 0 0 1 reference 1 0 0 radius 2 height 5\n"),
              std::string::npos)
        << host::model::print(*scaled);
}

// A surface of patches is laid out as the patch services read it, and listed as it was written.
TEST(ModelDescription, PatchSurfaceIsMadeAsItsRecordAndListedAsWritten) {
    std::string why;
    const char* patches = "2 1 patch 2 2 3 4 0 0 0 1 0 0 0 1 0 1 1 0.5 patch 2 1 2 2 1 0 0 2 0 0";
    const auto m = build(std::string("set S\npatches ") + patches + "\n", &why);
    ASSERT_TRUE(m) << why;
    const host::model::Word* r = host::model::record(*m, 3);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(host::model::header(r).form, host::kernel::kPatchForm);
    int nu = 0, nv = 0;
    std::vector<host::kernel::Patch> out;
    int ier = 0;
    ASSERT_TRUE(host::kernel::surface_patches(*m, 3, nu, nv, out, &ier)) << ier;
    EXPECT_EQ(nu, 2);
    EXPECT_EQ(nv, 1);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].samples_u, 3);
    EXPECT_EQ(out[0].samples_v, 4);
    EXPECT_EQ(out[0].poles[3], (std::array<double, 3>{1, 1, 0.5}));
    EXPECT_EQ(out[1].rows, 1);
    EXPECT_EQ(host::kernel::patch_point(out[0], 0.5, 0.5), (std::array<double, 3>{0.5, 0.5, 0.125}));
    const std::string listing = host::model::print(*m);
    EXPECT_NE(listing.find(std::string("3 5:2 patches colour=1 linetype=1 layer=0 thickness=1 show=1 pick=1 in 1/2 | ") +
                           patches + "\n"),
              std::string::npos)
        << listing;
}

TEST(ModelDescription, ErasedElementsAndEveryDescribedKindSurviveTheFile) {
    std::string why;
    auto m = build(
        "draft D\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -1 1 -1 1\n"
        "circle 0 0 1 1 0 0 0 1 0 0 0 0 2 0 360\n"
        "dellipse 0 0 2 1 0 0 360\n"
        "detail DET form=4\nset S\npoint 1 1 1\nmaster\n"
        "filter F 2 1-255 view\nsymbol SY\n"
        "detail SD\nbplane 0 0 0 1 0 0 0 1 0\ndpoint 1 1\nmaster\nsymbol VALVE detail=12\n"
        "bplane 0 0 0 1 0 0 0 1 0\nelement 95:1 i:15,0 1 0 0 1 5 5\n"
        "colourmode 3\nelement 1006:1 i:200,1 i:3,45\n",
        &why);
    ASSERT_TRUE(m) << why;
    ASSERT_EQ(host::model::erase_element(*m, 5), 0);
    auto back = host::model::read_image(host::model::image(*m), &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->ges, m->ges);
    EXPECT_EQ(back->data, m->data);
    EXPECT_EQ(back->indexe, m->indexe);
    EXPECT_EQ(host::model::print(*back), host::model::print(*m));
    EXPECT_NE(host::model::print(*back).find("| VALVE detail 12\n"), std::string::npos);
    EXPECT_NE(host::model::print(*back).find(" occurrence "), std::string::npos);
    EXPECT_NE(host::model::print(*back).find("| symbol 15 placement 1 0 0 1 5 5\n"), std::string::npos);
    EXPECT_NE(host::model::print(*back).find("5 erased\n"), std::string::npos);
}


// A structure's parts: a plate on its support plane and a stiffener on the plate, with the
// plate's values; they go with the model into a slot and through its file.
TEST(ModelDescription, ObjectsWithTheirValuesAndLinksGoWithTheModel) {
    namespace ob = host::objects;
    ob::clear();
    std::string why;
    auto m = build(
        "plane 0 0 5000 1 0 0 0 1 0\n"
        "class DSCMEMB\nclass dscplate DSCMEMB\nclass DSCLONG\nclass DSCSUPP\n"
        "object DSCSUPP name=DECK5000 element=2\n"
        "object DSCPLATE name=PL-101 id=PL-101 type=DECK\n"
        "value 4 platdata THICK 12.5\nvalue 4 PLATDATA MATERIAL \"AH 36\"\nvalue 4 PLATDATA SEAMS 2\n"
        "value 4 PLATDATA SEAMS 3 occurrence=2\n"
        "object DSCLONG name=L-1\n"
        "link 4 SUPPORT LOG_LINK 3 role=MASTER\nlink 5 on log_link 4\n",
        &why);
    ASSERT_TRUE(m) << why;
    EXPECT_TRUE(ob::derives_from("DSCPLATE", "DSCMEMB"));
    // The model carries its classes: a session that never declared the plate's class (renamed
    // here in what the model keeps) learns it with its parent when the model comes in.
    auto& kept = m->kept[static_cast<std::size_t>(host::model::Section::kObjects)];
    const std::string from = "DSCPLATE", to = "DSCPLAT9";
    int renamed = 0;
    for (auto at = std::search(kept.begin(), kept.end(), from.begin(), from.end()); at != kept.end();
         at = std::search(at, kept.end(), from.begin(), from.end()), ++renamed)
        at = std::copy(to.begin(), to.end(), at);
    ASSERT_EQ(renamed, 2);  // the object's class and the class of the tree
    ASSERT_FALSE(ob::class_known("DSCPLAT9"));
    // Through the file, then into a slot: the layer installs what the model keeps.
    auto back = host::model::read_image(host::model::image(*m), &why);
    ASSERT_TRUE(back) << why;
    host::model::put(1, std::move(back));
    const ob::Object* plate = ob::find({1, 4});
    ASSERT_TRUE(plate);
    EXPECT_EQ(plate->cls, "DSCPLAT9");
    EXPECT_TRUE(ob::derives_from("DSCPLAT9", "DSCMEMB"));
    EXPECT_EQ(plate->type, "DECK");
    EXPECT_EQ(plate->name, "PL-101");
    EXPECT_EQ(ob::by_identifier(1, {}, "PL-101"), 4);
    ASSERT_TRUE(ob::find({1, 3}));
    EXPECT_EQ(ob::find({1, 3})->element, 2);
    EXPECT_EQ(ob::attribute({1, 4}, "PLATDATA", 1, "THICK"), std::optional<ob::Value>(12.5));
    EXPECT_EQ(ob::attribute({1, 4}, "PLATDATA", 1, "MATERIAL"), std::optional<ob::Value>(std::string("AH 36")));
    EXPECT_EQ(ob::attribute({1, 4}, "PLATDATA", 2, "SEAMS"), std::optional<ob::Value>(std::int64_t{3}));
    EXPECT_EQ(ob::occurrences({1, 4}, "PLATDATA"), 2);
    const auto supports = ob::related({1, 4}, "SUPPORT", "LOG_LINK");
    ASSERT_EQ(supports.size(), 1u);
    EXPECT_EQ(supports[0], (ob::Ref{1, 3}));
    ASSERT_EQ(ob::related({1, 5}, "ON").size(), 1u);
    const std::string listing = host::model::print(*host::model::slot(1));
    EXPECT_NE(listing.find("4 40:1 object colour="), std::string::npos) << listing;
    host::model::put(1, nullptr);
    ob::clear();
}


// A statement of numbers alone is read straight from its line; with a label before it, the same
// statement goes through the general reading. Both must make the same model, or fail with the
// same message, whatever the statement holds.
TEST(ModelDescription, AStatementOfNumbersMakesWhatTheGeneralReadingMakes) {
    const char* const statements[] = {
        "dline 0 0 7.5 2.5", "dline -5000 -4995 -4992.5 -4997.5 colour=3 linetype=8 layer=19",
        "dline 0 0 1 1 start=0", "dline 0 0 1 1 end=0 start=1 show=0 pick=0 thickness=255",
        "line 1 2 3 4 5 6 end=0", "point 1 2 3 colour=0", "dpoint -0 0.25 pick=1",
        "dcircle 4 4 3 20 160 colour=2", "dellipse 0 0 3 2 30 0 360", "dparabola 1 1 2 45 -1 1",
        "dhyperbola 0 0 2 1 0 -1 1", "circle 0 1 0 0 0 1 0 0 0 5 5 5 2 0 360",
        "linestring 0 0 6 0 6 4 0 6 layer=7", "linestring", "dline 0 0 1 1 # a comment",
        "dline\t0 0\r1 1", "dline 1e2 0 0x1 1", "dline 1.5e-3 0 1 1", "dline 1. 0 .5 1",
        // faults: each is named by the general reading
        "dline 0 0 1", "dline 0 0 1 1 2", "dline 0 0 1 x", "dline 1 1 1 1", "dline 0 0 1e300 1",
        "dline 0 0 1 nan", "dline 0 0 1 1e-400", "dline 0 0 1 1 colour=32768", "dline 0 0 1 1 layer=-1", "dline 0 0 1 1 layer=256",
        "dline 0 0 1 1 layer=", "dline 0 0 1 1 =3", "dline 0 0 1 1 colour=1 colour=2",
        "dline 0 0 1 1 show=0 4", "dline 0 0 1 1 start=2", "dline 0 0 1 1 weight=1",
        "dcircle 0 0 1 0 360 start=0", "dcircle 0 0 0 0 360", "dcircle 0 0 1 0", "point 1 2 3 end=1",
        "linestring 0 0 1", "linestring 0 0 1 2e5", "circle 0 1 1 0 0 0 0 0 0 5 5 5 2 0 360",
        "dline 0 0 1 1 colour=+1", "dline 0 0 1 1 colour=1.0", "dline -0 -0 -0 -0",
        // elements by their data words
        "element 64:1 1 -2.5 3e1", "element 64:1 s:1,-2,3,-32768 i:-1,2147483647 layer=3 show=0",
        "element 90:1 i:2,0 1 1 0.9659258262890683 0.25881904510284 -0.2588 0.96 5 5 colour=3",
        "element 64:1 x:00000000000000ff", "element 64:1 owner=2", "element 64:1 i:1", "element 64:1 s:1,2,3,4,5",
        "element 64:1 i:1,2147483648", "element 64:1 s:,1,2,3", "element 64:1 i:1,2,", "element 90:1 i:2,0",
        "element 30:1 1", "element 1:1 1", "element 4:24 0 0 0 1 0 0 0 1 0 i:1,0", "element 24:1 i:0", "element 0:1 1", "element 64:1:1 1",
        "element 64:1 nan", "element", "element 64 1", "element 64:1 1 start=0",
        // words told apart by length and bytes; quotes and labels in a comment are nobody's
        "dline=1 0 0 1 1", "lines 0 0 0 1 1 1", "dcircles 0 0 1 0 360", "dcirc 0 0 1 0 360", "dlinf 0 0 1 1",
        "dline 0 0 1 1 color=1", "dline 0 0 1 1 layers=1", "dline 0 0 1 1 stop=0", "dline 0 0 1 1 ends=0",
        "dline 0 0 1 1 picks=0", "dline 0 0 1 1 thicknesz=1", "dline 0 0 1 1 Layer=1", "dline 0 0 1 1 colour==1",
        "dline 0 0 1 1 colour=2 # a \"note\" @x", "dline 0 0 1 1 colour=2 3", "dline 0 0 1 1 colour=1#x",
        "dline 0 0 1 1#x", "dline 0 0 1 1 la\"yer=1", "dline 0 0 1 @x", "  \t dline 0 0 1 1 layer=2\r",
        // curves: arcs of points, their vol values, then the attributes
        "dcurve 1 2 0 1 arc 0 0 -4960 -5000 4 6 0 -3 vol 0 0 0 0 arc 0 0 -4956 -4997 4 -2 0 1 vol 0 0 0 0 colour=5",
        "dcurve 1 2 0 1 arc 3 4 0 0 1 1 2 0 vol 0.5 1 -1 2", "dcurve -1 32767 0.25 1e0 arc -32767 2 0 0 vol 1 2 3 4",
        "curve 0 1 0.25 0.75 arc 3 4 0 0 0 1 1 1 vol 1 2 3 4 5 -6 layer=3 show=0",
        "curve 1 2 0 1 arc 3 4 0 0 5 10 10 5 vol 0 0 0 0 0 2147483647 arc 1 1 1 1 1 vol -2147483648 0 0 0 0 0",
        // curve faults
        "dcurve", "dcurve 1 2 0 1", "dcurve 1 2 0 1 vol 0 0 0 0", "dcurve 1 2 0 1 arc 0 0 vol 0 0 0 0",
        "dcurve 1 2 0 1 arc 0 0 1 vol 0 0 0 0", "dcurve 1 2 0 1 arc 0 0 1 2 vol 0 0 0", "dcurve 1 2 0 1 arc 0 0 1 2",
        "dcurve 1 2 0 1 arc 0 0 1 2 vol 0 0 0 0 0", "dcurve 1 2 0 1 arc 0 0 1 2 vol 0 0 0 0 arc",
        "dcurve 1 2 0 1 arc 0 0 1 2 vol 0 0 0 x", "dcurve 1 2 0 1 arc 0 0 1 2e5 vol 0 0 0 0",
        "dcurve 1 2 0 1 arc 0 0 1 inf vol 0 0 0 0", "dcurve 1 2 0 1 arc 0 0 1 2 Vol 0 0 0 0",
        "dcurve 1 2 0 1 arc 0 0 1 2 vol 0 0 0 1e39", "dcurve 1 2 0 1 arc 0 0 1 2 vol -3.4e38 0 0 3.4e38",
        "dcurve 1 2 0 1 arcs 0 0 1 2 vol 0 0 0 0", "dcurve 1 2 0 1 arc 0.5 0 1 2 vol 0 0 0 0",
        "dcurve 32768 2 0 1 arc 0 0 1 2 vol 0 0 0 0", "dcurve 1 2 0 nan arc 0 0 1 2 vol 0 0 0 0",
        "dcurve 1 2 0 1 arc 0 -32768 1 2 vol 0 0 0 0", "dcurve 1 2 0 1 arc 0 0 1 2 vol 0 0 0 0 start=0",
        "curve 1 2 0 1 arc 0 0 1 2 vol 0 0 0 0 0 0", "curve 1 2 0 1 arc 0 0 1 2 3 vol 0 0 0 0 0 0.5",
        "curve 1 2 0 1 arc 0 0 1 2 3 vol 0 0 0 0 0 2147483648", "curve 1 2 0 1 arc 0 0 1 2 2e5 vol 0 0 0 0 0 0",
    };
    for (const char* statement : statements) {
        std::string why_quick, why_general;
        const std::string head = "draft A\nbplane 0 0 0 1 0 0 0 1 0\n";
        const auto quick = build(head + statement + "\n", &why_quick);
        const auto general = build(head + "it: " + statement + "\n", &why_general);
        ASSERT_EQ(quick == nullptr, general == nullptr) << statement << ": " << why_quick << why_general;
        if (!quick) {
            EXPECT_EQ(why_quick, why_general) << statement;
            continue;
        }
        EXPECT_EQ(quick->ges, general->ges) << statement;
        EXPECT_EQ(quick->indexe, general->indexe) << statement;
        EXPECT_EQ(quick->data, general->data) << statement;
    }
}

// Curves one after another, of more arcs and then fewer, space and drafting ones in turn, make
// what the general reading makes of the same lines: nothing of one curve stays with the next.
TEST(ModelDescription, CurvesOneAfterAnotherMakeWhatTheGeneralReadingMakes) {
    const char* const lines[] = {
        "curve 1 2 0 1 arc 3 4 0 0 5 10 10 5 vol 1 2 3 4 5 6 arc 1 1 1 1 1 2 2 2 vol 7 8 9 10 11 12 colour=4",
        "dcurve 1 2 0 1 arc 0 0 1 2 vol 0.5 1 -1 2",
        "dcurve 1 2 0 1 arc 0 0 1 2 3 4 5 6 vol 1 2 3 4 arc 0 0 7 8 vol 0 0 0 0 arc 2 2 9 9 vol 4 3 2 1 layer=9",
        "curve 0 1 0.25 0.75 arc 3 4 0 0 0 vol 0 0 0 0 0 0",
        "dcurve 2 1 0 1 arc 1 1 -1 -2 vol 0 0 0 0",
    };
    std::string quick = "draft A\nbplane 0 0 0 1 0 0 0 1 0\n", general = quick, why_quick, why_general;
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        quick += std::string(lines[i]) + "\n";
        general += "c" + std::to_string(i) + ": " + lines[i] + "\n";
    }
    const auto q = build(quick, &why_quick), g = build(general, &why_general);
    ASSERT_TRUE(q) << why_quick;
    ASSERT_TRUE(g) << why_general;
    EXPECT_EQ(q->indexe, g->indexe);
    EXPECT_EQ(q->data, g->data);
    EXPECT_EQ(q->ges, g->ges);
    EXPECT_EQ(host::model::print(*q), host::model::print(*g));
}

// A curve of more than 32767 arcs, or an arc of more than 32767 points, is refused by the quick
// reading too: the general reading then names the fault.
TEST(ModelDescription, ACurveBeyondItsArcOrPointLimitIsRefusedAsTheGeneralReadingRefusesIt) {
    const auto repeated = [](const char* s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    const int n = 32768;
    const std::string statements[] = {
        "dcurve 1 2 0 1 " + repeated("arc 0 0 1 2 vol 0 0 0 0 ", n),
        "dcurve 1 2 0 1 arc 0 0 " + repeated("1 2 ", n) + "vol 0 0 0 0",
        "curve 1 2 0 1 arc 0 0 " + repeated("1 2 3 ", n) + "vol 0 0 0 0 0 0",
    };
    const std::string head = "draft A\nbplane 0 0 0 1 0 0 0 1 0\n";
    for (const std::string& statement : statements) {
        std::string why_quick, why_general;
        EXPECT_FALSE(build(head + statement + "\n", &why_quick)) << statement.substr(0, 24);
        EXPECT_FALSE(build(head + "it: " + statement + "\n", &why_general)) << statement.substr(0, 24);
        EXPECT_EQ(why_quick, why_general) << statement.substr(0, 24);
    }
}

// A plain decimal is read from its digits: bit for bit what the full conversion gives, at the
// edges of the digits an exact integer holds and of the powers of ten, and for decimals drawn at
// random with up to 17 digits.
TEST(ModelDescription, DecimalsAreReadAsTheFullConversionReadsThem) {
    std::vector<std::string> numbers = {"0.1", "0.3", "-0", "-0.0", "1", "00012", "9007199254740991",
                                        "9007199254740992", "9007199254740993", "900719925474099.1",
                                        "90071992547409.93", "0.1234567890123456789", "4.9406564584124654",
                                        "99999.99999999999", "0.0000000000000000000001", "0.00000000000000000000001",
                                        "1.7976931348623157", "2.2250738585072014", "123456789012345.6"};
    std::mt19937_64 random(20270101);
    for (int k = 0; k < 3000; ++k) {
        const int digits = 1 + static_cast<int>(random() % 17), point = static_cast<int>(random() % (digits + 1));
        std::string n = random() % 2 ? "-" : "";
        for (int d = 0; d < digits; ++d) {
            if (d == point && d > 0) n += '.';
            n += static_cast<char>('0' + random() % 10);
        }
        numbers.push_back(n);
    }
    std::string text, why;
    // As a data word: no bound of the model's dimension on it.
    for (const std::string& n : numbers) text += "element 64:1 " + n + "\n";
    const auto m = build(text, &why);
    ASSERT_TRUE(m) << why;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        double want = 0;
        std::from_chars(numbers[i].data(), numbers[i].data() + numbers[i].size(), want);
        const auto* r = host::model::record(*m, static_cast<int>(i) + 2);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(host::model::get_real(host::model::block(r)[0])),
                  std::bit_cast<std::uint64_t>(want))
            << numbers[i];
    }
}

// Each check of a description holds at its limit: the first and last code letters of a roughness
// symbol, a text of 4096 characters, one HAS link however many variants a representation has, and
// connection point number 0 unless given.
TEST(ModelDescription, WhatEachCheckLetThroughAtItsLimitIsMade) {
    namespace ob = host::objects;
    ob::clear();
    std::string why;
    for (const char* letter : {"A", "K"}) {
        const std::string text = std::string("roughness 0 0 0 \"") + letter + "\" \"1\" \"2\" \"3\" \"4\"\n";
        EXPECT_TRUE(build(text, &why)) << letter << ": " << why;
    }
    auto m = build("class DSCB\nobject DSCB\nobject DSCB\ngraphic L_LIN 0 0 0 1 0 0\n"
                   "value 2 G A \"" + std::string(4096, 'X') + "\"\n"
                   "represent 2 3 1 4\nrepresent 2 3 2 4\n"
                   "connection 2 CONNECTR C1 0 0 0 1 0 0\nconnection 2 CONNECTR C2 0 0 0 1 0 0 number=3\n",
                   &why);
    ASSERT_TRUE(m) << why;
    host::model::put(1, std::move(m));
    EXPECT_EQ(ob::attribute({1, 2}, "G", 1, "A"), std::optional<ob::Value>(std::string(4096, 'X')));
    EXPECT_EQ(ob::related({1, 2}, "HAS", "HAS_GRPH").size(), 1u);
    EXPECT_EQ(ob::attribute({1, 2}, host::extract::kPointGroup, 1, "NUMBER"), std::optional<ob::Value>(std::int64_t{0}));
    EXPECT_EQ(ob::attribute({1, 2}, host::extract::kPointGroup, 2, "NUMBER"), std::optional<ob::Value>(std::int64_t{3}));
    host::model::put(1, nullptr);
    ob::clear();
}

}  // namespace

// ---- Description of a model --------------------------------------------------------------------

namespace {

using host::model::build;

using host::model::describe;
using host::model::print;

// Every statement kind the writer has a statement for, with the texts a writer gets wrong
// (quotes, blanks, letters beyond ASCII), blocks placed turned and scaled by label, a flipped
// ditto, and a dimension measuring a line given before it.
constexpr const char* kEveryKind = R"(model 100000 1
tolerances 0.001 0.001 100000 0.03 20
tree: detail TREE
bplane 0 0 0 1 0 0 0 1 0
dcircle 0 0 3 0 360 layer=7
dline -3 0 3 0 layer=7 colour=4
master
trees: symbol TREE detail=@tree
slab: pattern SLAB 3 4 0
hatch: pattern HATCH45 1 2 5
param NOTE text 8 "A B" "x""y"
param COUNTS int 3 -4 5
param SIZES real 0.25 1e-3
zone: set ZONE
draft SITE
bplane 0 0 0 1 0 0 0 1 0
view 2 30 5 6 -20 220 140 -20 set=@zone mirror=1
layer 1
dpoint 5 5
wall: dline 0 0 200 0
dline 0 0 3 4 linetype=2
dline 0 50 10 50 start=0
dellipse 120 50 8 4 30 0 360
dparabola 150 50 1 0 -1 1
dhyperbola 210 50 2 1 0 -1 1
linestring 10 80 40 90 80 90 colour=3 thickness=2
dcurve 1 2 0 1 arc 3 4 0 0 10 10 20 0 vol 0.5 1 -1 2
shape 0 0 polygon 1 100 80 140 80 140 110 100 110 material 0 1 domain 1 pattern=@hatch
hatching 2 100 80 140 110 100 90 120 110
shape 0 0 polygon 1 200 80 230 80 230 110 200 110 material 0 1 domain 1 form=1 pattern=@slab show=0
layer 5
occurrence @trees 20 100
occurrence @trees 40 100 90 2
occurrence @trees 70 100 -30 0.5 colour=2
dditto @tree 230 20
dditto @tree 240 20 180 1.5 flip=1
layer 6
text 10 125 0 "SITE PLAN"
text 140 70 30 "say ""hi"" to the café"
note: text 60 130 0 "  NOTE  "
leader @note 58 131 40 140 30 140
dimension @wall 100 -12
tolerance 100 130 0 12 "0.05" "A"
roughness 160 130 15 "K" "1.6" "" "MILLED" "0.8"
arrow 200 20 45 10 0 0 3 4 1.5 2 1 3
set SPACE
layer 8
point 1 2 3
line 0 0 0 10 0 5 pick=0
circle 0 1 0 0 0 1 0 0 0 20 40 0 5 30 200
ellipse 0 1 0 0 0 1 0 0 0 40 20 0 6 3 0 0 360
curve 1 2 0 1 arc 3 4 0 0 5 10 10 5 20 0 5 vol 0 0 0 0 0 0
base: plane 0 0 0 1 0 0 0 1 0
surface 0 0 5 1 0 0 0 1 0
solid 0 0 0 10 0 0 0 10 0 0 0 10 face 0 0 -1 contour 1 3 2 face 0 -1 0 contour 1 2 4 face -1 0 0 contour 1 4 3 face 1 1 1 contour 2 3 4
project 7
)";

std::string described(const std::string& text) {
    std::string why;
    const auto m = build(text, &why);
    EXPECT_TRUE(m) << why;
    return m ? describe(*m) : std::string();
}

// The description read back gives the same model, word for word, and the same description.
TEST(ModelDescribe, ReadBackGivesTheSameModelAndText) {
    std::string why;
    const auto a = build(kEveryKind, &why);
    ASSERT_TRUE(a) << why;
    const std::string text = describe(*a);
    const auto b = build(text, &why);
    ASSERT_TRUE(b) << why << "\n" << text;
    EXPECT_EQ(describe(*b), text);
    EXPECT_EQ(print(*b), print(*a));
    // Written with the statements that made them, not as data words.
    EXPECT_EQ(text.find("\nelement "), std::string::npos) << text;
}

TEST(ModelDescribe, TextsAndPlacementsAreWrittenAsTheirStatements) {
    const std::string text = described(kEveryKind);
    for (const char* line : {
             "\ntext 140 70 30 \"say \"\"hi\"\" to the café\"\n",
             "\ne143: text 60 130 0 \"  NOTE  \"\nleader @e143 58 131 40 140 30 140\n",
             "\ne2: detail TREE\n",
             "\ne6: symbol TREE detail=@e2\n",
             "\noccurrence @e6 40 100 90 2\n",
             "\noccurrence @e6 70 100 -30 0.5 colour=2\n",
             "\ndditto @e2 240 20 -180 1.5 flip=1\n",
             "\ne17: dline 0 0 200 0\n",
             "\ndimension @e17 0 -12\n",
             "\nroughness 160 130 15 \"K\" \"1.6\" \"\" \"MILLED\" \"0.8\"\n",
             "\nparam NOTE text 8 \"A B\" \"x\"\"y\"\n",
             "\nparam COUNTS int 3 -4 5\n",
             "\nview 2 30 5 6 -20 220 140 -20 mirror=1 set=@e12\n",
             "\ndline 0 50 10 50 start=0\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line << " not in\n" << text;
}

// A text whose own state is not the one its statement would give it keeps it in its words, with
// the statement as a comment above; one that takes the model's parameters written before it is
// its statement.
TEST(ModelDescribe, ATextOfAnotherStateKeepsItInItsWords) {
    std::string why;
    auto m = build("draft A\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -9 9 9 -9\nparam IAFHAU real 5\n"
                   "text 1 1 0 \"BIG\"\n",
                   &why);
    ASSERT_TRUE(m) << why;
    EXPECT_NE(describe(*m).find("\ntext 1 1 0 \"BIG\"\n"), std::string::npos) << describe(*m);
    int text = 0;
    for (int e = 1; e <= m->elements(); ++e)
        if (const auto* r = host::model::record(*m, e); r && host::model::header(r).type == host::model::kind::kAnnotation) text = e;
    ASSERT_NE(text, 0);
    const double height = 7.0;
    ASSERT_EQ(host::model::set_parameter(*m, "IAFHAU", 8, 1, &height, text), 0);
    const std::string t = describe(*m);
    const std::string label = "e" + std::to_string(text);
    EXPECT_NE(t.find("\n# text 1 1 0 \"BIG\"  (its own IAFHAU is not the model's: kept in its words)\n" + label +
                     ": element 98:1 "),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("\nparam IAFHAU real 7 owner=@" + label + "\n"), std::string::npos) << t;
    const auto back = build(t, &why);
    ASSERT_TRUE(back) << why << "\n" << t;
    EXPECT_EQ(print(*back), print(*m));
}

// A layer filter is printed as its statement, its layers as runs, and comes back where it is
// used: the general filter, a view's filter, or one the general filter made later replaces.
TEST(ModelDescribe, LayerFiltersReadBackAsTheirStatements) {
    const char* const kPlane = "draft D\nbplane 0 0 0 1 0 0 0 1 0\n";
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"layer 7\nfilter DXF_GENERAL 0 1-255\n", {"\nlayer 7\nfilter DXF_GENERAL 0 1-255\n"}},
        {std::string(kPlane) + "view 1 0 0 0 -1 1 -1 1\nfilter VF 2 0,3,10-20,255 view\nfilter G 1 4\n",
         {"\nfilter VF 2 0,3,10-20,255 view\n", "\nfilter G 1 4\n"}},
        {"filter NONE 3\n", {"\nfilter NONE 3\n"}},
        {"filter OLD 1 4,6\nfilter NEW 0 5\n", {"\nfilter OLD 1 4,6\nfilter NEW 0 5\n"}},
        // a view's filter replaced by a later one for the same view
        {std::string(kPlane) + "view 1 0 0 0 -1 1 -1 1\nfilter V1 0 0 view\nfilter V2 3 255 view\n",
         {"\nfilter V1 0 0 view\nfilter V2 3 255 view\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        const auto a = build(c.text, &why);
        ASSERT_TRUE(a) << why;
        const std::string text = describe(*a);
        for (const std::string& line : c.lines) EXPECT_NE(text.find(line), std::string::npos) << line << " not in\n" << text;
        EXPECT_EQ(text.find("\nelement "), std::string::npos) << text;
        const auto b = build(text, &why);
        ASSERT_TRUE(b) << why << "\n" << text;
        EXPECT_EQ(print(*b), print(*a));
        EXPECT_EQ(describe(*b), text);
    }
}

// What is in use where the statements that make the elements leave something else (a filter
// both general and a view's, one used by nothing, a view's filter made before it, no current
// view), a filter whose name a statement cannot hold, and slanted space lines: all read back to
// the same model, the session's current elements included.
TEST(ModelDescribe, FiltersInUseAndTheCurrentViewReadBack) {
    namespace hm = host::model;
    const std::string kView = "draft D\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -1 1 -1 1\n";
    const auto find = [](const hm::Model& m, int type, int nth) {
        for (int e = 1; e <= m.elements(); ++e)
            if (const auto* r = hm::record(m, e); r && hm::header(r).type == type && --nth == 0) return e;
        return 0;
    };
    const auto view_filter = [&](hm::Model& m, int view, int filter) {
        hm::set32(hm::block(hm::record(m, find(m, hm::kind::kView, view)))[10], 0, filter);
    };
    // The word of a line's parameter set to a multiple of the host's infinity.
    const auto beyond = [&](int type, std::size_t word, double times) {
        return [=](hm::Model& m) {
            hm::set_real(hm::block(hm::record(m, find(m, type, 1)))[word], times * m.gr(hm::ges::kTolerances + 2));
        };
    };
    const struct {
        std::string text;
        std::function<void(hm::Model&)> change;
    } cases[] = {
        {kView + "filter F 0 1 view\n",
         [&](hm::Model& m) { m.set_g(hm::ges::kFilter, find(m, hm::kind::kLayerFilter, 1)); }},
        {"filter A 1 4\nfilter B 0 5\n", [](hm::Model& m) { m.set_g(hm::ges::kFilter, 0); }},
        {"filter A 1 4\nfilter B 0 5\n", [&](hm::Model& m) { m.set_g(hm::ges::kFilter, find(m, hm::kind::kLayerFilter, 1)); }},
        {"draft D\nbplane 0 0 0 1 0 0 0 1 0\nfilter F 2 3\nview 1 0 0 0 -1 1 -1 1\n",
         [&](hm::Model& m) { view_filter(m, 1, find(m, hm::kind::kLayerFilter, 1)); }},
        // the first view's filter made after the second view
        {kView + "view 2 0 0 0 -1 1 -1 1\nfilter F 2 3 view\n",
         [&](hm::Model& m) { view_filter(m, 1, find(m, hm::kind::kLayerFilter, 1)); }},
        {kView + "filter AZ 0 1\n", [&](hm::Model& m) {
             const int f = find(m, hm::kind::kLayerFilter, 1);
             hm::set_text(hm::block(hm::record(m, f)).first(2), "A\nZ");
             view_filter(m, 1, f);
         }},
        // a name the reader would take for a label
        {"p: point 1 2 3\nfilter F 0 1\n", [&](hm::Model& m) {
             hm::set_text(hm::block(hm::record(m, find(m, hm::kind::kLayerFilter, 1))).first(2), "@p");
         }},
        {kView + "point 1 2 3\n", [](hm::Model& m) { m.set_g(hm::ges::kView, 0); }},
        {kView + "view 2 0 0 0 -1 1 -1 1\n", [&](hm::Model& m) { m.set_g(hm::ges::kView, find(m, hm::kind::kView, 1)); }},
        {"line 0.1 0.2 0.3 10.7 -3.3 2.9\nline 1 2 3 4 5 7 start=0\nline -7.25 3 1e-3 0.5 1 3 end=0\n",
         [](hm::Model&) {}},
        // a dimension set naming itself and a later element among its members
        {"point 1 2 3\nelement 98:3 i:0,0 i:2,0 i:2,0 i:3,0 i:4,0\npoint 4 5 6\n", [](hm::Model&) {}},
        // a layer made current after the last element
        {"point 1 2 3\nlayer 6\n", [](hm::Model&) {}},
        // a run-on end beyond the host's infinity, and a bounded line that starts off its origin
        {"line 1 2 3 4 5 7 start=0\n", beyond(hm::kind::kLine, 0, -3)},
        {"line 1 2 3 1 2 7 end=0\n", beyond(hm::kind::kLine, 1, 3)},
        {"line 1 2 3 4 6 3\n", [&](hm::Model& m) { hm::set_real(hm::block(hm::record(m, find(m, hm::kind::kLine, 1)))[0], 0.5); }},
        {kView + "dline 0 0 0 10 start=0\n", beyond(hm::kind::kDrawLine, 3, -3)},
        {kView + "dline 0 0 0 10 end=0\n", beyond(hm::kind::kDrawLine, 4, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        const auto a = build(c.text, &why);
        ASSERT_TRUE(a) << why;
        c.change(*a);
        const std::string text = describe(*a);
        const auto b = build(text, &why);
        ASSERT_TRUE(b) << why << "\n" << text;
        EXPECT_EQ(print(*b), print(*a)) << text;
        EXPECT_EQ(describe(*b), text);
    }
}

// A filter no view and not the model uses is still written as its statement.
TEST(ModelDescribe, AFilterUsedByNeitherComesAsItsStatement) {
    std::string why;
    const auto a = build("filter A 1 4\nfilter B 0 5\n", &why);
    ASSERT_TRUE(a) << why;
    a->set_g(host::model::ges::kFilter, 0);
    const std::string text = describe(*a);
    EXPECT_NE(text.find("\nfilter A 1 4\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nfilter B 0 5\n"), std::string::npos) << text;
}

// A line its ends would move by a last digit keeps its data words, so that the model read back
// is the same.
TEST(ModelDescribe, DiagonalLineKeepsItsWords) {
    const std::string text = described("draft A\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -9 9 9 -9\ndline 0 0 10 10\n");
    EXPECT_NE(text.find("\nelement 81:1 "), std::string::npos) << text;
    std::string why;
    const auto a = build(text, &why);
    ASSERT_TRUE(a) << why;
    EXPECT_EQ(describe(*a), text);
}

// A parameter whose name holds a blank, a quote, an @ or a leading # is written quoted and reads
// back under the same name; one holding a control character is left out and said so, and the
// elements after it keep their numbers.
TEST(ModelDescribe, ParameterNamesReadBackAsTheyWere) {
    const std::string text = described(
        "param \"C D\" real 1.5\nparam \"E@\" int 3\nparam \"\"\"Q\" text 4 \"a\"\"b\" \"c d\"\n"
        "param \"#H\" int 1\nparam Z int 9\ndraft A\n");
    for (const char* line : {"\nparam \"C D\" real 1.5\n", "\nparam \"E@\" int 3\n",
                             "\nparam \"\"\"Q\" text 4 \"a\"\"b\" \"c d\"\n", "\nparam \"#H\" int 1\n",
                             "\nparam Z int 9\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    std::string why;
    const auto a = build(text, &why);
    ASSERT_TRUE(a) << why << "\n" << text;
    EXPECT_EQ(describe(*a), text);
    const auto was = build("param \"C D\" real 1.5\nparam \"E@\" int 3\nparam \"\"\"Q\" text 4 \"a\"\"b\" \"c d\"\n"
                           "param \"#H\" int 1\nparam Z int 9\ndraft A\n", &why);
    ASSERT_TRUE(was) << why;
    EXPECT_EQ(print(*a), print(*was));

    const std::string tab = described("param \"A\tB\" int 1\ndraft A\nline 0 0 0 1 1 1\n");
    EXPECT_NE(tab.find("\nerased  # parameter \"A\\x09B\" left out"), std::string::npos) << tab;
    const auto b = build(tab, &why);
    ASSERT_TRUE(b) << why << "\n" << tab;
    // The line keeps its number 3.
    EXPECT_NE(describe(*b).find("\narrowstyle 0 0 0\nerased\ndraft A\nline 0 0 0 1 1 1\n"), std::string::npos)
        << describe(*b);
}

// Names the reader would take as an attribute, or a blank one it would refuse, read back too.
TEST(ModelDescribe, ParameterNamesOfEveryShapeReadBack) {
    for (const char* name : {"A=B", "owner=1", "X", "ABCDEFGH", "\"", " A", "\xC3\xA9t\xE9"}) {
        const auto m = build("draft A\n", nullptr);
        ASSERT_TRUE(m);
        const int one = 1;
        ASSERT_EQ(host::model::set_parameter(*m, name, 4, 1, &one), 0) << name;
        const std::string text = describe(*m);
        std::string why;
        const auto a = build(text, &why);
        ASSERT_TRUE(a) << name << ": " << why << "\n" << text;
        EXPECT_EQ(print(*a), print(*m)) << name;
        EXPECT_NE(host::model::find_parameter(*a, name), 0) << name << "\n" << text;
    }
}

// A name no statement can hold is left out in a comment on its own line: a newline in it does
// not start a statement, and the element after it keeps its number.
TEST(ModelDescribe, ParameterLeftOutStaysOnItsLine) {
    for (const char* name : {"A\nB", "A\n\"", "        "}) {
        const auto m = build("draft A\n", nullptr);
        ASSERT_TRUE(m);
        const int one = 1;
        ASSERT_EQ(host::model::set_parameter(*m, name, 4, 1, &one), 0);
        // One it owns cannot be owned by it when read back.
        const int owner = m->elements();
        ASSERT_EQ(host::model::set_parameter(*m, "OWNED", 4, 1, &one, owner), 0);
        const double p[3] = {1, 2, 3};
        int e = 0;
        ASSERT_EQ(host::model::make_point(*m, p, &e), 0);
        const std::string text = describe(*m);
        std::string why;
        const auto a = build(text, &why);
        ASSERT_TRUE(a) << why << "\n" << text;
        EXPECT_NE(text.find("\nerased  # parameter "), std::string::npos) << text;
        EXPECT_NE(text.find("\nerased  # parameter OWNED left out"), std::string::npos) << text;
        EXPECT_NE(text.find("\npoint 1 2 3\n"), std::string::npos) << text;
        EXPECT_EQ(a->elements(), m->elements());
    }
    std::string why;
    EXPECT_FALSE(build("param \"  \" int 1\n", &why));
    // A text value with a control character goes the same way; one without stays.
    const auto m = build("draft A\n", nullptr);
    ASSERT_TRUE(m);
    ASSERT_EQ(host::model::set_parameter(*m, "T", 13, 1, "a\tb"), 0);
    ASSERT_EQ(host::model::set_parameter(*m, "U", 13, 1, "a b"), 0);
    const std::string text = describe(*m);
    EXPECT_NE(text.find("\nerased  # parameter T left out"), std::string::npos) << text;
    EXPECT_NE(text.find("\nparam U text 3 \"a b\"\n"), std::string::npos) << text;
    EXPECT_TRUE(build(text, &why)) << why << "\n" << text;
}

}  // namespace

namespace {

// A drawing made by calls, with what the description has no statement of its own for: a radius
// and an angle dimension, a dimension set listing them, a text of two lines, and an element
// erased before them.
// The listing of a model from its first element: the same elements under the same numbers. The
// session's current view is left out: a description's view is current once made.
std::string elements(const host::model::Model& m) {
    const std::string t = host::model::print(m);
    return t.substr(t.find('\n', t.find("\ncurrent ") + 1));
}

class DescribeMadeByCalls : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        drafting_model(n_);
    }
    int n_ = 1;
};

TEST_F(DescribeMadeByCalls, ReadBackGivesTheSameModel) {
    namespace hm = host::model;
    int ier = -1;
    const int one = 1, zero = 0, ccw = 2;
    int gone = 0, c = 0, l1 = 0, l2 = 0;
    {
        const double p[2] = {1, 1};
        ASSERT_EQ(gidpt(&n_, p, &gone, &ier), 0);
        const double centre[2] = {0, 0}, r = 20, s = 0, e = 360;
        ASSERT_EQ(gidcir(&n_, centre, &r, &s, &e, &c, &ier), 0);
        const double a[2] = {0, 0}, b[2] = {50, 0}, d[2] = {30, 40};
        ASSERT_EQ(gcdln(&n_, a, &one, b, &one, &l1, &ier), 0);
        ASSERT_EQ(gcdln(&n_, a, &one, d, &one, &l2, &ier), 0);
    }
    hm::Model& m = *hm::slot(n_);
    ASSERT_EQ(hm::erase_element(m, gone), 0);
    int radius = 0, angle = 0, text = 0;
    const double above[3] = {0, 80, 0}, q1[2] = {20, 0}, q2[2] = {12, 16}, none = 0;
    ASSERT_EQ(gycdrc(&n_, &one, above, above, &c, &radius, &ier), 0) << ier;
    ASSERT_EQ(gycdal(&n_, &one, &one, q1, &none, &zero, &l2, &l1, q1, q2, &ccw, &angle, &ier), 0) << ier;
    {
        const int kind = 1, dir[2] = {0, 5};
        const double rot = 15, at[2] = {5, 60};
        const std::string first = "FIRST \"LINE\"", second = "zweite Zeile \\ ü";
        const int n1 = static_cast<int>(first.size()), n2 = static_cast<int>(second.size());
        ASSERT_EQ(gycttc(&n_, &kind, dir, &zero, &rot, &zero, at, &none, &zero, &n1, first.data(), &text, &ier,
                         first.size()),
                  0)
            << ier;
        const int sel[4] = {0, 1, 2, 1};
        ASSERT_EQ(gymaxc(&n_, &text, sel, &zero, &zero, &n2, second.data(), &ier, second.size()), 0) << ier;
    }
    {
        std::vector<hm::Word> b(4);
        hm::set32(b[1], 0, 2);
        hm::set32(b[2], 0, radius);
        hm::set32(b[3], 0, angle);
        int set = 0;
        ASSERT_EQ(hm::add_element(m, hm::kind::kAnnotation, hm::kind::kDimensionSetForm, b, &set), 0);
    }
    const std::string text_a = hm::describe(m);
    std::string why;
    const auto back = build(text_a, &why);
    ASSERT_TRUE(back) << why << "\n" << text_a;
    EXPECT_EQ(elements(*back), elements(m)) << text_a;
    EXPECT_EQ(hm::describe(*back), text_a);
    EXPECT_NE(text_a.find("\nerased\ndcircle "), std::string::npos) << text_a;
    // The set names its members by label, the components and state their annotation.
    EXPECT_NE(text_a.find("\nelement 98:3 0 i:2,0 i:@e" + std::to_string(radius) + ",0 i:@e" + std::to_string(angle) + ",0"),
              std::string::npos)
        << text_a;
    EXPECT_NE(text_a.find("IAFHAU real 3.5 owner=@e" + std::to_string(text) + "\n"), std::string::npos) << text_a;
}

}  // namespace

namespace {

// Texts a reader of lines would take apart: each reads back as it was.
TEST_F(DescribeMadeByCalls, HostileTextsReadBackAsTheyWere) {
    namespace hm = host::model;
    const std::string cases[] = {
        std::string("two\nlines"), std::string("a\0b", 3), "carriage\rreturn", "# not a comment", "tab\there",
        "\"\"", "\\", std::string(132, 'W'), "é ü ß €",
    };
    for (const std::string& t : cases) {
        SCOPED_TRACE(t);
        drafting_model(n_);
        int ier = -1, text = 0;
        const int kind = 1, dir[2] = {0, 5}, zero = 0, n = static_cast<int>(t.size());
        const double rot = 0, at[2] = {5, 6}, none = 0;
        ASSERT_EQ(gycttc(&n_, &kind, dir, &zero, &rot, &zero, at, &none, &zero, &n, t.data(), &text, &ier, t.size()), 0)
            << ier;
        const hm::Model& m = *hm::slot(n_);
        const std::string d = hm::describe(m);
        std::string why;
        const auto back = build(d, &why);
        ASSERT_TRUE(back) << why << "\n" << d;
        EXPECT_EQ(hm::describe(*back), d);
        EXPECT_EQ(elements(*back), elements(m)) << d;
        const hm::AnnotationData a = hm::load_annotation(*back, text), was = hm::load_annotation(m, text);
        ASSERT_EQ(a.texts.size(), 1u) << d;
        ASSERT_EQ(was.texts.size(), 1u);
        EXPECT_EQ(a.texts[0].text, was.texts[0].text) << d;
    }
}

}  // namespace

namespace {

// A leader put on a text after other elements were made leaves the text's new components at the
// end: the text keeps its words, and the elements after it their numbers.
TEST_F(DescribeMadeByCalls, LeaderPutOnLaterKeepsTheNumbersAfterIt) {
    namespace hm = host::model;
    int ier = -1, text = 0, point = 0;
    const int kind = 1, dir[2] = {0, 5}, zero = 0;
    const double rot = 0, at[2] = {5, 6}, none = 0, p[2] = {1, 1};
    const std::string t = "NOTE";
    const int n = static_cast<int>(t.size());
    ASSERT_EQ(gycttc(&n_, &kind, dir, &zero, &rot, &zero, at, &none, &zero, &n, t.data(), &text, &ier, t.size()), 0);
    ASSERT_EQ(gidpt(&n_, p, &point, &ier), 0);
    hm::Model& m = *hm::slot(n_);
    const double leader[4] = {5, 6, 20, 30};
    ASSERT_EQ(hm::attach_leader(m, text, leader), 0);
    const std::string d = hm::describe(m);
    std::string why;
    const auto back = build(d, &why);
    ASSERT_TRUE(back) << why << "\n" << d;
    EXPECT_EQ(elements(*back), elements(m)) << d;
    EXPECT_EQ(d.find("\nleader "), std::string::npos) << d;
}

}  // namespace
