#pragma once
// The font of the fixed-layout forms (the About box, the New dialog): their places were made
// for an 8.25-point sans serif at 96 dots per inch, which is 11 pixels whatever family the
// system has in its stead.
#include <QFont>

class QWidget;

namespace kav {

QFont FormFont();
// Sets it on the form and every control in it: the toolkit's per-kind fonts would otherwise win
// over the inherited one.
void UseFormFont(QWidget* form);

}  // namespace kav
