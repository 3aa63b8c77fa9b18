#pragma once

#include <QLineEdit>

// A one-line text box. It holds a text of any length, and its whole text is
// selected whenever it gets the focus other than by a left-button press on it.
class TEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TEdit(QWidget *parent = nullptr);

    QString Text() const { return text(); }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // The focus came with a mouse press that has yet to arrive and tell which button it was.
    bool focusedByPress_ = false;
};
