#pragma once

#include <QString>
#include <stdexcept>

namespace tolvi {

// A failure of the exchange file itself (open, read, create, write); what() names the file
// and the reason in words a user can read (UTF-8).
class ExchangeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    explicit ExchangeError(const QString& message);
};

} // namespace tolvi
