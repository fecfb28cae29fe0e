#pragma once
// A textured quad under any affine map, drawn straight into a memory
// surface: nearest texel, tint, opacity, alpha or additive blending.

#include "engine/geometry.h"

struct SDL_Surface;
struct SDL_Rect;

namespace engine::detail {

// `target` is RGB888 and `source` ARGB8888 (the renderer's formats).
// `srcRect` in source pixels (top-left origin) fills the local rectangle
// `dstLocal`; `localToPixel` maps local space (y up) to target pixels.
void affineBlit(SDL_Surface* target, const SDL_Rect& clip, SDL_Surface* source, const Rect& srcRect,
                const Rect& dstLocal, const AffineTransform& localToPixel, Color4B color, bool additive);

}  // namespace engine::detail
