// Screen scale factors settle to whole numbers before the application starts: each factor rounded half
// up, at least 1, screen names and order kept, what Qt would not read left alone.
#include "platform/screen_scale.h"

#include <QGuiApplication>
#include <QTest>

// Feeds factor strings to two conversion functions and compares the returned text, then runs the
// function that rewrites the process's own environment. The rows of factors_data() reach factors()
// one at a time, and the flag in each row picks the function for a single factor or the one for a
// semicolon list. environment() sets real variables, calls settleWholeScaleFactors() and reads
// them back, so its result depends on the order of those steps.
class TestScreenScale : public QObject {
    Q_OBJECT

  private slots:
    void factors_data();
    void factors();
    void environment();
};

void TestScreenScale::factors_data() {
    QTest::addColumn<bool>("list"); // as QT_SCREEN_SCALE_FACTORS, else as QT_SCALE_FACTOR
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("whole");

    QTest::newRow("1.25") << false << "1.25"
                          << "1";
    QTest::newRow("1.5") << false << "1.5"
                         << "2";
    QTest::newRow("1.75") << false << "1.75"
                          << "2";
    // Rounding has to happen once, on the full value: going through one decimal first would make
    // 1.5 of it and then 2.
    QTest::newRow("1.4999") << false << "1.4999"
                            << "1";
    QTest::newRow("2") << false << "2"
                       << "2";
    QTest::newRow("2.5") << false << "2.5"
                         << "3";
    QTest::newRow("3.2") << false << "3.2"
                         << "3";
    // 0.4 rounds to 0, and the minimum of 1 then lifts it.
    QTest::newRow("below 1") << false << "0.4"
                             << "1";
    QTest::newRow("just above 0") << false << "0.01"
                                  << "1";
    // The minimum applies only above zero: 0.01 becomes 1, while 0 and -2 come back as given.
    QTest::newRow("0 is not a factor") << false << "0"
                                       << "0";
    QTest::newRow("negative") << false << "-2"
                              << "-2";
    QTest::newRow("not a number") << false << "big"
                                  << "big";
    QTest::newRow("a comma") << false << "1,5"
                             << "1,5";
    QTest::newRow("empty") << false << ""
                           << "";
    // Infinity gives 1, unlike "big", which comes back unchanged.
    QTest::newRow("endless") << false << "inf"
                             << "1";

    QTest::newRow("list of one") << true << "1.25"
                                 << "1";
    QTest::newRow("list by index") << true << "1.25;1.5;1.75;2"
                                   << "1;2;2;2";
    QTest::newRow("list by name") << true << "DP-1=1.25;HDMI-1=1.75"
                                  << "DP-1=1;HDMI-1=2";
    QTest::newRow("a bad entry stays in its place") << true << "1.75;x;1.25"
                                                    << "2;x;1";
    // The factor is what follows the last '='; cut at the first one, the rest would be "name=1.5",
    // which is no number.
    QTest::newRow("a name with '='") << true << "odd=name=1.5"
                                     << "odd=name=2";
    // The empty entry after the separator survives, so the list keeps its length.
    QTest::newRow("trailing separator") << true << "1.5;"
                                        << "2;";
}

void TestScreenScale::factors() {
    QFETCH(bool, list);
    QFETCH(QString, given);
    QFETCH(QString, whole);
    QCOMPARE(list ? wholeScreenScaleFactors(given) : wholeScaleFactor(given), whole);
}

// Both variables are rewritten in place and a rounding policy from the environment gives way to Qt's
// rounding of the factors it works out itself.
void TestScreenScale::environment() {
    qputenv("QT_SCALE_FACTOR", "1.5");
    qputenv("QT_SCREEN_SCALE_FACTORS", "eDP-1=1.25;1.75");
    qputenv("QT_SCALE_FACTOR_ROUNDING_POLICY", "PassThrough");
    settleWholeScaleFactors();
    QCOMPARE(qEnvironmentVariable("QT_SCALE_FACTOR"), QStringLiteral("2"));
    QCOMPARE(qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS"), QStringLiteral("eDP-1=1;2"));
    QVERIFY(!qEnvironmentVariableIsSet("QT_SCALE_FACTOR_ROUNDING_POLICY"));
    QCOMPARE(QGuiApplication::highDpiScaleFactorRoundingPolicy(),
             Qt::HighDpiScaleFactorRoundingPolicy::Round);

    // Unset stays unset.
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    settleWholeScaleFactors();
    // Asks whether the variable exists, not what it holds, so writing back an empty value would
    // fail here.
    QVERIFY(!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"));
    QVERIFY(!qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS"));
}

// No application object is created, because Qt wants the rounding policy set before a
// QGuiApplication exists.
QTEST_APPLESS_MAIN(TestScreenScale)
#include "test_screen_scale.moc"
