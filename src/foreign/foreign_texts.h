#pragma once

#include <QCoreApplication>

namespace tolvi::foreign {

// The translation context of the texts the import from other programs shows the user.
class ForeignTexts {
    Q_DECLARE_TR_FUNCTIONS(ForeignImport)
};

} // namespace tolvi::foreign
