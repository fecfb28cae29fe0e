#include "engine/layout_animation_manager.h"

#include <algorithm>
#include <limits>

#include "engine/action.h"
#include "engine/errors.h"
#include "engine/layout_track.h"
#include "engine/log.h"

namespace engine {

KeyframeCallbackName splitKeyframeCallback(std::string_view text) {
    auto colon = text.find(':');
    if (colon == std::string_view::npos) return {0, std::string(text)};
    int type = 0;
    std::string_view digits = text.substr(0, colon);
    bool numeric = !digits.empty();
    for (char c : digits) {
        if (c < '0' || c > '9') numeric = false;
    }
    if (numeric && digits.size() < 6) type = std::stoi(std::string(digits));
    return {type, std::string(text.substr(colon + 1))};
}

namespace {

// An action of a running sequence: tells its manager when it stops. It
// holds the manager only while it runs, as the manager keeps it for the
// sequence's next run.
class ManagedAction : public ActionInterval {
public:
    ManagedAction(LayoutAnimationManager* manager, float duration) : ActionInterval(duration), owner_(manager) {}
    void startWithTarget(Node* t) override {
        manager_ = owner_;
        ActionInterval::startWithTarget(t);
    }
    void stop() override {
        RefPtr<LayoutAnimationManager> keep = std::move(manager_);
        ActionInterval::stop();
        if (keep) keep->actionStopped(this);
    }

protected:
    LayoutAnimationManager* owner_;
    RefPtr<LayoutAnimationManager> manager_;
};

// Drives one node property through its keyframes.
class TrackAction : public ManagedAction {
public:
    TrackAction(LayoutAnimationManager* manager, std::shared_ptr<const TrackPlan> plan)
        : ManagedAction(manager, plan->duration()), plan_(std::move(plan)) {}
    // Most of a move's steps are tracks': this one calls no update through the table.
    void step(float dt) override { TrackAction::update(advance(dt)); }
    void update(float t) override {
        if (target_) plan_->applyAt(*target_, t * duration_);
    }
    bool drives(const TrackPlan& plan) const { return plan_.get() == &plan; }

private:
    std::shared_ptr<const TrackPlan> plan_;
};

// Fires the keyframe call-backs of a sequence at their times and reports its
// end. The sequence lives in its manager, which the runner holds; it is
// found there by its place at each step, as a sequence added since (a
// layer's own, after the file's autoPlay started) may have moved it.
class SequenceRunner : public ManagedAction {
public:
    SequenceRunner(LayoutAnimationManager* manager, std::size_t index)
        : ManagedAction(manager, manager->sequenceAt(index).duration), index_(index) {}
    void startWithTarget(Node* t) override {
        ManagedAction::startWithTarget(t);
        next_ = 0;
        ended_ = false;
        noteNextCallback();
    }
    // Steps every frame of every sequence, most of them with nothing due:
    // those go no further than the test the update would fail.
    void step(float dt) override {
        const float t = advance(dt);
        if (t < 1 && reachedBy(t) < nextCallbackAt_) return;
        reach(t);
    }
    void update(float t) override { reach(t); }

private:
    // Out of line: the step that returns early saves and restores nothing.
    [[gnu::noinline]] void reach(float t) {
        // A call-back may add a sequence: the list is looked at anew after each.
        auto callbacks = [this]() -> const auto& { return manager_->sequenceAt(index_).callbacks; };
        while (target_ && next_ < callbacks().size() && (t >= 1 || callbacks()[next_].time <= reachedBy(t))) {
            manager_->sequenceReached(callbacks()[next_++].text);
        }
        if (manager_) noteNextCallback();
        if (target_ && t >= 1 && !ended_) {
            ended_ = true;
            const std::string name = manager_->sequenceAt(index_).name;  // the end call-back may add a sequence
            manager_->sequenceEnded(name, this);
        }
    }

    // A call-back is due once the sequence's time passes it by this.
    float reachedBy(float t) const { return t * duration_ + 1e-5f; }
    void noteNextCallback() {
        const auto& callbacks = manager_->sequenceAt(index_).callbacks;
        nextCallbackAt_ = next_ < callbacks.size() ? callbacks[next_].time : std::numeric_limits<float>::infinity();
    }

    std::size_t index_;
    std::size_t next_ = 0;
    float nextCallbackAt_ = 0;  // the time of callbacks[next_], infinity past the last
    bool ended_ = false;
};

}  // namespace

void LayoutAnimationManager::setAnimatedPropertySetter(const std::string& property, AnimatedPropertySetter setter) {
    animatedPropertySetters()[property] = std::move(setter);
}

LayoutAnimationManager::~LayoutAnimationManager() = default;

const LayoutAnimationManager::Sequence* LayoutAnimationManager::findSequence(std::string_view name) const {
    for (const auto& s : sequences_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

const LayoutAnimationManager::Sequence* LayoutAnimationManager::findSequence(int id) const {
    for (const auto& s : sequences_) {
        if (s.id == id) return &s;
    }
    return nullptr;
}

void LayoutAnimationManager::addSequence(Sequence s) {
    for (const auto& c : s.callbacks) {
        if (std::find(keyframeCallbackNames_.begin(), keyframeCallbackNames_.end(), c.text) ==
            keyframeCallbackNames_.end()) {
            keyframeCallbackNames_.push_back(c.text);
        }
    }
    sequences_.push_back(std::move(s));
}

void LayoutAnimationManager::setKeyframeCallback(const std::string& text, std::function<void()> callback) {
    keyframeCallbacks_[text] = std::move(callback);
}

void LayoutAnimationManager::setSequenceEndCallback(std::function<void(const std::string&)> callback) {
    endCallback_ = std::move(callback);
}

void LayoutAnimationManager::runAnimationsForSequenceNamed(const std::string& name, float) {
    const Sequence* seq = findSequence(name);
    if (!seq) {
        log("layout: no sequence named '" + name + "' in controller '" + controllerName_ + "'");
        return;
    }
    startSequence(*seq);
}

void LayoutAnimationManager::runAnimationsForSequenceIdTweenDuration(int id, float) {
    const Sequence* seq = findSequence(id);
    if (!seq) {
        log("layout: no sequence with id " + std::to_string(id) + " in controller '" + controllerName_ + "'");
        return;
    }
    startSequence(*seq);
}

void LayoutAnimationManager::stopAnimations() {
    std::vector<RefPtr<Action>> running;
    running.swap(running_);
    for (auto& a : running) {
        if (Node* t = a->getTarget()) t->stopAction(a.get());
    }
    running.clear();
    if (running_.empty()) running_.swap(running);  // keeps the list's room for the next run
    runner_ = nullptr;
    runningName_.clear();
}

LayoutAnimationManager::KeptRun& LayoutAnimationManager::keptRunOf(const Sequence& seq) {
    const auto index = indexOf(seq);
    if (index < kept_.size() && kept_[index].tracks.size() >= seq.tracks.size()) return kept_[index];
    return growKeptRun(seq);
}

LayoutAnimationManager::KeptRun& LayoutAnimationManager::growKeptRun(const Sequence& seq) {
    const auto index = indexOf(seq);
    if (kept_.size() <= index) kept_.resize(sequences_.size());
    KeptRun& run = kept_[index];
    if (run.tracks.size() < seq.tracks.size()) run.tracks.resize(seq.tracks.size());
    return run;
}

namespace {
// An action of an earlier run is run again once nothing else holds it: one
// still held may be inside its own step (a call-back that restarts the
// sequence), and a fresh one takes its place.
RefPtr<Action>& reusable(RefPtr<Action>& kept) {
    if (kept && (kept->getTarget() || kept->getReferenceCount() > 1)) kept = nullptr;
    return kept;
}
}  // namespace

void LayoutAnimationManager::startSequence(const Sequence& seq) {
    RefPtr<LayoutAnimationManager> keep(this);
    stopAnimations();
    runningName_ = seq.name;
    KeptRun& kept = keptRunOf(seq);
    for (std::size_t i = 0; i < seq.tracks.size(); ++i) {
        const auto& track = seq.tracks[i];
        if (!track.node || !track.plan) continue;
        const std::size_t keyframes = track.plan->keyframeCount();
        if (keyframes == 0) continue;
        track.plan->applyFirst(*track.node);
        if (keyframes > 1) {
            RefPtr<Action>& a = reusable(kept.tracks[i]);
            // A track given another plan since gets an action of its own.
            if (!a || !static_cast<TrackAction&>(*a).drives(*track.plan)) a = new TrackAction(this, track.plan);
            running_.push_back(a);
            track.node->runAction(a);
        }
    }
    if (root_) {
        RefPtr<Action>& runner = reusable(kept.runner);
        if (!runner) runner = new SequenceRunner(this, indexOf(seq));
        running_.push_back(runner);
        runner_ = runner.get();
        root_->runAction(runner);
    }
}

void LayoutAnimationManager::sequenceReached(const std::string& text) {
    auto it = keyframeCallbacks_.find(text);
    if (it == keyframeCallbacks_.end() || !it->second) {
        log("layout: keyframe call-back '" + text + "' is not bound");
        return;
    }
    auto fn = it->second;
    guard("keyframe call-back", fn);
}

void LayoutAnimationManager::sequenceEnded(const std::string& name, Action* runner) {
    if (runner == runner_) {
        runner_ = nullptr;
        runningName_.clear();
    }
    if (endCallback_) {
        auto fn = endCallback_;
        guard("sequence end", [&] { fn(name); });
    }
}

void LayoutAnimationManager::actionStopped(Action* action) {
    // Stopped from outside (clean-up of the root): nothing runs any more.
    if (action == runner_) {
        runner_ = nullptr;
        runningName_.clear();
    }
    std::erase_if(running_, [action](const RefPtr<Action>& a) { return a.get() == action; });
}

}  // namespace engine
