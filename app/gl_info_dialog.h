#pragma once
// frmGLInfo: which OpenGL implementation draws the view.
#include <QDialog>

#include "viewport/gl_info.h"

namespace kav {

class frmGLInfo : public QDialog {
  Q_OBJECT
 public:
  frmGLInfo(QWidget* owner, const GLInfo& info);
};

}  // namespace kav
