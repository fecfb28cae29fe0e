#pragma once
// The sequences of one layout document and what runs them: keyframe
// tracks, keyframe call-backs and the end of a sequence. The reader
// (engine/layout.h) fills a manager per document it reads.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/node.h"

namespace engine {

class Action;
class TrackPlan;

struct LayoutCallback {
    std::string name;
    RefPtr<Node> node;
    int controlEvents = 0;  // ControlEvent mask; 0 = none given
};

struct LayoutOutlet {
    std::string name;  // "field@Type" or "field"
    RefPtr<Node> node;
};

// A keyframe call-back text "1:name" (document controller) or "2:name"
// (owner). A text without a colon gives type 0 and the whole text.
struct KeyframeCallbackName {
    int type = 0;
    std::string name;
};
KeyframeCallbackName splitKeyframeCallback(std::string_view text);

// Applies one keyframe value to a node property; used for properties the
// core does not know (e.g. "spriteFrame").
using AnimatedPropertySetter = std::function<void(Node& node, const nlohmann::json& value)>;
// Sequences of one document.
class LayoutAnimationManager : public Ref {
public:
    struct Keyframe {
        float time = 0;
        nlohmann::json value;
        int easing = 0;  // 0 linear, 1 instant, 2 in, 3 out, 4 in-out
        float rate = 2;
    };
    // One node property's keyframes (position, scale, rotation, opacity,
    // visible, color, spriteFrame...), made ready to run once for every
    // node built from the same layout.
    struct Track {
        RefPtr<Node> node;
        std::shared_ptr<const TrackPlan> plan;
    };
    struct CallbackKey {
        float time = 0;
        std::string text;  // "1:name" / "2:name"
    };
    struct Sequence {
        int id = -1;
        std::string name;
        float duration = 0;
        std::vector<Track> tracks;
        std::vector<CallbackKey> callbacks;  // by time
    };

    const std::string& getDocumentControllerName() const { return controllerName_; }
    const std::vector<LayoutCallback>& getDocumentCallbacks() const { return documentCallbacks_; }
    const std::vector<LayoutOutlet>& getDocumentOutlets() const { return documentOutlets_; }
    // Every keyframe call-back text of the document, first occurrence order.
    const std::vector<std::string>& getKeyframeCallbackNames() const { return keyframeCallbackNames_; }
    int getAutoPlaySequenceId() const { return autoPlayId_; }
    Node* getRootNode() const { return root_.get(); }
    const std::vector<Sequence>& getSequences() const { return sequences_; }
    const Sequence* findSequence(std::string_view name) const;
    const Sequence* findSequence(int id) const;

    // Binds the call-back run when a keyframe with this text is reached.
    void setKeyframeCallback(const std::string& text, std::function<void()> callback);
    // Reports the name of each sequence that reaches its end.
    void setSequenceEndCallback(std::function<void(const std::string& name)> callback);

    // Stops the running sequence (its pending call-backs never fire),
    // applies the first keyframes at once and runs the sequence. Unknown
    // names are logged and change nothing. A tween duration is accepted
    // for compatibility and treated as 0.
    void runAnimationsForSequenceNamed(const std::string& name, float tweenDuration = 0);
    void runAnimationsForSequenceIdTweenDuration(int id, float tweenDuration);
    // The same for a sequence already found: one of this manager's own.
    void startSequence(const Sequence& seq);
    void stopAnimations();
    // "" when none runs.
    const std::string& getRunningSequenceName() const { return runningName_; }

    // Reader side.
    void setControllerName(std::string name) { controllerName_ = std::move(name); }
    void setAutoPlaySequenceId(int id) { autoPlayId_ = id; }
    void setRootNode(Node* root) { root_ = root; }
    void addDocumentCallback(LayoutCallback c) { documentCallbacks_.push_back(std::move(c)); }
    void addDocumentOutlet(LayoutOutlet o) { documentOutlets_.push_back(std::move(o)); }
    void addSequence(Sequence s);
    Sequence& sequenceAt(std::size_t index) { return sequences_[index]; }

    // Used by the sequence runner.
    void sequenceReached(const std::string& text);
    void sequenceEnded(const std::string& name, Action* runner);
    void actionStopped(Action* action);

    // Setters for properties the core does not know; the reader's
    // registerAnimatedProperty fills this.
    static void setAnimatedPropertySetter(const std::string& property, AnimatedPropertySetter setter);

    ~LayoutAnimationManager() override;

private:
    // The actions of a sequence's last run, one place per track and one for
    // its call-back runner.
    struct KeptRun {
        std::vector<RefPtr<Action>> tracks;
        RefPtr<Action> runner;
    };
    KeptRun& keptRunOf(const Sequence& seq);
    [[gnu::noinline]] KeptRun& growKeptRun(const Sequence& seq);  // a sequence's first run, or one with tracks added
    std::size_t indexOf(const Sequence& seq) const { return static_cast<std::size_t>(&seq - sequences_.data()); }

    std::string controllerName_;
    std::vector<LayoutCallback> documentCallbacks_;
    std::vector<LayoutOutlet> documentOutlets_;
    std::vector<std::string> keyframeCallbackNames_;
    std::map<std::string, std::function<void()>> keyframeCallbacks_;
    std::function<void(const std::string&)> endCallback_;
    int autoPlayId_ = -1;
    RefPtr<Node> root_;
    std::vector<Sequence> sequences_;
    std::string runningName_;
    std::vector<RefPtr<Action>> running_;
    Action* runner_ = nullptr;  // the running sequence's call-back runner
    // Per sequence, the actions of its last run, for the next: an effect
    // plays its few sequences over and over.
    std::vector<KeptRun> kept_;
};

}  // namespace engine
