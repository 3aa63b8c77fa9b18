// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QToolButton;
class TEdit;

// The size box: a number box with up and down arrows at its right edge. Its
// text is whatever the user typed or pasted; Value reads it as a number and
// falls back to MinValue when it is none. The range is enforced only when the
// value is written, stepped, or the focus leaves for another control.
class TSpinEdit : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int Value READ Value WRITE SetValue)
    // Shadow QWidget's, so that what the layout tells assistive technology of
    // the box reaches the text field inside, which has the focus.
    Q_PROPERTY(QString accessibleName READ accessibleName WRITE SetAccessibleName)
    Q_PROPERTY(
        QString accessibleDescription READ accessibleDescription WRITE SetAccessibleDescription)

public:
    explicit TSpinEdit(QWidget *parent = nullptr);

    int MinValue() const { return minValue_; }
    void SetMinValue(int value) { minValue_ = value; }
    int MaxValue() const { return maxValue_; }
    void SetMaxValue(int value) { maxValue_ = value; }
    int Value() const;
    void SetValue(int value);

    QString Text() const;

    void SetAccessibleName(const QString &name);
    void SetAccessibleDescription(const QString &description);

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *AddArrow(Qt::ArrowType arrow, const QString &name, int step);
    void DescribeField();
    void Step(int delta);
    int Bounded(qint64 value) const;

    TEdit *edit_;
    QToolButton *up_;
    QToolButton *down_;
    int minValue_ = 0;
    int maxValue_ = 100;
};
