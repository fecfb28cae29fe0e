/*
 * Renders emoji and text with SDL_ttf and hands them back as canvases. Requests go through font(),
 * which opens a role at a size once and keeps the handle until the object is destroyed, and
 * rendered surfaces go through fromSurface, which converts and frees them. Emoji pictures are
 * cached by their text, while plain text is rendered anew on each call. Failures are reported as
 * exceptions that name the role, file or text concerned.
 */
#include "fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace artgen {

namespace {

// Noto Color Emoji has a single bitmap strike; this point size selects it.
constexpr int kEmojiStrikeSize = 109;

// Takes over the rendered surface and frees it even when the conversion fails. A null surface is
// accepted and becomes the error, so callers can pass a render call straight in. RGBA32 means the
// byte order R, G, B, A on any platform, which fromRGBA8 expects.
Canvas fromSurface(SDL_Surface* rendered, const std::string& what) {
  if (!rendered) throw std::runtime_error("cannot render " + what + ": " + TTF_GetError());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) throw std::runtime_error("cannot convert " + what + ": " + SDL_GetError());
  SDL_LockSurface(rgba);
  Canvas c = Canvas::fromRGBA8(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return c;
}

// Expects well-formed UTF-8; a sequence cut off at the end of the string is decoded from the bytes
// present. The first byte tells how many follow: E2 82 AC has two, keeps 2 from the first byte and
// builds 0x20AC.
std::vector<char32_t> codepoints(const std::string& utf8) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

std::string hex(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

}  // namespace

FontSource::FontSource(std::map<std::string, std::string> files) : files_(std::move(files)) {
  // The files are checked before TTF_Init because a throwing constructor does not run the
  // destructor, so nothing needs undoing here.
  for (const auto& [role, path] : files_)
    if (!std::filesystem::is_regular_file(path))
      throw std::runtime_error("missing font file " + path + " (" + role +
                               "); install the Debian Noto font packages (scripts/install-deps.sh)");
  if (TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init failed: ") + TTF_GetError());
}

FontSource::~FontSource() {
  // Fonts must be closed before TTF_Quit shuts the library down.
  for (auto& [key, f] : open_) TTF_CloseFont(f);
  TTF_Quit();
}

// The returned handle belongs to open_, so callers must not close it. The size is part of the key
// because a handle is opened at one size.
TTF_Font* FontSource::font(const std::string& role, int size) {
  auto key = std::make_pair(role, size);
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  auto file = files_.find(role);
  if (file == files_.end()) throw std::runtime_error("no font for role \"" + role + "\"");
  TTF_Font* f = TTF_OpenFont(file->second.c_str(), size);
  if (!f) throw std::runtime_error("cannot open font file " + file->second + ": " + TTF_GetError());
  open_[key] = f;
  return f;
}

Canvas FontSource::emoji(const std::string& utf8) {
  if (auto it = emojiCache_.find(utf8); it != emojiCache_.end()) return it->second;
  // A character the font lacks would come out as an empty box; refuse it instead.
  TTF_Font* f = font("emoji", kEmojiStrikeSize);
  for (char32_t cp : codepoints(utf8)) {
    // The zero-width joiner and the emoji variation selector steer how neighbours combine and need
    // no glyph of their own, so a font without them is still accepted.
    bool joiner = cp == 0x200D || cp == 0xFE0F;
    if (!joiner && !TTF_GlyphIsProvided32(f, cp))
      throw std::runtime_error("the emoji font " + files_["emoji"] + " has no " + hex(cp) + " (in \"" + utf8 + "\")");
  }
  SDL_Color white{255, 255, 255, 255};
  Canvas c = fromSurface(TTF_RenderUTF8_Blended(f, utf8.c_str(), white),
                         "emoji \"" + utf8 + "\"");
  emojiCache_[utf8] = c;
  return c;
}

// Not cached as a picture, but the font handle is, so repeated calls at one size do not reopen the
// file.
Canvas FontSource::text(const std::string& role, const std::string& utf8, int pixelSize) {
  SDL_Color white{255, 255, 255, 255};
  return fromSurface(TTF_RenderUTF8_Blended(font(role, pixelSize), utf8.c_str(), white),
                     "text \"" + utf8 + "\"");
}

// Returns the measured width without rendering; buildFont compares it with the image width to find
// the room around a glyph.
int FontSource::advance(const std::string& role, const std::string& utf8, int pixelSize) {
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font(role, pixelSize), utf8.c_str(), &w, &h) != 0)
    throw std::runtime_error("cannot measure \"" + utf8 + "\": " + TTF_GetError());
  return w;
}

int FontSource::ascent(const std::string& role, int pixelSize) { return TTF_FontAscent(font(role, pixelSize)); }

}  // namespace artgen
