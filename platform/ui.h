#pragma once
// Everything that asks the user something or tells them something in a box goes through Ui:
// the window implements it with Qt dialogs, the command-line tool with stderr and flags, the
// tests with a scripted fake.
#include <optional>
#include <string>
#include <string_view>

namespace kav {

enum class MsgIcon { None, Critical, Exclamation, Question, Information };
// The ...DefaultNo questions put the focus on No, so that Return or Space does not go ahead
// with something that cannot be taken back.
enum class MsgButtons { Ok, YesNo, YesNoCancel, YesNoDefaultNo, YesNoCancelDefaultNo };
enum class MsgAnswer { Ok, Yes, No, Cancel };

inline constexpr std::string_view ProgramTitle = "Kavernis";

class Ui {
 public:
  virtual ~Ui() = default;

  // Shows a message box; an empty title means the program title.
  virtual MsgAnswer MessageBox(std::string_view text, MsgIcon icon, MsgButtons buttons,
                               std::string_view title = {}) = 0;

  // Returns nullopt when the user cancels.
  virtual std::optional<std::string> InputBox(std::string_view prompt, std::string_view title,
                                              std::string_view defaultText) = 0;

  // filter uses the "Description|pattern|Description|pattern" form of the model dialogs.
  // Both return the chosen path, or nullopt when the user cancels.
  virtual std::optional<std::string> OpenFileDialog(std::string_view title, std::string_view filter,
                                                    std::string_view initialPath) = 0;
  virtual std::optional<std::string> SaveFileDialog(std::string_view title, std::string_view filter,
                                                    std::string_view initialPath,
                                                    std::string_view fileName) = 0;
};

// Shows "Runtime error in <routine>", a line feed and the description, with the critical icon.
void ReportRuntimeError(Ui& ui, std::string_view routine, std::string_view description);

// The refusal to save over a file marked read-only, with the exclamation icon.
void ShowReadOnlyRefusal(Ui& ui);

}  // namespace kav
