// SPDX-License-Identifier: MIT
#include "rawarguments.h"

#include <QTest>

class TestRawArguments : public QObject
{
    Q_OBJECT

private slots:
    void everyCharacterOfAPlane_data();
    void everyCharacterOfAPlane();
    void undecodableBytes_data();
    void undecodableBytes();
};

namespace {

QStringList Decode(const QByteArray &argument)
{
    const char *const argv[] = {"brulomka-render", argument.constData()};
    return DecodeArguments(2, argv);
}

} // namespace

void TestRawArguments::everyCharacterOfAPlane_data()
{
    QTest::addColumn<char32_t>("first");

    for (char32_t plane = 0; plane <= 16; ++plane)
        QTest::addRow("plane %u", unsigned(plane)) << char32_t(plane * 0x10000);
}

// Every scalar value of a plane in one argument comes out as it went in,
// those whose low surrogate is U+DC80 to U+DCFF among them.
void TestRawArguments::everyCharacterOfAPlane()
{
    QFETCH(char32_t, first);

    std::u32string characters;
    for (char32_t c = first; c <= first + 0xFFFF; ++c) {
        // Surrogates are no scalar values; U+0000 cannot be in an argument.
        if (c != 0 && !QChar::isSurrogate(c))
            characters += c;
    }
    const QString text = QString::fromUcs4(characters.data(), qsizetype(characters.size()));
    const QStringList arguments = Decode(text.toUtf8());
    QCOMPARE(arguments.size(), 2);
    QVERIFY(arguments[1] == text);
    // Each character alone, too, as a one-character --text or file name is.
    for (const char32_t c : characters) {
        const QString one = QString::fromUcs4(&c, 1);
        if (HoldsUndecodableBytes(one))
            QFAIL(qPrintable(QStringLiteral("U+%1 taken for an undecodable byte")
                                 .arg(QString::number(uint(c), 16).toUpper())));
    }
}

void TestRawArguments::undecodableBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The argument as decoded.
    QTest::addColumn<QString>("decoded");

    // Each byte as its escape.
    const auto escapes = [](const QByteArray &bytes) {
        QString text;
        for (const char byte : bytes)
            text += QChar(char16_t(0xDC00 + uchar(byte)));
        return text;
    };
    QTest::newRow("0x80, the first escape") << QByteArray("\x80") << escapes("\x80");
    // A byte order mark at the start is a character like any other.
    QTest::newRow("a byte order mark before a byte that is not UTF-8")
        << QByteArray("\xef\xbb\xbf\xff") << QChar(0xFEFF) + escapes("\xff");
    QTest::newRow("0xFF, the last escape") << QByteArray("\xff") << escapes("\xff");
    QTest::newRow("after a character beyond the BMP")
        << QByteArray("\xf0\x9f\x92\xbb\xff") << QStringLiteral("\U0001F4BB") + escapes("\xff");
    QTest::newRow("before a character beyond the BMP")
        << QByteArray("\x80\xf0\x9f\x98\x80") << escapes("\x80") + QStringLiteral("\U0001F600");
    QTest::newRow("a character cut short")
        << QByteArray("a\xf0\x9f\x92") << QStringLiteral("a") + escapes("\xf0\x9f\x92");
    QTest::newRow("U+DC80 encoded") << QByteArray("\xed\xb2\x80") << escapes("\xed\xb2\x80");
    QTest::newRow("a high and a low surrogate encoded")
        << QByteArray("\xed\xa0\xbd\xed\xb2\xbb") << escapes("\xed\xa0\xbd\xed\xb2\xbb");
    QTest::newRow("beyond U+10FFFF")
        << QByteArray("\xf4\x90\x80\x80") << escapes("\xf4\x90\x80\x80");
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << escapes("\xc0\xaf");
    QTest::newRow("Windows-1250") << QByteArray("p\xed\x9a")
                                  << QStringLiteral("p") + escapes("\xed\x9a");
}

void TestRawArguments::undecodableBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, decoded);

    const QStringList arguments = Decode(bytes);
    QCOMPARE(arguments.size(), 2);
    QCOMPARE(arguments[1], decoded);
    QVERIFY(HoldsUndecodableBytes(arguments[1]));
}

QTEST_APPLESS_MAIN(TestRawArguments)

#include "tst_rawarguments.moc"
