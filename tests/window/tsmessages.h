// SPDX-License-Identifier: MIT
#pragma once

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

// The messages of a Qt Linguist .ts file as the test compares them. Kept to
// this header, since the test links Qt Core alone and nothing of its own.

struct Message
{
    QString context;
    QString source;
    QString translation;
    // Empty for a finished translation; else "unfinished", "vanished" or "obsolete".
    QString type;
};

inline QList<Message> ReadMessages(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Message> messages;
    QString context;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            Message message{context, {}, {}, {}};
            while (xml.readNextStartElement()) {
                if (xml.name() == u"source") {
                    message.source = xml.readElementText();
                } else if (xml.name() == u"translation") {
                    message.type = xml.attributes().value(QStringLiteral("type")).toString();
                    message.translation = xml.readElementText();
                } else {
                    xml.skipCurrentElement();
                }
            }
            messages.append(message);
        }
    }
    return messages;
}

// What a translation has to keep of its source: the places arg() fills and
// the accelerator's "&".
inline QStringList Markers(const QString &text)
{
    static const QRegularExpression marker(QStringLiteral("%\\d+|&(?!&)"));
    QStringList found;
    for (const QRegularExpressionMatch &match : marker.globalMatch(text))
        found.append(match.captured());
    found.sort();
    return found;
}

inline QString Describe(const Message &message)
{
    return QStringLiteral("%1: \"%2\" -> \"%3\"")
        .arg(message.context, message.source, message.translation);
}

// One line for each message, with how far its translation is.
inline QStringList Entries(const QString &path)
{
    QStringList entries;
    for (const Message &message : ReadMessages(path))
        entries.append(message.type + u' ' + Describe(message));
    return entries;
}
