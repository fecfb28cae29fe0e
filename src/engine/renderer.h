#pragma once
// The draw API of nodes. Coordinates given to it are in a node's own space,
// with the node-to-design transform beside them; the renderer maps design
// units (y up) to target pixels (y down) through its letterbox. One
// implementation over SDL's 2D renderer serves the window (accelerated or
// software) and headless drawing into a memory surface.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/geometry.h"
#include "engine/image_file.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Texture;
class SignedCopy;

namespace detail {
PixelForms pixelFormsOfLiveRenderers();
struct PixelRect;
}

enum class BlendMode { Alpha, Additive };

struct Vertex {
    Vec2 position;  // node space
    Vec2 texCoord;  // 0..1 across the texture, (0, 0) its top-left
    Color4B color;
};

class Renderer {
public:
    // Draws into an opaque memory surface of the given pixel size, the design
    // screen letterboxed into it.
    static std::unique_ptr<Renderer> createSoftware(int widthPx, int heightPx);
    // Wraps a renderer of a window (not owned); `width/heightPx` its output size.
    static std::unique_ptr<Renderer> wrap(SDL_Renderer* native, int widthPx, int heightPx);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void setOutputSize(int widthPx, int heightPx);
    const Letterbox& getLetterbox() const { return letterbox_; }

    // Starts a frame: the whole target black, the design screen `color`.
    void clear(Color4B color);
    // The part `srcPixels` (texture pixels, top-left origin) of `texture`
    // stretched over `dstLocal`, tinted by `color` (alpha = opacity).
    // `kept`, held by the caller for this copy, spares a signature pass the
    // copy's working out when nothing it is made from changed.
    void drawTexture(Texture& texture, const Rect& srcPixels, const Rect& dstLocal,
                     const AffineTransform& transform, Color4B color, BlendMode blend = BlendMode::Alpha,
                     SignedCopy* kept = nullptr);
    void fillRect(const Rect& local, const AffineTransform& transform, Color4B color);
    // Triangle list; `texture` may be null for plain colour.
    void drawTriangles(Texture* texture, std::span<const Vertex> vertices,
                       const AffineTransform& transform, BlendMode blend = BlendMode::Alpha);

    // Clipping to a design-space rectangle (nested clips intersect).
    void pushClip(const Rect& designRect);
    void popClip();

    // Shows what was drawn. After beginPicture, a window's kept picture is
    // copied to it first.
    void present();

    // Starts drawing a picture that present() ends. Right after a signature
    // pass of the same scene, and unless `whole`, only the part where it
    // differs from the picture last drawn this way is drawn (draws elsewhere
    // are skipped): the target, or for a window a kept copy of its picture,
    // still holds the rest. Returns the bounds of the parts that change, in
    // target pixels (top-left origin); pictureParts() then lists them (it may
    // draw more, the same pixels again, never less).
    Rect beginPicture(bool whole);
    // The parts where the picture begun last may differ, none overlapping another.
    const std::vector<Rect>& pictureParts() const;

    // A frame's picture as one number: between begin and end, draw calls
    // and clips are folded into the signature instead of drawn. Equal
    // signatures mean the same picture (texture ids are never reused and a
    // texture's pixels never change), so a window can skip a frame that
    // would draw what it already shows.
    void beginSignature();
    std::uint64_t endSignature();
    // What a signature pass does with the copies nodes kept (for every
    // renderer): takes them (the default in a release build); takes them,
    // works each out anew as well and stops the process at the first that
    // differs (the default in a debug build); or neither takes nor keeps
    // any, for a pass to compare with.
    enum class KeptCopies { Taken, Checked, Ignored };
    static void setKeptCopies(KeptCopies use);
    static KeptCopies keptCopies();
    // Makes the draw calls of the signature pass just ended again, in their
    // order, without a walk of the scene: the picture after it, which the
    // scene has not changed since (between beginPicture and present; nothing
    // when no signature pass came before).
    void drawSigned();
    // A window's picture after a signature pass: begun (whole or only the
    // changed parts), cleared to black, the signed draws made again and
    // shown. Returns what beginPicture returns.
    Rect drawSignedPicture(bool whole);

    // Software targets only: a pixel of the target (pixels, top-left origin)
    // and the whole target as a PNG. False / transparent black otherwise.
    Color4B readPixel(int x, int y) const;
    bool savePng(const std::string& path) const;
    // The pixels of a software target as one number, to tell two pictures
    // apart (0 for a window's renderer).
    std::uint64_t pictureHash() const;
    // The memory surface of a software target (null for a window's renderer).
    const SDL_Surface* softwareSurface() const;
    // Software targets: draws from now on into `surface` (not owned; it must
    // outlive its use or be replaced first), which spares a copy when it is
    // what is shown; null, or a surface of another size or pixel format, goes
    // back to the own surface. True when the target changed: it then holds
    // no picture yet and the next one must be drawn whole.
    bool drawInto(SDL_Surface* surface);

    std::uint64_t getDrawCount() const { return draws_; }

    // Makes the copy a draw of the texture needs now rather than at its first draw.
    void prepare(Texture& texture);

    // Called when a texture dies, so device copies are released.
    void forgetTexture(std::uint64_t id);

private:
    friend PixelForms detail::pixelFormsOfLiveRenderers();
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    void applyClip();
    // A copy to target pixels past its signing: counted, culled, then made.
    void copyTexture(Texture& texture, const Rect& src, const Rect& dst, const AffineTransform& toPixels,
                     const detail::PixelRect& reach, Color4B color, BlendMode blend);
    // What a clear paints of the target (or of the parts a picture redraws).
    void fillScreen(Color4B color);
    std::unique_ptr<Impl> impl_;
    Letterbox letterbox_;
    std::uint64_t draws_ = 0;
};

namespace detail {
void forgetTextureInAllRenderers(std::uint64_t id);
void prepareTextureInAllRenderers(Texture& texture);
// The forms of pixels the live renderers draw from: device uploads take the
// straight ones, memory targets the premultiplied ones. None when no renderer lives.
PixelForms pixelFormsOfLiveRenderers();
}

}  // namespace engine
