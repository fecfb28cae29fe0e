/*
 * Opens a font face once for each file, index and size, and returns the same pointer to later
 * calls. The table of faces is made at the first call, which also starts SDL_ttf if needed, and
 * its destructor closes the faces before it shuts the library down. The table owns the fonts, so
 * callers must not close them.
 */
#include "engine/ttf_fonts.h"

#include <SDL_ttf.h>

#include <map>
#include <set>
#include <tuple>

#include "engine/log.h"

namespace engine::ttf {
namespace {

// Faces stay open until the process ends; closing them then keeps leak
// checkers quiet.
struct OpenFaces {
    using Key = std::tuple<std::string, int, int>;
    std::map<Key, TTF_Font*> fonts;
    std::set<std::string> reported;
    bool started = false;

    OpenFaces() {
        started = TTF_WasInit() || TTF_Init() == 0;
        if (!started) engine::logf("font engine failed to start: %s", TTF_GetError());
    }
    ~OpenFaces() {
        for (auto& [key, font] : fonts) TTF_CloseFont(font);
        if (started) TTF_Quit();
    }
};

OpenFaces& openFaces() {
    static OpenFaces faces;
    return faces;
}

}  // namespace

TTF_Font* open(const FontFace& face, int pointSize) {
    OpenFaces& all = openFaces();
    if (!all.started) return nullptr;
    OpenFaces::Key key{face.file, face.index, pointSize};
    if (auto it = all.fonts.find(key); it != all.fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), pointSize, face.index);
    if (!font) {
        // A failure is not remembered as a result: each later call tries the file again, while
        // this set keeps the log to one line per file, whatever the index or size.
        if (all.reported.insert(face.file).second)
            engine::logf("font file cannot be opened: %s (%s)", face.file.c_str(), TTF_GetError());
        return nullptr;
    }
    // Complex scripts need their script named for shaping (conjuncts, marks).
    if (face.file.find("Devanagari") != std::string::npos) TTF_SetFontScriptName(font, "Deva");
    else if (face.file.find("Thai") != std::string::npos) TTF_SetFontScriptName(font, "Thai");
    all.fonts.emplace(std::move(key), font);
    return font;
}

}  // namespace engine::ttf
