// Additions that go in at the place kept right of the last new leaf make the tree that additions
// each found by a search make: the same shape, balances and objects, for rising runs of keys
// (through single and double rotations), keys that fall outside the kept place, keys already
// stored, and removals between.
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kxelib/mpm/tests/message_fixture.h"
#include "kxelib/otm/otm.h"

namespace {

struct Text {
    char text[20];
};
int CompareTexts(const void* key, const void* object) {
    return std::strcmp(static_cast<const Text*>(key)->text, static_cast<const Text*>(object)->text);
}
Text Of(const std::string& s) {
    Text t{};
    std::snprintf(t.text, sizeof t.text, "%s", s.c_str());
    return t;
}

// The tree's shape: each node's text and balance, in preorder, with its empty links.
void Shape(const OTM_NODE* node, std::string& out) {
    if (node == nullptr) {
        out += '.';
        return;
    }
    out += static_cast<const Text*>(node->object)->text;
    out += '/' + std::to_string(node->balance) + ' ';
    Shape(node->left, out);
    Shape(node->right, out);
}

// A step adds a text, or takes it out ('-' before it); the log says what each gave.
std::string Build(const std::vector<std::string>& steps, bool search_each) {
    OTM_TREE* tree = otm_CreateTree(0, sizeof(Text), CompareTexts, nullptr);
    std::string log;
    for (const std::string& s : steps) {
        const bool removal = s[0] == '-';
        const Text t = Of(removal ? s.substr(1) : s);
        // A search that misses keeps its own place, where the addition then goes in.
        if (search_each) otm_GetObject(OTM_QUIET, tree, &t);
        if (removal) {
            log += otm_RemoveObject(0, tree, &t) == 0 ? 'r' : 'n';
        } else {
            const auto* at = static_cast<const Text*>(otm_AddObject(0, tree, &t));
            log += at != nullptr && std::strcmp(at->text, t.text) == 0 ? 'a' : '!';
        }
    }
    std::string shape = log + ' ' + std::to_string(tree->count) + ' ';
    Shape(tree->root, shape);
    otm_DeleteTree(0, tree);
    return shape;
}

std::vector<std::string> Hex(int from, int to, int step) {
    std::vector<std::string> v;
    char t[20];
    for (int k = from; k != to; k += step) {
        std::snprintf(t, sizeof t, "%X", k);
        v.emplace_back(t);
    }
    return v;
}

TEST_F(MessageTest, AdditionsAtTheKeptPlaceMakeTheTreeThatSearchedAdditionsMake) {
    std::vector<std::vector<std::string>> cases = {
        Hex(1, 3000, 1),   // handles as a file numbers them, across lengths (strcmp's order)
        Hex(3000, 1, -1),  // falling
        Hex(16, 5000, 7),  // rising with gaps
        {"5", "6", "7", "6", "7", "8", "5", "9"},  // keys already stored between new ones
        {"A", "C", "B", "D", "F", "E", "G"},       // a key below the last one, then above
        {"M", "D", "T", "B", "F", "E", "G", "H"},  // double rotations on both sides
    };
    // Rising runs broken by keys below them, by repeats and by removals.
    std::mt19937 random(11);
    for (int c = 0; c < 6; ++c) {
        std::vector<std::string> steps;
        int k = static_cast<int>(random() % 100);
        for (int i = 0; i < 2500; ++i) {
            const unsigned pick = random() % 20;
            char t[20];
            if (pick == 0) {
                std::snprintf(t, sizeof t, "%X", static_cast<int>(random() % (k + 1)));
                steps.emplace_back(t);
            } else if (pick == 1 && !steps.empty()) {
                steps.push_back('-' + steps[random() % steps.size()]);
            } else {
                k += 1 + static_cast<int>(random() % (c + 1));
                std::snprintf(t, sizeof t, "%X", k);
                steps.emplace_back(t);
            }
        }
        cases.push_back(steps);
    }
    // Random keys: the kept place is seldom the next one's.
    std::vector<std::string> scattered;
    for (int i = 0; i < 3000; ++i) scattered.push_back(std::to_string(random() % 5000));
    cases.push_back(scattered);
    for (std::size_t c = 0; c < cases.size(); ++c) {
        EXPECT_EQ(Build(cases[c], false), Build(cases[c], true)) << "case " << c;
    }
    mpm_ClearError();
}

}  // namespace
