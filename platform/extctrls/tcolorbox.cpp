// SPDX-License-Identifier: MIT
#include "tcolorbox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QProxyStyle>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

constexpr int colorRole = Qt::UserRole;
// The space around a swatch in a row of the list.
constexpr int listMargin = 2;

// The swatch fills a square at the left of the rectangle, the identifier follows.
void PaintEntry(QPainter &painter, const QRect &rect, int margin, TColor color, const QString &text,
                const QColor &ink)
{
    const int side = std::max(0, std::min(rect.width(), rect.height()) - 2 * margin);
    const QRect swatch(rect.left() + margin, rect.top() + (rect.height() - side) / 2, side, side);
    painter.save();
    // An outline in the text's colour keeps a swatch the colour of the
    // background visible. Both are filled rectangles, which a fractional
    // screen ratio rounds alike, so the colour never reaches past the
    // outline as it would past a stroked one.
    painter.fillRect(swatch, ink);
    // Resolved now rather than when the entry was added, so system colours
    // follow the desktop's palette. A swatch too small to hold any colour
    // inside its outline is the outline alone.
    if (const QRect inside = swatch.adjusted(1, 1, -1, -1); inside.isValid())
        painter.fillRect(inside, ColorToQColor(color));
    painter.setPen(ink);
    const QRect textRect = rect.adjusted(swatch.right() + 1 + 2 * margin - rect.left(), 0, 0, 0);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter.restore();
}

class ColorDelegate : public QStyledItemDelegate
{
public:
    explicit ColorDelegate(TColorBox *box) : QStyledItemDelegate(box), box_(box) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // The style draws the row's background and focus; the entry itself is ours.
        opt.text.clear();
        const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const bool selected = opt.state & QStyle::State_Selected;
        painter->setFont(opt.font);
        PaintEntry(*painter, opt.rect, listMargin, index.data(colorRole).toInt(), text,
                   opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int height = box_->ItemHeight();
        return {QStyledItemDelegate::sizeHint(option, index).width() + height, height};
    }

private:
    const TColorBox *box_;
};

// Styles such as Fusion open a combo box as a menu over the box, as tall as
// the screen allows. This box drops a list below itself that scrolls through
// a few rows at a time.
class DropDownListStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        // A hint keeps the window's timing: the application's style sets it,
        // and this one's base is the plain native style.
        if (hint == SH_ToolTip_WakeUpDelay || hint == SH_ToolTip_FallAsleepDelay)
            return QApplication::style()->styleHint(hint, option, widget, returnData);
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

TColorBox::TColorBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    // Before the list's container and delegate are made, as they follow the style.
    auto *style = new DropDownListStyle;
    style->setParent(this);
    setStyle(style);
    setItemDelegate(new ColorDelegate(this));
    for (const TColorName &name : ColorNames())
        addItem(QString::fromLatin1(name.identifier), name.color);
    setMaxVisibleItems(VisibleItems);
    if (auto *list = qobject_cast<QListView *>(view()))
        list->setUniformItemSizes(true);
    // The list is only as wide as the box: the swatches show, the scroll bar
    // is the way through the list, and the identifiers are cut off.
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The open list takes the keys; typing in it follows the box's own rule
    // rather than the list's search, which starts after the current entry.
    view()->installEventFilter(this);
    // An input method would hand it the letters as composed text, which the
    // list searches by itself; the closed box takes none either.
    view()->setAttribute(Qt::WA_InputMethodEnabled, false);
}

TColor TColorBox::Selected() const
{
    // Only setCurrentIndex(-1) leaves no entry current; that reads as black,
    // the first entry.
    return currentIndex() < 0 ? clBlack : currentData(colorRole).toInt();
}

void TColorBox::SetSelected(TColor color)
{
    // findData finds the first entry holding the value. A colour that is not
    // in the list has no entry to show, so the current one stays.
    const int index = findData(color, colorRole);
    if (index >= 0)
        setCurrentIndex(index);
}

void TColorBox::SetItemHeight(int height)
{
    itemHeight_ = height;
    view()->doItemsLayout();
    update();
}

void TColorBox::showPopup()
{
    QComboBox::showPopup();
    // Where a style opens the list as a menu, Qt widens it to fit the longest
    // identifier; whatever the style, this list keeps the box's width.
    QWidget *popup = view()->window();
    QRect geometry = popup->geometry();
    geometry.moveLeft(mapToGlobal(QPoint(0, 0)).x());
    geometry.setWidth(width());
    popup->setGeometry(geometry);
}

void TColorBox::keyPressEvent(QKeyEvent *event)
{
    if (!TypeAhead(*event))
        QComboBox::keyPressEvent(event);
}

bool TColorBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view() && event->type() == QEvent::KeyPress &&
        TypeAhead(*static_cast<QKeyEvent *>(event)))
        return true;
    return QComboBox::eventFilter(watched, event);
}

bool TColorBox::TypeAhead(QKeyEvent &event)
{
    const QString text = event.text();
    const bool backspace = event.key() == Qt::Key_Backspace;
    // Space opens the list as in any combo box; no identifier has one.
    const bool printable = !text.isEmpty() && text.front().isPrint() && !text.front().isSpace();
    const bool command =
        event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // The navigation keys leave the typed letters alone: only the pause
    // between keys starts a new search.
    if (command || !(backspace || printable))
        return false;

    if (!sinceLastKey_.isValid() || sinceLastKey_.elapsed() >= TypeAheadIntervalMs)
        typed_.clear();
    sinceLastKey_.start();
    if (backspace)
        typed_.chop(1);
    else
        typed_ += text;
    SelectByTypedText();
    event.accept();
    return true;
}

void TColorBox::SelectByTypedText()
{
    // With nothing typed, or letters no identifier begins with, the current
    // entry stays. Unmatched letters are kept so Backspace can take back a
    // slip without retyping the rest.
    if (typed_.isEmpty())
        return;
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).startsWith(typed_, Qt::CaseInsensitive)) {
            // In the open list the entry is only highlighted, and chosen
            // with Enter or a click as any other.
            if (view()->isVisible()) {
                const QModelIndex entry = model()->index(i, modelColumn());
                view()->setCurrentIndex(entry);
                view()->scrollTo(entry);
            } else {
                setCurrentIndex(i);
            }
            return;
        }
    }
}

void TColorBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    if (currentIndex() < 0)
        return;
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    painter.setClipRect(field);
    // The style already leaves room around the field, and a narrow box has
    // little else to show than the swatch.
    PaintEntry(painter, field, 0, Selected(), currentText(), palette().color(QPalette::ButtonText));
}
