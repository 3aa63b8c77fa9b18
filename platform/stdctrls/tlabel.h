// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

// A caption that takes the size its text needs, at whatever font it has.
class TLabel : public QLabel
{
    Q_OBJECT
    // Shadows QLabel's, so that the stored layout's caption sizes the label too.
    Q_PROPERTY(QString text READ text WRITE SetText)

public:
    explicit TLabel(QWidget *parent = nullptr);

    void SetText(const QString &text);

protected:
    void changeEvent(QEvent *event) override;
};
