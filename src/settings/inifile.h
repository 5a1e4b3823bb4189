#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace belvira {

/**
 * An INI file in the Windows Turkish code page (1254), like the settings files of the
 * Windows program, so that files from either side read correctly: section and key names
 * may hold Turkish letters as well. Lines end in CR LF when written.
 *
 * The whole file is read when the object is made; a missing or unreadable file reads as an
 * empty one. Reads never fail: a missing key, or a value that is not a valid number, gives
 * the caller's default. Writes change the copy in memory until save().
 */
class IniFile
{
public:
    explicit IniFile(const QString &path);
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    QString path() const { return m_path; }

    bool contains(const QString &section, const QString &key) const;
    /** Section names in the order of the file (new ones at the end). */
    QStringList sections() const;
    /** Key names of section in the order of the file (new ones at the end). */
    QStringList keys(const QString &section) const;

    QString readString(
        const QString &section, const QString &key, const QString &defaultValue) const;
    /** A decimal integer; anything else (empty, letters, out of range) gives defaultValue. */
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    /** An integer where any non-zero value is true; not an integer gives defaultValue. */
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    /**
     * A text that keeps the blanks around it. An INI value loses them when read, so
     * writeQuotedString() puts a text that has some (an indented line, a password), or that
     * is itself in double quotes, in double quotes, as Windows does with its INI files; this
     * takes them off again. A missing key gives defaultValue as it is.
     */
    QString readQuotedString(
        const QString &section, const QString &key, const QString &defaultValue) const;

    /** Line breaks in value become blanks: a value is one line of the file. */
    void writeString(const QString &section, const QString &key, const QString &value);
    /** writeString(), in double quotes where readQuotedString() needs them. */
    void writeQuotedString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    /** Written as 1 or 0. */
    void writeBool(const QString &section, const QString &key, bool value);
    /** Takes key out of section; nothing happens when there is no such key. */
    void removeKey(const QString &section, const QString &key);

    /**
     * For a file holding a secret (a password): save() makes it readable and writable by its
     * owner alone, also when an older file was readable by others.
     */
    void setOwnerOnly(bool ownerOnly) { m_ownerOnly = ownerOnly; }

    /**
     * Writes the file. The old file is replaced only once the new one is complete, so a
     * failed save leaves it as it was. Returns false on failure; errorString() says why.
     */
    [[nodiscard]] bool save();
    /** save(), with the reason of a failure put in errorText when it is given. */
    [[nodiscard]] bool save(QString *errorText);
    QString errorString() const { return m_error; }

private:
    struct Store;

    QString m_path;
    QString m_error;
    bool m_ownerOnly = false;
    std::unique_ptr<Store> m_store;
};

} // namespace belvira
