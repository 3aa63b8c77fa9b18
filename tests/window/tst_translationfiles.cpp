#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

QStringList Listed(const char *joined)
{
    return QString::fromUtf8(joined).split(u'|', Qt::SkipEmptyParts);
}

QString TsFile(const QString &language)
{
    for (const QString &path : Listed(TS_FILES)) {
        if (path.endsWith(QStringLiteral("_%1.ts").arg(language)))
            return path;
    }
    return {};
}

struct Message
{
    QString context;
    QString source;
    QString translation;
    // Empty for a finished translation; else "unfinished", "vanished" or "obsolete".
    QString type;
};

QList<Message> ReadMessages(const QString &path)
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
QStringList Markers(const QString &text)
{
    static const QRegularExpression marker(QStringLiteral("%\\d+|&(?!&)"));
    QStringList found;
    for (const QRegularExpressionMatch &match : marker.globalMatch(text))
        found.append(match.captured());
    found.sort();
    return found;
}

QString Describe(const Message &message)
{
    return QStringLiteral("%1: \"%2\" -> \"%3\"")
        .arg(message.context, message.source, message.translation);
}

// One line for each message, with how far its translation is.
QStringList Entries(const QString &path)
{
    QStringList entries;
    for (const Message &message : ReadMessages(path))
        entries.append(message.type + u' ' + Describe(message));
    return entries;
}

} // namespace

// The committed .ts files, which the build turns into the translations the
// program carries.
class TestTranslationFiles : public QObject
{
    Q_OBJECT

private slots:
    void upToDateWithTheSources_data();
    void upToDateWithTheSources();
    void englishTranslatesEveryText();
    void slovakTranslatesNothing();
};

void TestTranslationFiles::upToDateWithTheSources_data()
{
    QTest::addColumn<QString>("path");
    for (const QString &path : Listed(TS_FILES))
        QTest::newRow(qPrintable(path.section(u'/', -1))) << path;
}

// A text added to or changed in the layout or the code shows up here until
// "cmake --build build --target update_translations" takes it in.
void TestTranslationFiles::upToDateWithTheSources()
{
    QFETCH(QString, path);

    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString copy = scratch.filePath(path.section(u'/', -1));
    QVERIFY(QFile::copy(path, copy));
    QProcess lupdate;
    lupdate.start(QStringLiteral(LUPDATE), Listed(LUPDATE_OPTIONS) + Listed(TRANSLATED_SOURCES) +
                                               QStringList{QStringLiteral("-ts"), copy});
    QVERIFY2(lupdate.waitForFinished(60000), "lupdate did not finish");
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
             lupdate.readAllStandardError().constData());
    const QStringList updated = Entries(copy);
    const QStringList committed = Entries(path);
    QStringList changes;
    for (const QString &entry : updated) {
        if (!committed.contains(entry))
            changes.append(QStringLiteral("now:    ") + entry);
    }
    for (const QString &entry : committed) {
        if (!updated.contains(entry))
            changes.append(QStringLiteral("before: ") + entry);
    }
    QVERIFY2(changes.isEmpty(), qPrintable(changes.join(u'\n')));
}

void TestTranslationFiles::englishTranslatesEveryText()
{
    const QList<Message> messages = ReadMessages(TsFile(QStringLiteral("en")));
    QVERIFY(!messages.isEmpty());
    for (const Message &message : messages) {
        QVERIFY2(message.type.isEmpty() && !message.translation.isEmpty(),
                 qPrintable(message.type + u' ' + Describe(message)));
        QVERIFY2(Markers(message.translation) == Markers(message.source),
                 qPrintable(Describe(message)));
    }
}

// Slovak is the language the texts are written in; its file only says that
// the program has it.
void TestTranslationFiles::slovakTranslatesNothing()
{
    const QList<Message> messages = ReadMessages(TsFile(QStringLiteral("sk")));
    QVERIFY(!messages.isEmpty());
    for (const Message &message : messages)
        QVERIFY2(message.translation.isEmpty(), qPrintable(Describe(message)));
}

QTEST_GUILESS_MAIN(TestTranslationFiles)

#include "tst_translationfiles.moc"
