#pragma once
// Texts a screen shows in English while another language is in force: the
// English text of a key whose table in force has its own, or a layout's
// stand-in word (a label's text in its layout file) that the code never
// replaced. Numbers beside the words ("Level 7") do not hide them.

#include <string>
#include <vector>

namespace engine {
class Node;
}

// Every visible label under `root` whose text is left in English; none
// while the English table is in force.
std::vector<std::string> textsLeftInEnglish(const engine::Node* root);
