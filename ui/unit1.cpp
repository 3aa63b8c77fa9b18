// SPDX-License-Identifier: MIT
#include "unit1.h"

#include "drawshadowtext.h"
#include "tbutton.h"
#include "tcolorbox.h"
#include "tedit.h"
#include "timage.h"
#include "tlabel.h"
#include "tspinedit.h"

TForm1 *Form1 = nullptr;
TCanvas *ImageCanvas = nullptr;

void TForm1::Build()
{
    LoadLayout(QStringLiteral(":/ui/unit1.ui"));
}

void TForm1::BindFields()
{
    Image1 = Field<TImage>("Image1");
    Button1 = Field<TButton>("Button1");
    Edit1 = Field<TEdit>("Edit1");
    Label1 = Field<TLabel>("Label1");
    SpinEdit1 = Field<TSpinEdit>("SpinEdit1");
    ColorBox1 = Field<TColorBox>("ColorBox1");
}

void TForm1::FormCreate()
{
    // Asking for the canvas gives the picture area its white bitmap.
    ImageCanvas = &Image1->Canvas();
}

void TForm1::Button1Click()
{
    const QString text = Edit1->Text();
    const int height = SpinEdit1->Value();
    const TColor color = ColorBox1->Selected();
    DrawShadowText(*ImageCanvas, text, height, color);
    // The picture area tells assistive technology what it now shows. One arg()
    // for all three, so a "%2" typed into the text stays as it is.
    Image1->setAccessibleDescription(
        //: What the picture area shows after a press: the text, the font height
        //: in pixels and the colour's identifier, which stays untranslated.
        tr("Text „%1“, výška %2, farba %3")
            .arg(text, QString::number(height), ColorBox1->currentText()));
}
