/*
 * Stores a QString message in std::runtime_error as UTF-8, so what() reads back with
 * QString::fromUtf8().
 */
#include "exchange_error.h"

namespace tolvi {

ExchangeError::ExchangeError(const QString& message)
    : std::runtime_error(message.toStdString()) {}

} // namespace tolvi
