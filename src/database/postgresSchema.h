#pragma once
// The server store's schema, made from the same declaration as the embedded
// store's (schema/store.sql), so the two stores cannot drift apart.
#include <stdexcept>
#include <string>
#include <string_view>

namespace pos {

// A form of the declaration the translation does not know. It is refused rather
// than passed on, so a later edit of the declaration cannot silently give the
// server a different schema; the message names the line and the form.
class SchemaFormError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// PostgreSQL DDL for an SQLite declaration written in the forms the store's
// schema uses: CREATE TABLE with INTEGER PRIMARY KEY, TEXT [COLLATE NOCASE],
// INTEGER, REAL and BOOLEAN columns, NOT NULL, UNIQUE and DEFAULT <literal>;
// CREATE [UNIQUE] INDEX on plain columns; -- comments. Text compared without
// regard to case becomes citext (comparisons, LIKE and unique indexes ignore
// case as on SQLite); other text stays exact. Throws SchemaFormError.
std::string postgresSchema(std::string_view storeSql);

}  // namespace pos
