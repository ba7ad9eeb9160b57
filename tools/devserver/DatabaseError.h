#pragma once
// A failure reported by SQLite: a broken or foreign database file, a full disk, a bad statement.

#include <stdexcept>

namespace devserver {

class DatabaseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace devserver
