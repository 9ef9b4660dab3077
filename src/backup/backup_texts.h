#pragma once

#include <QCoreApplication>

namespace tolvi {

// The translation context of the backups' messages.
class BackupTexts {
    Q_DECLARE_TR_FUNCTIONS(Backup)
};

} // namespace tolvi
