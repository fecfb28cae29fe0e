#pragma once
// The effect time line of one clearing pass, as data: steps played one after
// another, each starting all of its entries at once. The presentation plays
// it (and calls back when the last step has handed on); tests read it.

#include <functional>
#include <string>
#include <vector>

struct EffectEntry {
    enum class Kind {
        Combo,        // combo animation at `cell`, timeline `timeline`
        Flash,        // pooled flash at `cell`, timeline `timeline`
        Leaf,         // leaf flying from `cell` to `target`
        EggSlide,     // egg sprite of `code` sliding from `cell` to `target`
        EggLineNode,  // egg-line node at `cell`: still frame `still`, step timeline `timeline`
        CountLabel,   // count label showing `value` at (x, y)
        Function,     // `action` runs when the step plays (badges, squash, hatch)
    };
    Kind kind = Kind::Function;
    int cell = 0;
    int target = 0;
    int code = 0;
    int value = 0;
    int z = 0;
    double x = 0, y = 0;
    double delay = 0;
    bool reports = false;  // this entry releases a waiting step
    std::string timeline;
    std::string still;
    std::string what;      // short name of a function entry ("badge", "squash", "hatch", "showEgg")
    std::function<void()> action;
};

struct EffectStep {
    bool waiting = false;  // hands on only when its reporting entry reports
    std::vector<EffectEntry> entries;
};

struct EffectTimeLine {
    std::vector<EffectStep> steps;
    bool empty() const { return steps.empty(); }
    void clear() { steps.clear(); }
    EffectStep& advancing() { steps.push_back({false, {}}); return steps.back(); }
    EffectStep& waitingStep() { steps.push_back({true, {}}); return steps.back(); }
};
