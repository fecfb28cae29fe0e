/*
 * Teaches the layout reader to build the drawable nodes and to set their own properties from JSON.
 * Each kind is registered as a factory, which makes the node from its spec, and in most cases a
 * setter, which takes one key and value at a time. A setter returns true when it took the key,
 * false when the key is not one of its own, and throws when the value has the wrong form. The
 * narrowing helpers at the top do that checking. The two keyframed properties at the end work the
 * other way: they pass over a node or value that does not fit.
 */
#include "engine/media_types.h"

#include <map>
#include <stdexcept>
#include <string>

#include "engine/bitmap_label.h"
#include "engine/control_button.h"
#include "engine/label.h"
#include "engine/layout.h"
#include "engine/particles.h"
#include "engine/progress_timer.h"
#include "engine/scale9_sprite.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Narrowing helpers that reject the wrong JSON kind with a message the
// reader puts next to the file and node path.
const std::string& text(const json& v, const char* what) {
    // The result refers to the string inside v, so it is good only while v lives and stays
    // unchanged.
    if (!v.is_string()) throw std::runtime_error(std::string(what) + " must be a string");
    return v.get_ref<const std::string&>();
}
float num(const json& v, const char* what) {
    if (!v.is_number()) throw std::runtime_error(std::string(what) + " must be a number");
    // Bounded to ten million either way before narrowing, which also keeps the later casts to int
    // in range.
    return static_cast<float>(std::clamp(v.get<double>(), -1e7, 1e7));
}
bool flag(const json& v, const char* what) {
    if (!v.is_boolean()) throw std::runtime_error(std::string(what) + " must be true or false");
    return v.get<bool>();
}
Vec2 pair(const json& v, const char* what) {
    // Both elements are tested here, so a bad one is reported as a malformed pair and not as a
    // missing number.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw std::runtime_error(std::string(what) + " must be [x, y]");
    return {num(v[0], what), num(v[1], what)};
}
Color3B color(const json& v, const char* what) {
    if (!v.is_array() || v.size() != 3) throw std::runtime_error(std::string(what) + " must be [r, g, b]");
    // The fraction is cut off, not rounded: 127.9 gives 127, -5 gives 0 and 300 gives 255. An
    // element that is not a number throws through num.
    auto c = [&](const json& x) { return static_cast<std::uint8_t>(std::clamp(static_cast<int>(num(x, what)), 0, 255)); };
    return {c(v[0]), c(v[1]), c(v[2])};
}
TextHAlignment alignment(const json& v) {
    const std::string& a = text(v, "align");
    if (a == "left") return TextHAlignment::Left;
    if (a == "center") return TextHAlignment::Center;
    if (a == "right") return TextHAlignment::Right;
    throw std::runtime_error("align must be left, center or right");
}
ControlState state(const std::string& name) {
    // Built at the first call and kept. Names must match exactly, so "Normal" is an unknown state.
    static const std::map<std::string, ControlState> states = {{"normal", ControlState::Normal},
                                                               {"highlighted", ControlState::Highlighted},
                                                               {"disabled", ControlState::Disabled},
                                                               {"selected", ControlState::Selected}};
    auto it = states.find(name);
    if (it == states.end()) throw std::runtime_error("unknown control state " + name);
    return it->second;
}
// A missing frame is logged by the cache and leaves the node without art,
// so one missing picture does not take a whole screen down.
SpriteFrame* frame(const json& v, const char* what) {
    return SpriteFrameCache::getInstance().getSpriteFrameByName(text(v, what));
}
std::string fileOf(const json& spec) {
    // A missing "file" and one that is not a string both give an empty name without an error. What
    // that means is up to the factory: Sprite makes a blank node, ParticleSystem refuses.
    auto it = spec.find("file");
    return it != spec.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// An unchecked cast: a setter may be registered only beside a factory that makes its node type, or
// it would write to an object of another class.
template <class T>
T& as(Node& n) {
    return static_cast<T&>(n);
}

bool setSprite(Node& n, const std::string& key, const json& v) {
    auto& s = as<Sprite>(n);
    // As in the setters below, the helper runs before the node's own setter is called, so a value
    // of the wrong form throws with the node unchanged by this key.
    if (key == "frame") s.setSpriteFrame(frame(v, "frame"));
    else if (key == "flipX") s.setFlippedX(flag(v, "flipX"));
    else if (key == "flipY") s.setFlippedY(flag(v, "flipY"));
    else if (key == "additive") s.setBlendMode(flag(v, "additive") ? BlendMode::Additive : BlendMode::Alpha);
    else return false;
    return true;
}

bool setLabel(Node& n, const std::string& key, const json& v) {
    auto& l = as<Label>(n);
    if (key == "text") l.setString(text(v, "text"));
    else if (key == "fontName") l.setFontName(text(v, "fontName"));
    else if (key == "fontSize") l.setFontSize(num(v, "fontSize"));
    else if (key == "align") l.setHorizontalAlignment(alignment(v));
    else if (key == "outline") {
        // Both members are required, and the test comes first because indexing a const json with a
        // missing key is not allowed.
        if (!v.is_object() || !v.contains("width") || !v.contains("color"))
            throw std::runtime_error("outline must be {\"width\": pixels, \"color\": [r, g, b]}");
        // A width out of range is refused, not clamped. One in range loses its fraction in the
        // cast below: 2.7 draws as 2 pixels.
        const double width = num(v["width"], "outline width");
        if (width < 0 || width > Label::kMaxOutlineWidth)
            throw std::runtime_error("outline width must be 0 to " + std::to_string(Label::kMaxOutlineWidth) + " pixels");
        l.setOutline(static_cast<int>(width), color(v["color"], "outline color"));
    } else return false;
    return true;
}

bool setBitmapLabel(Node& n, const std::string& key, const json& v) {
    auto& l = as<BitmapLabel>(n);
    if (key == "text") l.setString(text(v, "text"));
    else if (key == "font") l.setFontName(text(v, "font"));
    else if (key == "align") l.setHorizontalAlignment(alignment(v));
    else return false;
    return true;
}

bool setScale9(Node& n, const std::string& key, const json& v) {
    auto& s = as<Scale9Sprite>(n);
    if (key == "frame") {
        // Changing the picture must not undo a size already chosen, so the preferred size is read
        // before setSpriteFrame and put back after it. With no earlier frame, keep is a default
        // Size and there is nothing to restore.
        const Size keep = s.getSpriteFrame() ? s.getPreferredSize() : Size{};
        s.setSpriteFrame(frame(v, "frame"));
        if (keep.width > 0) s.setPreferredSize(keep);
    } else if (key == "insets") {
        if (!v.is_array() || v.size() != 4) throw std::runtime_error("insets must be [left, top, right, bottom]");
        // Each element goes through num, so [4, 4, "a", 4] throws before the insets are touched.
        s.setCapInsets({num(v[0], "insets"), num(v[1], "insets"), num(v[2], "insets"), num(v[3], "insets")});
    } else if (key == "preferredSize" || key == "size") {
        // Two keys share this branch; passing the key itself makes the error name the one the
        // layout used.
        const Vec2 p = pair(v, key.c_str());
        s.setPreferredSize({p.x, p.y});
    } else {
        return false;
    }
    return true;
}

bool setProgress(Node& n, const std::string& key, const json& v) {
    auto& p = as<ProgressTimer>(n);
    if (key == "sprite") {
        // The new sprite is held by a temporary RefPtr that ends with this statement, so setSprite
        // has to take its own hold on it.
        p.setSprite(Sprite::createWithSpriteFrame(frame(v, "sprite")).get());
    } else if (key == "progressType") {
        const std::string& t = text(v, "progressType");
        // Both names are tested before the choice below, which would otherwise read any word but
        // "bar" as radial.
        if (t != "bar" && t != "radial") throw std::runtime_error("progressType must be bar or radial");
        p.setType(t == "bar" ? ProgressTimerType::Bar : ProgressTimerType::Radial);
    } else if (key == "percentage") {
        p.setPercentage(num(v, "percentage"));
    } else if (key == "midpoint") {
        p.setMidpoint(pair(v, "midpoint"));
    } else if (key == "barChangeRate") {
        p.setBarChangeRate(pair(v, "barChangeRate"));
    } else if (key == "reverse") {
        p.setReverseDirection(flag(v, "reverse"));
    } else {
        return false;
    }
    return true;
}

bool setButton(Node& n, const std::string& key, const json& v) {
    auto& b = as<ControlButton>(n);
    // Walks an object of state names and calls apply for each entry. The json type keeps its keys
    // sorted, so {"normal": "Play", "disabled": "Wait"} sets disabled first. An unknown state
    // throws when its turn comes: with "disabled" and "pressed", the disabled value has been
    // applied by then.
    auto perState = [&](const char* what, auto apply) {
        if (!v.is_object()) throw std::runtime_error(std::string(what) + " must map states to values");
        for (const auto& [name, value] : v.items()) apply(state(name), value);
    };
    if (key == "title") {
        // The singular keys title, titleColor and background set the Normal state alone; their
        // plural forms take a value per state.
        b.setTitleForState(text(v, "title"), ControlState::Normal);
    } else if (key == "titles") {
        perState("titles", [&](ControlState s, const json& x) { b.setTitleForState(text(x, "titles"), s); });
    } else if (key == "titleColor") {
        b.setTitleColorForState(color(v, "titleColor"), ControlState::Normal);
    } else if (key == "titleColors") {
        perState("titleColors", [&](ControlState s, const json& x) { b.setTitleColorForState(color(x, "titleColors"), s); });
    } else if (key == "background") {
        b.setBackgroundSpriteFrameForState(frame(v, "background"), ControlState::Normal);
    } else if (key == "backgrounds") {
        perState("backgrounds",
                 [&](ControlState s, const json& x) { b.setBackgroundSpriteFrameForState(frame(x, "backgrounds"), s); });
    } else if (key == "fontSize") {
        b.setTitleFontSize(num(v, "fontSize"));
    } else if (key == "fontName") {
        // The next line uses the title label directly and needs it to be there. Setting the Normal
        // title to the text it already has goes through the title code first and leaves the
        // wording as it was.
        b.setTitleForState(b.getTitleForState(ControlState::Normal), ControlState::Normal);
        b.getTitleLabel()->setFontName(text(v, "fontName"));
    } else if (key == "preferredSize" || key == "size") {
        const Vec2 p = pair(v, key.c_str());
        b.setPreferredSize({p.x, p.y});
    } else if (key == "titleAnchor") {
        b.setTitleAnchorPoint(pair(v, "titleAnchor"));
    } else if (key == "enabled") {
        b.setEnabled(flag(v, "enabled"));
    } else if (key == "selected") {
        b.setSelected(flag(v, "selected"));
    } else if (key == "touchPriority") {
        // The cast drops a fraction: 1.5 becomes priority 1.
        b.setTouchPriority(static_cast<int>(num(v, "touchPriority")));
    } else {
        return false;
    }
    return true;
}

bool setScrollView(Node& n, const std::string& key, const json& v) {
    auto& s = as<ScrollView>(n);
    if (key == "viewSize") {
        const Vec2 p = pair(v, "viewSize");
        s.setViewSize({p.x, p.y});
    } else if (key == "containerSize") {
        const Vec2 p = pair(v, "containerSize");
        // The size goes straight to the container, past the scroll view, so updateInset must
        // follow for the view to take account of it.
        s.getContainer()->setContentSize({p.x, p.y});
        s.updateInset();
    } else if (key == "touchPriority") {
        s.setTouchPriority(static_cast<int>(num(v, "touchPriority")));
    } else if (key == "touchEnabled") {
        s.setTouchEnabled(flag(v, "touchEnabled"));
    } else if (key == "direction") {
        // Checked and then dropped: "vertical" is accepted and changes nothing, while any other
        // word throws.
        if (text(v, "direction") != "vertical") throw std::runtime_error("only the vertical direction is supported");
    } else {
        return false;
    }
    return true;
}

bool setParticles(Node& n, const std::string& key, const json& v) {
    auto& p = as<ParticleSystem>(n);
    if (key == "autoRemove") p.setAutoRemoveOnFinish(flag(v, "autoRemove"));
    else if (key == "additive") p.setBlendAdditive(flag(v, "additive"));
    else if (key == "active") {
        // Only false acts, by stopping the system. With true the key is accepted and the system is
        // left as the factory made it.
        if (!flag(v, "active")) p.stopSystem();
    } else return false;
    return true;
}

}  // namespace

// Fills the reader's tables of node types and animated properties. A layout that uses these kinds
// must be read after this call.
void registerMediaNodeTypes() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, so a later call returns at once and registers nothing twice.
    done = true;
    LayoutReader::registerNodeType(
        "Sprite",
        [](const json& spec) -> RefPtr<Node> {
            // The file is used at creation, from the spec; setSprite has no "file" key of its own.
            const std::string file = fileOf(spec);
            return file.empty() ? Sprite::create() : Sprite::create(file);
        },
        setSprite);
    LayoutReader::registerNodeType("Label", [](const json&) -> RefPtr<Node> { return Label::create(""); }, setLabel);
    LayoutReader::registerNodeType(
        "BitmapLabel", [](const json&) -> RefPtr<Node> { return BitmapLabel::create("", ""); }, setBitmapLabel);
    LayoutReader::registerNodeType("Scale9Sprite", [](const json&) -> RefPtr<Node> { return Scale9Sprite::create(); },
                                   setScale9);
    LayoutReader::registerNodeType(
        "ProgressTimer", [](const json&) -> RefPtr<Node> { return ProgressTimer::create(nullptr); }, setProgress);
    LayoutReader::registerNodeType("ControlButton", [](const json&) -> RefPtr<Node> { return ControlButton::create(); },
                                   setButton);
    LayoutReader::registerNodeType("ScrollView", [](const json&) -> RefPtr<Node> { return ScrollView::create(); },
                                   setScrollView);
    LayoutReader::registerNodeType(
        "ParticleSystem",
        [](const json& spec) -> RefPtr<Node> {
            const std::string file = fileOf(spec);
            // Thrown from the factory, before any node exists, since a particle system cannot be
            // built without its description.
            if (file.empty()) throw std::runtime_error("a ParticleSystem needs a description file");
            return ParticleSystem::create(file);
        },
        setParticles);
    // Registered without a setter, so this kind has no keys of its own beyond the "file" its
    // factory reads.
    LayoutReader::registerNodeType(
        "ParticleBatchNode", [](const json& spec) -> RefPtr<Node> { return ParticleBatchNode::create(fileOf(spec)); });

    // An animated property may be aimed at any node, so the node's kind is tested here, where the
    // setters above rely on their factory. A node that is no sprite, or a value that is not a
    // string, is left alone without an error.
    LayoutReader::registerAnimatedProperty("spriteFrame", [](Node& n, const json& v) {
        Sprite* s = asSprite(n);
        if (s && v.is_string()) s->setSpriteFrame(v.get_ref<const std::string&>());
    });
    LayoutReader::registerAnimatedProperty("percentage", [](Node& n, const json& v) {
        // The same rule: a percentage track on a Label does nothing.
        if (auto* p = dynamic_cast<ProgressTimer*>(&n); p && v.is_number()) p->setPercentage(v.get<float>());
    });
}

}  // namespace engine
