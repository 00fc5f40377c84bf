/*
 * Reads a folder of alias files into the table. Loading first adds one table entry for each
 * matching file name, then reads the files in a second pass and hands each one's text to the
 * parser, which splits it into lines and the lines into five fields. Bad lines come back as
 * numbers and are logged, while a failed listing or read is thrown and ends the load in one
 * handler.
 */
#include <exception>
#include <stdexcept>

#include "model/strings.h"
#include "platform/files.h"
#include "platform/folder_listing.h"
#include "weights/alias.h"

namespace kav {
namespace {

// Splits at every ";"; the caller only wants exactly five pieces, so counting stops at six.
bool SplitFive(std::string_view line, std::string_view (&parts)[5]) {
  // Succeeds only with exactly four semicolons; fields may be empty, so "a;b;;;1" gives "a", "b",
  // "", "" and "1". The pieces point into the line, and some may already be filled when it returns
  // false.
  size_t start = 0;
  for (int i = 0; i < 5; ++i) {
    size_t semi = line.find(';', start);
    if (i < 4) {
      if (semi == std::string_view::npos) return false;
      parts[i] = line.substr(start, semi - start);
      start = semi + 1;
    } else {
      if (semi != std::string_view::npos) return false;
      parts[i] = line.substr(start);
    }
  }
  return true;
}

bool EndsWithAliasExtension(std::string_view name) { return EndsWithIgnoringCase(name, ".alias"); }

}  // namespace

std::string AliasFolderIn(std::string_view programFolder) {
  std::string folder(programFolder);
  // Both "/app" and "/app/" give "/app/alias"; an empty folder gives "/alias".
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder + "alias";
}

void ParseAliasText(std::string_view text, List1<AliasEntry>& entries,
                    std::vector<int32_t>& invalidLines) {
  int32_t number = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = pos;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    std::string_view line = text.substr(pos, end - pos);
    pos = end;
    // CR LF is stepped over as one line end; taken as two, it would add an empty line each time
    // and throw off the reported line numbers.
    if (pos < text.size())
      pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
    ++number;
    if (line.empty()) continue;
    std::string_view parts[5];
    if (!SplitFive(line, parts)) {
      invalidLines.push_back(number);
      continue;
    }
    // The fields are copied into strings because the pieces only point into the caller's text.
    entries.Append(AliasEntry{std::string(parts[0]), std::string(parts[1]), std::string(parts[2]),
                              std::string(parts[3]), static_cast<float>(ReadNumber(parts[4]))});
  }
}

bool LoadAlias(AliasTable& table, std::string_view aliasFolder, Ui& ui, Reporter& report) {
  if (!FolderExists(aliasFolder)) {
    ui.MessageBox("Folder \"" + std::string(aliasFolder) + "\" does not exist.\n" +
                      "Cannot find alias files.",
                  MsgIcon::Exclamation, MsgButtons::Ok);
    return false;
  }
  bool ok = true;
  try {
    std::vector<std::string> names;
    std::string error;
    if (!ListFolderFiles(aliasFolder, names, error)) throw std::runtime_error(error);
    // The first entry this call will add, so files already in the table from an earlier load are
    // not read and appended to again.
    const int32_t first = table.FileCount() + 1;
    for (const std::string& name : names) {
      if (!EndsWithAliasExtension(name)) continue;
      AliasFile& file = table.Files.Append();
      file.Path = std::string(aliasFolder);
      if (!file.Path.empty() && file.Path.back() != '/') file.Path += '/';
      file.Path += name;
      // Six is the length of ".alias", whatever its letter case: "Body.ALIAS" becomes "Body".
      file.Name = name.substr(0, name.size() - 6);
    }
    for (int32_t i = first; i <= table.FileCount(); ++i) {
      AliasFile& file = table.Files[i];
      std::string text;
      // A failure here stops the pass: this file and those after it stay in the table without
      // entries.
      if (!ReadWholeFile(file.Path, text, error)) throw std::runtime_error(error);
      std::vector<int32_t> invalid;
      ParseAliasText(text, file.Entries, invalid);
      for (int32_t line : invalid)
        report.LogLine("Invalid line in alias \"" + file.Path + "\" on line " +
                       std::to_string(line) + ".");
    }
  } catch (const std::exception& e) {
    ReportRuntimeError(ui, "LoadAlias", e.what());
    ok = false;
  }
  // Runs after a failure too, so lines logged before it are still shown.
  if (report.LogPending()) report.ShowLog();
  return ok;
}

}  // namespace kav
