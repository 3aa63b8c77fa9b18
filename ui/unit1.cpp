// SPDX-License-Identifier: MIT
#include "unit1.h"

#include "drawshadowtext.h"
#include "pictureformat.h"
#include "shadowpicture.h"
#include "tbutton.h"
#include "tclipboard.h"
#include "tcolorbox.h"
#include "tedit.h"
#include "timage.h"
#include "tlabel.h"
#include "tsavepicturedialog.h"
#include "tspinedit.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

TForm1 *Form1 = nullptr;
TCanvas *ImageCanvas = nullptr;

namespace {

// One filter a format the picture can be saved in, such as "PNG (*.png)".
QStringList PictureFilter()
{
    QStringList filter;
    for (const PictureFormatInfo &format : PictureFormats()) {
        QStringList patterns;
        for (const QString &extension : format.Extensions)
            patterns << QStringLiteral("*.") + extension;
        filter << QStringLiteral("%1 (%2)").arg(format.Name.toUpper(), patterns.join(u' '));
    }
    return filter;
}

// The user's pictures folder, or the home folder where there is none.
QString PicturesFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

} // namespace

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
    pressedText_ = text;
    pressedHeight_ = height;
    pressedColor_ = color;
    // The picture area tells assistive technology what it now shows. One arg()
    // for all three, so a "%2" typed into the text stays as it is.
    Image1->setAccessibleDescription(
        //: What the picture area shows after a press: the text, the font height
        //: in pixels and the colour's identifier, which stays untranslated.
        tr("Text „%1“, výška %2, farba %3")
            .arg(text, QString::number(height), ColorBox1->currentText()));
}

ShadowPicture TForm1::PressedPicture() const
{
    ShadowPicture picture;
    picture.Text = pressedText_;
    picture.Height = pressedHeight_;
    picture.FrontColor = pressedColor_;
    picture.Scale = Image1->Picture()->PixelRatio();
    return picture;
}

void TForm1::CopyPictureClick()
{
    Clipboard().Assign(RenderShadowPicture(PressedPicture()));
}

void TForm1::SavePictureClick()
{
    TSavePictureDialog dialog(this);
    dialog.Filter = PictureFilter();
    dialog.FileName = QStringLiteral("brulomka.png");
    dialog.InitialDir = savedFolder_.isEmpty() ? PicturesFolder() : savedFolder_;
    if (!dialog.Execute())
        return;
    // The name's extension says the format; where it names none, the filter does.
    const PictureFormat format =
        PictureFormatOfFileName(dialog.FileName)
            .value_or(PictureFormats().value(dialog.FilterIndex - 1).Format);
    if (const auto reason = WriteShadowPicture(PressedPicture(), format, dialog.FileName)) {
        QMessageBox::critical(
            this, windowTitle(),
            //: A save that failed: the file's path and the system's reason, such as
            //: "No such file or directory".
            tr("Obrázok sa nepodarilo uložiť do súboru „%1“: %2.").arg(dialog.FileName, *reason));
        return;
    }
    savedFolder_ = QFileInfo(dialog.FileName).absolutePath();
}
