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

public:
    explicit TSpinEdit(QWidget *parent = nullptr);

    int MinValue() const { return minValue_; }
    void SetMinValue(int value) { minValue_ = value; }
    int MaxValue() const { return maxValue_; }
    void SetMaxValue(int value) { maxValue_ = value; }
    int Value() const;
    void SetValue(int value);

    QString Text() const;

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *AddArrow(Qt::ArrowType arrow, const QString &name, int step);
    void Step(int delta);
    int Bounded(qint64 value) const;

    TEdit *edit_;
    QToolButton *up_;
    QToolButton *down_;
    int minValue_ = 0;
    int maxValue_ = 100;
};
