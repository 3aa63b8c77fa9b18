// SPDX-License-Identifier: MIT
#include "assistivetechnology.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {

// Generous, for a loaded machine: this only bounds how long a program that
// does not answer is waited for.
constexpr int answerTimeoutMs = 30000;

const QString accessible = QStringLiteral("org.a11y.atspi.Accessible");

// Where objects' properties are read. Only Get: Qt 6.4's AT-SPI bridge takes
// every call here for Get or Set and reads a second argument, so a GetAll,
// which has one, crashes the program that answers it.
const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");

// The registry lists every program that has registered its window tree.
const AccessibleObject registry{QStringLiteral("org.a11y.atspi.Registry"),
                                QStringLiteral("/org/a11y/atspi/accessible/root")};

} // namespace

QDBusMessage AssistiveTechnology::Call(const AccessibleObject &object, const QString &interface,
                                       const QString &method, const QVariantList &arguments,
                                       QString &problem) const
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(object.service, object.path, interface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = bus_.call(call, QDBus::Block, answerTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return reply;
    problem = QStringLiteral("%1.%2 on %3: %4")
                  .arg(interface, method, Describe(object), reply.errorMessage());
    return {};
}

QString AssistiveTechnology::Property(const AccessibleObject &object, const QString &interface,
                                      const QString &name, QVariant &value) const
{
    QString problem;
    const QDBusMessage reply =
        Call(object, properties, QStringLiteral("Get"), {interface, name}, problem);
    value = reply.arguments().value(0).value<QDBusVariant>().variant();
    return problem;
}

QString AssistiveTechnology::Children(const AccessibleObject &object,
                                      QList<AccessibleObject> &children) const
{
    QString problem;
    const QDBusMessage reply = Call(object, accessible, QStringLiteral("GetChildren"), {}, problem);
    if (!problem.isEmpty())
        return problem;
    // An array of (bus name, object path).
    const auto list = reply.arguments().value(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        AccessibleObject child;
        QDBusObjectPath path;
        list.beginStructure();
        list >> child.service >> path;
        list.endStructure();
        child.path = path.path();
        children << child;
    }
    list.endArray();
    return {};
}

QString AssistiveTechnology::Describe(const AccessibleObject &object) const
{
    return object.service + u' ' + object.path;
}

QString AssistiveTechnology::Program(qint64 processId, AccessibleObject &root) const
{
    QList<AccessibleObject> programs;
    if (QString problem = Children(registry, programs); !problem.isEmpty())
        return problem;
    for (const AccessibleObject &program : programs) {
        const QDBusMessage reply =
            bus_.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                     QStringLiteral("/org/freedesktop/DBus"),
                                                     QStringLiteral("org.freedesktop.DBus"),
                                                     QStringLiteral("GetConnectionUnixProcessID"))
                          << program.service,
                      QDBus::Block, answerTimeoutMs);
        if (reply.arguments().value(0).toLongLong() == processId) {
            root = program;
            return {};
        }
    }
    return QStringLiteral("process %1 is not among the %2 programs on the AT-SPI bus")
        .arg(processId)
        .arg(programs.size());
}

QString AssistiveTechnology::OfRole(const AccessibleObject &from, const QString &role,
                                    QList<std::pair<AccessibleObject, QString>> &found) const
{
    QList<AccessibleObject> waiting{from};
    while (!waiting.isEmpty()) {
        const AccessibleObject object = waiting.takeLast();
        QList<AccessibleObject> children;
        if (QString problem = Children(object, children); !problem.isEmpty())
            return problem;
        waiting << children;
        if (object.path == from.path)
            continue;
        QString problem;
        const QDBusMessage roleName =
            Call(object, accessible, QStringLiteral("GetRoleName"), {}, problem);
        QVariant objectName;
        if (problem.isEmpty())
            problem = Property(object, accessible, QStringLiteral("Name"), objectName);
        if (!problem.isEmpty())
            return problem;
        if (roleName.arguments().value(0).toString() == role)
            found.append({object, objectName.toString()});
    }
    return {};
}

QString AssistiveTechnology::Find(const AccessibleObject &from, const QString &role,
                                  const QString &name, AccessibleObject &found) const
{
    QList<std::pair<AccessibleObject, QString>> ofRole;
    if (QString problem = OfRole(from, role, ofRole); !problem.isEmpty())
        return problem;
    QList<AccessibleObject> matches;
    for (const auto &[object, objectName] : ofRole)
        if (objectName == name)
            matches << object;
    if (matches.size() != 1)
        return QStringLiteral("%1 objects of role %2 called \"%3\" below %4")
            .arg(matches.size())
            .arg(role, name, Describe(from));
    found = matches.constFirst();
    return {};
}

QString AssistiveTechnology::Names(const AccessibleObject &from, const QString &role,
                                   QStringList &names) const
{
    QList<std::pair<AccessibleObject, QString>> ofRole;
    if (QString problem = OfRole(from, role, ofRole); !problem.isEmpty())
        return problem;
    for (const auto &entry : ofRole)
        names << entry.second;
    return {};
}

QString AssistiveTechnology::DoAction(const AccessibleObject &control, const QString &action) const
{
    const QString actions = QStringLiteral("org.a11y.atspi.Action");
    QVariant count;
    if (QString problem = Property(control, actions, QStringLiteral("NActions"), count);
        !problem.isEmpty())
        return problem;
    QStringList names;
    for (int i = 0; i < count.toInt(); ++i) {
        QString problem;
        const QDBusMessage reply = Call(control, actions, QStringLiteral("GetName"), {i}, problem);
        if (!problem.isEmpty())
            return problem;
        names << reply.arguments().value(0).toString();
    }
    const int index = names.indexOf(action);
    if (index < 0)
        return QStringLiteral("%1 has no action %2, only: %3")
            .arg(Describe(control), action, names.join(QStringLiteral(", ")));
    QString problem;
    const QDBusMessage reply = Call(control, actions, QStringLiteral("DoAction"), {index}, problem);
    if (problem.isEmpty() && !reply.arguments().value(0).toBool())
        problem = QStringLiteral("%1 refused to do %2").arg(Describe(control), action);
    return problem;
}

QString AssistiveTechnology::SetText(const AccessibleObject &control, const QString &text) const
{
    QString problem;
    const QDBusMessage reply = Call(control, QStringLiteral("org.a11y.atspi.EditableText"),
                                    QStringLiteral("SetTextContents"), {text}, problem);
    if (problem.isEmpty() && !reply.arguments().value(0).toBool())
        problem = QStringLiteral("%1 refused the text \"%2\"").arg(Describe(control), text);
    return problem;
}
