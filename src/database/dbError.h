#pragma once
#include <stdexcept>
#include <string>
#include <utility>

namespace pos {

// What went wrong with the store, as far as the terminal has to react to it.
enum class StoreErrorKind {
    Statement,  // a statement the store rejected: syntax, missing table or column, constraint
    Missing,    // the store file does not exist
    NotAStore,  // the file is not a store: not an SQLite database, or damaged
    ReadOnly,   // the store file or its folder cannot be written
    DiskFull,   // no room left to write: the statement or posting was undone
    Busy,       // another terminal held the store past the busy timeout
    Io,         // the file could not be opened, read or written (disk error, no access)
};

// A statement the store rejected, or a store that could not be opened or used.
// The message is the engine's own (with the file where it helps); the kind says
// what went wrong, and file() names the store file when the error came from it.
class DbError : public std::runtime_error {
  public:
    explicit DbError(const std::string& message) : DbError(StoreErrorKind::Statement, message) {}
    DbError(StoreErrorKind kind, const std::string& message, std::string file = {})
        : std::runtime_error(message), kind_(kind), file_(std::move(file)) {}

    StoreErrorKind kind() const noexcept { return kind_; }
    const std::string& file() const noexcept { return file_; }

  private:
    StoreErrorKind kind_;
    std::string file_;
};

// A text that had to be a number and was not.
class ConversionError : public std::runtime_error {
  public:
    explicit ConversionError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace pos
