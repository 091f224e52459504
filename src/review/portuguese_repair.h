#pragma once
// A one-time fix of the stored Portuguese review list (language index 9) after its question files were
// reordered: references "<num>_<index>" named in the mapping move to their new place. The marker key
// "updateDifficultyForPortuguese" is written first, so it runs at most once per install whatever follows.
// The draw positions of the Portuguese files are left alone.
#include <string_view>

namespace quiz {

class PortugueseRepair {
  public:
    // The mapping text: pairs of lines, an old reference then its new one; an odd last line is ignored.
    static void UpdateDifficultyForPortuguese(std::string_view mapping);
    // With the shipped mapping, the resource "questions/portuguese_index_mapping.txt" (missing: empty).
    static void UpdateDifficultyForPortuguese();
};

}  // namespace quiz
