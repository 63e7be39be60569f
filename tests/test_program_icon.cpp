// The window icon: compiled into the program, and carried by the main window from start-up and by the
// inspector from the click that opens it.
#include "viewer_fixture.h"

#include "app/program_icon.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTest>
#include <QWindow>

namespace {

QImage iconPicture(const QIcon& icon) {
    return icon.pixmap(QSize(48, 48), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestProgramIcon : public QObject {
    Q_OBJECT

  private slots:
    void resourceIsTheIconFile();
    void bothWindowsCarryTheIcon();

  private:
    // Both the widget and its native window, which is where the platform reads the icon from.
    void checkWindowIcon(QWidget* window, const QImage& expected);
};

void TestProgramIcon::resourceIsTheIconFile() {
    QVERIFY(QFile::exists(programIconPath));
    const QImage compiled(programIconPath);
    const QImage file(QStringLiteral(CHARGAZE_ICON_FILE));
    QVERIFY(!file.isNull());
    QCOMPARE(compiled.size(), QSize(48, 48));
    QCOMPARE(compiled.convertToFormat(QImage::Format_ARGB32), file.convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(QIcon(programIconPath).availableSizes(), QList<QSize>{QSize(48, 48)});
}

void TestProgramIcon::checkWindowIcon(QWidget* window, const QImage& expected) {
    QVERIFY(window);
    QVERIFY(!window->windowIcon().isNull());
    QCOMPARE(iconPicture(window->windowIcon()), expected);
    QVERIFY(window->windowHandle());
    QCOMPARE(iconPicture(window->windowHandle()->icon()), expected);
}

void TestProgramIcon::bothWindowsCarryTheIcon() {
    const QImage expected = QImage(QStringLiteral(CHARGAZE_ICON_FILE)).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!expected.isNull());

    // As the program starts: the icon installed before the start-up that opens the main window.
    ViewerFixture v(QString{}, [](Platform& platform) { installProgramIcon(platform); });
    v.load(ViewerFixture::patternRom(2048));
    settle();
    checkWindowIcon(v.platform.widget(mainWindow), expected);
    if (QTest::currentTestFailed()) return;

    QVERIFY(!v.platform.windowExists(inspectorWindow));
    v.click(20, 20);
    settle();
    QVERIFY(v.platform.windowExists(inspectorWindow));
    checkWindowIcon(v.platform.widget(inspectorWindow), expected);
}

QTEST_MAIN(TestProgramIcon)
#include "test_program_icon.moc"
