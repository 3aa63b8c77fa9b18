// SPDX-License-Identifier: MIT
#include "strtoint.h"

#include <QTest>

// Checks TryStrToInt from both sides: texts it must turn into a given int, and texts for which it
// must return an empty result. Each test slot runs once for every row its _data partner adds,
// fetching the columns by name. The accepted rows cover decimal with an optional sign and
// hexadecimal after $, x or 0x; the refused rows sit mostly just outside those forms and the int
// range.
class TestStrToInt : public QObject
{
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void refuses_data();
    void refuses();
};

void TestStrToInt::reads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("decimal") << "32" << 32;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("plus") << "+7" << 7;
    QTest::newRow("minus") << "-5" << -5;
    QTest::newRow("minus zero") << "-0" << 0;
    QTest::newRow("leading zeros") << "000000000000000000042" << 42;
    // The literal is long long because 2147483648 does not fit an int; negated, it narrows to the
    // smallest int exactly.
    QTest::newRow("signed leading zeros") << "-0000000000002147483648" << int(-2147483648LL);
    QTest::newRow("leading spaces") << "   12" << 12;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    QTest::newRow("smallest") << "-2147483648" << int(-2147483648LL);
    QTest::newRow("dollar") << "$20" << 32;
    QTest::newRow("x") << "x20" << 32;
    QTest::newRow("X") << "X1f" << 31;
    QTest::newRow("0x") << "0x7FFFFFFF" << 2147483647;
    QTest::newRow("0X lower digits") << "0Xabcdef" << 0xABCDEF;
    QTest::newRow("spaces before hex") << "  $10" << 16;
    QTest::newRow("two's complement") << "$FFFFFFFF" << -1;
    // Eight hex digits fill all 32 bits, so 0x80000000 reads as 2147483648 - 4294967296 =
    // -2147483648, though the same magnitude in decimal is refused.
    QTest::newRow("top bit") << "$80000000" << int(-2147483648LL);
    QTest::newRow("zeros before eight digits") << "$000000000FFFFFFFE" << -2;
}

void TestStrToInt::reads()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    const auto read = TryStrToInt(text);
    // QVERIFY returns from the slot on failure, so an empty result is not dereferenced below.
    QVERIFY(read.has_value());
    QCOMPARE(*read, value);
}

void TestStrToInt::refuses_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("spaces only") << "   ";
    QTest::newRow("sign alone") << "-";
    QTest::newRow("plus alone") << "+";
    QTest::newRow("dollar alone") << "$";
    QTest::newRow("0x alone") << "0x";
    QTest::newRow("x alone") << "x";
    QTest::newRow("signed hexadecimal") << "-$10";
    QTest::newRow("plus hexadecimal") << "+$1";
    QTest::newRow("sign after spaces and before them") << "- 5";
    QTest::newRow("two signs") << "--5";
    QTest::newRow("fraction") << "1.5";
    QTest::newRow("decimal comma") << "1,5";
    QTest::newRow("trailing space") << "12 ";
    QTest::newRow("trailing letter") << "12a";
    QTest::newRow("tab before") << "\t12";
    QTest::newRow("one past largest") << "2147483648";
    QTest::newRow("one past smallest") << "-2147483649";
    QTest::newRow("far too large") << "99999999999999999999999";
    // This is 2^32, one more than 32 bits hold; extra digits pass only as leading zeros.
    QTest::newRow("nine hex digits") << "0x100000000";
    QTest::newRow("hex digit out of range") << "$1G";
    QTest::newRow("hex after decimal zero") << "00x10";
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("١٢");
    QTest::newRow("fullwidth digits") << QString::fromUtf8("１２");
}

void TestStrToInt::refuses()
{
    QFETCH(QString, text);
    QVERIFY(!TryStrToInt(text).has_value());
}

QTEST_GUILESS_MAIN(TestStrToInt)
#include "tst_strtoint.moc"
