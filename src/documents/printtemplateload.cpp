#include "documents/printtemplate.h"

#include "documents/documentprintfill.h"
#include "print/printtable.h"
#include "print/tablefile.h"

#include <QDir>
#include <QFile>

namespace mv {

DocumentOutcome loadPrintTemplate(DocumentKind kind, const QStringList& directories,
                                  PrintTable& table)
{
    const QString path = findPrintTemplate(kind, directories);
    if (path.isEmpty())
        return DocumentOutcome::refused(QStringLiteral("找不到打印模板") + printTemplateName(kind),
                                        QStringLiteral("提示"));
    QFile file(path);
    bool tooLarge = file.size() > kMaxTableFileBytes;
    PrintTable loaded;
    bool tooSmall = false;
    if (!tooLarge && file.open(QIODevice::ReadOnly) &&
        loadPrintTable(file.readAll(), loaded, nullptr, &tooLarge)) {
        // A template without the cells the form is written into would print the header but
        // none of the document's lines.
        const QSize least = printFormSize(kind);
        tooSmall = loaded.columnCount() < least.width() || loaded.rowCount() < least.height();
        if (!tooSmall) {
            table = loaded;
            return DocumentOutcome::success();
        }
    }
    const QString what =
        tooLarge || tooSmall ? QStringLiteral("打印模板已损坏") : QStringLiteral("找不到打印模板");
    return DocumentOutcome::refused(what + QDir::toNativeSeparators(path), QStringLiteral("提示"));
}

} // namespace mv
