/*
 * Finds visible labels whose words come from an English source and not from the table in force. It
 * sorts the table texts into those valid now and those that are English only, gathers the label
 * texts under the root, and looks up several readings of each. The English table and the layouts'
 * words are read from disk on first need and kept for later calls.
 */
#include "testkit/TextsLeftInEnglish.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/label_protocol.h"
#include "engine/node.h"
#include "texts/Localizable.h"
#include "texts/TextTable.h"

namespace {

// Two letters in a row: a word, where "x1" or "+" are signs.
bool hasWord(std::string_view s) {
    for (std::size_t i = 0; i + 1 < s.size(); ++i)
        if (std::isalpha(static_cast<unsigned char>(s[i])) && std::isalpha(static_cast<unsigned char>(s[i + 1])))
            return true;
    return false;
}

// Checks the node itself, then goes into each object value and array element, so labels are found
// at any depth. A text such as "x1" is skipped, since it has no word to translate.
void collectLayoutWords(const nlohmann::json& node, std::set<std::string>& out) {
    if (node.is_object()) {
        const auto type = node.find("type"), text = node.find("text");
        if (type != node.end() && type->is_string() && (*type == "Label" || *type == "BitmapLabel") &&
            text != node.end() && text->is_string() && hasWord(text->get_ref<const std::string&>()))
            out.insert(text->get<std::string>());
    }
    if (node.is_structured())
        for (const auto& child : node) collectLayoutWords(child, out);
}

// The words the layouts' labels hold until the code writes theirs.
const std::set<std::string>& layoutWords() {
    // Filled on the first call. A folder that cannot be read or a malformed layout throws, and the
    // next call then tries again.
    static const std::set<std::string> words = [] {
        std::set<std::string> out;
        const auto dir = Localizable::defaultTextsDirectory().parent_path() / "layouts";
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            collectLayoutWords(nlohmann::json::parse(in), out);
        }
        return out;
    }();
    return words;
}

const TextTable& englishTable() {
    static const TextTable table = [] {
        TextTableLoad load = loadTextTable(Localizable::defaultTextsDirectory() / "Localizable_en.json");
        if (!load.ok()) throw std::runtime_error(load.error);
        return std::move(load.texts);
    }();
    return table;
}

std::string trimmed(std::string s) {
    const auto first = s.find_first_not_of(" \n");
    // A text of nothing but spaces and newlines gives an empty string.
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \n") - first + 1);
}

// The text whole, each of its lines, and the same without its figures.
std::set<std::string> readings(const std::string& text) {
    std::set<std::string> out{trimmed(text)};
    std::string line;
    // The added newline closes the last line, so it is stored like the others.
    for (char c : text + "\n") {
        if (c != '\n') {
            line += c;
            continue;
        }
        out.insert(trimmed(line));
        line.clear();
    }
    // Walks a copy, because the loop inserts into the set. "Level 7" adds "Level", which can match
    // a key or a layout word.
    for (std::string r : std::set<std::string>(out)) {
        r.erase(std::remove_if(r.begin(), r.end(), [](unsigned char c) { return std::isdigit(c) != 0; }), r.end());
        out.insert(trimmed(r));
    }
    // Blank lines and bare numbers end up empty and must not match an empty table text.
    out.erase("");
    return out;
}

void visibleTexts(const engine::Node* node, std::vector<std::string>& out) {
    // A hidden node hides its whole subtree, so its children are not visited.
    if (!node->isVisible()) return;
    if (auto* l = dynamic_cast<const engine::LabelProtocol*>(node); l && !l->getString().empty())
        out.push_back(l->getString());
    for (const auto& child : node->getChildren()) visibleTexts(child.get(), out);
}

}  // namespace

std::vector<std::string> textsLeftInEnglish(const engine::Node* root) {
    std::vector<std::string> left;
    if (Localizable::tableName() == "Localizable_en") return left;
    std::set<std::string> own, englishOnly;
    for (const auto& [key, english] : englishTable()) {
        const std::string text = Localizable::valueFor(key);
        own.insert(trimmed(text));
        // A key whose text is the same in both languages is no sign of a missing translation.
        if (text != english) englishOnly.insert(trimmed(english));
    }
    std::vector<std::string> shown;
    visibleTexts(root, shown);
    for (const std::string& text : shown) {
        for (const std::string& r : readings(text)) {
            // A reading that is some key's text in force is accepted, even if it is also another
            // key's English.
            if (own.count(r)) continue;
            if (englishOnly.count(r) || layoutWords().count(r)) {
                left.push_back(text);
                // One bad reading is enough, so a label is reported once; two labels with the same
                // text give two entries.
                break;
            }
        }
    }
    return left;
}
