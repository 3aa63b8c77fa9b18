#include "tspinedit.h"

TSpinEdit::TSpinEdit(QWidget *parent) : QWidget(parent) {}

int TSpinEdit::Value() const { return minValue_; }

void TSpinEdit::SetValue(int) {}
