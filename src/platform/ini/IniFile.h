#pragma once
#include <QString>

namespace k7 {

// Private-profile file: sections and keys match without regard to case,
// values are read without surrounding blanks, a write leaves every other
// line as it stood. Keys with spaces ("Server Name") stay as written.
class IniFile {
public:
    explicit IniFile(QString path) : m_path(std::move(path)) {}

    bool exists() const;
    // The value, or `fallback` when the file, section or key is missing.
    QString read(const QString& section, const QString& key, const QString& fallback = QString()) const;
    // Creates file, section and key as needed. The file is kept readable by
    // its owner only: it may hold a connection password.
    bool write(const QString& section, const QString& key, const QString& value) const;
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

} // namespace k7
