// SPDX-License-Identifier: MIT
#include "directoryentries.h"
#include "filecontents.h"
#include "foremostwidget.h"
#include "shadowpicture.h"
#include "smalldisk.h"
#include "tapplication.h"
#include "tbutton.h"
#include "tcolorbox.h"
#include "tedit.h"
#include "timage.h"
#include "tspinedit.h"
#include "unit1.h"

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// What the cases press: tall and coloured, so that any other picture differs.
ShadowPicture Pressed()
{
    ShadowPicture picture;
    picture.Text = QStringLiteral("Brulomka");
    picture.Height = 60;
    picture.FrontColor = clRed;
    return picture;
}

ShadowPicture White()
{
    ShadowPicture picture;
    picture.Text.clear();
    return picture;
}

// A dialog that closes leaves no window active on this platform, where no
// window manager gives the window the focus back.
void ActivateAgain()
{
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

void Press(const ShadowPicture &picture)
{
    Form1->Edit1->setText(picture.Text);
    Form1->SpinEdit1->SetValue(picture.Height);
    Form1->ColorBox1->SetSelected(picture.FrontColor);
    QTest::keyClick(Form1, Qt::Key_T, Qt::AltModifier);
}

// The controls after a press, changed but not pressed again.
void ChangeWithoutPressing()
{
    Form1->Edit1->setText(QStringLiteral("sem píš"));
    Form1->SpinEdit1->SetValue(100);
    Form1->ColorBox1->SetSelected(clBlue);
}

// What copying or saving must leave as it was.
struct WindowState
{
    // The window's, which has it again once the window is active again.
    QWidget *focus;
    QString text;
    int cursor;
    QString selected;
    QString size;
    TColor colour;
    QImage picture;
};

WindowState State()
{
    return {Form1->focusWidget(),
            Form1->Edit1->text(),
            Form1->Edit1->cursorPosition(),
            Form1->Edit1->selectedText(),
            Form1->SpinEdit1->Text(),
            Form1->ColorBox1->Selected(),
            Form1->Image1->Picture()->Image()};
}

void VerifyUnchanged(const WindowState &before)
{
    const WindowState after = State();
    QCOMPARE(after.focus, before.focus);
    QCOMPARE(after.text, before.text);
    QCOMPARE(after.cursor, before.cursor);
    QCOMPARE(after.selected, before.selected);
    QCOMPARE(after.size, before.size);
    QCOMPARE(after.colour, before.colour);
    QVERIFY(after.picture == before.picture);
}

// Where the focus rests, with a cursor and a selection in the text box that
// a focus coming back would upset.
void PutFocusOn(const QString &control)
{
    Form1->findChild<QWidget *>(control)->setFocus(Qt::TabFocusReason);
    Form1->Edit1->setSelection(2, 3);
    // The text box finishes a change of its text later, from the event loop.
    QCoreApplication::processEvents();
}

// The menu on the picture area, as a right click opens it.
void OpenPictureMenu()
{
    const QPoint inside = Form1->Image1->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, Form1->Image1->mapToGlobal(inside));
    QApplication::sendEvent(Form1->Image1, &event);
}

// The file the dialog is given: typed into its name box, with the filter
// moved down steps entries first, and Enter pressed.
void ChooseFile(QFileDialog &dialog, int steps, const QString &typed)
{
    // Qt's dialog selects what the name box names only while it has the
    // focus, which a window manager would give the dialog.
    dialog.activateWindow();
    QTRY_VERIFY(dialog.isActiveWindow());
    auto *filter = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    QVERIFY(filter);
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(filter, Qt::Key_Down);
    QWidget *name = dialog.focusWidget();
    QVERIFY(qobject_cast<QLineEdit *>(name));
    // Choosing a filter changes the name, which is then no longer selected.
    if (!typed.isEmpty()) {
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, typed);
    }
    QTest::keyClick(name, Qt::Key_Return);
}

QByteArray Written(const ShadowPicture &picture, const QString &format)
{
    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("expected"));
    if (WriteShadowPicture(picture, *PictureFormatNamed(format), path))
        return {};
    return ReadFile(path);
}

} // namespace

// The picture leaves the window: copied to the clipboard and saved through
// the file dialog, on the offscreen platform, in a home of the case's own.
class TestForm1Picture : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void menuOffersCopyAndSave();
    void copyGivesThePressedPicture_data();
    void copyGivesThePressedPicture();
    void saveWritesTheChosenFormat_data();
    void saveWritesTheChosenFormat();
    void dialogStartsInThePicturesFolder_data();
    void dialogStartsInThePicturesFolder();
    void folderIsRememberedForTheRunOnly();
    void cancellingSavesNothing();
    void failureIsShownAndLeavesNothing_data();
    void failureIsShownAndLeavesNothing();

private:
    // Saves through the dialog by its keys; the path the dialog started with
    // is left in started.
    void SaveAs(int steps, const QString &typed, QString *started = nullptr);

    std::unique_ptr<QTemporaryDir> home_;
    QString pictures_;
};

void TestForm1Picture::init()
{
    home_ = std::make_unique<QTemporaryDir>();
    QVERIFY(home_->isValid());
    qputenv("HOME", QFile::encodeName(home_->path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_->filePath(QStringLiteral(".config"))));
    pictures_ = home_->filePath(QStringLiteral("Pictures"));
    QVERIFY(QDir().mkpath(pictures_));
    auto *application = static_cast<TApplication *>(QCoreApplication::instance());
    application->CreateForm(Form1);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

void TestForm1Picture::cleanup()
{
    delete Form1;
    Form1 = nullptr;
    home_.reset();
}

void TestForm1Picture::SaveAs(int steps, const QString &typed, QString *started)
{
    const WhenShown<QFileDialog> dialog([&](QFileDialog &shown) {
        if (started)
            *started = shown.selectedFiles().value(0);
        ChooseFile(shown, steps, typed);
    });
    ActivateAgain();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(dialog.Shown(), "Ctrl+S opened no file dialog");
}

// Right-clicking the picture area shows the two, each with the shortcut that
// does the same from anywhere in the window.
void TestForm1Picture::menuOffersCopyAndSave()
{
    QStringList items;
    const WhenShown<QMenu> menu([&](QMenu &shown) {
        for (const QAction *action : shown.actions())
            items << action->text() + u'\t' + action->shortcut().toString();
        shown.close();
    });
    OpenPictureMenu();
    QVERIFY2(menu.Shown(), "a right click on the picture area opened no menu");
    QCOMPARE(items, QStringList({QStringLiteral("Kopírovať obrázok\tCtrl+Shift+C"),
                                 QStringLiteral("Uložiť obrázok ako…\tCtrl+S")}));
}

void TestForm1Picture::copyGivesThePressedPicture_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("byMenu");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("changedAfter");

    QTest::newRow("before any press") << "Button1" << false << false << false;
    QTest::newRow("before any press, by the menu") << "Edit1" << true << false << false;
    QTest::newRow("from the button") << "Button1" << false << true << false;
    QTest::newRow("from the text box") << "Edit1" << false << true << false;
    QTest::newRow("from the size box") << "SpinEdit1" << false << true << false;
    QTest::newRow("from the colour box") << "ColorBox1" << false << true << false;
    QTest::newRow("by the menu") << "Edit1" << true << true << false;
    // What was pressed counts, not what the controls hold now.
    QTest::newRow("controls changed since") << "Edit1" << false << true << true;
    QTest::newRow("controls changed since, by the menu") << "SpinEdit1" << true << true << true;
}

// The clipboard gets the picture of the last press, or the white one, as
// brulomka-render draws it, and the window stays as it was.
void TestForm1Picture::copyGivesThePressedPicture()
{
    QFETCH(QString, focus);
    QFETCH(bool, byMenu);
    QFETCH(bool, pressed);
    QFETCH(bool, changedAfter);

    if (pressed)
        Press(Pressed());
    if (changedAfter)
        ChangeWithoutPressing();
    PutFocusOn(focus);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const WindowState before = State();
    if (byMenu) {
        const WhenShown<QMenu> menu([](QMenu &shown) {
            QTest::keyClick(&shown, Qt::Key_Down);
            QTest::keyClick(&shown, Qt::Key_Return);
        });
        OpenPictureMenu();
        QVERIFY(menu.Shown());
    } else {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C,
                        Qt::ControlModifier | Qt::ShiftModifier);
    }
    const QImage copied = QGuiApplication::clipboard()->image();
    QVERIFY2(!copied.isNull(), "the clipboard holds no picture");
    QCOMPARE(copied.size(), QSize(497, 273));
    QVERIFY(copied == RenderShadowPicture(pressed ? Pressed() : White()));
    VerifyUnchanged(before);
}

void TestForm1Picture::saveWritesTheChosenFormat_data()
{
    QTest::addColumn<int>("filterSteps");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("savedAs");
    QTest::addColumn<QString>("format");

    QTest::newRow("Enter at once") << 0 << ""
                                   << "brulomka.png"
                                   << "png";
    QTest::newRow("a name without an extension") << 0 << "tien"
                                                 << "tien.png"
                                                 << "png";
    // The filter after PNG is JPEG.
    QTest::newRow("JPEG chosen, Enter") << 1 << ""
                                        << "brulomka.jpg"
                                        << "jpeg";
    QTest::newRow("JPEG chosen, a name without an extension") << 1 << "tien"
                                                              << "tien.jpg"
                                                              << "jpeg";
    QTest::newRow("a BMP name while PNG is chosen") << 0 << "tien.bmp"
                                                    << "tien.bmp"
                                                    << "bmp";
    QTest::newRow("a PNG name while JPEG is chosen") << 1 << "tien.png"
                                                     << "tien.png"
                                                     << "png";
    QTest::newRow("an extension in capitals") << 0 << "TIEN.JPEG"
                                              << "TIEN.JPEG"
                                              << "jpeg";
    QTest::newRow("an extension of no format") << 1 << "tien.obr"
                                               << "tien.obr"
                                               << "jpeg";
}

// The format follows the name's extension, or the filter chosen; the file
// holds what brulomka-render writes for the last press, and nothing else is
// left in the folder.
void TestForm1Picture::saveWritesTheChosenFormat()
{
    QFETCH(int, filterSteps);
    QFETCH(QString, typed);
    QFETCH(QString, savedAs);
    QFETCH(QString, format);

    Press(Pressed());
    PutFocusOn(QStringLiteral("Edit1"));
    const WindowState before = State();
    SaveAs(filterSteps, typed);
    QCOMPARE(Entries(pictures_), QStringList{savedAs});
    const QByteArray expected = Written(Pressed(), format);
    QVERIFY(!expected.isEmpty());
    QVERIFY2(ReadFile(QDir(pictures_).filePath(savedAs)) == expected,
             "the file is not what brulomka-render writes");
    VerifyUnchanged(before);
}

void TestForm1Picture::dialogStartsInThePicturesFolder_data()
{
    QTest::addColumn<QString>("userDirs");
    QTest::addColumn<QString>("folder");

    QTest::newRow("Pictures") << ""
                              << "Pictures";
    // A Slovak desktop names it in the user's folders.
    QTest::newRow("the desktop's own") << "XDG_PICTURES_DIR=\"$HOME/Obrázky\"\n"
                                       << "Obrázky";
    QTest::newRow("none, the home folder") << "XDG_PICTURES_DIR=\"$HOME/Fotky\"\n"
                                           << "";
}

// The first save before any press proposes brulomka.png in the pictures
// folder, the PNG filter chosen among one a format, and writes the white
// picture there.
void TestForm1Picture::dialogStartsInThePicturesFolder()
{
    QFETCH(QString, userDirs);
    QFETCH(QString, folder);

    if (!userDirs.isEmpty()) {
        QVERIFY(QDir().mkpath(home_->filePath(QStringLiteral(".config"))));
        QVERIFY(WriteFile(home_->filePath(QStringLiteral(".config/user-dirs.dirs")),
                          userDirs.toUtf8()));
    }
    if (folder != u"Pictures" && !folder.isEmpty())
        QVERIFY(QDir().mkpath(home_->filePath(folder)));
    const QString expected = QDir(home_->filePath(folder)).filePath(QStringLiteral("brulomka.png"));
    QString started;
    QStringList filters;
    QString chosen;
    const WhenShown<QFileDialog> dialog([&](QFileDialog &shown) {
        started = shown.selectedFiles().value(0);
        filters = shown.nameFilters();
        chosen = shown.selectedNameFilter();
        ChooseFile(shown, 0, {});
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(dialog.Shown());
    QCOMPARE(QDir::cleanPath(started), QDir::cleanPath(expected));
    QCOMPARE(filters,
             QStringList({"PNG (*.png)", "JPEG (*.jpg *.jpeg)", "WEBP (*.webp)", "BMP (*.bmp)",
                          "TIFF (*.tif *.tiff)", "SVG (*.svg)", "PDF (*.pdf)"}));
    QCOMPARE(chosen, QStringLiteral("PNG (*.png)"));
    QVERIFY(ReadFile(expected) == Written(White(), QStringLiteral("png")));
}

// The next dialog opens where the last picture went, and a new window, as in
// a new run, at the pictures folder again.
void TestForm1Picture::folderIsRememberedForTheRunOnly()
{
    const QString elsewhere = home_->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    Press(Pressed());
    SaveAs(0, elsewhere + QStringLiteral("/first.png"));
    QCOMPARE(Entries(elsewhere), QStringList{"first.png"});

    // A save that fails does not move it.
    const QString missing = home_->filePath(QStringLiteral("missing"));
    const WhenShown<QMessageBox> failure(
        [](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Return); });
    SaveAs(0, missing + QStringLiteral("/second.png"));
    QVERIFY(failure.Shown());

    QString started;
    SaveAs(0, {}, &started);
    QCOMPARE(started, QDir(elsewhere).filePath(QStringLiteral("brulomka.png")));
    QCOMPARE(Entries(elsewhere), QStringList({"brulomka.png", "first.png"}));

    cleanup();
    init();
    SaveAs(0, {}, &started);
    QCOMPARE(started, QDir(pictures_).filePath(QStringLiteral("brulomka.png")));
}

// Escape closes the dialog and nothing more happens.
void TestForm1Picture::cancellingSavesNothing()
{
    Press(Pressed());
    PutFocusOn(QStringLiteral("SpinEdit1"));
    const WindowState before = State();
    const WhenShown<QFileDialog> dialog(
        [](QFileDialog &shown) { QTest::keyClick(shown.focusWidget(), Qt::Key_Escape); });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(dialog.Shown());
    QCOMPARE(Entries(pictures_), QStringList());
    VerifyUnchanged(before);
}

void TestForm1Picture::failureIsShownAndLeavesNothing_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing folder") << "missing"
                                    << "No such file or directory";
    QTest::newRow("below a regular file") << "file"
                                          << "Not a directory";
    QTest::newRow("full disk") << "full"
                               << "No space left on device";
}

// The message names the file and the reason; the folder holds what it held,
// and the window goes on as before.
void TestForm1Picture::failureIsShownAndLeavesNothing()
{
    QFETCH(QString, folder);
    QFETCH(QString, reason);

    const QString path = home_->filePath(folder);
    std::unique_ptr<SmallDisk> disk;
    if (folder == u"file") {
        QVERIFY(WriteFile(path, "not a folder"));
    } else if (folder == u"full") {
        disk = std::make_unique<SmallDisk>(path);
        if (!disk->IsMounted())
            QSKIP("mounting a small disk needs root");
        QVERIFY(disk->Fill());
    }
    const QStringList entries = Entries(QFileInfo(path).isDir() ? path : home_->path());
    Press(Pressed());
    PutFocusOn(QStringLiteral("Edit1"));
    const WindowState before = State();
    const QString file = path + QStringLiteral("/tien.png");
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    const WhenShown<QMessageBox> message([&](QMessageBox &box) {
        title = box.windowTitle();
        text = box.text();
        icon = box.icon();
        QTest::keyClick(&box, Qt::Key_Return);
    });
    SaveAs(0, file);
    QVERIFY2(message.Shown(), "no message told of the failure");
    QCOMPARE(title, QStringLiteral("Brulomka"));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(text,
             QStringLiteral("Obrázok sa nepodarilo uložiť do súboru „%1“: %2.").arg(file, reason));
    QCOMPARE(Entries(QFileInfo(path).isDir() ? path : home_->path()), entries);
    VerifyUnchanged(before);

    // The window goes on: it draws, and copies, the next press.
    ShadowPicture next = Pressed();
    next.Text = QStringLiteral("ďalej");
    ActivateAgain();
    Press(next);
    QTest::keyClick(Form1, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(QGuiApplication::clipboard()->image() == RenderShadowPicture(next));
    QVERIFY(Form1->Image1->Picture()->Image() == RenderShadowPicture(next));
}

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    TestForm1Picture test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_form1_picture.moc"
