#pragma once
// What the plate services keep between calls: the declarations of the site or of a test.
#include <array>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/kernel/declared.h"

namespace host::ship::plates {

struct NamedPlane {
    std::array<double, 9> definition{};
    std::string family;
};
struct Surface {
    std::string name;
    std::array<double, 9> definition{};
};
struct State {
    std::map<std::string, NamedPlane> planes;
    std::map<std::string, int> plane_elements;
    std::map<std::pair<int, int>, Surface> surfaces;
    std::map<std::pair<int, int>, std::pair<int, double>> limit_supports;
    std::map<std::string, std::string> words;
    std::set<std::string> side_turns;
    std::map<std::string, int> type_codes;
    std::map<int, std::vector<int>> contours;
    // Contact conversions declared before the opposite words, and the lines of the contours of a
    // type with none declared, each from one point to another.
    std::map<std::string, std::string> conversions;
    std::vector<std::pair<std::array<double, 3>, std::array<double, 3>>> lines;
    // The two points a plane name decodes into, and the names that cannot be decoded.
    std::map<std::string, std::pair<std::array<double, 3>, std::array<double, 3>>> decoded;
    std::set<std::string> undecodable;
    int generated = 0;
};
State& state();
std::string name_key(std::string_view name);
const NamedPlane* named_plane(std::string_view name);
int make_plane(const int* model, const std::array<double, 9>& definition, int* plane, int* ier);
// The surface of a support as a new plane element named after it (sh2rpfc without a face).
int support_surface(const int* model, int support, char* name, std::size_t name_len, int* surface, int* ier);
int not_declared(int* ier, std::string_view routine, std::string_view key);
int play(const int* model, std::string_view routine, const std::string& key, host::kernel::Played& p, int* ier);
int first_made(const host::kernel::Played& p);
std::string real_key(double v);

}  // namespace host::ship::plates
