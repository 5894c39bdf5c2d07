// UPDATE (MANAGE): a detail brought up to date from its library or the database, with the details
// its new version places, after the user saw what would change and confirmed it.
#include <algorithm>
#include <cstring>
#include <string>

#include "detlspc/detlspc.h"
#include "detlspc/internal.h"
#include "host/capture/recorder.h"
#include "host/dialogue/detail_space_services.h"
#include "host/dmhost/external_reads.h"
#include "host/dmhost/library_reads.h"
#include "host/dmhost/model_links.h"
#include "host/dmhost/model_saving.h"
#include "host/errors/msgver.h"
#include "host/lists/lists.h"
#include "host/mmsession/session_roll.h"
#include "host/model/pile_reads.h"
#include "host/model/routines.h"
#include "host/model/space_copies.h"
#include "host/model/space_details.h"
#include "host/model/space_replacements.h"
#include "host/model/space_updates.h"
#include "host/report/report.h"
#include "host/strings/strings.h"

using namespace detlspc;

namespace {

namespace hm = host::model;

constexpr std::size_t kUpdLibrary = 44, kUpdName = 16, kUpdDate = 16, kUpdWork = 68;
const int kLibraryWord = 44, kOneWord = 1;

// The state of UPDATE, cleared at each entry. Stacks: S1 48, S2 24, S3 and S4 108, S5 to S7 68.
struct UpdateArea {
    int list = 0, count = 0, chosen = 0, detail = 0;
    char library[kUpdLibrary];
    int environment = 0;
    char ddname[8];
    bool first_pass = false;
    char name[kUpdName];
    char stored[kUpdDate], found[kUpdDate];
    int code = 0, status = 0;
    int result = 0, error = 0, kind = 0, nested = 0;
    bool restore_point = false;
    int merge = 0;
    int s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0, s6 = 0, s7 = 0;
    UpdateArea(const UpdateArea&) = delete;
    UpdateArea& operator=(const UpdateArea&) = delete;
    ~UpdateArea();
    UpdateArea() {
        std::memset(library, ' ', sizeof library);
        std::memset(ddname, ' ', sizeof ddname);
        std::memset(name, ' ', sizeof name);
        std::memset(stored, ' ', sizeof stored);
        std::memset(found, ' ', sizeof found);
    }
};

enum class UpdateNext { kFetched, kStart, kOffer, kDetail, kMenuStep, kMenuHandling, kDetailEnd, kInternal, kManage, kOther };

void free_stack(int& s) {
    int ier = 0;
    if (s) finpil(&s, &ier);
    s = 0;
}

void free_stacks(UpdateArea& a) {
    for (int* s : {&a.s1, &a.s2, &a.s3, &a.s4, &a.s5, &a.s6, &a.s7}) free_stack(*s);
}

void free_update_list(UpdateArea& a) {
    int ier = 0;
    if (a.list) gusend(&a.list, &ier);
    a.list = 0;
    a.count = 0;
}

// A run ended while UPDATE waits leaves nothing behind.
UpdateArea::~UpdateArea() {
    free_stacks(*this);
    free_update_list(*this);
}

void refresh_display() {
    visuin();
    detrvp();
}

bool make_stack(int size, int& s) {
    int ier = 0;
    return inipil(&size, &s, &ier) == 0;
}

// A pile failure or an answer the update cannot go on from.
UpdateNext pile_failed() {
    numbered_message(0, 30001);
    return UpdateNext::kMenuStep;
}

UpdateNext build_update_list(UpdateArea& a) {
    static const int two = 2;
    int ier = 0;
    const host::Name8 list_name("D_MN_UPD");
    if (d3talc1(list_name.data(), &two, &a.list, &a.count, &ier, list_name.size())) {
        a.list = 0;
        host_message(36);
        return UpdateNext::kMenuStep;
    }
    if (a.count == 0) {
        numbered_message(0, 30230);
        return UpdateNext::kMenuStep;
    }
    return UpdateNext::kOffer;
}

UpdateNext offer_list(UpdateArea& a) {
    int ier = 0;
    dtlsor(&a.list, &ier);
    static const int offered = 13;
    detfen(&offered);
    if (d3thoi(&a.list, &a.chosen, &ier)) {
        if (ier == 0 && interaction(ci::kClass) == cls::kMenu) {
            read_menu_pick();
            return UpdateNext::kMenuHandling;
        }
        return UpdateNext::kMenuStep;
    }
    return UpdateNext::kDetail;
}

// The errors of a kind collected in S4, shown until the user goes on.
UpdateNext show_errors(UpdateArea& a, int kind) {
    int code = 0;
    const int r = dtuerr(&a.s4, &kind, &code);
    if (r == 2) return pile_failed();
    if (r == 1) {
        numbered_message(0, 30231);
        return UpdateNext::kMenuStep;
    }
    for (;;) {
        accepted_classes({cls::kKeyed, cls::kMenu});
        prompt3("MANAGEUP.ENTERCON", "ENTER : CONTINUE;");
        oper();
        if (selcla()) continue;
        const int c = interaction(ci::kClass);
        if (c == cls::kMenu) {
            read_menu_pick();
            return UpdateNext::kMenuHandling;
        }
        if (c == cls::kKeyed) return UpdateNext::kDetailEnd;
    }
}

// The library name of a nested detail: its block 36 from the third word on.
bool nested_origin(UpdateArea& a) {
    int ier = 0, detail = 0;
    if (recdet(a.name, &detail, &ier, sizeof a.name)) return false;
    const int code = kLibraryBlock;
    int index = 0, size = 0;
    if (adres1(&detail, &code, &index, &size) != 1) return false;
    char date[8], time[8], library[kUpdLibrary];
    if (lbrd36(&detail, date, time, library, &ier, sizeof date, sizeof time, sizeof library)) return false;
    std::memcpy(a.stored, date, 8);
    std::memcpy(a.stored + 8, time, 8);
    std::memset(a.library, ' ', sizeof a.library);
    const auto words = hm::data_words(index, size);
    const std::size_t n = std::min<std::size_t>(size > 2 ? 8 * std::size_t(size) - 16 : 0, kUpdLibrary);
    std::memcpy(a.library, reinterpret_cast<const char*>(words.data()) + 16, n);
    return true;
}

// The next detail of the work list that this update has not fetched yet: its record from the
// nested position on, not in the done list. False when there is none; ok false on a pile failure.
bool next_nested(UpdateArea& a, bool* ok) {
    *ok = false;
    int ier = 0, count = 0;
    if (infpil(&a.s5, &count, &ier)) return false;
    for (int k = a.nested; k <= count; ++k) {
        char rec[kUpdWork];
        int status = 0;
        if (lecpil(&a.s5, &k, rec, &status, &ier) || status != 0) return false;
        int done = 0;
        if (infpil(&a.s6, &done, &ier)) return false;
        bool seen = false;
        for (int j = 1; j <= done && !seen; ++j) {
            char d[kUpdWork];
            if (lecpil(&a.s6, &j, d, &status, &ier) || status != 0) return false;
            seen = std::memcmp(rec, d, kUpdWork) == 0;
        }
        if (seen) continue;
        if (empile(&a.s6, rec, &ier)) return false;
        std::memcpy(a.name, rec, kUpdName);
        *ok = true;
        return true;
    }
    *ok = true;
    return false;
}

// The fetch of the chosen detail and of the details its version places.
UpdateNext fetch_versions(UpdateArea& a, const hm::DetailListItem& entry) {
    int ier = 0;
    for (;;) {
        if (!a.s5 && !make_stack(int(kUpdWork), a.s5)) return pile_failed();
        const int r = lbfand(&lbfrea, &a.s3, a.library, a.name, a.found, &a.code, &a.status,
                             &kLibraryWord, &kOneWord, sizeof a.library,
                             sizeof a.name, sizeof a.found);
        if (r == 1 && a.code == -1) {
            numbered_message(0, 30231);
            return UpdateNext::kMenuStep;
        }
        if (r == 1) {
            host_message(a.code);
            return UpdateNext::kDetailEnd;
        }
        if (r == 2 && a.status == 1) return pile_failed();
        if (r == 2 && a.status == 2 && a.first_pass) {
            numbered_message(0, 30232);
            return UpdateNext::kDetailEnd;
        }
        if (r == 2 && a.status == 2) {
            // The record of a nested detail missing from its library.
            char rec[108];
            std::memset(rec, ' ', sizeof rec);
            std::memset(rec, 0, 8);
            rec[7] = 1;
            std::memcpy(rec + 12, a.name, kUpdName);
            std::memcpy(rec + 64, a.library, kUpdLibrary);
            if (empile(&a.s4, rec, &ier)) return pile_failed();
            return show_errors(a, 3);
        }
        if (r != 0) {
            numbered_message(0, 30231);
            return UpdateNext::kMenuStep;
        }
        if (a.first_pass) {
            if (dtudat(a.stored, a.found, &a.result, &a.code, &kOneWord, &kOneWord,
                       sizeof a.stored, sizeof a.found)) {
                host_message(a.code);
                return UpdateNext::kDetailEnd;
            }
            if (a.result == 1 || a.result == 2) {
                static const int three = 3;
                lbsvis(&three);
                numbered_message(0, 30233);
                return UpdateNext::kDetailEnd;
            }
            const int m = dtumod(&a.s1, &a.s3, &a.code);
            if (m == 1) {
                numbered_message(0, 30231);
                return UpdateNext::kMenuStep;
            }
            if (m == 2) return pile_failed();
        }
        a.first_pass = false;
        const int f = dtuflg(&a.s1, &a.s3, &a.s4, &a.kind);
        if (f == 1) return show_errors(a, a.kind);
        if (f == 2) return pile_failed();
        if (dtuint(&a.s2) || dtutet(&a.s2, &entry) ||
            dtulib(&a.s3, &a.s5, a.name, a.library, &a.nested, sizeof a.name, sizeof a.library))
            return pile_failed();
        const int i = dtuinc(&a.s1, &a.s4, &a.kind);
        if (i == 1) return show_errors(a, a.kind);
        if (i == 2) return pile_failed();
        const int p = dtupla(&a.s1, &a.s5, &a.code);
        if (p == 1) {
            host_message(a.code);
            return UpdateNext::kDetailEnd;
        }
        if (p == 2) return pile_failed();
        if (a.nested == 0) return UpdateNext::kFetched;
        bool ok = false;
        if (!next_nested(a, &ok)) {
            if (!ok) return pile_failed();
            return UpdateNext::kFetched;
        }
        if (!nested_origin(a)) return UpdateNext::kInternal;
        free_stack(a.s2);
        if (!make_stack(24, a.s2)) return pile_failed();
    }
}

UpdateNext update_detail(UpdateArea& a) {
    static const int chosen_mode = -1;
    detfen(&chosen_mode);
    visuin();
    taspln();
    tasadr();
    int ier = 0;
    hm::DetailListItem entry{};
    if (gusrea(&a.list, &a.chosen, &entry, &ier)) return UpdateNext::kInternal;
    // The index may have moved the elements: the list's entries name them again.
    entry.element = entry.element < 0 ? -entry.element : entry.element;
    tasind();
    tasdat();
    a.detail = entry.element;
    prompt3("MANAGEUP.CHECKING", "CHECKING IN PROGRESS;");
    oper1();
    if (!make_stack(48, a.s1) || !make_stack(108, a.s3) || !make_stack(108, a.s4) || !make_stack(int(kUpdWork), a.s6))
        return pile_failed();
    char date[8], time[8];
    if (lbrd36(&a.detail, date, time, a.library, &ier, sizeof date, sizeof time, sizeof a.library))
        return UpdateNext::kInternal;
    std::memcpy(a.stored, date, 8);
    std::memcpy(a.stored + 8, time, 8);
    if (host::rtrim({a.library, sizeof a.library}) != "DATABASE") {
        envcod(&a.environment);
        if (a.environment == 3) {
            const int len = int(sizeof a.library);
            int first = 0, length = 0;
            crcchn(a.library, &len, &first, &length, sizeof a.library);
            length = std::clamp(length, 0, 8);
            std::memset(a.ddname, ' ', sizeof a.ddname);
            std::memcpy(a.ddname, a.library, std::size_t(length));
            const host::Name8 kind("LIBRARY");
            char library[kUpdLibrary], result[6];
            std::memcpy(library, a.library, sizeof library);
            ddlib(kind.data(), a.ddname, library, result, kind.size(), sizeof a.ddname, sizeof library,
                  sizeof result);
        }
    }
    a.first_pass = true;
    std::memcpy(a.name, entry.name, kUpdName);
    if (!make_stack(24, a.s2)) return pile_failed();
    const UpdateNext n = fetch_versions(a, entry);
    if (n != UpdateNext::kFetched) return n;
    if (dtures(&a.s3, &a.s1)) return pile_failed();
    const int c = dtucon(&a.s3, &a.result);
    if (c == 2) {
        read_menu_pick();
        return UpdateNext::kMenuHandling;
    }
    if (c == 1) return pile_failed();
    if (a.result != 1) {
        refresh_display();
        free_stacks(a);
        return UpdateNext::kOffer;
    }
    procot();
    rolout(&ier);
    a.restore_point = true;
    dtgatt(&a.merge);
    static const int keep = 1, dd_len = 8, lib_len = 44;
    const int m = detmrg(&lbfrea, &a.s4, &a.s5, &a.s3, &a.s1, a.ddname, a.library, &a.merge, &keep, &a.code,
                         &dd_len, &lib_len, sizeof a.ddname, sizeof a.library);
    if (m == 0) {
        akkept();
        a.restore_point = false;
        static const int three = 3;
        lbsvis(&three);
        return UpdateNext::kDetailEnd;
    }
    if (m == 2) return pile_failed();
    if (m == 3) {
        numbered_message(0, 30231);
        return UpdateNext::kMenuStep;
    }
    if (a.restore_point) {
        rollin(&ier);
        a.restore_point = false;
    }
    if (a.code == -1994) {
        char rec[108];
        int status = 0;
        static const int first = 1;
        if (lecpil(&a.s4, &first, rec, &status, &ier) || status != 0) return pile_failed();
        static const int zero = 0, none = 0, one = 1, sixteen = 16, number = 30234;
        nlserf(kMember.data(), &zero, &number, &none, nullptr, &none, nullptr, &one, &sixteen, rec + 12,
               kMember.size(), kUpdName);
        return UpdateNext::kDetailEnd;
    }
    if (a.code == -1993) {
        visens();
        numbered_message(0, 30235);
        return show_errors(a, 5);
    }
    host_message(a.code);
    return UpdateNext::kDetailEnd;
}

UpdateNext update_menu_step(UpdateArea& a) {
    if (a.restore_point) {
        int ier = 0;
        rollin(&ier);
        a.restore_point = false;
    }
    refresh_display();
    await_menu_pick();
    return UpdateNext::kMenuHandling;
}

UpdateNext update_menu_handling(UpdateArea& a) {
    refresh_display();
    free_stacks(a);
    free_update_list(a);
    const int menu = interaction(ci::kMenu), item = interaction(ci::kItem);
    static const int ends = 0;
    if (menu == 2 || menu == 12) {
        detfen(&ends);
        set_word(tw::kSub1, item);
        return UpdateNext::kManage;
    }
    if ((menu >= 3 && menu <= 7) || menu == 9) {
        await_menu_pick();
        return UpdateNext::kMenuHandling;
    }
    detfen(&ends);
    set_word(tw::kMainItem, item);
    return UpdateNext::kOther;
}

}  // namespace

extern "C" {

int d3tupd() {
    UpdateArea a;
    int err = 0;
    static const int one = 1;
    lbiini(reinterpret_cast<const void*>(&dtilib), &one, &err);
    UpdateNext n = UpdateNext::kStart;
    for (;;) {
        switch (n) {
            case UpdateNext::kStart:
                free_stacks(a);
                free_update_list(a);
                n = build_update_list(a);
                break;
            case UpdateNext::kOffer: n = offer_list(a); break;
            case UpdateNext::kDetail: n = update_detail(a); break;
            case UpdateNext::kMenuStep: n = update_menu_step(a); break;
            case UpdateNext::kMenuHandling: n = update_menu_handling(a); break;
            case UpdateNext::kDetailEnd:
                refresh_display();
                n = UpdateNext::kStart;
                break;
            case UpdateNext::kInternal: {
                static const int number = 700, zero = 0, ends = 0;
                msgver("D3TUPD", "INTERNAL PROBLEM;", &zero, &number, 6, 17);
                detfen(&ends);
                free_stacks(a);
                free_update_list(a);
                return 0;
            }
            case UpdateNext::kFetched:
            case UpdateNext::kManage: return 0;
            case UpdateNext::kOther: return 1;
        }
    }
}

}  // extern "C"
