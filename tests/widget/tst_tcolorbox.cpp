// SPDX-License-Identifier: MIT
#include "tcolorbox.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QTest>

namespace {

// Keys for the type-ahead table: '|' waits longer than the type-ahead
// interval, '\b' is Backspace, anything else is typed as it is.
void Type(QWidget *widget, const QString &keys)
{
    // Keys are sent without a delay between them, so letters with no '|' in between count as one
    // run of type-ahead. The extra 100 ms carries the pause clearly past the interval rather than
    // up to its edge.
    for (const QChar key : keys) {
        if (key == u'|')
            QTest::qWait(TColorBox::TypeAheadIntervalMs + 100);
        else if (key == u'\b')
            QTest::keyClick(widget, Qt::Key_Backspace);
        else
            QTest::keyClicks(widget, QString(key));
    }
}

// An entry as the open list draws it, unselected.
QImage PaintEntry(const TColorBox &box, int row)
{
    // The image is one entry high and wide enough for the identifier to be drawn to the right of
    // the swatch. RGB32 has no alpha, so a pixel read back compares equal to an opaque QColor.
    QImage image(300, box.ItemHeight(), QImage::Format_RGB32);
    // No entry has this colour, so a swatch cannot pass for the background.
    image.fill(QColor(1, 2, 3));
    QPainter painter(&image);
    // Palette, font and state come from the view, as when the list is painted, but the rectangle
    // has to be the image's own, since the view has its own size.
    QStyleOptionViewItem option;
    option.initFrom(box.view());
    option.widget = box.view();
    option.rect = image.rect();
    // A highlight, a focus frame or a hover effect would change the pixels that the tests compare
    // with plain colours.
    option.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    // Calling the delegate directly draws the entry without opening the popup. Whatever the
    // delegate looks up while painting is looked up at this moment, which the test of the desktop
    // colour depends on.
    box.view()->itemDelegate()->paint(&painter, option, box.model()->index(row, 0));
    return image;
}

// Counts exact matches alone: a pixel blended at the edge of a swatch or a letter is not counted,
// so callers compare with a lower bound or with zero, not with an expected area.
int CountPixels(const QImage &image, const QColor &color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == color;
    }
    return count;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is no test
// of its own: it fills the table from which the slot of the same name without the suffix is run
// once for each row. Each test builds its own box, so no selection or typed text carries over.
class TestTColorBox : public QObject
{
    Q_OBJECT

private slots:
    void holdsTheNamedColoursInOrder();
    void entryShowsSwatchAndIdentifier_data();
    void entryShowsSwatchAndIdentifier();
    void systemSwatchIsTheDesktopColourWhenDrawn();
    void closedBoxShowsTheSelectedSwatch();
    void startsAtTheFirstEntry();
    void selectedRoundTrip_data();
    void selectedRoundTrip();
    void colourNotInTheListKeepsTheSelection_data();
    void colourNotInTheListKeepsTheSelection();
    void propertiesReachTheBox();
    void typeAhead_data();
    void typeAhead();
    void navigationKeysMoveAsInAComboBox_data();
    void navigationKeysMoveAsInAComboBox();
    void popupShowsSwatchesOnly_data();
    void popupShowsSwatchesOnly();
    void keysOpenTheList_data();
    void keysOpenTheList();
};

void TestTColorBox::holdsTheNamedColoursInOrder()
{
    TColorBox box;
    QVERIFY(!box.isEditable());
    const auto names = ColorNames();
    // Comparing the counts first keeps the index into the names in bounds, as a failed QCOMPARE
    // returns from the test before the loop.
    QCOMPARE(box.count(), int(names.size()));
    for (int i = 0; i < box.count(); ++i) {
        const TColorName &name = names[std::size_t(i)];
        QCOMPARE(box.itemText(i), QString::fromLatin1(name.identifier));
        // Moving the index must be enough to change Selected(). Text and colour are both checked
        // against the same position, so two swapped entries would fail.
        box.setCurrentIndex(i);
        QCOMPARE(box.Selected(), name.color);
    }
}

void TestTColorBox::entryShowsSwatchAndIdentifier_data()
{
    QTest::addColumn<int>("row");
    const auto names = ColorNames();
    // Rows are tagged with the identifier, so a failure names the colour that was drawn wrongly.
    for (std::size_t i = 0; i < names.size(); ++i)
        QTest::newRow(names[i].identifier) << int(i);
}

void TestTColorBox::entryShowsSwatchAndIdentifier()
{
    QFETCH(int, row);
    const TColorName &name = ColorNames()[std::size_t(row)];
    TColorBox box;
    QCOMPARE(box.model()->index(row, 0).data().toString(), QString::fromLatin1(name.identifier));

    const QImage image = PaintEntry(box, row);
    const int side = box.ItemHeight();
    // Wherever the swatch sits in the leftmost square, it covers the middle.
    const QColor swatch = ColorToQColor(name.color);
    // With the default height of 16 this is pixel (8, 8).
    QCOMPARE(image.pixelColor(side / 2, side / 2), swatch);
    // The far end of the row, pixel (299, 8) at the default height, must differ, or a delegate
    // that filled the whole row with the colour would pass.
    QVERIFY(image.pixelColor(image.width() - 1, side / 2) != swatch);
    // The identifier is drawn after the swatch.
    const QImage afterSwatch = image.copy(side + 1, 0, image.width() - side - 1, side);
    // The last column lies beyond the end of the text and stands for the background. At the
    // default height the part after the swatch starts at x = 17 and is 283 pixels wide, so a count
    // below 283 * 16 = 4528 means that something was drawn there.
    const QColor background = afterSwatch.pixelColor(afterSwatch.width() - 1, side / 2);
    QVERIFY(CountPixels(afterSwatch, background) < afterSwatch.width() * afterSwatch.height());
}

void TestTColorBox::systemSwatchIsTheDesktopColourWhenDrawn()
{
    TColorBox box;
    const int row = box.findText("clBtnFace");
    // findText gives -1 for a missing name, and an entry painted from such an index would say
    // nothing about the swatch.
    QVERIFY(row >= 0);
    const QPalette original = QGuiApplication::palette();
    QPalette palette = original;
    // The palette changes after the box was built, so a colour stored at construction would fail.
    // Only the Active group is changed, so the swatch has to come from that group.
    palette.setColor(QPalette::Active, QPalette::Button, QColor(12, 34, 56));
    QGuiApplication::setPalette(palette);
    const QImage image = PaintEntry(box, row);
    // Restored before the comparison: a failing QCOMPARE returns at once and would leave the
    // changed palette to the tests that follow.
    QGuiApplication::setPalette(original);
    const int middle = box.ItemHeight() / 2;
    QCOMPARE(image.pixelColor(middle, middle), QColor(12, 34, 56));
}

void TestTColorBox::closedBoxShowsTheSelectedSwatch()
{
    TColorBox box;
    // A narrow box, as wide as the first row of the popup table. It is never shown, because grab()
    // renders the widget without a window on the screen.
    box.resize(33, 22);
    box.SetSelected(clFuchsia);
    const QImage fuchsia = box.grab().toImage();
    // Frame and arrow take a share of the box that depends on the style, so a minimum of 16 pixels
    // is asked for and not an exact area.
    QVERIFY(CountPixels(fuchsia, ColorToQColor(clFuchsia)) >= 16);
    QCOMPARE(CountPixels(fuchsia, ColorToQColor(clLime)), 0);

    // The second selection shows that the closed box is repainted from the current entry: the new
    // colour must appear and the old one must be gone completely.
    box.SetSelected(clLime);
    const QImage lime = box.grab().toImage();
    QVERIFY(CountPixels(lime, ColorToQColor(clLime)) >= 16);
    QCOMPARE(CountPixels(lime, ColorToQColor(clFuchsia)), 0);
}

// Pins the state of a box on which nothing has been set: a valid selection from the start, not
// index -1.
void TestTColorBox::startsAtTheFirstEntry()
{
    TColorBox box;
    QCOMPARE(box.currentIndex(), 0);
    QCOMPARE(box.Selected(), clBlack);
    QCOMPARE(box.ItemHeight(), 16);
}

void TestTColorBox::selectedRoundTrip_data()
{
    QTest::addColumn<int>("color");
    QTest::addColumn<QString>("identifier");
    for (const TColorName &name : ColorNames())
        QTest::newRow(name.identifier) << name.color << QString::fromLatin1(name.identifier);
}

void TestTColorBox::selectedRoundTrip()
{
    QFETCH(int, color);
    QFETCH(QString, identifier);
    TColorBox box;
    // Start elsewhere so that selecting has something to change.
    box.setCurrentIndex(color == clWhite ? 0 : box.findText("clWhite"));
    box.SetSelected(color);
    // SetSelected gets nothing but the value, so the text compared below also proves that no two
    // names share one: the second of such a pair would come back under the name of the first.
    QCOMPARE(box.Selected(), color);
    QCOMPARE(box.currentText(), identifier);
}

void TestTColorBox::colourNotInTheListKeepsTheSelection_data()
{
    QTest::addColumn<int>("color");
    QTest::newRow("unnamed RGB") << 0x123456;
    // The lower three bytes are those of clMaroon, so a lookup that masked off the top byte would
    // find it. The whole integer has to match.
    QTest::newRow("named RGB with a stray top byte") << (0x01000000 | clMaroon);
    QTest::newRow("system colour index without a name") << SystemColor(25);
    QTest::newRow("hot-tracked item, not in the list") << SystemColor(26);
}

void TestTColorBox::colourNotInTheListKeepsTheSelection()
{
    QFETCH(int, color);
    TColorBox box;
    // clTeal is not the first entry, so keeping the selection can be told from falling back to row
    // 0.
    box.SetSelected(clTeal);
    box.SetSelected(color);
    QCOMPARE(box.Selected(), clTeal);
    QCOMPARE(box.currentText(), QStringLiteral("clTeal"));
}

void TestTColorBox::propertiesReachTheBox()
{
    // The window's layout sets these by name.
    TColorBox box;
    // setProperty returns true only for a property declared in the class. A wrong name would
    // create a dynamic property and return false, with the box unchanged.
    QVERIFY(box.setProperty("ItemHeight", 20));
    QCOMPARE(box.ItemHeight(), 20);
    QCOMPARE(PaintEntry(box, 0).height(), 20);
    // The list takes its row height from the delegate, so the new value has to arrive there too
    // and not just in the getter.
    QCOMPARE(box.view()
                 ->itemDelegate()
                 ->sizeHint(QStyleOptionViewItem(), box.model()->index(0, 0))
                 .height(),
             20);

    QVERIFY(box.setProperty("Selected", clMaroon));
    QCOMPARE(box.currentText(), QStringLiteral("clMaroon"));
    QCOMPARE(box.property("Selected").toInt(), clMaroon);
}

void TestTColorBox::typeAhead_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");

    // The box starts at clMaroon, as the window's layout sets it.
    QTest::newRow("first letter") << "c"
                                  << "clBlack";
    QTest::newRow("first in list order") << "cls"
                                         << "clSilver";
    QTest::newRow("any case") << "CLS"
                              << "clSilver";
    QTest::newRow("mixed case") << "cLbTnF"
                                << "clBtnFace";
    QTest::newRow("several begin so") << "clb"
                                      << "clBlack";
    // The entry moves as the run grows: "c", "cl" and "clb" all stop at clBlack, and the "t" rules
    // it out and leads on to clBtnFace.
    QTest::newRow("one more letter") << "clbt"
                                     << "clBtnFace";
    QTest::newRow("further down the standard colours") << "clblu"
                                                       << "clBlue";
    QTest::newRow("digits") << "cl3dl"
                            << "cl3DLight";
    QTest::newRow("long identifier") << "clgradienti"
                                     << "clGradientInactiveCaption";
    // Without the pause the run would be "clbclr", which no entry begins with, and the box would
    // stay at clBlack.
    QTest::newRow("pause starts afresh") << "clb|clr"
                                         << "clRed";
    QTest::newRow("pause starts afresh, other way") << "clr|clb"
                                                    << "clBlack";
    QTest::newRow("no match keeps the entry") << "clwx"
                                              << "clWhite";
    // The "x" stays in the run although nothing matches it. Were it dropped, the run would be
    // "clwi" and select clWindow, as the next row does after Backspace.
    QTest::newRow("unmatched letters are kept") << "clwxi"
                                                << "clWhite";
    QTest::newRow("backspace takes back a slip") << "clwx\bi"
                                                 << "clWindow";
    QTest::newRow("backspace reselects") << "clbt\b"
                                         << "clBlack";
    // "clmed" has moved to clMedGray; taking back two letters leaves "clm", whose first match in
    // list order is clMaroon.
    QTest::newRow("backspace twice") << "clmed\b\b"
                                     << "clMaroon";
    QTest::newRow("backspace with nothing typed") << "\b"
                                                  << "clMaroon";
    QTest::newRow("backspace to nothing") << "x\b"
                                          << "clMaroon";
    // The pause has ended the run, so Backspace finds nothing to shorten. Had "clme" been kept, it
    // would become "clm" and select clMaroon.
    QTest::newRow("backspace after a pause") << "clme|\b"
                                             << "clMedGray";
    // Four Backspaces remove the four letters, and the next letter starts a run from empty.
    QTest::newRow("letters after backspace to nothing") << "clbt\b\b\b\bclr"
                                                        << "clRed";
}

void TestTColorBox::typeAhead()
{
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    TColorBox box;
    box.SetSelected(clMaroon);
    box.show();
    box.setFocus();
    Type(&box, keys);
    QCOMPARE(box.currentText(), expected);
    // Typing selects in the closed box; no letter may open the list.
    QVERIFY(!box.view()->isVisible());
}

void TestTColorBox::navigationKeysMoveAsInAComboBox_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");
    // clMaroon is the second entry, with a neighbour on either side, so Down and Up each have
    // somewhere to go. Up and Home meet at clBlack, the first entry.
    QTest::newRow("Down") << int(Qt::Key_Down) << "clGreen";
    QTest::newRow("Up") << int(Qt::Key_Up) << "clBlack";
    QTest::newRow("End") << int(Qt::Key_End) << "clWindowText";
    QTest::newRow("Home") << int(Qt::Key_Home) << "clBlack";
}

void TestTColorBox::navigationKeysMoveAsInAComboBox()
{
    QFETCH(int, key);
    QFETCH(QString, expected);
    TColorBox box;
    box.SetSelected(clMaroon);
    // The box is neither shown nor focused, as QTest hands the key straight to the widget.
    QTest::keyClick(&box, Qt::Key(key));
    QCOMPARE(box.currentText(), expected);
}

void TestTColorBox::popupShowsSwatchesOnly_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("itemHeight");
    QTest::newRow("as in the window") << 33 << 16;
    QTest::newRow("wider box, taller rows") << 150 << 20;
}

void TestTColorBox::popupShowsSwatchesOnly()
{
    QFETCH(int, width);
    QFETCH(int, itemHeight);
    QWidget window;
    window.resize(640, 400);
    TColorBox box(&window);
    box.setGeometry(320, 32, width, 22);
    box.SetItemHeight(itemHeight);
    window.show();
    // Position and size of the popup are compared with the box on the screen, so the window has to
    // be there first.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    box.showPopup();
    QAbstractItemView *list = box.view();
    // The view sits inside a top-level popup of its own, and that outer window is what has to
    // match the box in width and left edge.
    QWidget *popup = list->window();
    QTRY_VERIFY(popup->isVisible());
    QCOMPARE(popup->width(), width);
    QCOMPARE(popup->x(), box.mapToGlobal(QPoint(0, 0)).x());
    QCOMPARE(list->visualRect(box.model()->index(0, 0)).height(), itemHeight);
    // Row 7 is the eighth, and bottom() is the last pixel inside the rectangle: with rows of 16 it
    // is 8 * 16 - 1 = 127. The viewport is then 128 high, so exactly eight rows show and the rest
    // are reached by scrolling.
    QCOMPARE(list->visualRect(box.model()->index(7, 0)).bottom(), 8 * itemHeight - 1);
    QCOMPARE(list->viewport()->height(), 8 * itemHeight);
    QVERIFY(list->verticalScrollBar()->isVisible());
    // The box is too narrow for the identifiers, yet the list must not offer to scroll sideways.
    QVERIFY(!list->horizontalScrollBar()->isVisible());

    box.hidePopup();
    QVERIFY(!popup->isVisible());
}

void TestTColorBox::keysOpenTheList_data()
{
    QTest::addColumn<int>("key");
    // Key and modifiers travel through the table as plain integers and are cast back where the key
    // is sent.
    QTest::addColumn<int>("modifiers");
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
}

void TestTColorBox::keysOpenTheList()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QWidget window;
    window.resize(200, 100);
    TColorBox box(&window);
    box.setGeometry(20, 20, 33, 22);
    box.SetSelected(clMaroon);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box.setFocus();

    QTest::keyClick(&box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(box.view()->window()->isVisible());
    QCOMPARE(box.view()->window()->width(), 33);
    // The key that opens the list must not select as well: Down without Alt would have moved on to
    // clGreen.
    QCOMPARE(box.currentText(), QStringLiteral("clMaroon"));
    box.hidePopup();
}

// Supplies main() with the application object. The class is declared in a .cpp file, so the moc
// output has to be included after it.
QTEST_MAIN(TestTColorBox)
#include "tst_tcolorbox.moc"
