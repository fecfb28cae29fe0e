#pragma once
// Counts a label's number (its text read as an integer, 0 when it is not
// one) to a value over a time. Duration 0 is allowed; the last step always
// shows exactly the end value. Targets Label or BitmapLabel.

#include <functional>
#include <string>

#include "engine/action.h"

namespace engine {

class LabelProtocol;

class LabelCountTo : public ActionInterval {
public:
    using Formatter = std::function<std::string(long long value)>;
    // `format` turns each value into the label's text (default: plain decimal).
    static RefPtr<LabelCountTo> create(float duration, long long to, Formatter format = {});
    static RefPtr<LabelCountTo> create(float duration, long long from, long long to, Formatter format = {});
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    LabelCountTo(float d, long long to, Formatter f) : ActionInterval(d), to_(to), format_(std::move(f)) {}
    long long from_ = 0, to_;
    bool fromGiven_ = false;
    Formatter format_;
    long long shown_ = 0;
    bool anyShown_ = false;
    LabelProtocol* label_ = nullptr;  // the target as a label, found at the start
};

}  // namespace engine
