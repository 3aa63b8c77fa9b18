#include <QTest>

class TestTSpinEdit : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TestTSpinEdit)
#include "tst_tspinedit.moc"
