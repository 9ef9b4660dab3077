#pragma once

#include <QtGlobal>
#include <exception>
#include <functional>

namespace tolvi {

// Told now and then how far a long piece of work has come: `done` of `total`, in the unit
// the work names. Returning false asks the work to stop there.
using ProgressHandler = std::function<bool(qint64 done, qint64 total)>;

// Thrown by a work that stopped because its ProgressHandler asked it to.
class WorkCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

} // namespace tolvi
