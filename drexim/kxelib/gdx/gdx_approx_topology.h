#pragma once
// Linear approximation of shells and solids: the results of their faces gathered into one list.
#include <algorithm>
#include <cstdlib>

#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_approx_int.h"

KXX_CODE gdx__LinearApproxShell(int options, const gdx_approx_params* params, MDA_PTR shell,
                                int model, int* count, GDX_OUT** results);
KXX_CODE gdx__LinearApproxSolid(int options, const gdx_approx_params* params, MDA_PTR solid,
                                int model, int* count, GDX_OUT** results);
// A face used with the sense given, approximated as its curve-bounded surface.
KXX_CODE gdx__LinearApproxFace(int options, const gdx_approx_params* params, MDA_PTR face,
                               int sense, int model, int* count, GDX_OUT** results);

// The growing list of results of one call, on the plain heap as the caller receives it. What it
// still holds when it goes (the call failed) is deleted with the list.
class GdxApproxResults {
  public:
    explicit GdxApproxResults(int options) : entered_(options & (GDX_LINAPPROX_ENTER | GDX_LINAPPROX_SPLIT)) {}
    GdxApproxResults(const GdxApproxResults&) = delete;
    GdxApproxResults& operator=(const GdxApproxResults&) = delete;
    ~GdxApproxResults() {
        Discard(list_, count_);
        std::free(list_);
    }
    // Takes over a list of count results (released here); NOMEMORY when the list cannot grow,
    // with every result of this call, the new ones too, deleted.
    KXX_CODE Append(GDX_OUT* more, int count) {
        if (more == nullptr || count <= 0) {
            std::free(more);
            return 0;
        }
        auto* grown = static_cast<GDX_OUT*>(
            std::malloc((static_cast<std::size_t>(count_) + count) * sizeof(GDX_OUT)));
        if (grown == nullptr) {
            Discard(more, count);
            std::free(more);
            Discard(list_, count_);
            std::free(list_);
            list_ = nullptr;
            count_ = 0;
            return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
        }
        std::copy(list_, list_ + count_, grown);
        std::copy(more, more + count, grown + count_);
        std::free(more);
        std::free(list_);
        list_ = grown;
        count_ += count;
        return 0;
    }
    // Hands the list over to the caller.
    void Deliver(int* count, GDX_OUT** results) {
        *count = count_;
        *results = list_;
        list_ = nullptr;
        count_ = 0;
    }

  private:
    void Discard(GDX_OUT* list, int count) const {
        for (int i = 0; i < count; ++i) {
            if (entered_)
                gdx_DeleteEntity(0, list[i].db_ptr);
            else
                gdx_FreeEntity(0, list[i].entity);
        }
    }
    bool entered_;
    GDX_OUT* list_ = nullptr;
    int count_ = 0;
};
