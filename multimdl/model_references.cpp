// Model references: the zone object made from a reference, a model written through its reference
// (its written place becoming its origin unless the write is a copy), a model's memory allocated
// and a model made addressable; and the product-data descriptors removed after a write.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>
#include <cstring>

#include "host/globals/globals.h"
#include "host/mmsession/models.h"
#include "host/mmsession/objects.h"
#include "host/mmsession/references.h"
#include "host/model/axis_systems.h"
#include "host/model/routines.h"
#include "host/strings/strings.h"
#include "multimdl/bindings.h"
#include "multimdl/graph.h"
#include "multimdl/multimdl.h"

namespace {

const int kKeyModelReferences = mmdl::kAppKey;
// MREFCRE writes both records with four integers. MREFEXT later replaces the first two of record
// 1; MREFWRI puts a new code second in record 2 and carries over its third.
constexpr int kAllocationRecord = 1, kReferenceRecord = 2;
// Items that hold a reference's description on the zone object: 20 the origin, 25 a write until it
// becomes the origin, 3 a copy, which leaves the origin alone.
constexpr int kOriginItem = 20, kWrittenItem = 25, kCopyItem = 3;
constexpr int kNotLoadedModelReferences = 6301;
constexpr int kWarning = 669;
constexpr int kWriteMarks = 93, kAllocating = 31;
constexpr int kNameLen = 80;

void soft_error(int v) { host::gmacer().set_int_at(host::gm::kSoftError, v); }

// Reads four integers of a record of the zone object; 280 with 1 (soft-error word 1) when absent.
bool read_four(int zone, int record, std::array<int, 4>* values, int* ier) {
    // Room for whatever else the record holds: only its first four integers are read.
    std::array<int, 64> ints{};
    std::array<float, 64> reals{};
    std::array<double, 64> doubles{};
    std::array<char, 64 * 8> text{};
    int exists = 0, ni = 64, nr = 64, nd = 64, nt = 64;
    // The counts go in as room and come back as what the record holds, which is why ni can be
    // tested against 4 below. The last argument is the length of the text buffer.
    if (gmdrdv(&kKeyModelReferences, &zone, &record, &exists, &ni, ints.data(), &nr, reals.data(), &nd, doubles.data(), &nt,
               text.data(), ier, text.size()))
        return true;
    std::copy(ints.begin(), ints.begin() + 4, values->begin());
    if (!exists || ni < 4) {
        soft_error(1);
        *ier = mmdl::error(mmdl::kInconsistent, {1});
        return true;
    }
    return false;
}

// Session variable 93's bit 1: the host's controlled writing path marks a write with it.
void clear_write_mark() { mmdl::set_variable(kWriteMarks, mmdl::variable(kWriteMarks) & ~1); }
bool write_marked() { return (mmdl::variable(kWriteMarks) & 1) != 0; }

void banner(std::size_t stars, std::string_view text) {
    const std::string line(stars, '*');
    std::printf("%s\n%.*s\n%s\n", line.c_str(), static_cast<int>(text.size()), text.data(), line.c_str());
    std::fflush(stdout);
}

struct Address {
    int zone = 0, number = 0, current = 0, loaded = 0;
};

// Makes a model addressable from its zone object (0: the model of number) and current; loads a
// zone object's model that has no memory yet (loaded 1 then).
bool address(int zone, int number, Address* a, int* ier) {
    a->zone = zone;
    a->number = number;
    if (zone != 0) {
        int found = 0;
        if (mdlaqry(&zone, &found, &a->current, ier)) return true;
        // Type -1 is taken as a model without memory: mrefgen loads it, and mdlinf is asked again
        // for the loaded model's number. mrefgen may report no error and still not have loaded it,
        // which becomes error 6301.
        if (found < 1) {
            int type = 0, overlays = 0, rank = 0;
            if (mdlinf(&zone, &type, &a->number, &overlays, &rank, ier)) return true;
            if (type == -1) {
                if (mrefgen(&zone, &a->loaded, ier)) return true;
                if (a->loaded != 1) return (*ier = mmdl::error(kNotLoadedModelReferences, {})), true;
                if (mdlinf(&zone, &type, &a->number, &overlays, &rank, ier)) return true;
            }
            a->current = a->number;
        }
        if (mdlswa(&a->current)) return (*ier = mmdl::error(host::mmsession::err::kNoHostModel, {a->current})), true;
        giunum(&a->number);
        return false;
    }
    // With zone 0 the way is reversed: the model of number is made current and its zone object
    // found from it. loaded stays 0, so the caller will not deallocate it.
    int type = 0;
    if (mmdl::work_model(ier) || giuchg(&a->number, ier)) return true;
    mdlcur(&a->current, &type, ier);
    return mdlmem(&a->current, &a->zone, ier) != 0;
}

// A descriptor area, ended when the routine is done with it.
struct Area {
    std::int64_t handle = 0;
    bool open = false;
    // There is no destructor, so each way out has to call end. begin returns true on failure, to
    // fit the chained conditions; end does nothing without an open area and clears open even after
    // an error, so a handle is not ended twice.
    bool begin(int* ier) { return !(open = mdabeg(&handle, ier) == 0); }
    void end(int* ier) {
        if (open) mdaend(&handle, ier);
        open = false;
    }
};

}  // namespace

extern "C" {

// Makes the model addressable, takes its kept axis off, stores the target's description on the
// zone object, writes, and unless it is a copy turns the target into the origin. Axis and memory
// are given back at the end or in failed(), whose helpers do nothing the second time. The trailing
// lengths belong to method_arg and reference.
int mrefwri(const int* zone_arg, const int* number_arg, const char* method_arg, const int* ref_len,
            const char* reference, const int* option, int* ier, std::size_t method_len, std::size_t ref_size) {
    mmdl::Frame f("MREFWRI", ier, host::Bracket::kNoName);
    const mmdl::Trace t("MREFWRI");
    t.line("ECRITURE DU MODELE=", *zone_arg);
    bool allocated = false, acquired = false;
    host::Fixed<4> method(std::string_view(method_arg, std::min<std::size_t>(method_len, 4)));
    bool copy = false;
    // FILX and USEX are FILE and USER with copy set: the model is written, but its origin and
    // reference record stay as they were and no AFT_WRIT event is posted.
    if (method.text() == "FILX" || method.text() == "USEX") {
        method = host::Fixed<4>(method.text() == "FILX" ? "FILE" : "USER");
        copy = true;
    } else if (method.text() == "DBMX") {
        method = host::Fixed<4>("DBMS");
    }
    clear_write_mark();

    Area area;
    Address a;
    int code = 0;
    static const char kRoutine[] = "MREFWRI ";
    // Undoes whichever step was needed to reach the model: the giuace bracket or the loading done
    // by address. The two exclude each other, as giuace is used only for a model that was not
    // loaded here.
    const auto release = [&](int* own) {
        if (acquired) {
            static const int back = 1, done = 2;
            mdlswa(&a.current);
            giuace(&back, kRoutine, own, 8);
            acquired = false;
            giuace(&done, kRoutine, own, 8);
        } else if (allocated) {
            allocated = false;
            mdldal(&a.zone, own);
        }
    };
    // A kept axis is taken off the model while it is written, and put back afterwards.
    int valid = 0, axis_kept = 0, was_current = 0, fixed = 0, current_axis = 0;
    std::array<double, mmdl::kPlacementDoubles> axis{};
    const auto put_axis_back = [&](int* e) {
        if (!valid || !axis_kept) return false;
        // Cleared before the work, so that failed() does not try again when putting the axis back
        // is what failed.
        valid = 0;
        if (mmdl::work_model(e) || giuchg(&a.number, e) || mdlsxa(&a.number, mmdl::kIdentity, axis.data(), &fixed, e))
            return true;
        static const int relative = 1;
        return !was_current && (giccax(&a.number, &current_axis, e) || gicaxm(&a.number, &relative, e));
    };
    const auto failed = [&]() {
        int own = 0;
        // The clean-up reports into own, so ier keeps the error that led here. The axis goes back
        // before release, which may deallocate the model.
        area.end(&own);
        put_axis_back(&own);
        release(&own);
        if (*ier == 0) {
            banner(34, "**  NULL ERROR WITH LABEL RETURN  ");
            static const int code669 = kWarning, severity = 2;
            errmsg(&code669, &severity);
        }
        t.line("ECRITURE KO -  IER=" + std::to_string(*ier) + " IERSFT=" +
               std::to_string(host::gmacer().int_at(host::gm::kSoftError)));
        return f.fail();
    };

    if (area.begin(ier) || address(*zone_arg, *number_arg, &a, ier)) return failed();
    allocated = a.loaded == 1;
    if (method.text() == "DBMS" && mmdl::gdwpm2.bindable()) {
        static const int roll = 7;
        int flags[4] = {};
        char coid[8], compid[8];
        if (mmdl::gdidba("        ", &roll, ier, 8) || mmdl::gdwpm2(&a.number, flags, coid, compid, ier, 8, 8))
            return failed();
    }
    if (copy && !allocated) {
        // Set before the call, so that a failed start is still followed by the closing calls in
        // release.
        acquired = true;
        static const int start = 0;
        if (giuace(&start, kRoutine, ier, 8)) return failed();
    }
    if (*zone_arg != 0) {
        static const int kept_axis = 2;
        if (mmdl::work_model(ier) || giuchg(&a.number, ier) ||
            mdlaxs(&a.number, &kept_axis, &valid, axis.data(), &fixed, ier))
            return failed();
        if (valid && mdlaxn(&a.number, &axis_kept, &was_current, ier)) return failed();
        // When the kept axis is not the current one, the current one is noted here, and
        // put_axis_back makes it current again after restoring the kept axis.
        if (valid && !was_current && gircsa(&a.number, &current_axis, ier)) return failed();
    }

    host::Fixed<kNameLen> name;
    if (mmdl::meta_model(ier) ||
        mrefmda(method.data(), ref_len, reference, &area.handle, name.data(), &code, ier, method.size(), ref_size,
                name.size()))
        return failed();
    const int item = copy ? kCopyItem : kWrittenItem;
    // mdlwri gets only the item number, so the description must be stored under it before the
    // write.
    if (mdmdef(&a.zone, &item, &area.handle, ier) || mdlwri(&a.current, &a.zone, &item, option, ier)) return failed();
    area.end(ier);
    if (*ier != 0) return failed();

    if (!copy) {
        // The written place becomes the origin; the version descriptions go.
        if (area.begin(ier) || mdmlec(&a.zone, &kWrittenItem, &area.handle, ier) ||
            mdmdef(&a.zone, &kOriginItem, &area.handle, ier) || mdmsup(&a.zone, &kWrittenItem, ier))
            return failed();
        static const int first = 5;
        int version = 0;
        if (mdmsca(&a.zone, &first, &version, ier)) return failed();
        // Removes the items found from 5 up to the origin: with 7, 12 and 20 present, 7 and 12 go
        // and the loop stops at 20, the origin just stored. A 0 means that no item is left.
        while (version > 0 && version < kOriginItem) {
            int next = 0;
            if (mdmsup(&a.zone, &version, ier) || mdmsca(&a.zone, &version, &next, ier)) return failed();
            version = next;
        }
        std::array<int, 4> ref{};
        if (mmdl::open_application(ier) || read_four(a.zone, kReferenceRecord, &ref, ier)) return failed();
        // Only the third integer survives from the old record; the second becomes the code mrefmda
        // gave for the new place.
        const int rewritten[4] = {1, code, ref[2], 1};
        if (mmdl::write_integers(a.zone, kReferenceRecord, rewritten, 4, ier) || mrefren(&a.zone, ier))
            return failed();
        if (method.text() != "KWIL") {
            static const int none = 0;
            int overlay = 0, active = 0, host_model = 0, own = 0;
            mdlmdl(&a.number, &none, &overlay, &active, &host_model, &own);
            int cleaned = 0;
            // The model has been written by now, so a failed descriptor clean-up is only traced
            // and does not fail the call.
            gizdeno(&active, &cleaned);
            if (cleaned != 0)
                t.line("DELETE DESCRO KWILDA SUR ACTIF=" + std::to_string(active) + " => IER=" +
                       std::to_string(cleaned));
        }
    }
    if (put_axis_back(ier)) return failed();
    if (!copy && popevt("AFT_WRIT", &a.zone, &a.number, ier, 8)) return failed();
    release(ier);
    if (*ier != 0) return failed();
    area.end(ier);
    if (*ier != 0) return failed();
    // A missing mark is reported but changes nothing: the model is written and the call succeeds.
    if (!write_marked()) {
        banner(49, "**  UNCONTROLLED METHOD ACCESS OF MODEL WRITING  ");
        static const int code669 = kWarning, severity = 3;
        errmsg(&code669, &severity);
    }
    t.line("ECRITURE OK DU MODELE=", a.zone);
    return f.ok();
}

// The record is read before mdlmal, so a zone object without one is refused before memory is
// allocated, and rewritten only after mdlmal has succeeded. Variable 31 is 0 during the allocation
// and gets its old value back on success and failure alike.
int mrefext(const int* zone, const int* first, const int* second, int* ier) {
    mmdl::Frame f("MREFEXT", ier, host::Bracket::kNoName | host::Bracket::kKeepParams);
    const int kept = mmdl::variable(kAllocating);
    Area area;
    const auto failed = [&]() {
        int own = 0;
        area.end(&own);
        mmdl::set_variable(kAllocating, kept);
        return f.fail();
    };
    std::array<int, 4> record{};
    if (area.begin(ier) || mmdl::meta_model(ier) || mmdl::open_application(ier) ||
        read_four(*zone, kAllocationRecord, &record, ier))
        return failed();
    mmdl::set_variable(kAllocating, 0);
    if (mdlmal(first, second, &area.handle, zone, ier)) return failed();
    record[0] = *first;
    record[1] = *second;
    if (mmdl::write_integers(*zone, kAllocationRecord, record.data(), 4, ier)) return failed();
    area.end(ier);
    mmdl::set_variable(kAllocating, kept);
    if (*ier != 0) return f.fail();
    return f.ok();
}

// A zone object comes from one of three places: the reference holds it (JOBJ), one that exists for
// the reference is reused, or a new one is made, given its records and, with buffer nonzero,
// loaded. zone must stay 0 until a new one is made, because failed() erases the object it holds.
int mrefcre(const char* method_arg, const int* ref_len, const char* reference, const int* reuse,
            const int* memory, const int* buffer, int* zone, int* ier, std::size_t method_len, std::size_t ref_size) {
    mmdl::Frame f("MREFCRE", ier, host::Bracket::kNoName);
    *zone = 0;
    Area area;
    int loaded = 0;
    const auto failed = [&]() {
        // The zone object goes, with a model loaded for it; the error that stands is the one that
        // made it go.
        const int code = *ier;
        // The clean-up calls may overwrite the host's error context, so it is copied out first and
        // put back afterwards. The model is deallocated before its zone object is erased, as
        // mdldal is given that object.
        const auto context = host::gmacer().bytes();
        const std::vector<unsigned char> saved(context.begin(), context.end());
        int own = 0;
        if (*zone != 0 && loaded == 1) mdldal(zone, &own);
        if (*zone != 0) gieras(&kKeyModelReferences, zone, &own);
        *zone = 0;
        std::copy(saved.begin(), saved.end(), context.begin());
        *ier = code;
        area.end(&own);
        return f.fail();
    };
    const std::string_view method(method_arg, std::min<std::size_t>(method_len, 4));
    if (mmdl::meta_model(ier) || area.begin(ier) || mmdl::open_application(ier)) return failed();
    if (*ref_len == 4 && method == "JOBJ" && ref_size >= 4) {
        int held = 0;
        std::memcpy(&held, reference, 4);
        *zone = held;
        area.end(ier);
        // f.fail() and not failed(): this zone object existed before the call and must not be
        // erased. The reuse exit below does the same.
        return *ier ? f.fail() : f.ok();
    }
    host::Fixed<kNameLen> name;
    int code = 0, found = 0;
    host::Fixed<4> type;
    if (mrefmda(method_arg, ref_len, reference, &area.handle, name.data(), &code, ier, method_len, ref_size,
                name.size()) ||
        mdaval(&area.handle, "TYPE", type.data(), &found, ier, 4, type.size()))
        return failed();
    if (*reuse != 0) {
        int existing = 0;
        static const int none = 0;
        if (mrefqry(&area.handle, &none, &existing, &found, ier)) return failed();
        if (found) {
            int shown = 0, model = 0;
            if (mdlaqry(&existing, &shown, &model, ier)) return failed();
            // Only a zone object whose model is already loaded is reused; otherwise the code goes
            // on and makes a new one.
            if (shown == 1) {
                static const int one = 1;
                if (mdlswa(&model)) return (*ier = mmdl::error(host::mmsession::err::kNoHostModel, {model})), failed();
                if (mmdl::session_step(ldmbeg(&one), "LDMBEG", ier)) return failed();
                *zone = existing;
                area.end(ier);
                return *ier ? f.fail() : f.ok();
            }
        }
    }
    static const int structure = 1;
    int made = 0;
    if (gmaczn(&kKeyModelReferences, &structure, &made, ier)) return failed();
    *zone = made;
    if (mdmdef(zone, &kOriginItem, &area.handle, ier)) return failed();
    const int mode = memory[0];
    static int held[2] = {0, 0};  // what an unknown memory mode still gives
    // Mode 1 gives 1, 1, 2, 2. The other modes keep 2 and 1 at the end: mode 0 puts the numbers
    // from ldmxini in front, mode 2 those behind the mode, so memory then needs three entries. An
    // unknown mode repeats the first two of the last call that came this far, at first 0 and 0.
    int allocation[4] = {held[0], held[1], 2, 1};
    if (mode == 1) {
        allocation[0] = allocation[1] = 1;
        allocation[2] = allocation[3] = 2;
    } else if (mode == 0) {
        int a = 0, b = 0;
        if (ldmxini(&allocation[0], &allocation[1], &a, &b, ier)) return failed();
    } else if (mode == 2) {
        allocation[0] = memory[1];
        allocation[1] = memory[2];
    }
    held[0] = allocation[0];
    held[1] = allocation[1];
    const int reference_record[4] = {1, code, mode == 1 ? 2 : 1, 1};
    if (mmdl::write_integers(*zone, kAllocationRecord, allocation, 4, ier) ||
        mmdl::write_integers(*zone, kReferenceRecord, reference_record, 4, ier))
        return failed();
    if (*buffer != 0) {
        if (mrefgen(zone, &loaded, ier)) return failed();
        if (loaded != 1) return *ier == 0 ? (*ier = mmdl::error(kNotLoadedModelReferences, {}), failed()) : failed();
        if (type.text() == "DBMS") {
            host::Fixed<kNameLen> nick;
            // A new area is begun to read the origin back after loading. Its NICK, when there is
            // one, replaces the name from mrefmda.
            area.end(ier);
            if (*ier || area.begin(ier) || mdmlec(zone, &kOriginItem, &area.handle, ier) ||
                mdaval(&area.handle, "NICK", nick.data(), &found, ier, 4, nick.size()))
                return failed();
            if (found) name = nick;
        }
    }
    // The zone object is named after the reference without its blanks; a refused name is no failure.
    host::Fixed<kNameLen> compact;
    int len = kNameLen, out_len = 0, own = 0;
    static const int squeeze = 2, whole = kNameLen;
    crksup(&squeeze, name.data(), &whole, compact.data(), &len, &own, name.size(), compact.size());
    host::Fixed<kNameLen> result;
    mdlname(zone, zone, &len, compact.data(), &out_len, result.data(), &own, compact.size(), result.size());
    area.end(ier);
    return *ier ? failed() : f.ok();
}

int mrefadr(const int* number, const int* zone, int* zone_out, int* number_out, int* current, int* loaded,
            int* ier) {
    Address a;
    *ier = 0;
    // The results are written even after a failure and then show how far address came. loaded 1
    // tells the caller that this call loaded the model.
    const bool failed = address(*zone, *number, &a, ier);
    *zone_out = a.zone;
    *number_out = a.number;
    *current = a.current;
    *loaded = a.loaded;
    return failed ? 1 : 0;
}

int gizdeno(const int* element, int* ier) {
    mmdl::Frame f("GIZDENO", ier);
    const mmdl::Trace t("GIZDENO");
    static const int kinds = 0;
    int graphic = 0;
    if (ldmdeb(&kinds, ier) == 0 && giucnz(element, &graphic, ier) == 0) {
        int index = 0, size = 0;
        if (adres1(&graphic, &kProductDescriptors, &index, &size) == 1) return f.fail();
        t.line("GIZDENO : MDL " + std::to_string(*element) + " PORTE DES DESCRO KWILDA => NETTOYAGE ... ");
        static constexpr int kTypes[] = {173, 174, 186, 187, 199, 273, 274, 275};
        for (const int type : kTypes)
            if (gizddeo(element, &type, ier)) break;
    }
    // Descriptor removal is best effort: the routine gives 0 with the failing call's ier.
    const int code = *ier == 1726 ? 0 : *ier;
    f.ok();
    *ier = code;
    return 0;
}

}  // extern "C"
