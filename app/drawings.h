#pragma once
// The program's own pictures: tool bar icons, the tools' mouse pointers, the window icon.
#include <QCursor>
#include <QIcon>
#include <QPixmap>

namespace kav {

enum class ToolPicture { Select, Arcrot, Pan, PanGrab, Zoom, Brush, Fill, Lasso };

QPixmap ToolbarPicture(ToolPicture tool);  // 16 x 16
QCursor ToolCursor(ToolPicture tool);      // 32 x 32, two colours, with the tool's hot spot
QPixmap CursorPicture(ToolPicture tool);
QIcon ProgramIcon();

}  // namespace kav
