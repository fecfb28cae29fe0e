#pragma once
// A text label drawn with the system fonts: UTF-8, embedded line breaks,
// each character run in the face of its script (see fonts.h). The text is
// drawn white and tinted by the node colour; the node scale scales it.

#include <string>

#include "engine/label_protocol.h"
#include "engine/node.h"
#include "engine/signed_copy.h"
#include "engine/texture.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };

class Label : public Node, public LabelProtocol {
public:
    // `fontName` is kept for layouts; the face is picked per script.
    static RefPtr<Label> create(const std::string& text, const std::string& fontName = "", float fontSize = 24);
    const char* getTypeName() const override { return "Label"; }

    void setString(const std::string& text) override;
    const std::string& getString() const override { return text_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    const std::string& getFontName() const { return fontName_; }
    void setFontName(const std::string& name) { fontName_ = name; }
    // How lines of different widths line up (default centred).
    void setHorizontalAlignment(TextHAlignment a);
    TextHAlignment getHorizontalAlignment() const { return align_; }
    // A ring of `width` pixels in `color` round the glyphs (0: none, at most
    // kMaxOutlineWidth), so that text over a busy picture stays readable. The
    // node colour tints it too.
    static constexpr int kMaxOutlineWidth = 16;
    void setOutline(int width, Color3B color);
    int getOutlineWidth() const { return outlineWidth_; }

    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

protected:
    Label();

private:
    // Measures (always) and renders (when `render`) the text.
    void layoutText(bool render);
    std::string text_;
    std::string fontName_;
    float fontSize_ = 24;
    TextHAlignment align_ = TextHAlignment::Center;
    int outlineWidth_ = 0;
    Color3B outlineColor_ = Color3B::black();
    RefPtr<Texture> rendered_;
    bool dirty_ = true;
    SignedCopy signed_;
};

}  // namespace engine
