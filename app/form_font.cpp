/*
 * Puts one 11-pixel font on a form and the controls already in it, keeping only whether each was
 * underlined.
 */
#include "app/form_font.h"

#include <QWidget>

namespace kav {

QFont FormFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  return font;
}

void UseFormFont(QWidget* form) {
  const QFont font = FormFont();
  form->setFont(font);
  for (QWidget* w : form->findChildren<QWidget*>()) {
    QFont own = font;
    own.setUnderline(w->font().underline());
    w->setFont(own);
  }
}

}  // namespace kav
