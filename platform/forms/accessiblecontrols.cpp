// SPDX-License-Identifier: MIT
#include "accessiblecontrols.h"

#include "tform.h"
#include "tspinedit.h"

#include <QAccessibleWidget>

namespace {

class AccessibleSpinEdit : public QAccessibleWidget
{
public:
    explicit AccessibleSpinEdit(TSpinEdit *box) : QAccessibleWidget(box, QAccessible::SpinBox) {}

    QString text(QAccessible::Text kind) const override
    {
        // The text as it stands, which need not be a number in range.
        if (kind == QAccessible::Value)
            return static_cast<const TSpinEdit *>(widget())->Text();
        return QAccessibleWidget::text(kind);
    }
};

} // namespace

QAccessibleInterface *AccessibleControl(const QString &className, QObject *object)
{
    if (className == u"TForm")
        return new QAccessibleWidget(static_cast<TForm *>(object), QAccessible::Window);
    if (className == u"TImage")
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    if (className == u"TSpinEdit")
        return new AccessibleSpinEdit(static_cast<TSpinEdit *>(object));
    return nullptr;
}
