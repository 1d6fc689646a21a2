#pragma once
// Which database the program works on: the embedded file db.mdb in the data directory (the
// default) or a PostgreSQL server. The choice is kept in the per-user settings; --database
// and MORVANE_DATABASE override it for one start.

#include "common/outcome.h"
#include "db/databasechoicepassword.h"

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
    // The URL's parameters as its query holds them ("sslmode=require&..."): connection
    // options, kept with the choice though 数据设置 has no field for them.
    QString parameters;
    PasswordPlace passwordPlace = PasswordPlace::None; // where a remembered password is kept
};

// True when HOST names a server as a URL takes it: a name or an address, without a port, a
// path or spaces (a URL drops such a host, and the connection then goes to the local server).
bool isServerHost(const QString& host);
// postgresql://user:password@host:port/database?parameters, each part percent-encoded;
// without the password when it is empty.
QString serverUrl(const DatabaseChoice& choice);
// The server choice a postgresql:// (or postgres://) URL names; false for anything else,
// with the reason in *error when one is given.
bool parseServerUrl(const QString& url, DatabaseChoice* choice, QString* error = nullptr);
// user@host:port/database: the name the password of a server is kept under.
QString passwordAccount(const DatabaseChoice& choice);

// Read from and written to the settings group "database". A remembered password is kept in
// the keyring or a file of the user's own (see databasechoicepassword.h), never in the
// settings; one that an older version wrote there is moved out and erased on loading.
DatabaseChoice loadDatabaseChoice(QSettings& settings);
// The place the password went to (None when it is not remembered or could not be kept).
PasswordStored saveDatabaseChoice(QSettings& settings, const DatabaseChoice& choice);

// The database --database or MORVANE_DATABASE named for this run, as serverDescription()
// shows it; empty when the saved choice is used. Noted once at start.
void noteCommandLineDatabase(const QString& description);
QString commandLineDatabase();

// The database of this start: the --database option wins over MORVANE_DATABASE, which wins
// over the saved choice. error is set when the option or variable is no server URL.
struct StartDatabase
{
    DatabaseChoice choice;
    // A server without a password and no password file (PGPASSFILE, ~/.pgpass) or
    // PGPASSWORD for the client library to find one in: ask for it before opening.
    bool needsPassword = false;
    bool overridden = false; // the option or the variable chose it, not the saved choice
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
