// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

// One object a program shows on the AT-SPI bus: the program's name on the
// bus and the object's path there.
struct AccessibleObject
{
    QString service;
    QString path;
};

// What a screen reader or another assistive technology does with a program
// over AT-SPI: it finds the program's controls and uses them as a person
// using it does, with no keyboard or mouse. Each call returns what went
// wrong, or an empty string.
class AssistiveTechnology
{
public:
    explicit AssistiveTechnology(QDBusConnection bus) : bus_(std::move(bus)) {}

    // The program's window tree, once the process has registered it.
    QString Program(qint64 processId, AccessibleObject &root) const;

    // The one object of role (AT-SPI's name for it, such as "push button")
    // and name among the descendants of from.
    QString Find(const AccessibleObject &from, const QString &role, const QString &name,
                 AccessibleObject &found) const;

    // The names of the objects of role among the descendants of from, such
    // as the texts of a window's labels.
    QString Names(const AccessibleObject &from, const QString &role, QStringList &names) const;

    // Does the control's action of that name, such as "Press".
    QString DoAction(const AccessibleObject &control, const QString &action) const;

    // Replaces the whole text of an editable control.
    QString SetText(const AccessibleObject &control, const QString &text) const;

private:
    // A call that fails sets problem and returns no reply.
    QDBusMessage Call(const AccessibleObject &object, const QString &interface,
                      const QString &method, const QVariantList &arguments, QString &problem) const;
    QString Property(const AccessibleObject &object, const QString &interface, const QString &name,
                     QVariant &value) const;
    QString Children(const AccessibleObject &object, QList<AccessibleObject> &children) const;
    QString Describe(const AccessibleObject &object) const;
    // The objects of role among the descendants of from, with their names.
    QString OfRole(const AccessibleObject &from, const QString &role,
                   QList<std::pair<AccessibleObject, QString>> &found) const;

    QDBusConnection bus_;
};
