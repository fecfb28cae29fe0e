#pragma once
// The captions on the pills under the map's round buttons. A caption that
// does not fit its pill on one line is broken onto two where its language
// allows (at a space, after a hyphen, or between two CJK characters), then
// shrunk only if it must be; the pill keeps its top edge and grows down to
// hold the lines.

#include <string>
#include <vector>

#include "engine/node.h"

namespace MapCaption {

constexpr float kPillWidth = 120;
// Room for the text inside a pill.
constexpr float kTextWidth = kPillWidth - 8;
constexpr float kPillPadding = 3;

// Every way of putting the text on two lines, in reading order; none for a
// text with no place to break.
std::vector<std::string> twoLineForms(const std::string& text);

// Sets the label to the text, fitted to the pill (a Scale9Sprite; the label
// is placed inside it). Either may be null.
void set(engine::Node* label, engine::Node* pill, const std::string& text);

}  // namespace MapCaption
