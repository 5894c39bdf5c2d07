#pragma once
// Views with a drawn line and two drafting points to hang a callout on, and the callout panel's
// fields and objects that the callout steps read and fill.
#include <array>
#include <vector>

#include "host/drafting/view_identifiers.h"
#include "host/drafting/view_records.h"
#include "host/model/skins.h"
#include "viewgen/tests/view_test_fixture.h"

namespace viewtest {

class CalloutTest : public ViewTest {
protected:
    // The first view of the model is current, computed from 3D and identified "B".
    void start_callout(const char* model) {
        namespace hd = host::dialogue;
        namespace kind = host::model::kind;
        start(model, {"VAR_VIEW", "VAR_DRXE"});
        for (const char* k : {"PAN9_RG2", "PAN9_FLE", "PAN9_ANC"}) hd::fields().declare(k, 5, {hd::kName});
        hd::fields().declare("PAN9_LNG", 5, {hd::kReal});
        hd::fields().declare("PAN9_IDE", 5, {hd::kText});
        hd::fields().enter(5);
        hd::panels().create("", "SESSION", "SESSION");
        hd::panels().create("SESSION", "PANEL", "PANEL9");
        for (const char* k : kFields) hd::panels().create("PANEL9", "FIELD", k);
        const auto& m = *host::model::slot(1);
        for (int v = 0; (v = host::model::next_element(m, v, kind::kView)) != 0;) views_.push_back(v);
        line_ = host::model::next_element(m, 0, kind::kDrawLine);
        for (int e = 0; (e = host::model::next_element(m, e, kind::kDrawPoint)) != 0;) points_.push_back(e);
        ASSERT_FALSE(views_.empty());
        ASSERT_EQ(points_.size(), 2u);
        put("VAR_VIEW", views_[0]);
        put("VAR_DRXE", 2);
        int ier = 0;
        const int len = 1;
        ASSERT_EQ(a10mis(&kModel, &views_[0], "B", &len, &ier, 1), 0);
    }
    // A callout of the type on the line of the first view, with its presentation; a point
    // callout has the two drafting points as its display points. Nothing is highlighted after.
    void callout(int type, std::array<int, 3> look, double length) {
        const int none = 0, word = 0;
        const double dir[3] = {1, 0, 0}, reals[4] = {1, 0, 0, 0};
        int ier = 0;
        ASSERT_EQ(a10cca(&kModel, &views_[0], &none, &type, &line_, dir, &ier), 0) << ier;
        if (type == 1) {
            ASSERT_EQ(a10mcp(&kModel, &views_[0], reals, points_.data(), &word, &ier), 0) << ier;
        }
        ASSERT_EQ(a10mcr(&kModel, &views_[0], look.data(), &length, &ier), 0) << ier;
        host::model::reset_skin_store();
    }
    static int draw_points() {
        int n = 0;
        for (int e = 0; (e = host::model::next_element(*host::model::slot(1), e, host::model::kind::kDrawPoint)) != 0;)
            ++n;
        return n;
    }

    static constexpr const char* kFields[] = {"PAN9_RG2", "PAN9_FLE", "PAN9_ANC", "PAN9_LNG", "PAN9_IDE"};
    std::vector<int> views_, points_;
    int line_ = 0;
};

}  // namespace viewtest
