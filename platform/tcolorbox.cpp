#include "tcolorbox.h"

TColorBox::TColorBox(QWidget *parent) : QComboBox(parent) {}

TColor TColorBox::Selected() const { return clBlack; }

void TColorBox::SetSelected(TColor) {}
