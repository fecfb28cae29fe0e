/*
 * Reduces one kind's stages to mean win rates, their mean gap and that gap's standard error; no
 * stages leaves all at zero.
 */
#include "testkit/EvenHandedness.h"

#include <cmath>

KindVerdict judgeKind(GoalKind kind, const std::vector<StageRates>& rates) {
    KindVerdict v;
    v.kind = kind;
    v.stages = static_cast<int>(rates.size());
    if (rates.empty()) return v;
    const double n = static_cast<double>(rates.size());
    for (const StageRates& r : rates) {
        v.greedy += r.greedy / n;
        v.first += r.first / n;
        const double gap = r.greedy - r.first;
        v.behind += gap < -KindVerdict::kClearGap;
        v.ahead += gap > KindVerdict::kClearGap;
    }
    v.gap = v.greedy - v.first;
    if (rates.size() > 1) {
        double spread = 0;
        for (const StageRates& r : rates) spread += std::pow(r.greedy - r.first - v.gap, 2);
        // Gaps 0.1 and 0.3 give spread 0.02 and error 0.1; one stage keeps 0, as n - 1 would
        // divide by zero.
        v.gapError = std::sqrt(spread / (n - 1) / n);
    }
    return v;
}
