#pragma once
// Helpers for tests that read model text: CR LF joined lines, and reading a text into a model.
#include <initializer_list>
#include <string>

#include "model/vhm_reader.h"

namespace kav::test {

inline std::string CrLf(std::initializer_list<std::string> lines) {
  std::string s;
  for (const std::string& l : lines) {
    s += l;
    s += "\r\n";
  }
  return s;
}

inline Model ReadText(const std::string& text) {
  Model model;
  ReadVhmText(model, text, nullptr);
  return model;
}

}  // namespace kav::test
