// Along which of two lists of faces a curve runs: samples of the curve near enough to a face, and
// landing inside it, four times over make a hit; the nearer list wins when both are hit.
#include <array>
#include <cmath>
#include <vector>

#include "host/kernel/curve_forms.h"
#include "host/kernel/curve_measures.h"
#include "host/kernel/curve_walks.h"
#include "host/kernel/patch_surfaces.h"
#include "host/model/axis_systems.h"
#include "hulgmt/conventions.h"
#include "hulgmt/hulgmt.h"

namespace {

// Samples the curve once and measures the same points against the faces of both lists, so the two
// results can be compared. sh2adf first replaces a composite curve by a temporary one,
// alongside_samples turns arc lengths into span and parameter, and list_hit counts the samples
// that keep a steady distance and land inside a face. The tolerances must be read first, as
// list_hit takes its limits from them.
constexpr int kAlongsideSamples = 50, kHitRun = 4, kNoDistance = 4803;
constexpr double kSpanEndReach = 1e-12;

using SamplePoint = std::array<double, 3>;

struct SpanRange {
    double low = 0, high = 0;
};

// The points at arc lengths k L / 51, k = 1 .. 50.
bool alongside_samples(int curve, std::vector<SamplePoint>& out, int* ier) {
    int first = 0, last = 0;
    double length = 0;
    if (ysrlim(&curve, &first, &last, ier) || ysismp(&curve, &length, ier)) return true;
    std::vector<SpanRange> spans(static_cast<std::size_t>(last - first + 1));
    for (int s = first; s <= last; ++s) {
        SpanRange& r = spans[static_cast<std::size_t>(s - first)];
        if (yprlim(&curve, &s, &r.low, &r.high, ier)) return true;
    }
    const int one = 1, order = 1;
    for (int k = 1; k <= kAlongsideSamples; ++k) {
        // Dividing by 51 leaves out both ends of the curve: a length of 102 gives 2, 4 and so on
        // up to 100.
        const double a = k * length / (kAlongsideSamples + 1);
        int span = first;
        double parameter = 0;
        if (first == last) {
            if (wssdar(&curve, &first, &spans[0].low, &a, &parameter, ier)) return true;
        } else {
            double sum = 0;
            // The end of the last span is the fallback when rounding leaves the summed pieces just
            // short of a.
            span = last;
            parameter = spans.back().high;
            for (int s = first; s <= last; ++s) {
                const SpanRange& r = spans[static_cast<std::size_t>(s - first)];
                double piece = 0;
                if (wsisar(&curve, &s, &r.low, &r.high, &piece, ier)) return true;
                // A length that falls on a span's end takes that span's own high limit, rather
                // than a near-zero rest in the next span.
                if (std::abs(sum + piece - a) <= kSpanEndReach) {
                    span = s;
                    parameter = r.high;
                    break;
                }
                if (sum + piece > a) {
                    // With pieces of 10 and 20 and a = 15, the first span is passed, sum is 10,
                    // and the rest of 5 is measured from the second span's low limit.
                    const double rest = a - sum;
                    span = s;
                    if (wssdar(&curve, &s, &r.low, &rest, &parameter, ier)) return true;
                    break;
                }
                sum += piece;
            }
        }
        SamplePoint p{};
        if (ypreva(&curve, &span, &one, &parameter, &order, p.data(), ier)) return true;
        out.push_back(p);
    }
    return false;
}

// Whether the samples run along a face of the list; nearest keeps the least admitted distance.
bool list_hit(const std::vector<SamplePoint>& samples, double distance, const hulgmt::Tolerances& t,
              int count, const int* list, double& nearest, int& hit, int* ier) {
    nearest = t.infinite;
    for (int i = 0; i < count; ++i) {
        const int entry = list[i];
        // The distance is measured to the element behind the entry, while the inside test below
        // takes the entry itself.
        int reference = 0, elem = 0;
        if (recfon(&entry, &reference, ier) || giurec(&reference, &elem, ier)) return true;
        double previous = t.infinite;
        int run = 0;
        for (const SamplePoint& p : samples) {
            double d = 0;
            int indices[2] = {};
            double parameters[2] = {};
            if (wsddow(p.data(), &elem, &d, indices, parameters, ier)) {
                // This code counts as an answer, not a failure: ier is cleared so that it does not
                // reach the caller, and the infinite tolerance stands in, also as previous for the
                // next sample.
                if (*ier != kNoDistance) return true;
                *ier = 0;
                d = t.infinite;
            }
            // Being near is not enough: the distance must also differ from the previous sample's
            // by less than the curve tolerance.
            if (d < distance && std::abs(d - previous) < t.curve) {
                int outside = 0;
                if (pptfac(&indices[0], &indices[1], &parameters[0], &parameters[1], &entry,
                           &outside, ier))
                    return true;
                // Only a landing outside resets the run, and only while it is below 4; a sample
                // that fails the distance test leaves it as it stands.
                if (outside <= 0) {
                    ++run;
                    if (d < nearest) nearest = d;
                } else if (run < kHitRun) {
                    run = 0;
                }
            }
            previous = d;
        }
        if (run >= kHitRun) hit = 1;
    }
    return false;
}

}  // namespace

extern "C" {

int sh2adf(const int* model, const int* curve, const double* distance, const int* firstcount,
           const int* firstlist, const int* secondcount, const int* secondlist, int* firsthit,
           int* secondhit, int* ier) {
    *ier = 0;
    *firsthit = *secondhit = 0;
    hulgmt::Tolerances t;
    hulgmt::WorkCurve work(*model);
    std::vector<SamplePoint> samples;
    double first_nearest = 0, second_nearest = 0;
    bool failed =
        hulgmt::read_tolerances(*model, t, ier) ||
        work.make(*curve, hulgmt::WorkCurve::kComposite, ier) ||
        alongside_samples(work.get(), samples, ier) ||
        list_hit(samples, *distance, t, *firstcount, firstlist, first_nearest, *firsthit, ier) ||
        list_hit(samples, *distance, t, *secondcount, secondlist, second_nearest, *secondhit, ier);
    // The erase has its own scratch code, so ier still holds the first failure for the trace.
    work.erase();
    if (failed) {
        hulgmt::trace_failure(">>>   sh2adf sort en erreur :", *ier);
        return 1;
    }
    // Equal distances go to the second list: 0.2 against 0.2 clears firsthit.
    if (*firsthit == 1 && *secondhit == 1) {
        if (first_nearest < second_nearest)
            *secondhit = 0;
        else
            *firsthit = 0;
    }
    return 0;
}

}  // extern "C"
