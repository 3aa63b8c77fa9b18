#include <QTest>

class TestTColorBox : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TestTColorBox)
#include "tst_tcolorbox.moc"
