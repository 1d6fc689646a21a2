// Backups and restores of the open database: names, snapshots that read back as the same
// data, replacement, refusals and failures reported, the restore round trip with its
// pre-restore copy, and damaged or foreign files refused with nothing changed.

#include "common/oledate.h"
#include "db/changecounter.h"
#include "db/datastore.h"
#include "exchange/backup/databasebackup.h"
#include "exchange/backup/databaserestore.h"
#include "exchange/backup/serverdump.h"
#include "support/tempdatastore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace mv;
using namespace mv::test;

namespace {

int lineCount(Connection& connection)
{
    const auto result = connection.query(QStringLiteral("SELECT count(*) FROM yclnote"), true);
    return result && !result->eof() ? result->value(0).toInt() : -1;
}

int lineCountIn(const QString& path)
{
    Connection connection;
    return connection.openSqlite(path) ? lineCount(connection) : -1;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestBackupRestore : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { setClockForTests({}); }
    void names();
    void backupIsTheSameDataAndReplaces();
    void backupFailureReported();
    void failedServerDumpKeepsTheOlderBackup();
    void serverDumpTakesParametersNotThePasswordOnItsCommandLine();
    void restoreRoundTrip();
    void restoreIsTheAdministratorsOnly();
    void otherCopyHoldingTheFile();
    void unusableFilesRefused_data();
    void unusableFilesRefused();
};

void TestBackupRestore::names()
{
    setClockForTests(QDateTime(QDate(2010, 5, 3), QTime(14, 5)));
    QCOMPARE(defaultBackupName(), QStringLiteral("2010年5月3日"));
    QVERIFY(backupNameProblem(QStringLiteral("2010年5月3日 月底")).isEmpty());
    for (const QString& bad :
         QStringList{u""_qs, u"  "_qs, u"a/b"_qs, u"a\\b"_qs, u"a:b"_qs, u"a?"_qs, u"x\ty"_qs,
                     u"末尾."_qs, QString(300, QChar(0x4E2D))})
        QVERIFY2(!backupNameProblem(bad).isEmpty(), qPrintable(bad));
}

void TestBackupRestore::backupIsTheSameDataAndReplaces()
{
    TempDataStore store;
    store.addLine(u"铝型材"_qs, u"6063"_qs, u"入库"_qs, u"10"_qs, u"2010-05-01"_qs);
    const BackupOutcome first = backupDatabase(store.connection(), u"周一"_qs);
    QVERIFY2(first.done, qPrintable(first.message));
    QCOMPARE(first.path, QDir(store.directory()).filePath(u"datebak/周一.mdbbak"_qs));
    QCOMPARE(lineCountIn(first.path), 1);
    // The shop's data, accounts included: for the owner's eyes only.
    QCOMPARE(QFile::permissions(first.path) & (QFile::ReadGroup | QFile::ReadOther), 0);

    store.addLine(u"玻璃"_qs, u"5mm"_qs, u"入库"_qs, u"3"_qs, u"2010-05-02"_qs);
    QVERIFY(backupDatabase(store.connection(), u"周一"_qs).done);
    QCOMPARE(lineCountIn(first.path), 2);
    // Nothing but the backup itself is left in the directory.
    QCOMPARE(QDir(store.directory() + u"/datebak"_qs).entryList(QDir::Files),
             QStringList{u"周一.mdbbak"_qs});

    const BackupOutcome refused = backupDatabase(store.connection(), u"a/b"_qs);
    QVERIFY(!refused.done);
    QVERIFY(refused.message.contains(u"/"_qs));
}

void TestBackupRestore::backupFailureReported()
{
    TempDataStore store;
    writeFile(QDir(store.directory()).filePath(u"datebak"_qs), "a file, not a directory");
    const BackupOutcome outcome = backupDatabase(store.connection(), u"x"_qs);
    QVERIFY(!outcome.done);
    QVERIFY2(outcome.message.contains(u"没有备份"_qs), qPrintable(outcome.message));
}

void TestBackupRestore::failedServerDumpKeepsTheOlderBackup()
{
    // pg_dump cannot reach the server: the older backup of that name stays as it was, with
    // nothing beside it.
    QTemporaryDir directory;
    const QString path = directory.filePath(u"周一.pgdump"_qs);
    writeFile(path, "older backup");
    QString error;
    QVERIFY(!dumpServerDatabase(u"postgresql://nobody@127.0.0.1:1/none"_qs, path, &error));
    QVERIFY2(error.contains(u"pg_dump"_qs), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("older backup"));
    QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"周一.pgdump"_qs});
}

// A stand-in pg_dump records what it was given: the URL's parameters in its connection
// string, the password in its environment only.
void TestBackupRestore::serverDumpTakesParametersNotThePasswordOnItsCommandLine()
{
    QTemporaryDir directory;
    const QString bin = directory.filePath(u"bin"_qs);
    QVERIFY(QDir().mkpath(bin));
    const QString script = bin + u"/pg_dump"_qs;
    writeFile(script, QStringLiteral("#!/bin/sh\n"
                                     "printf '%s\\n' \"$@\" > '%1/arguments'\n"
                                     "printf '%s' \"$PGPASSWORD\" > '%1/password'\n"
                                     "while [ $# -gt 0 ]; do\n"
                                     "  [ \"$1\" = --file ] && printf dump > \"$2\"\n"
                                     "  shift\n"
                                     "done\n")
                          .arg(directory.path())
                          .toUtf8());
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.toLocal8Bit() + ':' + path);
    QString error;
    const QString backup = directory.filePath(u"周二.pgdump"_qs);
    const bool dumped = dumpServerDatabase(
        u"postgresql://clerk:s3cret@db.example:6543/shop?sslmode=require&application_name="
        u"%E4%BB%93%E5%BA%93%20%27A%27"_qs,
        backup, &error);
    qputenv("PATH", path);
    QVERIFY2(dumped, qPrintable(error));
    QFile arguments(directory.filePath(u"arguments"_qs));
    QVERIFY(arguments.open(QIODevice::ReadOnly));
    const QString given = QString::fromUtf8(arguments.readAll());
    QVERIFY2(given.contains(u"sslmode='require'"_qs), qPrintable(given));
    QVERIFY2(given.contains(u"application_name='仓库 \\'A\\''"_qs), qPrintable(given));
    QVERIFY2(given.contains(u"host='db.example' port='6543' dbname='shop' user='clerk'"_qs),
             qPrintable(given));
    QVERIFY2(!given.contains(u"s3cret"_qs), qPrintable(given));
    QFile password(directory.filePath(u"password"_qs));
    QVERIFY(password.open(QIODevice::ReadOnly));
    QCOMPARE(password.readAll(), QByteArray("s3cret"));
    QFile written(backup);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("dump"));
}

void TestBackupRestore::restoreRoundTrip()
{
    TempDataStore store;
    Connection& live = store.connection();
    store.addLine(u"铝型材"_qs, u"6063"_qs, u"入库"_qs, u"10"_qs, u"2010-05-01"_qs);
    const BackupOutcome backup = backupDatabase(live, u"备份一"_qs);
    QVERIFY(backup.done);
    {
        QFile file(backup.path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                 QFileDevice::FileModificationTime));
    }
    store.addLine(u"玻璃"_qs, u"5mm"_qs, u"入库"_qs, u"3"_qs, u"2010-05-02"_qs);
    QVERIFY(backupDatabase(live, u"备份二"_qs).done);
    QCOMPARE(listBackups(store.directory()).first().name, u"备份二"_qs); // newest first

    setClockForTests(QDateTime(QDate(2010, 5, 3), QTime(14, 5, 7)));
    const qint64 countBefore = changeCount(live).value_or(-1);
    const RestoreOutcome restored = restoreDatabase(live, backup.path, u"admin"_qs);
    QVERIFY2(restored.done, qPrintable(restored.message));
    QCOMPARE(lineCount(live), 1); // the open connection sees the restored data at once
    // Counted as a change, past the count other copies of the program may have read.
    QVERIFY(changeCount(live).value_or(-1) > countBefore);
    QCOMPARE(QFileInfo(restored.safetyCopy).fileName(), u"恢复前-2010年5月3日14时5分7秒.mdbbak"_qs);
    QCOMPARE(lineCountIn(restored.safetyCopy), 2);
    // The file on disk holds it too, and the restore can itself be undone.
    QCOMPARE(lineCountIn(store.databasePath()), 1);
    const RestoreOutcome undone = restoreDatabase(live, restored.safetyCopy, u"admin"_qs);
    QVERIFY(undone.done);
    QCOMPARE(lineCount(live), 2);
    QVERIFY(undone.safetyCopy != restored.safetyCopy); // same second: a name of its own
    QCOMPARE(listBackups(store.directory()).size(), 4);
}

// Another copy of the program writing (or reading, for a restore) past the busy timeout:
// neither is said to be done, and the data stays as it was.
void TestBackupRestore::otherCopyHoldingTheFile()
{
    TempDataStore store;
    if (store.onServer())
        QSKIP("the server's data is dumped by pg_dump");
    Connection& live = store.connection();
    store.addLine(u"铝型材"_qs, u"6063"_qs, u"入库"_qs, u"10"_qs, u"2010-05-01"_qs);
    const BackupOutcome older = backupDatabase(live, u"备份"_qs);
    QVERIFY(older.done);
    store.addLine(u"玻璃"_qs, u"5mm"_qs, u"入库"_qs, u"3"_qs, u"2010-05-02"_qs);
    Connection other;
    QVERIFY(other.openSqlite(store.databasePath()));

    QVERIFY(live.execute(u"PRAGMA busy_timeout = 100"_qs));
    QVERIFY(other.execute(u"BEGIN EXCLUSIVE"_qs));
    const BackupOutcome backup = backupDatabase(live, u"备份"_qs);
    QVERIFY(other.rollback());
    QVERIFY(!backup.done);
    QCOMPARE(backup.message,
             u"备份失败，数据没有备份到 %1：数据库正被另一个程序使用，请稍后再试。"_qs.arg(
                 QDir::toNativeSeparators(older.path)));
    QCOMPARE(lineCountIn(older.path), 1); // the older backup of that name stays

    QVERIFY(other.execute(u"BEGIN"_qs) && other.query(u"SELECT * FROM yclnote"_qs));
    const RestoreOutcome restore = restoreDatabase(live, older.path, u"admin"_qs);
    QVERIFY(other.rollback());
    QVERIFY(!restore.done);
    QCOMPARE(restore.message,
             u"恢复失败，当前数据没有任何改动：数据库正被另一个程序使用，请稍后再试。"_qs);
    QCOMPARE(lineCount(live), 2);
}

// A restore replaces the accounts too: a clerk (or a name only differing in case, or nobody)
// is refused before anything is read or written.
void TestBackupRestore::restoreIsTheAdministratorsOnly()
{
    TempDataStore store;
    Connection& live = store.connection();
    QVERIFY(live.execute(u"INSERT INTO [user] (编号, 用户, 密码, ycl审核, 数据操作) "
                         u"VALUES (2, 'clerk', 'x', '是', '是')"_qs));
    const BackupOutcome backup = backupDatabase(live, u"备份"_qs);
    QVERIFY(backup.done);
    store.addLine(u"玻璃"_qs, u"5mm"_qs, u"入库"_qs, u"3"_qs, u"2010-05-02"_qs);
    for (const QString& user : {u"clerk"_qs, u"Admin"_qs, QString()}) {
        const RestoreOutcome refused = restoreDatabase(live, backup.path, user);
        QVERIFY(!refused.done);
        QCOMPARE(refused.message, u"只有系统管理员可以恢复数据。"_qs);
        QCOMPARE(lineCount(live), 1);
        QCOMPARE(listBackups(store.directory()).size(), 1); // not even the safety copy
    }
    QVERIFY(restoreDatabase(live, backup.path, u"admin"_qs).done);
    QCOMPARE(lineCount(live), 0);
}

void TestBackupRestore::unusableFilesRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("garbage") << u"garbage"_qs;
    QTest::newRow("truncated") << u"truncated"_qs;
    QTest::newRow("foreign") << u"foreign"_qs;
    QTest::newRow("newer") << u"newer"_qs;
    QTest::newRow("missing") << u"missing"_qs;
}

void TestBackupRestore::unusableFilesRefused()
{
    QFETCH(QString, kind);
    TempDataStore store;
    store.addLine(u"铝型材"_qs, u"6063"_qs, u"入库"_qs, u"10"_qs, u"2010-05-01"_qs);
    const BackupOutcome good = backupDatabase(store.connection(), u"好"_qs);
    QVERIFY(good.done);
    const QString path = QDir(store.directory()).filePath(u"datebak/坏.mdbbak"_qs);
    if (kind == u"garbage") {
        writeFile(path, QByteArray(5000, 'z'));
    } else if (kind == u"truncated") {
        QFile file(good.path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        writeFile(path, file.readAll().left(3000));
    } else if (kind == u"foreign") {
        Connection other;
        QVERIFY(other.openSqlite(path));
        QVERIFY(other.execute(u"CREATE TABLE notes (x TEXT)"_qs));
    } else if (kind == u"newer") {
        QVERIFY(QFile::copy(good.path, path));
        Connection other;
        QVERIFY(other.openSqlite(path));
        QVERIFY(other.execute(u"PRAGMA user_version = %1"_qs.arg(kSchemaVersion + 1)));
    }
    store.addLine(u"玻璃"_qs, u"5mm"_qs, u"入库"_qs, u"3"_qs, u"2010-05-02"_qs);

    QVERIFY(!checkBackupFile(path).isEmpty());
    const RestoreOutcome outcome = restoreDatabase(store.connection(), path, u"admin"_qs);
    QVERIFY(!outcome.done);
    QVERIFY2(outcome.message.endsWith(u"当前数据没有任何改动。"_qs), qPrintable(outcome.message));
    QCOMPARE(lineCount(store.connection()), 2);
    QVERIFY(outcome.safetyCopy.isEmpty());
    QCOMPARE(listBackups(store.directory()).size(), kind == u"missing" ? 1 : 2);
}

QTEST_GUILESS_MAIN(TestBackupRestore)
#include "tst_backuprestore.moc"
