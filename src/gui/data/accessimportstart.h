#pragma once
// At start-up: puts back an Access file an import cut short left without db.mdb; when db.mdb
// is an Access file, offers to import it, runs the import with a progress window and shows
// its summary.

#include <QString>

namespace mv {

enum class AccessImportOffer
{
    GoOn,     // db.mdb is no Access file, or it was imported: on to the login
    Declined, // the user declined the import
    Failed,   // the import failed (the message has been shown)
};

AccessImportOffer offerAccessImport(const QString& dataDirectory, const QString& jet3Charset);

} // namespace mv
