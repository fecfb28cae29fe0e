/*
 * Each update turns the action's progress into a whole number between start and end and writes it
 * to the target label, skipping frames where the number is unchanged. A target that is no label is
 * left alone.
 */
#include "engine/count_up.h"

#include <charconv>
#include <cmath>

#include "engine/label_protocol.h"
#include "engine/node.h"

namespace engine {
namespace {

long long parseNumber(const std::string& text) {
    long long v = 0;
    const char* b = text.data();
    while (b < text.data() + text.size() && *b == ' ') ++b;
    // from_chars takes neither leading spaces nor a plus sign, so both are skipped first. It stops
    // at the first other character: "12 coins" gives 12 and "1,500" gives 1.
    if (b < text.data() + text.size() && *b == '+') ++b;
    auto [p, ec] = std::from_chars(b, text.data() + text.size(), v);
    return ec == std::errc() ? v : 0;
}

}  // namespace

RefPtr<LabelCountTo> LabelCountTo::create(float duration, long long to, Formatter format) {
    return RefPtr<LabelCountTo>(new LabelCountTo(duration, to, std::move(format)));
}

RefPtr<LabelCountTo> LabelCountTo::create(float duration, long long from, long long to, Formatter format) {
    RefPtr<LabelCountTo> a(new LabelCountTo(duration, to, std::move(format)));
    a->from_ = from;
    a->fromGiven_ = true;
    return a;
}

void LabelCountTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    anyShown_ = false;
    label_ = dynamic_cast<LabelProtocol*>(target);
    if (!fromGiven_ && label_) from_ = parseNumber(label_->getString());
}

void LabelCountTo::update(float t) {
    LabelProtocol* label = target_ ? label_ : nullptr;
    if (!label) return;
    const long long value =
        t >= 1 ? to_ : from_ + static_cast<long long>(std::floor(static_cast<double>(to_ - from_) * t));
    // anyShown_ lets the first value through even if it equals the initial 0.
    if (anyShown_ && value == shown_) return;
    anyShown_ = true;
    shown_ = value;
    label->setString(format_ ? format_(value) : std::to_string(value));
}

}  // namespace engine
