#pragma once

#include <stdexcept>
#include <string>

namespace tolvi {

// Every failure of the measurement store; what() is a message a user can read.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A post refused because a record with the same name, day and time of day exists.
class DuplicateKeyError : public StoreError {
public:
    using StoreError::StoreError;
};

} // namespace tolvi
