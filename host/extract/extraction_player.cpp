// The extraction framework's sequence over one view. Between the 3D and the 2D step the view
// projects each drawn element: its defining points (or the point itself) are drawn in the view
// and joined by drafting lines, each line a piece of the element entry the drawn element
// replaces.
#include "host/extract/extraction_player.h"

#include <array>
#include <cstring>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/drafting/records.h"
#include "host/model/generated_graphics.h"
#include "host/model/layout.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace {

namespace hm = host::model;

using Registration = int (*)(const int*, const int*, int*);
using Collection = int (*)(const int*, const int*, const int*, int*, int*);
using Content3d = int (*)(const int*, const int*, const int*, int*, int*);
using Content2d = int (*)(const int*, const int*, const int*, const int*, int*, int*);
using Reset = int (*)(const int*, const int*, int*);
using Release = int (*)(const int*, int*);

constexpr std::size_t kEntryBytes = 28, kPieceBytes = 44;

// The lists of the run, freed on every path.
struct PlayLists {
    int merged = 0, collected = 0, clipped = 0, pairs = 0, pieces = 0;
    ~PlayLists() {
        int own = 0;
        for (int* h : {&merged, &collected, &clipped, &pairs, &pieces})
            if (*h != 0) gusend(h, &own);
    }
};

bool play_append(int from, int to, int* ier) {
    int width = 0, count = 0;
    if (from == 0) return false;
    if (gusinf(&from, &width, &count, ier)) return true;
    std::array<unsigned char, kEntryBytes> e{};
    for (int i = 1; i <= count; ++i) {
        int at = 0;
        if (gusrea(&from, &i, e.data(), ier) || guspus(&to, e.data(), &at, ier)) return true;
    }
    return false;
}

// The view's drawing of a space point element, read back as (x, y).
bool play_draw(int model, int point, std::array<double, 2>* xy, int* ier) {
    int dp = 0, own = 0;
    if (gdo2pt(&model, &point, &dp, ier)) return true;
    int words = 2;
    hm::Word w[2];
    const bool failed = girmat(&model, &dp, &words, w, ier) != 0;
    gieras(&model, &dp, &own);
    if (failed) return true;
    *xy = {hm::get_real(w[0]), hm::get_real(w[1])};
    return false;
}

// The drafting lines of one drawn element.
bool play_project(int model, int drawn, std::vector<int>* lines, int* ier) {
    int type = 0, form = 0;
    if (girtps(&model, &drawn, &type, &form, ier)) return true;
    std::vector<std::array<double, 2>> at;
    if (type == hm::kind::kPoint) {
        std::array<double, 2> xy{};
        if (play_draw(model, drawn, &xy, ier)) return true;
        int p = 0;
        if (gidpt(&model, xy.data(), &p, ier)) return true;
        lines->push_back(p);
        return false;
    }
    if (type != hm::kind::kGraphicPrimitive || form != 1) return false;
    char kind[8];
    int points = 0, width = 0, count = 0, own = 0;
    if (gj0drt(&model, &drawn, kind, ier, sizeof kind) || gj0drg(&model, &drawn, &points, ier)) return true;
    bool failed = gusinf(&points, &width, &count, ier) != 0;
    // Lines and cylinders along their axis, arcs and tori through their points in order. The
    // points are copies: every one goes, also after a failure.
    const std::string_view k(kind, 8);
    const int used = k.starts_with("L_LIN") || k.starts_with("C_CYL") ? std::min(count, 2) : count;
    for (int i = 1; i <= count; ++i) {
        host::be_i32 w;
        if (gusrea(&points, &i, &w, failed ? &own : ier)) {
            failed = true;
            continue;
        }
        int p = w;
        std::array<double, 2> xy{};
        if (!failed && i <= used) failed = play_draw(model, p, &xy, ier);
        gieras(&model, &p, &own);
        if (!failed && i <= used) at.push_back(xy);
    }
    gusend(&points, &own);
    if (failed) return true;
    const int one = 1;
    for (std::size_t i = 1; i < at.size(); ++i) {
        if (at[i] == at[i - 1]) continue;
        int line = 0;
        if (gcdln(&model, at[i - 1].data(), &one, at[i].data(), &one, &line, ier)) return true;
        lines->push_back(line);
    }
    return false;
}

// The piece entries of the projection: each piece carries the element entry of its drawn element.
bool play_projection(int model, const PlayLists& l, host::extract::PlayedView* played, int* pieces, int* ier) {
    const int size = int(kPieceBytes);
    if (gusini(&size, pieces, ier)) return true;
    int width = 0, npairs = 0, nentries = 0;
    if (l.pairs == 0) return false;
    if (gusinf(&l.pairs, &width, &npairs, ier) || gusinf(&l.merged, &width, &nentries, ier)) return true;
    for (int i = 1; i <= npairs; ++i) {
        host::be_i32 pair[2];
        if (gusrea(&l.pairs, &i, pair, ier)) return true;
        played->pairs.push_back({pair[0], pair[1]});
        if (int(pair[1]) == 0) continue;
        std::array<unsigned char, kPieceBytes> piece{};
        bool found = false;
        for (int k = 1; k <= nentries && !found; ++k) {
            if (gusrea(&l.merged, &k, piece.data(), ier)) return true;
            found = host::load_be32(piece.data()) == std::uint32_t(int(pair[0]));
        }
        if (!found) continue;
        std::vector<int> lines;
        if (play_project(model, pair[1], &lines, ier)) return true;
        for (int line : lines) {
            host::store_be32(piece.data() + 28, std::uint32_t(line));
            host::store_be32(piece.data() + 32, 1);  // visible
            host::store_be32(piece.data() + 36, 0);
            host::store_be32(piece.data() + 40, 0);
            int at = 0;
            if (guspus(pieces, piece.data(), &at, ier)) return true;
            played->pieces.push_back(line);
        }
    }
    return false;
}

}  // namespace

namespace host::extract {

CallbackResolver module_callbacks(std::string_view module) {
    const std::string m(module);
    return [m](std::string_view entry) -> void* {
        int ier = 0;
        if (!host::binder::bindable(m, entry)) return nullptr;
        return reinterpret_cast<void*>(host::binder::resolve(m, entry, &ier));
    };
}

int play_extraction(int model, int view, char d, int owner, int entries, const CallbackResolver& callbacks,
                    PlayedView* played, int* ier, const PlaySteps& steps) {
    *played = PlayedView{};
    *ier = 0;
    auto entry = [&](std::string_view op) { return callbacks(std::string("RTAU") + d + std::string(op)); };
    auto failed = [&](const char* step) {
        played->failed = step;
        return true;
    };
    PlayLists l;
    const int zero = 0, entry_size = int(kEntryBytes);
    int rz_ier = 0;
    const std::string open(steps.open), content(steps.content), close(steps.close);
    const auto in = reinterpret_cast<Registration>(entry(open));
    if (!in) return host::fail(ier, host::post_error(host::err::kRoutineNotFound, {"PLNTEXTR", open}));
    // PI builds its area from the entry list; IN is handed the owner.
    if (in(&model, open == "PI" ? &entries : &owner, ier)) {
        played->failed = open;
        return host::kFailed;
    }
    const bool steps_failed = [&] {
        if (gusini(&entry_size, &l.merged, ier) || play_append(entries, l.merged, ier)) return failed("IN");
        if (const auto ce = reinterpret_cast<Collection>(entry("CE"))) {
            if (ce(&model, &zero, &l.merged, &l.collected, ier)) return failed("CE");
            if (play_append(l.collected, l.merged, ier)) return failed("CE");
        }
        if (const auto cl = reinterpret_cast<Collection>(entry("CL"))) {
            if (cl(&model, &zero, &l.merged, &l.clipped, ier)) return failed("CL");
        }
        const auto c3 = reinterpret_cast<Content3d>(entry(content));
        if (c3 && c3(&model, &view, &l.merged, &l.pairs, ier)) return failed(content == "GE" ? "GE" : "3D");
        if (play_projection(model, l, played, &l.pieces, ier)) return failed("projection");
        const auto c2 = reinterpret_cast<Content2d>(entry("2D"));
        if (c2 && c2(&model, &view, &l.pieces, &zero, &played->out2d, ier)) return failed("2D");
        return false;
    }();
    bool close_failed = false;
    if (close == "PZ") {
        const auto pz = reinterpret_cast<Release>(entry(close));
        close_failed = pz && pz(&model, &rz_ier);
    } else {
        const auto rz = reinterpret_cast<Reset>(entry(close));
        close_failed = rz && rz(&model, &zero, &rz_ier);
    }
    if (close_failed && !steps_failed) {
        *ier = rz_ier;
        played->failed = close;
    }
    return *ier != 0 ? host::kFailed : host::kOk;
}

}  // namespace host::extract
