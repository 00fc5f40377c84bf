// libFuzzer target: any bytes as a typed console line, with the alias table of a small
// creature for "alias" to list and both decimal separators.
#include <cstddef>
#include <cstdint>

#include "console/console.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kav;
  std::string_view answer(reinterpret_cast<const char*>(data), size);
  static const AliasTable aliases = [] {
    AliasTable t;
    AliasFile& f = t.Files.Append();
    f.Path = "alias/Raptor.alias";
    f.Name = "Raptor";
    std::vector<int32_t> invalid;
    ParseAliasText("ArmL02;Left arm;Spine01;ArmR03;0\n\nbad line\nSpine01;Spine;;;1.5\n", f.Entries,
                   invalid);
    return t;
  }();
  (void)ConsoleWords(answer);
  (void)ParseConsoleCommand(answer);
  for (char separator : {'.', ','}) {
    bool dedicated = false;
    ConsoleContext context{{12.5f, -1e30f, 0, 3, -4, -1e-7f}, aliases, dedicated, separator};
    (void)RunConsoleCommand(answer, context);
  }
  return 0;
}
