#pragma once

#include <QCoreApplication>

namespace tolvi {

// The translation context of the measurement week's texts.
class PlanTexts {
    Q_DECLARE_TR_FUNCTIONS(PlanTexts)
};

} // namespace tolvi
