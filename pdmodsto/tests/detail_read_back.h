#pragma once
// A stored detail file read back by the module's detail read into an empty model of a spare slot:
// the index and data words it gave, or the read's code. The detail area names the file; the
// model of slot `back_to` is made current again afterwards.
#include <vector>

#include "host/binder/binder.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "pdmodsto/pdmodsto.h"

namespace pdmtest {

struct DetailBack {
    int ier = 0;
    std::vector<host::model::Word> index, data;
};

inline DetailBack read_detail_back(int spare, int back_to) {
    namespace hm = host::model;
    static const host::Bound<decltype(dmgrfd)> grfd{"PDMODSTO", "DMGRFD"};
    hm::put(spare, hm::make_model(1000.0, 1.0, true));
    int ier = 0;
    giuchg(&spare, &ier);
    hm::Model& m = *hm::slot(spare);
    const int ip = int(m.g(hm::ges::kIndexUsed)) + 1, dp = int(m.g(hm::ges::kDataUsed)) + 1;
    int piece1[6] = {}, ri = 0, rd = 0;
    DetailBack b;
    if (grfd(nullptr, nullptr, nullptr, nullptr, nullptr, piece1, &ip, &dp, &ri, &rd, &b.ier) == 0) {
        b.index.assign(m.indexe.begin() + (ip - 1), m.indexe.begin() + (ip - 1 + ri));
        b.data.assign(m.data.begin() + (dp - 1), m.data.begin() + (dp - 1 + rd));
    }
    hm::put(spare, nullptr);
    giuchg(&back_to, &ier);
    return b;
}

}  // namespace pdmtest
