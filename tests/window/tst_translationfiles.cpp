// SPDX-License-Identifier: MIT
#include "tsmessages.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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
