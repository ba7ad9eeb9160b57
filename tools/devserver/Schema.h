#pragma once
// The development database's tables: created in a new file, brought up to date or refused in
// an existing one.

namespace devserver {

class Database;

/// Creates the tables when the file is new and adds those of later versions to an older file;
/// throws DatabaseError for a file of another schema.
void prepareSchema(Database& db);

}  // namespace devserver
