/*
 * Rewrites a filter split at bars into Qt's form, pairing each description with the patterns after
 * it.
 */
#include "app/file_filter.h"

#include <vector>

namespace kav {
namespace {

// Empty parts are kept, and an empty text gives one empty part, so descriptions and patterns stay
// in step by position.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::string QtPatterns(const std::string& patterns) {
  std::string out;
  for (const std::string& p : Split(patterns, ';')) {
    if (p.empty()) continue;
    if (!out.empty()) out += ' ';
    out += p == "*.*" ? "*" : p;
  }
  return out;
}

}  // namespace

std::string QtFilterText(std::string_view filter) {
  std::vector<std::string> parts = Split(filter, '|');
  std::string out;
  // A last part without a partner is dropped.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::string description = parts[i];
    const std::string& patterns = parts[i + 1];
    // For "All files (*.*)|*.*" this is "(*.*)": it is cut from the description with the blank
    // before it, and the result is "All files (*)".
    std::string shown = "(" + patterns + ")";
    // The description usually repeats the patterns; Qt reads them from its last brackets.
    if (description.size() >= shown.size() &&
        description.compare(description.size() - shown.size(), shown.size(), shown) == 0) {
      description.erase(description.size() - shown.size());
      while (!description.empty() && description.back() == ' ') description.pop_back();
    }
    if (!out.empty()) out += ";;";
    out += description + " (" + QtPatterns(patterns) + ")";
  }
  return out;
}

}  // namespace kav
