#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace belvira::test {

/** The file's SHA-256: what a check that writes nothing leaves alone. Empty when unreadable. */
QByteArray fileHash(const QString &path);

/** Runs statements on the file with a plain connection, as another tool would. */
void runSql(const QString &path, const QStringList &statements);

/** Makes the library of folder (Data.mdb) with books books in it. */
void makeLibrary(const QString &folder, int books);

/** Overwrites the start of the first page of the book table of the library file at path. */
void damageBookPage(const QString &path);

} // namespace belvira::test
