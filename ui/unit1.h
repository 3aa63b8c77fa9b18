// SPDX-License-Identifier: MIT
#pragma once

#include "tcolor.h"
#include "tform.h"

class TButton;
class TCanvas;
class TColorBox;
class TEdit;
class TImage;
class TLabel;
class TSpinEdit;
struct ShadowPicture;

// The program's window: across its top the caption, the text box, the size
// box, the colour box and the Shade button; below them the picture area,
// whose menu copies and saves the picture, as its shortcuts do anywhere in
// the window.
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
    void CopyPictureClick();
    void SavePictureClick();

protected:
    void BindFields() override;

private:
    // The picture of the last press, drawn afresh at the bitmap's resolution:
    // what brulomka-render draws for the same inputs. White before any press.
    ShadowPicture PressedPicture() const;

    // The inputs of the last press; before the first, no text, which draws
    // nothing on the white.
    QString pressedText_;
    int pressedHeight_ = 1;
    TColor pressedColor_ = clMaroon;
    // Where the last picture was saved, for the next save's dialog to open in.
    QString savedFolder_;
};

extern TForm1 *Form1;
// The picture area's drawing surface, borrowed from the bitmap Image1 owns.
extern TCanvas *ImageCanvas;
