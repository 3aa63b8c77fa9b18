// SPDX-License-Identifier: MIT
#include "tspinedit.h"

#include "strtoint.h"
#include "tedit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int ArrowWidth = 15;

bool IsAllowedCharacter(QChar c)
{
    if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || QLocale().decimalPoint().contains(c))
        return true;
    // Editing keys arrive as control characters; Enter alone is refused.
    return c.category() == QChar::Other_Control && c != u'\r' && c != u'\n';
}

// Only plain typing is filtered: chords with Ctrl, Alt or Meta are commands
// (select all, copy, paste, undo), and pasted text is taken as it is.
bool TypesRefusedText(const QKeyEvent &event)
{
    constexpr Qt::KeyboardModifiers commandModifiers =
        Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (event.modifiers() & commandModifiers)
        return false;
    const QString text = event.text();
    return !std::all_of(text.begin(), text.end(), IsAllowedCharacter);
}

} // namespace

TSpinEdit::TSpinEdit(QWidget *parent)
    : QWidget(parent), edit_(new TEdit(this)), up_(AddArrow(Qt::UpArrow, "up", 1)),
      down_(AddArrow(Qt::DownArrow, "down", -1))
{
    //: The size box's up arrow, which adds one to the font height.
    up_->setAccessibleName(tr("Zvýšiť"));
    //: The size box's down arrow, which takes one from the font height.
    down_->setAccessibleName(tr("Znížiť"));
    edit_->setObjectName("edit");
    edit_->installEventFilter(this);
    // The box itself keeps NoFocus: a press on an arrow would otherwise give
    // it the focus as a mouse press before the arrow can give it otherwise.
    setFocusProxy(edit_);
    SetValue(0);
}

QToolButton *TSpinEdit::AddArrow(Qt::ArrowType arrow, const QString &name, int step)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    // QAbstractButton emits clicked() on each repeat and once more on the
    // release over the button, never on the press itself.
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(400);
    button->setAutoRepeatInterval(100);
    // Not a left press on the text field, so TEdit selects the whole text.
    connect(button, &QToolButton::pressed, edit_,
            [this] { edit_->setFocus(Qt::OtherFocusReason); });
    connect(button, &QToolButton::clicked, this, [this, step] { Step(step); });
    return button;
}

int TSpinEdit::Value() const
{
    return TryStrToInt(edit_->text()).value_or(minValue_);
}

void TSpinEdit::SetValue(int value)
{
    edit_->setText(QString::number(Bounded(value)));
}

QString TSpinEdit::Text() const
{
    return edit_->text();
}

void TSpinEdit::SetAccessibleName(const QString &name)
{
    setAccessibleName(name);
    DescribeField();
}

void TSpinEdit::SetAccessibleDescription(const QString &description)
{
    setAccessibleDescription(description);
    DescribeField();
}

// A screen reader speaks of the control with the focus, which is the field:
// it takes the box's name, and its description or else its hint, as the box's
// own accessible interface gives them.
void TSpinEdit::DescribeField()
{
    edit_->setAccessibleName(accessibleName());
    edit_->setAccessibleDescription(accessibleDescription().isEmpty() ? toolTip()
                                                                      : accessibleDescription());
}

bool TSpinEdit::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTipChange)
        DescribeField();
    return QWidget::event(event);
}

QSize TSpinEdit::sizeHint() const
{
    // A one-line box is its characters' height plus 9 pixels of frame and
    // margin: 22 for the 13-pixel characters of an 8-point font at 96 dpi.
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(QStringLiteral("0000")) + 8 + ArrowWidth,
            metrics.height() + 9};
}

int TSpinEdit::Bounded(qint64 value) const
{
    // Written out rather than std::clamp, which has no answer when
    // MinValue > MaxValue; MinValue wins then.
    return static_cast<int>(std::max<qint64>(minValue_, std::min<qint64>(value, maxValue_)));
}

void TSpinEdit::Step(int delta)
{
    // An arrow's press selects the whole text as it brings the focus; the
    // step on its release must not take the selection away, or typing would
    // add to the number instead of replacing it.
    const bool wholeSelected = edit_->hasSelectedText() && edit_->selectedText() == edit_->text();
    SetValue(Bounded(qint64{Value()} + delta));
    if (wholeSelected)
        edit_->selectAll();
}

bool TSpinEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != edit_)
        return QWidget::eventFilter(watched, event);

    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            Step(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
        if (TypesRefusedText(*key)) {
            QApplication::beep();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Only leaving for another control of the window brings the number
        // into range; from another program or a popup the user comes back.
        const auto *focus = static_cast<QFocusEvent *>(event);
        if (const auto number = TryStrToInt(edit_->text());
            number && MovesBetweenControls(focus->reason()) && Bounded(*number) != *number)
            SetValue(*number);
    }
    return QWidget::eventFilter(watched, event);
}

void TSpinEdit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int arrowLeft = std::max(0, width() - ArrowWidth);
    const int upHeight = height() / 2;
    edit_->setGeometry(0, 0, arrowLeft, height());
    up_->setGeometry(arrowLeft, 0, width() - arrowLeft, upHeight);
    down_->setGeometry(arrowLeft, upHeight, width() - arrowLeft, height() - upHeight);
}
