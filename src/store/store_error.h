#pragma once

#include <stdexcept>
#include <string>

namespace tolvi {

// Every failure of the measurement store; what() is a message a user can read.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One record refused for its own values (a value the table cannot hold, a broken
// constraint); the table itself is unharmed and takes other records as before.
class RecordRefusedError : public StoreError {
public:
    using StoreError::StoreError;
};

// A post refused because a record with the same name, day and time of day exists.
class DuplicateKeyError : public RecordRefusedError {
public:
    using RecordRefusedError::RecordRefusedError;
};

// A change to a reading that is no longer there (deleted meanwhile by another copy of the
// program, say).
class ReadingMissingError : public StoreError {
public:
    using StoreError::StoreError;
};

} // namespace tolvi
