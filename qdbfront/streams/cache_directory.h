#pragma once
// The cache directory's usage query, which tests replace to stand for a file system of a given
// fill: it answers the total and free blocks of the file system that holds a directory, or
// nothing when the query fails. An empty probe asks the operating system.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace qdb::streams {

using UsageProbe =
    std::function<std::optional<std::pair<std::uint64_t, std::uint64_t>>(const std::string& dir)>;
// Installs a probe and gives the one it replaces.
UsageProbe set_usage_probe(UsageProbe p);

}  // namespace qdb::streams
