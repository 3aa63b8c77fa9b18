#include <QTest>

class TestTEdit : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TestTEdit)
#include "tst_tedit.moc"
