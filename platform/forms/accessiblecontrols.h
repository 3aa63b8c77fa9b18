// SPDX-License-Identifier: MIT
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// How the window and the controls Qt has no accessible interface for present
// themselves to assistive technology: a form as a window, the picture area as
// a graphic, the size box as a spin box whose value is its text. A factory
// for QAccessible::installFactory.
QAccessibleInterface *AccessibleControl(const QString &className, QObject *object);
