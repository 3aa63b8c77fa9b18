// SPDX-License-Identifier: MIT
#pragma once

#include "tform.h"

class TButton;
class TCanvas;
class TColorBox;
class TEdit;
class TImage;
class TLabel;
class TSpinEdit;

// The program's window: across its top the caption, the text box, the size
// box, the colour box and the Shade button; below them the picture area.
class TForm1 : public TForm
{
    Q_OBJECT

public:
    TImage *Image1 = nullptr;
    TButton *Button1 = nullptr;
    TEdit *Edit1 = nullptr;
    TLabel *Label1 = nullptr;
    TSpinEdit *SpinEdit1 = nullptr;
    TColorBox *ColorBox1 = nullptr;

    // Reads the stored layout; the application calls it once Form1 is set.
    void Build();

public slots:
    void FormCreate();
    void Button1Click();

protected:
    void BindFields() override;
};

extern TForm1 *Form1;
// The picture area's drawing surface, borrowed from the bitmap Image1 owns.
extern TCanvas *ImageCanvas;
