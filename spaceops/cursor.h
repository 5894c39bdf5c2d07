#pragma once
// One cursor of the module run statement by statement through PDSQLCOR: each text goes into the
// statement buffer and runs on the statement pair; after a failure the failing code is taken
// (dmbver) and the cursor is closed and purged on the clean-up pair, so that the statement pair
// keeps the code. Values the cursor is bound to live in host storage that it owns.
#include <cstddef>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "spaceops/frame.h"

namespace spaceops {

class Cursor {
public:
    // name: the cursor's name in its CLOSE and PURGE texts; bytes: host storage for bound values.
    Cursor(Pair& statement, Pair& cleanup, int* ier, std::size_t bytes = 0, std::string_view name = "CURS1");
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Runs a text; false (ier from the pair) when it failed. A DECLARE marks the cursor for clean-up.
    bool run(std::string_view text);
    bool declare(std::string_view text);
    // The DECLARE already standing in the statement buffer.
    bool declare_built();
    // Registers the descriptor area of n entries under the label (dropped at the end when own).
    bool label(unsigned char* area, int n, std::string_view label, bool own = false);
    // 0 a row, 2 no more rows, 1 failed (ier set).
    int fetch(std::string_view text);
    // The normal end: the CLOSE and PURGE texts run on the statement pair.
    bool close(std::string_view close_text, std::string_view purge_text);
    bool purge(std::string_view purge_text);

    // Host storage for bound values, zero-filled, and its byte at offset.
    unsigned char* at(std::size_t offset) const noexcept { return base_ + offset; }

private:
    Pair& statement_;
    Pair& cleanup_;
    int* ier_;
    std::string name_, label_;
    host::A32 storage_ = 0;
    unsigned char* base_ = nullptr;
    bool declared_ = false;
};

// Builds the environment-qualified name of a table (environment, a point, the table, in 27
// characters); false with 16410 and the built name when the host check refuses it.
bool qualified_table(std::string_view env, std::string_view table, std::string* out, int* ier);

}  // namespace spaceops
