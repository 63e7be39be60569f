// File names are data: whatever a name holds, the title the window system gets and the "Error" box show
// it literally, but for control characters, shown as their escapes so that the line stays whole; a name
// that is not valid UTF-8 opens, also when chosen in the dialog, and a file that vanishes after the
// dialog never crashes.
#include "hostile_files.h"
#include "platform_probe.h"
#include "viewer_fixture.h"

#include "io/lossy_name.h"
#include "rom/rom_loader.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

namespace {

const QString titlePrefix = QStringLiteral("Chargaze V1.82 - ");
const QString errorPrefix = QStringLiteral("Was not able to open ");

void addNameRows() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    // A file name cannot hold "/", so the markup is made of opening tags only.
    for (const QString& literal :
         {QStringLiteral("<b>x<br>y<font color=red>z.rom"), QStringLiteral("font[*].bin"),
          QStringLiteral("A&B && C.rom"), QStringLiteral("\u200Fabc\u05D0.bin"),
          QString(251, QLatin1Char('n')) + QStringLiteral(".bin"), QStringLiteral("&lt;i&gt;.rom")})
        QTest::newRow(qPrintable(literal.left(24))) << literal << literal;
    QTest::newRow("newline") << QStringLiteral("two\nlines.bin") << QStringLiteral("two\\nlines.bin");
    QTest::newRow("escape sequence") << QStringLiteral("\x1b]0;owned\x07.rom")
                                     << QStringLiteral("\\x1B]0;owned\\x07.rom");
}

// The title of the main window as the window system has it, not only as the viewer passed it.
QString systemTitle(const Platform& p) {
    const QWidget* w = p.widget(mainWindow);
    return w && w->windowHandle() ? w->windowHandle()->title() : QString();
}

} // namespace

class FileNamesTest : public QObject {
    Q_OBJECT

  private slots:
    void titleShowsTheNameLiterally_data() { addNameRows(); }
    void titleShowsTheNameLiterally() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        ViewerFixture v;
        v.load(ViewerFixture::patternRom(2048), name);
        QCOMPARE(probe::windowTitle(v.platform, mainWindow), titlePrefix + shown);
        QCOMPARE(systemTitle(v.platform), titlePrefix + shown);
    }

    void errorBoxShowsTheNameLiterally_data() { addNameRows(); }
    void errorBoxShowsTheNameLiterally() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        ViewerFixture v;
        v.load(ViewerFixture::patternRom(256), QStringLiteral("before.bin"));
        QVERIFY(!v.open(v.path(name))); // never written: the open fails
        QCOMPARE(v.dialogs->messages.size(), std::size_t(1));
        QCOMPARE(v.dialogs->messages.back().title, QStringLiteral("Error"));
        QCOMPARE(v.dialogs->messages.back().text, errorPrefix + shown);
        QCOMPARE(systemTitle(v.platform), titlePrefix + QStringLiteral("before.bin"));
        QCOMPARE(v.state.romSize, 256);
    }

    // The real message box, found while it runs modally: its label holds the name as plain text.
    void realErrorBoxIsPlainText_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("markup") << QStringLiteral("<b>x<br>y.rom") << QStringLiteral("<b>x<br>y.rom");
        QTest::newRow("ampersand") << QStringLiteral("A&B.rom") << QStringLiteral("A&B.rom");
        QTest::newRow("newline") << QStringLiteral("two\nlines.bin") << QStringLiteral("two\\nlines.bin");
    }
    void realErrorBoxIsPlainText() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        ViewerState state;
        Platform platform; // with the real dialogs
        startUp(state, platform);
        QString seenTitle, seenText;
        Qt::TextFormat seenFormat = Qt::AutoText;
        int polls = 0;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A hang guard only: after about 30 s of polling, whatever is modal is closed.
            if (!box) {
                if (++polls > 3000 && QApplication::activeModalWidget())
                    QApplication::activeModalWidget()->close();
                return;
            }
            seenTitle = box->windowTitle();
            if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                seenText = label->text();
                seenFormat = label->textFormat();
            }
            box->button(QMessageBox::Ok)->click();
        });
        poll.start();
        QCOMPARE(loadRomPath(state, platform, dir.filePath(name)), 0);
        poll.stop();
        QCOMPARE(seenTitle, QStringLiteral("Error"));
        QCOMPARE(seenFormat, Qt::PlainText);
        QCOMPARE(seenText, errorPrefix + shown);
        shutDown(state, platform);
    }

    // Bytes that are not UTF-8 are carried as they are: the file opens, and the title shows U+FFFD for
    // each byte that is no character.
    void nameThatIsNotUtf8Opens() {
        ViewerFixture v;
        const QString path = writeNativeFile(QFile::encodeName(v.dir.path()) + "/bad\xff\xfe\xc3(.bin",
                                             "\x80\x40\x20\x10\x08\x04\x02\x01");
        QVERIFY(!path.isEmpty());
        QVERIFY(v.open(path));
        removeNativeEntries(v.dir.path());
        QCOMPARE(v.state.romSize, 8);
        QCOMPARE(systemTitle(v.platform), titlePrefix + QStringLiteral("bad\uFFFD\uFFFD\uFFFD(.bin"));
        QVERIFY(v.dialogs->messages.empty());
    }

    // The dialog gives a name back decoded as the toolkit decodes names, each byte that is not UTF-8 as
    // U+FFFD. It is traced to the one entry of its folder that decodes so, which opens; no such entry, or
    // two, give the "Error" box as any missing file does.
    void nameChosenInTheDialog_data() {
        QTest::addColumn<QByteArrayList>("entries"); // made in the test folder; one ending in "/" is a folder
        QTest::addColumn<QString>("chosen");         // as the dialog gives it back
        QTest::addColumn<QByteArray>("opened");      // the entry that opens; empty when none does
        QTest::newRow("a plain name")
            << QByteArrayList{"plain.rom"} << QStringLiteral("plain.rom") << QByteArray("plain.rom");
        QTest::newRow("a name that is not UTF-8")
            << QByteArrayList{"cafe.rom", "caf\xe9.rom"} << QStringLiteral("caf\uFFFD.rom")
            << QByteArray("caf\xe9.rom");
        QTest::newRow("a broken sequence, a character a byte")
            << QByteArrayList{"x\xe9\x80.rom"} << QStringLiteral("x\uFFFD\uFFFD.rom")
            << QByteArray("x\xe9\x80.rom");
        QTest::newRow("two names that decode alike") << QByteArrayList{"caf\xe9.rom", "caf\xe8.rom"}
                                                     << QStringLiteral("caf\uFFFD.rom") << QByteArray();
        QTest::newRow("missing") << QByteArrayList{"cafe.rom"} << QStringLiteral("caf\uFFFD.rom")
                                 << QByteArray();
        QTest::newRow("a name that holds U+FFFD itself")
            << QByteArrayList{"caf\xe9.rom", "caf\xef\xbf\xbd.rom"} << QStringLiteral("caf\uFFFD.rom")
            << QByteArray("caf\xef\xbf\xbd.rom");
        QTest::newRow("in a folder that is not UTF-8")
            << QByteArrayList{"d\xff/", "d\xff/caf\xe9.rom"} << QStringLiteral("d\uFFFD/caf\uFFFD.rom")
            << QByteArray("d\xff/caf\xe9.rom");
    }
    void nameChosenInTheDialog() {
        QFETCH(QByteArrayList, entries);
        QFETCH(QString, chosen);
        QFETCH(QByteArray, opened);
        ViewerFixture v;
        const QByteArray folder = QFile::encodeName(v.dir.path()) + '/';
        QMap<QByteArray, QByteArray> contents;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (entries[i].endsWith('/')) {
                QCOMPARE(::mkdir((folder + entries[i]).constData(), 0755), 0);
                continue;
            }
            contents[entries[i]] = QByteArray(8 * int(i + 1), char(0x11 * (i + 1)));
            QVERIFY(!writeNativeFile(folder + entries[i], contents[entries[i]]).isEmpty());
        }
        const QString path = v.path(chosen);
        QCOMPARE(systemPathFor(path), opened.isEmpty() ? path : nameFromNative(folder + opened));

        const bool opens = v.open(path);
        removeNativeEntries(v.dir.path());
        const QString shown = chosen.section(QLatin1Char('/'), -1);
        if (opened.isEmpty()) {
            QVERIFY(!opens);
            QCOMPARE(v.dialogs->messageLines(), QStringList{QStringLiteral("Error: ") + errorPrefix + shown});
            return;
        }
        QVERIFY(opens);
        QCOMPARE(systemTitle(v.platform), titlePrefix + shown);
        const auto& rom = v.state.romData;
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(rom.data()), qsizetype(rom.size())),
                 contents[opened]);
    }

    // Chosen in the dialog, gone before it is read: the "Error" box, and the previous ROM stays on view.
    void fileVanishingAfterTheDialogGivesTheErrorBox() {
        ViewerFixture v;
        const QString first = v.writeFile(QStringLiteral("first.bin"), QByteArray(2048, '\x55'));
        const QString vanishing = v.writeFile(QStringLiteral("vanish.bin"), QByteArray(4096, '\x55'));
        QVERIFY(!first.isEmpty());
        QVERIFY(!vanishing.isEmpty());
        FakeDialogs& dialogs = *v.dialogs;
        dialogs.openAnswers = {first, vanishing};
        dialogs.beforeAnswering = [&vanishing](const QString& answer) {
            if (answer == vanishing) QFile::remove(answer);
        };
        v.command(CmdOpen);
        v.command(CmdOpen);
        QVERIFY(!QFile::exists(vanishing));
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QCOMPARE(dialogs.messages.back().title, QStringLiteral("Error"));
        QCOMPARE(dialogs.messages.back().text, errorPrefix + QStringLiteral("vanish.bin"));
        QCOMPARE(v.state.romSize, 2048);
        QCOMPARE(probe::windowTitle(v.platform, mainWindow), titlePrefix + QStringLiteral("first.bin"));
    }
};

QTEST_MAIN(FileNamesTest)
#include "test_file_names.moc"
