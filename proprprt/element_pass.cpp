// The element pass: each model (or session) of the command file read, its elements selected and
// handed to the report engine; then the report laid out and its lines fetched into the context.
#include <cstring>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/drafting/services.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/mmsession/models.h"
#include "host/mmsession/references.h"
#include "host/model/axis_systems.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/report/report.h"
#include "host/strings/strings.h"
#include "proprprt/areas.h"
#include "proprprt/proprprt.h"

namespace proprprt {
namespace {

// The command file keeps 72 characters of selection, but the pass copies and searches the first
// 70, so the last two have no effect here.
constexpr std::size_t kSelectionLen = 70;
constexpr int kObjectType = 40;

// Takes a word of the object layer out of the selection text when the selection refuses it alone.
bool drop_object_word(char* text, std::string_view word, int* result, int* ier) {
    const int len = static_cast<int>(kSelectionLen), wlen = static_cast<int>(word.size()), one = 1;
    char before[kSelectionLen], after[kSelectionLen];
    int blen = 0, alen = 0, found = 0;
    if (gumkst(text, &len, word.data(), &wlen, &one, before, &blen, after, &alen, &found, ier, kSelectionLen,
               word.size(), kSelectionLen, kSelectionLen))
        return false;
    // gumkst cuts the text around the word. A text without the word is left as it was, and that
    // counts as success.
    if (!found) return true;
    const int zero = 0;
    char alone[kSelectionLen];
    host::copy_out(word, alone, kSelectionLen);
    // The trial with the word alone decides: any result but kObjectWord leaves the text unchanged,
    // so the full selection still sees the word. When this call fails, the caller reads the result
    // to choose its error number.
    if (giumsl(alone, &wlen, &zero, &one, result, ier, kSelectionLen)) return false;
    if (*result != host::report::kObjectWord) return true;
    // Taking the word out must not leave two plus signs side by side. With before "A+" and after
    // "+B", the plus that ends before is dropped and the text becomes "A+B". An after part of one
    // character is left out.
    std::string t(before, std::size_t(blen));
    if (!t.empty() && t.back() == '+') t.pop_back();
    if (alen >= 2) t.append(after, std::size_t(alen));
    host::copy_out(t, text, kSelectionLen);
    return true;
}

// The object layer of the first model works with the user's setups.
bool prepare_object_layer(int model, int* ier) {
    if (gj0wce(&model, ier)) return false;
    char blank[8];
    host::pad(blank, sizeof blank);
    int work = 0;
    const bool ok = [&] {
        if (gj0slc(&model, "USER", blank, &work, blank, ier, 4, 8, 8) || gj0psv(&work, ier)) return false;
        int count = 0, address = 0;
        if (egpilc(&work, &count, &address, ier)) return false;
        // With a count of zero the address is not converted; the blank name is passed in its
        // place.
        const char* names = count ? host::ptr_as<const char>(static_cast<host::A32>(address)) : blank;
        return gj0wmv(&model, "ADD     ", &count, names, ier, 8, 8) == host::kOk;
    }();
    // The work handle is ended whether or not the setups were added. After success an error of
    // gusend fails the call; after a failure it goes to e, so that *ier keeps the first error.
    // create_project_attributes drops its table by the same rule.
    int e = 0;
    if (work && gusend(&work, ok ? ier : &e) && ok) return false;
    return ok;
}

// Creates the project attributes of the current model for the engine when it belongs to a
// project structure; a model outside one has none.
bool create_project_attributes(int* model, int* ier) {
    if (!stproj()) return true;
    // The sum is a position counted from 1, hence the minus one. It is compared with the size of
    // the array before anything is read there.
    const std::size_t at = std::size_t(host::model::decale(2)) + host::model::ges::kProject - 1;
    const auto ges = host::model::toler();
    if (at >= ges.size()) {
        host::fail(ier, host::post_error(host::model::err::kBadValue, {"ges"}));
        return false;
    }
    const int entity = static_cast<int>(host::model::get_int(ges[at]));
    giunum(model);
    int record = 0, project = 0;
    if (giurec(&entity, &record, ier)) return false;
    // An entity without a record, like a record without a project below, is a normal case: nothing
    // is created and the pass goes on.
    if (record == 0) return true;
    if (prjrec(model, &record, &project, ier)) return false;
    if (project == 0) return true;
    int code = 0, table = 0;
    if (giucnz(&record, &code, ier)) return false;
    const bool ok = atcint(&table, ier) == host::kOk && atccre(model, &code, &project, &table, ier) == host::kOk;
    int e = 0;
    if (table && detes(&table, ok ? ier : &e) && ok) return false;
    return ok;
}

// The handles of three lists filled in step, one entry in each per element. Zero means not open,
// and end() puts the handles back to zero, so it can be called again: crpaec ends the lists before
// the sort, and a later failure ends them once more without harm.
struct PassLists {
    int words = 0, refs = 0, ints = 0;
    void end() {
        int e = 0;
        for (int* h : {&words, &refs, &ints})
            if (*h) gusend(h, &e), *h = 0;
    }
};

}  // namespace
}  // namespace proprprt

// Each source is read, selected and handed to the engine in turn; sorting and layout follow once
// for the whole report. On success *np is the number of lines and the context holds the handle of
// the line table, which the caller must free; on failure *np stays 0.
extern "C" int crpaec(unsigned char* context, int* np, int* ier) {
    using namespace proprprt;
    namespace rp = host::report;
    *ier = 0;
    *np = 0;
    // Results are gathered in a copy and written back by one memcpy near the end, so a failed pass
    // leaves the counts in the caller's record as they were.
    std::vector<unsigned char> copy(context, context + rp::kContextSize);
    unsigned char* c = copy.data();
    rp::set_i32(c, rp::ctx::kElements, 0);
    rp::set_i32(c, rp::ctx::kMaxLevel, 0);
    rp::set_i32(c, rp::ctx::kWidth, 0);
    const Crpstd& s = crpstd();
    const char* report = s.reporter;
    PassLists lists;
    int lines = 0, values = 0, line_table = 0;
    bool model_read = false;
    // Code 0 keeps the number a host routine left in *ier; any other code replaces it. gueror
    // receives a copy and the clean-up reports into e, so the caller gets the number of the
    // failure itself.
    const auto failed = [&](int code) {
        if (code) *ier = code;
        int shown = *ier;
        gueror(&shown);
        lists.end();
        int e = 0;
        if (lines) gusend(&lines, &e);
        if (values) gusend(&values, &e);
        if (line_table) detes(&line_table, &e);
        // A model read for the pass is not left behind in its slot.
        const int slot = 1;
        if (model_read) gimdel(&slot, &e);
        const int one = 1, two = 2;
        gx2ddl(&one, report, &e, 16);
        gx2ddl(&two, report, &e, 16);
        return host::kFailed;
    };
    const int s8 = 8, s80 = 80, s4 = 4;
    if (gusini(&s8, &lists.words, ier) || gusini(&s80, &lists.refs, ier) || gusini(&s4, &lists.ints, ier))
        return failed(0);
    // One counted model is enough for the sessions to be passed over.
    const bool models = s.model_count > 0;
    const int sources = models ? s.model_count : s.session_count;
    int processed = 0;
    for (int i = 1; i <= sources; ++i) {
        const int slot = 1;
        if (models) {
            const char* name = model_name(i);
            int size1 = 0, size2 = 0;
            if (gimsiz(s.model_library, name, &size1, &size2, ier, 8, kNameEntry)) {
                gilerr(ier);
                return failed(0);
            }
            // Room to work is added to the sizes found, and the second size uses the first after
            // its increase. Sizes 1000 and 2000 become 1500 and (2000 + 100 + 300) * 1.5 = 3600. A
            // fifth of the matching ldmxini value is the floor for each.
            size1 = static_cast<int>(float(size1) * 1.5f);
            size2 = static_cast<int>((float(size2) + 100.0f + float(size1) * 0.2f) * 1.5f);
            int up1 = 0, up2 = 0, up3 = 0, up4 = 0, e = 0;
            ldmxini(&up1, &up2, &up3, &up4, &e);
            size1 = std::max(size1, up1 / 5);
            size2 = std::max(size2, up2 / 5);
            if (gimrea(&slot, s.model_library, name, &size1, &size2, ier, 8, kNameEntry)) {
                gilerr(ier);
                return failed(0);
            }
            model_read = true;
        } else {
            static const int kSessionOptions[4] = {1, 0, 1, 0};
            if (gizrea(kSessionOptions, s.session_library, session_name(i), ier, 8, 60)) {
                gilerr(ier);
                return failed(0);
            }
        }
        int model = 0;
        giunum(&model);
        if (!create_project_attributes(&model, ier)) return failed(0);
        // Done once, for the first source, and after its reading, because the object layer is
        // prepared with the number of a model already in place.
        if (i == 1) {
            if (!prepare_object_layer(model, ier)) return failed(0);
            int lib_ier = 0;
            if (gx2rrp(crpstd().reporter_library, report, &lib_ier, 8, 16)) return failed(lib_ier);
        }
        char text[kSelectionLen];
        // Copied afresh for each source, since drop_object_word may shorten the text.
        std::memcpy(text, s.selection, kSelectionLen);
        int result = 0;
        for (std::string_view w : {"*APRT", "*ASTG"})
            if (!drop_object_word(text, w, &result, ier)) return failed(result == rp::kSelectionRefused ? 301 : 310);
        const int len = static_cast<int>(kSelectionLen), zero = 0, one = 1;
        if (giumsl(text, &len, &zero, &one, &result, ier, kSelectionLen))
            return failed(result == rp::kSelectionRefused ? 301 : 310);
        const char word[8] = {'V', 'E', 'L', 'K', 'A', ' ', ' ', ' '};
        unsigned char ref[80] = {};
        while (repgt1(ier) == 0) {
            int elem = 0;
            if (giurec(&comint[0], &elem, ier)) return failed(0);
            int type = 0, form = 0;
            if (girtps(&model, &elem, &type, &form, ier)) {
                gilerr(ier);
                return failed(0);
            }
            // An element of another type is replaced by the object gj0isf finds for it; when that
            // is 0 the element itself is kept.
            if (type != kObjectType) {
                int work = 0, object = 0;
                if (gj0isf(&model, &elem, &work, &object, ier)) return failed(0);
                if (object != 0) elem = object;
            }
            // The model number and the element fill the first 8 bytes; the other 72 stay zero.
            rp::set_i32(ref, 0, model);
            rp::set_i32(ref, 4, elem);
            int pos = 0;
            const int eight = 8;
            // Entry k of the three lists must describe the same element. If one of the additions
            // fails, the whole pass fails and the lists are dropped.
            if (guspus(&lists.words, word, &pos, ier) || guspus(&lists.refs, ref, &pos, ier) ||
                host::push_handle(lists.ints, eight, ier, &pos))
                return failed(0);
            ++processed;
        }
        *ier = 0;
        // The engine takes the elements while their model is still in its slot. Only then is the
        // model deleted and the lists emptied, so that the next source does not hand over the same
        // entries again.
        if (gx2dae(report, &lists.words, &lists.refs, &lists.ints, ier, 16) || gx2xex(report, report, ier, 16, 16))
            return failed(0);
        if (models) {
            // Cleared before the delete, so that failed() does not delete the slot a second time
            // when gimdel fails.
            model_read = false;
            if (gimdel(&slot, ier)) {
                gilerr(ier);
                return failed(0);
            }
        }
        if (gusemp(&lists.words, ier) || gusemp(&lists.refs, ier) || gusemp(&lists.ints, ier)) return failed(0);
    }
    rp::set_i32(c, rp::ctx::kElements, processed);
    // The test is on the total: a source without selected elements is accepted as long as another
    // one has some.
    if (processed == 0) return failed(302);
    lists.end();
    if (gx2srt(report, report, ier, 16, 16) || gx2xor(report, report, ier, 16, 16) ||
        gx2grp(report, report, ier, 16, 16) || gx2hab(report, report, ier, 16, 16))
        return failed(0);
    const int count = 1, mode = s.given[kPag - 1] ? 1 : 2;
    char field[8];
    host::pad(field, sizeof field);
    if (gx2out(report, report, &count, "PAGEMODE", &mode, field, &lines, &values, ier, 16, 16, 8, 8)) return failed(0);
    int nprop = 0, nbreak = 0;
    if (gx2mrn(report, &nprop, ier, 16) || gx2mrv(report, &nbreak, ier, 16)) return failed(0);
    rp::set_i32(c, rp::ctx::kProperties, nprop);
    rp::set_i32(c, rp::ctx::kBreakEntries, nbreak);
    int size = 0, nlines = 0;
    if (gusinf(&lines, &size, &nlines, ier)) return failed(0);
    rp::set_i32(c, rp::ctx::kLines, nlines);
    const int kind = -static_cast<int>(rp::kLineLen);
    // A handle already in the record is offered to altes again. Only a table made by this call is
    // noted in line_table, so a failure does not free one the record held before.
    int index = 0, handle = rp::get_i32(c, rp::ctx::kLineStatus);
    // The table lies in the caller's record: its offset counts from there.
    if (altes(context, &kind, &nlines, &index, &handle, ier)) return failed(rp::kNoStorage);
    if (rp::get_i32(c, rp::ctx::kLineStatus) == 0) line_table = handle;
    rp::set_i32(c, rp::ctx::kLineTable, index - 1);
    rp::set_i32(c, rp::ctx::kLineStatus, handle);
    int width = 0;
    for (int i = 1; i <= nlines; ++i) {
        char* line = host::table_at<char>(context, index - 1 + i, rp::kLineLen);
        int value = 0;
        if (gusrea(&lines, &i, line, ier) || host::read_handle(values, i, &value, ier)) return failed(0);
        int first = 0, last = 0;
        const int ll = static_cast<int>(rp::kLineLen);
        gumchn(line, &ll, &first, &last, ier, rp::kLineLen);
        // The width of the report is the last used column of its longest line: ends at 40, 72 and
        // 65 give 72.
        width = std::max(width, last);
    }
    rp::set_i32(c, rp::ctx::kWidth, width);
    *np = nlines;
    int e = 0;
    gusend(&lines, &e);
    gusend(&values, &e);
    lines = values = 0;
    // From here the record owns the line table, and end_of_run frees it through kLineStatus.
    std::memcpy(context, c, rp::kContextSize);
    const int one = 1, two = 2;
    gx2ddl(&one, report, &e, 16);
    gx2ddl(&two, report, &e, 16);
    *ier = 0;
    return host::kOk;
}
