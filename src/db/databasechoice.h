#pragma once
// Which database the program works on: the embedded file db.mdb in the data directory (the
// default) or a PostgreSQL server. The choice is kept in the per-user settings; --database
// and MORVANE_DATABASE override it for one start.

#include "common/outcome.h"

#include <QString>

class QSettings;

namespace mv {

struct DatabaseChoice
{
    bool server = false; // false: the embedded file
    QString host = QStringLiteral("localhost");
    int port = 5432;
    QString database = QStringLiteral("morvane");
    QString user;
    QString password;
    bool rememberPassword = false;
};

// postgresql://user:password@host:port/database, each part percent-encoded; without the
// password when it is empty.
QString serverUrl(const DatabaseChoice& choice);
// The server choice a postgresql:// (or postgres://) URL names; false for anything else.
bool parseServerUrl(const QString& url, DatabaseChoice* choice);

// Read from and written to the settings group "database"; the password is written only
// when rememberPassword is set (and removed otherwise).
DatabaseChoice loadDatabaseChoice(QSettings& settings);
void saveDatabaseChoice(QSettings& settings, const DatabaseChoice& choice);

// The database of this start: the --database option wins over MORVANE_DATABASE, which wins
// over the saved choice. error is set when the option or variable is no server URL.
struct StartDatabase
{
    DatabaseChoice choice;
    bool needsPassword = false; // a server without a password: ask for it before opening
    QString error;
};
StartDatabase startDatabase(const QString& option, const QString& environment,
                            const DatabaseChoice& saved);

// 测试连接: connects, looks at the schema and says in plain Chinese what it found: success
// (with an empty database or the program's tables), or why not (server unreachable, wrong
// password, database missing, a schema of a version the program does not know, foreign
// tables). Changes nothing in the database.
// Shown as the answer of 测试连接.
using ConnectionTest = Outcome<>;
ConnectionTest testServerConnection(const DatabaseChoice& choice);

} // namespace mv
